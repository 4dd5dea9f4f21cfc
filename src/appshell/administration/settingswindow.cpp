#include "appshell/administration/settingswindow.h"

#include "appshell/administration/backup.h"
#include "appshell/administration/backuppage.h"
#include "appshell/administration/operatorpage.h"
#include "appshell/administration/programsettingspage.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "ui_settingswindow.h"

#include <QFrame>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

namespace appshell {

SettingsWindow::SettingsWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::SettingsWindow>())
{
    ui->setupUi(this);
    // The frame chooses the page; the tab headers are not shown.
    preparePageTabs(ui->选择夹_系统菜单窗口);

    connect(ui->页_操作员, &OperatorPage::exitRequested, this, &SettingsWindow::CloseSettingsWindow);

    InitSettingsWindow();
    LayoutSettingsWindow();
}

SettingsWindow::~SettingsWindow() = default;

QTabWidget *SettingsWindow::pageTabs() const
{
    return ui->选择夹_系统菜单窗口;
}

OperatorPage *SettingsWindow::operatorPage() const
{
    return ui->页_操作员;
}

ProgramSettingsPage *SettingsWindow::programSettingsPage() const
{
    return ui->页_程序设置;
}

BackupPage *SettingsWindow::backupPage() const
{
    return ui->页_数据库备份;
}

void SettingsWindow::prepareOpening(int page)
{
    // The openings set the heights of frames on the page; the frames sit in
    // layouts, so the height is what the layout must at least give them.
    auto setHeight = [this](const char *name, int height) {
        if (QWidget *widget = findChild<QWidget *>(QString::fromUtf8(name)))
            widget->setMinimumHeight(height);
    };
    switch (page) {
    case 1:
        setHeight("外形框_操作员_底框", 372);
        break;
    case 2:
        setHeight("外形框_程序设置_底框", 372);
        setHeight("树型框_程序设置_设置列表", 367);
        setHeight("外形框_程序设置_标题路径", 367);
        setHeight("选择夹_程序设置_设置项目", 370);
        break;
    case 3:
        setHeight("外形框_程序设置_底框", 372);
        break;
    default:
        break;
    }
}

void SettingsWindow::InitSettingsWindow()
{
    const QString ini = ProgramSettingsPage::iniPath();
    // A default holds the program's folder: one that GBK cannot hold is
    // refused by name, and program.ini keeps what it holds.
    auto writeDefault = [&ini](const QString &section, const QString &key, const QString &value,
                               const QString &what) {
        const QString refusal = platform::iniTextRefusal(value, ini);
        if (refusal.isEmpty())
            platform::writeIni(ini, section, key, value);
        else
            platform::showMessage(QStringLiteral("默认的%1%2,没有保存.").arg(what, refusal));
    };
    // At most one default is written per opening, and never over a value
    // the user has stored.
    if (platform::readIni(ini, QStringLiteral("数据库备份路径"), QStringLiteral("路径")).isEmpty()) {
        writeDefault(QStringLiteral("数据库备份路径"), QStringLiteral("路径"), defaultBackupFolder(),
                     QStringLiteral("数据库备份路径"));
    } else if (platform::readIni(ini, QStringLiteral("发货清单项目"), QStringLiteral("表格路径")).isEmpty()) {
        writeDefault(QStringLiteral("发货清单项目"), QStringLiteral("表格路径"),
                     platform::programFolder() + QStringLiteral("/grd_fhqd/"), QStringLiteral("表格路径"));
    }
    LoadSettingsPage();
    ui->页_程序设置->ShowSerialStartValues();
    ui->页_操作员->ListOperators();
}

void SettingsWindow::LoadSettingsPage()
{
    ui->页_程序设置->LoadSettingsPage();
    // The backup folder (key 2) also goes into the box of page 数据库备份.
    ui->页_数据库备份->backupFolderEdit()->setText(ui->页_程序设置->editText(1));
}

void SettingsWindow::LayoutSettingsWindow()
{
    ui->选择夹_系统菜单窗口->setGeometry(0, 0, width(), height());
}

void SettingsWindow::CloseSettingsWindow()
{
    // Closing destroys the window; its about-to-be-destroyed signal runs
    // RestoreMainWindow, which enables the main window again.
    close();
}

void SettingsWindow::resizeEvent(QResizeEvent *event)
{
    ChildWindow::resizeEvent(event);
    LayoutSettingsWindow();
}

void SettingsWindow::moveEvent(QMoveEvent *event)
{
    ChildWindow::moveEvent(event);
    LayoutSettingsWindow();
}

} // namespace appshell
