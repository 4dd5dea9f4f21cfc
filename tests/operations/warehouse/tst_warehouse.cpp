// Warehouse entry and exit: the listings of the goods awaiting each stage,
// the ticks and counts stored back into 检货及仓库, the stages of the ticked
// orders in 业务状态 and the goods booked out into 出库临时表.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "platform/advancedgrid.h"
#include "platform/recordset.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

// A row of 检货及仓库 to insert: a test fills in only 检货号 and 业务单号 and overrides what it needs. The
// defaults describe goods neither in nor out, with 1 piece, weight 10 and volume 2.
struct Inspection {
    QString 检货号;
    QString 业务单号;
    QString 已入库 = QStringLiteral("否");
    QString 已出库 = QStringLiteral("否");
    qint64 件数 = 1;
    qint64 重量 = 10;
    qint64 体积 = 2;
    QString 货物名称 = QStringLiteral("布匹");
};

// Binds the ten values in the order of the ten placeholders, so reordering the columns means
// reordering the list. The inspector, the inspection time, 计抛否 '否' and 计抛重量 0 are the same for
// every row. The result of execute is returned so that callers can wrap the call in QVERIFY.
bool addInspection(const Inspection &i)
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 检货及仓库 (检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, "
                                  "实际体积, 计抛否, 计抛重量, 业务单号, 已入库, 已出库) "
                                  "values (?, ?, ?, ?, ?, ?, ?, '否', 0, ?, ?, ?)"),
                   {i.检货号, QStringLiteral("李四"), QStringLiteral("2026-03-05 09:05:00"), i.货物名称, i.件数,
                    i.重量, i.体积, i.业务单号, i.已入库, i.已出库});
}

// An inspection row as the inspection save leaves it: 已入库 and 已出库 from
// the table's defaults.
bool addFreshInspection(const QString &number, const QString &order)
{
    // The order is bound as given, so an empty QString yields a row whose 业务单号 is empty text.
    // entryListsRowsNotYetIn uses that for goods not yet taken by any order.
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 检货及仓库 (检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, "
                                  "实际体积, 计抛否, 计抛重量, 业务单号) values (?, '李四', '2026-03-05 09:05:00', "
                                  "'布匹', 4, 40, 3, '否', 0, ?)"),
                   {number, order});
}

// Sets only 业务单号 and 已受理. 已入库 and 已出库 take the table defaults, which the tests later compare
// against '否' for every order not moved.
bool addOrderStatus(const QString &order)
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 业务状态 (业务单号, 已受理) values (?, '是')"), {order});
}

// All rows of a query on main.mdb, each as a list of column values. The optional values fill the
// query's placeholders in order.
QList<QVariantList> rows(const QString &sql, const QVariantList &values = {})
{
    return testsupport::queryValues(QStringLiteral("main.mdb"), sql, values);
}

// Reduces each row to its first value as text. A count(*) query therefore comes back as a
// one-element list such as {"5"}, which is how the tests compare counts.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    QStringList texts;
    for (const QVariantList &row : rows(sql, values))
        texts << row.value(0).toString();
    return texts;
}

// Stage of each status row of an order, in table order.
QStringList stageOf(const QString &stage, const QString &order)
{
    // The stage is spliced into the SQL text rather than bound, because it names a column; callers
    // pass only 已入库 or 已出库. Ordering by rowid keeps insertion order, so two status rows of one
    // order compare in the order they were added.
    return column(QStringLiteral("select ") + stage + QStringLiteral(" from 业务状态 where 业务单号 = ? order by rowid"),
                  {order});
}

// Makes every update of one inspection row fail.
bool blockUpdatesOf(const QString &inspection)
{
    // The trigger aborts any UPDATE of the row with that 检货号, so a save touching it fails inside
    // the database. The number is spliced into the trigger text between quotes. The trigger name
    // is fixed, so a second call on the same database would collide with the first.
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("create trigger 禁止修改 before update on 检货及仓库 when old.检货号 = '")
                       + inspection + QStringLiteral("' begin select raise(abort, '禁止修改'); end"));
}

// The widgets of one opened warehouse window. window is a QPointer, so a test can watch it turn
// null after the window closes. Every pointer stays null from the point where open() stopped
// finding things.
struct Page {
    QPointer<ChildWindow> window;
    platform::AdvancedGrid *grid = nullptr;
    QPushButton *list = nullptr;
    QPushButton *save = nullptr;
};

// Inspections J1 (order Y1) and J2 (order Y2) with their order states,
// J2 refusing every update, so that a store of both fails part way.
bool addTwoOrdersSecondLocked()
{
    // The && chain stops at the first step that fails and returns false. The trigger comes last;
    // it fires only on updates, so the inserts above are not affected either way.
    return addInspection({QStringLiteral("J1"), QStringLiteral("Y1")})
        && addInspection({QStringLiteral("J2"), QStringLiteral("Y2")})
        && addOrderStatus(QStringLiteral("Y1")) && addOrderStatus(QStringLiteral("Y2"))
        && blockUpdatesOf(QStringLiteral("J2"));
}

