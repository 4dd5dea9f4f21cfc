/*
 * Copies the fixture's folder into a temporary directory under the given name and points the
 * program folder at the copy until destruction.
 */
#include "programfoldercopy.h"

#include "platform/programfolder.h"

namespace testsupport {

ProgramFolderCopy::ProgramFolderCopy(const ProgramFolderFixture &fx, const QString &name)
    : m_folder(m_dir.filePath(name)), m_previous(fx.folder())
{
    m_valid = m_dir.isValid() && copyFolder(fx.folder(), m_folder);
    if (m_valid)
        platform::setProgramFolder(m_folder);
}

ProgramFolderCopy::~ProgramFolderCopy()
{
    // Runs even when the copy failed, putting back the fixture's folder either way.
    platform::setProgramFolder(m_previous);
}

} // namespace testsupport
