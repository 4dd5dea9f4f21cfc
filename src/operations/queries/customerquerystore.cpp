/*
 * Opens the table 客户信息 of ywzhxx.mdb through the program's QueryDb for two tasks. One is a keyword
 * search over one column that turns the last matching record into the page's texts. The other
 * exports the whole table into a workbook sheet. Both open the caller's connection and record-set
 * pair as a table and close it again before every return, so the pair is shut between calls.
 * customerQueryColumns() fixes the column order that customerTexts reads and that the page's edits
 * follow.
 */
#include "operations/queries/customerquerystore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/spreadsheetexport.h"
#include "platform/xlsworkbook.h"

namespace operations {

namespace {

const QString kDatabase = QStringLiteral("ywzhxx.mdb");
const QString kTable = QStringLiteral("客户信息");
// The sheet holds the first eleven fields of the table.
constexpr int kExportColumns = 11;

// The QueryDb pointer in program state is dereferenced without a check, so it must be set before
// either function runs.
appshell::DbAccess &queryDb()
{
    return *appshell::state().QueryDb;
}

// Reads the current record's columns in customerQueryColumns() order: the shipment count goes
// through integerToText, the last shipment date through dayOrMomentText, and every other column is
// read as stored text.
QStringList customerTexts(platform::RecordSet &records)
{
    QStringList texts;
    for (const QString &column : customerQueryColumns()) {
        if (column == QStringLiteral("累计发货次数"))
            texts << platform::integerToText(records.readInt(column));
        else if (column == QStringLiteral("最后发货日期"))
            texts << dayOrMomentText(records.readDateTime(column));
        else
            texts << records.readText(column);
    }
    return texts;
}

} // namespace

// Built once on the first call and shared afterwards; the page's m_fields and customerTexts both
// depend on this order.
const QStringList &customerQueryColumns()
{
    static const QStringList columns = {
        QStringLiteral("单位名称"), QStringLiteral("联系人"),       QStringLiteral("地址"),
        QStringLiteral("座机号"),   QStringLiteral("手机号"),       QStringLiteral("小灵通号"),
        QStringLiteral("主要货物种类"), QStringLiteral("发货目的地"), QStringLiteral("货物特点"),
        QStringLiteral("累计发货次数"), QStringLiteral("最后发货日期"),
    };
    return columns;
}

std::optional<QStringList> searchCustomers(platform::DbConnection &connection,
                                           platform::RecordSet &records,
                                           const QString &column, const QString &keyword)
{
    std::optional<QStringList> found;
    // A failed open still closes the pair, so nothing half-open is left for the next call, and
    // found is still empty, so the caller gets nothing.
    if (!queryDb().open(connection, records, kDatabase, QString(), 0, kTable, platform::OpenTable)) {
        queryDb().close(connection, records);
        return found;
    }
    // Every match replaces the earlier one: the last match in table order
    // is the one shown. Full-width digits and letters are the same as
    // their ASCII forms, in the keyword and in the stored text alike (a
    // phone typed "１３９０" finds 13913900099). A walk that broke off (the
    // record set has said why) found no last match.
    const QString wanted = platform::halfWidthText(keyword);
    // The callback always returns true, so every record is tested and only a read failure makes
    // walkRecords return false.
    const bool read = walkRecords(records, [&] {
        if (platform::halfWidthText(records.readText(column)).contains(wanted, Qt::CaseInsensitive))
            found = customerTexts(records);
        return true;
    });
    queryDb().close(connection, records);
    // A match found before a broken walk is dropped: two matches read and then a read error give
    // nullopt, not the second match.
    return read ? found : std::nullopt;
}

void exportCustomers(platform::DbConnection &connection, platform::RecordSet &records)
{
    using platform::SpreadsheetExport;
    const SpreadsheetExport which = SpreadsheetExport::Customers;

    if (!queryDb().open(connection, records, kDatabase, QString(), 0, kTable, platform::OpenTable)) {
        queryDb().close(connection, records);
        return;
    }
    // The file is chosen before the records are counted, so the save dialog appears even when the
    // table turns out to be empty.
    const QString path = platform::chooseExportFile(which);
    if (path.isEmpty()) {
        platform::showMessage(platform::exportCancelledMessage(which));
        queryDb().close(connection, records);
        return;
    }
    // An empty table gives its message before any spreadsheet application is started.
    if (records.recordCount() < 1) {
        platform::showMessage(platform::exportNothingMessage(which));
        queryDb().close(connection, records);
        return;
    }
    if (!platform::startSpreadsheetApplication()) {
        platform::showMessage(platform::spreadsheetNotInstalledMessage());
        queryDb().close(connection, records);
        return;
    }
    platform::XlsWorkbook book(path);
    const int sheet = book.addSheet(QStringLiteral("客户信息"));
    QString error;
    // The && lets the save run only after the sheet was filled; either failure leaves its text in
    // error for the failure message.
    const bool ok = platform::ExportRecordSetToSpreadsheet(book, sheet, records, kExportColumns, &error)
                    && book.save(path, &error);
    platform::showMessage(ok ? platform::exportSucceededMessage(which, path)
                             : platform::exportFailedMessage(error));
    // Closed after the message, on the success path as well as on the failure path.
    queryDb().close(connection, records);
}

} // namespace operations
