// The refuelling page of the fleet window: the opening with the current
// time in the three date edits, the save, the total worked out when its box
// gets the focus, the query of a date range (both bounds excluded) with its
// record positions, choosing a listed row, and "关闭查询".
#include "fleettestsupport.h"
#include "operations/fleet/fleetstore.h"
#include "platform/textrows.h"

#include <QLineEdit>
#include <QPointer>
#include <QTreeView>
#include <QTreeWidget>
#include <QHeaderView>
#include <QtTest>

using namespace testsupport;
using namespace fleettest;

namespace {

// The table is used for direct inserts and read-backs. The menu entry opens the refuelling page.
const QString kTable = QStringLiteral("加油记录");
const QString kMenu = QStringLiteral("菜单_调度_加油管理");

// Builds a stored refuelling whose total is quantity × price, for example 50 × 4.5 = 225. Driver,
// station and approver carry the plate as a suffix, so a shown record tells which row it came
// from.
QVariantMap refuelling(const QString &plate, const QString &date, double quantity, double price)
{
    return {{QStringLiteral("车牌号"), plate},
            {QStringLiteral("司机"), QStringLiteral("司机") + plate},
            {QStringLiteral("日期"), date},
            {QStringLiteral("加油站"), QStringLiteral("站") + plate},
            {QStringLiteral("加油类型"), QStringLiteral("0#柴油")},
            {QStringLiteral("加油量"), quantity},
            {QStringLiteral("单价"), price},
            {QStringLiteral("合计费用"), quantity * price},
            {QStringLiteral("结款方式"), QStringLiteral("加油卡")},
            {QStringLiteral("核批人"), QStringLiteral("核批") + plate}};
}

QTreeView *resultView(QWidget *w)
{
    // Looks the list view up by object name; callers use the pointer unchecked.
    return find<QTreeView>(w, QStringLiteral("超级列表框_加油_查询结果"));
}

// The list is read through its model, as the view shows it.
int listRows(QTreeView *view)
{
    return view->model()->rowCount();
}

int listColumns(QTreeView *view)
{
    return view->model()->columnCount();
}

// Header titles are read from the model, not from the header view.
QString title(QTreeView *view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

QString cellText(QTreeView *view, int row, int column)
{
    // Reads the display text of one cell through the model index.
    return view->model()->index(row, column).data().toString();
}

// The click's result is not checked, so a refused query is left for the caller to detect through
// the messages.
void queryRange(QWidget *w, const QString &from, const QString &to)
{
    type(w, QStringLiteral("编辑框_加油_从日期"), from);
    type(w, QStringLiteral("编辑框_加油_到日期"), to);
    click(w, QStringLiteral("按钮_加油_查询"));
}

// Clicks the centre of the row's first cell, so the choice goes through the same selection path as
// a user's click.
void chooseRow(QWidget *w, int row)
{
    QTreeView *view = resultView(w);
    const QModelIndex cell = view->model()->index(row, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// Collects one row's texts across every model column, in column order.
QStringList rowTexts(QTreeView *view, int row)
{
    QStringList texts;
    for (int c = 0; c < listColumns(view); ++c)
        texts << cellText(view, row, c);
    return texts;
}

// Opens the window and queries the refuellings of March 2026.
void openOnMarch(QWidget *&w)
{
    // A failing QVERIFY here returns only from this helper. The caller needs to check the outcome
    // again.
    w = openFleet(kMenu);
    QVERIFY(w);
    // Covers 2026-03-01 to 2026-03-31, with both bounds excluded from the result.
    queryRange(w, QStringLiteral("2026年3月1日"), QStringLiteral("2026年3月31日"));
}

} // namespace

class TestRefuelling : public QObject {
    Q_OBJECT
private slots:
    // Runs the shared fleet cleanup after each test function.
    void cleanup() { fleettest::cleanup(); }
    void openingSetsTheDates();
    void queryRightAfterOpeningFindsNothing();
    void total_data();
    void total();
    void saveWritesEveryColumn();
    void saveWithoutPlate();
    void totalBeyondItsColumnIsRefused();
    void saveFailures_data();
    void saveFailures();
    void queryListsTheRange();
    void chosenRowShowsItsRecord();
    void secondQueryUsesItsOwnPositions();
    void queryWithoutDates_data();
    void queryWithoutDates();
    void emptyRangeLeavesListAndCaption();
    void emptySelection();
    void listColumnsShowTheirTexts();
    void longestTextBelowTheFirstScreenIsShownWhole();
    void unreadableBoundIsNamed();
    void queryWalkReportsProgress_data();
    void queryWalkReportsProgress();
    void closeDuringTheQueryCancelsIt_data();
    void closeDuringTheQueryCancelsIt();
};

void TestRefuelling::openingSetsTheDates()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::MainWindow *main = nullptr;
    QWidget *w = openFleet(kMenu, &main);
    // Checks the page's title, its 464×324 size and the caption given to the main window.
    FLEET_CHECK(checkOpenedPage(main, w, QStringLiteral("车辆加油管理"), QSize(464, 324), QStringLiteral("车辆加油管理...")));
    const QString date = text(w, QStringLiteral("编辑框_加油_日期"));
    QVERIFY2(isAboutNow(date), qPrintable(date));
    // The from and to edits start with the same current-time text as the record date.
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_从日期")), date);
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_到日期")), date);
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
    // The rows are shown through a model, not held as one item per cell.
    QVERIFY(!qobject_cast<QTreeWidget *>(resultView(w)));
    QVERIFY(qobject_cast<platform::TextRowsModel *>(resultView(w)->model()));
    // The list has eight columns. Column 5 is titled 费用 although the stored column is 合计费用.
    QCOMPARE(listColumns(resultView(w)), 8);
    QCOMPARE(title(resultView(w), 5), QStringLiteral("费用"));
}

void TestRefuelling::queryRightAfterOpeningFindsNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // A refuelling at exactly the opening time lies on both bounds.
    const QString opened = text(w, QStringLiteral("编辑框_加油_从日期"));
    // The record is stored at exactly the opening time, converted through the same platform text
    // and storage helpers.
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"),
                                      platform::toStoredDateTime(platform::textToDateTime(opened)), 10, 5)));
    QVERIFY(click(w, QStringLiteral("按钮_加油_查询")));
    // From and to are equal and both excluded, so even a record lying on them is not listed.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要查询的信息!")});
    QCOMPARE(listRows(resultView(w)), 0);
    // After finding nothing the caption stays 查  询; the query is not left open.
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
}

