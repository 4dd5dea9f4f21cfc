// The vehicle page of the fleet window: saving a vehicle (all columns, the
// insurance kind, integers cut toward zero, a stored plate refused), the
// search checks, the query that fills the form and switches to "修  改",
// the modification of exactly the vehicle found, and the contact edit that
// only an outside vehicle enables.
#include "fleettestsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace testsupport;
using namespace fleettest;

namespace {

// Drives the vehicle page of the fleet window through its widgets, each found by object name, and
// checks what reaches the 车辆信息 table and the message dialogs. Each test first builds a
// ProgramFolderFixture and may seed rows with insert() and the vehicle() helper. It then opens the
// page with openFleet or openActive, types, chooses, ticks and clicks, and compares rows(kTable),
// fx.dialogs().messages() and widget state. The query button has two roles: a successful query
// turns it into the modify button and records the found row's position in
// appshell::state().FoundVehiclePosition, which the modify tests read back. The cleanup slot runs
// fleettest::cleanup() after every test.
const QString kTable = QStringLiteral("车辆信息");
// Menu entry handed to openFleet and openActive to reach the vehicle page; the
// fixedChoicesCannotBeTyped rows also carry it, beside the menus of two other pages.
const QString kMenu = QStringLiteral("菜单_调度_车辆管理");

// The five insurance kinds in the order the page writes them. Data rows name kinds by index into
// this list, so index 0 is 车辆损失险 and index 4 is 车上责任险; reordering it changes the meaning of every
// QList<int> column.
const QStringList kKinds = {QStringLiteral("车辆损失险"), QStringLiteral("第三者责任险"),
                            QStringLiteral("车载货物掉落责任险"), QStringLiteral("无过失责任险"),
                            QStringLiteral("车上责任险")};

// Object name of a kind's check box, made by appending the kind to a fixed prefix;
// box(QStringLiteral("车上责任险")) gives "选择框_车辆管理_车上责任险".
QString box(const QString &kind)
{
    return QStringLiteral("选择框_车辆管理_") + kind;
}

// Builds a complete row keyed by column name. The engine number, chassis number and remark are
// derived from the plate, so each seeded row differs and a shown form can be traced back to its
// vehicle. The contact defaults to an empty string, and 产权 is 外部车辆, which keeps the contact edit
// enabled when the row is shown.
QVariantMap vehicle(const QString &plate, const QString &contact = QString(),
                    const QString &model = QStringLiteral("解放"))
{
    // 座位数, 车重 and 载重量 are given as text, while the four count columns are integers;
    // saveWritesEveryColumn reads them back the same way, with toString and toLongLong. 保险种类 uses
    // the page's own format, each kind followed by "&".
    return {{QStringLiteral("车型"), model},
            {QStringLiteral("车牌号"), plate},
            {QStringLiteral("发动机号"), QStringLiteral("E-") + plate},
            {QStringLiteral("底盘号"), QStringLiteral("C-") + plate},
            {QStringLiteral("行驶证"), QStringLiteral("有")},
            {QStringLiteral("营运证"), QStringLiteral("无")},
            {QStringLiteral("座位数"), QStringLiteral("3")},
            {QStringLiteral("车重"), QStringLiteral("5")},
            {QStringLiteral("载重量"), QStringLiteral("10")},
            {QStringLiteral("用途"), QStringLiteral("提货")},
            {QStringLiteral("产权"), QStringLiteral("外部车辆")},
            {QStringLiteral("购入日期"), QStringLiteral("2021-04-02 00:00:00")},
            {QStringLiteral("新旧程度"), QStringLiteral("八成新")},
            {QStringLiteral("外部车辆联系人"), contact},
            {QStringLiteral("年检记录"), QStringLiteral("检验合格")},
            {QStringLiteral("保险种类"), QStringLiteral("第三者责任险&")},
            {QStringLiteral("行驶公里数"), 120000},
            {QStringLiteral("月耗油量"), 800},
            {QStringLiteral("事故次数"), 1},
            {QStringLiteral("大修次数"), 2},
            {QStringLiteral("备注"), QStringLiteral("备注") + plate}};
}

// Searches by plate and presses the query button.
void queryPlate(QWidget *w, const QString &plate)
{
    // Ticking the plate radio picks the search edit the query reads. With neither radio ticked,
    // the query only shows a message (see searchChecks).
    setChecked(w, QStringLiteral("单选框_车辆管理_车牌号"), true);
    type(w, QStringLiteral("编辑框_车辆管理_按车牌号"), plate);
    // The same button modifies once a vehicle is shown, so this helper searches only while the
    // page is in search mode. In modify mode the click still runs the search checks first
    // (searchCheckRunsBeforeModify).
    click(w, QStringLiteral("按钮_车辆管理_查询"));
}

// Stores a vehicle of each plate, opens the window and finds the one with
// the plate to find, so that the query button now modifies it.
void openOnFound(QWidget *&w, const QStringList &plates, const QString &found)
{
    // A failing QVERIFY here returns from this helper only, not from the test, which is why the
    // tests wrap calls to it in FLEET_CHECK.
    for (const QString &plate : plates)
        QVERIFY(insert(kTable, vehicle(plate)));
    // w is a reference to a pointer, so the caller receives the opened window through it.
    w = openFleet(kMenu);
    QVERIFY(w);
    // After this query the page is expected to show the found vehicle with the button reading "修
    // 改".
    queryPlate(w, found);
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies named rows to the slot
// of the same name, which reads them with QFETCH and runs once per row.
class TestVehicles : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every test function, and after every data row of a data-driven one,
    // so no state of the page or the shared state survives into the next test.
    void cleanup() { fleettest::cleanup(); }
    void saveWritesEveryColumn();
    void insuranceKind_data();
    void insuranceKind();
    void saveRefusesStoredPlate();
    void saveWithoutPlate();
    void saveFailureKeepsForm();
    void searchChecks_data();
    void searchChecks();
    void queryFillsFormAndLocksFields();
    void queryTicksExactlyStoredKinds_data();
    void queryTicksExactlyStoredKinds();
    void twoVehiclesShownThenChanged();
    void queryByContactShowsFirstInTableOrder();
    void queryWithoutMatchStaysSearching();
    void modifyWritesFoundVehicleOnly();
    void modifyMayRepeatAnotherPlate();
    void searchCheckRunsBeforeModify();
    void modifyFailure();
    void failedChangeStoresNoNewVehicle_data();
    void failedChangeStoresNoNewVehicle();
    void modifyOfVanishedVehicleWritesNothing_data();
    void modifyOfVanishedVehicleWritesNothing();
    void contactEditFollowsOwnership_data();
    void contactEditFollowsOwnership();
    void leavingOutsideVehicleClearsContact();
    void shownVehicleSetsContactBox_data();
    void shownVehicleSetsContactBox();
    void fixedChoicesCannotBeTyped_data();
    void fixedChoicesCannotBeTyped();
    void clickOnChoiceTextOpensItsList();
};

// Fills every field through the widgets and saves once. It checks each stored column, including
// how numeric text is cut to an integer and how a typed date is stored.
void TestVehicles::saveWritesEveryColumn()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆管理_车型"), QStringLiteral("东风"));
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京A12345"));
    type(w, QStringLiteral("编辑框_车辆管理_发动机号"), QStringLiteral("EN-1"));
    type(w, QStringLiteral("编辑框_车辆管理_底盘号"), QStringLiteral("CH-1"));
    choose(w, QStringLiteral("组合框_车辆管理_行驶证"), QStringLiteral("有"));
    choose(w, QStringLiteral("组合框_车辆管理_营运证"), QStringLiteral("无"));
    type(w, QStringLiteral("编辑框_车辆管理_座位数"), QStringLiteral("2"));
    type(w, QStringLiteral("编辑框_车辆管理_车重"), QStringLiteral("8"));
    type(w, QStringLiteral("编辑框_车辆管理_载重量"), QStringLiteral("15"));
    choose(w, QStringLiteral("组合框_车辆管理_用途"), QStringLiteral("发货"));
    choose(w, QStringLiteral("组合框_车辆管理_产权"), QStringLiteral("外部车辆"));
    type(w, QStringLiteral("编辑框_车辆管理_购入日期"), QStringLiteral("2020年3月5日"));
    choose(w, QStringLiteral("组合框_车辆管理_新旧程度"), QStringLiteral("半新"));
    type(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人"), QStringLiteral("李四"));
    type(w, QStringLiteral("编辑框_车辆管理_年检记录"), QStringLiteral("合格(2025)"));
    setChecked(w, box(QStringLiteral("无过失责任险")), true);
    // "12.7" is stored as 12, not 13: the fraction is dropped rather than rounded, just as "2.9"
    // below becomes 2.
    type(w, QStringLiteral("编辑框_车辆管理_行驶公里数"), QStringLiteral("12.7"));
    type(w, QStringLiteral("编辑框_车辆管理_月耗油量"), QStringLiteral("300"));
    // Text that is not a number is stored as 0 instead of refusing the save.
    type(w, QStringLiteral("编辑框_车辆管理_事故次数"), QStringLiteral("abc"));
    type(w, QStringLiteral("编辑框_车辆管理_大修次数"), QStringLiteral("2.9"));
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("第一行\n第二行"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));

