// Navigation from the main window: every menu item and toolbar button that
// opens a secondary window opens it on its page with its caption, size and
// status text and disables the main window until the window is closed;
// the settings openings, the department pages, the two modal windows and
// the mailbox items.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/helpwindow.h"
#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/administration/settingswindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

// Starts a fresh session for the given role and rights, administrator by default, then creates and
// shows a main window that has no parent. It does not wait for the window to be exposed, unlike
// showMainAsAdministrator. The window is destroyed only by cleanup's closeAllWindows.
MainWindow *openMain(const QString &role = QStringLiteral("管理员"), const QString &rights = QString())
{
    startSession(role, rights);
    auto *main = new MainWindow;
    main->show();
    return main;
}

// Gives the class name without its namespace, so a data row can name a window bare:
// "appshell::QueryWindow" becomes "QueryWindow". remove() drops every occurrence of the prefix,
// not only a leading one.
QString className(QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()).remove(QStringLiteral("appshell::"));
}

} // namespace

// QtTest runs cleanup after every test function, and after each data row of a data-driven one. So
// each row starts with no windows and no program state.
class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void childWindows_data();
    void childWindows();
    void toolbarSeparatorsDoNothing();
    void settingsOpenings_data();
    void settingsOpenings();
    void settingsExitButtonRestoresMainWindow();
    void departmentPages_data();
    void departmentPages();
    void equipmentIsModalAndStatusFollowsItsClosing();
    void helpIsModal();
    void mailboxItems_data();
    void mailboxItems();
    void pageKeysDoNothing_data();
    void pageKeysDoNothing();
};

// Windows go first, while the program state they were opened with still exists; only then is that
// state freed for the next row.
void TestNavigation::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestNavigation::childWindows_data()
{
    // The action is a menu item's object name, looked up by triggerMenu.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("toolbarIndex");   // -1: no toolbar button
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("widened");   // the page needs more room than the size gives

    // Turns the UTF-8 literals into the QString and QSize columns; a row leaves widened false
    // unless it says otherwise.
    auto row = [](const char *name, const char *action, int toolbar, const char *window, int page,
                  const char *caption, int w, int h, const char *status, bool widened = false) {
        QTest::newRow(name) << QString::fromUtf8(action) << toolbar << QString::fromUtf8(window) << page
                            << QString::fromUtf8(caption) << QSize(w, h) << QString::fromUtf8(status) << widened;
    };
    row("签收信息录入", "菜单_受理_签收信息录入", -1, "CustomerRecordsWindow", 1, "签收信息录入", 378, 242, "签收信息录入");
    row("客户信息预设", "菜单_受理_客户信息预设", -1, "CustomerRecordsWindow", 2, "客户信息预设", 382, 278, "客户信息预设");
    row("外部合作公司", "菜单_受理_外部合作公司录入", -1, "CustomerRecordsWindow", 3, "外部合作公司", 452, 271, "外部合作公司录入");
    row("客户投诉记录", "菜单_受理_客户投诉记录", -1, "CustomerRecordsWindow", 4, "客户投诉记录", 422, 385, "客户投诉记录");
    row("代理机构", "菜单_受理_代理机构", -1, "CustomerRecordsWindow", 5, "代理机构记录", 421, 292, "代理机构录入");
    row("业务单查询", "菜单_查询_业务单", 5, "QueryWindow", 1, "业务单查询  (允许多条件查询)", 734, 526, "正在进行业务单查询");
    row("客户信息查询", "菜单_查询_客户信息", -1, "QueryWindow", 2, "客户信息查询", 389, 276, "客户信息查询中...");
    row("业务状态查询", "菜单_查询_业务状态", 7, "QueryWindow", 3, "业务状态查询", 171, 304, "业务状态查询中...");
    row("检货查询", "菜单_检货_检货查询", -1, "InspectionWindow", 2, "检货信息查询", 296, 207, "正在进行检货查询");
    row("检货异常", "菜单_检货_检货异常情况处理", 10, "InspectionWindow", 3, "检货异常信息录入", 366, 258, "货物异常处理中...");
    row("车辆管理", "菜单_调度_车辆管理", -1, "FleetWindow", 1, "车辆管理", 611, 349, "车辆信息管理");
    row("司机管理", "菜单_调度_司机管理", -1, "FleetWindow", 2, "司机管理", 450, 290, "司机信息管理");
    row("维修保养", "菜单_调度_车辆维修保养管理", 15, "FleetWindow", 4, "车辆维修保养管理", 482, 257, "车辆维修保养管理");
    row("市场人员", "菜单_市场_市场人员管理", -1, "MarketingWindow", 1, "市场人员录入", 475, 218, "市场人员管理...");
    row("业绩提成", "菜单_市场_市场人员业绩提成", -1, "MarketingWindow", 3, "市场人员提成管理", 493, 279, "市场人员业绩提成管理");
    // Handlers whose pages do more; the frame's part is the same.
    row("检货录入", "菜单_检货_货物基本信息录入", 9, "InspectionWindow", 1, "检货信息录入", 320, 221, "正在录入检货基本信息");
    // For the two warehouse rows only the height is held to the given size; the width is only
    // required to exceed 482 or 385.
    row("入库", "菜单_仓库_入库管理", 12, "WarehouseWindow", 1, "入库信息", 482, 340, "正在进行入库管理", true);
    row("出库", "菜单_仓库_出库管理", 13, "WarehouseWindow", 2, "出库信息", 385, 288, "正在进行出库管理", true);
    row("外地入埠", "菜单_仓库_外地入埠货物管理", -1, "WarehouseWindow", 3, "外地入埠货物管理", 572, 344, "外地入埠货物管理...");
    row("加油", "菜单_调度_加油管理", -1, "FleetWindow", 5, "车辆加油管理", 464, 324, "车辆加油管理...");
    row("调度记录", "菜单_调度_车辆调度记录", 16, "FleetWindow", 3, "车辆调度管理", 502, 344, "车辆调度信息录入");
    row("客户拜访", "菜单_市场_客户拜访记录", -1, "MarketingWindow", 2, "客户拜访记录", 492, 257, "客户拜访信息管理...");
    row("投诉查询", "菜单_市场_客户投诉查询", -1, "MarketingWindow", 4, "客户投诉查询", 438, 270, "客户投诉查询...");
}

