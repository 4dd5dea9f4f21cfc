// A restore killed at any moment leaves a whole set: the restore runs in a
// child process that is killed (SIGKILL) right after its k-th step, for
// every k until it runs to its end; the next start (the login window, before
// it opens any database) then finds data/ holding all the old files or all
// the archive's, byte for byte, nothing of the restore left, and says which.
// A killed backup's leftovers are removed at the next start and backup.
#include "appshell/administration/backup.h"
#include "appshell/administration/restoreset.h"
#include "appshell/administration/settingswindow.h"
#include "appshell/loginwindow.h"
#include "appshell/programstate.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "platform/ziparchive.h"
#include "appshelltest.h"
#include "filebytes.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace testsupport;

namespace {

const QStringList kFiles = {QStringLiteral("system.mdb"), QStringLiteral("main.mdb"), QStringLiteral("ywzhxx.mdb"),
                            QStringLiteral("ddxx.mdb"),   QStringLiteral("rzhq.mdb"), QStringLiteral("sc.mdb"),
                            QStringLiteral("jlxx.mdb")};

const QString kNothingReplaced = QStringLiteral("还没有替换任何数据库");
const QString kFinished = QStringLiteral("已把这次恢复做完");
const QString kReturned = QStringLiteral("已把原来的数据库全部换回");

// Every file under data/, hidden ones and those in subfolders included,
// with its bytes.
QMap<QString, QByteArray> dataFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QString data = folder + QStringLiteral("/data");
    QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(data).relativeFilePath(path);
        files.insert(relative, it.fileInfo().isDir() ? QByteArray("<folder>") : fileBytes(path));
    }
    return files;
}

bool setUserVersion(const QString &path, int version)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray sql = "pragma user_version = " + QByteArray::number(version);
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The folder's seven databases backed up into dbbak/, then each changed:
// the backup's files and the folder's differ.
bool backUpThenChangeEveryDatabase(const ProgramFolderFixture &fx)
{
    bool ok = appshell::BackupDatabases(kFiles, fx.folder() + QStringLiteral("/dbbak/")) == 1;
    for (const QString &file : kFiles)
        ok = ok && setUserVersion(fx.dataPath(file), 7);
    return ok;
}

// The program's start as far as the login window goes: its created event
// runs before any database is opened. The messages it showed.
QStringList startProgram(ScriptedDialogs &dialogs)
{
    dialogs.clear();
    appshell::InitProgramState();
    auto *login = new appshell::LoginWindow;
    delete login;
    appshell::FreeProgramState();
    return dialogs.messages();
}

// Runs this executable as a restore that kills itself after the step.
// True when it was killed; false when it ran to its end.
bool restoreInChild(const QString &folder, int killAfterStep, int failAtMember, QString *output)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--restore-child"), folder, QString::number(killAfterStep),
                 QString::number(failAtMember)});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
    }
    *output = QString::fromUtf8(child.readAll());
    return child.exitStatus() == QProcess::CrashExit;
}

} // namespace

// The child: a restore of the folder's last backup, answered Yes, that
// kills itself right after the given step.
int restoreChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    const int killAfter = std::atoi(argv[3]);
    appshell::failRestoreAtMemberForTesting(std::atoi(argv[4]));
    auto dialogs = std::make_unique<ScriptedDialogs>();
    dialogs->answerNext(platform::Answer::Yes);
    ScriptedDialogs *shown = dialogs.get();
    platform::setDialogService(std::move(dialogs));
    appshell::setRestoreStepHookForTesting([killAfter](int step) {
        if (step == killAfter)
            ::kill(::getpid(), SIGKILL);
    });
    const int result = appshell::RestoreDatabases();
    std::printf("result %d: %s\n", result, shown->lastText().toUtf8().constData());
    return 0;
}

class TestInterruptedRestore : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void killedAfterEachStep_data();
    void killedAfterEachStep();
    void toldWithTheRealMessageBox();
    void nextBackupTakesUpAnInterruptedRestore();
    void killedBackupLeavesNothingBehind();
    void oneBackupOrRestoreAtATime();
    void killedWhileRenamingItsJournal_data();
    void killedWhileRenamingItsJournal();
};

void TestInterruptedRestore::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::setRestoreStepHookForTesting({});
}

void TestInterruptedRestore::killedAfterEachStep_data()
{
    QTest::addColumn<int>("failAtMember");
    QTest::newRow("restore") << 0;
    // The fourth member cannot be placed: the restore returns the set.
    QTest::newRow("restore that fails and returns the old files") << 4;
}