// The texts shown when a save finds no ticked row. Several tests expect them, and the exit one
// also follows a listing that found nothing.
const QString kNothingTickedIn = QStringLiteral("没有勾选已入库的货物!未保存任何入库信息.");
const QString kNothingTickedOut = QStringLiteral("没有勾选要出库的货物!未保存任何出库信息.");

} // namespace

// Each test builds its own program folder and rows, opens one warehouse window through open(),
// then clicks the listing and save buttons. It checks the dialogs shown, the grid and the tables
// read back from main.mdb. Data-driven tests run once for entry (入库) and once for exit (出库).
class TestWarehouse : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingLoadsTheTemplate_data();
    void openingLoadsTheTemplate();
    void tickColumnIsVisible_data();
    void tickColumnIsVisible();
    void onlyTickedRowsMove_data();
    void onlyTickedRowsMove();
    void emptyTableSaysSoAndEnablesSaving_data();
    void emptyTableSaysSoAndEnablesSaving();
    void nothingAwaiting_data();
    void nothingAwaiting();
    void entryListsRowsNotYetIn();
    void entryTimeColumnShowsTheWholeDateTime();
    void entrySaveStoresTicksAndStages();
    void entrySameOrderTwiceAndUnknownOrders();
    void entryFailedStoreKeepsNothing();
    void entryPositionsSurviveClosingTheWindow();
    void exitListsRegardlessOfEntry();
    void exitSaveStoresCountsStagesAndOutgoingGoods();
    void exitCountsFromCells_data();
    void exitCountsFromCells();
    void exitEmptyListingAppendsNothing();
    void exitFailedStoreBooksNothingOut();

private:
    // Set by open(). Tests read it afterwards to check that the main window is disabled while a
    // child window is open and enabled again after it closes, and to trigger the menu a second
    // time.
    MainWindow *m_main = nullptr;
    Page open(bool entry);
};

// Qt Test calls this after every test function and every data row. Windows are closed before the
// program state they may still use is freed, and m_main is reset so that no pointer to a destroyed
// window survives into the next test.
void TestWarehouse::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
    m_main = nullptr;
}

// Shows the main window for the 管理员 user and triggers the entry or exit menu item. It then looks
// up the grid and the two buttons by object name; their names differ between entry and exit. On a
// failed menu action it returns a Page with every member null, so callers check p.window first.
Page TestWarehouse::open(bool entry)
{
    m_main = operationstest::showMainWindow(QStringLiteral("管理员"));
    Page p;
    if (!triggerMenu(m_main, entry ? QStringLiteral("菜单_仓库_入库管理") : QStringLiteral("菜单_仓库_出库管理")))
        return p;
    p.window = m_main->openChildWindow();
    if (!p.window)
        return p;
    p.grid = find<platform::AdvancedGrid>(p.window, entry ? QStringLiteral("高级表格_入库") : QStringLiteral("高级表格_出库"));
    p.list = find<QPushButton>(p.window, entry ? QStringLiteral("按钮_入库_查询未入库业务单") : QStringLiteral("按钮_出库_自动出库"));
    p.save = find<QPushButton>(p.window, entry ? QStringLiteral("按钮_入库_保存入库信息") : QStringLiteral("按钮_出库_保存出库信息"));
    return p;
}

// Entry shows 8 columns with the tick in column 7; exit shows 7 columns with the tick in column 6.
// These are the same layouts tst_advancedgrid expects of the templates.
void TestWarehouse::openingLoadsTheTemplate_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("checkColumn");
    QTest::newRow("入库") << true << 8 << 7;
    QTest::newRow("出库") << false << 7 << 6;
}

// Right after opening, the grid holds only its title row. Listing is possible but saving is not
// until something has been listed, and the main window stays disabled while this child window is
// open.
void TestWarehouse::openingLoadsTheTemplate()
{
    QFETCH(bool, entry);
    QFETCH(int, columns);
    QFETCH(int, checkColumn);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Page p = open(entry);
    QVERIFY(p.window && p.grid && p.list && p.save);
    QCOMPARE(p.grid->columnCount(), columns);
    QCOMPARE(p.grid->rowCount(), 1);
    QVERIFY(p.grid->isCheckColumn(checkColumn));
    QVERIFY(!p.save->isEnabled());
    QVERIFY(p.list->isEnabled());
    QVERIFY(!m_main->isEnabled());
}

void TestWarehouse::tickColumnIsVisible_data()
{
    // Reuses the entry and exit rows; the columns value is fetched there but not needed here.
    openingLoadsTheTemplate_data();
}

