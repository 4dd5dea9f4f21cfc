// The dispatch page of the fleet window: the next dispatch number at every
// opening, the route composed from the pickup addresses, the save that
// stores the typed number, uses up one number only when the dispatch is
// stored and resets the form, its failures, the lookup by number and the
// save of a looked-up dispatch back into its own row.
#include "fleettestsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest>

#include "operations/fleet/dispatchpage.h"

using namespace testsupport;
using namespace fleettest;

namespace {

// The dispatch table in ddxx.mdb. Each save and lookup on the page reads or writes it, and the
// fleettest helpers rows(), insert() and makeWritesFail() take it by this name.
const QString kTable = QStringLiteral("调度记录");
// The objectName of the menu item that opens the fleet window on its dispatch page. That page is
// tab index 3, as toolbarButtonOpensTheSamePage and saveButtonShowsTheChangeMode check.
const QString kMenu = QStringLiteral("菜单_调度_车辆调度记录");

// A complete stored dispatch, written straight into the table to seed lookups and taken numbers.
// Only the number and the plate vary, so the tests tell seeded rows apart by their plates. The
// route follows the page's own rule: two addresses joined by & give both addresses, then 回公司,
// joined with ===>.
QVariantMap dispatchRow(const QString &number, const QString &plate)
{
    // The times are stored as ISO text. Lookup tests compare the form with
    // platform::dateTimeToText of the same moment rather than with this text, because the form
    // shows times in its own text form.
    return {{QStringLiteral("调度单号"), number},
            {QStringLiteral("车牌号"), plate},
            {QStringLiteral("提货时间"), QStringLiteral("2026-01-05 08:30:00")},
            {QStringLiteral("提货地址"), QStringLiteral("东站&西站")},
            {QStringLiteral("司机姓名"), QStringLiteral("老刘")},
            {QStringLiteral("司机电话"), QStringLiteral("13900000000")},
            {QStringLiteral("业务单号"), QStringLiteral("YW2600001&YW2600002")},
            {QStringLiteral("行车路线"), QStringLiteral("东站===>西站===>回公司")},
            {QStringLiteral("预计返回时间"), QStringLiteral("2026-01-05 12:00:00")},
            {QStringLiteral("实际返回时间"), QStringLiteral("2026-01-05 13:15:00")}};
}

// Types every field except the dispatch number, so the number box keeps whatever the opening or
// the last reset put there. The times are typed in the 年月日时分秒 form, which a save turns into ISO
// text; for example, 8时0分0秒 is stored as 08:00:00.
void fillForm(QWidget *w)
{
    type(w, QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("京C77"));
    type(w, QStringLiteral("编辑框_车辆调度_提货时间"), QStringLiteral("2026年2月3日8时0分0秒"));
    type(w, QStringLiteral("编辑框_车辆调度_提货地址"), QStringLiteral("仓库甲&仓库乙"));
    type(w, QStringLiteral("编辑框_车辆调度_司机姓名"), QStringLiteral("老刘"));
    type(w, QStringLiteral("编辑框_车辆调度_司机电话"), QStringLiteral("13900000000"));
    type(w, QStringLiteral("编辑框_车辆调度_业务单号"), QStringLiteral("YW2600001&YW2600002"));
    // The route is typed by hand and equals what dispatchRoute builds from the addresses typed two
    // lines above. The stored route is therefore the same whether or not the box was rebuilt on
    // focus.
    type(w, QStringLiteral("编辑框_车辆调度_行车路线"), QStringLiteral("仓库甲===>仓库乙===>回公司"));
    type(w, QStringLiteral("编辑框_车辆调度_预计返回时间"), QStringLiteral("2026年2月3日12时0分0秒"));
    type(w, QStringLiteral("编辑框_车辆调度_实际返回时间"), QStringLiteral("2026年2月3日13时30分0秒"));
}

// The text boxes that a reset after a save, or a failed lookup, leaves empty. The number box is
// not among them because the reset puts the next proposed number there. The time boxes are kept
// apart because the reset fills them with the current time.
const QStringList kCleared = {QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("编辑框_车辆调度_提货地址"),
                              QStringLiteral("编辑框_车辆调度_司机姓名"), QStringLiteral("编辑框_车辆调度_司机电话"),
                              QStringLiteral("编辑框_车辆调度_业务单号"), QStringLiteral("编辑框_车辆调度_行车路线")};
// The three time boxes. The dispatch opening and the reset after a save fill them with the current
// time, a lookup that finds nothing empties them, and the openings of the other fleet pages leave
// them empty.
const QStringList kTimes = {QStringLiteral("编辑框_车辆调度_提货时间"), QStringLiteral("编辑框_车辆调度_预计返回时间"),
                            QStringLiteral("编辑框_车辆调度_实际返回时间")};

} // namespace

