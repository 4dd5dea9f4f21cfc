// Workbooks are written with XlsWorkbook and read back with an independent
// reader (python3-xlrd), cell by cell.
#include "platform/xlsworkbook.h"
#include "documentreaders.h"
#include "tinydisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using platform::XlsWorkbook;

namespace {

// What a sheet should hold: cells keyed by (row, column) from 1; a QString
// is a text cell, a double a number cell, a bool a logical cell.
struct SheetModel {
    // The sheet name passed to addSheet and expected back from the reader.
    QString name;
    // Keyed by QPair(row, column) counted from 1; a position missing from the map must read back
    // as an empty cell.
    QMap<QPair<int, int>, QVariant> cells;
};
using WorkbookModel = QList<SheetModel>;

// Reads a workbook with xlrd; on failure the array is empty and *error says why.
QJsonArray readBack(const QString &path, QString *error)
{
    // The result, as compare reads it, is an array of sheet objects with "name" and "rows"; each
    // row is an array of cells, and each cell is [type, value].
    return testsupport::readWorkbookCells(path, error);
}

// QVERIFY2 inside this void helper returns only from the helper, so callers check
// QTest::currentTestFailed afterwards.
void fill(XlsWorkbook &book, const WorkbookModel &model)
{
    for (const SheetModel &s : model) {
        // addSheet returns the sheet's index counted from 1; 0 or less means refusal, with the
        // reason in lastError.
        const int index = book.addSheet(s.name);
        QVERIFY2(index > 0, qPrintable(book.lastError()));
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it) {
            const int row = it.key().first, column = it.key().second;
            const QVariant &v = it.value();
            bool ok = false;
            if (v.typeId() == QMetaType::QString)
                ok = book.setText(index, row, column, v.toString());
            else if (v.typeId() == QMetaType::Bool)
                ok = book.setLogical(index, row, column, v.toBool());
            else
                ok = book.setNumber(index, row, column, v.toDouble());
            QVERIFY2(ok, qPrintable(book.lastError()));
        }
    }
}

// Compares what xlrd read with the model, empty cells included.
void compare(const QJsonArray &sheets, const WorkbookModel &model)
{
    QCOMPARE(sheets.size(), model.size());
    for (int s = 0; s < model.size(); ++s) {
        const SheetModel &m = model.at(s);
        const QJsonObject sheet = sheets.at(s).toObject();
        QCOMPARE(sheet.value(QLatin1String("name")).toString(), m.name);
        // For the "Gaps" sheet the largest row is 40 and the largest column 26, so 40 rows of 26
        // cells are expected, almost all empty.
        int rows = 0, columns = 0;
        for (auto it = m.cells.cbegin(); it != m.cells.cend(); ++it) {
            rows = std::max(rows, it.key().first);
            columns = std::max(columns, it.key().second);
        }
        const QJsonArray got = sheet.value(QLatin1String("rows")).toArray();
        QCOMPARE(got.size(), rows);
        for (int r = 1; r <= rows; ++r) {
            const QJsonArray row = got.at(r - 1).toArray();
            QCOMPARE(row.size(), columns);
            for (int c = 1; c <= columns; ++c) {
                const QJsonArray cell = row.at(c - 1).toArray();
                // Type codes as compared here: 0 empty, 1 text, 2 number, 4 logical.
                const int type = cell.at(0).toInt();
                const QVariant want = m.cells.value({r, c});
                // Failure messages name the cell, e.g. "Gaps Z40".
                const QByteArray where = (m.name + u' ' + platform::cellAddress(r, c)).toUtf8();
                if (!want.isValid()) {
                    QVERIFY2(type == 0, where.constData());
                } else if (want.typeId() == QMetaType::QString) {
                    QVERIFY2(type == 1, where.constData());
                    QVERIFY2(cell.at(1).toString() == want.toString(), where.constData());
                } else if (want.typeId() == QMetaType::Bool) {
                    QVERIFY2(type == 4, where.constData());
                    // Logicals read back as 1 or 0.
                    QVERIFY2(cell.at(1).toInt() == (want.toBool() ? 1 : 0), where.constData());
                } else {
                    QVERIFY2(type == 2, where.constData());
                    // Numbers are compared with ==, so every written double must read back
                    // exactly.
                    QVERIFY2(cell.at(1).toDouble() == want.toDouble(), where.constData());
                }
            }
        }
    }
}

} // namespace

