// The advanced grid: templates, rows, cells, check-box columns, printing.
#include "platform/advancedgrid.h"
#include "platform/dialogs.h"
#include "platform/gridfile.h"
#include "platform/textrows.h"
#include "scripteddialogs.h"
#include "tablefiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using platform::AdvancedGrid;

namespace {

// LOGISTICS_RESOURCE_DIR is a build-time macro; the trailing slash lets callers append a bare file
// name.
QString grdFolder()
{
    return QStringLiteral(LOGISTICS_RESOURCE_DIR) + QStringLiteral("/programfolder/grd/");
}

// Runs pdftotext with UTF-8 output written to standard output ("-") and returns the text. It waits
// at most 30 seconds.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                   QStringLiteral("-")});
    // A failure returns a marker text that contains none of the strings the tests look for, so
    // their contains checks fail instead of passing silently.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A grid template written for a test: titles, check-box and editable columns.
QString writeTemplate(const QTemporaryDir &dir, const QString &name, const QStringList &titles,
                      int checkColumn = -1, QList<int> editable = {})
{
    // TableSheet counts rows and columns from 1, and row 1 holds the titles, while checkColumn and
    // editable use the grid's 0-based columns, hence c + 1. The default -1 gives no check column.
    platform::TableSheet s;
    s.setColumnCount(int(titles.size()));
    s.setRowCount(1);
    for (int c = 0; c < titles.size(); ++c) {
        s.setCellText(1, c + 1, titles[c]);
        if (c == checkColumn)
            s.setColumnKind(c + 1, QStringLiteral("check"));
        s.setColumnEditable(c + 1, editable.contains(c));
    }
    const QString path = dir.filePath(name);
    platform::writeTableFile(path, s);
    return path;
}

} // namespace

// Each test builds its own AdvancedGrid, usually from the templates under grdFolder(). Some tests
// install a ScriptedDialogs service, which cleanup removes again.
class TestAdvancedGrid : public QObject {
    Q_OBJECT

private slots:
    // Drops any scripted dialog service after each test so that queued print answers do not leak
    // into the next test.
    void cleanup() { platform::setDialogService(nullptr); }

    void shippedTemplates_data();
    void shippedTemplates();
    void everyShippedTemplateLoads();
    void rowCount_data();
    void rowCount();
    void reloadAfterEmptying();
    void appendRow();
    void setCellAndValue_data();
    void setCellAndValue();
    void checkBoxTogglesOnClick();
    void editableColumns();
    void badTemplate_data();
    void badTemplate();
    void templatesAtTheLimits_data();
    void templatesAtTheLimits();
    void layoutAfterLoad();
    void printToPdf();
    void printThroughDialogs();
    void printReportsPagesAndStops_data();
    void printReportsPagesAndStops();
    void shownRows_data();
    void shownRows();
    void shownRowsEnd_data();
    void shownRowsEnd();
    void shownRowsPrint();
};

// Per shipped template: the column titles, the 0-based check column (-1 for none) and the editable
// columns.
void TestAdvancedGrid::shippedTemplates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("checkColumn");
    QTest::addColumn<QList<int>>("editable");
    QTest::newRow("warehouse entry") << "ruku_adv.grd"
                                     << QStringList{"检货号", "检货员", "检货时间", "实际件数", "实际重量",
                                                    "实际体积", "业务单号", "已入库"}
                                     << 7 << QList<int>{};
    QTest::newRow("warehouse exit") << "chuku_adv.grd"
                                    << QStringList{"业务单号", "货物名称", "实发件数", "截留件数", "实际重量",
                                                   "实际体积", "出库"}
                                    << 6 << QList<int>{2, 3};
    QTest::newRow("complaint query") << "sc_khts_adv.efs"
                                     << QStringList{"客户名称", "投诉人", "投诉时间", "联系电话", "投诉类别",
                                                    "投诉内容", "投诉态度", "处理结果", "客户满意程度",
                                                    "最后投诉日期"}
                                     << -1 << QList<int>{};
}

