/*
 * Builds the marketing window from its form and passes its tab control to buildPages under the
 * window's registry name with four page titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/marketingwindow.h"

#include "ui_marketingwindow.h"

namespace appshell {

MarketingWindow::MarketingWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::MarketingWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("MarketingWindow"), ui->选择夹_市场部,
               {QStringLiteral("市场人员管理"), QStringLiteral("客户拜访"), QStringLiteral("业绩提成"), QStringLiteral("客户投诉查询")});
}

MarketingWindow::~MarketingWindow() = default;

QTabWidget *MarketingWindow::pageTabs() const
{
    return ui->选择夹_市场部;
}

} // namespace appshell