void TestInterruptedRestore::killedAfterEachStep()
{
    QFETCH(int, failAtMember);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The backup, then every database changed after it, two of them with
    // files SQLite keeps beside them: old and new differ in every file.
    QVERIFY(backUpThenChangeEveryDatabase(fx));
    writeFileBytes(fx.dataPath(QStringLiteral("main.mdb-journal")), QByteArray(600, 'j'));
    writeFileBytes(fx.dataPath(QStringLiteral("ywzhxx.mdb-wal")), QByteArray(700, 'w'));
    const QMap<QString, QByteArray> oldSet = dataFiles(fx.folder());

    QTemporaryDir unpacked;
    QCOMPARE(platform::extractArchive(fx.folder() + QStringLiteral("/dbbak/")
                                          + appshell::backupArchiveName(platform::today()),
                                      unpacked.path()),
             1);
    // The archive's databases in place of the old ones and the files beside
    // them; every other file of data/ as it was.
    QMap<QString, QByteArray> newSet = oldSet;
    for (const QString &file : kFiles) {
        for (const QString &beside : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            newSet.remove(file + beside);
        newSet.insert(file, fileBytes(unpacked.filePath(file)));
    }

    QSet<QString> messagesSeen;
    int silentStep = 0;
    int lastStep = 0;
    bool ranToItsEnd = false;
    for (int step = 1; step < 200 && !ranToItsEnd; ++step) {
        QTemporaryDir copyDir;
        const QString copy = copyDir.path() + QStringLiteral("/program");
        QVERIFY(copyFolder(fx.folder(), copy));
        QString output;
        ranToItsEnd = !restoreInChild(copy, step, failAtMember, &output);
        const QByteArray where = "killed after step " + QByteArray::number(step) + ": " + output.toUtf8();

        platform::setProgramFolder(copy);
        const QStringList messages = startProgram(fx.dialogs());
        platform::setProgramFolder(fx.folder());
        QVERIFY2(!platform::programEnded(), where.constData());

        const QMap<QString, QByteArray> found = dataFiles(copy);
        const bool allOld = found == oldSet;
        const bool allNew = found == newSet;
        QVERIFY2(allOld || allNew, (where + " data/ holds " + found.keys().join(QLatin1Char(' ')).toUtf8()).constData());
        if (ranToItsEnd) {
            lastStep = step - 1;
            // Not killed: the restore told the outcome itself.
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
            QVERIFY2(failAtMember == 0 ? allNew : allOld, where.constData());
            QVERIFY2(output.contains(failAtMember == 0 ? QStringLiteral("备份已成功恢复!")
                                                       : QStringLiteral("数据库保持原样")),
                     where.constData());
            break;
        }
        if (messages.isEmpty()) {
            // Killed after its very last step, the journal's removal: the
            // set is whole and nothing is left to take up.
            silentStep = step;
            continue;
        }
        QCOMPARE(messages.size(), 1);
        const QString &told = messages.first();
        if (allNew) {
            QVERIFY2(told.contains(kFinished), qPrintable(told));
            messagesSeen << kFinished;
        } else if (told.contains(kNothingReplaced)) {
            messagesSeen << kNothingReplaced;
        } else {
            QVERIFY2(told.contains(kReturned), qPrintable(told));
            messagesSeen << kReturned;
        }
        // A second start finds nothing more to do.
        platform::setProgramFolder(copy);
        QCOMPARE(startProgram(fx.dialogs()), QStringList());
        platform::setProgramFolder(fx.folder());
    }
    QVERIFY(ranToItsEnd);
    QVERIFY2(silentStep == 0 || silentStep == lastStep, qPrintable(QString::number(silentStep)));
    QVERIFY(messagesSeen.contains(kNothingReplaced));
    QVERIFY(messagesSeen.contains(kFinished));
    if (failAtMember != 0)
        QVERIFY(messagesSeen.contains(kReturned));
}

// The start-up's message as the real message box shows it, before the
// login window is shown.
void TestInterruptedRestore::toldWithTheRealMessageBox()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QCOMPARE(appshell::BackupDatabases(kFiles, fx.folder() + QStringLiteral("/dbbak/")), 1);
    QString output;
    // Killed after its journal and its first rename.
    QVERIFY(restoreInChild(fx.folder(), 4, 0, &output));

    platform::setDialogService(nullptr);
    QString boxText;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxText = box->text();
            box->accept();
        }
    });
    closer.start(50);
    appshell::InitProgramState();
    auto *login = new appshell::LoginWindow;
    closer.stop();
    QVERIFY2(boxText.contains(kFinished), qPrintable(boxText));
    QVERIFY(!login->isVisible());
    delete login;
    appshell::FreeProgramState();
    QCOMPARE(QDir(fx.path(QStringLiteral("data"))).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Another copy of the program that ran on while a restore was killed takes
// the restore up before its next backup, so it archives a whole set.
void TestInterruptedRestore::nextBackupTakesUpAnInterruptedRestore()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(backUpThenChangeEveryDatabase(fx));
    QString output;
    // Killed after its journal and three renames: data/ is a mix.
    QVERIFY(restoreInChild(fx.folder(), 6, 0, &output));

    fx.dialogs().clear();
    QTemporaryDir other;
    QCOMPARE(appshell::BackupDatabases(kFiles, other.path() + QLatin1Char('/')), 1);
    QCOMPARE(fx.dialogs().messages().size(), 2);
    QVERIFY2(fx.dialogs().messages().first().contains(kFinished), qPrintable(fx.dialogs().messages().first()));
    QTemporaryDir unpacked;
    QCOMPARE(platform::extractArchive(other.filePath(appshell::backupArchiveName(platform::today())), unpacked.path()),
             1);
    for (const QString &file : kFiles) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(unpacked.filePath(file)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "pragma user_version", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QVERIFY2(sqlite3_column_int(st, 0) == 0, qPrintable(file));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    QCOMPARE(QDir(fx.path(QStringLiteral("data"))).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A backup killed while it compresses leaves its working folder and its
// partial archive; the next start removes them, and so does the next backup.
void TestInterruptedRestore::killedBackupLeavesNothingBehind()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Enough data that the compression takes a while.
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(fx.dataPath(QStringLiteral("main.mdb"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(db,
                              "insert into 业务单 (业务单号) with recursive n(i) as (select 1 union all "
                              "select i + 1 from n where i < 60000) select hex(randomblob(1000)) from n",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    const QString dbbak = fx.path(QStringLiteral("dbbak"));
    // Files of the user's own in the backup folder stay.
    writeFileBytes(dbbak + QStringLiteral("/.notes.bak.abcdef"), "mine");
    writeFileBytes(dbbak + QStringLiteral("/2026年1月2日.bak"), "an archive of another day");

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--backup-child"), fx.folder()});
    QVERIFY(child.waitForStarted());
    auto partial = [&] {
        QStringList names;
        for (const QString &name : QDir(dbbak).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1Char('.')) && name.contains(QStringLiteral(".bak.")) && name != QStringLiteral(".notes.bak.abcdef"))
                names << name;
        return names;
    };
    // Killed once libzip writes its archive.
    QElapsedTimer clock;
    clock.start();
    while (partial().size() < 2 && clock.elapsed() < 60000 && child.state() == QProcess::Running)
        QTest::qWait(5);
    const QStringList leftBehind = partial();
    child.kill();
    child.waitForFinished();
    QVERIFY2(leftBehind.size() == 2, qPrintable(leftBehind.join(QLatin1Char(' '))));
    QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));

    QCOMPARE(startProgram(fx.dialogs()), QStringList());
    QCOMPARE(partial(), QStringList());
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
    QCOMPARE(fileBytes(dbbak + QStringLiteral("/.notes.bak.abcdef")), QByteArray("mine"));
    QVERIFY(QFileInfo::exists(dbbak + QStringLiteral("/2026年1月2日.bak")));

    // The same leftovers found by the next backup.
    for (const QString &name : leftBehind)
        writeFileBytes(dbbak + QLatin1Char('/') + name, "partial");
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("dbbak_temp"))));
    QCOMPARE(appshell::BackupDatabases({QStringLiteral("system.mdb")}, dbbak + QLatin1Char('/')), 1);
    QCOMPARE(partial(), QStringList());
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
}

