// What each role and permission list leaves enabled in the main window:
// the eight working top menus, the four items of 后勤, the twelve working
// toolbar buttons (and the never-disabled 信箱, 关于 and button 18), also
// after a department page has been entered and left.
#include "appshelltest.h"
#include "appshell/mainwindow.h"
#include "appshell/permissions.h"
#include "passwordhashes.h"
#include "platform/passwordhash.h"
#include "testsupport.h"

#include <QMenu>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;

namespace {

// "系统 受理 查询 检货 仓库 调度 后勤 市场" as eight 0/1 characters.
QString topMenuState(MainWindow *main)
{
    // Character m is '1' when top menu m's action is enabled, so "01111100" means 受理 through 调度
    // are on and 系统, 后勤 and 市场 are off; the test rows compare against this string.
    QString s;
    for (int m = 0; m < appshell::TopMenuCount; ++m)
        s += main->topMenu(m)->menuAction()->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// "职员信息 工资表 后勤支出 电器设备登记".
QString logisticsState(MainWindow *main)
{
    QString s;
    for (int i = 0; i < appshell::LogisticsItemCount; ++i)
        s += main->logisticsItem(appshell::LogisticsItem(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// The twelve working buttons 0 2 3 5 6 7 9 10 12 13 15 16.
QString buttonState(MainWindow *main)
{
    QString s;
    for (int index : appshell::kWorkingButtons)
        s += main->toolbarAction(index)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// These three stay enabled for every role and also after returning from a department page.
// Checking the text of action 18 makes a reordered toolbar fail here instead of quietly testing
// another button.
void checkNeverDisabled(MainWindow *main)
{
    QVERIFY(main->topMenu(8)->menuAction()->isEnabled());   // 信箱
    QVERIFY(main->topMenu(9)->menuAction()->isEnabled());   // 关于
    QVERIFY(main->toolbarAction(18)->isEnabled());
    QCOMPARE(main->toolbarAction(18)->text(), QStringLiteral("动态教程"));
}

} // namespace

class TestPermissions : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void roles_data();
    void roles();
    void departmentPageDisablesAndReturnRestores_data();
    void departmentPageDisablesAndReturnRestores();
    void setMainMenusEnabledIgnoresOtherStates();
    void loginableAdministrator_data();
    void loginableAdministrator();
    void accountText_data();
    void accountText();
};

// Qt Test runs this after every test function and every data row. The windows made with new are
// never deleted by the tests, so they are closed here, and the state is freed so the next row
// starts from nothing.
void TestPermissions::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestPermissions::roles_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("menus");       // 系统 受理 查询 检货 仓库 调度 后勤 市场
    QTest::addColumn<QString>("logistics");   // 职员信息 工资表 后勤支出 电器设备登记
    QTest::addColumn<QString>("buttons");     // 0 2 3 5 6 7 9 10 12 13 15 16

    // Rows without a number in the name check one rule each; the 岗位 rows also show which menu and
    // buttons each word adds.
    QTest::newRow("管理员") << "管理员" << "" << "11111111" << "1111" << "111111111111";
    QTest::newRow("管理员 ignores words") << "管理员" << "受理" << "11111111" << "1111" << "111111111111";
    // 业务主管 gets 受理 to 调度, all four 后勤 items and every button except button 0. 系统 and button 0
    // appear only in the 管理员 rows.
    QTest::newRow("业务主管") << "业务主管" << "" << "01111100" << "1111" << "011111111111";
    // The items and the menu are set separately: 市场主管 has all four 后勤 items enabled while the 后勤
    // menu itself is off.
    QTest::newRow("市场主管") << "市场主管" << "" << "00000001" << "1111" << "000000000000";
    QTest::newRow("人事主管") << "人事主管" << "" << "00000010" << "1100" << "000000000000";
    QTest::newRow("内务主管") << "内务主管" << "" << "00000010" << "0011" << "000000000000";
    QTest::newRow("内务主管 ignores words") << "内务主管" << "受理&查询" << "00000010" << "0011" << "000000000000";
    QTest::newRow("unknown role") << "老板" << "" << "00000000" << "0000" << "000000000000";
    QTest::newRow("unknown role with words") << "Admin" << "受理&查询" << "00000000" << "0000" << "000000000000";
    QTest::newRow("empty role") << "" << "" << "00000000" << "0000" << "000000000000";
    // The role must match exactly: one trailing blank turns 管理员 into an unknown role with nothing
    // enabled.
    QTest::newRow("role with a blank") << "管理员 " << "" << "00000000" << "0000" << "000000000000";
    QTest::newRow("岗位 empty") << "岗位操作员" << "" << "00000000" << "0000" << "000000000000";
    // Words split on '&'. 受理 turns on menu 1 and buttons 2 and 3, and 查询 turns on menu 2 and
    // buttons 5, 6 and 7, giving "011111000000".
    QTest::newRow("岗位 受理&查询") << "岗位操作员" << "受理&查询" << "01100000" << "0000" << "011111000000";
    QTest::newRow("岗位 人资") << "岗位操作员" << "人资" << "00000010" << "1100" << "000000000000";
    QTest::newRow("岗位 后勤") << "岗位操作员" << "后勤" << "00000010" << "0011" << "000000000000";
    // 人资 enables the first two 后勤 items and 后勤 the last two; both words together give "1111" under
    // one 后勤 menu.
    QTest::newRow("岗位 人资&后勤") << "岗位操作员" << "人资&后勤" << "00000010" << "1111" << "000000000000";
    // 检货 maps to buttons 9 and 10, 仓库 to 12 and 13, and 调度 to 15 and 16, giving the last six
    // characters.
    QTest::newRow("岗位 检货&仓库&调度") << "岗位操作员" << "检货&仓库&调度" << "00011100" << "0000" << "000000111111";
    QTest::newRow("岗位 市场") << "岗位操作员" << "市场" << "00000001" << "0000" << "000000000000";
    QTest::newRow("岗位 all words") << "岗位操作员" << "受理&查询&检货&仓库&调度&人资&后勤&市场"
                                  << "01111111" << "1111" << "011111111111";
    // Repeating a word grants nothing more than naming it once.
    QTest::newRow("岗位 word twice") << "岗位操作员" << "受理&受理" << "01000000" << "0000" << "011000000000";
    // A comma is not a separator, so "受理,查询" is one unknown word.
    QTest::newRow("岗位 comma separated") << "岗位操作员" << "受理,查询" << "00000000" << "0000" << "000000000000";
    // Words are not trimmed: "受理 " matches nothing, and only 查询 takes effect.
    QTest::newRow("岗位 word with blank") << "岗位操作员" << "受理 &查询" << "00100000" << "0000" << "000111000000";
    // Empty items between separators are skipped, and 仓库 alone still gives menu 4 and buttons 12
    // and 13.
    QTest::newRow("岗位 empty items") << "岗位操作员" << "&&仓库&" << "00001000" << "0000" << "000000001100";
    // No word grants 系统, and a role name used as a word grants nothing.
    QTest::newRow("岗位 系统 is no word") << "岗位操作员" << "系统&管理员" << "00000000" << "0000" << "000000000000";
}

void TestPermissions::roles()
{
    QFETCH(QString, role);
    QFETCH(QString, rights);
    QFETCH(QString, menus);
    QFETCH(QString, logistics);
    QFETCH(QString, buttons);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(role, rights);
    // The window is built after the session starts, so it reflects the role and rights set by
    // startSession.
    auto *main = new MainWindow;
    QCOMPARE(topMenuState(main), menus);
    QCOMPARE(logisticsState(main), logistics);
    QCOMPARE(buttonState(main), buttons);
    checkNeverDisabled(main);
    QVERIFY(main->toolbar()->isEnabled());

    // The pure rule gives the same.
    const appshell::Permissions p = appshell::permissionsFor(role, rights);
    // The window state and the pure permissionsFor result must agree for every working top menu.
    for (int m = 0; m < appshell::TopMenuCount; ++m)
        QCOMPARE(p.topMenus[m], menus.at(m) == QLatin1Char('1'));

    // A disabled menu item does nothing when triggered.
    if (logistics.at(2) == QLatin1Char('0')) {
        // When 后勤支出 is disabled, triggering it by name must fail and leave the tab on the main
        // page (index 0).
        QVERIFY(!triggerMenu(main, QStringLiteral("菜单_后勤_后勤支出")));
        QCOMPARE(main->functionTabs()->currentIndex(), 0);
    }
}

// page is both the switch case that opens the page and the tab index expected afterwards.
// returnButton is the object name of that page's way back.
void TestPermissions::departmentPageDisablesAndReturnRestores_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("returnButton");

    QTest::newRow("业务主管 order entry") << "业务主管" << "" << 2 << "按钮_受理_返回主界面";
    QTest::newRow("管理员 general manager") << "管理员" << "" << 1 << "图形按钮_总经理_返回";
    QTest::newRow("岗位 受理 shipping list") << "岗位操作员" << "受理" << 3 << "按钮_发货清单_返回主界面";
    QTest::newRow("岗位 查询 shipping query") << "岗位操作员" << "查询" << 4 << "按钮_发货清单查询_返回";
    QTest::newRow("人事主管 personnel") << "人事主管" << "" << 5 << "图形按钮_职员信息_返回主界面";
    QTest::newRow("岗位 人资 salary") << "岗位操作员" << "人资" << 6 << "按钮_工资表_退出";
    QTest::newRow("内务主管 expenses") << "内务主管" << "" << 7 << "按钮_后勤支出_退出";
}

void TestPermissions::departmentPageDisablesAndReturnRestores()
{
    QFETCH(QString, role);
    QFETCH(QString, rights);
    QFETCH(int, page);
    QFETCH(QString, returnButton);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(role, rights);
    auto *main = new MainWindow;
    main->show();
    // The states are recorded before the page opens so that the return can be checked against them
    // exactly.
    const QString menus = topMenuState(main);
    const QString logistics = logisticsState(main);
    const QString buttons = buttonState(main);

    switch (page) {
    case 1: main->OpenGeneralManagerQuery(); break;
    case 2: main->OpenOrderEntry(); break;
    case 3: main->OpenShippingListEntry(); break;
    case 4: main->OpenShippingListQuery(); break;
    case 5: main->OpenPersonnel(); break;
    case 6: main->OpenSalary(); break;
    case 7: main->OpenExpenses(); break;
    }
    QCOMPARE(main->functionTabs()->currentIndex(), page);
    // Opening a page turns off all eight working menus and the whole toolbar. The per-item and
    // per-button flags are left as they were, which is why the return can restore them unchanged.
    QCOMPARE(topMenuState(main), QStringLiteral("00000000"));
    QVERIFY(!main->toolbar()->isEnabled());
    // The item and button states stay underneath; 信箱 and 关于 stay.
    QCOMPARE(logisticsState(main), logistics);
    QCOMPARE(buttonState(main), buttons);
    QVERIFY(main->topMenu(8)->menuAction()->isEnabled());
    QVERIFY(main->topMenu(9)->menuAction()->isEnabled());

    QVERIFY(click(main, returnButton));
    QCOMPARE(main->functionTabs()->currentIndex(), 0);
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作..."));
    QCOMPARE(topMenuState(main), menus);
    QCOMPARE(logisticsState(main), logistics);
    QCOMPARE(buttonState(main), buttons);
    QVERIFY(main->toolbar()->isEnabled());
    checkNeverDisabled(main);
    // Opening the shipping-list entry page (page 3) leaves the shared row count at 4; every other
    // page leaves it at 3.
    QCOMPARE(appshell::state().ShippingListRowCount, page == 3 ? 4 : 3);
}

// Only 0 and 1 change anything. After 0, the arguments 2 and -1 keep everything off, 1 brings back
// the 业务主管 pattern "01111100", and 7 then keeps that pattern.
void TestPermissions::setMainMenusEnabledIgnoresOtherStates()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("业务主管"));
    auto *main = new MainWindow;
    main->SetMainMenusEnabled(0);
    main->SetMainMenusEnabled(2);
    main->SetMainMenusEnabled(-1);
    QCOMPARE(topMenuState(main), QStringLiteral("00000000"));
    QVERIFY(!main->toolbar()->isEnabled());
    main->SetMainMenusEnabled(1);
    QCOMPARE(topMenuState(main), QStringLiteral("01111100"));
    QVERIFY(main->toolbar()->isEnabled());
    main->SetMainMenusEnabled(7);
    QCOMPARE(topMenuState(main), QStringLiteral("01111100"));
}

