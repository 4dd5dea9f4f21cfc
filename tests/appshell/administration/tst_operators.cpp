// The operator page of the settings window: listing, showing, adding,
// changing and deleting accounts, roles and permission words, and that
// passwords are stored and shown only as hashes.
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/administration/operatorpage.h"
#include "appshell/permissions.h"
#include "appshell/programstate.h"
#include "appshell/administration/settingswindow.h"
#include "platform/passwordhash.h"
#include "platform/recordset.h"
#include "passwordhashes.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// One row of the 操作员 table. The fields follow the column positions 0 to 5 that readOperators reads
// with select * and the column order insertOperator writes, so the tests can compare stored rows
// field by field.
struct OperatorRow {
    QString account, name, password, role, permissions, department;
};

// Opens system.mdb on a fresh connection for each call and reads every row in the order the query
// returns them. The tests rely on that order: row 0 is the fixture's administrator and later
// inserts follow. If the connection fails, the list comes back empty, so a size check in the
// caller fails.
QList<OperatorRow> readOperators(const ProgramFolderFixture &fx)
{
    QList<OperatorRow> rows;
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return rows;
    recordSet.bind(&connection);
    if (recordSet.open(QStringLiteral("select * from 操作员"), platform::OpenSql)) {
        // The loop stops when first() or next() reports failure or the set reports its end, so an
        // empty table gives an empty list.
        for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
            rows.append({recordSet.readText(0), recordSet.readText(1), recordSet.readText(2), recordSet.readText(3),
                          recordSet.readText(4), recordSet.readText(5)});
        }
        recordSet.close();
    }
    connection.close();
    return rows;
}

// Binds all six values as parameters, so quotes or other characters in them need no escaping. The
// password is stored exactly as given. Tests pass a hash, an empty string or a plain text to build
// the states they need. Returns false if the connection or the insert fails.
bool insertOperator(const ProgramFolderFixture &fx, const OperatorRow &row)
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return false;
    // The six columns named here are the same six that readOperators maps by position, in the same
    // order.
    const bool ok = connection.execute(
        QStringLiteral("insert into 操作员 (登陆帐号, 姓名, 密码, 级别, 权限, 部门) values (?, ?, ?, ?, ?, ?)"),
        {row.account, row.name, row.password, row.role, row.permissions, row.department});
    connection.close();
    return ok;
}

// A stored password hash, for rows inserted by the tests.
QString storedHash(const QString &password = QStringLiteral("pw"))
{
    // Static, so the map outlives each test function and is shared by all of them. Each password
    // is hashed only once per run, and repeated inserts get the same stored text. The default "pw"
    // is the password that logIn is called with for these rows.
    static QMap<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, platform::hashPassword(password));
    return hashes.value(password);
}

// Logs in through the login window; the program state must be made.
bool logIn(const QString &account, const QString &password)
{
    // The login window is created on the heap and watched through a QPointer. If CheckLogin
    // destroys it, the guard becomes null and the later delete of guard.data() does nothing.
    auto *login = new appshell::LoginWindow;
    QPointer<appshell::LoginWindow> guard(login);
    login->show();
    // If either field cannot be typed into, the function returns before trying to log in.
    if (!type(login, QStringLiteral("编辑框_登陆_用户名"), account) || !type(login, QStringLiteral("编辑框_登陆_密码"), password))
        return false;
    login->CheckLogin();
    // A successful login opens a main window. It is deleted here so the caller's settings window
    // is the only window left open.
    delete findTopLevel<appshell::MainWindow>();
    delete guard.data();
    // Success is judged by the program state: the session has a non-empty 级别 only after a login
    // went through.
    return !appshell::state().OperatorSession.级别.isEmpty();
}

// Letters from and replies to a person in jlxx.mdb.
bool addMail(const ProgramFolderFixture &fx, const QString &person)
{
    // Stores one letter from the person and two replies to the person, so one call gives that
    // person a count of 3 in mailOf (1 + 2). The statements are chained with &&, so the first
    // failure stops the rest and makes the result false.
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("jlxx.mdb"))))
        return false;
    const bool ok =
        connection.execute(QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件标题, 是否新信件) values (?, '总经理', '来信', 1)"),
                           {person})
        && connection.execute(
            QStringLiteral("insert into 回信记录 (收信人, 回信人, 信件标题, 是否新回信) values (?, '总经理', '回信', 1)"), {person})
        && connection.execute(
            QStringLiteral("insert into 回信记录 (收信人, 回信人, 信件标题, 是否新回信) values (?, '总经理', '回信2', 1)"), {person});
    connection.close();
    return ok;
}

// The number of letters from and replies to a person.
int mailOf(const ProgramFolderFixture &fx, const QString &person)
{
    // Returns -1 when the connection or the query fails. Otherwise it returns letters sent by the
    // person plus replies addressed to them. After a single addMail for 张三, that is 1 + 2 = 3.
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    if (!connection.connect(fx.dataPath(QStringLiteral("jlxx.mdb"))))
        return -1;
    recordSet.bind(&connection);
    int count = -1;
    // The same person is bound twice, once for each sub-select, because each ? takes its own
    // parameter.
    if (recordSet.open(QStringLiteral("select (select count(*) from 发信记录 where 发信人 = ?) + "
                                      "(select count(*) from 回信记录 where 收信人 = ?)"),
                       platform::OpenSql, {person, person})
        && recordSet.first())
        count = int(recordSet.readInt(0));
    recordSet.close();
    connection.close();
    return count;
}

// Presses 添加, or chooses the row and presses 修改: the button that saves,
// now reading "保  存"; empty when the button could not be pressed.
QString startAddOrChange(QWidget *window, bool adding, int row)
{
    // The returned name lets the caller click the same button a second time to save. An empty
    // result means the first click failed.
    const QString button = adding ? QStringLiteral("按钮_操作员_添加") : QStringLiteral("按钮_操作员_修改");
    auto *list = find<QTreeWidget>(window, QStringLiteral("超级列表框_操作员_帐号列表"));
    // For a change, the row must be current before 修改 is pressed, because the page needs a
    // selection for 修改.
    if (!adding && list)
        list->setCurrentItem(list->topLevelItem(row));
    return click(window, button) ? button : QString();
}

// The eight permission words in the order of their boxes. tickedWords reports in this order,
// whatever order the boxes were ticked in. For example, ticking 市场, 受理 and 仓库 gives 受理, 仓库, 市场,
// which is also the order stored as 受理&仓库&市场.
const QStringList kWords = {QStringLiteral("受理"), QStringLiteral("查询"), QStringLiteral("检货"),
                            QStringLiteral("仓库"), QStringLiteral("调度"), QStringLiteral("人资"),
                            QStringLiteral("后勤"), QStringLiteral("市场")};

// Collects the words whose boxes under root are checked, following kWords, so it can be compared
// directly with an expected list.
QStringList tickedWords(QWidget *root)
{
    QStringList ticked;
    for (const QString &word : kWords) {
        if (find<QCheckBox>(root, QStringLiteral("选择框_操作员_") + word)->isChecked())
            ticked << word;
    }
    return ticked;
}

// Flattens every cell of every list row, row by row and column by column. A test can then search
// everything the list shows, including the column headed 密码.
QStringList listRowTexts(QTreeWidget *list)
{
    QStringList cells;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(row)->text(column);
    }
    return cells;
}

} // namespace