    // Exactly one message, the success one. The last two comparisons show that a successful save
    // leaves the form as typed, the kilometre edit still reading "12.7".
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> stored = rows(kTable);
    QCOMPARE(stored.size(), 1);
    const QVariantMap &r = stored.first();
    QCOMPARE(r.value(QStringLiteral("车型")).toString(), QStringLiteral("东风"));
    QCOMPARE(r.value(QStringLiteral("车牌号")).toString(), QStringLiteral("京A12345"));
    QCOMPARE(r.value(QStringLiteral("发动机号")).toString(), QStringLiteral("EN-1"));
    QCOMPARE(r.value(QStringLiteral("底盘号")).toString(), QStringLiteral("CH-1"));
    QCOMPARE(r.value(QStringLiteral("行驶证")).toString(), QStringLiteral("有"));
    QCOMPARE(r.value(QStringLiteral("营运证")).toString(), QStringLiteral("无"));
    QCOMPARE(r.value(QStringLiteral("座位数")).toString(), QStringLiteral("2"));
    QCOMPARE(r.value(QStringLiteral("车重")).toString(), QStringLiteral("8"));
    QCOMPARE(r.value(QStringLiteral("载重量")).toString(), QStringLiteral("15"));
    QCOMPARE(r.value(QStringLiteral("用途")).toString(), QStringLiteral("发货"));
    QCOMPARE(r.value(QStringLiteral("产权")).toString(), QStringLiteral("外部车辆"));
    QCOMPARE(r.value(QStringLiteral("购入日期")).toString(), QStringLiteral("2020-03-05 00:00:00"));
    QCOMPARE(r.value(QStringLiteral("新旧程度")).toString(), QStringLiteral("半新"));
    QCOMPARE(r.value(QStringLiteral("外部车辆联系人")).toString(), QStringLiteral("李四"));
    QCOMPARE(r.value(QStringLiteral("年检记录")).toString(), QStringLiteral("合格(2025)"));
    QCOMPARE(r.value(QStringLiteral("保险种类")).toString(), QStringLiteral("无过失责任险&"));
    QCOMPARE(r.value(QStringLiteral("行驶公里数")).toLongLong(), 12);
    QCOMPARE(r.value(QStringLiteral("月耗油量")).toLongLong(), 300);
    QCOMPARE(r.value(QStringLiteral("事故次数")).toLongLong(), 0);
    QCOMPARE(r.value(QStringLiteral("大修次数")).toLongLong(), 2);
    QCOMPARE(r.value(QStringLiteral("备注")).toString(), QStringLiteral("第一行\n第二行"));
    // The form keeps its contents.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QStringLiteral("京A12345"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_行驶公里数")), QStringLiteral("12.7"));
}

