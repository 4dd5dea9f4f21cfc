#include "appshell/mainwindow.h"

#include "appshell/customerrecordswindow.h"
#include "appshell/equipmentwindow.h"
#include "appshell/fleetwindow.h"
#include "appshell/helpwindow.h"
#include "appshell/inspectionwindow.h"
#include "appshell/mailboxwindow.h"
#include "appshell/marketingwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/querywindow.h"
#include "appshell/serialcounters.h"
#include "appshell/settingswindow.h"
#include "appshell/warehousewindow.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace appshell {

namespace {

MainWindow *g_mainWindow = nullptr;

const QString kMainTitle = QStringLiteral("【Telmoran】物流公司信息系统");
const QString kProgramVersion = QStringLiteral("1.0.0");

struct StatusPartDesign {
    int width;   // 0: the rest of the bar
    const char *text;
    const char *hint;
};

const StatusPartDesign kStatusDesign[MainWindow::kStatusParts] = {
    {50, "操作员:", "当前操作员姓名"},
    {50, "1", "操作员名字"},
    {40, "级别:", "该操作员所处的工作级别"},
    {80, "3", "级别"},
    {40, "岗位:", "操作员所在岗位"},
    {80, "5", "岗位名称"},
    {85, "当前操作状态:", ""},
    {200, "7", ""},
    {0, "", "时间"},
};

struct DepartmentPageDesign {
    const char *caption;
    const char *returnButton;    // objectName of the page's return button
    const char *returnCaption;   // empty: a picture button
};

// Pages 1-7 of 选择夹_功能集.
const DepartmentPageDesign kDepartmentPages[7] = {
    {"总经理专用查询", "图形按钮_总经理_返回", ""},
    {"业务单录入", "按钮_受理_返回主界面", "返回主界面"},
    {"发货清单录入", "按钮_发货清单_返回主界面", "返回主界面"},
    {"发货清单查询", "按钮_发货清单查询_返回", "返  回"},
    {"职员信息", "图形按钮_职员信息_返回主界面", ""},
    {"工资表", "按钮_工资表_退出", "退  出"},
    {"后勤支出", "按钮_后勤支出_退出", "退  出"},
};

QPixmap picture(const QString &fileName)
{
    return QPixmap(platform::programPath(QStringLiteral("pic/") + fileName));
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(available.x() + (available.width() - outer.width()) / 2,
                 available.y() + (available.height() - outer.height()) / 2);
}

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

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    g_mainWindow = this;
    setWindowTitle(kMainTitle);
    resize(800, 600);

    const QList<QAction *> positions = ui->工具条_主界面_常用功能->actions();
    for (int i = 0; i < kToolbarPositions && i < positions.size(); ++i)
        m_toolbarActions[i] = positions.at(i);

    buildStatusBar();
    buildPages();
    loadPictures();
    wireMenus();

    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("时钟_状态条时间"));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::ShowStatusClock);
    m_clock->start();

    connect(this, &QObject::destroyed, this, [this]() { IgnoreMainWindowDestroyed(); });

    InitMainWindow();
    PageRegistry::runWindowInit(QStringLiteral("MainWindow"), this);
}

MainWindow::~MainWindow()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

MainWindow *MainWindow::instance()
{
    return g_mainWindow;
}

QTabWidget *MainWindow::functionTabs() const
{
    return ui->选择夹_功能集;
}

QToolBar *MainWindow::toolbar() const
{
    return ui->工具条_主界面_常用功能;
}

QAction *MainWindow::toolbarAction(int index) const
{
    if (index < 0 || index >= kToolbarPositions)
        return nullptr;
    return m_toolbarActions[index];
}

QMenu *MainWindow::topMenu(int index) const
{
    static_assert(kTopMenuCount == 10);
    QMenu *menus[kTopMenuCount] = {ui->菜单_系统, ui->菜单_受理, ui->菜单_查询, ui->菜单_检货,
                                   ui->菜单_仓库, ui->菜单_调度, ui->菜单_后勤, ui->菜单_市场,
                                   ui->菜单_信箱, ui->菜单_关于};
    if (index < 0 || index >= kTopMenuCount)
        return nullptr;
    return menus[index];
}