// Checks the tick column with 20 listed rows, enough to need a vertical scroll bar, which takes
// width from the viewport.
void TestWarehouse::tickColumnIsVisible()
{
    QFETCH(bool, entry);
    QFETCH(int, checkColumn);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // More goods than the window shows at once: the grid scrolls down.
    for (int i = 1; i <= 20; ++i)
        QVERIFY(addInspection({QStringLiteral("J%1").arg(i), QStringLiteral("Y%1").arg(i)}));
    Page p = open(entry);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    // 20 data rows plus the title row.
    QCOMPARE(p.grid->rowCount(), 21);
    // Showing and laying out happen through the event loop, so both conditions are polled rather
    // than read once.
    QTRY_VERIFY(p.window->isVisible());
    QTRY_VERIFY(p.grid->table()->verticalScrollBar()->isVisible());
    // The whole tick column lies inside the grid's visible area, without
    // scrolling, at the size the window opens with.
    QTableWidget *table = p.grid->table();
    QCOMPARE(table->horizontalScrollBar()->value(), 0);
    // The column's right edge in viewport coordinates. With the horizontal scroll at 0 it has to
    // stay within the viewport width for the box to be reachable without scrolling.
    const int right = table->columnViewportPosition(checkColumn) + table->columnWidth(checkColumn);
    QVERIFY2(table->columnViewportPosition(checkColumn) >= 0 && right <= table->viewport()->width(),
             qPrintable(QStringLiteral("tick column ends at %1, grid shows %2 (window %3)")
                            .arg(right)
                            .arg(table->viewport()->width())
                            .arg(p.window->width())));
    // A lower bound so that the box is not squeezed to nothing while still fitting.
    QVERIFY(table->columnWidth(checkColumn) >= 20);
    // Every column is shown whole: nothing to scroll to.
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
}

void TestWarehouse::onlyTickedRowsMove_data()
{
    QTest::addColumn<bool>("entry");
    QTest::newRow("入库") << true;
    QTest::newRow("出库") << false;
}

// Runs the same scenario on both windows. The tick column is 7 for entry and 6 for exit, and the
// stage column name is the same in 检货及仓库 and in 业务状态.
void TestWarehouse::onlyTickedRowsMove()
{
    QFETCH(bool, entry);
    const int tick = entry ? 7 : 6;
    const QString stage = entry ? QStringLiteral("已入库") : QStringLiteral("已出库");
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (int i = 1; i <= 5; ++i) {
        QVERIFY(addInspection({QStringLiteral("J%1").arg(i), QStringLiteral("Y%1").arg(i)}));
        QVERIFY(addOrderStatus(QStringLiteral("Y%1").arg(i)));
    }
    // Each lambda reads a whole table in rowid order. J1 to J5 and Y1 to Y5 were inserted
    // together, so position i of either list belongs to the same order.
    const auto stages = [&] {
        return column(QStringLiteral("select ") + stage + QStringLiteral(" from 业务状态 order by rowid"));
    };
    const auto inspections = [&] {
        return column(QStringLiteral("select ") + stage + QStringLiteral(" from 检货及仓库 order by rowid"));
    };
    const auto outgoing = [&] { return column(QStringLiteral("select 业务单号 from 出库临时表 order by rowid")); };

    // Five listed, three ticked: those three move, the other two wait.
    Page p = open(entry);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 6);
    // Grid row 0 is the title, so rows 1, 3 and 5 are the first, third and fifth listed goods,
    // J1/Y1, J3/Y3 and J5/Y5.
    for (int row : {1, 3, 5})
        p.grid->setCell(row, tick, 1, QStringLiteral("1"));
    // One success message only: the five rows bring no other dialog.
    QVERIFY(click(p.window, p.save->objectName()));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{entry ? QStringLiteral("成功写入入库信息!") : QStringLiteral("成功写入出库信息!")});
    const QStringList moved = {"是", "否", "是", "否", "是"};
    QCOMPARE(inspections(), moved);
    QCOMPARE(stages(), moved);
    // Exit appends one 出库临时表 row per ticked order, in grid order; entry writes nothing there.
    QCOMPARE(outgoing(), entry ? QStringList() : (QStringList{"Y1", "Y3", "Y5"}));

    // The two left are listed again; a save with nothing ticked says so and
    // changes nothing, and saving stays possible.
    fx.dialogs().clear();
    // The new listing shows only what is still waiting: two rows plus the title.
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 3);
    // Column 0 is 检货号 in the entry grid and 业务单号 in the exit grid, hence J2 against Y2.
    QCOMPARE(p.grid->cellValue(1, entry ? 0 : 0).toString(), entry ? QStringLiteral("J2") : QStringLiteral("Y2"));
    QVERIFY(click(p.window, p.save->objectName()));
    QCOMPARE(fx.dialogs().messages(), QStringList{entry ? kNothingTickedIn : kNothingTickedOut});
    // A save that found nothing ticked keeps the button enabled, unlike a successful save.
    QVERIFY(p.save->isEnabled());
    QCOMPARE(inspections(), moved);
    QCOMPARE(stages(), moved);
    QCOMPARE(outgoing(), entry ? QStringList() : (QStringList{"Y1", "Y3", "Y5"}));

    // Ticking the last one of them moves it, once.
    p.grid->setCell(2, tick, 1, QStringLiteral("1"));
    // Grid row 2 of the second listing is J4/Y4, so Y4 is appended after Y1, Y3 and Y5.
    QVERIFY(click(p.window, p.save->objectName()));
    // After a successful save the button stays disabled until the next listing.
    QVERIFY(!p.save->isEnabled());
    const QStringList movedAgain = {"是", "否", "是", "是", "是"};
    QCOMPARE(inspections(), movedAgain);
    QCOMPARE(stages(), movedAgain);
    QCOMPARE(outgoing(), entry ? QStringList() : (QStringList{"Y1", "Y3", "Y5", "Y4"}));
}

