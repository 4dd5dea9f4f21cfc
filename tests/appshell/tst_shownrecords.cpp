// Writes into a record found earlier, page by page: every page that changes
// (or deletes, or marks) a record it showed writes into that record only
// while it is still the one shown. Another desk deletes the record, deletes
// it and gives its place to another record, or changes it, between the
// showing and the write: nothing is stored, the page says so with the one
// message of the shared check, and it is not left changing a record that is
// not there. Also the shared check itself (ShownRecord, writeShownRecord).
#include "appshelltest.h"
#include "../backoffice/backofficetestsupport.h"
#include "../operations/operationstest.h"
#include "appshell/administration/settingswindow.h"
#include "appshell/dbaccess.h"
#include "appshell/departmentwindows/customerrecordswindow.h"
#include "appshell/departmentwindows/mailboxwindow.h"
#include "backoffice/pay/fixedpaypanel.h"
#include "backoffice/pay/salarypage.h"
#include "backoffice/personnel/personnelpage.h"
#include "platform/advancedgrid.h"
#include "platform/convert.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QFrame>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

// A page that writes into a record it showed.
struct PageCase {
    // Data file the case works in, passed as it stands to sql, rowidWhere, columnsOf and readRows.
    QString file;
    // Table of the shown record: applyFault acts on it, and snapshot reads it before the tables in
    // alsoKept.
    QString table;
    // rowidWhere must find exactly one row for it, or applyFault returns false and the test row
    // fails before the write.
    QString key;              // "column = 'value'": finds the shown record
    // For "replaced", applyFault copies every column of the row this selects and inserts the copy
    // under the shown record's rowid.
    QString other;            // the same for another record of the table
    // Spliced as it stands after "set" in the update that applyFault runs for "changed".
    QString change;           // "column = value": what another desk changes
    // Read by snapshot after the main table and compared before and after the write, so a stray
    // write into these also fails the test.
    QStringList alsoKept;     // further tables the write must leave as they are
    // Fills the fresh data files before the page opens; the test fails when this is unset or
    // returns false.
    std::function<bool()> seed;
    // Opens the page and shows the record; the widget the page lies on.
    std::function<QWidget *()> show;
    // The write (or the showing that leads to one) pressed by the user.
    std::function<void(QWidget *)> write;
    // What the page shows afterwards, by fault.
    std::function<void(QWidget *, const QString &fault)> after;
};

// Short wrapper so the cases below stay brief; the values go with the ? marks of the text, in
// order, as the calls here use them.
bool sql(const QString &file, const QString &text, const QVariantList &values = {})
{
    return executeSql(file, text, values);
}

// Returns the rowid only when exactly one row matches; none or several give 0, which applyFault
// takes as "no shown record".
qint64 rowidWhere(const QString &file, const QString &table, const QString &where)
{
    const QList<QVariantList> found =
        queryValues(file, QStringLiteral("select rowid from %1 where %2").arg(table, where));
    return found.size() == 1 ? found.first().value(0).toLongLong() : 0;
}

