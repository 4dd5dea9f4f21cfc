// The shipping-list entry page: opening, the day's goods from the warehouse
// exits, rows typed by hand and filled from the orders, row operations,
// totals and printing.
#include "tst_shippinglistsupport.h"

#include "operations/shippinglists/shippinglistentrypage.h"
#include "platform/convert.h"
#include "platform/tablecontrol.h"
#include "platform/tableprinter.h"
#include "documentreaders.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using namespace testsupport;
using namespace shippinglisttest;
using appshell::MainWindow;
using operations::ShippingListEntryPage;

namespace {

// The page's own counter of the sheet's last row; the tests compare it with the table's row count
// to check the two move together.
int rowCount()
{
    return appshell::state().ShippingListRowCount;
}

// Presses a key in the table as the user does with the cell cursor in it.
void pressKey(platform::TableControl *table, Qt::Key key)
{
    // The key goes to the table's QTableView, the widget that takes keyboard input, not to the
    // TableControl.
    QTest::keyClick(table->view(), key);
}

} // namespace

class TestShippingListEntry : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingShowsFreshSheet();
    void reopeningAfterReturnKeepsCounterAndSheetInStep();
    void loadTodaysOutgoingGoods_data();
    void loadTodaysOutgoingGoods();
    void loadingTwiceGivesRowsOnce();
    void closeDuringTheFillWaitsForIt_data();
    void closeDuringTheFillWaitsForIt();
    void handTypedNumbersAreFilledFromRecentOrders_data();
    void handTypedNumbersAreFilledFromRecentOrders();
    void handRowsShareNoGoods();
    void buttonRowsAreNotHandAdded();
    void enterEndingACellEditAddsNoRow();
    void printedHeaderFollowsTheEdits_data();
    void printedHeaderFollowsTheEdits();
    void driverFeeShownWhole_data();
    void driverFeeShownWhole();
    void totals_data();
    void totals();
    void deleteRow_data();
    void deleteRow();
    void printAndPreview();
};

// Each test function builds its own ProgramFolderFixture on its stack; the shared cleanup runs
// after each one.
void TestShippingListEntry::cleanup()
{
    shippinglisttest::cleanup();
}

void TestShippingListEntry::openingShowsFreshSheet()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);

    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page发货清单录入));
    // Status part 7 names the page while it is open; returning sets it back to "等待操作...".
    QCOMPARE(main->statusPartText(7), QStringLiteral("发货清单录入..."));
    QVERIFY(!main->topMenu(0)->menuAction()->isEnabled());
    // On a fresh program folder the first list number is FH2600000.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")), QStringLiteral("FH2600000"));
    // Today's date, the hour and "点".
    const QString date = text(page, QStringLiteral("编辑框_发货清单_制单日期"));
    // The date text begins with today's date as dateToText writes it, ends with 日, one or two
    // digits and 点, and must parse back with textToDateTime.
    QVERIFY2(date.startsWith(platform::dateToText(platform::today())), qPrintable(date));
    QVERIFY2(QRegularExpression(QStringLiteral("日\\d{1,2}点$")).match(date).hasMatch(), qPrintable(date));
    QVERIFY(platform::textToDateTime(date).isValid());

    platform::TableControl *table = page->table();
    QCOMPARE(table->objectName(), QStringLiteral("表格_发货清单录入"));
    QCOMPARE(table->dataSourceName(), QStringLiteral("数据源_发货清单录入"));
    // A fresh sheet has the template's three header rows; list rows start at row 4.
    QCOMPARE(table->rowCount(), 3);
    // Column 27 is the last column the tests read, holding the settlement.
    QVERIFY(table->columnCount() >= 27);
    QCOMPARE(rowCount(), 3);
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestShippingListEntry::reopeningAfterReturnKeepsCounterAndSheetInStep()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // One added row is dropped by returning, so reopening must not leave the counter at 4 while
    // the sheet is back to 3 rows.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_返回主界面")));
    QCOMPARE(main->functionTabs()->currentIndex(), 0);
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作..."));

    page = openEntryPage(main);
    QVERIFY(page);
    // The template comes back with its header rows only, and the counter
    // names its last row: a row added now is row 4.
    QCOMPARE(page->table()->rowCount(), 3);
    QCOMPARE(rowCount(), 3);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    QCOMPARE(page->table()->rowCount(), 4);
    QCOMPARE(rowCount(), 4);
    // The newly added row 4 gets the list-row look: a merge starting at column 5 and format 47 in
    // column 27, as the loaded rows get.
    QVERIFY(page->table()->dataSource()->sheet().mergeAt(4, 5).has_value());
    QCOMPARE(page->table()->dataSource()->cellFormat(4, 27), 47);
}

