// The customer-visit page of MarketingWindow: a visit stored with its
// columns in the table's order (the costs cut to whole numbers), the first
// visit of a customer found by the whole name, and the opening from the
// menu that puts the current time into the three date boxes.
#include "appshell/mainwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "backoffice/marketing/visitpage.h"
#include "backofficetestsupport.h"
#include "platform/convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;

namespace {

// This is the same database file as the other marketing tests; the visit table is expected empty
// at the start of each test.
const QString kDb = QStringLiteral("sc.mdb");

appshell::MarketingWindow *openPage()
{
    // Tab index 2 of MarketingWindow is the visit page.
    return openMarketingPage(2);
}

// Every field except customer, contact, booking flag and fare is fixed: gift 20, dinner 300 and
// three fixed times, so a lookup can be checked field by field. The booking flag goes in as 1 or
// 0.
bool addVisit(const QString &customer, const QString &contact, qint64 fare, bool booked)
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 客户拜访记录 (客户名称, 客户地址, 联系人, 联系电话, 货物名称, "
                            "货物价值类别, 拜访人员, 预约否, 预约时间, 到访时间, 结束时间, 车费开支, "
                            "礼品开支, 宴请开支, 拜访效果) values (?, '北京路1号', ?, '0571-1234', '服装', "
                            "'高附加值(贵重物品)', '李四', ?, '2026-03-01 09:00:00', "
                            "'2026-03-02 10:30:00', '2026-03-02 12:00:00', ?, 20, 300, '效果良好')"),
        {customer, contact, booked ? 1 : 0, fare});
}

// The times are typed in both the Chinese form and the dash form, and the end time is left empty
// so position 10 is stored as NULL. The three costs are passed on as typed text.
void fillForm(QWidget *w, const QString &fare, const QString &gift, const QString &dinner)
{
    type(w, QStringLiteral("编辑框_客户拜访_客户名称"), QStringLiteral("华东贸易"));
    type(w, QStringLiteral("编辑框_客户拜访_客户地址"), QStringLiteral("杭州市"));
    type(w, QStringLiteral("编辑框_客户拜访_联系人"), QStringLiteral("陈经理"));
    type(w, QStringLiteral("编辑框_客户拜访_联系电话"), QStringLiteral("13800001111"));
    type(w, QStringLiteral("编辑框_客户拜访_货物名称"), QStringLiteral("茶叶"));
    choose(w, QStringLiteral("组合框_客户拜访_货物价值类别"), QStringLiteral("高附加值(贵重物品)"));
    type(w, QStringLiteral("编辑框_客户拜访_拜访人员"), QStringLiteral("李四"));
    setChecked(w, QStringLiteral("选择框_客户拜访_预约否"), true);
    type(w, QStringLiteral("编辑框_客户拜访_预约时间"), QStringLiteral("2026年3月1日9时0分0秒"));
    type(w, QStringLiteral("编辑框_客户拜访_到访时间"), QStringLiteral("2026-03-02 10:30:00"));
    type(w, QStringLiteral("编辑框_客户拜访_结束时间"), QString());
    type(w, QStringLiteral("编辑框_客户拜访_车费开支"), fare);
    type(w, QStringLiteral("编辑框_客户拜访_礼品开支"), gift);
    type(w, QStringLiteral("编辑框_客户拜访_宴请开支"), dinner);
    type(w, QStringLiteral("编辑框_客户拜访_拜访效果"), QStringLiteral("签了意向书"));
}

// These are the three time boxes that the page fills with the current time, both on opening from
// the menu and after a save.
const QStringList kDateBoxes = {QStringLiteral("编辑框_客户拜访_预约时间"),
                                QStringLiteral("编辑框_客户拜访_到访时间"),
                                QStringLiteral("编辑框_客户拜访_结束时间")};

} // namespace

class TestVisits : public QObject {
    Q_OBJECT
private slots:
    void init() { login(QStringLiteral("市场主管")); }
    void cleanup() { cleanUp(); }

