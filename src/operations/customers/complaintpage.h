#pragma once
// Page 4 "客户投诉记录" of the customer-records window: customer complaints
// appended to 客户投诉 and looked up by customer name.
#include <QWidget>

#include <memory>

namespace Ui {
class ComplaintPage;
}

namespace operations {

class ComplaintPage : public QWidget {
    Q_OBJECT
public:
    explicit ComplaintPage(QWidget *parent = nullptr);
    ~ComplaintPage() override;

    // Handlers.
    void SaveComplaint();
    void ResetComplaintForm();
    void FindComplaintByCustomer();

private:
    std::unique_ptr<Ui::ComplaintPage> ui;
};

} // namespace operations
