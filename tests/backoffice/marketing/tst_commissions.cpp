// The commission page of MarketingWindow: the amount worked out from the
// freight and the rate when its box gets the focus, a commission stored with
// its numbers cut to whole numbers, and the count and sums of the stored
// commissions that meet the ticked conditions.
#include "appshell/departmentwindows/marketingwindow.h"
#include "backoffice/marketing/commissionpage.h"
#include "backofficetestsupport.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;

namespace {

// Every test here reads and writes this one database file through its own ProgramFolderFixture,
// and each test expects the commission table to be empty when its fixture starts.
const QString kDb = QStringLiteral("sc.mdb");

appshell::MarketingWindow *openPage()
{
    // The argument is the tab index of the commission page in MarketingWindow. The visits tests
    // check the same numbering: 1 is the staff page, 2 the visit page and 3 this page.
    return openMarketingPage(3);
}

// The amount box gets the focus as the user gives it.
void focusAmount(QWidget *w)
{
    auto *amount = find<QLineEdit>(w, QStringLiteral("编辑框_业绩提成_提成金额"));
    // The FocusIn event is sent straight to the box instead of giving it real focus, so the page's
    // recalculation runs even while the window is not active. Qt::TabFocusReason makes the event
    // look as if the box was reached with Tab.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(amount, &in);
}

// Inserts one commission with bound parameters. Months are fixed at 1, the rate at 3, the order
// number is fixed and there is no end date; only name, customer, ship time, freight and amount
// vary. seed() ignores the returned result.
bool addCommission(const QString &name, const QString &customer, const QString &shipped,
                   qint64 freight, qint64 commission)
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 业绩提成 (姓名, 客户名称, 发货日期, 业务单号, 运费金额, 已提成月数, "
                            "提成比例, 提成金额, 提成截止日期) values (?, ?, ?, 'A00000001', ?, 1, 3, ?, NULL)"),
        {name, customer, shipped, freight, commission});
}

// Five rows, each a near miss for one filter in queryCountsAndSums_data. One name starts with
// another, one customer name extends another, two ship times sit exactly on date bounds at
// midnight, and one row falls in the next month. All five give count 5, freight
// 1000+250+400+700+90 = 2440 and amount 30+12+20+35+9 = 106.
void seed()
{
    addCommission(QStringLiteral("李四"), QStringLiteral("华东贸易"), QStringLiteral("2026-03-01 00:00:00"), 1000, 30);
    addCommission(QStringLiteral("李四"), QStringLiteral("华北物流"), QStringLiteral("2026-03-10 08:00:00"), 250, 12);
    addCommission(QStringLiteral("王五"), QStringLiteral("华东贸易"), QStringLiteral("2026-03-15 00:00:00"), 400, 20);
    addCommission(QStringLiteral("王五"), QStringLiteral("华东贸易"), QStringLiteral("2026-04-02 00:00:00"), 700, 35);
    addCommission(QStringLiteral("李四四"), QStringLiteral("华东贸易有限"), QStringLiteral("2026-03-05 00:00:00"), 90, 9);
}

} // namespace

class TestCommissions : public QObject {
    Q_OBJECT
private slots:
    // QTest runs init before and cleanup after every test function, and again for every data row,
    // so each row logs in afresh.
    void init() { login(QStringLiteral("市场主管")); }
    void cleanup() { cleanUp(); }

    void amountFollowsFreightAndRate_data();
    void amountFollowsFreightAndRate();
    void saveStoresWholeNumbersAndKeepsThePage();
    void saveNeedsAName();
    void queryCountsAndSums_data();
    void queryCountsAndSums();
    void queryInputTests_data();
    void queryInputTests();
    void emptyResultKeepsEarlierTotals();
    void failedStoreIsReported();
};

