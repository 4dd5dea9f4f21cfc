// Customer complaints: saving and looking up a complaint on the customer-
// records window, and the complaint query of the marketing window with its
// grid and printed list.
#include "operationstest.h"
#include "customerrecordstest.h"
#include "appshell/mainwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "platform/advancedgrid.h"
#include "platform/convert.h"
#include "platform/textrows.h"
#include "operations/customers/customerrecordsstore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using namespace customerrecordstest;

namespace {

// The database file and table that every complaint test reads and writes directly, outside the
// windows, to seed what a lookup or query should find and to check what a save stored.
const QString kFile = QStringLiteral("ywzhxx.mdb");
const QString kTable = QStringLiteral("客户投诉");

// Seeds one complaint in which only the customer, the person and the result vary. The other values
// are fixed: a 09:30:00 time, urgency 急, count 2. The lookup test expects 急 on a hit, and the grid
// test expects the display form ending in 9时30分0秒. Returns false when the insert fails, so callers
// wrap it in QVERIFY.
bool addComplaint(const QString &customer, const QString &person, const QString &result)
{
    // The values go in through a QVariantMap, so the columns are written in key order rather than
    // in the order listed here; each value is bound as a parameter, so quotes or percent signs in
    // a name are stored exactly as given.
    return insert(kFile, kTable,
                  {{QStringLiteral("客户名称"), customer},
                   {QStringLiteral("投诉人"), person},
                   {QStringLiteral("投诉时间"), QStringLiteral("2026-03-01 09:30:00")},
                   {QStringLiteral("联系电话"), QStringLiteral("13700000000")},
                   {QStringLiteral("投诉类别"), QStringLiteral("晚点")},
                   {QStringLiteral("投诉态度"), QStringLiteral("不满")},
                   {QStringLiteral("投诉内容"), QStringLiteral("晚到两天")},
                   {QStringLiteral("紧急程度"), QStringLiteral("急")},
                   {QStringLiteral("处理结果"), result},
                   {QStringLiteral("客户满意程度"), QStringLiteral("一般")},
                   {QStringLiteral("投诉次数"), 2},
                   {QStringLiteral("最后投诉日期"), QStringLiteral("2026-03-02 00:00:00")}});
}

// Four complaints, three of them of customers whose names hold "华".
bool addFourComplaints()
{
    // The && chain stops at the first failed insert. The rows go in this order, which is also the
    // table order a query lists them in. A query for 华 skips 红旗商场 and gives 华联超市, 新华书店 and 华联超市分店
    // as grid rows 1 to 3.
    return addComplaint(QStringLiteral("华联超市"), QStringLiteral("甲"), QStringLiteral("一"))
        && addComplaint(QStringLiteral("新华书店"), QStringLiteral("乙"), QStringLiteral("二"))
        && addComplaint(QStringLiteral("红旗商场"), QStringLiteral("丙"), QStringLiteral("三"))
        && addComplaint(QStringLiteral("华联超市分店"), QStringLiteral("丁"), QStringLiteral("四"));
}

// Bundles what a query test needs. window is a QPointer because some tests close the query window
// and then wait for it to read null. grid stays null when openQuery stops early or finds no grid,
// so each test checks q.grid before using it.
struct QueryWindow {
    appshell::MainWindow *main = nullptr;
    QPointer<appshell::ChildWindow> window;
    platform::AdvancedGrid *grid = nullptr;
};

// Opens the main window for the 市场主管 role and triggers the complaint-query menu entry. It then
// takes the child window that this opened and looks up its result grid by object name.
QueryWindow openQuery()
{
    QueryWindow q;
    q.main = operationstest::showMainWindow(QStringLiteral("市场主管"));
    // If the menu entry cannot be triggered, the struct is returned with window and grid still
    // null, and the caller's QVERIFY on them fails instead of a null dereference.
    if (!triggerMenu(q.main, QStringLiteral("菜单_市场_客户投诉查询")))
        return q;
    // The window may come back null; the grid lookup below is done only when it did not.
    q.window = q.main->openChildWindow();
    if (q.window)
        q.grid = find<platform::AdvancedGrid>(q.window, QStringLiteral("高级表格_客户投诉查询_查询结果"));
    return q;
}

// Reads every column of one grid row as text. Row 0 is the header row of column titles, so the
// complaints themselves start at row 1.
QStringList gridRow(platform::AdvancedGrid *grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid->columnCount(); ++col)
        cells << grid->cellValue(row, col).toString();
    return cells;
}