// While one copy of the program backs up or restores, another copy neither
// backs up, restores nor clears what the first is working on.
void TestInterruptedRestore::oneBackupOrRestoreAtATime()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QCOMPARE(appshell::BackupDatabases(kFiles, fx.folder() + QStringLiteral("/dbbak/")), 1);
    const QString staging = fx.path(QStringLiteral("data/.restore-AbC123"));
    QVERIFY(QDir().mkpath(staging));
    writeFileBytes(staging + QStringLiteral("/main.mdb"), "being unpacked");
    {
        // Another copy at work holds the lock.
        const appshell::BackupWorkLock other;
        QVERIFY(other.isHeld());
        fx.dialogs().clear();
        QCOMPARE(appshell::BackupDatabases(kFiles, fx.folder() + QStringLiteral("/dbbak/")), 0);
        QCOMPARE(fx.dialogs().lastText(),
                 QStringLiteral("数据库备份失败!另一份程序正在备份或恢复数据库,请等它结束后再试."));
        fx.dialogs().answerNext(platform::Answer::Yes);
        QCOMPARE(appshell::RestoreDatabases(), 0);
        QCOMPARE(fx.dialogs().lastText(),
                 QStringLiteral("备份恢复失败!另一份程序正在备份或恢复数据库,请等它结束后再试."));
        QCOMPARE(startProgram(fx.dialogs()), QStringList());
        QCOMPARE(fileBytes(staging + QStringLiteral("/main.mdb")), QByteArray("being unpacked"));
    }
    // Once it is gone, the next start clears the folder it left.
    QCOMPARE(startProgram(fx.dialogs()).size(), 1);
    QVERIFY(!QFileInfo::exists(staging));
}