// Without this declaration QTest::addColumn and QFETCH cannot carry a WorkbookModel.
Q_DECLARE_METATYPE(WorkbookModel)

class TestXlsWorkbook : public QObject {
    Q_OBJECT

private slots:
    void columnName_data();
    void columnName();
    void parseCellAddress_data();
    void parseCellAddress();
    void roundTrip_data();
    void roundTrip();
    void laterWriteReplacesEarlier();
    void longTextCutWithMark_data();
    void longTextCutWithMark();
    void finishedRowsAreClosed();
    void cellRange_data();
    void cellRange();
    void unwritablePath_data();
    void unwritablePath();
    void saveReplacesExistingFile();
    void sheetNames_data();
    void sheetNames();
    void workbookWithoutSheetFails();
    void workingFilesLieBesideTheTarget_data();
    void workingFilesLieBesideTheTarget();
    void fullTargetDiskSaysSo();
};

// Column names are letters counted from A=1 without a zero digit. 256: 255 % 26 = 21 gives V, and
// 255 / 26 = 9, minus 1 gives 8, I, so IV. 703 gives AAA. Column 0 or a negative column gives an
// empty name.
void TestXlsWorkbook::columnName_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("2") << 2 << "B";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("55") << 55 << "BC";
    QTest::newRow("256") << 256 << "IV";
    QTest::newRow("702") << 702 << "ZZ";
    QTest::newRow("703") << 703 << "AAA";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-3") << -3 << "";
}

void TestXlsWorkbook::columnName()
{
    QFETCH(int, column);
    QFETCH(QString, name);
    // For a valid column, cellAddress appends the row to the name, up to the last row 65536.
    // parseCellAddress reverses it, e.g. "IV17" gives row 17, column 256.
    QCOMPARE(platform::columnName(column), name);
    if (column > 0) {
        QCOMPARE(platform::cellAddress(1, column), name + u'1');
        QCOMPARE(platform::cellAddress(65536, column), name + QStringLiteral("65536"));
        int r = 0, c = 0;
        QVERIFY(platform::parseCellAddress(name + QStringLiteral("17"), &r, &c));
        QCOMPARE(r, 17);
        QCOMPARE(c, column);
    } else {
        // An invalid column makes the whole address a null QString.
        QCOMPARE(platform::cellAddress(1, column), QString());
    }
}

// An address is letters then a row of at least 1, in either case, with blanks around allowed.
// "bc12" gives column 2*26 + 3 = 55 and row 12; a sign, a leading digit or a non-Latin letter is
// refused.
void TestXlsWorkbook::parseCellAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("A1") << "A1" << true << 1 << 1;
    QTest::newRow("lower case") << "bc12" << true << 12 << 55;
    QTest::newRow("blanks around") << " K2 " << true << 2 << 11;
    QTest::newRow("empty") << "" << false << 0 << 0;
    QTest::newRow("letters only") << "AB" << false << 0 << 0;
    QTest::newRow("digits only") << "12" << false << 0 << 0;
    QTest::newRow("row 0") << "A0" << false << 0 << 0;
    QTest::newRow("digits first") << "1A" << false << 0 << 0;
    QTest::newRow("sign") << "A-1" << false << 0 << 0;
    QTest::newRow("chinese") << "甲1" << false << 0 << 0;
}

void TestXlsWorkbook::parseCellAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    int r = 0, c = 0;
    // r and c are checked only for valid addresses; after a refusal their values are not tested.
    QCOMPARE(platform::parseCellAddress(address, &r, &c), valid);
    if (valid) {
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(r, row);
        QCOMPARE(c, column);
    }
}

