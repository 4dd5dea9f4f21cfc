// The general manager's summary page: opening with the default period, the
// tests of the period, and the totals of every department read straight
// from rows put into the databases.
#include "backoffice/summary/gmquerypage.h"
#include "backofficetestsupport.h"
#include "platform/convert.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;
using appshell::MainWindow;

namespace {

// The period bounds are in the form typed into the date boxes; kInside and kOutside are in the
// form stored in the tables, one mid-period and one before the start.
const QString kFrom = QStringLiteral("2026年1月1日0时0分0秒");
const QString kTo = QStringLiteral("2026年2月1日0时0分0秒");
const QString kInside = QStringLiteral("2026-01-15 10:00:00");
const QString kOutside = QStringLiteral("2025-12-20 10:00:00");

// Values bind to the ? marks in order; the file name is looked up in the fixture's data folder.
bool exec(const QString &file, const QString &sql, const QVariantList &values = {})
{
    return backofficetest::execLogged(file, sql, values);
}

// Opens the summary page directly, without the menu or toolbar that the opening test uses.
MainWindow *openMain()
{
    MainWindow *main = backofficetest::openMainWindow();
    main->OpenGeneralManagerQuery();
    return main;
}

// For example, the suffix "总单数" reads the box 编辑框_总经理_总单数.
QString box(QWidget *main, const QString &suffix)
{
    return text(main, QStringLiteral("编辑框_总经理_") + suffix);
}

// The results of type and click are not checked here; callers judge the outcome by the boxes and
// dialogs afterwards.
void runQuery(QWidget *main, const QString &from, const QString &to)
{
    type(main, QStringLiteral("编辑框_总经理_从日期"), from);
    type(main, QStringLiteral("编辑框_总经理_到日期"), to);
    click(main, QStringLiteral("按钮_总经理_开始查询"));
}

// The arguments follow the column list, and issued binds last, to 开票时间.
bool addOrder(const QString &number, const QString &issued, int pieces, int weight, int volume,
              int partner, int transfer, int delivery, int received)
{
    return exec(QStringLiteral("main.mdb"),
                QStringLiteral("insert into 业务单 (业务单号, 实际件数, 实际重量, 实际体积, 合作公司费用, 中转费, "
                               "派送费, 实收费用, 开票时间) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {number, pieces, weight, volume, partner, transfer, delivery, received, issued});
}

// Rows counted whole (no period) by the summary.
bool addWholeTableRows()
{
    // Expected figures from these rows: 3 marketing staff, of whom only 甲 has experience (the
    // empty text and NULL do not count); deposits of 500+300=800 and 80+80=160; five vehicles;
    // four drivers. Every statement must succeed, and && stops at the first failure.
    return exec(QStringLiteral("sc.mdb"),
                QStringLiteral("insert into 市场人员 (姓名, 物流行业经验) values ('甲', '三年货代'), ('乙', ''), ('丙', NULL)"))
        && exec(QStringLiteral("rzhq.mdb"),
                QStringLiteral("insert into 职员表 (姓名, 性别, 学历, 在职状态) values "
                               "('赵一', '男', '大学', '在岗'), ('钱二', '女', '高中', '辞职'), "
                               "('孙三', '男', '大专', '辞退'), ('李四', '', '初中', '休假')"))
        && exec(QStringLiteral("rzhq.mdb"),
                QStringLiteral("insert into 工资固定信息 (姓名, 岗位压金, 工作服压金) values ('赵一', 500, 80), ('钱二', 300, 80)"))
        && exec(QStringLiteral("ddxx.mdb"),
                QStringLiteral("insert into 车辆信息 (车牌号, 用途, 产权) values ('A1', '发货', '公司资产'), "
                               "('A2', '提货', '外部车辆'), ('A3', '公事', ''), ('A4', '搬家', '股东A'), ('A5', '发货', NULL)"))
        && exec(QStringLiteral("ddxx.mdb"),
                QStringLiteral("insert into 司机信息 (姓名, 驾照类型) values ('王', 'A照'), ('李', 'B照'), ('张', 'B照'), ('刘', 'D照')"));
}

} // namespace

class TestGeneralManagerQuery : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingShowsThePageWithTheDefaultPeriod_data();
    void openingShowsThePageWithTheDefaultPeriod();
    void returnButtonLeavesThePage();
    void emptyPeriodStopsTheQuery_data();
    void emptyPeriodStopsTheQuery();
    void ordersOfThePeriodExcludeBothBounds_data();
    void ordersOfThePeriodExcludeBothBounds();
    void ordersAreReadByColumnPosition();
    void marketingFigures();
    void rankingWithFewerThanThreeCommissions();
    void backOfficeFigures();
    void shippingListsAndFleet();
    void sameDateWarnsAndOnlyWholeTableFiguresRemain();
    void reversedPeriodGivesZeroWithoutWarning();
    void unreadablePeriodIsReported_data();
    void unreadablePeriodIsReported();
    void rentEnteredOnTheExpensePageIsCounted();
    void resultBoxesShowWholeNumbers();
    void missingTableAddsNothing();
    void queryLeavesTheMainPairClosed();
    void closeDuringTheSummaryWaitsForIt_data();
    void closeDuringTheSummaryWaitsForIt();
};

// Runs after every test function and data row, so each test gets fresh databases.
void TestGeneralManagerQuery::cleanup()
{
    backofficetest::cleanUp();
}

void TestGeneralManagerQuery::openingShowsThePageWithTheDefaultPeriod_data()
{
    QTest::addColumn<bool>("byToolbar");
    QTest::newRow("menu") << false;
    QTest::newRow("toolbar button 0") << true;
}

void TestGeneralManagerQuery::openingShowsThePageWithTheDefaultPeriod()
{
    QFETCH(bool, byToolbar);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A session is started before the window is built, because this test opens the page itself
    // through the menu or toolbar instead of through openMain.
    appshelltest::startSession(QStringLiteral("管理员"));
    auto *main = new MainWindow;
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto *page = main->page<backoffice::GeneralManagerQueryPage>(MainWindow::Page总经理专用查询);
    QVERIFY(page);
    TS_FIND(QLineEdit, result, main, "编辑框_总经理_总单数");
    // A value is placed in a result box so that the test can check that opening the page does not
    // clear it.
    result->setText(QStringLiteral("17"));

    // before and after bracket the opening, so the default 到日期 must fall between them. The
    // one-second slack covers a date text that keeps only whole seconds.
    const QDateTime before = platform::now();
    if (byToolbar)
        main->toolbarAction(0)->trigger();
    else
        QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_总经理专用查询")));
    const QDateTime after = platform::now();

    // Opening switches to the page's tab, sets status part 7, and disables the first top menu and
    // the toolbar. The return test checks that all of this is undone.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page总经理专用查询));
    QCOMPARE(main->statusPartText(7), QStringLiteral("总经理查询"));
    QVERIFY(!main->topMenu(0)->menuAction()->isEnabled());
    QVERIFY(!main->toolbar()->isEnabled());

    const QDateTime from = platform::textToDateTime(box(main, QStringLiteral("从日期")));
    const QDateTime to = platform::textToDateTime(box(main, QStringLiteral("到日期")));
    QVERIFY(to.isValid() && from.isValid());
    QVERIFY(to >= before.addSecs(-1) && to <= after.addSecs(1));
    // The default 从日期 is exactly one month before 到日期.
    QCOMPARE(from, platform::addMonths(to, -1));
    // QTRY because the focus may move only once the event loop runs.
    QTRY_COMPARE(QApplication::focusWidget(), find<QLineEdit>(main, QStringLiteral("编辑框_总经理_从日期")));
    // The result boxes keep what they showed.
    QCOMPARE(result->text(), QStringLiteral("17"));
    QVERIFY(fx.dialogs().shown().isEmpty());
}

void TestGeneralManagerQuery::returnButtonLeavesThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // Pressing return must reverse every change made on opening: the tab, the status text, the
    // menu and the toolbar.
    QVERIFY(click(main, QStringLiteral("图形按钮_总经理_返回")));
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作..."));
    QVERIFY(main->topMenu(0)->menuAction()->isEnabled());
    QVERIFY(main->toolbar()->isEnabled());
}