// Queries the typed name and gives the customer names the grid lists.
QStringList queryNames(const QueryWindow &q, const QString &typed)
{
    // The names are gathered in grid order, which the tests compare with seeded table order.
    QStringList listed;
    // If typing or clicking fails, a one-element marker list is returned, so a QCOMPARE against
    // the expected names fails visibly instead of reading whatever an earlier query left in the
    // grid.
    if (!type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), typed)
        || !click(q.window, QStringLiteral("按钮_客户投诉查询_查询")))
        return {QStringLiteral("<query not run>")};
    // Starts at 1 to skip the header row; column 0 holds the customer name.
    for (int row = 1; row < q.grid->rowCount(); ++row)
        listed << q.grid->cellValue(row, 0).toString();
    return listed;
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name, which then runs once per row.
class TestComplaints : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void saveAndLookUpAgain();
    void saveRightAfterOpeningStoresEmptyChoices();
    void failedSaveKeepsTheForm();
    void lookup_data();
    void lookup();
    void lookupWithoutNameAsksForIt();
    void openQueryShowsEmptyGrid();
    void queryFillsTheGrid();
    void queryGridShowsWholeMoments();
    void queryWithoutResultEmptiesTheGrid_data();
    void queryWithoutResultEmptiesTheGrid();
    void printList();
    void lookupWithoutMatchClearsShownComplaint();
    void queryTakesPercentAndUnderscoreAsTyped_data();
    void queryTakesPercentAndUnderscoreAsTyped();
    void printAfterEmptyQueryShowsNoEarlierRows_data();
    void printAfterEmptyQueryShowsNoEarlierRows();
    void fixedChoicesCannotBeTyped();
    void queryWalkReportsProgress_data();
    void queryWalkReportsProgress();
    void queryIgnoresCaseOfEveryLetter_data();
    void queryIgnoresCaseOfEveryLetter();
    void printLongList();
    void closeDuringWorkCancelsIt_data();
    void closeDuringWorkCancelsIt();
};

// Runs after every test function and after each data row. It closes every window and frees the
// program state, so the next startSession or showMainWindow begins from nothing. The windows the
// tests open are never deleted by the tests themselves.
void TestComplaints::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

// The full round trip: every field is filled, the complaint is saved and the stored row is
// checked. Then the emptied form is checked, and a lookup by part of the name brings every field
// back.
void TestComplaints::saveAndLookUpAgain()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Tab index 4 of the customer-records window is the page whose widgets carry the 客户投诉 names
    // used below.
    auto *w = openCustomerRecords(4);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("恒通商贸")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_投诉人"), QStringLiteral("陈一")));
    // The time is typed in the display form, with year, month, day, hour, minute and second units,
    // and must be stored as ISO text (see the check of 投诉时间 below).
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_投诉时间"), QStringLiteral("2026年3月8日14时0分0秒")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_联系电话"), QStringLiteral("027-5555")));
    QVERIFY(choose(w, QStringLiteral("组合框_客户投诉_投诉类别"), QStringLiteral("丢失")));
    QVERIFY(choose(w, QStringLiteral("组合框_客户投诉_投诉态度"), QStringLiteral("震怒")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_投诉内容"), QStringLiteral("少了一箱\n外包装破")));
    QVERIFY(choose(w, QStringLiteral("组合框_客户投诉_紧急程度"), QStringLiteral("紧急")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_接待人"), QStringLiteral("吴二")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_我方处理意见"), QStringLiteral("按价赔偿")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_对方处理意见"), QStringLiteral("加倍赔偿")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_处理结果"), QStringLiteral("已赔偿")));
    QVERIFY(choose(w, QStringLiteral("组合框_客户投诉_客户满意程度"), QStringLiteral("中止合作")));
    // A fractional count: the check below expects 3 stored and 3 shown again, so 3.6 loses its
    // fraction rather than being rounded up to 4.
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_投诉次数"), QStringLiteral("3.6")));
    // A date without a time is stored with a midnight time part, 00:00:00.
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_最后投诉日期"), QStringLiteral("2026年3月8日")));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_保存")));
    // The fixture records the message boxes it answered; exactly one is expected, the success
    // message.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<QVariantMap> stored = rows(kFile, kTable);
    QCOMPARE(stored.size(), 1);
    const QVariantMap &r = stored.first();
    // Stored as ISO text: the typed 14时0分0秒 becomes 14:00:00.
    QCOMPARE(r.value(QStringLiteral("投诉时间")).toString(), QStringLiteral("2026-03-08 14:00:00"));
    QCOMPARE(r.value(QStringLiteral("投诉类别")).toString(), QStringLiteral("丢失"));
    QCOMPARE(r.value(QStringLiteral("投诉态度")).toString(), QStringLiteral("震怒"));
    QCOMPARE(r.value(QStringLiteral("投诉内容")).toString(), QStringLiteral("少了一箱\n外包装破"));
    QCOMPARE(r.value(QStringLiteral("紧急程度")).toString(), QStringLiteral("紧急"));
    QCOMPARE(r.value(QStringLiteral("客户满意程度")).toString(), QStringLiteral("中止合作"));
    // 3.6 typed gives 3 stored.
    QCOMPARE(r.value(QStringLiteral("投诉次数")).toLongLong(), 3);
    QCOMPARE(r.value(QStringLiteral("最后投诉日期")).toString(), QStringLiteral("2026-03-08 00:00:00"));

    // The form is emptied, the combos on their first items, today's date.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), QString());
    // After a successful save the form is emptied, so the next complaint starts blank.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉内容")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉次数")), QString());
    // Once saved, each combo is back on its first item. On a freshly opened page the combos are
    // still empty (see saveRightAfterOpeningStoresEmptyChoices).
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_投诉类别")), QStringLiteral("破损"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_投诉态度")), QStringLiteral("不满"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_紧急程度")), QStringLiteral("一般"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_客户满意程度")), QStringLiteral("满意"));
    // The last-complaint date is refilled with today's date in the program's display form.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_最后投诉日期")), platform::dateToText(platform::today()));
    // The next complaint has a time: now, unless the user changes it.
    const QDateTime shownTime = platform::textToDateTime(text(w, QStringLiteral("编辑框_客户投诉_投诉时间")));
    // The new time must parse back from its display text.
    QVERIFY(shownTime.isValid());
    // A five-second window allows for the time between the form being refilled and this check.
    QVERIFY(qAbs(shownTime.secsTo(QDateTime::currentDateTime())) <= 5);

    // Looked up again, everything comes back, the urgency 紧急 included.
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("恒通")));
    // The button beside the name field does the lookup; the partial name 恒通 finds 恒通商贸 and puts
    // its full name back in the field.
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), QStringLiteral("恒通商贸"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉人")), QStringLiteral("陈一"));
    // Compared after parsing, so the check does not depend on how the time is padded in the field.
    QCOMPARE(platform::textToDateTime(text(w, QStringLiteral("编辑框_客户投诉_投诉时间"))),
             QDateTime(QDate(2026, 3, 8), QTime(14, 0)));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_联系电话")), QStringLiteral("027-5555"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_投诉类别")), QStringLiteral("丢失"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_投诉态度")), QStringLiteral("震怒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉内容")), QStringLiteral("少了一箱\n外包装破"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_紧急程度")), QStringLiteral("紧急"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_接待人")), QStringLiteral("吴二"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_我方处理意见")), QStringLiteral("按价赔偿"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_对方处理意见")), QStringLiteral("加倍赔偿"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_处理结果")), QStringLiteral("已赔偿"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_客户满意程度")), QStringLiteral("中止合作"));
    // The count comes back as 3, confirming that the fraction was dropped.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉次数")), QStringLiteral("3"));
    QCOMPARE(platform::textToDateTime(text(w, QStringLiteral("编辑框_客户投诉_最后投诉日期"))),
             QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
}

// Saving with only a name typed stores empty text for the four choices, rather than any combo
// item, since none was picked. It also stores NULL for the time and 0 for the count.
void TestComplaints::saveRightAfterOpeningStoresEmptyChoices()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(4);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("未分类客户")));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_保存")));
    const QList<QVariantMap> stored = rows(kFile, kTable);
    QCOMPARE(stored.size(), 1);
    for (const char *column : {"投诉类别", "投诉态度", "紧急程度", "客户满意程度"})
        QCOMPARE(stored.first().value(QString::fromUtf8(column)).toString(), QString());
    // rows() gives NULL as an invalid QVariant, so an empty time field must be stored as NULL and
    // not as an empty string.
    QVERIFY(stored.first().value(QStringLiteral("投诉时间")).isNull());
    QCOMPARE(stored.first().value(QStringLiteral("投诉次数")).toLongLong(), 0);
}

