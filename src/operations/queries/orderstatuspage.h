#pragma once
// Page 业务单状态 of QueryWindow: how far one order has come, as nine ticks
// for the stages of its row of 业务状态.
#include "platform/recordset.h"

#include <QList>
#include <QWidget>
#include <memory>

class QCheckBox;

namespace Ui {
class OrderStatusPage;
}

namespace operations {

class OrderStatusPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderStatusPage(QWidget *parent = nullptr);
    ~OrderStatusPage() override;

    // Handler of 按钮_业务状态_业务单号.
    void QueryOrderStatus();

private:
    std::unique_ptr<Ui::OrderStatusPage> ui;
    QList<QCheckBox *> m_stages;   // in the order of orderStageColumns()
    // Used when the page stands outside QueryWindow.
    platform::DbConnection m_connection;
    platform::RecordSet m_records;
};

} // namespace operations