// A loaded template yields only the title row. Titles sit in grid row 0, and the first appended
// data row is row 1.
void TestAdvancedGrid::shippedTemplates()
{
    QFETCH(QString, file);
    QFETCH(QStringList, titles);
    QFETCH(int, checkColumn);
    QFETCH(QList<int>, editable);
    AdvancedGrid grid;
    QVERIFY2(grid.loadTemplate(grdFolder() + file), qPrintable(grid.lastError()));
    // The title row and no other row.
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.columnCount(), int(titles.size()));
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(grid.cellValue(0, c).toString(), titles[c]);
        QCOMPARE(grid.isCheckColumn(c), c == checkColumn);
        QCOMPARE(grid.isEditableColumn(c), editable.contains(c));
    }
    // The first appended row has index 1, right after the title.
    const int row = grid.appendRow();
    QCOMPARE(row, 1);
    if (checkColumn >= 0) {
        // An appended row's check cell starts as a real bool false, not as text.
        QCOMPARE(grid.cellValue(1, checkColumn).typeId(), QMetaType::Bool);
        QCOMPARE(grid.cellValue(1, checkColumn).toBool(), false);
    }
}

void TestAdvancedGrid::everyShippedTemplateLoads()
{
    // Grid templates and table files share one format: every shipped file
    // loads into the grid.
    const QStringList files = QDir(grdFolder()).entryList({QStringLiteral("*.grd"), QStringLiteral("*.efs")},
                                                          QDir::Files);
    // A lower bound on the shipped files, so that an empty or wrong folder cannot pass the loop
    // vacuously.
    QVERIFY(files.size() >= 6);
    for (const QString &f : files) {
        AdvancedGrid grid;
        QVERIFY2(grid.loadTemplate(grdFolder() + f), qPrintable(grid.lastError()));
        QVERIFY2(grid.rowCount() >= 1, qPrintable(f));
    }
}

// Zero or a negative count removes everything, the title row and the columns too. Any positive
// count includes the title row, so 4 means 3 data rows.
void TestAdvancedGrid::rowCount_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Columns also go to 0: the template itself is gone.
    QTest::newRow("0 empties, title included") << 0 << 0 << 0;
    QTest::newRow("negative empties") << -3 << 0 << 0;
    QTest::newRow("title only") << 1 << 1 << 7;
    QTest::newRow("records + 1") << 4 << 4 << 7;
    QTest::newRow("many") << 101 << 101 << 7;
}

// The grid's row 0 is the title, while the QTableWidget holds only data rows, so its row count is
// one less. For example, set 4 gives 4 grid rows and 3 table rows, and set 0 gives 0 rather than
// -1.
void TestAdvancedGrid::rowCount()
{
    QFETCH(int, set);
    QFETCH(int, rows);
    QFETCH(int, columns);
    AdvancedGrid grid;
    QCOMPARE(grid.rowCount(), 0);
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("chuku_adv.grd")));
    grid.appendRow();
    grid.setCell(1, 0, 1, QStringLiteral("YW0001"));
    grid.setRowCount(set);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(grid.columnCount(), columns);
    QCOMPARE(grid.table()->rowCount(), qMax(0, rows - 1));
    if (rows == 0) {
        // With no rows, even the title cell reads as an invalid QVariant.
        QVERIFY(!grid.cellValue(0, 0).isValid());
        QVERIFY(!grid.cellValue(1, 0).isValid());
    } else {
        QCOMPARE(grid.cellValue(0, 0).toString(), QStringLiteral("业务单号"));
    }
    // A data row kept keeps its text; new rows are empty with clear boxes.
    if (rows >= 2) {
        QCOMPARE(grid.cellValue(1, 0).toString(), QStringLiteral("YW0001"));
        // Column 6 is the check column of chuku_adv.grd, clear in every newly added row.
        QCOMPARE(grid.cellValue(rows - 1, 6), QVariant(false));
        QCOMPARE(grid.cellValue(rows - 1, 1).toString(), QString());
    }
    // A loop from 1 to the row count - 1 visits exactly the data rows.
    QVERIFY(!grid.cellValue(rows, 0).isValid());
}

