#include "operations/fleet/vehiclepage.h"

#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "operations/fleet/fleetstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_vehiclepage.h"

namespace operations {

namespace {

const QString kTable = QStringLiteral("车辆信息");
const QString kQueryCaption = QStringLiteral("查  询");
const QString kModifyCaption = QStringLiteral("修  改");
const QString kOutsideVehicle = QStringLiteral("外部车辆");

// The insurance kinds in the fixed order in which the boxes are taken.
const QStringList &insuranceKinds()
{
    static const QStringList kinds = {QStringLiteral("车辆损失险"), QStringLiteral("第三者责任险"),
                                      QStringLiteral("车载货物掉落责任险"), QStringLiteral("无过失责任险"),
                                      QStringLiteral("车上责任险")};
    return kinds;
}

// 查询 turns into 修改 while the form shows a found vehicle.
appshell::ChangeModeButtons changeMode(const Ui::VehiclePage &ui)
{
    return {ui.按钮_车辆管理_查询, kQueryCaption, kModifyCaption, ui.按钮_车辆管理_录入保存};
}

} // namespace

VehiclePage::VehiclePage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::VehiclePage>()),
      m_window(qobject_cast<appshell::FleetWindow *>(parent))
{
    ui->setupUi(this);
    // The choices are fixed: the fleet summary counts them by their exact
    // text.
    for (QComboBox *combo : {ui->组合框_车辆管理_行驶证, ui->组合框_车辆管理_营运证, ui->组合框_车辆管理_用途,
                             ui->组合框_车辆管理_产权, ui->组合框_车辆管理_新旧程度}) {
        combo->setCurrentIndex(-1);
        makeChoiceBox(combo);
    }
    platform::setGbkLimit(ui->编辑框_车辆管理_车型, 30);
    platform::setGbkLimit(ui->编辑框_车辆管理_车牌号, 16);
    platform::setGbkLimit(ui->编辑框_车辆管理_发动机号, 30);
    platform::setGbkLimit(ui->编辑框_车辆管理_底盘号, 30);
    platform::setGbkLimit(ui->编辑框_车辆管理_座位数, 2);
    platform::setGbkLimit(ui->编辑框_车辆管理_车重, 3);
    platform::setGbkLimit(ui->编辑框_车辆管理_载重量, 3);
    platform::setGbkLimit(ui->编辑框_车辆管理_外部车辆联系人, 8);
    platform::setGbkLimit(ui->编辑框_车辆管理_按车牌号, 16);
    platform::setGbkLimit(ui->编辑框_车辆管理_按外部车辆联系人, 8);

    connect(ui->按钮_车辆管理_查询, &QPushButton::clicked, this, &VehiclePage::QueryOrUpdateVehicle);
    connect(ui->按钮_车辆管理_录入保存, &QPushButton::clicked, this, &VehiclePage::SaveVehicle);
    connect(ui->组合框_车辆管理_产权, &QComboBox::activated, this,
            &VehiclePage::ToggleExternalVehicleContact);
}

VehiclePage::~VehiclePage() = default;

appshell::FleetWindow *VehiclePage::fleetWindow() const
{
    return m_window ? m_window : qobject_cast<appshell::FleetWindow *>(window());
}

void VehiclePage::QueryOrUpdateVehicle()
{
    // The search choice is checked first, in both modes.
    // A plate or a name is looked for without the blanks typed around it,
    // as it is stored.
    QString column;
    QString value;
    if (ui->单选框_车辆管理_车牌号->isChecked()) {
        column = QStringLiteral("车牌号");
        value = ui->编辑框_车辆管理_按车牌号->text().trimmed();
        if (!appshell::requireText(value, QStringLiteral("请输入要查找的车牌号!"),
                                   ui->编辑框_车辆管理_按车牌号))
            return;
    } else if (ui->单选框_车辆管理_外部车辆联系人->isChecked()) {
        column = QStringLiteral("外部车辆联系人");
        value = ui->编辑框_车辆管理_按外部车辆联系人->text().trimmed();
        if (!appshell::requireText(value, QStringLiteral("请输入要查找的外部车辆联系人姓名!"),
                                   ui->编辑框_车辆管理_按外部车辆联系人))
            return;
    } else {
        platform::showMessage(
            QStringLiteral("车牌号或外部车辆联系人,两者你必须选择其中一个才能继续查询."));
        ui->单选框_车辆管理_车牌号->setChecked(true);
        ui->编辑框_车辆管理_按车牌号->setFocus();
        return;
    }

    changeMode(*ui).onQueryClicked([this] { modifyVehicle(); }, [&] { queryVehicle(column, value); });
}

