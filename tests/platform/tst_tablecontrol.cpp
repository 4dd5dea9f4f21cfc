// The table control, its data source, table files and table printing.
#include "platform/dialogs.h"
#include "platform/gridfile.h"
#include "platform/tablecontrol.h"
#include "platform/tableprinter.h"
#include "scripteddialogs.h"
#include "tablefiles.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using platform::CellRange;
using platform::TableControl;
using platform::TableData;
using platform::TableSheet;

namespace {

// Path of a shipped table template, under the resource folder fixed at build time.
QString resourceGrd(const QString &name)
{
    return QStringLiteral(LOGISTICS_RESOURCE_DIR) + QStringLiteral("/programfolder/grd/") + name;
}

// Extracts a PDF's text as UTF-8 through pdftotext, which writes it to standard output because of
// the "-" target and puts a form feed after each page. On a timeout or a non-zero exit it returns
// a marker text with the tool's error output instead.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                   QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs pdfinfo and returns the trimmed value of the "key:" line. Titles and page counts come from
// here. An empty string means the key was missing or the tool did not finish within 30 seconds.
QString pdfInfo(const QString &pdf, const QString &key)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    if (!p.waitForFinished(30000))
        return QString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

// The editor open in the view (editors closed before may linger until
// deleted later).
QLineEdit *openEditor(QTableView *view)
{
    // Returns the first visible line edit among the view's children; hidden ones are earlier
    // editors waiting to be deleted.
    for (QLineEdit *e : view->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Sends the printer's output to a PDF file, so printed text can be checked with pdftotext.
void pdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// Rows "r1".."rn" in column 1, "x" + row in column 2.
void fillRows(TableData &d, int rows)
{
    // Three columns, with the third left empty; for r = 2 the row holds "r2" and "x2". Tests use
    // the pairing of column 1 and column 2 to see that a row moved as a whole.
    d.setColumnCount(3);
    d.setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        d.setCellText(r, 1, QStringLiteral("r%1").arg(r));
        d.setCellText(r, 2, QStringLiteral("x%1").arg(r));
    }
}

// The texts of column 1 from top to bottom, used to see which rows are left and in what order.
QStringList column1(const TableData &d)
{
    QStringList out;
    for (int r = 1; r <= d.rowCount(); ++r)
        out << d.cellText(r, 1);
    return out;
}

// A table with every kind of content a file keeps.
TableSheet richSheet()
{
    // The sheet covers what a table file must round-trip. Quotes and a backslash test escaping,
    // CR-LF a two-line cell, and leading and trailing blanks that must be kept. It also sets
    // widths and heights down to 1, and format blocks that overlap and are then overridden for one
    // cell. Merges, header rows and landscape are set too. CellRange fields are row, column, row
    // count, column count, all 1-based.
    TableSheet s;
    s.setColumnCount(6);
    s.setRowCount(5);
    s.setCellText(1, 1, QStringLiteral("发货清单"));
    s.setCellText(2, 2, QStringLiteral("含\"引号\"和\\反斜杠"));
    s.setCellText(3, 4, QStringLiteral("0371-1234567\r\n13800000000"));
    s.setCellText(5, 6, QStringLiteral("  leading and trailing  "));
    s.setColumnWidth(1, 333);
    s.setColumnWidth(6, 17);
    s.setRowHeight(4, 100);
    s.setRowHeight(5, 1);
    // Rows 4 and 5 across all six columns get format 47; the next calls then override cell 2,2 and
    // cell 1,1.
    s.formatBlock(CellRange{4, 1, 2, 6}, 47);
    s.formatBlock(CellRange{2, 2, 1, 1}, 5);
    s.setCellFormat(1, 1, 70);
    // The title in row 1 spans all six columns; the later merges cover three columns of row 3 and
    // a 2x2 block from row 4, column 2.
    s.merge(CellRange{1, 1, 1, 6});
    s.merge(CellRange{3, 4, 1, 3});
    s.merge(CellRange{4, 2, 2, 2});
    s.setHeaderRows(2);
    s.setLandscape(true);
    return s;
}

} // namespace

// Tests for the table control, its data source, table files and printing. Rows and columns are
// 1-based in the control's API and 0-based in the view's model, so cell r,c is model index (r - 1,
// c - 1).
class TestTableControl : public QObject {
    Q_OBJECT

private slots:
    // Removes any scripted dialog service after each test so it cannot answer dialogs in the next
    // one.
    void cleanup() { platform::setDialogService(nullptr); }

    void rowOperations_data();
    void rowOperations();
    void cellText_data();
    void cellText();
    void deleteRows_data();
    void deleteRows();
    void deleteRowsMovesMerges();
    void merge_data();
    void merge();
    void formatBlock_data();
    void formatBlock();
    void shippingListRow();

    void saveLoadRoundTrip();
    void damagedFile_data();
    void damagedFile();
    void truncatedFileNeverLoads();
    void sheetNeverGrowsBeyondItsCells_data();
    void sheetNeverGrowsBeyondItsCells();
    void tableFilesAtTheLimits_data();
    void tableFilesAtTheLimits();
    void setMerges_data();
    void setMerges();
    void writerKeepsWithinTheLimits_data();
    void writerKeepsWithinTheLimits();
    void typedCellTextKeepsWithinTheLimit();
    void saveToUnwritablePath();
    void shippedTemplates_data();
    void shippedTemplates();

    void bindUnbind();
    void dataSourceName();
    void userEditsReachDataSource();
    void currentRowFollowsCursor();
    void enterKeyIsReported();