// After emptying, the template is loaded again and the grid returns to the title row alone, with a
// clear box in the next appended row. A different template loaded over data rows replaces both
// rows and columns.
void TestAdvancedGrid::reloadAfterEmptying()
{
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    for (int i = 0; i < 3; ++i)
        grid.appendRow();
    grid.setCell(2, 7, 1, QStringLiteral("1"));
    // Removes the title and the columns as well.
    grid.setRowCount(0);
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.appendRow(), 1);
    QCOMPARE(grid.cellValue(1, 7), QVariant(false));
    // Loading over a filled grid replaces it too.
    grid.appendRow();
    // sc_khts_adv.efs has 10 columns and no check column, so column 7, ruku's check column, is
    // plain text now.
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("sc_khts_adv.efs")));
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.columnCount(), 10);
    QVERIFY(!grid.isCheckColumn(7));
}

// appendRow returns the new row's index, which is always rowCount() - 1.
void TestAdvancedGrid::appendRow()
{
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    for (int i = 1; i <= 5; ++i) {
        const int row = grid.appendRow();
        QCOMPARE(row, i);
        QCOMPARE(grid.rowCount() - 1, row);
        grid.setCell(row, 0, 1, QStringLiteral("JH%1").arg(i));
    }
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(grid.cellValue(i, 0).toString(), QStringLiteral("JH%1").arg(i));

    // On an empty grid an empty title row comes first.
    AdvancedGrid empty;
    // Without a template, appending first creates an empty title row, so the first data row is
    // still 1 and the count is 2.
    QCOMPARE(empty.appendRow(), 1);
    QCOMPARE(empty.rowCount(), 2);
}

// Runs on chuku_adv.grd with three data rows. Column 6 is the check column, where "1", "true" and
// "是" tick and "0", "否" and "" clear. Row 0, the title, can be written. A row, column or negative
// index out of range reads back as an invalid QVariant.
void TestAdvancedGrid::setCellAndValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text cell") << 2 << 0 << "YW20261201001" << QVariant(QStringLiteral("YW20261201001"));
    QTest::newRow("chinese text") << 1 << 1 << "电冰箱" << QVariant(QStringLiteral("电冰箱"));
    QTest::newRow("number text") << 3 << 2 << "7.9" << QVariant(QStringLiteral("7.9"));
    QTest::newRow("empty text") << 1 << 3 << "" << QVariant(QString());
    QTest::newRow("title") << 0 << 1 << "品名" << QVariant(QStringLiteral("品名"));
    QTest::newRow("tick 1") << 1 << 6 << "1" << QVariant(true);
    QTest::newRow("tick true") << 2 << 6 << "true" << QVariant(true);
    QTest::newRow("tick 是") << 3 << 6 << "是" << QVariant(true);
    QTest::newRow("clear 0") << 1 << 6 << "0" << QVariant(false);
    QTest::newRow("clear 否") << 1 << 6 << "否" << QVariant(false);
    QTest::newRow("clear empty") << 1 << 6 << "" << QVariant(false);
    // Row 4 lies one past the last data row, 3.
    QTest::newRow("row past end") << 4 << 0 << "x" << QVariant();
    QTest::newRow("column past end") << 1 << 7 << "x" << QVariant();
    QTest::newRow("negative column") << 1 << -1 << "x" << QVariant();
}

void TestAdvancedGrid::setCellAndValue()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("chuku_adv.grd")));
    grid.setRowCount(4);   // three data rows
    // Boxes expected to end clear are ticked first, so that a write that did nothing would be
    // caught.
    if (value.typeId() == QMetaType::Bool && !value.toBool())
        grid.setCell(row, col, 1, QStringLiteral("1"));   // ticked first, so that clearing shows
    grid.setCell(row, col, 1, text);
    const QVariant got = grid.cellValue(row, col);
    QCOMPARE(got.isValid(), value.isValid());
    if (value.isValid()) {
        QCOMPARE(got.typeId(), value.typeId());
        QCOMPARE(got, value);
    }
    // Writing out of range neither adds rows nor removes them.
    QCOMPARE(grid.rowCount(), 4);
}

