/*
 * Appends office-expense records to rzhq.mdb and exports five expense tables into a five-sheet
 * workbook. expenseExportTables gives each table its sheet, column count, date column and
 * messages. prepareExpenseWorkbook must run first so those sheet numbers exist. exportExpenseTable
 * then fills one sheet per call, writing cells through writeCell by field type and reporting
 * through the ExportProgress callbacks.
 */
#include "backoffice/expenses/expensestore.h"

#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"
#include "platform/xlsworkbook.h"

namespace backoffice {

bool appendExpenseRecord(platform::DbConnection &connection, platform::RecordSet &records,
                         const QString &table, const ExpenseValues &values)
{
    return appendDataRecord(connection, records, QStringLiteral("rzhq.mdb"), table, values);
}

const std::array<ExpenseExportTable, 5> &expenseExportTables()
{
    // Listed in export order, which differs from sheet order: 房租水电通讯费 is exported third but goes
    // to sheet 4. Each sheet number is the position, counted from 1, of the same name in
    // expenseSheetNames.
    static const std::array<ExpenseExportTable, 5> tables = {{
        {u"选择_后勤支出_办公用品采购", u"办公用品采购", u"购入日期", 1, 8,
         u"将要导出办公用品采购信息...", u"打开用品采购表失败!",
         u"正在向EXCEL写出字段值,总计8列,当前是第"},
        {u"选择_后勤支出_办公用品分发", u"办公用品分发", u"领取日期", 2, 6,
         u"将要导出办公用品分发信息...", u"打开办公用品分发表失败!",
         u"正在向EXCEL写出字段值,总计6列,当前是第"},
        {u"选择_后勤支出_房租水电通讯费", u"房租水电通讯费", u"缴费时间", 4, 8,
         u"将要导出房租水电通讯费信息...", u"打开房租水电通讯费表失败!",
         u"正在向EXCEL写出字段值,总计8列,当前是第"},
        {u"选择_后勤支出_应酬招待费用", u"招待费", u"招待日期", 5, 10,
         u"将要导出应酬招待费用信息...", u"打开招待费表失败!",
         u"正在向EXCEL写出字段值,总计10列,当前是第"},
        {u"选择_后勤支出_食堂用料及饮用水", u"餐饮", u"购入日期", 3, 8,
         u"将要导出餐饮支出信息...", u"打开餐饮表失败!",
         u"正在向EXCEL写出字段值,总计8列,当前是第"},
    }};
    return tables;
}

QStringList expenseSheetNames()
{
    return {QStringLiteral("办公用品采购"), QStringLiteral("办公用品分发"), QStringLiteral("餐饮"),
            QStringLiteral("房租水电通讯费"), QStringLiteral("招待费")};
}

bool prepareExpenseWorkbook(platform::XlsWorkbook &book)
{
    bool ok = true;
    // addSheet is called before ok is tested, so one failed sheet does not stop the later ones
    // from being added; ok stays false once any addSheet returns 0 or less.
    for (const QString &name : expenseSheetNames())
        ok = book.addSheet(name) > 0 && ok;
    return ok;
}

namespace {

// Writes the current record's value of a column into a cell, by the
// column's type.
void writeCell(platform::XlsWorkbook &book, int sheet, int row, int column,
               platform::RecordSet &records, int field, int type)
{
    if (records.isNull(field))
        return;
    switch (type) {
    case platform::FieldSmallInt:
    case platform::FieldInteger:
        book.setNumber(sheet, row, column, double(records.readInt(field)));
        break;
    case platform::FieldDouble:
        book.setNumber(sheet, row, column, records.readDouble(field));
        break;
    case platform::FieldDateTime: {
        const QString text = platform::dateTimeToText(records.readDateTime(field));
        // When the date-time yields no text, the field's own text is written instead, so the value
        // still reaches the cell.
        book.setText(sheet, row, column, text.isEmpty() ? records.readText(field) : text);
        break;
    }
    case platform::FieldLogical:
        book.setLogical(sheet, row, column, records.readBool(field));
        break;
    default:
        book.setText(sheet, row, column, records.readText(field));
        break;
    }
}

} // namespace

bool exportExpenseTable(platform::RecordSet &records, platform::XlsWorkbook &book,
                        const ExpenseExportTable &table, const QString &from,
                        const QString &to, const ExportProgress &progress)
{
    const QString name = QString::fromUtf16(table.table);
    if (!records.open(name, platform::OpenTable))
        return false;
    const QString date = QString::fromUtf16(table.dateColumn);
    // Both bounds included; a last date without a time of day takes in the
    // whole of that day. A text that names no date-time matches no row.
    const QDateTime first = platform::textToDateTime(from);
    const QDateTime last = platform::textToDateTime(to);
    // Midnight stands for a date typed without a time. The upper bound then becomes an exclusive
    // limit at 00:00 of the next day, so a row at 23:30 on the last day is kept; any other time
    // keeps the inclusive <= bound.
    if (last.isValid() && last.time() == QTime(0, 0)) {
        records.filter(date + QStringLiteral(" >= ? and ") + date + QStringLiteral(" < ?"),
                       {QVariant(first), QVariant(last.addDays(1))});
    } else {
        records.filter(date + QStringLiteral(" >= ? and ") + date + QStringLiteral(" <= ?"),
                       {QVariant(first), QVariant(last)});
    }

    const int sheet = table.sheet;
    // Never more columns than the table has: an entry of 10 columns over a table of 7 fields
    // exports 7.
    const int n = std::min(table.columns, records.fieldCount());
    const int count = std::max(0, records.recordCount());
    progress.range(1, table.columns);
    progress.status(QString::fromUtf16(table.statusBefore));

    for (int c = 1; c <= n; ++c) {
        const QString fieldName = records.fieldName(c - 1);
        book.setText(sheet, QStringLiteral("%1%2").arg(platform::columnName(c)).arg(1), fieldName);
        progress.status(QStringLiteral("正在向EXCEL写出字段名:") + fieldName);
        progress.position(c);
    }

    const QString progressText = QString::fromUtf16(table.progressText);
    // Each column rewinds to the first record and walks down, putting record r in sheet row r + 1
    // below the header. The walk also stops at the end of the records if fewer are read than
    // counted.
    for (int c = 1; c <= n; ++c) {
        const int type = records.fieldType(c - 1);
        records.first();
        for (int r = 1; r <= count && !records.isEof(); ++r) {
            writeCell(book, sheet, r + 1, c, records, c - 1, type);
            records.next();
        }
        progress.status(progressText + QString::number(c) + QStringLiteral("列"));
        progress.position(c);
    }

    // The filter is cleared before closing so the record set is not left restricted for its next
    // use.
    records.filter(QString());
    records.close();
    return true;
}

} // namespace backoffice