void TestGeneralManagerQuery::emptyPeriodStopsTheQuery_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("from empty") << QString() << kTo;
    QTest::newRow("to empty") << kFrom << QString();
    QTest::newRow("both empty") << QString() << QString();
}

void TestGeneralManagerQuery::emptyPeriodStopsTheQuery()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Whole-table rows are present, so an empty marketing box proves that even the figures without
    // a period were not computed.
    QVERIFY(addWholeTableRows());
    MainWindow *main = openMain();
    // A kept value is planted to prove that a rejected query leaves the stored period alone.
    appshell::state().GeneralManagerQueryFrom = QStringLiteral("前一次");
    runQuery(main, from, to);
    // Exactly one message: the empty-box warning and nothing more.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("从日期和到日期输入框都不能为空!")});
    // Nothing is summarised and the kept period stays.
    QCOMPARE(box(main, QStringLiteral("市场人员人数")), QString());
    QCOMPARE(box(main, QStringLiteral("司机")), QString());
    QCOMPARE(appshell::state().GeneralManagerQueryFrom, QStringLiteral("前一次"));
}

void TestGeneralManagerQuery::ordersOfThePeriodExcludeBothBounds_data()
{
    QTest::addColumn<QString>("issued");
    QTest::addColumn<bool>("counted");
    QTest::newRow("inside") << kInside << true;
    // One second after the start counts, while the start and end themselves do not. Both
    // comparisons are therefore strict.
    QTest::newRow("just after the start") << QStringLiteral("2026-01-01 00:00:01") << true;
    QTest::newRow("on the start") << QStringLiteral("2026-01-01 00:00:00") << false;
    QTest::newRow("on the end") << QStringLiteral("2026-02-01 00:00:00") << false;
    QTest::newRow("before") << kOutside << false;
    QTest::newRow("after") << QStringLiteral("2026-03-01 00:00:00") << false;
    // An order with no issue date is never counted.
    QTest::newRow("no date") << QString() << false;
}