// Each test builds its own program folder through ProgramFolderFixture and ends with cleanup(). No
// window, counter or database row therefore carries over from one test, or one data row, to the
// next.
class TestDispatch : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and after each of its data rows, also after one that left
    // early through FLEET_CHECK or a failed QVERIFY. Closing all windows and freeing the program
    // state here is what lets the next test log in afresh.
    void cleanup() { fleettest::cleanup(); }
    void openingProposesNumberAndTimes();
    void toolbarButtonOpensTheSamePage();
    void everyPageOpeningSetsTheNumber_data();
    void everyPageOpeningSetsTheNumber();
    void route_data();
    void route();
    void routeRebuiltOnEveryFocus();
    void saveStoresConsumesAndResets();
    void saveStoresTheTypedNumber();
    void saveFailureKeepsNumberAndTyping_data();
    void saveFailureKeepsNumberAndTyping();
    void saveStopsBeforeTheTable_data();
    void saveStopsBeforeTheTable();
    void saveWithoutNumber();
    void lookupShowsFirstOfTheNumber();
    void lookupUnknownNumber();
    void lookupWithoutNumber();
    void lookedUpDispatchSavedIntoItsRow();
    void lookedUpDispatchSaveFailureKeepsIt();
    void lookedUpNumberEditedBackIsTheSameDispatch_data();
    void lookedUpNumberEditedBackIsTheSameDispatch();
    void emptyCounterSaysWhy();
    void takenMeanwhile_data();
    void takenMeanwhile();
    void typedNumbersAndDates();
    void numberTypedWhileCountersUnreadable();
    void anotherNumberAfterLookupIsNew();
    void unreadableTimeStoresNothing();
    void saveButtonShowsTheChangeMode_data();
    void saveButtonShowsTheChangeMode();
};

// In a fresh folder the dispatch counter proposes DD2600000 and the opening uses none up. The page
// opens as its own window over a disabled main window, with all three times set to now.
void TestDispatch::openingProposesNumberAndTimes()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::MainWindow *main = nullptr;
    QWidget *w = openFleet(kMenu, &main);
    // checkOpenedPage fails through QVERIFY, which only returns from the helper. Without
    // FLEET_CHECK the test would go on with a null or wrong window.
    FLEET_CHECK(checkOpenedPage(main, w, QStringLiteral("车辆调度管理"), QSize(502, 344), QStringLiteral("车辆调度信息录入")));
    // The main window stays disabled while the page is open, so nothing else can be started from
    // it meanwhile.
    QVERIFY(!main->isEnabled());
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    // isAboutNow parses the shown text back with textToDateTime and accepts up to 5 seconds either
    // way. The failure message names the box and the text it held.
    for (const QString &time : kTimes)
        QVERIFY2(isAboutNow(text(w, time)), qPrintable(time + ": " + text(w, time)));
}

// Reaches the same page through the toolbar instead of the menu. The first opening goes through
// the login that loads the counters. After that only the windows are closed, and the program
// state, which cleanup frees separately, stays for the bare main window created next.
void TestDispatch::toolbarButtonOpensTheSamePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::MainWindow *main = nullptr;
    QVERIFY(openFleet(QStringLiteral("菜单_调度_车辆管理"), &main));
    appshelltest::closeAllWindows();
    main = new appshell::MainWindow;
    main->show();
    // The window that this toolbar action opens must be the fleet window, turned to the dispatch
    // page and carrying the same unused proposal and a current pickup time.
    main->toolbarAction(16)->trigger();
    auto *w = qobject_cast<appshell::FleetWindow *>(main->openChildWindow());
    QVERIFY(w);
    QCOMPARE(w->pageTabs()->currentIndex(), 3);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    QVERIFY(isAboutNow(text(w, QStringLiteral("编辑框_车辆调度_提货时间"))));
}

// The four other menu items of the fleet window. Each opens it on a page other than the dispatch
// page.
void TestDispatch::everyPageOpeningSetsTheNumber_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("车辆管理") << QStringLiteral("菜单_调度_车辆管理");
    QTest::newRow("司机管理") << QStringLiteral("菜单_调度_司机管理");
    QTest::newRow("维修保养") << QStringLiteral("菜单_调度_车辆维修保养管理");
    QTest::newRow("加油") << QStringLiteral("菜单_调度_加油管理");
}

// Whichever page the window opens on, the dispatch number box is filled from the counters. Storing
// DD2600041 with count 41 before the login makes the check prove that the value comes from the
// counter, not from a default.
void TestDispatch::everyPageOpeningSetsTheNumber()
{
    QFETCH(QString, menu);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The four stored numbers and counts are given in counter order, and the dispatch counter is
    // the fourth. That is why the other tests read storedCounters() at index 3.
    QVERIFY(appshelltest::setStoredCounters({QStringLiteral("YW2600000"), QStringLiteral("JH2600000"),
                                             QStringLiteral("FH2600000"), QStringLiteral("DD2600041")},
                                            {0, 0, 0, 41}));
    auto *w = openFleet(menu);
    QVERIFY(w);
    QVERIFY(w->pageTabs()->currentIndex() != 3);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600041"));
    // The times come only with the dispatch opening and the reset.
    for (const QString &time : kTimes)
        QVERIFY(text(w, time).isEmpty());
}

