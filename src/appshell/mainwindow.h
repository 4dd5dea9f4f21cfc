#pragma once
// The frame: main menu, toolbar, status bar and the tab control
// 选择夹_功能集 whose page 0 is the main screen and whose pages 1-7 are the
// department pages. It stays open from the login to the end of the program
// and is the starting point of every navigation.
#include "appshell/childwindow.h"
#include "appshell/permissions.h"
#include "platform/recordset.h"

#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace Ui {
class MainWindow;
}

namespace appshell {

class ChildWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Pages of 选择夹_功能集.
    enum FunctionPage {
        Page主功能界面 = 0,
        Page总经理专用查询 = 1,
        Page业务单录入 = 2,
        Page发货清单录入 = 3,
        Page发货清单查询 = 4,
        Page职员信息 = 5,
        Page工资表 = 6,
        Page后勤支出 = 7,
    };
    // Top menus in menu order: the eight working menus (TopMenu), then 信箱
    // and 关于.
    static constexpr int kTopMenuCount = 10;
    static constexpr int kStatusParts = 9;

    // Builds the window and runs InitMainWindow (reads OperatorSession).
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The main window in existence (nullptr when none).
    static MainWindow *instance();

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_主界面;
    platform::RecordSet 记录集_主界面;

    // --- Controls.
    QTabWidget *functionTabs() const;           // 选择夹_功能集
    QToolBar *toolbar() const;                  // 工具条_主界面_常用功能
    // Toolbar position by index (0-18); separators included.
    QAction *toolbarAction(int index) const;
    QMenu *topMenu(int index) const;            // 0-9 in menu order
    QAction *logisticsItem(LogisticsItem item) const;
    QLabel *statusPart(int part) const;
    QString statusPartText(int part) const;
    // The department page at the index, as T.
    template <class T>
    T *page(int index) const
    {
        return qobject_cast<T *>(functionTabs()->widget(index));
    }
    // The secondary window opened last through the frame, while it exists.
    ChildWindow *openChildWindow() const { return m_openChild; }
    // The secondary window on screen (the one last opened, a modal one, or
    // any other), or nullptr when none is open.
    QWidget *openSecondaryWindow() const;
    // What the permissions allow (worked out at InitMainWindow).
    const Permissions &permissions() const { return m_permissions; }

    // --- Operations of the navigation, for the handlers of every page.
    // Opens a secondary window modeless on one of its pages: caption, page,
    // size, centred, shown, status text, then the main window disabled.
    // beforeShow runs once the window is centred and before it is shown.
    void ShowChildWindow(ChildWindow *window, int page, const QString &caption, int width,
                         int height, const QString &statusText,
                         const std::function<void()> &beforeShow = {});
    // The secondary window is about to go: enable and focus the frame.
    void RestoreMainWindow(ChildWindow *window, bool hideFirst);
    // The return buttons of the department pages.
    void ReturnToMainPanel();
    void ReturnFromShippingListEntry();
    // Shows the text in the operation-status part of the status bar.
    void SetOperationStatus(const QString &text);
    // 0: the eight working top menus and the toolbar off; 1: back as far as
    // the permissions allow; anything else: nothing.
    void SetMainMenusEnabled(int state);
    void ApplyOperatorPermissions();
    // Shows a page of 选择夹_功能集.
    void showFunctionPage(int page);
    // Gives a frame (by objectName) on a department page a height.
    void setPageFrameHeight(int page, const QString &frameName, int height);
    // Shows a window modal and returns once it has been closed.
    void runModal(ChildWindow *window);

    // --- Handlers of the frame.
    void InitMainWindow();
    bool ConfirmCloseMainWindow();
    void IgnoreMainWindowDestroyed();
    void LayoutMainWindow();
    void ShowStatusClock();
    void DispatchToolbarButton(int index);
    void ConfirmExitFromMenu();
    void ShowAboutBox();
    void SaveSerialCountersAndExit();

public slots:
    // --- Menu and toolbar handlers.
    void OpenOperatorSettings();
    void OpenProgramSettings();
    void OpenBackup();
    void OpenGeneralManagerQuery();
    void OpenOrderEntry();
    void OpenShippingListEntry();
    void OpenSignOffEntry();
    void OpenCustomerEntry();
    void OpenPartnerCompanies();
    void OpenComplaintEntry();
    void OpenAgents();
    void OpenOrderQuery();
    void OpenShippingListQuery();
    void OpenCustomerQuery();
    void OpenOrderStatusQuery();
    void OpenInspectionEntry();
    void OpenInspectionQuery();
    void OpenInspectionAnomalies();
    void OpenWarehouseEntry();
    void OpenWarehouseExit();
    void OpenOtherCityGoods();
    void OpenVehicles();
    void OpenDrivers();
    void OpenMaintenance();
    void OpenRefuelling();
    void OpenDispatchEntry();
    void OpenPersonnel();
    void OpenSalary();
    void OpenExpenses();
    void OpenEquipment();
    void OpenMarketingStaff();
    void OpenCustomerVisits();
    void OpenCommissions();
    void OpenComplaintQuery();
    void OpenMailbox(const QString &owner);
    void OpenHelp();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildStatusBar();
    void buildPages();
    void wireMenus();
    void loadPictures();
    void openSettings(int page, const QString &caption, const QString &statusText);
    void showDepartmentPage(int page, const QString &frameName, const QString &statusText);
    void openChildByName(const QString &windowName, int page, const QString &caption, int width,
                         int height, const QString &statusText);
    void endProgramConfirmed();

    std::unique_ptr<Ui::MainWindow> ui;
    std::array<QLabel *, kStatusParts> m_statusParts{};
    std::array<QAction *, kToolbarPositions> m_toolbarActions{};
    QTimer *m_clock = nullptr;
    QPointer<ChildWindow> m_openChild;
    Permissions m_permissions;
};

} // namespace appshell