void TestGeneralManagerQuery::ordersOfThePeriodExcludeBothBounds()
{
    QFETCH(QString, issued);
    QFETCH(bool, counted);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The first order is always inside, so every total starts at 1. The second order has a
    // different value in each column, so a column read in the wrong place shows up. For example,
    // when it counts, 总件数 is 1+10=11, and otherwise 1.
    QVERIFY(addOrder(QStringLiteral("YW0000001"), kInside, 1, 1, 1, 1, 1, 1, 1));
    QVERIFY(addOrder(QStringLiteral("YW0000002"), issued, 10, 20, 30, 40, 50, 60, 70));
    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    QVERIFY(fx.dialogs().shown().isEmpty());
    const int k = counted ? 1 : 0;
    QCOMPARE(box(main, QStringLiteral("总单数")), QString::number(1 + k));
    QCOMPARE(box(main, QStringLiteral("总件数")), QString::number(1 + 10 * k));
    QCOMPARE(box(main, QStringLiteral("总重量")), QString::number(1 + 20 * k));
    QCOMPARE(box(main, QStringLiteral("总体积")), QString::number(1 + 30 * k));
    QCOMPARE(box(main, QStringLiteral("总计合作公司费用")), QString::number(1 + 40 * k));
    QCOMPARE(box(main, QStringLiteral("总计中转费")), QString::number(1 + 50 * k));
    QCOMPARE(box(main, QStringLiteral("总计派送费")), QString::number(1 + 60 * k));
    QCOMPARE(box(main, QStringLiteral("总计业务单收入")), QString::number(1 + 70 * k));
}

void TestGeneralManagerQuery::ordersAreReadByColumnPosition()
{
    // The positions the summary reads hold the columns it adds up.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A separate connection reads the table layout, apart from the main window's own connection.
    platform::DbConnection connection;
    platform::RecordSet rs;
    QVERIFY(connection.connect(fx.dataPath(QStringLiteral("main.mdb"))));
    rs.bind(&connection);
    QVERIFY(rs.open(QStringLiteral("业务单"), platform::OpenTable));
    const QList<QPair<int, QString>> expected = {
        {8, "实际件数"}, {10, "实际重量"}, {12, "实际体积"}, {34, "合作公司费用"},
        {37, "中转费"}, {40, "派送费"}, {42, "实收费用"}};
    for (const auto &[position, name] : expected)
        QCOMPARE(rs.fieldName(position), name);
    rs.close();
    // The same connection and record set are reused for a second file, after the record set is
    // closed.
    QVERIFY(connection.connect(fx.dataPath(QStringLiteral("sc.mdb"))));
    QVERIFY(rs.open(QStringLiteral("客户拜访记录"), platform::OpenTable));
    QCOMPARE(rs.fieldName(11), QStringLiteral("车费开支"));
    QCOMPARE(rs.fieldName(13), QStringLiteral("宴请开支"));
    rs.close();
    QVERIFY(rs.open(QStringLiteral("业绩提成"), platform::OpenTable));
    QCOMPARE(rs.fieldName(1), QStringLiteral("姓名"));
    QCOMPARE(rs.fieldName(5), QStringLiteral("运费金额"));
    rs.close();
    connection.close();
}

