/*
 * Each exported function opens one table on the fleet window's shared connection and record set
 * (数据库连接_调度 / 记录集_调度). It then does one find, list, read, append or update, and closes the pair
 * before it returns, so no call leaves the pair open for the next one. openTable reaches ddxx.mdb
 * either through the program's FleetDb access or by connecting directly to the file's data path.
 * updateRecord always takes the FleetDb route, findFirst lets its caller choose, and the rest
 * connect directly. Rows come back as field-name-to-text records, and the positions reported for
 * them let a caller return to a row later with updateRecord or recordAt.
 */
#include "operations/fleetstore.h"

#include "appshell/fleetwindow.h"
#include "appshell/programstate.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"

#include <QComboBox>

namespace operations::fleet {

namespace {

// The FleetDb route is given this bare name, while the direct route passes it through
// platform::dataPath.
const QString kFleetFile = QStringLiteral("ddxx.mdb");

// Opens the table on the window's pair. The pair is closed by the caller
// (closing a pair that did not open is harmless).
Result openTable(appshell::FleetWindow &window, Opening opening, const QString &table)
{
    platform::DbConnection &connection = window.数据库连接_调度;
    platform::RecordSet &recordSet = window.记录集_调度;
    // When the FleetDb open fails, the connection state picks the outcome: no connection reports
    // the connection's error, and otherwise the table itself failed, so the record set's error is
    // reported.
    if (opening == Opening::FleetDb) {
        if (appshell::state().FleetDb->open(connection, recordSet, kFleetFile, QString(), 0, table,
                                            platform::OpenTable))
            return {};
        if (!connection.isConnected())
            return {Outcome::NotConnected, connection.lastError()};
        return {Outcome::NotOpened, recordSet.lastError()};
    }
    // The record set is bound before the connection is made, and errorOf later falls back on this
    // bound connection's error.
    recordSet.bind(&connection);
    if (!connection.connect(platform::dataPath(kFleetFile), QString()))
        return {Outcome::NotConnected, connection.lastError()};
    if (!recordSet.open(table, platform::OpenTable))
        return {Outcome::NotOpened, recordSet.lastError()};
    return {};
}

// The record set is closed before the connection it is bound to. Both are closed even after a
// failed open.
void closeTable(appshell::FleetWindow &window)
{
    window.记录集_调度.close();
    window.数据库连接_调度.close();
}

// Every field of the current row is read as text and stored under its field name.
Record readRecord(platform::RecordSet &recordSet)
{
    Record record;
    const int count = recordSet.fieldCount();
    for (int column = 0; column < count; ++column)
        record.insert(recordSet.fieldName(column), recordSet.readText(column));
    return record;
}

// Columns are written in the order of values. The row is saved only by the caller's later update.
void writeValues(platform::RecordSet &recordSet, const Values &values)
{
    for (const auto &[column, value] : values)
        recordSet.write(column, value);
}

// The record set's own error comes first, and the bound connection's error is the fallback. With
// no connection bound, the text is empty.
QString errorOf(platform::RecordSet &recordSet)
{
    const QString error = recordSet.lastError();
    if (!error.isEmpty())
        return error;
    return recordSet.connection() ? recordSet.connection()->lastError() : QString();
}

} // namespace

// The value checked is the last one in values under uniqueColumn. If values has no such column,
// the empty text is searched for. A match gives Duplicate with no error text, and nothing is
// appended.
Result appendRecord(appshell::FleetWindow &window, const QString &table, const Values &values,
                    const QString &uniqueColumn)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, Opening::Direct, table);
    if (result.ok() && !uniqueColumn.isEmpty()) {
        QString stored;
        for (const auto &[column, value] : values) {
            if (column == uniqueColumn)
                stored = value.toString();
        }
        // The search starts from the first row. When first() fails, as on an empty table, the
        // check is skipped and the append goes ahead.
        if (recordSet.first() && recordSet.find(uniqueColumn + QStringLiteral(" = ?"), {stored}))
            result = {Outcome::Duplicate, QString()};
    }
    // Each step runs only while result is still ok, so the first failure is the one returned, and
    // the table is closed on every path.
    if (result.ok() && !recordSet.append())
        result = {Outcome::NotAppended, errorOf(recordSet)};
    if (result.ok()) {
        writeValues(recordSet, values);
        if (!recordSet.update())
            result = {Outcome::NotWritten, errorOf(recordSet)};
    }
    closeTable(window);
    return result;
}

