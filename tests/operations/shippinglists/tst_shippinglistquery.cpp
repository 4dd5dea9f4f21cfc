// The shipping-list query page: the proposed date range, the three kinds of
// query and the repeated one, the messages, the chosen list with its sheet,
// and the record set that stays open while results are shown.
#include "tst_shippinglistsupport.h"

#include "operations/shippinglists/shippinglistquerypage.h"
#include "platform/convert.h"
#include "platform/recordset.h"
#include "platform/tablecontrol.h"
#include "databaselock.h"
#include "tablefiles.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include "platform/lockwait.h"

#include <QtTest>

using namespace testsupport;
using namespace shippinglisttest;
using appshell::MainWindow;
using operations::ShippingListQueryPage;

namespace {

// The one message expected when a list-number or order-number query matches no row. Date queries
// with an empty or unreadable bound show their own text instead, as the data rows of queries_data
// show.
const QString kNotFound = QStringLiteral("您要查询的记录不存在!请重新定义查询条件后再次查询.");

// A saved list with a table file whose row 4 holds the list number.
bool addList(const QString &folder, const QString &number, const QString &date, const QString &orders,
             bool withFile = true)
{
    platform::TableData sheet;
    sheet.setRowCount(4);
    sheet.setColumnCount(27);
    sheet.setCellText(1, 1, QStringLiteral("发货清单"));
    sheet.setCellText(4, 1, number);
    const QString path = folder + QStringLiteral("/grd_fhqd/") + number + QStringLiteral(".grd");
    if (withFile && !sheet.saveFile(path))
        return false;
    return execute(QStringLiteral("ywzhxx.mdb"),
                   QStringLiteral("insert into 发货清单 (发货清单号, 司机姓名, 司机运费, 车牌号, 制单日期, 实发件数, "
                                  "截留件数, 重量, 体积, 表格文件路径, 业务单号) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number, QStringLiteral("司机") + number.right(1), 300, QStringLiteral("吉A12345"), date, 12, 1,
                    42, 5, path, orders});
}

// Returns the result texts in list order, or an empty list if the result widget is not found.
QStringList resultItems(ShippingListQueryPage *page)
{
    QStringList items;
    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

bool resultsShown(ShippingListQueryPage *page)
{
    return find<QFrame>(page, QStringLiteral("外形框_发货清单查询_结果"))->isVisible();
}

// Seeds four lists with distinct dates and order strings. FH3 carries no order number, and YW001
// appears in both FH1 and FH2, so one order query matches two lists.
class Lists {
public:
    explicit Lists(const ProgramFolderFixture &fx) : m_ok(true)
    {
        // The && chain stops at the first failed add, so m_ok is false and no later list is added.
        m_ok = addList(fx.folder(), "FH1", "2026-03-01 08:00:00", "YW001&YW002")
            && addList(fx.folder(), "FH10", "2026-03-02 09:00:00", "YW003")
            && addList(fx.folder(), "FH2", "2026-03-03 10:00:00", "AB004&YW001")
            && addList(fx.folder(), "FH3", "2026-03-04 11:00:00", "");
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

} // namespace

// QtTest runs each private slot as a test. It calls cleanup after every one, so each test starts
// from its own ProgramFolderFixture and main window.
class TestShippingListQuery : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingProposesTheLastDay();
    void queries_data();
    void queries();
    void requiredConditions_data();
    void requiredConditions();
    void queryWithoutRadioRepeatsThePreviousOne();
    void choosingAListShowsItAndTheRecordSetStaysOpen();
    void listWhoseFileIsGoneShowsAnEmptySheet();
    void tableFileShownOrRefusedAtOnce_data();
    void tableFileShownOrRefusedAtOnce();
    void noListIsShownBeforeOneIsChosen();
    void listSavedThisHourIsFoundByTheProposedRange();
    void lockedFileIsToldAsSuch_data();
    void lockedFileIsToldAsSuch();
};

void TestShippingListQuery::cleanup()
{
    shippinglisttest::cleanup();
}

void TestShippingListQuery::openingProposesTheLastDay()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    // Opening the page switches the function tabs to it and writes the busy text into status part
    // 7.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page发货清单查询));
    QCOMPARE(main->statusPartText(7), QStringLiteral("发货清单查询中..."));
    const QString to = text(page, QStringLiteral("编辑框_发货清单查询_条件_到日期"));
    const QString from = text(page, QStringLiteral("编辑框_发货清单查询_条件_从日期"));
    // Up to the end of the current hour: the next hour is the upper bound
    // (in the last hour of a day, the first hour of the next day).
    const QDateTime now = platform::now();
    // The proposed range is whole hours. At 14:25 the end bound is 15时 today and the start is
    // 14:00 yesterday. At 23:40 the end rolls over to 0时 of the next day, which is why the date
    // prefix is taken from hour + 3600 s and not from now.
    const QDateTime hour(now.date(), QTime(now.time().hour(), 0));
    QVERIFY2(to.startsWith(platform::dateToText(hour.addSecs(3600).date())) && to.endsWith(QStringLiteral("时")),
             qPrintable(to));
    const QDateTime toTime = platform::textToDateTime(to);
    QVERIFY(toTime.isValid());
    QCOMPARE(toTime, hour.addSecs(3600));
    QCOMPARE(platform::textToDateTime(from), hour.addDays(-1));
    // With no list chosen, the sheet holds 3 rows, not the 4 rows of a saved list.
    QCOMPARE(page->table()->rowCount(), 3);
    QVERIFY(!resultsShown(page));
    QVERIFY(isEnabled(page, QStringLiteral("按钮_发货清单查询_查询")));
}

void TestShippingListQuery::queries_data()
{
    QTest::addColumn<QString>("radio");
    // Pairs of edit object name and the text to type into it, read two at a time by queries().
    QTest::addColumn<QStringList>("edits");   // edit name, text, ...
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");   // when nothing is found
    const QString byNumber = QStringLiteral("单选框_发货清单查询_发货清单号");
    const QString byDate = QStringLiteral("单选框_发货清单查询_制单日期");
    const QString byOrder = QStringLiteral("单选框_发货清单查询_业务单号");
    QTest::newRow("list number equal, not contained") << byNumber
        << QStringList{"编辑框_发货清单查询_条件_发货清单号", "FH1"} << QStringList{"FH1"} << kNotFound;
    QTest::newRow("list number not found") << byNumber
        << QStringList{"编辑框_发货清单查询_条件_发货清单号", "FH"} << QStringList{} << kNotFound;
    // The bounds equal FH1's and FH3's exact times (3月1日 08:00:00 and 3月4日 11:00). Only FH10 and
    // FH2, strictly inside, are found.
    QTest::newRow("range excludes both bounds") << byDate
        << QStringList{"编辑框_发货清单查询_条件_从日期", "2026年3月1日8时0分0秒",
                       "编辑框_发货清单查询_条件_到日期", "2026年3月4日11点"}
        << QStringList{"FH10", "FH2"} << kNotFound;
    // A bound without a time means midnight, so 3月3日 ends before FH2's 10:00 on that day and only
    // FH1 and FH10 fall inside.
    QTest::newRow("range of whole days") << byDate
        << QStringList{"编辑框_发货清单查询_条件_从日期", "2026年3月1日",
                       "编辑框_发货清单查询_条件_到日期", "2026年3月3日"}
        << QStringList{"FH1", "FH10"} << kNotFound;
    // One empty bound finds nothing and names the empty box.
    QTest::newRow("only the start given") << byDate
        << QStringList{"编辑框_发货清单查询_条件_从日期", "2026年3月2日12时",
                       "编辑框_发货清单查询_条件_到日期", ""}
        << QStringList{} << QStringLiteral("到日期不能为空");
    QTest::newRow("only the end given") << byDate
        << QStringList{"编辑框_发货清单查询_条件_从日期", "",
                       "编辑框_发货清单查询_条件_到日期", "2026年3月2日"}
        << QStringList{} << QStringLiteral("从日期不能为空");
    QTest::newRow("unreadable bound finds nothing") << byDate
        << QStringList{"编辑框_发货清单查询_条件_从日期", "昨天",
                       "编辑框_发货清单查询_条件_到日期", "2026年3月2日"}
        << QStringList{} << QStringLiteral("从日期无法识别: 昨天");
    QTest::newRow("order number contained") << byOrder
        << QStringList{"编辑框_发货清单查询_条件_业务单号", "YW001"} << QStringList{"FH1", "FH2"} << kNotFound;
    // The match ignores case: "ab00" finds FH2 through its AB004 order number.
    QTest::newRow("order number, case ignored") << byOrder
        << QStringList{"编辑框_发货清单查询_条件_业务单号", "ab00"} << QStringList{"FH2"} << kNotFound;
    QTest::newRow("order number not carried") << byOrder
        << QStringList{"编辑框_发货清单查询_条件_业务单号", "YW999"} << QStringList{} << kNotFound;
    // "%" finds nothing even though every list has an order field, so the text is matched
    // literally and not as a LIKE pattern.
    QTest::newRow("wildcards are plain text") << byOrder
        << QStringList{"编辑框_发货清单查询_条件_业务单号", "%"} << QStringList{} << kNotFound;
}

void TestShippingListQuery::queries()
{
    QFETCH(QString, radio);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, found);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(Lists(fx).ok());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(setChecked(page, radio, true));
    // The i + 1 < size test ignores a trailing name that has no text.
    for (int i = 0; i + 1 < edits.size(); i += 2)
        QVERIFY(type(page, edits.at(i), edits.at(i + 1)));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));

    QCOMPARE(resultItems(page), found);
    // When nothing is found, exactly one message appears and the results frame stays hidden. The
    // record set is closed and the connection dropped, so nothing is left open after an empty
    // query.
    if (found.isEmpty()) {
        QCOMPARE(fx.dialogs().messages(), QStringList{message});
        QVERIFY(!resultsShown(page));
        QVERIFY(isEnabled(page, QStringLiteral("按钮_发货清单查询_返回")));
        QVERIFY(!main->记录集_主界面.isOpen());
        QVERIFY(!main->数据库连接_主界面.isConnected());
    } else {
        QCOMPARE(fx.dialogs().count(), 0);
        QVERIFY(resultsShown(page));
        QVERIFY(!isEnabled(page, QStringLiteral("按钮_发货清单查询_查询")));
        QVERIFY(!isEnabled(page, QStringLiteral("按钮_发货清单查询_返回")));
        QVERIFY(main->记录集_主界面.isOpen());
        // Each item leads to its own list.
        auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
        // Walking from the last item to the first makes every call change the current row.
        // Starting at row 0 could select a row that is already current, which fires no change.
        for (int i = found.size() - 1; i >= 0; --i) {
            list->setCurrentRow(i);
            QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), found.at(i));
            QCOMPARE(page->table()->cellText(4, 1), found.at(i));
        }
    }
}

