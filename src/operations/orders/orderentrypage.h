#pragma once
// Page 2 业务单录入 of the main window: the order form, its save, clear and
// print buttons, and the list of pending inspections (goods inspected and
// not yet taken by an order), refreshed every minute by the timer
// 时钟_待处理检货信息刷新 whatever page is shown.
#include "appshell/serialcounters.h"
#include "operations/orders/orderstore.h"
#include "platform/recordset.h"

#include <QString>
#include <QWidget>
#include <memory>

class QCompleter;
class QLineEdit;
class QTimer;

namespace Ui {
class OrderEntryPage;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class OrderEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderEntryPage(QWidget *parent = nullptr);
    ~OrderEntryPage() override;

    // The pair used only by RefreshPendingInspections.
    platform::DbConnection 数据库连接_待处理检货信息刷新;
    platform::RecordSet 记录集_待处理检货信息刷新;

    QTimer *pendingRefreshTimer() const { return m_refreshTimer; }

    // Handlers.
    void OpenOrderEntry(appshell::MainWindow &main);
    void RefreshPendingInspections();
    void TakePendingInspection();
    void ToggleOrderCodAmount();
    void ToggleOrderInsurance();
    void ToggleOrderDelivery();
    void ToggleOrderVolumetricWeight();
    void ToggleOrderTransshipment();
    void ToggleOrderReturnReceipts();
    void ValidateOrderNumber();
    void ValidateConsigneeAddress();
    void ShowFeeInCapitals();
    void FindConsignorByCompany();
    void FindConsignorByContact();
    void MatchConsignorCompany();
    void ClearOrderEntry();
    void SaveOrder();
    void ResetOrderForm();
    void PrintOrder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's pair (数据库连接_主界面 / 记录集_主界面), or the page's
    // own one when it stands outside the main window.
    platform::DbConnection &mainConnection();
    platform::RecordSet &mainRecordSet();
    void fillConsignorList();
    bool isTaken(qint64 position) const;
    // Drops the taken inspection at that queue position from the order.
    void forgetTakenInspection(qint64 position);
    // The order form as the save stores it.
    OrderForm orderForm() const;
    // Leaving a required edit empty: the message, and the focus back in it
    // (m_validating is set meanwhile).
    void requireOnLeave(QLineEdit *edit, const QString &message);
    void showConsignor(const QString &company, const QString &contact, const QString &address,
                       const QString &phone, const QString &mobile, bool setCompany, bool setContact);

    std::unique_ptr<Ui::OrderEntryPage> ui;
    // 编辑框_受理_业务单号 and the number proposed in it.
    appshell::ProposedNumberBox m_number{appshell::SerialKind::Order};
    QTimer *m_refreshTimer = nullptr;
    // Lists the consignors that contain the typed text under the combo.
    QCompleter *m_consignorMatches = nullptr;
    platform::DbConnection m_ownConnection;
    platform::RecordSet m_ownRecordSet;
    // Positions in 检货临时库 of the records the pending list shows, by row.
    platform::PositionList m_pendingPositions;
    // Inspections taken into the form: they leave the queue (and the list)
    // only with the order that took them; clearing the form gives them back.
    QList<TakenInspection> m_taken;
    bool m_validating = false;
};

} // namespace operations
