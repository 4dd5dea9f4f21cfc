// Folder departmentwindows/: the thin secondary windows that host the
// departments' pages — inspection, warehouse, queries, fleet, customer
// records, marketing, mailbox and the equipment register.
#pragma once
// Secondary window for customer records: sign-off entry, customer presets, partner companies, complaints and agents.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class CustomerRecordsWindow;
}

namespace appshell {

class CustomerRecordsWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit CustomerRecordsWindow(QWidget *parent = nullptr);
    ~CustomerRecordsWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_受理窗口;
    platform::RecordSet 记录集_受理窗口;

private:
    std::unique_ptr<Ui::CustomerRecordsWindow> ui;
};

} // namespace appshell
