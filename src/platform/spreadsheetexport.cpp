/*
 * Writes record sets and text rows into a numbered sheet of an XlsWorkbook, with headings in row 1
 * and data from row 2, and builds each export kind's save dialog and messages. Every writer first
 * checks the sheet number and that the rows and columns fit. It then fills the cells and calls
 * finishRows at each kRowsPerBlock boundary. Failures put their text in the optional error string,
 * and success clears it. exportSaveDialog turns an export kind into a dialog request, which
 * chooseExportFile shows through dialogs().
 */
#include "platform/spreadsheetexport.h"

#include "platform/convert.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/textrows.h"
#include "platform/xlsworkbook.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace platform {

namespace {

// The error pointer is optional; a null one means the caller wants no text.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Rows written are handed to the workbook's files in blocks of this many,
// so an export holds only the rows it is writing.
constexpr int kRowsPerBlock = 32;

// Sheets are numbered from 1. The +1 counts the heading row, so with MaxRows M at most M-1 data
// rows fit, which is the limit the message reports. The check runs before anything is written.
bool checkRows(const XlsWorkbook &book, int sheet, qint64 dataRows, QString *error)
{
    if (sheet < 1 || sheet > book.sheetCount()) {
        setError(error, QStringLiteral("工作簿中没有第%1个工作表").arg(sheet));
        return false;
    }
    if (dataRows + 1 > XlsWorkbook::MaxRows) {
        setError(error, QStringLiteral("共有%1行要导出,超出了一个工作表最多能容纳的%2行"
                                       "(第1行是标题),没有导出任何内容")
                            .arg(dataRows)
                            .arg(XlsWorkbook::MaxRows - 1));
        return false;
    }
    return true;
}

// The nearest folder that exists, from path upwards.
QString existingFolder(const QString &path)
{
    // The path climbs one level at a time: for /a/b/c where only /a exists, it gives /a/b and then
    // /a. The loop stops when path() returns the same text, as at a root. An empty path is
    // returned unchanged.
    QString p = QDir::cleanPath(path);
    while (!p.isEmpty() && !QFileInfo(p).isDir()) {
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    return p;
}

} // namespace

bool ExportRecordSetToSpreadsheet(XlsWorkbook &book, int sheet, RecordSet &records,
                                  int columnCount, QString *error)
{
    if (!records.isOpen()) {
        setError(error, QStringLiteral("记录集没有打开"));
        return false;
    }
    const int fields = records.fieldCount();
    // A columnCount of zero or less, or above the field count, means all fields. With 10 fields, 3
    // exports the first 3, while 0 or 12 exports all 10.
    const int n = (columnCount <= 0 || columnCount > fields) ? fields : columnCount;
    if (n > XlsWorkbook::MaxColumns) {
        setError(error, QStringLiteral("共有%1列要导出,超出了一个工作表最多能容纳的%2列")
                            .arg(n)
                            .arg(XlsWorkbook::MaxColumns));
        return false;
    }
    // Rows are counted before anything past the headings is written, so an oversized set fails
    // without data rows.
    const int count = records.recordCount();
    if (!checkRows(book, sheet, count, error))
        return false;

    // Field types are read once per column rather than once per cell.
    std::vector<int> types(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        types[size_t(c)] = records.fieldType(c);
        book.setText(sheet, 1, c + 1, records.fieldName(c));
    }

    int row = 2;
    // The loop ends when first() or next() fails or the set reaches EOF. The sheet row advances
    // with each record.
    for (bool ok = records.first(); ok && !records.isEof(); ok = records.next(), ++row) {
        if (row > XlsWorkbook::MaxRows) {
            // The set grew after it was counted.
            setError(error, QStringLiteral("要导出的行数超出了一个工作表最多能容纳的%1行")
                                .arg(XlsWorkbook::MaxRows - 1));
            return false;
        }
        for (int c = 0; c < n; ++c) {
            // Null fields leave the cell empty rather than writing 0 or empty text.
            if (records.isNull(c))
                continue;
            const int column = c + 1;
            switch (types[size_t(c)]) {
            case FieldSmallInt:
            case FieldInteger:
                book.setNumber(sheet, row, column, double(records.readInt(c)));
                break;
            case FieldDouble:
                book.setNumber(sheet, row, column, records.readDouble(c));
                break;
            case FieldDateTime: {
                // A date-time that dateTimeToText renders as empty is written from the field's
                // stored text instead.
                const QString text = dateTimeToText(records.readDateTime(c));
                book.setText(sheet, row, column, text.isEmpty() ? records.readText(c) : text);
                break;
            }
            case FieldLogical:
                book.setLogical(sheet, row, column, records.readBool(c));
                break;
            default:
                book.setText(sheet, row, column, records.readText(c));
                break;
            }
        }
        // The check fires after sheet rows 32, 64 and so on, passing the next row to be written,
        // 33 after row 32. A finishRows failure ends the export with the workbook's error.
        if (row % kRowsPerBlock == 0 && !book.finishRows(sheet, row + 1)) {
            setError(error, book.lastError());
            return false;
        }
    }
    // The error is cleared on success so that no earlier text is left in it.
    if (error)
        error->clear();
    return true;
}

namespace {

// Checks that the rows and columns fit a sheet, then writes the headings
// into row 1.
bool startRowsSheet(XlsWorkbook &book, int sheet, const QStringList &headings, qint64 rowCount,
                    int width, QString *error)
{
    if (!checkRows(book, sheet, rowCount, error))
        return false;
    if (width > XlsWorkbook::MaxColumns) {
        setError(error, QStringLiteral("共有%1列要导出,超出了一个工作表最多能容纳的%2列")
                            .arg(width)
                            .arg(XlsWorkbook::MaxColumns));
        return false;
    }
    // Headings are written only after both checks pass, so a refused export leaves row 1
    // untouched.
    for (int c = 0; c < headings.size(); ++c)
        book.setText(sheet, 1, c + 1, headings.at(c));
    return true;
}

} // namespace

bool writeRowsToSheet(XlsWorkbook &book, int sheet, const QStringList &headings,
                      const QList<QStringList> &rows, QString *error)
{
    // The width is the widest of the headings and every row, so a row longer than the headings is
    // still checked against MaxColumns. Shorter rows leave their missing cells blank.
    int width = int(headings.size());
    for (const QStringList &r : rows)
        width = std::max(width, int(r.size()));
    if (!startRowsSheet(book, sheet, headings, rows.size(), width, error))
        return false;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            book.setText(sheet, r + 2, c + 1, cells.at(c));
        // r + 2 is the sheet row, so blocks end on the same rows as in the record set export.
        if ((r + 2) % kRowsPerBlock == 0 && !book.finishRows(sheet, r + 3)) {
            setError(error, book.lastError());
            return false;
        }
    }
    if (error)
        error->clear();
    return true;
}

