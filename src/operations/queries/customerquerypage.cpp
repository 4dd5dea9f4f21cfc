/*
 * Connects the customer query page's four search buttons and its export button to the customer
 * store. Each search button reads its own edit and trims the text. An empty keyword stops with
 * that button's message; otherwise the column and keyword go to SearchCustomers, which fills
 * m_fields from the store's result. Search and export both use QueryWindow's connection and
 * record-set pair when the page sits in that window, and the page's own pair otherwise.
 */
#include "operations/queries/customerquerypage.h"

#include "appshell/pageregistry.h"
#include "appshell/departmentwindows/querywindow.h"
#include "operations/queries/customerquerystore.h"
#include "operations/recordforms.h"
#include "ui_customerquerypage.h"

namespace operations {

APPSHELL_REGISTER_PAGE("QueryWindow", 2, CustomerQueryPage);

CustomerQueryPage::CustomerQueryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CustomerQueryPage>())
{
    ui->setupUi(this);
    // The order here must match customerQueryColumns(), because a found customer's texts are
    // placed in the edits by position: the seventh text, from column 主要货物种类, goes to the edit
    // named 货物种类.
    m_fields = {ui->编辑框_客户信息查询_单位名称, ui->编辑框_客户信息查询_联系人,
                ui->编辑框_客户信息查询_地址,     ui->编辑框_客户信息查询_座机号,
                ui->编辑框_客户信息查询_手机号,   ui->编辑框_客户信息查询_小灵通号,
                ui->编辑框_客户信息查询_货物种类, ui->编辑框_客户信息查询_发货目的地,
                ui->编辑框_客户信息查询_货物特点, ui->编辑框_客户信息查询_累计发货次数,
                ui->编辑框_客户信息查询_最后发货日期};

    connect(ui->按钮_客户信息查询_单位名称, &QPushButton::clicked, this,
            &CustomerQueryPage::SearchCustomersByCompany);
    connect(ui->按钮_客户信息查询_手机号, &QPushButton::clicked, this,
            &CustomerQueryPage::SearchCustomersByMobile);
    connect(ui->按钮_客户信息查询_座机号, &QPushButton::clicked, this,
            &CustomerQueryPage::SearchCustomersByLandline);
    connect(ui->按钮_客户信息查询_联系人, &QPushButton::clicked, this,
            &CustomerQueryPage::SearchCustomersByContact);
    connect(ui->按钮_客户信息查询_导出, &QPushButton::clicked, this, &CustomerQueryPage::ExportCustomers);
}

CustomerQueryPage::~CustomerQueryPage() = default;

QString CustomerQueryPage::companyKeywordHint()
{
    return QStringLiteral("请先输入单位名称中的关键词,\n"
                          "例如:客户\"上海泰美伦国际货运代理有限公司\"只需输入\"泰美伦\"即可查到.");
}

appshell::QueryWindow *CustomerQueryPage::queryWindow() const
{
    // Null when the top-level window is not a QueryWindow; the callers then fall back to
    // m_connection and m_records.
    return qobject_cast<appshell::QueryWindow *>(window());
}

void CustomerQueryPage::searchBy(QLineEdit *box, const QString &column, const QString &emptyMessage)
{
    // A keyword typed with blanks around it is the same keyword.
    const QString keyword = box->text().trimmed();
    // An empty or all-blank box stops here, after requireText has been given the message and the
    // box, and no database work is done.
    if (!appshell::requireText(keyword, emptyMessage, box))
        return;
    SearchCustomers(column, keyword);
}

void CustomerQueryPage::SearchCustomersByCompany()
{
    searchBy(ui->编辑框_客户信息查询_单位名称, QStringLiteral("单位名称"), companyKeywordHint());
}

void CustomerQueryPage::SearchCustomersByMobile()
{
    searchBy(ui->编辑框_客户信息查询_手机号, QStringLiteral("手机号"), QStringLiteral("请先输入客户手机号码"));
}

void CustomerQueryPage::SearchCustomersByLandline()
{
    searchBy(ui->编辑框_客户信息查询_座机号, QStringLiteral("座机号"), QStringLiteral("请先输入客户座机号码"));
}

void CustomerQueryPage::SearchCustomersByContact()
{
    searchBy(ui->编辑框_客户信息查询_联系人, QStringLiteral("联系人"), QStringLiteral("请先输入联系人姓名"));
}

void CustomerQueryPage::SearchCustomers(const QString &column, const QString &keyword)
{
    appshell::QueryWindow *w = queryWindow();
    // Outside QueryWindow the page's own pair is used, so the search still opens and closes a
    // connection of its own.
    const std::optional<QStringList> found =
        searchCustomers(w ? w->数据库连接_查询窗口 : m_connection, w ? w->记录集_查询窗口 : m_records,
                        column, keyword);
    // Without a match every box but the keyword's is emptied, so that no
    // customer shown before stays beside the new keyword.
    const int keywordBox = int(customerQueryColumns().indexOf(column));
    // indexOf gives the column's position in the shared order. For example, 手机号 is 4, so
    // m_fields.value(4), the mobile edit, is the one box kept. A column not in the list gives -1,
    // and value(-1) yields a null pointer, so no box is kept.
    appshell::showFoundTexts(m_fields, found, m_fields.value(keywordBox));
}

void CustomerQueryPage::ExportCustomers()
{
    appshell::QueryWindow *w = queryWindow();
    // Inside QueryWindow the export uses that window's export pair rather than its search pair;
    // outside it, both tasks share m_connection and m_records.
    exportCustomers(w ? w->数据库连接_客户导出 : m_connection, w ? w->记录集_客户导出 : m_records);
}

} // namespace operations