// The columns of a table in their order.
QStringList columnsOf(const QString &file, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : queryValues(file, QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
        names << row.value(0).toString();
    return names;
}

// Another desk acts on the shown record.
bool applyFault(const PageCase &c, const QString &fault)
{
    // Found again at fault time, after the page has shown it, so the fault hits the row the page
    // is holding.
    const qint64 shown = rowidWhere(c.file, c.table, c.key);
    if (shown <= 0)
        return false;
    // Only the columns in c.change are set and the rowid stays, so the record is still at its
    // position but no longer as the page read it.
    if (fault == QStringLiteral("changed"))
        return sql(c.file, QStringLiteral("update %1 set %2 where rowid = ?").arg(c.table, c.change), {shown});
    // Every fault other than "changed" starts with the delete; any name besides "deleted" then
    // goes on to the copy below.
    if (!sql(c.file, QStringLiteral("delete from %1 where rowid = ?").arg(c.table), {shown}))
        return false;
    if (fault == QStringLiteral("deleted"))
        return true;
    // Its place goes to another record (a copy of another row), as the next
    // record added takes a deleted last position.
    const QString columns = columnsOf(c.file, c.table).join(QStringLiteral(", "));
    // Example: in the warehouse case, J2's row is deleted and J1's columns are inserted under J2's
    // old rowid. A page that went by position alone would then find a second J1 there and write
    // into it.
    return sql(c.file,
               QStringLiteral("insert into %1 (rowid, %2) select ?, %2 from %1 where %3").arg(c.table, columns, c.other),
               {shown});
}

using Snapshot = QList<QList<QVariantMap>>;

// Every row of the case's tables, in a fixed table order, so two snapshots compare equal only if
// nothing was stored in between.
Snapshot snapshot(const PageCase &c)
{
    Snapshot s;
    // "#position" is passed through to readRows as it stands.
    for (const QString &table : QStringList{c.table} + c.alsoKept)
        s << readRows(c.file, table, RowValues::Stored, QStringLiteral("#position"));
    return s;
}

appshell::MainWindow *mainWindow(const QString &role = QStringLiteral("管理员"))
{
    // Each call shows a new main window with the counters, in the role given (管理员 by default).
    return operationstest::showMainWindowWithCounters(role);
}

QWidget *childThroughMenu(const QString &menu)
{
    // Opens a fresh main window, then the child window behind the menu item from it.
    return operationstest::openThroughMenu(mainWindow(), menu);
}

QVariantList letter(const QString &from, const QString &title)
{
    // Values in the column order of addLetter's insert; the body is 正文 plus the title, so no two
    // letters have the same body, and 是否新信件 is 1.
    return {from, QStringLiteral("总经理"), QStringLiteral("业务建议"), QStringLiteral("2026-03-01 09:05:00"),
            title, QStringLiteral("正文") + title, 1};
}

bool addLetter(const QString &from, const QString &title)
{
    // One incoming letter in jlxx.mdb; returns false if the insert fails.
    return sql(QStringLiteral("jlxx.mdb"),
               QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件类别, 发信时间, 信件标题, 信件内容, 是否新信件) "
                              "values (?, ?, ?, ?, ?, ?, ?)"),
               letter(from, title));
}

void selectTreeRow(QTreeWidget *list, int row)
{
    // Makes the top-level item at that index current; row 1 is the second item listed, which the
    // cases below treat as the key's record.
    list->setCurrentItem(list->topLevelItem(row));
}

QWidget *openMailbox()
{
    // The mailbox needs this login and its own main window, so it does not go through
    // mainWindow().
    backofficetest::login(QStringLiteral("管理员"), QStringLiteral("老板"));
    auto *main = new appshell::MainWindow;
    main->show();
    // Null when the menu cannot be triggered; the test then fails at QVERIFY(w).
    if (!triggerMenu(main, QStringLiteral("菜单_信箱_总经理信箱")))
        return nullptr;
    QWidget *w = main->openChildWindow();
    // The list is filled by the 查看来信 click, so the second letter is picked only after that click
    // succeeds.
    if (w && click(w, QStringLiteral("按钮_回信_查看来信")))
        selectTreeRow(find<QTreeWidget>(w, QStringLiteral("超级列表框_回信_来信列表")), 1);
    return w;
}

bool addInspection(const QString &number, const QString &order)
{
    // The inspection row is neither stored in nor out yet; the 业务状态 row marks its order as
    // accepted. Both inserts must succeed.
    return sql(QStringLiteral("main.mdb"),
               QStringLiteral("insert into 检货及仓库 (检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, 实际体积, "
                              "计抛否, 计抛重量, 业务单号, 已入库, 已出库) "
                              "values (?, '李四', '2026-03-05 09:05:00', '布匹', 4, 40, 3, '否', 0, ?, '否', '否')"),
               {number, order})
        && sql(QStringLiteral("main.mdb"), QStringLiteral("insert into 业务状态 (业务单号, 已受理) values (?, '是')"),
               {order});
}

// The warehouse page with J1 and J2 listed and the second row ticked.
QWidget *openWarehouse(bool entry)
{
    // entry picks the stock-in page, otherwise the stock-out page.
    QWidget *w = childThroughMenu(entry ? QStringLiteral("菜单_仓库_入库管理") : QStringLiteral("菜单_仓库_出库管理"));
    // The click lists the goods on offer; without it there is no row to tick, so the case returns
    // null.
    if (!w || !click(w, entry ? QStringLiteral("按钮_入库_查询未入库业务单") : QStringLiteral("按钮_出库_自动出库")))
        return nullptr;
    auto *grid = find<platform::AdvancedGrid>(w, entry ? QStringLiteral("高级表格_入库") : QStringLiteral("高级表格_出库"));
    grid->setCell(2, entry ? 7 : 6, 1, QStringLiteral("1"));
    return w;
}