void TestRefuelling::total_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");
    // The worked totals are 50 × 4.5 = 225 and 12.5 × 7.3 = 91.25. An empty price and a non-number
    // quantity both give 0.
    QTest::newRow("50 x 4.5") << QStringLiteral("50") << QStringLiteral("4.5") << QStringLiteral("225");
    QTest::newRow("fractions") << QStringLiteral("12.5") << QStringLiteral("7.3") << QStringLiteral("91.25");
    QTest::newRow("no price") << QStringLiteral("30") << QString() << QStringLiteral("0");
    QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("6") << QStringLiteral("0");
    // A product no double holds is shown as the number it is, never as 0.
    QTest::newRow("1e200 x 1e200") << QStringLiteral("1e200") << QStringLiteral("1e200") << QStringLiteral("1e400");
    // 3e200 × -5e200 = -15e400, which is written as -1.5e401.
    QTest::newRow("3e200 x -5e200") << QStringLiteral("3e200") << QStringLiteral("-5e200") << QStringLiteral("-1.5e401");
}

void TestRefuelling::total()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, total);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_加油_加油量"), quantity);
    type(w, QStringLiteral("编辑框_加油_单价"), price);
    // A hand-typed total stays as typed until its box gets the focus.
    type(w, QStringLiteral("编辑框_加油_合计费用"), QStringLiteral("999"));   // typed by hand
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_合计费用")), QStringLiteral("999"));
    giveFocus(find<QWidget>(w, QStringLiteral("编辑框_加油_合计费用")));
    // Gaining the focus replaces the box with the computed product.
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_合计费用")), total);
}