// Table item (1, 7) is grid row 2, because the table has no title row. Each click on that cell
// toggles only grid row 2. The space key works on the current cell, table row 0, which is grid row
// 1.
void TestAdvancedGrid::checkBoxTogglesOnClick()
{
    AdvancedGrid grid;
    grid.resize(700, 300);
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    grid.layoutAfterLoad(0, 0, 0, 8, 2);
    grid.appendRow();
    grid.appendRow();
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTableWidget *table = grid.table();
    // Scrolls the cell into view first, so that the click lands on the box itself.
    table->scrollToItem(table->item(1, 7));
    const QRect cell = table->visualItemRect(table->item(1, 7));
    QVERIFY(table->viewport()->rect().contains(cell.center()));

    QCOMPARE(grid.cellValue(2, 7), QVariant(false));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid.cellValue(2, 7), QVariant(true));
    QCOMPARE(grid.cellValue(1, 7), QVariant(false));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid.cellValue(2, 7), QVariant(false));
    // The space key ticks the box of the current cell.
    table->setCurrentCell(0, 7);
    // Table row 0, column 7 is grid row 1, which was still clear.
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(grid.cellValue(1, 7), QVariant(true));
    // A click on a text column ticks nothing.
    const QRect text = table->visualItemRect(table->item(1, 0));
    // A click in text column 0 leaves the ticks alone and writes no text.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, text.center());
    QCOMPARE(grid.cellValue(2, 7), QVariant(false));
    QCOMPARE(grid.cellValue(2, 0).toString(), QString());
}

void TestAdvancedGrid::editableColumns()
{
    AdvancedGrid grid;
    grid.resize(700, 300);
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("chuku_adv.grd")));
    grid.appendRow();
    grid.setCell(1, 2, 1, QStringLiteral("5"));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTableWidget *table = grid.table();
    // Table row 0 is grid row 1. Only 实发件数 and 截留件数, columns 2 and 3, may be edited.
    for (int c = 0; c < grid.columnCount(); ++c)
        QCOMPARE(bool(table->item(0, c)->flags() & Qt::ItemIsEditable), c == 2 || c == 3);

    // The user changes the pieces shipped and types the pieces held back.
    for (auto [col, typed] : {std::pair{2, "7.9"}, {3, "2"}}) {
        // Opens the real item editor and types into it, the way a user changes a count.
        table->setCurrentCell(0, col);
        table->editItem(table->item(0, col));
        // The open editor is taken to be the visible QLineEdit among the table's children.
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : table->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The typed text arrives as it is, so "7.9" stays "7.9" in the grid; turning it into a
        // count is up to the caller.
        QTRY_COMPARE(grid.cellValue(1, col).toString(), QString::fromLatin1(typed));
    }
}

// Four ways a template can be unusable: no file, cut-off JSON, no title row (rows 0), and a check
// kind given for a column past the column count.
void TestAdvancedGrid::badTemplate_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null QByteArray, which makes badTemplate skip creating the file.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("{\"format\": \"logistics-office table\", \"version\": 1, \"rows\"");
    QTest::newRow("no title row")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 0, "columns": 3})");
    QTest::newRow("check kind on a missing column")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1, "columns": 1,)"
                      R"( "columnKinds": ["text", "check"]})");
}

// A failed load must set lastError and leave the previously loaded grid exactly as it was: 2 rows,
// 8 columns, the JH1 text and the tick.
void TestAdvancedGrid::badTemplate()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.efs"));
    // isNull separates the missing-file case from an empty file, so a null array writes nothing.
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    grid.appendRow();
    grid.setCell(1, 0, 1, QStringLiteral("JH1"));
    grid.setCell(1, 7, 1, QStringLiteral("1"));
    QVERIFY(!grid.loadTemplate(path));
    QVERIFY(!grid.lastError().isEmpty());
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.columnCount(), 8);
    QCOMPARE(grid.cellValue(1, 0).toString(), QStringLiteral("JH1"));
    QCOMPARE(grid.cellValue(1, 7), QVariant(true));
}

