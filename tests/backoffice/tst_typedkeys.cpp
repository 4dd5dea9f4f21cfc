// A name or number typed as a key (what a page looks up, or checks for a
// second record of) is the same key with blanks around it: "上官燕 " is
// 上官燕. The desks of the back office and the operator accounts refuse it as
// a second record, look it up as the stored one, and store it without the
// blanks; the box shows the key as it is looked up and stored.
#include "tst_personnelsupport.h"

#include "appshell/administration/settingswindow.h"
#include "backoffice/pay/fixedpaypanel.h"
#include "backoffice/pay/fixedpaystore.h"

#include <QtTest>

using appshell::MainWindow;
using namespace testsupport;
using namespace backofficetest;

namespace {

// A desk of the back office (see openDesk), the fixed-pay frame of the
// salary page ("fixedpay") or the settings window ("settings").
QWidget *openKeyDesk(const QString &desk)
{
    // The settings window is opened after logging in as 管理员 and shown on its own, not inside the
    // main window; it serves as the root for looking up boxes by name.
    if (desk == QStringLiteral("settings")) {
        login(QStringLiteral("管理员"));
        auto *window = new appshell::SettingsWindow;
        window->show();
        return window;
    }
    if (desk == QStringLiteral("fixedpay")) {
        backoffice::SalaryPage *page = personneltest::openSalaryPage(personneltest::openMainWindow());
        // Null when the page did not open or the settings button could not be clicked, and
        // preparedDesk passes that null on.
        return page && click(page, QStringLiteral("按钮_工资表_固定工资信息设置")) ? page->fixedPayPanel() : nullptr;
    }
    // Any other desk string is left to openDesk, for example "equipment" or "marketing:2".
    return openDesk(desk);
}

// "file|sql" statements run before the desk opens.
bool seed(const QStringList &statements)
{
    for (const QString &statement : statements) {
        // The file is the text before the first '|' and the SQL is everything after it, so a '|'
        // inside the SQL is kept; the first failing statement stops the loop with false, and an
        // empty list gives true.
        if (!appshelltest::execute(statement.section(QLatin1Char('|'), 0, 0), statement.section(QLatin1Char('|'), 1)))
            return false;
    }
    return true;
}

// The desk opened over the seeded rows, with the steps taken; null when
// something could not be done.
QWidget *preparedDesk(const QString &desk, const QStringList &seeded, const QStringList &filled)
{
    // Seeding happens before the desk opens, so the rows are already stored when the page is first
    // shown; a failure at any step gives null.
    if (!seed(seeded))
        return nullptr;
    QWidget *root = openKeyDesk(desk);
    return root && takeSteps(root, filled) ? root : nullptr;
}

// Twelve values in column order; 上官燕 is the stored key that the blanked names must collide with or
// find.
const QString kFixedPay = QStringLiteral("rzhq.mdb|insert into 工资固定信息 values ('上官燕', '业务部', '经理', 3000, "
                                         "500, 800, 300, 200, 600, 150, 1000, 100)");
// A second name, so a row looked up as 钱秀英 can be renamed onto the taken 上官燕.
const QString kOtherFixedPay = QStringLiteral("rzhq.mdb|insert into 工资固定信息 values ('钱秀英', '财务部', '会计', "
                                              "2000, 0, 0, 0, 0, 0, 0, 0, 0)");
// Each seed stores its key without blanks; the rows below type the same key with blanks added.
const QString kEmployee = QStringLiteral("rzhq.mdb|insert into 职员表 (姓名, 性别, 所属部门, 当前职务) "
                                         "values ('李四', '男', '业务部', '经理')");
const QString kStaff = QStringLiteral("sc.mdb|insert into 市场人员 (姓名, 性别, 学历) values ('王芳', '女', '大专')");
const QString kItem = QStringLiteral("rzhq.mdb|insert into 电器设备 (物品编号, 设备名称, 购置费用) values ('DQ-1', '电脑', 6000)");
const QString kVisit = QStringLiteral("sc.mdb|insert into 客户拜访记录 (客户名称, 联系人, 车费开支) values ('远洋贸易', '陈经理', 50)");
const QString kCommission = QStringLiteral("sc.mdb|insert into 业绩提成 (姓名, 客户名称, 运费金额, 提成金额) "
                                           "values ('王芳', '远洋贸易', 1000, 50)");

} // namespace

