// Folder administration/: the administrator's settings window and its pages —
// operator accounts and their mail, program settings, database backup and
// restore.
#pragma once
// The administrator's settings window: page 1 操作员 (operator accounts),
// page 2 程序设置 (program.ini and the serial start values), page 3
// 数据库备份 (backup and restore). Page 0 is empty. Each opening creates the
// window anew; creating it runs InitSettingsWindow.
#include "appshell/childwindow.h"

#include <memory>

namespace Ui {
class SettingsWindow;
}

namespace appshell {

class BackupPage;
class OperatorPage;
class ProgramSettingsPage;

class SettingsWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget *parent = nullptr);
    ~SettingsWindow() override;

    QTabWidget *pageTabs() const override;
    // Sets the heights of the frames on the page the frame opens.
    void prepareOpening(int page) override;

    OperatorPage *operatorPage() const;
    ProgramSettingsPage *programSettingsPage() const;
    BackupPage *backupPage() const;

    // Handlers.
    void InitSettingsWindow();
    void LoadSettingsPage();
    void LayoutSettingsWindow();
    void CloseSettingsWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    std::unique_ptr<Ui::SettingsWindow> ui;
};

} // namespace appshell
