/*
 * Lets the fleet window's driver form look up a driver by name and save the typed driver as a new
 * record. The constructor empties the three choice boxes, limits the length of the edit boxes and
 * connects the search and save buttons. Both handlers trim the typed name, check the form and
 * reach the fleet window before calling the fleet store. A lookup fills the form through
 * showDriver, or blanks it when no record came back. Saving builds one value per column and
 * appends it with the name as the unique column.
 */
#include "operations/fleet/driverpage.h"

#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/pageregistry.h"
#include "operations/fleet/fleetstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_driverpage.h"

namespace operations {

namespace {

// kHeld and kNotHeld are the two texts stored for the qualification check box; showDriver ticks
// the box only for kHeld, so any other stored text shows it unticked.
const QString kTable = QStringLiteral("司机信息");
const QString kHeld = QStringLiteral("有");
const QString kNotHeld = QStringLiteral("无");

} // namespace

DriverPage::DriverPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DriverPage>()),
      m_window(qobject_cast<appshell::FleetWindow *>(parent))
{
    ui->setupUi(this);
    for (QComboBox *combo : {ui->组合框_司机管理_学历, ui->组合框_司机管理_驾照类型, ui->组合框_司机管理_婚姻状况}) {
        // Index -1 makes each box start with no choice rather than its first item.
        combo->setCurrentIndex(-1);
        makeChoiceBox(combo);
    }
    platform::setGbkLimit(ui->编辑框_司机管理_编号, 4);
    platform::setGbkLimit(ui->编辑框_司机管理_姓名, 8);
    platform::setGbkLimit(ui->编辑框_司机管理_籍贯, 30);
    // An identity-card number has 18 characters (the last may be X).
    platform::setGbkLimit(ui->编辑框_司机管理_身份证号, 18);
    platform::setGbkLimit(ui->编辑框_司机管理_联系电话, 23);
    platform::setGbkLimit(ui->编辑框_司机管理_驾龄, 2);

    connect(ui->按钮_司机管理_姓名, &QPushButton::clicked, this, &DriverPage::FindDriverByName);
    connect(ui->按钮_司机管理_保存, &QPushButton::clicked, this, &DriverPage::SaveDriver);
}

DriverPage::~DriverPage() = default;

appshell::FleetWindow *DriverPage::fleetWindow() const
{
    // m_window is set only when the parent was a FleetWindow at construction; otherwise the
    // top-level window is tried on each call, and null makes both handlers return without a
    // message.
    return m_window ? m_window : qobject_cast<appshell::FleetWindow *>(window());
}

void DriverPage::FindDriverByName()
{
    // A name is the same name without the blanks typed around it.
    const QString name = ui->编辑框_司机管理_姓名->text().trimmed();
    if (!appshell::requireText(name, QStringLiteral("请先输入要查询的司机姓名!"), ui->编辑框_司机管理_姓名))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    fleet::Record record;
    // Opening through FleetDb lets it report its own connection and open failures, so this page
    // tells only NotFound.
    const fleet::Result result = fleet::findFirst(*window, fleet::Opening::FleetDb, kTable,
                                                  QStringLiteral("姓名"), name, &record);
    if (result.ok()) {
        showDriver(record);
        return;
    }
    // The form no longer shows an earlier driver's data under this name,
    // whether the name was not found or the drivers could not be read
    // (FleetDb or the record set has said why).
    showDriver(fleet::Record());
    // NotConnected, NotOpened and NotRead show nothing more here, because FleetDb or the record
    // set has told them already.
    if (result.outcome == fleet::Outcome::NotFound)
        platform::showMessage(QStringLiteral(
            "数据库中没有您要查找的司机信息!请检查您有没有输错该司机的姓名."));
}

