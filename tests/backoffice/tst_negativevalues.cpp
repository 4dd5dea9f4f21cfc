// A price, a quantity, an amount paid, a cost or a pay item cannot be below
// zero: every back-office save refuses such a number with the message that
// names its box, and stores nothing (a negative purchase would lower the
// general manager's totals). What can truly be negative, the net pay when
// the deductions pass the gross pay, is still stored.
#include "tst_personnelsupport.h"

#include "appshell/formcontrols.h"
#include "backoffice/pay/fixedpaypanel.h"

#include <QtTest>

#include <functional>

using appshell::MainWindow;
using namespace testsupport;
using namespace backofficetest;

namespace {

// Counts the rows stored in the given table of the given database file through the shared rowCount
// helper; the refusal test expects 0 after every negative save and 1 after the save of zero.
int rowsOf(const QString &file, const QString &table)
{
    return rowCount(file, table);
}

} // namespace

class TestNegativeValues : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and after each data row, so the shared cleanUp
    // runs between rows and no row sees what the previous one left.
    void cleanup() { cleanUp(); }
    void negativeTypedValueIsRefused_data();
    void negativeTypedValueIsRefused();
    void negativeFixedPayIsNotCarriedOn_data();
    void negativeFixedPayIsNotCarriedOn();
    void netPayBelowZeroIsStored();
};

// Each row names the desk to open, steps that fill the page's other boxes with valid values, the
// box that gets the negative number, the save button, and the database file and table where no row
// may appear.
void TestNegativeValues::negativeTypedValueIsRefused_data()
{
    QTest::addColumn<QString>("desk");
    QTest::addColumn<QStringList>("filled");   // box=text typed first
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");

    const QString expenses = QStringLiteral("main:菜单_后勤_后勤支出");
    // The valid values agree with each other (12 × 3 = 36), so a refused save can only come from
    // the box the row makes negative.
    const QStringList purchase = steps({"编辑框_办公用品采购_物品名称=签字笔", "编辑框_办公用品采购_单价=12",
                                        "编辑框_办公用品采购_数量=3", "编辑框_办公用品采购_金额=36"});
    // One row per numeric box, all sharing the same filled steps; the row name is the page plus
    // the box, for example "办公用品采购 单价".
    for (const char *box : {"单价", "数量", "金额"})
        QTest::addRow("办公用品采购 %s", box) << expenses << purchase
                                        << QStringLiteral("编辑框_办公用品采购_") + QString::fromUtf8(box)
                                        << "按钮_办公用品采购_保存" << "rzhq.mdb" << "办公用品采购";
    // The issue page stores into 办公用品分发, so that is the table that must stay empty.
    QTest::newRow("办公用品领取 数量") << expenses << steps({"编辑框_办公用品领取_物品名称=签字笔"})
                                 << "编辑框_办公用品领取_数量" << "按钮_办公用品领取_保存" << "rzhq.mdb"
                                 << "办公用品分发";
    // Again consistent values (5 × 20 = 100) plus a consumption period of 30, which is also tested
    // as a box that must not go negative.
    const QStringList catering = steps({"组合框_餐饮开支_物品名称=米", "编辑框_餐饮开支_单价=5",
                                        "编辑框_餐饮开支_数量=20", "编辑框_餐饮开支_金额=100",
                                        "编辑框_餐饮开支_消耗周期=30"});
    for (const char *box : {"单价", "数量", "金额", "消耗周期"})
        QTest::addRow("餐饮开支 %s", box) << expenses << catering
                                      << QStringLiteral("编辑框_餐饮开支_") + QString::fromUtf8(box)
                                      << "按钮_餐饮开支_保存" << "rzhq.mdb" << "餐饮";
    QTest::newRow("应酬费用 招待费用") << expenses << steps({"编辑框_应酬费用_所属单位=远洋贸易"})
                                 << "编辑框_应酬费用_招待费用" << "按钮_应酬费用_保存" << "rzhq.mdb" << "招待费";
    QTest::newRow("房租水电通讯费 缴费金额")
        << expenses << steps({"组合框_房租水电通讯费_费用名称=电费"}) << "编辑框_房租水电通讯费_缴费金额"
        << "按钮_房租水电通讯费_保存" << "rzhq.mdb" << "房租水电通讯费";
    QTest::newRow("电器设备 购置费用") << "equipment" << steps({"编辑框_电器设备_编号=DQ-1", "编辑框_电器设备_设备名称=电脑"})
                                 << "编辑框_电器设备_购置费用" << "按钮_电器设备_录入保存" << "rzhq.mdb" << "电器设备";
    const QStringList visit = steps({"编辑框_客户拜访_客户名称=远洋贸易", "编辑框_客户拜访_车费开支=50",
                                     "编辑框_客户拜访_礼品开支=200", "编辑框_客户拜访_宴请开支=800"});
    for (const char *box : {"车费开支", "礼品开支", "宴请开支"})
        QTest::addRow("客户拜访 %s", box) << "marketing:2" << visit
                                      << QStringLiteral("编辑框_客户拜访_") + QString::fromUtf8(box)
                                      << "按钮_客户拜访_录入保存" << "sc.mdb" << "客户拜访记录";
    // 提成金额 is not among these steps, so for that row the negative number goes into a box that was
    // left empty.
    const QStringList commission = steps({"编辑框_业绩提成_姓名=王芳", "编辑框_业绩提成_运费金额=1000",
                                          "编辑框_业绩提成_已提成月数=2", "编辑框_业绩提成_提成比例=5"});
    for (const char *box : {"运费金额", "已提成月数", "提成比例", "提成金额"})
        QTest::addRow("业绩提成 %s", box) << "marketing:3" << commission
                                      << QStringLiteral("编辑框_业绩提成_") + QString::fromUtf8(box)
                                      << "按钮_业绩提成_录入保存" << "sc.mdb" << "业绩提成";
}