void TestGeneralManagerQuery::marketingFigures()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    const QString visit = QStringLiteral(
        "insert into 客户拜访记录 (客户名称, 到访时间, 车费开支, 礼品开支, 宴请开支, 拜访效果) values (?, ?, ?, ?, ?, ?)");
    // The two visits inside give 30+200+500 and 20+0+100, for a total spending of 850; the 3000 of
    // the visit outside is left out.
    QVERIFY(exec(QStringLiteral("sc.mdb"), visit, {"甲公司", kInside, 30, 200, 500, "达成意向"}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), visit, {"乙公司", "2026-01-20 09:00:00", 20, 0, 100, "7"}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), visit, {"丙公司", kOutside, 1000, 1000, 1000, ""}));
    const QString commission = QStringLiteral(
        "insert into 业绩提成 (姓名, 客户名称, 发货日期, 运费金额) values (?, ?, ?, ?)");
    // Inside the period are 800, 1500, 1200 (3 January) and 300, while 9000 falls outside. Sorted,
    // the order is 1500, 1200, 800, so 丙's 300 misses the top three.
    QVERIFY(exec(QStringLiteral("sc.mdb"), commission, {"甲", "A", kInside, 800}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), commission, {"乙", "B", kInside, 1500}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), commission, {"甲", "C", "2026-01-03 08:00:00", 1200}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), commission, {"丙", "D", kInside, 300}));
    QVERIFY(exec(QStringLiteral("sc.mdb"), commission, {"丁", "E", kOutside, 9000}));

    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    QCOMPARE(box(main, QStringLiteral("市场人员人数")), QStringLiteral("3"));
    QCOMPARE(box(main, QStringLiteral("具备本行业经验")), QStringLiteral("1"));
    // The number of visits of the period.
    QCOMPARE(box(main, QStringLiteral("客户拜访次数")), QStringLiteral("2"));
    QCOMPARE(box(main, QStringLiteral("客户拜访开支总计")), QStringLiteral("850"));
    // One place per commission row: 甲 takes the second and third places.
    QCOMPARE(box(main, QStringLiteral("第一名")), QStringLiteral("乙"));
    QCOMPARE(box(main, QStringLiteral("销售业绩1")), QStringLiteral("1500"));
    QCOMPARE(box(main, QStringLiteral("第二名")), QStringLiteral("甲"));
    QCOMPARE(box(main, QStringLiteral("销售业绩2")), QStringLiteral("1200"));
    QCOMPARE(box(main, QStringLiteral("第三名")), QStringLiteral("甲"));
    QCOMPARE(box(main, QStringLiteral("销售业绩3")), QStringLiteral("800"));
}

void TestGeneralManagerQuery::rankingWithFewerThanThreeCommissions()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Only one commission exists, so only the first place can be filled.
    QVERIFY(exec(QStringLiteral("sc.mdb"),
                 QStringLiteral("insert into 业绩提成 (姓名, 发货日期, 运费金额) values ('独一', ?, 640)"), {kInside}));
    MainWindow *main = openMain();
    // Left over from an earlier press: every place is rewritten.
    find<QLineEdit>(main, QStringLiteral("编辑框_总经理_第三名"))->setText(QStringLiteral("旧"));
    runQuery(main, kFrom, kTo);
    QCOMPARE(box(main, QStringLiteral("第一名")), QStringLiteral("独一"));
    QCOMPARE(box(main, QStringLiteral("销售业绩1")), QStringLiteral("640"));
    // Unfilled places get an empty name and an amount of 0.
    QCOMPARE(box(main, QStringLiteral("第二名")), QString());
    QCOMPARE(box(main, QStringLiteral("销售业绩2")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("第三名")), QString());
    QCOMPARE(box(main, QStringLiteral("销售业绩3")), QStringLiteral("0"));
    QVERIFY(fx.dialogs().shown().isEmpty());
}

