// Saving a shipping list: the 发货清单 row, the table file and its folder,
// the stage 已物流 of the listed orders, their goods taken out of
// 出库临时表, the next list number and the cleared page; a failed or refused
// save changes nothing.
#include "tst_shippinglistsupport.h"

#include "operations/shippinglists/shippinglistentrypage.h"
#include "platform/convert.h"
#include "platform/inifile.h"
#include "platform/tablecontrol.h"
#include "databaselock.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTableView>
#include <QtTest>

using namespace testsupport;
using namespace shippinglisttest;
using appshell::MainWindow;
using operations::ShippingListEntryPage;

namespace {

// Reads every row of 发货清单 in ywzhxx.mdb. Callers use the size as the number of lists stored. They
// read at(0), at(1) and last() as the lists in the order they were saved, so they rely on rows()
// returning rows in insertion order.
QList<QVariantMap> savedLists()
{
    return rows(QStringLiteral("ywzhxx.mdb"), QStringLiteral("发货清单"));
}

// Returns the 发货清单号 column of the first row of 累加单号值, the number the page proposes next. If the
// table has no row it returns an empty QString, so a comparison with "FH2600000" fails instead of
// reading past the end of the list.
QString storedListNumber()
{
    const QList<QVariantMap> r = rows(QStringLiteral("system.mdb"), QStringLiteral("累加单号值"));
    return r.isEmpty() ? QString() : r.first().value(QStringLiteral("发货清单号")).toString();
}

// Counts the goods rows still waiting in 出库临时表. The int cast narrows the qsizetype that size()
// returns, for QCOMPARE against int literals.
int outgoingCount()
{
    return int(rows(QStringLiteral("main.mdb"), QStringLiteral("出库临时表")).size());
}

// Rows 1 to 3 of a sheet are its header, so goods rows start at row 4. Row indices are 1-based up
// to rowCount() inclusive, and column 1 holds the order number. A sheet of 6 rows gives the three
// texts of rows 4, 5 and 6; a sheet of 3 rows gives an empty list.
QStringList sheetColumn1(const platform::TableData &sheet)
{
    QStringList texts;
    for (int row = 4; row <= sheet.rowCount(); ++row)
        texts << sheet.cellText(row, 1);
    return texts;
}

// Another desk on the same folder, with a connection of its own, saves a
// list as its page does: it loads the waiting goods, keeps those of the
// given orders and stores the list under the number.
bool otherDeskSavesList(const QString &number, const QStringList &orders)
{
    // The DbConnection and RecordSet here are separate from the page's, so this save reaches the
    // same data files by a second path, as another program would.
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    QList<operations::OutgoingGoodsSource> waiting;
    // Fills the waiting goods list from 出库临时表 as it is now, after the page under test has already
    // loaded its own copy.
    operations::loadOutgoingGoods(connection, recordSet, &waiting);
    operations::ShippingListForm form;
    form.number = number;
    form.dateText = QStringLiteral("2026年3月2日9点");
    // Keeps every waiting goods row whose order is named. An order with two goods rows adds both,
    // and its number then appears twice in orderNumbers.
    for (const operations::OutgoingGoodsSource &goods : waiting) {
        if (!orders.contains(goods.orderNumber))
            continue;
        form.goods << goods;
        form.orderNumbers << goods.orderNumber;
    }
    // The sheet has only the three header rows and no goods rows. Only the record, the stages and
    // the removal from 出库临时表 matter to the callers.
    platform::TableData sheet;
    sheet.setRowCount(3);
    sheet.setColumnCount(27);
    // Only the saved flag reaches the caller. A refused save returns false, and the caller's
    // QVERIFY stops the test there.
    return operations::saveShippingListRecord(connection, recordSet, form, sheet,
                                              operations::shippingListTableFolder())
        .saved;
}

// An order of today, YW2600011, its stage row and its goods waiting in
// 出库临时表 (5 pieces, 1 held back); an empty number when not stored.
Order waitingOrder()
{
    // The same order is used by several tests, whose expected refusal texts name YW2600011 and 电视机
    // with 5件.
    Order order;
    order.number = QStringLiteral("YW2600011");
    // Any failed step clears the number, so callers check isEmpty() before going on. The
    // addOutgoing arguments are pieces, held-back pieces, weight and volume: three such rows give
    // totals 15, 3, 90 and 6 in savesListOfThreeOrders.
    if (!addOrder(order) || !addStatus(order.number)
        || !addOutgoing(order.number, QStringLiteral("电视机"), 5, 1, 30, 2))
        order.number.clear();
    return order;
}

QStringList waitingOrders()
{
    // Lists one entry per waiting goods row, in table order. An order with two waiting rows
    // appears twice, which handRowOfASecondDesk expects in its "book" case.
    QStringList orders;
    for (const QVariantMap &row : rows(QStringLiteral("main.mdb"), QStringLiteral("出库临时表")))
        orders << row.value(QStringLiteral("业务单号")).toString();
    return orders;
}

int tableFileCount(const ProgramFolderFixture &fx)
{
    // Counts only files, not subfolders, and only in the default folder grd_fhqd. A list saved to
    // a folder named in program.ini is not counted here.
    return int(QDir(fx.path(QStringLiteral("grd_fhqd"))).entryList(QDir::Files).size());
}

QString goneGoodsMessage(const QStringList &lines)
{
    // Builds the exact refusal text the page shows: a fixed lead, one line per gone goods row
    // joined with '\n', and a fixed tail. Callers pass lines shaped like "业务单号 YW2600011  电视机
    // 5件", with two blanks between the parts.
    return QStringLiteral("保存失败!下列货物已不再等待发货(已保存在另一张发货清单上, 或已被改动), "
                          "本发货清单没有保存:\n")
        + lines.join(QLatin1Char('\n')) + QStringLiteral("\n请删去这些行, 或重新获取今日仓库出库清单后再保存.");
}

} // namespace

// A Qt Test class in which each private slot is a test function. A slot ending in _data supplies
// the rows for the test of the same name, and cleanup() runs after each test function, including
// after each data row.
class TestShippingListSave : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void savesListOfThreeOrders();
    void listWithoutRows();
    void storedValuesFromTheEdits_data();
    void storedValuesFromTheEdits();
    void tableFileFolder_data();
    void tableFileFolder();
    void secondListOfTheHourKeepsTheFirstFile();
    void storedFileNameIsNeverTakenAgain_data();
    void storedFileNameIsNeverTakenAgain();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void takenMeanwhile_data();
    void takenMeanwhile();
    void unusableDateTextIsRefused_data();
    void unusableDateTextIsRefused();
    void goodsNotOnTheListStayPending();
    void listReleasesExactlyItsOwnGoods_data();
    void listReleasesExactlyItsOwnGoods();
    void sheetAndRecordOfAListBuiltByHand();
    void goodsGoOnOneListOnly_data();
    void goodsGoOnOneListOnly();
    void handRowOfASecondDesk_data();
    void handRowOfASecondDesk();
    void saveWaitsForADeskHoldingTheGoods();
    void refusalsInRealMessageBoxes();
    void fillingKeepsALoadedRowOfAnOlderOrder();
    void listLongerThanATableFileHolds_data();
    void listLongerThanATableFileHolds();
};

