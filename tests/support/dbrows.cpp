/*
 * Reaches the fixture databases through the program's own connection and record set types, and
 * each call opens and closes its own connection. Reads share one row walker that hands each
 * current row to a callback; writes go through executeSql, for which insertRow and refuseWrites
 * build statements.
 */
#include "dbrows.h"

#include "appshell/serialcounters.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"

#include <QStringList>

#include <functional>

namespace testsupport {

bool executeSql(const QString &dataFile, const QString &sql, const QVariantList &values)
{
    platform::DbConnection connection;
    if (!connection.connect(platform::dataPath(dataFile)))
        return false;
    const bool ok = connection.execute(sql, values);
    connection.close();
    return ok;
}

namespace {

// Opens a table or a statement of data/<dataFile> and calls take with each
// of its rows current, in order. Closes both again.
void eachRow(const QString &dataFile, const QString &text, int kind, const QVariantList &values,
             const std::function<void(platform::RecordSet &)> &take)
{
    platform::DbConnection connection;
    platform::RecordSet rs;
    // A failed connect makes no callbacks, so readers return an empty list, just as they would for
    // an empty table.
    if (!connection.connect(platform::dataPath(dataFile)))
        return;
    rs.bind(&connection);
    if (rs.open(text, kind, values)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next())
            take(rs);
    }
    rs.close();
    connection.close();
}

} // namespace

QList<QVariantMap> readRows(const QString &dataFile, const QString &tableOrSql, RowValues how,
                            const QString &positionKey)
{
    QList<QVariantMap> result;
    // Only a lowercase "select" prefix counts as a statement. Anything else, "SELECT ..."
    // included, is opened as a table name, and no values are bound either way.
    const bool sql = tableOrSql.startsWith(QStringLiteral("select"));
    eachRow(dataFile, tableOrSql, sql ? platform::OpenSql : platform::OpenTable, {},
            [&](platform::RecordSet &rs) {
                QVariantMap row;
                for (int c = 0; c < rs.fieldCount(); ++c)
                    row.insert(rs.fieldName(c),
                               how == RowValues::Text ? QVariant(rs.readText(c)) : rs.readValue(c));
                // The position is inserted after the columns, so a column with the same name as
                // positionKey is replaced.
                if (!positionKey.isEmpty())
                    row.insert(positionKey, rs.position());
                result.append(row);
            });
    return result;
}

QList<QVariantList> queryValues(const QString &dataFile, const QString &sql, const QVariantList &values)
{
    QList<QVariantList> result;
    eachRow(dataFile, sql, platform::OpenSql, values, [&](platform::RecordSet &rs) {
        QVariantList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.readValue(c);
        result << row;
    });
    return result;
}

void loadSerialCounters()
{
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    // Hands over fresh objects that nothing here connects; LoadSerialCounters decides what to do
    // with them.
    appshell::LoadSerialCounters(connection, recordSet);
}

bool insertRow(const QString &dataFile, const QString &table, const QVariantMap &values)
{
    QStringList columns, marks;
    QVariantList bound;
    // QVariantMap iterates in key order, which keeps columns, marks and bound values aligned. For
    // example, {"b": 2, "a": 1} on table t gives insert into "t" ("a", "b") values (?, ?) with 1,
    // 2 bound.
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        bound << it.value();
    }
    return executeSql(dataFile,
                      QStringLiteral("insert into \"%1\" (%2) values (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      bound);
}

bool refuseWrites(const QString &dataFile, const QString &table)
{
    // The update trigger is created only if the insert trigger was. A second call on the same
    // table fails because the trigger names already exist, and deletes remain allowed.
    return executeSql(dataFile, QStringLiteral("create trigger \"refuse_insert_%1\" before insert on \"%1\" "
                                               "begin select raise(abort, 'refused'); end")
                                    .arg(table))
        && executeSql(dataFile, QStringLiteral("create trigger \"refuse_update_%1\" before update on \"%1\" "
                                               "begin select raise(abort, 'refused'); end")
                                    .arg(table));
}

} // namespace testsupport
