#pragma once
// Page 程序设置 of the settings window: a tree that chooses the inner pages
// 标题路径, 单号起始值, 业务, 调度 and 后勤. The inner pages edit the keys of
// program.ini (GBK) and the start values of the document serial numbers.
#include "platform/recordset.h"

#include <QString>
#include <QWidget>
#include <memory>

class QTabWidget;
class QTreeWidget;

namespace Ui {
class ProgramSettingsPage;
}

namespace appshell {

class ProgramSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgramSettingsPage(QWidget *parent = nullptr);
    ~ProgramSettingsPage() override;

    // One key of program.ini and the edit box that shows it.
    struct SettingKey {
        const char *section;
        const char *key;
        const char *editName;   // objectName of the edit box on this page
    };
    // The 23 keys in the order LoadSettingsPage reads them. Keys 1 and 2
    // (indexes 0, 1) belong to 标题路径, 3 to 11 to 业务, 12 to 18 to 调度,
    // 19 to 23 to 后勤.
    static const SettingKey *settingKeys();
    static int settingKeyCount();
    // The path of program.ini.
    static QString iniPath();

    // The text of the edit box of a key (line or several-line box).
    QString editText(int keyIndex) const;
    void setEditText(int keyIndex, const QString &text);

    QTreeWidget *settingsTree() const;
    QTabWidget *innerPages() const;

    // Handlers.
    void LoadSettingsPage();
    void SelectSettingsPage();
    void SaveMainWindowSettings();
    void SaveBusinessSettings();
    void SaveFleetSettings();
    void SaveBackOfficeSettings();
    void ShowSerialStartValues();
    void SaveSerialStartValues();

private:
    QWidget *editBox(int keyIndex) const;
    void saveKeys(int from, int to);
    // False, after naming the box and its character in a message, when a
    // box of the keys from..to holds a character the INI file's encoding
    // (GBK) cannot hold; it would be stored as "?".
    bool keysFitIni(int from, int to);
    int indexOfCurrentTreeItem() const;

    std::unique_ptr<Ui::ProgramSettingsPage> ui;
    platform::DbConnection 数据库连接_起始单号;
    platform::RecordSet 记录集_起始单号;
    // The four start values as the page last showed them from 单号起始值
    // (none when it showed none): a save changes only the values typed
    // otherwise, and only while the stored ones are still these.
    QStringList m_shownStartValues;
};

} // namespace appshell
