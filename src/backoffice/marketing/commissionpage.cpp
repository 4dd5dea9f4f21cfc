#include "backoffice/marketing/commissionpage.h"

#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "appshell/serialcounters.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/marketing/commissionstore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_commissionpage.h"

#include <QEvent>

namespace backoffice {

namespace {

const QString kTable = QStringLiteral("业绩提成");

} // namespace

CommissionPage::CommissionPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CommissionPage>())
{
    ui->setupUi(this);
    sizePageOnlyWhileShown(this);
    connect(ui->按钮_业绩提成_录入保存, &QPushButton::clicked, this, &CommissionPage::SaveCommission);
    connect(ui->按钮_业绩提成_查询, &QPushButton::clicked, this, &CommissionPage::QueryCommissions);
    // The amount is worked out whenever its box gets the focus.
    ui->编辑框_业绩提成_提成金额->installEventFilter(this);
}

CommissionPage::~CommissionPage() = default;

bool CommissionPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->编辑框_业绩提成_提成金额 && event->type() == QEvent::FocusIn)
        ComputeCommissionAmount();
    return QWidget::eventFilter(watched, event);
}

void CommissionPage::ComputeCommissionAmount()
{
    const double freight = platform::textToNumber(ui->编辑框_业绩提成_运费金额->text());
    const double rate = platform::textToNumber(ui->编辑框_业绩提成_提成比例->text());
    // A product no column holds is shown as it is, so that the save refuses
    // it rather than storing 0.
    ui->编辑框_业绩提成_提成金额->setText(platform::computedNumberText(static_cast<long double>(freight) * rate / 100));
}

void CommissionPage::SaveCommission()
{
    // The query finds the commissions by the staff member's and the
    // customer's names without blanks.
    const QString name = appshell::keyText(ui->编辑框_业绩提成_姓名);
    const QString customer = appshell::keyText(ui->编辑框_业绩提成_客户名称);
    if (!appshell::requireText(ui->编辑框_业绩提成_姓名, QStringLiteral("请输入姓名!")))
        return;
    // A date that cannot be read is refused; an empty one is stored as none.
    QDateTime shipped, until;
    if (!appshell::readDateBox(ui->编辑框_业绩提成_发货日期, QStringLiteral("发货日期"), shipped)
        || !appshell::readDateBox(ui->编辑框_业绩提成_提成截止日期, QStringLiteral("提成截止日期"), until))
        return;
    // A freight, a number of months, a rate or a commission is never below
    // zero.
    using platform::NumberRange;
    if (!appshell::checkNumberBoxes({{ui->编辑框_业绩提成_运费金额, QStringLiteral("运费金额"), NumberRange::Count},
                                     {ui->编辑框_业绩提成_已提成月数, QStringLiteral("已提成月数"), NumberRange::Count},
                                     {ui->编辑框_业绩提成_提成比例, QStringLiteral("提成比例"), NumberRange::Count},
                                     {ui->编辑框_业绩提成_提成金额, QStringLiteral("提成金额"), NumberRange::Count}}))
        return;
    using platform::textToInteger;
    const FieldValues values = {
        {QStringLiteral("姓名"), name},
        {QStringLiteral("客户名称"), customer},
        {QStringLiteral("发货日期"), shipped},
        {QStringLiteral("业务单号"), appshell::typedSerialNumber(ui->编辑框_业绩提成_业务单号->text())},
        {QStringLiteral("运费金额"), textToInteger(ui->编辑框_业绩提成_运费金额->text())},
        {QStringLiteral("已提成月数"), textToInteger(ui->编辑框_业绩提成_已提成月数->text())},
        {QStringLiteral("提成比例"), textToInteger(ui->编辑框_业绩提成_提成比例->text())},
        {QStringLiteral("提成金额"), textToInteger(ui->编辑框_业绩提成_提成金额->text())},
        {QStringLiteral("提成截止日期"), until},
    };
    // The page keeps its contents whatever the outcome.
    reportSaveResult(appendRecord(marketingPair(this, kTable), values));
}

void CommissionPage::QueryCommissions()
{
    CommissionConditions conditions;
    if (ui->选择框_业绩提成_按姓名->isChecked()) {
        const QString name = appshell::keyText(ui->编辑框_业绩提成_按姓名);
        if (name.isEmpty()) {
            platform::showMessage(QStringLiteral("请输入姓名!"));
            return;
        }
        conditions.name = name;
    }
    if (ui->选择框_业绩提成_按客户名称->isChecked()) {
        const QString customer = appshell::keyText(ui->编辑框_业绩提成_按客户名称);
        if (customer.isEmpty()) {
            platform::showMessage(QStringLiteral("请输入客户名称!"));
            return;
        }
        conditions.customer = customer;
    }
    if (ui->选择框_业绩提成_按发货日期->isChecked()) {
        const QString from = ui->编辑框_业绩提成_从日期->text();
        const QString to = ui->编辑框_业绩提成_到日期->text();
        if (from.isEmpty() || to.isEmpty()) {
            platform::showMessage(QStringLiteral("请输入从日期和到日期这两个日期"));
            return;
        }
        // Bounds that name no date are reported with their box.
        QDateTime first, last;
        if (!appshell::readFilterDate(from, QStringLiteral("从日期"), first, ui->编辑框_业绩提成_从日期)
            || !appshell::readFilterDate(to, QStringLiteral("到日期"), last, ui->编辑框_业绩提成_到日期))
            return;
        conditions.shippedBetween = std::make_pair(first, last);
    }
    const CommissionTotals totals = totalCommissions(marketingPair(this, kTable), conditions);
    if (!totals.opened || !totals.read) {
        // The failure has been told; no totals of an earlier query stay
        // beside the new conditions as if they were theirs.
        appshell::clearBoxes({ui->编辑框_业绩提成_总计几票, ui->编辑框_业绩提成_总计运费金额,
                              ui->编辑框_业绩提成_提成金额计算});
        return;
    }
    if (totals.count <= 0) {
        // The result boxes keep what they showed.
        platform::showMessage(
            QStringLiteral("没有查到任何信息!请检查你输入的查询条件确保无误后再次查询."));
        return;
    }
    ui->编辑框_业绩提成_总计几票->setText(QString::number(totals.count));
    ui->编辑框_业绩提成_总计运费金额->setText(QString::number(totals.freight));
    ui->编辑框_业绩提成_提成金额计算->setText(QString::number(totals.commission));
}

APPSHELL_REGISTER_PAGE("MarketingWindow", 3, CommissionPage);

} // namespace backoffice