// ticked lists indexes into kKinds in the order the boxes are ticked; stored is the exact 保险种类
// text expected after saving.
void TestVehicles::insuranceKind_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("stored");
    // With no box ticked the column holds an empty text, with no "&" at all.
    QTest::newRow("none") << QList<int>{} << QString();
    // Every ticked kind is stored, each followed by "&", in the fixed order.
    QTest::newRow("车辆损失险 and 车上责任险") << QList<int>{0, 4} << QStringLiteral("车辆损失险&车上责任险&");
    // Boxes ticked in the order 3, 1 are still stored in kKinds order, 1 then 3, so the result
    // does not depend on click order.
    QTest::newRow("第三者 and 无过失") << QList<int>{3, 1} << QStringLiteral("第三者责任险&无过失责任险&");
    QTest::newRow("车载货物掉落责任险 alone") << QList<int>{2} << QStringLiteral("车载货物掉落责任险&");
    QTest::newRow("车上责任险 alone") << QList<int>{4} << QStringLiteral("车上责任险&");
    QTest::newRow("all five") << QList<int>{0, 1, 2, 3, 4}
                              << QStringLiteral("车辆损失险&第三者责任险&车载货物掉落责任险&无过失责任险&车上责任险&");
}

// Only the plate is typed, because a save without one stores nothing (saveWithoutPlate); every
// other column takes whatever the empty form gives.
void TestVehicles::insuranceKind()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("沪B1"));
    for (int i : ticked)
        QVERIFY(setChecked(w, box(kKinds.at(i)), true));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().value(QStringLiteral("保险种类")).toString(), stored);
}

// Two stored vehicles. A save whose plate equals one of them is refused with a message and adds no
// row, whatever the other fields hold.
void TestVehicles::saveRefusesStoredPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, vehicle(QStringLiteral("粤C001"))));
    QVERIFY(insert(kTable, vehicle(QStringLiteral("粤C002"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("粤C002"));
    type(w, QStringLiteral("编辑框_车辆管理_车型"), QStringLiteral("新车"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("已经添加了这个车牌号的车辆信息!")});
    QCOMPARE(rows(kTable).size(), 2);

    // The comparison is of the whole text: another plate is accepted.
    fx.dialogs().clear();
    // "粤C00" is the start of both stored plates, yet it is accepted, because only identical plate
    // text counts as a duplicate. The form still holds the 车型 typed before the refused save.
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("粤C00"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rows(kTable).size(), 3);
}

// A plate is required: with only 车型 filled, the save shows the plate prompt and the table stays
// empty.
void TestVehicles::saveWithoutPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆管理_车型"), QStringLiteral("东风"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入车牌号!")});
    QVERIFY(rows(kTable).isEmpty());
}