    void printToPdf();
    void printLongTableOnSeveralPages();
    void printThroughDialogs();
    void printCancelled();
    void printPreview();
    void printUnboundIsEmpty();
};

// ---------------------------------------------------------------- operations

void TestTableControl::rowOperations_data()
{
    QTest::addColumn<int>("startRows");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("arg");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("add one") << 3 << "add" << 1 << 4;
    QTest::addRow("add record count") << 3 << "add" << 12 << 15;
    QTest::addRow("add zero") << 3 << "add" << 0 << 3;
    QTest::addRow("add negative") << 3 << "add" << -2 << 3;
    QTest::addRow("add to empty") << 0 << "add" << 2 << 2;
    QTest::addRow("set more") << 3 << "set" << 7 << 7;
    QTest::addRow("set fewer") << 7 << "set" << 3 << 3;
    QTest::addRow("set zero") << 3 << "set" << 0 << 0;
    QTest::addRow("set negative") << 3 << "set" << -1 << 0;
}

// Changes the row count of a four-column control with numbered texts in column 2. The row and
// column counts, the kept texts and the view's row count must all agree afterwards.
void TestTableControl::rowOperations()
{
    QFETCH(int, startRows);
    QFETCH(QString, op);
    QFETCH(int, arg);
    QFETCH(int, expectedRows);
    TableControl control;
    control.setColumnCount(4);
    control.setRowCount(startRows);
    for (int r = 1; r <= startRows; ++r)
        control.setCellText(r, 2, QString::number(r));
    // op chooses between adding rows and setting the row count.
    if (op == QLatin1String("add"))
        control.addRows(arg);
    else
        control.setRowCount(arg);
    QCOMPARE(control.rowCount(), expectedRows);
    QCOMPARE(control.columnCount(), 4);
    // Rows that stay keep their texts; new rows are empty.
    for (int r = 1; r <= expectedRows; ++r)
        QCOMPARE(control.cellText(r, 2), r <= startRows ? QString::number(r) : QString());
    // The view shows the same number of rows.
    QCOMPARE(control.view()->model()->rowCount(), expectedRows);
}

// The table is 4 rows by 27 columns; indexes are 1-based, so row or column 0, negatives and
// anything past the end are outside it.
void TestTableControl::cellText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("inside");
    QTest::newRow("first cell") << 1 << 1 << true;
    QTest::newRow("last cell") << 4 << 27 << true;
    QTest::newRow("row 0") << 0 << 1 << false;
    QTest::newRow("column 0") << 1 << 0 << false;
    QTest::newRow("row past end") << 5 << 1 << false;
    QTest::newRow("column past end") << 1 << 28 << false;
    QTest::newRow("negative") << -1 << -1 << false;
}

// Writes a two-line text at the given position. Inside the table it reads back unchanged, CR-LF
// included. Outside it is dropped without growing the table.
void TestTableControl::cellText()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, inside);
    TableControl control;
    control.setColumnCount(27);
    control.setRowCount(4);
    // A snapshot of the whole sheet, to show that an outside write changed nothing at all.
    const TableSheet before = control.dataSource()->sheet();
    control.setCellText(row, col, QStringLiteral("河南郑州 0371\r\n138"));
    QCOMPARE(control.cellText(row, col), inside ? QStringLiteral("河南郑州 0371\r\n138") : QString());
    QCOMPARE(control.rowCount(), 4);
    QCOMPARE(control.columnCount(), 27);
    if (!inside)
        QVERIFY(control.dataSource()->sheet() == before);
}

// first is the first row to delete and count how many. A count running past the end stops at the
// last row: 5 and 10 remove r5 and r6. Zero count, row 0 or a row after the end delete nothing.
void TestTableControl::deleteRows_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("one in the middle") << 3 << 1 << QStringList{"r1", "r2", "r4", "r5", "r6"};
    QTest::newRow("list rows after the header") << 4 << 3 << QStringList{"r1", "r2", "r3"};
    QTest::newRow("first row") << 1 << 1 << QStringList{"r2", "r3", "r4", "r5", "r6"};
    QTest::newRow("last row") << 6 << 1 << QStringList{"r1", "r2", "r3", "r4", "r5"};
    QTest::newRow("count past the end") << 5 << 10 << QStringList{"r1", "r2", "r3", "r4"};
    QTest::newRow("all") << 1 << 6 << QStringList{};
    QTest::newRow("count zero") << 2 << 0 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"};
    QTest::newRow("row 0") << 0 << 1 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"};
    QTest::newRow("after the end") << 7 << 1 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"};
}

// Deletes rows from a six-row table and checks the remaining order. Each row must still pair rN
// with xN, and the height of r6 must follow it.
void TestTableControl::deleteRows()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QStringList, left);
    TableData d;
    fillRows(d, 6);
    // Row 6 alone gets a height of 123, so its new position shows that heights move with rows.
    d.setRowHeight(6, 123);
    d.deleteRows(first, count);
    QCOMPARE(column1(d), left);
    // Later rows move up with their other cells and their heights.
    for (int r = 1; r <= d.rowCount(); ++r)
        QCOMPARE(d.cellText(r, 2), QStringLiteral("x") + d.cellText(r, 1).mid(1));
    // Where r6 ended up; deleting row 3, for example, puts it at list index 4, so row 5 must have
    // the height 123.
    const int r6 = left.indexOf(QStringLiteral("r6"));
    if (r6 >= 0)
        QCOMPARE(d.rowHeight(r6 + 1), 123);
}

// Deleting row 2 removes the merge that lies in it and moves the merge from row 5 up to row 4. The
// merge in row 1 stays. The remaining merges keep the order in which they were made.
void TestTableControl::deleteRowsMovesMerges()
{
    TableData d;
    fillRows(d, 6);
    d.merge(2, 1, 1, 3);   // deleted
    d.merge(5, 2, 1, 2);   // moves up to row 4
    d.merge(1, 1, 1, 2);   // above: stays
    d.deleteRows(2, 1);
    const QList<CellRange> expected{CellRange{4, 2, 1, 2}, CellRange{1, 1, 1, 2}};
    QCOMPARE(d.sheet().merges(), expected);

    // A merge over several rows loses only the deleted ones.
    TableData e;
    fillRows(e, 6);
    e.merge(2, 1, 4, 2);
    // The merge covers rows 2 to 5; deleting rows 3 and 4 leaves it rows 2 to 3, so its row count
    // drops from 4 to 2.
    e.deleteRows(3, 2);
    QCOMPARE(e.sheet().merges(), QList<CellRange>{(CellRange{2, 1, 2, 2})});
}

