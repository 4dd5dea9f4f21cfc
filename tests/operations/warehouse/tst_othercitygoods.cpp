// Goods from other cities: booking a consignment in, the query by arrival
// dates and pickup state, showing a listed consignment and the change mode
// of the query button that stores the form and marks it picked up.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "operations/warehouse/othercitygoodsstore.h"
#include "platform/convert.h"
#include "platform/recordset.h"
#include "platform/textrows.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

// Drives the other-city goods window of the warehouse menu through its named controls, then checks
// both the form and the 外地入埠货物 table in the database file named by kDb. Each test gets a fresh
// program folder from ProgramFolderFixture, seeds rows with addGoods, and opens the window through
// the main window's menu with open(). The query button has two modes. After a query that lists
// rows it becomes "修 改" and stores the shown form into the current row, and the save button is
// disabled. Editing a query condition or ending the change returns it to "查 询". cleanup closes the
// windows and frees the program state, so the next test builds a new main window.
const QString kDb = QStringLiteral("ywzhxx.mdb");

// Inserts one consignment with only the name, arrival, pieces, consignee and pickup flag varying,
// the flag being "是" or "否". The fixed values (origin, package, weight 20, volume 3, pickup date,
// outgoing clerk) are what showListedRecord, the list-cell checks and changeStoresTheWholeForm
// compare against. Pieces default to 1.
bool addGoods(const QString &name, const QString &arrival, const QString &collected,
              const QString &consignee = QStringLiteral("王五"), qint64 pieces = 1)
{
    // The bound list follows the question marks in order: name, arrival, pieces, consignee, pickup
    // flag. Because the values are bound, a quote in any of them is stored as typed.
    return execute(kDb,
                   QStringLiteral("insert into 外地入埠货物 (品名, 始发地, 到达日期, 入库人, 提货方式, 原包装, 件数, 重量, "
                                  "体积, 提货人姓名, 提货人电话, 提货人单位, 提货人地址, 提货日期, 出库人, 已提货) "
                                  "values (?, '广州', ?, '张三', '自提', '纸箱', ?, 20, 3, ?, '13800000000', "
                                  "'某公司', '中山路1号', '2026-04-02 10:00:00', '赵六', ?)"),
                   {name, arrival, pieces, consignee, collected});
}

// Four consignments arriving between 1 and 5 April, B already collected.
bool addGoodsAToD()
{
    // The rows go in by arrival order, so rowid order and arrival order agree for A to D. The &&
    // chain stops at the first insert that fails, and the caller's QVERIFY then ends the test.
    return addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否"))
        && addGoods("B", QStringLiteral("2026-04-02 08:00:00"), QStringLiteral("是"))
        && addGoods("C", QStringLiteral("2026-04-03 08:00:00"), QStringLiteral("否"))
        && addGoods("D", QStringLiteral("2026-04-05 09:00:00"), QStringLiteral("否"));
}

// Returns every selected row as a list of column values. The tests compare counts and integer
// columns as qint64 and text columns as strings.
QList<QVariantList> rows(const QString &sql)
{
    return testsupport::queryValues(kDb, sql);
}

// The list is read and worked through its model, as the view shows it.
int listRows(QTreeView *list)
{
    // Counts the rows at the model's root, which is the number of consignments the query listed.
    return list->model()->rowCount();
}

QString cellText(QTreeView *list, int row, int col)
{
    // Reads the display data of one cell. An index outside the model is invalid, so its data is an
    // empty QVariant and the text is empty.
    return list->model()->index(row, col).data().toString();
}

QStringList listColumn(QTreeView *list, int col)
{
    // Column 0 holds the goods name, so the tests compare this list with the expected letters in
    // the order the list shows them.
    QStringList texts;
    for (int i = 0; i < listRows(list); ++i)
        texts << cellText(list, i, col);
    return texts;
}