PageCase warehouseCase(bool entry)
{
    PageCase c;
    c.file = QStringLiteral("main.mdb");
    c.table = QStringLiteral("检货及仓库");
    c.key = QStringLiteral("检货号 = 'J2'");
    c.other = QStringLiteral("检货号 = 'J1'");
    // Another desk has booked the goods meanwhile.
    c.change = entry ? QStringLiteral("已入库 = '是'") : QStringLiteral("已出库 = '是'");
    // Booking also touches these tables, so the blocked write must leave both as they were.
    c.alsoKept = {QStringLiteral("业务状态"), QStringLiteral("出库临时表")};
    // J2, the shown record, belongs to order Y2; J1 belongs to order Y1.
    c.seed = [] { return addInspection(QStringLiteral("J1"), QStringLiteral("Y1")) && addInspection(QStringLiteral("J2"), QStringLiteral("Y2")); };
    c.show = [entry] { return openWarehouse(entry); };
    c.write = [entry](QWidget *w) {
        click(w, entry ? QStringLiteral("按钮_入库_保存入库信息") : QStringLiteral("按钮_出库_保存出库信息"));
    };
    c.after = [entry](QWidget *w, const QString &fault) {
        // Listed anew: the goods booked elsewhere are no longer offered.
        auto *grid = find<platform::AdvancedGrid>(w, entry ? QStringLiteral("高级表格_入库") : QStringLiteral("高级表格_出库"));
        // After "changed" or "deleted" only J1 is still offered. "replaced" adds an unbooked copy
        // of J1 in J2's place, which is offered too, so the grid has one row more.
        QCOMPARE(grid->rowCount(), fault == QStringLiteral("replaced") ? 3 : 2);
        // The stock-in grid shows the inspection number in column 0; the stock-out grid shows the
        // goods name in column 1.
        QCOMPARE(grid->cellValue(1, entry ? 0 : 1).toString(), entry ? QStringLiteral("J1") : QStringLiteral("布匹"));
    };
    return c;
}