// position is a value that findFirst, listRecords or recordAt reported earlier for the same table.
Result updateRecord(appshell::FleetWindow &window, const QString &table, qint64 position,
                    const Values &values)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, Opening::FleetDb, table);
    // A position of zero or below is NotFound without moving the cursor.
    if (result.ok() && (position <= 0 || !recordSet.gotoPosition(position)))
        result = {Outcome::NotFound, errorOf(recordSet)};
    if (result.ok()) {
        writeValues(recordSet, values);
        if (!recordSet.update())
            result = {Outcome::NotWritten, errorOf(recordSet)};
    }
    closeTable(window);
    return result;
}

// The filter matches column = value exactly. record and position may each be null, and a null one
// is simply not filled.
Result findFirst(appshell::FleetWindow &window, Opening opening, const QString &table,
                 const QString &column, const QString &value, Record *record, qint64 *position)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, opening, table);
    if (result.ok()) {
        recordSet.filter(column + QStringLiteral(" = ?"), {value});
        // A match returns only the first matching row. Zero matches gives NotFound with empty
        // error text.
        if (recordSet.recordCount() > 0 && recordSet.first()) {
            if (record)
                *record = readRecord(recordSet);
            if (position)
                *position = recordSet.position();
        } else {
            result = {Outcome::NotFound, QString()};
        }
        // The filter is cleared before the table is closed, on both the found and the not-found
        // path.
        recordSet.filter(QString());
    }
    closeTable(window);
    return result;
}

// criteria is a filter expression whose "?" marks are bound from values in order. Rows are
// appended to records and positions without clearing them, and when both lists are given their
// entries line up index by index.
Result listRecords(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                   const QVariantList &values, QList<Record> *records, QList<qint64> *positions)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, Opening::Direct, table);
    if (result.ok()) {
        recordSet.filter(criteria, values);
        const int count = recordSet.recordCount();
        if (count <= 0) {
            result = {Outcome::NotFound, QString()};
        } else {
            recordSet.first();
            // The loop is bounded by the reported count and also stops at end of file, whichever
            // comes first.
            for (int i = 0; i < count && !recordSet.isEof(); ++i) {
                if (records)
                    records->append(readRecord(recordSet));
                if (positions)
                    positions->append(recordSet.position());
                recordSet.next();
            }
        }
        recordSet.filter(QString());
    }
    closeTable(window);
    return result;
}

Result recordAt(appshell::FleetWindow &window, const QString &table, qint64 position,
                Record *record)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, Opening::Direct, table);
    if (result.ok()) {
        if (position > 0 && recordSet.gotoPosition(position)) {
            if (record)
                *record = readRecord(recordSet);
        } else {
            result = {Outcome::NotFound, errorOf(recordSet)};
        }
    }
    closeTable(window);
    return result;
}

// ordinal counts from 1 within the matching rows. For example, with three matches, ordinal 3 reads
// the last one, while 0 or 4 gives NotFound.
Result recordAtOrdinal(appshell::FleetWindow &window, const QString &table,
                       const QString &column, const QString &value, int ordinal,
                       Record *record)
{
    platform::RecordSet &recordSet = window.记录集_调度;
    Result result = openTable(window, Opening::Direct, table);
    if (result.ok()) {
        recordSet.filter(column + QStringLiteral(" = ?"), {value});
        if (recordSet.recordCount() > 0 && ordinal >= 1 && ordinal <= recordSet.recordCount()
            && recordSet.gotoOrdinal(ordinal)) {
            if (record)
                *record = readRecord(recordSet);
        } else {
            result = {Outcome::NotFound, QString()};
        }
        recordSet.filter(QString());
    }
    closeTable(window);
    return result;
}

// An exact match selects that entry. Otherwise the selection is cleared, and only an editable
// combo also shows the text; a non-editable one is left with nothing chosen. A null combo is
// ignored.
void setComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

} // namespace operations::fleet