// A loginable administrator needs the exact role 管理员, an account name, and a stored value the
// password library accepts as a hash.
void TestPermissions::loginableAdministrator_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("hasAccount");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loginable");
    const QString admin = QStringLiteral("管理员");
    QTest::newRow("administrator with a hash") << admin << true << platform::hashPassword(QStringLiteral("pw")) << true;
    QTest::newRow("hash of the same form") << admin << true << wellFormedPasswordHash() << true;
    QTest::newRow("no account name") << admin << false << wellFormedPasswordHash() << false;
    QTest::newRow("another role") << QStringLiteral("业务主管") << true << wellFormedPasswordHash() << false;
    QTest::newRow("empty password") << admin << true << QString() << false;
    QTest::newRow("plain password") << admin << true << QStringLiteral("admin") << false;
    // Only a hash the password library can check a password against counts.
    for (const auto &[name, hash] : malformedPasswordHashes())
        QTest::addRow("%s", name) << admin << true << hash << false;
    // ... and only when its costs are within what the program writes.
    for (const auto &[name, hash] : costlyPasswordHashes())
        QTest::addRow("%s", name) << admin << true << hash << false;
    // A hash whose cost parameters sit exactly at the bound still counts.
    QTest::newRow("costs at the bound")
        << admin << true
        << QStringLiteral("$argon2id$v=19$m=131072,t=4,p=1$3mQ0v6bGf0kq8XlQm7c2Ag$"
                          "s9c1Z1Fh3a8rO0mNq2Wc4yXfV7tB6uJd5eK0pLzHq1A")
        << true;
}

// The rule the restore and the last-administrator guard share.
void TestPermissions::loginableAdministrator()
{
    QFETCH(QString, role);
    QFETCH(bool, hasAccount);
    QFETCH(QString, stored);
    QFETCH(bool, loginable);
    QCOMPARE(appshell::isLoginableAdministrator(role, hasAccount, stored), loginable);
    // For each rejected administrator row that has an account, the password "pw" must also fail
    // against the stored value, so rejecting it locks no one out who could have logged in.
    if (!loginable && role == QStringLiteral("管理员") && hasAccount)
        QVERIFY(!platform::verifyPassword(stored, QStringLiteral("pw")));
}

// Only a text value counts, and an empty text still counts. NULL, byte arrays and numbers do not.
void TestPermissions::accountText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("text");
    QTest::newRow("text") << QVariant(QStringLiteral("admin")) << true;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << true;
    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("bytes") << QVariant(QByteArray("admin")) << false;
    QTest::newRow("number") << QVariant(qint64(12)) << false;
}

// The login looks an account up by the text typed: only a text is found.
void TestPermissions::accountText()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, text);
    QCOMPARE(appshell::isAccountText(stored), text);
}

// QTEST_MAIN builds a full application object, which the MainWindow widgets need.
QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
