/*
 * Page for the electrical equipment register: it saves one item from the form, looks an item up by
 * its number and exports the whole table. A save hands windowPair the program state's EquipmentDb,
 * or null when there is no program state, together with this page's pair. appendRecord then stores
 * the values with 物品编号 as the key that must not repeat. Lookups and exports use connection() and
 * recordSet(). These belong to EquipmentWindow when the page sits in one, and to the page's spare
 * members otherwise. Each handler turns the store's result into at most one message.
 */
#include "backoffice/equipment/equipmentpage.h"

#include "appshell/formcontrols.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/equipment/equipmentstore.h"
#include "backoffice/marketingrecords.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/spreadsheetexport.h"
#include "ui_equipmentpage.h"

namespace backoffice {

EquipmentPage::EquipmentPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::EquipmentPage>())
{
    ui->setupUi(this);
    // Limits count GBK bytes, and a Chinese character takes two. So 7 holds seven ASCII
    // characters, or three Chinese characters and one ASCII one.
    platform::setGbkLimit(ui->编辑框_电器设备_编号, 7);
    platform::setGbkLimit(ui->编辑框_电器设备_设备名称, 12);
    platform::setGbkLimit(ui->编辑框_电器设备_设备型号, 20);
    platform::setGbkLimit(ui->编辑框_电器设备_使用部门, 8);
    platform::setGbkLimit(ui->编辑框_电器设备_责任人, 8);
    connect(ui->按钮_电器设备_录入保存, &QPushButton::clicked, this, &EquipmentPage::SaveEquipment);
    connect(ui->按钮_电器设备_物品编号, &QPushButton::clicked, this,
            &EquipmentPage::FindEquipmentByNumber);
    connect(ui->按钮_电器设备, &QPushButton::clicked, this, &EquipmentPage::ExportEquipment);
}

EquipmentPage::~EquipmentPage() = default;

platform::DbConnection &EquipmentPage::connection()
{
    // window() is the top-level widget. qobject_cast gives null when that widget is not an
    // EquipmentWindow, and the spare connection is used then. recordSet() makes the same test, so
    // the two always pick from the same place.
    if (auto *w = qobject_cast<appshell::EquipmentWindow *>(window()))
        return w->数据库连接_电器设备录入保存;
    return m_spareConnection;
}

platform::RecordSet &EquipmentPage::recordSet()
{
    if (auto *w = qobject_cast<appshell::EquipmentWindow *>(window()))
        return w->记录集_电器设备录入保存;
    return m_spareRecordSet;
}

void EquipmentPage::SaveEquipment()
{
    // An empty device name stops the save before any database work, and the form keeps its text.
    if (!appshell::requireText(ui->编辑框_电器设备_设备名称, QStringLiteral("请输入设备名称!")))
        return;
    // windowPair receives null for the database when no program state exists.
    const DbPair db = windowPair(
        appshell::hasProgramState() ? appshell::state().EquipmentDb.get() : nullptr, &connection(),
        &recordSet(), QStringLiteral("rzhq.mdb"), QStringLiteral("电器设备"));
    // An empty number is tested for duplicates like any other; "DQ-1 " is
    // DQ-1.
    const QString number = appshell::keyText(ui->编辑框_电器设备_编号);
    // A purchase date that cannot be read is refused; an empty one is
    // stored as none.
    QDateTime bought;
    // A date that cannot be read has already shown its message. Returning here keeps everything
    // typed.
    if (!appshell::readDateBox(ui->编辑框_电器设备_购置日期, QStringLiteral("购置日期"), bought))
        return;
    // 购置费用 must pass the Count range before textToInteger converts it for the record below.
    if (!appshell::checkNumberBoxes(
            {{ui->编辑框_电器设备_购置费用, QStringLiteral("购置费用"), platform::NumberRange::Count}}))
        return;
    // The append writes these pairs in this order. 物品编号 takes the trimmed key text, not the raw
    // box text.
    const FieldValues values = {
        {QStringLiteral("物品编号"), number},
        {QStringLiteral("设备名称"), ui->编辑框_电器设备_设备名称->text()},
        {QStringLiteral("型号"), ui->编辑框_电器设备_设备型号->text()},
        {QStringLiteral("购置日期"), bought},
        {QStringLiteral("购置费用"), platform::textToInteger(ui->编辑框_电器设备_购置费用->text())},
        {QStringLiteral("使用部门"), ui->编辑框_电器设备_使用部门->text()},
        {QStringLiteral("责任人"), ui->编辑框_电器设备_责任人->text()},
        {QStringLiteral("备注"), ui->编辑框_电器设备_备注->toPlainText()},
    };
    // Only a stored record empties the form; otherwise it keeps what was
    // typed for another try.
    if (reportSaveResult(appendRecord(db, values, QStringLiteral("物品编号"), number),
                         QStringLiteral("该编号已经存在!不能重复使用.")))
        clearForm();
}

