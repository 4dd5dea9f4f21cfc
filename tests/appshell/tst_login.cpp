// The login window: the session it fills and the operator row it updates,
// the count of failures and the end after the third, the messages for a
// missing or unreadable system.mdb, stored accounts nobody can log in with,
// typed quotes that must log nobody in, the Enter key in the two boxes, and
// the shaped login picture.
#include "appshelltest.h"
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "platform/lockwait.h"
#include "platform/programend.h"
#include "platform/recordset.h"
#include "platform/ziparchive.h"
#include "databaselock.h"
#include "passwordhashes.h"
#include "programfoldercopy.h"
#include "testsupport.h"

#include <QBitmap>
#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <link.h>
#include <vector>

using namespace testsupport;
using namespace appshelltest;

namespace {

const QString kWrong = QStringLiteral("用户名或密码错误!请仔细检查后再次登陆.");

// A login window as the start-up creates it, shown.
appshell::LoginWindow *openLogin()
{
    appshell::InitProgramState();
    auto *login = new appshell::LoginWindow;
    login->show();
    return login;
}

bool attempt(appshell::LoginWindow *login, const QString &account, const QString &password)
{
    return type(login, QStringLiteral("编辑框_登陆_用户名"), account)
        && type(login, QStringLiteral("编辑框_登陆_密码"), password)
        && click(login, QStringLiteral("按钮_登陆_登陆确定"));
}

// True when a library whose file name starts with prefix is loaded.
bool libraryLoaded(const char *prefix)
{
    struct Search {
        const char *prefix;
        bool found = false;
    } search{prefix};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<Search *>(data);
            const QString file = QFileInfo(QFile::decodeName(info->dlpi_name)).fileName();
            s->found = s->found || file.startsWith(QLatin1String(s->prefix));
            return 0;
        },
        &search);
    return search.found;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void successFillsSessionAndRecordsTheLogin();
    void failuresAreCountedAndTheThirdEndsSilently();
    void successAfterOneFailure();
    void typedSqlLogsNobodyIn_data();
    void typedSqlLogsNobodyIn();
    void firstMatchingRowOfAnAccountLogsIn();
    void missingSystemDatabase();
    void unreadableSystemDatabase_data();
    void unreadableSystemDatabase();
    void systemDatabaseGoneBeforeTheLogin();
    void accountNobodyCanLogInWith_data();
    void accountNobodyCanLogInWith();
    void enterInTheAccountBoxMovesFocus();
    void enterInThePasswordBoxLogsIn();
    void cancelEndsTheProgram();
    void loginPictureOutline();
    void unknownAccountTakesAsLongAsWrongPassword();
    void loginWaitsForBriefLock();
    void systemDatabaseHeldAtTheStart_data();
    void systemDatabaseHeldAtTheStart();
    void programFolderGbkCannotHoldIsTold();
    void compressionLibraryLoadedOnlyForArchives();
};

void TestLogin::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestLogin::successFillsSessionAndRecordsTheLogin()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOperator(QStringLiteral("li4"), QStringLiteral("pw-li"), QStringLiteral("李四"),
                        QStringLiteral("岗位操作员"), QStringLiteral("受理&查询"), QStringLiteral("受理部"), 6));
    QPointer<appshell::LoginWindow> login = openLogin();
    QCOMPARE(appshell::state().LoginFailures, 0);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(attempt(login, QStringLiteral("li4"), QStringLiteral("pw-li")));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QCOMPARE(fx.dialogs().count(), 0);
    const appshell::OperatorSessionData &s = appshell::state().OperatorSession;
    QCOMPARE(s.姓名, QStringLiteral("李四"));
    QCOMPARE(s.级别, QStringLiteral("岗位操作员"));
    QCOMPARE(s.权限, QStringLiteral("受理&查询"));
    QCOMPARE(s.部门, QStringLiteral("受理部"));
    // The account is known by its account name and its record, not its name.
    QCOMPARE(s.登陆帐号, QStringLiteral("li4"));
    QCOMPARE(s.帐号位置, qint64(2));

    const OperatorRow row = operatorByAccount(QStringLiteral("li4"));
    QCOMPARE(row.logins, qint64(7));
    QVERIFY2(row.lastLogin >= before && row.lastLogin <= after, qPrintable(row.lastLogin.toString()));
    // The other account is untouched.
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(0));

    appshell::MainWindow *main = appshell::MainWindow::instance();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(main->statusPartText(1), QStringLiteral("李四"));
    QTRY_VERIFY(login.isNull());
    QVERIFY(!platform::programEnded());
}

