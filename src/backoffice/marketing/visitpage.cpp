#include "backoffice/marketing/visitpage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/pageregistry.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/marketingrecords.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_visitpage.h"

namespace backoffice {

namespace {

const QString kTable = QStringLiteral("客户拜访记录");

// Menu 市场 > 客户拜访记录: MarketingWindow on page 2; the date boxes get the
// current date and time once the window is centred, before it is shown.
void OpenCustomerVisits(appshell::MainWindow &main, const QString &)
{
    auto *window = new appshell::MarketingWindow;
    main.ShowChildWindow(window, 2, QStringLiteral("客户拜访记录"), 492, 257,
                         QStringLiteral("客户拜访信息管理..."), [window]() {
                             if (auto *page = window->page<VisitPage>(2))
                                 page->setVisitTimes(platform::dateTimeToText(platform::now()));
                         });
}

} // namespace

VisitPage::VisitPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::VisitPage>())
{
    ui->setupUi(this);
    sizePageOnlyWhileShown(this);
    ui->组合框_客户拜访_货物价值类别->setCurrentIndex(-1);
    connect(ui->按钮_客户拜访_录入保存, &QPushButton::clicked, this, &VisitPage::SaveCustomerVisit);
    connect(ui->按钮_客户拜访_客户名称, &QPushButton::clicked, this,
            &VisitPage::FindCustomerVisitByCustomer);
}

VisitPage::~VisitPage() = default;

void VisitPage::setVisitTimes(const QString &text)
{
    ui->编辑框_客户拜访_预约时间->setText(text);
    ui->编辑框_客户拜访_到访时间->setText(text);
    ui->编辑框_客户拜访_结束时间->setText(text);
}

void VisitPage::SaveCustomerVisit()
{
    // The customer's visits are looked up by the name without blanks.
    const QString customer = appshell::keyText(ui->编辑框_客户拜访_客户名称);
    if (!appshell::requireText(ui->编辑框_客户拜访_客户名称, QStringLiteral("请输入客户名称!")))
        return;
    // A time that cannot be read is refused; an empty one is stored as none.
    QDateTime booked, arrived, ended;
    if (!appshell::readDateBox(ui->编辑框_客户拜访_预约时间, QStringLiteral("预约时间"), booked)
        || !appshell::readDateBox(ui->编辑框_客户拜访_到访时间, QStringLiteral("到访时间"), arrived)
        || !appshell::readDateBox(ui->编辑框_客户拜访_结束时间, QStringLiteral("结束时间"), ended))
        return;
    // Costs paid are never below zero.
    if (!appshell::checkNumberBoxes({{ui->编辑框_客户拜访_车费开支, QStringLiteral("车费开支"), platform::NumberRange::Count},
                                     {ui->编辑框_客户拜访_礼品开支, QStringLiteral("礼品开支"), platform::NumberRange::Count},
                                     {ui->编辑框_客户拜访_宴请开支, QStringLiteral("宴请开支"), platform::NumberRange::Count}}))
        return;
    using platform::textToInteger;
    const FieldValues values = {
        {QStringLiteral("客户名称"), customer},
        {QStringLiteral("客户地址"), ui->编辑框_客户拜访_客户地址->text()},
        {QStringLiteral("联系人"), ui->编辑框_客户拜访_联系人->text()},
        {QStringLiteral("联系电话"), ui->编辑框_客户拜访_联系电话->text()},
        {QStringLiteral("货物名称"), ui->编辑框_客户拜访_货物名称->text()},
        {QStringLiteral("货物价值类别"), ui->组合框_客户拜访_货物价值类别->currentText()},
        {QStringLiteral("拜访人员"), ui->编辑框_客户拜访_拜访人员->text()},
        {QStringLiteral("预约否"), ui->选择框_客户拜访_预约否->isChecked()},
        {QStringLiteral("预约时间"), booked},
        {QStringLiteral("到访时间"), arrived},
        {QStringLiteral("结束时间"), ended},
        {QStringLiteral("车费开支"), textToInteger(ui->编辑框_客户拜访_车费开支->text())},
        {QStringLiteral("礼品开支"), textToInteger(ui->编辑框_客户拜访_礼品开支->text())},
        {QStringLiteral("宴请开支"), textToInteger(ui->编辑框_客户拜访_宴请开支->text())},
        {QStringLiteral("拜访效果"), ui->编辑框_客户拜访_拜访效果->toPlainText()},
    };
    // Only a stored visit empties the page; otherwise it keeps what was
    // typed for another try.
    if (reportSaveResult(appendRecord(marketingPair(this, kTable), values)))
        clearForm();
}

