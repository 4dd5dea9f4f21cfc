/*
 * Keeps partner companies in 外部合作公司: a save checks the last-job date and job count, then appends
 * them with the twelve text columns and clears the form on success. A lookup fills the form from
 * the first record whose name contains the typed one. Each text box is found by the prefix
 * 编辑框_外部合作公司_ plus its column name, so the form's object names must match the column names.
 */
#include "operations/customers/partnerpage.h"

#include "appshell/pageregistry.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_partnerpage.h"

namespace operations {

namespace {

const QString kTable = QStringLiteral("外部合作公司");

// The twelve text columns, in the order they are written; 累计合作次数 and
// 最后合作日期 follow.
const QStringList &textColumns()
{
    static const QStringList columns = {
        QStringLiteral("公司名称"), QStringLiteral("公司地址"),   QStringLiteral("优势线路"),
        QStringLiteral("优势价格"), QStringLiteral("受理联系人"), QStringLiteral("受理电话"),
        QStringLiteral("业务主管"), QStringLiteral("业务主管手机"), QStringLiteral("总经理"),
        QStringLiteral("总经理电话"), QStringLiteral("总经理手机"), QStringLiteral("结款方式")};
    return columns;
}

} // namespace

PartnerPage::PartnerPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::PartnerPage>())
{
    ui->setupUi(this);
    // Only these nine boxes get a limit; 优势线路, 优势价格, 业务主管, 累计合作次数 and 最后合作日期 are left unlimited
    // here.
    platform::setGbkLimit(ui->编辑框_外部合作公司_公司名称, 20);
    platform::setGbkLimit(ui->编辑框_外部合作公司_公司地址, 30);
    platform::setGbkLimit(ui->编辑框_外部合作公司_受理联系人, 8);
    platform::setGbkLimit(ui->编辑框_外部合作公司_受理电话, 23);
    platform::setGbkLimit(ui->编辑框_外部合作公司_业务主管手机, 11);
    platform::setGbkLimit(ui->编辑框_外部合作公司_总经理, 8);
    platform::setGbkLimit(ui->编辑框_外部合作公司_总经理电话, 11);
    platform::setGbkLimit(ui->编辑框_外部合作公司_总经理手机, 11);
    platform::setGbkLimit(ui->编辑框_外部合作公司_结款方式, 8);

    connect(ui->按钮_外部合作公司_保存, &QPushButton::clicked, this, &PartnerPage::SavePartnerCompany);
    connect(ui->按钮_外部合作公司_公司名称, &QPushButton::clicked, this, &PartnerPage::FindPartnerByName);
}

PartnerPage::~PartnerPage() = default;

void PartnerPage::SavePartnerCompany()
{
    QDateTime lastJob;
    // A date that cannot be read stops the save before the count is checked or anything is
    // written.
    if (!appshell::readDateBox(ui->编辑框_外部合作公司_最后合作日期, QStringLiteral("最后合作日期"), lastJob))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_外部合作公司_累计合作次数, QStringLiteral("累计合作次数"),
                                      platform::NumberRange::Count}}))
        return;
    ColumnValues values;
    for (const QString &column : textColumns()) {
        // The box is looked up by object name, so a column added to textColumns needs a box named
        // this way.
        auto *edit = findChild<QLineEdit *>(QStringLiteral("编辑框_外部合作公司_") + column);
        values.append({column, edit->text()});
    }
    // The company is the name it is looked up by: stored without the blanks
    // typed around it.
    values[0].second = ui->编辑框_外部合作公司_公司名称->text().trimmed();
    values.append({QStringLiteral("累计合作次数"),
                   platform::textToInteger(ui->编辑框_外部合作公司_累计合作次数->text())});
    values.append({QStringLiteral("最后合作日期"), lastJob});
    // Only a successful save resets; on failure the typed values stay for another try.
    if (saveRecord(this, kTable, values))
        ResetPartnerForm();
}

void PartnerPage::ResetPartnerForm()
{
    for (const QString &column : textColumns())
        findChild<QLineEdit *>(QStringLiteral("编辑框_外部合作公司_") + column)->clear();
    ui->编辑框_外部合作公司_累计合作次数->clear();
    // The date box is refilled with today rather than left empty.
    ui->编辑框_外部合作公司_最后合作日期->setText(platform::dateToText(platform::today()));
}

void PartnerPage::FindPartnerByName()
{
    // Trimmed like the saved name, so a name typed with blanks around it still finds the record.
    const QString typed = ui->编辑框_外部合作公司_公司名称->text().trimmed();
    if (!appshell::requireText(typed, QStringLiteral("请先输入公司名称!")))
        return;
    const QStringList columns = textColumns() + QStringList{QStringLiteral("累计合作次数"),
                                                            QStringLiteral("最后合作日期")};
    // Finds the first record whose 公司名称 contains the text in any letter case: for example, typing
    // "abc" finds "ABC Freight".
    const auto found = findFirstRecord(customerRecordsPair(this), kCustomerRecordsFile, kTable,
                                       QStringLiteral("公司名称"), typed,
                                       TextMatch::ContainsIgnoringCase, columns);
    // Without a match the other fields are emptied (the typed name stays),
    // so that the form shows no earlier company that a save could mix in.
    QList<appshell::BoxColumn> boxes;
    for (const QString &column : columns)
        boxes.append({findChild<QLineEdit *>(QStringLiteral("编辑框_外部合作公司_") + column), column});
    appshell::showFoundTexts(boxes, found, ui->编辑框_外部合作公司_公司名称);
}

APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 3, PartnerPage);

} // namespace operations