// Every test builds its own ProgramFolderFixture, so each one starts from a program folder whose
// operator table holds only the administrator account. Data-driven tests pair a slot with its
// _data slot, and QtTest runs the body once per row.
class TestOperators : public QObject {
    Q_OBJECT

private slots:
    void opensLockedWithTheAccountsListed();
    void addStoresRoleAndPermissions_data();
    void addStoresRoleAndPermissions();
    void showTicksTheRowsBoxes_data();
    void showTicksTheRowsBoxes();
    void unknownRoleTicksNothingAndIsKept_data();
    void unknownRoleTicksNothingAndIsKept();
    void duplicateAccountIsStored();
    void nameTakenByAnotherIsRefused_data();
    void nameTakenByAnotherIsRefused();
    void addedAccountCanLogIn();
    void noPasswordInTheList();
    void changeKeepsOrReplacesThePassword_data();
    void changeKeepsOrReplacesThePassword();
    void nothingSelected_data();
    void nothingSelected();
    void deleteRemovesTheSelectedRow();
    void accountsChangedElsewhereTouchNoOtherRow_data();
    void accountsChangedElsewhereTouchNoOtherRow();
    void deleteRefusedOrDeclined_data();
    void deleteRefusedOrDeclined();
    void lastAdministratorKeepsTheRole();
    void emptyPasswordRefused_data();
    void emptyPasswordRefused();
    void lastLoginableAdministrator_data();
    void lastLoginableAdministrator();
    void ownAccountKnownByItsAccount_data();
    void ownAccountKnownByItsAccount();
    void mailStaysWithItsPerson_data();
    void mailStaysWithItsPerson();
    void rulesHoldWhereTheWriteHappens_data();
    void rulesHoldWhereTheWriteHappens();
    void administratorsDeleteEachOtherWithRealDialogs();
    void exitClosesTheWindow();
};

// A fresh folder lists one account, kAdminAccount, with column 3 showing its role. Every input
// field and group stays disabled until 添加 or 修改 is pressed.
void TestOperators::opensLockedWithTheAccountsListed()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), kAdminAccount);
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("管理员"));
    // The names are UTF-8 literals, so they are converted with fromUtf8. The raw name is also the
    // failure text for QVERIFY2.
    for (const char *name : {"编辑框_操作员_登陆帐号", "编辑框_操作员_姓名", "编辑框_操作员_密码",
                             "编辑框_操作员_所属部门", "分组框_操作员_级别", "分组框_操作员_岗位权限"})
        QVERIFY2(!isEnabled(&window, QString::fromUtf8(name)), name);
    // The captions contain two spaces. These exact texts mark the idle state, while "保  存" marks a
    // pending save.
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_添加")), QStringLiteral("添  加"));
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_修改")), QStringLiteral("修  改"));
}

void TestOperators::addStoresRoleAndPermissions_data()
{
    QTest::addColumn<QString>("account");
    // An empty role means no radio is clicked, so the 岗位操作员 default checked after 添加 stays.
    QTest::addColumn<QString>("role");        // radio to click; empty: keep the default
    QTest::addColumn<QStringList>("boxes");   // boxes to tick after the radio
    QTest::addColumn<QString>("storedRole");
    QTest::addColumn<QString>("storedPermissions");
    QTest::addColumn<QStringList>("shownBoxes");

    // With nothing but a password typed, the row is stored with the default role, empty
    // permissions and an empty name, department and account. The typed password is "pw-" alone, so
    // it is never empty.
    QTest::newRow("only a password typed after 添加") << QString() << QString() << QStringList()
                                                 << QStringLiteral("岗位操作员") << QString() << QStringList();
    QTest::newRow("岗位操作员 with three words")
        << QStringLiteral("op1") << QStringLiteral("岗位操作员")
        << QStringList{QStringLiteral("市场"), QStringLiteral("受理"), QStringLiteral("仓库")}
        << QStringLiteral("岗位操作员") << QStringLiteral("受理&仓库&市场")
        << QStringList{QStringLiteral("受理"), QStringLiteral("仓库"), QStringLiteral("市场")};
    QTest::newRow("岗位操作员 without words") << QStringLiteral("op2") << QStringLiteral("岗位操作员") << QStringList()
                                         << QStringLiteral("岗位操作员") << QString() << QStringList();
    // Fixed roles show their own ticks but store no words: 管理员 shows all eight boxes ticked, yet
    // its permissions column stays empty.
    QTest::newRow("管理员 stores no words") << QStringLiteral("boss") << QStringLiteral("管理员") << QStringList()
                                       << QStringLiteral("管理员") << QString() << kWords;
    QTest::newRow("业务主管 stores no words")
        << QStringLiteral("biz") << QStringLiteral("业务主管") << QStringList() << QStringLiteral("业务主管") << QString()
        << QStringList{QStringLiteral("受理"), QStringLiteral("查询"), QStringLiteral("检货"), QStringLiteral("仓库"),
                       QStringLiteral("调度")};
    // Ticking 受理 under 内务主管 shows next to the role's own 后勤 but is still not stored, because only
    // 岗位操作员 keeps the ticked words.
    QTest::newRow("内务主管 with an extra box ticked")
        << QStringLiteral("aff") << QStringLiteral("内务主管") << QStringList{QStringLiteral("受理")}
        << QStringLiteral("内务主管") << QString() << QStringList{QStringLiteral("受理"), QStringLiteral("后勤")};
}

void TestOperators::addStoresRoleAndPermissions()
{
    QFETCH(QString, account);
    QFETCH(QString, role);
    QFETCH(QStringList, boxes);
    QFETCH(QString, storedRole);
    QFETCH(QString, storedPermissions);
    QFETCH(QStringList, shownBoxes);

    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();

    // The first click turns 添加 into the save button, unlocks the fields, checks the 岗位操作员 radio
    // and clears every box.
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_添加")), QStringLiteral("保  存"));
    QVERIFY(isEnabled(&window, QStringLiteral("编辑框_操作员_登陆帐号")));
    QVERIFY(find<QRadioButton>(&window, QStringLiteral("单选框_操作员_岗位操作员"))->isChecked());
    QVERIFY(tickedWords(&window).isEmpty());

    if (!account.isEmpty()) {
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), account));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("张小三")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_所属部门"), QStringLiteral("受理部")));
    }
    // The password is "pw-" plus the account, so each data row can check its own hash, and the
    // empty-account row still gets a non-empty password.
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), QStringLiteral("pw-") + account));
    if (!role.isEmpty())
        QVERIFY(click(&window, QStringLiteral("单选框_操作员_") + role));
    for (const QString &word : boxes)
        QVERIFY(setChecked(&window, QStringLiteral("选择框_操作员_") + word, true));
    QCOMPARE(tickedWords(&window), shownBoxes);

    // The second click on the same button saves the row. The page reports success and goes back to
    // its locked, idle captions.
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("添加操作员成功!"));
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_添加")), QStringLiteral("添  加"));
    QVERIFY(!isEnabled(&window, QStringLiteral("编辑框_操作员_登陆帐号")));
    QVERIFY(!isEnabled(&window, QStringLiteral("分组框_操作员_岗位权限")));

    const QList<OperatorRow> rows = readOperators(fx);
    // Two rows in all: the administrator and the new one, which is stored last.
    QCOMPARE(rows.size(), 2);
    const OperatorRow &added = rows.last();
    QCOMPARE(added.account, account);
    QCOMPARE(added.role, storedRole);
    QCOMPARE(added.permissions, storedPermissions);
    if (account.isEmpty()) {
        QCOMPARE(added.name, QString());
        QCOMPARE(added.department, QString());
    } else {
        QCOMPARE(added.name, QStringLiteral("张小三"));
        QCOMPARE(added.department, QStringLiteral("受理部"));
    }
    // The stored text is not the typed password. It is a hash that verifyPassword accepts for that
    // password.
    QVERIFY(platform::verifyPassword(added.password, QStringLiteral("pw-") + account));
    // The list was filled again: the new row is its second.
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 2);
    // The list is filled again from the table, so the new row appears at index 1 with the role and
    // words as stored.
    QCOMPARE(list->topLevelItem(1)->text(3), storedRole);
    QCOMPARE(list->topLevelItem(1)->text(4), storedPermissions);
}

void TestOperators::showTicksTheRowsBoxes_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<QStringList>("ticked");

    // Showing a fixed role ticks that role's boxes whatever is stored in permissions, for example
    // 市场 alone for 市场主管.
    QTest::newRow("管理员 ticks all eight") << QStringLiteral("管理员") << QString() << kWords;
    QTest::newRow("市场主管") << QStringLiteral("市场主管") << QString() << QStringList{QStringLiteral("市场")};
    QTest::newRow("人事主管") << QStringLiteral("人事主管") << QString() << QStringList{QStringLiteral("人资")};
    // For 岗位操作员 the stored words are split on &. A word that has no box, here 飞行, is skipped and
    // the others are ticked.
    QTest::newRow("岗位操作员 with an unknown word")
        << QStringLiteral("岗位操作员") << QStringLiteral("受理&飞行&市场")
        << QStringList{QStringLiteral("受理"), QStringLiteral("市场")};
    QTest::newRow("岗位操作员 without words") << QStringLiteral("岗位操作员") << QString() << QStringList();
}

