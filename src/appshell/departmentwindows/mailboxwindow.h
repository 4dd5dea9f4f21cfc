#pragma once
// Secondary window for managers' mailboxes: writing letters and replying.
// The frame opens it on one of its pages (page 0 is empty).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class MailboxWindow;
}

namespace appshell {

class MailboxWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit MailboxWindow(QWidget *parent = nullptr);
    ~MailboxWindow() override;

    QTabWidget *pageTabs() const override;

    // The window's database pair, used by the handlers of its pages.
    platform::DbConnection 数据库连接_信箱;
    platform::RecordSet 记录集_信箱;

private:
    std::unique_ptr<Ui::MailboxWindow> ui;
};

} // namespace appshell