// The refusing triggers go in before the window opens, so the save's write aborts. The user is
// told, the typed name, urgency and content stay in the form for another try, and the table stays
// empty.
void TestComplaints::failedSaveKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(makeWritesFail(kFile, kTable));
    auto *w = openCustomerRecords(4);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("某客户")));
    QVERIFY(choose(w, QStringLiteral("组合框_客户投诉_紧急程度"), QStringLiteral("急")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_投诉内容"), QStringLiteral("内容")));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), QStringLiteral("某客户"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_紧急程度")), QStringLiteral("急"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉内容")), QStringLiteral("内容"));
    QVERIFY(rows(kFile, kTable).isEmpty());
}

// An empty customer column means nothing should be found; the name field then keeps the typed text
// and the person field stays empty.
void TestComplaints::lookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("customer");   // empty: none
    QTest::addColumn<QString>("person");
    // 运输 matches two customers; the first in table order, 红星运输, is shown.
    QTest::newRow("first of several matches") << "运输" << "红星运输" << "甲";
    // Lowercase abc finds ABC公司, so the lookup ignores the case of ASCII letters.
    QTest::newRow("letters in other case") << "abc" << "ABC公司" << "丙";
    QTest::newRow("no match") << "不存在" << "" << "";
    // A quote and a percent sign are searched for as characters: no name holds them, so nothing is
    // found, neither every row nor a failing query.
    QTest::newRow("quote and percent") << "'%" << "" << "";
}