// Merges are made one call at a time on a 5 by 27 table. A new merge that overlaps an earlier one
// replaces it. A 1x1 merge removes the merge on that cell. A merge reaching past the table is cut:
// 4,26 with 3 rows and 5 columns becomes rows 4-5 and columns 26-27. A merge starting outside, or
// with no columns, is dropped.
void TestTableControl::merge_data()
{
    QTest::addColumn<QList<CellRange>>("calls");
    QTest::addColumn<QList<CellRange>>("expected");
    QTest::newRow("one span") << QList<CellRange>{{4, 4, 1, 3}} << QList<CellRange>{{4, 4, 1, 3}};
    QTest::newRow("the row spans of a list row")
        << QList<CellRange>{{4, 4, 1, 3}, {4, 7, 1, 2}, {4, 10, 1, 2}, {4, 12, 1, 3},
                            {4, 15, 1, 5}, {4, 20, 1, 5}, {4, 25, 1, 2}}
        << QList<CellRange>{{4, 4, 1, 3}, {4, 7, 1, 2}, {4, 10, 1, 2}, {4, 12, 1, 3},
                            {4, 15, 1, 5}, {4, 20, 1, 5}, {4, 25, 1, 2}};
    QTest::newRow("an overlapping merge replaces")
        << QList<CellRange>{{1, 1, 1, 3}, {1, 3, 2, 2}} << QList<CellRange>{{1, 3, 2, 2}};
    QTest::newRow("a single cell undoes")
        << QList<CellRange>{{1, 1, 1, 3}, {1, 2, 1, 1}} << QList<CellRange>{};
    QTest::newRow("clipped to the table")
        << QList<CellRange>{{4, 26, 3, 5}} << QList<CellRange>{{4, 26, 2, 2}};
    QTest::newRow("outside the table") << QList<CellRange>{{6, 1, 1, 2}} << QList<CellRange>{};
    QTest::newRow("zero columns") << QList<CellRange>{{1, 1, 1, 0}} << QList<CellRange>{};
}

void TestTableControl::merge()
{
    QFETCH(QList<CellRange>, calls);
    QFETCH(QList<CellRange>, expected);
    TableControl control;
    control.setColumnCount(27);
    control.setRowCount(5);
    // Text in a cell that later becomes the first cell of a merge must survive the merges.
    control.setCellText(4, 4, QStringLiteral("截留"));
    for (const CellRange &m : calls)
        control.merge(m.row, m.col, m.rows, m.cols);
    QCOMPARE(control.dataSource()->sheet().merges(), expected);
    // The view spans the same cells.
    for (const CellRange &m : expected) {
        // The view's spans use 0-based positions, hence the - 1.
        QCOMPARE(control.view()->rowSpan(m.row - 1, m.col - 1), m.rows);
        QCOMPARE(control.view()->columnSpan(m.row - 1, m.col - 1), m.cols);
    }
    QCOMPARE(control.cellText(4, 4), QStringLiteral("截留"));
}

// Each call gives first row, first column, row count, column count and format code; each probe a
// cell and the code it must have. A later block overrides an earlier one where they overlap. A
// block past the end is cut to the table: 5,25 over 9x9 covers only row 5, columns 25-27. Code 0
// clears a cell.
void TestTableControl::formatBlock_data()
{
    QTest::addColumn<QList<QList<int>>>("calls");   // firstRow, firstCol, rows, cols, code
    QTest::addColumn<QList<QList<int>>>("probes");  // row, col, expected code
    QTest::newRow("list row 47") << QList<QList<int>>{{4, 1, 1, 27, 47}}
                                 << QList<QList<int>>{{4, 1, 47}, {4, 27, 47}, {3, 1, 0}, {5, 1, 0}};
    QTest::newRow("salary block 5 then 47")
        << QList<QList<int>>{{4, 1, 2, 14, 5}, {4, 1, 2, 14, 47}}
        << QList<QList<int>>{{4, 1, 47}, {5, 14, 47}, {5, 15, 0}, {3, 14, 0}};
    QTest::newRow("code 5 only") << QList<QList<int>>{{4, 1, 2, 14, 5}}
                                 << QList<QList<int>>{{4, 1, 5}, {5, 14, 5}, {4, 15, 0}};
    QTest::newRow("clipped at the table's end") << QList<QList<int>>{{5, 25, 9, 9, 14}}
                                                << QList<QList<int>>{{5, 27, 14}, {5, 24, 0}, {4, 27, 0}};
    QTest::newRow("code 0 clears") << QList<QList<int>>{{1, 1, 5, 27, 47}, {2, 2, 1, 1, 0}}
                                   << QList<QList<int>>{{2, 2, 0}, {2, 3, 47}};
}

void TestTableControl::formatBlock()
{
    QFETCH(QList<QList<int>>, calls);
    QFETCH(QList<QList<int>>, probes);
    TableControl control;
    control.setColumnCount(27);
    control.setRowCount(5);
    for (const QList<int> &c : calls)
        control.formatBlock(c[0], c[1], c[2], c[3], c[4]);
    for (const QList<int> &p : probes)
        QCOMPARE(control.dataSource()->cellFormat(p[0], p[1]), p[2]);
}

// Loads the shipping list template, which has three header rows, and appends two list rows as the
// program does. Each gets a height of 100 and format 47 across all 27 columns, plus seven column
// merges: 4-6, 7-8, 10-11, 12-14, 15-19, 20-24 and 25-26. Deleting the list rows must then leave
// only the header merges.
void TestTableControl::shippingListRow()
{
    // The steps that add one list row below the three header rows.
    TableControl control;
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("null.grd"))));
    int last = control.rowCount();
    QCOMPARE(last, 3);
    for (int i = 0; i < 2; ++i) {
        control.addRows(1);
        ++last;
        control.setRowHeight(last, 100);
        control.formatBlock(last, 1, 1, 27, 47);
        for (auto [c, n] : {std::pair{4, 3}, {7, 2}, {10, 2}, {12, 3}, {15, 5}, {20, 5}, {25, 2}})
            control.merge(last, c, 1, n);
    }
    QCOMPARE(control.rowCount(), 5);
    QCOMPARE(control.dataSource()->rowHeight(5), 100);
    // Cell 5,24 lies inside the merge of columns 20-24, so mergeAt returns that merge, starting at
    // column 20.
    QCOMPARE(control.dataSource()->sheet().mergeAt(5, 24), (std::optional<CellRange>{CellRange{5, 20, 1, 5}}));
    // Deleting the list rows leaves the header rows with their merges.
    const int headerMerges = [&] {
        int n = 0;
        // The bool from m.row <= 3 adds 1 for each merge that starts in a header row.
        for (const CellRange &m : control.dataSource()->sheet().merges())
            n += m.row <= 3;
        return n;
    }();
    // Deletes from row 4 to the end: 5 - 3 = 2 rows.
    control.deleteRows(4, control.rowCount() - 3);
    QCOMPARE(control.rowCount(), 3);
    QCOMPARE(control.dataSource()->sheet().merges().size(), headerMerges);
}

// ---------------------------------------------------------------- files