// Takes its data rows from the shared table-file rows, so the grid meets the same limits as table
// files.
void TestAdvancedGrid::templatesAtTheLimits_data()
{
    testsupport::addTableFileRows();
}

void TestAdvancedGrid::templatesAtTheLimits()
{
    // Grid templates are table files: the same limits hold, and a template
    // the reader takes is shown at once.
    QFETCH(QByteArray, content);
    // readable says whether the reader takes the content.
    QFETCH(bool, readable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("template.efs"));
    QVERIFY(testsupport::writeBytes(path, content));
    AdvancedGrid grid;
    grid.resize(800, 600);
    grid.show();
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    // The time covers the load, the layout, the scroll to the bottom and one repaint, all of which
    // must finish within kTableFileShownWithinMs.
    QElapsedTimer shown;
    shown.start();
    QCOMPARE(grid.loadTemplate(path), readable);
    grid.layoutAfterLoad(0, 0, 0, 8, 2);
    grid.table()->scrollToBottom();
    grid.repaint();
    QCoreApplication::processEvents();
    QVERIFY2(shown.elapsed() < testsupport::kTableFileShownWithinMs, qPrintable(QString::number(shown.elapsed())));
    // A refused file leaves ruku_adv.grd and its 8 columns in place.
    if (readable)
        QVERIFY(grid.rowCount() >= 1);
    else
        QCOMPARE(grid.columnCount(), 8);   // the template shown before stays
    // Whatever happened before, loading a good template must still work afterwards.
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("chuku_adv.grd")));
    QCOMPARE(grid.columnCount(), 7);
}

// The test expects each column to be at least six average character widths of the header font
// wide, the same 6 passed to layoutAfterLoad, and as wide as the long title. The layout must not
// touch any cell.
void TestAdvancedGrid::layoutAfterLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AdvancedGrid grid;
    grid.resize(900, 300);
    const QString path = writeTemplate(dir, QStringLiteral("t.efs"),
                                       {QStringLiteral("甲"), QStringLiteral("很长很长的一个列标题"),
                                        QStringLiteral("丙")});
    QVERIFY(grid.loadTemplate(path));
    grid.appendRow();
    grid.setCell(1, 1, 1, QStringLiteral("内容"));
    grid.layoutAfterLoad(0, 0, 0, 6, 2);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.redraw();
    QTableWidget *table = grid.table();
    const QFontMetrics fm(table->horizontalHeader()->font());
    for (int c = 0; c < 3; ++c)
        QVERIFY(table->columnWidth(c) >= 6 * fm.averageCharWidth());
    // The long title must fit its column as well as the minimum width.
    QVERIFY(table->columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("很长很长的一个列标题")));
    // The layout changes no content.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cellValue(1, 1).toString(), QStringLiteral("内容"));
    QCOMPARE(grid.cellValue(0, 1).toString(), QStringLiteral("很长很长的一个列标题"));
}

void TestAdvancedGrid::printToPdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("sc_khts_adv.efs")));
    grid.layoutAfterLoad(0, 0, 0, 6, 2);
    const int n = 3;
    // n data rows plus the title row.
    grid.setRowCount(n + 1);
    for (int k = 1; k <= n; ++k) {
        grid.setCell(k, 0, 1, QStringLiteral("客户%1号公司").arg(k));
        grid.setCell(k, 5, 1, QStringLiteral("货物破损第%1次").arg(k));
    }
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The text read back from the PDF must hold titles from both ends of the header and cell texts
    // from the first, middle and last rows.
    QVERIFY(grid.printTo(printer, QStringLiteral("客户投诉查询")));
    const QString text = pdfText(pdf);
    for (const QString &s : {QStringLiteral("客户名称"), QStringLiteral("最后投诉日期"), QStringLiteral("客户1号公司"),
                             QStringLiteral("客户3号公司"), QStringLiteral("货物破损第2次")})
        QVERIFY2(text.contains(s), qPrintable(s));
}