void TestComplaints::lookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, customer);
    QFETCH(QString, person);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addComplaint(QStringLiteral("红星运输"), QStringLiteral("甲"), QStringLiteral("处理中")));
    QVERIFY(addComplaint(QStringLiteral("蓝天运输"), QStringLiteral("乙"), QStringLiteral("已结")));
    QVERIFY(addComplaint(QStringLiteral("ABC公司"), QStringLiteral("丙"), QStringLiteral("已结")));
    auto *w = openCustomerRecords(4);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    // No message box in any row, the miss included: a lookup that finds nothing is silent.
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), customer.isEmpty() ? typed : customer);
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉人")), person);
    // A hit shows the 急 that addComplaint stores. A miss leaves the combo empty, as it was when
    // the page opened.
    QCOMPARE(text(w, QStringLiteral("组合框_客户投诉_紧急程度")), customer.isEmpty() ? QString() : QStringLiteral("急"));
}

// With the name field empty, the lookup asks for a name with a message box instead of searching.
void TestComplaints::lookupWithoutNameAsksForIt()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(4);
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入客户名称!")});
}

// Checks the query window as the menu opens it. It is a MarketingWindow on tab 4 with its title
// and a fixed 438 by 270 size, status part 7 shows the query, the main window is disabled while it
// is open, and the grid holds only its header row.
void TestComplaints::openQueryShowsEmptyGrid()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QueryWindow q = openQuery();
    QVERIFY(q.window);
    QVERIFY(qobject_cast<appshell::MarketingWindow *>(q.window));
    QVERIFY(q.window->isVisible());
    QCOMPARE(q.window->windowTitle(), QStringLiteral("客户投诉查询"));
    QCOMPARE(q.window->pageTabs()->currentIndex(), 4);
    QCOMPARE(q.window->size(), QSize(438, 270));
    QCOMPARE(q.main->statusPartText(7), QStringLiteral("客户投诉查询..."));
    QVERIFY(!q.main->isEnabled());
    QVERIFY(q.grid);
    // One row: the header titles only.
    QCOMPARE(q.grid->rowCount(), 1);
    // The grid's column order, which is not the table's: 投诉内容 comes before 投诉态度 here.
    QCOMPARE(gridRow(q.grid, 0),
             QStringList({"客户名称", "投诉人", "投诉时间", "联系电话", "投诉类别", "投诉内容", "投诉态度",
                          "处理结果", "客户满意程度", "最后投诉日期"}));
    // The page fits the window's 438 x 270 (less the tab control's frame).
    const QSize needed = q.window->pageTabs()->widget(4)->minimumSizeHint();
    // The limits are the window size less 8 pixels in each direction for the tab control's frame:
    // 438 - 8 = 430 and 270 - 8 = 262.
    QVERIFY2(needed.width() <= 430 && needed.height() <= 262,
             qPrintable(QStringLiteral("needs %1x%2").arg(needed.width()).arg(needed.height())));

    q.window->close();
    // Polls until the QPointer reads null, which means the window was destroyed and not merely
    // hidden; only then must the main window take input again.
    QTRY_VERIFY(q.window.isNull());
    QVERIFY(q.main->isEnabled());
}

// A query for 华 lists three of the four seeded complaints, shown through a row model. A second
// query with fewer hits must replace the rows rather than add to them.
void TestComplaints::queryFillsTheGrid()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addFourComplaints());
    QueryWindow q = openQuery();
    QVERIFY(q.grid);

    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    QCOMPARE(fx.dialogs().count(), 0);
    // Four grid rows: the header plus three matches.
    QCOMPARE(q.grid->rowCount(), 4);
    // Stored ISO date-times are shown in the display form without zero padding, so 09:30:00
    // becomes 9时30分0秒.
    QCOMPARE(gridRow(q.grid, 1),
             QStringList({"华联超市", "甲", "2026年3月1日9时30分0秒", "13700000000", "晚点", "晚到两天", "不满",
                          "一", "一般", "2026年3月2日0时0分0秒"}));
    QCOMPARE(q.grid->cellValue(2, 0).toString(), QStringLiteral("新华书店"));
    QCOMPARE(q.grid->cellValue(3, 0).toString(), QStringLiteral("华联超市分店"));
    QCOMPARE(q.grid->cellValue(3, 7).toString(), QStringLiteral("四"));
    // The rows are shown through a model over the rows read, not as an item
    // per cell.
    QVERIFY(q.grid->showsRows());
    // The per-cell table stays empty; the data lives only in the row view's model.
    QCOMPARE(q.grid->table()->rowCount(), 0);
    QTableView *view = q.grid->rowsView();
    QVERIFY(view->isVisible());
    // The model has no header row, so model row n is grid row n + 1: three model rows against four
    // grid rows, and model row 2 is grid row 3.
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->index(2, 0).data().toString(), QStringLiteral("华联超市分店"));
    QCOMPARE(view->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("最后投诉日期"));

    // A second query with fewer results leaves nothing of the first.
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("红旗")));
    // The same view is checked again after this query, so the grid must reuse its model view
    // rather than leave the first result in place.
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    QCOMPARE(q.grid->rowCount(), 2);
    QCOMPARE(q.grid->cellValue(1, 0).toString(), QStringLiteral("红旗商场"));
    QCOMPARE(q.grid->cellValue(1, 1).toString(), QStringLiteral("丙"));
    // The header row survives every query.
    QCOMPARE(q.grid->cellValue(0, 0).toString(), QStringLiteral("客户名称"));
    // Just one model row remains, so nothing of the first query's three rows is left behind.
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("丙"));
}