// Makes a row the current and selected one, as a click on it does.
void makeCurrent(QTreeView *list, int row)
{
    // The window fills its form from the record behind the new current row, which showListedRecord
    // and the change tests rely on. Column 0 is enough because a row stands for one record.
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Lists the consignments not yet collected that arrived from 1 March to
// 1 May 2026. False when a control was missing or could not be worked.
bool queryNotCollected(QWidget *w)
{
    // The steps run in order and stop at the first failure. Both bounds must be typed before the
    // click, because an empty bound makes the window refuse the query with a message (see
    // queryNeedsADate and the one-bound rows of queryByDatesAndPickupState).
    return type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月1日"))
        && type(w, QStringLiteral("编辑框_外地入埠_到时间"), QStringLiteral("2026年5月1日"))
        && setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), true)
        && click(w, QStringLiteral("按钮_外地入埠_查询"));
}

} // namespace

// Qt Test runs each private slot as a test in declaration order and calls cleanup after each one.
// A slot ending in _data supplies the rows for the slot of the same name.
class TestOtherCityGoods : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingFillsDatesAndOperator();
    void saveWritesTheForm();
    void saveConvertsNumbersAndDates_data();
    void saveConvertsNumbersAndDates();
    void queryNeedsADate();
    void queryByDatesAndPickupState_data();
    void queryByDatesAndPickupState();
    void showListedRecord();
    void changeMarksPickedUpAndQueriesAgain();
    void changeWithoutSelectionChangesNothing();
    void changeStoresTheWholeForm();
    void changedConditionEndsChangeMode();
    void shownConsignmentIsNeverStoredAgain_data();
    void shownConsignmentIsNeverStoredAgain();
    void newWindowStartsInQueryMode();
    void queryWalkReportsProgress_data();
    void queryWalkReportsProgress();
    void closeDuringTheQueryCancelsIt_data();
    void closeDuringTheQueryCancelsIt();

private:
    MainWindow *m_main = nullptr;
    QPointer<ChildWindow> open();
};

void TestOtherCityGoods::cleanup()
{
    // The windows are closed before the program state is freed. m_main is cleared so that the next
    // open() shows a new main window instead of reusing the one just closed.
    closeAllWindows();
    appshell::FreeProgramState();
    m_main = nullptr;
}

QPointer<ChildWindow> TestOtherCityGoods::open()
{
    // The main window is created only once per test and logs in as the warehouse operator whose
    // name openingFillsDatesAndOperator and saveWritesTheForm expect in the 入库人 box.
    if (!m_main)
        m_main = operationstest::showMainWindow(QStringLiteral("岗位操作员"), QStringLiteral("仓库"),
                                                QStringLiteral("钱七"));
    // Returns a QPointer, so a test can see whether the child window has since been destroyed, as
    // newWindowStartsInQueryMode and closeDuringTheQueryCancelsIt do.
    return operationstest::openThroughMenu(m_main, QStringLiteral("菜单_仓库_外地入埠货物管理"));
}

void TestOtherCityGoods::openingFillsDatesAndOperator()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The lower bound is one second early because the boxes show time only to the second. Opened
    // at 10:00:00.700, the box reads 10:00:00, which is earlier than now but still not before the
    // lower bound of 09:59:59.700.
    const QDateTime before = platform::now().addSecs(-1);
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("外地入埠货物管理"));
    QCOMPARE(w->pageTabs()->currentIndex(), 3);
    QCOMPARE(w->size(), QSize(572, 344));
    QCOMPARE(m_main->statusPartText(7), QStringLiteral("外地入埠货物管理..."));
    // Both proposed dates must parse and fall within the seconds around the opening. QVERIFY2
    // names the box that failed.
    for (const char *name : {"编辑框_外地入埠_到达日期", "编辑框_外地入埠_提货日期"}) {
        const QDateTime shown = platform::textToDateTime(text(w, QString::fromUtf8(name)));
        QVERIFY2(shown.isValid() && shown >= before && shown <= platform::now().addSecs(1), name);
    }
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_入库人")), QStringLiteral("钱七"));
    QCOMPARE(text(w, QStringLiteral("组合框_外地入埠_提货方式")), QString());
    // "查 询" is the caption in query mode. After a query that lists rows, the same button reads "修
    // 改" and performs the change.
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    // The rows are shown through a model, not held as one item per cell.
    QVERIFY(!qobject_cast<QTreeWidget *>(list));
    QVERIFY(qobject_cast<platform::TextRowsModel *>(list->model()));
    // These seven columns, in this order, are the ones the cell checks use: column 1 origin, 2
    // package, 3 pieces, 4 consignee, 5 phone and 6 unit.
    QCOMPARE(list->model()->columnCount(), 7);
    QStringList headers;
    for (int c = 0; c < 7; ++c)
        headers << list->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"品名", "始发地", "原包装", "件数", "提货人", "提货电话", "提货单位"}));
}