void TestOperators::showTicksTheRowsBoxes()
{
    QFETCH(QString, role);
    QFETCH(QString, permissions);
    QFETCH(QStringList, ticked);

    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Any valid hash works here, because only showing the row is checked, never a login.
    const QString hash = platform::hashPassword(QStringLiteral("geheim"));
    QVERIFY(insertOperator(fx, {QStringLiteral("li"), QStringLiteral("李四"), hash, role, permissions,
                                QStringLiteral("仓库")}));
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 2);
    // Ticks left over from the first row must not survive the second.
    list->setCurrentItem(list->topLevelItem(0));
    list->setCurrentItem(list->topLevelItem(1));

    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_登陆帐号")), QStringLiteral("li"));
    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_姓名")), QStringLiteral("李四"));
    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_所属部门")), QStringLiteral("仓库"));
    // The password box is left empty when a row is shown, whatever hash is stored.
    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_密码")), QString());
    QVERIFY(find<QRadioButton>(&window, QStringLiteral("单选框_操作员_") + role)->isChecked());
    QCOMPARE(tickedWords(&window), ticked);
    // Showing a row does not unlock the fields.
    QVERIFY(!isEnabled(&window, QStringLiteral("编辑框_操作员_登陆帐号")));
    // Only selecting rows happened, so no dialog may have been shown.
    QVERIFY(fx.dialogs().messages().isEmpty());
}

void TestOperators::unknownRoleTicksNothingAndIsKept_data()
{
    QTest::addColumn<QString>("role");
    // Covers a role that none of the radios carries and an empty role.
    QTest::newRow("unknown role") << QStringLiteral("经理");
    QTest::newRow("empty role") << QString();
}

void TestOperators::unknownRoleTicksNothingAndIsKept()
{
    QFETCH(QString, role);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insertOperator(fx, {QStringLiteral("x"), QStringLiteral("某人"), storedHash(), role,
                                QStringLiteral("受理"), QString()}));
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    list->setCurrentItem(list->topLevelItem(0));   // the administrator: all eight boxes
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_登陆帐号")), QStringLiteral("x"));
    // Nothing of the administrator's row is left ticked.
    for (const QString &name : appshell::OperatorPage::roleNames())
        QVERIFY2(!find<QRadioButton>(&window, QStringLiteral("单选框_操作员_") + name)->isChecked(), qPrintable(name));
    QCOMPARE(tickedWords(&window), QStringList());

    // Saved unchanged, the account keeps its role and words as stored.
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据修改成功!"));
    const QList<OperatorRow> rows = readOperators(fx);
    QCOMPARE(rows.size(), 2);
    // The page keeps the stored role and words even though it could show neither, so an unknown
    // role survives a save.
    QCOMPARE(rows.at(1).role, role);
    QCOMPARE(rows.at(1).permissions, QStringLiteral("受理"));
    QCOMPARE(rows.at(1).name, QStringLiteral("某人"));
    QCOMPARE(rows.at(0).role, QStringLiteral("管理员"));
}

// No check rejects a second row with an existing 登陆帐号: both rows are stored under kAdminAccount.
void TestOperators::duplicateAccountIsStored()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), kAdminAccount));
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), QStringLiteral("other")));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("添加操作员成功!"));
    const QList<OperatorRow> rows = readOperators(fx);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).account, kAdminAccount);
    QCOMPARE(rows.at(1).account, kAdminAccount);
}

void TestOperators::nameTakenByAnotherIsRefused_data()
{
    QTest::addColumn<bool>("adding");
    // List row 1 is li, because the list holds the administrator, li and wang in that order.
    // Adding ignores this value.
    QTest::addColumn<int>("row");          // the row changed (when not adding)
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("new account with a name in use") << true << 0 << QStringLiteral("王五") << true;
    // The name is trimmed before it is compared, so " 李四 " collides with li's 李四.
    QTest::newRow("new account, name with blanks around") << true << 0 << QStringLiteral(" 李四 ") << true;
    QTest::newRow("new account with a new name") << true << 0 << QStringLiteral("赵六") << false;
    QTest::newRow("account changed to another's name") << false << 1 << QStringLiteral("王五") << true;
    // A row may keep its own name, so the check looks only at other accounts.
    QTest::newRow("account keeps its own name") << false << 1 << QStringLiteral("李四") << false;
}

void TestOperators::nameTakenByAnotherIsRefused()
{
    QFETCH(bool, adding);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insertOperator(fx, {QStringLiteral("li"), QStringLiteral("李四"), storedHash(), QStringLiteral("岗位操作员"),
                                QString(), QString()}));
    QVERIFY(insertOperator(fx, {QStringLiteral("wang"), QStringLiteral("王五"), storedHash(),
                                QStringLiteral("岗位操作员"), QString(), QString()}));
    const QList<OperatorRow> before = readOperators(fx);
    appshell::SettingsWindow window;
    window.show();
    // Starts an add, or selects the row and starts a change, and keeps the button name so the save
    // below clicks the same button.
    const QString button = startAddOrChange(&window, adding, row);
    QVERIFY(!button.isEmpty());
    if (adding) {
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), QStringLiteral("new")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), QStringLiteral("pw-new")));
    }
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), name));
    // Saves. The clicked button is the one that now reads "保  存".
    QVERIFY(click(&window, button));

    const QList<OperatorRow> after = readOperators(fx);
    if (refused) {
        // The refusal names the trimmed name between quotes.
        QCOMPARE(fx.dialogs().lastText(),
                 QStringLiteral("姓名\"") + name.trimmed() + QStringLiteral("\"已被另一个操作员帐号使用!请换一个姓名."));
        // On refusal the table keeps its size and every name, so nothing was written.
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i).name, before.at(i).name);
        // The typed values stay for another try, the name as it was
        // compared (without the blanks around it).
        QCOMPARE(text(&window, button), QStringLiteral("保  存"));
        QVERIFY(isEnabled(&window, QStringLiteral("编辑框_操作员_姓名")));
        QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_姓名")), name.trimmed());
    } else {
        QCOMPARE(fx.dialogs().lastText(),
                 adding ? QStringLiteral("添加操作员成功!") : QStringLiteral("数据修改成功!"));
        QCOMPARE(after.size(), before.size() + (adding ? 1 : 0));
        // A new row is last. A changed one keeps its index, which matches list row 1.
        QCOMPARE(after.at(adding ? after.size() - 1 : row).name, name);
    }
}

void TestOperators::addedAccountCanLogIn()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The password holds non-ASCII text and both quote characters, so it must reach hashing and
    // login unchanged.
    const QString password = QStringLiteral("新密码'pw\"1");
    {
        // The window lives only inside this block, so it is destroyed before the login begins.
        appshell::SettingsWindow window;
        window.show();
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), QStringLiteral("wang")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("王五")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), password));
        QVERIFY(click(&window, QStringLiteral("单选框_操作员_业务主管")));
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("添加操作员成功!"));
    }
    const QList<OperatorRow> rows = readOperators(fx);
    QCOMPARE(rows.size(), 2);
    // Together with the two checks below, this shows that a hash is stored, not the plain text:
    // the right password verifies and a wrong one does not.
    QVERIFY(rows.last().password != password);
    QVERIFY(platform::verifyPassword(rows.last().password, password));
    QVERIFY(!platform::verifyPassword(rows.last().password, QStringLiteral("wrong")));

    // Through the login window: the session takes the new account's values.
    appshell::InitProgramState();
    {
        // Opens a real login window, as logIn does, but keeps checking the session and the main
        // window before cleaning up.
        auto *login = new appshell::LoginWindow;
        QPointer<appshell::LoginWindow> guard(login);
        login->show();
        QVERIFY(type(login, QStringLiteral("编辑框_登陆_用户名"), QStringLiteral("wang")));
        QVERIFY(type(login, QStringLiteral("编辑框_登陆_密码"), password));
        login->CheckLogin();
        QCOMPARE(appshell::state().OperatorSession.姓名, QStringLiteral("王五"));
        QCOMPARE(appshell::state().OperatorSession.级别, QStringLiteral("业务主管"));
        // After the login, the window is either destroyed or hidden.
        QVERIFY(guard.isNull() || !guard->isVisible());
        auto *mainWindow = findTopLevel<appshell::MainWindow>();
        QVERIFY(mainWindow != nullptr);
        delete mainWindow;
        delete guard.data();
    }
    // Pairs with the InitProgramState call above, so the next test starts without a session.
    appshell::FreeProgramState();
}