void TestGeneralManagerQuery::backOfficeFigures()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    const QString db = QStringLiteral("rzhq.mdb");
    // Paper and pens inside the period give 10+5=15 pieces and 250+20=270. The ink bought before
    // the start is left out.
    QVERIFY(exec(db, QStringLiteral("insert into 办公用品采购 (物品名称, 数量, 金额, 购入日期) values "
                                    "('纸', 10, 250, ?), ('笔', 5, 20, ?), ('墨', 99, 999, ?)"),
                 {kInside, kInside, kOutside}));
    // The rent rows inside give 3000+2800=5800 and the phone rows 150+50=200. The 777 electricity
    // row is outside, so electricity stays 340.
    QVERIFY(exec(db, QStringLiteral("insert into 房租水电通讯费 (费用名称, 缴费金额, 缴费时间) values "
                                    "('房租费', 3000, ?), ('房租', 2800, ?), ('水费', 120, ?), ('电费', 340, ?), "
                                    "('物业费', 200, ?), ('座机费', 90, ?), ('手机费', 150, ?), ('手机费', 50, ?), "
                                    "('网费', 100, ?), ('电费', 777, ?)"),
                 {kInside, kInside, kInside, kInside, kInside, kInside, kInside, kInside, kInside, kOutside}));
    // The food cost of 240 is rice 150 plus vegetables 90. Water has its own two boxes, oil is in
    // none of the boxes checked here, and the outside rice row is left out of 米量.
    QVERIFY(exec(db, QStringLiteral("insert into 餐饮 (物品名称, 数量, 金额, 购入日期) values "
                                    "('米', 50, 150, ?), ('菜', 30, 90, ?), ('饮用水', 12, 60, ?), "
                                    "('油', 5, 80, ?), ('米', 7, 7, ?)"),
                 {kInside, kInside, kInside, kInside, kOutside}));
    // Only 赵一's row is inside: wages 2000+500=2500, allowances 100+50+200+80=430, deductions
    // 10+20+30+40=100, and the four funds 160+120+20+40=340. 钱二's row is outside.
    QVERIFY(exec(db, QStringLiteral("insert into 工资表 (姓名, 标准工资, 浮动工资, 奖金, 职务补贴, 交通补贴, 住房补贴, 误餐补贴, "
                                    "请假扣款, 迟到罚款, 早退罚款, 违规操作罚款, 个人所得税, 养老保险金, 住房公积金, "
                                    "失业保险金, 医疗保险金, 实发工资, 发放日期) values "
                                    "('赵一', 2000, 500, 300, 100, 50, 200, 80, 10, 20, 30, 40, 55, 160, 120, 20, 40, 2935, ?), "
                                    "('钱二', 9000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9000, ?)"),
                 {kInside, kOutside}));

    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    const QList<QPair<QString, QString>> expected = {
        {"购置数量", "15"}, {"购置金额", "270"},
        // Rent entered with the expense form's own item "房租" counts too.
        {"房租费", "5800"}, {"水费", "120"}, {"电费", "340"}, {"物业费", "200"},
        {"座机费", "90"}, {"手机费", "200"},
        {"米量", "50"}, {"菜量", "30"}, {"伙食消耗品费用", "240"}, {"饮用水数量", "12"}, {"饮用水费用", "60"},
        // Four staff rows, one resigned and one dismissed; 休假 counts in
        // the head count only, 大专 and an empty sex in no box.
        {"总计人数", "2"}, {"男", "2"}, {"女", "1"}, {"大学", "1"}, {"高中", "1"}, {"初中", "1"},
        {"在岗", "1"}, {"辞职", "1"}, {"辞退", "1"},
        {"工资", "2500"}, {"奖金", "300"}, {"补贴", "430"}, {"罚扣款", "100"}, {"个人所得税", "55"},
        {"四金", "340"}, {"发出工资总额", "2935"}, {"岗位压金", "800"}, {"工作服压金", "160"},
    };
    // On failure the message names the box and shows what it holds.
    for (const auto &[name, value] : expected)
        QVERIFY2(box(main, name) == value, qPrintable(name + ": " + box(main, name)));
    // Nothing fills this one.
    QCOMPARE(box(main, QStringLiteral("具备物流行业经验人数")), QString());
}

void TestGeneralManagerQuery::shippingListsAndFleet()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    // FH2 at 13:00 on 31 January is still before the end, so FH1 and FH2 count: 40+10=50 pieces,
    // 12+3=15 volume, 800+200=1000 weight, 300+100=400 freight.
    QVERIFY(exec(QStringLiteral("ywzhxx.mdb"),
                 QStringLiteral("insert into 发货清单 (发货清单号, 制单日期, 实发件数, 截留件数, 体积, 重量, 司机运费) values "
                                "('FH1', ?, 40, 2, 12, 800, 300), ('FH2', ?, 10, 0, 3, 200, 100), "
                                "('FH3', ?, 99, 9, 99, 999, 999)"),
                 {kInside, QStringLiteral("2026-01-31 13:00:00"), kOutside}));
    const QString ddxx = QStringLiteral("ddxx.mdb");
    // D1 and D2 are inside the period. Their order-number fields hold 3 and 1 numbers joined by &,
    // which gives 4 tickets.
    QVERIFY(exec(ddxx, QStringLiteral("insert into 调度记录 (调度单号, 提货时间, 业务单号) values "
                                      "('D1', ?, 'YW1&YW2&YW3'), ('D2', ?, 'YW4'), ('D3', ?, 'YW5&YW6')"),
                 {kInside, kInside, kOutside}));
    // The total cost of 300+2000+150+40=2490 includes the car wash, which has no count of its own.
    QVERIFY(exec(ddxx, QStringLiteral("insert into 维修保养记录 (车牌号, 事件, 费用, 日期) values "
                                      "('A1', '维修', 300, ?), ('A1', '大修', 2000, ?), ('A2', '保养', 150, ?), "
                                      "('A2', '洗车', 40, ?), ('A3', '维修', 999, ?)"),
                 {kInside, kInside, kInside, kInside, kOutside}));
    // Fuel of 40.7 and 30.5 is cut to 40+30=70, and cost of 290.9 and 217.5 to 290+217=507.
    QVERIFY(exec(ddxx, QStringLiteral("insert into 加油记录 (车牌号, 日期, 加油量, 合计费用) values "
                                      "('A1', ?, 40.7, 290.9), ('A2', ?, 30.5, 217.5), ('A3', ?, 99, 999)"),
                 {kInside, kInside, kOutside}));

    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    const QList<QPair<QString, QString>> expected = {
        {"发货单数", "2"}, {"发货件数", "50"}, {"截留件数", "2"}, {"发货体积", "15"}, {"发货重量", "1000"},
        {"司机运费", "400"},
        // 搬家 is no use of the three; empty and missing 产权 count as the company's.
        {"发货车", "2"}, {"提货车", "1"}, {"公事车", "1"}, {"公司车辆", "4"}, {"外部车辆", "1"},
        {"司机", "4"}, {"A照", "1"}, {"B照", "2"}, {"C照", "0"},
        {"调度次数", "2"}, {"提货票数", "4"},
        {"维修次数", "1"}, {"大修次数", "1"}, {"保养次数", "1"}, {"总计费用", "2490"},
        // Each real number is cut to a whole number before it is added.
        {"加油次数", "2"}, {"加油量", "70"}, {"加油费", "507"},
    };
    for (const auto &[name, value] : expected)
        QVERIFY2(box(main, name) == value, qPrintable(name + ": " + box(main, name)));
}

