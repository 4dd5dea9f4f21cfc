#include "operations/orders/inspectionanomalypage.h"

#include "appshell/formcontrols.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_inspectionanomalypage.h"

namespace operations {

InspectionAnomalyPage::InspectionAnomalyPage(QWidget *window)
    : InspectionPage(window), ui(std::make_unique<Ui::InspectionAnomalyPage>())
{
    ui->setupUi(this);
    platform::setGbkLimit(ui->编辑框_检货异常_检货号, 9);
    platform::setGbkLimit(ui->编辑框_检货异常_操作员, 8);
    // The kinds are offered; none is chosen until the user picks or types one.
    ui->组合框_检货异常_异常情况类型->setCurrentIndex(-1);
    ui->组合框_检货异常_异常情况类型->setEditText(QString());
    // The first anomaly is dated like every later one.
    ui->编辑框_检货异常_记录时间->setText(platform::dateTimeToText(platform::now()));
    connect(ui->按钮_检货异常_保存, &QPushButton::clicked, this, &InspectionAnomalyPage::SaveInspectionAnomaly);
    connect(ui->按钮_检货异常_导出, &QPushButton::clicked, this,
            &InspectionAnomalyPage::ExportInspectionAnomalies);
}

InspectionAnomalyPage::~InspectionAnomalyPage() = default;

void InspectionAnomalyPage::SaveInspectionAnomaly()
{
    if (!appshell::requireText(ui->编辑框_检货异常_检货号->text(), QStringLiteral("检货号必须填写!")))
        return;
    InspectionAnomalyForm form;
    form.检货号 = ui->编辑框_检货异常_检货号->text();
    form.操作员 = ui->编辑框_检货异常_操作员->text();
    if (!appshell::readDateBox(ui->编辑框_检货异常_记录时间, QStringLiteral("记录时间"), form.记录时间))
        return;
    // An anomaly is never stored undated: an emptied box takes the moment
    // of the save.
    if (!form.记录时间.isValid())
        form.记录时间 = platform::now();
    form.异常情况类型 = ui->组合框_检货异常_异常情况类型->currentText();
    form.异常情况描述 = ui->编辑框_检货异常_情况描述->toPlainText();
    form.处理结果 = ui->编辑框_检货异常_处理结果->toPlainText();
    if (!storeInspectionAnomaly(db(), form)) {
        platform::showMessage(QStringLiteral("保存失败!"));
        return;
    }
    platform::showMessage(QStringLiteral("保存成功!"));
    // Ready for the next anomaly; the operator stays.
    ui->编辑框_检货异常_检货号->clear();
    ui->编辑框_检货异常_记录时间->setText(platform::dateTimeToText(platform::now()));
    ui->组合框_检货异常_异常情况类型->setCurrentIndex(0);
    appshell::clearBoxes({ui->编辑框_检货异常_情况描述, ui->编辑框_检货异常_处理结果});
}

void InspectionAnomalyPage::ExportInspectionAnomalies()
{
    exportInspectionAnomalies(db(), ui->编辑框_检货异常_从日期->text(), ui->编辑框_检货异常_到日期->text());
}

} // namespace operations
