#pragma once
// Secondary window for queries: orders, customers, order status and order details.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class QueryWindow;
}

namespace appshell {

class QueryWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit QueryWindow(QWidget *parent = nullptr);
    ~QueryWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_查询窗口;
    platform::RecordSet 记录集_查询窗口;
    platform::DbConnection 数据库连接_客户导出;
    platform::RecordSet 记录集_客户导出;

private:
    std::unique_ptr<Ui::QueryWindow> ui;
};

} // namespace appshell
