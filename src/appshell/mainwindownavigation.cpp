// Navigation of the main window: its pages, the secondary windows it opens
// and brings back from, and the menu and toolbar handlers that do so.
#include "appshell/mainwindow.h"

#include "appshell/departmentwindows/customerrecordswindow.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/helpwindow.h"
#include "appshell/departmentwindows/inspectionwindow.h"
#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/querywindow.h"
#include "appshell/administration/settingswindow.h"
#include "appshell/departmentwindows/warehousewindow.h"
#include "ui_mainwindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace appshell {

namespace {

// Maps a window class name to a new, parentless instance of that class. The name must match
// exactly; any other text yields nullptr, which ShowChildWindow turns into doing nothing, so a
// misspelt name leaves the main window enabled and its status unchanged. EquipmentWindow,
// HelpWindow and SettingsWindow are not made here; their handlers construct them directly.
ChildWindow *createChildWindow(const QString &windowName)
{
    if (windowName == QLatin1String("CustomerRecordsWindow"))
        return new CustomerRecordsWindow;
    if (windowName == QLatin1String("QueryWindow"))
        return new QueryWindow;
    if (windowName == QLatin1String("InspectionWindow"))
        return new InspectionWindow;
    if (windowName == QLatin1String("WarehouseWindow"))
        return new WarehouseWindow;
    if (windowName == QLatin1String("FleetWindow"))
        return new FleetWindow;
    if (windowName == QLatin1String("MarketingWindow"))
        return new MarketingWindow;
    if (windowName == QLatin1String("MailboxWindow"))
        return new MailboxWindow;
    return nullptr;
}

} // namespace


// Writes into status-bar part index 7; every navigation path in this file reports through it, so
// m_statusParts must hold at least eight labels before any handler runs.
void MainWindow::SetOperationStatus(const QString &text)
{
    m_statusParts[7]->setText(text);
}

// Only switches the visible page of 选择夹_功能集; menus, status text and frame sizes are left to the
// caller.
void MainWindow::showFunctionPage(int page)
{
    ui->选择夹_功能集->setCurrentIndex(page);
}

// Keeps the frame's width and changes only its height. Nothing happens when the page index is out
// of range (widget() gives null) or when no descendant of the page has that objectName; findChild
// searches recursively, so the frame need not be a direct child.
void MainWindow::setPageFrameHeight(int page, const QString &frameName, int height)
{
    QWidget *pageWidget = ui->选择夹_功能集->widget(page);
    if (!pageWidget)
        return;
    if (auto *frame = pageWidget->findChild<QWidget *>(frameName))
        frame->resize(frame->width(), height);
}

// Opens a non-modal child while the main window stays disabled; only the aboutToBeDestroyed
// connection made here enables it again. Tab index, caption and prepareOpening are applied before
// resizing and centring, so the window is placed at its final size; beforeShow runs after
// placement and just before show, and the status text follows show.
void MainWindow::ShowChildWindow(ChildWindow *window, int page, const QString &caption, int width,
                                 int height, const QString &statusText,
                                 const std::function<void()> &beforeShow)
{
    // A null window (an unknown name from createChildWindow) returns before m_openChild or
    // anything else is touched.
    if (!window)
        return;
    // The query window stays on screen until it is destroyed; the others are
    // hidden first.
    const bool hideFirst = qobject_cast<QueryWindow *>(window) == nullptr;
    // Connected first, so the main window is restored however the child is closed. The lambda
    // captures the pointer and hideFirst by value; RestoreMainWindow then hides every child except
    // a QueryWindow.
    connect(window, &ChildWindow::aboutToBeDestroyed, this,
            [this, window, hideFirst]() { RestoreMainWindow(window, hideFirst); });
    m_openChild = window;

    window->setWindowTitle(caption);
    if (QTabWidget *tabs = window->pageTabs())
        tabs->setCurrentIndex(page);
    window->prepareOpening(page);
    window->resize(width, height);
    // Centred with its frame, and centred again once the window system has
    // framed it; one larger than the screen is fitted to it.
    centreOnScreen(window);
    if (beforeShow)
        beforeShow();
    window->show();
    SetOperationStatus(statusText);
    // With the whole main window disabled its menus and toolbar are dead, so no second child can
    // be opened from them meanwhile.
    setEnabled(false);
}

// Undoes ShowChildWindow and openSettings: hides the child when asked, then enables, activates and
// focuses the main window. Example: closing a FleetWindow hides it first; a QueryWindow or
// SettingsWindow passes hideFirst false and skips hide().
void MainWindow::RestoreMainWindow(ChildWindow *window, bool hideFirst)
{
    if (hideFirst && window)
        window->hide();
    setEnabled(true);
    activateWindow();
    setFocus();
}

