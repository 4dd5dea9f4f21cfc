// A name typed with a blank is the same name, on every desk of the
// operations: a plate, a person's or a company's name, a document number
// typed with blanks around it finds what the same text without blanks
// finds, is kept unique as that text, and is stored without the blanks.
// Each row is a short script of what a user does on one page, then what the
// page shows or the database holds.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/programstate.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QtTest>

using namespace testsupport;

namespace {

// The first value of the statement's first row, as text.
QString firstValue(const QString &file, const QString &select)
{
    const QList<QVariantList> rows = queryValues(file, select);
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().value(0).toString();
}

} // namespace

class TestTypedKeys : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void nameWithBlanksIsTheSameName_data();
    void nameWithBlanksIsTheSameName();
};

// Runs after each row, so pages and program state never carry over between scripts.
void TestTypedKeys::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

void TestTypedKeys::nameWithBlanksIsTheSameName_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("seed");   // SQL run first (empty: none)
    // "type <box>=<text>" and "click <button>", in order.
    QTest::addColumn<QStringList>("steps");
    // "box <box>=<text>": what a box shows afterwards; "said <text>": the last
    // message; "sql <select>=<value>": the first value the statement gives.
    QTest::addColumn<QStringList>("checks");

    // Each row uses one of these files: ddxx for the dispatch pages, ywzhxx for the acceptance and
    // customer-query pages, and main for the order query.
    const QString ddxx = QStringLiteral("ddxx.mdb");
    const QString ywzhxx = QStringLiteral("ywzhxx.mdb");
    const QString main = QStringLiteral("main.mdb");

    // The first save stores the name with its blanks removed. The save of the bare name is then
    // refused as already present, and group_concat over all names yields a single entry, so only
    // one row exists.
    QTest::newRow("driver: stored without blanks, then refused as stored")
        << "菜单_调度_司机管理" << ddxx << QString()
        << operationstest::texts({"type 编辑框_司机管理_姓名= 上官燕 ", "click 按钮_司机管理_保存", "type 编辑框_司机管理_姓名=上官燕",
                   "click 按钮_司机管理_保存"})
        << operationstest::texts({"said 该司机信息已存在.", "sql select group_concat(姓名, '|') from 司机信息=上官燕"});
    QTest::newRow("driver: looked up with a blank")
        << "菜单_调度_司机管理" << ddxx << "insert into 司机信息 (姓名, 籍贯) values ('上官燕', '杭州')"
        << operationstest::texts({"type 编辑框_司机管理_姓名=上官燕 ", "click 按钮_司机管理_姓名"})
        << operationstest::texts({"box 编辑框_司机管理_籍贯=杭州"});
    QTest::newRow("vehicle: plate stored without blanks, then refused as stored")
        << "菜单_调度_车辆管理" << ddxx << QString()
        << operationstest::texts({"type 编辑框_车辆管理_车牌号=浙C5 ", "click 按钮_车辆管理_录入保存", "type 编辑框_车辆管理_车牌号= 浙C5",
                   "click 按钮_车辆管理_录入保存"})
        << operationstest::texts({"said 已经添加了这个车牌号的车辆信息!", "sql select group_concat(车牌号, '|') from 车辆信息=浙C5"});
    // The radio button selects search by plate. After the match, the query button's caption reads
    // "修  改".
    QTest::newRow("vehicle: looked up by a plate with a blank")
        << "菜单_调度_车辆管理" << ddxx << "insert into 车辆信息 (车牌号, 车型) values ('浙C5', '东风')"
        << operationstest::texts({"click 单选框_车辆管理_车牌号", "type 编辑框_车辆管理_按车牌号= 浙C5 ", "click 按钮_车辆管理_查询"})
        << operationstest::texts({"box 编辑框_车辆管理_车型=东风", "box 按钮_车辆管理_查询=修  改"});
    // A "rows" check counts the rows in a list view's model. Here the list shows exactly one
    // record, found by a plate typed with a trailing double blank.
    QTest::newRow("maintenance: plate stored and listed without blanks")
        << "菜单_调度_车辆维修保养管理" << ddxx << QString()
        << operationstest::texts({"type 编辑框_维修保养_车牌号= 浙C5 ", "type 编辑框_维修保养_原因=换轮胎", "click 按钮_维修保养_保存",
                   "type 编辑框_维修保养_车牌号=浙C5  ", "click 按钮_维修保养_车牌号"})
        << operationstest::texts({"sql select 车牌号 from 维修保养记录=浙C5", "said 保存成功!", "rows 列表框_维修保养_查询结果=1"});
    // Both columns are joined with '|' in one statement, so a single check proves that each one
    // was stored without its blanks.
    QTest::newRow("customer: company stored without blanks")
        << "菜单_受理_客户信息预设" << ywzhxx << QString()
        << operationstest::texts({"type 编辑框_客户信息_单位名称=远洋贸易 ", "type 编辑框_客户信息_联系人= 钱一", "click 按钮_客户信息_保存"})
        << operationstest::texts({"sql select 单位名称 || '|' || 联系人 from 客户信息=远洋贸易|钱一"});
    QTest::newRow("customer: contact looked up with a blank")
        << "菜单_受理_客户信息预设" << ywzhxx << "insert into 客户信息 (单位名称, 联系人, 地址) values ('远洋贸易', '钱一', '海滨路1号')"
        << operationstest::texts({"type 编辑框_客户信息_联系人=钱一 ", "click 按钮_客户信息_联系人"})
        << operationstest::texts({"box 编辑框_客户信息_单位地址=海滨路1号"});
    QTest::newRow("partner: company looked up with a blank")
        << "菜单_受理_外部合作公司录入" << ywzhxx << "insert into 外部合作公司 (公司名称, 公司地址) values ('远洋快运', '海滨路1号')"
        << operationstest::texts({"type 编辑框_外部合作公司_公司名称= 远洋快运", "click 按钮_外部合作公司_公司名称"})
        << operationstest::texts({"box 编辑框_外部合作公司_公司地址=海滨路1号"});
    QTest::newRow("agent: contact stored without blanks, looked up with one")
        << "菜单_受理_代理机构" << ywzhxx << QString()
        << operationstest::texts({"type 编辑框_代理机构_机构名称=远洋航空代理 ", "type 编辑框_代理机构_联系人=孙二 ",
                   "type 编辑框_代理机构_联系电话=0571-1", "click 按钮_代理机构_保存", "type 编辑框_代理机构_联系人= 孙二",
                   "click 按钮_代理机构_联系人"})
        << operationstest::texts({"box 编辑框_代理机构_联系电话=0571-1",
                   "sql select 机构名称 || '|' || 联系人 from 代理机构记录=远洋航空代理|孙二"});
    QTest::newRow("complaint: customer looked up with a blank")
        << "菜单_受理_客户投诉记录" << ywzhxx << "insert into 客户投诉 (客户名称, 投诉人) values ('远洋贸易', '钱投')"
        << operationstest::texts({"type 编辑框_客户投诉_客户名称=远洋贸易 ", "click 按钮_客户投诉_客户名称"})
        << operationstest::texts({"box 编辑框_客户投诉_投诉人=钱投"});
    QTest::newRow("order entry: consignor looked up with a blank")
        << "菜单_受理_业务单录入" << ywzhxx << "insert into 客户信息 (单位名称, 联系人, 地址) values ('远洋贸易', '钱一', '海滨路1号')"
        << operationstest::texts({"type 组合框_受理_委托单位= 远洋贸易 ", "click 按钮_受理_委托单位"})
        << operationstest::texts({"box 编辑框_受理_委托地址=海滨路1号"});
    QTest::newRow("customer query: keyword with blanks")
        << "菜单_查询_客户信息" << ywzhxx << "insert into 客户信息 (单位名称, 联系人, 地址) values ('远洋贸易', '钱一', '海滨路1号')"
        << operationstest::texts({"type 编辑框_客户信息查询_联系人= 钱一 ", "click 按钮_客户信息查询_联系人"})
        << operationstest::texts({"box 编辑框_客户信息查询_地址=海滨路1号"});
    // The count confirms the seed row exists. The query typed with a trailing blank must still
    // list that single order.
    QTest::newRow("order query: consignor with blanks")
        << "菜单_查询_业务单" << main
        << "insert into 业务单 (业务单号, 委托单位, 开票时间) values ('YW0000001', '某公司', '2026-03-01 09:00:00')"
        << operationstest::texts({"click 选择框_业务单查询_委托单位", "type 编辑框_业务单查询_委托单位=某公司 ",
                   "click 超级按钮_业务单查询_开始查询"})
        << operationstest::texts({"sql select count(*) from 业务单=1", "rows 超级列表框_业务单查询_查询结果=1"});
}