void TestRefuelling::saveWritesEveryColumn()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("京E5"));
    type(w, QStringLiteral("编辑框_加油_司机"), QStringLiteral("老周"));
    type(w, QStringLiteral("编辑框_加油_日期"), QStringLiteral("2026年4月1日7时45分0秒"));
    type(w, QStringLiteral("编辑框_加油_加油站"), QStringLiteral("中石化五号站"));
    choose(w, QStringLiteral("组合框_加油_加油类型"), QStringLiteral("-10#柴油"));
    type(w, QStringLiteral("编辑框_加油_加油量"), QStringLiteral("50.5"));
    type(w, QStringLiteral("编辑框_加油_单价"), QStringLiteral("7.2"));
    // Gaining the focus computes 50.5 × 7.2 = 363.6, which is then saved as 合计费用.
    giveFocus(find<QWidget>(w, QStringLiteral("编辑框_加油_合计费用")));
    choose(w, QStringLiteral("组合框_加油_结款方式"), QStringLiteral("月结"));
    type(w, QStringLiteral("编辑框_加油_核批人"), QStringLiteral("陈经理"));
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    FLEET_CHECK(checkSingleSavedRow(fx.dialogs().messages(), kTable,
                                    {{QStringLiteral("车牌号"), QStringLiteral("京E5")},
                                     {QStringLiteral("司机"), QStringLiteral("老周")},
                                     {QStringLiteral("日期"), QStringLiteral("2026-04-01 07:45:00")},
                                     {QStringLiteral("加油站"), QStringLiteral("中石化五号站")},
                                     {QStringLiteral("加油类型"), QStringLiteral("-10#柴油")},
                                     {QStringLiteral("加油量"), 50.5},
                                     {QStringLiteral("单价"), 7.2},
                                     {QStringLiteral("合计费用"), 363.6},
                                     {QStringLiteral("结款方式"), QStringLiteral("月结")},
                                     {QStringLiteral("核批人"), QStringLiteral("陈经理")}}));
    // The form is left for the next refuelling, so that a second click does
    // not store this one twice.
    for (const char *name : {"编辑框_加油_车牌号", "编辑框_加油_司机", "编辑框_加油_加油站", "组合框_加油_加油类型",
                             "编辑框_加油_加油量", "编辑框_加油_单价", "编辑框_加油_合计费用", "组合框_加油_结款方式",
                             "编辑框_加油_核批人"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
    // Only the date is refilled, with roughly the current time.
    QVERIFY(isAboutNow(text(w, QStringLiteral("编辑框_加油_日期"))));
    fx.dialogs().clear();
    // The plate is now empty, so the second click is refused and the table still has one row.
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入车牌号,这是必须的信息.")});
    QCOMPARE(rows(kTable).size(), 1);
}

// A total that overflows is refused with the total's message, and nothing
// is stored.
void TestRefuelling::totalBeyondItsColumnIsRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("京E5"));
    // 1e200 × 1e200 exceeds what a double holds. The total text becomes 1e400 and the save is
    // refused with that text.
    type(w, QStringLiteral("编辑框_加油_加油量"), QStringLiteral("1e200"));
    type(w, QStringLiteral("编辑框_加油_单价"), QStringLiteral("1e200"));
    giveFocus(find<QWidget>(w, QStringLiteral("编辑框_加油_合计费用")));
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("合计费用超出范围: 1e400")});
    QVERIFY(rows(kTable).isEmpty());
    // A refused save keeps the oversized total and the plate as shown.
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_合计费用")), QStringLiteral("1e400"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("京E5"));
}

void TestRefuelling::saveWithoutPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    // Only the driver is typed; the plate stays empty.
    type(w, QStringLiteral("编辑框_加油_司机"), QStringLiteral("老周"));
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入车牌号,这是必须的信息.")});
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("编辑框_加油_车牌号")));
    QVERIFY(rows(kTable).isEmpty());
}

void TestRefuelling::saveFailures_data()
{
    // This page's connection message is worded differently from the maintenance page's.
    addBreakageRows(QStringLiteral("连接数据库失败!"), true);
}

void TestRefuelling::saveFailures()
{
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openBroken(w, kMenu, breakage, kTable));
    type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("京E5"));
    type(w, QStringLiteral("编辑框_加油_加油量"), QStringLiteral("40"));
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("京E5"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_加油量")), QStringLiteral("40"));
    // The table is read back only in the "write" breakage row.
    if (breakage == QLatin1String("write"))
        QVERIFY(rows(kTable).isEmpty());
}