void TestTableControl::saveLoadRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("2026年12月1日13点.grd"));
    TableData source(QStringLiteral("数据源_发货清单录入"));
    source.setSheet(richSheet());
    QVERIFY(source.saveFile(path));

    // The 9x2 table with text in row 9 shows that loading replaces the whole sheet rather than
    // writing over part of it.
    TableData loaded;
    loaded.setColumnCount(2);
    loaded.setRowCount(9);
    loaded.setCellText(9, 2, QStringLiteral("old"));
    QVERIFY(loaded.loadFile(path));
    const TableSheet &a = source.sheet();
    const TableSheet &b = loaded.sheet();
    QCOMPARE(b.rowCount(), a.rowCount());
    QCOMPARE(b.columnCount(), a.columnCount());
    for (int r = 1; r <= a.rowCount(); ++r) {
        QCOMPARE(b.rowHeight(r), a.rowHeight(r));
        for (int c = 1; c <= a.columnCount(); ++c) {
            QCOMPARE(b.cellText(r, c), a.cellText(r, c));
            QCOMPARE(b.cellFormat(r, c), a.cellFormat(r, c));
        }
    }
    for (int c = 1; c <= a.columnCount(); ++c)
        QCOMPARE(b.columnWidth(c), a.columnWidth(c));
    QCOMPARE(b.merges(), a.merges());
    QCOMPARE(b.headerRows(), 2);
    QVERIFY(b.landscape());
    QVERIFY(b == a);

    // Saving what was loaded writes the same file again.
    const QString again = dir.filePath(QStringLiteral("again.grd"));
    QVERIFY(loaded.saveFile(again));
    QFile f1(path), f2(again);
    QVERIFY(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    QCOMPARE(f2.readAll(), f1.readAll());
}

// Each row is a file that loading must refuse. head is a valid start without its closing brace, so
// each case appends its own fields and the brace. A null array means no file is written, while
// QByteArray("") is an empty file. The cases cover broken JSON, a wrong marker or version, and
// missing or ill-typed sizes. They also cover entries outside the declared size, sizes beyond a
// table or a table file, duplicated or excess entries, and a file over the byte limit.
void TestTableControl::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");   // empty name: no file at all
    const QByteArray head = R"({"format": "logistics-office table", "version": 1, "rows": 2, "columns": 3)";
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("not json") << QByteArray("this is not a table\n");
    // Drops the last ten bytes of the unfinished header, leaving broken JSON.
    QTest::newRow("cut short") << head.left(head.size() - 10);
    QTest::newRow("json array") << QByteArray("[1, 2, 3]");
    QTest::newRow("other marker") << QByteArray(R"({"format": "spreadsheet", "version": 1, "rows": 1, "columns": 1})");
    QTest::newRow("unknown version") << QByteArray(R"({"format": "logistics-office table", "version": 2, "rows": 1, "columns": 1})");
    QTest::newRow("no rows") << QByteArray(R"({"format": "logistics-office table", "version": 1, "columns": 1})");
    QTest::newRow("negative rows") << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": -1, "columns": 1})");
    QTest::newRow("fractional columns") << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1, "columns": 1.5})");
    QTest::newRow("rows as text") << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": "2", "columns": 1})");
    QTest::newRow("cell outside") << head + R"(, "cells": [{"row": 3, "col": 1, "text": "x"}]})";
    QTest::newRow("cell text a number") << head + R"(, "cells": [{"row": 1, "col": 1, "text": 5}]})";
    QTest::newRow("format too large") << head + R"(, "cells": [{"row": 1, "col": 1, "format": 4096}]})";
    QTest::newRow("merge outside") << head + R"(, "merges": [{"row": 2, "col": 2, "rows": 1, "cols": 3}]})";
    QTest::newRow("merge without size") << head + R"(, "merges": [{"row": 1, "col": 1}]})";
    QTest::newRow("zero width") << head + R"(, "columnWidths": [100, 0, 100]})";
    QTest::newRow("too many widths") << head + R"(, "columnWidths": [100, 100, 100, 100]})";
    QTest::newRow("bad column kind") << head + R"(, "columnKinds": ["text", "radio"]})";
    QTest::newRow("cells not a list") << head + R"(, "cells": {"row": 1}})";
    // Sizes beyond a table: refused before anything is allocated for them.
    QTest::newRow("a million rows of a thousand columns")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1000000, "columns": 1000})");
    QTest::newRow("one cell more than a table holds")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1000001, "columns": 1})");
    QTest::newRow("rows beyond the row limit")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 2147483647, "columns": 0})");
    // What a table file holds: far more than a shipping list or a template.
    QTest::newRow("a million rows of one column")
        << QByteArray(R"({"format":"logistics-office table","version":1,"rows":1000000,"columns":1})");
    QTest::newRow("one row more than a table file holds")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 2001, "columns": 1})");
    QTest::newRow("one column more than a table file holds")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1, "columns": 65})");
    QTest::newRow("more cells than a table file holds")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 1000, "columns": 61})");
    QTest::newRow("merges that overlap") << head
            + R"(, "merges": [{"row": 1, "col": 1, "rows": 2, "cols": 2}, {"row": 2, "col": 2, "rows": 1, "cols": 2}]})";
    QTest::newRow("a cell's text longer than a cell holds") << head + R"(, "cells": [{"row": 1, "col": 1, "text": ")"
            + QByteArray(platform::MaxCellTextLength + 1, 'x') + R"("}]})";
    QTest::newRow("blocks covering the table again and again")
        << QByteArray(R"({"format": "logistics-office table", "version": 1, "rows": 2000, "columns": 30, "blocks": [)"
                      R"({"row": 1, "col": 1, "rows": 2000, "cols": 30, "format": 1},)"
                      R"({"row": 1, "col": 1, "rows": 2000, "cols": 30, "format": 2},)"
                      R"({"row": 1, "col": 1, "rows": 2000, "cols": 30, "format": 4}]})");
    // Adds 8 x MaxTableFileCells extra values under a key the reader does not use; the file must
    // be refused for the count of values alone.
    QByteArray manyValues = head + R"(, "unknown": [0)";
    for (qint64 i = 0; i < 8 * platform::MaxTableFileCells; ++i)
        manyValues += ",0";
    QTest::newRow("more values than a table file holds") << manyValues + "]}";
    // Entries that do not match the declared size.
    QTest::newRow("more cell entries than cells") << head
            + R"(, "cells": [{"row": 1, "col": 1}, {"row": 1, "col": 2}, {"row": 1, "col": 3},
                             {"row": 2, "col": 1}, {"row": 2, "col": 2}, {"row": 2, "col": 3},
                             {"row": 2, "col": 3}]})";
    QTest::newRow("a cell given twice")
        << head + R"(, "cells": [{"row": 1, "col": 1, "text": "a"}, {"row": 1, "col": 1, "text": "b"}]})";
    // Seven copies of one merge in a table of six cells.
    QTest::newRow("more merges than cells") << head
            + R"(, "merges": [{"row": 1, "col": 1, "rows": 1, "cols": 2}, {"row": 1, "col": 1, "rows": 1, "cols": 2},
                              {"row": 1, "col": 1, "rows": 1, "cols": 2}, {"row": 1, "col": 1, "rows": 1, "cols": 2},
                              {"row": 1, "col": 1, "rows": 1, "cols": 2}, {"row": 1, "col": 1, "rows": 1, "cols": 2},
                              {"row": 1, "col": 1, "rows": 1, "cols": 2}]})";
    QTest::newRow("too many row heights") << head + R"(, "rowHeights": [60, 60, 60]})";
    // One text of MaxTableFileBytes characters makes the whole file larger than the byte limit.
    QByteArray huge = head + R"(, "cells": [{"row": 1, "col": 1, "text": ")";
    huge += QByteArray(platform::MaxTableFileBytes, 'x') + R"("}]})";
    QTest::newRow("file larger than a table file may be") << huge;
}