void TestLogin::failuresAreCountedAndTheThirdEndsSilently()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();

    QVERIFY(attempt(login, kAdminAccount, QStringLiteral("wrong")));
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kWrong);
    QCOMPARE(fx.dialogs().last()->title, QStringLiteral("第1次错误"));
    QCOMPARE(appshell::state().LoginFailures, 1);
    // The boxes keep their texts for another attempt.
    QCOMPARE(text(login, QStringLiteral("编辑框_登陆_用户名")), kAdminAccount);

    QVERIFY(attempt(login, QStringLiteral("nobody"), kAdminPassword));
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().last()->text, kWrong);
    QCOMPARE(fx.dialogs().last()->title, QStringLiteral("第2次错误"));
    QVERIFY(!platform::programEnded());

    QVERIFY(attempt(login, QString(), QString()));
    QCOMPARE(fx.dialogs().count(), 2);
    QVERIFY(platform::programEnded());
    QVERIFY(!appshell::MainWindow::instance());
    // Failed attempts write nothing.
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(0));
    QVERIFY(!operatorByAccount(kAdminAccount).lastLogin.isValid());
}

void TestLogin::successAfterOneFailure()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword + QStringLiteral("x")));
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(appshell::MainWindow::instance());
    QCOMPARE(appshell::state().OperatorSession.级别, QStringLiteral("管理员"));
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(1));
    QTRY_VERIFY(login.isNull());
}

void TestLogin::typedSqlLogsNobodyIn_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::newRow("quote in account") << QStringLiteral("admin' --") << QStringLiteral("x");
    QTest::newRow("or-true in account") << QStringLiteral("x' or 1=1 or '") << QStringLiteral("x");
    QTest::newRow("or-true in password") << kAdminAccount << QStringLiteral("' or '1'='1");
    QTest::newRow("both") << QStringLiteral("' or ''='") << QStringLiteral("' or ''='");
    QTest::newRow("stored hash as password") << kAdminAccount << QStringLiteral("*");
}

void TestLogin::typedSqlLogsNobodyIn()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    QVERIFY(attempt(login, account, password));
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->title, QStringLiteral("第1次错误"));
    QVERIFY(!appshell::MainWindow::instance());
    QVERIFY(appshell::state().OperatorSession.级别.isEmpty());
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(0));
}

void TestLogin::firstMatchingRowOfAnAccountLogsIn()
{
    // Two rows share an account; the password decides which one logs in.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOperator(QStringLiteral("wang"), QStringLiteral("first"), QStringLiteral("王一"),
                        QStringLiteral("业务主管")));
    QVERIFY(addOperator(QStringLiteral("wang"), QStringLiteral("second"), QStringLiteral("王二"),
                        QStringLiteral("市场主管")));
    appshell::LoginWindow *login = openLogin();
    QVERIFY(attempt(login, QStringLiteral("wang"), QStringLiteral("second")));
    QCOMPARE(appshell::state().OperatorSession.姓名, QStringLiteral("王二"));
    QCOMPARE(appshell::state().OperatorSession.帐号位置, qint64(3));
    QCOMPARE(operatorByAccount(QStringLiteral("wang")).logins, qint64(0));   // the first row
    const QList<OperatorRow> rows = operators();
    QCOMPARE(rows.last().name, QStringLiteral("王二"));
    QCOMPARE(rows.last().logins, qint64(1));
}

// Without system.mdb nobody can log in: the start says so, and only that,
// and ends the run.
void TestLogin::missingSystemDatabase()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("system.mdb"))));
    appshell::InitProgramState();
    std::unique_ptr<appshell::LoginWindow> login(new appshell::LoginWindow);
    QCOMPARE(fx.dialogs().messages(),
             QStringList{fx.folder() + QStringLiteral("/data/system.mdb失踪!\n请检查系统的完整性!本次运行将取消.")});
    QVERIFY(fx.dialogs().last()->title.isEmpty());
    QVERIFY(platform::programEnded());
    QVERIFY(!appshell::MainWindow::instance());
    // The program never creates the database.
    QVERIFY(!QFile::exists(fx.dataPath(QStringLiteral("system.mdb"))));
}

