#pragma once
// Page 4 "车辆维修保养管理" of the fleet window: each repair, overhaul or
// service of a vehicle in 维修保养记录 of ddxx.mdb. Records are appended and
// viewed: the dates of a plate's records are listed, and choosing one shows
// its record.
#include <QWidget>

#include <memory>

namespace Ui {
class MaintenancePage;
}

namespace appshell {
class FleetWindow;
}

namespace operations {

class MaintenancePage : public QWidget {
    Q_OBJECT
public:
    // parent: the fleet window that holds the page.
    explicit MaintenancePage(QWidget *parent = nullptr);
    ~MaintenancePage() override;

    // Handlers.
    void SaveMaintenance();
    void ResetMaintenanceForm();
    void ClearMaintenanceEntry();
    void ListMaintenanceByPlate();
    void ShowMaintenanceRecord(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeResultFrame();
    // Hides the result frame and gives back the buttons a listing disabled.
    void closeResults();
    // Fills the form (all but the plate) from a record; an empty record
    // empties it.
    void showRecord(const QHash<QString, QString> &record);
    appshell::FleetWindow *fleetWindow() const;

    std::unique_ptr<Ui::MaintenancePage> ui;
    appshell::FleetWindow *m_window = nullptr;
    bool m_filling = false;
    // True while the form shows a stored record chosen in the list.
    bool m_showsRecord = false;
};

} // namespace operations