// Tries to load each damaged file into a control showing the rich sheet. The load must fail with a
// message, leave the sheet equal to before, emit no layoutChanged, and leave the view's row count
// as it was.
void TestTableControl::damagedFile()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("damaged.grd"));
    // isNull, not isEmpty, tells the "missing file" row from the "empty file" row.
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TableControl control;
    control.dataSource()->setSheet(richSheet());
    const TableSheet before = control.dataSource()->sheet();
    QSignalSpy changed(control.dataSource(), &TableData::layoutChanged);
    QVERIFY(!control.loadFile(path));
    QVERIFY(!control.dataSource()->lastError().isEmpty());
    QVERIFY(control.dataSource()->sheet() == before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(control.view()->model()->rowCount(), before.rowCount());
}

// Writes ever longer prefixes of the shipped template. Each must be refused, and the data source
// must stay unchanged.
void TestTableControl::truncatedFileNeverLoads()
{
    // A file cut off anywhere (an interrupted copy) is refused as a whole.
    QFile shipped(resourceGrd(QStringLiteral("null.grd")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray full = shipped.readAll();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.grd"));
    TableData d;
    fillRows(d, 2);
    const TableSheet before = d.sheet();
    // Trailing whitespace is left out, since a file cut only there may still be complete. Sizes 0,
    // 7, 14 and so on, up to just below that length, are tried.
    const int last = int(full.trimmed().size());
    for (int size = 0; size < last; size += 7) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(full.left(size));
        f.close();
        // The message gives the size that loaded, to find the failing prefix.
        QVERIFY2(!d.loadFile(path), qPrintable(QString::number(size)));
        QVERIFY(d.sheet() == before);
    }
}

// rows and insertRows are asked for; expectedRows is what the sheet keeps. With 1000 columns a
// million rows become 1000, and 999 rows plus 5 inserted stop at 1000. A single column takes a
// million rows. 27 columns and 103 rows fit as asked.
void TestTableControl::sheetNeverGrowsBeyondItsCells_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("insertRows");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("a million rows of a thousand columns") << 1000 << 1000000 << 0 << 1000;
    QTest::newRow("rows inserted past the limit") << 1000 << 999 << 5 << 1000;
    QTest::newRow("a million rows of one column") << 1 << 1000000 << 0 << 1000000;
    QTest::newRow("within the limit") << 27 << 100 << 3 << 103;
}

// Row counts are cut so that rows times columns stay within TableSheet::MaxCells; the product is
// taken in 64 bits so it cannot overflow.
void TestTableControl::sheetNeverGrowsBeyondItsCells()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, insertRows);
    QFETCH(int, expectedRows);
    TableSheet sheet;
    sheet.setColumnCount(columns);
    sheet.setRowCount(rows);
    sheet.insertRows(1, insertRows);
    QCOMPARE(sheet.rowCount(), expectedRows);
    QVERIFY(qint64(sheet.rowCount()) * sheet.columnCount() <= TableSheet::MaxCells);
}

void TestTableControl::tableFilesAtTheLimits_data()
{
    // The rows come from testsupport and carry a file's content and whether it must load.
    testsupport::addTableFileRows();
}

// Loads each file into a shown control and times the load, scrolling and repainting against
// kTableFileShownWithinMs. A readable file must fill the view; a refused one must leave the
// template shown before. Reloading the template at the end shows the control still works.
void TestTableControl::tableFilesAtTheLimits()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.grd"));
    QVERIFY(testsupport::writeBytes(path, content));

    TableControl control;
    control.resize(800, 600);
    control.show();
    // The template's 3 rows give a known sheet to compare with after a refused load.
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("null.grd"))));
    QElapsedTimer shown;
    shown.start();
    QCOMPARE(control.loadFile(path), readable);
    control.view()->scrollToBottom();
    control.repaint();
    QCoreApplication::processEvents();
    QVERIFY2(shown.elapsed() < testsupport::kTableFileShownWithinMs, qPrintable(QString::number(shown.elapsed())));
    if (readable) {
        QCOMPARE(control.view()->model()->rowCount(), control.rowCount());
    } else {
        // Refused: the sheet shown before stays, and the control goes on.
        QVERIFY(!control.dataSource()->lastError().isEmpty());
        QCOMPARE(control.rowCount(), 3);
    }
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("null.grd"))));
    QCOMPARE(control.view()->model()->rowCount(), 3);
}

// blocks are applied together with setMerges on a 4 by 6 table; taken says whether they are
// accepted and expected is what then remains. A 1x1 block is dropped from an accepted set.
// Overlapping blocks, a block inside another, or one past the table reject the whole set. An empty
// set is accepted and clears the merges.
void TestTableControl::setMerges_data()
{
    QTest::addColumn<QList<CellRange>>("blocks");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<CellRange>>("expected");   // when taken
    QTest::newRow("side by side")
        << QList<CellRange>{{1, 1, 1, 3}, {1, 4, 2, 2}, {2, 1, 1, 1}} << true
        << QList<CellRange>{{1, 1, 1, 3}, {1, 4, 2, 2}};
    QTest::newRow("overlapping") << QList<CellRange>{{1, 1, 2, 2}, {2, 2, 1, 2}} << false << QList<CellRange>{};
    QTest::newRow("a cell of one block inside another")
        << QList<CellRange>{{1, 1, 3, 3}, {2, 2, 1, 1}} << false << QList<CellRange>{};
    // Rows 3-4 and columns 5-7, one column past the table's six.
    QTest::newRow("beyond the table") << QList<CellRange>{{3, 5, 2, 3}} << false << QList<CellRange>{};
    QTest::newRow("none") << QList<CellRange>{} << true << QList<CellRange>{};
}