// Counterpart of showDepartmentPage: goes back to Page主功能界面, resets the status text and turns the
// main menus back on with SetMainMenusEnabled(1).
void MainWindow::ReturnToMainPanel()
{
    showFunctionPage(Page主功能界面);
    SetOperationStatus(QStringLiteral("等待操作..."));
    SetMainMenusEnabled(1);
}

// The same return as ReturnToMainPanel, with ProgramState's ShippingListRowCount also set back to
// 4.
void MainWindow::ReturnFromShippingListEntry()
{
    showFunctionPage(Page主功能界面);
    state().ShippingListRowCount = 4;
    SetOperationStatus(QStringLiteral("等待操作..."));
    SetMainMenusEnabled(1);
}

// Blocks the caller in a nested event loop until the window emits aboutToBeDestroyed, so code
// after runModal runs only once the window is gone. Unlike ShowChildWindow, it neither disables
// the main window nor sets m_openChild.
void MainWindow::runModal(ChildWindow *window)
{
    if (!window)
        return;
    QEventLoop loop;
    // The loop is the receiver, so this connection disappears with the loop when runModal returns.
    connect(window, &ChildWindow::aboutToBeDestroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    // In the middle of the screen with its frame, as a child window opens,
    // and placed again once the window manager has framed it: a modal
    // window whose title bar is off the screen could be neither moved nor
    // closed. One larger than the screen (the help window's 800 × 600 with
    // its frame on an 800 × 600 screen) is made to fit it.
    centreOnScreen(window);
    window->show();
    loop.exec();
}

// The settings window keeps its design size: there is no resize, nothing is hidden on close
// (hideFirst false), and the window is shown before it is moved, titled and switched to its page.
// The handlers below use pages 1, 2 and 3.
void MainWindow::openSettings(int page, const QString &caption, const QString &statusText)
{
    auto *window = new SettingsWindow;
    connect(window, &ChildWindow::aboutToBeDestroyed, this,
            [this, window]() { RestoreMainWindow(window, false); });
    m_openChild = window;
    // The settings window keeps its design size; it stands over the left of
    // the main window's page area, clear of the exit button at its right,
    // and wholly on the screen.
    window->show();
    // The point (10, 10) of the central widget is turned into screen coordinates; fitOnScreen runs
    // afterwards, so the on-screen rule wins over this position.
    window->move(centralWidget()->mapToGlobal(QPoint(10, 10)));
    fitOnScreen(window);
    window->setWindowTitle(caption);
    if (QTabWidget *tabs = window->pageTabs())
        tabs->setCurrentIndex(page);
    window->prepareOpening(page);
    SetOperationStatus(statusText);
    setEnabled(false);
}

// Switches to a department page, gives that page's named bottom frame a height of 492 with its
// width unchanged, and turns the main menus off with SetMainMenusEnabled(0) until
// ReturnToMainPanel turns them on again.
void MainWindow::showDepartmentPage(int page, const QString &frameName, const QString &statusText)
{
    showFunctionPage(page);
    setPageFrameHeight(page, frameName, 492);
    SetOperationStatus(statusText);
    SetMainMenusEnabled(0);
}

// Example: OpenOrderQuery passes QueryWindow, page 1 and 734 × 526, so a new QueryWindow is
// switched to tab 1, sized 734 × 526, centred and shown, and the status shows its text.
void MainWindow::openChildByName(const QString &windowName, int page, const QString &caption,
                                 int width, int height, const QString &statusText)
{
    ShowChildWindow(createChildWindow(windowName), page, caption, width, height, statusText);
}

void MainWindow::OpenOperatorSettings()
{
    openSettings(1, QStringLiteral("操作员设置"), QStringLiteral("正在进行操作员设置"));
}

void MainWindow::OpenProgramSettings()
{
    openSettings(2, QStringLiteral("系统设置"), QStringLiteral("正在进行程序设置"));
}

void MainWindow::OpenBackup()
{
    openSettings(3, QStringLiteral("数据库备份    最后备份日期为："), QStringLiteral("数据库备份"));
}

// The handlers below that belong to a department page run what the page's
// layer registered under the handler's name; until then they only navigate.

void MainWindow::OpenGeneralManagerQuery()
{
    // With a handler registered as OpenGeneralManagerQuery, only that handler runs, and the page
    // switch, frame height, status and menus become its own job.
    if (PageRegistry::runHandler(QStringLiteral("OpenGeneralManagerQuery"), *this))
        return;
    showDepartmentPage(Page总经理专用查询, QStringLiteral("外形框_总经理_底框"), QStringLiteral("总经理查询"));
}

void MainWindow::OpenOrderEntry()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenOrderEntry"), *this))
        return;
    showDepartmentPage(Page业务单录入, QStringLiteral("外形框_受理_底框"), QStringLiteral("正在进行业务单录入..."));
}