QAction *MainWindow::logisticsItem(LogisticsItem item) const
{
    switch (item) {
    case Item职员信息: return ui->菜单_后勤_职员信息;
    case Item工资表: return ui->菜单_后勤_工资表;
    case Item后勤支出: return ui->菜单_后勤_后勤支出;
    case Item电器设备登记: return ui->菜单_后勤_电器设备登记;
    case LogisticsItemCount: break;
    }
    return nullptr;
}

QLabel *MainWindow::statusPart(int part) const
{
    if (part < 0 || part >= kStatusParts)
        return nullptr;
    return m_statusParts[part];
}

QString MainWindow::statusPartText(int part) const
{
    QLabel *label = statusPart(part);
    return label ? label->text() : QString();
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = ui->状态条_主界面_系统状态显示;
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < kStatusParts; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kStatusDesign[i].text), bar);
        label->setObjectName(QStringLiteral("状态条_主界面_系统状态显示_%1").arg(i));
        label->setToolTip(QString::fromUtf8(kStatusDesign[i].hint));
        if (kStatusDesign[i].width > 0) {
            label->setFixedWidth(kStatusDesign[i].width);
            bar->addWidget(label);
        } else {
            bar->addWidget(label, 1);
        }
        m_statusParts[i] = label;
    }
}

void MainWindow::buildPages()
{
    QTabWidget *tabs = ui->选择夹_功能集;
    for (int i = 1; i <= 7; ++i) {
        const DepartmentPageDesign &design = kDepartmentPages[i - 1];
        const QString caption = QString::fromUtf8(design.caption);
        const QString buttonName = QString::fromUtf8(design.returnButton);
        QWidget *page = PageRegistry::createPage(QStringLiteral("MainWindow"), i, this);
        if (!page) {
            page = createPlaceholderPage(caption);
            QAbstractButton *button = nullptr;
            const QString buttonCaption = QString::fromUtf8(design.returnCaption);
            if (buttonCaption.isEmpty()) {
                auto *pictureButton = new QToolButton(page);
                pictureButton->setIcon(QIcon(picture(QStringLiteral("return.png"))));
                pictureButton->setIconSize(QSize(32, 32));
                pictureButton->setToolTip(QStringLiteral("返回主界面"));
                button = pictureButton;
            } else {
                button = new QPushButton(buttonCaption, page);
            }
            button->setObjectName(buttonName);
            page->layout()->addWidget(button);
            page->layout()->setAlignment(button, Qt::AlignHCenter);
        }
        tabs->addTab(page, caption);
        // The return button of the page leads back to the main screen.
        if (auto *button = page->findChild<QAbstractButton *>(buttonName)) {
            if (i == Page发货清单录入)
                connect(button, &QAbstractButton::clicked, this, &MainWindow::ReturnFromShippingListEntry);
            else
                connect(button, &QAbstractButton::clicked, this, &MainWindow::ReturnToMainPanel);
        }
    }
    // The frame switches the pages; the tab headers are not shown.
    tabs->tabBar()->hide();
    tabs->setCurrentIndex(Page主功能界面);
}

void MainWindow::loadPictures()
{
    setWindowIcon(QIcon(picture(QStringLiteral("main_icon.png"))));
    ui->图片框_主界面_汽车->setPixmap(picture(QStringLiteral("main_car.png")));
    ui->图片框_主界面_笔记本->setPixmap(picture(QStringLiteral("main_notebook.png")));
    ui->按钮_主界面_退出系统->setIcon(QIcon(picture(QStringLiteral("main_exit.png"))));
    for (int i = 0; i < kToolbarPositions; ++i) {
        QAction *action = m_toolbarActions[i];
        if (action && !action->isSeparator())
            action->setIcon(QIcon(picture(QStringLiteral("toolbar_%1.png").arg(i, 2, 10, QLatin1Char('0')))));
    }
}

