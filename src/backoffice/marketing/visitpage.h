#pragma once
// Page 客户拜访 (page 2) of MarketingWindow: a visit of the marketing staff to
// a customer, with its costs, entered into 客户拜访记录 (sc.mdb) or looked up
// by the whole customer name. Opened by OpenCustomerVisits, which puts the
// current date and time into the three date boxes.
//
// 客户拜访记录 keeps its columns in this order, which the general manager's
// summary relies on (the three costs at positions 11 to 13):
//   客户名称 客户地址 联系人 联系电话 货物名称 货物价值类别 拜访人员 预约否
//   预约时间 到访时间 结束时间 车费开支 礼品开支 宴请开支 拜访效果
#include <QWidget>
#include <memory>

namespace Ui {
class VisitPage;
}

namespace backoffice {

class VisitPage : public QWidget {
    Q_OBJECT
public:
    explicit VisitPage(QWidget *parent = nullptr);
    ~VisitPage() override;

    // Handlers.
    void SaveCustomerVisit();
    void FindCustomerVisitByCustomer();

    // The three date boxes (预约时间, 到访时间, 结束时间) := the text.
    void setVisitTimes(const QString &text);

private:
    void clearForm();

    std::unique_ptr<Ui::VisitPage> ui;
};

} // namespace backoffice