void MainWindow::OpenShippingListEntry()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenShippingListEntry"), *this))
        return;
    showDepartmentPage(Page发货清单录入, QStringLiteral("外形框_发货清单录入_底框"), QStringLiteral("发货清单录入..."));
}

void MainWindow::OpenShippingListQuery()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenShippingListQuery"), *this))
        return;
    showDepartmentPage(Page发货清单查询, QStringLiteral("外形框_发货清单查询_底框"), QStringLiteral("发货清单查询中..."));
}

void MainWindow::OpenPersonnel()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenPersonnel"), *this))
        return;
    showDepartmentPage(Page职员信息, QStringLiteral("外形框_职员信息_底框"), QStringLiteral("正在录入职员信息"));
}

void MainWindow::OpenSalary()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenSalary"), *this))
        return;
    showDepartmentPage(Page工资表, QStringLiteral("外形框_工资表_底框"), QStringLiteral("正在进行工资表操作"));
}

// This handler never consults PageRegistry, so a handler registered under OpenExpenses is not run.
void MainWindow::OpenExpenses()
{
    showDepartmentPage(Page后勤支出, QStringLiteral("外形框_后勤支出_底框"), QStringLiteral("后勤支出管理..."));
}

void MainWindow::OpenSignOffEntry()
{
    // CustomerRecordsWindow serves five handlers, one for each tab index from 1 to 5; only the
    // tab, caption, size and status differ between them.
    openChildByName(QStringLiteral("CustomerRecordsWindow"), 1, QStringLiteral("签收信息录入"), 378, 242,
                    QStringLiteral("签收信息录入"));
}

void MainWindow::OpenCustomerEntry()
{
    openChildByName(QStringLiteral("CustomerRecordsWindow"), 2, QStringLiteral("客户信息预设"), 382, 278,
                    QStringLiteral("客户信息预设"));
}

void MainWindow::OpenPartnerCompanies()
{
    openChildByName(QStringLiteral("CustomerRecordsWindow"), 3, QStringLiteral("外部合作公司"), 452, 271,
                    QStringLiteral("外部合作公司录入"));
}

void MainWindow::OpenComplaintEntry()
{
    openChildByName(QStringLiteral("CustomerRecordsWindow"), 4, QStringLiteral("客户投诉记录"), 422, 385,
                    QStringLiteral("客户投诉记录"));
}

void MainWindow::OpenAgents()
{
    openChildByName(QStringLiteral("CustomerRecordsWindow"), 5, QStringLiteral("代理机构记录"), 421, 292,
                    QStringLiteral("代理机构录入"));
}

void MainWindow::OpenOrderQuery()
{
    openChildByName(QStringLiteral("QueryWindow"), 1, QStringLiteral("业务单查询  (允许多条件查询)"), 734, 526,
                    QStringLiteral("正在进行业务单查询"));
}

void MainWindow::OpenCustomerQuery()
{
    openChildByName(QStringLiteral("QueryWindow"), 2, QStringLiteral("客户信息查询"), 389, 276,
                    QStringLiteral("客户信息查询中..."));
}

void MainWindow::OpenOrderStatusQuery()
{
    openChildByName(QStringLiteral("QueryWindow"), 3, QStringLiteral("业务状态查询"), 171, 304,
                    QStringLiteral("业务状态查询中..."));
}

void MainWindow::OpenInspectionEntry()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenInspectionEntry"), *this))
        return;
    openChildByName(QStringLiteral("InspectionWindow"), 1, QStringLiteral("检货信息录入"), 320, 221,
                    QStringLiteral("正在录入检货基本信息"));
}

void MainWindow::OpenInspectionQuery()
{
    openChildByName(QStringLiteral("InspectionWindow"), 2, QStringLiteral("检货信息查询"), 296, 207,
                    QStringLiteral("正在进行检货查询"));
}

void MainWindow::OpenInspectionAnomalies()
{
    openChildByName(QStringLiteral("InspectionWindow"), 3, QStringLiteral("检货异常信息录入"), 366, 258,
                    QStringLiteral("货物异常处理中..."));
}

void MainWindow::OpenWarehouseEntry()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenWarehouseEntry"), *this))
        return;
    openChildByName(QStringLiteral("WarehouseWindow"), 1, QStringLiteral("入库信息"), 482, 340,
                    QStringLiteral("正在进行入库管理"));
}

void MainWindow::OpenWarehouseExit()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenWarehouseExit"), *this))
        return;
    openChildByName(QStringLiteral("WarehouseWindow"), 2, QStringLiteral("出库信息"), 385, 288,
                    QStringLiteral("正在进行出库管理"));
}