class TestTypedKeys : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { cleanUp(); }
    void blankedKeyIsNoSecondRecord_data();
    void blankedKeyIsNoSecondRecord();
    void blankedKeyFindsTheRecord_data();
    void blankedKeyFindsTheRecord();
    void keyIsStoredWithoutBlanks_data();
    void keyIsStoredWithoutBlanks();
};

void TestTypedKeys::blankedKeyIsNoSecondRecord_data()
{
    QTest::addColumn<QString>("desk");
    QTest::addColumn<QStringList>("seeded");
    QTest::addColumn<QStringList>("filled");   // steps, the key typed last
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");

    // A trailing ASCII blank; the expected refusal names the key without it.
    QTest::newRow("fixed pay, a blank after") << "fixedpay" << QStringList{kFixedPay}
                                              << steps({"编辑框_工资表_固定信息姓名=上官燕 "})
                                              << "按钮_工资表_固定信息保存"
                                              << backoffice::fixedPayNameTakenMessage(QStringLiteral("上官燕"))
                                              << "rzhq.mdb" << "工资固定信息";
    // A leading full-width blank, which must count as a blank just like the ASCII one.
    QTest::newRow("fixed pay, a full-width blank before")
        << "fixedpay" << QStringList{kFixedPay} << steps({"编辑框_工资表_固定信息姓名=　上官燕"})
        << "按钮_工资表_固定信息保存" << backoffice::fixedPayNameTakenMessage(QStringLiteral("上官燕")) << "rzhq.mdb"
        << "工资固定信息";
    // The rename of a row looked up is checked the same way.
    QTest::newRow("fixed pay renamed")
        << "fixedpay" << QStringList{kFixedPay, kOtherFixedPay}
        << steps({"编辑框_工资表_固定信息姓名=钱秀英", "按钮_工资表_固定信息姓名", "编辑框_工资表_固定信息姓名= 上官燕 "})
        << "按钮_工资表_固定信息修改" << backoffice::fixedPayNameTakenMessage(QStringLiteral("上官燕")) << "rzhq.mdb"
        << "工资固定信息";
    // Besides the fixed-pay frame, the employee, marketing staff and equipment pages refuse with
    // their own fixed texts, which do not repeat the key.
    QTest::newRow("employee") << "main:菜单_后勤_职员信息" << QStringList{kEmployee}
                              << steps({"编辑框_职员信息_姓名=李四 "}) << "按钮_职员信息_保存"
                              << "该职员信息已经存在!不能重复录入." << "rzhq.mdb" << "职员表";
    QTest::newRow("marketing staff") << "marketing:1" << QStringList{kStaff} << steps({"编辑框_市场人员_姓名= 王芳"})
                                     << "按钮_市场人员_录入保存" << "此人信息已存在!不能重复添加." << "sc.mdb"
                                     << "市场人员";
    // The device name is typed first so that the number, the key, is the last step, as keyBox
    // expects.
    QTest::newRow("equipment number") << "equipment" << QStringList{kItem}
                                      << steps({"编辑框_电器设备_设备名称=打印机", "编辑框_电器设备_编号=DQ-1 "})
                                      << "按钮_电器设备_录入保存" << "该编号已经存在!不能重复使用." << "rzhq.mdb"
                                      << "电器设备";
    // The seed gives every stored operator the name 老板, because the update has no where clause;
    // the steps click 添加 for a new account, type the name last with a trailing blank, then the
    // same 添加 button saves.
    QTest::newRow("operator name")
        << "settings" << QStringList{QStringLiteral("system.mdb|update 操作员 set 姓名 = '老板'")}
        << steps({"按钮_操作员_添加", "编辑框_操作员_登陆帐号=boss2", "编辑框_操作员_密码=pw", "编辑框_操作员_姓名=老板 "})
        << "按钮_操作员_添加" << "姓名\"老板\"已被另一个操作员帐号使用!请换一个姓名." << "system.mdb" << "操作员";
}

