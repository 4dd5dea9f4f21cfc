// Record sets exported into workbooks, read back with python3-xlrd; the save
// dialogs and messages of the export buttons.
#include "platform/spreadsheetexport.h"

#include "platform/recordset.h"
#include "platform/xlsworkbook.h"
#include "testsupport.h"
#include "documentreaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using platform::SpreadsheetExport;
using platform::XlsWorkbook;

namespace {

// Reads a workbook with xlrd; on failure the array is empty and *error says why.
QJsonArray readBack(const QString &path, QString *error)
{
    // The returned array holds one object per sheet, each with a "name" and a "rows" array, as the
    // tests below read it back.
    return testsupport::readWorkbookCells(path, error);
}

// A cell as xlrd reports it: an invalid QVariant for an empty cell, a
// QString for text, a double for a number, a bool for a logical.
QVariant cellValue(const QJsonArray &sheet, int row, int column)
{
    // Rows and columns are 1-based, as in a spreadsheet. A row or column past the end of what the
    // reader returned counts as an empty cell rather than an error, so tests can probe cells that
    // were never written.
    if (row > sheet.size())
        return {};
    const QJsonArray r = sheet.at(row - 1).toArray();
    if (column > r.size())
        return {};
    const QJsonArray c = r.at(column - 1).toArray();
    // Each cell is a pair [type code, value] using xlrd's cell type codes: 1 text, 2 number, 4
    // boolean. Any other code, a date cell included, falls to the default and gives an invalid
    // QVariant. So a value exported as a real date cell would not equal the expected text.
    switch (c.at(0).toInt()) {
    case 1:
        return c.at(1).toString();
    case 2:
        return c.at(1).toDouble();
    case 4:
        // xlrd reports a logical cell as 0 or 1; comparing with zero turns it into a bool, so
        // callers can check both the value and its type.
        return c.at(1).toInt() != 0;
    default:
        return {};
    }
}

// The sheet number is 1-based: sheetRows(read, 1) gives the rows of the first sheet in the file.
QJsonArray sheetRows(const QJsonArray &book, int sheet)
{
    return book.at(sheet - 1).toObject().value(QLatin1String("rows")).toArray();
}

// The test table's column names in creation order; row 1 of an export is expected to repeat them
// as headings.
const QStringList kFields = {
    QStringLiteral("客户名称"), QStringLiteral("备注"), QStringLiteral("件数"), QStringLiteral("数量"),
    QStringLiteral("金额"), QStringLiteral("发货日期"), QStringLiteral("已完成"),
};

// A database file of its own with one table of every column type.
class ExportTable {
public:
    // Creates an empty file, connects to it and creates a table with one column of each field type
    // the export handles. ok is true only if both steps succeed, and the record set is bound only
    // then, so each test checks ok before using rs.
    explicit ExportTable(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);   // an empty file is an empty SQLite database
        f.close();
        // The && skips the create statement when the connection fails, leaving ok false.
        ok = conn.connect(path)
             && conn.execute(QStringLiteral("create table 导出测试 (客户名称 TEXT, 备注 MEMO, "
                                            "件数 SMALLINT, 数量 INTEGER, 金额 DOUBLE, "
                                            "发货日期 DATETIME, 已完成 BOOLEAN)"));
        if (ok)
            rs.bind(&conn);
    }
    bool insert(const QVariantList &values)
    {
        // Takes exactly seven values in column order, one per placeholder; an invalid QVariant in
        // the list is how the tests leave a field without a value.
        return conn.execute(QStringLiteral("insert into 导出测试 values (?, ?, ?, ?, ?, ?, ?)"), values);
    }
    bool fill(int count)
    {
        // The recursive query generates x = 1 .. count and inserts one record per x, setting only
        // the name ('客户' || x) and the quantity (x); the other columns get no value. For count 3
        // the records are 客户1/1, 客户2/2, 客户3/3. count is bound as a parameter.
        return conn.execute(QStringLiteral(
                                "insert into 导出测试 (客户名称, 数量) "
                                "with recursive n(x) as (select 1 union all select x + 1 from n where x < ?) "
                                "select '客户' || x, x from n"),
                            {count});
    }
    // Opens the whole table in table mode; the export tests read from rs after this.
    bool open() { return rs.open(QStringLiteral("导出测试"), platform::OpenTable); }

