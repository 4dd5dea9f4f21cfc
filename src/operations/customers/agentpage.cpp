/*
 * Registers page 5 of the customer-records window for the agents kept in 代理机构记录. SaveAgent gathers
 * the form into column values, and saveRecord appends them. Only a successful save clears the
 * form, so a failed one keeps the typed values for another try. The two lookups trim the typed
 * text and require it to be non-empty. They then take the first record of the customer-records
 * file whose name contains it, ignoring case, or whose contact person equals it exactly. showAgent
 * fills the boxes from that record, or empties all but the search box when there is none.
 */
#include "operations/customers/agentpage.h"

#include "appshell/pageregistry.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_agentpage.h"

namespace operations {

namespace {

const QString kTable = QStringLiteral("代理机构记录");

// The columns the lookups read back from a found agent. The static list is built once and shared
// by both searches.
const QStringList &agentColumns()
{
    static const QStringList columns = {QStringLiteral("机构类型"), QStringLiteral("机构名称"),
                                        QStringLiteral("联系人"),   QStringLiteral("联系电话"),
                                        QStringLiteral("到达地"),   QStringLiteral("代理价格")};
    return columns;
}

} // namespace

AgentPage::AgentPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::AgentPage>())
{
    ui->setupUi(this);
    // The kind opens with nothing chosen; ResetAgentForm later picks the first item.
    ui->组合框_代理机构_机构类型->setCurrentIndex(-1);
    // The kinds come from program.ini; no other can be typed.
    makeChoiceBox(ui->组合框_代理机构_机构类型);
    platform::setGbkLimit(ui->编辑框_代理机构_机构名称, 24);
    platform::setGbkLimit(ui->编辑框_代理机构_联系人, 8);
    platform::setGbkLimit(ui->编辑框_代理机构_联系电话, 23);

    connect(ui->按钮_代理机构_保存, &QPushButton::clicked, this, &AgentPage::SaveAgent);
    connect(ui->按钮_代理机构_机构名称, &QPushButton::clicked, this, &AgentPage::FindAgentByName);
    connect(ui->按钮_代理机构_联系人, &QPushButton::clicked, this, &AgentPage::FindAgentByContact);
}

AgentPage::~AgentPage() = default;

void AgentPage::SaveAgent()
{
    const ColumnValues values = {
        {QStringLiteral("机构类型"), ui->组合框_代理机构_机构类型->currentText()},
        // The names an agent is looked up by, without the blanks typed
        // around them.
        {QStringLiteral("机构名称"), ui->编辑框_代理机构_机构名称->text().trimmed()},
        {QStringLiteral("联系人"), ui->编辑框_代理机构_联系人->text().trimmed()},
        {QStringLiteral("联系电话"), ui->编辑框_代理机构_联系电话->text()},
        {QStringLiteral("到达地"), ui->编辑框_代理机构_到达地->toPlainText()},
        {QStringLiteral("代理价格"), ui->编辑框_代理机构_代理价格->toPlainText()},
    };
    // The form is reset only when saveRecord reports success.
    if (saveRecord(this, kTable, values))
        ResetAgentForm();
}

void AgentPage::ResetAgentForm()
{
    QComboBox *kind = ui->组合框_代理机构_机构类型;
    // With an empty kind list there is no index 0, so the box's text is cleared instead.
    if (kind->count() > 0)
        kind->setCurrentIndex(0);
    else
        kind->setEditText(QString());
    appshell::clearBoxes({ui->编辑框_代理机构_机构名称, ui->编辑框_代理机构_联系人,
                          ui->编辑框_代理机构_联系电话, ui->编辑框_代理机构_到达地,
                          ui->编辑框_代理机构_代理价格});
}

void AgentPage::FindAgentByName()
{
    const QString typed = ui->编辑框_代理机构_机构名称->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入代理机构名称!")))
        return;
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("机构名称"), typed,
                                       TextMatch::ContainsIgnoringCase, agentColumns());
    // Name lookups match any part of 机构名称 regardless of case, while contact lookups match 联系人
    // exactly.
    showAgent(found, QStringLiteral("机构名称"));
}

void AgentPage::FindAgentByContact()
{
    const QString typed = ui->编辑框_代理机构_联系人->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入联系人姓名!")))
        return;
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("联系人"), typed, TextMatch::Exact,
                                       agentColumns());
    showAgent(found, QStringLiteral("联系人"));
}

void AgentPage::showAgent(const std::optional<QHash<QString, QString>> &found, const QString &searchColumn)
{
    // Without a match the fields are emptied but for the typed search text,
    // so that the form shows no earlier agent that a save could mix in.
    const QWidget *searchBox = searchColumn == QStringLiteral("联系人") ? ui->编辑框_代理机构_联系人
                                                                       : ui->编辑框_代理机构_机构名称;
    appshell::showFoundTexts({{ui->组合框_代理机构_机构类型, QStringLiteral("机构类型")},
                              {ui->编辑框_代理机构_机构名称, QStringLiteral("机构名称")},
                              {ui->编辑框_代理机构_联系人, QStringLiteral("联系人")},
                              {ui->编辑框_代理机构_联系电话, QStringLiteral("联系电话")},
                              {ui->编辑框_代理机构_到达地, QStringLiteral("到达地")},
                              {ui->编辑框_代理机构_代理价格, QStringLiteral("代理价格")}},
                             found, searchBox);
}

// Adds this page to "CustomerRecordsWindow" at index 5.
APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 5, AgentPage);

} // namespace operations