// makeWritesFail is applied before the page opens, so the save's write is the one that fails.
void TestVehicles::saveFailureKeepsForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(makeWritesFail(kTable));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京A1"));
    type(w, QStringLiteral("编辑框_车辆管理_车型"), QStringLiteral("东风"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    const QString shown = fx.dialogs().messages().first();
    // The message must begin with the save-failure text and contain "refused", so the reason the
    // write was refused reaches the dialog. No row is stored, and the form keeps both typed fields
    // so the user can retry.
    QVERIFY2(shown.startsWith(QStringLiteral("保存失败!")) && shown.contains(QStringLiteral("refused")),
             qPrintable(shown));
    QVERIFY(rows(kTable).isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QStringLiteral("京A1"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车型")), QStringLiteral("东风"));
}

// radio is the search radio ticked before the query (empty: none). message is the only dialog
// expected, plateRadioAfter is the plate radio's state afterwards, and focusBox names the search
// edit that must hold the focus.
void TestVehicles::searchChecks_data()
{
    QTest::addColumn<QString>("radio");     // ticked radio, empty for none
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("plateRadioAfter");
    QTest::addColumn<QString>("focusBox");
    // With no radio ticked, the page ticks the plate radio itself and moves the focus to the plate
    // search edit, as in the "plate empty" row.
    QTest::newRow("no field chosen")
        << QString() << QStringLiteral("车牌号或外部车辆联系人,两者你必须选择其中一个才能继续查询.") << true
        << QStringLiteral("编辑框_车辆管理_按车牌号");
    QTest::newRow("plate empty") << QStringLiteral("单选框_车辆管理_车牌号")
                                 << QStringLiteral("请输入要查找的车牌号!") << true
                                 << QStringLiteral("编辑框_车辆管理_按车牌号");
    QTest::newRow("contact empty") << QStringLiteral("单选框_车辆管理_外部车辆联系人")
                                   << QStringLiteral("请输入要查找的外部车辆联系人姓名!") << false
                                   << QStringLiteral("编辑框_车辆管理_按外部车辆联系人");
}

// Each row clicks the query with the chosen search edit left empty and expects a message, a focus
// change and no move into modify mode.
void TestVehicles::searchChecks()
{
    QFETCH(QString, radio);
    QFETCH(QString, message);
    QFETCH(bool, plateRadioAfter);
    QFETCH(QString, focusBox);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // One stored vehicle, so the query stops at the input checks and not at an empty table.
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A1"), QString())));
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    if (!radio.isEmpty())
        QVERIFY(setChecked(w, radio, true));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    TS_FIND(QRadioButton, plateRadio, w, "单选框_车辆管理_车牌号");
    QCOMPARE(plateRadio->isChecked(), plateRadioAfter);
    // Focus is compared with QApplication::focusWidget(): the edit that needs filling must hold
    // it.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, focusBox));
    // Still searching.
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("查  询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    // The form is not filled from the stored vehicle: the plate edit stays empty.
    QVERIFY(text(w, QStringLiteral("编辑框_车辆管理_车牌号")).isEmpty());
}

// Queries the second of two vehicles and checks that every field shows that row, that the found
// position is recorded, and which widgets lock in modify mode.
void TestVehicles::queryFillsFormAndLocksFields()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A1"))));
    QVariantMap second = vehicle(QStringLiteral("京A2"), QStringLiteral("赵六"), QStringLiteral("江铃"));
    second.insert(QStringLiteral("行驶证"), QStringLiteral("其他"));   // not among the items
    QVERIFY(insert(kTable, second));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    queryPlate(w, QStringLiteral("京A2"));
    // A successful query shows no dialog.
    QVERIFY(fx.dialogs().messages().isEmpty());

    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车型")), QStringLiteral("江铃"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QStringLiteral("京A2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_发动机号")), QStringLiteral("E-京A2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_底盘号")), QStringLiteral("C-京A2"));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_行驶证")), QStringLiteral("其他"));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_营运证")), QStringLiteral("无"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_座位数")), QStringLiteral("3"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车重")), QStringLiteral("5"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_载重量")), QStringLiteral("10"));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_用途")), QStringLiteral("提货"));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_产权")), QStringLiteral("外部车辆"));
    // The expected date text comes from platform::dateTimeToText of the stored value, so this
    // comparison follows the page's display format rather than a fixed string.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_购入日期")),
             platform::dateTimeToText(QDateTime(QDate(2021, 4, 2), QTime(0, 0))));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_新旧程度")), QStringLiteral("八成新"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")), QStringLiteral("赵六"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_年检记录")), QStringLiteral("检验合格"));
    QVERIFY(find<QCheckBox>(w, box(QStringLiteral("第三者责任险")))->isChecked());
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_行驶公里数")), QStringLiteral("120000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_月耗油量")), QStringLiteral("800"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_事故次数")), QStringLiteral("1"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_大修次数")), QStringLiteral("2"));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_备注")), QStringLiteral("备注京A2"));

    // rows() gives each row's position under "#position"; the recorded position must be that of
    // row 1, the second vehicle inserted.
    QCOMPARE(appshell::state().FoundVehiclePosition.position(), rows(kTable).at(1).value("#position").toLongLong());
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    for (const char *locked : {"编辑框_车辆管理_车型", "编辑框_车辆管理_发动机号", "编辑框_车辆管理_底盘号",
                               "编辑框_车辆管理_购入日期"})
        QVERIFY2(!isEnabled(w, QString::fromUtf8(locked)), locked);
    QVERIFY(isEnabled(w, QStringLiteral("编辑框_车辆管理_车牌号")));
}

// stored is the 保险种类 text of the seeded vehicle, tickedBefore the boxes ticked before the query,
// and tickedAfter the only boxes that may be ticked afterwards.
void TestVehicles::queryTicksExactlyStoredKinds_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("tickedBefore");
    QTest::addColumn<QList<int>>("tickedAfter");
    // Box 4 ticked beforehand must be cleared, because the stored text holds only kind 1; the
    // query both sets and clears boxes.
    QTest::newRow("one kind, another ticked before") << QStringLiteral("第三者责任险&") << QList<int>{4}
                                                     << QList<int>{1};
    QTest::newRow("two kinds") << QStringLiteral("车辆损失险&车上责任险&") << QList<int>{} << QList<int>{0, 4};
    // An empty stored text unticks all five boxes.
    QTest::newRow("none, all ticked before") << QString() << QList<int>{0, 1, 2, 3, 4} << QList<int>{};
    QTest::newRow("all five") << QStringLiteral("车辆损失险&第三者责任险&车载货物掉落责任险&无过失责任险&车上责任险&")
                              << QList<int>{} << QList<int>{0, 1, 2, 3, 4};
}

void TestVehicles::queryTicksExactlyStoredKinds()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, tickedBefore);
    QFETCH(QList<int>, tickedAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVariantMap v = vehicle(QStringLiteral("京A1"));
    v.insert(QStringLiteral("保险种类"), stored);
    QVERIFY(insert(kTable, v));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    for (int i : tickedBefore)
        QVERIFY(setChecked(w, box(kKinds.at(i)), true));
    queryPlate(w, QStringLiteral("京A1"));
    // All five boxes are checked both ways, so a box left ticked by mistake fails as well as one
    // missing.
    for (int i = 0; i < kKinds.size(); ++i)
        QVERIFY2(find<QCheckBox>(w, box(kKinds.at(i)))->isChecked() == tickedAfter.contains(i),
                 qPrintable(kKinds.at(i)));
}

