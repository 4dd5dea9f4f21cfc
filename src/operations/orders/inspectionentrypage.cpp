/*
 * Enters one inspection under a proposed inspection number. The constructor limits the boxes and
 * ties the number box to m_number. Before the window is shown, prepareEntry fills in the inspector
 * and the time, and InitInspectionWindow proposes the first number. SaveInspection checks the
 * form, opens a serial-number issue and hands storeInspection a callback that prepares the issue
 * inside the store's transaction. The issue is committed only when the rows are stored and is
 * otherwise rolled back. ResetInspectionForm then proposes the next number and empties the goods
 * boxes, while the inspector stays.
 */
#include "operations/orders/inspectionentrypage.h"

#include "appshell/formcontrols.h"
#include "appshell/serialcounters.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_inspectionentrypage.h"

namespace operations {

using appshell::SerialKind;

InspectionEntryPage::InspectionEntryPage(QWidget *window)
    : InspectionPage(window), ui(std::make_unique<Ui::InspectionEntryPage>())
{
    ui->setupUi(this);
    // The number box is attached to m_number, which proposes the number in it and supplies the
    // value that form() stores.
    m_number.attach(ui->编辑框_检货信息_检货号);
    platform::setGbkLimit(ui->编辑框_检货信息_检货号, 9);
    platform::setGbkLimit(ui->编辑框_检货信息_检货员, 8);
    // The inspector is the operator who is logged in.
    ui->编辑框_检货信息_检货员->setReadOnly(true);
    platform::setGbkLimit(ui->编辑框_检货信息_货物名称, 20);
    connect(ui->按钮_检货信息_保存, &QPushButton::clicked, this, &InspectionEntryPage::SaveInspection);
    // The handler is tied to clicked, which setChecked does not emit, so ResetInspectionForm
    // disables the weight box itself.
    connect(ui->选择框_检货信息_计泡否, &QCheckBox::clicked, this,
            &InspectionEntryPage::ToggleInspectionVolumetricWeight);
}

InspectionEntryPage::~InspectionEntryPage() = default;

void InspectionEntryPage::prepareEntry(const QString &inspector)
{
    ui->编辑框_检货信息_检货员->setText(inspector);
    ui->编辑框_检货信息_检货时间->setText(platform::dateTimeToText(platform::now()));
}

void InspectionEntryPage::InitInspectionWindow()
{
    m_number.propose();
}

InspectionForm InspectionEntryPage::form() const
{
    InspectionForm f;
    // The number comes from m_number rather than straight from the box text.
    f.检货号 = m_number.number();
    f.检货员 = ui->编辑框_检货信息_检货员->text();
    f.检货时间 = ui->编辑框_检货信息_检货时间->text();
    f.货物名称 = ui->编辑框_检货信息_货物名称->text();
    f.实际件数 = ui->编辑框_检货信息_实际件数->text();
    f.实际重量 = ui->编辑框_检货信息_实际重量->text();
    f.实际体积 = ui->编辑框_检货信息_实际体积->text();
    f.计抛否 = ui->选择框_检货信息_计泡否->isChecked();
    f.计抛重量 = ui->编辑框_检货信息_计泡重量->text();
    return f;
}

void InspectionEntryPage::SaveInspection()
{
    // The checks run in order: empty boxes, then the time, then the numbers, then the counter. The
    // first one that fails shows its message and returns with nothing stored.
    if (ui->编辑框_检货信息_检货号->text().isEmpty() || ui->编辑框_检货信息_实际件数->text().isEmpty()) {
        platform::showMessage(QStringLiteral("检货号或实际件数不能为空"));
        return;
    }
    if (ui->编辑框_检货信息_实际重量->text().isEmpty() || ui->编辑框_检货信息_实际体积->text().isEmpty()) {
        platform::showMessage(QStringLiteral("实际重量或实际体积不能为空"));
        return;
    }
    QDateTime when;
    if (!appshell::readDateBox(ui->编辑框_检货信息_检货时间, QStringLiteral("检货时间"), when))
        return;
    // Pieces, weights and volumes are whole numbers never below zero.
    const platform::NumberRange count = platform::NumberRange::Count;
    // 计泡重量 is checked whether or not 计泡否 is ticked.
    if (!appshell::checkNumberBoxes({{ui->编辑框_检货信息_实际件数, QStringLiteral("实际件数"), count},
                                     {ui->编辑框_检货信息_实际重量, QStringLiteral("实际重量"), count},
                                     {ui->编辑框_检货信息_实际体积, QStringLiteral("实际体积"), count},
                                     {ui->编辑框_检货信息_计泡重量, QStringLiteral("计泡重量"), count}}))
        return;
    // A counter that blocks saves stops the save before any issue is opened.
    if (appshell::serialCounterBlocksSaves(SerialKind::Inspection)) {
        platform::showMessage(appshell::serialCounterUnavailableMessage(SerialKind::Inspection));
        return;
    }
    // The number is used up only together with the stored rows.
    appshell::SerialNumberIssue issue(SerialKind::Inspection);
    QString reason;
    bool duplicate = false;
    const InspectionForm typed = form();
    // storeInspection runs the callback after both rows are appended and before the commit, so the
    // issue is prepared on the same connection as the rows. Its failure reason comes back through
    // reason.
    if (!storeInspection(db(), typed, [&] { return issue.prepare(db().connection, &reason); }, &duplicate)) {
        // The number is not used up and the form keeps what was typed.
        issue.rollback();
        // A duplicate number goes to m_number.reportTaken with the typed number instead of the
        // general failure message.
        if (duplicate) {
            m_number.reportTaken(typed.检货号);
        } else {
            platform::showMessage(reason.isEmpty() ? QStringLiteral("保存失败!")
                                                   : QStringLiteral("保存失败!\n") + reason);
        }
        return;
    }
    issue.commit();
    platform::showMessage(QStringLiteral("保存成功!"));
    ResetInspectionForm();
}

void InspectionEntryPage::ResetInspectionForm()
{
    // The inspector box is not cleared, so the next inspection keeps the same inspector.
    m_number.propose();
    ui->编辑框_检货信息_检货时间->setText(platform::dateTimeToText(platform::now()));
    appshell::clearBoxes({ui->编辑框_检货信息_货物名称, ui->编辑框_检货信息_实际件数,
                          ui->编辑框_检货信息_实际重量, ui->编辑框_检货信息_实际体积});
    ui->选择框_检货信息_计泡否->setChecked(false);
    ui->编辑框_检货信息_计泡重量->clear();
    ui->编辑框_检货信息_计泡重量->setEnabled(false);
}

void InspectionEntryPage::ToggleInspectionVolumetricWeight()
{
    ui->编辑框_检货信息_计泡重量->setEnabled(ui->选择框_检货信息_计泡否->isChecked());
}

} // namespace operations