void TestInterruptedRestore::killedWhileRenamingItsJournal_data()
{
    QTest::addColumn<bool>("firstJournal");
    QTest::addColumn<QString>("told");
    // The journal that begins the swap was written but not yet renamed:
    // nothing was replaced.
    QTest::newRow("journal that begins the swap") << true << kNothingReplaced;
    // The journal stands; the next one (the way back, say) was being
    // written: the swap is finished.
    QTest::newRow("a later journal") << false << kFinished;
}

// A journal is written under a hidden name of its own beside the staging
// folder (..restore-XXXXXX.journal.YYYYYY), then renamed: a restore killed
// between the two leaves that file. The next start takes the restore up as
// the journal in place says, and removes the partial journal and anything
// of its shape.
void TestInterruptedRestore::killedWhileRenamingItsJournal()
{
    QFETCH(bool, firstJournal);
    QFETCH(QString, told);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(backUpThenChangeEveryDatabase(fx));
    const QMap<QString, QByteArray> oldSet = dataFiles(fx.folder());
    QString output;
    // Killed right after its first journal: staged, checked, journal written.
    QVERIFY2(restoreInChild(fx.folder(), 3, 0, &output), qPrintable(output));
    const QDir data(fx.path(QStringLiteral("data")));
    const QStringList journals = data.entryList({QStringLiteral(".restore-*.journal")}, QDir::Files | QDir::Hidden);
    QCOMPARE(journals.size(), 1);
    const QString journal = data.filePath(journals.first());
    const QString partial = data.filePath(QLatin1Char('.') + journals.first() + QStringLiteral(".k3Xq9Z"));
    if (firstJournal) {
        QVERIFY(QFile::rename(journal, partial));
    } else {
        writeFileBytes(partial, "back\nsystem.mdb\n");
    }
    // One more of that shape, left by an earlier restore.
    const QString older = data.filePath(QStringLiteral("..restore-Zz09aB.journal.00aaZZ"));
    writeFileBytes(older, "forward\nmain.mdb\n");

    const QStringList messages = startProgram(fx.dialogs());
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(told), qPrintable(messages.first()));
    QVERIFY(!QFileInfo::exists(partial));
    QVERIFY(!QFileInfo::exists(older));
    QCOMPARE(data.entryList({QStringLiteral(".*restore-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
    if (firstJournal) {
        QCOMPARE(dataFiles(fx.folder()), oldSet);
    } else {
        for (const QString &file : kFiles)
            QVERIFY2(dataFiles(fx.folder()).value(file) != oldSet.value(file), qPrintable(file));
    }
    // A second start finds nothing more to do.
    QCOMPARE(startProgram(fx.dialogs()), QStringList());
}

// The child of killedBackupLeavesNothingBehind: a backup of all seven
// databases into the default folder.
int backupChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    platform::setDialogService(std::make_unique<ScriptedDialogs>());
    return appshell::BackupDatabases(kFiles, appshell::defaultBackupFolder()) == 1 ? 0 : 1;
}

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--restore-child") == 0)
        return restoreChild(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--backup-child") == 0)
        return backupChild(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestInterruptedRestore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interruptedrestore.moc"