// Column 2 of the list is headed 密码. No cell may contain the new plain password, the
// administrator's password or any stored hash. Selecting the row must leave the password box
// empty, and no dialog text may carry the password.
void TestOperators::noPasswordInTheList()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString password = QStringLiteral("Klartext99");
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), QStringLiteral("zhao")));
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), password));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_添加")));

    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 2);
    // The header text confirms which column would hold passwords, so the cell scan below covers
    // it.
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("密码"));
    const QList<OperatorRow> rows = readOperators(fx);
    const QStringList cells = listRowTexts(list);
    // Each cell is searched for the two plain passwords and for every stored password text read
    // back from the table.
    for (const QString &cell : cells) {
        QVERIFY2(!cell.contains(password), qPrintable(cell));
        QVERIFY2(!cell.contains(kAdminPassword), qPrintable(cell));
        for (const OperatorRow &row : rows)
            QVERIFY2(!cell.contains(row.password), qPrintable(cell));
    }
    // Showing the row leaves the password box empty; no message carries it.
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(text(&window, QStringLiteral("编辑框_操作员_密码")), QString());
    for (const QString &message : fx.dialogs().texts())
        QVERIFY(!message.contains(password));
}

void TestOperators::changeKeepsOrReplacesThePassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty box keeps the hash") << QString();
    QTest::newRow("typed password replaces it") << QStringLiteral("neu-pass");
}

void TestOperators::changeKeepsOrReplacesThePassword()
{
    // An empty box means the stored hash must stay byte for byte; a typed password must replace
    // it.
    QFETCH(QString, typed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A real hash, so the typed case can check that the old password no longer verifies.
    const QString hash = platform::hashPassword(QStringLiteral("alt-pass"));
    QVERIFY(insertOperator(fx, {QStringLiteral("sun"), QStringLiteral("孙"), hash, QStringLiteral("岗位操作员"),
                                QStringLiteral("查询"), QStringLiteral("查询部")}));
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_修改")), QStringLiteral("保  存"));
    QVERIFY(isEnabled(&window, QStringLiteral("编辑框_操作员_姓名")));
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("孙七")));
    // Ticks 调度 next to the stored 查询. The two are saved joined with & in kWords order, 查询&调度.
    QVERIFY(setChecked(&window, QStringLiteral("选择框_操作员_调度"), true));
    if (!typed.isEmpty())
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), typed));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据修改成功!"));
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_修改")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(&window, QStringLiteral("编辑框_操作员_姓名")));

    const QList<OperatorRow> rows = readOperators(fx);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).name, QStringLiteral("孙七"));
    QCOMPARE(rows.at(1).permissions, QStringLiteral("查询&调度"));
    if (typed.isEmpty()) {
        // With the box left empty, the exact stored text is kept: it is not hashed again.
        QCOMPARE(rows.at(1).password, hash);
    } else {
        QVERIFY(platform::verifyPassword(rows.at(1).password, typed));
        QVERIFY(!platform::verifyPassword(rows.at(1).password, QStringLiteral("alt-pass")));
    }
    // The administrator's row is untouched.
    QVERIFY(platform::verifyPassword(rows.at(0).password, kAdminPassword));
}

void TestOperators::nothingSelected_data()
{
    QTest::addColumn<QString>("button");
    // True when a change is started on a row and the selection is then cleared before saving.
    QTest::addColumn<bool>("secondStep");
    // Fills the two %1 places of the hint, so 修改 and 删除 each get their own text.
    QTest::addColumn<QString>("action");   // named in the hint
    QTest::newRow("修改") << QStringLiteral("按钮_操作员_修改") << false << QStringLiteral("修改");
    QTest::newRow("保存 of 修改 after listing") << QStringLiteral("按钮_操作员_修改") << true << QStringLiteral("修改");
    QTest::newRow("删除") << QStringLiteral("按钮_操作员_删除") << false << QStringLiteral("删除");
}

// Pressing 修改 or 删除 without a selected row only shows the hint and writes nothing. This also holds
// for a pending 修改 save once 列出用户 has cleared the selection.
void TestOperators::nothingSelected()
{
    QFETCH(QString, button);
    QFETCH(bool, secondStep);
    QFETCH(QString, action);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    if (secondStep) {
        // Starts a change on the administrator and types a new name, so a wrongly placed save
        // would write 改了 to row 0.
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(click(&window, button));
        QCOMPARE(text(&window, button), QStringLiteral("保  存"));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("改了")));
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_列出用户")));   // clears the selection
    }
    const QList<OperatorRow> before = readOperators(fx);
    QVERIFY(click(&window, button));
    QCOMPARE(fx.dialogs().lastText(),
             QStringLiteral("请先点击列出用户按钮\n然后在列表框里选择要%1的项目\n再点击%1按钮").arg(action));
    const QList<OperatorRow> after = readOperators(fx);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.at(0).name, before.at(0).name);
    // Only the first-step 修改 case is checked for locked fields, because the pending-save case may
    // keep its typed values.
    if (!secondStep && button.endsWith(QStringLiteral("修改")))
        QVERIFY(!isEnabled(&window, QStringLiteral("编辑框_操作员_姓名")));
}

void TestOperators::deleteRemovesTheSelectedRow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The names and passwords are empty; the delete needs only the account to name the row in its
    // question.
    QVERIFY(insertOperator(fx, {QStringLiteral("a1"), QString(), QString(), QStringLiteral("岗位操作员"), QString(), QString()}));
    QVERIFY(insertOperator(fx, {QStringLiteral("a2"), QString(), QString(), QStringLiteral("岗位操作员"), QString(), QString()}));
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 3);
    // Row 1 is a1, the first inserted account.
    list->setCurrentItem(list->topLevelItem(1));
    // Queues the reply for the YES/NO question the delete asks before it writes.
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_删除")));
    // Asked first, then deleted.
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("确定要删除操作员帐号\"a1\"吗?"), QStringLiteral("删除成功!")}));
    // The first dialog shown is the question, and it carries Yes and No buttons.
    QCOMPARE(fx.dialogs().shown().first().buttons, platform::Buttons::YesNo);
    const QList<OperatorRow> rows = readOperators(fx);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).account, kAdminAccount);
    QCOMPARE(rows.at(1).account, QStringLiteral("a2"));
    QCOMPARE(list->topLevelItemCount(), 2);
    // The list is filled again: a2 moves up to row 1.
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("a2"));
}

void TestOperators::accountsChangedElsewhereTouchNoOtherRow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("fault");
    // True when the chosen account must still be written in spite of the fault. That holds when a0
    // is deleted, which shifts positions, and when only a1's login counters change.
    QTest::addColumn<bool>("written");   // the chosen account is changed or deleted
    const QList<std::pair<const char *, const char *>> buttons = {{"修改", "按钮_操作员_修改"},
                                                                  {"删除", "按钮_操作员_删除"}};
    // Each fault is run once for 修改 and once for 删除, ten rows in all.
    for (const auto &[name, button] : buttons) {
        const QString b = QString::fromUtf8(button);
        QTest::addRow("%s: an account listed before it removed", name) << b << QStringLiteral("earlier removed") << true;
        QTest::addRow("%s: its owner logged in on another desk", name) << b << QStringLiteral("logged in") << true;
        QTest::addRow("%s: the account removed", name) << b << QStringLiteral("removed") << false;
        QTest::addRow("%s: removed, its place taken by another", name) << b << QStringLiteral("replaced") << false;
        QTest::addRow("%s: changed by another desk", name) << b << QStringLiteral("changed") << false;
    }
}

