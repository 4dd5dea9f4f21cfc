#include "operations/fleet/maintenancepage.h"

#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/pageregistry.h"
#include "operations/fleet/fleetstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "ui_maintenancepage.h"

#include <QResizeEvent>

namespace operations {

namespace {

const QString kTable = QStringLiteral("维修保养记录");
const QString kPlate = QStringLiteral("车牌号");

// Listing a plate's records and showing one of them. A failure to read
// them tells its cause.
const fleet::Messages kLookupMessages = {.notConnected = QStringLiteral("数据库连接失败!"),
                                         .notOpened = QStringLiteral("数据表打开失败!"),
                                         .failed = QStringLiteral("没有找到您要找的信息!"),
                                         .withError = true};

// The plate a record is kept and looked up under: the one typed, without
// the blanks typed around it.
QString plateOf(const QLineEdit *box)
{
    return box->text().trimmed();
}

} // namespace

MaintenancePage::MaintenancePage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MaintenancePage>()),
      m_window(qobject_cast<appshell::FleetWindow *>(parent))
{
    ui->setupUi(this);
    ui->组合框_维修保养_事件->setCurrentIndex(-1);
    ui->组合框_维修保养_结款方式->setCurrentIndex(-1);
    makeChoiceBox(ui->组合框_维修保养_事件);
    makeChoiceBox(ui->组合框_维修保养_结款方式);
    // The result frame lies over the right of the form while a plate's
    // records are listed.
    ui->外形框_维修保养_查询结果->hide();
    placeResultFrame();

    connect(ui->按钮_维修保养_保存, &QPushButton::clicked, this, &MaintenancePage::SaveMaintenance);
    connect(ui->按钮_维修保养_清空, &QPushButton::clicked, this, &MaintenancePage::ClearMaintenanceEntry);
    connect(ui->按钮_维修保养_车牌号, &QPushButton::clicked, this, &MaintenancePage::ListMaintenanceByPlate);
    connect(ui->列表框_维修保养_查询结果, &QListWidget::currentRowChanged, this,
            &MaintenancePage::ShowMaintenanceRecord);
    // The frame goes once an entry is chosen, or with its close button.
    connect(ui->按钮_维修保养_关闭查询结果, &QToolButton::clicked, this, &MaintenancePage::closeResults);
}

MaintenancePage::~MaintenancePage() = default;

appshell::FleetWindow *MaintenancePage::fleetWindow() const
{
    return m_window ? m_window : qobject_cast<appshell::FleetWindow *>(window());
}

void MaintenancePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeResultFrame();
}

void MaintenancePage::placeResultFrame()
{
    QWidget *frame = ui->外形框_维修保养_查询结果;
    const int width = qMin(170, qMax(120, this->width() / 3));
    frame->setGeometry(this->width() - width - 4, 4, width, qMax(120, height() - 8));
    frame->raise();
}

void MaintenancePage::SaveMaintenance()
{
    if (!appshell::requireText(plateOf(ui->编辑框_维修保养_车牌号), QStringLiteral("车牌号是必须输入的信息!"),
                               ui->编辑框_维修保养_车牌号))
        return;
    QDateTime date;
    if (!appshell::readDateBox(ui->编辑框_维修保养_日期, QStringLiteral("日期"), date))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_维修保养_费用, QStringLiteral("费用"), platform::NumberRange::Count}}))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    const fleet::Values values = {
        {kPlate, plateOf(ui->编辑框_维修保养_车牌号)},
        {QStringLiteral("事件"), ui->组合框_维修保养_事件->currentText()},
        {QStringLiteral("原因"), ui->编辑框_维修保养_原因->text()},
        {QStringLiteral("更换配件"), ui->编辑框_维修保养_更换配件->toPlainText()},
        {QStringLiteral("补充说明"), ui->编辑框_维修保养_补充说明->toPlainText()},
        {QStringLiteral("维修厂名称"), ui->编辑框_维修保养_维修厂名称->text()},
        {QStringLiteral("维修厂地址"), ui->编辑框_维修保养_维修厂地址->text()},
        {QStringLiteral("维修厂电话"), ui->编辑框_维修保养_维修厂电话->text()},
        {QStringLiteral("应急修理电话"), ui->编辑框_维修保养_应急修理电话->text()},
        {QStringLiteral("费用"), platform::textToInteger(ui->编辑框_维修保养_费用->text())},
        {QStringLiteral("结款方式"), ui->组合框_维修保养_结款方式->currentText()},
        {QStringLiteral("经手人"), ui->编辑框_维修保养_经手人->text()},
        {QStringLiteral("审核人"), ui->编辑框_维修保养_审核人->text()},
        {QStringLiteral("日期"), date},
    };
    // When nothing was stored the form keeps what was typed.
    if (fleet::report(fleet::appendRecord(*window, kTable, values),
                      {.done = QStringLiteral("保存成功!"),
                       .notConnected = QStringLiteral("数据库连接失败!"),
                       .notOpened = QStringLiteral("打开数据表失败!"),
                       .notAppended = QStringLiteral("添加新记录失败!"),
                       .failed = QStringLiteral("保存失败!")}))
        ResetMaintenanceForm();
}