void TestTableControl::setMerges()
{
    QFETCH(QList<CellRange>, blocks);
    QFETCH(bool, taken);
    QFETCH(QList<CellRange>, expected);
    TableSheet sheet;
    sheet.setColumnCount(6);
    sheet.setRowCount(4);
    // This existing merge stays when setMerges refuses and is replaced when it accepts.
    sheet.merge(CellRange{4, 1, 1, 6});
    QCOMPARE(sheet.setMerges(blocks), taken);
    const QList<CellRange> before{CellRange{4, 1, 1, 6}};
    QCOMPARE(sheet.merges(), taken ? expected : before);
}

// Sizes at and just past the table file limits, and texts at and one past the cell text limit.
// written says whether saving must succeed.
void TestTableControl::writerKeepsWithinTheLimits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<bool>("written");
    QTest::newRow("the most rows of a list") << platform::MaxTableFileRows << 27 << 20 << true;
    QTest::newRow("one row more") << platform::MaxTableFileRows + 1 << 27 << 20 << false;
    QTest::newRow("one column more") << 3 << platform::MaxTableFileColumns + 1 << 20 << false;
    QTest::newRow("the longest text") << 3 << 27 << platform::MaxCellTextLength << true;
    QTest::newRow("one character more") << 3 << 27 << platform::MaxCellTextLength + 1 << false;
}

// Builds a table of the given size with a format in every cell and a long text in the last one.
// saveFile must succeed only within the limits, and a written file must load back equal.
void TestTableControl::writerKeepsWithinTheLimits()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, textLength);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TableData d;
    d.setColumnCount(columns);
    d.setRowCount(rows);
    // Format 47 in every cell, so each cell has an entry in the file.
    d.formatBlock(1, 1, rows, columns, 47);
    // The text is textLength copies of one non-ASCII character, so the limit is on characters, not
    // bytes.
    d.setCellText(rows, columns, QString(textLength, QChar(0x957F)));
    const QString path = dir.filePath(QStringLiteral("list.grd"));
    // Every file written is read back; nothing is written that would not be.
    QCOMPARE(d.saveFile(path), written);
    // A refused save leaves no file behind.
    QCOMPARE(QFileInfo::exists(path), written);
    if (written) {
        TableData back;
        QVERIFY(back.loadFile(path));
        QVERIFY(back.sheet() == d.sheet());
    } else {
        // Said in the words the user reads.
        QVERIFY2(d.lastError().startsWith(QStringLiteral("无法写入表格文件")), qPrintable(d.lastError()));
    }
}

// Text typed or pasted into a cell editor is cut to MaxCellTextLength when committed, so the table
// can still be saved.
void TestTableControl::typedCellTextKeepsWithinTheLimit()
{
    TableControl control;
    control.setColumnCount(3);
    control.setRowCount(2);
    control.show();
    // Model index (1, 1) is cell 2,2 in the control's 1-based terms.
    const QModelIndex cell = control.view()->model()->index(1, 1);
    control.view()->setCurrentIndex(cell);
    control.view()->edit(cell);
    QLineEdit *editor = openEditor(control.view());
    QVERIFY(editor);
    // A pasted text longer than a cell holds keeps its beginning.
    editor->setText(QString(platform::MaxCellTextLength + 10, QLatin1Char('x')));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(control.cellText(2, 2).size(), platform::MaxCellTextLength);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(control.saveFile(dir.filePath(QStringLiteral("typed.grd"))));
}

// Saving into a folder that does not exist fails with a message, and so does an empty path.
void TestTableControl::saveToUnwritablePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TableData d;
    d.setSheet(richSheet());
    QVERIFY(!d.saveFile(dir.filePath(QStringLiteral("no such folder/list.grd"))));
    QVERIFY(!d.lastError().isEmpty());
    QVERIFY(!d.saveFile(QString()));
}

// Shipped templates with their row count, a lower bound on columns, and the cells the program
// fills in. Each of those cells must start empty and be visible, and its value must print once.
void TestTableControl::shippedTemplates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("minColumns");
    QTest::addColumn<QList<QList<int>>>("valueCells");   // cells the program writes
    QTest::newRow("shipping list") << "null.grd" << 3 << 27
                                   << QList<QList<int>>{{2, 2}, {2, 5}, {2, 11}, {2, 14}, {2, 19}};
    QTest::newRow("salary sheet") << "gzffb_moban.grd" << 3 << 14 << QList<QList<int>>{{2, 3}, {2, 12}};
    QTest::newRow("order form") << "ywd_dy.grd" << 17 << 11
                                << QList<QList<int>>{{3, 3}, {3, 5}, {3, 7}, {3, 9}, {3, 11}, {4, 3}, {4, 5},
                                                     {4, 7}, {4, 9}, {4, 11}, {6, 3}, {7, 3}, {8, 3}, {9, 3},
                                                     {10, 3}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {12, 3},
                                                     {12, 6}, {12, 9}, {12, 11}, {13, 3}, {13, 7}, {13, 10},
                                                     {15, 3}, {17, 4}, {17, 10}};
}

// Loads a template and writes a unique marker into each value cell. It checks the cell was empty
// and is not hidden inside a merge, prints to PDF, and counts each marker once.
void TestTableControl::shippedTemplates()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, minColumns);
    QFETCH(QList<QList<int>>, valueCells);
    TableControl control;
    QVERIFY2(control.loadFile(resourceGrd(file)), qPrintable(control.dataSource()->lastError()));
    QCOMPARE(control.rowCount(), rows);
    QVERIFY(control.columnCount() >= minColumns);
    const TableSheet &s = control.dataSource()->sheet();
    for (const QList<int> &cell : valueCells) {
        // Marker V<row>_<col>, for example V2_5, can be found alone in the PDF text.
        const int r = cell[0], c = cell[1];
        QVERIFY2(control.cellText(r, c).isEmpty(), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        // A written cell is visible: either not merged or the first cell of its merge.
        const std::optional<CellRange> m = s.mergeAt(r, c);
        // A merged cell shows only its first cell's text, so any other cell of a merge would never
        // print.
        QVERIFY2(!m || (m->row == r && m->col == c), qPrintable(QStringLiteral("cell %1,%2").arg(r).arg(c)));
        control.setCellText(r, c, QStringLiteral("V%1_%2").arg(r).arg(c));
    }
    // Each value cell prints once.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, dir.filePath(QStringLiteral("t.pdf")));
    QVERIFY(control.printTo(printer, file));
    const QString text = pdfText(dir.filePath(QStringLiteral("t.pdf")));
    for (const QList<int> &cell : valueCells)
        QCOMPARE(text.count(QStringLiteral("V%1_%2").arg(cell[0]).arg(cell[1])), 1);
}