void TestGeneralManagerQuery::sameDateWarnsAndOnlyWholeTableFiguresRemain()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    QVERIFY(addOrder(QStringLiteral("YW1"), kInside, 5, 5, 5, 5, 5, 5, 5));
    QVERIFY(exec(QStringLiteral("rzhq.mdb"),
                 QStringLiteral("insert into 办公用品采购 (物品名称, 数量, 金额, 购入日期) values ('纸', 10, 250, ?)"),
                 {kInside}));
    MainWindow *main = openMain();
    // A period from a date to itself gives the interval warning, yet the query still runs. Figures
    // with a period come out 0, the whole-table figures are still filled, and the kept period
    // becomes the typed dates.
    runQuery(main, kInside, kInside);
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("两个日期是一样的,没有间隔天数,请修改从日期到提早一些的日期,"
                                        "以便能汇总统计一段时间的数据!")});
    QCOMPARE(box(main, QStringLiteral("总单数")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("购置金额")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("调度次数")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("市场人员人数")), QStringLiteral("3"));
    QCOMPARE(box(main, QStringLiteral("具备本行业经验")), QStringLiteral("1"));
    QCOMPARE(box(main, QStringLiteral("总计人数")), QStringLiteral("2"));
    QCOMPARE(box(main, QStringLiteral("岗位压金")), QStringLiteral("800"));
    QCOMPARE(box(main, QStringLiteral("公司车辆")), QStringLiteral("4"));
    QCOMPARE(box(main, QStringLiteral("司机")), QStringLiteral("4"));
    QCOMPARE(appshell::state().GeneralManagerQueryFrom, kInside);
    QCOMPARE(appshell::state().GeneralManagerQueryTo, kInside);
}

void TestGeneralManagerQuery::reversedPeriodGivesZeroWithoutWarning()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW1"), kInside, 5, 5, 5, 5, 5, 5, 5));
    MainWindow *main = openMain();
    // With from after to, no row can fall inside, and no warning is shown.
    runQuery(main, kTo, kFrom);
    QVERIFY(fx.dialogs().shown().isEmpty());
    QCOMPARE(box(main, QStringLiteral("总单数")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("总件数")), QStringLiteral("0"));
}

void TestGeneralManagerQuery::unreadablePeriodIsReported_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // The first date is both dotted and a day that does not exist.
    QTest::newRow("dotted from") << QStringLiteral("2026.9.31") << kTo
                                 << QStringLiteral("从日期无法识别: 2026.9.31") << QStringLiteral("编辑框_总经理_从日期");
    QTest::newRow("letters to") << kFrom << QStringLiteral("abc") << QStringLiteral("到日期无法识别: abc")
                                << QStringLiteral("编辑框_总经理_到日期");
    // A typed text never becomes query text.
    QTest::newRow("quoted condition") << QStringLiteral("x' or '1'='1") << kTo
                                      << QStringLiteral("从日期无法识别: x' or '1'='1")
                                      << QStringLiteral("编辑框_总经理_从日期");
}