void TestRefuelling::queryListsTheRange()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // E1 lies on the lower bound and is excluded. E3 lies after the range. E4, one second past the
    // lower bound, is included.
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"), QStringLiteral("2026-03-01 00:00:00"), 10, 5)));   // on the bound
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E2"), QStringLiteral("2026-03-05 08:00:00"), 50, 4.5)));
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E3"), QStringLiteral("2026-04-01 00:00:00"), 1, 1)));     // after
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E4"), QStringLiteral("2026-03-01 00:00:01"), 20.5, 6)));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QTreeView *view = resultView(w);
    // Two rows are listed in table order: E2 before E4, even though E4's date is earlier.
    QCOMPARE(listRows(view), 2);
    QCOMPARE(rowTexts(view, 0), (QStringList{QStringLiteral("京E2"), QStringLiteral("司机京E2"), QStringLiteral("0#柴油"),
                                             QStringLiteral("50"), QStringLiteral("4.5"), QStringLiteral("225"),
                                             QStringLiteral("加油卡"), QStringLiteral("核批京E2")}));
    // Only the first six columns are compared. E4's fee is 20.5 × 6 = 123.
    QCOMPARE(rowTexts(view, 1).mid(0, 6), (QStringList{QStringLiteral("京E4"), QStringLiteral("司机京E4"),
                                                       QStringLiteral("0#柴油"), QStringLiteral("20.5"),
                                                       QStringLiteral("6"), QStringLiteral("123")}));
    const QList<QVariantMap> all = rows(kTable);
    // Positions are counted from 1. Position 1 belongs to the first listed row (E2, table row 1)
    // and position 2 to the second (E4, table row 3).
    const platform::PositionList &positions = *appshell::state().RefuelPositions;
    QCOMPARE(positions.size(), 2);
    QCOMPARE(positions.at(1), all.at(1).value("#position").toLongLong());
    QCOMPARE(positions.at(2), all.at(3).value("#position").toLongLong());
    // While results are shown, the query button reads 关闭查询 and saving is disabled.
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("关闭查询"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_加油_保存")));

    // "关闭查询" empties the list and frees the save button.
    type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("kept"));
    // A second click closes the query. The typed plate survives, and no message is shown.
    QVERIFY(click(w, QStringLiteral("按钮_加油_查询")));
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(listRows(view), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("kept"));
    QVERIFY(fx.dialogs().messages().isEmpty());
    // A save then stores what the form holds as a new record.
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Five rows: the four inserted plus the one just saved.
    QCOMPARE(rows(kTable).size(), 5);
    QCOMPARE(rows(kTable).at(4).value(QStringLiteral("车牌号")).toString(), QStringLiteral("kept"));
}