// Two vehicles with different kinds and ownership, shown one after the other, check that the
// second query resets what the first one filled.
void TestVehicles::twoVehiclesShownThenChanged()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVariantMap first = vehicle(QStringLiteral("京A1"));
    first.insert(QStringLiteral("保险种类"), QStringLiteral("车辆损失险&"));
    QVariantMap second = vehicle(QStringLiteral("京A2"));
    second.insert(QStringLiteral("保险种类"), QStringLiteral("第三者责任险&"));
    second.insert(QStringLiteral("产权"), QStringLiteral("公司资产"));
    QVERIFY(insert(kTable, first));
    QVERIFY(insert(kTable, second));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // The first vehicle is shown, and its modify press writes it back as it is.
    queryPlate(w, QStringLiteral("京A1"));
    QVERIFY(find<QCheckBox>(w, box(QStringLiteral("车辆损失险")))->isChecked());
    // The modify press writes the first vehicle back unchanged and returns the page to search
    // mode, which lets the next queryPlate search again.
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    // The second is shown and its remark changed.
    queryPlate(w, QStringLiteral("京A2"));
    // The first vehicle's kind must be unticked once the second is shown.
    QVERIFY(!find<QCheckBox>(w, box(QStringLiteral("车辆损失险")))->isChecked());
    QVERIFY(find<QCheckBox>(w, box(QStringLiteral("第三者责任险")))->isChecked());
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_产权")), QStringLiteral("公司资产"));
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("换了轮胎"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(fx.dialogs().messages(), (QStringList{QStringLiteral("修改成功!"), QStringLiteral("修改成功!")}));

    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0).value(QStringLiteral("保险种类")).toString(), QStringLiteral("车辆损失险&"));
    QCOMPARE(after.at(1).value(QStringLiteral("保险种类")).toString(), QStringLiteral("第三者责任险&"));
    QCOMPARE(after.at(1).value(QStringLiteral("备注")).toString(), QStringLiteral("换了轮胎"));
    QCOMPARE(after.at(1).value(QStringLiteral("产权")).toString(), QStringLiteral("公司资产"));
    QCOMPARE(after.at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京A2"));
}

// Two rows share the contact searched for. The query shows the earlier one in table order, row 1
// with 京A2, and records that row's position, not that of 京A3.
void TestVehicles::queryByContactShowsFirstInTableOrder()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A1"), QStringLiteral("王五"))));
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A2"), QStringLiteral("赵六"))));
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A3"), QStringLiteral("赵六"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    setChecked(w, QStringLiteral("单选框_车辆管理_外部车辆联系人"), true);
    type(w, QStringLiteral("编辑框_车辆管理_按外部车辆联系人"), QStringLiteral("赵六"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QStringLiteral("京A2"));
    QCOMPARE(appshell::state().FoundVehiclePosition.position(), rows(kTable).at(1).value("#position").toLongLong());
}

// Shows a vehicle, writes it back, types into 车型 and then runs a query that finds nothing.
void TestVehicles::queryWithoutMatchStaysSearching()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A1"), QStringLiteral("王五"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // A vehicle shown and written back ...
    queryPlate(w, QStringLiteral("京A1"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    fx.dialogs().clear();
    type(w, QStringLiteral("编辑框_车辆管理_车型"), QStringLiteral("typed"));
    // ... is no longer shown once a query finds nothing, so that a save
    // cannot store its data under another plate.
    queryPlate(w, QStringLiteral("京A"));   // part of a plate: no match
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要查询的信息!")});
    // The page leaves modify mode. The save button and locked edits are enabled again, every
    // listed field is emptied, including the 车型 text typed after the write, and the kind boxes are
    // cleared.
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("查  询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QVERIFY(isEnabled(w, QStringLiteral("编辑框_车辆管理_车型")));
    for (const char *name : {"编辑框_车辆管理_车型", "编辑框_车辆管理_车牌号", "编辑框_车辆管理_发动机号",
                             "组合框_车辆管理_行驶证", "组合框_车辆管理_用途", "组合框_车辆管理_产权",
                             "编辑框_车辆管理_购入日期", "编辑框_车辆管理_外部车辆联系人", "编辑框_车辆管理_年检记录",
                             "编辑框_车辆管理_行驶公里数", "编辑框_车辆管理_备注"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
    QVERIFY(!find<QCheckBox>(w, box(QStringLiteral("第三者责任险")))->isChecked());
}

// Three vehicles; only the middle one is found and changed.
void TestVehicles::modifyWritesFoundVehicleOnly()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A1"))));
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A2"))));
    QVERIFY(insert(kTable, vehicle(QStringLiteral("京A3"))));
    // A snapshot of all rows, so rows 0 and 2 can be compared whole afterwards.
    const QList<QVariantMap> before = rows(kTable);
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    queryPlate(w, QStringLiteral("京A2"));
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));

    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京B2"));
    choose(w, QStringLiteral("组合框_车辆管理_用途"), QStringLiteral("公事"));
    type(w, QStringLiteral("编辑框_车辆管理_行驶公里数"), QStringLiteral("99.9"));
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("改过"));
    setChecked(w, box(QStringLiteral("第三者责任险")), false);
    setChecked(w, box(QStringLiteral("车上责任险")), true);
    // A locked field changed by other means is still not written.
    find<QLineEdit>(w, QStringLiteral("编辑框_车辆管理_车型"))->setText(QStringLiteral("不写"));
    find<QLineEdit>(w, QStringLiteral("编辑框_车辆管理_购入日期"))->setText(QStringLiteral("2000年1月1日"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 3);
    // Whole-row equality proves the other two vehicles, positions included, were not touched.
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(2), before.at(2));
    const QVariantMap &changed = after.at(1);
    QCOMPARE(changed.value(QStringLiteral("车牌号")).toString(), QStringLiteral("京B2"));
    QCOMPARE(changed.value(QStringLiteral("用途")).toString(), QStringLiteral("公事"));
    QCOMPARE(changed.value(QStringLiteral("行驶公里数")).toLongLong(), 99);
    QCOMPARE(changed.value(QStringLiteral("备注")).toString(), QStringLiteral("改过"));
    QCOMPARE(changed.value(QStringLiteral("保险种类")).toString(), QStringLiteral("车上责任险&"));
    QCOMPARE(changed.value(QStringLiteral("车型")), before.at(1).value(QStringLiteral("车型")));
    QCOMPARE(changed.value(QStringLiteral("购入日期")), before.at(1).value(QStringLiteral("购入日期")));
    QCOMPARE(changed.value(QStringLiteral("发动机号")), before.at(1).value(QStringLiteral("发动机号")));

    // Back to searching, the locked edits free again.
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("查  询"));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QVERIFY(isEnabled(w, QStringLiteral("编辑框_车辆管理_车型")));
    QVERIFY(isEnabled(w, QStringLiteral("编辑框_车辆管理_购入日期")));
}