void TestOtherCityGoods::saveWritesTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    // Every box is filled so that the stored row shows each conversion the save makes on a field.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("茶叶")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_始发地"), QStringLiteral("杭州")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到达日期"), QStringLiteral("2026年4月1日8时30分0秒")));
    QVERIFY(choose(w, QStringLiteral("组合框_外地入埠_提货方式"), QStringLiteral("送货")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_原包装"), QStringLiteral("木箱")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_件数"), QStringLiteral("3.9")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_重量"), QStringLiteral("45")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_体积"), QStringLiteral("2")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货人姓名"), QStringLiteral("王五")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货人电话"), QStringLiteral("0571-8888")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货人单位"), QStringLiteral("茶厂")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货人地址"), QStringLiteral("西湖路'2号")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货日期"), QStringLiteral("2026-04-03")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_出库人"), QStringLiteral("赵六")));
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true));   // not written by the save
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));

    // Exactly one message is shown, and it is the success message.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantList> stored = rows(QStringLiteral(
        "select 品名, 始发地, 到达日期, 入库人, 提货方式, 原包装, 件数, 重量, 体积, 提货人姓名, 提货人电话, "
        "提货人单位, 提货人地址, 提货日期, 出库人, 已提货 from 外地入埠货物"));
    QCOMPARE(stored.size(), 1);
    // The expected row shows these conversions. The dated arrival text is stored as "yyyy-MM-dd
    // hh:mm:ss", and a pickup date without a time is stored at midnight. The pieces text 3.9
    // becomes 3, cut down rather than rounded. The clerk comes from the logged-in operator, the
    // quote in the address is kept, and the flag is "否" despite the ticked box.
    const QVariantList expected = {"茶叶", "杭州", "2026-04-01 08:30:00", "钱七", "送货", "木箱", qint64(3),
                                   qint64(45), qint64(2), "王五", "0571-8888", "茶厂", "西湖路'2号",
                                   "2026-04-03 00:00:00", "赵六", "否"};
    // Each value is compared as text, so qint64(3) matches a stored integer 3 and a stored string
    // alike.
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(stored.at(0).at(c).toString(), expected.at(c).toString());
    // The form is emptied for the next consignment, with the dates and the
    // operator proposed again: a second click cannot store it twice.
    for (const char *name : {"编辑框_外地入埠_品名", "编辑框_外地入埠_始发地", "编辑框_外地入埠_原包装",
                             "编辑框_外地入埠_件数", "编辑框_外地入埠_提货人姓名", "编辑框_外地入埠_提货人地址",
                             "编辑框_外地入埠_出库人", "组合框_外地入埠_提货方式"})
        QCOMPARE(text(w, QString::fromUtf8(name)), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_入库人")), QStringLiteral("钱七"));
    QVERIFY(platform::textToDateTime(text(w, QStringLiteral("编辑框_外地入埠_到达日期"))).isValid());
    TS_FIND(QCheckBox, collected, w, "选择框_外地入埠_已提货");
    QVERIFY(!collected->isChecked());
    // Only the 茶叶 count is checked. Whatever the second click does with the emptied form, it must
    // not add another 茶叶 row.
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(rows(QStringLiteral("select count(*) from 外地入埠货物 where 品名 = '茶叶'")),
             (QList<QVariantList>{{qint64(1)}}));
}

