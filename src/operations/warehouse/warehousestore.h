// Folder warehouse/: goods booked into and out of the warehouse, and the
// goods sent on from other cities (检货及仓库, 出库临时表, 外地货物).
#pragma once
// Database work of the warehouse pages (entry and exit): listing the
// inspections whose goods are not yet in or out, storing the ticks and counts
// of a listing, setting an order stage and booking goods out into
// 出库临时表.
//
// Every routine works on the connection / record-set pair it is given and
// closes both before it returns. Routines that change several rows do it in
// one transaction: either every row of the call is stored or none is.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace operations {

// Outcome of a listing of 检货及仓库.
enum class WarehouseListing {
    NoInspections,     // the table holds no record
    NothingAwaiting,   // no record waits for this stage
    Listed,            // at least one record was handed over
    NotRead,           // the records could not be read: DbAccess or the record set has said why
};

// Opens 检货及仓库 of main.mdb through the DbAccess (kind 2), narrows it to
// the rows whose stage column ("已入库" or "已出库") is "否" and calls take
// for each of them in table order, the record current. Closes through the
// DbAccess in every case. When the walk breaks off (NotRead), the records
// handed over are only a part of those waiting.
WarehouseListing listInspectionsAwaiting(appshell::DbAccess &access, platform::DbConnection &connection,
                                         platform::RecordSet &recordSet, const QString &stageColumn,
                                         const std::function<void(platform::RecordSet &)> &take);

// Changes to write into a listed row, while it still holds what the
// listing read of it.
struct RowChange {
    appshell::ShownRecord listed;
    QList<std::pair<QString, QVariant>> values;   // column name, value
};

// One row booked out: what 出库临时表 keeps of it.
struct OutgoingGoods {
    QString 业务单号;
    QString 货物名称;
    qint64 件数 = 0;
    qint64 截留件数 = 0;
    qint64 重量 = 0;
    qint64 体积 = 0;
};

enum class WarehouseSave {
    Stored,
    Changed,   // a listed row no longer holds what was listed: nothing stored
    Failed,    // nothing stored
};

// One save of a warehouse listing, in one transaction of main.mdb: the
// changes of 检货及仓库 (each written into its listed record, while that
// still holds what the listing read: goods booked in or out by another desk
// meanwhile refuse the save), "是" in the stage column of every 业务状态 row
// whose 业务单号 equals one of the order numbers (exact comparison; empty
// numbers are passed over) and the rows booked out, appended to 出库临时表
// (none for the entry). Either all of it is stored or nothing.
WarehouseSave storeWarehouseSave(platform::DbConnection &connection, platform::RecordSet &recordSet,
                        const QList<RowChange> &changes, const QString &stageColumn,
                        const QStringList &orderNumbers, const QList<OutgoingGoods> &outgoing);

} // namespace operations
