/*
 * Reads and exports the 电器设备 table of rzhq.mdb on a pair the caller provides. findEquipment opens
 * the table through openDataTable, reads one match with readFirstMatch, then closes the pair.
 * exportEquipment connects first and asks for the file. It opens the table only after the workbook
 * exists, and closes the record set and connection before saving the workbook.
 */
#include "backoffice/equipment/equipmentstore.h"

#include "appshell/dbaccess.h"
#include "backoffice/backofficeforms.h"
#include "platform/spreadsheetexport.h"
#include "platform/xlsworkbook.h"

namespace backoffice {

namespace {

const QString kFile = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("电器设备");

} // namespace

EquipmentLookup findEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &number,
                              const std::function<void(platform::RecordSet &)> &read, QString *error)
{
    enum class Opening { Ok, NoConnection, NoTable };
    // openDataTable closes the connection itself on both failures, so these returns need no close
    // of their own.
    switch (openDataTable<Opening>(connection, recordSet, kFile, kTable, error)) {
    case Opening::NoConnection:
        return EquipmentLookup::NotConnected;
    case Opening::NoTable:
        return EquipmentLookup::TableMissing;
    case Opening::Ok:
        break;
    }
    // readFirstMatch lifts its filter before the pair is closed here. Its result maps through
    // lookupResult to Found, NotFound or ReadFailed.
    const MatchRead found = readFirstMatch(recordSet, QStringLiteral("物品编号"), number, read);
    closeDataTable(connection, recordSet);
    return lookupResult<EquipmentLookup>(found);
}

EquipmentExport exportEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                QString *chosenPath, QString *error)
{
    // Only the connection is made here. The table is opened later, once a file has been chosen.
    if (!appshell::DbAccess::connectPair(connection, recordSet, kFile, appshell::OpenMessages::quiet())) {
        connection.close();
        return EquipmentExport::NotConnected;
    }
    const QString path = platform::chooseExportFile(platform::SpreadsheetExport::Equipment);
    if (chosenPath)
        *chosenPath = path;
    // The chosen path is passed back even when it is empty. An empty path means the dialog was
    // cancelled.
    if (path.isEmpty()) {
        connection.close();
        return EquipmentExport::Cancelled;
    }
    platform::startSpreadsheetApplication();
    platform::XlsWorkbook book(path);
    const int sheet = book.addSheet(QStringLiteral("电器设备"));
    // The spreadsheet application and the workbook already exist here, so a missing table returns
    // with the workbook never saved.
    if (!recordSet.open(kTable, platform::OpenTable)) {
        recordSet.close();
        connection.close();
        return EquipmentExport::TableMissing;
    }
    QString problem;
    const bool written =
        platform::ExportRecordSetToSpreadsheet(book, sheet, recordSet, kEquipmentColumns, &problem);
    recordSet.close();
    connection.close();
    // The pair is closed before saving. A failed write skips book.save, and problem holds
    // whichever text failed; both failures give SaveFailed.
    if (!written || !book.save(path, &problem)) {
        if (error)
            *error = problem;
        return EquipmentExport::SaveFailed;
    }
    return EquipmentExport::Exported;
}

} // namespace backoffice