// The addresses are split at &, each part is followed by ===>, and 回公司 ends the route. For
// example, X&Y gives X===>Y===>回公司, and an empty address box gives 回公司 alone.
void TestDispatch::route_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("route");
    QTest::newRow("two") << QStringLiteral("X&Y") << QStringLiteral("X===>Y===>回公司");
    QTest::newRow("one") << QStringLiteral("X") << QStringLiteral("X===>回公司");
    QTest::newRow("three") << QStringLiteral("东站&南站&北站") << QStringLiteral("东站===>南站===>北站===>回公司");
    QTest::newRow("none") << QString() << QStringLiteral("回公司");
}

// A FocusIn on the route box rebuilds it from the address box. Comparing both the box and
// operations::dispatchRoute with the same expected text keeps the page and the free function in
// step.
void TestDispatch::route()
{
    QFETCH(QString, addresses);
    QFETCH(QString, route);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_提货地址"), addresses);
    TS_FIND(QPlainTextEdit, box, w, "编辑框_车辆调度_行车路线");
    // giveFocus sends the focus event straight to the box. The window therefore need not be active
    // here, unlike in routeRebuiltOnEveryFocus.
    giveFocus(box);
    QCOMPARE(box->toPlainText(), route);
    QCOMPARE(operations::dispatchRoute(addresses), route);
}

// Real focus changes need an active window, hence openActive. The QTRY_ forms wait because the
// focus change reaches the box through the event loop.
void TestDispatch::routeRebuiltOnEveryFocus()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    TS_FIND(QPlainTextEdit, box, w, "编辑框_车辆调度_行车路线");
    TS_FIND(QPlainTextEdit, addresses, w, "编辑框_车辆调度_提货地址");
    type(w, QStringLiteral("编辑框_车辆调度_提货地址"), QStringLiteral("A&B"));
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(box->toPlainText(), QStringLiteral("A===>B===>回公司"));
    // What is typed after the focus arrived stays ...
    QTest::keyClicks(box, QStringLiteral("!"));
    QCOMPARE(box->toPlainText(), QStringLiteral("A===>B===>回公司!"));
    // ... until the box gets the focus again.
    addresses->setFocus(Qt::TabFocusReason);
    // Waits until the address box really holds the focus, so the next setFocus counts as a new
    // arrival.
    QTRY_VERIFY(addresses->hasFocus());
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(box->toPlainText(), QStringLiteral("A===>B===>回公司"));
}

// A save under the proposed number stores every field and uses up that number. Both the counter in
// memory and the one stored in the system database move from DD2600000 to DD2600001, with the
// count going from 0 to 1. The form is then reset for the next dispatch.
void TestDispatch::saveStoresConsumesAndResets()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    const QVariantMap &r = all.first();
    // The row holds the proposed number even though fillForm never typed one; the save takes it
    // from the number box as the opening left it.
    QCOMPARE(r.value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2600000"));
    QCOMPARE(r.value(QStringLiteral("车牌号")).toString(), QStringLiteral("京C77"));
    // The typed 2月3日8时0分0秒 is stored as ISO text with seconds.
    QCOMPARE(r.value(QStringLiteral("提货时间")).toString(), QStringLiteral("2026-02-03 08:00:00"));
    QCOMPARE(r.value(QStringLiteral("提货地址")).toString(), QStringLiteral("仓库甲&仓库乙"));
    QCOMPARE(r.value(QStringLiteral("司机姓名")).toString(), QStringLiteral("老刘"));
    QCOMPARE(r.value(QStringLiteral("司机电话")).toString(), QStringLiteral("13900000000"));
    QCOMPARE(r.value(QStringLiteral("业务单号")).toString(), QStringLiteral("YW2600001&YW2600002"));
    QCOMPARE(r.value(QStringLiteral("行车路线")).toString(), QStringLiteral("仓库甲===>仓库乙===>回公司"));
    QCOMPARE(r.value(QStringLiteral("预计返回时间")).toString(), QStringLiteral("2026-02-03 12:00:00"));
    QCOMPARE(r.value(QStringLiteral("实际返回时间")).toString(), QStringLiteral("2026-02-03 13:30:00"));

    // One number consumed, written back at once.
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Dispatch), QStringLiteral("DD2600001"));
    // storedCounters() reads the system database itself. A stored number DD2600001 with count 1
    // shows that the write-back happened during this single save.
    const appshelltest::StoredCounters stored = appshelltest::storedCounters();
    QCOMPARE(stored.numbers.value(3), QStringLiteral("DD2600001"));
    QCOMPARE(stored.counts.value(3), 1);
    // The form is reset.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600001"));
    for (const QString &name : kCleared)
        QVERIFY2(text(w, name).isEmpty(), qPrintable(name));
    for (const QString &time : kTimes)
        QVERIFY2(isAboutNow(text(w, time)), qPrintable(time));
}