void TestShippingListSave::cleanup()
{
    // Hands over to the shared cleanup of the shipping-list tests, so each case starts without
    // what the previous one left behind.
    shippinglisttest::cleanup();
}

void TestShippingListSave::savesListOfThreeOrders()
{
    // The fixture builds the program folder with its data files. isValid() is checked first so
    // that no step runs against a folder that was not built.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QStringList orders = {"YW2600011", "YW2600012", "YW2600013"};
    // Each goods name is built from the order's last two digits, such as 货物11, and each row has 5
    // pieces, 1 held back, weight 30 and volume 2.
    for (const QString &n : orders)
        QVERIFY(addOutgoing(n, QStringLiteral("货物") + n.right(2), 5, 1, 30, 2));
    // Status rows in another order, one number twice, and one other order.
    QVERIFY(addStatus(QStringLiteral("YW2600013")));
    QVERIFY(addStatus(QStringLiteral("YW2600099")));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    QVERIFY(addStatus(QStringLiteral("YW2600012")));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));

    // Each test opens a fresh main window and entry page after the data is in place, so the page's
    // proposed number and any load see that data.
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), QStringLiteral("350")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_车牌号"), QStringLiteral("吉A12345")));
    // Loads the waiting goods into the table from row 4 on; 统计 then fills the total edits from
    // those rows.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_统计")));
    // Read before the save, because the stored 制单日期 and the table file's name must match what the
    // page showed when the save was clicked.
    const QString dateText = text(page, QStringLiteral("编辑框_发货清单_制单日期"));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    // Exactly one dialog, the success message; its title is empty.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(fx.dialogs().last()->title, QString());
    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), 1);
    const QVariantMap &list = lists.first();
    // The first number proposed in a fresh folder is FH2600000.
    QCOMPARE(list.value("发货清单号").toString(), QStringLiteral("FH2600000"));
    QCOMPARE(list.value("司机姓名").toString(), QStringLiteral("赵六"));
    QCOMPARE(list.value("司机运费").toString(), QStringLiteral("350"));
    QCOMPARE(list.value("车牌号").toString(), QStringLiteral("吉A12345"));
    // Both sides go through textToDateTime, so the check does not depend on the stored text having
    // the same form as the edit.
    QCOMPARE(platform::textToDateTime(list.value("制单日期").toString()), platform::textToDateTime(dateText));
    // Totals over the three rows of 5, 1, 30 and 2 each: 15 pieces, 3 held back, weight 90, volume
    // 6.
    QCOMPARE(list.value("实发件数").toString(), QStringLiteral("15"));
    QCOMPARE(list.value("截留件数").toString(), QStringLiteral("3"));
    QCOMPARE(list.value("重量").toString(), QStringLiteral("90"));
    QCOMPARE(list.value("体积").toString(), QStringLiteral("6"));
    // The order numbers are joined with '&' in row order, one per goods row.
    QCOMPARE(list.value("业务单号").toString(), orders.join('&'));

    // The table file: default folder, named after the date text, the whole sheet.
    const QString path = list.value("表格文件路径").toString();
    QCOMPARE(path, fx.folder() + QStringLiteral("/grd_fhqd/") + dateText + QStringLiteral(".grd"));
    platform::TableData saved;
    QVERIFY(saved.loadFile(path));
    // 3 header rows plus 3 goods rows.
    QCOMPARE(saved.rowCount(), 6);
    QCOMPARE(sheetColumn1(saved), orders);
    // Header row 2, column 5 holds the driver's name; row 1, column 1 holds the sheet's title.
    QCOMPARE(saved.cellText(2, 5), QStringLiteral("赵六"));
    QCOMPARE(saved.cellText(1, 1), QStringLiteral("发货清单"));

    // First status row of each listed order only.
    QCOMPARE(shippedStages(), (QStringList{"YW2600013:是", "YW2600099:否", "YW2600011:是", "YW2600012:是",
                                           "YW2600011:否"}));
    // All three goods rows have left 出库临时表.
    QCOMPARE(outgoingCount(), 0);
    // The next number, stored at once.
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600001"));
    // The edit shows the new number right after the save, the same one the counter holds.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")), QStringLiteral("FH2600001"));
    // Every header and total edit is emptied. The date edit is checked apart from them, since it
    // stays filled.
    for (const char *edit : {"编辑框_发货清单_司机姓名", "编辑框_发货清单_司机运费", "编辑框_发货清单_车牌号",
                             "编辑框_发货清单_总计件数", "编辑框_发货清单_总计截留件数",
                             "编辑框_发货清单_总计重量", "编辑框_发货清单_总计体积"})
        QCOMPARE(text(page, QString::fromUtf8(edit)), QString());
    QVERIFY(!text(page, QStringLiteral("编辑框_发货清单_制单日期")).isEmpty());
    // Back to the 3 header rows; the shared state's row count follows the table.
    QCOMPARE(page->table()->rowCount(), 3);
    QCOMPARE(appshell::state().ShippingListRowCount, 3);
    // Header row 2 keeps the saved list's texts until the next load.
    QCOMPARE(page->table()->cellText(2, 5), QStringLiteral("赵六"));
    // After the save, the main window's record set is closed and its connection is dropped.
    QVERIFY(!main->记录集_主界面.isOpen());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestShippingListSave::listWithoutRows()
{
    // The page is saved without ever being loaded, so the list has no goods rows at all.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // Goods booked out after the page was filled.
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    // An empty list is still stored, with an empty 业务单号, no order marked and the number used up.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(savedLists().size(), 1);
    QCOMPARE(savedLists().first().value("业务单号").toString(), QString());
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2600011:否")});
    // Those goods are on no list yet: they wait for the next one.
    QCOMPARE(outgoingCount(), 1);
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600001"));
}

void TestShippingListSave::storedValuesFromTheEdits_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("totalPieces");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("storedFee");
    QTest::addColumn<QString>("storedPieces");
    QTest::addColumn<bool>("dateStored");
    // A fee of 12.8 is stored as 12, and an empty total as 0, because the totals are counted from
    // the rows when saving.
    QTest::newRow("fee cut toward zero, empty total") << "" << "12.8" << "" << "" << "12" << "0" << true;
    // The totals are worked out again from the rows (none here) when saving.
    QTest::newRow("number changed by the user") << "FH9999999" << "abc" << "7" << "" << "0" << "0" << true;
    // A date text in ISO form is accepted, and the typed total 3.9 is again replaced by 0.
    QTest::newRow("ISO date text") << "" << "" << "3.9" << "2026-03-02 09:00:00" << "0" << "0" << true;
}

