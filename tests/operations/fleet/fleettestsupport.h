#pragma once
// Shared helpers of the fleet-window tests: the window opened through the
// main window's 调度 menu for a logged-in administrator (with the serial
// counters loaded as the login leaves them), rows written and read straight
// in ddxx.mdb, and triggers that make writes to a table fail.
#include "../../appshell/appshelltest.h"
#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/serialcounters.h"
#include "platform/convert.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "dbrows.h"
#include "operationstest.h"
#include "testsupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QFile>
#include <QFocusEvent>
#include <QVariantMap>
#include <QtTest>

// Runs a checking helper (one that fails through QVERIFY/QCOMPARE) and leaves
// the calling test at once when the helper failed.
#define FLEET_CHECK(call)                 \
    do {                                  \
        call;                             \
        if (QTest::currentTestFailed())   \
            return;                       \
    } while (false)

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

// Opens the fleet window and gives it the keyboard focus, as a user would
// find it before typing. w is the window (nullptr when it did not open).
inline void openActive(QWidget *&w, const QString &menuAction)
{
    w = openFleet(menuAction);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The rows of a save-failure table: each breakage of breakFleetTable with
// the message the page shows for it ("file" -> connectMessage, "table",
// and with writeRow also "write").
inline void addBreakageRows(const QString &connectMessage, bool writeRow)
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("message");
    QTest::newRow("no database") << QStringLiteral("file") << connectMessage;
    QTest::newRow("no table") << QStringLiteral("table") << QStringLiteral("打开数据表失败!");
    if (writeRow)
        QTest::newRow("not written") << QStringLiteral("write") << QStringLiteral("保存失败!");
}

// Opens the fleet window and then breaks what a save into the table needs
// (see breakFleetTable). w is the window (nullptr when it did not open).
inline void openBroken(QWidget *&w, const QString &menuAction, const QString &breakage, const QString &table)
{
    w = openFleet(menuAction);
    QVERIFY(w);
    QVERIFY(breakFleetTable(breakage, table));
}

// The page opened as its own window: caption, fixed size, the status text
// it sets.
inline void checkOpenedPage(appshell::MainWindow *main, QWidget *w, const QString &title, const QSize &size,
                            const QString &status)
{
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->size(), size);
    QCOMPARE(main->statusPartText(7), status);
}

// A save reported success and left exactly one row in the table, holding
// the expected values (doubles and integers compared as numbers, all else
// as text).
inline void checkSingleSavedRow(const QStringList &messages, const QString &table, const QVariantMap &expected)
{
    QCOMPARE(messages, QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> all = rows(table);
    QCOMPARE(all.size(), 1);
    const QVariantMap &r = all.first();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        switch (it.value().typeId()) {
        case QMetaType::Double:
            QCOMPARE(r.value(it.key()).toDouble(), it.value().toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            QCOMPARE(r.value(it.key()).toLongLong(), it.value().toLongLong());
            break;
        default:
            QCOMPARE(r.value(it.key()).toString(), it.value().toString());
        }
    }
}

// Types the text key by key into a combo box as a user would (into its
// text when it has one) and gives the text the box shows afterwards.
inline QString typeIntoCombo(QWidget *root, const QString &comboName, const QString &text)
{
    auto *combo = testsupport::find<QComboBox>(root, comboName);
    if (!combo)
        return QStringLiteral("<no combo box %1>").arg(comboName);
    QWidget *target = combo->lineEdit() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
    QTest::keyClicks(target, text);
    return combo->currentText();
}

} // namespace fleettest