// A hand-typed number is stored as typed, and a second dispatch under it is refused. Neither save
// touches the counter.
void TestDispatch::saveStoresTheTypedNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // Two rounds under the same number with plates 车0 and 车1. The number is retyped in each round
    // because the first, successful save resets the box to the proposal.
    for (int i = 0; i < 2; ++i) {
        type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000077"));
        type(w, QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("车") + QString::number(i));
        QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    }
    // The second dispatch under the number is refused.
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("保存成功!"), QStringLiteral("调度单号DD0000077已经存在!请换一个调度单号.")}));
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.at(0).value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD0000077"));
    // The form keeps the refused dispatch; the counter's own number was not
    // used up by the hand-typed one.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD0000077"));
    // After the refusal the form is not reset; it keeps the second dispatch, plate 车1, so it can
    // be saved under another number.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("车1"));
    // The count stays 0 even after the first, successful save, so a hand-typed number uses up no
    // counter number.
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    QCOMPARE(appshelltest::storedCounters().numbers.value(3), QStringLiteral("DD2600000"));

    // The lookup shows the stored one.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000077"));
    // The lookup finds the first dispatch stored under DD0000077, the one with plate 车0.
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("车0"));
}

// The rows make either the dispatch table, or one or both of the counter tables in system.mdb,
// refuse writes. A failed write-back of the counters adds a second line to the message.
void TestDispatch::saveFailureKeepsNumberAndTyping_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("message");
    QTest::newRow("dispatch not written") << kFleetFile << QStringList{kTable} << QStringLiteral("保存失败!");
    // The row is not kept when the counters cannot be written back.
    QTest::newRow("counters not written back")
        << QStringLiteral("system.mdb") << QStringList{QStringLiteral("累加单号值"), QStringLiteral("开单次数")}
        << QStringLiteral("保存失败!\n调度单号无法写回系统数据库.");
    QTest::newRow("count not written back")
        << QStringLiteral("system.mdb") << QStringList{QStringLiteral("开单次数")}
        << QStringLiteral("保存失败!\n调度单号无法写回系统数据库.");
}

// The writes are refused before the page opens, so the login still reads the counters. Only the
// writes during the save fail.
void TestDispatch::saveFailureKeepsNumberAndTyping()
{
    QFETCH(QString, file);
    QFETCH(QStringList, tables);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (const QString &table : tables)
        QVERIFY(testsupport::refuseWrites(file, table));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // For every row the table is empty, including the rows where only the counter write-back
    // fails.
    QVERIFY(rows(kTable).isEmpty());
    // No number is used up by a dispatch that was not stored.
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Dispatch), QStringLiteral("DD2600000"));
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    const appshelltest::StoredCounters stored = appshelltest::storedCounters();
    QCOMPARE(stored.numbers.value(3), QStringLiteral("DD2600000"));
    QCOMPARE(stored.counts.value(3), 0);
    // What was typed is still there to be saved again, under the same number.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("京C77"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_业务单号")), QStringLiteral("YW2600001&YW2600002"));
    // The time box keeps the text as typed, not reformatted, so the retry sees exactly what the
    // user entered.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_提货时间")), QStringLiteral("2026年2月3日8时0分0秒"));
}

// Only the missing file (with its connect message) and the missing table are listed. The write
// failure of the dispatch table is covered by saveFailureKeepsNumberAndTyping.
void TestDispatch::saveStopsBeforeTheTable_data()
{
    addBreakageRows(QStringLiteral("连接数据库失败!"), false);
}

// The breakage is made after the page opened normally, so the save is the first thing to meet it.
// It stops with the message before any number is used up, and the form keeps both the proposal and
// the typing.
void TestDispatch::saveStopsBeforeTheTable()
{
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    // Leaves at once when the window did not open or the breakage could not be made, so fillForm
    // never runs on a null window.
    FLEET_CHECK(openBroken(w, kMenu, breakage, kTable));
    fillForm(w);
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Dispatch), QStringLiteral("DD2600000"));
    QCOMPARE(appshelltest::storedCounters().counts.value(3), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("京C77"));
}

// An empty number stops the save with a prompt and moves the focus to the number box. openActive
// is needed because QApplication::focusWidget() only reports focus inside an active window.
void TestDispatch::saveWithoutNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    fillForm(w);
    // Typing an empty QString clears the box that the opening had filled with the proposal.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QString());
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入调度单号!")});
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("编辑框_车辆调度_调度单号")));
    QVERIFY(rows(kTable).isEmpty());
    QCOMPARE(appshelltest::storedCounters().counts.value(3), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("京C77"));
}