void TestRefuelling::chosenRowShowsItsRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"), QStringLiteral("2026-03-02 00:00:00"), 10, 5)));
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E2"), QStringLiteral("2026-03-05 08:00:00"), 50, 4.5)));
    const QList<QVariantMap> before = rows(kTable);
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // The typed station must be replaced by the chosen record's station.
    type(w, QStringLiteral("编辑框_加油_加油站"), QStringLiteral("typed station"));
    queryRange(w, QStringLiteral("2026年3月1日"), QStringLiteral("2026年3月31日"));
    // Row 1 is E2, which is listed second.
    chooseRow(w, 1);
    QVERIFY(fx.dialogs().messages().isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("京E2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_司机")), QStringLiteral("司机京E2"));
    QCOMPARE(text(w, QStringLiteral("组合框_加油_加油类型")), QStringLiteral("0#柴油"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_加油量")), QStringLiteral("50"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_单价")), QStringLiteral("4.5"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_合计费用")), QStringLiteral("225"));
    QCOMPARE(text(w, QStringLiteral("组合框_加油_结款方式")), QStringLiteral("加油卡"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_核批人")), QStringLiteral("核批京E2"));
    // Date and station are shown too.
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_日期")),
             platform::dateTimeToText(QDateTime(QDate(2026, 3, 5), QTime(8, 0))));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_加油站")), QStringLiteral("站京E2"));
    chooseRow(w, 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("京E1"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_加油站")), QStringLiteral("站京E1"));
    // Choosing rows only fills the form; nothing is written.
    QCOMPARE(rows(kTable).size(), 2);
    // Saved after "关闭查询", the shown record is stored as it is: no mix of
    // two records.
    QVERIFY(click(w, QStringLiteral("按钮_加油_查询")));
    QVERIFY(click(w, QStringLiteral("按钮_加油_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 3);
    // The appended row differs from E1 only in #position. Every field comes from the row chosen
    // last, so nothing from the earlier choice of E2 is mixed in.
    QVariantMap copy = after.at(2);
    copy.insert(QStringLiteral("#position"), before.at(0).value(QStringLiteral("#position")));
    QCOMPARE(copy, before.at(0));
}

void TestRefuelling::listColumnsShowTheirTexts()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Long texts and a fractional quantity test whether the columns grow to fit their content.
    QVariantMap longOne = refuelling(QStringLiteral("京E12345"), QStringLiteral("2026-03-05 08:00:00"), 1234.75, 7.35);
    longOne.insert(QStringLiteral("核批人"), QStringLiteral("欧阳经理助理"));
    QVERIFY(insert(kTable, longOne));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    QTreeView *view = resultView(w);
    QCOMPARE(listRows(view), 1);
    const QStringList titles = {QStringLiteral("车牌号"), QStringLiteral("司机"), QStringLiteral("加油类型"),
                                QStringLiteral("加油量"), QStringLiteral("单价"), QStringLiteral("费用"),
                                QStringLiteral("结款方式"), QStringLiteral("核批人")};
    for (int c = 0; c < listColumns(view); ++c) {
        QCOMPARE(title(view, c), titles.at(c));
        // Wide enough for its title and its texts.
        QVERIFY2(view->columnWidth(c) >= view->header()->sectionSizeHint(c), qPrintable(titles.at(c)));
        const QString cell = cellText(view, 0, c);
        // Each column must also be strictly wider than its cell text measured in the view's font.
        QVERIFY2(view->columnWidth(c) > view->fontMetrics().horizontalAdvance(cell), qPrintable(cell));
    }
}

// The columns are sized from every row of the list, not only from the rows
// on the first screen.
void TestRefuelling::longestTextBelowTheFirstScreenIsShownWhole()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // More rows than a view measures beyond those it shows.
    constexpr int kRows = 1500;
    // The recursive query numbers k from 1 up to the bound parameter kRows - 1. Each k becomes a
    // row with plate 京Ek dated 2026-03-05, so together with the long record there are kRows rows.
    QVERIFY(execute(QStringLiteral("insert into 加油记录 (车牌号, 司机, 日期, 加油站, 加油类型, 加油量, 单价, 合计费用, "
                                   "结款方式, 核批人) with recursive n(k) as (select 1 union all select k + 1 from n "
                                   "where k < ?) select '京E' || k, '司机', '2026-03-05 08:00:00', '站', '0#柴油', 10, 7, "
                                   "70, '现金', '核批' from n"),
                    {kRows - 1}));
    // The long record is dated a day later and inserted last, so it is the list's last row.
    QVariantMap last = refuelling(QStringLiteral("京E12345678"), QStringLiteral("2026-03-06 08:00:00"), 123456.75, 17.35);
    last.insert(QStringLiteral("司机"), QStringLiteral("欧阳长春秋司机"));
    last.insert(QStringLiteral("结款方式"), QStringLiteral("月底统一结算方式"));
    last.insert(QStringLiteral("核批人"), QStringLiteral("欧阳经理助理副手"));
    QVERIFY(insert(kTable, last));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    QTreeView *view = resultView(w);
    QCOMPARE(listRows(view), kRows);
    // The last row lies below the first screen of the list.
    QVERIFY(view->visualRect(view->model()->index(kRows - 1, 0)).top() > view->viewport()->height());
    for (int c = 0; c < listColumns(view); ++c) {
        const QString cell = cellText(view, kRows - 1, c);
        QVERIFY2(view->columnWidth(c) > view->fontMetrics().horizontalAdvance(cell), qPrintable(cell));
        // The width must also cover the delegate's size hint for that last cell.
        QVERIFY2(view->columnWidth(c) >= view->sizeHintForIndex(view->model()->index(kRows - 1, c)).width(),
                 qPrintable(cell));
    }
}

void TestRefuelling::secondQueryUsesItsOwnPositions()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // March and May records are interleaved in table order.
    QVERIFY(insert(kTable, refuelling(QStringLiteral("三月1"), QStringLiteral("2026-03-02 00:00:00"), 10, 5)));
    QVERIFY(insert(kTable, refuelling(QStringLiteral("五月1"), QStringLiteral("2026-05-02 00:00:00"), 11, 5)));
    QVERIFY(insert(kTable, refuelling(QStringLiteral("三月2"), QStringLiteral("2026-03-03 00:00:00"), 12, 5)));
    QVERIFY(insert(kTable, refuelling(QStringLiteral("五月2"), QStringLiteral("2026-05-03 00:00:00"), 13, 5)));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    QCOMPARE(listRows(resultView(w)), 2);
    // Closes the March query before the May one.
    QVERIFY(click(w, QStringLiteral("按钮_加油_查询")));   // 关闭查询
    queryRange(w, QStringLiteral("2026年5月1日"), QStringLiteral("2026年5月31日"));
    QCOMPARE(listRows(resultView(w)), 2);
    // The positions list now holds just the two May entries.
    QCOMPARE(appshell::state().RefuelPositions->size(), 2);
    chooseRow(w, 1);
    // Row 1 shows 五月2 with quantity 13: the second May record, not the second March one.
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("五月2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_加油量")), QStringLiteral("13"));
    chooseRow(w, 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("五月1"));
}

void TestRefuelling::queryWithoutDates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row leaves one bound empty.
    QTest::newRow("no from") << QString() << QStringLiteral("2026年3月31日");
    QTest::newRow("no to") << QStringLiteral("2026年3月1日") << QString();
}