// The grid shows a whole ten-character company, a phone with its extension
// and whole date-times (two-digit month, day and hour) at the widths the
// template gives its columns.
void TestComplaints::queryGridShowsWholeMoments()
{
    // Measured in the program's font, the 9 pt font its windows are made
    // for, as the program sets it at start.
    const QFont previousFont = QApplication::font();
    // The scope guard restores the application font even when a QCOMPARE or QVERIFY returns early,
    // so later tests do not measure with this font.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(previousFont); });
    QFont font = previousFont;
    // The named family is put in front of the previous families, so a machine without it falls
    // back to the old ones.
    font.setFamilies(QStringList{QStringLiteral("WenQuanYi Micro Hei")} + previousFont.families());
    font.setPointSize(9);
    QApplication::setFont(font);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Only the four measured columns are filled; the other columns keep their defaults.
    QVERIFY(insert(kFile, kTable,
                   {{QStringLiteral("客户名称"), QStringLiteral("华联超市苏州金达分店")},
                    {QStringLiteral("投诉时间"), QStringLiteral("2026-12-28 17:13:58")},
                    {QStringLiteral("联系电话"), QStringLiteral("0512-6000111-8021")},
                    {QStringLiteral("最后投诉日期"), QStringLiteral("2026-12-28 17:13:58")}}));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华联")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    // The header plus the one seeded row.
    QCOMPARE(q.grid->rowCount(), 2);
    QTableView *view = q.grid->rowsView();
    // A cell's text has the focus frame's margin and one pixel on each side.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QList<std::pair<int, QString>> cells = {{0, QStringLiteral("华联超市苏州金达分店")},
                                                  {2, QStringLiteral("2026年12月28日17时13分58秒")},
                                                  {3, QStringLiteral("0512-6000111-8021")},
                                                  {9, QStringLiteral("2026年12月28日17时13分58秒")}};
    // Each cell must first show exactly the expected text, two-digit month, day and hour included,
    // and then its column must be at least as wide as that text plus the padding.
    for (const auto &[column, shown] : cells) {
        const QString value = view->model()->index(0, column).data().toString();
        QCOMPARE(value, shown);
        const int need = view->fontMetrics().horizontalAdvance(value) + margin;
        QVERIFY2(view->columnWidth(column) >= need,
                 qPrintable(QStringLiteral("%1: %2 px needed, %3 px wide")
                                .arg(view->model()->headerData(column, Qt::Horizontal).toString())
                                .arg(need)
                                .arg(view->columnWidth(column))));
    }
}

// rowsAfter counts the header row: 2 means the earlier match is still shown, and 1 means only the
// header is left.
void TestComplaints::queryWithoutResultEmptiesTheGrid_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsAfter");
    // Without a name nothing is queried: the grid stays as it is.
    QTest::newRow("empty name") << "" << "请输入客户名称!" << 2;
    // A query that finds nothing leaves no rows of an earlier query behind.
    QTest::newRow("no such customer") << "不存在" << "没有查到任何信息!请检查输入的客户名称是否有效." << 1;
    // Quote-and-condition text is matched as part of a name, so it finds nothing rather than every
    // row.
    QTest::newRow("quote in the name") << "华' or '1'='1" << "没有查到任何信息!请检查输入的客户名称是否有效." << 1;
}

void TestComplaints::queryWithoutResultEmptiesTheGrid()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, rowsAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A first query fills the grid, so the test can see what the second query leaves of it.
    QVERIFY(addComplaint(QStringLiteral("华联超市"), QStringLiteral("甲"), QStringLiteral("一")));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华联")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    QCOMPARE(q.grid->rowCount(), 2);

    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), typed));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(q.grid->rowCount(), rowsAfter);
    // The header row is kept in every case.
    QCOMPARE(q.grid->cellValue(0, 0).toString(), QStringLiteral("客户名称"));
    if (rowsAfter > 1)
        QCOMPARE(q.grid->cellValue(1, 0).toString(), QStringLiteral("华联超市"));
}

// Prints the queried list to a PDF and looks for the header titles and both complaints in its
// text, then checks that cancelling the printer choice prints and says nothing.
void TestComplaints::printList()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addComplaint(QStringLiteral("华联超市"), QStringLiteral("投诉者甲"), QStringLiteral("已经退款")));
    QVERIFY(addComplaint(QStringLiteral("华联二店"), QStringLiteral("投诉者乙"), QStringLiteral("正在处理")));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华联")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));

    const QString pdf = fx.path(QStringLiteral("complaints.pdf"));
    // The fixture answers the next print dialog by printing to this file.
    fx.dialogs().printNext(pdf);
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_打印")));
    // No prepared answer is left over, which shows that the print dialog was really shown and
    // answered.
    QCOMPARE(fx.dialogs().pendingAnswers(), 0);
    QVERIFY(QFile::exists(pdf));
    // Spaces are stripped so that the spacing the text extraction puts between characters or
    // columns does not break the contains() checks.
    const QString printed = pdfText(pdf).remove(QLatin1Char(' '));
    for (const char *expected : {"客户名称", "最后投诉日期", "华联超市", "投诉者甲", "已经退款", "华联二店", "正在处理"})
        QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);

    // Cancelling the printer choice prints nothing and says nothing.
    fx.dialogs().clear();
    // The next print dialog is cancelled.
    fx.dialogs().cancelPrintNext();
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_打印")));
    QCOMPARE(fx.dialogs().messages(), QStringList());
}