void TestShippingListEntry::loadTodaysOutgoingGoods_data()
{
    QTest::addColumn<bool>("withGoods");
    QTest::newRow("empty 出库临时表") << false;
    QTest::newRow("three rows") << true;
}

void TestShippingListEntry::loadTodaysOutgoingGoods()
{
    QFETCH(bool, withGoods);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    if (withGoods) {
        // Arguments after the goods are pieces shipped, pieces held back, weight and volume, as
        // columns 3, 4, 7 and 9 show them; YW2600009 gets no order.
        QVERIFY(addOutgoing(QStringLiteral("YW2600001"), QStringLiteral("电视机"), 5, 1, 30, 2));
        QVERIFY(addOutgoing(QStringLiteral("YW2600002"), QStringLiteral("冰箱"), 7, 0, 12, 3));
        QVERIFY(addOutgoing(QStringLiteral("YW2600009"), QStringLiteral("空调"), 1, 0, 8, 1));
        Order first;
        first.number = QStringLiteral("YW2600001");
        first.consignee = QStringLiteral("旧收货人");
        QVERIFY(addOrder(first));
        Order second;
        second.number = QStringLiteral("YW2600002");
        second.consignee = QStringLiteral("王五");
        second.cashOnDelivery = QStringLiteral("是");
        second.cashAmount = QStringLiteral("500");
        second.settlement = QStringLiteral("到付");
        QVERIFY(addOrder(second));
        // A later order of the same number overwrites the earlier one.
        first.consignee = QStringLiteral("新收货人");
        // The same order is stored a second time with another consignee; row 4 must show 新收货人, the
        // later one.
        QVERIFY(addOrder(first));
    }
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), QStringLiteral("300")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_车牌号"), QStringLiteral("吉A12345")));
    // The header edits typed before loading go into header row 2: list number in column 2, driver
    // in 5, fee in 11, plate in 14, date in 19.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));

    platform::TableControl *t = page->table();
    QVERIFY(t->isBound());
    QCOMPARE(t->cellText(2, 2), QStringLiteral("FH2600000"));
    QCOMPARE(t->cellText(2, 5), QStringLiteral("赵六"));
    QCOMPARE(t->cellText(2, 11), QStringLiteral("300"));
    QCOMPARE(t->cellText(2, 14), QStringLiteral("吉A12345"));
    QCOMPARE(t->cellText(2, 19), text(page, QStringLiteral("编辑框_发货清单_制单日期")));
    QCOMPARE(fx.dialogs().count(), 0);
    // An empty 出库临时表 adds no list row and shows no message; only the header is written.
    if (!withGoods) {
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(rowCount(), 3);
        return;
    }
    // Three goods give rows 4 to 6, in the order they were booked out.
    QCOMPARE(t->rowCount(), 6);
    QCOMPARE(rowCount(), 6);
    // Column 20 holds two phone numbers joined by "\r\n"; column 25 is empty for an order with no
    // cash amount.
    const QStringList row4 = {t->cellText(4, 1), t->cellText(4, 2), t->cellText(4, 3), t->cellText(4, 4),
                              t->cellText(4, 7), t->cellText(4, 9), t->cellText(4, 10), t->cellText(4, 12),
                              t->cellText(4, 15), t->cellText(4, 20), t->cellText(4, 25), t->cellText(4, 27)};
    QCOMPARE(row4, (QStringList{"YW2600001", "电视机", "5", "1", "30", "2", "新收货人", "北方商贸",
                                "长春市人民大街1号", "0431123456\r\n13900000000", "", "月结"}));
    QCOMPARE(t->cellText(5, 10), QStringLiteral("王五"));
    QCOMPARE(t->cellText(5, 25), QStringLiteral("500"));
    QCOMPARE(t->cellText(5, 27), QStringLiteral("到付"));
    // No order of that number: the consignee cells stay empty.
    QCOMPARE(t->cellText(6, 1), QStringLiteral("YW2600009"));
    QCOMPARE(t->cellText(6, 3), QStringLiteral("1"));
    QCOMPARE(t->cellText(6, 10), QString());
    QCOMPARE(t->cellText(6, 27), QString());
    // Every list row has the list-row look.
    for (int row = 4; row <= 6; ++row) {
        QCOMPARE(t->dataSource()->rowHeight(row), 100);
        QCOMPARE(t->dataSource()->cellFormat(row, 1), 47);
        QVERIFY(t->dataSource()->sheet().mergeAt(row, 20).has_value());
        QCOMPARE(t->dataSource()->sheet().mergeAt(row, 20)->cols, 5);
    }
}

