#include "backoffice/marketing/marketingstaffpage.h"

#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/marketingrecords.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_marketingstaffpage.h"

namespace backoffice {

namespace {

const QString kTable = QStringLiteral("市场人员");

// MarketingWindow's created event: the pages start with their design-time
// contents, so there is nothing to do.
void IgnoreMarketingWindowCreated(QWidget *window)
{
    Q_UNUSED(window);
}

} // namespace

MarketingStaffPage::MarketingStaffPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MarketingStaffPage>())
{
    ui->setupUi(this);
    sizePageOnlyWhileShown(this);
    ui->组合框_市场人员_性别->setCurrentIndex(-1);
    ui->组合框_市场人员_学历->setCurrentIndex(-1);
    connect(ui->按钮_市场人员_录入保存, &QPushButton::clicked, this,
            &MarketingStaffPage::SaveMarketingStaff);
    connect(ui->按钮_市场人员_姓名, &QPushButton::clicked, this,
            &MarketingStaffPage::FindMarketingStaffByName);
}

MarketingStaffPage::~MarketingStaffPage() = default;

void MarketingStaffPage::SaveMarketingStaff()
{
    // "王芳 " is 王芳: the refusal of a second row looks at the name itself.
    const QString name = appshell::keyText(ui->编辑框_市场人员_姓名);
    if (!appshell::requireText(name, QStringLiteral("请输入市场人员姓名!"), ui->编辑框_市场人员_姓名))
        return;
    // A birth date that cannot be read is refused; an empty one is stored
    // as none.
    QDateTime born;
    if (!appshell::readDateBox(ui->编辑框_市场人员_出生日期, QStringLiteral("出生日期"), born))
        return;
    const FieldValues values = {
        {QStringLiteral("姓名"), name},
        {QStringLiteral("性别"), ui->组合框_市场人员_性别->currentText()},
        {QStringLiteral("出生日期"), born},
        {QStringLiteral("学历"), ui->组合框_市场人员_学历->currentText()},
        {QStringLiteral("营销经历"), ui->编辑框_市场人员_营销经历->toPlainText()},
        {QStringLiteral("物流行业经验"), ui->编辑框_市场人员_物流行业经验->toPlainText()},
    };
    // Only a stored record empties the page; otherwise it keeps what was
    // typed.
    if (reportSaveResult(appendRecord(marketingPair(this, kTable), values, QStringLiteral("姓名"), name),
                         QStringLiteral("此人信息已存在!不能重复添加.")))
        clearForm();
}

void MarketingStaffPage::FindMarketingStaffByName()
{
    const QString name = appshell::keyText(ui->编辑框_市场人员_姓名);
    if (!appshell::requireText(name, QStringLiteral("请输入市场人员姓名!"), ui->编辑框_市场人员_姓名))
        return;
    const FindResult found = findFirstRecord(
        marketingPair(this, kTable), QStringLiteral("姓名"), name, [this](platform::RecordSet &rs) {
            appshell::setComboText(ui->组合框_市场人员_性别, rs.readText(QStringLiteral("性别")));
            ui->编辑框_市场人员_出生日期->setText(rs.readText(QStringLiteral("出生日期")));
            appshell::setComboText(ui->组合框_市场人员_学历, rs.readText(QStringLiteral("学历")));
            ui->编辑框_市场人员_营销经历->setPlainText(rs.readText(QStringLiteral("营销经历")));
            ui->编辑框_市场人员_物流行业经验->setPlainText(rs.readText(QStringLiteral("物流行业经验")));
        });
    if (found == FindResult::Found)
        return;
    // Nothing of the staff member shown before stays to be saved under the
    // name typed, also when the table could not be read (that has been
    // told): the boxes are as the page opened.
    ui->组合框_市场人员_性别->setCurrentIndex(-1);
    ui->编辑框_市场人员_出生日期->clear();
    ui->组合框_市场人员_学历->setCurrentIndex(-1);
    appshell::clearBoxes({ui->编辑框_市场人员_营销经历, ui->编辑框_市场人员_物流行业经验});
    if (found == FindResult::NotFound)
        platform::showMessage(QStringLiteral("没有找到您要查询的信息!"));
}

void MarketingStaffPage::clearForm()
{
    ui->编辑框_市场人员_姓名->clear();
    ui->组合框_市场人员_性别->setCurrentIndex(0);
    ui->编辑框_市场人员_出生日期->clear();
    ui->组合框_市场人员_学历->setCurrentIndex(2);
    appshell::clearBoxes({ui->编辑框_市场人员_营销经历, ui->编辑框_市场人员_物流行业经验});
}

APPSHELL_REGISTER_PAGE("MarketingWindow", 1, MarketingStaffPage);
APPSHELL_REGISTER_WINDOW_INIT("MarketingWindow", IgnoreMarketingWindowCreated);

} // namespace backoffice
