// Another desk in the middle of its own save: it holds a file for writing
// (begin immediate, as every copy of the program does while it saves) for a
// while. The pages' saves wait for it and store whole, the order and its
// customer's count go together or not at all, and one click waits at most
// one lock wait in all before its page says, in Chinese, that another desk
// or program is using the file.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/administration/settingswindow.h"
#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/departmentwindows/inspectionwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/orders/inspectionentrypage.h"
#include "operations/orders/orderentrypage.h"
#include "platform/lockwait.h"
#include "platform/recordset.h"
#include "databaselock.h"
#include "dbrows.h"
#include "realdialogs.h"
#include "testsupport.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;

namespace {

// The longest a database connection waits for a lock, as the program's connections are set up; the
// tests hold files for more or less than this to pick waiting or failing.
constexpr int kWait = platform::DbConnection::kBusyTimeoutMilliseconds;

// The first column of the first row as a number, so it serves both count(*) queries and
// single-value reads such as a customer's 累计发货次数; -1 when the query gives no row, which no
// expected value in these tests matches.
qint64 count(const QString &file, const QString &sql)
{
    const QList<QVariantList> rows = queryValues(file, sql);
    return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

// One desk's save: how its window is opened and filled, its button, the file
// another desk holds, the rows that tell it stored, and its messages.
struct DeskSave {
    QString name;
    QString file;
    QString storedCount;   // SQL counting what the save stores
    QString saved;         // the message of a stored save
    QString failed;        // the beginning of the message of a failed one
    std::function<QWidget *()> open;   // opens and fills the form; the widget holding the button
    QString button;
};

// With every counter stored at 0, the first order saved gets the number YW2600000 and the first
// stored count becomes 1, as orderAndCustomerCountGoTogether checks. The window has no parent;
// cleanup closes it through closeAllWindows.
MainWindow *mainWithCounters(const QString &role = QStringLiteral("管理员"),
                             const QString &rights = QString())
{
    startSession(role, rights, QStringLiteral("张三"));
    setStoredCounters({QStringLiteral("YW2600000"), QStringLiteral("JH2600000"), QStringLiteral("FH2600000"),
                       QStringLiteral("DD2600000")},
                      {0, 0, 0, 0});
    loadSerialCounters();
    auto *main = new MainWindow;
    main->show();
    return main;
}

// Six desks over five files; 业务单录入 and 检货信息录入 both write main.mdb. Each open lambda starts its own
// session, so it must be called inside a test, after the ProgramFolderFixture exists and before
// another session is started.
QList<DeskSave> deskSaves()
{
    QList<DeskSave> saves;
    saves.append({QStringLiteral("业务单录入"), QStringLiteral("main.mdb"),
                  QStringLiteral("select count(*) from 业务单"), QStringLiteral("业务单保存成功!"),
                  QStringLiteral("保存失败!"),
                  [] {
                      MainWindow *main = mainWithCounters();
                      main->OpenOrderEntry();
                      QWidget *page = main->page<operations::OrderEntryPage>(MainWindow::Page业务单录入);
                      type(page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号"));
                      type(page, QStringLiteral("编辑框_受理_货物名称"), QStringLiteral("瓷器"));
                      return page;
                  },
                  QStringLiteral("按钮_受理_保存")});
    saves.append({QStringLiteral("检货信息录入"), QStringLiteral("main.mdb"),
                  QStringLiteral("select count(*) from 检货及仓库"), QStringLiteral("保存成功!"),
                  QStringLiteral("保存失败!"),
                  [] {
                      // The inspection page needs a 岗位操作员 with the 检货 right; prepareEntry is given
                      // the same name as the session's user.
                      startSession(QStringLiteral("岗位操作员"), QStringLiteral("检货"), QStringLiteral("李检"));
                      loadSerialCounters();
                      auto *window = operationstest::showOnPage<appshell::InspectionWindow>(1);
                      window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
                      type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("电子元件"));
                      type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("3"));
                      type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("12"));
                      type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("2"));
                      return static_cast<QWidget *>(window);
                  },
                  QStringLiteral("按钮_检货信息_保存")});
    saves.append({QStringLiteral("加油"), QStringLiteral("ddxx.mdb"), QStringLiteral("select count(*) from 加油记录"),
                  QStringLiteral("保存成功!"), QStringLiteral("保存失败!"),
                  [] {
                      MainWindow *main = mainWithCounters();
                      QWidget *w = operationstest::openThroughMenu(main, QStringLiteral("菜单_调度_加油管理"));
                      type(w, QStringLiteral("编辑框_加油_车牌号"), QStringLiteral("京E5"));
                      type(w, QStringLiteral("编辑框_加油_加油量"), QStringLiteral("40"));
                      return w;
                  },
                  QStringLiteral("按钮_加油_保存")});
    saves.append({QStringLiteral("外地入埠"), QStringLiteral("ywzhxx.mdb"),
                  QStringLiteral("select count(*) from 外地入埠货物"), QStringLiteral("保存成功!"),
                  QStringLiteral("保存失败!"),
                  [] {
                      MainWindow *main = operationstest::showMainWindow(QStringLiteral("岗位操作员"),
                                                                        QStringLiteral("仓库"));
                      QWidget *w = operationstest::openThroughMenu(main, QStringLiteral("菜单_仓库_外地入埠货物管理"));
                      type(w, QStringLiteral("编辑框_外地入埠_品名"), QStringLiteral("茶叶"));
                      type(w, QStringLiteral("编辑框_外地入埠_始发地"), QStringLiteral("杭州"));
                      type(w, QStringLiteral("编辑框_外地入埠_件数"), QStringLiteral("3"));
                      type(w, QStringLiteral("编辑框_外地入埠_提货人姓名"), QStringLiteral("王五"));
                      return w;
                  },
                  QStringLiteral("按钮_外地入埠_保存")});
    saves.append({QStringLiteral("办公用品采购"), QStringLiteral("rzhq.mdb"),
                  QStringLiteral("select count(*) from 办公用品采购"), QStringLiteral("保存成功!"),
                  QStringLiteral("保存失败!"),
                  [] {
                      MainWindow *main = operationstest::showMainWindow(QStringLiteral("管理员"));
                      main->OpenExpenses();
                      type(main, QStringLiteral("编辑框_办公用品采购_物品名称"), QStringLiteral("打印纸"));
                      type(main, QStringLiteral("编辑框_办公用品采购_数量"), QStringLiteral("12"));
                      return static_cast<QWidget *>(main);
                  },
                  QStringLiteral("按钮_办公用品采购_保存")});
    saves.append({QStringLiteral("给总经理写信"), QStringLiteral("jlxx.mdb"),
                  QStringLiteral("select count(*) from 发信记录"), QStringLiteral("信件已发出!请关注总经理回信."),
                  QStringLiteral("信件发送失败!"),
                  [] {
                      MainWindow *main = operationstest::showMainWindow(QStringLiteral("岗位操作员"));
                      QWidget *w = operationstest::openThroughMenu(main, QStringLiteral("菜单_信箱_总经理信箱"));
                      type(w, QStringLiteral("编辑框_发信_信件标题"), QStringLiteral("仓库扩建"));
                      auto *kind = find<QComboBox>(w, QStringLiteral("组合框_写信_信件类别"));
                      // The first category is chosen only when the combo box has one, so an empty
                      // list leaves the box as it is instead of failing here.
                      if (kind && kind->count() > 0)
                          choose(w, QStringLiteral("组合框_写信_信件类别"), kind->itemText(0));
                      type(w, QStringLiteral("编辑框_写信_信件内容"), QStringLiteral("建议扩建二号仓库."));
                      return w;
                  },
                  QStringLiteral("按钮_写信_发送信件")});
    return saves;
}

