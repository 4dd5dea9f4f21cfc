#pragma once
// Page 2 "司机管理" of the fleet window: one record per driver in 司机信息
// of ddxx.mdb, found by name and saved as a new record (a stored driver is
// not changed).
#include <QHash>
#include <QWidget>

#include <memory>

namespace Ui {
class DriverPage;
}

namespace appshell {
class FleetWindow;
}

namespace operations {

class DriverPage : public QWidget {
    Q_OBJECT
public:
    // parent: the fleet window that holds the page.
    explicit DriverPage(QWidget *parent = nullptr);
    ~DriverPage() override;

    // Handlers.
    void FindDriverByName();
    void SaveDriver();

private:
    void showDriver(const QHash<QString, QString> &record);
    appshell::FleetWindow *fleetWindow() const;

    std::unique_ptr<Ui::DriverPage> ui;
    appshell::FleetWindow *m_window = nullptr;
};

} // namespace operations
