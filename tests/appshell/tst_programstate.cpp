// The program-wide state and the single-instance guard: the objects that
// InitProgramState creates and FreeProgramState frees, and the count of
// running processes by their exact file name.
#include "appshell/instanceguard.h"
#include "appshell/programstate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The guard tests start real processes and read the live process list, so they depend on the
// host's running processes.
class TestProgramState : public QObject {
    Q_OBJECT
private slots:
    void initCreatesEveryObject();
    void freeIsSafeTwice();
    void initStartsOver();
    void guardCountsExactNames();
    void guardOwnName();
    void guardIgnoresAnExitedCopy();
};

void TestProgramState::initCreatesEveryObject()
{
    appshell::InitProgramState();
    QVERIFY(appshell::hasProgramState());
    appshell::ProgramState &s = appshell::state();
    // The pointers are gathered in one list so that a single loop checks that each one is
    // non-null.
    const std::vector<const void *> objects = {
        s.MailboxDb.get(), s.CustomerRecordsDb.get(), s.IncomingLetterPositions.get(), s.MarketingDb.get(),
        s.MainDb.get(), s.ReplyPositions.get(), s.EmployeePositions.get(), s.EquipmentDb.get(),
        s.FleetDb.get(), s.QueryDb.get(), s.InspectionDb.get(), s.ExitGridPositions.get(),
        s.WarehouseDb.get(), s.EntryGridPositions.get(), s.RefuelPositions.get()};
    for (const void *object : objects)
        QVERIFY(object != nullptr);
    QVERIFY(s.EntryGridPositions->isEmpty());
    QVERIFY(s.OperatorSession.姓名.isEmpty());
    QVERIFY(s.SerialCounters.业务单号.isEmpty());
    QCOMPARE(s.SerialCounters.调度单号次数, qint64(0));
    QCOMPARE(s.LoginFailures, 0);
    QCOMPARE(s.ShippingListRowCount, 0);
    appshell::FreeProgramState();
}

void TestProgramState::freeIsSafeTwice()
{
    appshell::InitProgramState();
    appshell::FreeProgramState();
    QVERIFY(!appshell::hasProgramState());
    appshell::FreeProgramState();
    QVERIFY(!appshell::hasProgramState());
}

// Calling InitProgramState while a state exists replaces it: the session fields, the position
// lists and the counters all return to empty or zero.
void TestProgramState::initStartsOver()
{
    appshell::InitProgramState();
    appshell::state().OperatorSession.级别 = QStringLiteral("管理员");
    appshell::state().RefuelPositions->append(42);
    appshell::state().HandAddedRowCount = 5;
    appshell::InitProgramState();
    QVERIFY(appshell::state().OperatorSession.级别.isEmpty());
    QVERIFY(appshell::state().RefuelPositions->isEmpty());
    QCOMPARE(appshell::state().HandAddedRowCount, 0);
    appshell::FreeProgramState();
}

void TestProgramState::guardCountsExactNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The pid in the name keeps the copies unique even when several test runs happen at once.
    const QString name = QStringLiteral("LoGuard%1").arg(QCoreApplication::applicationPid());
    const QString lower = name.toLower();
    // Two copies of sleep whose names differ only in case. The execute bit is added to both so
    // they can be started.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), dir.filePath(name)));
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), dir.filePath(lower)));
    QFile::setPermissions(dir.filePath(name), QFile::permissions(dir.filePath(name)) | QFile::ExeOwner);
    QFile::setPermissions(dir.filePath(lower), QFile::permissions(dir.filePath(lower)) | QFile::ExeOwner);

    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name), 0);
    std::vector<std::unique_ptr<QProcess>> processes;
    auto start = [&](const QString &program) {
        auto process = std::make_unique<QProcess>();
        // The argument keeps each copy alive for 30 seconds, long enough for the counts; the
        // copies are killed at the end.
        process->start(dir.filePath(program), {QStringLiteral("30")});
        const bool started = process->waitForStarted(5000);
        processes.push_back(std::move(process));
        return started;
    };
    QVERIFY(start(name));
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name), 1);
    QVERIFY(start(name));
    QVERIFY(start(lower));
    // Two processes are named name and one is named lower, so an exact-name count gives 2, not 3.
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name), 2);
    // Case counts, and so does every other character.
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(lower), 1);
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name + QStringLiteral("x")), 0);
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name.left(name.size() - 1)), 0);
    // Each process is killed and waited for, so none of them remains in the list for the final
    // count of 0.
    for (auto &process : processes) {
        process->kill();
        process->waitForFinished(5000);
    }
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(name), 0);
}

void TestProgramState::guardOwnName()
{
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(appshell::InstanceGuard::ownProcessName(), own);
    QVERIFY(appshell::InstanceGuard::runningProcessNames().contains(own));
    // This test runs once.
    appshell::InstanceGuard guard;
    // With only this process under its name, check returns false, meaning the guard does not
    // refuse to start.
    QVERIFY(!guard.check());
    guard.beforeFree();
}

void TestProgramState::guardIgnoresAnExitedCopy()
{
    // A copy of this program that has exited but was not yet reaped by its
    // parent stays in the process list as a zombie under the same name.
    const QString own = appshell::InstanceGuard::ownProcessName();
    QCOMPARE(appshell::InstanceGuard::countProcessesNamed(own), 1);
    // The child exits at once, and the parent delays reaping it so that it stays in the list as a
    // zombie.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(0);
    const QString stat = QStringLiteral("/proc/%1/stat").arg(child);
    auto isZombie = [&stat]() {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = file.readAll();
        // The state letter comes two characters after the last ')' of the name field. Searching
        // from the end handles a name that itself contains ')'.
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) == "Z";
    };
    // QTRY_VERIFY polls until the child has exited and become a zombie.
    QTRY_VERIFY(isZombie());
    // Both results are taken before waitpid, and the comparisons follow it. A failing QCOMPARE
    // returns early, and this order still leaves the child reaped.
    const int counted = appshell::InstanceGuard::countProcessesNamed(own);
    const bool refused = appshell::InstanceGuard().check();
    int status = 0;
    ::waitpid(child, &status, 0);
    // The zombie copy is not counted, so only this process is found under its name.
    QCOMPARE(counted, 1);
    QVERIFY(!refused);
}

// No widgets are used here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestProgramState)
#include "tst_programstate.moc"
