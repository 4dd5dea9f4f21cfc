#pragma once
// Shared steps of the operations tests: the main window shown for a
// logged-in operator, and a secondary window opened through its menu item.
#include "../appshell/appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/mainwindow.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QTabWidget>

#include <initializer_list>

namespace operationstest {

// A fresh program state with the operator logged in (the arguments of
// appshelltest::startSession) and the main window shown.
inline appshell::MainWindow *showMainWindow(const QString &role, const QString &rights = QString(),
                                            const QString &name = QStringLiteral("张三"),
                                            const QString &department = QStringLiteral("业务部"))
{
    appshelltest::startSession(role, rights, name, department);
    auto *main = new appshell::MainWindow;
    main->show();
    return main;
}

// The same with the serial counters of system.mdb loaded, as the login
// leaves them.
inline appshell::MainWindow *showMainWindowWithCounters(const QString &role)
{
    appshelltest::startSession(role);
    testsupport::loadSerialCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    return main;
}

// Triggers the main window's menu item (by objectName) and gives the
// secondary window it opened, or nullptr.
inline appshell::ChildWindow *openThroughMenu(appshell::MainWindow *main, const QString &menuAction)
{
    if (!testsupport::triggerMenu(main, menuAction))
        return nullptr;
    return main->openChildWindow();
}

// The main window shown for the administrator with the serial counters
// loaded, and the menu item (by objectName) triggered: the secondary window
// it opened, or the main window for a page of its own; nullptr when the
// item could not be triggered.
inline QWidget *openPageThroughMenu(const QString &menuAction)
{
    appshell::MainWindow *main = showMainWindowWithCounters(QStringLiteral("管理员"));
    if (!testsupport::triggerMenu(main, menuAction))
        return nullptr;
    appshell::ChildWindow *child = main->openChildWindow();
    return child ? static_cast<QWidget *>(child) : main;
}

// UTF-8 texts as a list (the steps or boxes of a data row).
inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A secondary window shown on one of its pages, as the frame opens it
// (without the frame).
template <typename Window>
Window *showOnPage(int page)
{
    auto *window = new Window;
    window->pageTabs()->setCurrentIndex(page);
    window->show();
    return window;
}

// The columns of a table of document saves refused because another desk
// stored the number the form shows first: the number typed (empty: the
// proposal left as it is), the number stored meanwhile, the message shown
// and what the number box shows afterwards.
inline void addTakenNumberColumns()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxAfter");
}

} // namespace operationstest