    // The connection to this object's own database file; rs is bound to it.
    platform::DbConnection conn;
    platform::RecordSet rs;
    // Records whether the file, connection and table were all set up.
    bool ok = false;
};

} // namespace

// Registers SpreadsheetExport with Qt's meta-type system so it can be a QTest data column in
// saveDialogs_data and messages_data.
Q_DECLARE_METATYPE(platform::SpreadsheetExport)

class TestSpreadsheetExport : public QObject {
    Q_OBJECT

private slots:
    void valuesByFieldType_data();
    void valuesByFieldType();
    void recordsInTheirOwnRows();
    void columnCount_data();
    void columnCount();
    void narrowedSetAndSeveralSheets();
    void emptySetGivesHeadingsOnly();
    void rowLimit_data();
    void rowLimit();
    void refusedArguments();
    void listRows();
    void saveDialogs_data();
    void saveDialogs();
    void dialogFolderFallsBackToExistingFolder();
    void messages_data();
    void messages();
};

// Each row pairs the values stored in the seven columns with what xlrd should read back. Integer
// columns come back as doubles, and the date-time text comes back as text with
// year/month/day/hour/minute/second marks and no leading zeros (09:05:00 becomes 9时5分0秒). Stored
// 1/0 in the boolean column comes back as a logical true/false.
void TestSpreadsheetExport::valuesByFieldType_data()
{
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<QVariantList>("cells");
    const QVariant empty;
    QTest::newRow("every type filled")
        << QVariantList{QStringLiteral("北京华运物流"), QStringLiteral("易碎品\n轻放"), 3, 120, 4567.89,
                        QStringLiteral("2026-12-01 09:05:00"), 1}
        << QVariantList{QStringLiteral("北京华运物流"), QStringLiteral("易碎品\n轻放"), 3.0, 120.0, 4567.89,
                        QStringLiteral("2026年12月1日9时5分0秒"), true};
    QTest::newRow("zero, negative, false")
        << QVariantList{QStringLiteral("A"), QStringLiteral("b"), 0, -7, -0.5,
                        QStringLiteral("2027-01-31 23:59:59"), 0}
        << QVariantList{QStringLiteral("A"), QStringLiteral("b"), 0.0, -7.0, -0.5,
                        QStringLiteral("2027年1月31日23时59分59秒"), false};
    // 32767 and 2147483647 are the largest 16-bit and 32-bit signed integers, the ranges of
    // SMALLINT and INTEGER. 1e12 checks that a double beyond the 32-bit range still reads back as
    // a number.
    QTest::newRow("large integer")
        << QVariantList{QStringLiteral("x"), empty, 32767, 2147483647, 1e12, empty, empty}
        << QVariantList{QStringLiteral("x"), empty, 32767.0, 2147483647.0, 1e12, empty, empty};
    // Only the boolean column has a value, so the record exists while its other six cells must
    // come back empty.
    QTest::newRow("empty values leave cells empty")
        << QVariantList{empty, empty, empty, empty, empty, empty, 1}
        << QVariantList{empty, empty, empty, empty, empty, empty, true};
}

