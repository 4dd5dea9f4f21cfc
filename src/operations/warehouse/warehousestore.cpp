/*
 * Runs the database side of the warehouse pages on main.mdb. listInspectionsAwaiting opens 检货及仓库
 * through a DbAccess, narrows it to the rows still "否" in a stage column and hands each row to a
 * callback. storeWarehouseSave works through changeTables, which wraps one transaction. Within it,
 * it writes the listed inspection rows, then the order stage in 业务状态, then, when given, the rows
 * for 出库临时表. Each helper stops at its first failed write and returns false, and that rolls the
 * whole transaction back.
 */
#include "operations/warehouse/warehousestore.h"

#include "appshell/dbaccess.h"
#include "operations/recordforms.h"

#include <QSet>

namespace operations {

namespace {

const QString kMainDb = QStringLiteral("main.mdb");

// Connects the pair to a database file of data/, opens a table by name in a
// transaction and runs work on it. The transaction is committed when work
// succeeds and rolled back otherwise; the record set and the connection are
// closed in every case.
bool changeTables(platform::DbConnection &connection, platform::RecordSet &recordSet,
                  const QString &fileName, const std::function<bool(platform::RecordSet &)> &work)
{
    // Messages are quiet, so a failed connect shows only in the result. No transaction is begun
    // after a failed connect, and a failed begin makes ok false without running work.
    bool ok = appshell::DbAccess::connectPair(connection, recordSet, fileName,
                                              appshell::OpenMessages::quiet());
    bool inTransaction = false;
    if (ok) {
        inTransaction = appshell::beginWriting(connection);
        ok = inTransaction && work(recordSet);
    }
    // Rollback happens only inside a begun transaction. A failed commit rolls back too, so the
    // result is true only for a committed transaction.
    if (inTransaction) {
        if (ok)
            ok = connection.commit();
        if (!ok)
            connection.rollback();
    }
    closePair(connection, recordSet);
    return ok;
}

bool writeInspectionChanges(platform::RecordSet &rs, const QList<RowChange> &changes, bool *changed)
{
    for (const RowChange &change : changes) {
        // A listed row that can no longer be found sets *changed, which the caller turns into
        // Changed. Every other failure leaves it false and becomes Failed.
        if (!change.listed.find(rs)) {
            *changed = true;
            return false;
        }
        for (const auto &[column, value] : change.values) {
            // An unknown column ends the whole save before anything of this row is written.
            if (rs.fieldIndex(column) < 0)
                return false;
            rs.write(column, value);
        }
        if (!rs.update())
            return false;
    }
    return true;
}

bool writeOrderStage(platform::RecordSet &rs, const QString &stageColumn, const QStringList &orderNumbers)
{
    if (rs.fieldIndex(stageColumn) < 0)
        return false;
    QSet<QString> done;
    for (const QString &number : orderNumbers) {
        // Example: the numbers A, "", A, B filter the table twice, once for A and once for B.
        if (number.isEmpty() || done.contains(number))
            continue;
        done.insert(number);
        rs.filter(QStringLiteral("业务单号 = ?"), {number});
        bool stored = true;
        // Every matching row gets "是". The walk stops at the first failed update, and that failure
        // ends the call.
        walkRecords(rs, [&] {
            rs.write(stageColumn, QStringLiteral("是"));
            stored = rs.update();
            return stored;
        });
        if (!stored)
            return false;
    }
    // The filter is cleared only on success. On failure the caller closes the record set anyway.
    rs.filter(QString());
    return true;
}

bool writeOutgoingGoods(platform::RecordSet &rs, const QList<OutgoingGoods> &rows)
{
    for (const OutgoingGoods &row : rows) {
        if (!appendRecordValues(rs, {{QStringLiteral("业务单号"), row.业务单号},
                                     {QStringLiteral("货物名称"), row.货物名称},
                                     {QStringLiteral("件数"), row.件数},
                                     {QStringLiteral("截留件数"), row.截留件数},
                                     {QStringLiteral("重量"), row.重量},
                                     {QStringLiteral("体积"), row.体积}}))
            return false;
    }
    return true;
}

} // namespace

WarehouseListing listInspectionsAwaiting(appshell::DbAccess &access, platform::DbConnection &connection,
                                         platform::RecordSet &recordSet, const QString &stageColumn,
                                         const std::function<void(platform::RecordSet &)> &take)
{
    // A failed open, count, filter or walk has shown its message: it lists
    // nothing, and is no empty table.
    const bool opened = access.open(connection, recordSet, kMainDb, QString(), 0,
                                    QStringLiteral("检货及仓库"), platform::OpenTable);
    // The count is taken only after a successful open. A record-set error raised by it counts as
    // NotRead, not as an empty table.
    const int all = opened ? recordSet.recordCount() : 0;
    WarehouseListing listing = WarehouseListing::Listed;
    if (!opened || !recordSet.lastError().isEmpty()) {
        listing = WarehouseListing::NotRead;
    } else if (all <= 0) {
        listing = WarehouseListing::NoInspections;
    } else if (!recordSet.filter(stageColumn + QStringLiteral(" = ?"), {QStringLiteral("否")})) {
        listing = WarehouseListing::NotRead;
    } else {
        int handed = 0;
        // The callback always returns true, so the walk breaks off only on a read error, and
        // handed counts the rows passed to take.
        const bool whole = walkRecords(recordSet, [&] {
            take(recordSet);
            ++handed;
            return true;
        });
        if (!whole)
            listing = WarehouseListing::NotRead;
        else if (handed == 0)
            listing = WarehouseListing::NothingAwaiting;
        else
            recordSet.filter(QString());
    }
    access.close(connection, recordSet);
    return listing;
}

WarehouseSave storeWarehouseSave(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                 const QList<RowChange> &changes, const QString &stageColumn,
                                 const QStringList &orderNumbers, const QList<OutgoingGoods> &outgoing)
{
    bool changed = false;
    const bool stored = changeTables(connection, recordSet, kMainDb, [&](platform::RecordSet &rs) {
        // The three tables are opened one after another on the same record set, each closed before
        // the next. A failure skips the later opens and writes.
        bool ok = rs.open(QStringLiteral("检货及仓库"), platform::OpenTable)
            && writeInspectionChanges(rs, changes, &changed);
        rs.close();
        ok = ok && rs.open(QStringLiteral("业务状态"), platform::OpenTable)
            && writeOrderStage(rs, stageColumn, orderNumbers);
        rs.close();
        // 出库临时表 is opened only when there are rows to book out; the entry passes none.
        if (ok && !outgoing.isEmpty()) {
            ok = rs.open(QStringLiteral("出库临时表"), platform::OpenTable) && writeOutgoingGoods(rs, outgoing);
            rs.close();
        }
        return ok;
    });
    if (stored)
        return WarehouseSave::Stored;
    // changed is set only by a listed row that could not be found, so a failed connect, commit or
    // write gives Failed.
    return changed ? WarehouseSave::Changed : WarehouseSave::Failed;
}

} // namespace operations
