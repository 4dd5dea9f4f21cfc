#pragma once
// Page 操作员 of the settings window: the operator accounts of the table
// 操作员 in system.mdb, listed, shown, added, changed and deleted, with each
// account's role (级别) and, for 岗位操作员, its permission words (权限).
//
// Passwords are kept as hashes: the list shows a mask, the password box
// starts empty when a row is shown, and a change with an empty password box
// keeps the stored hash.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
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
    // The index of the first ticked role radio; -1 when none is ticked.
    int tickedRole() const;
    // A rule a save would break, with the box it concerns.
    struct Refusal {
        QString message;           // empty: no rule is broken
        QWidget *box = nullptr;    // the box that gets the focus
    };
    // The first rule that storing the typed values into the account own
    // (unknown: a new account) would break, on the accounts of the open set
    // as they are stored: a 姓名 another account has (letters and replies
    // go by 姓名), no password, the last administrator who can log in
    // losing that role. Checked before a question and again inside the
    // write's transaction. The set's current record is then undefined.
    Refusal ruleForSave(platform::RecordSet &recordSet, const ShownRecord &own);
    // The same for deleting the account own: the last administrator who can
    // log in, the account logged in with.
    static Refusal ruleForDelete(platform::RecordSet &recordSet, const ShownRecord &own);
    // Shows a refusal and puts the focus on its box.
    static void showRefusal(const Refusal &refusal);
    // Before a question: true when the listed account is still the one the
    // list shows and rule finds nothing it would break, on the accounts as
    // stored now. Otherwise, after saying why (the changed account: the list
    // shown anew and the two-step buttons idle; a failed opening: with
    // openFailure, when given, and the error text), false.
    bool checkListedAccount(const ShownRecord &listed, const QString &openFailure,
                            const std::function<Refusal(platform::RecordSet &)> &rule);
    // Whether the current record is an administrator who can log in, and
    // the number of such records in the open query.
    static bool isLoginableAdministrator(platform::RecordSet &recordSet);
    static int loginableAdministratorCount(platform::RecordSet &recordSet);
    // True when the current record is the account logged in with.
    static bool isOwnAccount(platform::RecordSet &recordSet);
    // True when the typed 姓名 differs from oldName, still holds letters or
    // replies of a former holder, and the user keeps it from this account.
    // *accepted: the number of such letters and replies the user agreed to
    // (0 when there was no question).
    bool nameKeepsOthersMail(const QString &oldName, int *accepted);
    // Inside the write: the typed 姓名 holds more letters and replies of a
    // former holder than the user agreed to (the refusal says so).
    Refusal mailChangedSinceQuestion(const QString &oldName, int accepted) const;
    // The account and name boxes lose the blanks around their text before
    // a save checks and stores them.
    void trimKeyBoxes();
    // The two-step buttons idle and the fields locked again.
    void endEditing();
    // "请先点击列出用户按钮 … 选择要<action>的项目 … 再点击<action>按钮".
    void showSelectFirstHint(const QString &action);
    QString errorText() const;

    std::unique_ptr<Ui::OperatorPage> ui;
    // The connection and record set the page's handlers open and close.
    platform::DbConnection 数据库连接_操作员;
    platform::RecordSet 记录集_操作员;
    bool m_listing = false;
    // The account each row of the list shows, as the list read it: a change
    // or a delete touches a row's account only while it is still that.
    ShownRecordList m_listed;
};

} // namespace appshell