void TestShippingListSave::storedValuesFromTheEdits()
{
    QFETCH(QString, number);
    QFETCH(QString, fee);
    QFETCH(QString, totalPieces);
    QFETCH(QString, dateText);
    QFETCH(QString, storedFee);
    QFETCH(QString, storedPieces);
    QFETCH(bool, dateStored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // An empty number leaves the proposed FH2600000 in the edit.
    if (!number.isEmpty())
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_发货清单号"), number));
    // The fee and total are typed even when empty, which clears whatever the page had put there.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), fee));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_总计件数"), totalPieces));
    if (!dateText.isEmpty())
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().value("发货清单号").toString(),
             number.isEmpty() ? QStringLiteral("FH2600000") : number);
    QCOMPARE(lists.first().value("司机运费").toString(), storedFee);
    QCOMPARE(lists.first().value("实发件数").toString(), storedPieces);
    // No goods rows, so the weight is 0 in every data row.
    QCOMPARE(lists.first().value("重量").toString(), QStringLiteral("0"));
    QCOMPARE(!lists.first().value("制单日期").toString().isEmpty(), dateStored);
    // A table file is written for the list even though it has no goods.
    QVERIFY(QFileInfo::exists(lists.first().value("表格文件路径").toString()));
    // The counter's number is used up only by a list stored under it; a
    // hand-typed number leaves it free.
    QCOMPARE(storedListNumber(), number.isEmpty() ? QStringLiteral("FH2600001") : QStringLiteral("FH2600000"));
}

void TestShippingListSave::tableFileFolder_data()
{
    QTest::addColumn<QString>("iniFolder");     // relative to the program folder; "-": no key
    QTest::addColumn<QString>("dateText");      // typed; empty: the proposed one
    QTest::addColumn<QString>("expectedFolder");
    QTest::addColumn<QString>("expectedName");
    // Without the key the file goes to the default folder grd_fhqd, named after the proposed date
    // text.
    QTest::newRow("key missing") << "-" << "" << "grd_fhqd" << "";
    QTest::newRow("folder from program.ini") << "清单/" << "" << "清单" << "";
    // A folder written without a closing separator is still taken as a folder, not as a file name
    // prefix.
    QTest::newRow("folder without closing separator") << "清单" << "" << "清单" << "";
    // The separators in the typed date are removed for the file name: "2026/3/2" gives 202632.grd.
    QTest::newRow("separators removed") << "清单/" << "2026/3/2" << "清单" << "202632";
    // Blanks around the typed date are trimmed from the file name.
    QTest::newRow("blanks around removed") << "清单/" << " 2026年3月2日9点 " << "清单" << "2026年3月2日9点";
}

void TestShippingListSave::tableFileFolder()
{
    QFETCH(QString, iniFolder);
    QFETCH(QString, dateText);
    QFETCH(QString, expectedFolder);
    QFETCH(QString, expectedName);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // "-" writes no key. Otherwise 表格路径 in section 发货清单项目 is set to the absolute path of the
    // program folder plus the given relative folder.
    if (iniFolder != QStringLiteral("-"))
        QVERIFY(platform::writeIni(fx.path("program.ini"), QStringLiteral("发货清单项目"),
                                   QStringLiteral("表格路径"), fx.folder() + QLatin1Char('/') + iniFolder));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    if (!dateText.isEmpty())
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
    // An empty expected name means the date text the page proposes is the file name.
    if (expectedName.isEmpty())
        expectedName = text(page, QStringLiteral("编辑框_发货清单_制单日期"));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QString path = savedLists().first().value("表格文件路径").toString();
    const QString expected = fx.folder() + QLatin1Char('/') + expectedFolder + QLatin1Char('/') + expectedName
        + QStringLiteral(".grd");
    QCOMPARE(path, expected);
    QVERIFY(QFileInfo::exists(expected));
    // Comparing canonical paths confirms the file lies in the folder itself, however the stored
    // path spells it.
    QCOMPARE(QFileInfo(path).canonicalPath(), QDir(fx.path(expectedFolder)).canonicalPath());
}

void TestShippingListSave::secondListOfTheHourKeepsTheFirstFile()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // One goods row is booked out before the first load and another only after the first save, so
    // each list holds exactly one order.
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // The same date text for both lists gives the second one the same base name within the hour.
    const QString dateText = QStringLiteral("2026年3月2日9点");
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QVERIFY(addOutgoing(QStringLiteral("YW2600012"), QStringLiteral("冰箱"), 7, 0, 12, 3));
    // The date is typed again so that the second list gets the same base name after the page was
    // cleared.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), 2);
    const QString first = lists.at(0).value("表格文件路径").toString();
    const QString second = lists.at(1).value("表格文件路径").toString();
    QCOMPARE(first, fx.path(QStringLiteral("grd_fhqd/") + dateText + QStringLiteral(".grd")));
    // The second list gets a "(2)" suffix, so the first file is not overwritten.
    QCOMPARE(second, fx.path(QStringLiteral("grd_fhqd/") + dateText + QStringLiteral("(2).grd")));
    platform::TableData a, b;
    QVERIFY(a.loadFile(first));
    QVERIFY(b.loadFile(second));
    QCOMPARE(sheetColumn1(a), QStringList{QStringLiteral("YW2600011")});
    QCOMPARE(sheetColumn1(b), QStringList{QStringLiteral("YW2600012")});
    // The second list uses the next number from the counter.
    QCOMPARE(lists.at(1).value("发货清单号").toString(), QStringLiteral("FH2600001"));
}

void TestShippingListSave::storedFileNameIsNeverTakenAgain_data()
{
    // Lists saved in the hour before, the one whose file was moved away, and
    // the name the next list of the hour gets.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QString>("suffix");
    // One list saved before, and its file moved away. The new list still gets "(2)", because the
    // name a stored record holds is not reused even when the file is missing.
    QTest::newRow("the first file moved away") << 1 << 0 << QStringLiteral("(2)");
    // Two lists saved before, named .grd and (2), with the (2) file moved away. The next name is
    // (3), not the (2) that now looks free on disk.
    QTest::newRow("the second file moved away") << 2 << 1 << QStringLiteral("(3)");
    // Same as above with the first of the two files moved away; the next name is again (3).
    QTest::newRow("the first of two moved away") << 2 << 0 << QStringLiteral("(3)");
}

void TestShippingListSave::storedFileNameIsNeverTakenAgain()
{
    QFETCH(int, earlier);
    QFETCH(int, moved);
    QFETCH(QString, suffix);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    const QString dateText = QStringLiteral("2026年3月2日22点");
    // The loop runs earlier + 1 times. Only in its last pass, before saving, the file of list
    // number moved is renamed to moved.grd in the program folder, so its name looks free on disk.
    for (int i = 0; i <= earlier; ++i) {
        if (i == earlier) {
            const QString gone = savedLists().at(moved).value("表格文件路径").toString();
            QVERIFY(QFile::rename(gone, fx.path(QStringLiteral("moved.grd"))));
        }
        // Each pass books out its own order, YW2600011, YW2600012 and so on, so each sheet holds
        // one order.
        QVERIFY(addOutgoing(QStringLiteral("YW26000%1").arg(11 + i), QStringLiteral("电视机"), 5, 1, 30, 2));
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    }

    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), earlier + 1);
    QSet<QString> paths;
    for (const QVariantMap &list : lists)
        paths.insert(list.value("表格文件路径").toString());
    // A set of the stored paths as large as the list count shows that no two records share a file
    // name.
    QCOMPARE(paths.size(), lists.size());
    const QString newest = lists.last().value("表格文件路径").toString();
    QCOMPARE(newest, fx.path(QStringLiteral("grd_fhqd/") + dateText + suffix + QStringLiteral(".grd")));
    platform::TableData sheet;
    QVERIFY(sheet.loadFile(newest));
    // The newest sheet holds only the order booked in the last pass.
    QCOMPARE(sheetColumn1(sheet), QStringList{QStringLiteral("YW26000%1").arg(11 + earlier)});
    // The older record still names its own, missing file.
    QVERIFY(!QFileInfo::exists(lists.at(moved).value("表格文件路径").toString()));
}