// Stores one record, exports all seven columns of it into a new workbook sheet, saves, and reads
// the file back through xlrd. It then checks the heading row and each cell's value and type.
void TestSpreadsheetExport::valuesByFieldType()
{
    QFETCH(QVariantList, stored);
    QFETCH(QVariantList, cells);
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY2(t.ok, qPrintable(t.conn.lastError()));
    QVERIFY2(t.insert(stored), qPrintable(t.conn.lastError()));
    QVERIFY2(t.open(), qPrintable(t.rs.lastError()));

    // addSheet returns the sheet number that the export and the later lastRow/lastColumn calls
    // take.
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("客户信息"));
    QString error;
    // A column count of 7 asks for every column of the table.
    QVERIFY2(platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, 7, &error), qPrintable(error));
    const QString path = fx.path(QStringLiteral("导出电子表格/客户查询/类型.xls"));
    QVERIFY2(book.save(path, &error), qPrintable(error));
    const QJsonArray read = readBack(path, &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    const QJsonArray rows = sheetRows(read, 1);
    // Row 1 holds the field names as text headings.
    for (int c = 0; c < kFields.size(); ++c)
        QCOMPARE(cellValue(rows, 1, c + 1), QVariant(kFields.at(c)));
    for (int c = 0; c < cells.size(); ++c) {
        const QVariant got = cellValue(rows, 2, c + 1);
        const QVariant want = cells.at(c);
        QVERIFY2(got == want, qPrintable(QStringLiteral("%1: %2 instead of %3")
                                             .arg(kFields.at(c), got.toString(), want.toString())));
        // The value check alone can pass across numeric types; comparing typeId also insists on
        // the kind of cell, so a number stored as text, or text as a number, fails.
        QCOMPARE(got.typeId(), want.typeId());
    }
}

// Three records must land in rows 2 to 4 under the heading, in insertion order. The sheet must
// carry the name given to addSheet.
void TestSpreadsheetExport::recordsInTheirOwnRows()
{
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    // i % 2 alternates the boolean between 1 and 0; the time column gets a different day per
    // record.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(t.insert({QStringLiteral("客户%1").arg(i), QString(), i, i * 10, i * 1.5,
                          QStringLiteral("2026-03-0%1 08:00:00").arg(i), i % 2}));
    QVERIFY(t.open());
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("客户信息"));
    QString error;
    QVERIFY(platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, 7, &error));
    // The export walks the record set to its end, so it is at EOF afterwards.
    QVERIFY(t.rs.isEof());
    const QString path = fx.path(QStringLiteral("三个客户.xls"));
    QVERIFY(book.save(path, &error));
    const QJsonArray read = readBack(path, &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    QCOMPARE(read.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("客户信息"));
    const QJsonArray rows = sheetRows(read, 1);
    // One heading row plus three records gives 4 rows.
    QCOMPARE(rows.size(), 4);
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(cellValue(rows, i + 1, 1), QVariant(QStringLiteral("客户%1").arg(i)));
        QCOMPARE(cellValue(rows, i + 1, 4), QVariant(double(i * 10)));
        QCOMPARE(cellValue(rows, i + 1, 6), QVariant(QStringLiteral("2026年3月%1日8时0分0秒").arg(i)));
    }
}

// requested is the column count passed to the export, written the number of columns it should
// produce. 0 means all seven; a count above seven is cut to seven.
void TestSpreadsheetExport::columnCount_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("written");
    QTest::newRow("first three") << 3 << 3;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("all (0)") << 0 << 7;
    QTest::newRow("more than there are") << 11 << 7;
}

void TestSpreadsheetExport::columnCount()
{
    QFETCH(int, requested);
    QFETCH(int, written);
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    QVERIFY(t.insert({QStringLiteral("a"), QStringLiteral("b"), 1, 2, 3.0, QStringLiteral("2026-01-01 00:00:00"), 1}));
    QVERIFY(t.open());
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("表"));
    QVERIFY(platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, requested));
    // lastColumn and lastRow read the in-memory workbook without saving; 2 rows are the heading
    // and the single record.
    QCOMPARE(book.lastColumn(sheet), written);
    QCOMPARE(book.lastRow(sheet), 2);
    for (int c = 1; c <= written; ++c)
        QCOMPARE(book.text(sheet, 1, c), kFields.at(c - 1));
}