void TestWarehouse::emptyTableSaysSoAndEnablesSaving_data()
{
    QTest::addColumn<bool>("entry");
    QTest::newRow("入库") << true;
    QTest::newRow("出库") << false;
}

// With no inspection row at all, both windows show the same message, which mentions entry even for
// exit, and the dialog has an empty title. The grid keeps just its title row, yet saving becomes
// possible.
void TestWarehouse::emptyTableSaysSoAndEnablesSaving()
{
    QFETCH(bool, entry);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Page p = open(entry);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("数据库中还没有任何检货信息!请先录入检货信息后再进行进库操作!")});
    // The title is compared with an empty QString, not just left unchecked.
    QCOMPARE(fx.dialogs().last()->title, QString());
    QCOMPARE(p.grid->rowCount(), 1);
    QVERIFY(p.save->isEnabled());
}

void TestWarehouse::nothingAwaiting_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("message");
    QTest::newRow("入库") << true << QStringLiteral("当前没有要入库的货物!");
    QTest::newRow("出库") << false << QStringLiteral("当前没有要出库的货物!");
}

// A single row already in and already out leaves both listings empty. This message differs from
// the one for an empty table, and saving again becomes possible.
void TestWarehouse::nothingAwaiting()
{
    QFETCH(bool, entry);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection a{QStringLiteral("J00000001"), QStringLiteral("Y00000001")};
    a.已入库 = a.已出库 = QStringLiteral("是");
    QVERIFY(addInspection(a));
    Page p = open(entry);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(p.grid->rowCount(), 1);
    QVERIFY(p.save->isEnabled());
}

// Three rows: one already in, one with its own counts, and one saved the way an inspection leaves
// it, with an empty order. The entry listing must show only the second and third, in insertion
// order.
void TestWarehouse::entryListsRowsNotYetIn()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection in{QStringLiteral("J00000001"), QStringLiteral("Y00000001")};
    in.已入库 = QStringLiteral("是");
    QVERIFY(addInspection(in));
    Inspection b{QStringLiteral("J00000002"), QStringLiteral("Y00000002")};
    b.件数 = 12;
    b.重量 = 345;
    b.体积 = 6;
    QVERIFY(addInspection(b));
    // The stage columns come from the table defaults here, and the row must still count as not in.
    QVERIFY(addFreshInspection(QStringLiteral("J00000003"), QString()));

    Page p = open(true);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(fx.dialogs().count(), 0);
    // Two listed rows plus the title; listing with rows shows no dialog.
    QCOMPARE(p.grid->rowCount(), 3);
    // The time is shown in the Chinese 年月日时分秒 form with no leading zeros, and the counts as plain
    // integer text.
    const QStringList first = {QStringLiteral("J00000002"), QStringLiteral("李四"),
                               QStringLiteral("2026年3月5日9时5分0秒"), QStringLiteral("12"),
                               QStringLiteral("345"), QStringLiteral("6"), QStringLiteral("Y00000002")};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(p.grid->cellValue(1, c).toString(), first.at(c));
    // The tick cell is a boolean false, not text, for a row not yet ticked.
    QCOMPARE(p.grid->cellValue(1, 7), QVariant(false));
    QCOMPARE(p.grid->cellValue(2, 0).toString(), QStringLiteral("J00000003"));
    // Column 6 is 业务单号; the empty order reads back as an empty string.
    QCOMPARE(p.grid->cellValue(2, 6).toString(), QString());
    // EntryGridPositions keeps one entry per listed data row in the program state, outside the
    // window, for the save to find the rows again.
    QCOMPARE(appshell::state().EntryGridPositions->size(), 2);
    QVERIFY(p.save->isEnabled());

    // A second listing starts afresh.
    QVERIFY(click(p.window, p.list->objectName()));
    // A repeated listing replaces the rows and positions instead of appending: still 2 data rows
    // and 2 positions.
    QCOMPARE(p.grid->rowCount(), 3);
    QCOMPARE(appshell::state().EntryGridPositions->size(), 2);
}

void TestWarehouse::entryTimeColumnShowsTheWholeDateTime()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspection({QStringLiteral("J00000001"), QStringLiteral("Y00000001")}));
    // The longest date-time text there is.
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("update 检货及仓库 set 检货时间 = '2026-12-28 23:59:59'")));
    Page p = open(true);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QTRY_VERIFY(p.window->isVisible());
    const QString shown = p.grid->cellValue(1, 2).toString();
    QCOMPARE(shown, QStringLiteral("2026年12月28日23时59分59秒"));
    QTableWidget *table = p.grid->table();
    // The text's advance in the table's font plus 8 pixels of margin; a narrower column would cut
    // the time short.
    const int needed = table->fontMetrics().horizontalAdvance(shown) + 8;
    QVERIFY2(table->columnWidth(2) >= needed,
             qPrintable(QStringLiteral("检货时间 column %1 px, its text needs %2 px")
                            .arg(table->columnWidth(2))
                            .arg(needed)));
}