void TestXlsWorkbook::roundTrip_data()
{
    QTest::addColumn<WorkbookModel>("model");

    {
        // Row 1 holds four headings and row 2 a full record, one cell with a line break. Row 3 has
        // only B3, so A3, C3 and D3 must read back empty.
        SheetModel s{QStringLiteral("客户信息"), {}};
        const QStringList heads = {QStringLiteral("客户编号"), QStringLiteral("客户名称"),
                                   QStringLiteral("联系电话"), QStringLiteral("地址")};
        for (int c = 0; c < heads.size(); ++c)
            s.cells[{1, c + 1}] = heads.at(c);
        s.cells[{2, 1}] = QStringLiteral("KH0001");
        s.cells[{2, 2}] = QStringLiteral("北京华运物流有限公司");
        s.cells[{2, 3}] = QStringLiteral("010-66881234");
        s.cells[{2, 4}] = QStringLiteral("北京市朝阳区（东三环）1号\n2层");
        s.cells[{3, 2}] = QStringLiteral("上海“快捷”货运 & Co.");
        QTest::newRow("Chinese texts") << WorkbookModel{s};
    }
    {
        WorkbookModel m;
        const QStringList names = {QStringLiteral("办公用品采购"), QStringLiteral("办公用品分发"),
                                   QStringLiteral("餐饮"), QStringLiteral("房租水电通讯费"),
                                   QStringLiteral("招待费")};
        for (int i = 0; i < names.size(); ++i) {
            SheetModel s{names.at(i), {}};
            // The sheet at index 2 has no cells, so compare expects zero rows for it. Every other
            // sheet i has a title in A1 and i*100 at row i+2, column i+1; for i = 4 that is 400 in
            // E6.
            if (i != 2) {   // the third sheet stays empty
                s.cells[{1, 1}] = names.at(i) + QStringLiteral("表");
                s.cells[{i + 2, i + 1}] = double(i * 100);
            }
            m.append(s);
        }
        QTest::newRow("five named sheets, one empty") << m;
    }
    {
        SheetModel s{QStringLiteral("数字"), {}};
        // Tiny, huge, negative and fractional values, all of which must survive the exact
        // comparison.
        const QList<double> values = {0.0, -1.5, 3.14159265358979, 123456789012.0, 1e-10,
                                      -987654.25, 65536.0, 1e300};
        for (int i = 0; i < values.size(); ++i)
            s.cells[{i + 1, 1}] = values.at(i);
        s.cells[{1, 2}] = true;
        s.cells[{2, 2}] = false;
        QTest::newRow("numbers and logicals") << WorkbookModel{s};
    }
    {
        SheetModel s{QStringLiteral("Gaps"), {}};
        s.cells[{1, 1}] = QStringLiteral("A1");
        s.cells[{1, 3}] = QStringLiteral("C1");
        s.cells[{5, 1}] = 5.0;
        // Z40 sets the extent to 40 rows by 26 columns, so most cells of this sheet must come back
        // as empty.
        s.cells[{40, 26}] = QStringLiteral("Z40");
        s.cells[{33, 2}] = QStringLiteral("B33");   // second block of rows
        QTest::newRow("empty cells between values") << WorkbookModel{s};
    }
    {
        SheetModel s{QStringLiteral("业务单查询结果"), {}};
        // Every column from A to BC has a heading. Odd columns have text in row 2, e.g. "值BC" at
        // column 55, and even columns have a number in row 3.
        for (int c = 1; c <= 55; ++c) {
            s.cells[{1, c}] = QStringLiteral("第%1列").arg(c);
            if (c % 2)
                s.cells[{2, c}] = QStringLiteral("值") + platform::columnName(c);
            else
                s.cells[{3, c}] = double(c);
        }
        QTest::newRow("55 columns A to BC") << WorkbookModel{s};
    }
    {
        SheetModel s{QStringLiteral("长文本"), {}};
        QString longText;
        // A text exactly MaxTextLength UTF-16 units long, the longest that must come back
        // unchanged.
        while (longText.size() < XlsWorkbook::MaxTextLength)
            longText += QStringLiteral("货物运输说明abc;");
        longText.truncate(XlsWorkbook::MaxTextLength);
        s.cells[{1, 1}] = longText;
        // Each character outside the BMP takes two UTF-16 units.
        s.cells[{2, 1}] = QStringLiteral("表情😀与𠀋字");   // characters outside the BMP
        s.cells[{3, 1}] = QStringLiteral("x");
        QTest::newRow("long texts") << WorkbookModel{s};
    }
    {
        // Enough distinct texts that the shared-string table runs through
        // many CONTINUE records; varied lengths of characters outside the
        // BMP put record boundaries at every kind of place.
        SheetModel s{QStringLiteral("许多文本"), {}};
        // Column B is "y" on odd rows, then r % 37 + 1 emoji, then the row number. Row 38 gives
        // two emoji and "38"; every tenth row adds r/4 in column C, e.g. 2.5 on row 10.
        for (int r = 1; r <= 10000; ++r) {
            s.cells[{r, 1}] = QStringLiteral("第%1行 客户名称").arg(r);
            QString t = (r % 2) ? QStringLiteral("y") : QString();
            for (int k = 0; k < r % 37 + 1; ++k)
                t += QStringLiteral("😀");
            s.cells[{r, 2}] = t + QString::number(r);
            if (r % 10 == 0)
                s.cells[{r, 3}] = double(r) / 4;
        }
        QTest::newRow("10000 rows of distinct texts") << WorkbookModel{s};
    }
}