// Another program removes, replaces or changes accounts after the listing:
// the change or delete touches the chosen account only while it is still
// the one listed; otherwise nothing is stored, the page says so and lists
// the accounts as stored.
void TestOperators::accountsChangedElsewhereTouchNoOtherRow()
{
    QFETCH(QString, button);
    QFETCH(QString, fault);
    QFETCH(bool, written);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Adds a0, a1 and a2 after the administrator, so the list shows four rows and a1 is at index
    // 2.
    for (const QString &account : {QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")})
        QVERIFY(insertOperator(fx, {account, QStringLiteral("名") + account, storedHash(), QStringLiteral("岗位操作员"),
                                    QStringLiteral("查询"), QString()}));
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    QCOMPARE(list->topLevelItemCount(), 4);
    list->setCurrentItem(list->topLevelItem(2));   // a1
    const bool change = button.endsWith(QStringLiteral("修改"));
    // For a change, the edit is begun and typed before the other program acts, so the fault lands
    // between the start of the change and its save.
    if (change) {
        QVERIFY(click(&window, button));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("新名")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_所属部门"), QStringLiteral("改了")));
    }
    {
        // A separate connection stands for another program working on the same table.
        platform::DbConnection connection;
        QVERIFY(connection.connect(fx.dataPath(QStringLiteral("system.mdb"))));
        const QString a1 = QStringLiteral("a1");
        if (fault == QStringLiteral("earlier removed")) {
            QVERIFY(connection.execute(QStringLiteral("delete from 操作员 where 登陆帐号 = ?"), {QStringLiteral("a0")}));
        } else if (fault == QStringLiteral("logged in")) {
            QVERIFY(connection.execute(QStringLiteral("update 操作员 set 登陆次数 = 登陆次数 + 1, "
                                                      "最后登陆时间 = '2026-12-01 08:00:00' where 登陆帐号 = ?"),
                                       {a1}));
        } else if (fault == QStringLiteral("changed")) {
            QVERIFY(connection.execute(QStringLiteral("update 操作员 set 部门 = ? where 登陆帐号 = ?"),
                                       {QStringLiteral("另一处"), a1}));
        } else {
            // Remembers a1's rowid in a temporary table, so the replacing row x9 can take the same
            // rowid after a1 is deleted.
            QVERIFY(connection.execute(
                QStringLiteral("create temp table kept as select rowid as 位置 from 操作员 where 登陆帐号 = ?"), {a1}));
            QVERIFY(connection.execute(QStringLiteral("delete from 操作员 where 登陆帐号 = ?"), {a1}));
            // Only in the replaced case: x9 takes the freed position, which a match by position
            // alone would mistake for a1.
            if (fault == QStringLiteral("replaced"))
                QVERIFY(connection.execute(
                    QStringLiteral("insert into 操作员 (rowid, 登陆帐号, 姓名, 密码, 级别) "
                                   "select 位置, 'x9', '名x9', ?, '岗位操作员' from kept"),
                    {storedHash()}));
        }
        connection.close();
    }
    // Read after the fault, so the expected rows reflect the other program's changes.
    const QList<OperatorRow> before = readOperators(fx);
    // Only the delete asks a question, so only the delete queues its Yes.
    if (!change)
        fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, button));
    const QList<OperatorRow> after = readOperators(fx);
    if (written) {
        QCOMPARE(fx.dialogs().lastText(), change ? QStringLiteral("数据修改成功!") : QStringLiteral("删除成功!"));
        // Expected is the table as the other program left it, with a1 alone changed or removed.
        // Every other row must match it exactly.
        QList<OperatorRow> expected = before;
        for (int i = 0; i < expected.size(); ++i) {
            if (expected.at(i).account != QStringLiteral("a1"))
                continue;
            if (change) {
                expected[i].name = QStringLiteral("新名");
                expected[i].department = QStringLiteral("改了");
            } else {
                expected.removeAt(i);
            }
            break;
        }
        QCOMPARE(after.size(), expected.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after.at(i).account, expected.at(i).account);
            QCOMPARE(after.at(i).name, expected.at(i).name);
            QCOMPARE(after.at(i).department, expected.at(i).department);
        }
    } else {
        // When the chosen row is no longer the one listed, the page shows
        // shownRecordChangedMessage and writes nothing.
        QCOMPARE(fx.dialogs().lastText(), appshell::shownRecordChangedMessage());
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after.at(i).account, before.at(i).account);
            QCOMPARE(after.at(i).name, before.at(i).name);
            QCOMPARE(after.at(i).department, before.at(i).department);
        }
        // The question is not asked for an account that is not there.
        QCOMPARE(fx.dialogs().pendingAnswers(), change ? 0 : 1);
    }
    // The list shows the accounts as stored again, and the page is not left
    // changing an account.
    QCOMPARE(list->topLevelItemCount(), after.size());
    QCOMPARE(text(&window, QStringLiteral("按钮_操作员_修改")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(&window, QStringLiteral("编辑框_操作员_姓名")));
}

void TestOperators::deleteRefusedOrDeclined_data()
{
    QTest::addColumn<int>("row");
    // An empty value means no one logs in, so the session has no account.
    QTest::addColumn<QString>("sessionAccount");   // the account logged in with
    QTest::addColumn<bool>("secondAdministrator");
    // 0 means no reply is queued, because the delete is refused before any question is asked.
    QTest::addColumn<int>("answer");            // to the question; 0: no question
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsLeft");
    // Row 1 is li, a 岗位操作员. Answering No keeps both rows and shows nothing after the question.
    QTest::newRow("No keeps the account") << 1 << QString() << false << int(platform::Answer::No) << QString() << 2;
    QTest::newRow("the last administrator") << 0 << QString() << false << 0
                                            << QStringLiteral("不能删除最后一个管理员帐号!") << 2;
    // Logged in as li with "pw", the password storedHash hashed, and trying to delete li itself.
    QTest::newRow("one's own account") << 1 << QStringLiteral("li") << false << 0
                                      << QStringLiteral("不能删除自己正在使用的帐号!") << 2;
    // li is made a second 管理员 and logged in. Deleting the fixture's administrator is then asked
    // and done, leaving one row.
    QTest::newRow("one of two administrators") << 0 << QStringLiteral("li") << true << int(platform::Answer::Yes)
                                               << QStringLiteral("删除成功!") << 1;
}

void TestOperators::deleteRefusedOrDeclined()
{
    QFETCH(int, row);
    QFETCH(QString, sessionAccount);
    QFETCH(bool, secondAdministrator);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, rowsLeft);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insertOperator(fx, {QStringLiteral("li"), QStringLiteral("李四"), storedHash(),
                                secondAdministrator ? QStringLiteral("管理员") : QStringLiteral("岗位操作员"),
                                QString(), QString()}));
    // logIn needs a program state, so one is made even for rows that do not log in, and freed at
    // the end.
    appshell::InitProgramState();
    if (!sessionAccount.isEmpty())
        QVERIFY(logIn(sessionAccount, QStringLiteral("pw")));
    {
        appshell::SettingsWindow window;
        window.show();
        TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
        list->setCurrentItem(list->topLevelItem(row));
        if (answer != 0)
            fx.dialogs().answerNext(platform::Answer(answer));
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_删除")));
        QStringList shown;
        // The expected messages are the question, when one is answered, followed by the refusal or
        // success text.
        if (answer != 0) {
            // Asked only once nothing refuses the deletion.
            QVERIFY(fx.dialogs().count() > 0);
            QVERIFY(fx.dialogs().shown().first().text.startsWith(QStringLiteral("确定要删除操作员帐号")));
            shown << fx.dialogs().shown().first().text;
        }
        if (!message.isEmpty())
            shown << message;
        QCOMPARE(fx.dialogs().messages(), shown);
        QCOMPARE(list->topLevelItemCount(), rowsLeft);
    }
    // Checked after the window is gone, against the table itself.
    QCOMPARE(readOperators(fx).size(), rowsLeft);
    appshell::FreeProgramState();
}

// The fixture's administrator is the only 管理员: making it 岗位操作员 is refused, and the stored role
// stays.
void TestOperators::lastAdministratorKeepsTheRole()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QVERIFY(click(&window, QStringLiteral("单选框_操作员_岗位操作员")));
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("不能把最后一个管理员帐号改为其他级别!"));
    QCOMPARE(readOperators(fx).at(0).role, QStringLiteral("管理员"));
}

