#include "backoffice/equipment/equipmentstore.h"

#include "backoffice/backofficeforms.h"
#include "platform/programfolder.h"
#include "platform/spreadsheetexport.h"
#include "platform/xlsworkbook.h"

namespace backoffice {

namespace {

const QString kTable = QStringLiteral("电器设备");

bool connectRegister(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    recordSet.bind(&connection);
    return connection.connect(platform::dataPath(QStringLiteral("rzhq.mdb")), QString());
}

} // namespace

EquipmentLookup findEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &number,
                              const std::function<void(platform::RecordSet &)> &read)
{
    if (!connectRegister(connection, recordSet)) {
        connection.close();
        return EquipmentLookup::NotConnected;
    }
    if (!recordSet.open(kTable, platform::OpenTable)) {
        recordSet.close();
        connection.close();
        return EquipmentLookup::TableMissing;
    }
    const bool found = readFirstMatch(recordSet, QStringLiteral("物品编号"), number, read);
    closeDataTable(connection, recordSet);
    return found ? EquipmentLookup::Found : EquipmentLookup::NotFound;
}

EquipmentExport exportEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                QString *chosenPath, QString *error)
{
    if (!connectRegister(connection, recordSet)) {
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
    platform::XlsWorkbook book;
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