// Opens each secondary window once from its menu item and, when toolbarIndex is not -1, a second
// time from its toolbar button. Both rounds must give the same class, page, caption, size,
// centring and status.
void TestNavigation::childWindows()
{
    QFETCH(QString, action);
    QFETCH(int, toolbarIndex);
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(QString, status);
    QFETCH(bool, widened);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();

    // The menu item, then the toolbar button of the same function.
    for (int way = 0; way < (toolbarIndex >= 0 ? 2 : 1); ++way) {
        // Resets the status each round, so in the toolbar round the status seen can only have come
        // from the button, not from the menu round's leftover text.
        main->SetOperationStatus(QStringLiteral("等待操作!"));
        if (way == 0) {
            QVERIFY(triggerMenu(main, action));
        } else {
            main->toolbarAction(toolbarIndex)->trigger();
        }
        // A QPointer, so closing can be checked by the pointer going null rather than by the
        // window merely hiding.
        QPointer<ChildWindow> child = main->openChildWindow();
        QVERIFY(child);
        QCOMPARE(className(child), window);
        QVERIFY(child->isWindow());
        QVERIFY(child->isVisible());
        // Each window class holds several functions as pages of one tab control; the row's page
        // picks which one the handler shows.
        QCOMPARE(child->pageTabs()->currentIndex(), page);
        QCOMPARE(child->windowTitle(), caption);
        // A page that cannot show all of its grid at the given width (the
        // warehouse grids with their tick column) widens the window.
        QCOMPARE(child->height(), size.height());
        if (widened)
            QVERIFY2(child->width() > size.width(), qPrintable(QString::number(child->width())));
        else
            QCOMPARE(child->width(), size.width());
        // The frame, title bar included, must be centred in the screen's available area, within
        // one pixel of integer halving. For example, with an available area of width 1920 at x 0
        // and a frame 736 wide, x must be 592 ± 1.
        const QRect available = child->screen()->availableGeometry();
        const QRect frame = child->frameGeometry();
        QVERIFY(qAbs(frame.x() - (available.x() + (available.width() - frame.width()) / 2)) <= 1);
        QVERIFY(qAbs(frame.y() - (available.y() + (available.height() - frame.height()) / 2)) <= 1);
        // Part 7 of the status bar carries the operation text each handler writes.
        QCOMPARE(main->statusPartText(7), status);
        // The main window stays disabled for as long as a secondary window is open.
        QVERIFY(!main->isEnabled());

        child->close();
        // Waits, within QTRY's timeout, until the window is actually destroyed; only then is the
        // main window expected to be enabled again.
        QTRY_VERIFY(child.isNull());
        QVERIFY(main->isEnabled());
        // The last status text stays.
        QCOMPARE(main->statusPartText(7), status);
    }
}