void TestShippingListSave::unusableDateTextIsRefused_data()
{
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("message");
    // A text that reads as no date is refused before anything is stored.
    QTest::newRow("names no date") << "明天" << "制单日期无法识别: 明天";
    // A text that looks like a relative path is refused as an unreadable date, so it never becomes
    // part of the file path.
    QTest::newRow("a path") << "../../etc/x" << "制单日期无法识别: ../../etc/x";
    // Nothing but separators leaves nothing to name the file after, and it is refused the same
    // way.
    QTest::newRow("nothing but separators") << "/../" << "制单日期无法识别: /../";
    // A readable date followed by 90 more copies of one character is refused with its own message,
    // telling the user to shorten it.
    QTest::newRow("too long for a file name")
        << QStringLiteral("2026年3月2日9点") + QString(90, QChar(0x957F))
        << "制单日期太长, 不能用作发货清单表格文件的文件名!请缩短制单日期后再保存.";
}

void TestShippingListSave::unusableDateTextIsRefused()
{
    QFETCH(QString, dateText);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_制单日期"), dateText));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    // Each refusal leaves nothing behind: no record, no file in grd_fhqd, the stage still 否, the
    // goods still waiting and the number not used up.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(savedLists().size(), 0);
    QCOMPARE(QDir(fx.path(QStringLiteral("grd_fhqd"))).entryList(QDir::Files), QStringList());
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2600011:否")});
    QCOMPARE(outgoingCount(), 1);
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600000"));
    // The page keeps the refused text and its 3 header rows plus the one loaded goods row.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_制单日期")), dateText);
    QCOMPARE(page->table()->rowCount(), 4);
}

void TestShippingListSave::goodsNotOnTheListStayPending()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addOutgoing(QStringLiteral("YW2600012"), QStringLiteral("冰箱"), 7, 0, 12, 3));
    QVERIFY(addOutgoing(QStringLiteral("YW2600013"), QStringLiteral("空调"), 2, 1, 8, 1));
    for (const char *order : {"YW2600011", "YW2600012", "YW2600013", "YW2600014"})
        QVERIFY(addStatus(QString::fromUtf8(order)));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    // The second order does not go on this vehicle; other goods are booked
    // out while the list is being built. 统 计 is not pressed.
    page->table()->setCurrentCell(5, 1);
    // Row 5 is the second goods row, YW2600012, since goods rows start at row 4.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));
    // Booked out after the load, so YW2600014 is not on the page when it is saved.
    QVERIFY(addOutgoing(QStringLiteral("YW2600014"), QStringLiteral("彩电"), 4, 0, 20, 2));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QVariantMap list = savedLists().first();
    // Only the orders of the rows that were saved are stored.
    QCOMPARE(list.value("业务单号").toString(), QStringLiteral("YW2600011&YW2600013"));
    // The totals stored are those of the rows saved.
    QCOMPARE(list.value("实发件数").toString(), QStringLiteral("7"));
    QCOMPARE(list.value("截留件数").toString(), QStringLiteral("2"));
    QCOMPARE(list.value("重量").toString(), QStringLiteral("38"));
    QCOMPARE(list.value("体积").toString(), QStringLiteral("3"));
    QCOMPARE(shippedStages(), (QStringList{"YW2600011:是", "YW2600012:否", "YW2600013:是", "YW2600014:否"}));
    QStringList pending;
    for (const QVariantMap &row : rows(QStringLiteral("main.mdb"), QStringLiteral("出库临时表")))
        pending << row.value(QStringLiteral("业务单号")).toString();
    // The deleted order and the order booked out later both still wait.
    QCOMPARE(pending, (QStringList{"YW2600012", "YW2600014"}));

    // The next list of the day starts from them.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    // The reload reads the page's own sheet, from row 4 on.
    QCOMPARE(sheetColumn1(*page->table()->dataSource()), (QStringList{"YW2600012", "YW2600014"}));
}

void TestShippingListSave::listReleasesExactlyItsOwnGoods_data()
{
    // Goods booked out ("order|goods"), the list row deleted before the save
    // (0: none), the row typed by hand (empty: none) and whether its data
    // was filled in from the waiting goods, what waits afterwards.
    QTest::addColumn<QStringList>("bookedOut");
    QTest::addColumn<int>("deletedRow");
    QTest::addColumn<QString>("typedOrder");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("waiting");
    // Two goods rows of YW2600021 and one of YW2600022, each loaded into its own row, so rows 4, 5
    // and 6 hold them in that order.
    const QStringList twoInspections = {"YW2600021|瓷器", "YW2600021|瓷器补", "YW2600022|茶叶"};
    // Deleting row 5, the second goods row of YW2600021, leaves only that row waiting. Goods leave
    // per row, not per order.
    QTest::newRow("second inspection of an order taken off")
        << twoInspections << 5 << QString() << false << QStringList{"YW2600021|瓷器补"};
    // Deleting row 4 leaves the first goods row of YW2600021 waiting and releases the second.
    QTest::newRow("first inspection of an order taken off")
        << twoInspections << 4 << QString() << false << QStringList{"YW2600021|瓷器"};
    QTest::newRow("both inspections on the list") << twoInspections << 0 << QString() << false << QStringList();
    // A goods row without an order number is still released when it is on the list, and it waits
    // when its row (row 4) is deleted.
    const QStringList withoutNumber = {"|散货", "YW2600022|茶叶"};
    QTest::newRow("goods without an order number on the list")
        << withoutNumber << 0 << QString() << false << QStringList();
    QTest::newRow("goods without an order number taken off")
        << withoutNumber << 4 << QString() << false << QStringList{"|散货"};
    // A row typed by hand carries the goods its data was filled in from; a
    // row whose data was typed as well carries none, and they wait.
    QTest::newRow("an order typed by hand takes the goods it shows")
        << QStringList{"YW2600021|瓷器", "YW2600022|茶叶"} << 4 << QStringLiteral("YW2600021") << true
        << QStringList();
    // The same deleted row, with the order typed into an added row without a fill, leaves
    // YW2600021's goods waiting.
    QTest::newRow("a row typed whole takes no goods")
        << QStringList{"YW2600021|瓷器", "YW2600022|茶叶"} << 4 << QStringLiteral("YW2600021") << false
        << QStringList{"YW2600021|瓷器"};
}

