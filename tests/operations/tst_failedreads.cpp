// A form never holds two records, page by page: a page shows one record
// (from a list row, a lookup or a double-click), then the read of another
// record fails (a read error of the disk, or another program holding the
// file beyond the wait). The page says why once, with the cause the
// platform gives; the form no longer shows the first record beside the
// second one chosen; a change mode ends; and the write the user presses
// next, once the fault has passed, stores nothing of the first record into
// another row.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/programstate.h"
#include "platform/convert.h"
#include "platform/recordset.h"
#include "platform/tablecontrol.h"
#include "databaselock.h"
#include "dbrows.h"
#include "faultyfiles.h"
#include "realdialogs.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// Longer than a connection waits for a lock.
constexpr int kBeyondTheWait = platform::DbConnection::kBusyTimeoutMilliseconds + 800;

// A page that fills its form from one record, then fails to read another.
struct ReadCase {
    // The data file the failing read goes to. The locked rows hold this file by its fixture path,
    // and the write check counts rows in it.
    QString file;     // the file the failing read reads
    // Puts two records in place before the page opens. A case left without a seed, or a seed that
    // returns false, stops the test at its first check.
    std::function<bool()> seed;
    // Opens the page and shows the first record; the widget the page lies on.
    std::function<QWidget *()> show;
    // The read of the other record, the one that fails.
    std::function<void(QWidget *)> readOther;
    // Boxes that showed the first record: the form empties them.
    QStringList emptied;
    // What else holds once the read failed (change mode ended ...).
    std::function<void(QWidget *)> after;
    // The write the user presses next, once the fault has passed (none for
    // pages that only show).
    std::function<void(QWidget *)> write;
    // The first record's own value: after the write, still its row's only.
    QString table;
    // A condition pasted as is after "where" in rowsWhere. It must match exactly one row, the
    // first record's, both before and after the write.
    QString marker;   // "column = 'value'"
};

// Keeps the seeds short. The values go to executeSql together with the text; the 签收录入 seed passes
// two of them, one for each "?".
bool sql(const QString &file, const QString &text, const QVariantList &values = {})
{
    return executeSql(file, text, values);
}

// Counts the rows that meet a raw condition. The table name is double-quoted as an identifier, but
// the condition is not quoted. An empty result gives -1, which never equals the 1 the test
// expects.
int rowsWhere(const QString &file, const QString &table, const QString &where)
{
    const QList<QVariantList> found =
        queryValues(file, QStringLiteral("select count(*) from \"%1\" where %2").arg(table, where));
    return found.isEmpty() ? -1 : found.first().value(0).toInt();
}

// Types the text and presses the button: a lookup.
void lookUp(QWidget *w, const QString &box, const QString &typed, const QString &button)
{
    // The results of type and click are dropped here. A lookup that could not type or press shows
    // up only later, when the test checks the shown boxes or the messages.
    type(w, box, typed);
    click(w, button);
}