// ---------------------------------------------------------------- the view

void TestTableControl::bindUnbind()
{
    TableControl control;
    QAbstractItemModel *model = control.view()->model();
    control.setColumnCount(5);
    control.setRowCount(3);
    control.setCellText(1, 1, QStringLiteral("before"));
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("before"));

    control.unbind();
    QVERIFY(!control.isBound());
    QCOMPARE(model->rowCount(), 0);
    // While unbound every operation works on the data source ...
    control.addRows(4);
    control.setCellText(1, 1, QStringLiteral("after"));
    control.setCellText(7, 5, QStringLiteral("last"));
    control.merge(2, 1, 1, 3);
    QCOMPARE(control.rowCount(), 7);
    QCOMPARE(control.cellText(7, 5), QStringLiteral("last"));
    // ... and nothing of it is shown.
    QCOMPARE(model->rowCount(), 0);
    // View row 1 is control row 2; while unbound the merge made there does not reach the view.
    QCOMPARE(control.view()->columnSpan(1, 0), 1);

    control.bind();
    QVERIFY(control.isBound());
    // 3 rows plus the 4 added give 7.
    QCOMPARE(model->rowCount(), 7);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("after"));
    QCOMPARE(model->data(model->index(6, 4)).toString(), QStringLiteral("last"));
    QCOMPARE(control.view()->columnSpan(1, 0), 3);
}

// Attaches an outside data source by pointer. Its name shows through dataSourceName and through
// the Qt property of that name. Clearing the name unbinds the control, and setting it again binds
// it to the same source.
void TestTableControl::dataSourceName()
{
    TableData source(QStringLiteral("数据源_工资签发表"));
    source.setColumnCount(2);
    source.setRowCount(2);
    TableControl control;
    control.setDataSource(&source);
    QCOMPARE(control.dataSourceName(), QStringLiteral("数据源_工资签发表"));
    QCOMPARE(control.property("dataSourceName").toString(), QStringLiteral("数据源_工资签发表"));

    // Setting the property with an empty string does the same as unbinding: the view stops
    // following the source.
    control.setProperty("dataSourceName", QString());
    QVERIFY(!control.isBound());
    QCOMPARE(control.dataSourceName(), QString());
    source.setCellText(2, 2, QStringLiteral("张三"));
    QCOMPARE(control.view()->model()->rowCount(), 0);

    control.setDataSourceName(QStringLiteral("数据源_工资签发表"));
    QVERIFY(control.isBound());
    QCOMPARE(control.view()->model()->data(control.view()->model()->index(1, 1)).toString(), QStringLiteral("张三"));
    // Operations on the control go to the attached data source.
    control.setCellText(1, 1, QStringLiteral("李四"));
    QCOMPARE(source.cellText(1, 1), QStringLiteral("李四"));
}

// Types into cell editors like a user and presses Return; the text must reach the data source. The
// second edit runs with a keyPressed handler that adds a row, and the typed text must still be
// stored.
void TestTableControl::userEditsReachDataSource()
{
    TableControl control;
    control.resize(600, 300);
    control.setColumnCount(3);
    control.setRowCount(4);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTableView *view = control.view();
    // setCurrentCell takes 1-based positions, so 4,1 is the last row's first column.
    control.setCurrentCell(4, 1);
    view->edit(view->currentIndex());
    QLineEdit *editor = openEditor(view);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("YW0001"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(control.cellText(4, 1), QStringLiteral("YW0001"));
    // A handler of the Enter key that adds a row keeps the typed text.
    connect(&control, &TableControl::keyPressed, &control, [&control] { control.addRows(1); });
    control.setCurrentCell(4, 2);
    view->edit(view->currentIndex());
    editor = openEditor(view);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("ZJ-5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(control.rowCount(), 5);
    QCOMPARE(control.cellText(4, 2), QStringLiteral("ZJ-5"));
}

// currentRow and currentColumn follow clicks and arrow keys and are 0 before a cell is chosen.
// Deleting the current row by that number removes the right row.
void TestTableControl::currentRowFollowsCursor()
{
    TableControl control;
    control.resize(600, 300);
    control.setColumnCount(3);
    control.setRowCount(5);
    QCOMPARE(control.currentRow(), 0);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTableView *view = control.view();
    // Model index (2, 1) is cell 3,2 in the control's terms.
    const QRect cell = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(control.currentRow(), 3);
    QCOMPARE(control.currentColumn(), 2);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(control.currentRow(), 4);
    // Deleting the cursor's row.
    control.setCellText(4, 1, QStringLiteral("gone"));
    control.deleteRows(control.currentRow(), 1);
    QCOMPARE(control.rowCount(), 4);
    QVERIFY(!column1(*control.dataSource()).contains(QStringLiteral("gone")));
}

// keyPressed carries the key code as its first argument. It is emitted for Return pressed on the
// view and for Enter that ends typing in a cell editor, and that Enter also commits the text.
void TestTableControl::enterKeyIsReported()
{
    TableControl control;
    control.resize(600, 300);
    control.setColumnCount(3);
    control.setRowCount(4);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy keys(&control, &TableControl::keyPressed);
    QTableView *view = control.view();
    view->setFocus();
    control.setCurrentCell(1, 1);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Return));
    // Enter that ends typing into a cell is reported too.
    view->edit(view->currentIndex());
    QTest::keyClicks(openEditor(view), QStringLiteral("7"));
    QLineEdit *editor = openEditor(view);
    QVERIFY(editor);
    keys.clear();
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Enter));
    QCOMPARE(control.cellText(1, 1), QStringLiteral("7"));
}

// ---------------------------------------------------------------- printing