// Two dispatches are seeded, and the lookup of the second fills every field from its row without
// any message. The plate 沪A2 proves that the second row was read, not the first.
void TestDispatch::lookupShowsFirstOfTheNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500002"), QStringLiteral("沪A2"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500002"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2500002"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("沪A2"));
    // Compared with dateTimeToText of the stored moment, so the check follows whatever text form
    // the program shows times in.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_提货时间")),
             platform::dateTimeToText(QDateTime(QDate(2026, 1, 5), QTime(8, 30))));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_提货地址")), QStringLiteral("东站&西站"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_司机姓名")), QStringLiteral("老刘"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_司机电话")), QStringLiteral("13900000000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_业务单号")), QStringLiteral("YW2600001&YW2600002"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_行车路线")), QStringLiteral("东站===>西站===>回公司"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_预计返回时间")),
             platform::dateTimeToText(QDateTime(QDate(2026, 1, 5), QTime(12, 0))));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_实际返回时间")),
             platform::dateTimeToText(QDateTime(QDate(2026, 1, 5), QTime(13, 15))));
}

// DD250000 is a prefix of the stored DD2500001. The miss shows that the lookup matches whole
// numbers only, and that a miss clears the form, time boxes included, while keeping the typed
// number.
void TestDispatch::lookupUnknownNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500001"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("沪A1"));
    // A number that is not stored: the dispatch shown before is no longer
    // shown, so that a save cannot store it under the new number.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD250000"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该调度信息不存在!")});
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD250000"));
    // Unlike the reset after a save, the miss leaves the time boxes empty rather than setting them
    // to now.
    for (const QString &name : kCleared + kTimes)
        QVERIFY2(text(w, name).isEmpty(), qPrintable(name));
    // A save now stores a new dispatch; the looked-up one stays as it was.
    type(w, QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("新车"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    // The seeded row stays first and untouched. The new dispatch is appended under the number that
    // missed.
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).value(QStringLiteral("车牌号")).toString(), QStringLiteral("沪A1"));
    QCOMPARE(all.at(1).value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD250000"));
    QCOMPARE(all.at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("新车"));
}

// An empty number box stops the lookup before any reading, with a prompt to enter the number.
void TestDispatch::lookupWithoutNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QString());
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入要查询的调度单号!")});
}