void TestShippingListSave::listReleasesExactlyItsOwnGoods()
{
    QFETCH(QStringList, bookedOut);
    QFETCH(int, deletedRow);
    QFETCH(QString, typedOrder);
    QFETCH(bool, filled);
    QFETCH(QStringList, waiting);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (const QString &goods : bookedOut)
        QVERIFY(addOutgoing(goods.section('|', 0, 0), goods.section('|', 1), 3, 0, 10, 1));
    Order order;
    order.number = typedOrder;
    // The order record is added only when a hand row will be typed, so the fill can find it.
    QVERIFY(typedOrder.isEmpty() || addOrder(order));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    if (deletedRow > 0) {
        page->table()->setCurrentCell(deletedRow, 1);
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));
    }
    if (!typedOrder.isEmpty() && filled) {
        // typeHandRow returns the row it typed. The 3 in column 3 shows the row was filled from
        // the waiting goods.
        const int row = typeHandRow(page, typedOrder);
        QVERIFY(row > 0);
        QCOMPARE(page->table()->cellText(row, 3), QStringLiteral("3"));
    } else if (!typedOrder.isEmpty()) {
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
        // The added row is the last row, so ShippingListRowCount is its index; only the order
        // number goes into it.
        page->table()->setCellText(appshell::state().ShippingListRowCount, 1, typedOrder);
    }
    // Lists the waiting goods as "order|goods", in the same form as the data rows.
    auto waitingGoods = [&] {
        QStringList left;
        for (const QVariantMap &row : rows(QStringLiteral("main.mdb"), QStringLiteral("出库临时表")))
            left << row.value(QStringLiteral("业务单号")).toString() + QLatin1Char('|')
                    + row.value(QStringLiteral("货物名称")).toString();
        return left;
    };
    // The goods are released before the success message, so a program
    // ended while it is shown does not bring them back on the next list.
    QStringList leftWhileShown{QStringLiteral("no message")};
    // Runs while each message is shown. On the success text it records what still waits at that
    // moment.
    fx.dialogs().whileMessageShown([&](const QString &text) {
        if (text == QStringLiteral("保存成功!"))
            leftWhileShown = waitingGoods();
    });
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    // Removes the hook so later dialogs do not call a lambda that holds references to this
    // function's locals.
    fx.dialogs().whileMessageShown({});
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(leftWhileShown, waiting);
    QCOMPARE(waitingGoods(), waiting);
    // The next list carries what waits, and only that.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QStringList nextList;
    // Columns 1 and 2 of every goods row, from row 4 on, in the same "order|goods" form.
    for (int row = 4; row <= page->table()->rowCount(); ++row)
        nextList << page->table()->cellText(row, 1) + QLatin1Char('|') + page->table()->cellText(row, 2);
    QCOMPARE(nextList, waiting);
}

void TestShippingListSave::sheetAndRecordOfAListBuiltByHand()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    // YW2600008's status row comes before YW2600011's, and neither order has goods waiting yet,
    // except YW2600011's booked above.
    QVERIFY(addStatus(QStringLiteral("YW2600008")));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    Order o;
    o.number = QStringLiteral("YW2600008");
    // The order's record says 6 pieces, the same as the goods booked out for it later.
    o.pieces = 6;
    QVERIFY(addOrder(o));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // A first list, loaded from the warehouse, with its own header.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), QStringLiteral("350")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    // The second one is built by hand: a number typed with a blank before it
    // and an empty row added with Enter. Its goods were booked out after the
    // first list.
    QVERIFY(addOutgoing(QStringLiteral("YW2600008"), QStringLiteral("电视机"), 6, 0, 30, 2));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("钱七")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机运费"), QStringLiteral("120")));
    platform::TableControl *t = page->table();
    // The first save cleared the page to its header, so the hand row becomes row 4. The leading
    // blank is typed with it.
    QCOMPARE(typeHandRow(page, QStringLiteral(" YW2600008")), 4);
    // Enter in the view adds an empty row 5, which the save then skips.
    QTest::keyClick(t->view(), Qt::Key_Return);
    QCOMPARE(t->rowCount(), 5);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    QCOMPARE(fx.dialogs().messages(), (QStringList{QStringLiteral("保存成功!"), QStringLiteral("保存成功!")}));
    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), 2);
    const QVariantMap &second = lists.at(1);
    QCOMPARE(second.value("发货清单号").toString(), QStringLiteral("FH2600001"));
    // Stored without the blank and without an item for the empty row.
    QCOMPARE(second.value("业务单号").toString(), QStringLiteral("YW2600008"));
    // The 6 pieces come from the goods booked out for YW2600008.
    QCOMPARE(second.value("实发件数").toString(), QStringLiteral("6"));
    // Both orders were marked: YW2600011 by the first list, YW2600008 by the second.
    QCOMPARE(shippedStages(), (QStringList{"YW2600008:是", "YW2600011:是"}));
    // The saved sheet carries this list's header, not the first one's.
    platform::TableData sheet;
    QVERIFY(sheet.loadFile(second.value("表格文件路径").toString()));
    // Header row 2 holds the list number in column 2, the driver in column 5, the fee in column 11
    // and the date in column 19, which starts with today's date.
    QCOMPARE(sheet.cellText(2, 2), QStringLiteral("FH2600001"));
    QCOMPARE(sheet.cellText(2, 5), QStringLiteral("钱七"));
    QCOMPARE(sheet.cellText(2, 11), QStringLiteral("120"));
    QVERIFY(sheet.cellText(2, 19).startsWith(platform::dateToText(platform::today())));
    QCOMPARE(sheet.cellText(4, 1), QStringLiteral("YW2600008"));
    // The first list's file keeps its own header, so the second save wrote a file of its own.
    platform::TableData first;
    QVERIFY(first.loadFile(lists.at(0).value("表格文件路径").toString()));
    QCOMPARE(first.cellText(2, 2), QStringLiteral("FH2600000"));
    QCOMPARE(first.cellText(2, 5), QStringLiteral("赵六"));
}

void TestShippingListSave::goodsGoOnOneListOnly_data()
{
    // What happens to the waiting goods between this desk's load and its
    // save, the goods the refusal names, and the rows deleted from the list
    // before saving again (from the last, so that rows keep their places).
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QList<int>>("deleted");
    // A meanwhile value that starts with "YW" is a space-separated list of orders that another
    // desk ships. Rows 6, 5 and 4 are then deleted to drop all three goods.
    QTest::newRow("another desk shipped all of them")
        << "YW2600011 YW2600012 YW2600013"
        << QStringList{"业务单号 YW2600011  电视机  5件", "业务单号 YW2600012  冰箱  7件", "业务单号 YW2600013  空调  2件"}
        << QList<int>{6, 5, 4};
    // Two of the three goods are gone; rows 5 and 4 go, leaving YW2600013 for the second save.
    QTest::newRow("another desk shipped two of them")
        << "YW2600011 YW2600012" << QStringList{"业务单号 YW2600011  电视机  5件", "业务单号 YW2600012  冰箱  7件"}
        << QList<int>{5, 4};
    // Only the pieces of the goods row changed, yet the goods no longer match what was loaded and
    // are refused.
    QTest::newRow("the pieces changed")
        << "update 出库临时表 set 件数 = 9 where 业务单号 = 'YW2600012'"
        << QStringList{"业务单号 YW2600012  冰箱  7件"} << QList<int>{5};
    // YW2600013's goods row is deleted and rowid 3 is reused for goods of another order. Matching
    // row ids alone does not keep the loaded row valid.
    QTest::newRow("the place holds other goods")
        << "delete from 出库临时表 where 业务单号 = 'YW2600013'; "
           "insert into 出库临时表 (rowid, 业务单号, 货物名称, 件数, 截留件数, 重量, 体积) "
           "values (3, 'YW2600019', '空调', 2, 1, 8, 1)"
        << QStringList{"业务单号 YW2600013  空调  2件"} << QList<int>{6};
}

