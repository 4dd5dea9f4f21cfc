// The real program: started on a fresh program folder it stays up at its
// login window; a second start of the same program is refused with
// "程序已经运行!" while the first keeps running.
//
// The program runs on the offscreen platform, where no dialog can be
// answered: it then writes its messages to standard error instead.
#include "programfolderfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

using namespace testsupport;

namespace {

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

class TestExecutable : public QObject {
    Q_OBJECT
private slots:
    void startsAtLoginAndRefusesASecondCopy();
};

void TestExecutable::startsAtLoginAndRefusesASecondCopy()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString built = QStringLiteral(LOGISTICS_PROGRAM_FOLDER "/logistics-office");
    QVERIFY2(QFile::exists(built), qPrintable(built));
    // A name of its own, so that no other copy on this machine counts.
    const QString program =
        fx.path(QStringLiteral("logistics-office-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(QFile::copy(built, program));
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    QProcess first;
    first.setProcessEnvironment(offscreen());
    first.setWorkingDirectory(fx.folder());
    first.start(program, {});
    QVERIFY(first.waitForStarted(10000));
    // It stays up; opening the login window loaded the serial counters from
    // the folder's system.mdb without a message.
    QVERIFY(!first.waitForFinished(3000));
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(offscreen());
    second.start(program, {});
    QVERIFY(second.waitForStarted(10000));
    QVERIFY2(second.waitForFinished(20000), "the second copy ends by itself");
    const QString secondOutput = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(secondOutput.contains(QStringLiteral("程序已经运行!")), qPrintable(secondOutput));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);

    // The first copy is not affected.
    QVERIFY(!first.waitForFinished(1000));
    QCOMPARE(first.state(), QProcess::Running);
    const QString firstOutput = QString::fromUtf8(first.readAllStandardError());
    QVERIFY2(!firstOutput.contains(QStringLiteral("程序已经运行!")), qPrintable(firstOutput));
    QVERIFY2(!firstOutput.contains(QStringLiteral("系统数据库连接失败")), qPrintable(firstOutput));
    QVERIFY2(!firstOutput.contains(QStringLiteral("累加单号值")), qPrintable(firstOutput));

    first.kill();
    QVERIFY(first.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestExecutable)
#include "tst_executable.moc"