void MainWindow::OpenOtherCityGoods()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenOtherCityGoods"), *this))
        return;
    openChildByName(QStringLiteral("WarehouseWindow"), 3, QStringLiteral("外地入埠货物管理"), 572, 344,
                    QStringLiteral("外地入埠货物管理..."));
}

void MainWindow::OpenVehicles()
{
    openChildByName(QStringLiteral("FleetWindow"), 1, QStringLiteral("车辆管理"), 611, 349,
                    QStringLiteral("车辆信息管理"));
}

void MainWindow::OpenDrivers()
{
    openChildByName(QStringLiteral("FleetWindow"), 2, QStringLiteral("司机管理"), 450, 290,
                    QStringLiteral("司机信息管理"));
}

void MainWindow::OpenMaintenance()
{
    // The maintenance tab is index 4 and dispatch (OpenDispatchEntry) is index 3, so the handler
    // order here does not follow the tab order.
    openChildByName(QStringLiteral("FleetWindow"), 4, QStringLiteral("车辆维修保养管理"), 482, 257,
                    QStringLiteral("车辆维修保养管理"));
}

void MainWindow::OpenRefuelling()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenRefuelling"), *this))
        return;
    openChildByName(QStringLiteral("FleetWindow"), 5, QStringLiteral("车辆加油管理"), 464, 324,
                    QStringLiteral("车辆加油管理..."));
}

void MainWindow::OpenDispatchEntry()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenDispatchEntry"), *this))
        return;
    openChildByName(QStringLiteral("FleetWindow"), 3, QStringLiteral("车辆调度管理"), 502, 344,
                    QStringLiteral("车辆调度信息录入"));
}

void MainWindow::OpenEquipment()
{
    // EquipmentWindow is built directly and run modally, with no registry handler and no tab
    // index.
    runModal(new EquipmentWindow);
    SetOperationStatus(QStringLiteral("正在进行电器设备登记"));
}

void MainWindow::OpenMarketingStaff()
{
    openChildByName(QStringLiteral("MarketingWindow"), 1, QStringLiteral("市场人员录入"), 475, 218,
                    QStringLiteral("市场人员管理..."));
}

void MainWindow::OpenCustomerVisits()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenCustomerVisits"), *this))
        return;
    openChildByName(QStringLiteral("MarketingWindow"), 2, QStringLiteral("客户拜访记录"), 492, 257,
                    QStringLiteral("客户拜访信息管理..."));
}

void MainWindow::OpenCommissions()
{
    openChildByName(QStringLiteral("MarketingWindow"), 3, QStringLiteral("市场人员提成管理"), 493, 279,
                    QStringLiteral("市场人员业绩提成管理"));
}

void MainWindow::OpenComplaintQuery()
{
    if (PageRegistry::runHandler(QStringLiteral("OpenComplaintQuery"), *this))
        return;
    openChildByName(QStringLiteral("MarketingWindow"), 4, QStringLiteral("客户投诉查询"), 438, 270,
                    QStringLiteral("客户投诉查询..."));
}

// Routes by the operator's role. A 岗位操作员 writes to the owner: page 1, with the owner's name in the
// caption and status. An operator whose role matches the owner reads and answers staff letters on
// page 2, and owner 总经理 is matched by role 管理员. Any other role opens nothing, though MailboxOwner
// is already set. Example: for owner 业务主管, role 业务主管 opens page 2, while role 市场主管 opens nothing.
void MainWindow::OpenMailbox(const QString &owner)
{
    // The owner is passed on as the handler's argument; this is the only handler in this file that
    // receives one.
    if (PageRegistry::runHandler(QStringLiteral("OpenMailbox"), *this, owner))
        return;
    ProgramState &s = state();
    s.MailboxOwner = owner;
    const QString role = s.OperatorSession.级别;
    const QString ownerRole = owner == QStringLiteral("总经理") ? QStringLiteral("管理员") : owner;
    if (role == QStringLiteral("岗位操作员")) {
        openChildByName(QStringLiteral("MailboxWindow"), 1,
                        QStringLiteral("给%1写信&查看%1回信").arg(owner), 609, 355,
                        QStringLiteral("给%1写信").arg(owner));
    } else if (role == ownerRole) {
        openChildByName(QStringLiteral("MailboxWindow"), 2, QStringLiteral("查看员工来信&给员工回信"),
                        609, 355, QStringLiteral("查看&回复员工来信"));
    }
}

void MainWindow::OpenHelp()
{
    // Blocks until the help window is destroyed, and the status text is left as it was.
    runModal(new HelpWindow);
}

} // namespace appshell