// Each row pairs a typed pieces text and arrival text with what the save stores. An invalid
// storedPieces marks a refused save, and an invalid storedArrival with a valid storedPieces marks
// a stored NULL.
void TestOtherCityGoods::saveConvertsNumbersAndDates_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QVariant>("storedPieces");
    QTest::addColumn<QVariant>("storedArrival");
    QTest::addColumn<QString>("message");
    QTest::newRow("分数") << "3.9" << "2026年4月1日" << QVariant(qint64(3)) << QVariant("2026-04-01 00:00:00")
                        << "保存成功!";
    // Empty boxes are accepted: the pieces become 0 and the arrival is stored as NULL.
    QTest::newRow("空") << "" << "" << QVariant(qint64(0)) << QVariant() << "保存成功!";
    // A pieces text that is not a number is stored as 0 rather than refused, while the ISO date is
    // read and given a midnight time.
    QTest::newRow("非数字") << "三件" << "2026-04-01" << QVariant(qint64(0)) << QVariant("2026-04-01 00:00:00")
                         << "保存成功!";
    // An unreadable date is refused: nothing is stored, the form is kept.
    QTest::newRow("无效日期") << "3" << "明天" << QVariant() << QVariant() << "到达日期无法识别: 明天";
    QTest::newRow("点分日期") << "3" << "2026.4.1" << QVariant(qint64(3)) << QVariant("2026-04-01 00:00:00")
                          << "保存成功!";
    // A count of pieces below zero is refused with the box's message.
    QTest::newRow("负件数") << "-1" << "2026年4月1日" << QVariant() << QVariant() << "件数超出范围: -1";
}

void TestOtherCityGoods::saveConvertsNumbersAndDates()
{
    QFETCH(QString, pieces);
    QFETCH(QString, arrival);
    QFETCH(QVariant, storedPieces);
    QFETCH(QVariant, storedArrival);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_件数"), pieces));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到达日期"), arrival));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(fx.dialogs().lastText(), message);
    const QList<QVariantList> stored = rows(QStringLiteral("select 件数, 到达日期 from 外地入埠货物"));
    // A refused save stores nothing, and both boxes keep exactly the text that was typed, so the
    // user can correct it.
    if (!storedPieces.isValid()) {
        QCOMPARE(stored.size(), 0);
        QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_到达日期")), arrival);
        QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_件数")), pieces);
        return;
    }
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).at(0), storedPieces);
    // NULL-ness is compared first because a NULL arrival and an empty string give the same
    // toString result.
    QCOMPARE(stored.at(0).at(1).isNull(), storedArrival.isNull());
    if (!storedArrival.isNull())
        QCOMPARE(stored.at(0).at(1).toString(), storedArrival.toString());
}

void TestOtherCityGoods::queryNeedsADate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods(QStringLiteral("甲"), QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    // The window is activated so the focus can move to the from box. QTRY_VERIFY then waits, since
    // focus changes arrive through the event loop.
    w->activateWindow();
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入要查询的时间范围!")});
    TS_FIND(QLineEdit, from, w, "编辑框_外地入埠_从时间");
    QTRY_VERIFY(from->hasFocus());
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    // The refused query lists nothing and leaves the button in query mode.
    QCOMPARE(listRows(list), 0);
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
}

void TestOtherCityGoods::queryByDatesAndPickupState_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("notCollected");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("message");   // when nothing is listed
    // Rows: A 4月1日 否, B 4月2日 是, C 4月3日 否, D 4月5日 否, E 4月2日 12时 是.
    QTest::newRow("未提货") << "2026年4月1日" << "2026年4月10日" << true << QStringList{"A", "C", "D"} << "";
    QTest::newRow("已提货") << "2026年4月1日" << "2026年4月10日" << false << QStringList{"B", "E"} << "";
    // The bounds equal A's and D's arrival times exactly and both are left out. C is the only
    // not-collected row strictly between them.
    QTest::newRow("两端不含") << "2026年4月1日10时0分0秒" << "2026年4月5日9时0分0秒" << true << QStringList{"C"}
                          << "";
    // A date without a time means midnight. The to-bound falls between C's and D's arrivals, so D
    // is left out.
    QTest::newRow("ISO 日期") << "2026-03-31" << "2026-04-04" << true << QStringList{"A", "C"} << "";
    // One empty bound finds nothing and names the empty box.
    QTest::newRow("只有起始") << "2026年4月1日" << "" << true << QStringList{} << "到时间不能为空";
    QTest::newRow("只有结束") << "" << "2026年4月10日" << false << QStringList{} << "从时间不能为空";
    // The quote makes the from text unreadable as a date. It is refused with the box named and the
    // text repeated, and nothing is listed.
    QTest::newRow("引号") << "2026年4月1日' or '1'='1" << "2026年4月10日" << true << QStringList{}
                        << "从时间无法识别: 2026年4月1日' or '1'='1";
    // Both bounds lie after every arrival, so the query runs, finds nothing and reports 没有记录!.
    QTest::newRow("范围外") << "2026年5月1日" << "2026年6月1日" << true << QStringList{} << "没有记录!";
}

