#include "appshell/mainwindow.h"

#include "appshell/childwindow.h"

#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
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
const QSize kDesignSize(800, 600);

struct StatusPartDesign {
    int width;   // 0: the rest of the bar
    const char *text;
    const char *hint;
};

// The status field of the operator's name takes a whole name of five
// characters ("系统管理员"); the fields of the role and the department give
// up what they do not need for their longest texts, so the clock keeps its
// room.
const StatusPartDesign kStatusDesign[MainWindow::kStatusParts] = {
    {50, "操作员:", "当前操作员姓名"},
    {80, "1", "操作员名字"},
    {40, "级别:", "该操作员所处的工作级别"},
    {70, "3", "级别"},
    {40, "岗位:", "操作员所在岗位"},
    {60, "5", "岗位名称"},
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

// What each toolbar button shows under its picture: its text, broken into
// two short lines so that the thirteen buttons fit the window's width.
const std::pair<int, const char *> kToolbarLabels[] = {
    {0, "总经理\n专用查询"}, {2, "业务单\n录入"},      {3, "发货清单\n录入"},   {5, "业务单\n查询"},
    {6, "发货清单\n查询"},   {7, "业务状态\n查询"},    {9, "货物基本\n信息录入"}, {10, "货物异常\n情况处理"},
    {12, "入库管理"},         {13, "出库管理"},          {15, "车辆维修\n保养管理"}, {16, "车辆调度\n记录"},
    {18, "动态教程"},
};

QPixmap picture(const QString &fileName)
{
    return QPixmap(platform::programPath(QStringLiteral("pic/") + fileName));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    g_mainWindow = this;
    setWindowTitle(kMainTitle);
    // 800 × 600 where the screen has room for it with its frame; on a
    // smaller screen (800 × 600 itself) the window takes what the screen
    // allows, and is fitted again once the window system has given it its
    // frame.
    resize(kDesignSize);
    fitOnScreen(this);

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

    InitMainWindow();
    PageRegistry::runWindowInit(QStringLiteral("MainWindow"), this);
}

MainWindow::~MainWindow()
{
    IgnoreMainWindowDestroyed();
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
    // The nine parts sit side by side at their fixed widths, each in its
    // own panel; the last one takes the rest of the bar.
    QStatusBar *bar = ui->状态条_主界面_系统状态显示;
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    auto *parts = new QWidget(bar);
    parts->setObjectName(QStringLiteral("状态条_主界面_系统状态显示_各部分"));
    auto *layout = new QHBoxLayout(parts);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kStatusParts; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kStatusDesign[i].text), parts);
        // Each part is a sunken panel of its own, so the texts of two parts
        // never run together.
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(2);
        label->setObjectName(QStringLiteral("状态条_主界面_系统状态显示_%1").arg(i));
        label->setToolTip(QString::fromUtf8(kStatusDesign[i].hint));
        if (kStatusDesign[i].width > 0) {
            label->setFixedWidth(kStatusDesign[i].width);
            layout->addWidget(label);
        } else {
            // The clock takes what is left and never widens the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont small = label->font();
            small.setPixelSize(11);
            label->setFont(small);
            layout->addWidget(label, 1);
        }
        m_statusParts[i] = label;
    }
    bar->addWidget(parts, 1);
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
    preparePageTabs(tabs);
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

    // The buttons show their texts under the pictures, in a smaller font;
    // the tooltips keep the whole text on one line.
    QToolBar *bar = ui->工具条_主界面_常用功能;
    for (const auto &[index, label] : kToolbarLabels) {
        if (QAction *action = m_toolbarActions[index])
            action->setIconText(QString::fromUtf8(label));
    }
    QFont small = bar->font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(qMax(7.0, small.pointSizeF() - 1.0));
    else
        small.setPixelSize(qMax(9, small.pixelSize() - 1));
    bar->setFont(small);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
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
    // The background picture is tiled over the main screen (the menu bar,
    // toolbar and status bar keep their own look).
    const QPixmap background = picture(QStringLiteral("main_background.jpg"));
    if (!background.isNull()) {
        QWidget *mainScreen = ui->主功能界面;
        QPalette pal = mainScreen->palette();
        pal.setBrush(QPalette::Window, QBrush(background));
        mainScreen->setPalette(pal);
        mainScreen->setAutoFillBackground(true);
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
    // Nothing is done when the main window goes: the program is ending.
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

QWidget *MainWindow::openSecondaryWindow() const
{
    if (m_openChild && m_openChild->isVisible())
        return m_openChild;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible() && qobject_cast<ChildWindow *>(window))
            return window;
    }
    return nullptr;
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // While a child window works, the main window waits disabled behind it:
    // a click that brings the main window forward brings the child back over
    // it, or the child could be hidden behind a window that takes no input.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        QTimer::singleShot(0, this, [this]() {
            if (isEnabled())
                return;
            if (QWidget *child = openSecondaryWindow()) {
                child->raise();
                child->activateWindow();
            }
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once the program is ending the window goes without asking.
    if (platform::programEnded()) {
        event->accept();
        return;
    }
    // An open secondary window holds a form in use: it is brought to the
    // front instead, and the program goes on.
    if (QWidget *open = openSecondaryWindow()) {
        event->ignore();
        open->raise();
        open->activateWindow();
        return;
    }
    if (ConfirmCloseMainWindow())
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

} // namespace appshell