// J1 and J3 are already in, so the listing shows J2, J4 and J5 at grid rows 1 to 3. Ticking grid
// row 2 must update J4, which is the fourth table row, not the second. Y9 has a status row but no
// goods.
void TestWarehouse::entrySaveStoresTicksAndStages()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Rows already in stand between the listed ones, so that the positions
    // taken in the narrowed set have to lead to the right rows.
    const QStringList numbers = {QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("J3"),
                                 QStringLiteral("J4"), QStringLiteral("J5")};
    // i 0 and 2 are J1 and J3, the rows marked as already in.
    for (int i = 0; i < numbers.size(); ++i) {
        Inspection r{numbers.at(i), QStringLiteral("Y%1").arg(i + 1)};
        if (i == 0 || i == 2)
            r.已入库 = QStringLiteral("是");
        QVERIFY(addInspection(r));
        QVERIFY(addOrderStatus(r.业务单号));
    }
    QVERIFY(addOrderStatus(QStringLiteral("Y9")));

    Page p = open(true);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 4);   // J2, J4, J5
    QCOMPARE(p.grid->cellValue(2, 0).toString(), QStringLiteral("J4"));
    // Only the second listed row is ticked.
    p.grid->setCell(2, 7, 1, QStringLiteral("1"));   // only the second listed row
    QVERIFY(click(p.window, p.save->objectName()));

    // A single success message, and saving is disabled afterwards.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("成功写入入库信息!")});
    QVERIFY(!p.save->isEnabled());
    // Only J4 changes; J1 and J3 were 是 before the save.
    QCOMPARE(column(QStringLiteral("select 已入库 from 检货及仓库 order by rowid")),
             (QStringList{"是", "否", "是", "是", "否"}));
    // Only the ticked row's order reaches the stage; the others keep theirs.
    QCOMPARE(column(QStringLiteral("select 已入库 from 业务状态 order by rowid")),
             (QStringList{"否", "否", "否", "是", "否", "否"}));
    // Nothing else of the rows changed.
    QCOMPARE(column(QStringLiteral("select count(*) from 检货及仓库 where 已出库 = '否' and 实际件数 = 1")),
             QStringList{"5"});

    // The unticked rows are listed again.
    fx.dialogs().clear();
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 3);
    QCOMPARE(p.grid->cellValue(1, 0).toString(), QStringLiteral("J2"));
    QCOMPARE(p.grid->cellValue(2, 0).toString(), QStringLiteral("J5"));
}

// Two goods share order Y1, which has two status rows, and both status rows must be set. J3's
// order Y7 only has a status row under y7, and the comparison is case-sensitive, so y7 stays 否. An
// empty order must not match the status row with an empty order.
void TestWarehouse::entrySameOrderTwiceAndUnknownOrders()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspection({QStringLiteral("J1"), QStringLiteral("Y1")}));
    QVERIFY(addInspection({QStringLiteral("J2"), QStringLiteral("Y1")}));
    QVERIFY(addInspection({QStringLiteral("J3"), QStringLiteral("Y7")}));   // no status row
    QVERIFY(addInspection({QStringLiteral("J4"), QString()}));              // not taken by an order
    QVERIFY(addOrderStatus(QStringLiteral("Y1")));
    QVERIFY(addOrderStatus(QStringLiteral("Y1")));
    QVERIFY(addOrderStatus(QStringLiteral("y7")));   // another number: case counts
    // A status row whose order is empty.
    QVERIFY(addOrderStatus(QString()));

    Page p = open(true);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 5);
    // Ticks all four listed rows, including J4 with its empty order.
    for (int row = 1; row <= 4; ++row)
        p.grid->setCell(row, 7, 1, QStringLiteral("1"));
    QVERIFY(click(p.window, p.save->objectName()));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("成功写入入库信息!"));
    QCOMPARE(stageOf(QStringLiteral("已入库"), QStringLiteral("Y1")), (QStringList{"是", "是"}));
    QCOMPARE(stageOf(QStringLiteral("已入库"), QStringLiteral("y7")), QStringList{"否"});
    QCOMPARE(stageOf(QStringLiteral("已入库"), QString()), QStringList{"否"});
    // The save only updates status rows; it adds none for Y7 or for the empty order.
    QCOMPARE(column(QStringLiteral("select count(*) from 业务状态")), QStringList{"4"});
}