// Changing the shown vehicle's plate to the plate of another stored vehicle is accepted:
// afterwards two rows hold "京A1". The duplicate check applies only when saving a new vehicle.
void TestVehicles::modifyMayRepeatAnotherPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openOnFound(w, {QStringLiteral("京A1"), QStringLiteral("京A2")}, QStringLiteral("京A2")));
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京A1"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.at(0).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京A1"));
    QCOMPARE(after.at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京A1"));
}

// In modify mode the plate search edit is emptied and the remark changed before pressing modify.
void TestVehicles::searchCheckRunsBeforeModify()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openOnFound(w, {QStringLiteral("京A1")}, QStringLiteral("京A1")));
    const QList<QVariantMap> before = rows(kTable);
    type(w, QStringLiteral("编辑框_车辆管理_按车牌号"), QString());
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("不该写入"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    // The search check runs first and stops the click: its message is shown, the table is
    // unchanged, and the page stays in modify mode.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入要查找的车牌号!")});
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QCOMPARE(rows(kTable), before);
}

// Writes are made to fail only after openOnFound, so that helper's inserts succeed and only the
// modify's update is refused.
void TestVehicles::modifyFailure()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openOnFound(w, {QStringLiteral("京A1")}, QStringLiteral("京A1")));
    QVERIFY(makeWritesFail(kTable));
    const QList<QVariantMap> before = rows(kTable);
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("改过"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    // The failure message has no reason appended, unlike the save failure in saveFailureKeepsForm.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改失败!")});
    QCOMPARE(rows(kTable), before);
    // The form keeps what was typed and stays with the vehicle shown.
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
    QVERIFY(!isEnabled(w, QStringLiteral("编辑框_车辆管理_车型")));
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_备注")), QStringLiteral("改过"));
}

// Two ways the modify can fail: the update refused once by a trigger, or the shown row deleted
// before the press.
void TestVehicles::failedChangeStoresNoNewVehicle_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::newRow("the change refused once") << QStringLiteral("refused");
    QTest::newRow("the vehicle gone meanwhile") << QStringLiteral("gone");
}

// A change that fails leaves the page with the vehicle shown: neither the
// save nor a second try stores it as a new vehicle, whatever plate the form
// holds now. A vehicle gone meanwhile is not changed at all: the page says
// so and, finding it no more, is back to searching with an empty form.
void TestVehicles::failedChangeStoresNoNewVehicle()
{
    QFETCH(QString, breakage);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openOnFound(w, {QStringLiteral("京A1"), QStringLiteral("京A2")}, QStringLiteral("京A2")));
    const bool refused = breakage == QStringLiteral("refused");
    if (refused)
        QVERIFY(execute(QStringLiteral("create trigger refuse_change before update on 车辆信息 "
                                       "begin select raise(abort, 'refused'); end")));
    else
        QVERIFY(execute(QStringLiteral("delete from 车辆信息 where 车牌号 = ?"), {QStringLiteral("京A2")}));
    // The row count after the breakage; neither branch may add a row.
    const int stored = rows(kTable).size();
    // The plate is changed to one not stored anywhere, so a save that treated the form as a new
    // vehicle would succeed and show up in the row count.
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京B2"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{refused ? QStringLiteral("修改失败!") : appshell::shownRecordChangedMessage()});
    fx.dialogs().clear();
    if (refused)
        QVERIFY(execute(QStringLiteral("drop trigger refuse_change")));

    if (refused) {
        // The save stores nothing: the page still changes the vehicle shown.
        click(w, QStringLiteral("按钮_车辆管理_录入保存"));
        QCOMPARE(rows(kTable).size(), stored);
        QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));
        QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QStringLiteral("京B2"));

        // The change tried again writes the vehicle's own row.
        QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
        const QList<QVariantMap> after = rows(kTable);
        QCOMPARE(after.size(), stored);
        QCOMPARE(after.at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京B2"));
        // The engine number still derives from the original plate, so the retry updated the same
        // row instead of inserting a new one.
        QCOMPARE(after.at(1).value(QStringLiteral("发动机号")).toString(), QStringLiteral("E-京A2"));
    } else {
        // Nothing of the vanished vehicle stays to be stored as a new one.
        QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("查  询"));
        QVERIFY(isEnabled(w, QStringLiteral("按钮_车辆管理_录入保存")));
        QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_发动机号")), QString());
        QCOMPARE(rows(kTable).size(), stored);
    }
    // In both cases the other vehicle, row 0, keeps its plate.
    QCOMPARE(rows(kTable).at(0).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京A1"));
}