// Searches by exact name. An unknown name gives an empty DeskSave whose open is an empty
// std::function, and calling that throws std::bad_function_call, so every name the tests use must
// be one of deskSaves' names.
DeskSave deskSave(const QString &name)
{
    for (const DeskSave &save : deskSaves()) {
        if (save.name == name)
            return save;
    }
    return {};
}

// What a click showed: the messages (scripted or in real message boxes)
// and how long the click took.
struct Click {
    QStringList messages;
    // Stays 0 when the lock could not be taken and nothing was clicked.
    qint64 ms = 0;
};

// The messages a test sees: the scripted ones, or those of the real message
// boxes from the moment they took over.
class Messages {
public:
    // Holds a reference to the fixture, so a Messages must not outlive it.
    Messages(ProgramFolderFixture &fx, bool realBoxes) : m_fx(fx)
    {
        if (realBoxes)
            m_boxes = std::make_unique<RealMessageBoxes>();
    }
    // With real boxes the fixture's scripted list is never read, and without them the boxes' texts
    // are never read.
    QStringList all() const { return m_boxes ? m_boxes->texts() : m_fx.dialogs().messages(); }
    // The messages since the last call.
    QStringList fresh()
    {
        // Example: with 3 messages shown and m_seen at 1, the last 2 are returned and m_seen
        // becomes 3, so the next call returns only later ones. If the underlying list is cleared,
        // mid past its end gives an empty list until it grows past m_seen again.
        const QStringList shown = all();
        const QStringList since = shown.mid(m_seen);
        m_seen = int(shown.size());
        return since;
    }

private:
    ProgramFolderFixture &m_fx;
    std::unique_ptr<RealMessageBoxes> m_boxes;
    int m_seen = 0;
};