// Neither dispatching nor triggering a separator slot does anything. Indexes 19 and -1 are
// dispatched too and must likewise open nothing.
void TestNavigation::toolbarSeparatorsDoNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    for (int index : appshell::kToolbarSeparators) {
        QVERIFY(main->toolbarAction(index)->isSeparator());
        main->DispatchToolbarButton(index);
        main->toolbarAction(index)->trigger();
    }
    main->DispatchToolbarButton(19);
    main->DispatchToolbarButton(-1);
    // No child window, no page change, no dialog recorded by the fixture, and the status still
    // shows the text a freshly shown main window starts with.
    QVERIFY(!main->openChildWindow());
    QVERIFY(main->isEnabled());
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作!"));
    QCOMPARE(main->functionTabs()->currentIndex(), 0);
    QCOMPARE(fx.dialogs().count(), 0);
}

// All three menu items open the same settings window class on different pages, each with its own
// caption and status.
void TestNavigation::settingsOpenings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::newRow("操作员") << "菜单_系统_管理设置" << 1 << "操作员设置" << "正在进行操作员设置";
    QTest::newRow("程序设置") << "菜单_系统_系统设置" << 2 << "系统设置" << "正在进行程序设置";
    QTest::newRow("备份") << "菜单_系统_数据备份" << 3 << "数据库备份    最后备份日期为：" << "数据库备份";
}

// Unlike childWindows, this does not require centring. Instead, the frame must fit the screen and
// keep clear of the main window's exit button.
void TestNavigation::settingsOpenings()
{
    QFETCH(QString, action);
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QVERIFY(triggerMenu(main, action));
    QPointer<ChildWindow> child = main->openChildWindow();
    QVERIFY(child);
    QVERIFY(qobject_cast<appshell::SettingsWindow *>(child));
    QVERIFY(child->isVisible());
    QCOMPARE(child->windowTitle(), caption);
    QCOMPARE(child->pageTabs()->currentIndex(), page);
    QCOMPARE(main->statusPartText(7), status);
    QVERIFY(!main->isEnabled());
    // The whole window lies on the screen, clear of the main window's exit
    // button.
    const QRect screen = child->screen()->availableGeometry();
    QVERIFY(screen.contains(child->frameGeometry()));
    const QAbstractButton *exitButton = main->findChild<QAbstractButton *>(QStringLiteral("按钮_主界面_退出系统"));
    QVERIFY(exitButton);
    // The button's rectangle is mapped to global coordinates so it can be compared with the
    // child's frame geometry, which is also global for a top-level window.
    QVERIFY(!child->frameGeometry().intersects(QRect(exitButton->mapToGlobal(QPoint(0, 0)), exitButton->size())));
    child->close();
    QTRY_VERIFY(child.isNull());
    QVERIFY(main->isEnabled());
    QCOMPARE(main->statusPartText(7), status);
}