void VisitPage::FindCustomerVisitByCustomer()
{
    const QString customer = appshell::keyText(ui->编辑框_客户拜访_客户名称);
    if (!appshell::requireText(customer, QStringLiteral("请输入要查询的客户名称!"),
                               ui->编辑框_客户拜访_客户名称))
        return;
    const FindResult found = findFirstRecord(
        marketingPair(this, kTable), QStringLiteral("客户名称"), customer,
        [this](platform::RecordSet &rs) {
            auto text = [&rs](const char *column) { return rs.readText(QString::fromUtf8(column)); };
            ui->编辑框_客户拜访_客户名称->setText(text("客户名称"));
            ui->编辑框_客户拜访_客户地址->setText(text("客户地址"));
            ui->编辑框_客户拜访_联系人->setText(text("联系人"));
            ui->编辑框_客户拜访_联系电话->setText(text("联系电话"));
            ui->编辑框_客户拜访_货物名称->setText(text("货物名称"));
            appshell::setComboText(ui->组合框_客户拜访_货物价值类别, text("货物价值类别"));
            ui->编辑框_客户拜访_拜访人员->setText(text("拜访人员"));
            ui->选择框_客户拜访_预约否->setChecked(rs.readBool(QStringLiteral("预约否")));
            ui->编辑框_客户拜访_预约时间->setText(text("预约时间"));
            ui->编辑框_客户拜访_到访时间->setText(text("到访时间"));
            ui->编辑框_客户拜访_结束时间->setText(text("结束时间"));
            ui->编辑框_客户拜访_车费开支->setText(QString::number(rs.readInt(QStringLiteral("车费开支"))));
            ui->编辑框_客户拜访_礼品开支->setText(QString::number(rs.readInt(QStringLiteral("礼品开支"))));
            ui->编辑框_客户拜访_宴请开支->setText(QString::number(rs.readInt(QStringLiteral("宴请开支"))));
            ui->编辑框_客户拜访_拜访效果->setPlainText(text("拜访效果"));
        });
    if (found == FindResult::Found)
        return;
    // Nothing of the visit shown before stays to be saved under the
    // customer typed, also when the table could not be read (that has been
    // told).
    clearForm();
    ui->编辑框_客户拜访_客户名称->setText(customer);
    if (found == FindResult::NotFound)
        platform::showMessage(QStringLiteral("没有找到任何信息,请检查您输入的客户名称是不是正确!"));
}

void VisitPage::clearForm()
{
    appshell::clearBoxes({ui->编辑框_客户拜访_客户名称, ui->编辑框_客户拜访_客户地址,
                          ui->编辑框_客户拜访_联系人, ui->编辑框_客户拜访_联系电话,
                          ui->编辑框_客户拜访_货物名称});
    ui->组合框_客户拜访_货物价值类别->setCurrentIndex(0);
    ui->编辑框_客户拜访_拜访人员->clear();
    ui->选择框_客户拜访_预约否->setChecked(false);
    // Ready for the next visit: the date boxes show the current date and
    // time again, as when the page was opened.
    setVisitTimes(platform::dateTimeToText(platform::now()));
    appshell::clearBoxes({ui->编辑框_客户拜访_车费开支, ui->编辑框_客户拜访_礼品开支,
                          ui->编辑框_客户拜访_宴请开支, ui->编辑框_客户拜访_拜访效果});
}

APPSHELL_REGISTER_PAGE("MarketingWindow", 2, VisitPage);
APPSHELL_REGISTER_HANDLER("OpenCustomerVisits", OpenCustomerVisits);

} // namespace backoffice
