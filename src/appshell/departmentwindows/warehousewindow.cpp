/*
 * Builds the warehouse window from its form and passes its tab control to buildPages under its
 * registry name with three page titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/warehousewindow.h"

#include "ui_warehousewindow.h"

namespace appshell {

WarehouseWindow::WarehouseWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::WarehouseWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("WarehouseWindow"), ui->选择夹_仓库,
               {QStringLiteral("入库"), QStringLiteral("出库"), QStringLiteral("外地入埠")});
}

WarehouseWindow::~WarehouseWindow() = default;

QTabWidget *WarehouseWindow::pageTabs() const
{
    return ui->选择夹_仓库;
}

} // namespace appshell