void TestLogin::unreadableSystemDatabase_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no database at all") << QStringLiteral("garbage")
                                        << QStringLiteral("该文件不是数据库文件,或已损坏.");
    // An emptied file opens as an empty database; another file's tables
    // are not the operators': neither is read as a wrong password.
    QTest::newRow("emptied to 0 bytes") << QString() << platform::notProgramDatabaseText();
    QTest::newRow("another file of the program") << QStringLiteral("main.mdb") << platform::notProgramDatabaseText();
}

// A system.mdb that cannot be opened as the program's database: the start
// says why, and only that (not that numbers are to be typed by hand), and
// ends the run.
void TestLogin::unreadableSystemDatabase()
{
    QFETCH(QString, content);
    QFETCH(QString, cause);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString path = fx.dataPath(QStringLiteral("system.mdb"));
    QVERIFY(QFile::remove(path));
    if (content == QLatin1String("main.mdb")) {
        QVERIFY(QFile::copy(fx.dataPath(content), path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (!content.isEmpty())
            file.write(QByteArray(4096, 'x'));
        file.close();
    }
    const qint64 size = QFileInfo(path).size();

    appshell::InitProgramState();
    std::unique_ptr<appshell::LoginWindow> login(new appshell::LoginWindow);
    // The message of an unopened system database, then why.
    QCOMPARE(fx.dialogs().messages(),
             QStringList{fx.folder() + QStringLiteral("/data/system.mdb打开失败!\n请系统管理员检查原因.本次运行将取消.\n")
                         + cause});
    QVERIFY(platform::programEnded());
    QVERIFY(!appshell::MainWindow::instance());
    QCOMPARE(appshell::state().LoginFailures, 0);
    // Nothing was written into the file.
    QCOMPARE(QFileInfo(path).size(), size);
}

// system.mdb goes after the start: the login says so and ends the run.
void TestLogin::systemDatabaseGoneBeforeTheLogin()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("system.mdb"))));
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{fx.folder() + QStringLiteral("/data/system.mdb失踪!\n请检查系统的完整性!本次运行将取消.")});
    QVERIFY(platform::programEnded());
    QVERIFY(!appshell::MainWindow::instance());
}

void TestLogin::accountNobodyCanLogInWith_data()
{
    QTest::addColumn<QString>("sql");   // run on system.mdb before the login
    for (const auto &[name, hash] : costlyPasswordHashes())
        QTest::addRow("hash with %s", name) << QStringLiteral("update 操作员 set 密码 = '%1'").arg(hash);
    QTest::newRow("account stored as bytes")
        << QStringLiteral("update 操作员 set 登陆帐号 = cast(登陆帐号 as blob)");
}

// A stored account the login cannot use (a hash whose costs it cannot pay,
// an account name that is not text) is refused as a wrong password is, at
// once: the login never hangs.
void TestLogin::accountNobodyCanLogInWith()
{
    QFETCH(QString, sql);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(QStringLiteral("system.mdb"), sql));
    QPointer<appshell::LoginWindow> login = openLogin();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    // About the time of one ordinary check, on a busy machine too.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kWrong);
    QCOMPARE(fx.dialogs().last()->title, QStringLiteral("第1次错误"));
    QVERIFY(!appshell::MainWindow::instance());
    QVERIFY(!platform::programEnded());
}

void TestLogin::enterInTheAccountBoxMovesFocus()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::LoginWindow *login = openLogin();
    QVERIFY(QTest::qWaitForWindowActive(login));
    TS_FIND(QLineEdit, account, login, "编辑框_登陆_用户名");
    TS_FIND(QLineEdit, password, login, "编辑框_登陆_密码");
    QTRY_VERIFY(account->hasFocus());
    QVERIFY(type(login, QStringLiteral("编辑框_登陆_用户名"), kAdminAccount));
    QVERIFY(type(login, QStringLiteral("编辑框_登陆_密码"), kAdminPassword));
    account->setFocus();
    QTRY_VERIFY(account->hasFocus());
    QTest::keyClick(account, Qt::Key_Return);
    QTRY_VERIFY(password->hasFocus());
    // No login was attempted.
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(!appshell::MainWindow::instance());
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(0));
    // Other keys do nothing special.
    account->setFocus();
    QTRY_VERIFY(account->hasFocus());
    QTest::keyClick(account, Qt::Key_Tab);
    QVERIFY(!appshell::MainWindow::instance());
}