// The exit button on the operator settings page must close the window the same way close() does,
// and re-enable the main window.
void TestNavigation::settingsExitButtonRestoresMainWindow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // Calls the handler directly instead of going through the menu.
    main->OpenOperatorSettings();
    QPointer<ChildWindow> child = main->openChildWindow();
    QVERIFY(child);
    QVERIFY(!main->isEnabled());
    QVERIFY(click(child, QStringLiteral("按钮_操作员_退出")));
    QTRY_VERIFY(child.isNull());
    QVERIFY(main->isEnabled());
}

// These functions open no window: they switch the main window's own function tabs to a department
// page.
void TestNavigation::departmentPages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("toolbarIndex");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");
    QTest::newRow("总经理") << "菜单_系统_总经理专用查询" << 0 << 1 << "总经理查询";
    QTest::newRow("业务单录入") << "菜单_受理_业务单录入" << 2 << 2 << "正在进行业务单录入...";
    QTest::newRow("发货清单录入") << "菜单_受理_发货清单录入" << 3 << 3 << "发货清单录入...";
    QTest::newRow("发货清单查询") << "菜单_查询_发货清单" << 6 << 4 << "发货清单查询中...";
    QTest::newRow("职员信息") << "菜单_后勤_职员信息" << -1 << 5 << "正在录入职员信息";
    QTest::newRow("工资表") << "菜单_后勤_工资表" << -1 << 6 << "正在进行工资表操作";
    QTest::newRow("后勤支出") << "菜单_后勤_后勤支出" << -1 << 7 << "后勤支出管理...";
}

void TestNavigation::departmentPages()
{
    QFETCH(QString, action);
    QFETCH(int, toolbarIndex);
    QFETCH(int, page);
    QFETCH(QString, status);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // Runs the menu round and, when there is a toolbar button, the toolbar round;
    // ReturnToMainPanel between rounds makes each start from page 0.
    for (int way = 0; way < (toolbarIndex >= 0 ? 2 : 1); ++way) {
        if (way == 0)
            QVERIFY(triggerMenu(main, action));
        else
            main->toolbarAction(toolbarIndex)->trigger();
        QCOMPARE(main->functionTabs()->currentIndex(), page);
        QCOMPARE(main->statusPartText(7), status);
        // On a department page the toolbar and the first top menu are disabled while the main
        // window itself stays enabled. This is the opposite of a secondary window, which disables
        // the whole main window.
        QVERIFY(!main->toolbar()->isEnabled());
        QVERIFY(!main->topMenu(0)->menuAction()->isEnabled());
        QVERIFY(main->isEnabled());
        QVERIFY(!main->openChildWindow());
        // Returning must put the function tabs back on the main panel, page 0.
        main->ReturnToMainPanel();
        QCOMPARE(main->functionTabs()->currentIndex(), 0);
    }
}

// Equipment opens as a modal window, so triggerMenu does not return until it is closed. The timer
// inspects and closes the window from inside the modal loop. If the window never appears, the
// lambda returns early and seen stays false, failing the test.
void TestNavigation::equipmentIsModalAndStatusFollowsItsClosing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    main->SetOperationStatus(QStringLiteral("之前"));
    bool seen = false;
    QString statusWhileOpen;
    // The lambda captures locals by reference. This works because it fires, inside the modal loop,
    // before triggerMenu and this function return.
    QTimer::singleShot(0, this, [&]() {
        auto *window = findTopLevel<appshell::EquipmentWindow>();
        if (!window)
            return;
        // Open in the middle of the screen, the whole of it on the screen.
        const QRect screen = window->screen()->availableGeometry();
        // Only the horizontal centre is compared with the screen's centre; vertically the frame
        // need only fit the available area.
        seen = window->isVisible() && window->isModal()
            && window->windowTitle() == QStringLiteral("电器设备管理")
            && screen.contains(window->frameGeometry())
            && qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 1;
        statusWhileOpen = main->statusPartText(7);
        window->close();
    });
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_后勤_电器设备登记")));
    QVERIFY(seen);
    // The status is written only after the modal window closes: while it is open, part 7 still
    // shows the text set before.
    QCOMPARE(statusWhileOpen, QStringLiteral("之前"));
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行电器设备登记"));
    QVERIFY(main->isEnabled());
}