// An unknown page name leaves every field empty, so the test fails at the check on c.seed.
PageCase pageCase(const QString &page)
{
    PageCase c;
    if (page == QStringLiteral("车辆管理")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.table = QStringLiteral("车辆信息");
        c.key = QStringLiteral("车牌号 = '浙C7'");
        c.other = QStringLiteral("车牌号 = '浙C5'");
        c.change = QStringLiteral("备注 = '另一处改的'");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"), QStringLiteral("insert into 车辆信息 (车牌号, 备注) values ('浙C5', 'a'), ('浙C7', 'b')"));
        };
        c.show = [] {
            QWidget *w = childThroughMenu(QStringLiteral("菜单_调度_车辆管理"));
            // Searches by plate for 浙C7 only, so the form shows that one vehicle.
            if (w && setChecked(w, QStringLiteral("单选框_车辆管理_车牌号"), true)
                && type(w, QStringLiteral("编辑框_车辆管理_按车牌号"), QStringLiteral("浙C7")))
                click(w, QStringLiteral("按钮_车辆管理_查询"));
            return w;
        };
        c.write = [](QWidget *w) {
            type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("本页改的"));
            // After a query has shown a vehicle, the same button acts as the modify button (the
            // after check reads 修  改 there), so this click is the write.
            click(w, QStringLiteral("按钮_车辆管理_查询"));
        };
        c.after = [](QWidget *w, const QString &fault) {
            // Only "changed" leaves a vehicle at that place to show again; the form then shows the
            // other desk's remark.
            const bool shownAgain = fault == QStringLiteral("changed");
            QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), shownAgain ? QStringLiteral("修  改") : QStringLiteral("查  询"));
            QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_备注")), shownAgain ? QStringLiteral("另一处改的") : QString());
        };
    } else if (page == QStringLiteral("车辆调度")) {
        c.file = QStringLiteral("ddxx.mdb");
        c.table = QStringLiteral("调度记录");
        c.key = QStringLiteral("调度单号 = 'DD0000007'");
        c.other = QStringLiteral("调度单号 = 'DD0000005'");
        c.change = QStringLiteral("司机姓名 = '另一处'");
        c.seed = [] {
            return sql(QStringLiteral("ddxx.mdb"),
                       QStringLiteral("insert into 调度记录 (调度单号, 车牌号, 司机姓名) values "
                                      "('DD0000005', '浙C5', '老刘'), ('DD0000007', '浙C7', '老王')"));
        };
        c.show = [] {
            QWidget *w = childThroughMenu(QStringLiteral("菜单_调度_车辆调度记录"));
            // The button beside the number field loads dispatch DD0000007 into the form.
            if (w && type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000007")))
                click(w, QStringLiteral("按钮_车辆调度_调度单号"));
            return w;
        };
        c.write = [](QWidget *w) {
            // Only the phone is typed; the write must still be refused because the record shown is
            // gone or has changed.
            type(w, QStringLiteral("编辑框_车辆调度_司机电话"), QStringLiteral("13000000000"));
            click(w, QStringLiteral("按钮_车辆调度_保存"));
        };
        c.after = [](QWidget *w, const QString &fault) {
            const bool shownAgain = fault == QStringLiteral("changed");
            // Shown again, the button reads 保存修改; otherwise it goes back to 保  存 with an empty
            // driver field.
            QCOMPARE(text(w, QStringLiteral("按钮_车辆调度_保存")), shownAgain ? QStringLiteral("保存修改") : QStringLiteral("保  存"));
            QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_司机姓名")), shownAgain ? QStringLiteral("另一处") : QString());
        };
    } else if (page == QStringLiteral("外地入埠")) {
        c.file = QStringLiteral("ywzhxx.mdb");
        c.table = QStringLiteral("外地入埠货物");
        c.key = QStringLiteral("品名 = 'C'");
        c.other = QStringLiteral("品名 = 'A'");
        c.change = QStringLiteral("已提货 = '是'");
        c.seed = [] {
            // All three dates fall inside the March-to-May range typed by show, and none is picked
            // up, so all three are listed.
            return sql(QStringLiteral("ywzhxx.mdb"),
                       QStringLiteral("insert into 外地入埠货物 (品名, 到达日期, 件数, 已提货) values "
                                      "('A', '2026-04-01 10:00:00', 1, '否'), ('C', '2026-04-03 10:00:00', 2, '否'), "
                                      "('D', '2026-04-05 10:00:00', 3, '否')"));
        };
        c.show = [] {
            QWidget *w = operationstest::openThroughMenu(
                operationstest::showMainWindow(QStringLiteral("岗位操作员"), QStringLiteral("仓库")),
                QStringLiteral("菜单_仓库_外地入埠货物管理"));
            if (w && type(w, QStringLiteral("编辑框_外地入埠_从时间"), QStringLiteral("2026年3月1日"))
                && type(w, QStringLiteral("编辑框_外地入埠_到时间"), QStringLiteral("2026年5月1日"))
                && setChecked(w, QStringLiteral("选择框_外地入埠_未提货"), true)
                && click(w, QStringLiteral("按钮_外地入埠_查询"))) {
                auto *list = find<QTreeView>(w, QStringLiteral("超级列表框_外地入埠_查询列表"));
                // Row 1 is where this case expects consignment C, the key's record.
                list->setCurrentIndex(list->model()->index(1, 0));
            }
            return w;
        };
        c.write = [](QWidget *w) {
            // Ticking 已提货 and pressing the query button is the write on this page.
            setChecked(w, QStringLiteral("选择框_外地入埠_已提货"), true);
            click(w, QStringLiteral("按钮_外地入埠_查询"));
        };
        c.after = [](QWidget *w, const QString &fault) {
            // Listed anew; the form holds nothing of the consignment.
            auto *list = find<QTreeView>(w, QStringLiteral("超级列表框_外地入埠_查询列表"));
            // Example: "changed" marks C as picked up, so the 未提货 filter drops it and A and D
            // remain. "deleted" also leaves A and D. "replaced" puts a copy of A in C's place,
            // giving three rows.
            QCOMPARE(list->model()->rowCount(), fault == QStringLiteral("replaced") ? 3 : 2);
            QCOMPARE(text(w, QStringLiteral("编辑框_外地入埠_品名")), QString());
        };
    } else if (page.startsWith(QStringLiteral("职员信息"))) {
        // "职员信息 修改" changes the employee shown; "职员信息 列表行" only chooses the list row once the
        // fault is in place.
        const bool change = page.endsWith(QStringLiteral("修改"));
        c.file = QStringLiteral("rzhq.mdb");
        c.table = QStringLiteral("职员表");
        c.key = QStringLiteral("姓名 = '钱六'");
        c.other = QStringLiteral("姓名 = '赵三'");
        c.change = QStringLiteral("专业 = '另一处改的'");
        c.seed = [] {
            return sql(QStringLiteral("rzhq.mdb"),
                       QStringLiteral("insert into 职员表 (姓名, 性别, 所属部门) values ('赵三', '女', '财务部'), "
                                      "('钱六', '男', '业务部')"));
        };
        c.show = [change] {
            appshell::MainWindow *main = backofficetest::openMainWindow();
            auto *page = backofficetest::openMenuPage<backoffice::PersonnelPage>(
                main, QStringLiteral("菜单_后勤_职员信息"), appshell::MainWindow::Page职员信息);
            if (page && click(page, QStringLiteral("按钮_职员信息_开始查询")) && change)
                selectTreeRow(find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表")), 1);
            return page;
        };
        c.write = [change](QWidget *w) {
            if (change) {
                type(w, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("13000000000"));
                click(w, QStringLiteral("按钮_职员信息_开始查询"));
            } else {
                // The list row chosen only now: the form never shows
                // another employee in its place.
                selectTreeRow(find<QTreeWidget>(w, QStringLiteral("超级列表框_职员信息_职员查询列表")), 1);
            }
        };
        c.after = [](QWidget *w, const QString &fault) {
            // -1 means the program state holds no employee as shown after the refused write.
            QCOMPARE(appshell::state().ShownEmployeeRow, -1);
            QCOMPARE(text(w, QStringLiteral("编辑框_职员信息_姓名")), QString());
            QCOMPARE(text(w, QStringLiteral("编辑框_职员信息_所属部门")), QString());
            auto *list = find<QTreeWidget>(w, QStringLiteral("超级列表框_职员信息_职员查询列表"));
            // Only "deleted" leaves just 赵三; after "changed" or "replaced" the table still has two
            // employees.
            QCOMPARE(list->topLevelItemCount(), fault == QStringLiteral("deleted") ? 1 : 2);
        };
    } else if (page == QStringLiteral("工资固定信息")) {
        c.file = QStringLiteral("rzhq.mdb");
        c.table = QStringLiteral("工资固定信息");
        c.key = QStringLiteral("姓名 = '赵六'");
        c.other = QStringLiteral("姓名 = '别人'");
        c.change = QStringLiteral("部门 = '另一处'");
        c.seed = [] {
            return sql(QStringLiteral("rzhq.mdb"),
                       QStringLiteral("insert into 工资固定信息 (姓名, 部门, 奖金) values ('别人', '办公室', 1), "
                                      "('赵六', '仓储部', 2)"));
        };
        c.show = [] {
            appshell::MainWindow *main = backofficetest::openMainWindow();
            auto *page = backofficetest::openMenuPage<backoffice::SalaryPage>(
                main, QStringLiteral("菜单_后勤_工资表"), appshell::MainWindow::Page工资表);
            if (!page || !click(page, QStringLiteral("按钮_工资表_固定工资信息设置")))
                return static_cast<QWidget *>(nullptr);
            // The case works on the fixed-pay panel, not the whole salary page, so write and after
            // look for their controls in it.
            QWidget *frame = page->fixedPayPanel();
            if (type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")))
                click(frame, QStringLiteral("按钮_工资表_固定信息姓名"));
            return frame;
        };
        c.write = [](QWidget *w) {
            type(w, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("77"));
            click(w, QStringLiteral("按钮_工资表_固定信息修改"));
        };
        c.after = [](QWidget *w, const QString &fault) {
            // The row of the name shown anew, when there is one.
            const bool shownAgain = fault == QStringLiteral("changed");
            // The modify button shows only while a record is loaded, which after the write is so
            // only for "changed".
            QCOMPARE(find<QWidget>(w, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible(), shownAgain);
            QCOMPARE(text(w, QStringLiteral("编辑框_工资表_固定信息部门")), shownAgain ? QStringLiteral("另一处") : QString());
        };
    } else if (page.startsWith(QStringLiteral("操作员"))) {
        // "操作员 修改" edits the shown operator; "操作员 删除" deletes it.
        const bool change = page.endsWith(QStringLiteral("修改"));
        c.file = QStringLiteral("system.mdb");
        c.table = QStringLiteral("操作员");
        c.key = QStringLiteral("登陆帐号 = 'a1'");
        c.other = QStringLiteral("登陆帐号 = 'a2'");
        c.change = QStringLiteral("部门 = '另一处'");
        c.seed = [] {
            return appshelltest::addOperator(QStringLiteral("a1"), QStringLiteral("pw"), QStringLiteral("名a1"),
                                             QStringLiteral("岗位操作员"))
                && appshelltest::addOperator(QStringLiteral("a2"), QStringLiteral("pw"), QStringLiteral("名a2"),
                                             QStringLiteral("岗位操作员"));
        };
        c.show = [change] {
            appshelltest::startSession(QStringLiteral("管理员"));
            auto *window = new appshell::SettingsWindow;
            window->show();
            selectTreeRow(find<QTreeWidget>(window, QStringLiteral("超级列表框_操作员_帐号列表")), 1);
            if (change) {
                // The first click puts the form into editing; the second one, in write, saves.
                click(window, QStringLiteral("按钮_操作员_修改"));
                type(window, QStringLiteral("编辑框_操作员_所属部门"), QStringLiteral("本页改的"));
            }
            return window;
        };
        c.write = [change](QWidget *w) {
            if (!change)
                dynamic_cast<ScriptedDialogs &>(platform::dialogs()).answerNext(platform::Answer::Yes);
            click(w, change ? QStringLiteral("按钮_操作员_修改") : QStringLiteral("按钮_操作员_删除"));
        };
        c.after = [](QWidget *w, const QString &) {
            // The button is back to 修  改, not left in editing.
            QCOMPARE(text(w, QStringLiteral("按钮_操作员_修改")), QStringLiteral("修  改"));
            // The list is read anew: it has as many rows as the table has now.
            QCOMPARE(find<QTreeWidget>(w, QStringLiteral("超级列表框_操作员_帐号列表"))->topLevelItemCount(),
                     int(queryValues(QStringLiteral("system.mdb"), QStringLiteral("select * from 操作员")).size()));
        };
    } else if (page == QStringLiteral("签收录入")) {
        c.file = QStringLiteral("main.mdb");
        c.table = QStringLiteral("业务单");
        c.key = QStringLiteral("业务单号 = 'YW0000003'");
        c.other = QStringLiteral("业务单号 = 'YW0000004'");
        c.change = QStringLiteral("签收人 = '另一处签的'");
        c.seed = [] {
            // Both orders are dated two days before the platform's current time.
            const QString issued = platform::now().addDays(-2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return sql(QStringLiteral("main.mdb"),
                       QStringLiteral("insert into 业务单 (业务单号, 开票时间) values ('YW0000004', ?), ('YW0000003', ?)"),
                       {issued, issued});
        };
        c.show = [] {
            appshelltest::startSession(QStringLiteral("管理员"), QString(), QStringLiteral("录入员"));
            QWidget *w = operationstest::showOnPage<appshell::CustomerRecordsWindow>(1);
            if (type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000003")))
                click(w, QStringLiteral("按钮_签收信息录入_业务单号"));
            return w;
        };
        c.write = [](QWidget *w) {
            type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("李收货"));
            type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年3月31日"));
            // The settlement time is left blank on purpose; only the signer and the sign date are
            // given.
            type(w, QStringLiteral("编辑框_签收录入_结款时间"), QString());
            click(w, QStringLiteral("按钮_签收录入_保存"));
        };
        c.after = [](QWidget *w, const QString &fault) {
            // The order's sign-off as it is stored now.
            QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")),
                     fault == QStringLiteral("changed") ? QStringLiteral("另一处签的") : QString());
        };
    } else if (page == QStringLiteral("入库")) {
        c = warehouseCase(true);
    } else if (page == QStringLiteral("出库")) {
        c = warehouseCase(false);
    } else if (page.startsWith(QStringLiteral("信箱"))) {
        // "信箱 查看" opens the letter by double-click; "信箱 删除" deletes it.
        const bool open = page.endsWith(QStringLiteral("查看"));
        c.file = QStringLiteral("jlxx.mdb");
        c.table = QStringLiteral("发信记录");
        c.key = QStringLiteral("信件标题 = '二号'");
        c.other = QStringLiteral("信件标题 = '一号'");
        // Renaming the title changes a column the page reads, so the letter no longer matches what
        // was listed.
        c.change = QStringLiteral("信件标题 = '另一封'");
        c.seed = [] { return addLetter(QStringLiteral("张三"), QStringLiteral("一号")) && addLetter(QStringLiteral("王五"), QStringLiteral("二号")); };
        c.show = [] { return openMailbox(); };
        c.write = [open](QWidget *w) {
            if (open) {
                auto *list = find<QTreeWidget>(w, QStringLiteral("超级列表框_回信_来信列表"));
                // The signal is emitted directly, as a double-click on the second listed letter.
                emit list->itemDoubleClicked(list->topLevelItem(1), 0);
            } else {
                click(w, QStringLiteral("按钮_回信_删除来信"));
            }
        };
        c.after = [](QWidget *w, const QString &) {
            // No letter is shown in the place of the one listed.
            QVERIFY(!find<QFrame>(w, QStringLiteral("外形框_回信_来信内容"))->isVisible());
            QCOMPARE(text(w, QStringLiteral("编辑框_回信_来信内容")), QString());
            QVERIFY(isEnabled(w, QStringLiteral("按钮_回信_查看来信")));
        };
    }
    return c;
}

// Thirteen page names; pageWritesOnlyIntoTheShownRecord_data crosses each with three faults,
// giving 39 test rows. A name with a suffix chooses the variant that pageCase reads through
// endsWith.
const QStringList kPages = {QStringLiteral("车辆管理"),     QStringLiteral("车辆调度"),     QStringLiteral("外地入埠"),
                            QStringLiteral("职员信息 修改"), QStringLiteral("职员信息 列表行"), QStringLiteral("工资固定信息"),
                            QStringLiteral("操作员 修改"),  QStringLiteral("操作员 删除"),  QStringLiteral("签收录入"),
                            QStringLiteral("入库"),         QStringLiteral("出库"),         QStringLiteral("信箱 查看"),
                            QStringLiteral("信箱 删除")};

} // namespace

class TestShownRecords : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void findHoldsOnlyTheRecordRead_data();
    void findHoldsOnlyTheRecordRead();
    void writeGoesIntoTheShownRecordOnly();
    void pageWritesOnlyIntoTheShownRecord_data();
    void pageWritesOnlyIntoTheShownRecord();
};

void TestShownRecords::cleanup()
{
    // Runs after every test row: the windows are closed and the program state is freed, so no page
    // or shown record carries over.
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

void TestShownRecords::findHoldsOnlyTheRecordRead_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("found");
    // An empty fault leaves the table as it was read.
    QTest::newRow("untouched") << QString() << true;
    QTest::newRow("another record changed") << QStringLiteral("other changed") << true;
    QTest::newRow("a column not read changed") << QStringLiteral("unread changed") << true;
    // Each fault whose row expects false must make find report that the record is no longer as it
    // was read.
    QTest::newRow("deleted") << QStringLiteral("deleted") << false;
    QTest::newRow("deleted, its place taken by another") << QStringLiteral("replaced") << false;
    QTest::newRow("a column read changed") << QStringLiteral("changed") << false;
}

// ShownRecord::find: the record at the position, as it was read.
void TestShownRecords::findHoldsOnlyTheRecordRead()
{
    QFETCH(QString, fault);
    QFETCH(bool, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString file = QStringLiteral("ddxx.mdb");
    QVERIFY(sql(file, QStringLiteral("insert into 车辆信息 (车牌号, 备注, 车型) values ('浙C5', 'a', 'x'), ('浙C7', 'b', 'y')")));
    platform::DbConnection connection;
    platform::RecordSet rs;
    QVERIFY(connection.connect(fx.dataPath(file)));
    rs.bind(&connection);
    QVERIFY(rs.open(QStringLiteral("select * from 车辆信息 where 车牌号 = ?"), platform::OpenSql, {QStringLiteral("浙C7")}));
    // Only 车牌号 and 备注 are read, so a later change to 车型 still counts as the same record.
    const appshell::ShownRecord shown = appshell::ShownRecord::read(rs, {QStringLiteral("车牌号"), QStringLiteral("备注")});
    rs.close();
    QCOMPARE(shown.text(QStringLiteral("备注")), QStringLiteral("b"));
    if (fault == QStringLiteral("other changed"))
        QVERIFY(sql(file, QStringLiteral("update 车辆信息 set 备注 = 'z' where 车牌号 = '浙C5'")));
    else if (fault == QStringLiteral("unread changed"))
        QVERIFY(sql(file, QStringLiteral("update 车辆信息 set 车型 = 'z' where 车牌号 = '浙C7'")));
    else if (fault == QStringLiteral("changed"))
        QVERIFY(sql(file, QStringLiteral("update 车辆信息 set 备注 = 'z' where 车牌号 = '浙C7'")));
    else if (!fault.isEmpty()) {
        // The rowid of the record as read is deleted.
        QVERIFY(sql(file, QStringLiteral("delete from 车辆信息 where rowid = ?"), {shown.position()}));
        if (fault == QStringLiteral("replaced")) {
            // Example: 浙C7 was inserted last, so the freed rowid is the highest and the new row
            // takes it, as the next check confirms. Its remark is still 'b', yet find must fail
            // because 车牌号 differs.
            QVERIFY(sql(file, QStringLiteral("insert into 车辆信息 (车牌号, 备注) values ('苏E12345', 'b')")));
            QCOMPARE(rowidWhere(file, QStringLiteral("车辆信息"), QStringLiteral("车牌号 = '苏E12345'")), shown.position());
        }
    }
    // Opened unfiltered, as a write opens the table.
    QVERIFY(rs.open(QStringLiteral("车辆信息"), platform::OpenTable));
    QCOMPARE(shown.find(rs), found);
    rs.close();
    connection.close();
}

// writeShownRecord writes inside its transaction into the record as shown;
// a record changed meanwhile is left alone and nothing is kept.
void TestShownRecords::writeGoesIntoTheShownRecordOnly()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString file = QStringLiteral("ddxx.mdb");
    QVERIFY(sql(file, QStringLiteral("insert into 车辆信息 (车牌号, 备注) values ('浙C5', 'a'), ('浙C7', 'b')")));
    const qint64 position = rowidWhere(file, QStringLiteral("车辆信息"), QStringLiteral("车牌号 = '浙C7'"));
    // Built directly with a position and one read column, as if only the plate had been shown.
    const appshell::ShownRecord shown(position, {{QStringLiteral("车牌号"), QStringLiteral("浙C7")}});
    platform::DbConnection connection;
    platform::RecordSet rs;
    auto write = [&](const QString &remark) {
        return appshell::writeShownRecord(connection, rs, file, QStringLiteral("车辆信息"), platform::OpenTable, shown,
                                          [&](platform::RecordSet &set) {
                                              set.write(QStringLiteral("备注"), remark);
                                              return set.update() ? appshell::WriteStep::Stored
                                                                  : appshell::WriteStep::Failed;
                                          });
    };
    const appshell::TransactionWrite first = write(QStringLiteral("改过"));
    QVERIFY(first.ok());
    // The result holds the record as stored: the same position, with the plate read before.
    QCOMPARE(first.stored.position(), position);
    QCOMPARE(first.stored.text(QStringLiteral("车牌号")), QStringLiteral("浙C7"));
    // writeShownRecord closes the connection it used after the write.
    QVERIFY(!connection.isConnected());

    // Another desk changes the plate at the same position, so the record no longer matches what
    // was shown.
    QVERIFY(sql(file, QStringLiteral("update 车辆信息 set 车牌号 = '浙C8' where rowid = ?"), {position}));
    const appshell::TransactionWrite second = write(QStringLiteral("不该写"));
    QCOMPARE(second.outcome, appshell::TransactionWrite::Changed);
    // The remark from the first write stays, and 不该写 is never stored.
    QCOMPARE(queryValues(file, QStringLiteral("select 车牌号, 备注 from 车辆信息 order by rowid")),
             (QList<QVariantList>{{QStringLiteral("浙C5"), QStringLiteral("a")}, {QStringLiteral("浙C8"), QStringLiteral("改过")}}));
    QVERIFY(!connection.isConnected());
}

void TestShownRecords::pageWritesOnlyIntoTheShownRecord_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fault");
    for (const QString &page : kPages) {
        for (const char *fault : {"deleted", "replaced", "changed"})
            QTest::addRow("%s: %s", qPrintable(page), fault) << page << QString::fromUtf8(fault);
    }
}

