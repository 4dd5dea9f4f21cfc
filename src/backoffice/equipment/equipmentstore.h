// Folder equipment/: the electrical equipment register (电器设备) and its
// window.
#pragma once
// The electrical equipment register (电器设备 in rzhq.mdb) reached through
// EquipmentWindow's own pair, connected directly: one item by its number,
// and the whole table written into a new workbook.
#include "platform/recordset.h"

#include <QString>
#include <functional>

namespace backoffice {

// The columns of 电器设备 in their order; the export writes them as A to H.
inline constexpr int kEquipmentColumns = 8;

enum class EquipmentLookup {
    NotConnected,
    TableMissing,
    ReadFailed,   // the items could not be read (the record set has said why)
    NotFound,
    Found,
};

// Connects the pair to rzhq.mdb, opens 电器设备 and hands the first item
// whose 物品编号 equals the number (whole text) to read. The pair is closed
// on every path; *error gets the platform's text of a failed connection or
// opening.
EquipmentLookup findEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &number,
                              const std::function<void(platform::RecordSet &)> &read, QString *error);

enum class EquipmentExport { NotConnected, Cancelled, TableMissing, Exported, SaveFailed };

// The export: connects to rzhq.mdb, lets the user choose the file (the
// equipment export's save dialog), writes every item into the sheet
// "电器设备" of a new workbook (column names in row 1) and saves it to the
// chosen path. The pair is closed on every path; error gets the workbook's
// text when the save fails.
EquipmentExport exportEquipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                QString *chosenPath, QString *error);

} // namespace backoffice