Click clickWhileHeld(Messages &messages, QWidget *w, const QString &button, const QString &path, int heldMs)
{
    Click seen;
    // Discards what opening and filling the form said, so seen.messages holds only what the click
    // itself said.
    messages.fresh();
    {
        // The inner scope releases the lock as soon as the click returns, before the messages are
        // read and before the caller checks the databases.
        BriefLock lock(path, heldMs, LockKind::Writer);
        // An empty Click makes the caller's message checks fail, which is how a lock that could
        // not be taken shows up.
        if (!lock.isHeld())
            return seen;
        // Only the click is timed, not the taking of the lock, so ms can be set against heldMs and
        // kWait.
        QElapsedTimer clock;
        clock.start();
        click(w, button);
        seen.ms = clock.elapsed();
    }
    seen.messages = messages.fresh();
    return seen;
}

} // namespace

class TestAnotherDesk : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function and every data row, so each run starts with
    // no windows and no program state.
    void cleanup();
    void savesWaitForAnotherDesk_data();
    void savesWaitForAnotherDesk();
    void saveBeyondTheWaitSaysWhy_data();
    void saveBeyondTheWaitSaysWhy();
    void orderAndCustomerCountGoTogether_data();
    void orderAndCustomerCountGoTogether();
    void operatorRenameTakesItsMail();
    void oneWaitPerClick_data();
    void oneWaitPerClick();
};

void TestAnotherDesk::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestAnotherDesk::savesWaitForAnotherDesk_data()
{
    QTest::addColumn<QString>("desk");
    // One row per desk, named by the desk, so a new entry in deskSaves is covered here without
    // further changes.
    for (const DeskSave &save : deskSaves())
        QTest::newRow(qPrintable(save.name)) << save.name;
}

// Another desk saves into the same file for 1.5 s: the save waits for it
// and stores, and says so once.
void TestAnotherDesk::savesWaitForAnotherDesk()
{
    QFETCH(QString, desk);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const DeskSave save = deskSave(desk);
    QPointer<QWidget> w = save.open();
    QVERIFY(w);
    // The form must open without any message, or a leftover one would mix with what the click
    // says.
    QVERIFY(fx.dialogs().messages().isEmpty());
    // 1.5 s, which the data rows of orderAndCustomerCountGoTogether treat as within the wait.
    constexpr int kHeld = 1500;
    Messages messages(fx, false);
    const Click seen = clickWhileHeld(messages, w, save.button, fx.dataPath(save.file), kHeld);
    QCOMPARE(seen.messages, QStringList{save.saved});
    // The click returns only once the other desk lets go: with kHeld at 1500 it must take at least
    // 1300 ms, the 200 ms covering timer and scheduling slack.
    QVERIFY2(seen.ms >= kHeld - 200, qPrintable(QString::number(seen.ms)));
    // Exactly 1: the save went through once, not twice and not in part.
    QCOMPARE(count(save.file, save.storedCount), 1);
}