void TestLogin::enterInThePasswordBoxLogsIn()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    QVERIFY(type(login, QStringLiteral("编辑框_登陆_用户名"), kAdminAccount));
    QVERIFY(type(login, QStringLiteral("编辑框_登陆_密码"), kAdminPassword));
    TS_FIND(QLineEdit, password, login, "编辑框_登陆_密码");
    QTest::keyClick(password, Qt::Key_A);
    QTest::keyClick(password, Qt::Key_Backspace);
    QVERIFY(!appshell::MainWindow::instance());
    QTest::keyClick(password, Qt::Key_Enter);
    QVERIFY(appshell::MainWindow::instance());
    QTRY_VERIFY(login.isNull());
}

void TestLogin::cancelEndsTheProgram()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::LoginWindow *login = openLogin();
    QVERIFY(!platform::programEnded());
    QVERIFY(click(login, QStringLiteral("按钮_登陆_取消")));
    QVERIFY(platform::programEnded());
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestLogin::loginPictureOutline()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QImage picture(appshell::LoginWindow::loginPicturePath());
    QCOMPARE(picture.size(), QSize(320, 170));
    const QRgb red = qRgb(255, 0, 0);
    // Corners and border are pure red, the inside is not.
    for (const QPoint &p : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 169), QPoint(319, 169), QPoint(160, 0),
                            QPoint(0, 85), QPoint(5, 5), QPoint(314, 164)})
        QCOMPARE(picture.pixel(p) & 0xffffff, red & 0xffffff);
    int redInside = 0;
    for (int y = 30; y < 140; ++y)
        for (int x = 30; x < 290; ++x)
            redInside += (picture.pixel(x, y) & 0xffffff) == (red & 0xffffff);
    QCOMPARE(redInside, 0);

    appshell::LoginWindow *login = openLogin();
    QCOMPARE(login->size(), QSize(320, 170));
    const QRegion shape = login->mask();
    QVERIFY(!shape.isEmpty());
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(319, 169)));
    QVERIFY(shape.contains(QPoint(160, 85)));
    QCOMPARE(login->windowTitle(), QStringLiteral("用户登陆"));
}

// Refusing an unknown account spends the same hashing work as refusing a
// wrong password, so the time taken does not tell which accounts exist.
void TestLogin::unknownAccountTakesAsLongAsWrongPassword()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    auto timed = [&](const QString &account) {
        QElapsedTimer clock;
        clock.start();
        attempt(login, account, QStringLiteral("wrong"));
        appshell::state().LoginFailures = 0;
        return clock.nsecsElapsed();
    };
    timed(kAdminAccount);   // warms up
    timed(QStringLiteral("nobody"));
    // Paired tries, the two kinds back to back and in turns first, so that
    // a spell of load falls on both of a pair; the middle of the pairs'
    // ratios is what the two cost against each other on this machine, also
    // while other work comes and goes.
    constexpr int kPairs = 12;
    std::vector<double> ratios;
    qint64 wrongPassword = std::numeric_limits<qint64>::max();
    qint64 unknownAccount = std::numeric_limits<qint64>::max();
    for (int i = 0; i < kPairs; ++i) {
        qint64 wrong = 0;
        qint64 unknown = 0;
        if (i % 2 == 0) {
            wrong = timed(kAdminAccount);
            unknown = timed(QStringLiteral("nobody"));
        } else {
            unknown = timed(QStringLiteral("nobody"));
            wrong = timed(kAdminAccount);
        }
        ratios.push_back(double(unknown) / double(wrong));
        wrongPassword = std::min(wrongPassword, wrong);
        unknownAccount = std::min(unknownAccount, unknown);
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = (ratios[kPairs / 2 - 1] + ratios[kPairs / 2]) / 2;
    // Close to each other: within a fifth either way.
    QVERIFY2(ratio > 0.8 && ratio < 1.25,
             qPrintable(QStringLiteral("ratio %1 (quickest: unknown %2 ms, wrong password %3 ms)")
                            .arg(ratio, 0, 'f', 2)
                            .arg(unknownAccount / 1e6, 0, 'f', 1).arg(wrongPassword / 1e6, 0, 'f', 1)));
    QCOMPARE(fx.dialogs().count(), 2 + 2 * kPairs);
    QVERIFY(!platform::programEnded());
}

