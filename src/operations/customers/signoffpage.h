#pragma once
// Page 1 "签收录入" of the customer-records window: the consignee's
// signature and the payment of a recent order, written into the order's
// own row of 业务单.
#include <QWidget>

#include <memory>

namespace Ui {
class SignOffPage;
}

namespace operations {

class SignOffPage : public QWidget {
    Q_OBJECT
public:
    explicit SignOffPage(QWidget *parent = nullptr);
    ~SignOffPage() override;

    // Handlers.
    void FindOrderForSignOff();
    void SaveSignOff();
    void ResetSignOffForm();

private:
    std::unique_ptr<Ui::SignOffPage> ui;
};

} // namespace operations