// No account is stored without a password: it could never log in, and a
// passwordless 管理员 would pass for one who keeps the program administrable.
void TestOperators::emptyPasswordRefused_data()
{
    // True for a new account, false for a change of the passwordless account old in list row 1.
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("role");       // radio clicked
    QTest::addColumn<QString>("password");   // typed
    QTest::addColumn<bool>("refused");
    QTest::newRow("new 管理员, empty box") << true << QStringLiteral("管理员") << QString() << true;
    QTest::newRow("new 岗位操作员, empty box") << true << QStringLiteral("岗位操作员") << QString() << true;
    // old has no stored password, so an empty box would keep it passwordless. The save is refused
    // even though a stored hash would be kept in that case.
    QTest::newRow("passwordless account changed, empty box") << false << QStringLiteral("管理员") << QString() << true;
    QTest::newRow("passwordless account given a password")
        << false << QStringLiteral("管理员") << QStringLiteral("neu") << false;
}

void TestOperators::emptyPasswordRefused()
{
    QFETCH(bool, adding);
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(bool, refused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insertOperator(fx, {QStringLiteral("old"), QStringLiteral("老"), QString(), QStringLiteral("岗位操作员"),
                                QString(), QString()}));
    const QList<OperatorRow> before = readOperators(fx);
    appshell::SettingsWindow window;
    window.show();
    // Row 1 is old. Adding ignores the row.
    const QString button = startAddOrChange(&window, adding, 1);
    QVERIFY(!button.isEmpty());
    if (adding) {
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), QStringLiteral("boss")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("老板")));
    }
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), password));
    QVERIFY(click(&window, QStringLiteral("单选框_操作员_") + role));
    QVERIFY(click(&window, button));
    const QList<OperatorRow> after = readOperators(fx);
    if (refused) {
        // The refusal is the only dialog: no question and no success text.
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("密码不能为空!")});
        QCOMPARE(after.size(), before.size());
        // For a refused add, the last row is still old, because nothing was appended.
        QCOMPARE(after.last().role, before.last().role);
        // old's stored password is still empty.
        QCOMPARE(after.last().password, QString());
        // The typed values stay for another try.
        QCOMPARE(text(&window, button), QStringLiteral("保  存"));
        QVERIFY(isEnabled(&window, QStringLiteral("编辑框_操作员_密码")));
    } else {
        // Only the change row succeeds, since both add rows are refused, so the change's success
        // text is expected.
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据修改成功!"));
        QCOMPARE(after.last().role, role);
        QVERIFY(platform::verifyPassword(after.last().password, password));
    }
}

// The last administrator who can log in can be neither deleted nor made
// another role; administrators who cannot log in do not count.
void TestOperators::lastLoginableAdministrator_data()
{
    QTest::addColumn<bool>("deleting");         // else: made 业务主管
    // A QVariant, so a NULL or a byte array can be bound as the second administrator's account
    // instead of text.
    QTest::addColumn<QVariant>("otherAccount");  // a second 管理员's stored 登陆帐号 (null: NULL)
    QTest::addColumn<QString>("otherPassword"); // its stored 密码
    QTest::addColumn<bool>("refused");
    const QVariant nopw(QStringLiteral("nopw"));
    const QVariant two(QStringLiteral("two"));
    // A 管理员 without a password cannot log in, so the fixture's administrator is still the last one
    // who can.
    QTest::newRow("delete, other 管理员 without a password") << true << nopw << QString() << true;
    QTest::newRow("demote, other 管理员 without a password") << false << nopw << QString() << true;
    QTest::newRow("demote, other 管理员 with a text that is no hash")
        << false << QVariant(QStringLiteral("plain")) << QStringLiteral("klartext") << true;
    // A default QVariant binds NULL, so the second administrator has no account at all.
    QTest::newRow("delete, other 管理员 without an account") << true << QVariant() << storedHash() << true;
    // The login looks accounts up by the text typed: an account stored as
    // bytes is never found.
    QTest::newRow("delete, other 管理员 whose account is bytes")
        << true << QVariant(QByteArray("two")) << storedHash() << true;
    // A hash whose costs no login can pay.
    for (const auto &[name, hash] : costlyPasswordHashes())
        QTest::addRow("demote, other 管理员 with %s", name) << false << two << hash << true;
    // Only a text account with a hash that verifies counts, and only then can the first
    // administrator be deleted or demoted.
    QTest::newRow("delete, other 管理员 can log in") << true << two << storedHash() << false;
    QTest::newRow("demote, other 管理员 can log in") << false << two << storedHash() << false;
}

void TestOperators::lastLoginableAdministrator()
{
    QFETCH(bool, deleting);
    QFETCH(QVariant, otherAccount);
    QFETCH(QString, otherPassword);
    QFETCH(bool, refused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    {
        platform::DbConnection connection;
        QVERIFY(connection.connect(fx.dataPath(QStringLiteral("system.mdb"))));
        // Binds the QVariant as it is, so NULL and bytes reach the column with their own types.
        QVERIFY(connection.execute(
            QStringLiteral("insert into 操作员 (登陆帐号, 姓名, 密码, 级别) values (?, '二号', ?, '管理员')"),
            {otherAccount, otherPassword}));
        connection.close();
    }
    appshell::SettingsWindow window;
    window.show();
    TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
    // Row 0 is the fixture's administrator; the inserted one is row 1.
    list->setCurrentItem(list->topLevelItem(0));   // the administrator who can log in
    if (deleting) {
        // A Yes is queued only when the delete should go through. A refused delete is expected to
        // stop before its question.
        if (!refused)
            fx.dialogs().answerNext(platform::Answer::Yes);
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_删除")));
    } else {
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
        QVERIFY(click(&window, QStringLiteral("单选框_操作员_业务主管")));
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
    }
    const QList<OperatorRow> rows = readOperators(fx);
    if (refused) {
        // A refusal leaves the fixture's administrator stored with its role and keeps both rows.
        QCOMPARE(fx.dialogs().lastText(), deleting ? QStringLiteral("不能删除最后一个管理员帐号!")
                                                   : QStringLiteral("不能把最后一个管理员帐号改为其他级别!"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).account, kAdminAccount);
        QCOMPARE(rows.at(0).role, QStringLiteral("管理员"));
    } else {
        QCOMPARE(fx.dialogs().lastText(), deleting ? QStringLiteral("删除成功!") : QStringLiteral("数据修改成功!"));
        if (deleting)
            QCOMPARE(rows.size(), 1);
        else
            QCOMPARE(rows.at(0).role, QStringLiteral("业务主管"));
    }
}

// The account logged in with cannot be deleted, also after its 姓名 or its
// account name was changed on this page.
void TestOperators::ownAccountKnownByItsAccount_data()
{
    // The field is edited and saved on the logged-in account's row before the delete is tried.
    QTest::addColumn<QString>("field");   // changed and saved before the deletion; empty: none
    QTest::addColumn<QString>("value");
    QTest::newRow("unchanged") << QString() << QString();
    QTest::newRow("姓名 changed") << QStringLiteral("编辑框_操作员_姓名") << QStringLiteral("boss2");
    QTest::newRow("登陆帐号 changed") << QStringLiteral("编辑框_操作员_登陆帐号") << QStringLiteral("boss2");
}

void TestOperators::ownAccountKnownByItsAccount()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // boss is a 管理员, so deleting it is not stopped by the last-administrator rule, and only the
    // own-account rule can refuse it.
    QVERIFY(insertOperator(fx, {QStringLiteral("boss"), QStringLiteral("boss"), storedHash(), QStringLiteral("管理员"),
                                QString(), QString()}));
    appshell::InitProgramState();
    // Logs in as boss, so the session's account is the row at list index 1.
    QVERIFY(logIn(QStringLiteral("boss"), QStringLiteral("pw")));
    {
        appshell::SettingsWindow window;
        window.show();
        TS_FIND(QTreeWidget, list, &window, "超级列表框_操作员_帐号列表");
        if (!field.isEmpty()) {
            list->setCurrentItem(list->topLevelItem(1));
            QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
            QVERIFY(type(&window, field, value));
            // The second click saves the changed 姓名 or 登陆帐号 of the logged-in account.
            QVERIFY(click(&window, QStringLiteral("按钮_操作员_修改")));
            QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据修改成功!"));
            // The session follows its own account's new name and account.
            const appshell::OperatorSessionData &session = appshell::state().OperatorSession;
            // Picks the session field that matches the edited box and expects it to hold the new
            // value.
            QCOMPARE(field.endsWith(QStringLiteral("姓名")) ? session.姓名 : session.登陆帐号, value);
        }
        // Forgets the earlier messages, so only the delete's messages are compared.
        fx.dialogs().clear();
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(click(&window, QStringLiteral("按钮_操作员_删除")));
        // The refusal comes with no question, and the row is still stored afterwards.
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("不能删除自己正在使用的帐号!")});
    }
    QCOMPARE(readOperators(fx).size(), 2);
    appshell::FreeProgramState();
}

