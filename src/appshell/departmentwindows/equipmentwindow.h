#pragma once
// The register of electrical equipment: a window without tab control,
// opened modal. Its content is the page registered for it (page 0).
#include "appshell/childwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class EquipmentWindow;
}

namespace appshell {

class EquipmentWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit EquipmentWindow(QWidget *parent = nullptr);
    ~EquipmentWindow() override;

    // No tab control.
    QTabWidget *pageTabs() const override;
    // The window's content.
    QWidget *content() const { return m_content; }

    platform::DbConnection 数据库连接_电器设备录入保存;
    platform::RecordSet 记录集_电器设备录入保存;

private:
    std::unique_ptr<Ui::EquipmentWindow> ui;
    QWidget *m_content = nullptr;
};

} // namespace appshell