// Another program holds system.mdb for 300 ms: the login waits for it.
void TestLogin::loginWaitsForBriefLock()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login = openLogin();
    {
        BriefLock lock(fx.dataPath(QStringLiteral("system.mdb")), 300);
        QVERIFY(lock.isHeld());
        QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    }
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(appshell::MainWindow::instance());
    QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(1));
}

void TestLogin::systemDatabaseHeldAtTheStart_data()
{
    QTest::addColumn<int>("lockKind");
    QTest::newRow("another program holds it whole") << int(LockKind::Exclusive);
    QTest::newRow("another desk writes into it") << int(LockKind::Writer);
}

// system.mdb is held beyond the wait while the program starts. The file is
// there: the run does not end. Another program holding it whole keeps the
// counters from being read (the start says why, and that numbers are typed
// by hand); beside another desk's write they are read as always. Once the
// file is free the login works.
void TestLogin::systemDatabaseHeldAtTheStart()
{
    QFETCH(int, lockKind);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::LoginWindow> login;
    {
        BriefLock lock(fx.dataPath(QStringLiteral("system.mdb")),
                       platform::DbConnection::kBusyTimeoutMilliseconds + 1500, LockKind(lockKind));
        QVERIFY(lock.isHeld());
        login = openLogin();
    }
    QVERIFY(!platform::programEnded());
    if (LockKind(lockKind) == LockKind::Exclusive) {
        QCOMPARE(fx.dialogs().count(), 1);
        QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("系统数据库连接失败!")),
                 qPrintable(fx.dialogs().lastText()));
        QVERIFY2(fx.dialogs().lastText().contains(platform::lockCauseText()), qPrintable(fx.dialogs().lastText()));
    } else {
        QCOMPARE(fx.dialogs().count(), 0);
    }
    fx.dialogs().clear();
    QVERIFY(login);
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(appshell::MainWindow::instance());
}

// The program writes its own folder into the INI files: a folder GBK cannot
// hold is told before the login, which then works as always.
void TestLogin::programFolderGbkCannotHoldIsTold()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const ProgramFolderCopy copy(fx, QStringLiteral("Straße"));
    QVERIFY(copy.isValid());
    const QString program = copy.folder();
    QPointer<appshell::LoginWindow> login = openLogin();
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("程序文件夹\"%1\"中的字符\"ß\"无法写入配置文件,默认的数据库备份路径和"
                                        "发货清单表格路径无法保存,也不能进行数据库备份.\n"
                                        "请把程序放到路径中不含这个字符的文件夹中.")
                             .arg(program)});
    QVERIFY(!platform::programEnded());
    QVERIFY(attempt(login, kAdminAccount, kAdminPassword));
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(appshell::MainWindow::instance());
}

// The start, up to a logged-in main window, does not load the compression
// library (nor what it stands on); the first archive does.
void TestLogin::compressionLibraryLoadedOnlyForArchives()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOperator(QStringLiteral("li4"), QStringLiteral("pw-li"), QStringLiteral("李四"),
                        QStringLiteral("岗位操作员"), QStringLiteral("受理&查询"), QStringLiteral("受理部"), 6));
    QPointer<appshell::LoginWindow> login = openLogin();
    QVERIFY(attempt(login, QStringLiteral("li4"), QStringLiteral("pw-li")));
    QVERIFY(appshell::MainWindow::instance());
    QVERIFY(!libraryLoaded("libzip.so"));

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString archive = out.filePath(QStringLiteral("data.zip"));
    QString error;
    QCOMPARE(platform::compressFolder(fx.path(QStringLiteral("data")), archive, &error), 1);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(platform::archiveEntries(archive).contains(QStringLiteral("system.mdb")));
    QVERIFY(libraryLoaded("libzip.so"));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