void TestTypedKeys::blankedKeyIsNoSecondRecord()
{
    QFETCH(QString, desk);
    QFETCH(QStringList, seeded);
    QFETCH(QStringList, filled);
    QFETCH(QString, save);
    QFETCH(QString, refusal);
    QFETCH(QString, file);
    QFETCH(QString, table);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *root = preparedDesk(desk, seeded, filled);
    QVERIFY(root);
    // The key is the last box typed into.
    const QString keyBox = filled.last().section(QLatin1Char('='), 0, 0);
    // The whole table is read before and after, so neither a new row nor a change to the existing
    // row can pass unnoticed.
    const QList<QVariantList> before = rawRows(file, QStringLiteral("select * from ") + table);
    fx.dialogs().clear();
    QVERIFY(click(root, save));
    QCOMPARE(fx.dialogs().messages(), QStringList{refusal});
    QCOMPARE(rawRows(file, QStringLiteral("select * from ") + table), before);
    // The box shows the key as it was compared.
    QCOMPARE(text(root, keyBox), text(root, keyBox).trimmed());
    QVERIFY(!text(root, keyBox).isEmpty());
}

void TestTypedKeys::blankedKeyFindsTheRecord_data()
{
    QTest::addColumn<QString>("desk");
    QTest::addColumn<QStringList>("seeded");
    QTest::addColumn<QStringList>("filled");   // steps
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shownBox");
    QTest::addColumn<QString>("shown");

    // A trailing blank after the name still finds the seeded fixed-pay row, and the department box
    // then shows that row's 业务部.
    QTest::newRow("salary filled by name") << "main:菜单_后勤_工资表" << QStringList{kFixedPay}
                                           << steps({"编辑框_工资表_姓名=上官燕 "}) << "按钮_工资表_姓名"
                                           << "编辑框_工资表_部门" << "业务部";
    QTest::newRow("fixed pay looked up") << "fixedpay" << QStringList{kFixedPay}
                                         << steps({"编辑框_工资表_固定信息姓名= 上官燕"}) << "按钮_工资表_固定信息姓名"
                                         << "编辑框_工资表_固定信息标准工资" << "3000";
    // Blanks on both sides of the equipment number still reach the seeded DQ-1 and show its device
    // name.
    QTest::newRow("equipment by number") << "equipment" << QStringList{kItem} << steps({"编辑框_电器设备_编号= DQ-1 "})
                                         << "按钮_电器设备_物品编号" << "编辑框_电器设备_设备名称" << "电脑";
    // A trailing full-width blank; the found record fills the 学历 combo box with 大专.
    QTest::newRow("marketing staff by name") << "marketing:1" << QStringList{kStaff}
                                             << steps({"编辑框_市场人员_姓名=王芳　"}) << "按钮_市场人员_姓名"
                                             << "组合框_市场人员_学历" << "大专";
    QTest::newRow("visit by customer") << "marketing:2" << QStringList{kVisit}
                                       << steps({"编辑框_客户拜访_客户名称=远洋贸易 "}) << "按钮_客户拜访_客户名称"
                                       << "编辑框_客户拜访_联系人" << "陈经理";
    // The check box picks the query field first; the total freight of 1000 and, in the next row,
    // the count of 1 can only come from the one seeded commission.
    QTest::newRow("commissions by name") << "marketing:3" << QStringList{kCommission}
                                         << steps({"选择框_业绩提成_按姓名", "编辑框_业绩提成_按姓名= 王芳 "})
                                         << "按钮_业绩提成_查询" << "编辑框_业绩提成_总计运费金额" << "1000";
    QTest::newRow("commissions by customer") << "marketing:3" << QStringList{kCommission}
                                             << steps({"选择框_业绩提成_按客户名称", "编辑框_业绩提成_按客户名称=远洋贸易 "})
                                             << "按钮_业绩提成_查询" << "编辑框_业绩提成_总计几票" << "1";
}

void TestTypedKeys::blankedKeyFindsTheRecord()
{
    QFETCH(QString, desk);
    QFETCH(QStringList, seeded);
    QFETCH(QStringList, filled);
    QFETCH(QString, button);
    QFETCH(QString, shownBox);
    QFETCH(QString, shown);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *root = preparedDesk(desk, seeded, filled);
    QVERIFY(root);
    QVERIFY(click(root, button));
    // A lookup that finds its record shows no dialog at all, so any message here means the key was
    // not matched.
    QCOMPARE(fx.dialogs().messages(), QStringList());
    QCOMPARE(text(root, shownBox), shown);
}

