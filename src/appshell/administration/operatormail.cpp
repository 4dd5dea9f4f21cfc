/*
 * Counts and moves the letters and replies that jlxx.mdb holds under an operator's name.
 * mailCountForName opens and closes its own connection; moveMailToName uses the caller's. Both
 * report failures through the optional error pointer.
 */
#include "appshell/administration/operatormail.h"

#include "platform/programfolder.h"
#include "platform/recordset.h"

namespace appshell {

namespace {

const QString kMailDatabase = QStringLiteral("jlxx.mdb");

bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

int mailCountForName(const QString &name, QString *error)
{
    platform::DbConnection connection;
    if (!connection.connect(platform::dataPath(kMailDatabase))) {
        setError(error, connection.lastError());
        return -1;
    }
    platform::RecordSet recordSet;
    recordSet.bind(&connection);
    int count = -1;
    // One query adds both counts, binding the name twice: 3 letters sent plus 2 replies received
    // give 5. A failed open or first() leaves count at -1.
    if (recordSet.open(QStringLiteral("select (select count(*) from 发信记录 where 发信人 = ?)"
                                      " + (select count(*) from 回信记录 where 收信人 = ?)"),
                       platform::OpenSql, {name, name})
        && recordSet.first())
        count = int(recordSet.readInt(0));
    else
        setError(error, recordSet.lastError());
    recordSet.close();
    connection.close();
    return count;
}

QString mailDatabaseFile()
{
    return kMailDatabase;
}

bool moveMailToName(platform::DbConnection &connection, const QString &from, const QString &to, QString *error)
{
    // The reply update runs only after the letter update succeeds; on either failure the
    // connection's error is returned.
    if (connection.execute(QStringLiteral("update 发信记录 set 发信人 = ? where 发信人 = ?"), {to, from})
        && connection.execute(QStringLiteral("update 回信记录 set 收信人 = ? where 收信人 = ?"), {to, from}))
        return true;
    return setError(error, connection.lastError());
}

} // namespace appshell