void DriverPage::SaveDriver()
{
    // Stored without the blanks typed around it, so that one driver is
    // never stored twice under one name.
    const QString name = ui->编辑框_司机管理_姓名->text().trimmed();
    if (!appshell::requireText(name, QStringLiteral("请输入司机姓名!"), ui->编辑框_司机管理_姓名))
        return;
    QDateTime birthDate;
    QDateTime lastCheck;
    // The two dates are read in order; the short-circuit leaves the second unread once the first
    // fails.
    if (!appshell::readDateBox(ui->编辑框_司机管理_出生日期, QStringLiteral("出生日期"), birthDate)
        || !appshell::readDateBox(ui->编辑框_司机管理_上次年审日期, QStringLiteral("上次年审日期"), lastCheck))
        return;
    // Years of driving are never below zero (the column keeps the text).
    if (!appshell::checkNumberBoxes({{ui->编辑框_司机管理_驾龄, QStringLiteral("驾龄"), platform::NumberRange::Count}}))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    const fleet::Values values = {
        {QStringLiteral("编号"), ui->编辑框_司机管理_编号->text()},
        {QStringLiteral("姓名"), name},
        {QStringLiteral("出生日期"), birthDate},
        {QStringLiteral("籍贯"), ui->编辑框_司机管理_籍贯->text()},
        {QStringLiteral("学历"), ui->组合框_司机管理_学历->currentText()},
        {QStringLiteral("身份证号"), ui->编辑框_司机管理_身份证号->text()},
        {QStringLiteral("联系电话"), ui->编辑框_司机管理_联系电话->text()},
        {QStringLiteral("驾照类型"), ui->组合框_司机管理_驾照类型->currentText()},
        {QStringLiteral("从业资格证"), ui->选择框_司机管理_从业资格证->isChecked() ? kHeld : kNotHeld},
        {QStringLiteral("驾龄"), ui->编辑框_司机管理_驾龄->text()},
        {QStringLiteral("上次年审日期"), lastCheck},
        {QStringLiteral("工作经历"), ui->编辑框_司机管理_工作经历->toPlainText()},
        {QStringLiteral("婚姻状况"), ui->组合框_司机管理_婚姻状况->currentText()},
        {QStringLiteral("备注"), ui->编辑框_司机管理_备注->toPlainText()},
    };
    // With 姓名 as the unique column, appendRecord looks for exactly the same text in that column
    // inside its transaction, so a name typed with blanks would not match the trimmed one.
    const fleet::Result result = fleet::appendRecord(*window, kTable, values, QStringLiteral("姓名"));
    // The form keeps its contents in every case.
    if (result.outcome == fleet::Outcome::Duplicate)
        platform::showMessage(QStringLiteral("该司机信息已存在."));
    else
        platform::showMessage(result.ok() ? QStringLiteral("保存成功!") : QStringLiteral("保存失败!"));
}

// QHash::value gives empty text for a missing column, so an empty Record clears every box, blanks
// the three choice boxes and unticks the check box.
void DriverPage::showDriver(const QHash<QString, QString> &r)
{
    ui->编辑框_司机管理_编号->setText(r.value(QStringLiteral("编号")));
    // Dates go back into the boxes as the record's text, the same text readDateBox reads when the
    // form is saved.
    ui->编辑框_司机管理_出生日期->setText(r.value(QStringLiteral("出生日期")));
    ui->编辑框_司机管理_籍贯->setText(r.value(QStringLiteral("籍贯")));
    setComboText(ui->组合框_司机管理_学历, r.value(QStringLiteral("学历")));
    ui->编辑框_司机管理_身份证号->setText(r.value(QStringLiteral("身份证号")));
    ui->编辑框_司机管理_联系电话->setText(r.value(QStringLiteral("联系电话")));
    setComboText(ui->组合框_司机管理_驾照类型, r.value(QStringLiteral("驾照类型")));
    ui->选择框_司机管理_从业资格证->setChecked(r.value(QStringLiteral("从业资格证")) == kHeld);
    ui->编辑框_司机管理_驾龄->setText(r.value(QStringLiteral("驾龄")));
    ui->编辑框_司机管理_上次年审日期->setText(r.value(QStringLiteral("上次年审日期")));
    ui->编辑框_司机管理_工作经历->setPlainText(r.value(QStringLiteral("工作经历")));
    setComboText(ui->组合框_司机管理_婚姻状况, r.value(QStringLiteral("婚姻状况")));
    ui->编辑框_司机管理_备注->setPlainText(r.value(QStringLiteral("备注")));
}

// Registers the page as page 2 of the FleetWindow.
APPSHELL_REGISTER_PAGE("FleetWindow", 2, DriverPage);

} // namespace operations