void TestTypedKeys::keyIsStoredWithoutBlanks_data()
{
    QTest::addColumn<QString>("desk");
    QTest::addColumn<QStringList>("filled");   // steps
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("stored");

    // No rows are seeded for these cases, so each save runs against an empty table and may only
    // succeed.
    QTest::newRow("fixed pay") << "fixedpay" << steps({"编辑框_工资表_固定信息姓名= 上官燕 "}) << "按钮_工资表_固定信息保存"
                               << "rzhq.mdb" << "select 姓名 from 工资固定信息" << QStringList{"上官燕"};
    QTest::newRow("salary") << "main:菜单_后勤_工资表" << steps({"编辑框_工资表_姓名=钱秀英 "}) << "按钮_工资表_保存"
                            << "rzhq.mdb" << "select 姓名 from 工资表" << QStringList{"钱秀英"};
    // Besides the name, the department and post boxes carry blanks on one side, and all three must
    // be stored trimmed.
    QTest::newRow("employee") << "main:菜单_后勤_职员信息"
                              << steps({"编辑框_职员信息_姓名= 李四", "编辑框_职员信息_所属部门=业务部 ",
                                        "编辑框_职员信息_当前职务= 经理"})
                              << "按钮_职员信息_保存" << "rzhq.mdb" << "select 姓名, 所属部门, 当前职务 from 职员表"
                              << QStringList{"李四", "业务部", "经理"};
    QTest::newRow("equipment") << "equipment" << steps({"编辑框_电器设备_编号=DQ-2 ", "编辑框_电器设备_设备名称=打印机"})
                               << "按钮_电器设备_录入保存" << "rzhq.mdb" << "select 物品编号 from 电器设备"
                               << QStringList{"DQ-2"};
    QTest::newRow("marketing staff") << "marketing:1" << steps({"编辑框_市场人员_姓名=王芳 "}) << "按钮_市场人员_录入保存"
                                     << "sc.mdb" << "select 姓名 from 市场人员" << QStringList{"王芳"};
    QTest::newRow("visit") << "marketing:2" << steps({"编辑框_客户拜访_客户名称= 蓝天物流 "}) << "按钮_客户拜访_录入保存"
                           << "sc.mdb" << "select 客户名称 from 客户拜访记录" << QStringList{"蓝天物流"};
    QTest::newRow("commission") << "marketing:3"
                                << steps({"编辑框_业绩提成_姓名=王芳 ", "编辑框_业绩提成_客户名称= 远洋贸易"})
                                << "按钮_业绩提成_录入保存" << "sc.mdb" << "select 姓名, 客户名称 from 业绩提成"
                                << QStringList{"王芳", "远洋贸易"};
    // system.mdb already holds operator accounts, so the query reads only the newest row by rowid;
    // the password also has blanks, but only the account and name are compared.
    QTest::newRow("operator account")
        << "settings"
        << steps({"按钮_操作员_添加", "编辑框_操作员_登陆帐号= li4 ", "编辑框_操作员_姓名=李四 ", "编辑框_操作员_密码= pw "})
        << "按钮_操作员_添加" << "system.mdb" << "select 登陆帐号, 姓名 from 操作员 order by rowid desc limit 1"
        << QStringList{"li4", "李四"};
}

void TestTypedKeys::keyIsStoredWithoutBlanks()
{
    QFETCH(QString, desk);
    QFETCH(QStringList, filled);
    QFETCH(QString, save);
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(QStringList, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *root = preparedDesk(desk, {}, filled);
    QVERIFY(root);
    QVERIFY(click(root, save));
    // Only the first message has to contain 成功; on failure every message is printed, one per line.
    QVERIFY2(fx.dialogs().messages().value(0).contains(QStringLiteral("成功")),
             qPrintable(fx.dialogs().messages().join(QLatin1Char('\n'))));
    // The query must give exactly one row; its columns are turned into text in query order and
    // compared with the expected keys, for example "李四", "业务部", "经理".
    const QList<QVariantList> rows = rawRows(file, sql);
    QCOMPARE(rows.size(), 1);
    QStringList texts;
    for (const QVariant &value : rows.first())
        texts << value.toString();
    QCOMPARE(texts, stored);
}

// QTEST_MAIN provides main for this test class; the moc include is needed because the Q_OBJECT
// class lives in this .cpp file.
QTEST_MAIN(TestTypedKeys)
#include "tst_typedkeys.moc"
