#pragma once
// Where the department layers plug their pages and handlers into the frame.
//
// Pages: a window of the frame builds each of its tab pages by asking the
// registry for a factory under the window's class name and the page index
// ("MainWindow" pages 1-7, "CustomerRecordsWindow" pages 1-5, ...,
// "EquipmentWindow" page 0 for its whole content). Without a registered
// factory the window shows an empty page with the page's caption.
//
// The frame wires the return button of each MainWindow page itself, found by
// its objectName (page 1 图形按钮_总经理_返回, 2 按钮_受理_返回主界面,
// 3 按钮_发货清单_返回主界面, 4 按钮_发货清单查询_返回,
// 5 图形按钮_职员信息_返回主界面, 6 按钮_工资表_退出, 7 按钮_后勤支出_退出):
// a page only has to carry the button.
//
// Window set-up: a routine registered for a window's class name runs at the
// end of the window's construction, once all pages are in place (the
// window's created event).
//
// Handlers: the frame's menu and toolbar handlers that belong to a
// department page (OpenOrderEntry, OpenMailbox, ...) run the routine
// registered under the handler's name; without one, the frame only navigates
// to the page.
//
// Registration normally happens during static initialisation, through the
// macros at the end of this file, in the .cpp file of the page. A handler
// works the frame through MainWindow's public operations (showFunctionPage,
// setPageFrameHeight, SetOperationStatus, SetMainMenusEnabled,
// ShowChildWindow with the window it creates, page<T>()).
#include <QString>
#include <functional>

class QWidget;

namespace appshell {

class MainWindow;

// Builds a page; window is the window that will hold it (the page is
// reparented into its tab control).
using PageFactory = std::function<QWidget *(QWidget *window)>;
using WindowInit = std::function<void(QWidget *window)>;
// argument: the mailbox owner ("总经理", "业务主管", "市场主管") for
// OpenMailbox, empty for the other handlers.
using NavigationHandler = std::function<void(MainWindow &main, const QString &argument)>;

class PageRegistry {
public:
    static bool registerPage(const QString &windowName, int pageIndex, PageFactory factory);
    static bool registerWindowInit(const QString &windowName, WindowInit init);
    static bool registerHandler(const QString &handlerName, NavigationHandler handler);

    // nullptr when no factory is registered.
    static QWidget *createPage(const QString &windowName, int pageIndex, QWidget *window);
    static bool hasPage(const QString &windowName, int pageIndex);
    // Runs every routine registered for the window, in registration order.
    static void runWindowInit(const QString &windowName, QWidget *window);
    // False when no handler is registered under the name.
    static bool runHandler(const QString &handlerName, MainWindow &main,
                           const QString &argument = QString());

    // Removes a registration (tests).
    static void unregisterPage(const QString &windowName, int pageIndex);
    static void unregisterHandler(const QString &handlerName);
};

} // namespace appshell

#define APPSHELL_CONCAT_INNER(a, b) a##b
#define APPSHELL_CONCAT(a, b) APPSHELL_CONCAT_INNER(a, b)

// APPSHELL_REGISTER_PAGE("MainWindow", 2, OrderEntryPage);
// The class needs a constructor taking (QWidget *parent).
#define APPSHELL_REGISTER_PAGE(windowName, pageIndex, PageClass)                        \
    static const bool APPSHELL_CONCAT(appshellPageRegistered_, __LINE__) =              \
        ::appshell::PageRegistry::registerPage(QStringLiteral(windowName), (pageIndex), \
            [](QWidget *window) -> QWidget * { return new PageClass(window); })

// APPSHELL_REGISTER_HANDLER("OpenOrderEntry", [](appshell::MainWindow &main, const QString &) {...});
#define APPSHELL_REGISTER_HANDLER(handlerName, ...)                                     \
    static const bool APPSHELL_CONCAT(appshellHandlerRegistered_, __LINE__) =           \
        ::appshell::PageRegistry::registerHandler(QStringLiteral(handlerName), __VA_ARGS__)

// APPSHELL_REGISTER_WINDOW_INIT("FleetWindow", [](QWidget *window) {...});
#define APPSHELL_REGISTER_WINDOW_INIT(windowName, ...)                                  \
    static const bool APPSHELL_CONCAT(appshellInitRegistered_, __LINE__) =              \
        ::appshell::PageRegistry::registerWindowInit(QStringLiteral(windowName), __VA_ARGS__)
