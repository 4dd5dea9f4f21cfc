#pragma once
// Page 客户信息查询 of QueryWindow: a customer of 客户信息 found by a part of
// its unit name, mobile number, landline number or contact person and shown
// in the page's edits; all customers exported to a workbook.
#include "platform/recordset.h"

#include <QList>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class CustomerQueryPage;
}

namespace appshell {
class QueryWindow;
}

namespace operations {

class CustomerQueryPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomerQueryPage(QWidget *parent = nullptr);
    ~CustomerQueryPage() override;

    // Handlers.
    void SearchCustomersByCompany();
    void SearchCustomersByMobile();
    void SearchCustomersByLandline();
    void SearchCustomersByContact();
    void ExportCustomers();

    // Fills the page from the customers whose column contains the keyword
    // (letters without case); the last match in table order stays shown.
    // When none matches, every box but the keyword's column is emptied.
    void SearchCustomers(const QString &column, const QString &keyword);

    // The message of an empty unit-name box.
    static QString companyKeywordHint();

private:
    void searchBy(QLineEdit *box, const QString &column, const QString &emptyMessage);
    appshell::QueryWindow *queryWindow() const;

    std::unique_ptr<Ui::CustomerQueryPage> ui;
    QList<QLineEdit *> m_fields;   // in the order of customerQueryColumns()
    // Used when the page stands outside QueryWindow.
    platform::DbConnection m_connection;
    platform::RecordSet m_records;
};

} // namespace operations