void TestOtherCityGoods::queryByDatesAndPickupState()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, notCollected);
    QFETCH(QStringList, listed);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoodsAToD());
    // E has its own consignee and 7 pieces, so its cells can be told apart from the fixed values
    // of A to D.
    QVERIFY(addGoods("E", QStringLiteral("2026-04-02 12:00:00"), QStringLiteral("是"), QStringLiteral("孙八"), 7));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_从时间"), from));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到时间"), to));
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), notCollected));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    QCOMPARE(listColumn(list, 0), listed);
    // A query that lists nothing shows its single message and stays in query mode with saving
    // allowed. A query that lists rows shows no dialog and switches to change mode.
    if (listed.isEmpty()) {
        QCOMPARE(fx.dialogs().messages(), QStringList{message});
        QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
        QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    } else {
        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));
        QVERIFY(!isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    }
    // E's cells check that each list column carries the field named by its header.
    if (listed.contains("E")) {
        const int e = int(listed.indexOf("E"));
        QCOMPARE(cellText(list, e, 1), QStringLiteral("广州"));
        QCOMPARE(cellText(list, e, 2), QStringLiteral("纸箱"));
        QCOMPARE(cellText(list, e, 3), QStringLiteral("7"));
        QCOMPARE(cellText(list, e, 4), QStringLiteral("孙八"));
        QCOMPARE(cellText(list, e, 5), QStringLiteral("13800000000"));
        QCOMPARE(cellText(list, e, 6), QStringLiteral("某公司"));
    }
}

void TestOtherCityGoods::showListedRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A is collected, so the not-collected query lists B then C, and row 1 is C with its 9 pieces.
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("是")));
    QVERIFY(addGoods("B", QStringLiteral("2026-04-02 08:00:00"), QStringLiteral("否")));
    QVERIFY(addGoods("C", QStringLiteral("2026-04-03 08:00:00"), QStringLiteral("否"), QStringLiteral("孙八"), 9));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(queryNotCollected(w));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    QCOMPARE(listRows(list), 2);
    makeCurrent(list, 1);   // row 2: record C of the filtered table

    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QStringLiteral("C"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_始发地")), QStringLiteral("广州"));
    // Dates are shown as 年月日时分秒 text with unpadded numbers, the form the date boxes also accept
    // when typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_到达日期")), QStringLiteral("2026年4月3日8时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_入库人")), QStringLiteral("张三"));
    QCOMPARE(text(w, QStringLiteral("组合框_外地入埠_提货方式")), QStringLiteral("自提"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_原包装")), QStringLiteral("纸箱"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_件数")), QStringLiteral("9"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_重量")), QStringLiteral("20"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_体积")), QStringLiteral("3"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_提货人姓名")), QStringLiteral("孙八"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_提货人电话")), QStringLiteral("13800000000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_提货人单位")), QStringLiteral("某公司"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_提货人地址")), QStringLiteral("中山路1号"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_提货日期")), QStringLiteral("2026年4月2日10时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_出库人")), QStringLiteral("赵六"));
    TS_FIND(QCheckBox, collected, w, "选择框_外地入埠_已提货");
    // The box is unticked because C's stored flag is "否". The form shows the record's flag, not a
    // default.
    QVERIFY(!collected->isChecked());
}