void TestTypedKeys::nameWithBlanksIsTheSameName()
{
    QFETCH(QString, menu);
    QFETCH(QString, file);
    QFETCH(QString, seed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, checks);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(seed.isEmpty() || executeSql(file, seed));
    QWidget *w = operationstest::openPageThroughMenu(menu);
    QVERIFY(w);
    for (const QString &step : steps) {
        // A step's first word is its kind and the rest follows the first blank, for example "click
        // X" gives the kind "click" and the rest "X".
        const QString what = step.section(QLatin1Char(' '), 0, 0);
        const QString rest = step.mid(what.size() + 1);
        if (what == QStringLiteral("type")) {
            // A step is split at its first '=', and the text after it is typed with its blanks
            // kept, so "姓名= 上官燕 " types " 上官燕 ".
            const qsizetype at = rest.indexOf(QLatin1Char('='));
            QVERIFY2(type(w, rest.left(at), rest.mid(at + 1)), qPrintable(step));
        } else {
            // Any kind other than type is treated as a click.
            QVERIFY2(click(w, rest), qPrintable(step));
        }
    }
    for (const QString &check : checks) {
        const QString what = check.section(QLatin1Char(' '), 0, 0);
        const QString rest = check.mid(what.size() + 1);
        // A check is split at its last '='. For sql checks, everything before that sign is the
        // select.
        const qsizetype at = rest.lastIndexOf(QLatin1Char('='));
        const QString expected = rest.mid(at + 1);
        if (what == QStringLiteral("box"))
            QCOMPARE(text(w, rest.left(at)), expected);
        else if (what == QStringLiteral("said"))
            QCOMPARE(fx.dialogs().messages().value(fx.dialogs().messages().size() - 1), rest);
        else if (what == QStringLiteral("rows"))
            QCOMPARE(QString::number(find<QAbstractItemView>(w, rest.left(at))->model()->rowCount()), expected);
        else
            QCOMPARE(firstValue(file, rest.left(at)), expected);
    }
}

QTEST_MAIN(TestTypedKeys)
#include "tst_typedkeys.moc"