// Writes two different record sets into sheets 3 and 4 of a five-sheet workbook. The filtered
// table goes to sheet 4 and a read-only SQL query to sheet 3. After saving, the three untouched
// sheets must be empty and keep their names and order.
void TestSpreadsheetExport::narrowedSetAndSeveralSheets()
{
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    // Ten records named 客户1 .. 客户10 with quantity 1 .. 10.
    QVERIFY(t.fill(10));
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const QStringList names = {QStringLiteral("办公用品采购"), QStringLiteral("办公用品分发"), QStringLiteral("餐饮"),
                               QStringLiteral("房租水电通讯费"), QStringLiteral("招待费")};
    for (const QString &n : names)
        QVERIFY(book.addSheet(n) > 0);
    QString error;
    // Sheet 4: records 3 to 5 of a filtered table; sheet 3: a read-only query.
    QVERIFY(t.open());
    // Quantities 3 to 5 keep three records, so sheet 4 gets a heading and 3 rows.
    QVERIFY(t.rs.filter(QStringLiteral("数量 >= ? and 数量 <= ?"), {3, 5}));
    QVERIFY2(platform::ExportRecordSetToSpreadsheet(book, 4, t.rs, 4, &error), qPrintable(error));
    // The record set is closed before it is reopened on the query.
    t.rs.close();
    // Records with quantity above 8, highest first: 客户10 then 客户9. The query has exactly two
    // result columns, which is why sheet 3 is exported with a column count of 2.
    QVERIFY(t.rs.open(QStringLiteral("select 客户名称, 数量 * 2 from 导出测试 where 数量 > ? order by 数量 desc"),
                      platform::OpenSql, {8}));
    QVERIFY2(platform::ExportRecordSetToSpreadsheet(book, 3, t.rs, 2, &error), qPrintable(error));
    t.rs.close();
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/五个表.xls"));
    QVERIFY2(book.save(path, &error), qPrintable(error));

    const QJsonArray read = readBack(path, &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    QCOMPARE(read.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(read.at(i).toObject().value(QLatin1String("name")).toString(), names.at(i));
    // Sheets that were added but never written come back with no rows.
    QVERIFY(sheetRows(read, 1).isEmpty());
    QVERIFY(sheetRows(read, 2).isEmpty());
    QVERIFY(sheetRows(read, 5).isEmpty());
    const QJsonArray rent = sheetRows(read, 4);
    QCOMPARE(rent.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cellValue(rent, i + 2, 1), QVariant(QStringLiteral("客户%1").arg(i + 3)));
    const QJsonArray food = sheetRows(read, 3);
    QCOMPARE(food.size(), 3);
    QCOMPARE(cellValue(food, 2, 1), QVariant(QStringLiteral("客户10")));
    QCOMPARE(cellValue(food, 3, 1), QVariant(QStringLiteral("客户9")));
}

// An open but empty record set still writes the heading row, so the sheet ends at row 1 with all
// seven columns.
void TestSpreadsheetExport::emptySetGivesHeadingsOnly()
{
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    QVERIFY(t.open());
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("电器设备"));
    QVERIFY(platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, 7));
    QCOMPARE(book.lastRow(sheet), 1);
    QCOMPARE(book.lastColumn(sheet), 7);
}

// A heading plus 65535 records fills exactly 65536 rows, the row limit of an .xls sheet. 65536
// records would need 65537 rows and are refused.
void TestSpreadsheetExport::rowLimit_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("fits");
    QTest::newRow("65535 records and the heading") << 65535 << true;
    QTest::newRow("65536 records") << 65536 << false;
}