    void saveWritesColumnsInTableOrder_data();
    void saveWritesColumnsInTableOrder();
    void saveClearsThePage();
    void lookupShowsTheFirstVisit();
    void lookupMatchesTheWholeName_data();
    void lookupMatchesTheWholeName();
    void emptyCustomerIsRefused_data();
    void emptyCustomerIsRefused();
    void failedStoreKeepsTheForm();
    void unreadableTimeIsRefused();
    void menuOpeningSetsTheCurrentTime();
    void eachPageFitsItsOpeningSize_data();
    void eachPageFitsItsOpeningSize();
};

void TestVisits::saveWritesColumnsInTableOrder_data()
{
    // The costs are typed as text, with the whole numbers the table must hold. Fractions are cut
    // toward zero (35.9 to 35, 0.5 to 0, 12.7 to 12), empty or non-numeric text gives 0, and
    // surrounding spaces are dropped, so " 7 " gives 7.
    QTest::addColumn<QString>("fare");
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("dinner");
    QTest::addColumn<qint64>("fareStored");
    QTest::addColumn<qint64>("giftStored");
    QTest::addColumn<qint64>("dinnerStored");
    QTest::newRow("whole numbers") << "35" << "200" << "880" << qint64(35) << qint64(200) << qint64(880);
    QTest::newRow("fractions cut") << "35.9" << "0.5" << "12.7" << qint64(35) << qint64(0) << qint64(12);
    QTest::newRow("empty and text give 0") << "" << "abc" << " 7 " << qint64(0) << qint64(0) << qint64(7);
}