// J1 and J2 are both ticked, and J2's update aborts. The failure message appears, and J1's tick
// and both stages must be undone as well, so the whole save is kept or dropped as one.
void TestWarehouse::entryFailedStoreKeepsNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addTwoOrdersSecondLocked());

    Page p = open(true);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    p.grid->setCell(1, 7, 1, QStringLiteral("1"));
    p.grid->setCell(2, 7, 1, QStringLiteral("1"));
    QVERIFY(click(p.window, p.save->objectName()));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("写入入库信息失败!")});
    // After a failed store the save button is disabled as after a success; a new listing is
    // needed.
    QVERIFY(!p.save->isEnabled());
    // The ticks and the stages are stored all together or not at all.
    QCOMPARE(column(QStringLiteral("select 已入库 from 检货及仓库 order by rowid")), (QStringList{"否", "否"}));
    QCOMPARE(column(QStringLiteral("select 已入库 from 业务状态 order by rowid")), (QStringList{"否", "否"}));
}

// Closing the window does not clear the stored positions, because they live in the program state,
// and it enables the main window again.
void TestWarehouse::entryPositionsSurviveClosingTheWindow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspection({QStringLiteral("J1"), QStringLiteral("Y1")}));
    Page p = open(true);
    QVERIFY(p.window);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(appshell::state().EntryGridPositions->size(), 1);
    p.window->close();
    // Deletion happens through the event loop, so the QPointer is polled until it is null.
    QTRY_VERIFY(p.window.isNull());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(appshell::state().EntryGridPositions->size(), 1);
    // A new window starts with saving disabled.
    QVERIFY(triggerMenu(m_main, QStringLiteral("菜单_仓库_入库管理")));
    // A second window opened while positions are still stored must still start with saving
    // disabled.
    QPointer<ChildWindow> again = m_main->openChildWindow();
    QVERIFY(again);
    QVERIFY(!isEnabled(again, QStringLiteral("按钮_入库_保存入库信息")));
}

// The exit listing ignores 已入库: J2, not yet in, and J3, a fresh row, are listed, while J1, already
// out, is not.
void TestWarehouse::exitListsRegardlessOfEntry()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection out{QStringLiteral("J1"), QStringLiteral("Y1")};
    out.已入库 = out.已出库 = QStringLiteral("是");
    QVERIFY(addInspection(out));
    Inspection notIn{QStringLiteral("J2"), QStringLiteral("Y2")};
    notIn.货物名称 = QStringLiteral("茶叶");
    notIn.件数 = 8;
    notIn.重量 = 120;
    notIn.体积 = 5;
    QVERIFY(addInspection(notIn));
    QVERIFY(addFreshInspection(QStringLiteral("J3"), QStringLiteral("Y3")));

    Page p = open(false);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(fx.dialogs().count(), 0);
    // J2 and J3 plus the title, with no dialog.
    QCOMPARE(p.grid->rowCount(), 3);
    // Column 2 (实发件数) starts at the goods' 实际件数, 8, and column 3 (截留件数) starts empty. Weight and
    // volume follow.
    const QStringList first = {QStringLiteral("Y2"), QStringLiteral("茶叶"), QStringLiteral("8"), QString(),
                               QStringLiteral("120"), QStringLiteral("5")};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(p.grid->cellValue(1, c).toString(), first.at(c));
    QCOMPARE(p.grid->cellValue(1, 6), QVariant(false));
    QCOMPARE(p.grid->cellValue(2, 0).toString(), QStringLiteral("Y3"));
    // One position per listed exit row, kept apart from the entry positions.
    QCOMPARE(appshell::state().ExitGridPositions->size(), 2);
    QVERIFY(p.grid->isEditableColumn(2));
    QVERIFY(p.grid->isEditableColumn(3));
}

