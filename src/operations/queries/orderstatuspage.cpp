/*
 * Shows which of the nine stages in an order's 业务状态 row have been reached, as ticks. The button
 * runs QueryOrderStatus, which reads the typed number, gets the stages through readOrderStages and
 * sets each box from the result in list order.
 */
#include "operations/queries/orderstatuspage.h"

#include "appshell/pageregistry.h"
#include "appshell/departmentwindows/querywindow.h"
#include "appshell/serialcounters.h"
#include "operations/queries/orderstatusstore.h"
#include "operations/recordforms.h"
#include "platform/dialogs.h"
#include "ui_orderstatuspage.h"

namespace operations {

APPSHELL_REGISTER_PAGE("QueryWindow", 3, OrderStatusPage);

OrderStatusPage::OrderStatusPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::OrderStatusPage>())
{
    ui->setupUi(this);
    // Box i is set from stage i, so these boxes must keep the order of orderStageColumns.
    m_stages = {ui->选择框_业务状态_已受理, ui->选择框_业务状态_已入库, ui->选择框_业务状态_已出库,
                ui->选择框_业务状态_已物流, ui->选择框_业务状态_已中转, ui->选择框_业务状态_已到港,
                ui->选择框_业务状态_已派送, ui->选择框_业务状态_已签收, ui->选择框_业务状态_已结款};
    connect(ui->按钮_业务状态_业务单号, &QPushButton::clicked, this, &OrderStatusPage::QueryOrderStatus);
}

OrderStatusPage::~OrderStatusPage() = default;

void OrderStatusPage::QueryOrderStatus()
{
    // If typedSerialNumber leaves an empty number, the query stops here with a message and the
    // ticks stay as they were.
    const QString number = appshell::typedSerialNumber(ui->编辑框_业务状态_业务单号->text());
    if (!appshell::requireText(number, QStringLiteral("请先输入要查询的业务单号!")))
        return;
    // Inside QueryWindow the window's connection and record set are used; otherwise the page's own
    // pair is used.
    auto *w = qobject_cast<appshell::QueryWindow *>(window());
    const std::optional<QList<bool>> stages =
        readOrderStages(w ? w->数据库连接_查询窗口 : m_connection, w ? w->记录集_查询窗口 : m_records, number);
    // An order that is not found shows no stage reached: nothing of the
    // order shown before stays beside the new number.
    for (int i = 0; i < m_stages.size(); ++i)
        m_stages.at(i)->setChecked(stages && stages->value(i));
}

} // namespace operations