void TestShippingListSave::goodsGoOnOneListOnly()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, gone);
    QFETCH(QList<int>, deleted);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addOutgoing(QStringLiteral("YW2600012"), QStringLiteral("冰箱"), 7, 0, 12, 3));
    QVERIFY(addOutgoing(QStringLiteral("YW2600013"), QStringLiteral("空调"), 2, 1, 8, 1));
    for (const char *order : {"YW2600011", "YW2600012", "YW2600013"})
        QVERIFY(addStatus(QString::fromUtf8(order)));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));

    // Meanwhile another desk ships some of the same goods, or they change.
    const bool otherDesk = meanwhile.startsWith(QStringLiteral("YW"));
    if (otherDesk) {
        QVERIFY(otherDeskSavesList(QStringLiteral("FH2700001"), meanwhile.split(QLatin1Char(' '))));
    } else {
        // Statements are split on "; " and run one at a time, each checked.
        for (const QString &statement : meanwhile.split(QStringLiteral("; ")))
            QVERIFY(execute(QStringLiteral("main.mdb"), statement));
    }
    // The state is taken after the other desk's change and before this save, so the refusal can be
    // shown to leave everything as it was.
    const QList<QVariantMap> listsBefore = savedLists();
    const QStringList stagesBefore = shippedStages();
    const QStringList waitingBefore = waitingOrders();
    const int filesBefore = tableFileCount(fx);

    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    // A single message, naming exactly the goods that no longer wait.
    QCOMPARE(fx.dialogs().messages(), QStringList{goneGoodsMessage(gone)});
    // Nothing is stored: no list, no table file, no order marked, no goods
    // taken, no number used up; the page keeps the list.
    QCOMPARE(savedLists(), listsBefore);
    QCOMPARE(tableFileCount(fx), filesBefore);
    QCOMPARE(shippedStages(), stagesBefore);
    QCOMPARE(waitingOrders(), waitingBefore);
    // The counter still holds FH2600000, since the refused save used up no number.
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600000"));
    // 3 header rows and all 3 loaded rows, gone ones included.
    QCOMPARE(page->table()->rowCount(), 6);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_司机姓名")), QStringLiteral("赵六"));

    // Without the goods that left, the list is stored with those that wait.
    for (const int row : deleted) {
        page->table()->setCurrentCell(row, 1);
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));
    }
    // Cleared so the next comparison sees only the message of the second save.
    fx.dialogs().clear();
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(savedLists().size(), listsBefore.size() + 1);
    QStringList onList;
    // Row 4+i held YW260001(1+i); the rows not deleted are the orders expected on the list. With
    // deleted {5} this gives YW2600011&YW2600013.
    for (int i = 0; i < 3; ++i)
        if (!deleted.contains(4 + i))
            onList << QStringLiteral("YW260001%1").arg(1 + i);
    QCOMPARE(savedLists().last().value("业务单号").toString(), onList.join(QLatin1Char('&')));
    // What waited before, minus one entry per order saved. In "the place holds other goods",
    // waitingBefore is YW2600011, YW2600012, YW2600019 and the list takes the first two, leaving
    // YW2600019.
    QStringList left = waitingBefore;
    for (const QString &order : onList)
        left.removeOne(order);
    QCOMPARE(waitingOrders(), left);
}

void TestShippingListSave::handRowOfASecondDesk_data()
{
    // The row typed by hand for YW2600011 (its data filled in from the
    // waiting goods, or typed whole), what happens before the save, and what
    // the save does.
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("meanwhile");   // "ship": another desk ships the order's goods; "book": more are booked out
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("waitingAfter");
    // Filled from the goods, which another desk then ships: the save is refused and nothing waits.
    QTest::newRow("filled, its goods shipped by another desk") << true << "ship" << false << QStringList{};
    // Filled, then 2 more pieces are booked out: the list takes the 5 pieces it showed and the new
    // row waits.
    QTest::newRow("filled, more goods booked out since")
        << true << "book" << true << QStringList{"YW2600011"};
    // Typed whole, with goods shipped by another desk: the row carries no goods, so the save goes
    // through.
    QTest::newRow("typed whole, its goods shipped by another desk") << false << "ship" << true << QStringList{};
    // Typed whole, with more booked out: neither goods row is taken, and both wait.
    QTest::newRow("typed whole, more goods booked out since")
        << false << "book" << true << QStringList{"YW2600011", "YW2600011"};
}

void TestShippingListSave::handRowOfASecondDesk()
{
    QFETCH(bool, filled);
    QFETCH(QString, meanwhile);
    QFETCH(bool, saved);
    QFETCH(QStringList, waitingAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const Order order = waitingOrder();
    QVERIFY(!order.number.isEmpty());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    platform::TableControl *t = page->table();
    if (filled) {
        // The page is empty, so the hand row is row 4, and its 5 pieces come from the waiting
        // goods.
        QCOMPARE(typeHandRow(page, order.number), 4);
        QCOMPARE(t->cellText(4, 3), QStringLiteral("5"));
    } else {
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_添加行")));
        // Order and pieces are set straight into the cells, with no fill, so the row carries no
        // goods.
        t->setCellText(4, 1, order.number);
        t->setCellText(4, 3, QStringLiteral("5"));
    }
    // "ship" has another desk take the order's goods; otherwise a second goods row of 2 pieces is
    // booked out for the order.
    if (meanwhile == QLatin1String("ship"))
        QVERIFY(otherDeskSavesList(QStringLiteral("FH2700001"), {order.number}));
    else
        QVERIFY(addOutgoing(order.number, QStringLiteral("电视机"), 2, 0, 10, 1));
    // Counted after the other desk's list, so only this save's record is compared.
    const int listsBefore = int(savedLists().size());

    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    if (saved) {
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(savedLists().size(), listsBefore + 1);
    } else {
        QCOMPARE(fx.dialogs().messages(), QStringList{goneGoodsMessage({"业务单号 YW2600011  电视机  5件"})});
        QCOMPARE(savedLists().size(), listsBefore);
    }
    // A row carries the goods it showed when filled, and only those: goods
    // booked out later wait, and a row typed whole carries none.
    QCOMPARE(waitingOrders(), waitingAfter);
}

void TestShippingListSave::saveWaitsForADeskHoldingTheGoods()
{
    // Another program holds main.mdb for a moment while the list is saved:
    // the save waits for it and stores the list with its goods and orders.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(!waitingOrder().number.isEmpty());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    {
        // The lock on main.mdb is taken before the click and released at the end of this block, so
        // the save starts while the file is held.
        testsupport::BriefLock lock(fx.dataPath(QStringLiteral("main.mdb")), 400);
        // Without this check, a lock that was never taken would let the test pass without the save
        // ever waiting.
        QVERIFY(lock.isHeld());
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    }
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(savedLists().size(), 1);
    // The list's order is marked and its goods have left, as if nothing had held the file.
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2600011:是")});
    QCOMPARE(waitingOrders(), QStringList());
}

