#pragma once
// A copy of a fixture's program folder under a name of the test's choosing
// (a folder whose path holds a character GBK cannot hold, say), made the
// program folder while it lives; the fixture's folder is the program folder
// again afterwards.
#include "programfolderfixture.h"

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ProgramFolderCopy {
public:
    ProgramFolderCopy(const ProgramFolderFixture &fx, const QString &name);
    ~ProgramFolderCopy();
    ProgramFolderCopy(const ProgramFolderCopy &) = delete;
    ProgramFolderCopy &operator=(const ProgramFolderCopy &) = delete;

    bool isValid() const { return m_valid; }
    QString folder() const { return m_folder; }
    // folder() + "/" + relative.
    QString path(const QString &relative) const { return m_folder + QLatin1Char('/') + relative; }
    // The folder the copy lies in.
    QString parent() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_previous;
    bool m_valid = false;
};

} // namespace testsupport
