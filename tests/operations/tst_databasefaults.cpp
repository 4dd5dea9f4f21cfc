// Faults of the database files met by the pages, with the scripted dialogs
// and with the real message boxes (closed with the Enter key): another
// program holds a file whole, or another desk holds it for writing, while a
// save, a query or the login runs (a short wait shows the notice and goes
// on, a wait that runs out shows the failure message with its cause and
// keeps what was typed, and the program never ends over it; reading goes on
// beside another desk's write); a
// timer's database work waits for the handler in whose wait it ticks; a
// query that failed for a read error runs again once the fault has passed,
// and a full temporary disk is no failure of the order query.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "platform/lockwait.h"
#include "platform/programend.h"
#include "platform/recordset.h"
#include "databaselock.h"
#include "faultyfiles.h"
#include "realdialogs.h"
#include "testsupport.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

// Longer than a connection waits for a lock.
constexpr int kBeyondTheWait = platform::DbConnection::kBusyTimeoutMilliseconds + 800;

enum class Action { Save, Query, Login };

// What one action showed and left.
struct Seen {
    QStringList messages;
    bool noticeShown = false;
    bool boxesTookInput = true;
    bool noBoxOverSelfClosing = true;
};

qint64 count(const QString &file, const QString &table)
{
    const QList<QVariantList> rows = queryValues(file, QStringLiteral("select count(*) from ") + table);
    return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

bool fillOtherCityGoods(QWidget *w)
{
    return type(w, QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("茶叶"))
        && type(w, QStringLiteral("编辑框_外地入埠_始发地"), QStringLiteral("杭州"))
        && type(w, QStringLiteral("编辑框_外地入埠_件数"), QStringLiteral("3"))
        && type(w, QStringLiteral("编辑框_外地入埠_提货人姓名"), QStringLiteral("王五"));
}

bool seedOrder()
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 业务单 (业务单号, 委托单位, 开票时间) values "
                                  "('YW0000001', '某公司', '2026-03-01 09:00:00')"));
}

bool tickOrderQuery(QWidget *w)
{
    return setChecked(w, QStringLiteral("选择框_业务单查询_委托单位"), true)
        && type(w, QStringLiteral("编辑框_业务单查询_委托单位"), QStringLiteral("某公司"));
}

int listedOrders(QWidget *w)
{
    auto *list = w->findChild<QTableView *>(QStringLiteral("超级列表框_业务单查询_查询结果"));
    return list && list->model() ? list->model()->rowCount() : -1;
}

} // namespace

class TestDatabaseFaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void waitsAroundAnAction_data();
    void waitsAroundAnAction();
    void timerWorkWaitsForTheHandler();
    void passedFailureLetsTheQueryRunAgain_data();
    void passedFailureLetsTheQueryRunAgain();
};

void TestDatabaseFaults::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestDatabaseFaults::waitsAroundAnAction_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("realBoxes");
    QTest::addColumn<int>("lockKind");
    const struct {
        Action action;
        const char *name;
    } actions[] = {{Action::Save, "外地入埠 保存"}, {Action::Query, "业务单查询"}, {Action::Login, "登陆"}};
    for (const auto &a : actions) {
        for (int held : {400, 2000, kBeyondTheWait}) {
            for (bool real : {false, true}) {
                QTest::addRow("%s, lock %d ms, %s", a.name, held, real ? "real boxes" : "scripted")
                    << int(a.action) << held << real << int(LockKind::Exclusive);
            }
        }
        // Another desk in the middle of its own save.
        for (int held : {2000, kBeyondTheWait}) {
            for (bool real : {false, true}) {
                QTest::addRow("%s, writer's lock %d ms, %s", a.name, held, real ? "real boxes" : "scripted")
                    << int(a.action) << held << real << int(LockKind::Writer);
            }
        }
    }
}