// Letters and replies belong to a person by 姓名: they follow a rename, and
// a name that still holds a former holder's mail is given to an account
// only after a question.
void TestOperators::mailStaysWithItsPerson_data()
{
    QTest::addColumn<bool>("adding");     // else: the other account renamed
    QTest::addColumn<QString>("name");    // typed
    // When a reply is given, a question is expected, and the reply is queued before the save.
    QTest::addColumn<int>("answer");      // to the question; 0: none asked
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("mailOfName");  // afterwards, under the typed name
    QTest::addColumn<int>("mailOfFormer");  // under 张三, the deleted holder's name
    // 李四 has no mail, so no question is asked. 张三's three items stay where they are.
    QTest::newRow("new account, a name without mail") << true << QStringLiteral("李四") << 0 << true << 0 << 3;
    // Taking 张三, a name with mail and no account, asks first. No stores nothing, Yes stores the
    // name, and the mail stays under 张三 either way.
    QTest::newRow("new account, the freed name, No")
        << true << QStringLiteral("张三") << int(platform::Answer::No) << false << 3 << 3;
    QTest::newRow("new account, the freed name, Yes")
        << true << QStringLiteral("张三") << int(platform::Answer::Yes) << true << 3 << 3;
    QTest::newRow("renamed to the freed name, No")
        << false << QStringLiteral("张三") << int(platform::Answer::No) << false << 3 << 3;
    // Renaming wang to 王六 asks nothing: his three items move to 王六, and 王五 is left with none.
    QTest::newRow("renamed: the mail follows") << false << QStringLiteral("王六") << 0 << true << 3 << 3;
}

void TestOperators::mailStaysWithItsPerson()
{
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, stored);
    QFETCH(int, mailOfName);
    QFETCH(int, mailOfFormer);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // 张三's account was deleted; 王五 keeps his and his mail.
    QVERIFY(addMail(fx, QStringLiteral("张三")));
    QVERIFY(addMail(fx, QStringLiteral("王五")));
    QVERIFY(insertOperator(fx, {QStringLiteral("wang"), QStringLiteral("王五"), storedHash(),
                                QStringLiteral("岗位操作员"), QString(), QString()}));
    const QList<OperatorRow> before = readOperators(fx);
    appshell::SettingsWindow window;
    window.show();
    // Row 1 is wang. Adding ignores the row.
    const QString button = startAddOrChange(&window, adding, 1);
    QVERIFY(!button.isEmpty());
    if (adding) {
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_登陆帐号"), QStringLiteral("new")));
        QVERIFY(type(&window, QStringLiteral("编辑框_操作员_密码"), QStringLiteral("pw-new")));
    }
    QVERIFY(type(&window, QStringLiteral("编辑框_操作员_姓名"), name));
    if (answer != 0)
        fx.dialogs().answerNext(platform::Answer(answer));
    QVERIFY(click(&window, button));

    if (answer != 0) {
        QCOMPARE(fx.dialogs().shown().first().buttons, platform::Buttons::YesNo);
        // The question names the typed name and the count 3, which is one letter plus two replies
        // from addMail.
        QCOMPARE(fx.dialogs().shown().first().text,
                 QStringLiteral("姓名\"%1\"下还有以前使用这个姓名的操作员的3封信件和回信,\n"
                                "使用这个姓名的帐号将能看到它们.仍要使用这个姓名吗?")
                     .arg(name));
    }
    const QList<OperatorRow> after = readOperators(fx);
    if (stored) {
        QCOMPARE(fx.dialogs().lastText(), adding ? QStringLiteral("添加操作员成功!") : QStringLiteral("数据修改成功!"));
        QCOMPARE(after.at(adding ? after.size() - 1 : 1).name, name);
    } else {
        // Only the question was shown, with no success text, and the button still reads "保  存" for
        // another try.
        QCOMPARE(fx.dialogs().count(), 1);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.at(1).name, QStringLiteral("王五"));
        QCOMPARE(text(&window, button), QStringLiteral("保  存"));
    }
    // A row is added only for an add that was stored.
    QCOMPARE(after.size(), before.size() + (adding && stored ? 1 : 0));
    QCOMPARE(mailOf(fx, name), mailOfName);
    QCOMPARE(mailOf(fx, QStringLiteral("张三")), mailOfFormer);
    // 王五's mail stays with his account, whatever it is called now.
    QCOMPARE(mailOf(fx, after.at(1).name), 3);
    if (after.at(1).name != QStringLiteral("王五"))
        QCOMPARE(mailOf(fx, QStringLiteral("王五")), 0);
}

// The window is on the heap and watched by a QPointer, because 退出 must destroy it.
void TestOperators::exitClosesTheWindow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QPointer<appshell::SettingsWindow> window = new appshell::SettingsWindow;
    window->show();
    // ChildWindow::aboutToBeDestroyed must be emitted exactly once when 退出 is pressed.
    QSignalSpy destroyed(window.data(), &appshell::ChildWindow::aboutToBeDestroyed);
    QVERIFY(click(window, QStringLiteral("按钮_操作员_退出")));
    QCOMPARE(destroyed.count(), 1);
    // The deletion may happen later in the event loop, so QTRY_VERIFY keeps processing events
    // until the pointer is null or the wait runs out.
    QTRY_VERIFY(window.isNull());
}

// Two desks on one program folder, each with its settings window: the first
// desk's write waits for its question while the second desk acts. Every rule
// of the write is checked again where it is written.
namespace {

// Returns the first list row whose column 0 equals the account, or nullptr when none does.
QTreeWidgetItem *rowOfAccount(QTreeWidget *list, const QString &account)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) == account)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// What a desk does on its settings window: "delete a", "demote a", "rename
// x" (to 老名), "demote a, renamed" (to 老名), "add n1" (named 老名).
void act(QWidget *window, const QString &action)
{
    // The return values of click and type are ignored. The caller judges the outcome from the
    // dialogs and the table.
    auto *list = find<QTreeWidget>(window, QStringLiteral("超级列表框_操作员_帐号列表"));
    // The account is the second word with commas removed. "demote a, renamed" gives a, and "add
    // n1" gives n1.
    const QString account = action.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char(','));
    // Adding types the account, the name 老名 and the password "pw", then saves with the same
    // button.
    if (action.startsWith(QStringLiteral("add"))) {
        click(window, QStringLiteral("按钮_操作员_添加"));
        type(window, QStringLiteral("编辑框_操作员_登陆帐号"), account);
        type(window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("老名"));
        type(window, QStringLiteral("编辑框_操作员_密码"), QStringLiteral("pw"));
        click(window, QStringLiteral("按钮_操作员_添加"));
        return;
    }
    // Selects the account's row. If the account is no longer listed, nullptr is passed.
    list->setCurrentItem(rowOfAccount(list, account));
    if (action.startsWith(QStringLiteral("delete"))) {
        click(window, QStringLiteral("按钮_操作员_删除"));
        return;
    }
    click(window, QStringLiteral("按钮_操作员_修改"));
    // Both "rename x" and "demote a, renamed" type 老名 into the 姓名 box before the save.
    if (action.contains(QStringLiteral("rename")) || action.contains(QStringLiteral("renamed")))
        type(window, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("老名"));
    // Demoting clicks the 业务主管 radio.
    if (action.startsWith(QStringLiteral("demote")))
        click(window, QStringLiteral("单选框_操作员_业务主管"));
    // The second click on 修改 saves what was set.
    click(window, QStringLiteral("按钮_操作员_修改"));
}