// Help is modal from both the menu item and toolbar button 18, and leaves the status untouched,
// even for a plain operator role.
void TestNavigation::helpIsModal()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain(QStringLiteral("岗位操作员"));
    for (int way = 0; way < 2; ++way) {
        bool seen = false;
        // Armed anew each round, since a single-shot timer fires once.
        QTimer::singleShot(0, this, [&]() {
            auto *window = findTopLevel<appshell::HelpWindow>();
            if (!window)
                return;
            seen = window->isVisible() && window->isModal();
            window->close();
        });
        if (way == 0)
            QVERIFY(triggerMenu(main, QStringLiteral("菜单_关于_操作帮助")));
        else
            main->toolbarAction(18)->trigger();
        QVERIFY(seen);
        // The help window must be gone, not just hidden, before the next round arms its timer.
        QTRY_VERIFY(!findTopLevel<appshell::HelpWindow>());
        QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作!"));
    }
}

// Each role reaches one of two mailbox pages or nothing at all. Page 1 writes to the mailbox's
// owner; page 2 reads and replies to staff letters.
void TestNavigation::mailboxItems_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");   // 0: nothing opens
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("owner");
    QTest::newRow("operator writes to 总经理") << "岗位操作员" << "菜单_信箱_总经理信箱" << 1
        << "给总经理写信&查看总经理回信" << "给总经理写信" << "总经理";
    QTest::newRow("operator writes to 业务主管") << "岗位操作员" << "菜单_信箱_业务主管信箱" << 1
        << "给业务主管写信&查看业务主管回信" << "给业务主管写信" << "业务主管";
    QTest::newRow("operator writes to 市场主管") << "岗位操作员" << "菜单_信箱_市场主管信箱" << 1
        << "给市场主管写信&查看市场主管回信" << "给市场主管写信" << "市场主管";
    QTest::newRow("管理员 reads 总经理") << "管理员" << "菜单_信箱_总经理信箱" << 2
        << "查看员工来信&给员工回信" << "查看&回复员工来信" << "总经理";
    QTest::newRow("业务主管 reads own") << "业务主管" << "菜单_信箱_业务主管信箱" << 2
        << "查看员工来信&给员工回信" << "查看&回复员工来信" << "业务主管";
    QTest::newRow("市场主管 reads own") << "市场主管" << "菜单_信箱_市场主管信箱" << 2
        << "查看员工来信&给员工回信" << "查看&回复员工来信" << "市场主管";
    QTest::newRow("业务主管 not 总经理") << "业务主管" << "菜单_信箱_总经理信箱" << 0 << "" << "" << "总经理";
    QTest::newRow("管理员 not 市场主管") << "管理员" << "菜单_信箱_市场主管信箱" << 0 << "" << "" << "市场主管";
    // An owner is expected even in the rows where nothing opens.
    QTest::newRow("人事主管 nothing") << "人事主管" << "菜单_信箱_业务主管信箱" << 0 << "" << "" << "业务主管";
}

void TestNavigation::mailboxItems()
{
    QFETCH(QString, role);
    QFETCH(QString, action);
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    QFETCH(QString, owner);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain(role);
    QVERIFY(triggerMenu(main, action));
    // The trigger sets MailboxOwner whether or not a window opens, so it is checked before
    // branching on page.
    QCOMPARE(appshell::state().MailboxOwner, owner);
    QPointer<ChildWindow> child = main->openChildWindow();
    // When the role may not use the mailbox, nothing opens, the main window stays enabled and the
    // status is unchanged.
    if (page == 0) {
        QVERIFY(!child);
        QVERIFY(main->isEnabled());
        QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作!"));
        return;
    }
    QVERIFY(qobject_cast<appshell::MailboxWindow *>(child));
    QCOMPARE(child->pageTabs()->currentIndex(), page);
    QCOMPARE(child->windowTitle(), caption);
    // Every mailbox opening, whatever the page, has the same fixed size.
    QCOMPARE(child->size(), QSize(609, 355));
    QCOMPARE(main->statusPartText(7), status);
    QVERIFY(!main->isEnabled());
    child->close();
    QTRY_VERIFY(child.isNull());
    QVERIFY(main->isEnabled());
}

