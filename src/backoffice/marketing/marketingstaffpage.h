#pragma once
// Page 市场人员管理 (page 1) of MarketingWindow: a marketing staff member of
// the table 市场人员 (sc.mdb) entered, or looked up by the whole name.
#include <QWidget>
#include <memory>

namespace Ui {
class MarketingStaffPage;
}

namespace backoffice {

class MarketingStaffPage : public QWidget {
    Q_OBJECT
public:
    explicit MarketingStaffPage(QWidget *parent = nullptr);
    ~MarketingStaffPage() override;

    // Handlers.
    void SaveMarketingStaff();
    void FindMarketingStaffByName();

private:
    // 姓名, 出生日期 and the two texts empty; 性别 "男", 学历 "高中".
    void clearForm();

    std::unique_ptr<Ui::MarketingStaffPage> ui;
};

} // namespace backoffice
