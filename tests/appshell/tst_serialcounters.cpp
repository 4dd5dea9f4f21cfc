// Document serial counters: the advance rule, the write-back right after
// each advance and at each confirmed exit, No at the closing question, the
// numbers after an unconfirmed end, and the load failures.
#include "appshelltest.h"
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/serialcounters.h"
#include "appshell/settingswindow.h"
#include "platform/programend.h"
#include "testsupport.h"

#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::SerialKind;

Q_DECLARE_METATYPE(appshell::SerialKind)

namespace {

void loadCounters()
{
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    appshell::LoadSerialCounters(connection, recordSet);
}

const QString kQuestion = QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？");
const QString kQuestionTitle = QStringLiteral("当真要关闭？");

} // namespace

class TestSerialCounters : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void advancedNumber_data();
    void advancedNumber();
    void advanceWritesBackAtOnce_data();
    void advanceWritesBackAtOnce();
    void loginWindowLoadsTheCounters();
    void confirmedExitsStoreTheCounters_data();
    void confirmedExitsStoreTheCounters();
    void noLeavesEverything_data();
    void noLeavesEverything();
    void numbersSurviveAnUnconfirmedEnd();
    void missingNumberTableIsReportedAndNotOverwritten();
    void missingCountTableIsSilentAndNotOverwritten();
    void emptyCounterIssuesNothing_data();
    void emptyCounterIssuesNothing();
    void startValuesTakeEffect_data();
    void startValuesTakeEffect();
};

void TestSerialCounters::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestSerialCounters::advancedNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("005 by 6") << "YW2600005" << qint64(6) << "YW2600006";
    QTest::newRow("9 to 10") << "JH2600009" << qint64(10) << "JH2600010";
    QTest::newRow("99 to 100") << "FH2600099" << qint64(100) << "FH2600100";
    QTest::newRow("digits before play no part") << "DD2600777" << qint64(1) << "DD2600771";
    QTest::newRow("letters overwritten") << "ABCDEFGHI" << qint64(12345) << "ABCD12345";
    QTest::newRow("nine digits") << "YW2600000" << qint64(123456789) << "123456789";
    QTest::newRow("ten digits") << "YW2600000" << qint64(1234567890) << "1234567890";
    QTest::newRow("short number padded") << "YW26" << qint64(3) << "YW2600003";
    QTest::newRow("long number cut") << "YW26000001X" << qint64(2) << "YW2600002";
    QTest::newRow("no number loaded") << "" << qint64(4) << "";
}

void TestSerialCounters::advancedNumber()
{
    QFETCH(QString, number);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(appshell::advancedSerialNumber(number, count), expected);
}

void TestSerialCounters::advanceWritesBackAtOnce_data()
{
    QTest::addColumn<SerialKind>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("advances");
    QTest::addColumn<QString>("expected");
    QTest::newRow("orders 41 to 44") << SerialKind::Order << 0 << "YW2600041" << qint64(41) << 3 << "YW2600044";
    QTest::newRow("inspections 9 to 10") << SerialKind::Inspection << 1 << "JH2600009" << qint64(9) << 1 << "JH2600010";
    QTest::newRow("lists 99 to 100") << SerialKind::ShippingList << 2 << "FH2600099" << qint64(99) << 1 << "FH2600100";
    QTest::newRow("dispatch after reset") << SerialKind::Dispatch << 3 << "DD2600000" << qint64(0) << 2 << "DD2600002";
}

void TestSerialCounters::advanceWritesBackAtOnce()
{
    QFETCH(SerialKind, kind);
    QFETCH(int, position);
    QFETCH(QString, start);
    QFETCH(qint64, count);
    QFETCH(int, advances);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QStringList numbers = {QStringLiteral("YW2600010"), QStringLiteral("JH2600020"),
                           QStringLiteral("FH2600030"), QStringLiteral("DD2600040")};
    QList<qint64> counts = {10, 20, 30, 40};
    numbers[position] = start;
    counts[position] = count;
    QVERIFY(setStoredCounters(numbers, counts));
    appshell::InitProgramState();
    loadCounters();
    QCOMPARE(appshell::nextSerialNumber(kind), start);
    QCOMPARE(appshell::serialCount(kind), count);

    for (int i = 0; i < advances; ++i)
        appshell::AdvanceSerialNumber(kind);
    QCOMPARE(appshell::nextSerialNumber(kind), expected);
    QCOMPARE(appshell::serialCount(kind), count + advances);

    // Already in system.mdb, the other kinds untouched.
    numbers[position] = expected;
    counts[position] = count + advances;
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, numbers);
    QCOMPARE(stored.counts, counts);
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSerialCounters::loginWindowLoadsTheCounters()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600002"),
                               QStringLiteral("FH2600003"), QStringLiteral("DD2600004")},
                              {41, 2, 3, 4}));
    appshell::InitProgramState();
    new appshell::LoginWindow;
    const appshell::SerialCountersData &c = appshell::state().SerialCounters;
    QCOMPARE(c.业务单号, QStringLiteral("YW2600041"));
    QCOMPARE(c.检货号, QStringLiteral("JH2600002"));
    QCOMPARE(c.发货清单号, QStringLiteral("FH2600003"));
    QCOMPARE(c.调度单号, QStringLiteral("DD2600004"));
    QCOMPARE(c.业务单号次数, qint64(41));
    QCOMPARE(c.检货号次数, qint64(2));
    QCOMPARE(c.发货清单号次数, qint64(3));
    QCOMPARE(c.调度单号次数, qint64(4));
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSerialCounters::confirmedExitsStoreTheCounters_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("exit button") << 0;
    QTest::newRow("menu 退出") << 1;
    QTest::newRow("close box") << 2;
}