void TestVehicles::modifyOfVanishedVehicleWritesNothing_data()
{
    // fault picks how the shown row goes stale; shownAfter is the plate the form should show
    // afterwards.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("shownAfter");   // the plate the form shows afterwards; empty: none
    QTest::newRow("deleted") << QStringLiteral("deleted") << QString();
    QTest::newRow("deleted, its place taken by another") << QStringLiteral("replaced") << QString();
    QTest::newRow("changed by another desk") << QStringLiteral("changed") << QStringLiteral("浙C7");
}

// The vehicle shown is gone, its place went to another vehicle, or another
// desk changed it: the change writes nothing, says so and shows the vehicle
// as it is now (or nothing, when the search finds it no more).
void TestVehicles::modifyOfVanishedVehicleWritesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, shownAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openOnFound(w, {QStringLiteral("浙C5"), QStringLiteral("浙C7")}, QStringLiteral("浙C7")));
    // The recorded position is used below as the SQLite rowid, so FoundVehiclePosition holds the
    // found row's rowid.
    const qint64 shown = appshell::state().FoundVehiclePosition.position();
    if (fault == QStringLiteral("changed")) {
        // Another writer changes the remark, so the stored row no longer matches what the form was
        // filled from.
        QVERIFY(execute(QStringLiteral("update 车辆信息 set 备注 = ? where rowid = ?"), {QStringLiteral("另一处改的"), shown}));
    } else {
        QVERIFY(execute(QStringLiteral("delete from 车辆信息 where rowid = ?"), {shown}));
        if (fault == QStringLiteral("replaced")) {
            // The next vehicle added takes the deleted last position.
            QVERIFY(insert(kTable, vehicle(QStringLiteral("苏E12345"))));
            QCOMPARE(rows(kTable).last().value(QStringLiteral("#position")).toLongLong(), shown);
        }
    }
    const QList<QVariantMap> before = rows(kTable);
    type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("改过"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    // The same message in all three cases, including "replaced", where the recorded position still
    // exists but holds another vehicle.
    QCOMPARE(fx.dialogs().messages(), QStringList{appshell::shownRecordChangedMessage()});
    QCOMPARE(rows(kTable), before);
    // Never stuck in the change mode of a vehicle that is not there.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_车牌号")), shownAfter);
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")),
             shownAfter.isEmpty() ? QStringLiteral("查  询") : QStringLiteral("修  改"));
    if (!shownAfter.isEmpty()) {
        // Shown as stored now; a change from there goes through.
        QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_备注")), QStringLiteral("另一处改的"));
        fx.dialogs().clear();
        type(w, QStringLiteral("编辑框_车辆管理_备注"), QStringLiteral("改过"));
        // With the form refreshed, the same change goes through and writes row 1.
        QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
        QCOMPARE(rows(kTable).at(1).value(QStringLiteral("备注")).toString(), QStringLiteral("改过"));
    }
}

// Each ownership item and whether it leaves the contact edit enabled; only 外部车辆 enables it.
void TestVehicles::contactEditFollowsOwnership_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("公司资产") << QStringLiteral("公司资产") << false;
    QTest::newRow("外部车辆") << QStringLiteral("外部车辆") << true;
    QTest::newRow("股东A") << QStringLiteral("股东A") << false;
    QTest::newRow("股东B") << QStringLiteral("股东B") << false;
}