void TestShippingListEntry::loadingTwiceGivesRowsOnce()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600001"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addOutgoing(QStringLiteral("YW2600002"), QStringLiteral("冰箱"), 7, 0, 12, 3));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // The empty row added here is replaced by the load, and the second load replaces the first: 3
    // header rows plus 2 goods rows give 5.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QCOMPARE(page->table()->rowCount(), 5);
    QCOMPARE(rowCount(), 5);
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("YW2600001"));
    QCOMPARE(page->table()->cellText(5, 1), QStringLiteral("YW2600002"));
}

void TestShippingListEntry::closeDuringTheFillWaitsForIt_data()
{
    CloseDuringWork::addHowRows();
}

// The main window closed in the middle of the fill from the day's goods:
// the fill runs to its end (a list stopped halfway would only look whole),
// and only then does the main window's own close ask whether to end.
void TestShippingListEntry::closeDuringTheFillWaitsForIt()
{
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Twenty goods numbered through arg(i, 5, 10, '0'): i = 7 gives "YW2600007", i = 20 gives
    // "YW2600020".
    for (int i = 1; i <= 20; ++i)
        QVERIFY(addOutgoing(QStringLiteral("YW26%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("电视机"), i, 0, 30, 2));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // The close question asked after the fill is answered No, which is why the main window is
    // still visible at the end.
    fx.dialogs().answerNext(platform::Answer::No);
    {
        // While the closer is in scope the close happens during the click; by the time the click
        // returns all 20 rows are there and no message has shown yet.
        CloseDuringWork closer(main, how);
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
        QVERIFY(closer.asked());
        QCOMPARE(rowCount(), 3 + 20);
        QCOMPARE(page->table()->cellText(3 + 20, 1), QStringLiteral("YW2600020"));
        QVERIFY(fx.dialogs().messages().isEmpty());
    }
    // QTRY_COMPARE polls with event processing, since the quit question comes after the fill has
    // ended and the closer's scope is left.
    QTRY_COMPARE(fx.dialogs().messages(),
                 QStringList{QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？")});
    QVERIFY(main->isVisible());
}

void TestShippingListEntry::handTypedNumbersAreFilledFromRecentOrders_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("issuedDaysAgo");
    QTest::addColumn<int>("issuedMinutesIntoDay");
    QTest::addColumn<bool>("found");
    // Goods waiting in 出库临时表 ("order|件数|截留件数|重量|体积"; a "+"
    // before it: booked out after the list was loaded from the warehouse,
    // which happens only when loaded is true), and what the row shows in
    // columns 3, 4, 7 and 9.
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("nothingWaiting");
    // Two waiting entries of 1 piece, 1 held back, weight 40 and volume 1 add up to 2, 2, 80 and
    // 2.
    const QStringList twoWaiting = {"YW2600005|1|1|40|1", "YW2600005|1|1|40|1"};
    // What the row shows when nothing is filled: only the "1" the test types into column 4.
    const QStringList asTyped = {"", "1", "", ""};
    // Issued three days back at 00:01 is found, four days back at 23:00 is not; the later time of
    // the two is refused, so the limit goes by calendar day.
    QTest::newRow("just after midnight three days ago")
        << "YW2600005" << 3 << 1 << true << twoWaiting << false << QStringList{"2", "2", "80", "2"} << false;
    QTest::newRow("today") << "YW2600005" << 0 << 0 << true << twoWaiting << false
                           << QStringList{"2", "2", "80", "2"} << false;
    QTest::newRow("four days ago") << "YW2600005" << 4 << 23 * 60 << false << twoWaiting << false << asTyped
                                   << false;
    QTest::newRow("blanks around the number") << "  YW2600005 " << 1 << 0 << true << twoWaiting << false
                                              << QStringList{"2", "2", "80", "2"} << false;
    QTest::newRow("another number") << "YW2600006" << 1 << 0 << false << twoWaiting << false << asTyped << false;
    // A single entry shows its own numbers: 5 shipped and 2 held back.
    QTest::newRow("waiting with pieces held back")
        << "YW2600005" << 0 << 0 << true << QStringList{"YW2600005|5|2|60|2"} << false
        << QStringList{"5", "2", "60", "2"} << false;
    QTest::newRow("goods of other orders not counted")
        << "YW2600005" << 0 << 0 << true << QStringList{"YW2600005|3|1|30|1", "YW2600006|9|9|9|9"} << false
        << QStringList{"3", "1", "30", "1"} << false;
    // Goods shipped on an earlier list have left 出库临时表; goods loaded on
    // this list are there already.
    QTest::newRow("nothing waiting") << "YW2600005" << 0 << 0 << true << QStringList{} << false << asTyped
                                     << true;
    // The first entry was on the list when it was loaded; only the "+" entry booked out afterwards
    // is shown: 1, 1, 10, 1.
    QTest::newRow("some of its goods already on the list")
        << "YW2600005" << 0 << 0 << true << QStringList{"YW2600005|4|0|40|1", "+YW2600005|1|1|10|1"} << true
        << QStringList{"1", "1", "10", "1"} << false;
    // Both entries were loaded onto the list, so nothing is left for the hand row and the message
    // appears.
    QTest::newRow("all of its goods already on the list")
        << "YW2600005" << 0 << 0 << true << QStringList{"YW2600005|4|0|40|1", "YW2600005|3|0|40|1"} << true
        << asTyped << true;
}

void TestShippingListEntry::handTypedNumbersAreFilledFromRecentOrders()
{
    QFETCH(QString, typed);
    QFETCH(int, issuedDaysAgo);
    QFETCH(int, issuedMinutesIntoDay);
    QFETCH(bool, found);
    QFETCH(QStringList, waiting);
    QFETCH(bool, loaded);
    QFETCH(QStringList, shown);
    QFETCH(bool, nothingWaiting);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Order o;
    o.number = QStringLiteral("YW2600005");
    o.goods = QStringLiteral("洗衣机");
    o.pieces = 7;
    o.weight = 80;
    o.volume = 2;
    // Issue time is the start of the day issuedDaysAgo back plus the given minutes, e.g. 3 and 1
    // give 00:01 three days ago.
    o.issued = QDate::currentDate().addDays(-issuedDaysAgo).startOfDay().addSecs(issuedMinutesIntoDay * 60);
    QVERIFY(addOrder(o));
    // Drops a leading "+" and splits the rest at "|": "YW2600005|5|2|60|2" books 5 pieces, 2 held
    // back, weight 60, volume 2.
    const auto bookOut = [](const QString &goods) {
        const QStringList v = goods.mid(goods.startsWith('+') ? 1 : 0).split('|');
        return addOutgoing(v.at(0), QStringLiteral("洗衣机"), v.at(1).toInt(), v.at(2).toInt(), v.at(3).toInt(),
                           v.at(4).toInt());
    };
    // Entries without "+" are booked out before the page opens, the "+" ones only after the
    // optional load.
    for (const QString &goods : waiting)
        if (!goods.startsWith('+'))
            QVERIFY(bookOut(goods));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    if (loaded)
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    for (const QString &goods : waiting)
        if (goods.startsWith('+'))
            QVERIFY(bookOut(goods));
    // The row the Enter key will add: one past the current last row.
    const int row = rowCount() + 1;

    // Enter in the table adds a row for a number typed by hand.
    t->setCurrentCell(rowCount(), 1);
    pressKey(t, Qt::Key_Return);
    QCOMPARE(t->rowCount(), row);
    QCOMPARE(rowCount(), row);
    QCOMPARE(appshell::state().HandAddedRowCount, 1);
    QCOMPARE(t->currentRow(), row);
    t->setCellText(row, 1, typed);
    t->setCellText(row, 4, QStringLiteral("1"));
    // The hand-add button fills the last hand-added row from the number typed into its column 1.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_手动添加行")));

    // The number is kept without the blanks around it.
    QCOMPARE(t->cellText(row, 1), typed.trimmed());
    // Shipped, held back, weight and volume: those of the order's goods
    // still waiting and not on the list yet; a row without an order, or
    // without such goods, stays as typed.
    QCOMPARE((QStringList{t->cellText(row, 3), t->cellText(row, 4), t->cellText(row, 7), t->cellText(row, 9)}),
             shown);
    // Goods name, consignee, the phones in column 20 and the settlement come from the order only
    // when goods were waiting for it.
    if (found && !nothingWaiting) {
        const QStringList cells = {t->cellText(row, 2), t->cellText(row, 10), t->cellText(row, 20),
                                   t->cellText(row, 27)};
        QCOMPARE(cells, (QStringList{"洗衣机", "李四", "0431123456\r\n13900000000", "月结"}));
    } else {
        QCOMPARE(t->cellText(row, 2), QString());
        QCOMPARE(t->cellText(row, 10), QString());
    }
    QCOMPARE(fx.dialogs().messages(),
             nothingWaiting ? QStringList{QStringLiteral("业务单号 YW2600005 没有等待发货的货物(货物还没有出库, "
                                                         "或已在发货清单上), 没有为其添加数据.")}
                            : QStringList{});
    // After the fill the main window's record set is closed and its connection dropped.
    QVERIFY(!main->记录集_主界面.isOpen());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestShippingListEntry::handRowsShareNoGoods()
{
    // The case of the order of 12 pieces: 7 shipped on an earlier list, 4
    // loaded on this one, 1 booked out since. A hand row of the order shows
    // that 1 piece; a second hand row of it finds nothing left, and filling
    // again gives the first row the same goods, not more.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Order o;
    o.number = QStringLiteral("YW2600101");
    o.pieces = 12;
    QVERIFY(addOrder(o));
    QVERIFY(addOutgoing(o.number, QStringLiteral("电视机"), 7, 0, 70, 7));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // Loading and saving the first 7 pieces ships them on the first list; the dialog log is
    // cleared so the checks below see only new messages.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    fx.dialogs().clear();

    // 4 pieces are loaded onto this list, then 1 piece with 1 held back is booked out after the
    // load and is all a hand row can take.
    QVERIFY(addOutgoing(o.number, QStringLiteral("电视机"), 4, 0, 40, 4));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(addOutgoing(o.number, QStringLiteral("电视机"), 1, 1, 10, 1));
    platform::TableControl *t = page->table();
    QCOMPARE(typeHandRow(page, o.number), 5);
    QCOMPARE((QStringList{t->cellText(5, 3), t->cellText(5, 4)}), (QStringList{"1", "1"}));
    QCOMPARE(fx.dialogs().count(), 0);

    // The second hand row finds nothing left: row 5 keeps its 1 and 1, row 6 stays empty and the
    // message names the order.
    QCOMPARE(typeHandRow(page, o.number), 6);
    QCOMPARE((QStringList{t->cellText(5, 3), t->cellText(5, 4)}), (QStringList{"1", "1"}));
    QCOMPARE(t->cellText(6, 3), QString());
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("业务单号 YW2600101 没有等待发货的货物(货物还没有出库, 或已在发货清单上), "
                                        "没有为其添加数据.")});
    // The list stores what waited: 4 + 1 pieces, and nothing waits after.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
    // The second saved list in 发货清单 of ywzhxx.mdb holds the loaded 4 plus the hand row's 1.
    const QList<QVariantMap> lists = rows(QStringLiteral("ywzhxx.mdb"), QStringLiteral("发货清单"));
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists.at(1).value(QStringLiteral("实发件数")).toString(), QStringLiteral("5"));
    QCOMPARE(lists.at(1).value(QStringLiteral("截留件数")).toString(), QStringLiteral("1"));
    QCOMPARE(rows(QStringLiteral("main.mdb"), QStringLiteral("出库临时表")).size(), 0);
}

void TestShippingListEntry::buttonRowsAreNotHandAdded()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Order o;
    o.number = QStringLiteral("YW2600005");
    QVERIFY(addOrder(o));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    // Enter on row 3 adds row 4 as a hand-added row; the number typed into it comes before the add
    // button adds row 5.
    t->setCurrentCell(3, 1);
    pressKey(t, Qt::Key_Enter);
    t->setCellText(4, 1, QStringLiteral("YW2600005"));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    // Rows added with the button leave the hand-added count at 1.
    QCOMPARE(appshell::state().HandAddedRowCount, 1);
    QCOMPARE(rowCount(), 5);
    // The last hand-added count of rows is row 5, which holds no number.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_手动添加行")));
    // Neither row is filled: row 4 holds the number but is not the row the hand-add button fills.
    QCOMPARE(t->cellText(4, 2), QString());
    QCOMPARE(t->cellText(5, 2), QString());
    // Other keys add nothing.
    pressKey(t, Qt::Key_F5);
    QCOMPARE(rowCount(), 5);
}

void TestShippingListEntry::enterEndingACellEditAddsNoRow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    t->setCurrentCell(3, 1);
    pressKey(t, Qt::Key_Return);
    QCOMPARE(rowCount(), 4);

    // The user types the number into the new row and ends with Enter: the
    // number is stored, no row is added.
    const QModelIndex cell = t->view()->model()->index(3, 0);
    t->view()->setCurrentIndex(cell);
    t->view()->edit(cell);
    QWidget *editor = t->view()->indexWidget(cell);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("YW2600005"));
    // Return ending the editor commits the number to the cell and is not taken as the Enter that
    // adds a row.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(t->cellText(4, 1), QStringLiteral("YW2600005"));
    QCOMPARE(rowCount(), 4);
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(appshell::state().HandAddedRowCount, 1);

    // Enter outside an edit still adds a row, also right after one.
    QTest::qWait(1);
    pressKey(t, Qt::Key_Return);
    QCOMPARE(rowCount(), 5);
    QCOMPARE(appshell::state().HandAddedRowCount, 2);
}