void VehiclePage::queryVehicle(const QString &column, const QString &value, bool quietly)
{
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    fleet::Record record;
    appshell::ShownRecord found;
    const fleet::Result result =
        fleet::findFirst(*window, fleet::Opening::FleetDb, kTable, column, value, &record, &found);
    if (!result.ok()) {
        // Nothing to change: the page stays in the searching state, and the
        // form no longer shows an earlier vehicle that a save could mix in,
        // whether none was found or the vehicles could not be read (FleetDb
        // or the record set has said why).
        showVehicle(fleet::Record());
        appshell::state().FoundVehiclePosition.forget();
        setEditing(false);
        if (result.outcome == fleet::Outcome::NotFound && !quietly)
            platform::showMessage(QStringLiteral("没有找到您要查询的信息!"));
        return;
    }
    showVehicle(record);
    appshell::state().FoundVehiclePosition = found;
    m_foundColumn = column;
    m_foundValue = value;
    setEditing(true);
}

fleet::Values VehiclePage::formValues(bool newVehicle, const QDateTime &purchaseDate) const
{
    fleet::Values values;
    if (newVehicle)
        values.append({QStringLiteral("车型"), ui->编辑框_车辆管理_车型->text()});
    values.append({QStringLiteral("车牌号"), ui->编辑框_车辆管理_车牌号->text().trimmed()});
    if (newVehicle) {
        values.append({QStringLiteral("发动机号"), ui->编辑框_车辆管理_发动机号->text()});
        values.append({QStringLiteral("底盘号"), ui->编辑框_车辆管理_底盘号->text()});
    }
    values += fleet::Values{
        {QStringLiteral("行驶证"), ui->组合框_车辆管理_行驶证->currentText()},
        {QStringLiteral("营运证"), ui->组合框_车辆管理_营运证->currentText()},
        {QStringLiteral("座位数"), ui->编辑框_车辆管理_座位数->text()},
        {QStringLiteral("车重"), ui->编辑框_车辆管理_车重->text()},
        {QStringLiteral("载重量"), ui->编辑框_车辆管理_载重量->text()},
        {QStringLiteral("用途"), ui->组合框_车辆管理_用途->currentText()},
        {QStringLiteral("产权"), ui->组合框_车辆管理_产权->currentText()},
    };
    if (newVehicle)
        values.append({QStringLiteral("购入日期"), purchaseDate});
    values += fleet::Values{
        {QStringLiteral("新旧程度"), ui->组合框_车辆管理_新旧程度->currentText()},
        {QStringLiteral("外部车辆联系人"), contactText()},
        {QStringLiteral("年检记录"), ui->编辑框_车辆管理_年检记录->toPlainText()},
        {QStringLiteral("保险种类"), insuranceText()},
        {QStringLiteral("行驶公里数"), platform::textToInteger(ui->编辑框_车辆管理_行驶公里数->text())},
        {QStringLiteral("月耗油量"), platform::textToInteger(ui->编辑框_车辆管理_月耗油量->text())},
        {QStringLiteral("事故次数"), platform::textToInteger(ui->编辑框_车辆管理_事故次数->text())},
        {QStringLiteral("大修次数"), platform::textToInteger(ui->编辑框_车辆管理_大修次数->text())},
        {QStringLiteral("备注"), ui->编辑框_车辆管理_备注->toPlainText()},
    };
    return values;
}