// Fills the table with the given number of records and exports four columns. The export's result
// must match whether the records fit in one sheet.
void TestSpreadsheetExport::rowLimit()
{
    QFETCH(int, records);
    QFETCH(bool, fits);
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    QVERIFY(t.fill(records));
    QVERIFY(t.open());
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("表"));
    QString error;
    QCOMPARE(platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, 4, &error), fits);
    if (fits) {
        QVERIFY(error.isEmpty());
        // The heading plus 65535 records reach row 65536.
        QCOMPARE(book.lastRow(sheet), 65536);
        // The rows went to the workbook's files as they were written; the
        // saved file holds the last one.
        QVERIFY(book.text(sheet, 65536, 1).isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.xls"));
        QVERIFY2(book.save(path, &error), qPrintable(error));
        const QJsonArray sheets = testsupport::readWorkbookCells(path, &error);
        QVERIFY2(!sheets.isEmpty(), qPrintable(error));
        const QJsonArray rows = sheets.at(0).toObject().value(QLatin1String("rows")).toArray();
        QCOMPARE(rows.size(), 65536);
        // Index 65535 is sheet row 65536, the last record; the cell pair's element 1 holds the
        // text of column 1.
        QCOMPARE(rows.at(65535).toArray().at(0).toArray().at(1).toString(), QStringLiteral("客户65535"));
    } else {
        // Refused before a single cell is written.
        QVERIFY(error.contains(QStringLiteral("65535")));
        QCOMPARE(book.lastRow(sheet), 0);
    }
}

