// A form shows one record. Every back-office page that fills a form from a
// lookup, a list row or a double click is shown one record first; then the
// read of another record the user chose fails (a damaged disk, or another
// program holding the file beyond the connection's wait). The page says why
// (the cause in Chinese), takes nothing of the record shown before with it
// (the form is emptied as after a lookup that found nothing, change mode
// ends) and the write the user presses next mixes no two records.
#include "tst_personnelsupport.h"

#include "appshell/dbaccess.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/departmentwindows/mailboxwindow.h"
#include "backoffice/pay/fixedpaypanel.h"
#include "platform/tablecontrol.h"
#include "databaselock.h"
#include "faultyfiles.h"
#include "platform/recordset.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include "platform/lockwait.h"

#include <QtTest>

#include <algorithm>
#include <functional>

using appshell::MainWindow;
using namespace testsupport;
using namespace backofficetest;

namespace {

// Text the single failure message must contain when the fault is "read".
// failedQueryShowsNoEarlierResult checks for it in every one of its cases.
const QString kReadCause = QStringLiteral("读写数据库文件时出错");
// Text the message must contain instead when the fault is "lock", where the data file is held
// longer than the connection waits.
const QString kLockCause = QStringLiteral("正在使用该数据库");

// A page that shows a record and then fails to read another one.
struct FormCase {
    // A bare file name. For the "lock" fault the test turns it into a full path with fx.dataPath;
    // for the "read" fault no file is named at all.
    QString file;                // the data file whose reads fail
    // One match is enough: the test passes if the one message starts with any entry, so a page
    // that fails at whichever of its reads the fault stops still counts.
    QStringList failureTexts;    // what the page's failure message may start with
    // Runs before the page opens and puts in the rows the first read shows; a false result stops
    // the test through QVERIFY.
    std::function<bool()> seed;
    // Opens the page and gives the widget it lies on.
    std::function<QWidget *()> open;
    // Shows the first record.
    std::function<void(QWidget *)> showFirst;
    // Types or chooses the other record and reads it (the read that fails).
    std::function<void(QWidget *)> readOther;
    // The form after the failure: nothing of the first record, no change mode.
    std::function<void(QWidget *)> emptied;
    // The write the user presses next, with the faults gone, and the one
    // message it shows.
    QStringList write;
    // Empty means the write must show no message at all; otherwise the messages after the write
    // must be exactly this one text.
    QString written;
    // What is stored afterwards.
    std::function<void()> stored;
};

// Turns a fixed step list into a form action, capturing the list by value so the lambda outlives
// the caller's temporary.
std::function<void(QWidget *)> taking(const QStringList &list)
{
    // The bool from takeSteps is dropped here, so a step that fails shows up later as a wrong form
    // or a wrong message.
    return [list](QWidget *w) { takeSteps(w, list); };
}

// The boxes named prefix + name are empty.
void verifyEmpty(QWidget *w, const QString &prefix, std::initializer_list<const char *> names)
{
    // A failing QVERIFY2 returns only from this helper, so the caller keeps going; that is why the
    // test checks QTest::currentTestFailed after emptied. The box name becomes the failure text.
    for (const char *name : names)
        QVERIFY2(text(w, prefix + QString::fromUtf8(name)).isEmpty(), name);
}

bool rzhq(const QString &sql, const QVariantList &values = {})
{
    // Runs against the personnel data through personneltest::execute, which is given no file name,
    // unlike sc below.
    return personneltest::execute(sql, values);
}

bool sc(const QString &sql, const QVariantList &values = {})
{
    // Runs against sc.mdb through the shared appshelltest::execute, which takes the file name
    // explicitly.
    return appshelltest::execute(QStringLiteral("sc.mdb"), sql, values);
}

// Returns null if the salary page cannot be opened or its button click fails; open's caller turns
// that into a failed QVERIFY(w).
QWidget *fixedPayFrame()
{
    MainWindow *main = personneltest::openMainWindow();
    backoffice::SalaryPage *page = personneltest::openSalaryPage(main);
    if (!page || !click(page, QStringLiteral("按钮_工资表_固定工资信息设置")))
        return nullptr;
    return page->fixedPayPanel();
}

// Ordered by rowid so the row list follows insertion order and can be compared to seededFixedPay.
const QString kFixedPayRows = QStringLiteral("select * from 工资固定信息 order by rowid");

// Must stay in step with seededFixedPay, because the stored checks compare the whole table against
// that list.
bool seedFixedPay()
{
    return rzhq(QStringLiteral("insert into 工资固定信息 values ('钱秀英', '业务部', '经理', 3000, 500, 800, 300, "
                               "200, 600, 150, 1000, 100)"));
}

QList<QVariantList> seededFixedPay()
{
    return {{QStringLiteral("钱秀英"), QStringLiteral("业务部"), QStringLiteral("经理"), 3000, 500, 800, 300, 200,
             600, 150, 1000, 100}};
}

void clickRow(QTreeWidget *list, int row)
{
    // Clicks the centre of the row's visual rectangle; the row must exist in the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(row)).center());
}

// Opens the letter of a row of the owner's list with a double click.
void openLetterOfRow(QWidget *w, int row)
{
    auto *list = find<QTreeWidget>(w, QStringLiteral("超级列表框_回信_来信列表"));
    // Selects the row with a single click first, then double-clicks the same point to open its
    // letter.
    clickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualItemRect(list->topLevelItem(row)).center());
}