// A click on the row, as the user chooses it.
void chooseTreeRow(QWidget *w, const QString &list, int row)
{
    // Clicks the centre of the row's first cell inside the viewport instead of setting the current
    // index, so the page reacts as it would to a user's click.
    auto *view = find<QTreeView>(w, list);
    const QModelIndex cell = view->model()->index(row, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// Opens an order from the query list, the way a user does it.
void doubleClickOrderRow(QWidget *w, int row)
{
    auto *list = find<QTableView>(w, QStringLiteral("超级列表框_业务单查询_查询结果"));
    // Column 1 of the row; scrollTo brings it into view, so that its visualRect lies inside the
    // viewport before the clicks.
    const QModelIndex item = list->model()->index(row, 1);
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    // A single click comes before the double click, as a real mouse sends a press and release
    // before the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QString recentIssue()
{
    // Dated from platform::now() instead of a fixed date, unlike the other seeds, so the seeded
    // issue time is two days old on whatever day the test runs. The text has the same format as
    // the fixed times.
    return platform::now().addDays(-2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool seedCustomers()
{
    // Used by two cases. The two company names start with 远洋 and 近海, which are the texts the first
    // lookup and the failing lookup type.
    return sql(QStringLiteral("ywzhxx.mdb"),
               QStringLiteral("insert into 客户信息 (单位名称, 联系人, 地址) values "
                              "('远洋贸易', '钱一', '海滨路1号'), ('近海物流', '孙二', '江边路2号')"));
}

// Builds the case shared by four pages that find a record by name. The first lookup types 远洋, and
// the other, failing lookup types 近海. The caller sets write, since each page has its own save
// button.
ReadCase customerRecordsCase(const QString &menu, const QString &table, const QString &seedSql,
                             const QString &searchBox, const QString &button, const QString &shownBox,
                             const QString &marker)
{
    ReadCase c;
    c.file = QStringLiteral("ywzhxx.mdb");
    // seedSql is captured by value because the lambda runs after this function has returned.
    c.seed = [seedSql] { return sql(QStringLiteral("ywzhxx.mdb"), seedSql); };
    c.show = [=] {
        QWidget *w = operationstest::openPageThroughMenu(menu);
        // A null page is handed on unchanged; the test's QVERIFY(w) then stops the run.
        if (w)
            lookUp(w, searchBox, QStringLiteral("远洋"), button);
        return w;
    };
    c.readOther = [=](QWidget *w) { lookUp(w, searchBox, QStringLiteral("近海"), button); };
    // Only the box given as shownBox is checked to be filled and then emptied.
    c.emptied = {shownBox};
    c.after = [=](QWidget *w) {
        // The text typed for the search stays.
        QCOMPARE(text(w, searchBox), QStringLiteral("近海"));
    };
    c.table = table;
    c.marker = marker;
    return c;
}

// Maps each label in kPages to its case. A label that no branch matches gives a case with empty
// functions, and the test then fails at the seed check.
ReadCase readCase(const QString &page)
{
    ReadCase c;
    if (page == QStringLiteral("外地入埠: list row")) {
        c.file = QStringLiteral("ywzhxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ywzhxx.mdb"),
                       QStringLiteral("insert into 外地入埠货物 (品名, 始发地, 到达日期, 件数, 已提货) values "
                                      "('化肥', '合肥', '2026-04-01 10:00:00', 5, '否'), "
                                      "('大米', '长沙', '2026-04-03 10:00:00', 8, '否')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_仓库_外地入埠货物管理"));
            // The steps are chained with &&, so a step that fails skips choosing the row. The page
            // is still returned, and the checks of the shown record fail later.
            if (w && type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月1日"))
                && type(w, QStringLiteral("编辑框_外地入埠_到时间"), QStringLiteral("2026年5月1日"))
                && setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), true)
                && click(w, QStringLiteral("按钮_外地入埠_查询")))
                chooseTreeRow(w, QStringLiteral("超级列表框_外地入埠_查询列表"), 0);
            return w;
        };
        // Choosing the second row is the read that fails.
        c.readOther = [](QWidget *w) { chooseTreeRow(w, QStringLiteral("超级列表框_外地入埠_查询列表"), 1); };
        c.emptied = {QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("编辑框_外地入埠_始发地"),
                     QStringLiteral("编辑框_外地入埠_件数")};
        c.after = [](QWidget *w) {
            // The change mode ends with its list; saving is possible again.
            QTRY_COMPARE(text(w, QStringLiteral("按钮_外地入埠_查询")), QStringLiteral("查 询"));
            QCOMPARE(find<QTreeView>(w, QStringLiteral("超级列表框_外地入埠_查询列表"))->model()->rowCount(), 0);
            QVERIFY(isEnabled(w, QStringLiteral("按钮_外地入埠_保存")));
        };
        // Ticks 已提货 and presses 查询, the button the after check reads. Change mode has ended, so
        // the marker count shows whether this press wrote the first record's values into another
        // row.
        c.write = [](QWidget *w) {
            setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true);
            click(w, QStringLiteral("按钮_外地入埠_查询"));
        };
        c.table = QStringLiteral("外地入埠货物");
        c.marker = QStringLiteral("品名 = '化肥'");
    } else if (page == QStringLiteral("车辆管理: lookup")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 车辆信息 (车牌号, 车型, 备注) values ('浙C5', '东风', '甲车'), "
                                      "('浙C7', '解放', '乙车')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_调度_车辆管理"));
            // The lookup searches by plate only once this radio button is checked. If the check
            // fails, the page is returned with no record shown.
            if (w && setChecked(w, QStringLiteral("单选框_车辆管理_车牌号"), true)) {
                lookUp(w, QStringLiteral("编辑框_车辆管理_按车牌号"), QStringLiteral("浙C5"),
                       QStringLiteral("按钮_车辆管理_查询"));
                // The change stored, the page searches again with the vehicle in the form.
                click(w, QStringLiteral("按钮_车辆管理_查询"));
            }
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_车辆管理_按车牌号"), QStringLiteral("浙C7"), QStringLiteral("按钮_车辆管理_查询"));
        };
        c.emptied = {QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("编辑框_车辆管理_车型"),
                     QStringLiteral("编辑框_车辆管理_备注")};
        c.after = [](QWidget *w) {
            // The button's text goes back to its search caption, spaced as the page writes it.
            // This shows that the change mode ended.
            QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("查  询"));
            // The failed read must also forget where the found vehicle lay in the program state,
            // so a later save cannot write back to it.
            QVERIFY(!appshell::state().FoundVehiclePosition.isKnown());
        };
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_车辆管理_录入保存")); };
        c.table = QStringLiteral("车辆信息");
        c.marker = QStringLiteral("备注 = '甲车'");
    } else if (page == QStringLiteral("司机管理: lookup")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 司机信息 (姓名, 籍贯, 联系电话) values ('张三', '杭州', '13900000001'), "
                                      "('李四', '宁波', '13900000002')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_调度_司机管理"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("张三"), QStringLiteral("按钮_司机管理_姓名"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李四"), QStringLiteral("按钮_司机管理_姓名"));
        };
        // This page has no after check; emptying these two boxes is all the case asks.
        c.emptied = {QStringLiteral("编辑框_司机管理_籍贯"), QStringLiteral("编辑框_司机管理_联系电话")};
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_司机管理_保存")); };
        c.table = QStringLiteral("司机信息");
        c.marker = QStringLiteral("籍贯 = '杭州'");
    } else if (page == QStringLiteral("车辆调度: lookup")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 调度记录 (调度单号, 车牌号, 司机姓名) values "
                                      "('DD0000005', '浙C5', '老刘'), ('DD0000007', '浙C7', '老王')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_调度_车辆调度记录"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000005"),
                       QStringLiteral("按钮_车辆调度_调度单号"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000007"),
                   QStringLiteral("按钮_车辆调度_调度单号"));
        };
        c.emptied = {QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("编辑框_车辆调度_司机姓名")};
        // The failed lookup must leave the save button in its append caption.
        c.after = [](QWidget *w) {
            // A save now appends; it changes no dispatch.
            QCOMPARE(text(w, QStringLiteral("按钮_车辆调度_保存")), QStringLiteral("保  存"));
        };
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_车辆调度_保存")); };
        c.table = QStringLiteral("调度记录");
        c.marker = QStringLiteral("司机姓名 = '老刘'");
    } else if (page == QStringLiteral("维修保养: list row")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 维修保养记录 (车牌号, 原因, 维修厂名称, 日期) values "
                                      "('浙C5', '换轮胎', '一号厂', '2026-04-01 10:00:00'), "
                                      "('浙C5', '补漆', '二号厂', '2026-04-02 10:00:00')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_调度_车辆维修保养管理"));
            if (w) {
                lookUp(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("浙C5"), QStringLiteral("按钮_维修保养_车牌号"));
                // On this page the first record is shown by choosing row 0 of the result list
                // after the plate lookup.
                find<QListWidget>(w, QStringLiteral("列表框_维修保养_查询结果"))->setCurrentRow(0);
                click(w, QStringLiteral("按钮_维修保养_车牌号"));
            }
            return w;
        };
        // Here the failing read is only a change of the current row, with no click; the page
        // reacts to the row change itself.
        c.readOther = [](QWidget *w) { find<QListWidget>(w, QStringLiteral("列表框_维修保养_查询结果"))->setCurrentRow(1); };
        c.emptied = {QStringLiteral("编辑框_维修保养_原因"), QStringLiteral("编辑框_维修保养_维修厂名称")};
        c.after = [](QWidget *w) {
            // The plate typed stays.
            QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_车牌号")), QStringLiteral("浙C5"));
        };
        c.write = [](QWidget *w) {
            // The result list is closed first, then save is pressed, as a user would do on this
            // page.
            click(w, QStringLiteral("按钮_维修保养_关闭查询结果"));
            click(w, QStringLiteral("按钮_维修保养_保存"));
        };
        c.table = QStringLiteral("维修保养记录");
        c.marker = QStringLiteral("原因 = '换轮胎'");
    } else if (page == QStringLiteral("加油: list row")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 加油记录 (车牌号, 司机, 日期, 加油量, 核批人) values "
                                      "('浙C5', '老刘', '2026-04-01 10:00:00', 40, '王批'), "
                                      "('浙C7', '老王', '2026-04-02 10:00:00', 50, '赵批')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_调度_加油管理"));
            if (w && type(w, QStringLiteral("编辑框_加油_从日期"), QStringLiteral("2026年3月1日"))
                && type(w, QStringLiteral("编辑框_加油_到日期"), QStringLiteral("2026年5月1日"))
                && click(w, QStringLiteral("按钮_加油_查询")))
                chooseTreeRow(w, QStringLiteral("超级列表框_加油_查询结果"), 0);
            return w;
        };
        c.readOther = [](QWidget *w) { chooseTreeRow(w, QStringLiteral("超级列表框_加油_查询结果"), 1); };
        c.emptied = {QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("编辑框_加油_司机"),
                     QStringLiteral("编辑框_加油_加油量"), QStringLiteral("编辑框_加油_核批人")};
        c.write = [](QWidget *w) {
            // 查询 is pressed before save; the marker count then shows that neither press stored 王批
            // in another row.
            click(w, QStringLiteral("按钮_加油_查询"));
            click(w, QStringLiteral("按钮_加油_保存"));
        };
        c.table = QStringLiteral("加油记录");
        c.marker = QStringLiteral("核批人 = '王批'");
    } else if (page == QStringLiteral("签收录入: lookup")) {
        c.file = QStringLiteral("main.mdb");
        c.seed = [] {
            // The two "?" placeholders take the two issue times, given in order.
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 业务单 (业务单号, 开票时间, 签收人) values "
                                      "('YW0000003', ?, '张签'), ('YW0000004', ?, null)"),
                       {recentIssue(), recentIssue()});
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_受理_签收信息录入"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000003"),
                       QStringLiteral("按钮_签收信息录入_业务单号"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000004"),
                   QStringLiteral("按钮_签收信息录入_业务单号"));
        };
        // Only the signer box is checked. YW0000004 is seeded with a null signer, so a read that
        // worked would also leave it empty; the read has to fail first for the check to mean
        // anything.
        c.emptied = {QStringLiteral("编辑框_签收录入_签收人")};
        c.write = [](QWidget *w) {
            // 结款否 is typed before saving, so the save has a value to store along with whatever the
            // form still holds.
            type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("否"));
            click(w, QStringLiteral("按钮_签收录入_保存"));
        };
        c.table = QStringLiteral("业务单");
        c.marker = QStringLiteral("签收人 = '张签'");
    } else if (page == QStringLiteral("客户信息: lookup")) {
        // Reuses the shared builder and adds this page's own save button as the write.
        c = customerRecordsCase(QStringLiteral("菜单_受理_客户信息预设"), QStringLiteral("客户信息"),
                                QStringLiteral("insert into 客户信息 (单位名称, 地址) values ('远洋贸易', '海滨路1号'), "
                                               "('近海物流', '江边路2号')"),
                                QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("按钮_客户信息_单位名称"),
                                QStringLiteral("编辑框_客户信息_单位地址"), QStringLiteral("地址 = '海滨路1号'"));
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_客户信息_保存")); };
    } else if (page == QStringLiteral("外部合作公司: lookup")) {
        c = customerRecordsCase(QStringLiteral("菜单_受理_外部合作公司录入"), QStringLiteral("外部合作公司"),
                                QStringLiteral("insert into 外部合作公司 (公司名称, 公司地址) values "
                                               "('远洋快运', '海滨路1号'), ('近海快运', '江边路2号')"),
                                QStringLiteral("编辑框_外部合作公司_公司名称"), QStringLiteral("按钮_外部合作公司_公司名称"),
                                QStringLiteral("编辑框_外部合作公司_公司地址"), QStringLiteral("公司地址 = '海滨路1号'"));
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_外部合作公司_保存")); };
    } else if (page == QStringLiteral("代理机构: lookup")) {
        c = customerRecordsCase(QStringLiteral("菜单_受理_代理机构"), QStringLiteral("代理机构记录"),
                                QStringLiteral("insert into 代理机构记录 (机构名称, 联系电话) values "
                                               "('远洋航空代理', '0571-1'), ('近海铁路代理', '0571-2')"),
                                QStringLiteral("编辑框_代理机构_机构名称"), QStringLiteral("按钮_代理机构_机构名称"),
                                QStringLiteral("编辑框_代理机构_联系电话"), QStringLiteral("联系电话 = '0571-1'"));
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_代理机构_保存")); };
    } else if (page == QStringLiteral("客户投诉: lookup")) {
        c = customerRecordsCase(QStringLiteral("菜单_受理_客户投诉记录"), QStringLiteral("客户投诉"),
                                QStringLiteral("insert into 客户投诉 (客户名称, 投诉人) values ('远洋贸易', '钱投'), "
                                               "('近海物流', '孙投')"),
                                QStringLiteral("编辑框_客户投诉_客户名称"), QStringLiteral("按钮_客户投诉_客户名称"),
                                QStringLiteral("编辑框_客户投诉_投诉人"), QStringLiteral("投诉人 = '钱投'"));
        c.write = [](QWidget *w) { click(w, QStringLiteral("按钮_客户投诉_保存")); };
    } else if (page == QStringLiteral("检货查询: lookup")) {
        // This case sets no write, so the test ends after the emptied boxes are checked.
        c.file = QStringLiteral("main.mdb");
        c.seed = [] {
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 检货及仓库 (检货号, 检货员, 货物名称, 实际件数, 业务单号) values "
                                      "('JH0000001', '李检', '布匹', 4, 'YW0000001'), "
                                      "('JH0000002', '王检', '钢管', 6, 'YW0000002')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_检货_检货查询"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000001"),
                       QStringLiteral("按钮_检货查询_检货号"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000002"),
                   QStringLiteral("按钮_检货查询_检货号"));
        };
        c.emptied = {QStringLiteral("编辑框_检货查询_检货员"), QStringLiteral("编辑框_检货查询_货物名称"),
                     QStringLiteral("编辑框_检货查询_业务单号")};
    } else if (page == QStringLiteral("业务单录入: consignor lookup")) {
        c.file = QStringLiteral("ywzhxx.mdb");
        // A plain function turned into the std::function seed; it shares its rows with the 客户信息查询
        // case.
        c.seed = seedCustomers;
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_受理_业务单录入"));
            if (w)
                lookUp(w, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("远洋贸易"), QStringLiteral("按钮_受理_委托单位"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("近海物流"), QStringLiteral("按钮_受理_委托单位"));
        };
        c.emptied = {QStringLiteral("编辑框_受理_委托人姓名"), QStringLiteral("编辑框_受理_委托地址")};
    } else if (page == QStringLiteral("客户信息查询: lookup")) {
        c.file = QStringLiteral("ywzhxx.mdb");
        c.seed = seedCustomers;
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_查询_客户信息"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_客户信息查询_单位名称"), QStringLiteral("远洋"),
                       QStringLiteral("按钮_客户信息查询_单位名称"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_客户信息查询_单位名称"), QStringLiteral("近海"),
                   QStringLiteral("按钮_客户信息查询_单位名称"));
        };
        c.emptied = {QStringLiteral("编辑框_客户信息查询_联系人"), QStringLiteral("编辑框_客户信息查询_地址")};
    } else if (page == QStringLiteral("业务状态: lookup")) {
        c.file = QStringLiteral("main.mdb");
        c.seed = [] {
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 业务状态 (业务单号, 已受理, 已入库) values ('YW0000001', '是', '是'), "
                                      "('YW0000002', '是', '否')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_查询_业务状态"));
            if (w)
                lookUp(w, QStringLiteral("编辑框_业务状态_业务单号"), QStringLiteral("YW0000001"),
                       QStringLiteral("按钮_业务状态_业务单号"));
            return w;
        };
        c.readOther = [](QWidget *w) {
            lookUp(w, QStringLiteral("编辑框_业务状态_业务单号"), QStringLiteral("YW0000002"),
                   QStringLiteral("按钮_业务状态_业务单号"));
        };
        // This page shows its record in check boxes, not text boxes, so emptied stays empty. Both
        // boxes were ticked for YW0000001, and after the failed read neither stays checked.
        c.after = [](QWidget *w) {
            QVERIFY(!find<QAbstractButton>(w, QStringLiteral("选择框_业务状态_已受理"))->isChecked());
            QVERIFY(!find<QAbstractButton>(w, QStringLiteral("选择框_业务状态_已入库"))->isChecked());
        };
    } else if (page == QStringLiteral("业务单查询: double-click")) {
        c.file = QStringLiteral("main.mdb");
        c.seed = [] {
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 业务单 (业务单号, 委托单位, 收货地址, 开票时间) values "
                                      "('YW0000001', '某公司', '春熙路8号', '2026-03-01 09:00:00'), "
                                      "('YW0000002', '某公司', '人民路9号', '2026-03-02 09:00:00')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_查询_业务单"));
            // The list has to hold both orders of 某公司 before row 0 is double-clicked to open the
            // first one.
            if (w && setChecked(w, QStringLiteral("选择框_业务单查询_委托单位"), true)
                && type(w, QStringLiteral("编辑框_业务单查询_委托单位"), QStringLiteral("某公司"))
                && click(w, QStringLiteral("超级按钮_业务单查询_开始查询")))
                doubleClickOrderRow(w, 0);
            return w;
        };
        c.readOther = [](QWidget *w) {
            // Goes back from the opened order to the list, then double-clicks the second row; that
            // read is the one that fails.
            click(w, QStringLiteral("按钮_受理查询_返回"));
            doubleClickOrderRow(w, 1);
        };
        c.emptied = {QStringLiteral("编辑框_受理查询_业务单号"), QStringLiteral("编辑框_受理查询_收货地址")};
    } else if (page == QStringLiteral("发货清单查询: list row")) {
        c.file = QStringLiteral("ywzhxx.mdb");
        c.seed = [] {
            return sql(QStringLiteral("ywzhxx.mdb"),
                       QStringLiteral("insert into 发货清单 (发货清单号, 司机姓名, 车牌号, 制单日期) values "
                                      "('FH0000001', '老刘', '浙C5', '2026-03-01 08:00:00'), "
                                      "('FH0000002', '老王', '浙C7', '2026-03-02 08:00:00')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_查询_发货清单"));
            if (w && setChecked(w, QStringLiteral("单选框_发货清单查询_制单日期"), true)
                && type(w, QStringLiteral("编辑框_发货清单查询_条件_从日期"), QStringLiteral("2026-02-01"))
                && type(w, QStringLiteral("编辑框_发货清单查询_条件_到日期"), QStringLiteral("2026-04-01"))
                && click(w, QStringLiteral("按钮_发货清单查询_查询")))
                find<QListWidget>(w, QStringLiteral("列表框_发货清单查询_结果"))->setCurrentRow(0);
            return w;
        };
        // Only the current row changes, as on 维修保养, so the page's row-change handling does the
        // failing read.
        c.readOther = [](QWidget *w) { find<QListWidget>(w, QStringLiteral("列表框_发货清单查询_结果"))->setCurrentRow(1); };
        c.emptied = {QStringLiteral("编辑框_发货清单查询_发货清单号"), QStringLiteral("编辑框_发货清单查询_司机姓名"),
                     QStringLiteral("编辑框_发货清单查询_车牌号")};
    } else if (page == QStringLiteral("发货清单录入: today's goods")) {
        c.file = QStringLiteral("main.mdb");
        // A single row is enough here. The first press lists it, and the second press of the same
        // button is the read that fails.
        c.seed = [] {
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 出库临时表 (业务单号, 货物名称, 件数, 截留件数, 重量, 体积) values "
                                      "('YW0000001', '电视机', 5, 0, 30, 2)"));
        };
        c.show = [] {
            QWidget *w = operationstest::openPageThroughMenu(QStringLiteral("菜单_受理_发货清单录入"));
            if (w)
                click(w, QStringLiteral("按钮_发货清单_获取当日出货清单"));
            return w;
        };
        // The same button is pressed again; the read it starts now meets the fault.
        c.readOther = [](QWidget *w) { click(w, QStringLiteral("按钮_发货清单_获取当日出货清单")); };
        // The form here is a table, not boxes. Cell (4, 2) held 电视机 after the first press and must
        // be empty after the failed one.
        c.after = [](QWidget *w) {
            // No goods listed rather than those read before.
            QCOMPARE(find<platform::TableControl>(w, QStringLiteral("表格_发货清单录入"))->cellText(4, 2), QString());
        };
    }
    return c;
}

