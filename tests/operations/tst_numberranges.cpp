// A number typed beyond what its column holds is refused by the save with a
// message naming the box, and nothing is stored; it is never cut to fit.
// One page of each department, opened from the main window's menus as a
// user opens it. A count, weight, volume, price or amount paid below zero
// lies beyond what it can hold: every save of the operations desks refuses
// it the same way.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/childwindow.h"
#include "appshell/programmain.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QtTest>

using namespace testsupport;
using namespace appshelltest;

namespace {

// "box=text" pairs typed before the number.
QStringList typedPairs(std::initializer_list<const char *> pairs)
{
    // Each "box=text" string is handed to operationstest::texts unchanged, so saveTypedNumber
    // later splits it at its first '='.
    return operationstest::texts(pairs);
}

// Counts the rows now in one table of one database file, so a save can be checked by the change in
// count and not by row contents.
int storedRows(const QString &file, const QString &table)
{
    // The table name is wrapped in double quotes so that names in Chinese characters go into the
    // SQL as one identifier.
    return int(queryValues(file, QStringLiteral("select * from \"%1\"").arg(table)).size());
}

} // namespace

// Both data-driven tests share one column layout and one test body, so a row differs from another
// only in its data.
class TestNumberRanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void numberBeyondItsColumnIsRefused_data();
    void numberBeyondItsColumnIsRefused();
    void valueBelowZeroIsRefused_data();
    void valueBelowZeroIsRefused();

private:
    static void addColumns();
    void saveTypedNumber();
};

// Runs once before any row, so every page opened later has its program texts in place.
void TestNumberRanges::initTestCase()
{
    appshell::SetUpProgramTexts(*qApp);
}

// Runs after every data row, so each row opens its page afresh and no window or program state
// carries over to the next row.
void TestNumberRanges::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

// The column order here must match the order of values streamed by every QTest::newRow, since the
// values are matched by position.
void TestNumberRanges::addColumns()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("filled");   // box=text typed first
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    // An empty message means the save is expected to succeed and to add exactly one row.
    QTest::addColumn<QString>("message");   // empty: stored
}

void TestNumberRanges::numberBeyondItsColumnIsRefused_data()
{
    addColumns();

    QTest::newRow("orders: 实收费用")
        << "菜单_受理_业务单录入" << typedPairs({"编辑框_受理_收货地址=春熙路8号"}) << "编辑框_受理_实收费用"
        << "99999999999999999999" << "按钮_受理_保存" << "main.mdb" << "业务单"
        << "实收费用超出范围: 99999999999999999999";
    // 2147483647 is the largest 32-bit signed integer, so this row checks that the top value
    // itself is still stored.
    QTest::newRow("orders: 实收费用 at the column's top")
        << "菜单_受理_业务单录入" << typedPairs({"编辑框_受理_收货地址=春熙路8号"}) << "编辑框_受理_实收费用"
        << "2147483647" << "按钮_受理_保存" << "main.mdb" << "业务单" << "";
    // 3000000000 is one step past the 32-bit signed range, typed while the other two required
    // boxes hold 1.
    QTest::newRow("inspection: 实际重量")
        << "菜单_检货_货物基本信息录入"
        << typedPairs({"编辑框_检货信息_实际件数=1", "编辑框_检货信息_实际体积=1"}) << "编辑框_检货信息_实际重量"
        << "3000000000" << "按钮_检货信息_保存" << "main.mdb" << "检货及仓库" << "实际重量超出范围: 3000000000";
    QTest::newRow("warehouse: 件数")
        << "菜单_仓库_外地入埠货物管理" << typedPairs({"编辑框_外地入埠_品名=钢材"}) << "编辑框_外地入埠_件数"
        << "-99999999999" << "按钮_外地入埠_保存" << "ywzhxx.mdb" << "外地入埠货物"
        << "件数超出范围: -99999999999";
    // 40000 lies above 32767, the top of a 16-bit signed integer.
    QTest::newRow("customers: 累计发货次数, a small integer")
        << "菜单_受理_客户信息预设" << typedPairs({"编辑框_客户信息_单位名称=远洋贸易"})
        << "编辑框_客户信息_累计发货次数" << "40000" << "按钮_客户信息_保存" << "ywzhxx.mdb" << "客户信息"
        << "累计发货次数超出范围: 40000";
    // 1e400 is beyond the range of a double, so even a real-number column refuses it.
    QTest::newRow("fleet: 加油量, a real number")
        << "菜单_调度_加油管理" << typedPairs({"编辑框_加油_车牌号=川A12345"}) << "编辑框_加油_加油量" << "1e400"
        << "按钮_加油_保存" << "ddxx.mdb" << "加油记录" << "加油量超出范围: 1e400";
    // The amount is written with full-width digits and commas, and the expected message repeats it
    // unchanged.
    QTest::newRow("back office: 招待费用")
        << "菜单_后勤_后勤支出" << typedPairs({"编辑框_应酬费用_所属单位=远洋贸易"}) << "编辑框_应酬费用_招待费用"
        << "１２，３４５，６７８，９０１" << "按钮_应酬费用_保存" << "rzhq.mdb" << "招待费"
        << "招待费用超出范围: １２，３４５，６７８，９０１";
    QTest::newRow("marketing: 车费开支")
        << "菜单_市场_客户拜访记录" << typedPairs({"编辑框_客户拜访_客户名称=远洋贸易"}) << "编辑框_客户拜访_车费开支"
        << "1e16" << "按钮_客户拜访_录入保存" << "sc.mdb" << "客户拜访记录" << "车费开支超出范围: 1e16";
}

