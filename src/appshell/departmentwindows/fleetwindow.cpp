/*
 * Builds the fleet window from its form and passes its tab control to buildPages under the
 * window's registry name with five page titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/fleetwindow.h"

#include "ui_fleetwindow.h"

namespace appshell {

FleetWindow::FleetWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::FleetWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("FleetWindow"), ui->选择夹_调度,
               {QStringLiteral("车辆管理"), QStringLiteral("司机管理"), QStringLiteral("车辆调度记录"), QStringLiteral("车辆维修保养管理"), QStringLiteral("加油记录")});
}

FleetWindow::~FleetWindow() = default;

QTabWidget *FleetWindow::pageTabs() const
{
    return ui->选择夹_调度;
}

} // namespace appshell