void MaintenancePage::ResetMaintenanceForm()
{
    appshell::clearBoxes({ui->编辑框_维修保养_车牌号, ui->编辑框_维修保养_原因, ui->编辑框_维修保养_更换配件,
                          ui->编辑框_维修保养_补充说明, ui->编辑框_维修保养_费用, ui->编辑框_维修保养_经手人,
                          ui->编辑框_维修保养_审核人});
    ui->组合框_维修保养_事件->setCurrentIndex(0);
    ui->组合框_维修保养_结款方式->setCurrentIndex(1);
    ui->编辑框_维修保养_日期->setText(platform::dateTimeToText(platform::now()));
    // The workshop's name, address and telephones stay for its next record.
    m_showsRecord = false;
}

void MaintenancePage::ClearMaintenanceEntry()
{
    ResetMaintenanceForm();
}

void MaintenancePage::ListMaintenanceByPlate()
{
    ui->外形框_维修保养_查询结果->show();
    ui->外形框_维修保养_查询结果->raise();
    m_filling = true;
    ui->列表框_维修保养_查询结果->clear();
    m_filling = false;

    // A listing that stops at a check or finds nothing takes the frame away
    // again, so that the typed record can still be saved.
    const QString plate = plateOf(ui->编辑框_维修保养_车牌号);
    if (!appshell::requireText(plate, QStringLiteral("请输入你要查询维修保养信息的车牌号!"), ui->编辑框_维修保养_车牌号)) {
        closeResults();
        return;
    }
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    QList<fleet::Record> records;
    const fleet::Result result =
        fleet::listRecords(*window, kTable, kPlate + QStringLiteral(" = ?"), {plate}, &records, nullptr);
    if (!fleet::report(result, kLookupMessages)) {
        closeResults();
        return;
    }
    m_filling = true;
    for (const fleet::Record &record : records)
        ui->列表框_维修保养_查询结果->addItem(record.value(QStringLiteral("日期")));
    m_filling = false;
    // Until an entry is chosen.
    ui->按钮_维修保养_保存->setEnabled(false);
    ui->按钮_维修保养_车牌号->setEnabled(false);
}

void MaintenancePage::ShowMaintenanceRecord(int row)
{
    if (m_filling || row < 0)
        return;
    // An entry whose record could not be shown can be chosen again.
    auto forgetChoice = [this]() {
        m_filling = true;
        ui->列表框_维修保养_查询结果->setCurrentRow(-1);
        m_filling = false;
    };
    const QString plate = plateOf(ui->编辑框_维修保养_车牌号);
    if (!appshell::requireText(plate, QStringLiteral("请输入你要查询维修保养信息的车牌号!"), ui->编辑框_维修保养_车牌号)) {
        forgetChoice();
        return;
    }
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    // The entries stand in the order of the plate's records; the record is
    // looked up among the records of the plate typed now.
    fleet::Record r;
    const fleet::Result result = fleet::recordAtOrdinal(*window, kTable, kPlate, plate, row + 1, &r);
    if (!fleet::report(result, kLookupMessages)) {
        forgetChoice();
        // The form shows no record beside the entry chosen rather than one
        // shown before; what was typed into a form that showed none stays.
        if (m_showsRecord)
            showRecord(fleet::Record());
        m_showsRecord = false;
        return;
    }
    showRecord(r);
    m_showsRecord = true;
    closeResults();
}

void MaintenancePage::showRecord(const QHash<QString, QString> &r)
{
    setComboText(ui->组合框_维修保养_事件, r.value(QStringLiteral("事件")));
    ui->编辑框_维修保养_原因->setText(r.value(QStringLiteral("原因")));
    ui->编辑框_维修保养_更换配件->setPlainText(r.value(QStringLiteral("更换配件")));
    ui->编辑框_维修保养_补充说明->setPlainText(r.value(QStringLiteral("补充说明")));
    ui->编辑框_维修保养_维修厂名称->setText(r.value(QStringLiteral("维修厂名称")));
    ui->编辑框_维修保养_维修厂地址->setText(r.value(QStringLiteral("维修厂地址")));
    ui->编辑框_维修保养_维修厂电话->setText(r.value(QStringLiteral("维修厂电话")));
    ui->编辑框_维修保养_应急修理电话->setText(r.value(QStringLiteral("应急修理电话")));
    ui->编辑框_维修保养_费用->setText(r.value(QStringLiteral("费用")));
    setComboText(ui->组合框_维修保养_结款方式, r.value(QStringLiteral("结款方式")));
    ui->编辑框_维修保养_经手人->setText(r.value(QStringLiteral("经手人")));
    ui->编辑框_维修保养_审核人->setText(r.value(QStringLiteral("审核人")));
    ui->编辑框_维修保养_日期->setText(r.value(QStringLiteral("日期")));
}

void MaintenancePage::closeResults()
{
    ui->按钮_维修保养_保存->setEnabled(true);
    ui->按钮_维修保养_车牌号->setEnabled(true);
    ui->外形框_维修保养_查询结果->hide();
}

APPSHELL_REGISTER_PAGE("FleetWindow", 4, MaintenancePage);

} // namespace operations