void TestShownRecords::pageWritesOnlyIntoTheShownRecord()
{
    QFETCH(QString, page);
    QFETCH(QString, fault);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const PageCase c = pageCase(page);
    // The seed runs in the fresh folder set up by the fixture.
    QVERIFY(c.seed && c.seed());
    QWidget *w = c.show();
    QVERIFY(w);
    // Showing the record must not raise any message; any that came are listed in the failure text.
    QVERIFY2(fx.dialogs().messages().isEmpty(), qPrintable(fx.dialogs().messages().join(QLatin1Char('|'))));
    // The fault comes after the showing, so the page still holds the record as it was before.
    QVERIFY(applyFault(c, fault));
    // Taken after the fault, so only what the page writes can make the later snapshot differ.
    const Snapshot before = snapshot(c);

    c.write(w);
    // A list row chosen is dealt with once the choosing click is done.
    QTRY_VERIFY(!fx.dialogs().messages().isEmpty());
    // The first message must be the shared check's own text, so every page reports this case in
    // the same words.
    QCOMPARE(fx.dialogs().messages().value(0), appshell::shownRecordChangedMessage());
    // Nothing at all was stored in the case's tables.
    QCOMPARE(snapshot(c), before);
    c.after(w, fault);
}

// Generates main(), which runs every slot of this class.
QTEST_MAIN(TestShownRecords)
#include "tst_shownrecords.moc"