void TestRefuelling::queryWithoutDates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    queryRange(w, from, to);
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("请先输入需要查询的日期范围,从某某日期到某某日期!")});
    // The focus goes to the from edit even when only the to date is missing.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("编辑框_加油_从日期")));
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
}

void TestRefuelling::emptyRangeLeavesListAndCaption()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"), QStringLiteral("2026-03-02 00:00:00"), 10, 5)));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    QCOMPARE(listRows(resultView(w)), 1);
    QVERIFY(click(w, QStringLiteral("按钮_加油_查询")));   // 关闭查询
    // The extra entry 4711 marks the positions list, so any change to it can be seen.
    appshell::state().RefuelPositions->append(4711);   // left from the first query
    const int kept = appshell::state().RefuelPositions->size();
    queryRange(w, QStringLiteral("2027年1月1日"), QStringLiteral("2027年2月1日"));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要查询的信息!")});
    QCOMPARE(listRows(resultView(w)), 0);
    // A query that finds nothing leaves the positions list as it was.
    QCOMPARE(appshell::state().RefuelPositions->size(), kept);
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
    // The caption returns to 查  询 and saving is enabled again.
    QVERIFY(isEnabled(w, QStringLiteral("按钮_加油_保存")));
}

void TestRefuelling::emptySelection()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"), QStringLiteral("2026-03-02 00:00:00"), 10, 5)));
    QWidget *w = nullptr;
    FLEET_CHECK(openOnMarch(w));
    chooseRow(w, 0);
    type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("typed"));
    // Clearing the selection is reported as choosing an empty entry, and the typed plate is kept.
    resultView(w)->clearSelection();
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("您选中的是空表项,请选择有信息的表项!")});
    QCOMPARE(text(w, QStringLiteral("编辑框_加油_车牌号")), QStringLiteral("typed"));
}

void TestRefuelling::unreadableBoundIsNamed()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, refuelling(QStringLiteral("京E1"), QStringLiteral("2026-03-02 00:00:00"), 10, 5)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    queryRange(w, QStringLiteral("2026年3月1日"), QStringLiteral("月底"));
    // The message names the bound that could not be read and repeats its text.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("到日期无法识别: 月底")});
    QCOMPARE(listRows(resultView(w)), 0);
    QCOMPARE(text(w, QStringLiteral("按钮_加油_查询")), QStringLiteral("查  询"));
}