// A lookup that finds nothing must empty the complaint a previous lookup showed. Only the newly
// typed name is kept, so a save cannot store the old complaint under that name.
void TestComplaints::lookupWithoutMatchClearsShownComplaint()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addComplaint(QStringLiteral("红星运输"), QStringLiteral("甲"), QStringLiteral("处理中")));
    auto *w = openCustomerRecords(4);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("红星")));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_投诉人")), QStringLiteral("甲"));
    // The next name finds nothing: the complaint shown before goes, so that
    // a save cannot store it under the new name.
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("蓝天")));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    // The miss is silent, as in lookup().
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), QStringLiteral("蓝天"));
    for (const char *name : {"编辑框_客户投诉_投诉人", "编辑框_客户投诉_投诉时间", "编辑框_客户投诉_联系电话",
                             "组合框_客户投诉_投诉类别", "组合框_客户投诉_投诉态度", "编辑框_客户投诉_投诉内容",
                             "组合框_客户投诉_紧急程度", "编辑框_客户投诉_处理结果", "组合框_客户投诉_客户满意程度",
                             "编辑框_客户投诉_投诉次数", "编辑框_客户投诉_最后投诉日期"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
}

// Nine names are seeded. 100% finds only 满100%客户, not the 1000 or 100元 names a wildcard would also
// match. A_B finds A_B公司 and a_b小店 (case ignored) but not AXB公司 or AB公司. C\D finds only C\D商行, so
// a backslash is not an escape either.
void TestComplaints::queryTakesPercentAndUnderscoreAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("100%") << "100%" << QStringList{"满100%客户"};
    QTest::newRow("A_B") << "A_B" << QStringList{"A_B公司", "a_b小店"};
    QTest::newRow("percent alone") << "%" << QStringList{"满100%客户"};
    QTest::newRow("underscore alone") << "_" << QStringList{"A_B公司", "a_b小店"};
    QTest::newRow("backslash") << "C\\D" << QStringList{"C\\D商行"};
}

void TestComplaints::queryTakesPercentAndUnderscoreAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Names that only look alike when "%" and "_" stand for any text.
    for (const char *name : {"满1000客户", "满100%客户", "满100元客户", "AXB公司", "A_B公司", "AB公司", "a_b小店",
                             "C\\D商行", "CD商行"})
        QVERIFY(addComplaint(QString::fromUtf8(name), QStringLiteral("甲"), QStringLiteral("一")));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    // queryNames gives the names in grid order, and that order must match the seed order.
    QCOMPARE(queryNames(q, typed), found);
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestComplaints::printAfterEmptyQueryShowsNoEarlierRows_data()
{
    // When set, the table is renamed before the second query, so that query fails instead of
    // finding nothing.
    QTest::addColumn<bool>("queryFails");   // the second query cannot be run at all
    QTest::newRow("nothing found") << false;
    QTest::newRow("the query fails") << true;
}

void TestComplaints::printAfterEmptyQueryShowsNoEarlierRows()
{
    QFETCH(bool, queryFails);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addComplaint(QStringLiteral("华联超市"), QStringLiteral("投诉者甲"), QStringLiteral("已经退款")));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QCOMPARE(queryNames(q, QStringLiteral("华联")), QStringList{QStringLiteral("华联超市")});
    if (queryFails)
        QVERIFY(execute(kFile, QStringLiteral("alter table 客户投诉 rename to 客户投诉_别处")));
    // In the failing case the name that matched before is typed again, so an emptied grid can only
    // come from the failure and not from the name.
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), queryFails ? QStringLiteral("华联") : QStringLiteral("百货")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    // Either way the user is told, and only the header row is left.
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QCOMPARE(q.grid->rowCount(), 1);
    QCOMPARE(q.grid->cellValue(0, 0).toString(), QStringLiteral("客户名称"));

    const QString pdf = fx.path(QStringLiteral("empty.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_打印")));
    QVERIFY(QFile::exists(pdf));
    const QString printed = pdfText(pdf).remove(QLatin1Char(' '));
    // The printed list still has its header titles, but none of the values from the first query.
    QVERIFY2(printed.contains(QStringLiteral("客户名称")), qPrintable(printed));
    for (const char *earlier : {"华联超市", "投诉者甲", "已经退款"})
        QVERIFY2(!printed.contains(QString::fromUtf8(earlier)), earlier);
}