void TestDatabaseFaults::waitsAroundAnAction()
{
    QFETCH(int, action);
    QFETCH(int, heldMs);
    QFETCH(bool, realBoxes);
    QFETCH(int, lockKind);
    const bool runsOut = heldMs > platform::DbConnection::kBusyTimeoutMilliseconds;
    // Another desk's write keeps no reader out: a query reads on at once.
    const bool writer = LockKind(lockKind) == LockKind::Writer;
    const bool waits = !(writer && Action(action) == Action::Query);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());

    // The window of the action, filled in as the user would.
    QPointer<appshell::LoginWindow> login;
    QPointer<ChildWindow> window;
    QString file;
    if (Action(action) == Action::Login) {
        appshell::InitProgramState();
        login = new appshell::LoginWindow;
        login->show();
        QVERIFY(type(login, QStringLiteral("编辑框_登陆_用户名"), kAdminAccount));
        QVERIFY(type(login, QStringLiteral("编辑框_登陆_密码"), kAdminPassword));
        file = QStringLiteral("system.mdb");
    } else if (Action(action) == Action::Save) {
        MainWindow *main = operationstest::showMainWindow(QStringLiteral("岗位操作员"), QStringLiteral("仓库"));
        window = operationstest::openThroughMenu(main, QStringLiteral("菜单_仓库_外地入埠货物管理"));
        QVERIFY(window);
        QVERIFY(fillOtherCityGoods(window));
        file = QStringLiteral("ywzhxx.mdb");
    } else {
        QVERIFY(seedOrder());
        MainWindow *main = operationstest::showMainWindow(QStringLiteral("管理员"));
        main->OpenOrderQuery();
        window = main->openChildWindow();
        QVERIFY(window);
        QVERIFY(tickOrderQuery(window));
        file = QStringLiteral("main.mdb");
    }
    QVERIFY2(fx.dialogs().messages().isEmpty(), qPrintable(fx.dialogs().messages().join(QLatin1Char('|'))));

    std::unique_ptr<RealMessageBoxes> boxes;
    if (realBoxes)
        boxes = std::make_unique<RealMessageBoxes>();
    Seen seen;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] { seen.noticeShown = seen.noticeShown || platform::lockWaitShown(); });
    look.start(20);
    {
        BriefLock lock(fx.dataPath(file), heldMs, LockKind(lockKind));
        QVERIFY(lock.isHeld());
        if (Action(action) == Action::Login)
            QVERIFY(click(login, QStringLiteral("按钮_登陆_登陆确定")));
        else if (Action(action) == Action::Save)
            QVERIFY(click(window, QStringLiteral("按钮_外地入埠_保存")));
        else
            QVERIFY(click(window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    }
    look.stop();
    if (realBoxes) {
        seen.messages = boxes->texts();
        seen.boxesTookInput = boxes->allTookInput();
        seen.noBoxOverSelfClosing = boxes->noneOverSelfClosing();
    } else {
        seen.messages = fx.dialogs().messages();
    }

    QCOMPARE(seen.noticeShown, waits);
    QVERIFY(seen.boxesTookInput);
    QVERIFY(seen.noBoxOverSelfClosing);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::lockWaitShown(), 2000);
    switch (Action(action)) {
    case Action::Save:
        QCOMPARE(seen.messages.size(), 1);
        // The page's own message, and beside it why.
        QCOMPARE(seen.messages.first(), runsOut ? QStringLiteral("保存失败!\n") + platform::lockCauseText()
                                                : QStringLiteral("保存成功!"));
        QCOMPARE(count(file, QStringLiteral("外地入埠货物")), runsOut ? 0 : 1);
        // A failed save keeps what was typed; a stored one empties the form.
        QCOMPARE(text(window, QStringLiteral("编辑框_外地入埠_品名")), runsOut ? QStringLiteral("茶叶") : QString());
        break;
    case Action::Query:
        if (runsOut && waits) {
            QCOMPARE(seen.messages.size(), 1);
            QVERIFY2(seen.messages.first().startsWith(QStringLiteral("数据库连接失败!") + platform::lockCauseText()),
                     qPrintable(seen.messages.first()));
            // The cause beside the platform's text.
            QVERIFY2(seen.messages.first().contains(QStringLiteral("另一个程序正在使用该数据库")),
                     qPrintable(seen.messages.first()));
            QCOMPARE(listedOrders(window), 0);
        } else {
            QCOMPARE(seen.messages, QStringList());
            QCOMPARE(listedOrders(window), 1);
        }
        QCOMPARE(text(window, QStringLiteral("编辑框_业务单查询_委托单位")), QStringLiteral("某公司"));
        break;
    case Action::Login:
        if (runsOut && writer) {
            // The account is read beside the other desk's write: the login
            // goes on, only its count could not be written.
            QCOMPARE(seen.messages, QStringList());
            QVERIFY(!platform::programEnded());
            QVERIFY(MainWindow::instance());
            QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(0));
        } else if (runsOut) {
            QCOMPARE(seen.messages.size(), 1);
            // The message of an unopened system database, then its cause.
            QCOMPARE(seen.messages.first(), fx.folder()
                                                + QStringLiteral("/data/system.mdb打开失败!\n"
                                                                 "请系统管理员检查原因.本次运行将取消.\n")
                                                + platform::lockCauseText());
            QVERIFY(platform::programEnded());
            QVERIFY(!MainWindow::instance());
        } else {
            QCOMPARE(seen.messages, QStringList());
            QVERIFY(!platform::programEnded());
            QVERIFY(MainWindow::instance());
            QCOMPARE(operatorByAccount(kAdminAccount).logins, qint64(1));
        }
        break;
    }
}