void TestAnotherDesk::saveBeyondTheWaitSaysWhy_data()
{
    QTest::addColumn<QString>("desk");
    QTest::addColumn<bool>("realBoxes");
    // Two rows use the real message boxes, so the lock cause is checked in the text those boxes
    // show as well as in the scripted messages.
    QTest::newRow("业务单录入, real message boxes") << QStringLiteral("业务单录入") << true;
    QTest::newRow("检货信息录入") << QStringLiteral("检货信息录入") << false;
    QTest::newRow("加油, real message boxes") << QStringLiteral("加油") << true;
    QTest::newRow("给总经理写信") << QStringLiteral("给总经理写信") << false;
}

// Another desk holds the file longer than a save waits: the save fails
// after one wait with the page's own message and the cause beside it,
// stores nothing, and the form keeps what was typed.
void TestAnotherDesk::saveBeyondTheWaitSaysWhy()
{
    QFETCH(QString, desk);
    QFETCH(bool, realBoxes);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const DeskSave save = deskSave(desk);
    QPointer<QWidget> w = save.open();
    QVERIFY(w);
    Messages messages(fx, realBoxes);
    // Held 2.5 s beyond the wait, so the save's wait runs out while the file is still held.
    const Click seen = clickWhileHeld(messages, w, save.button, fx.dataPath(save.file), kWait + 2500);
    QCOMPARE(seen.messages.size(), 1);
    QVERIFY2(seen.messages.first().startsWith(save.failed), qPrintable(seen.messages.first()));
    // lockCauseText is the Chinese cause from platform/lockwait.h; it must follow the page's own
    // failure message in the same box, not in a second one.
    QVERIFY2(seen.messages.first().contains(platform::lockCauseText()), qPrintable(seen.messages.first()));
    // The bound leaves room for one wait plus slack: an answer that came only after the lock was
    // released would show the save waited more than once.
    QVERIFY2(seen.ms < kWait + 3500, qPrintable(QString::number(seen.ms)));
    QCOMPARE(count(save.file, save.storedCount), 0);
    // The QPointer is null if the window was destroyed, so this checks that the failure left the
    // form open.
    QVERIFY(w);

    // Once the other desk is done, the same form is stored.
    QVERIFY(click(w, save.button));
    // clickWhileHeld has already released the lock, so this click saves at once; fresh returns
    // only its message.
    QCOMPARE(messages.fresh(), QStringList{save.saved});
    QCOMPARE(count(save.file, save.storedCount), 1);
}

void TestAnotherDesk::orderAndCustomerCountGoTogether_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("stored");
    QTest::newRow("customers' file, 1.5 s") << QStringLiteral("ywzhxx.mdb") << 1500 << true;
    // The same save with the customers' file held beyond the wait, and then with the orders' file,
    // shows that holding either file stops the whole save.
    QTest::newRow("customers' file, beyond the wait") << QStringLiteral("ywzhxx.mdb") << kWait + 2500 << false;
    QTest::newRow("orders' file, beyond the wait") << QStringLiteral("main.mdb") << kWait + 2500 << false;
}