void TestVisits::saveWritesColumnsInTableOrder()
{
    QFETCH(QString, fare);
    QFETCH(QString, gift);
    QFETCH(QString, dinner);
    QFETCH(qint64, fareStored);
    QFETCH(qint64, giftStored);
    QFETCH(qint64, dinnerStored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    fillForm(w, fare, gift, dinner);
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // Read by position: the general manager's summary takes the costs from
    // positions 11 to 13.
    const auto rows = rawRows(kDb, QStringLiteral("select * from 客户拜访记录"));
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows[0];
    // All 15 columns are read in the table's order, with the customer first.
    QCOMPARE(r.size(), 15);
    QCOMPARE(r[0].toString(), QStringLiteral("华东贸易"));
    QCOMPARE(r[1].toString(), QStringLiteral("杭州市"));
    QCOMPARE(r[2].toString(), QStringLiteral("陈经理"));
    QCOMPARE(r[3].toString(), QStringLiteral("13800001111"));
    QCOMPARE(r[4].toString(), QStringLiteral("茶叶"));
    QCOMPARE(r[5].toString(), QStringLiteral("高附加值(贵重物品)"));
    QCOMPARE(r[6].toString(), QStringLiteral("李四"));
    // The ticked booking box is stored as 1.
    QCOMPARE(r[7].toLongLong(), qint64(1));
    // Both typed forms end up in the same dash form with seconds.
    QCOMPARE(r[8].toString(), QStringLiteral("2026-03-01 09:00:00"));
    QCOMPARE(r[9].toString(), QStringLiteral("2026-03-02 10:30:00"));
    QVERIFY(r[10].isNull());   // no date: nothing stored
    QCOMPARE(r[11].toLongLong(), fareStored);
    QCOMPARE(r[12].toLongLong(), giftStored);
    QCOMPARE(r[13].toLongLong(), dinnerStored);
    QCOMPARE(r[14].toString(), QStringLiteral("签了意向书"));
}

void TestVisits::saveClearsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    // An old time is put into the three boxes first, so after the save they can only show the
    // current time if the save set it.
    w->page<backoffice::VisitPage>(2)->setVisitTimes(QStringLiteral("2026年1月1日8时0分0秒"));
    fillForm(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // The window is widened by a second on each side because the shown time has whole seconds.
    const QDateTime before = platform::now().addSecs(-1);
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_录入保存")));
    const QDateTime after = platform::now().addSecs(1);
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Every text box that fillForm fills is emptied by the save.
    for (const char *name : {"编辑框_客户拜访_客户名称", "编辑框_客户拜访_客户地址", "编辑框_客户拜访_联系人",
                             "编辑框_客户拜访_联系电话", "编辑框_客户拜访_货物名称", "编辑框_客户拜访_拜访人员",
                             "编辑框_客户拜访_车费开支", "编辑框_客户拜访_礼品开支", "编辑框_客户拜访_宴请开支",
                             "编辑框_客户拜访_拜访效果"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
    // The date boxes are ready for the next visit: the current time again.
    for (const QString &box : kDateBoxes) {
        const QDateTime shown = platform::textToDateTime(text(w, box));
        QVERIFY2(shown >= before && shown <= after, qPrintable(text(w, box)));
    }
    // The value class goes back to 低附加值 and the booking box is unticked.
    QCOMPARE(text(w, QStringLiteral("组合框_客户拜访_货物价值类别")), QStringLiteral("低附加值"));
    TS_FIND(QCheckBox, booked, w, "选择框_客户拜访_预约否");
    QVERIFY(!booked->isChecked());
}

void TestVisits::lookupShowsTheFirstVisit()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A row of another customer is inserted first, so the lookup must filter by name rather than
    // take the first row. Of the two visits to the same customer, the page must show the first one
    // inserted: contact 第一次, fare 45.
    QVERIFY(addVisit(QStringLiteral("其他公司"), QStringLiteral("甲"), 1, false));
    QVERIFY(addVisit(QStringLiteral("华东贸易"), QStringLiteral("第一次"), 45, true));
    QVERIFY(addVisit(QStringLiteral("华东贸易"), QStringLiteral("第二次"), 99, false));
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_客户拜访_客户名称"), QStringLiteral("华东贸易"));
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_客户名称")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), QStringLiteral("华东贸易"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户地址")), QStringLiteral("北京路1号"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系人")), QStringLiteral("第一次"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系电话")), QStringLiteral("0571-1234"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_货物名称")), QStringLiteral("服装"));
    QCOMPARE(text(w, QStringLiteral("组合框_客户拜访_货物价值类别")), QStringLiteral("高附加值(贵重物品)"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_拜访人员")), QStringLiteral("李四"));
    TS_FIND(QCheckBox, booked, w, "选择框_客户拜访_预约否");
    QVERIFY(booked->isChecked());
    // The stored dash-form times come back in the Chinese form, with zero seconds written out.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_预约时间")), QStringLiteral("2026年3月1日9时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_到访时间")), QStringLiteral("2026年3月2日10时30分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_结束时间")), QStringLiteral("2026年3月2日12时0分0秒"));
    // The costs are shown as whole numbers.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_车费开支")), QStringLiteral("45"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_礼品开支")), QStringLiteral("20"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_宴请开支")), QStringLiteral("300"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_拜访效果")), QStringLiteral("效果良好"));
}

void TestVisits::lookupMatchesTheWholeName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("whole") << "华东贸易" << true;
    QTest::newRow("part") << "华东" << false;
    // The % row finds nothing, so the name is compared for equality, not as a LIKE pattern; the
    // quote row likewise finds nothing.
    QTest::newRow("wildcard") << "华东%" << false;
    QTest::newRow("quote") << "x' or 1=1 or 客户名称='" << false;
}

void TestVisits::lookupMatchesTheWholeName()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addVisit(QStringLiteral("华东贸易"), QStringLiteral("陈"), 5, false));
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_客户拜访_客户名称"), typed);
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_客户名称")));
    if (found) {
        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系人")), QStringLiteral("陈"));
    } else {
        QCOMPARE(fx.dialogs().messages(),
                 QStringList{QStringLiteral("没有找到任何信息,请检查您输入的客户名称是不是正确!")});
        // On a miss the contact box stays empty and the customer box keeps the typed text.
        QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系人")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), typed);
    }
    // After a visit was shown, a customer nobody visited empties what the
    // lookup fills: no part of that visit can be saved under the new name.
    type(w, QStringLiteral("编辑框_客户拜访_客户名称"), QStringLiteral("华东贸易"));
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_客户名称")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系人")), QStringLiteral("陈"));
    type(w, QStringLiteral("编辑框_客户拜访_客户名称"), typed);
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_客户名称")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), typed);
    if (!found) {
        // Every box the lookup fills is emptied by the miss, and the booking box is unticked.
        for (const char *box : {"客户地址", "联系人", "联系电话", "货物名称", "拜访人员", "车费开支",
                                "礼品开支", "宴请开支", "拜访效果"})
            QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_") + QString::fromUtf8(box)), QString());
        TS_FIND(QCheckBox, booked, w, "选择框_客户拜访_预约否");
        QVERIFY(!booked->isChecked());
    }
}