void TestShippingListEntry::printedHeaderFollowsTheEdits_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::newRow("list loaded from the warehouse") << true;
    QTest::newRow("list built by hand") << false;
}

void TestShippingListEntry::printedHeaderFollowsTheEdits()
{
    QFETCH(bool, loaded);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600001"), QStringLiteral("电视机"), 5, 1, 30, 2));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    // Either path leaves a list row 4 holding YW2600001 before the header edits change.
    if (loaded) {
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    } else {
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
        t->setCellText(4, 1, QStringLiteral("YW2600001"));
    }
    // The driver and the fee change after the list was built.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("钱七")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), QStringLiteral("456")));

    // Sends the next print dialog to a PDF, clicks print and reads the PDF back through pdftotext;
    // a failed click gives empty text, so the checks below then fail.
    const auto printed = [&](const QString &name) {
        const QString pdf = fx.path(name);
        fx.dialogs().printNext(pdf);
        if (!click(page, QStringLiteral("按钮_发货清单_打印")))
            return QString();
        QProcess p;
        p.start(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString first = printed(QStringLiteral("first.pdf"));
    QVERIFY2(first.contains(QStringLiteral("钱七")), qPrintable(first));
    QVERIFY2(!first.contains(QStringLiteral("赵六")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("456")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("FH2600000")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("YW2600001")), qPrintable(first));
    // Printing writes the current edits into header row 2 first, so the cells hold 钱七 and 456, not
    // the values the list was built with.
    QCOMPARE(t->cellText(2, 5), QStringLiteral("钱七"));
    QCOMPARE(t->cellText(2, 11), QStringLiteral("456"));
    QCOMPARE(t->cellText(2, 19), text(page, QStringLiteral("编辑框_发货清单_制单日期")));

    // The preview shows the header as the edits hold it as well.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_车牌号"), QStringLiteral("吉B54321")));
    // Preview also rewrites the header: the new plate is in column 14 afterwards.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_打印预览")));
    QCOMPARE(t->cellText(2, 14), QStringLiteral("吉B54321"));
}

void TestShippingListEntry::driverFeeShownWhole_data()
{
    QTest::addColumn<QString>("fee");
    // Seven digits, plain and with comma grouping; the cell must hold the text as typed.
    QTest::newRow("seven digits") << QStringLiteral("1234567");
    QTest::newRow("seven digits grouped") << QStringLiteral("9,999,999");
}

// The driver's fee in the list's header shows whole in the table on the
// page and on the printed list.
void TestShippingListEntry::driverFeeShownWhole()
{
    QFETCH(QString, fee);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), fee));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QCOMPARE(t->cellText(2, 11), fee);

    // On the page: the cell is as wide as the table's cell drawing needs
    // for the whole text (no "…").
    QTableView *view = t->view();
    // Model index (1, 10) is table cell (2, 11), the fee in header row 2.
    const QModelIndex index = view->model()->index(1, 10);
    QCOMPARE(index.data().toString(), fee);
    // The option is set up like the view's own drawing of that cell, so the delegate's size hint
    // is the width the whole text needs.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.rect = view->visualRect(index);
    const int needed = view->itemDelegate()->sizeHint(option, index).width();
    QVERIFY2(needed <= option.rect.width(),
             qPrintable(QStringLiteral("needs %1 px, the cell is %2 px").arg(needed).arg(option.rect.width())));

    // Printed: the list as the print button prints it, on a PDF printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fx.path(QStringLiteral("list.pdf")));
    platform::prepareSheetPrinter(printer, t->dataSource()->sheet(), QStringLiteral("发货清单打印"));
    const QList<platform::CellPosition> clipped = platform::clippedCells(printer, t->dataSource()->sheet());
    QVERIFY2(!clipped.contains(platform::CellPosition{2, 11}), "the fee is cut on the printed list");
    const QString pdf = fx.path(QStringLiteral("printed.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_打印")));
    const QString printed = pdfToText(pdf);
    QVERIFY2(printed.contains(fee), qPrintable(printed));
}

