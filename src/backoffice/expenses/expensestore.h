// Folder expenses/: the office expenses of rzhq.mdb, entered and exported
// to the back-office workbook.
#pragma once
// The office-expense tables of rzhq.mdb: appending one record from a form,
// and writing the records of a date range into the back-office workbook.
//
// Both work on the pair they are given (the main window's 数据库连接_主界面
// / 记录集_主界面).
#include "platform/recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

namespace platform {
class XlsWorkbook;
}

namespace backoffice {

// Column name and value, in the table's column order. Values are converted
// to the column's stored form (texts to whole numbers cut toward zero for
// integer columns, date-time texts to date-times; a text that names no
// date-time is stored as no date).
using ExpenseValues = QList<QPair<QString, QVariant>>;

// Connects to rzhq.mdb, appends one record to the table, writes the values
// and stores the record; closes the record set and the connection. True
// only when the record was stored.
bool appendExpenseRecord(platform::DbConnection &connection, platform::RecordSet &records,
                         const QString &table, const ExpenseValues &values);

// One table of the back-office export.
struct ExpenseExportTable {
    const char16_t *checkBox;        // objectName of its check box
    const char16_t *table;
    const char16_t *dateColumn;
    int sheet;                       // 1-5 in the workbook
    int columns;                     // the first N columns are exported
    const char16_t *statusBefore;    // status line before the table
    const char16_t *openFailed;      // message when the table cannot be opened
    const char16_t *progressText;    // followed by the column number and "列"
};

// The five tables in the order they are exported.
const std::array<ExpenseExportTable, 5> &expenseExportTables();
// The sheet names in workbook order.
QStringList expenseSheetNames();

// Adds the five named sheets to a new workbook.
bool prepareExpenseWorkbook(platform::XlsWorkbook &book);

// Progress of the export of one table: the bar's range, its position and
// the status line.
struct ExportProgress {
    std::function<void(int minimum, int maximum)> range;
    std::function<void(int position)> position;
    std::function<void(const QString &status)> status;
};

// Opens the table by name on the bound record set, keeps the rows whose
// date column lies between the two typed texts, both included (a last
// date without a time of day includes the whole day), and writes
// its first N field names into row 1 of its sheet and its records below,
// column by column (texts as text cells, numbers as number cells,
// date-times as their date-time text; empty values leave the cell empty).
// Clears the filter and closes the record set. False when the table
// cannot be opened.
bool exportExpenseTable(platform::RecordSet &records, platform::XlsWorkbook &book,
                        const ExpenseExportTable &table, const QString &from,
                        const QString &to, const ExportProgress &progress);

} // namespace backoffice