void TestNegativeValues::negativeTypedValueIsRefused()
{
    QFETCH(QString, desk);
    QFETCH(QStringList, filled);
    QFETCH(QString, box);
    QFETCH(QString, save);
    QFETCH(QString, file);
    QFETCH(QString, table);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *root = openDesk(desk);
    QVERIFY(root);
    QVERIFY(takeSteps(root, filled));
    // The third '_'-separated part of the box name is the label used in the message, for example
    // "编辑框_餐饮开支_消耗周期" gives "消耗周期".
    const QString boxName = box.section(QLatin1Char('_'), 2);

    // A negative number, also with its fraction or in full-width digits.
    for (const QString &typed : {QStringLiteral("-3"), QStringLiteral("-0.5"), QStringLiteral("－３６")}) {
        // Cleared on each pass so the comparison below sees only the message of this save.
        fx.dialogs().clear();
        QVERIFY(type(root, box, typed));
        QVERIFY(click(root, save));
        // Exactly one message, and it carries the text as typed, so "－３６" appears in full-width
        // form.
        QCOMPARE(fx.dialogs().messages(), QStringList{appshell::numberOutOfRangeMessage(boxName, typed)});
        QCOMPARE(rowsOf(file, table), 0);
        // The page keeps what was typed.
        QCOMPARE(text(root, box), typed);
    }
    // Zero is a value the box may hold.
    fx.dialogs().clear();
    // Typed over the last negative text on the same page, so the other boxes still hold their
    // valid values and this save is expected to succeed.
    QVERIFY(type(root, box, QStringLiteral("0")));
    QVERIFY(click(root, save));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // The single row comes from this save alone, since every negative save before it stored
    // nothing.
    QCOMPARE(rowsOf(file, table), 1);
}

void TestNegativeValues::negativeFixedPayIsNotCarriedOn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("onSalaryPage");   // else: changed in the fixed-pay frame
    // Each column gives two rows: one fills the salary page by a name lookup and saves, the other
    // looks the name up in the fixed-pay frame and clicks 修改.
    for (const char *column : {"标准工资", "误餐补贴", "岗位压金"}) {
        QTest::addRow("salary from fixed %s", column) << QString::fromUtf8(column) << true;
        QTest::addRow("fixed-pay change of %s", column) << QString::fromUtf8(column) << false;
    }
}

// The amount boxes take no minus sign, but a row stored by another program
// may hold a negative amount: what a lookup fills in is refused like typed
// text.
void TestNegativeValues::negativeFixedPayIsNotCarriedOn()
{
    QFETCH(QString, column);
    QFETCH(bool, onSalaryPage);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A complete fixed-pay row with only positive amounts; the next statement makes the tested
    // column -40 straight in the database, where no box can stop it.
    QVERIFY(personneltest::execute(QStringLiteral("insert into 工资固定信息 values ('钱秀英', '业务部', '经理', 3000, 500, "
                                                  "800, 300, 200, 600, 150, 1000, 100)")));
    QVERIFY(personneltest::execute(QStringLiteral("update 工资固定信息 set %1 = -40").arg(column)));
    // Snapshot used at the end to prove that the refused change left the stored row as it was.
    const QList<QVariantList> fixedBefore = personneltest::rows(QStringLiteral("select * from 工资固定信息"));
    backoffice::SalaryPage *page = personneltest::openSalaryPage(personneltest::openMainWindow());
    QVERIFY(page);
    QWidget *form = page;
    QString prefix = QStringLiteral("编辑框_工资表_");
    // In frame mode the settings button shows the panel, and its boxes carry the longer prefix, so
    // prefix + column gives for example "编辑框_工资表_固定信息标准工资".
    if (!onSalaryPage) {
        QVERIFY(click(page, QStringLiteral("按钮_工资表_固定工资信息设置")));
        form = page->fixedPayPanel();
        prefix = QStringLiteral("编辑框_工资表_固定信息");
    }
    QVERIFY(type(form, prefix + QStringLiteral("姓名"), QStringLiteral("钱秀英")));
    QVERIFY(click(form, onSalaryPage ? QStringLiteral("按钮_工资表_姓名") : QStringLiteral("按钮_工资表_固定信息姓名")));
    // The lookup copies the stored -40 into the box without any message; the refusal only comes
    // with the save or change that follows.
    QCOMPARE(text(form, prefix + column), QStringLiteral("-40"));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QVERIFY(click(form, onSalaryPage ? QStringLiteral("按钮_工资表_保存") : QStringLiteral("按钮_工资表_固定信息修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{appshell::numberOutOfRangeMessage(column, QStringLiteral("-40"))});
    // Neither path may write a salary row, and the fixed-pay row must equal the snapshot.
    QCOMPARE(personneltest::count(QStringLiteral("工资表")), 0);
    QCOMPARE(personneltest::rows(QStringLiteral("select * from 工资固定信息")), fixedBefore);
}

// Standard pay 100 and a leave deduction of 300 are both valid amounts, so the save goes through
// even though the net pay comes out below zero.
void TestNegativeValues::netPayBelowZeroIsStored()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    backoffice::SalaryPage *page = personneltest::openSalaryPage(personneltest::openMainWindow());
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("钱秀英")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("100")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_请假扣款"), QStringLiteral("300")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Gross 100 minus the 300 deduction gives a stored net pay of -200.
    QCOMPARE(personneltest::rows(QStringLiteral("select 应发工资, 请假扣款, 实发工资 from 工资表")),
             (QList<QVariantList>{{100, 300, -200}}));
}

// QTEST_MAIN supplies main, which creates the application and runs every slot; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNegativeValues)
#include "tst_negativevalues.moc"