void TestXlsWorkbook::roundTrip()
{
    QFETCH(WorkbookModel, model);
    // The constructor gets one path and save another, Chinese-named one in the same folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    fill(book, model);
    // fill's QVERIFY2 ends only fill, so a failed fill must stop the test here.
    if (QTest::currentTestFailed())
        return;
    const QString path = dir.filePath(QStringLiteral("导出.xls"));
    QString error;
    QVERIFY2(book.save(path, &error), qPrintable(error));
    // A successful save leaves the error string empty.
    QVERIFY(error.isEmpty());
    const QJsonArray sheets = readBack(path, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    compare(sheets, model);
}

// A later write to a cell replaces an earlier one of either kind, and addresses such as "A1" reach
// the same cell as row and column numbers.
void TestXlsWorkbook::laterWriteReplacesEarlier()
{
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    const int s = book.addSheet(QStringLiteral("表"));
    QVERIFY(book.setText(s, 1, 1, QStringLiteral("旧")));
    QVERIFY(book.setNumber(s, 1, 2, 1));
    QVERIFY(book.setText(s, 2, 1, QStringLiteral("删去")));
    QVERIFY(book.setText(s, QStringLiteral("A1"), QStringLiteral("新")));
    QVERIFY(book.setText(s, 1, 2, QStringLiteral("文本")));
    // A2 is emptied, so the saved sheet ends at row 1 and the model has no row 2.
    QVERIFY(book.setText(s, 2, 1, QString()));     // an empty text empties the cell
    QVERIFY(book.setNumber(s, QStringLiteral("C1"), 7));
    QCOMPARE(book.text(s, 1, 1), QStringLiteral("新"));
    // B1 was a number before it got text, so no number remains there.
    QVERIFY(!book.hasNumber(s, 1, 2));
    QCOMPARE(book.number(s, 1, 3), 7.0);
    QString error;
    const QString path = dir.filePath(QStringLiteral("a.xls"));
    QVERIFY2(book.save(path, &error), qPrintable(error));
    SheetModel m{QStringLiteral("表"), {}};
    m.cells[{1, 1}] = QStringLiteral("新");
    m.cells[{1, 2}] = QStringLiteral("文本");
    m.cells[{1, 3}] = 7.0;
    const QJsonArray sheets = readBack(path, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    compare(sheets, {m});
}

void TestXlsWorkbook::longTextCutWithMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QString exact;
    while (exact.size() < XlsWorkbook::MaxTextLength)
        exact += QStringLiteral("收货地址说明;");
    exact.truncate(XlsWorkbook::MaxTextLength);
    QTest::newRow("exactly a cell's length") << exact << false;
    // A single unit over the limit already forces a cut.
    QTest::newRow("one unit more") << exact + QStringLiteral("尾") << true;
    QTest::newRow("twice a cell's length") << exact + exact << true;
    // A surrogate pair where the cut falls is kept whole or dropped whole.
    const int at = XlsWorkbook::MaxTextLength - int(std::char_traits<char16_t>::length(XlsWorkbook::CutMark));
    QString pairs = exact.left(at - 1) + QStringLiteral("😀😀😀") + exact;
    QTest::newRow("surrogate pair at the cut") << pairs << true;
}

// A text longer than a cell holds ends, in the file, with the cut mark.
void TestXlsWorkbook::longTextCutWithMark()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    const int s = book.addSheet(QStringLiteral("长文本"));
    QVERIFY(book.setText(s, 1, 1, text));
    const QString path = dir.filePath(QStringLiteral("cut.xls"));
    QString error;
    QVERIFY2(book.save(path, &error), qPrintable(error));
    const QJsonArray sheets = readBack(path, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    // First sheet, first row, first cell, then index 1 of that cell, its text.
    const QString got = sheets.at(0).toObject().value(QLatin1String("rows")).toArray().at(0).toArray().at(0).toArray().at(1).toString();
    const QString mark = QString::fromUtf16(XlsWorkbook::CutMark);
    if (!cut) {
        QCOMPARE(got, text);
        return;
    }
    QVERIFY(got.size() <= XlsWorkbook::MaxTextLength);
    // The kept text may be one unit short of the limit, when a surrogate pair at the cut is
    // dropped whole.
    QVERIFY(got.size() >= XlsWorkbook::MaxTextLength - 1);
    QVERIFY(got.endsWith(mark));
    const QString kept = got.left(got.size() - mark.size());
    QVERIFY(text.startsWith(kept));
    // The kept part must be a non-empty prefix of the input that does not end in a split high
    // surrogate.
    QVERIFY(!kept.isEmpty() && !kept.back().isHighSurrogate());
}

// Rows handed to the workbook's files can no longer be written; the rows
// after them can, and the file holds both.
void TestXlsWorkbook::finishedRowsAreClosed()
{
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    const int s = book.addSheet(QStringLiteral("表"));
    QVERIFY(book.setText(s, 1, 1, QStringLiteral("标题")));
    QVERIFY(book.setNumber(s, 2, 2, 5));
    // finishRows(s, 3) closes rows 1 and 2; row 3 stays open.
    QVERIFY(book.finishRows(s, 3));
    // lastRow reports the highest row written so far, 2.
    QCOMPARE(book.lastRow(s), 2);
    QVERIFY(book.setText(s, 3, 1, QStringLiteral("第三行")));
    QString error;
    const QString path = dir.filePath(QStringLiteral("a.xls"));
    QVERIFY2(book.save(path, &error), qPrintable(error));
    SheetModel m{QStringLiteral("表"), {}};
    m.cells[{1, 1}] = QStringLiteral("标题");
    m.cells[{2, 2}] = 5.0;
    m.cells[{3, 1}] = QStringLiteral("第三行");
    const QJsonArray sheets = readBack(path, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    compare(sheets, {m});

    // After the save, writing into the closed row 2 is still refused, and the message names "第2行".
    QVERIFY(!book.setText(s, 2, 1, QStringLiteral("迟到")));
    QVERIFY(book.lastError().contains(QStringLiteral("第2行")));
    const QString second = dir.filePath(QStringLiteral("b.xls"));
    // A second save of the same workbook fails and leaves no file behind.
    QVERIFY(!book.save(second, &error));
    QVERIFY(!QFileInfo::exists(second));
}

// Rows run from 1 to 65536 and columns from 1 to 256; one past either end, or 0, is refused.
void TestXlsWorkbook::cellRange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("last row") << 65536 << 1 << true;
    QTest::newRow("last column") << 1 << 256 << true;
    QTest::newRow("row after the last") << 65537 << 1 << false;
    QTest::newRow("column after the last") << 1 << 257 << false;
    QTest::newRow("row 0") << 0 << 1 << false;
    QTest::newRow("column 0") << 1 << 0 << false;
}

void TestXlsWorkbook::cellRange()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    const int s = book.addSheet(QStringLiteral("表"));
    QVERIFY(book.setText(s, 1, 1, QStringLiteral("标题")));
    // A refused cell also makes the later save fail, so a refused write cannot be lost silently.
    QCOMPARE(book.setText(s, row, column, QStringLiteral("值")), accepted);
    const QString path = dir.filePath(QStringLiteral("range.xls"));
    QString error;
    QCOMPARE(book.save(path, &error), accepted);
    if (accepted) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        SheetModel m{QStringLiteral("表"), {}};
        m.cells[{1, 1}] = QStringLiteral("标题");
        m.cells[{row, column}] = QStringLiteral("值");
        const QJsonArray sheets = readBack(path, &error);
        QVERIFY2(!sheets.isEmpty(), qPrintable(error));
        compare(sheets, {m});
    } else {
        // Refused before anything is written, with a clear reason.
        QVERIFY(!QFileInfo::exists(path));
        // The reason names the row (行) or the column (列), matches lastError, and not even a hidden
        // file is left in the folder.
        QVERIFY(error.contains(row > 65536 || row < 1 ? QStringLiteral("行") : QStringLiteral("列")));
        QCOMPARE(error, book.lastError());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
}