void EquipmentPage::FindEquipmentByNumber()
{
    // This is the same key text the save stores, so an item saved as "DQ-1 " is found by typing
    // DQ-1.
    const QString number = appshell::keyText(ui->编辑框_电器设备_编号);
    if (!appshell::requireText(number, QStringLiteral("请输入要查询的编号!"), ui->编辑框_电器设备_编号))
        return;
    QString error;
    // read runs only for a found item. It fills every box from the record, including the number as
    // it was stored.
    const EquipmentLookup found = findEquipment(
        connection(), recordSet(), number,
        [this](platform::RecordSet &rs) {
            ui->编辑框_电器设备_编号->setText(rs.readText(QStringLiteral("物品编号")));
            ui->编辑框_电器设备_设备名称->setText(rs.readText(QStringLiteral("设备名称")));
            ui->编辑框_电器设备_设备型号->setText(rs.readText(QStringLiteral("型号")));
            ui->编辑框_电器设备_购置日期->setText(rs.readText(QStringLiteral("购置日期")));
            // The cost is read as an integer and shown as decimal text; a stored 1500 shows as
            // "1500".
            ui->编辑框_电器设备_购置费用->setText(QString::number(rs.readInt(QStringLiteral("购置费用"))));
            ui->编辑框_电器设备_使用部门->setText(rs.readText(QStringLiteral("使用部门")));
            ui->编辑框_电器设备_责任人->setText(rs.readText(QStringLiteral("责任人")));
            ui->编辑框_电器设备_备注->setPlainText(rs.readText(QStringLiteral("备注")));
        },
        &error);
    // A found item has already filled the form, and no message is shown.
    if (found == EquipmentLookup::Found)
        return;
    // Nothing of the item shown before stays to be saved under the number
    // typed, whether no item has it or the items could not be read.
    appshell::clearBoxes({ui->编辑框_电器设备_设备名称, ui->编辑框_电器设备_设备型号,
                          ui->编辑框_电器设备_购置日期, ui->编辑框_电器设备_购置费用,
                          ui->编辑框_电器设备_使用部门, ui->编辑框_电器设备_责任人,
                          ui->编辑框_电器设备_备注});
    // NotConnected and TableMissing add the platform's error text to their message. ReadFailed
    // shows nothing more here, because the record set has reported it.
    switch (found) {
    case EquipmentLookup::NotConnected:
        platform::showMessage(QStringLiteral("连接数据库失败!") + error);
        break;
    case EquipmentLookup::TableMissing:
        platform::showMessage(QStringLiteral("打开电器设备表失败!") + error);
        break;
    case EquipmentLookup::NotFound:
        platform::showMessage(QStringLiteral("没有找到指定的电器设备信息!"));
        break;
    case EquipmentLookup::ReadFailed:   // the record set has told why
    case EquipmentLookup::Found:
        break;
    }
}

void EquipmentPage::ExportEquipment()
{
    QString path;
    QString error;
    // path is filled once the file dialog has run, and error only when writing the workbook fails.
    // Each of the five results maps to a single message.
    switch (exportEquipment(connection(), recordSet(), &path, &error)) {
    case EquipmentExport::NotConnected:
        platform::showMessage(QStringLiteral("数据库连接失败!"));
        break;
    case EquipmentExport::Cancelled:
        // Cancelled means the dialog returned an empty path, so nothing was written.
        platform::showMessage(platform::exportCancelledMessage(platform::SpreadsheetExport::Equipment));
        break;
    case EquipmentExport::TableMissing:
        platform::showMessage(QStringLiteral("打开电器设备表失败!"));
        break;
    case EquipmentExport::Exported:
        platform::showMessage(
            platform::exportSucceededMessage(platform::SpreadsheetExport::Equipment, path));
        break;
    case EquipmentExport::SaveFailed:
        // The file could not be written: say so rather than report success.
        platform::showMessage(platform::exportFailedMessage(error));
        break;
    }
}

void EquipmentPage::clearForm()
{
    // The purchase date is not emptied. It is reset to the current date and time between the two
    // clearing passes.
    appshell::clearBoxes({ui->编辑框_电器设备_编号, ui->编辑框_电器设备_设备名称,
                          ui->编辑框_电器设备_设备型号});
    ui->编辑框_电器设备_购置日期->setText(platform::dateTimeToText(platform::now()));
    appshell::clearBoxes({ui->编辑框_电器设备_购置费用, ui->编辑框_电器设备_使用部门,
                          ui->编辑框_电器设备_责任人, ui->编辑框_电器设备_备注});
}

APPSHELL_REGISTER_PAGE("EquipmentWindow", 0, EquipmentPage);

} // namespace backoffice