bool writeRowsToSheet(XlsWorkbook &book, int sheet, const QStringList &headings,
                      const TextRows &rows, QString *error, const QList<int> &fieldTypes,
                      const std::function<bool(int)> &progress)
{
    const int width = std::max(int(headings.size()), rows.columnCount());
    if (!startRowsSheet(book, sheet, headings, rows.rowCount(), width, error))
        return false;
    // Only columns that have a field type of SmallInt, Integer or Double are tried as numbers.
    // Columns beyond fieldTypes stay text.
    std::vector<bool> numeric(size_t(rows.columnCount()), false);
    for (int c = 0; c < rows.columnCount() && c < fieldTypes.size(); ++c) {
        const int type = fieldTypes.at(c);
        numeric[size_t(c)] = type == FieldSmallInt || type == FieldInteger || type == FieldDouble;
    }
    QString text;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // progress receives the row index before that row is written, and returning false cancels
        // the export.
        if (progress && !progress(r)) {
            setError(error, QStringLiteral("导出已取消"));
            return false;
        }
        for (int c = 0; c < rows.columnCount(); ++c) {
            // Empty cells are skipped by their UTF-8 bytes, before any QString is built. text is
            // reused to avoid allocating per cell.
            if (rows.cellUtf8(r, c).isEmpty())
                continue;
            text = rows.cell(r, c);
            if (numeric[size_t(c)]) {
                bool ok = false;
                const double value = text.toDouble(&ok);
                if (ok) {
                    book.setNumber(sheet, r + 2, c + 1, value);
                    continue;
                }
            }
            book.setText(sheet, r + 2, c + 1, text);
        }
        if ((r + 2) % kRowsPerBlock == 0 && !book.finishRows(sheet, r + 3)) {
            setError(error, book.lastError());
            return false;
        }
    }
    if (error)
        error->clear();
    return true;
}

