/*
 * Builds the customer-records window from its form and passes its tab control to buildPages under
 * the window's registry name with five page titles. pageTabs returns that same control.
 */
#include "appshell/departmentwindows/customerrecordswindow.h"

#include "ui_customerrecordswindow.h"

namespace appshell {

CustomerRecordsWindow::CustomerRecordsWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::CustomerRecordsWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("CustomerRecordsWindow"), ui->选择夹_受理窗口,
               {QStringLiteral("签收录入"), QStringLiteral("客户信息预设"), QStringLiteral("外部合作公司"), QStringLiteral("客户投诉记录"), QStringLiteral("代理机构管理")});
}

CustomerRecordsWindow::~CustomerRecordsWindow() = default;

QTabWidget *CustomerRecordsWindow::pageTabs() const
{
    return ui->选择夹_受理窗口;
}

} // namespace appshell