// Each label must match a branch in readCase exactly. Every page runs once with a disk read error.
const QStringList kPages = {
    QStringLiteral("外地入埠: list row"),     QStringLiteral("车辆管理: lookup"),
    QStringLiteral("司机管理: lookup"),       QStringLiteral("车辆调度: lookup"),
    QStringLiteral("维修保养: list row"),     QStringLiteral("加油: list row"),
    QStringLiteral("签收录入: lookup"),       QStringLiteral("客户信息: lookup"),
    QStringLiteral("外部合作公司: lookup"),   QStringLiteral("代理机构: lookup"),
    QStringLiteral("客户投诉: lookup"),       QStringLiteral("检货查询: lookup"),
    QStringLiteral("业务单录入: consignor lookup"), QStringLiteral("客户信息查询: lookup"),
    QStringLiteral("业务状态: lookup"),       QStringLiteral("业务单查询: double-click"),
    QStringLiteral("发货清单查询: list row"),   QStringLiteral("发货清单录入: today's goods"),
};

// The pages whose read also meets another program holding the file.
const QStringList kLockedPages = {QStringLiteral("外地入埠: list row"), QStringLiteral("签收录入: lookup")};

} // namespace

// Checks, page by page, that a failed read of a second record leaves nothing of the first record
// to be seen or stored.
class TestFailedReads : public QObject {
    Q_OBJECT
private slots:
    // Closes every window and frees the program state after each row, so the next row starts from
    // a new login and an empty state.
    void cleanup();
    void failedReadLeavesNoRecordInTheForm_data();
    void failedReadLeavesNoRecordInTheForm();
};

