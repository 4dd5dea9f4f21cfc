#pragma once
// Shared helpers of the customer-records and complaint-query tests: the
// customer-records window opened on a page for a logged-in operator, rows
// written and read straight in the databases, and an update trigger that
// makes writes to a table fail.
#include "../appshell/appshelltest.h"
#include "appshell/customerrecordswindow.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QProcess>
#include <QVariantMap>

namespace customerrecordstest {

// A fresh program state with the operator logged in, and the customer
// records window open on a page (as the frame leaves it, without the frame).
inline appshell::CustomerRecordsWindow *openCustomerRecords(int page,
                                                            const QString &operatorName = QStringLiteral("王五"))
{
    appshelltest::startSession(QStringLiteral("管理员"), QString(), operatorName);
    auto *window = new appshell::CustomerRecordsWindow;
    window->pageTabs()->setCurrentIndex(page);
    window->show();
    return window;
}

inline bool execute(const QString &file, const QString &sql, const QVariantList &values = {})
{
    return appshelltest::execute(file, sql, values);
}

// Every row of a table in table order: column name -> stored value (date-
// times as ISO text, NULL as an invalid QVariant).
inline QList<QVariantMap> rows(const QString &file, const QString &table)
{
    QList<QVariantMap> result;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(file)))
        return result;
    rs.bind(&connection);
    if (rs.open(table, platform::OpenTable)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantMap row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.fieldName(i), rs.readValue(i));
            result.append(row);
        }
        rs.close();
    }
    connection.close();
    return result;
}

// Appends a row with the given column values.
inline bool insert(const QString &file, const QString &table, const QVariantMap &values)
{
    QStringList columns, marks;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        bound << it.value();
    }
    return execute(file, QStringLiteral("insert into \"%1\" (%2) values (%3)")
                             .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   bound);
}

// From now on every insert into and update of the table fails.
inline bool makeWritesFail(const QString &file, const QString &table)
{
    return execute(file, QStringLiteral("create trigger \"refuse_insert_%1\" before insert on \"%1\" "
                                        "begin select raise(abort, 'refused'); end")
                             .arg(table))
        && execute(file, QStringLiteral("create trigger \"refuse_update_%1\" before update on \"%1\" "
                                        "begin select raise(abort, 'refused'); end")
                             .arg(table));
}

// The stored ISO form of a date-time.
inline QString iso(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Text of a PDF, read with pdftotext.
inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                  QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace customerrecordstest