// Two calls that the export turns down with a message: one on a record set that is not open, and
// one on a sheet number the workbook lacks.
void TestSpreadsheetExport::refusedArguments()
{
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    ExportTable t(fx.dataPath(QStringLiteral("export.mdb")));
    QVERIFY(t.ok);
    XlsWorkbook book(fx.path(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("表"));
    QString error;
    QVERIFY(!platform::ExportRecordSetToSpreadsheet(book, sheet, t.rs, 7, &error));   // not open
    QVERIFY(!error.isEmpty());
    QVERIFY(t.open());
    error.clear();
    // The workbook has only one sheet, so sheet 2 does not exist.
    QVERIFY(!platform::ExportRecordSetToSpreadsheet(book, 2, t.rs, 7, &error));       // no sheet 2
    QVERIFY(!error.isEmpty());
    // Neither refused call wrote anything to the existing sheet.
    QCOMPARE(book.lastRow(sheet), 0);
}

// writeRowsToSheet writes lists of texts under a heading row. 55 columns check that wide rows are
// kept whole. The second half checks that an oversized row list is refused before anything is
// written.
void TestSpreadsheetExport::listRows()
{
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("export.xls")));
    const int sheet = book.addSheet(QStringLiteral("业务单查询结果"));
    QStringList headings;
    QStringList first, second;
    for (int c = 1; c <= 55; ++c) {
        headings << QStringLiteral("列%1").arg(c);
        // c * 1.5 formatted as text; for c = 3 this is "4.5", which must stay a text cell.
        first << QStringLiteral("%1").arg(c * 1.5);     // texts as the list shows them
        // Column 2 of the second data row is empty. The day number is c % 28 + 1, so column 55
        // gets 55 % 28 + 1 = 28.
        second << (c == 2 ? QString() : QStringLiteral("2026年12月%1日").arg(c % 28 + 1));
    }
    QString error;
    QVERIFY(platform::writeRowsToSheet(book, sheet, headings, {first, second}, &error));
    const QString path = dir.filePath(QStringLiteral("业务单.xls"));
    QVERIFY(book.save(path, &error));
    const QJsonArray read = readBack(path, &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    const QJsonArray rows = sheetRows(read, 1);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toArray().size(), 55);
    QCOMPARE(cellValue(rows, 1, 55), QVariant(QStringLiteral("列55")));
    QCOMPARE(cellValue(rows, 2, 3), QVariant(QStringLiteral("4.5")));   // a text, not a number
    // An empty text leaves the cell empty rather than writing an empty string.
    QCOMPARE(cellValue(rows, 3, 2), QVariant());
    QCOMPARE(cellValue(rows, 3, 55), QVariant(QStringLiteral("2026年12月28日")));

    XlsWorkbook full(dir.filePath(QStringLiteral("full.xls")));
    const int s = full.addSheet();
    // 65536 data rows plus the heading exceed the sheet's 65536 rows, so nothing is written.
    QVERIFY(!platform::writeRowsToSheet(full, s, headings, QList<QStringList>(65536), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(full.lastRow(s), 0);
}

// One row per export button: the save dialog's title, its starting folder under the program
// folder, a pattern for the proposed file name, the filter text and the default suffix. now
// matches a year/month/day/hour/minute/second stamp. "^$" means the customer export proposes no
// name. The equipment name has no .xls ending, and the expenses name is a year/month/day stamp
// alone.
void TestSpreadsheetExport::saveDialogs_data()
{
    QTest::addColumn<SpreadsheetExport>("which");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("namePattern");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    const QString now = QStringLiteral("\\d{4}年\\d{1,2}月\\d{1,2}日\\d{1,2}时\\d{1,2}分\\d{1,2}秒");
    QTest::newRow("customers") << SpreadsheetExport::Customers << "保存Excel文件"
                               << "导出电子表格/客户查询" << "^$" << "Excel文件 (*.xls)" << "xls";
    QTest::newRow("order query") << SpreadsheetExport::OrderQueryResults << "保存Excel文件"
                                 << "导出电子表格/业务单查询" << "^业务单查询结果" + now + "\\.xls$"
                                 << "Excel文件 (*.xls)" << "xls";
    QTest::newRow("anomalies") << SpreadsheetExport::InspectionAnomalies << "保存Excel文件"
                               << "导出电子表格/检货异常情况" << "^检货异常信息" + now + "\\.xls$"
                               << "EXCEL电子表格文件(*.xls)" << "xls";
    QTest::newRow("equipment") << SpreadsheetExport::Equipment << "请选择保存EXCEL文件的位置"
                               << "导出电子表格/后勤开支" << "^电器设备" + now + "$"
                               << "EXCEL电子表格文件 (*.xls);;所有文件 (*.*)" << "xls";
    QTest::newRow("expenses") << SpreadsheetExport::Expenses << "请选择保存EXCEL文件的位置"
                              << "导出电子表格/后勤开支" << "^\\d{4}年\\d{1,2}月\\d{1,2}日$"
                              << "EXCEL电子表格文件 (*.xls)" << "xls";
}

// Asks for an export file twice through the fixture's scripted dialogs: once answered with a path,
// once cancelled. It then checks the fields of the last save-file request.
void TestSpreadsheetExport::saveDialogs()
{
    QFETCH(SpreadsheetExport, which);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(QString, namePattern);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The export folder is created first so the dialog can start in it; the fallback for a missing
    // folder is tested separately.
    QVERIFY(QDir().mkpath(fx.path(folder)));

    const QString chosen = fx.path(folder + QStringLiteral("/导出.xls"));
    // fileNext scripts the answer of the next file dialog; chooseExportFile returns that path
    // unchanged.
    fx.dialogs().fileNext(chosen);
    QCOMPARE(platform::chooseExportFile(which), chosen);
    // An empty answer stands for a cancelled dialog, and chooseExportFile then returns an empty
    // string.
    fx.dialogs().fileNext(QString());
    QCOMPARE(platform::chooseExportFile(which), QString());   // cancelled

    // Both calls opened a dialog, so two requests were recorded.
    QCOMPARE(fx.dialogs().count(), 2);
    const platform::FileDialogRequest r = fx.dialogs().last()->file;
    QCOMPARE(fx.dialogs().last()->kind, testsupport::DialogKind::SaveFile);
    QCOMPARE(r.title, title);
    // canonicalPath resolves both sides to the same form, so relative parts or links in either
    // path do not break the comparison.
    QCOMPARE(QDir(r.initialFolder).canonicalPath(), QDir(fx.path(folder)).canonicalPath());
    QVERIFY2(QRegularExpression(namePattern).match(r.proposedName).hasMatch(), qPrintable(r.proposedName));
    // The proposed name is a bare file name; the time stamp in it uses no slash or colon that
    // could be read as a folder or drive.
    QVERIFY(!r.proposedName.contains(u'/') && !r.proposedName.contains(u':'));
    QCOMPARE(r.filter, filter);
    QCOMPARE(r.defaultSuffix, suffix);
}

// When the button's own export folder is missing but the export root exists, the dialog starts in
// the root. Building the request does not create the missing folder.
void TestSpreadsheetExport::dialogFolderFallsBackToExistingFolder()
{
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QDir(fx.path(QStringLiteral("导出电子表格/客户查询"))).removeRecursively();
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("导出电子表格"))));
    const platform::FileDialogRequest r = platform::exportSaveDialog(SpreadsheetExport::Customers);
    QCOMPARE(QDir(r.initialFolder).canonicalPath(), QDir(fx.path(QStringLiteral("导出电子表格"))).canonicalPath());
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("导出电子表格/客户查询"))));   // not created
}