// None of the four choice combos accepts free text. An editable one must refuse the type helper,
// and raw Latin key presses must neither enter text nor select an item; the combo starts empty on
// a freshly opened page and must stay empty.
void TestComplaints::fixedChoicesCannotBeTyped()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(4);
    for (const char *name : {"组合框_客户投诉_投诉类别", "组合框_客户投诉_投诉态度", "组合框_客户投诉_紧急程度",
                             "组合框_客户投诉_客户满意程度"}) {
        auto *combo = find<QComboBox>(w, QString::fromUtf8(name));
        QVERIFY2(combo, name);
        if (combo->isEditable())
            QVERIFY2(!type(w, QString::fromUtf8(name), QStringLiteral("自填")), name);
        // Keys go to the combo's line edit when it has one and to the combo itself otherwise.
        QTest::keyClicks(combo->lineEdit() ? static_cast<QWidget *>(combo->lineEdit()) : combo,
                         QStringLiteral("other-2.9"));
        QVERIFY2(combo->currentText().isEmpty(), name);
    }
}

// stopAt is the done value at which the callback returns false; rowsGiven is how many rows the
// store hands back.
void TestComplaints::queryWalkReportsProgress_data()
{
    QTest::addColumn<int>("stopAt");     // the step at which the walk is stopped; -1: never
    QTest::addColumn<int>("rowsGiven");
    QTest::newRow("whole walk") << -1 << 3;   // of the four records walked
    QTest::newRow("stopped at the start") << 0 << 0;
    QTest::newRow("stopped halfway") << 2 << 0;
}

// The walk of the query tells how far it is, and a walk stopped by the user
// gives back no row, as the order query does.
void TestComplaints::queryWalkReportsProgress()
{
    QFETCH(int, stopAt);
    QFETCH(int, rowsGiven);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addFourComplaints());
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QList<QPair<int, int>> told;
    platform::TextRows rows;
    // The store's query is called directly, with a callback that records each (done, total) report
    // and stops at stopAt. With stopAt 2, for example, it returns true at 0 and 1 and false at 2,
    // so three reports are recorded and no row is given.
    const bool ran = operations::queryComplaints(operations::marketingPair(q.grid), QStringLiteral("华"), &rows,
                                                 [&](int done, int total) {
                                                     told.append({done, total});
                                                     return done != stopAt;
                                                 });
    // The call still reports that it ran when it is stopped; stopping yields no rows rather than a
    // failure.
    QVERIFY(ran);
    QCOMPARE(rows.rowCount(), rowsGiven);
    // Ten columns even when no row is given.
    QCOMPARE(rows.columnCount(), 10);
    // Every complaint is walked and compared, the ones that do not match
    // included.
    const int steps = stopAt < 0 ? 4 : stopAt + 1;
    QCOMPARE(told.size(), steps);
    for (int i = 0; i < steps; ++i)
        QCOMPARE(told.at(i), qMakePair(i, 4));
    if (rowsGiven > 0)
        QCOMPARE(rows.cell(2, 0), QStringLiteral("华联超市分店"));
    // The store's query shows no message box.
    QCOMPARE(fx.dialogs().count(), 0);
}

// unter is seeded but never expected, because ü and u are different letters. The Kelvin sign
// lowercases to k, so k线 finds it. ⓐ and Ⓐ are a case pair. Texts such as 12 or 物流 have no letter
// with another case and are matched as typed.
void TestComplaints::queryIgnoresCaseOfEveryLetter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QStringList umlaut{QStringLiteral("ünter klein"), QStringLiteral("Ünter GmbH"), QStringLiteral("ÜNTER AG")};
    QTest::newRow("ü finds Ü") << QStringLiteral("ünter") << umlaut;
    QTest::newRow("Ü finds ü") << QStringLiteral("ÜNTER") << umlaut;
    QTest::newRow("Greek") << QStringLiteral("αθηνα") << QStringList{QStringLiteral("ΑΘΗΝΑ貿易")};
    QTest::newRow("Cyrillic") << QStringLiteral("МОСКВА") << QStringList{QStringLiteral("москва物流")};
    QTest::newRow("full-width letters") << QStringLiteral("ａｂｃ") << QStringList{QStringLiteral("ＡＢＣ商行")};
    QTest::newRow("ASCII") << QStringLiteral("huA") << QStringList{QStringLiteral("HUA联")};
    // Typed texts without a letter that has another case are looked for as
    // they are; a letter of another kind (circled, the Kelvin sign) still
    // has its case ignored.
    const QString kelvin = QStringLiteral("\u212A线12");
    QTest::newRow("Chinese only") << QStringLiteral("物流") << QStringList{QStringLiteral("москва物流")};
    QTest::newRow("digits only") << QStringLiteral("12") << QStringList{kelvin};
    QTest::newRow("circled letter") << QStringLiteral("ⓐ号") << QStringList{QStringLiteral("Ⓐ号")};
    QTest::newRow("Kelvin sign") << QStringLiteral("k线") << QStringList{kelvin};
}

