#pragma once
// Secondary window for warehouse: entry, exit and goods from other cities.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class WarehouseWindow;
}

namespace appshell {

class WarehouseWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit WarehouseWindow(QWidget *parent = nullptr);
    ~WarehouseWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_仓库;
    platform::RecordSet 记录集_仓库;

private:
    std::unique_ptr<Ui::WarehouseWindow> ui;
};

} // namespace appshell
