/*
 * Lets the user enter customers into 客户信息 of ywzhxx.mdb and look them up by company name or by
 * contact person. A save checks the last-shipment date and the shipment count, appends the record
 * through saveRecord, and clears the form only when the append succeeded. A search shows the first
 * matching customer through m_shownTexts, which remembers what it put into each box. A later
 * search that finds nothing then empties only those boxes and keeps the user's typing.
 * InitCustomerRecordsWindow fills the window-wide boxes and the choice lists when the window is
 * created, and both are registered for the customer-records window.
 */
#include "operations/customers/customerpage.h"

#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "ui_customerpage.h"

#include <QComboBox>

namespace operations {

namespace {

// The one table that saving and both searches work on.
const QString kTable = QStringLiteral("客户信息");

// The columns a search shows, in the order they are filled in.
const QStringList &shownColumns()
{
    // Built once, on the first call. findFirstRecord copies exactly these columns, so showCustomer
    // finds every key it asks for in the hash it is given.
    static const QStringList columns = {
        QStringLiteral("单位名称"), QStringLiteral("联系人"),     QStringLiteral("地址"),
        QStringLiteral("座机号"),   QStringLiteral("手机号"),     QStringLiteral("小灵通号"),
        QStringLiteral("主要货物种类"), QStringLiteral("发货目的地"), QStringLiteral("货物特点"),
        QStringLiteral("累计发货次数"), QStringLiteral("最后发货日期")};
    return columns;
}

// Does nothing when the window has no combo of that name, so the window's init can name combos of
// pages the window may not hold.
void fillChoiceList(QWidget *window, const QString &comboName, const QString &section,
                    const QString &key, const QString &defaultList)
{
    auto *combo = window->findChild<QComboBox *>(comboName);
    if (!combo)
        return;
    // The list text is read from program.ini under the given section and key, with defaultList
    // passed as its default. It is split on '&', so "航空&铁路" gives two items, and an empty text
    // leaves the combo with no items.
    const QString list = platform::readIni(platform::programPath(QStringLiteral("program.ini")),
                                           section, key, defaultList);
    appshell::setComboItems(combo, splitChoiceList(list));
}

} // namespace

CustomerPage::CustomerPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CustomerPage>())
{
    ui->setupUi(this);
    // Each box is capped through setGbkLimit at the number given: 20 for the company, 8 for the
    // contact, 30 for the address and 11 for each phone box.
    platform::setGbkLimit(ui->编辑框_客户信息_单位名称, 20);
    platform::setGbkLimit(ui->编辑框_客户信息_联系人, 8);
    platform::setGbkLimit(ui->编辑框_客户信息_单位地址, 30);
    platform::setGbkLimit(ui->编辑框_客户信息_座机号, 11);
    platform::setGbkLimit(ui->编辑框_客户信息_手机号, 11);
    platform::setGbkLimit(ui->编辑框_客户信息_小灵通号, 11);

    connect(ui->按钮_客户信息_保存, &QPushButton::clicked, this, &CustomerPage::SaveCustomer);
    connect(ui->按钮_客户信息_单位名称, &QPushButton::clicked, this, &CustomerPage::FindCustomerByCompany);
    connect(ui->按钮_客户信息_联系人, &QPushButton::clicked, this, &CustomerPage::FindCustomerByContact);
}

CustomerPage::~CustomerPage() = default;

void CustomerPage::SaveCustomer()
{
    QDateTime lastShipped;
    // A date that cannot be read stops the save before anything is checked or written.
    if (!appshell::readDateBox(ui->编辑框_客户信息_最后发货日期, QStringLiteral("最后发货日期"), lastShipped))
        return;
    // A count of shipments is never below zero, and its column is a small
    // integer.
    QLineEdit *shipments = ui->编辑框_客户信息_累计发货次数;
    // The same box is checked against two ranges, and the save goes on only when its text passes
    // both checks.
    if (!appshell::checkNumberBoxes({{shipments, QStringLiteral("累计发货次数"), platform::NumberRange::SmallInteger},
                                     {shipments, QStringLiteral("累计发货次数"), platform::NumberRange::Count}}))
        return;
    // The company and the contact are names a customer is looked up by (the
    // company also counts the shipments of its orders): stored without the
    // blanks typed around them.
    const ColumnValues values = {
        {QStringLiteral("单位名称"), ui->编辑框_客户信息_单位名称->text().trimmed()},
        {QStringLiteral("联系人"), ui->编辑框_客户信息_联系人->text().trimmed()},
        {QStringLiteral("地址"), ui->编辑框_客户信息_单位地址->text()},
        {QStringLiteral("座机号"), ui->编辑框_客户信息_座机号->text()},
        {QStringLiteral("手机号"), ui->编辑框_客户信息_手机号->text()},
        {QStringLiteral("主要货物种类"), ui->编辑框_客户信息_货物种类->text()},
        {QStringLiteral("发货目的地"), ui->编辑框_客户信息_发货目的地->text()},
        {QStringLiteral("货物特点"), ui->编辑框_客户信息_货物特点->text()},
        {QStringLiteral("小灵通号"), ui->编辑框_客户信息_小灵通号->text()},
        {QStringLiteral("累计发货次数"), platform::textToInteger(ui->编辑框_客户信息_累计发货次数->text())},
        {QStringLiteral("最后发货日期"), lastShipped},
    };
    // The form is cleared only after a successful append, so after a failure the typed values stay
    // for another try.
    if (saveRecord(this, kTable, values))
        ResetCustomerForm();
}