void TestShippingListQuery::requiredConditions_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("message");
    QTest::newRow("list number") << "单选框_发货清单查询_发货清单号" << "请输入要查找的发货清单号.";
    QTest::newRow("date range") << "单选框_发货清单查询_制单日期" << "请输入要查找的制单日期范围.";
    QTest::newRow("order number") << "单选框_发货清单查询_业务单号" << "请输入要查找的业务单号.";
}

void TestShippingListQuery::requiredConditions()
{
    QFETCH(QString, radio);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(Lists(fx).ok());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    // Both date bounds are cleared so that the date radio, like the other two, has no condition to
    // use.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_从日期"), QString()));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_到日期"), QString()));
    QVERIFY(setChecked(page, radio, true));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // The prompt carries an empty title, checked on the last message shown.
    QCOMPARE(fx.dialogs().last()->title, QString());
    QVERIFY(resultItems(page).isEmpty());
    QVERIFY(!resultsShown(page));
    QVERIFY(!main->记录集_主界面.isOpen());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestShippingListQuery::queryWithoutRadioRepeatsThePreviousOne()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(Lists(fx).ok());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);

    // Before any query: every saved list.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(resultItems(page), (QStringList{"FH1", "FH10", "FH2", "FH3"}));
    // Return stays disabled while results are shown. Closing the results re-enables it and closes
    // the record set.
    QVERIFY(!isEnabled(page, QStringLiteral("按钮_发货清单查询_返回")));
    QVERIFY(click(page, QStringLiteral("按钮_查询清单结果关闭")));
    QVERIFY(!resultsShown(page));
    QVERIFY(isEnabled(page, QStringLiteral("按钮_发货清单查询_返回")));
    QVERIFY(!main->记录集_主界面.isOpen());
    // The list keeps its items until the next query.
    QCOMPARE(resultItems(page).size(), 4);

    // A list-number query, then the same without a radio ticked.
    QVERIFY(setChecked(page, QStringLiteral("单选框_发货清单查询_发货清单号"), true));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_发货清单号"), QStringLiteral("FH10")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(resultItems(page), QStringList{"FH10"});
    QVERIFY(click(page, QStringLiteral("按钮_查询清单结果关闭")));

    // An order-number query in between does not change what is repeated.
    QVERIFY(setChecked(page, QStringLiteral("单选框_发货清单查询_业务单号"), true));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_业务单号"), QStringLiteral("YW001")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(resultItems(page), (QStringList{"FH1", "FH2"}));
    QVERIFY(click(page, QStringLiteral("按钮_查询清单结果关闭")));

    // With auto-exclusive on, Qt does not let the only checked radio in a group be unchecked, so
    // it is lifted for the uncheck and then restored. The query then runs with no radio ticked.
    auto *radio = find<QRadioButton>(page, QStringLiteral("单选框_发货清单查询_业务单号"));
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    // The repeated query is the list-number one, FH10, and not the order query that ran after it.
    QCOMPARE(resultItems(page), QStringList{"FH10"});
    QCOMPARE(fx.dialogs().count(), 0);

    // Leaving the page works again once the results are closed.
    QVERIFY(!click(page, QStringLiteral("按钮_发货清单查询_返回")));
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page发货清单查询));
    QVERIFY(click(page, QStringLiteral("按钮_查询清单结果关闭")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_返回")));
    // Return goes back to tab 0.
    QCOMPARE(main->functionTabs()->currentIndex(), 0);
}

void TestShippingListQuery::choosingAListShowsItAndTheRecordSetStaysOpen()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(Lists(fx).ok());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(setChecked(page, QStringLiteral("单选框_发货清单查询_制单日期"), true));
    // The range 3月2日 to 3月5日 leaves out FH1 (3月1日) and keeps FH10, FH2 and FH3.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_从日期"), QStringLiteral("2026年3月2日")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_到日期"), QStringLiteral("2026年3月5日")));
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(resultItems(page), (QStringList{"FH10", "FH2", "FH3"}));

    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
    // Row 1 is FH2. Its fields come from the row addList inserted: 司机 plus the number's last
    // character, freight 300, the counts 12 and 1, weight 42 and volume 5. The date is shown in
    // the 年月日时分秒 form.
    list->setCurrentRow(1);
    const QStringList shown = {
        text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")),
        text(page, QStringLiteral("编辑框_发货清单查询_司机姓名")),
        text(page, QStringLiteral("编辑框_发货清单查询_司机运费")),
        text(page, QStringLiteral("编辑框_发货清单查询_车牌号")),
        text(page, QStringLiteral("编辑框_发货清单查询_制单日期")),
        text(page, QStringLiteral("编辑框_发货清单查询_总计件数")),
        text(page, QStringLiteral("编辑框_发货清单查询_总计截留件数")),
        text(page, QStringLiteral("编辑框_发货清单查询_总计重量")),
        text(page, QStringLiteral("编辑框_发货清单查询_总计体积")),
    };
    QCOMPARE(shown, (QStringList{"FH2", "司机2", "300", "吉A12345", "2026年3月3日10时0分0秒", "12", "1", "42",
                                 "5"}));
    // The sheet is the saved 4-row file, replacing the 3-row empty one.
    QCOMPARE(page->table()->rowCount(), 4);
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("FH2"));
    QVERIFY(main->记录集_主界面.isOpen());
    QVERIFY(main->数据库连接_主界面.isConnected());

    // Closing the results releases the record set and the database connection together.
    QVERIFY(click(page, QStringLiteral("按钮_查询清单结果关闭")));
    QVERIFY(!main->记录集_主界面.isOpen());
    QVERIFY(!main->数据库连接_主界面.isConnected());
    QVERIFY(isEnabled(page, QStringLiteral("按钮_发货清单查询_查询")));
    // The shown list stays on the page.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), QStringLiteral("FH2"));
}