void TestOtherCityGoods::changeMarksPickedUpAndQueriesAgain()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QVERIFY(addGoods("B", QStringLiteral("2026-04-02 08:00:00"), QStringLiteral("是")));
    QVERIFY(addGoods("C", QStringLiteral("2026-04-03 08:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(queryNotCollected(w));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    QCOMPARE(listColumn(list, 0), (QStringList{"A", "C"}));

    // Row 2 is record C of the filtered table, not the second of the table.
    makeCurrent(list, 1);
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true));
    // In change mode the click writes the form into the current record, reports success and runs
    // the query again with the same condition.
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改'已提货'标志成功!")});
    // Ordering by rowid gives insertion order, so the expected rows read A, B, C.
    QCOMPARE(rows(QStringLiteral("select 品名, 已提货 from 外地入埠货物 order by rowid")),
             (QList<QVariantList>{{"A", "否"}, {"B", "是"}, {"C", "是"}}));
    QCOMPARE(listColumn(list, 0), QStringList{"A"});
    // The requery still lists A, so the window stays in change mode.
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));

    // The last one: the query that follows finds nothing.
    fx.dialogs().clear();
    // A is the last not-collected row. Once it is marked, the requery lists nothing and the window
    // returns to query mode.
    makeCurrent(list, 0);
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("修改'已提货'标志成功!"), QStringLiteral("没有记录!")}));
    QCOMPARE(listRows(list), 0);
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(rows(QStringLiteral("select count(*) from 外地入埠货物 where 已提货 = '是'")),
             (QList<QVariantList>{{qint64(3)}}));
    // The changed consignment is no longer on the form: a save now cannot
    // store it a second time.
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QString());
    TS_FIND(QCheckBox, collectedBox, w, "选择框_外地入埠_已提货");
    QVERIFY(!collectedBox->isChecked());

    // Unticking on the collected list sets a row back to "否".
    fx.dialogs().clear();
    // Unticking 未提货 lists the collected rows. That is all three now, and row 1 is B.
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), false));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(listColumn(list, 0), (QStringList{"A", "B", "C"}));
    makeCurrent(list, 1);
    TS_FIND(QCheckBox, collected, w, "选择框_外地入埠_已提货");
    QVERIFY(collected->isChecked());   // shown from the record
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), false));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    // Only B changed back to "否", and the requery of collected rows drops it.
    QCOMPARE(rows(QStringLiteral("select 品名, 已提货 from 外地入埠货物 order by rowid")),
             (QList<QVariantList>{{"A", "是"}, {"B", "否"}, {"C", "是"}}));
    QCOMPARE(listColumn(list, 0), (QStringList{"A", "C"}));
}

void TestOtherCityGoods::changeWithoutSelectionChangesNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    // After the query no row is made current, so the change has no record to write.
    QVERIFY(queryNotCollected(w));
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    // One message that is not a success message is shown. The row keeps "否" and the window stays
    // in change mode.
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(!fx.dialogs().lastText().contains(QStringLiteral("成功")));
    QCOMPARE(rows(QStringLiteral("select 已提货 from 外地入埠货物")), (QList<QVariantList>{{"否"}}));
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));
}

void TestOtherCityGoods::changeStoresTheWholeForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QVERIFY(addGoods("B", QStringLiteral("2026-04-02 08:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(queryNotCollected(w));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    // Row 1 of the not-collected list is B, the second consignment inserted.
    makeCurrent(list, 1);
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QStringLiteral("B"));
    // Every field the save stores is stored by the change as well.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_出库人"), QStringLiteral("周九")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货人姓名"), QStringLiteral("吴十")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_件数"), QStringLiteral("5")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货日期"), QStringLiteral("2026年4月6日15时0分0秒")));
    QVERIFY(choose(w, QStringLiteral("组合框_外地入埠_提货方式"), QStringLiteral("送货")));
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改'已提货'标志成功!")});
    // B carries every edited field, while A keeps its addGoods values. Origin and arrival are
    // checked on both rows as fields that were not edited.
    QCOMPARE(rows(QStringLiteral("select 品名, 出库人, 提货人姓名, 件数, 提货日期, 提货方式, 已提货, 始发地, 到达日期 "
                                 "from 外地入埠货物 order by rowid")),
             (QList<QVariantList>{{"A", "赵六", "王五", qint64(1), "2026-04-02 10:00:00", "自提", "否", "广州",
                                   "2026-04-01 10:00:00"},
                                  {"B", "周九", "吴十", qint64(5), "2026-04-06 15:00:00", "送货", "是", "广州",
                                   "2026-04-02 08:00:00"}}));

    // An unreadable date in the form is refused: the row keeps its values.
    fx.dialogs().clear();
    makeCurrent(list, 0);
    // The unreadable pickup date makes the whole change fail, so the edited 出库人 is not stored
    // either.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_提货日期"), QStringLiteral("后天")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_出库人"), QStringLiteral("周九")));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("提货日期无法识别: 后天")});
    QCOMPARE(rows(QStringLiteral("select 出库人 from 外地入埠货物 where 品名 = 'A'")), (QList<QVariantList>{{"赵六"}}));
}

void TestOtherCityGoods::changedConditionEndsChangeMode()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(queryNotCollected(w));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    QCOMPARE(listRows(list), 1);
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));

    // A new condition: the page queries and saves again without reopening.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月15日")));
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(listRows(list), 0);
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("茶叶")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到达日期"), QStringLiteral("2026年4月3日")));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rows(QStringLiteral("select count(*) from 外地入埠货物")), (QList<QVariantList>{{qint64(2)}}));
    // The new 茶叶 row falls within the edited bounds and was stored as "否", so it is listed after
    // A.
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    QCOMPARE(listColumn(list, 0), (QStringList{"A", "茶叶"}));
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("修 改"));

    // Toggling the pickup state ends it as well.
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), false));
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
}