// Each row gives the freight and rate as typed and the text the amount box must then show: freight
// times rate over 100. So 1000 at 3 gives 30, 250 at 5 gives 1250/100 = 12.5 and 99.5 at 10 gives
// 9.95. An empty rate or non-numeric freight gives 0.
void TestCommissions::amountFollowsFreightAndRate_data()
{
    QTest::addColumn<QString>("freight");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::newRow("1000 at 3") << "1000" << "3" << "30";
    QTest::newRow("250 at 5") << "250" << "5" << "12.5";
    QTest::newRow("fraction in freight") << "99.5" << "10" << "9.95";
    QTest::newRow("no rate") << "1000" << "" << "0";
    QTest::newRow("text") << "abc" << "5" << "0";
    // A product no double holds is shown as the number it is, never as 0.
    QTest::newRow("beyond a double") << "1e300" << "1e300" << "1e598";
}

void TestCommissions::amountFollowsFreightAndRate()
{
    QFETCH(QString, freight);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_业绩提成_运费金额"), freight);
    type(w, QStringLiteral("编辑框_业绩提成_提成比例"), rate);
    // 777 is typed first so the check proves that the focus-in overwrites whatever the box held,
    // even when the result is 0.
    type(w, QStringLiteral("编辑框_业绩提成_提成金额"), QStringLiteral("777"));
    focusAmount(w);
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额")), amount);
}

void TestCommissions::saveStoresWholeNumbersAndKeepsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_业绩提成_姓名"), QStringLiteral("李四"));
    type(w, QStringLiteral("编辑框_业绩提成_客户名称"), QStringLiteral("华东贸易"));
    type(w, QStringLiteral("编辑框_业绩提成_发货日期"), QStringLiteral("2026年3月8日"));
    type(w, QStringLiteral("编辑框_业绩提成_业务单号"), QStringLiteral("YW0000012"));
    type(w, QStringLiteral("编辑框_业绩提成_运费金额"), QStringLiteral("250"));
    // 2.9 months is stored as 2 (position 6 below), so the fraction is cut, not rounded.
    type(w, QStringLiteral("编辑框_业绩提成_已提成月数"), QStringLiteral("2.9"));
    type(w, QStringLiteral("编辑框_业绩提成_提成比例"), QStringLiteral("5"));
    focusAmount(w);
    // The box shows 12.5, but the table gets 12 at position 8.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额")), QStringLiteral("12.5"));
    type(w, QStringLiteral("编辑框_业绩提成_提成截止日期"), QStringLiteral("2026-12-31"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // By position: the summary reads 姓名 at 1 and 运费金额 at 5.
    const auto rows = rawRows(kDb, QStringLiteral("select * from 业绩提成"));
    // Exactly one row proves the save inserted once.
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows[0];
    // The row has ten columns; position 0 is not checked.
    QCOMPARE(r.size(), 10);
    QCOMPARE(r[1].toString(), QStringLiteral("李四"));
    QCOMPARE(r[2].toString(), QStringLiteral("华东贸易"));
    // The date typed in the Chinese form is stored in the dash form with a midnight time.
    QCOMPARE(r[3].toString(), QStringLiteral("2026-03-08 00:00:00"));
    QCOMPARE(r[4].toString(), QStringLiteral("YW0000012"));
    QCOMPARE(r[5].toLongLong(), qint64(250));
    QCOMPARE(r[6].toLongLong(), qint64(2));
    QCOMPARE(r[7].toLongLong(), qint64(5));
    QCOMPARE(r[8].toLongLong(), qint64(12));
    QCOMPARE(r[9].toString(), QStringLiteral("2026-12-31 00:00:00"));

    // The page keeps its contents: a second press stores the same again.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_姓名")), QStringLiteral("李四"));
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额")), QStringLiteral("12.5"));
    // Commissions have no duplicate check, so the same contents are stored a second time and the
    // table holds two rows.
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_录入保存")));
    QCOMPARE(rowCount(kDb, QStringLiteral("业绩提成")), 2);

    // The totals add the stored, cut amounts.
    fx.dialogs().clear();
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), QStringLiteral("2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计运费金额")), QStringLiteral("500"));
    // The sum is 12 + 12 = 24, not 12.5 + 12.5 = 25, because the query adds the stored, cut
    // amounts.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额计算")), QStringLiteral("24"));
}