// The pending inspections of the order entry page are refreshed by a timer.
// A tick that comes while a query waits for a lock on the same file does
// not read there: the list is refreshed once the query is done.
void TestDatabaseFaults::timerWorkWaitsForTheHandler()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(seedOrder());
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("insert into 检货临时库 (检货号, 检货时间, 货物名称) "
                                   "values ('JH2600001', '2026-03-05 08:30:00', '电视机')")));
    MainWindow *main = operationstest::showMainWindow(QStringLiteral("管理员"));
    auto *pending = main->findChild<QTreeWidget *>(QStringLiteral("超级列表框_受理_待处理的检货信息"));
    auto *timer = main->findChild<QTimer *>(QStringLiteral("时钟_待处理检货信息刷新"));
    QVERIFY(pending);
    QVERIFY(timer);
    main->OpenOrderQuery();
    QPointer<ChildWindow> window = main->openChildWindow();
    QVERIFY(window);
    QVERIFY(tickOrderQuery(window));

    bool inQuery = false;
    int refreshedDuring = 0;
    int refreshedAfter = 0;
    connect(pending->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        ++(inQuery ? refreshedDuring : refreshedAfter);
    });
    timer->setInterval(5);
    {
        BriefLock lock(fx.dataPath(QStringLiteral("main.mdb")), 1000);
        QVERIFY(lock.isHeld());
        inQuery = true;
        QVERIFY(click(window, QStringLiteral("超级按钮_业务单查询_开始查询")));
        inQuery = false;
    }
    QCOMPARE(refreshedDuring, 0);
    QCOMPARE(listedOrders(window), 1);
    QTRY_VERIFY(refreshedAfter > 0);
    QCOMPARE(pending->topLevelItemCount(), 1);
    timer->stop();
    QVERIFY(fx.dialogs().messages().isEmpty());
}

void TestDatabaseFaults::passedFailureLetsTheQueryRunAgain_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("realBoxes");
    QTest::addColumn<QString>("cause");
    for (bool real : {false, true}) {
        // The query needs no temporary disk: a full one is no failure.
        QTest::addRow("temporary disk full, %s", real ? "real boxes" : "scripted")
            << QStringLiteral("full") << real << QString();
        QTest::addRow("read error, %s", real ? "real boxes" : "scripted")
            << QStringLiteral("read") << real << QStringLiteral("读写数据库文件时出错");
    }
}

// The order query over a 开票时间 range finds its orders through the index
// and reads them in table order without sorting them: with the temporary
// disk full it lists them all. With a read failing it fails and says why;
// once the fault has passed, the same query lists the orders.
void TestDatabaseFaults::passedFailureLetsTheQueryRunAgain()
{
    QFETCH(QString, fault);
    QFETCH(bool, realBoxes);
    QFETCH(QString, cause);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    FaultyFiles faults;
    // More than a sort holds in memory, in another order than the index's.
    constexpr int kOrders = 4000;
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("insert into 业务单 (业务单号, 开票时间, 收货地址) with recursive n(i) as "
                                   "(select 1 union all select i + 1 from n where i < %1) "
                                   "select printf('YW%07d', i), datetime('2026-03-01', '+' || ((%1 - i) % 300) || ' minutes'), "
                                   "printf('%.1000c', char(65 + i % 26)) from n")
                        .arg(kOrders)));
    MainWindow *main = operationstest::showMainWindow(QStringLiteral("管理员"));
    main->OpenOrderQuery();
    QPointer<ChildWindow> window = main->openChildWindow();
    QVERIFY(window);
    QVERIFY(setChecked(window, QStringLiteral("选择框_业务单查询_开票时间"), true));
    QVERIFY(type(window, QStringLiteral("编辑框_业务单查询_从开票时间"), QStringLiteral("2026年2月1日")));
    QVERIFY(type(window, QStringLiteral("编辑框_业务单查询_到从开票时间"), QStringLiteral("2026年4月1日")));

    std::unique_ptr<RealMessageBoxes> boxes;
    if (realBoxes)
        boxes = std::make_unique<RealMessageBoxes>();
    auto shown = [&] { return realBoxes ? boxes->texts() : fx.dialogs().messages(); };
    const bool fails = !cause.isEmpty();
    for (int round = 0; round < 2; ++round) {
        faults.setTempFull(fault == QLatin1String("full"));
        faults.setReadsFail(fault == QLatin1String("read"));
        FaultyFiles::resetTempBytesWritten();
        QVERIFY(click(window, QStringLiteral("超级按钮_业务单查询_开始查询")));
        if (fails) {
            QCOMPARE(shown().size(), round + 1);
            // A read may already fail while the file's tables are read.
            QVERIFY2(shown().last().startsWith(QStringLiteral("查询失败!"))
                         || shown().last().startsWith(QStringLiteral("数据库连接失败!")),
                     qPrintable(shown().last()));
            QVERIFY2(shown().last().contains(cause), qPrintable(shown().last()));
            QCOMPARE(listedOrders(window), 0);
        } else {
            QCOMPARE(shown().size(), 0);
            QCOMPARE(listedOrders(window), kOrders);
            QCOMPARE(FaultyFiles::tempBytesWritten(), 0LL);
        }

        faults.setTempFull(false);
        faults.setReadsFail(false);
        QVERIFY(click(window, QStringLiteral("超级按钮_业务单查询_开始查询")));
        QCOMPARE(shown().size(), fails ? round + 1 : 0);
        QCOMPARE(listedOrders(window), kOrders);
    }
    if (realBoxes) {
        QVERIFY(boxes->allTookInput());
        QVERIFY(boxes->noneOverSelfClosing());
    }
}

QTEST_MAIN(TestDatabaseFaults)
#include "tst_databasefaults.moc"
