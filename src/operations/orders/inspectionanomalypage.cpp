#include "operations/orders/inspectionanomalypage.h"

#include "appshell/formcontrols.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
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
    // Who records an anomaly and when are the program's to fill: the
    // logged-in operator and the moment of the save.
    ui->编辑框_检货异常_操作员->setReadOnly(true);
    ui->编辑框_检货异常_记录时间->setReadOnly(true);
    ui->编辑框_检货异常_操作员->setText(appshell::state().OperatorSession.姓名);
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
    form.检货号 = appshell::typedSerialNumber(ui->编辑框_检货异常_检货号->text());
    // Whatever the page shows, the anomaly is recorded by the operator who
    // is logged in, at the moment of the save.
    form.操作员 = appshell::state().OperatorSession.姓名;
    form.记录时间 = platform::now();
    form.异常情况类型 = ui->组合框_检货异常_异常情况类型->currentText();
    form.异常情况描述 = ui->编辑框_检货异常_情况描述->toPlainText();
    form.处理结果 = ui->编辑框_检货异常_处理结果->toPlainText();
    if (!storeInspectionAnomaly(db(), form)) {
        platform::showMessage(QStringLiteral("保存失败!"));
        return;
    }
    platform::showMessage(QStringLiteral("保存成功!"));
    // Ready for the next anomaly, recorded by the same operator.
    ui->编辑框_检货异常_检货号->clear();
    ui->编辑框_检货异常_操作员->setText(form.操作员);
    ui->编辑框_检货异常_记录时间->setText(platform::dateTimeToText(platform::now()));
    ui->组合框_检货异常_异常情况类型->setCurrentIndex(0);
    appshell::clearBoxes({ui->编辑框_检货异常_情况描述, ui->编辑框_检货异常_处理结果});
}

void InspectionAnomalyPage::ExportInspectionAnomalies()
{
    exportInspectionAnomalies(db(), ui->编辑框_检货异常_从日期->text(), ui->编辑框_检货异常_到日期->text());
}

} // namespace operations