void TestCommissions::saveNeedsAName()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    // hasFocus reports true only for a widget in the active window, so the test waits for
    // activation before it checks where the refusal put the focus.
    QVERIFY(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("编辑框_业绩提成_客户名称"), QStringLiteral("华东贸易"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入姓名!")});
    // With no name nothing is inserted, and the name box gets the focus.
    QCOMPARE(rowCount(kDb, QStringLiteral("业绩提成")), 0);
    TS_FIND(QLineEdit, name, w, "编辑框_业绩提成_姓名");
    QVERIFY(name->hasFocus());
}

void TestCommissions::queryCountsAndSums_data()
{
    QTest::addColumn<QString>("name");       // empty: not ticked
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("from");       // empty: dates not ticked
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("freight");
    QTest::addColumn<QString>("commission");
    // With the seed, "name only" takes the two rows of 李四 (1000+250 and 30+12) but not 李四四, so
    // names match whole. "customer only" sums 1000+400+700 and 30+20+35 and leaves out the
    // extended customer name.
    QTest::newRow("nothing ticked: all") << "" << "" << "" << "" << "5" << "2440" << "106";
    QTest::newRow("name only, whole") << "李四" << "" << "" << "" << "2" << "1250" << "42";
    QTest::newRow("customer only") << "" << "华东贸易" << "" << "" << "3" << "2100" << "85";
    QTest::newRow("name and customer") << "王五" << "华东贸易" << "" << "" << "2" << "1100" << "55";
    // The two rows at midnight on the bounds fall out, leaving 250+90 = 340 and 12+9 = 21, so both
    // bounds are exclusive.
    QTest::newRow("dates exclude both bounds") << "" << "" << "2026年3月1日" << "2026年3月15日" << "2" << "340" << "21";
    // Bounds a day outside take four rows, 1000+250+400+90 = 1740 and 30+12+20+9 = 71; the
    // next-month row stays out.
    QTest::newRow("dates around") << "" << "" << "2026-02-28" << "2026-03-16" << "4" << "1740" << "71";
    QTest::newRow("all three") << "李四" << "华北物流" << "2026年3月1日" << "2026年3月31日" << "1" << "250" << "12";
}

void TestCommissions::queryCountsAndSums()
{
    QFETCH(QString, name);
    QFETCH(QString, customer);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, count);
    QFETCH(QString, freight);
    QFETCH(QString, commission);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    seed();
    auto *w = openPage();
    // A filter is ticked only when its data column is non-empty; both dates share one tick.
    if (!name.isEmpty()) {
        setChecked(w, QStringLiteral("选择框_业绩提成_按姓名"), true);
        type(w, QStringLiteral("编辑框_业绩提成_按姓名"), name);
    }
    if (!customer.isEmpty()) {
        setChecked(w, QStringLiteral("选择框_业绩提成_按客户名称"), true);
        type(w, QStringLiteral("编辑框_业绩提成_按客户名称"), customer);
    }
    if (!from.isEmpty()) {
        setChecked(w, QStringLiteral("选择框_业绩提成_按发货日期"), true);
        type(w, QStringLiteral("编辑框_业绩提成_从日期"), from);
        type(w, QStringLiteral("编辑框_业绩提成_到日期"), to);
    }
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), count);
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计运费金额")), freight);
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额计算")), commission);
    // The query leaves the rate-calculation box empty.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成比例计算")), QString());
}

