#pragma once
// Page 业绩提成 (page 3) of MarketingWindow: a commission of a marketing
// staff member entered into 业绩提成 (sc.mdb), its amount worked out from the
// freight and the rate, and the commissions counted and added up by staff
// member, customer and shipping date.
//
// 业绩提成 keeps its columns in this order, which the general manager's
// summary relies on (姓名 at position 1, 运费金额 at 5): an automatic record
// number, 姓名 客户名称 发货日期 业务单号 运费金额 已提成月数 提成比例 提成金额
// 提成截止日期.
#include <QWidget>
#include <memory>

namespace Ui {
class CommissionPage;
}

namespace backoffice {

class CommissionPage : public QWidget {
    Q_OBJECT
public:
    explicit CommissionPage(QWidget *parent = nullptr);
    ~CommissionPage() override;

    // Handlers.
    void SaveCommission();
    void ComputeCommissionAmount();
    void QueryCommissions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::CommissionPage> ui;
};

} // namespace backoffice
