#pragma once
// Shared helpers of the customer-records and complaint-query tests: the
// customer-records window opened on a page for a logged-in operator, rows
// written and read straight in the databases, and an update trigger that
// makes writes to a table fail.
#include "../../appshell/appshelltest.h"
#include "appshell/departmentwindows/customerrecordswindow.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "dbrows.h"
#include "documentreaders.h"
#include "operationstest.h"
#include "testsupport.h"

#include <QVariantMap>

namespace customerrecordstest {

// A fresh program state with the operator logged in, and the customer
// records window open on a page (as the frame leaves it, without the frame).
inline appshell::CustomerRecordsWindow *openCustomerRecords(int page,
                                                            const QString &operatorName = QStringLiteral("王五"))
{
    appshelltest::startSession(QStringLiteral("管理员"), QString(), operatorName);
    return operationstest::showOnPage<appshell::CustomerRecordsWindow>(page);
}

inline bool execute(const QString &file, const QString &sql, const QVariantList &values = {})
{
    return testsupport::executeSql(file, sql, values);
}

// Every row of a table in table order: column name -> stored value (date-
// times as ISO text, NULL as an invalid QVariant).
inline QList<QVariantMap> rows(const QString &file, const QString &table)
{
    return testsupport::readRows(file, table);
}

// Appends a row with the given column values.
inline bool insert(const QString &file, const QString &table, const QVariantMap &values)
{
    return testsupport::insertRow(file, table, values);
}

// From now on every insert into and update of the table fails.
inline bool makeWritesFail(const QString &file, const QString &table)
{
    return testsupport::refuseWrites(file, table);
}

// The stored ISO form of a date-time.
inline QString iso(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Text of a PDF, read with pdftotext.
inline QString pdfText(const QString &pdf)
{
    return testsupport::pdfToText(pdf, {QStringLiteral("-enc"), QStringLiteral("UTF-8")});
}

} // namespace customerrecordstest