void TestCommissions::queryInputTests_data()
{
    QTest::addColumn<bool>("byName");
    QTest::addColumn<bool>("byCustomer");
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");
    // Every row ticks the dates as well. In this row all three filters are ticked with empty
    // boxes, yet only the name message appears, so the checks run name, customer, dates and stop
    // at the first one that fails.
    QTest::newRow("name ticked, empty") << true << true << true << "" << "请输入姓名!";
    QTest::newRow("customer ticked, empty") << false << true << true << "" << "请输入客户名称!";
    QTest::newRow("dates ticked, both empty") << false << false << true << "" << "请输入从日期和到日期这两个日期";
    // A filled from-date with an empty to-date gets the same message as two empty dates.
    QTest::newRow("dates ticked, one empty") << false << false << true << "2026年3月1日"
                                             << "请输入从日期和到日期这两个日期";
}

void TestCommissions::queryInputTests()
{
    QFETCH(bool, byName);
    QFETCH(bool, byCustomer);
    QFETCH(bool, byDate);
    QFETCH(QString, from);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    seed();
    auto *w = openPage();
    setChecked(w, QStringLiteral("选择框_业绩提成_按姓名"), byName);
    setChecked(w, QStringLiteral("选择框_业绩提成_按客户名称"), byCustomer);
    setChecked(w, QStringLiteral("选择框_业绩提成_按发货日期"), byDate);
    // The from-date is typed even when it is empty; the to-date box is never filled in this test.
    type(w, QStringLiteral("编辑框_业绩提成_从日期"), from);
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // The totals box stays empty, so no result is shown after a refused input.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), QString());
}

void TestCommissions::emptyResultKeepsEarlierTotals()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    seed();
    auto *w = openPage();
    // A first query with nothing ticked fills the totals (5, 2440, 106) so the refusals below can
    // be seen to leave them alone.
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), QStringLiteral("5"));
    setChecked(w, QStringLiteral("选择框_业绩提成_按姓名"), true);
    // "李" is only part of a name, and since names match whole no row is found.
    type(w, QStringLiteral("编辑框_业绩提成_按姓名"), QStringLiteral("李"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("没有查到任何信息!请检查你输入的查询条件确保无误后再次查询.")});
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), QStringLiteral("5"));
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计运费金额")), QStringLiteral("2440"));
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_提成金额计算")), QStringLiteral("106"));

    // A date that is no date is reported with its box; the totals stay.
    fx.dialogs().clear();
    setChecked(w, QStringLiteral("选择框_业绩提成_按姓名"), false);
    setChecked(w, QStringLiteral("选择框_业绩提成_按发货日期"), true);
    // The name filter is unticked again. This from-date cannot be read, and the message quotes it
    // after the box's label.
    type(w, QStringLiteral("编辑框_业绩提成_从日期"), QStringLiteral("上个月"));
    type(w, QStringLiteral("编辑框_业绩提成_到日期"), QStringLiteral("2026年12月31日"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("从日期无法识别: 上个月")});
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_总计几票")), QStringLiteral("5"));

    // So is an unreadable date of a commission to save; nothing is stored.
    fx.dialogs().clear();
    // The count is taken first because the seeded rows are already in the table.
    const int before = rowCount(kDb, QStringLiteral("业绩提成"));
    type(w, QStringLiteral("编辑框_业绩提成_姓名"), QStringLiteral("李四"));
    // Day 38 makes the ship date unreadable, and the save stops before any insert.
    type(w, QStringLiteral("编辑框_业绩提成_发货日期"), QStringLiteral("2026.3.38"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("发货日期无法识别: 2026.3.38")});
    QCOMPARE(rowCount(kDb, QStringLiteral("业绩提成")), before);
}

void TestCommissions::failedStoreIsReported()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Inserts into the commission table are refused before the page opens, so the save's insert
    // fails.
    QVERIFY(refuseInserts(kDb, QStringLiteral("业绩提成")));
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_业绩提成_姓名"), QStringLiteral("李四"));
    QVERIFY(click(w, QStringLiteral("按钮_业绩提成_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    // After the failure the name box keeps its text.
    QCOMPARE(text(w, QStringLiteral("编辑框_业绩提成_姓名")), QStringLiteral("李四"));
}

QTEST_MAIN(TestCommissions)
#include "tst_commissions.moc"