void TestVisits::emptyCustomerIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // The save and the lookup refuse an empty customer name with different messages.
    QTest::newRow("save") << "按钮_客户拜访_录入保存" << "请输入客户名称!";
    QTest::newRow("lookup") << "按钮_客户拜访_客户名称" << "请输入要查询的客户名称!";
}

void TestVisits::emptyCustomerIsRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    // Waiting for the window to become active lets hasFocus report the focus the refusal gives to
    // the customer box.
    QVERIFY(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("编辑框_客户拜访_联系人"), QStringLiteral("陈"));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(rowCount(kDb, QStringLiteral("客户拜访记录")), 0);
    TS_FIND(QLineEdit, customer, w, "编辑框_客户拜访_客户名称");
    // The refusal moves the focus to the customer box and leaves the contact box as typed.
    QVERIFY(customer->hasFocus());
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_联系人")), QStringLiteral("陈"));
}

void TestVisits::failedStoreKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // From here on, inserts into the visit table fail.
    QVERIFY(refuseInserts(kDb, QStringLiteral("客户拜访记录")));
    auto *w = openPage();
    fillForm(w, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"));
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(rowCount(kDb, QStringLiteral("客户拜访记录")), 0);
    // After the failed save the form keeps its input.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), QStringLiteral("华东贸易"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_宴请开支")), QStringLiteral("30"));
}