void TestGeneralManagerQuery::unreadablePeriodIsReported()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    QVERIFY(addOrder(QStringLiteral("YW1"), kInside, 5, 5, 5, 5, 5, 5, 5));
    MainWindow *main = openMain();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // A valid query first fills the boxes. The drivers are then deleted, so any second summary
    // would show 0 drivers. Seeing 4 afterwards proves that none ran.
    runQuery(main, kFrom, kTo);
    QCOMPARE(box(main, QStringLiteral("总单数")), QStringLiteral("1"));
    QVERIFY(exec(QStringLiteral("ddxx.mdb"), QStringLiteral("delete from 司机信息")));

    // Only the message naming the box, not the warning about the interval;
    // nothing is summarised again.
    runQuery(main, from, to);
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(box(main, QStringLiteral("总单数")), QStringLiteral("1"));
    QCOMPARE(box(main, QStringLiteral("司机")), QStringLiteral("4"));
    // Focus goes to the box that could not be read; QTRY waits for the event loop to move it.
    QTRY_VERIFY(find<QWidget>(main, focused)->hasFocus());
}

void TestGeneralManagerQuery::rentEnteredOnTheExpensePageIsCounted()
{
    // Rent saved through the expense form, with its own item "房租", and a
    // row written as "房租费": both add to the rent box.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(exec(QStringLiteral("rzhq.mdb"),
                 QStringLiteral("insert into 房租水电通讯费 (费用名称, 缴费金额, 缴费时间) values "
                                "('房租费', 800, ?), ('水费', 185, ?), ('房租', 1000, ?)"),
                 {kInside, kInside, kOutside}));
    MainWindow *main = openMain();
    // The expense page saves 5000 dated 10 January. Added to the 800 written directly, that makes
    // 5800, while the 1000 row is outside the period.
    main->OpenExpenses();
    auto *expenses = main->findChild<QWidget *>(QStringLiteral("外形框_后勤支出_底框"));
    QVERIFY(expenses);
    QVERIFY(type(main, QStringLiteral("组合框_房租水电通讯费_费用名称"), QStringLiteral("房租")));
    QVERIFY(type(main, QStringLiteral("编辑框_房租水电通讯费_缴费时间"), QStringLiteral("2026年1月10日")));
    QVERIFY(type(main, QStringLiteral("编辑框_房租水电通讯费_缴费金额"), QStringLiteral("5000")));
    QVERIFY(click(main, QStringLiteral("按钮_房租水电通讯费_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    main->ReturnToMainPanel();

    main->OpenGeneralManagerQuery();
    runQuery(main, kFrom, kTo);
    QCOMPARE(box(main, QStringLiteral("房租费")), QStringLiteral("5800"));
    QCOMPARE(box(main, QStringLiteral("水费")), QStringLiteral("185"));
    // The same figure as a direct computation over the table.
    const QList<QVariantList> direct = backofficetest::rawRows(
        QStringLiteral("rzhq.mdb"),
        QStringLiteral("select sum(缴费金额) from 房租水电通讯费 where 费用名称 in ('房租', '房租费') "
                       "and 缴费时间 > '2026-01-01 00:00:00' and 缴费时间 < '2026-02-01 00:00:00'"));
    QCOMPARE(box(main, QStringLiteral("房租费")), direct.value(0).value(0).toString());
}

void TestGeneralManagerQuery::resultBoxesShowWholeNumbers()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Large values check that the boxes show every digit of a whole number.
    QVERIFY(addOrder(QStringLiteral("YW1"), kInside, 1234567890, 98765432, 1, 1, 1, 1, 98765432));
    MainWindow *main = openMain();
    // A window smaller than 1024x768 makes the page scroll while the box widths are measured.
    main->resize(800, 600);
    runQuery(main, kFrom, kTo);
    QCoreApplication::processEvents();
    QCOMPARE(box(main, QStringLiteral("总计业务单收入")), QStringLiteral("98765432"));
    QCOMPARE(box(main, QStringLiteral("总件数")), QStringLiteral("1234567890"));

    // Every result box has room for nine digits (the staff counts beside
    // their labels for four), within the page.
    const QStringList staffCounts = {"男", "女", "大学", "高中", "初中", "在岗", "辞职", "辞退"};
    auto *page = main->findChild<QWidget *>(QStringLiteral("外形框_总经理_底框"));
    QVERIFY(page);
    const QList<QLineEdit *> boxes = page->findChildren<QLineEdit *>();
    QVERIFY(boxes.size() > 70);
    for (QLineEdit *edit : boxes) {
        // The prefix is stripped to get the name. Date boxes are skipped because they hold date
        // texts, not numbers.
        const QString name = edit->objectName().mid(QStringLiteral("编辑框_总经理_").size());
        if (name.endsWith(QStringLiteral("日期")))
            continue;
        const QString widest = staffCounts.contains(name) ? QStringLiteral("8888") : QStringLiteral("888888888");
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        // The room left for text is the width minus a frame on each side, 4 more pixels, and both
        // text margins.
        const int room = edit->width() - 2 * frame - 4 - edit->textMargins().left() - edit->textMargins().right();
        QVERIFY2(edit->fontMetrics().horizontalAdvance(widest) <= room,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(room).arg(edit->fontMetrics().horizontalAdvance(widest))));
    }
    // The page scrolls when the window is narrower than its boxes; a
    // window of 1024 x 768 shows it whole.
    main->resize(1024, 768);
    auto *area = main->findChild<QScrollArea *>(QStringLiteral("滚动区_总经理"));
    QVERIFY(area);
    // QTRY because the layout after a resize is applied only once the event loop runs.
    QTRY_VERIFY2(page->minimumSizeHint().width() <= area->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(page->minimumSizeHint().width()).arg(area->viewport()->width())));
}