// Messages per export button for a cancelled dialog, for nothing to export, and for success. The
// equipment and expense buttons have no "nothing to export" message, so it is an empty string.
void TestSpreadsheetExport::messages_data()
{
    QTest::addColumn<SpreadsheetExport>("which");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<QString>("nothing");
    QTest::addColumn<QString>("succeeded");   // %F folder of the saved file, %N its name
    QTest::newRow("customers") << SpreadsheetExport::Customers << "由于用户取消,本次导出没有成功!"
                               << "客户信息库中现在还没有客户记录!导出取消.\n请先在受理菜单中选择客户信息项进行客户信息录入."
                               << "导出文件成功!\n该文件保存在%F下文件名为%N";
    QTest::newRow("order query") << SpreadsheetExport::OrderQueryResults << "由于用户取消,本次导出没有成功!"
                                 << "查询结果列表中没有信息!请先定义条件查询出结果再进行导出."
                                 << "导出文件成功!\n该文件保存在%F下,文件名为:%N";
    QTest::newRow("anomalies") << SpreadsheetExport::InspectionAnomalies << "由于用户取消,本次导出没有成功!"
                               << "所选的时间范围内没有任何检货异常信息记录,导出取消."
                               << "导出文件成功!\n该文件保存在%F下文件名为%N";
    QTest::newRow("equipment") << SpreadsheetExport::Equipment << "用户取消!" << "" << "导出成功!";
    QTest::newRow("expenses") << SpreadsheetExport::Expenses << "用户取消!" << "" << "导出成功!";
}

// Checks each button's message texts, including the success message built from a saved file's
// folder and name.
void TestSpreadsheetExport::messages()
{
    QFETCH(SpreadsheetExport, which);
    QFETCH(QString, cancelled);
    QFETCH(QString, nothing);
    QFETCH(QString, succeeded);
    testsupport::ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QCOMPARE(platform::exportCancelledMessage(which), cancelled);
    QCOMPARE(platform::exportNothingMessage(which), nothing);
    // The message names the folder the file went to, in the program's
    // folder or anywhere else.
    QTemporaryDir elsewhere;
    // One folder inside the program folder and one temporary folder elsewhere; both must appear in
    // the message as given.
    for (const QString &folder : {fx.path(QStringLiteral("导出电子表格/客户查询")), elsewhere.path()}) {
        const QString path = folder + QStringLiteral("/客户.xls");
        // The expected message is the data row's template with %F and %N replaced by the folder
        // and the file name.
        QCOMPARE(platform::exportSucceededMessage(which, path),
                 QString(succeeded).replace(QLatin1String("%F"), folder).replace(QLatin1String("%N"), QStringLiteral("客户.xls")));
    }
    // startSpreadsheetApplication must report success in this test environment.
    QVERIFY(platform::startSpreadsheetApplication());
    QCOMPARE(platform::spreadsheetNotInstalledMessage(),
             QStringLiteral("您的计算机没有安装EXCEL2000电子表格软件,请安装EXCEL后再使用此功能!"));
    // The failure message ends with the reason passed in.
    QVERIFY(platform::exportFailedMessage(QStringLiteral("无法写入")).endsWith(QStringLiteral("无法写入")));
}

QTEST_MAIN(TestSpreadsheetExport)
#include "tst_spreadsheetexport.moc"
