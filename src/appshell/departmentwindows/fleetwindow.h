#pragma once
// Secondary window for fleet: vehicles, drivers, dispatch, maintenance and refuelling.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class FleetWindow;
}

namespace appshell {

class FleetWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit FleetWindow(QWidget *parent = nullptr);
    ~FleetWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_调度;
    platform::RecordSet 记录集_调度;

private:
    std::unique_ptr<Ui::FleetWindow> ui;
};

} // namespace appshell