// Builds every combination of four places and five keys, 20 rows named like "main panel,
// Ctrl+Tab".
void TestNavigation::pageKeysDoNothing_data()
{
    // Where the keys are pressed: the main panel, a department page opened
    // by its handler, a secondary window and the settings window.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Key and modifiers are stored as plain ints to fit the int columns; pageKeysDoNothing
    // converts them back.
    const std::pair<const char *, std::pair<int, int>> keys[] = {
        {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}},
        {"Ctrl+Shift+Tab", {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier}},
        {"Ctrl+Shift+Backtab", {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}},
        {"Ctrl+PageUp", {Qt::Key_PageUp, Qt::ControlModifier}},
        {"Ctrl+PageDown", {Qt::Key_PageDown, Qt::ControlModifier}},
    };
    // A row's where text is both the row's name part and the value branched on in
    // pageKeysDoNothing.
    for (const char *where : {"main panel", "department page", "secondary window", "settings window"}) {
        for (const auto &[name, key] : keys)
            QTest::addRow("%s, %s", where, name) << QString::fromLatin1(where) << key.first << key.second;
    }
}

// The keys that page through a tab control leave the frame's tab controls
// on the page their opening handler chose: the menus, the toolbar and the
// page's mode stay as that handler left them.
void TestNavigation::pageKeysDoNothing()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QTabWidget *tabs = main->functionTabs();
    QWidget *window = main;
    // For a department page the tab control is still the main window's function tabs, now on the
    // page the handler chose.
    if (where == QStringLiteral("department page")) {
        QVERIFY(triggerMenu(main, QStringLiteral("菜单_后勤_职员信息")));
    } else if (where == QStringLiteral("secondary window")) {
        QVERIFY(triggerMenu(main, QStringLiteral("菜单_受理_签收信息录入")));
        // A secondary or settings window has its own page tabs, and its caption is the title
        // checked after the presses.
        window = main->openChildWindow();
        tabs = main->openChildWindow()->pageTabs();
    } else if (where == QStringLiteral("settings window")) {
        QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_管理设置")));
        window = main->openChildWindow();
        tabs = main->openChildWindow()->pageTabs();
    }
    QVERIFY(tabs);
    // Snapshot of page, caption and toolbar state, so the presses can be shown to change none of
    // them.
    const int page = tabs->currentIndex();
    const QString title = window->windowTitle();
    const bool toolbarOn = main->toolbar()->isEnabled();
    // The bar that could page with the mouse or the arrows is out of reach.
    QVERIFY(!tabs->tabBar()->isVisible());
    QCOMPARE(tabs->tabBar()->focusPolicy(), Qt::NoFocus);

    // Pressed in a box of the page (or on the page itself), the keys reach
    // the tab control as an unused key does.
    QWidget *target = tabs->currentWidget();
    const QList<QWidget *> children = target->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->focusPolicy() != Qt::NoFocus && child->isEnabled() && child->isVisibleTo(target)) {
            target = child;
            break;
        }
    }
    // Checked after each press: a tab control of n pages paged n times is
    // back where it started.
    for (QWidget *receiver : {target, static_cast<QWidget *>(tabs), target}) {
        QTest::keyClick(receiver, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(tabs->currentIndex(), page);
    }
    // The caption and the toolbar's enabled state must survive the presses unchanged.
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(main->toolbar()->isEnabled(), toolbarOn);
}

// Creates the application object and runs every private slot with its data rows. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