void CustomerPage::ResetCustomerForm()
{
    // Forgotten before the boxes are emptied, so a later search that finds nothing has no stale
    // texts to clear.
    m_shownTexts.clear();
    appshell::clearBoxes({ui->编辑框_客户信息_单位名称, ui->编辑框_客户信息_联系人,
                          ui->编辑框_客户信息_单位地址, ui->编辑框_客户信息_座机号,
                          ui->编辑框_客户信息_手机号, ui->编辑框_客户信息_小灵通号,
                          ui->编辑框_客户信息_货物种类, ui->编辑框_客户信息_发货目的地,
                          ui->编辑框_客户信息_货物特点, ui->编辑框_客户信息_累计发货次数});
    // The date box is set to today's date rather than emptied, the same value
    // InitCustomerRecordsWindow puts there.
    ui->编辑框_客户信息_最后发货日期->setText(platform::dateToText(platform::today()));
}

void CustomerPage::FindCustomerByCompany()
{
    const QString typed = ui->编辑框_客户信息_单位名称->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入单位名称!")))
        return;
    // The typed text is matched anywhere in 单位名称, ignoring letter case, and the first match in
    // table order wins. For example, typing "abc" finds "ABC Ltd".
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("单位名称"), typed,
                                       TextMatch::ContainsIgnoringCase, shownColumns());
    if (found) {
        // true: the found customer's contact replaces whatever was typed in the contact box.
        showCustomer(*found, true);
        return;
    }
    // Nothing of a customer shown before stays beside the new text; what
    // was typed does.
    forgetShownCustomer();
}

void CustomerPage::FindCustomerByContact()
{
    const QString typed = ui->编辑框_客户信息_联系人->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入联系人姓名!")))
        return;
    // The trimmed typed name must equal the stored 联系人 character for character. Saves store it
    // trimmed too, so blanks typed around it do not stop a match.
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("联系人"), typed, TextMatch::Exact,
                                       shownColumns());
    if (found) {
        // false: the contact box keeps the typed name, which equals the stored one anyway.
        showCustomer(*found, false);
        return;
    }
    // Nothing of a customer shown before stays beside the new text; what
    // was typed does.
    forgetShownCustomer();
}

void CustomerPage::forgetShownCustomer()
{
    // The date box is given today's date instead of being emptied when it is forgotten.
    m_shownTexts.forget({{ui->编辑框_客户信息_最后发货日期, platform::dateToText(platform::today())}});
}

void CustomerPage::showCustomer(const QHash<QString, QString> &texts, bool withContact)
{
    // Cleared first, so that only this customer's texts are remembered for a later forget.
    m_shownTexts.clear();
    auto show = [this](QLineEdit *box, const QString &text) { m_shownTexts.show(box, text); };
    show(ui->编辑框_客户信息_单位名称, texts.value(QStringLiteral("单位名称")));
    if (withContact)
        show(ui->编辑框_客户信息_联系人, texts.value(QStringLiteral("联系人")));
    show(ui->编辑框_客户信息_单位地址, texts.value(QStringLiteral("地址")));
    show(ui->编辑框_客户信息_座机号, texts.value(QStringLiteral("座机号")));
    show(ui->编辑框_客户信息_手机号, texts.value(QStringLiteral("手机号")));
    show(ui->编辑框_客户信息_小灵通号, texts.value(QStringLiteral("小灵通号")));
    show(ui->编辑框_客户信息_货物种类, texts.value(QStringLiteral("主要货物种类")));
    show(ui->编辑框_客户信息_发货目的地, texts.value(QStringLiteral("发货目的地")));
    show(ui->编辑框_客户信息_货物特点, texts.value(QStringLiteral("货物特点")));
    show(ui->编辑框_客户信息_累计发货次数, texts.value(QStringLiteral("累计发货次数")));
    // A date without time of day, in the form the reset and the customer
    // query show it.
    show(ui->编辑框_客户信息_最后发货日期,
         dayOrMomentText(platform::textToDateTime(texts.value(QStringLiteral("最后发货日期")))));
}

// Each box is looked up by object name, and one the window does not hold is skipped.
void InitCustomerRecordsWindow(QWidget *window)
{
    // The entry person is the name from the current operator session.
    if (auto *person = window->findChild<QLineEdit *>(QStringLiteral("编辑框_签收录入_录入人")))
        person->setText(appshell::state().OperatorSession.姓名);
    if (auto *time = window->findChild<QLineEdit *>(QStringLiteral("编辑框_签收录入_录入时间")))
        time->setText(platform::dateTimeToText(platform::now()));
    fillChoiceList(window, QStringLiteral("组合框_客户投诉_投诉类别"), QStringLiteral("客户投诉项目"),
                   QStringLiteral("投诉类别"), QStringLiteral("破损&晚点&丢失&回单&代收款&其它"));
    fillChoiceList(window, QStringLiteral("组合框_代理机构_机构类型"), QStringLiteral("代理机构项目"),
                   QStringLiteral("机构类型"), QStringLiteral("航空&铁路"));
    if (auto *date = window->findChild<QLineEdit *>(QStringLiteral("编辑框_客户信息_最后发货日期")))
        date->setText(platform::dateToText(platform::today()));
}

// Page 2 of the customer-records window, with InitCustomerRecordsWindow run when that window is
// created.
APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 2, CustomerPage);
APPSHELL_REGISTER_WINDOW_INIT("CustomerRecordsWindow", &InitCustomerRecordsWindow);

} // namespace operations