// The first print is cancelled in the printer dialog, so print() returns false and no file
// appears. The second prints to the PDF named by the script. The ticked box prints as √.
void TestAdvancedGrid::printThroughDialogs()
{
    auto service = std::make_unique<testsupport::ScriptedDialogs>();
    testsupport::ScriptedDialogs *dialogs = service.get();
    platform::setDialogService(std::move(service));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));

    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("ruku_adv.grd")));
    grid.appendRow();
    grid.setCell(1, 0, 1, QStringLiteral("JH000042"));
    grid.setCell(1, 7, 1, QStringLiteral("1"));

    // Answers the next printer dialog by cancelling it.
    dialogs->cancelPrintNext();
    QVERIFY(!grid.print());
    QVERIFY(!QFile::exists(pdf));

    // Answers the next printer dialog with the PDF file to print into.
    dialogs->printNext(pdf);
    QVERIFY(grid.print());
    // One printer dialog for each print() call: the cancelled one and the accepted one.
    QCOMPARE(dialogs->count(), 2);
    QCOMPARE(dialogs->last()->kind, testsupport::DialogKind::ChoosePrinter);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("JH000042")));
    QVERIFY(text.contains(QStringLiteral("已入库")));
    QVERIFY(text.contains(QStringLiteral("√")));
}

// 0 stops before any page, and 2 stops after two pages.
void TestAdvancedGrid::printReportsPagesAndStops_data()
{
    QTest::addColumn<int>("stopAt");   // the page before which the print is stopped; -1: never
    QTest::newRow("whole print") << -1;
    QTest::newRow("stopped before the first page") << 0;
    QTest::newRow("stopped on the way") << 2;
}

// A long list tells its pages as they print, and stops when told to.
void TestAdvancedGrid::printReportsPagesAndStops()
{
    // 2000 shown rows must print on more than 10 pages. The callback receives (done, total) before
    // each page and stops the print by returning false.
    QFETCH(int, stopAt);
    auto service = std::make_unique<testsupport::ScriptedDialogs>();
    testsupport::ScriptedDialogs *dialogs = service.get();
    platform::setDialogService(std::move(service));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("sc_khts_adv.efs")));
    // Only column 0 of each row is given.
    auto rows = std::make_shared<platform::TextRows>(grid.columnCount());
    for (int k = 1; k <= 2000; ++k)
        rows->appendRow({QStringLiteral("客户%1号公司").arg(k)});
    grid.showRows(rows);

    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    dialogs->printNext(pdf);
    QList<QPair<int, int>> told;
    // done counts from 0, so stopAt 2 makes the third call, (2, pages), return false.
    const bool printed = grid.print(QStringLiteral("客户投诉查询"), [&](int done, int total) {
        told.append({done, total});
        return done != stopAt;
    });
    // print reports success only for a print that ran to its end.
    QCOMPARE(printed, stopAt < 0);
    QVERIFY(!told.isEmpty());
    const int pages = told.first().second;
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    // A whole print calls once per page, and one stopped at stopAt calls stopAt + 1 times. The
    // total stays the same in every call.
    QCOMPARE(told.size(), stopAt < 0 ? pages : stopAt + 1);
    for (int i = 0; i < told.size(); ++i)
        QCOMPARE(told.at(i), qMakePair(i, pages));
    // A print stopped leaves no file with part of the list.
    QCOMPARE(QFile::exists(pdf), stopAt < 0);
    // The last row is printed, and so is the page count in the 共 N 页 form.
    if (stopAt < 0) {
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("客户2000号公司")));
        QVERIFY(text.contains(QStringLiteral("共 %1 页").arg(pages)));
    }
}

// No rows, one row and a long list.
void TestAdvancedGrid::shownRows_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 5000;
}