// Builds the case for one page name. An unknown name returns empty std::function members, and
// calling one throws std::bad_function_call.
FormCase formCase(const QString &page)
{
    FormCase c;
    // Shared by the two rzhq.mdb salary cases; the equipment and employee cases list their own
    // prefixes.
    const QStringList rzhqFailures = {QStringLiteral("打开数据库失败!"), QStringLiteral("打开数据表失败!"),
                                      QStringLiteral("查询失败!")};
    const QStringList scFailures = {QStringLiteral("数据库连接失败!"), QStringLiteral("查询失败!")};
    if (page == QStringLiteral("工资固定信息设置")) {
        c.file = QStringLiteral("rzhq.mdb");
        c.failureTexts = rzhqFailures;
        c.seed = seedFixedPay;
        c.open = fixedPayFrame;
        // The second name typed is not among the seeded rows, so no value the form could show for
        // it comes from the data.
        c.showFirst = taking(steps({"编辑框_工资表_固定信息姓名=钱秀英", "按钮_工资表_固定信息姓名"}));
        c.readOther = taking(steps({"编辑框_工资表_固定信息姓名=孙小梅", "按钮_工资表_固定信息姓名"}));
        c.emptied = [](QWidget *frame) {
            // The typed name stays in its box; only the fields of the first record must be gone.
            QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QStringLiteral("孙小梅"));
            verifyEmpty(frame, QStringLiteral("编辑框_工资表_固定信息"), {"部门", "职务", "标准工资", "工作服压金"});
            // A hidden modify button and an unknown record position together show that change mode
            // has ended.
            QVERIFY(!find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
            QVERIFY(!appshell::state().FixedPayRecordPosition.isKnown());
            // The hidden modify button's handler, run all the same, changes
            // no row. It is an action of its own, as a click would begin.
            platform::beginUserAction();
            // Calls the handler directly. Messages were cleared before emptied runs, and this case
            // has no write steps, so the message this call shows is the one checked against
            // written.
            qobject_cast<backoffice::FixedPayPanel *>(frame)->UpdateFixedSalary();
        };
        // Expected from the direct handler call in emptied, not from a button press; the test's
        // write step list is empty here.
        c.written = QStringLiteral("请先按姓名查找要修改的职员!");
        // Neither the failed read nor the handler call may have changed the table: only the seeded
        // row remains.
        c.stored = [] { QCOMPARE(personneltest::rows(kFixedPayRows), seededFixedPay()); };
    } else if (page == QStringLiteral("工资表")) {
        c.file = QStringLiteral("rzhq.mdb");
        c.failureTexts = rzhqFailures;
        c.seed = seedFixedPay;
        c.open = [] { return personneltest::openSalaryPage(personneltest::openMainWindow()); };
        c.showFirst = taking(steps({"编辑框_工资表_姓名=钱秀英", "按钮_工资表_姓名"}));
        c.readOther = taking(steps({"编辑框_工资表_姓名=欧阳铁柱", "按钮_工资表_姓名"}));
        c.emptied = [](QWidget *page) {
            QCOMPARE(text(page, QStringLiteral("编辑框_工资表_姓名")), QStringLiteral("欧阳铁柱"));
            verifyEmpty(page, QStringLiteral("编辑框_工资表_"), {"部门", "职务", "标准工资", "奖金", "岗位压金"});
        };
        // The save runs with faults gone and nothing typed after the failure, so any value it
        // stores could only have been carried over from the first record.
        c.write = steps({"按钮_工资表_保存"});
        c.written = QStringLiteral("保存成功!");
        c.stored = [] {
            // The saved row holds only the typed name, with empty text and zero amounts; the
            // fixed-pay table stays exactly as seeded.
            QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, 部门, 职务, 标准工资, 奖金, 岗位压金 from 工资表")),
                     (QList<QVariantList>{{QStringLiteral("欧阳铁柱"), QString(), QString(), 0, 0, 0}}));
            QCOMPARE(personneltest::rows(kFixedPayRows), seededFixedPay());
        };
    } else if (page == QStringLiteral("电器设备")) {
        c.file = QStringLiteral("rzhq.mdb");
        // This page's own failure prefixes; only the last one is shared with the other rzhq.mdb
        // cases.
        c.failureTexts = {QStringLiteral("连接数据库失败!"), QStringLiteral("打开电器设备表失败!"), QStringLiteral("查询失败!")};
        c.seed = [] {
            return rzhq(QStringLiteral("insert into 电器设备 values ('DQ-1', '电脑', 'T480', '2026-01-05 00:00:00', "
                                       "6000, '财务部', '钱六', '三楼')"));
        };
        c.open = [] { return openDesk(QStringLiteral("equipment")); };
        c.showFirst = taking(steps({"编辑框_电器设备_编号=DQ-1", "按钮_电器设备_物品编号"}));
        c.readOther = taking(steps({"编辑框_电器设备_编号=DQ-2", "按钮_电器设备_物品编号"}));
        c.emptied = [](QWidget *w) {
            QCOMPARE(text(w, QStringLiteral("编辑框_电器设备_编号")), QStringLiteral("DQ-2"));
            verifyEmpty(w, QStringLiteral("编辑框_电器设备_"), {"设备名称", "设备型号", "购置费用", "使用部门", "责任人", "备注"});
        };
        // Only the device name is typed before saving, so every other field of the new row must
        // come out empty or zero.
        c.write = steps({"编辑框_电器设备_设备名称=打印机", "按钮_电器设备_录入保存"});
        c.written = QStringLiteral("保存成功!");
        c.stored = [] {
            // The first row stays untouched. In the second row, any value from the first record,
            // such as its price or department, would mean the two records were mixed.
            QCOMPARE(personneltest::rows(QStringLiteral("select 物品编号, 设备名称, 型号, 购置费用, 使用部门, 责任人 "
                                                        "from 电器设备 order by rowid")),
                     (QList<QVariantList>{{QStringLiteral("DQ-1"), QStringLiteral("电脑"), QStringLiteral("T480"), 6000,
                                           QStringLiteral("财务部"), QStringLiteral("钱六")},
                                          {QStringLiteral("DQ-2"), QStringLiteral("打印机"), QString(), 0, QString(),
                                           QString()}}));
        };
    } else if (page == QStringLiteral("市场人员")) {
        c.file = QStringLiteral("sc.mdb");
        c.failureTexts = scFailures;
        c.seed = [] {
            return sc(QStringLiteral("insert into 市场人员 (姓名, 性别, 出生日期, 学历, 营销经历, 物流行业经验) "
                                     "values ('王芳', '女', '1990-04-05 00:00:00', '大专', '十年', '五年')"));
        };
        // Opens the marketing desk; the number after the colon selects which marketing page this
        // case uses, and the visit and commission cases use 2 and 3.
        c.open = [] { return openDesk(QStringLiteral("marketing:1")); };
        c.showFirst = taking(steps({"编辑框_市场人员_姓名=王芳", "按钮_市场人员_姓名"}));
        c.readOther = taking(steps({"编辑框_市场人员_姓名=李强", "按钮_市场人员_姓名"}));
        c.emptied = [](QWidget *w) {
            QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), QStringLiteral("李强"));
            // No prefix here, because the list mixes edit boxes and combo boxes, so each name is
            // given in full.
            verifyEmpty(w, QString(), {"编辑框_市场人员_出生日期", "编辑框_市场人员_营销经历", "编辑框_市场人员_物流行业经验",
                                       "组合框_市场人员_性别", "组合框_市场人员_学历"});
        };
        c.write = steps({"按钮_市场人员_录入保存"});
        c.written = QStringLiteral("保存成功!");
        c.stored = [] {
            // Read straight from sc.mdb with rawRows; the new row keeps only the name typed before
            // the failure.
            QCOMPARE(rawRows(QStringLiteral("sc.mdb"), QStringLiteral("select 姓名, 性别, 营销经历, 物流行业经验 from 市场人员 "
                                                                     "order by rowid")),
                     (QList<QVariantList>{
                         {QStringLiteral("王芳"), QStringLiteral("女"), QStringLiteral("十年"), QStringLiteral("五年")},
                         {QStringLiteral("李强"), QString(), QString(), QString()}}));
        };
    } else if (page == QStringLiteral("客户拜访")) {
        c.file = QStringLiteral("sc.mdb");
        c.failureTexts = scFailures;
        c.seed = [] {
            return sc(QStringLiteral("insert into 客户拜访记录 (客户名称, 客户地址, 联系人, 联系电话, 拜访人员, 车费开支, "
                                     "礼品开支, 宴请开支, 拜访效果) values ('远洋贸易', '滨江路1号', '陈经理', "
                                     "'0571-1234', '王芳', 50, 200, 800, '签约')"));
        };
        c.open = [] { return openDesk(QStringLiteral("marketing:2")); };
        c.showFirst = taking(steps({"编辑框_客户拜访_客户名称=远洋贸易", "按钮_客户拜访_客户名称"}));
        c.readOther = taking(steps({"编辑框_客户拜访_客户名称=蓝天物流", "按钮_客户拜访_客户名称"}));
        c.emptied = [](QWidget *w) {
            QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), QStringLiteral("蓝天物流"));
            verifyEmpty(w, QStringLiteral("编辑框_客户拜访_"),
                        {"客户地址", "联系人", "联系电话", "拜访人员", "车费开支", "礼品开支", "宴请开支", "拜访效果"});
        };
        c.write = steps({"按钮_客户拜访_录入保存"});
        c.written = QStringLiteral("保存成功!");
        c.stored = [] {
            // Amounts of the new row must be zero, not the first visit's expenses.
            QCOMPARE(rawRows(QStringLiteral("sc.mdb"),
                             QStringLiteral("select 客户名称, 联系人, 拜访人员, 车费开支, 宴请开支 from 客户拜访记录 "
                                            "order by rowid")),
                     (QList<QVariantList>{
                         {QStringLiteral("远洋贸易"), QStringLiteral("陈经理"), QStringLiteral("王芳"), 50, 800},
                         {QStringLiteral("蓝天物流"), QString(), QString(), 0, 0}}));
        };
    } else if (page == QStringLiteral("职员信息")) {
        c.file = QStringLiteral("rzhq.mdb");
        // This page's own prefixes, which differ from rzhqFailures in their first entry.
        c.failureTexts = {QStringLiteral("连接数据库失败!"), QStringLiteral("打开数据表失败!"), QStringLiteral("查询失败!")};
        c.seed = [] {
            return rzhq(QStringLiteral("insert into 职员表 (姓名, 性别, 所属部门, 当前职务, 专业) values "
                                       "('赵三', '女', '财务部', '会计', '财会'), ('钱六', '男', '业务部', '经理', '物流')"));
        };
        c.open = []() -> QWidget * { return personneltest::openPersonnelPage(personneltest::openMainWindow()); };
        // Runs the query so the list holds both seeded employees, then clicks row 0 to show one of
        // them.
        c.showFirst = [](QWidget *page) {
            click(page, QStringLiteral("按钮_职员信息_开始查询"));
            clickRow(find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表")), 0);
        };
        c.readOther = [](QWidget *page) {
            // Clicking the other row is the read that fails.
            clickRow(find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表")), 1);
        };
        c.emptied = [](QWidget *page) {
            verifyEmpty(page, QStringLiteral("编辑框_职员信息_"), {"姓名", "所属部门", "当前职务", "专业"});
            // A value of -1 means no list row counts as shown, so a later save cannot refer to the
            // first employee.
            QCOMPARE(appshell::state().ShownEmployeeRow, -1);
            // Change mode ended: the query button queries again.
            QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
            // The save button must still be enabled, so the user can enter a new employee.
            QVERIFY(isEnabled(page, QStringLiteral("按钮_职员信息_保存")));
        };
        // Only a name is typed before saving; department, post and field must then come out empty.
        c.write = steps({"编辑框_职员信息_姓名=孙七", "按钮_职员信息_保存"});
        c.written = QStringLiteral("保存成功!");
        c.stored = [] {
            // ifnull turns null into an empty string, so a null and an empty field compare the
            // same.
            QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, 性别, ifnull(所属部门, ''), ifnull(当前职务, ''), "
                                                        "ifnull(专业, '') from 职员表 order by rowid")),
                     (QList<QVariantList>{
                         {QStringLiteral("赵三"), QStringLiteral("女"), QStringLiteral("财务部"), QStringLiteral("会计"),
                          QStringLiteral("财会")},
                         {QStringLiteral("钱六"), QStringLiteral("男"), QStringLiteral("业务部"), QStringLiteral("经理"),
                          QStringLiteral("物流")},
                         {QStringLiteral("孙七"), QStringLiteral("男"), QString(), QString(), QString()}}));
        };
    } else if (page == QStringLiteral("总经理信箱")) {
        // No write steps and no written text, so the test expects no message after the failure and
        // checks only the letters' flags.
        c.file = QStringLiteral("jlxx.mdb");
        c.failureTexts = {QStringLiteral("数据库连接失败!"), QStringLiteral("读取信件失败!"), QStringLiteral("查询失败!")};
        c.seed = [] {
            return appshelltest::execute(
                QStringLiteral("jlxx.mdb"),
                QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件类别, 发信时间, 信件标题, 信件内容, 是否新信件) values "
                               "('王五', '总经理', '业务建议', '2026-03-01 09:05:00', '建议一', '多开一条线路', 1), "
                               "('李四', '总经理', '业务建议', '2026-03-02 09:05:00', '建议二', '换一家油站', 1)"));
        };
        c.open = []() -> QWidget * {
            MainWindow *main = openMainWindow(QStringLiteral("管理员"), QStringLiteral("老板"));
            return triggerMenu(main, QStringLiteral("菜单_信箱_总经理信箱")) ? main->openChildWindow() : nullptr;
        };
        c.showFirst = [](QWidget *w) {
            click(w, QStringLiteral("按钮_回信_查看来信"));
            // Opening row 0 reads the first letter, which is why stored expects its flag to be 0.
            openLetterOfRow(w, 0);
            // The letter read, its pane closed again.
            click(w, QStringLiteral("按钮_回信_来信内容关闭"));
        };
        // Reading the second letter fails, so its flag must keep its seeded value of 1.
        c.readOther = [](QWidget *w) { openLetterOfRow(w, 1); };
        c.emptied = [](QWidget *w) {
            // No empty pane stands for the letter, and the page's buttons
            // work on.
            QVERIFY(!find<QFrame>(w, QStringLiteral("外形框_回信_来信内容"))->isVisible());
            QCOMPARE(text(w, QStringLiteral("编辑框_回信_来信内容")), QString());
            QVERIFY(isEnabled(w, QStringLiteral("按钮_回信_查看来信")));
        };
        c.stored = [] {
            // If the failed read still marked the second letter as read, its flag would be 0 here.
            QCOMPARE(rawRows(QStringLiteral("jlxx.mdb"), QStringLiteral("select 信件标题, 是否新信件 from 发信记录 order by rowid")),
                     (QList<QVariantList>{{QStringLiteral("建议一"), 0}, {QStringLiteral("建议二"), 1}}));
        };
    }
    return c;
}