void TestFailedReads::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

// Gives 18 read-error rows, 2 held-file rows and 1 held-file row with real boxes: 21 in all.
void TestFailedReads::failedReadLeavesNoRecordInTheForm_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("realBoxes");
    for (const QString &page : kPages)
        QTest::addRow("%s, read error", qPrintable(page)) << page << false << false;
    for (const QString &page : kLockedPages)
        QTest::addRow("%s, file held beyond the wait", qPrintable(page)) << page << true << false;
    // The message as the real dialog service shows it, over the page whose
    // list row was chosen.
    QTest::addRow("%s, file held beyond the wait, real boxes", qPrintable(kLockedPages.first()))
        << kLockedPages.first() << true << true;
}

// Shows the first record, makes the other read fail, checks the one message and the emptied form,
// then presses the page's write and counts the marker rows.
void TestFailedReads::failedReadLeavesNoRecordInTheForm()
{
    QFETCH(QString, page);
    QFETCH(bool, locked);
    QFETCH(bool, realBoxes);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    FaultyFiles faults;
    const ReadCase c = readCase(page);
    // Fails on a case with no seed as well as on a seed whose insert failed.
    QVERIFY(c.seed && c.seed());
    QWidget *w = c.show();
    QVERIFY(w);
    // The first record is shown.
    for (const QString &box : c.emptied)
        QVERIFY2(!text(w, box).isEmpty(), qPrintable(box));
    // The 发货清单录入 case has no emptied boxes, so its first record is checked in the table cell
    // instead.
    if (page.startsWith(QStringLiteral("发货清单录入")))
        QCOMPARE(find<platform::TableControl>(w, QStringLiteral("表格_发货清单录入"))->cellText(4, 2), QStringLiteral("电视机"));
    std::unique_ptr<RealMessageBoxes> boxes;
    if (realBoxes)
        boxes = std::make_unique<RealMessageBoxes>();
    // The real boxes and the scripted dialogs keep separate lists; shown reads the one this row
    // uses.
    auto shown = [&] { return realBoxes ? boxes->texts() : fx.dialogs().messages(); };
    // Messages shown while the first record was being shown are set aside, so only those from the
    // failing read are counted.
    const int before = int(shown().size());

    // Read-error rows pass an empty path. Locked rows pass the file's path and kBeyondTheWait,
    // which is 800 ms past the connection's busy timeout, so the read stops waiting and fails
    // instead of getting through.
    QVERIFY(faults.whileReadsFail(locked ? fx.dataPath(c.file) : QString(), kBeyondTheWait,
                                  [&] { c.readOther(w); }));
    // Said once, with the cause.
    const QStringList said = shown().mid(before);
    // Exactly one new message: none would leave the user without a reason, and two would mean the
    // cause was reported twice.
    QVERIFY2(said.size() == 1, qPrintable(said.join(QStringLiteral(" | "))));
    // The cause text differs by fault: the held-file text for locked rows, the read-write error
    // text for the others.
    QVERIFY2(said.first().contains(locked ? QStringLiteral("正在使用该数据库") : QStringLiteral("读写数据库文件时出错")),
             qPrintable(said.first()));
    // Nothing of the first record stays in the form.
    for (const QString &box : c.emptied)
        QCOMPARE(text(w, box), QString());
    // after is optional; cases without it have nothing more to check.
    if (c.after)
        c.after(w);
    if (realBoxes) {
        QVERIFY(boxes->allTookInput());
        QVERIFY(boxes->noneOverSelfClosing());
    }
    // A QCOMPARE inside the after lambda returns only from the lambda, so currentTestFailed is
    // what stops the test here. Pages that only show records have no write to check.
    if (QTest::currentTestFailed() || !c.write)
        return;

    // The next write stores nothing of the first record anywhere else.
    QCOMPARE(rowsWhere(c.file, c.table, c.marker), 1);
    c.write(w);
    // Still 1 after the write: the write stored none of the first record's values into another
    // row.
    QCOMPARE(rowsWhere(c.file, c.table, c.marker), 1);
}

// Generates main(), which runs the cleanup slot after each data row.
QTEST_MAIN(TestFailedReads)
#include "tst_failedreads.moc"