void TestVehicles::contactEditFollowsOwnership()
{
    QFETCH(QString, item);
    QFETCH(bool, enabled);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // On opening, before any ownership is chosen, the contact edit is enabled.
    QVERIFY(isEnabled(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")));
    // From the opposite state, so that the choice has to change it.
    QVERIFY(choose(w, QStringLiteral("组合框_车辆管理_产权"),
                   enabled ? QStringLiteral("公司资产") : QStringLiteral("外部车辆")));
    QCOMPARE(isEnabled(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")), !enabled);
    QVERIFY(choose(w, QStringLiteral("组合框_车辆管理_产权"), item));
    QCOMPARE(isEnabled(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")), enabled);
}

// Choosing another ownership after 外部车辆 disables the contact edit and also empties it.
void TestVehicles::leavingOutsideVehicleClearsContact()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    QVERIFY(choose(w, QStringLiteral("组合框_车辆管理_产权"), QStringLiteral("外部车辆")));
    QVERIFY(type(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人"), QStringLiteral("李四")));
    QVERIFY(choose(w, QStringLiteral("组合框_车辆管理_产权"), QStringLiteral("股东A")));
    QVERIFY(!isEnabled(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")));
    QVERIFY(text(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")).isEmpty());
    // A save after that stores the chosen ownership with an empty contact, not the text typed
    // earlier.
    type(w, QStringLiteral("编辑框_车辆管理_车牌号"), QStringLiteral("京A9"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_录入保存")));
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().value(QStringLiteral("产权")).toString(), QStringLiteral("股东A"));
    QCOMPARE(all.first().value(QStringLiteral("外部车辆联系人")).toString(), QString());
}

// chosenBefore is the 产权 picked before the query; ownership is the 产权 stored in the vehicle that
// is then shown.
void TestVehicles::shownVehicleSetsContactBox_data()
{
    QTest::addColumn<QString>("chosenBefore");   // 产权 chosen before the query
    QTest::addColumn<QString>("ownership");      // of the vehicle shown
    QTest::newRow("公司资产 after 外部车辆") << QStringLiteral("外部车辆") << QStringLiteral("公司资产");
    QTest::newRow("股东B after 外部车辆") << QStringLiteral("外部车辆") << QStringLiteral("股东B");
    QTest::newRow("外部车辆 after 公司资产") << QStringLiteral("公司资产") << QStringLiteral("外部车辆");
    // Same item before and after, so the edit state is set when the form is filled even though the
    // ownership does not change.
    QTest::newRow("外部车辆 after 外部车辆") << QStringLiteral("外部车辆") << QStringLiteral("外部车辆");
}

void TestVehicles::shownVehicleSetsContactBox()
{
    QFETCH(QString, chosenBefore);
    QFETCH(QString, ownership);
    const bool outside = ownership == QStringLiteral("外部车辆");
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A stored contact beside a company vehicle (older data) is not shown.
    QVariantMap stored = vehicle(QStringLiteral("京B1"), QStringLiteral("赵六"));
    stored.insert(QStringLiteral("产权"), ownership);
    QVERIFY(insert(kTable, stored));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    QVERIFY(choose(w, QStringLiteral("组合框_车辆管理_产权"), chosenBefore));
    queryPlate(w, QStringLiteral("京B1"));
    QCOMPARE(text(w, QStringLiteral("按钮_车辆管理_查询")), QStringLiteral("修  改"));
    QCOMPARE(text(w, QStringLiteral("组合框_车辆管理_产权")), ownership);
    QCOMPARE(isEnabled(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")), outside);
    // Only an outside vehicle shows its stored contact; for the others the edit is disabled and
    // empty.
    QCOMPARE(text(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人")), outside ? QStringLiteral("赵六") : QString());

    // Whatever reaches the box, a company vehicle is stored without a contact.
    find<QLineEdit>(w, QStringLiteral("编辑框_车辆管理_外部车辆联系人"))->setText(QStringLiteral("钱七"));
    QVERIFY(click(w, QStringLiteral("按钮_车辆管理_查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().value(QStringLiteral("产权")).toString(), ownership);
    QCOMPARE(all.first().value(QStringLiteral("外部车辆联系人")).toString(), outside ? QStringLiteral("钱七") : QString());
}

// Combos on three pages, each reached by its menu, with one item that can still be chosen from the
// list.
void TestVehicles::fixedChoicesCannotBeTyped_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("item");   // an item that can still be chosen
    QTest::newRow("产权") << kMenu << QStringLiteral("组合框_车辆管理_产权") << QStringLiteral("股东B");
    QTest::newRow("用途") << kMenu << QStringLiteral("组合框_车辆管理_用途") << QStringLiteral("公事");
    QTest::newRow("行驶证") << kMenu << QStringLiteral("组合框_车辆管理_行驶证") << QStringLiteral("无");
    QTest::newRow("营运证") << kMenu << QStringLiteral("组合框_车辆管理_营运证") << QStringLiteral("有");
    QTest::newRow("新旧程度") << kMenu << QStringLiteral("组合框_车辆管理_新旧程度") << QStringLiteral("破旧");
    const QString maintenance = QStringLiteral("菜单_调度_车辆维修保养管理");
    QTest::newRow("事件") << maintenance << QStringLiteral("组合框_维修保养_事件") << QStringLiteral("大修");
    QTest::newRow("维修结款方式") << maintenance << QStringLiteral("组合框_维修保养_结款方式") << QStringLiteral("月结");
    const QString refuelling = QStringLiteral("菜单_调度_加油管理");
    QTest::newRow("加油类型") << refuelling << QStringLiteral("组合框_加油_加油类型") << QStringLiteral("0#柴油");
    QTest::newRow("加油结款方式") << refuelling << QStringLiteral("组合框_加油_结款方式") << QStringLiteral("加油卡");
}

void TestVehicles::fixedChoicesCannotBeTyped()
{
    QFETCH(QString, menu);
    QFETCH(QString, combo);
    QFETCH(QString, item);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(menu);
    QVERIFY(w);
    // Typing into the combo is refused, and typeIntoCombo reports the text the combo holds
    // afterwards: empty while no item is chosen.
    QVERIFY(!type(w, combo, QStringLiteral("-2.9")));
    QCOMPARE(typeIntoCombo(w, combo, QStringLiteral("-2.9")), QString());
    QVERIFY(choose(w, combo, item));
    // After a real choice, typing "x" leaves the chosen item in place.
    QCOMPARE(typeIntoCombo(w, combo, QStringLiteral("x")), item);
}

void TestVehicles::clickOnChoiceTextOpensItsList()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    TS_FIND(QComboBox, combo, w, "组合框_车辆管理_产权");
    QVERIFY(combo->lineEdit());
    // The press on the box's text opens the list, as on the arrow ...
    const QPoint at = combo->lineEdit()->rect().center();
    // The press is sent to the combo's line edit at its centre; QTRY_VERIFY waits until the list
    // view is shown.
    QTest::mousePress(combo->lineEdit(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(combo->view()->isVisible());
    // ... and the release that follows at once does not close it again.
    QWidget *viewport = combo->view()->viewport();
    // The release is sent to the list's viewport at the same screen point, mapped through global
    // coordinates, as if the button came up over the list now covering the text.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(combo->lineEdit()->mapToGlobal(at)));
    // The short wait lets any close triggered by that release take effect before checking that the
    // list is still open.
    QTest::qWait(50);
    QVERIFY(combo->view()->isVisible());
    combo->hidePopup();
    // Neither the press nor the release chose an item: the combo's text is still empty.
    QCOMPARE(combo->currentText(), QString());
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVehicles)
#include "tst_vehicles.moc"