bool VehiclePage::numbersFit()
{
    // Seats, weights, distances, fuel and counts of a vehicle are never
    // below zero (座位数, 车重 and 载重量 are kept as text).
    const platform::NumberRange count = platform::NumberRange::Count;
    return appshell::checkNumberBoxes({{ui->编辑框_车辆管理_座位数, QStringLiteral("座位数"), count},
                                       {ui->编辑框_车辆管理_车重, QStringLiteral("车重"), count},
                                       {ui->编辑框_车辆管理_载重量, QStringLiteral("载重量"), count},
                                       {ui->编辑框_车辆管理_行驶公里数, QStringLiteral("行驶公里数"), count},
                                       {ui->编辑框_车辆管理_月耗油量, QStringLiteral("月耗油量"), count},
                                       {ui->编辑框_车辆管理_事故次数, QStringLiteral("事故次数"), count},
                                       {ui->编辑框_车辆管理_大修次数, QStringLiteral("大修次数"), count}});
}

void VehiclePage::modifyVehicle()
{
    appshell::FleetWindow *window = fleetWindow();
    if (!window || !numbersFit())
        return;
    // 车型, 发动机号, 底盘号 and 购入日期 are not changed by a modification.
    const fleet::Values values = formValues(false);
    const fleet::Result result =
        fleet::updateRecord(*window, kTable, appshell::state().FoundVehiclePosition, values);
    if (result.outcome == fleet::Outcome::Changed) {
        // Another desk changed or deleted the vehicle since it was shown:
        // nothing was written over it. The search runs again and shows it
        // as it is now, or, when it is gone, the page is back to searching.
        platform::showMessage(appshell::shownRecordChangedMessage());
        setEditing(false);
        appshell::state().FoundVehiclePosition.forget();
        queryVehicle(m_foundColumn, m_foundValue, true);
        return;
    }
    if (!result.ok()) {
        // The form keeps what was typed and stays with the vehicle shown, so
        // that the change can be tried again; a save cannot store that
        // vehicle a second time as a new one.
        platform::showMessage(QStringLiteral("修改失败!"));
        return;
    }
    platform::showMessage(QStringLiteral("修改成功!"));
    setEditing(false);
}

void VehiclePage::SaveVehicle()
{
    // A plate with blanks typed around it is the same plate.
    const QString plate = ui->编辑框_车辆管理_车牌号->text().trimmed();
    if (!appshell::requireText(plate, QStringLiteral("请输入车牌号!")))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    QDateTime purchaseDate;
    if (!appshell::readDateBox(ui->编辑框_车辆管理_购入日期, QStringLiteral("购入日期"), purchaseDate))
        return;
    if (!numbersFit())
        return;
    const fleet::Values values = formValues(true, purchaseDate);
    const fleet::Result result = fleet::appendRecord(*window, kTable, values, QStringLiteral("车牌号"));
    if (result.outcome == fleet::Outcome::Duplicate) {
        platform::showMessage(QStringLiteral("已经添加了这个车牌号的车辆信息!"));
        ui->编辑框_车辆管理_车牌号->setFocus();
        return;
    }
    // The form keeps its contents either way.
    if (result.ok())
        platform::showMessage(QStringLiteral("保存成功!"));
    else
        platform::showMessage(QStringLiteral("保存失败!") + result.error);
}

void VehiclePage::ToggleExternalVehicleContact(int index)
{
    // Only an outside vehicle (the second item) has a contact person; a
    // vehicle that is no longer an outside one keeps none.
    setContactAllowed(index == 1);
}

void VehiclePage::setContactAllowed(bool allowed)
{
    ui->编辑框_车辆管理_外部车辆联系人->setEnabled(allowed);
    if (!allowed)
        ui->编辑框_车辆管理_外部车辆联系人->clear();
}

QString VehiclePage::contactText() const
{
    // A vehicle whose 产权 names an owner other than 外部车辆 is stored
    // without a contact, whatever the box holds. With no 产权 chosen yet the
    // box is open, as when the window opens. The contact is a name the
    // page looks vehicles up by: stored without blanks around it.
    const QString ownership = ui->组合框_车辆管理_产权->currentText();
    if (!ownership.isEmpty() && ownership != kOutsideVehicle)
        return QString();
    return ui->编辑框_车辆管理_外部车辆联系人->text().trimmed();
}

