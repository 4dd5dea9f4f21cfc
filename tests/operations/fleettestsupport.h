#pragma once
// Shared helpers of the fleet-window tests: the window opened through the
// main window's 调度 menu for a logged-in administrator (with the serial
// counters loaded as the login leaves them), rows written and read straight
// in ddxx.mdb, and triggers that make writes to a table fail.
#include "../appshell/appshelltest.h"
#include "appshell/fleetwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/serialcounters.h"
#include "platform/convert.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QVariantMap>

namespace fleettest {

inline const QString kFleetFile = QStringLiteral("ddxx.mdb");

// Logs the administrator in and opens the fleet window through the menu
// item with that objectName (菜单_调度_车辆管理, ...). The window, or nullptr.
inline appshell::FleetWindow *openFleet(const QString &menuAction, appshell::MainWindow **mainOut = nullptr)
{
    appshelltest::startSession(QStringLiteral("管理员"));
    {
        platform::DbConnection connection;
        platform::RecordSet recordSet;
        appshell::LoadSerialCounters(connection, recordSet);
    }
    auto *main = new appshell::MainWindow;
    main->show();
    if (mainOut)
        *mainOut = main;
    if (!testsupport::triggerMenu(main, menuAction))
        return nullptr;
    return qobject_cast<appshell::FleetWindow *>(main->openChildWindow());
}

inline void cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    return appshelltest::execute(kFleetFile, sql, values);
}

// Every row of a table in table order: column name -> stored value
// (date-times as ISO text, NULL as an invalid QVariant), with the row's
// position under "#position".
inline QList<QVariantMap> rows(const QString &table)
{
    QList<QVariantMap> result;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(kFleetFile)))
        return result;
    rs.bind(&connection);
    if (rs.open(table, platform::OpenTable)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantMap row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.fieldName(i), rs.readValue(i));
            row.insert(QStringLiteral("#position"), rs.position());
            result.append(row);
        }
        rs.close();
    }
    connection.close();
    return result;
}

// Appends a row with the given column values.
inline bool insert(const QString &table, const QVariantMap &values)
{
    QStringList columns, marks;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
        bound << it.value();
    }
    return execute(QStringLiteral("insert into \"%1\" (%2) values (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   bound);
}

// From now on every insert into and update of the table fails.
inline bool makeWritesFail(const QString &table)
{
    return execute(QStringLiteral("create trigger \"refuse_insert_%1\" before insert on \"%1\" "
                                  "begin select raise(abort, 'refused'); end")
                       .arg(table))
        && execute(QStringLiteral("create trigger \"refuse_update_%1\" before update on \"%1\" "
                                  "begin select raise(abort, 'refused'); end")
                       .arg(table));
}

// The box gets the keyboard focus, as when the user tabs or clicks into it.
inline void giveFocus(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

// A date-time text of the forms that lies within a few seconds of now.
inline bool isAboutNow(const QString &text)
{
    const QDateTime shown = platform::textToDateTime(text);
    return shown.isValid() && qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 5;
}

} // namespace fleettest