void TestVisits::unreadableTimeIsRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    fillForm(w, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // The end time that fillForm left empty is made unreadable; the message names that box and
    // quotes the text.
    QVERIFY(type(w, QStringLiteral("编辑框_客户拜访_结束时间"), QStringLiteral("不是日期")));
    QVERIFY(click(w, QStringLiteral("按钮_客户拜访_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("结束时间无法识别: 不是日期")});
    QCOMPARE(rowCount(kDb, QStringLiteral("客户拜访记录")), 0);
    // The page keeps what was typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_客户名称")), QStringLiteral("华东贸易"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户拜访_结束时间")), QStringLiteral("不是日期"));
}

void TestVisits::menuOpeningSetsTheCurrentTime()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The main window is built and shown, and the visit page is reached through its menu entry
    // rather than openMarketingPage.
    auto *main = new appshell::MainWindow;
    main->show();
    // The times taken just before and after the menu action bound what the three boxes may show.
    const QDateTime before = platform::now().addSecs(-1);
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_市场_客户拜访记录")));
    const QDateTime after = platform::now().addSecs(1);
    // qobject_cast gives null if the child window is not a MarketingWindow, and the QVERIFY below
    // then fails.
    auto *window = qobject_cast<appshell::MarketingWindow *>(main->openChildWindow());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("客户拜访记录"));
    QCOMPARE(window->pageTabs()->currentIndex(), 2);
    // Opening from the menu gives the size that eachPageFitsItsOpeningSize lists for tab 2.
    QCOMPARE(window->size(), QSize(492, 257));
    QCOMPARE(main->statusPartText(7), QStringLiteral("客户拜访信息管理..."));
    // The main window stays disabled while this child is open and is enabled again after the close
    // below.
    QVERIFY(!main->isEnabled());
    for (const QString &box : kDateBoxes) {
        const QDateTime shown = platform::textToDateTime(text(window, box));
        QVERIFY2(shown >= before && shown <= after, qPrintable(text(window, box)));
    }
    // A save sets the date boxes to the current time again, so the next
    // visit, typed without touching them, is stored with its dates.
    fillForm(window, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    // This bound sits one second before the first save, and the check below widens it by one more
    // second.
    const QDateTime saved = platform::now().addSecs(-1);
    QVERIFY(click(window, QStringLiteral("按钮_客户拜访_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Only the customer name changes, so the three time boxes still hold what the first save set.
    QVERIFY(type(window, QStringLiteral("编辑框_客户拜访_客户名称"), QStringLiteral("下一家")));
    QVERIFY(click(window, QStringLiteral("按钮_客户拜访_录入保存")));
    const QDateTime done = platform::now().addSecs(1);
    QCOMPARE(fx.dialogs().messages(), (QStringList{QStringLiteral("保存成功!"), QStringLiteral("保存成功!")}));
    const auto rows = rawRows(kDb, QStringLiteral("select 客户名称, 预约时间, 到访时间, 结束时间 from 客户拜访记录 "
                                                   "where 客户名称 = '下一家'"));
    QCOMPARE(rows.size(), 1);
    // Positions 1 to 3 are the second row's three times, each of which must lie between the two
    // bounds.
    for (int i = 1; i <= 3; ++i) {
        const QDateTime stored = QDateTime::fromString(rows[0][i].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(stored >= saved.addSecs(-1) && stored <= done, qPrintable(rows[0][i].toString()));
    }
    for (const QString &box : kDateBoxes)
        QVERIFY(platform::textToDateTime(text(window, box)).isValid());

    window->close();
    // QTRY_VERIFY polls while processing events, since the main window may be enabled again only
    // after the close is handled.
    QTRY_VERIFY(main->isEnabled());
}

void TestVisits::eachPageFitsItsOpeningSize_data()
{
    // Each tab index is paired with its opening size; tab 2 matches the size checked when opening
    // from the menu.
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    QTest::newRow("市场人员管理") << 1 << QSize(475, 218);
    QTest::newRow("客户拜访") << 2 << QSize(492, 257);
    QTest::newRow("业绩提成") << 3 << QSize(493, 279);
}

void TestVisits::eachPageFitsItsOpeningSize()
{
    QFETCH(int, page);
    QFETCH(QSize, size);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The window is built directly, and the tab is chosen before show so the opening size applies
    // to that page.
    auto *window = new appshell::MarketingWindow;
    window->pageTabs()->setCurrentIndex(page);
    window->resize(size);
    window->show();
    // The window takes the size unchanged.
    QCOMPARE(window->size(), size);
    QWidget *shown = window->pageTabs()->widget(page);
    // minimumSizeHint is what the shown page needs, and at the opening size the page must be at
    // least that large.
    const QSize need = shown->minimumSizeHint();
    QVERIFY2(shown->width() >= need.width() && shown->height() >= need.height(),
             qPrintable(QStringLiteral("%1x%2 < %3x%4").arg(shown->width()).arg(shown->height())
                            .arg(need.width()).arg(need.height())));
    // The page shown keeps the window from getting smaller than it needs.
    window->resize(100, 100);
    // processEvents lets the shrink and the layout settle first. Afterwards the page's height is
    // still at least its need, so the window did not get smaller than the page; only the height is
    // checked here.
    QCoreApplication::processEvents();
    QVERIFY(shown->height() >= need.height());
}

QTEST_MAIN(TestVisits)
#include "tst_visits.moc"