// Rows read from a query are shown through a model over them: the grid's
// own cells hold no data row, yet the grid answers as if they did.
void TestAdvancedGrid::shownRows()
{
    // Column 1 is the check column, and the 是/否 texts read from the query become ticks. "earlier",
    // written into the grid's own cells, is hidden once rows are shown.
    QFETCH(int, count);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(writeTemplate(dir, QStringLiteral("t.grd"),
                                            {QStringLiteral("名称"), QStringLiteral("已提"), QStringLiteral("备注")}, 1)));
    grid.appendRow();
    grid.setCell(1, 0, 1, QStringLiteral("earlier"));
    grid.show();

    // Row k (0-based) is ticked when k is odd, so grid row k+1 is ticked when k+1 is even.
    auto rows = std::make_shared<platform::TextRows>(3);
    for (int k = 0; k < count; ++k)
        rows->appendRow({QStringLiteral("第%1行").arg(k + 1), k % 2 ? QStringLiteral("是") : QStringLiteral("否"),
                         QStringLiteral("备注%1").arg(k + 1)});
    grid.showRows(rows);
    // showRows switches the grid to the model: rowCount is count + 1 for the title, while the
    // QTableWidget stays empty and hidden.
    QVERIFY(grid.showsRows());
    QCOMPARE(grid.rowCount(), count + 1);
    QCOMPARE(grid.columnCount(), 3);
    // No item per cell: the rows stay where they were read.
    QCOMPARE(grid.table()->rowCount(), 0);
    // Only one of the two views is visible at a time.
    QVERIFY(!grid.table()->isVisible());
    QTableView *view = grid.rowsView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), count);
    QCOMPARE(view->model()->columnCount(), 3);
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("备注"));
    QCOMPARE(grid.cellValue(0, 0).toString(), QStringLiteral("名称"));
    // Samples about seven rows: for 5000 rows the step is 714, and for small counts qMax makes it
    // 1, so every row is visited.
    for (int k = 1; k <= count; k += qMax(1, count / 7)) {
        QCOMPARE(grid.cellValue(k, 0).toString(), QStringLiteral("第%1行").arg(k));
        QCOMPARE(grid.cellValue(k, 1), QVariant(k % 2 == 0));
        QCOMPARE(grid.cellValue(k, 2).toString(), QStringLiteral("备注%1").arg(k));
        const QModelIndex cell = view->model()->index(k - 1, 0);
        QCOMPARE(cell.data().toString(), QStringLiteral("第%1行").arg(k));
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        // The check column shows in the model as a check state, not as the 是/否 text.
        QCOMPARE(view->model()->index(k - 1, 1).data(Qt::CheckStateRole).toInt(),
                 int(k % 2 == 0 ? Qt::Checked : Qt::Unchecked));
    }
    // One row past the end and column 3 of a 3-column grid both read back as invalid.
    QVERIFY(!grid.cellValue(count + 1, 0).isValid());
    QVERIFY(!grid.cellValue(1, 3).isValid());
    // Data cells cannot be written over; a title can.
    if (count > 0) {
        // Shown rows are read-only: writing a data cell is ignored.
        grid.setCell(1, 0, 1, QStringLiteral("changed"));
        QCOMPARE(grid.cellValue(1, 0).toString(), QStringLiteral("第1行"));
    }
    // The title row is still the grid's own; writing it renames the model's header.
    grid.setCell(0, 2, 1, QStringLiteral("说明"));
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("说明"));
    // What prints is what is shown.
    const platform::TableSheet sheet = grid.toSheet();
    // toSheet counts from 1, with the title in sheet row 1, so grid row k lands on sheet row k + 1
    // and grid column c on sheet column c + 1.
    QCOMPARE(sheet.rowCount(), count + 1);
    QCOMPARE(sheet.cellText(1, 3), QStringLiteral("说明"));
    if (count > 0) {
        // Grid row count, column 0: the last row read.
        QCOMPARE(sheet.cellText(count + 1, 1), QStringLiteral("第%1行").arg(count));
        QCOMPARE(sheet.cellText(2, 2), QString());
    }
    // Sheet cell (3, 2) is grid row 2, column 1, which is ticked and prints as √. An unticked one,
    // like row 1, prints as empty text.
    if (count > 1)
        QCOMPARE(sheet.cellText(3, 2), QStringLiteral("√"));
}

