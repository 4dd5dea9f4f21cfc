#pragma once
// Page 1 "车辆管理" of the fleet window: one record per vehicle in 车辆信息
// of ddxx.mdb. One button finds a vehicle (caption "查  询") and then
// writes the edited form back to it (caption "修  改"); a second button
// appends new vehicles and refuses a plate that is stored already.
#include "operations/fleet/fleetstore.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

class QCheckBox;

#include <memory>

namespace Ui {
class VehiclePage;
}

namespace appshell {
class FleetWindow;
}

namespace operations {

class VehiclePage : public QWidget {
    Q_OBJECT
public:
    // parent: the fleet window that holds the page.
    explicit VehiclePage(QWidget *parent = nullptr);
    ~VehiclePage() override;

    // Handlers.
    void QueryOrUpdateVehicle();
    void SaveVehicle();
    void ToggleExternalVehicleContact(int index);

private:
    // Finds the first vehicle whose column holds the value and shows it for
    // a change. Finding none empties the form and, unless quietly, says so.
    void queryVehicle(const QString &column, const QString &value, bool quietly = false);
    void modifyVehicle();
    // The typed whole numbers within their columns; otherwise a message
    // names the first box that is not.
    bool numbersFit();
    void showVehicle(const QHash<QString, QString> &record);
    // Opens the contact box, or closes and empties it.
    void setContactAllowed(bool allowed);
    // The contact to store: none for a vehicle owned by other than 外部车辆.
    QString contactText() const;
    // The five insurance boxes in the fixed order of the kinds.
    QList<QCheckBox *> insuranceBoxes() const;
    // The insurance kinds of the boxes: every ticked one followed by "&",
    // in the fixed order, or the empty text.
    QString insuranceText() const;
    // The form's values in write order; a modification leaves out 车型,
    // 发动机号, 底盘号 and 购入日期.
    fleet::Values formValues(bool newVehicle, const QDateTime &purchaseDate = QDateTime()) const;
    // Searching (caption "查  询") or editing a found vehicle ("修  改").
    void setEditing(bool editing);
    appshell::FleetWindow *fleetWindow() const;

    std::unique_ptr<Ui::VehiclePage> ui;
    appshell::FleetWindow *m_window = nullptr;
    // The search that found the vehicle shown, to show it anew.
    QString m_foundColumn;
    QString m_foundValue;
};

} // namespace operations
