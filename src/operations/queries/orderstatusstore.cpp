/*
 * Reads one order's stage flags from 业务状态. It scans the table from its first record for an exact
 * match on 业务单号, then reads the nine stage columns of that record as ticks. The open goes through
 * QueryDb and is closed on every path; a failed open or a missing number gives no result.
 */
#include "operations/queries/orderstatusstore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"

namespace operations {

const QStringList &orderStageColumns()
{
    static const QStringList columns = {
        QStringLiteral("已受理"), QStringLiteral("已入库"), QStringLiteral("已出库"),
        QStringLiteral("已物流"), QStringLiteral("已中转"), QStringLiteral("已到港"),
        QStringLiteral("已派送"), QStringLiteral("已签收"), QStringLiteral("已结款"),
    };
    return columns;
}

std::optional<QList<bool>> readOrderStages(platform::DbConnection &connection,
                                           platform::RecordSet &records,
                                           const QString &orderNumber)
{
    appshell::DbAccess &db = *appshell::state().QueryDb;
    std::optional<QList<bool>> stages;
    if (!db.open(connection, records, QStringLiteral("main.mdb"), QString(), 0,
                 QStringLiteral("业务状态"), platform::OpenTable)) {
        db.close(connection, records);
        return stages;
    }
    // The whole field, every character counting: the first such row decides.
    const int count = records.recordCount();
    records.first();
    // The scan stops at the counted records or at end of file, whichever comes first, so a short
    // set ends the scan without a match.
    for (int r = 1; r <= count && !records.isEof(); ++r) {
        if (records.readText(QStringLiteral("业务单号")) == orderNumber) {
            QList<bool> ticks;
            for (const QString &column : orderStageColumns())
                ticks << (records.readText(column) == QStringLiteral("是"));
            stages = ticks;
            break;
        }
        records.next();
    }
    db.close(connection, records);
    return stages;
}

} // namespace operations