// A query whose records cannot be read: one message says why, and no result
// of an earlier query, nor "nothing found", stands for it.
struct QueryCase {
    QString file;
    std::function<bool()> seed;
    std::function<QWidget *()> open;
    // May be left empty; takeSteps is then given an empty list, and those pages start with no
    // earlier result.
    QStringList before;   // steps that show a result first
    QStringList query;    // the steps of the query that fails
    // No earlier result on the page after the failure.
    std::function<void(QWidget *)> noResult;
};

// Same lookup by page name as formCase; an unknown name leaves the functions empty.
QueryCase queryCase(const QString &page)
{
    QueryCase c;
    if (page == QStringLiteral("业绩提成")) {
        c.file = QStringLiteral("sc.mdb");
        c.seed = [] {
            return sc(QStringLiteral("insert into 业绩提成 (姓名, 客户名称, 运费金额, 提成金额) values ('王芳', '远洋贸易', 1000, 50)"));
        };
        c.open = [] { return openDesk(QStringLiteral("marketing:3")); };
        // The same button runs both times: the first query succeeds, and the second runs while
        // reads fail.
        c.before = steps({"按钮_业绩提成_查询"});
        c.query = steps({"按钮_业绩提成_查询"});
        c.noResult = [](QWidget *w) {
            // The totals of the earlier query must be cleared, not left standing as if they were
            // the new result.
            verifyEmpty(w, QStringLiteral("编辑框_业绩提成_"), {"总计几票", "总计运费金额", "提成金额计算"});
        };
    } else if (page == QStringLiteral("工资签发表")) {
        c.file = QStringLiteral("rzhq.mdb");
        c.seed = [] {
            return rzhq(QStringLiteral("insert into 工资表 (姓名, 标准工资, 应发工资, 实发工资, 发放日期) "
                                       "values ('钱秀英', 3000, 3000, 3000, '2026-03-01 00:00:00')"));
        };
        c.open = [] { return personneltest::openSalaryPage(personneltest::openMainWindow()); };
        c.before = steps({"编辑框_工资表_查询发放日期=2026年3月1日", "按钮_工资表_开始查询"});
        c.query = steps({"按钮_工资表_开始查询"});
        c.noResult = [](QWidget *page) {
            // The sheet table must be unbound after the failure, not still showing the earlier
            // result.
            QVERIFY(!qobject_cast<backoffice::SalaryPage *>(page)->sheetTable()->isBound());
        };
    } else if (page == QStringLiteral("职员信息")) {
        c.file = QStringLiteral("rzhq.mdb");
        c.seed = [] { return rzhq(QStringLiteral("insert into 职员表 (姓名, 性别) values ('赵三', '女')")); };
        c.open = []() -> QWidget * { return personneltest::openPersonnelPage(personneltest::openMainWindow()); };
        c.query = steps({"按钮_职员信息_开始查询"});
        c.noResult = [](QWidget *page) {
            QCOMPARE(find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表"))->topLevelItemCount(), 0);
            // The button text shows that the page is not left in change mode.
            QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
        };
    } else if (page == QStringLiteral("总经理信箱")) {
        c.file = QStringLiteral("jlxx.mdb");
        c.seed = [] {
            return appshelltest::execute(
                QStringLiteral("jlxx.mdb"),
                QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件类别, 发信时间, 信件标题, 信件内容, 是否新信件) values "
                               "('王五', '总经理', '业务建议', '2026-03-01 09:05:00', '建议一', '多开一条线路', 1)"));
        };
        c.open = []() -> QWidget * {
            MainWindow *main = openMainWindow(QStringLiteral("管理员"), QStringLiteral("老板"));
            return triggerMenu(main, QStringLiteral("菜单_信箱_总经理信箱")) ? main->openChildWindow() : nullptr;
        };
        c.query = steps({"按钮_回信_查看来信"});
        c.noResult = [](QWidget *w) {
            // An empty list here must come with the failure message; the test checks that
            // separately as a single message.
            QCOMPARE(find<QTreeWidget>(w, QStringLiteral("超级列表框_回信_来信列表"))->topLevelItemCount(), 0);
        };
    }
    return c;
}

} // namespace