// J0 is already out, and J1 to J3 have 10, 20 and 30 pieces. An existing 出库临时表 row for Y8 shows
// that the save appends rows instead of replacing the table.
void TestWarehouse::exitSaveStoresCountsStagesAndOutgoingGoods()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection gone{QStringLiteral("J0"), QStringLiteral("Y0")};
    gone.已出库 = QStringLiteral("是");
    QVERIFY(addInspection(gone));
    for (int i = 1; i <= 3; ++i) {
        Inspection r{QStringLiteral("J%1").arg(i), QStringLiteral("Y%1").arg(i)};
        r.货物名称 = QStringLiteral("货%1").arg(i);
        r.件数 = 10 * i;
        r.重量 = 100 * i;
        r.体积 = i;
        QVERIFY(addInspection(r));
        QVERIFY(addOrderStatus(r.业务单号));
    }
    QVERIFY(addOrderStatus(QStringLiteral("Y0")));
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("insert into 出库临时表 (业务单号, 货物名称, 件数, 截留件数, 重量, 体积) "
                                   "values ('Y8', '旧货', 1, 0, 1, 1)")));

    Page p = open(false);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 4);
    // Grid row 1 (Y1) gets a held count but stays unticked, so nothing of it may be stored.
    p.grid->setCell(1, 3, 1, QStringLiteral("2"));
    // 7.9 pieces shipped for Y2 are stored as 7, and its empty held cell is stored as 0.
    p.grid->setCell(2, 2, 1, QStringLiteral("7.9"));
    p.grid->setCell(2, 6, 1, QStringLiteral("1"));   // only the second row leaves
    QVERIFY(click(p.window, p.save->objectName()));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("成功写入出库信息!")});
    QVERIFY(!p.save->isEnabled());
    const QList<QVariantList> stored =
        rows(QStringLiteral("select 检货号, 已出库, 实发件数, 截留件数 from 检货及仓库 order by rowid"));
    // J0 keeps its null 实发件数 and 截留件数; only a ticked row gets counts written.
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.at(0), (QVariantList{"J0", "是", QVariant(), QVariant()}));
    // The unticked rows keep what they had.
    QCOMPARE(stored.at(1), (QVariantList{"J1", "否", QVariant(), QVariant()}));
    QCOMPARE(stored.at(2), (QVariantList{"J2", "是", qint64(7), qint64(0)}));
    QCOMPARE(stored.at(3), (QVariantList{"J3", "否", QVariant(), QVariant()}));
    QCOMPARE(column(QStringLiteral("select 已出库 from 业务状态 order by rowid")),
             (QStringList{"否", "是", "否", "否"}));

    const QList<QVariantList> outgoing =
        rows(QStringLiteral("select 业务单号, 货物名称, 件数, 截留件数, 重量, 体积 from 出库临时表 order by rowid"));
    QCOMPARE(outgoing.size(), 2);
    // Row 0 is the old Y8 row. The goods name, weight and volume come from the inspection row, 200
    // and 2 for J2, while the counts come from the cells.
    QCOMPARE(outgoing.at(1), (QVariantList{"Y2", "货2", qint64(7), qint64(0), qint64(200), qint64(2)}));

    // The unticked rows come again; saved ticked, each is booked out once.
    fx.dialogs().clear();
    // Y1 and Y3 are listed again. Y1 ships 8 and holds 2, which together equal its 10 pieces and
    // are accepted. Y3 keeps the default 30 shipped and an empty held count.
    QVERIFY(click(p.window, p.list->objectName()));
    QCOMPARE(p.grid->rowCount(), 3);
    p.grid->setCell(1, 2, 1, QStringLiteral("8"));
    p.grid->setCell(1, 3, 1, QStringLiteral("2"));
    p.grid->setCell(1, 6, 1, QStringLiteral("1"));
    p.grid->setCell(2, 6, 1, QStringLiteral("1"));
    QVERIFY(click(p.window, p.save->objectName()));
    // Y1 is booked out once, although it was listed twice.
    QCOMPARE(column(QStringLiteral("select count(*) from 出库临时表 where 业务单号 = 'Y1'")), QStringList{"1"});
    // Y8, Y2, Y1 and Y3.
    QCOMPARE(column(QStringLiteral("select count(*) from 出库临时表")), QStringList{"4"});
    QCOMPARE(rows(QStringLiteral("select 件数, 截留件数 from 出库临时表 where 业务单号 = 'Y1'")),
             (QList<QVariantList>{{qint64(8), qint64(2)}}));
}

// The goods have 10 pieces. A cell's text is truncated toward zero, and empty or non-numeric text
// counts as 0. A negative value is refused even when it would truncate to 0 (-0.5), while -0
// passes. Spaces around a number are accepted. Shipped plus held may reach 10 but not exceed it: 7
// and 3 pass, 8 and 3 are refused.
void TestWarehouse::exitCountsFromCells_data()
{
    QTest::addColumn<QString>("shipped");
    QTest::addColumn<QString>("held");
    QTest::addColumn<qint64>("storedShipped");
    QTest::addColumn<qint64>("storedHeld");
    QTest::addColumn<bool>("refused");
    // The goods have 10 pieces.
    QTest::newRow("分数截去") << "7.9" << "1.99" << qint64(7) << qint64(1) << false;
    // Both cells empty: 0 shipped and 0 held.
    QTest::newRow("空格") << "" << "" << qint64(0) << qint64(0) << false;
    QTest::newRow("非数字") << "abc" << "两件" << qint64(0) << qint64(0) << false;
    // Refused because of the -2.5; the 3 written with spaces would have been read as 3.
    QTest::newRow("负分数") << "-2.5" << " 3 " << qint64(-2) << qint64(3) << true;
    QTest::newRow("截留为负") << "5" << "-1" << qint64(5) << qint64(-1) << true;
    // For refused rows the stored values are never compared, because the test replaces them with 6
    // and 4.
    QTest::newRow("截留为负分数") << "5" << "-0.5" << qint64(5) << qint64(0) << true;
    QTest::newRow("实发为负分数") << "-0.5" << "1" << qint64(0) << qint64(1) << true;
    QTest::newRow("截留为负零") << "5" << "-0" << qint64(5) << qint64(0) << false;
    // The quote and the SQL text in the cell are not numeric, so 0 is stored and 出库临时表 still
    // exists for the final check.
    QTest::newRow("引号") << "1'; drop table 出库临时表; --" << "4" << qint64(0) << qint64(4) << false;
    QTest::newRow("正好等于实际件数") << "7" << "3" << qint64(7) << qint64(3) << false;
    QTest::newRow("超过实际件数") << "8" << "3" << qint64(8) << qint64(3) << true;
    // 11 exceeds 10 on its own, with the empty held count read as 0.
    QTest::newRow("实发超过实际件数") << "11" << "" << qint64(11) << qint64(0) << true;
}