// Accounts a and b the only administrators (the setup's one made a station
// operator), x and y station operators; 老名 holds the mail of a former
// holder of that name.
bool seedTwoDesks(const ProgramFolderFixture &fx)
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return false;
    // The fixture's administrator is made 岗位操作员 first, so a and b become the only administrators.
    bool ok = connection.execute(QStringLiteral("update 操作员 set 级别 = '岗位操作员' where 登陆帐号 = ?"), {kAdminAccount});
    // Closed before the inserts, because insertOperator opens its own connection.
    connection.close();
    const QList<std::pair<const char *, const char *>> accounts = {
        {"a", "管理员"}, {"b", "管理员"}, {"x", "岗位操作员"}, {"y", "岗位操作员"}};
    // The chained && stops at the first failure. Each account is named 名 plus its account, so none
    // holds 老名.
    for (const auto &[account, role] : accounts)
        ok = ok && insertOperator(fx, {QString::fromUtf8(account), QStringLiteral("名") + QString::fromUtf8(account), storedHash(),
                                       QString::fromUtf8(role), QString(), QString()});
    // The mail under 老名 makes any save that gives out that name ask a question, and that question
    // is where the first desk waits.
    return ok && addMail(fx, QStringLiteral("老名"));
}

// Opens the table directly and counts the rows that the program's own rule,
// isLoginableAdministrator, accepts. It reads role column 3, whether column 0 is text, and
// password column 2. Returns -1 if the connection fails.
int loginableAdministrators(const ProgramFolderFixture &fx)
{
    int count = 0;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return -1;
    rs.bind(&connection);
    if (rs.open(QStringLiteral("操作员"), platform::OpenTable)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next())
            count += appshell::isLoginableAdministrator(rs.readText(3), appshell::isAccountText(rs.readValue(0)),
                                                       rs.readText(2)) ? 1 : 0;
    }
    rs.close();
    connection.close();
    return count;
}

} // namespace

void TestOperators::rulesHoldWhereTheWriteHappens_data()
{
    QTest::addColumn<QString>("first");    // the first desk's action, whose question waits
    QTest::addColumn<QString>("second");   // the second desk's, done meanwhile
    // The number of Yes replies queued, counted over both desks. Only a desk whose save asks a
    // question uses one.
    QTest::addColumn<int>("answers");      // questions answered Yes in all
    QTest::addColumn<QString>("refusal");  // what the first desk says at last
    const QString lastDeleted = QStringLiteral("不能删除最后一个管理员帐号!");
    const QString lastDemoted = QStringLiteral("不能把最后一个管理员帐号改为其他级别!");
    const QString nameTaken = QStringLiteral("姓名\"老名\"已被另一个操作员帐号使用!请换一个姓名.");
    // Desk A asks before deleting b, and meanwhile desk B asks and deletes a, using two Yes
    // replies. When A finally writes, b is the last administrator and the delete is refused.
    QTest::newRow("two administrators delete each other") << "delete b" << "delete a" << 2 << lastDeleted;
    // Demoting a asks nothing, so only A's question uses a reply.
    QTest::newRow("the other administrator demoted meanwhile") << "delete b" << "demote a" << 1 << lastDeleted;
    // Renaming to 老名 makes A's demotion ask the mail question. B deletes b meanwhile, so a has
    // become the last administrator when A writes.
    QTest::newRow("demoted while the other is deleted") << "demote a, renamed" << "delete b" << 2 << lastDemoted;
    // B gives 老名 to y first, so A's later save of 老名 for x runs into the name check.
    QTest::newRow("a name taken by a change meanwhile") << "rename x" << "rename y" << 2 << nameTaken;
    QTest::newRow("a name taken by a new account meanwhile") << "add n1" << "add n2" << 2 << nameTaken;
}

void TestOperators::rulesHoldWhereTheWriteHappens()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, answers);
    QFETCH(QString, refusal);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(seedTwoDesks(fx));
    appshell::SettingsWindow deskA;
    appshell::SettingsWindow deskB;
    deskA.show();
    deskB.show();
    // Queues all replies up front, because the desks' questions come one inside another.
    for (int i = 0; i < answers; ++i)
        fx.dialogs().answerNext(platform::Answer::Yes);
    bool secondDone = false;
    QStringList shownToA;
    // Runs while any message is shown. secondDone is set before act, because B's own question
    // shows a message too and would otherwise start B again. So only the first message, which is
    // A's question, lets B act.
    fx.dialogs().whileMessageShown([&](const QString &text) {
        // The first desk's question is on the screen: the second desk acts
        // now, through its own window.
        if (secondDone)
            return;
        secondDone = true;
        shownToA << text;
        act(&deskB, second);
    });
    // A's action ends only after its question is answered and its write is tried.
    act(&deskA, first);
    QVERIFY(secondDone);
    // Every queued Yes was used, so each question the row expects was asked.
    QCOMPARE(fx.dialogs().pendingAnswers(), 0);
    QCOMPARE(fx.dialogs().lastText(), refusal);

    const QList<OperatorRow> rows = readOperators(fx);
    // An administrator who can log in is always left.
    QCOMPARE(loginableAdministrators(fx), refusal.contains(QStringLiteral("管理员")) ? 1 : 2);
    int named = 0;
    for (const OperatorRow &row : rows)
        named += row.name == QStringLiteral("老名") ? 1 : 0;
    // At most one account holds 老名 at the end.
    QVERIFY(named <= 1);
    // The refused desk still shows what was typed for another try, or (a
    // delete) the accounts as stored.
    if (!first.startsWith(QStringLiteral("delete")))
        QCOMPARE(text(&deskA, QStringLiteral("编辑框_操作员_姓名")), QStringLiteral("老名"));
}

// The same with the program's own message boxes: the second desk deletes
// the first desk's administrator (another connection) while the question is
// on the screen; the first desk's delete is then refused.
void TestOperators::administratorsDeleteEachOtherWithRealDialogs()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(seedTwoDesks(fx));
    // With the dialog service cleared, the page shows modal QMessageBox dialogs, which the timer
    // below must find and answer.
    platform::setDialogService(nullptr);
    appshell::SettingsWindow window;
    window.show();
    auto *list = find<QTreeWidget>(&window, QStringLiteral("超级列表框_操作员_帐号列表"));
    // b is deleted from this window, and a is deleted from another connection meanwhile.
    list->setCurrentItem(rowOfAccount(list, QStringLiteral("b")));

    QStringList boxes;
    QTimer closer;
    // The modal dialog runs its own event loop, so the timer keeps firing every 20 ms while a box
    // is open.
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Only a modal QMessageBox is handled. Ticks with no box do nothing.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes << box->text();
        // Only the question has a Yes button. Before answering it, another connection deletes a,
        // so when the page writes, b is the last administrator who can log in.
        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
            platform::DbConnection other;
            if (other.connect(fx.dataPath(QStringLiteral("system.mdb")))) {
                other.execute(QStringLiteral("delete from 操作员 where 登陆帐号 = 'a'"));
                other.close();
            }
            yes->click();
        } else {
            // The refusal box has no Yes button and is accepted to close it.
            box->accept();
        }
    });
    closer.start();
    QVERIFY(click(&window, QStringLiteral("按钮_操作员_删除")));
    closer.stop();
    // Exactly two boxes were shown: the question about b and then the last-administrator refusal.
    QCOMPARE(boxes, (QStringList{QStringLiteral("确定要删除操作员帐号\"b\"吗?"), QStringLiteral("不能删除最后一个管理员帐号!")}));
    QCOMPARE(loginableAdministrators(fx), 1);
    // The list was filled again: b is still there and a, deleted elsewhere, is gone.
    QVERIFY(rowOfAccount(list, QStringLiteral("b")));
    QVERIFY(!rowOfAccount(list, QStringLiteral("a")));
}

// QTEST_MAIN makes the application object and runs every private slot of TestOperators, each
// data-driven slot once per row of its _data slot.
QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
