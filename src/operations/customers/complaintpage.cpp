/*
 * Registers page 4 of the customer-records window for complaints kept in 客户投诉. SaveComplaint first
 * checks both date boxes and the complaint count. It then writes the fifteen columns, with dates
 * as date-time values and the count as an integer. After a successful save the form is reset: 投诉时间
 * is set to now, 最后投诉日期 to today, and every choice box to its first item. FindComplaintByCustomer
 * trims the typed name, requires it to be non-empty, takes the first complaint whose 客户名称 contains
 * it ignoring case, and fills every box by column name.
 */
#include "operations/customers/complaintpage.h"

#include "appshell/pageregistry.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_complaintpage.h"

namespace operations {

namespace {

const QString kTable = QStringLiteral("客户投诉");

// The fifteen columns in the order they are written and shown.
const QStringList &complaintColumns()
{
    static const QStringList columns = {
        QStringLiteral("客户名称"),   QStringLiteral("投诉人"),       QStringLiteral("投诉时间"),
        QStringLiteral("联系电话"),   QStringLiteral("投诉类别"),     QStringLiteral("投诉态度"),
        QStringLiteral("投诉内容"),   QStringLiteral("紧急程度"),     QStringLiteral("接待人"),
        QStringLiteral("我方处理意见"), QStringLiteral("对方处理意见"), QStringLiteral("处理结果"),
        QStringLiteral("客户满意程度"), QStringLiteral("投诉次数"),     QStringLiteral("最后投诉日期")};
    return columns;
}

// An empty item list has no index 0, so the box's text is cleared instead of choosing an item.
void toFirstItem(QComboBox *combo)
{
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    else
        combo->setEditText(QString());
}

} // namespace

ComplaintPage::ComplaintPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ComplaintPage>())
{
    ui->setupUi(this);
    // The combos open with no item chosen.
    ui->组合框_客户投诉_投诉类别->setCurrentIndex(-1);
    ui->组合框_客户投诉_投诉态度->setCurrentIndex(-1);
    ui->组合框_客户投诉_紧急程度->setCurrentIndex(-1);
    ui->组合框_客户投诉_客户满意程度->setCurrentIndex(-1);
    // The categories (from program.ini) and the other lists are fixed choices.
    makeChoiceBox(ui->组合框_客户投诉_投诉类别);
    makeChoiceBox(ui->组合框_客户投诉_投诉态度);
    makeChoiceBox(ui->组合框_客户投诉_紧急程度);
    makeChoiceBox(ui->组合框_客户投诉_客户满意程度);
    platform::setGbkLimit(ui->编辑框_客户投诉_客户名称, 20);
    platform::setGbkLimit(ui->编辑框_客户投诉_投诉人, 8);
    platform::setGbkLimit(ui->编辑框_客户投诉_联系电话, 23);
    platform::setGbkLimit(ui->编辑框_客户投诉_接待人, 8);

    connect(ui->按钮_客户投诉_保存, &QPushButton::clicked, this, &ComplaintPage::SaveComplaint);
    connect(ui->按钮_客户投诉_客户名称, &QPushButton::clicked, this, &ComplaintPage::FindComplaintByCustomer);
}

ComplaintPage::~ComplaintPage() = default;

void ComplaintPage::SaveComplaint()
{
    QDateTime complaintTime;
    QDateTime lastComplaint;
    // The || stops at the first date box that fails, so the second is then not read. Either
    // failure returns before anything is written.
    if (!appshell::readDateBox(ui->编辑框_客户投诉_投诉时间, QStringLiteral("投诉时间"), complaintTime)
        || !appshell::readDateBox(ui->编辑框_客户投诉_最后投诉日期, QStringLiteral("最后投诉日期"), lastComplaint))
        return;
    // 投诉次数 must pass the Count range here before textToInteger converts it for the record.
    if (!appshell::checkNumberBoxes({{ui->编辑框_客户投诉_投诉次数, QStringLiteral("投诉次数"),
                                      platform::NumberRange::Count}}))
        return;
    // complaintTime and lastComplaint go in as the date-times parsed above, not as the typed
    // texts.
    const ColumnValues values = {
        // The name complaints are looked up by, without the blanks typed
        // around it.
        {QStringLiteral("客户名称"), ui->编辑框_客户投诉_客户名称->text().trimmed()},
        {QStringLiteral("投诉人"), ui->编辑框_客户投诉_投诉人->text()},
        {QStringLiteral("投诉时间"), complaintTime},
        {QStringLiteral("联系电话"), ui->编辑框_客户投诉_联系电话->text()},
        {QStringLiteral("投诉类别"), ui->组合框_客户投诉_投诉类别->currentText()},
        {QStringLiteral("投诉态度"), ui->组合框_客户投诉_投诉态度->currentText()},
        {QStringLiteral("投诉内容"), ui->编辑框_客户投诉_投诉内容->toPlainText()},
        {QStringLiteral("紧急程度"), ui->组合框_客户投诉_紧急程度->currentText()},
        {QStringLiteral("接待人"), ui->编辑框_客户投诉_接待人->text()},
        {QStringLiteral("我方处理意见"), ui->编辑框_客户投诉_我方处理意见->toPlainText()},
        {QStringLiteral("对方处理意见"), ui->编辑框_客户投诉_对方处理意见->toPlainText()},
        {QStringLiteral("处理结果"), ui->编辑框_客户投诉_处理结果->text()},
        {QStringLiteral("客户满意程度"), ui->组合框_客户投诉_客户满意程度->currentText()},
        {QStringLiteral("投诉次数"), platform::textToInteger(ui->编辑框_客户投诉_投诉次数->text())},
        {QStringLiteral("最后投诉日期"), lastComplaint},
    };
    // Only a successful save resets the form, so a failed one keeps what was typed.
    if (saveRecord(this, kTable, values))
        ResetComplaintForm();
}