void TestRefuelling::queryWalkReportsProgress_data()
{
    QTest::addColumn<int>("stopAt");     // the step at which the walk is stopped; -1: never
    QTest::addColumn<int>("listed");
    // Three records, 2026-03-02 to 2026-03-04, lie inside the March range.
    QTest::newRow("whole walk") << -1 << 3;
    QTest::newRow("stopped at the start") << 0 << 0;
    QTest::newRow("stopped at the last") << 2 << 0;
}

// The walk of the query tells how far it is; stopped by the user it gives
// back nothing and no message, as the order query does.
void TestRefuelling::queryWalkReportsProgress()
{
    QFETCH(int, stopAt);
    QFETCH(int, listed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (int day = 2; day <= 4; ++day)
        QVERIFY(insert(kTable, refuelling(QStringLiteral("京E%1").arg(day),
                                          QStringLiteral("2026-03-0%1 08:00:00").arg(day), 10, 5)));
    auto *w = openFleet(kMenu);
    QVERIFY(w);
    QList<QPair<int, int>> told;
    platform::TextRows rows;
    // The walk lists the two named columns of the rows matching the strictly bounded condition. It
    // calls the callback with (done, total), done counting from 0. A false return stops the walk.
    const operations::fleet::Result result = operations::fleet::listRows(
        *w, kTable, QStringLiteral("日期 > ? and 日期 < ?"),
        {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
        {QStringLiteral("车牌号"), QStringLiteral("合计费用")}, &rows, [&](int done, int total) {
            told.append({done, total});
            // Returns false exactly at the step stopAt. With -1 it never stops.
            return done != stopAt;
        });
    // Only an unstopped walk ends Done; any stop gives Cancelled.
    QCOMPARE(result.outcome, stopAt < 0 ? operations::fleet::Outcome::Done : operations::fleet::Outcome::Cancelled);
    QCOMPARE(rows.rowCount(), listed);
    QCOMPARE(rows.columnCount(), 2);
    if (listed > 0) {
        // Row 2 is E4, whose total is 10 × 5 = 50. Its position equals table row 2.
        QCOMPARE(rows.row(2), (QStringList{QStringLiteral("京E4"), QStringLiteral("50")}));
        QCOMPARE(rows.position(2), fleettest::rows(kTable).at(2).value("#position").toLongLong());
    }
    // With stopAt 0 the callback runs once. With stopAt 2 it runs three times, like the whole
    // walk, yet still gives Cancelled and no rows.
    const int steps = stopAt < 0 ? 3 : stopAt + 1;
    QCOMPARE(told.size(), steps);
    for (int i = 0; i < steps; ++i)
        QCOMPARE(told.at(i), qMakePair(i, 3));
    // A stopped walk says nothing.
    QCOMPARE(operations::fleet::report(result, {.failed = QStringLiteral("没有找到您要查询的信息!")}), stopAt < 0);
    // Neither outcome opens a dialog.
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestRefuelling::closeDuringTheQueryCancelsIt_data()
{
    // Supplies the how column that selects the way the window is closed.
    CloseDuringWork::addHowRows();
}

// The window closed in the middle of its query walk: it stays while the
// walk reads into it, the walk stops as if cancelled (saying nothing), and
// then the window goes.
void TestRefuelling::closeDuringTheQueryCancelsIt()
{
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (int day = 2; day <= 4; ++day)
        QVERIFY(insert(kTable, refuelling(QStringLiteral("京E%1").arg(day),
                                          QStringLiteral("2026-03-0%1 08:00:00").arg(day), 10, 5)));
    // The QPointer becomes null once the window is deleted, which the final wait checks.
    QPointer<QWidget> w = openFleet(kMenu);
    QVERIFY(w);
    {
        // The closer acts only inside this block, around the query.
        CloseDuringWork closer(w, how);
        queryRange(w, QStringLiteral("2026年3月1日"), QStringLiteral("2026年3月31日"));
        // asked() confirms that the close was attempted during the query.
        QVERIFY(closer.asked());
        // The window is still alive and shown when the query returns.
        QVERIFY(w && w->isVisible());
    }
    QCOMPARE(fx.dialogs().count(), 0);
    // QTRY_VERIFY keeps processing events until the deferred deletion happens.
    QTRY_VERIFY(!w);
}

QTEST_MAIN(TestRefuelling)
#include "tst_refuelling.moc"