void TestOtherCityGoods::shownConsignmentIsNeverStoredAgain_data()
{
    // How the change mode ends while the form shows consignment B.
    QTest::addColumn<QString>("ending");
    // The stored flag of B and the 未提货 box are chosen together, so the first query always lists B.
    QTest::addColumn<bool>("collectedListed");   // the query lists collected goods
    QTest::newRow("from bound edited") << QStringLiteral("从时间") << false;
    QTest::newRow("to bound edited") << QStringLiteral("到时间") << false;
    QTest::newRow("未提货 unticked") << QStringLiteral("未提货") << false;
    QTest::newRow("未提货 ticked") << QStringLiteral("未提货") << true;
    QTest::newRow("change whose query finds nothing") << QStringLiteral("修改") << false;
}

void TestOtherCityGoods::shownConsignmentIsNeverStoredAgain()
{
    QFETCH(QString, ending);
    QFETCH(bool, collectedListed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // "是" is used when the query lists collected goods, so B appears in it.
    const QString state = collectedListed ? QStringLiteral("是") : QStringLiteral("否");
    QVERIFY(addGoods("B", QStringLiteral("2026-04-02 08:00:00"), state));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月1日")));
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到时间"), QStringLiteral("2026年5月1日")));
    QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), !collectedListed));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    TS_FIND(QTreeView, list, w, "超级列表框_外地入埠_查询列表");
    makeCurrent(list, 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QStringLiteral("B"));
    // The 出库人 edit shows that unsaved edits to the shown record are dropped as well when change
    // mode ends.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_出库人"), QStringLiteral("周九")));

    // The first three endings change a condition. The last ticks 已提货 the opposite way, so the
    // change moves B out of the condition and the requery finds nothing.
    if (ending == QStringLiteral("从时间"))
        QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月2日")));
    else if (ending == QStringLiteral("到时间"))
        QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_到时间"), QStringLiteral("2026年5月2日")));
    else if (ending == QStringLiteral("未提货"))
        QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), collectedListed));
    else {
        QVERIFY(setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), !collectedListed));
        QVERIFY(click(w, QStringLiteral("按钮_外地入埠_查询")));
    }
    QCOMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    // The form no longer holds B: a save cannot store it a second time.
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_出库人")), QString());
    QVERIFY(!text(w, QStringLiteral("编辑框_外地入埠_到达日期")).isEmpty());
    fx.dialogs().clear();
    // Only the count of B rows is checked. The save of the emptied form must not store B again.
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(rows(QStringLiteral("select count(*) from 外地入埠货物 where 品名 = 'B'")),
             (QList<QVariantList>{{qint64(1)}}));

    // A consignment typed now is a new one and is saved.
    fx.dialogs().clear();
    // Once a new name is typed, the save stores a new consignment.
    QVERIFY(type(w, QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("茶叶")));
    QVERIFY(click(w, QStringLiteral("按钮_外地入埠_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rows(QStringLiteral("select count(*) from 外地入埠货物 where 品名 = '茶叶'")),
             (QList<QVariantList>{{qint64(1)}}));
}

void TestOtherCityGoods::newWindowStartsInQueryMode()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoods("A", QStringLiteral("2026-04-01 10:00:00"), QStringLiteral("否")));
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    QVERIFY(queryNotCollected(w));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
    w->close();
    // QTRY_VERIFY waits because the closed window is destroyed later through the event loop.
    QTRY_VERIFY(w.isNull());
    QPointer<ChildWindow> again = open();
    QVERIFY(again);
    // The change mode of the closed window is not carried into the new one.
    QCOMPARE(text(again, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
    QVERIFY(isEnabled(again, QStringLiteral("按钮_外地入埠_保存")));
}

void TestOtherCityGoods::queryWalkReportsProgress_data()
{
    // The callback returns false at this step, which stops the walk.
    QTest::addColumn<int>("stopAt");     // the step at which the walk is stopped; -1: never
    QTest::addColumn<QStringList>("found");
    QTest::newRow("whole walk") << -1 << QStringList{"A", "C", "D"};
    // A walk stopped at any step gives back no rows, even when some were already read.
    QTest::newRow("stopped at the start") << 0 << QStringList();
    QTest::newRow("stopped at the last") << 2 << QStringList();
}

// The query's walk tells how far it is; stopped by the user it gives back
// nothing, as the order query does.
void TestOtherCityGoods::queryWalkReportsProgress()
{
    QFETCH(int, stopAt);
    QFETCH(QStringList, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoodsAToD());
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    // The bounds run from the start of the first arrival day to a date after all arrivals, with
    // only not-collected rows. That matches A, C and D, since B is collected.
    const operations::OtherCityGoodsFilter filter = operations::otherCityGoodsFilterFor(
        QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 1), QTime(0, 0)), true);
    QList<QPair<int, int>> told;
    platform::TextRows rows;
    appshell::ShownRecordList listed;
    // The walk runs without a window. The callback records each (done, total) report and stops the
    // walk at stopAt.
    operations::listOtherCityGoods(connection, recordSet, filter, &rows, &listed, [&](int done, int total) {
        told.append({done, total});
        return done != stopAt;
    });
    QStringList names;
    // The rows for the list and the records behind them stay the same length, so a list row always
    // names a record.
    QCOMPARE(listed.size(), rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row) {
        names << rows.cell(row, 0);
        // Each row names its record: its position and what the list read.
        QCOMPARE(rows.position(row), listed.forRow(row).position());
        QCOMPARE(listed.forRow(row).text(QStringLiteral("品名")), rows.cell(row, 0));
    }
    QCOMPARE(names, found);
    QCOMPARE(rows.columnCount(), 7);
    if (!found.isEmpty())
        QCOMPARE(rows.row(1), (QStringList{"C", "广州", "纸箱", "1", "王五", "13800000000", "某公司"}));
    // A whole walk reports once per record. Stopped at step k, it reports k+1 times. For example,
    // stopAt 2 gives (0,3), (1,3), (2,3) and then no rows.
    const int steps = stopAt < 0 ? 3 : stopAt + 1;
    QCOMPARE(told.size(), steps);
    for (int i = 0; i < steps; ++i)
        QCOMPARE(told.at(i), qMakePair(i, 3));
    // The connection is closed after the walk, whether it finished or was stopped.
    QVERIFY(!connection.isConnected());
}

void TestOtherCityGoods::closeDuringTheQueryCancelsIt_data()
{
    // The rows giving each way of closing come from CloseDuringWork.
    CloseDuringWork::addHowRows();
}

// The window closed in the middle of its query walk: it stays while the
// walk reads into it, the walk stops as if cancelled (saying nothing), and
// then the window goes.
void TestOtherCityGoods::closeDuringTheQueryCancelsIt()
{
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addGoodsAToD());
    QPointer<ChildWindow> w = open();
    QVERIFY(w);
    {
        // The block bounds the closer's life, and the checks inside run while it is still in
        // place. After the query returns, the close has been requested yet the window is still
        // shown.
        CloseDuringWork closer(w, how);
        QVERIFY(queryNotCollected(w));
        QVERIFY(closer.asked());
        QVERIFY(w && w->isVisible());
    }
    // The stopped walk shows no dialog, not even 没有记录!. Then the window is destroyed, which
    // QTRY_VERIFY waits for.
    QCOMPARE(fx.dialogs().count(), 0);
    QTRY_VERIFY(!w);
}

// QTEST_MAIN builds the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOtherCityGoods)
#include "tst_othercitygoods.moc"