void TestShippingListEntry::totals_data()
{
    // Cell texts for rows 4 and 5 in columns 3, 4, 7 and 9, the order the four total boxes are
    // read in.
    QTest::addColumn<QStringList>("rowA");   // columns 3, 4, 7, 9
    QTest::addColumn<QStringList>("rowB");
    QTest::addColumn<QStringList>("totals");
    QTest::newRow("whole numbers") << QStringList{"5", "1", "30", "2"} << QStringList{"7", "0", "12", "3"}
                                   << QStringList{"12", "1", "42", "5"};
    // Totals are truncated after each addition: 2.5 gives 2, then 2 + 2.5 = 4.5 gives 4; "" and
    // "abc" count 0; "x" is 0, 0 + 1.9 gives 1; " 4 " is 4, 4 + 0.5 gives 4.
    QTest::newRow("truncated after each addition") << QStringList{"2.5", "", "x", " 4 "}
                                                   << QStringList{"2.5", "abc", "1.9", "0.5"}
                                                   << QStringList{"4", "0", "1", "4"};
}

void TestShippingListEntry::totals()
{
    QFETCH(QStringList, rowA);
    QFETCH(QStringList, rowB);
    QFETCH(QStringList, totals);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
    const int columns[] = {3, 4, 7, 9};
    for (int i = 0; i < 4; ++i) {
        page->table()->setCellText(4, columns[i], rowA.at(i));
        page->table()->setCellText(5, columns[i], rowB.at(i));
    }
    // Header rows never count.
    page->table()->setCellText(3, 3, QStringLiteral("100"));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_统计")));
    const QStringList shown = {text(page, QStringLiteral("编辑框_发货清单_总计件数")),
                               text(page, QStringLiteral("编辑框_发货清单_总计截留件数")),
                               text(page, QStringLiteral("编辑框_发货清单_总计重量")),
                               text(page, QStringLiteral("编辑框_发货清单_总计体积"))};
    QCOMPARE(shown, totals);
}