// -1 stands for showRows(nullptr). Setting the count to 0 removes the columns as well, while 1 and
// 3 keep the template's 10 columns.
void TestAdvancedGrid::shownRowsEnd_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("columnsAfter");
    QTest::newRow("setRowCount(1)") << 1 << 1 << 10;
    QTest::newRow("setRowCount(3)") << 3 << 3 << 10;
    QTest::newRow("setRowCount(0)") << 0 << 0 << 0;
    QTest::newRow("null rows") << -1 << 1 << 10;
}

// Setting the row count goes back to the grid's own (empty) cells.
void TestAdvancedGrid::shownRowsEnd()
{
    // Leaving the shown rows, by setting a row count or by showing null rows, switches back to the
    // grid's own table. The model is emptied and the new data rows are empty and writable again.
    QFETCH(int, set);
    QFETCH(int, rowsAfter);
    QFETCH(int, columnsAfter);
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("sc_khts_adv.efs")));
    grid.show();
    auto rows = std::make_shared<platform::TextRows>(10);
    rows->appendRow({QStringLiteral("华联超市"), QStringLiteral("甲")});
    rows->appendRow({QStringLiteral("新华书店"), QStringLiteral("乙")});
    grid.showRows(rows);
    QCOMPARE(grid.rowCount(), 3);
    // A null row set also ends showing and leaves the title row alone.
    if (set < 0)
        grid.showRows(nullptr);
    else
        grid.setRowCount(set);
    QVERIFY(!grid.showsRows());
    QCOMPARE(grid.rowCount(), rowsAfter);
    QCOMPARE(grid.columnCount(), columnsAfter);
    QVERIFY(grid.table()->isVisible());
    QVERIFY(!grid.rowsView()->isVisible());
    // The model no longer holds the two rows shown before.
    QCOMPARE(grid.rowsView()->model()->rowCount(), 0);
    QCOMPARE(grid.table()->rowCount(), qMax(0, rowsAfter - 1));
    for (int r = 1; r < rowsAfter; ++r)
        QCOMPARE(grid.cellValue(r, 0).toString(), QString());
    if (rowsAfter > 1) {
        grid.setCell(1, 0, 1, QStringLiteral("新的"));
        QCOMPARE(grid.cellValue(1, 0).toString(), QStringLiteral("新的"));
    }
}

// Shown rows take the grid's column widths from layoutAfterLoad, except the last column, which
// takes the space left over. printTo prints the shown rows, not the grid's empty cells.
void TestAdvancedGrid::shownRowsPrint()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AdvancedGrid grid;
    QVERIFY(grid.loadTemplate(grdFolder() + QStringLiteral("sc_khts_adv.efs")));
    grid.layoutAfterLoad(0, 0, 0, 6, 2);
    auto rows = std::make_shared<platform::TextRows>(10);
    for (int k = 1; k <= 3; ++k)
        rows->appendRow({QStringLiteral("客户%1号公司").arg(k), QString(), QString(), QString(), QString(),
                         QStringLiteral("货物破损第%1次").arg(k)});
    grid.showRows(rows);
    // The shown rows take the grid's column widths (the last one takes the
    // room left over).
    for (int c = 0; c + 1 < grid.columnCount(); ++c)
        QCOMPARE(grid.rowsView()->columnWidth(c), grid.table()->columnWidth(c));
    // The printer writes a PDF so that its text can be checked.
    const QString pdf = dir.filePath(QStringLiteral("rows.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Printing shown rows must succeed and put both the titles and the row texts on the page.
    QVERIFY(grid.printTo(printer, QStringLiteral("客户投诉查询")));
    const QString text = pdfText(pdf);
    for (const QString &s : {QStringLiteral("客户名称"), QStringLiteral("客户1号公司"), QStringLiteral("客户3号公司"),
                             QStringLiteral("货物破损第2次")})
        QVERIFY2(text.contains(s), qPrintable(s));
}

QTEST_MAIN(TestAdvancedGrid)
#include "tst_advancedgrid.moc"