void TestGeneralManagerQuery::missingTableAddsNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    // A dropped table in one file and a whole file removed must both give 0, with no dialog.
    QVERIFY(exec(QStringLiteral("ddxx.mdb"), QStringLiteral("drop table 车辆信息")));
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("ywzhxx.mdb"))));
    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    QVERIFY(fx.dialogs().shown().isEmpty());
    QCOMPARE(box(main, QStringLiteral("公司车辆")), QStringLiteral("0"));
    QCOMPARE(box(main, QStringLiteral("发货单数")), QStringLiteral("0"));
    // The other tables of the file are still read.
    QCOMPARE(box(main, QStringLiteral("司机")), QStringLiteral("4"));
    QCOMPARE(box(main, QStringLiteral("市场人员人数")), QStringLiteral("3"));
}

void TestGeneralManagerQuery::queryLeavesTheMainPairClosed()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    MainWindow *main = openMain();
    runQuery(main, kFrom, kTo);
    // After a summary, the main window's own connection and record set are both closed.
    QVERIFY(!main->数据库连接_主界面.isConnected());
    QVERIFY(!main->记录集_主界面.isOpen());
    // The files are free again: another writer can change them.
    QVERIFY(exec(QStringLiteral("ddxx.mdb"), QStringLiteral("delete from 司机信息")));
    // The result of this second press is left unchecked; the drivers box shows whether the summary
    // saw the deletion.
    click(main, QStringLiteral("按钮_总经理_开始查询"));
    QCOMPARE(box(main, QStringLiteral("司机")), QStringLiteral("0"));
}

void TestGeneralManagerQuery::closeDuringTheSummaryWaitsForIt_data()
{
    // The rows are the ways of closing the window that the helper defines.
    CloseDuringWork::addHowRows();
}

// The main window closed in the middle of the summary: the summary runs to
// its end (it cannot stop halfway, so the boxes never mix two periods), and
// only then does the main window's own close ask whether to end.
void TestGeneralManagerQuery::closeDuringTheSummaryWaitsForIt()
{
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addWholeTableRows());
    QVERIFY(addOrder(QStringLiteral("YW1"), kInside, 5, 5, 5, 5, 5, 5, 5));
    MainWindow *main = openMain();
    QVERIFY(type(main, QStringLiteral("编辑框_总经理_从日期"), kFrom));
    QVERIFY(type(main, QStringLiteral("编辑框_总经理_到日期"), kTo));
    // The close question is answered No, so the window stays open at the end.
    fx.dialogs().answerNext(platform::Answer::No);
    {
        // The closer is scoped to the click, and asked() confirms that a close was requested while
        // the summary ran.
        CloseDuringWork closer(main, how);
        QVERIFY(click(main, QStringLiteral("按钮_总经理_开始查询")));
        QVERIFY(closer.asked());
        // Every box holds a complete summary, and no close message has appeared yet.
        QCOMPARE(box(main, QStringLiteral("总单数")), QStringLiteral("1"));
        QCOMPARE(box(main, QStringLiteral("市场人员人数")), QStringLiteral("3"));
        QCOMPARE(box(main, QStringLiteral("司机")), QStringLiteral("4"));
        QVERIFY(fx.dialogs().messages().isEmpty());
    }
    // The close confirmation appears only after the summary ends, so QTRY waits for it.
    QTRY_COMPARE(fx.dialogs().messages(),
                 QStringList{QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？")});
    QVERIFY(main->isVisible());
}

QTEST_MAIN(TestGeneralManagerQuery)
#include "tst_gmquery.moc"