void TestShippingListSave::refusalsInRealMessageBoxes()
{
    // The real message boxes, closed with Enter as the user does: a hand
    // row whose order has nothing waiting, then a list whose goods another
    // desk shipped meanwhile.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const Order order = waitingOrder();
    QVERIFY(!order.number.isEmpty());
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // Real QMessageBox dialogs block the click until closed, so the timer below closes them.
    fx.useQtDialogs();
    QStringList shown;
    QTimer closer;
    // Every 30, the timer checks for a visible modal QMessageBox. It records the box's text, then
    // presses Enter on it.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Enter);
        }
    });
    closer.start(30);

    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    platform::TableControl *t = page->table();
    // The order's goods are already on row 4 from the load, so the hand row 5 finds nothing
    // waiting and the page says so.
    QCOMPARE(typeHandRow(page, order.number), 5);
    QCOMPARE(shown, QStringList{QStringLiteral("业务单号 YW2600011 没有等待发货的货物(货物还没有出库, "
                                               "或已在发货清单上), 没有为其添加数据.")});
    // No data was added to the hand row.
    QCOMPARE(t->cellText(5, 3), QString());

    // Another desk then ships the goods that are on row 4.
    QVERIFY(otherDeskSavesList(QStringLiteral("FH2700001"), {order.number}));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last(), goneGoodsMessage({"业务单号 YW2600011  电视机  5件"}));
    // Only the other desk's list is stored, and the page's number is not used up.
    QCOMPARE(savedLists().size(), 1);
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600000"));
    // The page keeps both rows, the order of the gone goods still in row 4.
    QCOMPARE(page->table()->rowCount(), 5);
    QCOMPARE(page->table()->cellText(4, 1), order.number);
}

void TestShippingListSave::fillingKeepsALoadedRowOfAnOlderOrder()
{
    // Hand rows deleted leave the count of rows typed by hand reaching over
    // a row loaded from the exits, whose order was issued before the period
    // the fill looks at: the fill leaves that row, its cells and its goods.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Order order;
    order.number = QStringLiteral("YW2500007");
    // Issued ten days ago, before the span the fill looks at.
    order.issued = QDateTime::currentDateTime().addDays(-10);
    QVERIFY(addOrder(order));
    QVERIFY(addStatus(order.number));
    QVERIFY(addOutgoing(order.number, QStringLiteral("电视机"), 5, 1, 30, 2));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    // Two hand rows after the loaded row 4, at 5 and 6.
    QCOMPARE(typeHandRow(page, QString(), false), 5);
    QCOMPARE(typeHandRow(page, QString(), false), 6);
    // Deleting hand row 5 leaves fewer rows than the page counts as typed by hand.
    page->table()->setCurrentCell(5, 1);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_手动添加行")));
    // The loaded row 4 keeps its pieces 5 and the text in column 10 after the 手动添加行 button.
    QCOMPARE(page->table()->cellText(4, 3), QStringLiteral("5"));
    QCOMPARE(page->table()->cellText(4, 10), QStringLiteral("李四"));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // The loaded row still carried its goods, so they left with the list.
    QCOMPARE(waitingOrders(), QStringList());
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2500007:是")});
}

void TestShippingListSave::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("message");
    // "table" refuses writes to 发货清单 itself.
    QTest::newRow("list table refuses") << "table" << "保存失败!";
    // "count" refuses writes to 开单次数; the message says the number could not be written back.
    QTest::newRow("count not written") << "count" << "保存失败!\n发货清单号无法写回系统数据库.";
    // "number" refuses writes to 累加单号值 and gets the same message as "count".
    QTest::newRow("number not written") << "number" << "保存失败!\n发货清单号无法写回系统数据库.";
    // "stored" has a list already stored under FH2600000 before the page opens.
    QTest::newRow("number stored already") << "stored" << "发货清单号FH2600000已经存在!请换一个发货清单号.";
    // The list's goods and orders are stored with it or not at all.
    QTest::newRow("goods cannot leave the waiting goods") << "goods" << "保存失败!\nrefused";
    // Writes to 业务状态 are refused, with the same message as the goods case.
    QTest::newRow("orders cannot be marked shipped") << "stages" << "保存失败!\nrefused";
}

void TestShippingListSave::failedSaveChangesNothing()
{
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    const QString records = QStringLiteral("ywzhxx.mdb");
    const QString system = QStringLiteral("system.mdb");
    // The stored case adds a record under FH2600000, so the page proposes FH2600001 and the list
    // count starts at 1.
    const bool stored = breakage == QLatin1String("stored");
    if (stored)
        QVERIFY(testsupport::insertRow(records, QStringLiteral("发货清单"),
                                       {{QStringLiteral("发货清单号"), QStringLiteral("FH2600000")}}));
    const int listsBefore = stored ? 1 : 0;
    const QList<QVariantMap> countsBefore = rows(system, QStringLiteral("开单次数"));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    // A stored number is not proposed.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")),
             stored ? QStringLiteral("FH2600001") : QStringLiteral("FH2600000"));
    // FH2600000 is typed in every case, so the stored case collides with its record.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_发货清单号"), QStringLiteral("FH2600000")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_统计")));
    // Each breakage is set up after the page is built and right before the save.
    if (breakage == QLatin1String("table"))
        QVERIFY(testsupport::refuseWrites(records, QStringLiteral("发货清单")));
    else if (breakage == QLatin1String("count"))
        QVERIFY(testsupport::refuseWrites(system, QStringLiteral("开单次数")));
    else if (breakage == QLatin1String("number"))
        QVERIFY(testsupport::refuseWrites(system, QStringLiteral("累加单号值")));
    else if (breakage == QLatin1String("goods"))
        QVERIFY(execute(QStringLiteral("main.mdb"), QStringLiteral("create trigger refuse_delete before delete on "
                                                                   "出库临时表 begin select raise(abort, 'refused'); end")));
    else if (breakage == QLatin1String("stages"))
        QVERIFY(testsupport::refuseWrites(QStringLiteral("main.mdb"), QStringLiteral("业务状态")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(savedLists().size(), listsBefore);
    // No table file is left in the default folder, whatever the breakage.
    QCOMPARE(tableFileCount(fx), 0);
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2600011:否")});
    QCOMPARE(outgoingCount(), 1);
    // Both counter tables as they were.
    QCOMPARE(storedListNumber(), QStringLiteral("FH2600000"));
    // Both counter tables hold the same rows as before the save.
    QCOMPARE(rows(system, QStringLiteral("开单次数")), countsBefore);
    // The page keeps what was typed and built.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")), QStringLiteral("FH2600000"));
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_司机姓名")), QStringLiteral("赵六"));
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_总计件数")), QStringLiteral("5"));
    QCOMPARE(page->table()->rowCount(), 4);
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("YW2600011"));
    // The main window's connection is dropped after a failed save as well.
    QVERIFY(!main->数据库连接_主界面.isConnected());

    // Saving again once the cause is gone works.
    for (const QString &file : {records, system}) {
        for (const QString &table : {QStringLiteral("发货清单"), QStringLiteral("开单次数"), QStringLiteral("累加单号值")}) {
            execute(file, QStringLiteral("drop trigger if exists \"refuse_insert_%1\"").arg(table));
            execute(file, QStringLiteral("drop trigger if exists \"refuse_update_%1\"").arg(table));
        }
    }
    // The delete trigger of the goods case and the 业务状态 triggers of the stages case, in main.mdb.
    execute(QStringLiteral("main.mdb"), QStringLiteral("drop trigger if exists refuse_delete"));
    execute(QStringLiteral("main.mdb"), QStringLiteral("drop trigger if exists \"refuse_insert_业务状态\""));
    execute(QStringLiteral("main.mdb"), QStringLiteral("drop trigger if exists \"refuse_update_业务状态\""));
    // FH2600000 is still taken in the stored case, so the next free number is typed.
    if (stored)
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_发货清单号"), QStringLiteral("FH2600001")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
    QCOMPARE(savedLists().size(), listsBefore + 1);
    QCOMPARE(shippedStages(), QStringList{QStringLiteral("YW2600011:是")});
    // The counter stands one past the number saved: FH2600001 after FH2600000, or FH2600002 after
    // FH2600001.
    QCOMPARE(storedListNumber(), stored ? QStringLiteral("FH2600002") : QStringLiteral("FH2600001"));
}