void ComplaintPage::ResetComplaintForm()
{
    appshell::clearBoxes({ui->编辑框_客户投诉_客户名称, ui->编辑框_客户投诉_投诉人,
                          ui->编辑框_客户投诉_联系电话, ui->编辑框_客户投诉_投诉内容,
                          ui->编辑框_客户投诉_接待人, ui->编辑框_客户投诉_我方处理意见,
                          ui->编辑框_客户投诉_对方处理意见, ui->编辑框_客户投诉_处理结果,
                          ui->编辑框_客户投诉_投诉次数});
    // The next complaint is taken now unless the user says otherwise.
    ui->编辑框_客户投诉_投诉时间->setText(platform::dateTimeToText(platform::now()));
    toFirstItem(ui->组合框_客户投诉_投诉类别);
    toFirstItem(ui->组合框_客户投诉_投诉态度);
    toFirstItem(ui->组合框_客户投诉_紧急程度);
    toFirstItem(ui->组合框_客户投诉_客户满意程度);
    // The last complaint date gets today's date only, while 投诉时间 gets the full date and time.
    ui->编辑框_客户投诉_最后投诉日期->setText(platform::dateToText(platform::today()));
}

void ComplaintPage::FindComplaintByCustomer()
{
    const QString typed = ui->编辑框_客户投诉_客户名称->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入客户名称!")))
        return;
    // The match is loose: any complaint whose 客户名称 contains the typed text, ignoring case, can be
    // the first found.
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("客户名称"), typed,
                                       TextMatch::ContainsIgnoringCase, complaintColumns());
    // Without a match the fields are emptied but for the typed name, so that
    // the form shows no earlier complaint that a save could mix in.
    appshell::showFoundTexts({{ui->编辑框_客户投诉_客户名称, QStringLiteral("客户名称")},
                              {ui->编辑框_客户投诉_投诉人, QStringLiteral("投诉人")},
                              {ui->编辑框_客户投诉_投诉时间, QStringLiteral("投诉时间")},
                              {ui->编辑框_客户投诉_联系电话, QStringLiteral("联系电话")},
                              {ui->组合框_客户投诉_投诉类别, QStringLiteral("投诉类别")},
                              {ui->编辑框_客户投诉_投诉内容, QStringLiteral("投诉内容")},
                              {ui->组合框_客户投诉_投诉态度, QStringLiteral("投诉态度")},
                              {ui->组合框_客户投诉_紧急程度, QStringLiteral("紧急程度")},
                              {ui->编辑框_客户投诉_接待人, QStringLiteral("接待人")},
                              {ui->编辑框_客户投诉_我方处理意见, QStringLiteral("我方处理意见")},
                              {ui->编辑框_客户投诉_对方处理意见, QStringLiteral("对方处理意见")},
                              {ui->编辑框_客户投诉_处理结果, QStringLiteral("处理结果")},
                              {ui->组合框_客户投诉_客户满意程度, QStringLiteral("客户满意程度")},
                              {ui->编辑框_客户投诉_投诉次数, QStringLiteral("投诉次数")},
                              {ui->编辑框_客户投诉_最后投诉日期, QStringLiteral("最后投诉日期")}},
                             found, ui->编辑框_客户投诉_客户名称);
}

// Adds this page to "CustomerRecordsWindow" at index 4.
APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 4, ComplaintPage);

} // namespace operations