// The order, its status row, the inspection it took and its customer's
// count are one transaction over main.mdb and ywzhxx.mdb: while another
// desk holds either file the save waits; when the wait runs out nothing of
// it is stored anywhere and the number is not used up.
void TestAnotherDesk::orderAndCustomerCountGoTogether()
{
    QFETCH(QString, held);
    QFETCH(int, heldMs);
    QFETCH(bool, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The customer starts at 3 shipments, so a stored order shows 4 and anything else shows it was
    // not counted.
    QVERIFY(execute(QStringLiteral("ywzhxx.mdb"),
                    QStringLiteral("insert into 客户信息 (单位名称, 联系人, 累计发货次数) values ('南京商贸', '赵六', 3)")));
    // The same inspection in both tables: 检货临时库 feeds the page's pending list and loses the row
    // when the order is stored, while the 检货及仓库 row gets the order number.
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("insert into 检货及仓库 (检货号, 检货时间, 货物名称, 实际件数) "
                                   "values ('JH2600001', '2026-03-05 08:30:00', '瓷器', 4)")));
    QVERIFY(execute(QStringLiteral("main.mdb"),
                    QStringLiteral("insert into 检货临时库 (检货号, 检货时间, 货物名称, 实际件数) "
                                   "values ('JH2600001', '2026-03-05 08:30:00', '瓷器', 4)")));
    MainWindow *main = mainWithCounters();
    main->OpenOrderEntry();
    QWidget *page = main->page<operations::OrderEntryPage>(MainWindow::Page业务单录入);
    QVERIFY(page);
    auto *pending = find<QTreeWidget>(page, QStringLiteral("超级列表框_受理_待处理的检货信息"));
    QVERIFY(pending && pending->topLevelItemCount() == 1);
    const QPoint at = pending->visualItemRect(pending->topLevelItem(0)).center();
    // A single click selects the row and the double click loads the inspection into the form; the
    // goods name in the next check shows it was taken over.
    QTest::mouseClick(pending->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(pending->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(text(page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
    // 南京商贸 is the seeded customer, so the save also has to update its row in ywzhxx.mdb.
    QVERIFY(type(page, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("南京商贸")));
    QVERIFY(type(page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));

    Messages messages(fx, false);
    const Click seen = clickWhileHeld(messages, page, QStringLiteral("按钮_受理_保存"), fx.dataPath(held), heldMs);
    // Named with a trailing underscore because main already names the window.
    const QString main_ = QStringLiteral("main.mdb");
    const QString customers = QStringLiteral("ywzhxx.mdb");
    if (stored) {
        QCOMPARE(seen.messages, QStringList{QStringLiteral("业务单保存成功!")});
        // With stored true the lock is held for 1.5 s, so the save waited at least 1300 ms.
        QVERIFY2(seen.ms >= heldMs - 200, qPrintable(QString::number(seen.ms)));
    } else {
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages.first().startsWith(QStringLiteral("保存失败!")), qPrintable(seen.messages.first()));
        QVERIFY2(seen.messages.first().contains(platform::lockCauseText()), qPrintable(seen.messages.first()));
    }
    // Every check below expects either all of the store or none of it: one order and one status
    // row under YW2600000, the temporary inspection gone, the inspection tied to the order, the
    // customer at 4 with a last shipping date, and the order counter moved from 0 to 1.
    QCOMPARE(count(main_, QStringLiteral("select count(*) from 业务单")), stored ? 1 : 0);
    QCOMPARE(count(main_, QStringLiteral("select count(*) from 业务状态 where 业务单号 = 'YW2600000'")), stored ? 1 : 0);
    QCOMPARE(count(main_, QStringLiteral("select count(*) from 检货临时库")), stored ? 0 : 1);
    QCOMPARE(count(main_, QStringLiteral("select count(*) from 检货及仓库 where 业务单号 = 'YW2600000'")), stored ? 1 : 0);
    QCOMPARE(count(customers, QStringLiteral("select 累计发货次数 from 客户信息")), stored ? 4 : 3);
    QCOMPARE(count(customers, QStringLiteral("select count(*) from 客户信息 where 最后发货日期 is not null")),
             stored ? 1 : 0);
    // The first stored counter stays 0 on failure, so the next attempt gets YW2600000 again.
    QCOMPARE(storedCounters().counts.value(0), stored ? 1 : 0);
    if (!stored) {
        // The form still holds the order and its inspection: it is stored
        // whole once the other desk is done.
        QCOMPARE(text(page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
        // The scripted list is cleared so the comparison below sees only the message of this
        // click.
        fx.dialogs().clear();
        QVERIFY(click(page, QStringLiteral("按钮_受理_保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
        QCOMPARE(count(main_, QStringLiteral("select count(*) from 检货临时库")), 0);
        QCOMPARE(count(customers, QStringLiteral("select 累计发货次数 from 客户信息")), 4);
    }
}

// An operator's new name takes the letters and replies of the old one in
// the same transaction: while another desk holds jlxx.mdb beyond the wait,
// neither the account nor its mail changes.
void TestAnotherDesk::operatorRenameTakesItsMail()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The operator and the letter's sender have the same name, which the rename has to change in
    // system.mdb and jlxx.mdb together.
    QVERIFY(addOperator(QStringLiteral("wang"), QStringLiteral("secret-1"), QStringLiteral("王五"),
                        QStringLiteral("岗位操作员")));
    QVERIFY(execute(QStringLiteral("jlxx.mdb"),
                    QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件标题) values ('王五', '总经理', '建议')")));
    appshell::SettingsWindow window;
    window.show();
    QWidget *w = &window;
    TS_FIND(QTreeWidget, list, w, "超级列表框_操作员_帐号列表");
    // Index 1 picks the second account in the list. The first click of 按钮_操作员_修改 and the typing
    // only prepare the change; the click inside clickWhileHeld stores it.
    auto edit = [&] {
        list->setCurrentItem(list->topLevelItem(1));
        return click(w, QStringLiteral("按钮_操作员_修改"))
            && type(w, QStringLiteral("编辑框_操作员_姓名"), QStringLiteral("王小五"));
    };
    QVERIFY(edit());

    // First held beyond the wait, then with a zero hold; the second pass reuses the same window,
    // so it also checks that the failed pass left the page usable.
    for (const bool held : {true, false}) {
        Messages messages(fx, false);
        const Click seen = clickWhileHeld(messages, w, QStringLiteral("按钮_操作员_修改"),
                                          fx.dataPath(QStringLiteral("jlxx.mdb")), held ? kWait + 2500 : 0);
        // group_concat joins the 姓名 of every row with the account wang, so a second row left by a
        // half-done rename would show as two names and fail the comparison.
        const QString names = queryValues(QStringLiteral("system.mdb"),
                                          QStringLiteral("select group_concat(姓名) from 操作员 where 登陆帐号 = 'wang'"))
                                  .value(0).value(0).toString();
        // Reads the first 发信记录 row, the only letter seeded.
        const QString sender = queryValues(QStringLiteral("jlxx.mdb"), QStringLiteral("select 发信人 from 发信记录"))
                                   .value(0).value(0).toString();
        if (held) {
            QCOMPARE(seen.messages.size(), 1);
            QVERIFY2(seen.messages.first().startsWith(QStringLiteral("数据修改失败!")), qPrintable(seen.messages.first()));
            QVERIFY2(seen.messages.first().contains(platform::lockCauseText()), qPrintable(seen.messages.first()));
            QCOMPARE(names, QStringLiteral("王五"));
            QCOMPARE(sender, QStringLiteral("王五"));
            // Edit again: the page left its change.
            QVERIFY(edit());
        } else {
            QCOMPARE(seen.messages, QStringList{QStringLiteral("数据修改成功!")});
            QCOMPARE(names, QStringLiteral("王小五"));
            QCOMPARE(sender, QStringLiteral("王小五"));
        }
    }
}

void TestAnotherDesk::oneWaitPerClick_data()
{
    QTest::addColumn<QString>("action");
    // The lock kind travels as an int and is turned back into LockKind when the lock is taken.
    QTest::addColumn<int>("lockKind");
    QTest::addColumn<QString>("message");
    QTest::newRow("车辆管理 修改, writer's lock") << QStringLiteral("vehicle") << int(LockKind::Writer)
                                                 << QStringLiteral("修改失败!");
    // The query and the backup only read the file, so they are checked with the file held
    // exclusively, the lock that also keeps readers out in SQLite.
    QTest::newRow("车辆管理 查询, exclusive lock") << QStringLiteral("vehicle query") << int(LockKind::Exclusive)
                                                  << QStringLiteral("数据库连接失败!");
    QTest::newRow("数据库备份, exclusive lock") << QStringLiteral("backup") << int(LockKind::Exclusive)
                                               << QStringLiteral("数据库备份失败!");
}

// A file held beyond the wait is answered after one wait, not one wait per
// step of the action, and the page's message says why in Chinese.
void TestAnotherDesk::oneWaitPerClick()
{
    QFETCH(QString, action);
    QFETCH(int, lockKind);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The vehicle starts at 5 km, which the end of the test checks is unchanged after the failed
    // change.
    QVERIFY(execute(QStringLiteral("ddxx.mdb"),
                    QStringLiteral("insert into 车辆信息 (车牌号, 车型, 行驶公里数) values ('浙C70001', '厢式货车', 5)")));
    MainWindow *main = mainWithCounters();
    QWidget *w = nullptr;
    QString button;
    QString file = QStringLiteral("ddxx.mdb");
    // Owned here, so the settings window is destroyed when the test function returns.
    std::unique_ptr<appshell::SettingsWindow> settings;
    if (action == QLatin1String("backup")) {
        settings = std::make_unique<appshell::SettingsWindow>();
        settings->show();
        w = settings.get();
        QVERIFY(setChecked(w, QStringLiteral("选择框_数据库备份_主数据库"), true));
        button = QStringLiteral("按钮_数据库备份_备份");
        file = QStringLiteral("main.mdb");
    } else {
        w = operationstest::openThroughMenu(main, QStringLiteral("菜单_调度_车辆管理"));
        QVERIFY(w);
        QVERIFY(setChecked(w, QStringLiteral("单选框_车辆管理_车牌号"), true));
        QVERIFY(type(w, QStringLiteral("编辑框_车辆管理_按车牌号"), QStringLiteral("浙C70001")));
        button = QStringLiteral("按钮_车辆管理_查询");
        // For 修改 the record is first looked up with no lock held and the mileage changed to 80, so
        // the locked click below has a change to store.
        if (action == QLatin1String("vehicle")) {
            QVERIFY(click(w, button));
            QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车型")), QStringLiteral("厢式货车"));
            QVERIFY(type(w, QStringLiteral("编辑框_车辆管理_行驶公里数"), QStringLiteral("80")));
        }
    }
    QVERIFY(w);
    // Drops what opening and the first lookup said, so seen.messages holds only the locked click's
    // messages.
    fx.dialogs().clear();
    Click seen;
    {
        // Held for three waits, so an action that waited once per step would still be blocked and
        // would break the time bound below.
        BriefLock lock(fx.dataPath(file), kWait * 3, LockKind(lockKind));
        QVERIFY(lock.isHeld());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(click(w, button));
        seen.ms = clock.elapsed();
        seen.messages = fx.dialogs().messages();
        // The answer came while the file is still held.
        QVERIFY2(seen.ms < kWait + 3500, qPrintable(QString::number(seen.ms)));
    }
    QVERIFY2(!seen.messages.isEmpty(), "nothing was said");
    // The last message is checked, since the action may have said other things before its failure
    // message.
    QVERIFY2(seen.messages.last().startsWith(message), qPrintable(seen.messages.join(QLatin1Char('|'))));
    QVERIFY2(seen.messages.last().contains(platform::lockCauseText()), qPrintable(seen.messages.last()));
    // The mileage is read after the lock is released; still 5 means the 80 typed was not stored.
    if (action == QLatin1String("vehicle"))
        QCOMPARE(count(file, QStringLiteral("select 行驶公里数 from 车辆信息")), 5);
}

// Creates the application object QtTest needs and runs every private slot, each _data slot feeding
// its test's rows.
QTEST_MAIN(TestAnotherDesk)
#include "tst_anotherdesk.moc"