void TestShippingListSave::takenMeanwhile_data()
{
    // Adds the columns typed, taken, message and boxAfter that the test fetches.
    operationstest::addTakenNumberColumns();
    // The proposed FH2600000 is taken meanwhile. The page says it moved to FH2600001 and shows
    // that number in the box.
    QTest::newRow("proposed number") << "" << "FH2600000"
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::ShippingList, "FH2600000", "FH2600001")
        << "FH2600001";
    // A lower-case typed number collides with the upper-case record. The save is refused, and the
    // box keeps the text as typed.
    QTest::newRow("number typed by hand, in lower case") << "fh2600009" << "FH2600009"
        << "发货清单号FH2600009已经存在!请换一个发货清单号." << "fh2600009";
}

// Another desk stores a list under the number the page shows: a proposal
// gives way to the next free number and the list stays as built; a typed
// number stays as typed.
void TestShippingListSave::takenMeanwhile()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    QVERIFY(addStatus(QStringLiteral("YW2600011")));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")), QStringLiteral("FH2600000"));
    if (!typed.isEmpty())
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_发货清单号"), typed));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单_司机姓名"), QStringLiteral("赵六")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    // The record is inserted after the page has proposed its number and loaded its goods.
    QVERIFY(testsupport::insertRow(QStringLiteral("ywzhxx.mdb"), QStringLiteral("发货清单"),
                                   {{QStringLiteral("发货清单号"), taken}}));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Only the inserted record; this save stored nothing.
    QCOMPARE(savedLists().size(), 1);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_发货清单号")), boxAfter);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单_司机姓名")), QStringLiteral("赵六"));
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("YW2600011"));
    // The goods still wait for the second save.
    QCOMPARE(outgoingCount(), 1);

    // Saved again under the number the box shows (a typed one changed by
    // the user first), in upper case.
    fx.dialogs().clear();
    if (!typed.isEmpty())
        QVERIFY(type(page, QStringLiteral("编辑框_发货清单_发货清单号"), QStringLiteral("fh2600010")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
    const QList<QVariantMap> lists = savedLists();
    QCOMPARE(lists.size(), 2);
    // The proposed case is stored under the moved number, and the typed "fh2600010" under
    // FH2600010.
    QCOMPARE(lists.at(1).value("发货清单号").toString(), typed.isEmpty() ? boxAfter : QStringLiteral("FH2600010"));
    QCOMPARE(lists.at(1).value("业务单号").toString(), QStringLiteral("YW2600011"));
}

void TestShippingListSave::listLongerThanATableFileHolds_data()
{
    QTest::addColumn<int>("goods");
    QTest::addColumn<QString>("message");
    // 1997 goods rows fit in one table file and are saved.
    QTest::newRow("as many goods as a list holds") << 1997 << QStringLiteral("保存成功!");
    // 1998 goods rows are refused, and the message names the limit and the one row too many.
    QTest::newRow("one more") << 1998
                              << QStringLiteral("这张发货清单太长, 无法保存!一张发货清单最多只能有1997行货物, "
                                                "这张清单有1998行.\n请删去多出的1行, 把这些货物放到下一张发货清单上.");
}

// A list's table file holds the three header rows and at most 1997 goods
// rows: a longer list is told so, with how many goods one list may hold,
// before anything is written.
void TestShippingListSave::listLongerThanATableFileHolds()
{
    QFETCH(int, goods);
    QFETCH(QString, message);
    // The data rows and the message assume the limit is 1997, so a change to the constant shows up
    // here first.
    QCOMPARE(operations::kShippingListMostGoodsRows, 1997);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A recursive CTE inserts goods rows 1 to goods, numbered by printf('YW%07d', i), each with 1
    // piece, none held back, weight 2 and volume 1. The single ? is bound to goods.
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                                   "insert into 出库临时表 (业务单号, 货物名称, 件数, 截留件数, 重量, 体积) "
                                   "select printf('YW%07d', i), '电视机', 1, 0, 2, 1 from n"),
                    {goods}));
    const QList<QVariantMap> countsBefore = rows(QStringLiteral("system.mdb"), QStringLiteral("开单次数"));
    MainWindow *main = openMainWindow();
    ShippingListEntryPage *page = openEntryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    // 3 header rows plus one row per goods row.
    QCOMPARE(page->table()->rowCount(), 3 + goods);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    const bool saved = goods <= operations::kShippingListMostGoodsRows;
    QCOMPARE(savedLists().size(), saved ? 1 : 0);
    QCOMPARE(tableFileCount(fx), saved ? 1 : 0);
    // A refused list leaves all of its goods waiting.
    QCOMPARE(outgoingCount(), saved ? 0 : goods);
    if (!saved) {
        QCOMPARE(storedListNumber(), QStringLiteral("FH2600000"));
        // 开单次数 holds the same rows as before the refused save.
        QCOMPARE(rows(QStringLiteral("system.mdb"), QStringLiteral("开单次数")), countsBefore);
        // The list stays as it was built, for rows to be deleted.
        QCOMPARE(page->table()->rowCount(), 3 + goods);
        // Once short enough, it is stored.
        page->table()->setCurrentCell(3 + goods, 1);
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_删除行")));
        QVERIFY(click(page, QStringLiteral("按钮_发货清单_保存")));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(outgoingCount(), 1);
    }
}

// Builds the application object and runs every test slot. The .moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestShippingListSave)
#include "tst_shippinglistsave.moc"
