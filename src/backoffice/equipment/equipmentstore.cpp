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
                              const std::function<void(platform::RecordSet &)> &read)
{
    switch (appshell::DbAccess::openPair(connection, recordSet, kFile, kTable, platform::OpenTable,
                                         appshell::OpenMessages::quiet())) {
    case appshell::OpenResult::NotConnected:
        connection.close();
        return EquipmentLookup::NotConnected;
    case appshell::OpenResult::NotOpened:
        closeDataTable(connection, recordSet);
        return EquipmentLookup::TableMissing;
    case appshell::OpenResult::Opened:
        break;
    }
    const bool found = readFirstMatch(recordSet, QStringLiteral("物品编号"), number, read);
    closeDataTable(connection, recordSet);
    return found ? EquipmentLookup::Found : EquipmentLookup::NotFound;
}

EquipmentExport exportEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                QString *chosenPath, QString *error)
{
    if (!appshell::DbAccess::connectPair(connection, recordSet, kFile, appshell::OpenMessages::quiet())) {
        connection.close();
        return EquipmentExport::NotConnected;
    }
    const QString path = platform::chooseExportFile(platform::SpreadsheetExport::Equipment);
    if (chosenPath)
        *chosenPath = path;
    if (path.isEmpty()) {
        connection.close();
        return EquipmentExport::Cancelled;
    }
    platform::startSpreadsheetApplication();
    platform::XlsWorkbook book(path);
    const int sheet = book.addSheet(QStringLiteral("电器设备"));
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
    if (!written || !book.save(path, &problem)) {
        if (error)
            *error = problem;
        return EquipmentExport::SaveFailed;
    }
    return EquipmentExport::Exported;
}

} // namespace backoffice