QString qtFileFilter(const QString &pipeFilter)
{
    // Parts are taken in pairs: description, then patterns. An unpaired last part is dropped, and
    // ";" between patterns becomes a space. "EXCEL电子表格文件|*.xls|所有文件|*.*" becomes "EXCEL电子表格文件
    // (*.xls);;所有文件 (*.*)".
    const QStringList parts = pipeFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(u';', u' ');
        // A description that already carries its patterns, as in "EXCEL电子表格文件(*.xls)", is kept
        // unchanged.
        if (description.endsWith(u')') && description.contains(u'('))
            filters.append(description);
        else
            filters.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

FileDialogRequest exportSaveDialog(SpreadsheetExport which)
{
    FileDialogRequest r;
    // Each kind opens in its own subfolder under the program's 导出电子表格 folder. Customers get no
    // proposed name, and the Equipment name has no extension, so it relies on defaultSuffix.
    const QString topRoot = programPath(QStringLiteral("导出电子表格"));
    QString folder;
    switch (which) {
    case SpreadsheetExport::Customers:
        r.title = QStringLiteral("保存Excel文件");
        folder = topRoot + QStringLiteral("/客户查询");
        r.filter = qtFileFilter(QStringLiteral("Excel文件|*.xls"));
        r.defaultSuffix = QStringLiteral("xls");
        break;
    case SpreadsheetExport::OrderQueryResults:
        r.title = QStringLiteral("保存Excel文件");
        folder = topRoot + QStringLiteral("/业务单查询");
        r.proposedName = QStringLiteral("业务单查询结果") + dateTimeToText(now()) + QStringLiteral(".xls");
        r.filter = qtFileFilter(QStringLiteral("Excel文件|*.xls"));
        r.defaultSuffix = QStringLiteral("xls");
        break;
    case SpreadsheetExport::InspectionAnomalies:
        r.title = QStringLiteral("保存Excel文件");
        folder = topRoot + QStringLiteral("/检货异常情况");
        r.proposedName = QStringLiteral("检货异常信息") + dateTimeToText(now()) + QStringLiteral(".xls");
        r.filter = qtFileFilter(QStringLiteral("EXCEL电子表格文件(*.xls)|*.xls"));
        // A name typed without an extension still makes a workbook file.
        r.defaultSuffix = QStringLiteral("xls");
        break;
    case SpreadsheetExport::Equipment:
        r.title = QStringLiteral("请选择保存EXCEL文件的位置");
        folder = topRoot + QStringLiteral("/后勤开支");
        r.proposedName = QStringLiteral("电器设备") + dateTimeToText(now());
        r.filter = qtFileFilter(QStringLiteral("EXCEL电子表格文件|*.xls|所有文件|*.*"));
        r.defaultSuffix = QStringLiteral("xls");
        break;
    case SpreadsheetExport::Expenses:
        r.title = QStringLiteral("请选择保存EXCEL文件的位置");
        folder = topRoot + QStringLiteral("/后勤开支");
        r.proposedName = dateToText(today());
        r.filter = qtFileFilter(QStringLiteral("EXCEL电子表格文件|*.xls"));
        r.defaultSuffix = QStringLiteral("xls");
        break;
    }
    // The dialog opens in the nearest folder that exists, so an export whose subfolder has not
    // been made yet still starts close by.
    r.initialFolder = existingFolder(folder);
    return r;
}

QString chooseExportFile(SpreadsheetExport which)
{
    return dialogs().saveFile(exportSaveDialog(which));
}

QString exportCancelledMessage(SpreadsheetExport which)
{
    // Equipment and Expenses get the short text; every other kind gets the longer one.
    switch (which) {
    case SpreadsheetExport::Equipment:
    case SpreadsheetExport::Expenses:
        return QStringLiteral("用户取消!");
    default:
        return QStringLiteral("由于用户取消,本次导出没有成功!");
    }
}

QString exportNothingMessage(SpreadsheetExport which)
{
    switch (which) {
    case SpreadsheetExport::Customers:
        return QStringLiteral("客户信息库中现在还没有客户记录!导出取消.\n"
                              "请先在受理菜单中选择客户信息项进行客户信息录入.");
    case SpreadsheetExport::OrderQueryResults:
        return QStringLiteral("查询结果列表中没有信息!请先定义条件查询出结果再进行导出.");
    case SpreadsheetExport::InspectionAnomalies:
        return QStringLiteral("所选的时间范围内没有任何检货异常信息记录,导出取消.");
    case SpreadsheetExport::Equipment:
    case SpreadsheetExport::Expenses:
        break;
    }
    // Equipment and Expenses have no such message and get an empty text.
    return QString();
}

QString exportSucceededMessage(SpreadsheetExport which, const QString &path)
{
    // The folder the file really went to, wherever the user saved it, and
    // the file's name in it.
    const QFileInfo file(path);
    // Native separators show the folder as the platform writes paths. Customers and
    // InspectionAnomalies share one text, OrderQueryResults adds punctuation, and the other kinds
    // get the plain text.
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (which) {
    case SpreadsheetExport::Customers:
    case SpreadsheetExport::InspectionAnomalies:
        return QStringLiteral("导出文件成功!\n该文件保存在") + folder + QStringLiteral("下文件名为") + file.fileName();
    case SpreadsheetExport::OrderQueryResults:
        return QStringLiteral("导出文件成功!\n该文件保存在") + folder + QStringLiteral("下,文件名为:")
               + file.fileName();
    case SpreadsheetExport::Equipment:
    case SpreadsheetExport::Expenses:
        break;
    }
    return QStringLiteral("导出成功!");
}

QString exportFailedMessage(const QString &error)
{
    // The failure text goes on its own line under the fixed heading.
    return QStringLiteral("导出文件失败!\n") + error;
}

QString spreadsheetNotInstalledMessage()
{
    return QStringLiteral("您的计算机没有安装EXCEL2000电子表格软件,请安装EXCEL后再使用此功能!");
}

} // namespace platform
