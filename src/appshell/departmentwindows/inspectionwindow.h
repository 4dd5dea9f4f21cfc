#pragma once
// Secondary window for goods inspection: entry, query and anomalies.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class InspectionWindow;
}

namespace appshell {

class InspectionWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit InspectionWindow(QWidget *parent = nullptr);
    ~InspectionWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_检货菜单;
    platform::RecordSet 记录集_检货菜单;

private:
    std::unique_ptr<Ui::InspectionWindow> ui;
};

} // namespace appshell