// The query compares letters without case as the entry page's lookup does,
// every letter alike.
void TestComplaints::queryIgnoresCaseOfEveryLetter()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The seed order decides which name the entry page's lookup shows first.
    for (const char *name : {"ünter klein", "Ünter GmbH", "ΑΘΗΝΑ貿易", "москва物流", "ÜNTER AG", "ＡＢＣ商行",
                             "HUA联", "unter", "\u212A线12", "Ⓐ号"})
        QVERIFY(addComplaint(QString::fromUtf8(name), QStringLiteral("甲"), QStringLiteral("一")));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    // The query must list exactly the expected names, in seed order.
    QCOMPARE(queryNames(q, typed), found);
    QCOMPARE(fx.dialogs().count(), 0);

    // The entry page's lookup finds the first of them.
    auto *w = openCustomerRecords(4);
    QVERIFY(w);
    QVERIFY(type(w, QStringLiteral("编辑框_客户投诉_客户名称"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_客户投诉_客户名称")));
    // The lookup shows the first match in seed order, so for ÜNTER it is ünter klein.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户投诉_客户名称")), found.first());
}

// A list of thousands of complaints prints whole, on many pages.
void TestComplaints::printLongList()
{
    // Thousands of rows test that printing spreads the list over many pages without dropping its
    // end.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Big enough to need many pages.
    constexpr int kCount = 2500;
    // A recursive CTE counts k from 1 to the bound value, giving 华联1号店 through 华联2500号店; only
    // three columns are filled.
    QVERIFY(execute(kFile, QStringLiteral("insert into 客户投诉 (客户名称, 投诉人, 处理结果) "
                                          "with recursive n(k) as (select 1 union all select k + 1 from n "
                                          "where k < ?) select '华联' || k || '号店', '甲', '一' from n"),
                    {kCount}));
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华联")));
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_查询")));
    // 2500 matches plus the header row make 2501.
    QCOMPARE(q.grid->rowCount(), kCount + 1);

    const QString pdf = fx.path(QStringLiteral("long.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(q.window, QStringLiteral("按钮_客户投诉查询_打印")));
    // No message, so printing the long list raised no error.
    QCOMPARE(fx.dialogs().messages(), QStringList());
    const QString printed = pdfText(pdf).remove(QLatin1Char(' '));
    // Both the first and the last name must be in the text, so the list printed whole.
    QVERIFY(printed.contains(QStringLiteral("华联1号店")));
    QVERIFY(printed.contains(QStringLiteral("华联%1号店").arg(kCount)));
}

// Every pairing of the work (query or print) with a close by the window manager or by a close()
// call.
void TestComplaints::closeDuringWorkCancelsIt_data()
{
    QTest::addColumn<bool>("printing");
    QTest::addColumn<CloseDuringWork::How>("how");
    QTest::newRow("query, window manager") << false << CloseDuringWork::ByWindowManager;
    QTest::newRow("query, close()") << false << CloseDuringWork::ByCall;
    QTest::newRow("print, window manager") << true << CloseDuringWork::ByWindowManager;
    QTest::newRow("print, close()") << true << CloseDuringWork::ByCall;
}

// The query window closed in the middle of its query or of the print of its
// list: it stays while the work reads its rows, the work stops as if
// cancelled (no rows shown, no part of a print left), and then the window
// goes and the main window takes input again.
void TestComplaints::closeDuringWorkCancelsIt()
{
    // Closes the query window while it is querying or printing and checks that the work was
    // cancelled and the window went afterwards.
    QFETCH(bool, printing);
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addFourComplaints());
    QueryWindow q = openQuery();
    QVERIFY(q.grid);
    // For the print case a query runs first, so there are three rows to print; for the query case
    // the name is only typed.
    if (printing)
        QCOMPARE(queryNames(q, QStringLiteral("华")).size(), 3);
    else
        QVERIFY(type(q.window, QStringLiteral("编辑框_客户投诉查询_客户名称"), QStringLiteral("华")));
    const QString pdf = fx.path(QStringLiteral("closed.pdf"));
    if (printing)
        fx.dialogs().printNext(pdf);
    {
        // The closer lives in this block only; the checks after the block concern what happens
        // once the click's work has ended.
        CloseDuringWork closer(q.window, how);
        QVERIFY(click(q.window, printing ? QStringLiteral("按钮_客户投诉查询_打印")
                                         : QStringLiteral("按钮_客户投诉查询_查询")));
        // The close was requested during the click's work.
        QVERIFY(closer.asked());
        // The window must still exist and be visible right after the click returns; it is
        // destroyed only later.
        QVERIFY(q.window && q.window->isVisible());
        if (!printing)
            QCOMPARE(q.grid->rowCount(), 1);
    }
    // A cancelled print leaves no file behind.
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(fx.dialogs().messages(), QStringList());
    // Polls until the window has been destroyed.
    QTRY_VERIFY(!q.window);
    // Once the window is gone, the main window takes input again.
    QVERIFY(q.main->isEnabled());
}

// Creates the application object and runs every test slot; the moc include is needed because the
// test class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestComplaints)
#include "tst_complaints.moc"