void TestSerialCounters::confirmedExitsStoreTheCounters()
{
    QFETCH(int, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("管理员"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    // Values in memory that were never written (as after a reset of the
    // start values in memory only).
    appshell::SerialCountersData &c = appshell::state().SerialCounters;
    c.业务单号 = QStringLiteral("YW2699991");
    c.检货号 = QStringLiteral("JH2699992");
    c.发货清单号 = QStringLiteral("FH2699993");
    c.调度单号 = QStringLiteral("DD2699994");
    c.业务单号次数 = 91;
    c.检货号次数 = 92;
    c.发货清单号次数 = 93;
    c.调度单号次数 = 94;

    fx.dialogs().answerNext(platform::Answer::Yes);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kQuestion);
    QCOMPARE(fx.dialogs().last()->title, kQuestionTitle);
    QCOMPARE(fx.dialogs().last()->buttons, platform::Buttons::YesNo);
    QCOMPARE(fx.dialogs().last()->icon, platform::Icon::Question);
    QVERIFY(platform::programEnded());
    QCOMPARE(main->statusPartText(7), QStringLiteral("【Telmoran】物流公司信息系统 正在退出..."));

    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, (QStringList{QStringLiteral("YW2699991"), QStringLiteral("JH2699992"),
                                          QStringLiteral("FH2699993"), QStringLiteral("DD2699994")}));
    QCOMPARE(stored.counts, (QList<qint64>{91, 92, 93, 94}));
}

void TestSerialCounters::noLeavesEverything_data()
{
    confirmedExitsStoreTheCounters_data();
}

void TestSerialCounters::noLeavesEverything()
{
    QFETCH(int, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const StoredCounters before = storedCounters();
    startSession(QStringLiteral("业务主管"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    appshell::state().SerialCounters.业务单号次数 = 77;
    main->SetOperationStatus(QStringLiteral("正在进行业务单查询"));

    fx.dialogs().answerNext(platform::Answer::No);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kQuestion);
    QVERIFY(!platform::programEnded());
    QVERIFY(main->isVisible());
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行业务单查询"));
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
}

void TestSerialCounters::numbersSurviveAnUnconfirmedEnd()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600000"),
                               QStringLiteral("FH2600000"), QStringLiteral("DD2600000")},
                              {41, 0, 0, 0}));
    appshell::InitProgramState();
    loadCounters();
    for (int i = 0; i < 3; ++i)
        appshell::AdvanceSerialNumber(SerialKind::Order);
    appshell::AdvanceSerialNumber(SerialKind::Inspection);
    // The program is killed: no exit runs. The next start proposes the
    // numbers after the last issued ones.
    appshell::FreeProgramState();
    appshell::InitProgramState();
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    loadCounters();
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), QStringLiteral("YW2600044"));
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(44));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Inspection), QStringLiteral("JH2600001"));
    QCOMPARE(appshell::serialCount(SerialKind::Inspection), qint64(1));
}

void TestSerialCounters::missingNumberTableIsReportedAndNotOverwritten()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    appshell::InitProgramState();
    loadCounters();
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")});
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(0));

    // The table comes back; what memory holds was not loaded from it and
    // must not replace it.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 开单次数 set 业务单号 = 5")));
    QVERIFY(!appshell::serialCounterReady(SerialKind::Order));
    QVERIFY(!appshell::AdvanceSerialNumber(SerialKind::Order));
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(0));
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers.value(0), QStringLiteral("YW2600000"));
    QCOMPARE(stored.counts.value(0), qint64(5));
}

void TestSerialCounters::missingCountTableIsSilentAndNotOverwritten()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 开单次数 rename to 开单次数_旧")));
    appshell::InitProgramState();
    loadCounters();
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(appshell::nextSerialNumber(SerialKind::ShippingList), QStringLiteral("FH2600000"));
    QCOMPARE(appshell::serialCount(SerialKind::ShippingList), qint64(0));

    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 开单次数_旧 rename to 开单次数")));
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 开单次数 set 发货清单号 = 12")));
    // Without its count the counter cannot tell the next number: it issues
    // nothing, and nothing is written.
    QVERIFY(!appshell::serialCounterReady(SerialKind::ShippingList));
    QVERIFY(!appshell::AdvanceSerialNumber(SerialKind::ShippingList));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::ShippingList), QStringLiteral("FH2600000"));
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers.value(2), QStringLiteral("FH2600000"));
    QCOMPARE(stored.counts.value(2), qint64(12));
}