void TestNumberRanges::numberBeyondItsColumnIsRefused()
{
    saveTypedNumber();
}

void TestNumberRanges::valueBelowZeroIsRefused_data()
{
    addColumns();
    // Each entry adds boxName, the text that opens the expected message; the message itself is
    // built in the loop below.
    const struct {
        const char *name, *menu;
        QStringList filled;
        const char *box, *boxName, *typed, *save, *file, *table;
    } rows[] = {
        {"inspection: 实际重量", "菜单_检货_货物基本信息录入", typedPairs({"编辑框_检货信息_实际件数=1", "编辑框_检货信息_实际体积=1"}),
         "编辑框_检货信息_实际重量", "实际重量", "-5", "按钮_检货信息_保存", "main.mdb", "检货及仓库"},
        {"inspection: 实际体积", "菜单_检货_货物基本信息录入", typedPairs({"编辑框_检货信息_实际件数=1", "编辑框_检货信息_实际重量=1"}),
         "编辑框_检货信息_实际体积", "实际体积", "-0.5", "按钮_检货信息_保存", "main.mdb", "检货及仓库"},
        {"other-city goods: 重量", "菜单_仓库_外地入埠货物管理", typedPairs({"编辑框_外地入埠_品名=化肥"}),
         "编辑框_外地入埠_重量", "重量", "-30", "按钮_外地入埠_保存", "ywzhxx.mdb", "外地入埠货物"},
        {"other-city goods: 体积", "菜单_仓库_外地入埠货物管理", typedPairs({"编辑框_外地入埠_品名=化肥"}),
         "编辑框_外地入埠_体积", "体积", "－２", "按钮_外地入埠_保存", "ywzhxx.mdb", "外地入埠货物"},
        {"refuelling: 加油量", "菜单_调度_加油管理", typedPairs({"编辑框_加油_车牌号=川A12345"}), "编辑框_加油_加油量",
         "加油量", "-20", "按钮_加油_保存", "ddxx.mdb", "加油记录"},
        {"refuelling: 单价", "菜单_调度_加油管理", typedPairs({"编辑框_加油_车牌号=川A12345"}), "编辑框_加油_单价",
         "单价", "-7.5", "按钮_加油_保存", "ddxx.mdb", "加油记录"},
        {"refuelling: 合计费用", "菜单_调度_加油管理", typedPairs({"编辑框_加油_车牌号=川A12345"}), "编辑框_加油_合计费用",
         "合计费用", "-150", "按钮_加油_保存", "ddxx.mdb", "加油记录"},
        {"maintenance: 费用", "菜单_调度_车辆维修保养管理", typedPairs({"编辑框_维修保养_车牌号=川A12345"}),
         "编辑框_维修保养_费用", "费用", "-100", "按钮_维修保养_保存", "ddxx.mdb", "维修保养记录"},
        {"vehicles: 载重量", "菜单_调度_车辆管理", typedPairs({"编辑框_车辆管理_车牌号=川A12345"}),
         "编辑框_车辆管理_载重量", "载重量", "-5", "按钮_车辆管理_录入保存", "ddxx.mdb", "车辆信息"},
        {"vehicles: 行驶公里数", "菜单_调度_车辆管理", typedPairs({"编辑框_车辆管理_车牌号=川A12345"}),
         "编辑框_车辆管理_行驶公里数", "行驶公里数", "-1", "按钮_车辆管理_录入保存", "ddxx.mdb", "车辆信息"},
        {"drivers: 驾龄", "菜单_调度_司机管理", typedPairs({"编辑框_司机管理_姓名=张三"}), "编辑框_司机管理_驾龄",
         "驾龄", "-2", "按钮_司机管理_保存", "ddxx.mdb", "司机信息"},
        {"sign-off: 结款金额", "菜单_受理_签收信息录入", typedPairs({"编辑框_签收录入_业务单号=YW0000001"}),
         "编辑框_签收录入_结款金额", "结款金额", "-50", "按钮_签收录入_保存", "main.mdb", "业务单"},
        {"customers: 累计发货次数", "菜单_受理_客户信息预设", typedPairs({"编辑框_客户信息_单位名称=远洋贸易"}),
         "编辑框_客户信息_累计发货次数", "累计发货次数", "-1", "按钮_客户信息_保存", "ywzhxx.mdb", "客户信息"},
        {"partners: 累计合作次数", "菜单_受理_外部合作公司录入", typedPairs({"编辑框_外部合作公司_公司名称=远洋快运"}),
         "编辑框_外部合作公司_累计合作次数", "累计合作次数", "-3", "按钮_外部合作公司_保存", "ywzhxx.mdb", "外部合作公司"},
        {"complaints: 投诉次数", "菜单_受理_客户投诉记录", typedPairs({"编辑框_客户投诉_客户名称=远洋贸易"}),
         "编辑框_客户投诉_投诉次数", "投诉次数", "-1", "按钮_客户投诉_保存", "ywzhxx.mdb", "客户投诉"},
        {"shipping list: 司机运费", "菜单_受理_发货清单录入", typedPairs({"编辑框_发货清单_司机姓名=老刘"}),
         "编辑框_发货清单_司机运费", "司机运费", "-300", "按钮_发货清单_保存", "ywzhxx.mdb", "发货清单"},
    };
    // For the "体积" entry, typed is "－２" with a full-width minus, and the message echoes it exactly
    // as typed.
    for (const auto &r : rows) {
        // Builds the message as "<boxName>超出范围: <typed>", the same form spelled out by hand in
        // numberBeyondItsColumnIsRefused_data.
        QTest::newRow(r.name) << QString::fromUtf8(r.menu) << r.filled << QString::fromUtf8(r.box)
                              << QString::fromUtf8(r.typed) << QString::fromUtf8(r.save) << QString::fromUtf8(r.file)
                              << QString::fromUtf8(r.table)
                              << QStringLiteral("%1超出范围: %2").arg(QString::fromUtf8(r.boxName), QString::fromUtf8(r.typed));
    }
    // Zero is no value below zero, and a price has its cents.
    QTest::newRow("maintenance: 费用 0 is stored")
        << "菜单_调度_车辆维修保养管理" << typedPairs({"编辑框_维修保养_车牌号=川A12345"}) << "编辑框_维修保养_费用" << "0"
        << "按钮_维修保养_保存" << "ddxx.mdb" << "维修保养记录" << "";
    // 7.35 checks that a price with two decimal places is taken and stored, not refused.
    QTest::newRow("refuelling: 单价 7.35 is stored")
        << "菜单_调度_加油管理" << typedPairs({"编辑框_加油_车牌号=川A12345"}) << "编辑框_加油_单价" << "7.35"
        << "按钮_加油_保存" << "ddxx.mdb" << "加油记录" << "";
}