void MainWindow::wireMenus()
{
    auto on = [this](QAction *action, void (MainWindow::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(ui->菜单_系统_管理设置, &MainWindow::OpenOperatorSettings);
    on(ui->菜单_系统_系统设置, &MainWindow::OpenProgramSettings);
    on(ui->菜单_系统_数据备份, &MainWindow::OpenBackup);
    on(ui->菜单_系统_总经理专用查询, &MainWindow::OpenGeneralManagerQuery);
    on(ui->菜单_系统_退出, &MainWindow::ConfirmExitFromMenu);
    on(ui->菜单_受理_业务单录入, &MainWindow::OpenOrderEntry);
    on(ui->菜单_受理_发货清单录入, &MainWindow::OpenShippingListEntry);
    on(ui->菜单_受理_签收信息录入, &MainWindow::OpenSignOffEntry);
    on(ui->菜单_受理_客户信息预设, &MainWindow::OpenCustomerEntry);
    on(ui->菜单_受理_外部合作公司录入, &MainWindow::OpenPartnerCompanies);
    on(ui->菜单_受理_客户投诉记录, &MainWindow::OpenComplaintEntry);
    on(ui->菜单_受理_代理机构, &MainWindow::OpenAgents);
    on(ui->菜单_查询_业务单, &MainWindow::OpenOrderQuery);
    on(ui->菜单_查询_发货清单, &MainWindow::OpenShippingListQuery);
    on(ui->菜单_查询_客户信息, &MainWindow::OpenCustomerQuery);
    on(ui->菜单_查询_业务状态, &MainWindow::OpenOrderStatusQuery);
    on(ui->菜单_检货_货物基本信息录入, &MainWindow::OpenInspectionEntry);
    on(ui->菜单_检货_检货查询, &MainWindow::OpenInspectionQuery);
    on(ui->菜单_检货_检货异常情况处理, &MainWindow::OpenInspectionAnomalies);
    on(ui->菜单_仓库_入库管理, &MainWindow::OpenWarehouseEntry);
    on(ui->菜单_仓库_出库管理, &MainWindow::OpenWarehouseExit);
    on(ui->菜单_仓库_外地入埠货物管理, &MainWindow::OpenOtherCityGoods);
    on(ui->菜单_调度_车辆管理, &MainWindow::OpenVehicles);
    on(ui->菜单_调度_司机管理, &MainWindow::OpenDrivers);
    on(ui->菜单_调度_车辆维修保养管理, &MainWindow::OpenMaintenance);
    on(ui->菜单_调度_加油管理, &MainWindow::OpenRefuelling);
    on(ui->菜单_调度_车辆调度记录, &MainWindow::OpenDispatchEntry);
    on(ui->菜单_后勤_职员信息, &MainWindow::OpenPersonnel);
    on(ui->菜单_后勤_工资表, &MainWindow::OpenSalary);
    on(ui->菜单_后勤_后勤支出, &MainWindow::OpenExpenses);
    on(ui->菜单_后勤_电器设备登记, &MainWindow::OpenEquipment);
    on(ui->菜单_市场_市场人员管理, &MainWindow::OpenMarketingStaff);
    on(ui->菜单_市场_客户拜访记录, &MainWindow::OpenCustomerVisits);
    on(ui->菜单_市场_市场人员业绩提成, &MainWindow::OpenCommissions);
    on(ui->菜单_市场_客户投诉查询, &MainWindow::OpenComplaintQuery);
    connect(ui->菜单_信箱_总经理信箱, &QAction::triggered, this,
            [this]() { OpenMailbox(QStringLiteral("总经理")); });
    connect(ui->菜单_信箱_业务主管信箱, &QAction::triggered, this,
            [this]() { OpenMailbox(QStringLiteral("业务主管")); });
    connect(ui->菜单_信箱_市场主管信箱, &QAction::triggered, this,
            [this]() { OpenMailbox(QStringLiteral("市场主管")); });
    on(ui->菜单_关于_操作帮助, &MainWindow::OpenHelp);
    on(ui->菜单_关于_版权声明, &MainWindow::ShowAboutBox);

    for (int i = 0; i < kToolbarPositions; ++i) {
        QAction *action = m_toolbarActions[i];
        if (action && !action->isSeparator())
            connect(action, &QAction::triggered, this, [this, i]() { DispatchToolbarButton(i); });
    }
    connect(ui->按钮_主界面_退出系统, &QAbstractButton::clicked, this,
            &MainWindow::SaveSerialCountersAndExit);
}

// ---------------------------------------------------------------- frame

void MainWindow::InitMainWindow()
{
    const QPixmap background = picture(QStringLiteral("main_background.jpg"));
    if (!background.isNull()) {
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, QBrush(background));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    ProgramState &s = state();
    s.ShippingListRowCount = 3;
    m_statusParts[1]->setText(s.OperatorSession.姓名);
    m_statusParts[3]->setText(s.OperatorSession.级别);
    m_statusParts[5]->setText(s.OperatorSession.部门);
    m_statusParts[7]->setText(QStringLiteral("等待操作!"));
    ApplyOperatorPermissions();
}

bool MainWindow::ConfirmCloseMainWindow()
{
    const platform::Answer answer = platform::showMessage(
        QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？"),
        QStringLiteral("当真要关闭？"), platform::Buttons::YesNo, platform::Icon::Question);
    if (answer != platform::Answer::Yes)
        return false;
    endProgramConfirmed();
    return true;
}

void MainWindow::IgnoreMainWindowDestroyed()
{
}

void MainWindow::LayoutMainWindow()
{
    // The tab control is the central widget: laying the window out again
    // gives it the whole client area.
    if (QLayout *frameLayout = layout())
        frameLayout->activate();
}

void MainWindow::ShowStatusClock()
{
    m_statusParts[8]->setText(platform::dateTimeToText(platform::now()));
}

void MainWindow::DispatchToolbarButton(int index)
{
    switch (index) {
    case 0: OpenGeneralManagerQuery(); break;
    case 2: OpenOrderEntry(); break;
    case 3: OpenShippingListEntry(); break;
    case 5: OpenOrderQuery(); break;
    case 6: OpenShippingListQuery(); break;
    case 7: OpenOrderStatusQuery(); break;
    case 9: OpenInspectionEntry(); break;
    case 10: OpenInspectionAnomalies(); break;
    case 12: OpenWarehouseEntry(); break;
    case 13: OpenWarehouseExit(); break;
    case 15: OpenMaintenance(); break;
    case 16: OpenDispatchEntry(); break;
    case 18: OpenHelp(); break;
    default: break;
    }
}

void MainWindow::ConfirmExitFromMenu()
{
    if (!platform::askYesNo(QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？"),
                            QStringLiteral("当真要关闭？")))
        return;
    endProgramConfirmed();
}

void MainWindow::SaveSerialCountersAndExit()
{
    if (!platform::askYesNo(QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？"),
                            QStringLiteral("当真要关闭？")))
        return;
    endProgramConfirmed();
}

void MainWindow::endProgramConfirmed()
{
    m_statusParts[7]->setText(QStringLiteral("【Telmoran】物流公司信息系统 正在退出..."));
    StoreSerialCounters(数据库连接_主界面, 记录集_主界面);
    platform::endProgram(0);
}

void MainWindow::ShowAboutBox()
{
    platform::showMessage(kMainTitle + QLatin1Char('\n') + QStringLiteral("版本 ") + kProgramVersion,
                          QStringLiteral("版权声明"), platform::Buttons::Ok,
                          platform::Icon::Information);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once the program is ending the window goes without asking.
    if (platform::programEnded() || ConfirmCloseMainWindow())
        event->accept();
    else
        event->ignore();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    LayoutMainWindow();
}

// ----------------------------------------------------------- permissions

void MainWindow::ApplyOperatorPermissions()
{
    const OperatorSessionData &session = state().OperatorSession;
    m_permissions = permissionsFor(session.级别, session.权限);
    for (int m = 0; m < TopMenuCount; ++m)
        topMenu(m)->menuAction()->setEnabled(m_permissions.topMenus[m]);
    for (int item = 0; item < LogisticsItemCount; ++item)
        logisticsItem(LogisticsItem(item))->setEnabled(m_permissions.logisticsItems[item]);
    for (int index : kWorkingButtons)
        m_toolbarActions[index]->setEnabled(m_permissions.buttons[index]);
}

void MainWindow::SetMainMenusEnabled(int state)
{
    if (state == 0) {
        for (int m = 0; m < TopMenuCount; ++m)
            topMenu(m)->menuAction()->setEnabled(false);
        ui->工具条_主界面_常用功能->setEnabled(false);
    } else if (state == 1) {
        ui->工具条_主界面_常用功能->setEnabled(true);
        for (int m = 0; m < TopMenuCount; ++m)
            topMenu(m)->menuAction()->setEnabled(m_permissions.topMenus[m]);
    }
}

// ------------------------------------------------------------ navigation

void MainWindow::SetOperationStatus(const QString &text)
{
    m_statusParts[7]->setText(text);
}

void MainWindow::showFunctionPage(int page)
{
    ui->选择夹_功能集->setCurrentIndex(page);
}

void MainWindow::setPageFrameHeight(int page, const QString &frameName, int height)
{
    QWidget *pageWidget = ui->选择夹_功能集->widget(page);
    if (!pageWidget)
        return;
    if (auto *frame = pageWidget->findChild<QWidget *>(frameName))
        frame->resize(frame->width(), height);
}

void MainWindow::ShowChildWindow(ChildWindow *window, int page, const QString &caption, int width,
                                 int height, const QString &statusText,
                                 const std::function<void()> &beforeShow)
{
    if (!window)
        return;
    // The query window stays on screen until it is destroyed; the others are
    // hidden first.
    const bool hideFirst = qobject_cast<QueryWindow *>(window) == nullptr;
    connect(window, &ChildWindow::aboutToBeDestroyed, this,
            [this, window, hideFirst]() { RestoreMainWindow(window, hideFirst); });
    m_openChild = window;

    window->setWindowTitle(caption);
    if (QTabWidget *tabs = window->pageTabs())
        tabs->setCurrentIndex(page);
    window->prepareOpening(page);
    window->resize(width, height);
    centreOnScreen(window);
    if (beforeShow)
        beforeShow();
    window->show();
    // Once shown, the window frame is known: centre the whole window.
    centreOnScreen(window);
    SetOperationStatus(statusText);
    setEnabled(false);
}

void MainWindow::RestoreMainWindow(ChildWindow *window, bool hideFirst)
{
    if (hideFirst && window)
        window->hide();
    setEnabled(true);
    activateWindow();
    setFocus();
}

void MainWindow::ReturnToMainPanel()
{
    showFunctionPage(Page主功能界面);
    SetOperationStatus(QStringLiteral("等待操作..."));
    SetMainMenusEnabled(1);
}

void MainWindow::ReturnFromShippingListEntry()
{
    showFunctionPage(Page主功能界面);
    state().ShippingListRowCount = 4;
    SetOperationStatus(QStringLiteral("等待操作..."));
    SetMainMenusEnabled(1);
}

void MainWindow::runModal(ChildWindow *window)
{
    if (!window)
        return;
    QEventLoop loop;
    connect(window, &ChildWindow::aboutToBeDestroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    loop.exec();
}

void MainWindow::openSettings(int page, const QString &caption, const QString &statusText)
{
    auto *window = new SettingsWindow;
    connect(window, &ChildWindow::aboutToBeDestroyed, this,
            [this, window]() { RestoreMainWindow(window, false); });
    m_openChild = window;
    // The settings window stands where it is placed at its design size.
    window->show();
    window->setWindowTitle(caption);
    if (QTabWidget *tabs = window->pageTabs())
        tabs->setCurrentIndex(page);
    window->prepareOpening(page);
    SetOperationStatus(statusText);
    setEnabled(false);
}

void MainWindow::showDepartmentPage(int page, const QString &frameName, const QString &statusText)
{
    showFunctionPage(page);
    setPageFrameHeight(page, frameName, 492);
    SetOperationStatus(statusText);
    SetMainMenusEnabled(0);
}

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

void MainWindow::OpenExpenses()
{
    showDepartmentPage(Page后勤支出, QStringLiteral("外形框_后勤支出_底框"), QStringLiteral("后勤支出管理..."));
}

void MainWindow::OpenSignOffEntry()
{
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

void MainWindow::OpenMailbox(const QString &owner)
{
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
    runModal(new HelpWindow);
}

} // namespace appshell