// A looked-up dispatch that is edited and saved is written back into the row it came from. That
// row keeps its position and the unedited columns. No counter number is used up, because the
// dispatch already had its number.
void TestDispatch::lookedUpDispatchSavedIntoItsRow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500002"), QStringLiteral("沪A2"))));
    // The snapshot is taken before the page opens and includes #position, so whole rows can be
    // compared after the save.
    const QList<QVariantMap> before = rows(kTable);
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500002"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    // The vehicle came back later than first noted, with another order on board.
    type(w, QStringLiteral("编辑框_车辆调度_实际返回时间"), QStringLiteral("2026年1月5日18时45分0秒"));
    type(w, QStringLiteral("编辑框_车辆调度_业务单号"), QStringLiteral("YW2600001&YW2600002&YW2600003"));
    type(w, QStringLiteral("编辑框_车辆调度_司机电话"), QStringLiteral("13911111111"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // Written back into its own row: no second row under the same number.
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 2);
    // The untouched row is compared whole, every column and its position included.
    QCOMPARE(after.at(0), before.at(0));
    const QVariantMap &changed = after.at(1);
    // The same #position means the row was changed in place rather than deleted and appended
    // again.
    QCOMPARE(changed.value(QStringLiteral("#position")), before.at(1).value(QStringLiteral("#position")));
    QCOMPARE(changed.value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2500002"));
    QCOMPARE(changed.value(QStringLiteral("车牌号")).toString(), QStringLiteral("沪A2"));
    QCOMPARE(changed.value(QStringLiteral("实际返回时间")).toString(), QStringLiteral("2026-01-05 18:45:00"));
    QCOMPARE(changed.value(QStringLiteral("业务单号")).toString(), QStringLiteral("YW2600001&YW2600002&YW2600003"));
    QCOMPARE(changed.value(QStringLiteral("司机电话")).toString(), QStringLiteral("13911111111"));
    // The pickup time was not edited and must come back as the identical stored value, not as a
    // reformatted one.
    QCOMPARE(changed.value(QStringLiteral("提货时间")), before.at(1).value(QStringLiteral("提货时间")));
    // It had its number already: none is used up.
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    QCOMPARE(appshelltest::storedCounters().counts.value(3), 0);
    // The form is ready for a new dispatch, which is appended.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    for (const QString &name : kCleared)
        QVERIFY2(text(w, name).isEmpty(), qPrintable(name));
    // After the reset the form is a new dispatch again. Saving it appends a third row under the
    // proposal DD2600000 and uses up that number, bringing the count to 1.
    type(w, QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("京C1"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(rows(kTable).size(), 3);
    QCOMPARE(rows(kTable).at(2).value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2600000"));
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 1);
}

// Four edits that each leave the number box holding the looked-up number again.
void TestDispatch::lookedUpNumberEditedBackIsTheSameDispatch_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("last digit deleted and typed again") << "retype last";
    QTest::newRow("whole number typed again") << "retype all";
    QTest::newRow("deletion undone") << "undo";
    QTest::newRow("another number and back") << "other and back";
}

// However the number box got back to the looked-up text, the form still stands for that dispatch.
// The save writes into its row and leaves the stored counters exactly as they were read before the
// page opened.
void TestDispatch::lookedUpNumberEditedBackIsTheSameDispatch()
{
    QFETCH(QString, edit);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500002"), QStringLiteral("沪A2"))));
    const QList<QVariantMap> before = rows(kTable);
    const appshelltest::StoredCounters counters = appshelltest::storedCounters();
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    const QString number = QStringLiteral("DD2500002");
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), number);
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    auto *box = w->findChild<QLineEdit *>(QStringLiteral("编辑框_车辆调度_调度单号"));
    QVERIFY(box);
    box->setFocus();
    // Moves the cursor to the end without selecting, so Backspace removes the trailing 2 of
    // DD2500002.
    box->end(false);
    if (edit == QLatin1String("retype last")) {
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_2);
    } else if (edit == QLatin1String("retype all")) {
        // With everything selected, typing the whole number replaces it rather than appending to
        // it.
        box->selectAll();
        QTest::keyClicks(box, number);
    } else if (edit == QLatin1String("undo")) {
        QTest::keyClick(box, Qt::Key_Backspace);
        // Ctrl+Z uses QLineEdit's own undo to bring back the digit just deleted.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    } else {
        // The box passes through DD2500009, a number no row holds, before 2 is typed back.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_9);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_2);
    }
    // Makes sure every path ends on the same text, so any difference in the save could only come
    // from how the text got there.
    QCOMPARE(box->text(), number);
    type(w, QStringLiteral("编辑框_车辆调度_司机电话"), QStringLiteral("13911111111"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // Written into its own row; no number of the counter is used up.
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(1).value(QStringLiteral("#position")), before.at(1).value(QStringLiteral("#position")));
    QCOMPARE(after.at(1).value(QStringLiteral("调度单号")).toString(), number);
    QCOMPARE(after.at(1).value(QStringLiteral("司机电话")).toString(), QStringLiteral("13911111111"));
    const appshelltest::StoredCounters stored = appshelltest::storedCounters();
    // Equal to the counters read before opening: no number was used up and nothing was written
    // back.
    QCOMPARE(stored.numbers, counters.numbers);
    QCOMPARE(stored.counts, counters.counts);
    // The save resets the form to the unused proposal.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
}

// The dispatch counter is emptied in system.mdb before the login. The save is then refused even
// for a hand-typed number, nothing is stored, and the typed number stays in the box.
void TestDispatch::emptyCounterSaysWhy()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(testsupport::executeSql(QStringLiteral("system.mdb"), QStringLiteral("update 累加单号值 set 调度单号 = ''")));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD0000077"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    // The message is compared with the program's own builder, and the next check makes sure it
    // states why the counter cannot be used.
    QCOMPARE(fx.dialogs().messages(), QStringList{appshell::serialCounterUnavailableMessage(appshell::SerialKind::Dispatch)});
    QVERIFY(fx.dialogs().messages().first().contains(QStringLiteral("调度单号的计数器为空或无法读取")));
    QVERIFY(rows(kTable).isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD0000077"));
}

// Each row gives the number typed by hand (empty for the proposal), the number another desk
// stores, the expected message and the number box afterwards. The lower-case row shows that the
// taken check ignores case: dd2600000 blocks DD2600000.
void TestDispatch::takenMeanwhile_data()
{
    operationstest::addTakenNumberColumns();
    QTest::newRow("proposed number") << "" << "DD2600000"
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::Dispatch, "DD2600000", "DD2600001")
        << "DD2600001";
    QTest::newRow("proposed number, stored in lower case") << "" << "dd2600000"
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::Dispatch, "DD2600000", "DD2600001")
        << "DD2600001";
    QTest::newRow("number typed by hand") << "DD0000077" << "DD0000077" << "调度单号DD0000077已经存在!请换一个调度单号."
                                          << "DD0000077";
}