// Lists one order with 10 pieces, writes the two counts into grid columns 2 and 3, ticks it and
// saves. For a refused case it then corrects the counts to 6 and 4, whose sum is exactly 10, and
// saves again.
void TestWarehouse::exitCountsFromCells()
{
    QFETCH(QString, shipped);
    QFETCH(QString, held);
    QFETCH(qint64, storedShipped);
    QFETCH(qint64, storedHeld);
    QFETCH(bool, refused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection ten{QStringLiteral("J1"), QStringLiteral("YW2600001")};
    ten.件数 = 10;
    QVERIFY(addInspection(ten));
    QVERIFY(addOrderStatus(ten.业务单号));
    Page p = open(false);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    p.grid->setCell(1, 2, 1, shipped);
    p.grid->setCell(1, 3, 1, held);
    p.grid->setCell(1, 6, 1, QStringLiteral("1"));
    QVERIFY(click(p.window, p.save->objectName()));
    // A refused save shows one message naming the order and 实际件数 10. It stores nothing in any of
    // the three tables and leaves saving enabled.
    if (refused) {
        // The row is refused, naming its order; nothing is stored and the
        // counts can be put right and saved.
        QCOMPARE(fx.dialogs().count(), 1);
        QVERIFY(fx.dialogs().lastText().contains(QStringLiteral("YW2600001")));
        QVERIFY(fx.dialogs().lastText().contains(QStringLiteral("实际件数 10")));
        QVERIFY(p.save->isEnabled());
        QCOMPARE(rows(QStringLiteral("select 已出库, 实发件数, 截留件数 from 检货及仓库")),
                 (QList<QVariantList>{{"否", QVariant(), QVariant()}}));
        QCOMPARE(column(QStringLiteral("select count(*) from 出库临时表")), QStringList{"0"});
        QCOMPARE(stageOf(QStringLiteral("已出库"), ten.业务单号), QStringList{"否"});
        p.grid->setCell(1, 2, 1, QStringLiteral("6"));
        p.grid->setCell(1, 3, 1, QStringLiteral("4"));
        QVERIFY(click(p.window, p.save->objectName()));
        storedShipped = 6;
        storedHeld = 4;
    }
    // The last message is the success, and 检货及仓库 and 出库临时表 receive the same two counts.
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("成功写入出库信息!"));
    QCOMPARE(rows(QStringLiteral("select 实发件数, 截留件数 from 检货及仓库")),
             (QList<QVariantList>{{storedShipped, storedHeld}}));
    QCOMPARE(rows(QStringLiteral("select 件数, 截留件数 from 出库临时表")),
             (QList<QVariantList>{{storedShipped, storedHeld}}));
}

void TestWarehouse::exitEmptyListingAppendsNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    Inspection out{QStringLiteral("J1"), QStringLiteral("Y1")};
    out.已出库 = QStringLiteral("是");
    QVERIFY(addInspection(out));
    QVERIFY(addOrderStatus(QStringLiteral("Y1")));
    Page p = open(false);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    QVERIFY(click(p.window, p.save->objectName()));
    // The listing reports nothing to ship, and the save then reports nothing ticked instead of
    // appending anything.
    QCOMPARE(fx.dialogs().messages(), (QStringList{QStringLiteral("当前没有要出库的货物!"), kNothingTickedOut}));
    QCOMPARE(column(QStringLiteral("select count(*) from 出库临时表")), QStringList{"0"});
    QCOMPARE(stageOf(QStringLiteral("已出库"), QStringLiteral("Y1")), QStringList{"否"});
}

// Both exit rows are ticked, and J2's update aborts. The counts are valid (held 0) so the failure
// comes from the database, and no part of the save may remain, including the 出库临时表 rows.
void TestWarehouse::exitFailedStoreBooksNothingOut()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addTwoOrdersSecondLocked());
    Page p = open(false);
    QVERIFY(p.window && p.grid);
    QVERIFY(click(p.window, p.list->objectName()));
    p.grid->setCell(1, 6, 1, QStringLiteral("1"));
    p.grid->setCell(2, 6, 1, QStringLiteral("1"));
    p.grid->setCell(1, 3, 1, QStringLiteral("0"));
    QVERIFY(click(p.window, p.save->objectName()));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("写入出库信息失败!")});
    // Nothing of the save is kept: the goods are not booked out either.
    QCOMPARE(rows(QStringLiteral("select 已出库, 实发件数, 截留件数 from 检货及仓库 order by rowid")),
             (QList<QVariantList>{{"否", QVariant(), QVariant()}, {"否", QVariant(), QVariant()}}));
    QCOMPARE(column(QStringLiteral("select 已出库 from 业务状态 order by rowid")), (QStringList{"否", "否"}));
    QCOMPARE(column(QStringLiteral("select count(*) from 出库临时表")), QStringList{"0"});
}

QTEST_MAIN(TestWarehouse)
#include "tst_warehouse.moc"
