#pragma once
// Page 2 "客户信息预设" of the customer-records window: customers of
// 客户信息 entered and looked up by company name or contact person.
#include "appshell/formcontrols.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace Ui {
class CustomerPage;
}

namespace operations {

class CustomerPage : public QWidget {
    Q_OBJECT
public:
    explicit CustomerPage(QWidget *parent = nullptr);
    ~CustomerPage() override;

    // Handlers.
    void SaveCustomer();
    void ResetCustomerForm();
    void FindCustomerByCompany();
    void FindCustomerByContact();

private:
    // What the last search that found a customer put into each box.
    appshell::ShownTexts m_shownTexts;
    // Fills the page from a found customer; the contact search keeps the
    // typed contact.
    void showCustomer(const QHash<QString, QString> &texts, bool withContact);
    // After a search that found nothing: the boxes that still show what the
    // last search found are emptied (the date goes back to today's); what
    // the user typed stays, the search box's text too.
    void forgetShownCustomer();

    std::unique_ptr<Ui::CustomerPage> ui;
};

// Created handler of the customer-records window: the sign-off page's entry
// person and time, the complaint-category and agent-kind choice lists from
// program.ini, today's date on the customer page.
void InitCustomerRecordsWindow(QWidget *window);

} // namespace operations