void TestTableControl::printToPdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TableControl control;
    control.dataSource()->setSheet(richSheet());
    control.setCellText(4, 2, QStringLiteral("合并单元格文本"));   // first cell of a 2x2 merge
    control.setCellText(4, 3, QStringLiteral("被遮住的文本"));     // covered by it
    control.setCellText(2, 5, QStringLiteral("普通单元格"));
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, pdf);
    QVERIFY(control.printTo(printer, QStringLiteral("发货清单打印")));
    const QString text = pdfText(pdf);
    QCOMPARE(text.count(QStringLiteral("发货清单")), 1);
    QCOMPARE(text.count(QStringLiteral("合并单元格文本")), 1);
    QCOMPARE(text.count(QStringLiteral("被遮住的文本")), 0);
    QCOMPARE(text.count(QStringLiteral("普通单元格")), 1);
    QVERIFY(text.contains(QStringLiteral("0371-1234567")));
    QVERIFY(text.contains(QStringLiteral("13800000000")));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("发货清单打印"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

// Sixty list rows of height 100 under the template's header rows need more than one page. The PDF
// must have the page count that sheetPageCount computes for the same printer and sheet. Each row
// must print once and in order, with the header repeated and a page number on each page.
void TestTableControl::printLongTableOnSeveralPages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TableControl control;
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("null.grd"))));
    const int n = 60;
    control.addRows(n);
    control.formatBlock(4, 1, n, 27, 47);
    for (int i = 1; i <= n; ++i) {
        control.setRowHeight(3 + i, 100);
        // Ids are zero-padded to five digits, for example i = 7 gives YW00007, so none is part of
        // another.
        control.setCellText(3 + i, 1, QStringLiteral("YW%1").arg(i, 5, 10, QLatin1Char('0')));
    }
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, pdf);
    QVERIFY(control.printTo(printer, QStringLiteral("发货清单打印")));
    // The template's landscape setting is applied to the printer.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const int expectedPages = platform::sheetPageCount(printer, control.dataSource()->sheet());
    QVERIFY(expectedPages >= 2);
    const QString text = pdfText(pdf);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")).toInt(), expectedPages);
    // pdftotext ends each page with a form feed, so their count is the page count.
    QCOMPARE(text.count(QLatin1Char('\f')), expectedPages);
    // Every row once, in order; the header rows again on every page.
    int at = 0;
    for (int i = 1; i <= n; ++i) {
        const QString id = QStringLiteral("YW%1").arg(i, 5, 10, QLatin1Char('0'));
        QCOMPARE(text.count(id), 1);
        const int pos = text.indexOf(id);
        QVERIFY(pos > at);
        at = pos;
    }
    // This text is in the header rows, so it appears once per page when the header repeats.
    QCOMPARE(text.count(QStringLiteral("收货地址")), expectedPages);
    // Spaces are removed first because the text extraction may put spaces inside the page number
    // text.
    QVERIFY(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("第2页/共%1页").arg(expectedPages)));
}

// print(true, ...) goes through the dialog service. The scripted service answers the printer
// choice by printing to a PDF file, and the dialog's text is the print job's title. The template's
// own text and the cell written here must both print.
void TestTableControl::printThroughDialogs()
{
    auto service = std::make_unique<testsupport::ScriptedDialogs>();
    testsupport::ScriptedDialogs *dialogs = service.get();
    platform::setDialogService(std::move(service));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    dialogs->printNext(pdf);

    TableControl control;
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("null.grd"))));
    control.setCellText(2, 2, QStringLiteral("FH000123"));
    QVERIFY(control.print(true, QStringLiteral("发货清单打印")));
    QCOMPARE(dialogs->count(), 1);
    QCOMPARE(dialogs->last()->kind, testsupport::DialogKind::ChoosePrinter);
    QCOMPARE(dialogs->last()->text, QStringLiteral("发货清单打印"));
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("FH000123")));
    QVERIFY(text.contains(QStringLiteral("发货清单号")));
}

// When the printer dialog is cancelled, print returns false, the dialog was asked once and nothing
// was printed.
void TestTableControl::printCancelled()
{
    auto service = std::make_unique<testsupport::ScriptedDialogs>();
    testsupport::ScriptedDialogs *dialogs = service.get();
    platform::setDialogService(std::move(service));
    dialogs->cancelPrintNext();
    TableControl control;
    control.setColumnCount(2);
    control.setRowCount(2);
    QVERIFY(!control.print(true, QStringLiteral("发货清单打印")));
    QCOMPARE(dialogs->count(), 1);
    QVERIFY(!dialogs->last()->printed);
}

// printPreview opens one preview through the dialog service. The scripted service keeps the
// preview as a PDF, which must hold the salary template's texts and the values written.
void TestTableControl::printPreview()
{
    auto service = std::make_unique<testsupport::ScriptedDialogs>();
    testsupport::ScriptedDialogs *dialogs = service.get();
    platform::setDialogService(std::move(service));
    TableControl control;
    QVERIFY(control.loadFile(resourceGrd(QStringLiteral("gzffb_moban.grd"))));
    control.addRows(2);
    control.formatBlock(4, 1, 2, 14, 5);
    control.formatBlock(4, 1, 2, 14, 47);
    control.setCellText(2, 3, QStringLiteral("管理员"));
    control.setCellText(4, 1, QStringLiteral("王五"));
    control.setCellText(5, 13, QStringLiteral("4321"));
    control.printPreview();
    QCOMPARE(dialogs->count(), 1);
    QCOMPARE(dialogs->last()->kind, testsupport::DialogKind::Preview);
    const QString text = pdfText(dialogs->lastPreviewPdf());
    for (const QString &s : {QStringLiteral("工资签发表"), QStringLiteral("管理员"), QStringLiteral("王五"),
                             QStringLiteral("4321"), QStringLiteral("违规操作罚款")})
        QVERIFY2(text.contains(s), qPrintable(s));
}

// An unbound control prints none of its data source's cells. After binding again, printing to a
// new printer on the same file shows them.
void TestTableControl::printUnboundIsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TableControl control;
    control.setColumnCount(2);
    control.setRowCount(2);
    control.setCellText(1, 1, QStringLiteral("不应打印"));
    control.unbind();
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, pdf);
    QVERIFY(control.printTo(printer));
    QVERIFY(!pdfText(pdf).contains(QStringLiteral("不应打印")));
    control.bind();
    QPrinter again(QPrinter::HighResolution);
    pdfPrinter(again, pdf);
    QVERIFY(control.printTo(again));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("不应打印")));
}

QTEST_MAIN(TestTableControl)
#include "tst_tablecontrol.moc"