void TestNumberRanges::valueBelowZeroIsRefused()
{
    saveTypedNumber();
}

// Steps run in a fixed order: open the page from its menu, fill the required boxes, type the
// number, count the rows, click save, and then check the dialog messages and the row count.
void TestNumberRanges::saveTypedNumber()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, filled);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, save);
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, message);
    // The fixture must be valid before any page opens; its dialogs() object is where the messages
    // shown by the save are read afterwards.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *root = operationstest::openPageThroughMenu(menu);
    QVERIFY(root);
    for (const QString &pair : filled) {
        // Only the first '=' splits the pair, so the text typed into the box may itself contain
        // '='.
        const qsizetype at = pair.indexOf(QLatin1Char('='));
        QVERIFY2(type(root, pair.left(at), pair.mid(at + 1)), qPrintable(pair));
    }
    QVERIFY(type(root, box, typed));
    // The count is taken after typing and just before the click, so only the save itself can
    // change it.
    const int before = storedRows(file, table);
    QVERIFY(click(root, save));
    if (message.isEmpty()) {
        // On success only the first message is read, and it must contain "成功"; value(0) gives an
        // empty string when no message was shown, which makes the check fail.
        QCOMPARE(fx.dialogs().messages().value(0).contains(QStringLiteral("成功")), true);
        QCOMPARE(storedRows(file, table), before + 1);
        return;
    }
    // Refusal must show exactly one message, equal to the expected text, with nothing else shown
    // before or after it.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // An unchanged count shows that nothing was stored, not even a value cut down to fit the
    // column.
    QCOMPARE(storedRows(file, table), before);
    // The page keeps what was typed.
    QCOMPARE(text(root, box), typed);
}

// Creates the application object that SetUpProgramTexts receives through qApp, then runs every
// slot and data row.
QTEST_MAIN(TestNumberRanges)
#include "tst_numberranges.moc"
