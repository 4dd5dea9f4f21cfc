#pragma once
// Page 3 "外部合作公司" of the customer-records window: partner companies
// appended to 外部合作公司 and looked up by name.
#include <QWidget>

#include <memory>

namespace Ui {
class PartnerPage;
}

namespace operations {

class PartnerPage : public QWidget {
    Q_OBJECT
public:
    explicit PartnerPage(QWidget *parent = nullptr);
    ~PartnerPage() override;

    // Handlers.
    void SavePartnerCompany();
    void ResetPartnerForm();
    void FindPartnerByName();

private:
    std::unique_ptr<Ui::PartnerPage> ui;
};

} // namespace operations