class TestFailedReads : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row, so each row starts from the state cleanUp restores.
    void cleanup() { cleanUp(); }
    void failedReadLeavesNoRecordInTheForm_data();
    void failedReadLeavesNoRecordInTheForm();
    void failedQueryShowsNoEarlierResult_data();
    void failedQueryShowsNoEarlierResult();
};

void TestFailedReads::failedReadLeavesNoRecordInTheForm_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fault");   // "read": a damaged disk; "lock": a lock beyond the wait
    // Every one of the seven pages gets the read fault.
    for (const char *page : {"工资固定信息设置", "工资表", "电器设备", "市场人员", "客户拜访", "职员信息", "总经理信箱"})
        QTest::addRow("%s, read error", page) << QString::fromUtf8(page) << QStringLiteral("read");
    // As reproduced: another program holds rzhq.mdb beyond the wait.
    for (const char *page : {"工资固定信息设置", "工资表"})
        QTest::addRow("%s, file held", page) << QString::fromUtf8(page) << QStringLiteral("lock");
}

void TestFailedReads::failedReadLeavesNoRecordInTheForm()
{
    QFETCH(QString, page);
    QFETCH(QString, fault);
    // Declared before the fixture, so it is destroyed after it.
    FaultyFiles faults;
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const FormCase c = formCase(page);
    QVERIFY(c.seed());
    QWidget *w = c.open();
    QVERIFY(w);
    c.showFirst(w);
    // Showing the first record must raise no message; if it does, the messages are joined into the
    // failure text.
    QVERIFY2(fx.dialogs().messages().isEmpty(), qPrintable(fx.dialogs().messages().join(QLatin1Char('\n'))));

    // For "lock" the case's data file path is passed and held for the busy timeout plus 1500 ms,
    // so the hold outlasts the wait; for "read" the path is empty. readOther runs inside the call,
    // and the faults end when it returns.
    QVERIFY(faults.whileReadsFail(fault == QStringLiteral("lock") ? fx.dataPath(c.file) : QString(),
                                  platform::DbConnection::kBusyTimeoutMilliseconds + 1500, [&] { c.readOther(w); }));
    // The page says why, once, with the cause; never that nothing was
    // found or that the record changed.
    const QStringList shown = fx.dialogs().messages();
    // Exactly one message: a second message, such as "nothing found", would also fail this check.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(fault == QStringLiteral("lock") ? kLockCause : kReadCause), qPrintable(shown.first()));
    // The message must begin with one of the page's own failure texts.
    QVERIFY2(std::any_of(c.failureTexts.cbegin(), c.failureTexts.cend(),
                         [&](const QString &start) { return shown.first().startsWith(start); }),
             qPrintable(shown.first()));
    // Cleared so the later comparison sees only messages raised by emptied and the write.
    fx.dialogs().clear();
    c.emptied(w);
    // A failed check inside emptied only leaves the lambda, so the test stops here before writing.
    if (QTest::currentTestFailed())
        return;

    // The write runs with the faults gone, so any wrong row it stores comes from the form's state
    // and not from a new failure.
    QVERIFY(takeSteps(w, c.write));
    // An empty written text expects no messages; otherwise it expects exactly that one.
    QCOMPARE(fx.dialogs().messages(), c.written.isEmpty() ? QStringList() : QStringList{c.written});
    c.stored();
}