void VehiclePage::showVehicle(const QHash<QString, QString> &r)
{
    ui->编辑框_车辆管理_车型->setText(r.value(QStringLiteral("车型")));
    ui->编辑框_车辆管理_车牌号->setText(r.value(QStringLiteral("车牌号")));
    ui->编辑框_车辆管理_发动机号->setText(r.value(QStringLiteral("发动机号")));
    ui->编辑框_车辆管理_底盘号->setText(r.value(QStringLiteral("底盘号")));
    setComboText(ui->组合框_车辆管理_行驶证, r.value(QStringLiteral("行驶证")));
    setComboText(ui->组合框_车辆管理_营运证, r.value(QStringLiteral("营运证")));
    ui->编辑框_车辆管理_座位数->setText(r.value(QStringLiteral("座位数")));
    ui->编辑框_车辆管理_车重->setText(r.value(QStringLiteral("车重")));
    ui->编辑框_车辆管理_载重量->setText(r.value(QStringLiteral("载重量")));
    setComboText(ui->组合框_车辆管理_用途, r.value(QStringLiteral("用途")));
    setComboText(ui->组合框_车辆管理_产权, r.value(QStringLiteral("产权")));
    ui->编辑框_车辆管理_购入日期->setText(r.value(QStringLiteral("购入日期")));
    setComboText(ui->组合框_车辆管理_新旧程度, r.value(QStringLiteral("新旧程度")));
    // The contact box follows the vehicle shown: open and filled for an
    // outside vehicle only. An emptied form opens it as the window does.
    const bool outside = r.value(QStringLiteral("产权")) == kOutsideVehicle;
    setContactAllowed(outside || r.isEmpty());
    ui->编辑框_车辆管理_外部车辆联系人->setText(outside ? r.value(QStringLiteral("外部车辆联系人")) : QString());
    ui->编辑框_车辆管理_年检记录->setPlainText(r.value(QStringLiteral("年检记录")));
    // Exactly the boxes of the kinds named in the stored text are ticked.
    const QString insurance = r.value(QStringLiteral("保险种类"));
    const QList<QCheckBox *> boxes = insuranceBoxes();
    for (int i = 0; i < insuranceKinds().size(); ++i)
        boxes.at(i)->setChecked(insurance.contains(insuranceKinds().at(i)));
    ui->编辑框_车辆管理_行驶公里数->setText(r.value(QStringLiteral("行驶公里数")));
    ui->编辑框_车辆管理_月耗油量->setText(r.value(QStringLiteral("月耗油量")));
    ui->编辑框_车辆管理_事故次数->setText(r.value(QStringLiteral("事故次数")));
    ui->编辑框_车辆管理_大修次数->setText(r.value(QStringLiteral("大修次数")));
    ui->编辑框_车辆管理_备注->setPlainText(r.value(QStringLiteral("备注")));
}

QList<QCheckBox *> VehiclePage::insuranceBoxes() const
{
    return {ui->选择框_车辆管理_车辆损失险, ui->选择框_车辆管理_第三者责任险,
            ui->选择框_车辆管理_车载货物掉落责任险, ui->选择框_车辆管理_无过失责任险,
            ui->选择框_车辆管理_车上责任险};
}

QString VehiclePage::insuranceText() const
{
    QString text;
    const QList<QCheckBox *> boxes = insuranceBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i)->isChecked())
            text += insuranceKinds().at(i) + QStringLiteral("&");
    }
    return text;
}

void VehiclePage::setEditing(bool editing)
{
    changeMode(*ui).set(editing);
    ui->编辑框_车辆管理_车型->setEnabled(!editing);
    ui->编辑框_车辆管理_发动机号->setEnabled(!editing);
    ui->编辑框_车辆管理_底盘号->setEnabled(!editing);
    ui->编辑框_车辆管理_购入日期->setEnabled(!editing);
}

APPSHELL_REGISTER_PAGE("FleetWindow", 1, VehiclePage);

} // namespace operations