// Targets that cannot be written: a missing folder, an existing folder, a path below a regular
// file, and an empty path.
void TestXlsWorkbook::unwritablePath_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << "没有的文件夹/a.xls";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("below a file") << "file.txt/a.xls";
    QTest::newRow("empty path") << "";
}

void TestXlsWorkbook::unwritablePath()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile f(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    // The folder listing taken here must be the same after the failed save, so no partial or
    // working file is left.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    const int s = book.addSheet(QStringLiteral("表"));
    book.setText(s, 1, 1, QStringLiteral("x"));
    QString error;
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
    QVERIFY(!book.save(path, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void TestXlsWorkbook::saveReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("同名.xls"));
    {
        XlsWorkbook first(path);
        // The inner scope destroys the first workbook before the second one is made on the same
        // path.
        first.setText(first.addSheet(QStringLiteral("一")), 1, 1, QStringLiteral("第一次"));
        QVERIFY(first.save(path));
    }
    XlsWorkbook second(path);
    second.setText(second.addSheet(QStringLiteral("二")), 1, 1, QStringLiteral("第二次"));
    QString error;
    QVERIFY2(second.save(path, &error), qPrintable(error));
    SheetModel m{QStringLiteral("二"), {}};
    m.cells[{1, 1}] = QStringLiteral("第二次");
    const QJsonArray sheets = readBack(path, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    compare(sheets, {m});
    // After replacing the file, only it remains in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Names are at most 31 characters, may not contain / [ ] : ?, may not start with an apostrophe,
// and may not match another sheet's name ignoring case.
void TestXlsWorkbook::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("Chinese") << "房租水电通讯费" << true;
    QTest::newRow("31 characters") << QString(31, u'表') << true;
    QTest::newRow("32 characters") << QString(32, u'表') << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("brackets") << "[x]" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("question mark") << "a?" << false;
    QTest::newRow("apostrophe first") << "'a" << false;
    QTest::newRow("taken, other case") << "SHEET1" << false;
    QTest::newRow("own name") << "Rename" << true;
}

void TestXlsWorkbook::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // An empty path is enough here, since this workbook is never saved.
    XlsWorkbook book{QString()};
    // addSheet without a name gives "Sheet1" at index 1.
    QCOMPARE(book.addSheet(), 1);
    QCOMPARE(book.sheetName(1), QStringLiteral("Sheet1"));
    QCOMPARE(book.addSheet(QStringLiteral("Rename")), 2);
    // "SHEET1" clashes with Sheet1 ignoring case, but "Rename" is sheet 2's own name and is
    // accepted.
    QCOMPARE(book.setSheetName(2, name), valid);
    QCOMPARE(book.sheetName(2), valid ? name : QStringLiteral("Rename"));
    if (!valid)
        QVERIFY(!book.lastError().isEmpty());
    // Whether valid or not, the name cannot be added again: a valid one now belongs to sheet 2,
    // and an invalid one is refused, so the count stays 2.
    const int added = book.addSheet(name);
    // A name valid for renaming sheet 2 is now taken by it.
    QCOMPARE(added, 0);
    QCOMPARE(book.sheetCount(), 2);
    // A sheet index that does not exist cannot be renamed.
    QVERIFY(!book.setSheetName(5, QStringLiteral("x")));
}

void TestXlsWorkbook::workbookWithoutSheetFails()
{
    QTemporaryDir dir;
    XlsWorkbook book(dir.filePath(QStringLiteral("book.xls")));
    QString error;
    const QString path = dir.filePath(QStringLiteral("空.xls"));
    // A workbook without sheets fails to save, gives a reason, and leaves no file; writing to
    // sheet 1 fails too.
    QVERIFY(!book.save(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!book.setText(1, 1, 1, QStringLiteral("x")));
}

namespace {

// Rows enough that the workbook spools them to its working files.
constexpr int kSpooledRows = 3000;

// Writes a text and a number on each of 3000 rows. Every 32 rows, finishRows(sheet, row + 1)
// closes all rows up to the current one, e.g. rows 1 to 32 at row 32. It returns false at the
// first refusal, so callers read lastError.
bool writeSpooledRows(XlsWorkbook &book)
{
    const int sheet = book.addSheet(QStringLiteral("表"));
    for (int row = 1; row <= kSpooledRows; ++row) {
        if (!book.setText(sheet, row, 1, QStringLiteral("第%1行的一段文字,每行不同").arg(row))
            || !book.setNumber(sheet, row, 2, row * 1.5))
            return false;
        if (row % 32 == 0 && !book.finishRows(sheet, row + 1))
            return false;
    }
    return true;
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so no leftover working file can escape the checks.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Two ways for the temporary folder to be unusable for working files.
void TestXlsWorkbook::workingFilesLieBesideTheTarget_data()
{
    QTest::addColumn<QString>("temporaryFolder");
    QTest::newRow("temporary folder that cannot be made") << QStringLiteral("unusable");
    QTest::newRow("full temporary disk") << QStringLiteral("full");
}

// The working files go beside the target, so a temporary folder that is
// full or unusable does not fail an export the target's disk has room
// for; no working file is left, whether the workbook is saved or dropped.
void TestXlsWorkbook::workingFilesLieBesideTheTarget()
{
    QFETCH(QString, temporaryFolder);
    QTemporaryDir dir;
    QString tmp;
    std::unique_ptr<testsupport::TinyDisk> disk;
    if (temporaryFolder == QLatin1String("full")) {
        // A 64 KiB disk is filled before use, so nothing more fits in the temporary folder.
        disk = std::make_unique<testsupport::TinyDisk>(64 * 1024);
        if (!disk->isMounted())
            QSKIP("no small disk can be mounted here");
        QVERIFY(disk->fill());
        tmp = disk->path();
    } else {
        QFile blocker(dir.filePath(QStringLiteral("a file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // tmp points below a regular file, where no folder can be made.
        tmp = blocker.fileName() + QStringLiteral("/tmp");
    }
    const QString target = dir.filePath(QStringLiteral("导出/大表.xls"));
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    // The before-listing is taken only for the small disk, whose contents must end unchanged.
    const QStringList tmpBefore = disk ? entries(tmp) : QStringList();
    {
        const testsupport::TemporaryFolderSwitch switched(tmp);
        {
            // Dropped without a save, as a cancelled export drops it.
            XlsWorkbook dropped(target);
            QVERIFY2(writeSpooledRows(dropped), qPrintable(dropped.lastError()));
        }
        // A workbook dropped without saving leaves the target's folder empty: no working file and
        // no target.
        QCOMPARE(entries(QFileInfo(target).absolutePath()), QStringList());
        XlsWorkbook book(target);
        QVERIFY2(writeSpooledRows(book), qPrintable(book.lastError()));
        QString error;
        QVERIFY2(book.save(target, &error), qPrintable(error));
    }
    // After the save, the target is the only entry in its folder.
    QCOMPARE(entries(QFileInfo(target).absolutePath()), QStringList{QStringLiteral("大表.xls")});
    if (disk)
        QCOMPARE(entries(tmp), tmpBefore);
    QString error;
    const QJsonArray sheets = readBack(target, &error);
    QVERIFY2(!sheets.isEmpty(), qPrintable(error));
    const QJsonArray rows = sheets.at(0).toObject().value(QLatin1String("rows")).toArray();
    // All 3000 rows are in the file, and the last one carries its own text.
    QCOMPARE(rows.size(), kSpooledRows);
    QCOMPARE(rows.at(kSpooledRows - 1).toArray().at(0).toArray().at(1).toString(),
             QStringLiteral("第%1行的一段文字,每行不同").arg(kSpooledRows));
}

// A target disk without room: the reason in Chinese, the old file as it was
// and nothing else left on that disk.
void TestXlsWorkbook::fullTargetDiskSaysSo()
{
    // The target itself sits on a 64 KiB disk that cannot hold the 3000 rows.
    testsupport::TinyDisk disk(64 * 1024);
    if (!disk.isMounted())
        QSKIP("no small disk can be mounted here");
    const QString target = disk.path() + QStringLiteral("/大表.xls");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old workbook");
    }
    XlsWorkbook book(target);
    QString error;
    // && skips save when writing the rows already failed, so the reason may be in lastError
    // instead of error.
    const bool written = writeSpooledRows(book) && book.save(target, &error);
    QVERIFY(!written);
    if (error.isEmpty())
        error = book.lastError();
    QVERIFY2(error.contains(QStringLiteral("磁盘空间不足")), qPrintable(error));
    // The message names the disk's path with native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(disk.path())), qPrintable(error));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The old file's bytes stay as they were, and it is the only entry on the disk.
    QCOMPARE(old.readAll(), QByteArray("old workbook"));
    QCOMPARE(entries(disk.path()), QStringList{QStringLiteral("大表.xls")});
}

// Runs the slots under a QCoreApplication, since no widget is used.
QTEST_GUILESS_MAIN(TestXlsWorkbook)
#include "tst_xlsworkbook.moc"
