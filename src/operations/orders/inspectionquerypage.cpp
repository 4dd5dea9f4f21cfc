/*
 * Two lookups read a typed number, refuse an empty one, and fetch an inspection through
 * findInspection on the window's pair, which returns the last row of 检货及仓库 whose column holds the
 * number. showInspection then either fills the display or empties it. The byOrder flag tells it
 * which number box was the input, so it can leave that box alone. The third button reports the
 * inspection numbers still in the queue 检货临时库, or says that all of them have been handled.
 */
#include "operations/orders/inspectionquerypage.h"

#include "appshell/serialcounters.h"
#include "operations/recordforms.h"

#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_inspectionquerypage.h"

namespace operations {

using platform::integerToText;

InspectionQueryPage::InspectionQueryPage(QWidget *window)
    : InspectionPage(window), ui(std::make_unique<Ui::InspectionQueryPage>())
{
    ui->setupUi(this);
    connect(ui->按钮_检货查询_业务单号, &QPushButton::clicked, this, &InspectionQueryPage::FindInspectionByOrder);
    connect(ui->按钮_检货查询_检货号, &QPushButton::clicked, this, &InspectionQueryPage::FindInspectionByNumber);
    connect(ui->按钮_检货查询_报告临时库, &QPushButton::clicked, this,
            &InspectionQueryPage::ReportPendingInspections);
}

InspectionQueryPage::~InspectionQueryPage() = default;

void InspectionQueryPage::FindInspectionByOrder()
{
    // typedSerialNumber is applied before the empty check, so a box whose text reduces to nothing
    // is refused.
    const QString order = appshell::typedSerialNumber(ui->编辑框_检货查询_业务单号->text());
    if (!appshell::requireText(order, QStringLiteral("请先输入业务单号,再进行查询.")))
        return;
    // With byOrder true, the 检货号 box becomes an output and 业务单号 keeps what was typed.
    // FindInspectionByNumber is the reverse.
    showInspection(findInspection(db(), QStringLiteral("业务单号"), order), true);
}

void InspectionQueryPage::FindInspectionByNumber()
{
    const QString number = appshell::typedSerialNumber(ui->编辑框_检货查询_检货号->text());
    if (!appshell::requireText(number, QStringLiteral("请先输入检货号,再进行查询.")))
        return;
    showInspection(findInspection(db(), QStringLiteral("检货号"), number), false);
}

void InspectionQueryPage::showInspection(const std::optional<InspectionRecord> &found, bool byOrder)
{
    // Nothing found empties the display (the typed number stays): no mix of
    // two inspections.
    if (!found) {
        (byOrder ? ui->编辑框_检货查询_检货号 : ui->编辑框_检货查询_业务单号)->clear();
        appshell::clearBoxes({ui->编辑框_检货查询_检货员, ui->编辑框_检货查询_检货时间,
                              ui->编辑框_检货查询_货物名称, ui->编辑框_检货查询_实际件数,
                              ui->编辑框_检货查询_实际重量, ui->编辑框_检货查询_实际体积,
                              ui->编辑框_检货查询_计泡重量});
        ui->选择框_检货查询_计泡否->setChecked(false);
        return;
    }
    const InspectionRecord &r = *found;
    if (byOrder)
        ui->编辑框_检货查询_检货号->setText(r.检货号);
    else
        ui->编辑框_检货查询_业务单号->setText(r.业务单号);
    ui->编辑框_检货查询_检货员->setText(r.检货员);
    ui->编辑框_检货查询_检货时间->setText(platform::dateTimeToText(r.检货时间));
    ui->编辑框_检货查询_货物名称->setText(r.货物名称);
    ui->编辑框_检货查询_实际件数->setText(integerToText(r.实际件数));
    ui->编辑框_检货查询_实际重量->setText(integerToText(r.实际重量));
    ui->编辑框_检货查询_实际体积->setText(integerToText(r.实际体积));
    ui->选择框_检货查询_计泡否->setChecked(r.计抛否);
    // The weight is shown only when 计抛否 is set; otherwise the box stays empty whatever value is
    // stored.
    ui->编辑框_检货查询_计泡重量->setText(r.计抛否 ? integerToText(r.计抛重量) : QString());
}

void InspectionQueryPage::ReportPendingInspections()
{
    const auto numbers = pendingInspectionNumbers(db());
    if (!numbers)
        return;   // DbAccess has said why
    // Only a list that was read and found empty says that all inspections are handled.
    if (numbers->isEmpty())
        platform::showMessage(QStringLiteral("受理部门已经将检货信息全部处理完毕!"));
    else
        platform::showMessage(pendingInspectionsMessage(*numbers));
}

} // namespace operations
