#pragma once
// Page 操作员 of the settings window: the operator accounts of the table
// 操作员 in system.mdb, listed, shown, added, changed and deleted, with each
// account's role (级别) and, for 岗位操作员, its permission words (权限).
//
// Passwords are kept as hashes: the list shows a mask, the password box
// starts empty when a row is shown, and a change with an empty password box
// keeps the stored hash.
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

namespace Ui {
class OperatorPage;
}

namespace appshell {

class OperatorPage : public QWidget {
    Q_OBJECT
public:
    explicit OperatorPage(QWidget *parent = nullptr);
    ~OperatorPage() override;

    // The six role names and the eight permission words, in their order.
    static QStringList roleNames();
    static QStringList permissionWords();
    // What the list shows in the password column for a stored value.
    static QString passwordMask(const QString &stored);

    // Handlers.
    void ListOperators();
    void ShowOperatorRecord();
    void AddOperator();
    void EditOperator();
    void DeleteOperator();
    void TickAdministratorPermissions();
    void TickBusinessManagerPermissions();
    void TickMarketingManagerPermissions();
    void TickPersonnelManagerPermissions();
    void TickAffairsManagerPermissions();
    void UnlockStationOperatorPermissions();
    void ClearRoleRadios();
    void ClearPermissionBoxes();

    // Locks (disables) or unlocks the four edit boxes and the two groups.
    void setFieldsLocked(bool locked);

signals:
    // The exit button was clicked; the window closes itself.
    void exitRequested();

private:
    QRadioButton *roleRadio(int index) const;
    QCheckBox *permissionBox(int index) const;
    void tickBoxes(const QStringList &words);
    // Writes positions 0, 1, 2, 5, 3 and 4 of the current record from the
    // fields; the password only when typed or when required.
    void writeFields(platform::RecordSet &recordSet, bool passwordRequired);
    // The ordinal (from 1) of the first selected row in the query; 0 when
    // no row is selected.
    int selectedOrdinal() const;
    // Moves the open record set to the record at the ordinal and gives true
    // only when it is still the account the list shows there (its 登陆帐号
    // and 姓名): when another program has added or removed accounts since
    // the listing, no other account is changed or deleted in its place.
    bool gotoListedRow(platform::RecordSet &recordSet, int ordinal) const;
    // The index of the first ticked role radio; -1 when none is ticked.
    int tickedRole() const;
    // True, after a message, when another record of the open query (any
    // other than the one at ownOrdinal; 0: none) has the typed 姓名.
    bool nameTakenByAnother(platform::RecordSet &recordSet, int ownOrdinal);
    // Whether the current record is an administrator who can log in, and
    // the number of such records in the open query.
    static bool isLoginableAdministrator(platform::RecordSet &recordSet);
    static int loginableAdministratorCount(platform::RecordSet &recordSet);
    // True when the current record is the account logged in with.
    static bool isOwnAccount(platform::RecordSet &recordSet);
    // True, after a message, when the password box is empty and the stored
    // value (empty for a new account) is no password hash.
    bool passwordMissing(const QString &storedPassword);
    // True when the typed 姓名 differs from oldName, still holds letters or
    // replies of a former holder, and the user keeps it from this account.
    bool nameKeepsOthersMail(const QString &oldName);
    // "请先点击列出用户按钮 … 选择要<action>的项目 … 再点击<action>按钮".
    void showSelectFirstHint(const QString &action);
    QString errorText() const;

    std::unique_ptr<Ui::OperatorPage> ui;
    // The connection and record set the page's handlers open and close.
    platform::DbConnection 数据库连接_操作员;
    platform::RecordSet 记录集_操作员;
    bool m_listing = false;
};

} // namespace appshell
