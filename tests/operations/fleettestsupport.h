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
#include "dbrows.h"
#include "operationstest.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QVariantMap>

namespace fleettest {

inline const QString kFleetFile = QStringLiteral("ddxx.mdb");

// Logs the administrator in and opens the fleet window through the menu
// item with that objectName (菜单_调度_车辆管理, ...). The window, or nullptr.
inline appshell::FleetWindow *openFleet(const QString &menuAction, appshell::MainWindow **mainOut = nullptr)
{
    appshell::MainWindow *main = operationstest::showMainWindowWithCounters(QStringLiteral("管理员"));
    if (mainOut)
        *mainOut = main;
    return qobject_cast<appshell::FleetWindow *>(operationstest::openThroughMenu(main, menuAction));
}

inline void cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    return testsupport::executeSql(kFleetFile, sql, values);
}

// Every row of a table in table order: column name -> stored value
// (date-times as ISO text, NULL as an invalid QVariant), with the row's
// position under "#position".
inline QList<QVariantMap> rows(const QString &table)
{
    return testsupport::readRows(kFleetFile, table, testsupport::RowValues::Stored,
                                 QStringLiteral("#position"));
}

// Appends a row with the given column values.
inline bool insert(const QString &table, const QVariantMap &values)
{
    return testsupport::insertRow(kFleetFile, table, values);
}

// From now on every insert into and update of the table fails.
inline bool makeWritesFail(const QString &table)
{
    return testsupport::refuseWrites(kFleetFile, table);
}

// Breaks what a save into the table needs: "file" removes ddxx.mdb, "table"
// drops the table, "write" makes every write to it fail. False when the
// breakage could not be made (or is none of these).
inline bool breakFleetTable(const QString &breakage, const QString &table)
{
    if (breakage == QLatin1String("file"))
        return QFile::remove(platform::dataPath(kFleetFile));
    if (breakage == QLatin1String("table"))
        return execute(QStringLiteral("drop table \"%1\"").arg(table));
    if (breakage == QLatin1String("write"))
        return makeWritesFail(table);
    return false;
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
