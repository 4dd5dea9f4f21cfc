#include "operations/fleet/fleetstore.h"

#include "appshell/dbaccess.h"
#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "platform/textrows.h"

#include <functional>

namespace operations::fleet {

namespace {

const QString kFleetFile = QStringLiteral("ddxx.mdb");

// Opens the table on the window's pair. The pair is closed by the caller
// (closing a pair that did not open is harmless).
Result openTable(appshell::FleetWindow &window, Opening opening, const QString &table)
{
    platform::DbConnection &connection = window.数据库连接_调度;
    platform::RecordSet &recordSet = window.记录集_调度;
    if (opening == Opening::FleetDb) {
        if (appshell::state().FleetDb->open(connection, recordSet, kFleetFile, QString(), 0, table,
                                            platform::OpenTable))
            return {};
        if (!connection.isConnected())
            return {Outcome::NotConnected, connection.lastError()};
        return {Outcome::NotOpened, recordSet.lastError()};
    }
    switch (appshell::DbAccess::openPair(connection, recordSet, kFleetFile, table, platform::OpenTable,
                                         appshell::OpenMessages::quiet())) {
    case appshell::OpenResult::NotConnected:
        return {Outcome::NotConnected, connection.lastError()};
    case appshell::OpenResult::NotOpened:
        return {Outcome::NotOpened, recordSet.lastError()};
    case appshell::OpenResult::Opened:
        break;
    }
    return {};
}

void closeTable(appshell::FleetWindow &window)
{
    closePair(window.数据库连接_调度, window.记录集_调度);
}

Record readRecord(platform::RecordSet &recordSet)
{
    Record record;
    const int count = recordSet.fieldCount();
    for (int column = 0; column < count; ++column)
        record.insert(recordSet.fieldName(column), recordSet.readText(column));
    return record;
}

void writeValues(platform::RecordSet &recordSet, const Values &values)
{
    for (const auto &[column, value] : values)
        recordSet.write(column, value);
}

QString errorOf(platform::RecordSet &recordSet)
{
    const QString error = recordSet.lastError();
    if (!error.isEmpty())
        return error;
    return recordSet.connection() ? recordSet.connection()->lastError() : QString();
}

// Writes the values into the current record and stores it.
Result writeCurrent(platform::RecordSet &recordSet, const Values &values)
{
    writeValues(recordSet, values);
    if (!recordSet.update())
        return {Outcome::NotWritten, errorOf(recordSet)};
    return {};
}

// Opens the table, lets work do its part on the record set when it opened,
// and closes the pair again whatever the outcome.
Result onTable(appshell::FleetWindow &window, Opening opening, const QString &table,
               const std::function<Result(platform::RecordSet &)> &work)
{
    Result result = openTable(window, opening, table);
    if (result.ok())
        result = work(window.记录集_调度);
    closeTable(window);
    return result;
}

// Narrows the table to the records whose column equals the value (whole
// text); when reach makes one of them current, reads it and what was read of it.
// NotFound otherwise. The filter is dropped again before the pair closes.
Result readMatching(appshell::FleetWindow &window, Opening opening, const QString &table,
                    const QString &column, const QString &value,
                    const std::function<bool(platform::RecordSet &)> &reach, Record *record,
                    appshell::ShownRecord *shown)
{
    return onTable(window, opening, table, [&](platform::RecordSet &recordSet) {
        Result result;
        // A filter that cannot be applied has said why: it found nothing.
        if (!recordSet.filter(column + QStringLiteral(" = ?"), {value})) {
            result = {Outcome::NotRead, errorOf(recordSet)};
        } else if (reach(recordSet)) {
            if (record)
                *record = readRecord(recordSet);
            if (shown)
                *shown = appshell::ShownRecord::read(recordSet);
        } else {
            result = {Outcome::NotFound, QString()};
        }
        // A set that could not be read is only closed: reading it again
        // unfiltered would tell its failure twice.
        if (result.outcome != Outcome::NotRead)
            recordSet.filter(QString());
        return result;
    });
}

// Narrows the table to the records that meet the criteria and visits each,
// in table order, current in turn. NotFound when there is none; Cancelled
// when progress, told (done, total) before each record, gives false. The
// filter is dropped again before the pair closes.
Result walkFiltered(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                    const QVariantList &values, const std::function<void(platform::RecordSet &)> &visit,
                    const std::function<bool(int, int)> &progress = {})
{
    return onTable(window, Opening::Direct, table, [&](platform::RecordSet &recordSet) {
        Result result;
        // A filter or walk that fails has said why; what it read is no
        // result.
        const bool filtered = recordSet.filter(criteria, values);
        int done = 0;
        const bool whole = filtered && walkRecords(recordSet, [&] {
            if (progress && !progress(done, recordSet.recordCount())) {
                result = {Outcome::Cancelled, QString()};
                return false;
            }
            ++done;
            visit(recordSet);
            return true;
        });
        if (!whole)
            result = {Outcome::NotRead, errorOf(recordSet)};
        else if (done == 0 && result.ok())
            result = {Outcome::NotFound, QString()};
        if (result.outcome != Outcome::NotRead)
            recordSet.filter(QString());
        return result;
    });
}

} // namespace

Result appendRecord(appshell::FleetWindow &window, const QString &table, const Values &values,
                    const QString &uniqueColumn, const std::function<bool()> &beforeCommit,
                    const TakenCheck &taken)
{
    return onTable(window, Opening::Direct, table, [&](platform::RecordSet &recordSet) -> Result {
        platform::DbConnection &connection = window.数据库连接_调度;
        // The unique value is looked for inside the transaction that
        // appends the record.
        const bool inTransaction = beforeCommit || !uniqueColumn.isEmpty() || taken;
        if (inTransaction) {
            // The table is read only once the transaction holds the write
            // lock: a read lock kept while waiting for it could hold up
            // another desk's write.
            recordSet.close();
            if (!appshell::beginWriting(connection))
                return {Outcome::NotWritten, connection.lastError()};
            if (!recordSet.open(table, platform::OpenTable)) {
                const Result failed{Outcome::NotOpened, errorOf(recordSet)};
                connection.rollback();
                return failed;
            }
        }
        if (!uniqueColumn.isEmpty()) {
            QString stored;
            for (const auto &[column, value] : values) {
                if (column == uniqueColumn)
                    stored = value.toString();
            }
            if (recordSet.first() && recordSet.find(uniqueColumn + QStringLiteral(" = ?"), {stored})) {
                connection.rollback();
                return {Outcome::Duplicate, QString()};
            }
        }
        if (taken) {
            bool failed = false;
            const bool isTaken = taken(connection, &failed);
            if (isTaken || failed) {
                connection.rollback();
                return {failed ? Outcome::NotWritten : Outcome::Duplicate,
                        failed ? connection.lastError() : QString()};
            }
        }
        Result result;
        if (!recordSet.append())
            result = {Outcome::NotAppended, errorOf(recordSet)};
        else
            result = writeCurrent(recordSet, values);
        if (!inTransaction)
            return result;
        // The record stays only when what has to go with it succeeded too.
        recordSet.close();
        if (result.ok() && beforeCommit && !beforeCommit())
            result = {Outcome::NotWritten, QString()};
        if (result.ok() && !connection.commit())
            result = {Outcome::NotWritten, connection.lastError()};
        if (!result.ok())
            connection.rollback();
        return result;
    });
}

Result updateRecord(appshell::FleetWindow &window, const QString &table, const appshell::ShownRecord &shown,
                    const Values &values)
{
    const appshell::TransactionWrite written = appshell::writeShownRecord(
        window.数据库连接_调度, window.记录集_调度, kFleetFile, table, platform::OpenTable, shown,
        [&](platform::RecordSet &recordSet) {
            return writeCurrent(recordSet, values).ok() ? appshell::WriteStep::Stored
                                                        : appshell::WriteStep::Failed;
        });
    switch (written.outcome) {
    case appshell::TransactionWrite::Written:
        return {};
    case appshell::TransactionWrite::NotConnected:
        return {Outcome::NotConnected, written.error};
    case appshell::TransactionWrite::NotOpened:
        return {Outcome::NotOpened, written.error};
    case appshell::TransactionWrite::Changed:
        return {Outcome::Changed, QString()};
    case appshell::TransactionWrite::Refused:
    case appshell::TransactionWrite::Failed:
        break;
    }
    return {Outcome::NotWritten, written.error};
}

Result findFirst(appshell::FleetWindow &window, Opening opening, const QString &table,
                 const QString &column, const QString &value, Record *record, appshell::ShownRecord *shown)
{
    return readMatching(window, opening, table, column, value,
                        [](platform::RecordSet &recordSet) {
                            return recordSet.recordCount() > 0 && recordSet.first();
                        },
                        record, shown);
}

Result listRecords(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                   const QVariantList &values, QList<Record> *records, QList<qint64> *positions)
{
    return walkFiltered(window, table, criteria, values, [&](platform::RecordSet &recordSet) {
        if (records)
            records->append(readRecord(recordSet));
        if (positions)
            positions->append(recordSet.position());
    });
}

Result listRows(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                const QVariantList &values, const QStringList &columns, platform::TextRows *rows,
                const std::function<bool(int, int)> &progress)
{
    rows->reset(int(columns.size()));
    QList<int> fields;
    const Result result = walkFiltered(
        window, table, criteria, values,
        [&](platform::RecordSet &recordSet) {
            if (fields.isEmpty()) {
                for (const QString &column : columns)
                    fields << recordSet.fieldIndex(column);
            }
            rows->beginRow(recordSet.position());
            for (int field : std::as_const(fields))
                rows->addCell(recordSet.readText(field));
        },
        progress);
    if (!result.ok())
        rows->reset(int(columns.size()));
    return result;
}

Result recordAt(appshell::FleetWindow &window, const QString &table, qint64 position,
                Record *record)
{
    return onTable(window, Opening::Direct, table, [&](platform::RecordSet &recordSet) -> Result {
        if (position <= 0 || !recordSet.gotoPosition(position))
            return {Outcome::NotFound, errorOf(recordSet)};
        if (record)
            *record = readRecord(recordSet);
        return {};
    });
}

Result recordAtOrdinal(appshell::FleetWindow &window, const QString &table,
                       const QString &column, const QString &value, int ordinal,
                       Record *record)
{
    return readMatching(window, Opening::Direct, table, column, value,
                        [ordinal](platform::RecordSet &recordSet) {
                            const int count = recordSet.recordCount();
                            return count > 0 && ordinal >= 1 && ordinal <= count
                                && recordSet.gotoOrdinal(ordinal);
                        },
                        record, nullptr);
}

bool report(const Result &result, const Messages &messages)
{
    QString text;
    switch (result.outcome) {
    case Outcome::Done:
        text = messages.done;
        break;
    case Outcome::NotConnected:
        text = messages.notConnected;
        break;
    case Outcome::NotOpened:
        text = messages.notOpened;
        break;
    case Outcome::NotAppended:
        text = messages.notAppended;
        break;
    case Outcome::Cancelled:
    case Outcome::NotRead:
        return false;
    default:
        break;
    }
    if (text.isEmpty() && !result.ok())
        text = messages.failed;
    const bool failed = result.outcome != Outcome::Done && result.outcome != Outcome::NotFound
        && result.outcome != Outcome::Duplicate && result.outcome != Outcome::Changed;
    if (!text.isEmpty() && failed && messages.withError)
        text += result.error;
    if (!text.isEmpty())
        platform::showMessage(text);
    return result.ok();
}

} // namespace operations::fleet
