#include "dbrows.h"

#include "appshell/serialcounters.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"

#include <QStringList>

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

QList<QVariantMap> readRows(const QString &dataFile, const QString &tableOrSql, RowValues how,
                            const QString &positionKey)
{
    QList<QVariantMap> result;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(dataFile)))
        return result;
    rs.bind(&connection);
    const bool sql = tableOrSql.startsWith(QStringLiteral("select"));
    if (rs.open(tableOrSql, sql ? platform::OpenSql : platform::OpenTable)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantMap row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row.insert(rs.fieldName(c), how == RowValues::Text ? QVariant(rs.readText(c)) : rs.readValue(c));
            if (!positionKey.isEmpty())
                row.insert(positionKey, rs.position());
            result.append(row);
        }
    }
    rs.close();
    connection.close();
    return result;
}

QList<QVariantList> queryValues(const QString &dataFile, const QString &sql, const QVariantList &values)
{
    QList<QVariantList> result;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(dataFile)))
        return result;
    rs.bind(&connection);
    if (rs.open(sql, platform::OpenSql, values)) {
        const int n = rs.fieldCount();
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantList row;
            for (int c = 0; c < n; ++c)
                row << rs.readValue(c);
            result << row;
        }
    }
    rs.close();
    connection.close();
    return result;
}

void loadSerialCounters()
{
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    appshell::LoadSerialCounters(connection, recordSet);
}

bool insertRow(const QString &dataFile, const QString &table, const QVariantMap &values)
{
    QStringList columns, marks;
    QVariantList bound;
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
    return executeSql(dataFile, QStringLiteral("create trigger \"refuse_insert_%1\" before insert on \"%1\" "
                                               "begin select raise(abort, 'refused'); end")
                                    .arg(table))
        && executeSql(dataFile, QStringLiteral("create trigger \"refuse_update_%1\" before update on \"%1\" "
                                               "begin select raise(abort, 'refused'); end")
                                    .arg(table));
}

} // namespace testsupport
