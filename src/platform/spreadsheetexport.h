#pragma once
// Export into spreadsheet workbooks (.xls).
//
// The spreadsheet "application" of the export buttons is the built-in
// writer XlsWorkbook: starting it cannot fail, a new workbook is an
// XlsWorkbook with the sheets the caller adds, and only saving can fail (an
// unwritable path); XlsWorkbook::save() reports that.
//
// An export button runs: its save dialog (chooseExportFile), its data check,
// a new workbook with its named sheets, ExportRecordSetToSpreadsheet (or
// writeRowsToSheet for an on-screen list) per sheet, the save and its
// message. The dialog settings and messages of the five export buttons are
// kept here so that each window uses the same texts.
#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class TextRows;

class RecordSet;
class XlsWorkbook;

// Writes an open record set into a sheet of the workbook: the names of the
// first columnCount fields in row 1 (columns A, B, ...; all fields when
// columnCount is 0 or more than there are), then each record from the first
// in its own row from row 2. A value is written by its field's type: texts
// (202, 203) as text cells, numbers (2, 3, 5) as number cells, date-times (7)
// as their date-time text (2026年12月1日9时5分0秒), logicals (11) as logical
// cells; an empty (NULL) value leaves its cell empty. The record set ends
// after its last record.
//
// Fails, with nothing written into the sheet, when the set is not open, the
// sheet does not exist, or the heading row and the records need more rows
// than a sheet holds (65,536).
bool ExportRecordSetToSpreadsheet(XlsWorkbook &book, int sheet, RecordSet &records,
                                  int columnCount = 0, QString *error = nullptr);

// Writes headings into row 1 and rows of texts below them, every cell as the
// text given (empty texts leave cells empty). Same row limit as above.
bool writeRowsToSheet(XlsWorkbook &book, int sheet, const QStringList &headings,
                      const QList<QStringList> &rows, QString *error = nullptr);
// The same from a compact list. fieldTypes, when given, holds the record-set
// field type of each column: a cell of an integer or real column whose text
// is a number is written as a number cell. progress, when given, is told the
// rows written; when it gives false the writing stops and false is returned.
bool writeRowsToSheet(XlsWorkbook &book, int sheet, const QStringList &headings,
                      const TextRows &rows, QString *error = nullptr,
                      const QList<int> &fieldTypes = {},
                      const std::function<bool(int)> &progress = {});

// The export buttons.
enum class SpreadsheetExport {
    Customers,            // 客户信息查询: all customers
    OrderQueryResults,    // 业务单查询: the result list
    InspectionAnomalies,  // 检货异常情况处理
    Equipment,            // 电器设备
    Expenses,             // 后勤支出
};

// The save dialog of an export button: title, filter, default extension,
// the topic folder under <program folder>/导出电子表格 (or the nearest folder
// above it that exists) and the proposed file name, which carries the
// current date-time or date where the button proposes one.
FileDialogRequest exportSaveDialog(SpreadsheetExport which);
// Shows that dialog through dialogs(); the chosen path, empty when cancelled.
QString chooseExportFile(SpreadsheetExport which);

// Starts the spreadsheet application; the built-in writer is always there.
inline bool startSpreadsheetApplication() { return true; }

// Messages of the export buttons.
QString exportCancelledMessage(SpreadsheetExport which);
// Empty for the equipment and expense exports, which do not test for data.
QString exportNothingMessage(SpreadsheetExport which);
// The customer, order-query and anomaly messages name the folder the file
// was saved in and its name there; the equipment and expense exports say
// "导出成功!".
QString exportSucceededMessage(SpreadsheetExport which, const QString &path);
// Shown when the workbook cannot be saved; error is XlsWorkbook's text.
QString exportFailedMessage(const QString &error);
QString spreadsheetNotInstalledMessage();

// A filter in the "description|pattern|description|pattern" form as Qt's
// file dialogs take it ("description (pattern);;...").
QString qtFileFilter(const QString &pipeFilter);

} // namespace platform