void TestShippingListQuery::listWhoseFileIsGoneShowsAnEmptySheet()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // FH1 has its file. FH5's row points to a file that was never written.
    QVERIFY(addList(fx.folder(), "FH1", "2026-03-01 08:00:00", "YW001"));
    QVERIFY(addList(fx.folder(), "FH5", "2026-03-01 09:00:00", "YW005", false));
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
    list->setCurrentRow(0);
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("FH1"));
    QCOMPARE(fx.dialogs().count(), 0);
    // Choosing FH5 still fills the header fields. The sheet falls back to the empty 3 rows, and
    // one message names the missing path.
    list->setCurrentRow(1);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), QStringLiteral("FH5"));
    QCOMPARE(page->table()->rowCount(), 3);
    QCOMPARE(page->table()->cellText(4, 1), QString());
    // The user is told why the sheet is empty.
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("发货清单 FH5 的表格文件不存在: ") + fx.folder()
                         + QStringLiteral("/grd_fhqd/FH5.grd")});
}

void TestShippingListQuery::tableFileShownOrRefusedAtOnce_data()
{
    // The shared readable and unreadable file rows are added first. The rows below add files whose
    // declared sizes or cells do not match.
    testsupport::addTableFileRows();
    const QByteArray head = R"({"format": "logistics-office table", "version": 1, )";
    QTest::newRow("a huge declared size") << head + R"("rows": 1000000, "columns": 1000})" << false;
    QTest::newRow("a cell outside the declared rows")
        << head + R"("rows": 4, "columns": 27, "cells": [{"row": 9, "col": 1, "text": "FH1"}]})" << false;
    QTest::newRow("more cells than declared")
        << head + R"("rows": 1, "columns": 1, "cells": [{"row": 1, "col": 1}, {"row": 1, "col": 1}]})" << false;
}