// Another desk stores a dispatch under the number the form shows: a
// proposal gives way to the next free number and the form keeps the rest;
// a typed number stays as typed.
void TestDispatch::takenMeanwhile()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    fillForm(w);
    if (!typed.isEmpty())
        type(w, QStringLiteral("编辑框_车辆调度_调度单号"), typed);
    // The other desk's row is inserted after the form was filled, so the proposal was already
    // shown when its number became taken.
    QVERIFY(insert(kTable, dispatchRow(taken, QStringLiteral("别处的车"))));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Only the other desk's row is present; the refused save stored nothing.
    QCOMPARE(rows(kTable).size(), 1);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), boxAfter);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("京C77"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_司机姓名")), QStringLiteral("老刘"));
    // The button still offers a plain save, because the refusal does not turn the form into a
    // change of the stored row.
    QCOMPARE(find<QPushButton>(w, QStringLiteral("按钮_车辆调度_保存"))->text(), QStringLiteral("保  存"));
    // A hand-typed number stays as typed and is not retried. A proposal moves to DD2600001, and
    // the next save stores the kept form under it.
    if (boxAfter == typed)
        return;
    fx.dialogs().clear();
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Stored second, after the other desk's row, under the replacement number and with the fields
    // kept from the first attempt.
    QCOMPARE(rows(kTable).value(1).value(QStringLiteral("调度单号")).toString(), boxAfter);
    QCOMPARE(rows(kTable).value(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京C77"));
}

// A number typed in lower case is the upper-case number, in the save and
// in the lookup; a date as people write it is read.
void TestDispatch::typedNumbersAndDates()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500117"), QStringLiteral("浙C7"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    // dd2500117 is read as DD2500117, the seeded number, so the save is refused and the message
    // shows the upper-case number.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("dd2500117"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("调度单号DD2500117已经存在!请换一个调度单号.")});
    QCOMPARE(rows(kTable).size(), 1);

    fx.dialogs().clear();
    // Now a free number in lower case, with the three times in freer forms. A date with 8点 gives
    // 08:00:00, a dotted date with 12:30 gives 12:30:00, and eight bare digits give midnight.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("dd2500118"));
    type(w, QStringLiteral("编辑框_车辆调度_提货时间"), QStringLiteral("2026-12-01 8点"));
    type(w, QStringLiteral("编辑框_车辆调度_预计返回时间"), QStringLiteral("2026.12.1 12:30"));
    type(w, QStringLiteral("编辑框_车辆调度_实际返回时间"), QStringLiteral("20261201"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // The second row, after the seeded one.
    const QVariantMap stored = rows(kTable).value(1);
    QCOMPARE(stored.value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2500118"));
    QCOMPARE(stored.value(QStringLiteral("提货时间")).toString(), QStringLiteral("2026-12-01 08:00:00"));
    QCOMPARE(stored.value(QStringLiteral("预计返回时间")).toString(), QStringLiteral("2026-12-01 12:30:00"));
    QCOMPARE(stored.value(QStringLiteral("实际返回时间")).toString(), QStringLiteral("2026-12-01 00:00:00"));

    // Looked up in lower case, the dispatch is found and a save changes it.
    fx.dialogs().clear();
    // The lower-case lookup finds the seeded dispatch without any dialog and puts the button into
    // change mode.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("dd2500117"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("浙C7"));
    QCOMPARE(find<QPushButton>(w, QStringLiteral("按钮_车辆调度_保存"))->text(), QStringLiteral("保存修改"));
}

// The counters could not be read at the start: a typed number no dispatch
// holds is stored, the counters stay as they are.
void TestDispatch::numberTypedWhileCountersUnreadable()
{
    // The counter table is renamed so that the login cannot read it, then renamed back once the
    // page is open, so that a write-back would have found it. Unchanged counters after the save
    // show that the typed number touched none.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const appshelltest::StoredCounters before = appshelltest::storedCounters();
    QVERIFY(testsupport::executeSql(QStringLiteral("system.mdb"),
                                    QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    QVERIFY(testsupport::executeSql(QStringLiteral("system.mdb"),
                                    QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    // The login's warning that numbers must be typed by hand from now on.
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")});
    fx.dialogs().clear();
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QString());
    fillForm(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2700001"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rows(kTable).value(0).value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2700001"));
    QCOMPARE(appshelltest::storedCounters().numbers, before.numbers);
    QCOMPARE(appshelltest::storedCounters().counts, before.counts);
    // With no counter to propose from, the reset after the save leaves the number box empty again.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QString());
}

// The table refuses writes only after the lookup, so the lookup itself still reads. The failed
// save of the change leaves the table exactly as it was and keeps the looked-up number and the
// edit in the form.
void TestDispatch::lookedUpDispatchSaveFailureKeepsIt()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500001"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QVERIFY(makeWritesFail(kTable));
    const QList<QVariantMap> before = rows(kTable);
    type(w, QStringLiteral("编辑框_车辆调度_司机姓名"), QStringLiteral("老王"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(rows(kTable), before);
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2500001"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_司机姓名")), QStringLiteral("老王"));
}

// The lookup filled the form from DD2500001. Typing DD2500009 makes the form a new dispatch, so
// the save appends the looked-up fields under the new number and leaves the seeded row unchanged.
void TestDispatch::anotherNumberAfterLookupIsNew()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    const QList<QVariantMap> before = rows(kTable);
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500001"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    // Another number typed after the lookup makes the form a new dispatch.
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500009"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(1).value(QStringLiteral("调度单号")).toString(), QStringLiteral("DD2500009"));
    QCOMPARE(after.at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("沪A1"));
    // A hand-typed number leaves the counter's own number free.
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
}

// One time box whose text cannot be read stops the whole save. The message names the box and its
// text, nothing is stored or used up, and the form keeps everything.
void TestDispatch::unreadableTimeStoresNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    type(w, QStringLiteral("编辑框_车辆调度_实际返回时间"), QStringLiteral("明天下午"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("实际返回时间无法识别: 明天下午")});
    QVERIFY(rows(kTable).isEmpty());
    QCOMPARE(appshell::serialCount(appshell::SerialKind::Dispatch), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_调度单号")), QStringLiteral("DD2600000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆调度_车牌号")), QStringLiteral("京C77"));
}

// stillChanging is true only for the Ctrl+Tab keys. A new number, a failed lookup or a save ends
// the change mode.
void TestDispatch::saveButtonShowsTheChangeMode_data()
{
    QTest::addColumn<QString>("then");       // what follows the lookup
    QTest::addColumn<bool>("stillChanging");
    QTest::newRow("Ctrl+Tab and Ctrl+Shift+Tab (the page stays)") << QStringLiteral("ctrl+tab") << true;
    QTest::newRow("another number typed") << QStringLiteral("number") << false;
    QTest::newRow("a lookup that finds nothing") << QStringLiteral("failed lookup") << false;
    QTest::newRow("the save") << QStringLiteral("save") << false;
}

// After a lookup the save button says that it writes the changes back into
// the dispatch looked up; when the form stands for a new dispatch again, it
// says 保  存 again.
void TestDispatch::saveButtonShowsTheChangeMode()
{
    // After a lookup the button reads 保存修改, with a tooltip naming the number. After the follow-up
    // step the label and tooltip must match what the next save actually does: a change writes into
    // the seeded row, while a new dispatch is appended. Both end with the plain label.
    QFETCH(QString, then);
    QFETCH(bool, stillChanging);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, dispatchRow(QStringLiteral("DD2500001"), QStringLiteral("沪A1"))));
    auto *w = openFleet(kMenu);
    QVERIFY(w);
    auto *save = find<QPushButton>(w, QStringLiteral("按钮_车辆调度_保存"));
    QCOMPARE(save->text(), QStringLiteral("保  存"));
    type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500001"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
    QCOMPARE(save->text(), QStringLiteral("保存修改"));
    QVERIFY(save->toolTip().contains(QStringLiteral("DD2500001")));

    if (then == QStringLiteral("ctrl+tab")) {
        QTabWidget *tabs = w->pageTabs();
        QCOMPARE(tabs->currentIndex(), 3);
        // Pages change only through their opening handlers: the keys that
        // page through a tab control leave the page as it is.
        QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 3);
        QTest::keyClick(tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 3);
    } else if (then == QStringLiteral("number")) {
        type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500009"));
    } else if (then == QStringLiteral("failed lookup")) {
        // DD2599999 is not stored, so the lookup misses and clears the form. DD2500005 then gives
        // the save a number that no row holds.
        type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2599999"));
        QVERIFY(click(w, QStringLiteral("按钮_车辆调度_调度单号")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该调度信息不存在!")});
        fx.dialogs().clear();
        type(w, QStringLiteral("编辑框_车辆调度_调度单号"), QStringLiteral("DD2500005"));
    } else if (then == QStringLiteral("save")) {
        // Saving the change resets the form to the proposal, so the save below appends a new
        // dispatch.
        QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        fx.dialogs().clear();
    }
    QCOMPARE(save->text(), stillChanging ? QStringLiteral("保存修改") : QStringLiteral("保  存"));
    QCOMPARE(save->toolTip().isEmpty(), !stillChanging);

    // What the button says is what the save does.
    type(w, QStringLiteral("编辑框_车辆调度_车牌号"), QStringLiteral("京C9"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆调度_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> after = rows(kTable);
    // One row when the change was written into the seeded row, two when a new dispatch was
    // appended. Either way the last row carries the plate just typed.
    QCOMPARE(after.size(), stillChanging ? 1 : 2);
    QCOMPARE(after.last().value(QStringLiteral("车牌号")).toString(), QStringLiteral("京C9"));
    QCOMPARE(save->text(), QStringLiteral("保  存"));
}

// Creates the application object that the widget tests need and runs the private slots in
// declaration order, each data row as its own run followed by cleanup.
QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
