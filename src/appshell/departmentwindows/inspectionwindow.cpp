/*
 * Builds the inspection window from its form and passes its tab control to buildPages under the
 * window's registry name with three page titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/inspectionwindow.h"

#include "ui_inspectionwindow.h"

namespace appshell {

InspectionWindow::InspectionWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::InspectionWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("InspectionWindow"), ui->选择夹_检货,
               {QStringLiteral("检货基本信息"), QStringLiteral("检货查询"), QStringLiteral("检货异常情况处理")});
}

InspectionWindow::~InspectionWindow() = default;

QTabWidget *InspectionWindow::pageTabs() const
{
    return ui->选择夹_检货;
}

} // namespace appshell
