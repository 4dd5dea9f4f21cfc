#pragma once
// Helpers of the back-office tests of the marketing, mailbox and equipment
// windows: rows written and read straight in the databases, a table made to
// refuse new rows, and the windows opened and cleaned up.
#include "../appshell/appshelltest.h"
#include "appshell/programstate.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QApplication>
#include <QStringList>
#include <QVariantList>

namespace backofficetest {

// Every row of an SQL text as the record set reads it: texts by
// readText (dates as the system's date-time text, logicals as 真/假).
inline QList<QStringList> rowTexts(const QString &dataFile, const QString &sql,
                                   const QVariantList &values = {})
{
    QList<QStringList> rows;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(dataFile)))
        return rows;
    rs.bind(&connection);
    if (rs.open(sql, platform::OpenSql, values)) {
        const int columns = rs.fieldCount();
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << rs.readText(c);
            rows << row;
        }
        rs.close();
    }
    connection.close();
    return rows;
}

// The stored values of an SQL text, as SQLite holds them.
inline QList<QVariantList> rawRows(const QString &dataFile, const QString &sql,
                                   const QVariantList &values = {})
{
    QList<QVariantList> rows;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(dataFile)))
        return rows;
    rs.bind(&connection);
    if (rs.open(sql, platform::OpenSql, values)) {
        const int columns = rs.fieldCount();
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row << rs.readValue(c);
            rows << row;
        }
        rs.close();
    }
    connection.close();
    return rows;
}

inline int rowCount(const QString &dataFile, const QString &table)
{
    return int(rawRows(dataFile, QStringLiteral("select * from ") + table).size());
}

// From now on the table refuses every new row (the write of a save fails).
inline bool refuseInserts(const QString &dataFile, const QString &table)
{
    return appshelltest::execute(
        dataFile, QStringLiteral("create trigger 拒绝_%1 before insert on %1 "
                                 "begin select raise(abort, '拒绝写入'); end")
                      .arg(table));
}

// A logged-in operator with a fresh program state.
inline void login(const QString &role, const QString &name = QStringLiteral("张三"))
{
    appshelltest::startSession(role, QString(), name);
}

inline void cleanUp()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

} // namespace backofficetest