void TestShippingListEntry::deleteRow_data()
{
    QTest::addColumn<int>("cursorRow");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QStringList>("left");   // column 1 of the rows left
    // Rows A, B and C sit at 4, 5 and 6: cursor on 5 removes B, on 6 removes C, on header row 2 or
    // with no current cell nothing is removed.
    QTest::newRow("middle row, button") << 5 << false << QStringList{"A", "C"};
    QTest::newRow("last row, Delete key") << 6 << true << QStringList{"A", "B"};
    QTest::newRow("header row stays") << 2 << false << QStringList{"A", "B", "C"};
    QTest::newRow("no cursor") << 0 << false << QStringList{"A", "B", "C"};
}

void TestShippingListEntry::deleteRow()
{
    QFETCH(int, cursorRow);
    QFETCH(bool, byKey);
    QFETCH(QStringList, left);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    for (const QString &n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
        // After each add the counter names the new row, so each letter goes into the row just
        // added.
        t->setCellText(rowCount(), 1, n);
    }
    if (cursorRow > 0)
        t->setCurrentCell(cursorRow, 1);
    else
        t->view()->setCurrentIndex(QModelIndex());
    if (byKey)
        pressKey(t, Qt::Key_Delete);
    else
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));

    // Counter and table shrink together, and the header stays intact: row 1, column 1 still reads
    // 发货清单.
    QCOMPARE(rowCount(), 3 + int(left.size()));
    QCOMPARE(t->rowCount(), rowCount());
    QStringList shown;
    for (int row = 4; row <= rowCount(); ++row)
        shown << t->cellText(row, 1);
    QCOMPARE(shown, left);
    QCOMPARE(t->cellText(1, 1), QStringLiteral("发货清单"));
}

void TestShippingListEntry::printAndPreview()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600001"), QStringLiteral("电视机"), 5, 1, 30, 2));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));

    const QString pdf = fx.path(QStringLiteral("list.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_打印")));
    // Printing goes through the printer choice dialog titled 发货清单打印, which the fixture answers
    // with the PDF path.
    QCOMPARE(fx.dialogs().last()->kind, DialogKind::ChoosePrinter);
    QCOMPARE(fx.dialogs().last()->text, QStringLiteral("发货清单打印"));
    QVERIFY(QFileInfo::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
    // Waits up to 30 seconds for pdftotext to write the PDF's text to its standard output.
    QVERIFY(p.waitForFinished(30000));
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("YW2600001")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("赵六")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("电视机")), qPrintable(printed));

    QVERIFY(click(page, QStringLiteral("按钮_发货清单_打印预览")));
    QCOMPARE(fx.dialogs().last()->kind, DialogKind::Preview);
    QVERIFY(QFileInfo::exists(fx.dialogs().lastPreviewPdf()));
    // Print and preview raise no dialog beyond the ones the test expects.
    QCOMPARE(fx.dialogs().unexpected().size(), 0);
}

QTEST_MAIN(TestShippingListEntry)
#include "tst_shippinglistentry.moc"
