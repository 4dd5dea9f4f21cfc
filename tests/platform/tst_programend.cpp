/*
 * Checks how the program ends: registered routines run once, newest first, when the end is
 * observed; resetProgramEnd forgets both the end and the routines; inside a running loop
 * endProgram returns and the loop then ends with its code; a loop quitting by itself also runs the
 * routines; outside a loop, with observing off, endProgram exits the process.
 */
#include "platform/programend.h"

#include <QTimer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void observedEndRunsRoutinesOnceInReverse();
    void resetForgetsEndAndRoutines();
    void endInsideTheEventLoopQuitsTheLoop();
    void loopEndingOnItsOwnRunsRoutines();
    void endBeforeTheLoopExitsTheProcess();
};

// Each test starts and ends observing the end with nothing registered, so a test that turns
// observing off or leaves routines behind cannot leak into the next one.
void TestProgramEnd::init()
{
    setObserveProgramEnd(true);
    resetProgramEnd();
}

void TestProgramEnd::cleanup()
{
    setObserveProgramEnd(true);
    resetProgramEnd();
}

void TestProgramEnd::observedEndRunsRoutinesOnceInReverse()
{
    QStringList ran;
    registerExitRoutine([&] { ran << QStringLiteral("first"); });
    registerExitRoutine([&] { ran << QStringLiteral("second"); });
    QVERIFY(!programEnded());

    endProgram(3);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 3);
    QCOMPARE(ran, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));

    // A second way of ending does not free twice.
    endProgram(4);
    // The routines already ran and are not run again, yet the later code still replaces the stored
    // one.
    QCOMPARE(ran.size(), 2);
    QCOMPARE(programExitCode(), 4);
}

void TestProgramEnd::resetForgetsEndAndRoutines()
{
    int runs = 0;
    registerExitRoutine([&] { ++runs; });
    resetProgramEnd();
    QVERIFY(!programEnded());
    QCOMPARE(programExitCode(), 0);
    endProgram(0);
    QCOMPARE(runs, 0);
}

void TestProgramEnd::endInsideTheEventLoopQuitsTheLoop()
{
    // With observing off, endProgram acts on the running loop instead of only recording the end.
    setObserveProgramEnd(false);
    int runs = 0;
    bool returned = false;
    registerExitRoutine([&] { ++runs; });
    QTimer::singleShot(0, [&] {
        QVERIFY(eventLoopRunning());
        endProgram(5);
        returned = true;   // the call returns; the loop ends afterwards
    });
    // A safety net so that a broken end cannot hang the test.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // The loop returns the code passed to endProgram, not the safety net's 99, and the routines
    // have run by the time it returns.
    const int code = runEventLoop();
    QCOMPARE(code, 5);
    QVERIFY(returned);
    QCOMPARE(runs, 1);
    QVERIFY(!eventLoopRunning());
    QVERIFY(programEnded());
}

void TestProgramEnd::loopEndingOnItsOwnRunsRoutines()
{
    setObserveProgramEnd(false);
    int runs = 0;
    registerExitRoutine([&] { ++runs; });
    QTimer::singleShot(0, [] { QCoreApplication::exit(2); });
    QCOMPARE(runEventLoop(), 2);
    QCOMPARE(runs, 1);
    QVERIFY(programEnded());
    QCOMPARE(programExitCode(), 2);
}

void TestProgramEnd::endBeforeTheLoopExitsTheProcess()
{
    QTemporaryDir dir;
    const QByteArray marker = dir.filePath(QStringLiteral("routine-ran")).toLocal8Bit();
    // Only a forked child may exit, so the test runner survives; the parent checks the child's
    // exit status and the marker file its routine wrote.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        setObserveProgramEnd(false);
        resetProgramEnd();
        registerExitRoutine([marker] {
            QFile f(QString::fromLocal8Bit(marker));
            f.open(QIODevice::WriteOnly);
        });
        endProgram(7);
        _exit(100);   // not reached when the end works
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 7);
    QVERIFY(QFile::exists(QString::fromLocal8Bit(marker)));
}

QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