void TestShippingListQuery::tableFileShownOrRefusedAtOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addList(fx.folder(), "FH1", "2026-03-01 08:00:00", "YW001"));
    QVERIFY(addList(fx.folder(), "FH2", "2026-03-01 09:00:00", "YW002"));
    const QString path = fx.folder() + QStringLiteral("/grd_fhqd/FH1.grd");
    // FH1's good sheet is overwritten with the row's bytes. FH2 keeps its own file for the check
    // at the end.
    QVERIFY(testsupport::writeBytes(path, content));
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));

    // Choosing the list, scrolling to the bottom, repainting and draining events must all finish
    // within the limit. A file declaring a million rows must therefore be refused or shown without
    // being laid out in full.
    QElapsedTimer shown;
    shown.start();
    list->setCurrentRow(0);
    page->table()->view()->scrollToBottom();
    main->repaint();
    QCoreApplication::processEvents();
    QVERIFY2(shown.elapsed() < testsupport::kTableFileShownWithinMs, qPrintable(QString::number(shown.elapsed())));
    // The header is shown; a sheet the reader refuses stays empty and the
    // user is told.
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), QStringLiteral("FH1"));
    if (readable) {
        QVERIFY(page->table()->rowCount() >= 1);
        QCOMPARE(fx.dialogs().count(), 0);
    } else {
        // A refused file leaves the empty 3-row sheet and gives one message with its path.
        QCOMPARE(page->table()->rowCount(), 3);
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("发货清单 FH1 的表格文件无法读取: ") + path});
    }
    // The program goes on: the next list is shown.
    list->setCurrentRow(1);
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("FH2"));
}