void TestFailedReads::failedQueryShowsNoEarlierResult_data()
{
    QTest::addColumn<QString>("page");
    for (const char *page : {"业绩提成", "工资签发表", "职员信息", "总经理信箱"})
        QTest::newRow(page) << QString::fromUtf8(page);
}

void TestFailedReads::failedQueryShowsNoEarlierResult()
{
    QFETCH(QString, page);
    FaultyFiles faults;
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QueryCase c = queryCase(page);
    QVERIFY(c.seed());
    QWidget *w = c.open();
    QVERIFY(w);
    QVERIFY(takeSteps(w, c.before));
    QVERIFY2(fx.dialogs().messages().isEmpty(), qPrintable(fx.dialogs().messages().join(QLatin1Char('\n'))));

    // Reads fail only while the query steps run; they work again before the checks, so noResult
    // and cleanup read normally.
    faults.setReadsFail(true);
    QVERIFY(takeSteps(w, c.query));
    faults.setReadsFail(false);
    const QStringList shown = fx.dialogs().messages();
    // Exactly one message, and it must contain the read cause.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(kReadCause), qPrintable(shown.first()));
    c.noResult(w);
}

// Creates the application and runs every slot of TestFailedReads with its data rows.
QTEST_MAIN(TestFailedReads)
#include "tst_failedreads.moc"
