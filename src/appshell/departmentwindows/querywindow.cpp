/*
 * Builds the query window from its form and passes its tab control to buildPages under its
 * registry name with four page titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/querywindow.h"

#include "ui_querywindow.h"

namespace appshell {

QueryWindow::QueryWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::QueryWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("QueryWindow"), ui->选择夹_查询,
               {QStringLiteral("业务单查询"), QStringLiteral("客户信息查询"), QStringLiteral("业务单状态"), QStringLiteral("业务单查询详细信息")});
}

QueryWindow::~QueryWindow() = default;

QTabWidget *QueryWindow::pageTabs() const
{
    return ui->选择夹_查询;
}

} // namespace appshell
