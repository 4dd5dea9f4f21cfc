/*
 * Sign-off entry page for one order. The user types an order number and looks it up, which loads
 * the stored sign-off and payment fields into the boxes. The user then edits them and saves them
 * through the customer-records pair. A successful save resets the form for the next entry: the
 * current operator, the current time, and a year-month stub in both date boxes.
 */
#include "operations/signoffpage.h"

#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "operations/customerrecordsstore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_signoffpage.h"

namespace operations {

SignOffPage::SignOffPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::SignOffPage>())
{
    ui->setupUi(this);
    platform::setGbkLimit(ui->编辑框_签收录入_业务单号, 9);
    platform::setGbkLimit(ui->编辑框_签收录入_录入人, 8);
    platform::setGbkLimit(ui->编辑框_签收录入_签收人, 8);
    platform::setGbkLimit(ui->编辑框_签收录入_结款否, 2);

    connect(ui->按钮_签收信息录入_业务单号, &QPushButton::clicked, this, &SignOffPage::FindOrderForSignOff);
    connect(ui->按钮_签收录入_保存, &QPushButton::clicked, this, &SignOffPage::SaveSignOff);
}

SignOffPage::~SignOffPage() = default;

void SignOffPage::FindOrderForSignOff()
{
    const QString orderNumber = ui->编辑框_签收录入_业务单号->text();
    if (!requireText(orderNumber, QStringLiteral("请先输入业务单号!")))
        return;
    // No match leaves every box as it was.
    const std::optional<SignOffData> found = findRecentOrderSignOff(customerRecordsPair(this), orderNumber);
    if (!found)
        return;
    // The entry person stays as it is: whoever enters now.
    ui->编辑框_签收录入_录入时间->setText(found->签收录入时间);
    ui->编辑框_签收录入_签收人->setText(found->签收人);
    ui->编辑框_签收录入_签收时间->setText(found->签收时间);
    ui->编辑框_签收录入_结款否->setText(found->结款否);
    ui->编辑框_签收录入_结款金额->setText(found->结款金额);
    ui->编辑框_签收录入_结款时间->setText(found->结款时间);
}

void SignOffPage::SaveSignOff()
{
    SignOffData data;
    data.签收录入人 = ui->编辑框_签收录入_录入人->text();
    data.签收录入时间 = ui->编辑框_签收录入_录入时间->text();
    data.签收时间 = ui->编辑框_签收录入_签收时间->text();
    data.签收人 = ui->编辑框_签收录入_签收人->text();
    data.结款否 = ui->编辑框_签收录入_结款否->text();
    data.结款金额 = ui->编辑框_签收录入_结款金额->text();
    data.结款时间 = ui->编辑框_签收录入_结款时间->text();
    // The order number is read from its box at save time, not kept from the lookup, so editing the
    // box after a lookup saves under the new number.
    switch (saveSignOff(customerRecordsPair(this), ui->编辑框_签收录入_业务单号->text(), data)) {
    case SignOffOutcome::Saved:
        platform::showMessage(QStringLiteral("保存成功!"));
        // The form is reset only after a successful save, so a failed save keeps the typed data
        // for another try.
        ResetSignOffForm();
        break;
    case SignOffOutcome::Failed:
        platform::showMessage(QStringLiteral("保存失败!"));
        break;
    case SignOffOutcome::NotFound:
        // Not among the recent orders: nothing is written and nothing said.
        break;
    }
}

void SignOffPage::ResetSignOffForm()
{
    const QDateTime current = platform::now();
    // Year and month only: the user completes the day.
    const QString month = QStringLiteral("%1年%2月").arg(current.date().year()).arg(current.date().month());
    ui->编辑框_签收录入_录入人->setText(appshell::state().OperatorSession.姓名);
    ui->编辑框_签收录入_录入时间->setText(platform::dateTimeToText(current));
    ui->编辑框_签收录入_签收时间->setText(month);
    ui->编辑框_签收录入_结款时间->setText(month);
    ui->编辑框_签收录入_签收人->clear();
    ui->编辑框_签收录入_结款否->clear();
    ui->编辑框_签收录入_结款金额->clear();
}

APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 1, SignOffPage);

} // namespace operations