void TestShippingListQuery::noListIsShownBeforeOneIsChosen()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // FH5, inserted first and without a file, becomes row 0. If it were loaded, a missing-file
    // message would appear, so a dialog count of 0 shows that no list was chosen.
    QVERIFY(addList(fx.folder(), "FH5", "2026-03-01 09:00:00", "YW005", false));
    QVERIFY(addList(fx.folder(), "FH1", "2026-03-01 08:00:00", "YW001"));
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QVERIFY(resultsShown(page));
    // The result list takes the focus (the query button it came from is
    // disabled): its first item becomes current, but nothing is chosen.
    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
    // The results frame's focus-in is sent by hand, as a tab would deliver it, because the query
    // button that held the focus is now disabled.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(list, &focusIn);
    QCoreApplication::processEvents();
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), QString());
    QCOMPARE(page->table()->rowCount(), 3);
    QCOMPARE(fx.dialogs().count(), 0);

    // Choosing the second list shows it.
    list->setCurrentRow(1);
    QCOMPARE(text(page, QStringLiteral("编辑框_发货清单查询_发货清单号")), QStringLiteral("FH1"));
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("FH1"));
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestShippingListQuery::listSavedThisHourIsFoundByTheProposedRange()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // One outgoing order is added so that the entry page can fetch the day's outgoing orders and
    // save them as a list timed in the current hour.
    QVERIFY(addOutgoing(QStringLiteral("YW2600011"), QStringLiteral("电视机"), 5, 1, 30, 2));
    MainWindow *main = openMainWindow();
    auto *entry = openEntryPage(main);
    QVERIFY(entry);
    QVERIFY(click(entry, QStringLiteral("按钮_发货清单_获取当日出货清单")));
    QVERIFY(click(entry, QStringLiteral("按钮_发货清单_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QVERIFY(click(entry, QStringLiteral("按钮_发货清单_返回主界面")));

    // Right after the save, the proposed range finds the list.
    fx.dialogs().clear();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(setChecked(page, QStringLiteral("单选框_发货清单查询_制单日期"), true));
    // No bounds are typed, so the date query uses the proposed range. That range ends at the next
    // whole hour and so takes in a list saved a moment ago.
    QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(resultItems(page), QStringList{QStringLiteral("FH2600000")});
    auto *list = find<QListWidget>(page, QStringLiteral("列表框_发货清单查询_结果"));
    list->setCurrentRow(0);
    // A list saved by the entry page has the order number in row 4, column 1, unlike the sheets
    // addList writes.
    QCOMPARE(page->table()->cellText(4, 1), QStringLiteral("YW2600011"));
    QCOMPARE(fx.dialogs().count(), 0);
}

QTEST_MAIN(TestShippingListQuery)
// Another program holds ywzhxx.mdb while the query runs: a short hold is
// waited for and the lists are found; a hold beyond the wait is told once,
// as the database's failure, never as lists that do not exist.
void TestShippingListQuery::lockedFileIsToldAsSuch_data()
{
    // Hold times for the database file. The second lasts 800 ms longer than the connection's busy
    // wait.
    QTest::addColumn<int>("heldMs");
    QTest::newRow("short hold") << 400;
    QTest::newRow("beyond the wait") << platform::DbConnection::kBusyTimeoutMilliseconds + 800;
}

void TestShippingListQuery::lockedFileIsToldAsSuch()
{
    QFETCH(int, heldMs);
    // The query runs out only when the hold outlasts the busy wait.
    const bool runsOut = heldMs > platform::DbConnection::kBusyTimeoutMilliseconds;
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(Lists(fx).ok());
    MainWindow *main = openMainWindow();
    ShippingListQueryPage *page = openQueryPage(main);
    QVERIFY(page);
    QVERIFY(setChecked(page, QStringLiteral("单选框_发货清单查询_制单日期"), true));
    // Dates are typed in the dash form here. The checks below expect the date query to read them
    // as bounds and find all four lists.
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_从日期"), QStringLiteral("2026-03-01")));
    QVERIFY(type(page, QStringLiteral("编辑框_发货清单查询_条件_到日期"), QStringLiteral("2026-03-05")));
    {
        BriefLock lock(fx.dataPath(QStringLiteral("ywzhxx.mdb")), heldMs);
        QVERIFY(lock.isHeld());
        QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
    }
    const QStringList messages = fx.dialogs().messages();
    if (runsOut) {
        // A hold beyond the wait gives exactly one message, which starts with the
        // connection-failure text and its lock cause. The not-found text never appears, and the
        // page is left as before the query, with the connection closed.
        QVERIFY2(messages.size() == 1, qPrintable(messages.join(QStringLiteral(" | "))));
        QVERIFY2(messages.first().startsWith(QStringLiteral("数据库连接失败!") + platform::lockCauseText()),
                 qPrintable(messages.first()));
        QVERIFY(!messages.contains(kNotFound));
        QCOMPARE(resultItems(page), QStringList());
        QVERIFY(!resultsShown(page));
        QVERIFY(isEnabled(page, QStringLiteral("按钮_发货清单查询_查询")));
        QVERIFY(!main->记录集_主界面.isOpen());
        QVERIFY(!main->数据库连接_主界面.isConnected());
        // Once the other program is done the same query finds the lists.
        QVERIFY(click(page, QStringLiteral("按钮_发货清单查询_查询")));
        QCOMPARE(fx.dialogs().count(), 1);
    } else {
        // A short hold is waited out without any message, and the same four lists are found either
        // way.
        QCOMPARE(messages, QStringList());
    }
    QCOMPARE(resultItems(page), (QStringList{QStringLiteral("FH1"), QStringLiteral("FH10"), QStringLiteral("FH2"),
                                             QStringLiteral("FH3")}));
}

#include "tst_shippinglistquery.moc"
