#pragma once
// The content of EquipmentWindow (modal, no tab control): the register of
// electrical equipment, table 电器设备 of rzhq.mdb. An item is saved under a
// number no other item has, shown by its number, and the whole register is
// exported to a spreadsheet.
#include "platform/recordset.h"

#include <QWidget>
#include <memory>

namespace Ui {
class EquipmentPage;
}

namespace backoffice {

class EquipmentPage : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentPage(QWidget *parent = nullptr);
    ~EquipmentPage() override;

    // Handlers.
    void SaveEquipment();
    void FindEquipmentByNumber();
    void ExportEquipment();

private:
    // Every box empty, the purchase date the current date and time.
    void clearForm();

    platform::DbConnection &connection();
    platform::RecordSet &recordSet();

    std::unique_ptr<Ui::EquipmentPage> ui;
    // Used only when the page stands outside EquipmentWindow.
    platform::DbConnection m_spareConnection;
    platform::RecordSet m_spareRecordSet;
};

} // namespace backoffice