void TestSerialCounters::emptyCounterIssuesNothing_data()
{
    QTest::addColumn<SerialKind>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");   // SQL value of the kind's next number
    QTest::newRow("order number empty") << SerialKind::Order << "业务单号" << "''";
    QTest::newRow("inspection number null") << SerialKind::Inspection << "检货号" << "null";
    QTest::newRow("dispatch number blanks") << SerialKind::Dispatch << "调度单号" << "'   '";
}

void TestSerialCounters::emptyCounterIssuesNothing()
{
    QFETCH(SerialKind, kind);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(QStringLiteral("system.mdb"),
                    QStringLiteral("update 累加单号值 set %1 = %2").arg(column, stored)));
    const StoredCounters before = storedCounters();
    appshell::InitProgramState();
    // Nothing loaded yet: no kind is ready.
    QVERIFY(!appshell::serialCounterReady(SerialKind::Order));
    loadCounters();
    QVERIFY(!appshell::serialCounterReady(kind));
    QVERIFY(!appshell::AdvanceSerialNumber(kind));
    QCOMPARE(appshell::serialCount(kind), qint64(0));
    QVERIFY(appshell::serialCounterUnavailableMessage(kind).startsWith(appshell::serialKindName(kind)));
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
    // The other kinds go on as usual.
    const SerialKind other = kind == SerialKind::Order ? SerialKind::ShippingList : SerialKind::Order;
    QVERIFY(appshell::serialCounterReady(other));
    QVERIFY(appshell::AdvanceSerialNumber(other));
    QCOMPARE(appshell::serialCount(other), qint64(1));
}

void TestSerialCounters::startValuesTakeEffect_data()
{
    QTest::addColumn<int>("documents");   // saved after the start values
    QTest::addColumn<int>("way");         // confirmed exit: 0 button, 1 menu, 2 close box
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<qint64>>("expectedCounts");
    const QStringList start = {QStringLiteral("YW2700000"), QStringLiteral("JH2700000"), QStringLiteral("FH2700000"),
                               QStringLiteral("DD2700000")};
    // Each count continues from its start value's own last digits.
    const qint64 c = 2700000;
    QTest::newRow("exit at once") << 0 << 1 << start << QList<qint64>{c, c, c, c};
    QTest::newRow("one order, exit button")
        << 1 << 0
        << QStringList{QStringLiteral("YW2700001"), start.at(1), start.at(2), start.at(3)} << QList<qint64>{c + 1, c, c, c};
    QTest::newRow("three orders, close box")
        << 3 << 2
        << QStringList{QStringLiteral("YW2700003"), start.at(1), start.at(2), start.at(3)} << QList<qint64>{c + 3, c, c, c};
}

void TestSerialCounters::startValuesTakeEffect()
{
    QFETCH(int, documents);
    QFETCH(int, way);
    QFETCH(QStringList, expected);
    QFETCH(QList<qint64>, expectedCounts);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600002"),
                               QStringLiteral("FH2600003"), QStringLiteral("DD2600004")},
                              {41, 2, 3, 4}));
    startSession(QStringLiteral("管理员"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();

    main->OpenProgramSettings();
    auto *window = qobject_cast<appshell::SettingsWindow *>(main->openSecondaryWindow());
    QVERIFY(window);
    const QStringList boxes = {QStringLiteral("业务单号"), QStringLiteral("检货单号"), QStringLiteral("发货清单号"),
                               QStringLiteral("调度单号")};
    const QStringList start = {QStringLiteral("YW2700000"), QStringLiteral("JH2700000"), QStringLiteral("FH2700000"),
                               QStringLiteral("DD2700000")};
    for (int i = 0; i < 4; ++i)
        QVERIFY(type(window, QStringLiteral("编辑框_单号起始值_") + boxes.at(i), start.at(i)));
    QVERIFY(click(window, QStringLiteral("按钮_单号起始值_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功.")});
    // The running program proposes the new numbers at once.
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), start.at(0));
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(2700000));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Dispatch), start.at(3));
    window->close();
    QTRY_VERIFY(main->isEnabled());

    // The first document takes the start value itself.
    for (int i = 0; i < documents; ++i) {
        if (i == 0)
            QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), start.at(0));
        QVERIFY(appshell::AdvanceSerialNumber(SerialKind::Order));
    }
    fx.dialogs().answerNext(platform::Answer::Yes);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    QVERIFY(platform::programEnded());
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, expected);
    QCOMPARE(stored.counts, expectedCounts);
}

QTEST_MAIN(TestSerialCounters)
#include "tst_serialcounters.moc"
