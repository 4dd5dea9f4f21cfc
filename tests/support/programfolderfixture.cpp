/*
 * Builds a program folder for one test and installs it, with scripted dialogs and observed program
 * ends. The folder is either laid out by the setup step or copied from a template laid out once
 * per process. The constructor saves the previous folder and program-end mode before changing
 * them, and the destructor puts them back. copyFolder is also used by ProgramFolderCopy. A failure
 * marks the running test failed and leaves the program folder unchanged.
 */
#include "programfolderfixture.h"

#include "platform/dialogs.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "setup/setup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testsupport {

namespace {

setup::Options fixtureOptions()
{
    setup::Options options;
    options.adminAccount = kAdminAccount;
    options.adminPassword = kAdminPassword;
    // LOGISTICS_RESOURCE_DIR comes from the build, and the string literals join into one path.
    options.resourceDir = QStringLiteral(LOGISTICS_RESOURCE_DIR "/programfolder");
    return options;
}

bool layOut(const QString &folder, QString *error)
{
    const setup::Result result = setup::layoutProgramFolder(folder, fixtureOptions());
    if (!result.ok)
        *error = QStringLiteral("laying out the program folder failed: ") + result.error;
    return result.ok;
}

// The folder laid out once per process, copied by each fixture: hashing the
// administrator's password and creating seven databases is done only once.
QString templateFolder(QString *error)
{
    // The statics keep the template and its outcome for the whole process. A failed first layout
    // is remembered and reported to every later caller without another try.
    static std::unique_ptr<QTemporaryDir> dir;
    static bool ok = false;
    static QString failure;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            failure = QStringLiteral("cannot create a temporary folder");
        else
            ok = layOut(dir->path(), &failure);
    }
    if (!ok) {
        *error = failure;
        return QString();
    }
    return dir->path();
}

} // namespace

bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    // QFile::copy does not overwrite an existing file, so a target that already holds a clashing
    // file fails. A failure part-way leaves what was copied so far.
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(entry);
        if (info.isDir()) {
            // Directories are made explicitly so that empty ones are copied too.
            if (!QDir().mkpath(target))
                return false;
        } else {
            if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                return false;
            if (!QFile::copy(entry, target))
                return false;
            // The owner write bit is added so that a test can change or remove copied files that
            // were read-only in the source.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return true;
}

ProgramFolderFixture::ProgramFolderFixture(Layout layout)
{
    m_previousFolder = platform::programFolder();
    m_previousObserve = platform::observingProgramEnd();

    // Ownership moves into the platform's slot; only the raw pointer is kept, for dialogs().
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    platform::setDialogService(std::move(dialogs));
    platform::setObserveProgramEnd(true);
    platform::resetProgramEnd();

    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
    } else if (layout == Layout::Fresh) {
        m_valid = layOut(m_dir.path(), &m_error);
    } else {
        const QString source = templateFolder(&m_error);
        if (!source.isEmpty()) {
            m_valid = copyFolder(source, m_dir.path());
            if (!m_valid)
                m_error = QStringLiteral("cannot copy the program folder to ") + m_dir.path();
        }
    }
    if (m_valid)
        platform::setProgramFolder(m_dir.path());
    else
        QTest::qFail(("ProgramFolderFixture: " + m_error).toUtf8().constData(), __FILE__, __LINE__);
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    // Queued answers that nothing consumed point at a dialog the test expected but the code never
    // showed. They are reported as a warning, not as a failure.
    if (m_dialogs && m_dialogs->pendingAnswers() > 0)
        qWarning("ProgramFolderFixture: %d scripted dialog answer(s) were never used",
                 m_dialogs->pendingAnswers());
    // Emptying the slot gives up the scripted service, so the raw pointer is dropped right after.
    platform::setDialogService(nullptr);
    m_dialogs = nullptr;
    platform::resetProgramEnd();
    platform::setObserveProgramEnd(m_previousObserve);
    platform::setProgramFolder(m_previousFolder);
}

void ProgramFolderFixture::useQtDialogs()
{
    // After this, dialogs() would dereference null, and the destructor skips its unused-answer
    // check.
    m_dialogs = nullptr;
    platform::setDialogService(nullptr);
}

QString ProgramFolderFixture::folder() const
{
    return m_dir.path();
}

QString ProgramFolderFixture::path(const QString &relative) const
{
    // An empty relative path gives the folder itself, without a trailing slash.
    if (relative.isEmpty())
        return folder();
    return folder() + QLatin1Char('/') + relative;
}

} // namespace testsupport
