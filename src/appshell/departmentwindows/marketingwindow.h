#pragma once
// Secondary window for marketing: staff, customer visits, commissions and the complaint query.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class MarketingWindow;
}

namespace appshell {

class MarketingWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit MarketingWindow(QWidget *parent = nullptr);
    ~MarketingWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_市场;
    platform::RecordSet 记录集_市场;

private:
    std::unique_ptr<Ui::MarketingWindow> ui;
};

} // namespace appshell
