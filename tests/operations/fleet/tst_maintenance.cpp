// The maintenance page of the fleet window: the save that appends a record
// and resets the entry fields (keeping the workshop), the listing of a
// plate's record dates and the choice of an entry that shows its record.
#include "fleettestsupport.h"

#include <QListWidget>
#include <QtTest>

using namespace testsupport;
using namespace fleettest;

namespace {

// The table name is used for direct inserts and read-backs. The menu name is what openFleet opens
// to reach the maintenance page.
const QString kTable = QStringLiteral("维修保养记录");
const QString kMenu = QStringLiteral("菜单_调度_车辆维修保养管理");

// Builds a complete stored row in which most texts carry the reason as a suffix, so the form shows
// which record was picked. For example, reason 丙 gives workshop 厂丙, address 路丙, handler 经手丙 and
// auditor 审核丙. The cost is an integer.
QVariantMap record(const QString &plate, const QString &date, const QString &reason, qint64 cost)
{
    return {{QStringLiteral("车牌号"), plate},
            {QStringLiteral("事件"), QStringLiteral("保养")},
            {QStringLiteral("原因"), reason},
            {QStringLiteral("更换配件"), QStringLiteral("机油滤芯")},
            {QStringLiteral("补充说明"), QStringLiteral("说明") + reason},
            {QStringLiteral("维修厂名称"), QStringLiteral("厂") + reason},
            {QStringLiteral("维修厂地址"), QStringLiteral("路") + reason},
            {QStringLiteral("维修厂电话"), QStringLiteral("1111")},
            {QStringLiteral("应急修理电话"), QStringLiteral("2222")},
            {QStringLiteral("费用"), cost},
            {QStringLiteral("结款方式"), QStringLiteral("现结")},
            {QStringLiteral("经手人"), QStringLiteral("经手") + reason},
            {QStringLiteral("审核人"), QStringLiteral("审核") + reason},
            {QStringLiteral("日期"), date}};
}

// Types one complete record into every field of the page. The event 大修 and payment 现结 differ from
// the values the combo boxes show after a reset (维修, 月结), so a reset can be seen. The date uses
// the 年月日时分秒 text form.
void fillForm(QWidget *w)
{
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D9"));
    choose(w, QStringLiteral("组合框_维修保养_事件"), QStringLiteral("大修"));
    type(w, QStringLiteral("编辑框_维修保养_原因"), QStringLiteral("发动机异响"));
    type(w, QStringLiteral("编辑框_维修保养_更换配件"), QStringLiteral("活塞环\n缸垫"));
    type(w, QStringLiteral("编辑框_维修保养_补充说明"), QStringLiteral("返厂"));
    type(w, QStringLiteral("编辑框_维修保养_维修厂名称"), QStringLiteral("顺达修理厂"));
    type(w, QStringLiteral("编辑框_维修保养_维修厂地址"), QStringLiteral("北环路8号"));
    type(w, QStringLiteral("编辑框_维修保养_维修厂电话"), QStringLiteral("010-6000"));
    type(w, QStringLiteral("编辑框_维修保养_应急修理电话"), QStringLiteral("13700000000"));
    type(w, QStringLiteral("编辑框_维修保养_费用"), QStringLiteral("99.9"));
    choose(w, QStringLiteral("组合框_维修保养_结款方式"), QStringLiteral("现结"));
    type(w, QStringLiteral("编辑框_维修保养_经手人"), QStringLiteral("小王"));
    type(w, QStringLiteral("编辑框_维修保养_审核人"), QStringLiteral("老李"));
    type(w, QStringLiteral("编辑框_维修保养_日期"), QStringLiteral("2026年3月4日10时20分0秒"));
}

QListWidget *resultList(QWidget *w)
{
    // Looks the widget up by its object name; the tests use the returned pointer without checking
    // it for null.
    return find<QListWidget>(w, QStringLiteral("列表框_维修保养_查询结果"));
}

// The result frame's visibility stands for "the list is shown", and drives which buttons are
// enabled.
bool frameShown(QWidget *w)
{
    return find<QWidget>(w, QStringLiteral("外形框_维修保养_查询结果"))->isVisible();
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    // Runs the shared fleet cleanup after every test function, so no window or state carries over
    // to the next one.
    void cleanup() { fleettest::cleanup(); }
    void saveAppendsAndResets();
    void clearResetsLikeASave();
    void saveFailures_data();
    void saveFailures();
    void saveWithoutPlate();
    void listThenChoose();
    void chooseAfterPlateChanged_data();
    void chooseAfterPlateChanged();
    void listFindsNothing();
    void listWithoutPlate();
    void savingAViewedRecordAppends();
    void closeButtonGivesBackTheForm();
};

void TestMaintenance::saveAppendsAndResets()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // The date edit starts empty on this page. It is filled with the current time only by a save
    // or a clear, as the last check here and clearResetsLikeASave show.
    QVERIFY(text(w, QStringLiteral("编辑框_维修保养_日期")).isEmpty());
    fillForm(w);
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    // The saved row must match field by field. The typed cost 99.9 is expected as the integer 99.
    // The date text 2026年3月4日10时20分0秒 is expected in stored form as 2026-03-04 10:20:00.
    FLEET_CHECK(checkSingleSavedRow(fx.dialogs().messages(), kTable,
                                    {{QStringLiteral("车牌号"), QStringLiteral("京D9")},
                                     {QStringLiteral("事件"), QStringLiteral("大修")},
                                     {QStringLiteral("原因"), QStringLiteral("发动机异响")},
                                     {QStringLiteral("更换配件"), QStringLiteral("活塞环\n缸垫")},
                                     {QStringLiteral("补充说明"), QStringLiteral("返厂")},
                                     {QStringLiteral("维修厂名称"), QStringLiteral("顺达修理厂")},
                                     {QStringLiteral("维修厂地址"), QStringLiteral("北环路8号")},
                                     {QStringLiteral("维修厂电话"), QStringLiteral("010-6000")},
                                     {QStringLiteral("应急修理电话"), QStringLiteral("13700000000")},
                                     {QStringLiteral("费用"), qlonglong(99)},
                                     {QStringLiteral("结款方式"), QStringLiteral("现结")},
                                     {QStringLiteral("经手人"), QStringLiteral("小王")},
                                     {QStringLiteral("审核人"), QStringLiteral("老李")},
                                     {QStringLiteral("日期"), QStringLiteral("2026-03-04 10:20:00")}}));

    // The entry fields are emptied, the workshop stays.
    for (const char *name : {"编辑框_维修保养_车牌号", "编辑框_维修保养_原因", "编辑框_维修保养_更换配件",
                             "编辑框_维修保养_补充说明", "编辑框_维修保养_费用", "编辑框_维修保养_经手人",
                             "编辑框_维修保养_审核人"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
    // The four workshop fields keep what was typed, so several records for one workshop can be
    // entered in a row.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂名称")), QStringLiteral("顺达修理厂"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂地址")), QStringLiteral("北环路8号"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂电话")), QStringLiteral("010-6000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_应急修理电话")), QStringLiteral("13700000000"));
    // The two combo boxes go back to 维修 and 月结 rather than keeping 大修 and 现结.
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_事件")), QStringLiteral("维修"));
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_结款方式")), QStringLiteral("月结"));
    // The date is refilled with roughly the current time, not cleared.
    QVERIFY(isAboutNow(text(w, QStringLiteral("编辑框_维修保养_日期"))));
}

void TestMaintenance::clearResetsLikeASave()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    fillForm(w);
    // A clear shows no message and writes no row, yet resets the form exactly as a successful save
    // does.
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_清空")));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QVERIFY(rows(kTable).isEmpty());
    QVERIFY(text(w, QStringLiteral("编辑框_维修保养_车牌号")).isEmpty());
    QVERIFY(text(w, QStringLiteral("编辑框_维修保养_费用")).isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂名称")), QStringLiteral("顺达修理厂"));
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_事件")), QStringLiteral("维修"));
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_结款方式")), QStringLiteral("月结"));
    QVERIFY(isAboutNow(text(w, QStringLiteral("编辑框_维修保养_日期"))));
}

void TestMaintenance::saveFailures_data()
{
    // Supplies the breakage and message columns for the data-driven saveFailures. The second
    // argument is passed through unchanged.
    addBreakageRows(QStringLiteral("数据库连接失败!"), true);
}

void TestMaintenance::saveFailures()
{
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    // Opens the page with the named breakage applied to the maintenance table. A failure here ends
    // the test through FLEET_CHECK.
    FLEET_CHECK(openBroken(w, kMenu, breakage, kTable));
    fillForm(w);
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    // Exactly one message is expected: the one the breakage row names.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Nothing was stored: the form keeps what was typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_车牌号")), QStringLiteral("京D9"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")), QStringLiteral("发动机异响"));
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_事件")), QStringLiteral("大修"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_日期")), QStringLiteral("2026年3月4日10时20分0秒"));
    // The table is read back only in the "write" row; the other breakage rows check the message
    // and the form alone.
    if (breakage == QLatin1String("write"))
        QVERIFY(rows(kTable).isEmpty());
}

void TestMaintenance::saveWithoutPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    // openActive is used where the focus must be checkable afterwards.
    FLEET_CHECK(openActive(w, kMenu));
    fillForm(w);
    // Only the plate is emptied; every other field keeps what fillForm typed.
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QString());
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("车牌号是必须输入的信息!")});
    // After the refusal the focus is moved into the plate edit.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("编辑框_维修保养_车牌号")));
    QVERIFY(rows(kTable).isEmpty());
    // A refused save leaves the typed reason in place.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")), QStringLiteral("发动机异响"));
}

void TestMaintenance::listThenChoose()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Three of the four records belong to 京D1. In table order their dates are 2026-01-01,
    // 2026-02-03 and 2025-12-31.
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    QVERIFY(insert(kTable, record(QStringLiteral("京D2"), QStringLiteral("2026-01-02 09:00:00"), QStringLiteral("乙"), 20)));
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-02-03 14:30:00"), QStringLiteral("丙"), 30)));
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2025-12-31 08:00:00"), QStringLiteral("丁"), 40)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    QVERIFY(!frameShown(w));
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QVERIFY(frameShown(w));
    QListWidget *list = resultList(w);
    // The list holds one entry per record of the plate, in table order rather than date order. So
    // 2025-12-31 comes last, and 京D2's record is left out.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), platform::dateTimeToText(QDateTime(QDate(2026, 1, 1), QTime(9, 0))));
    QCOMPARE(list->item(1)->text(), platform::dateTimeToText(QDateTime(QDate(2026, 2, 3), QTime(14, 30))));
    QCOMPARE(list->item(2)->text(), platform::dateTimeToText(QDateTime(QDate(2025, 12, 31), QTime(8, 0))));
    // While the list is shown, saving and listing are both disabled.
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_维修保养_车牌号")));

    // Clicks the second entry as a user would. That is the 2026-02-03 record, whose reason is 丙.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(fx.dialogs().messages().isEmpty());
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_事件")), QStringLiteral("保养"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")), QStringLiteral("丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_更换配件")), QStringLiteral("机油滤芯"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_补充说明")), QStringLiteral("说明丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂名称")), QStringLiteral("厂丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂地址")), QStringLiteral("路丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_维修厂电话")), QStringLiteral("1111"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_应急修理电话")), QStringLiteral("2222"));
    // The integer cost 30 is shown without decimals.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_费用")), QStringLiteral("30"));
    QCOMPARE(text(w, QStringLiteral("组合框_维修保养_结款方式")), QStringLiteral("现结"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_经手人")), QStringLiteral("经手丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_审核人")), QStringLiteral("审核丙"));
    // The date edit shows the same text as the chosen entry.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_日期")), list->item(1)->text());
    // The plate stays as typed for the listing.
    QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_车牌号")), QStringLiteral("京D1"));
    // Choosing an entry hides the frame and enables both buttons again.
    QVERIFY(!frameShown(w));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_车牌号")));
}

void TestMaintenance::chooseAfterPlateChanged_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("message");       // empty: the record is shown
    QTest::addColumn<QString>("shownReason");
    // The list is made for 京D1, with entry 0 being 甲 and entry 1 being 丙. The choice then looks
    // records up by the plate typed now together with the entry index. 京Z0 has no record and 京D2
    // has only one, so index 1 finds nothing while index 0 shows 乙. An empty plate asks for one.
    QTest::newRow("plate without records") << QStringLiteral("京Z0") << 0
                                           << QStringLiteral("没有找到您要找的信息!") << QString();
    QTest::newRow("plate with fewer records") << QStringLiteral("京D2") << 1
                                              << QStringLiteral("没有找到您要找的信息!") << QString();
    QTest::newRow("plate with enough records") << QStringLiteral("京D2") << 0 << QString()
                                               << QStringLiteral("乙");
    QTest::newRow("plate emptied") << QString() << 0
                                   << QStringLiteral("请输入你要查询维修保养信息的车牌号!") << QString();
}

void TestMaintenance::chooseAfterPlateChanged()
{
    QFETCH(QString, plate);
    QFETCH(int, entry);
    QFETCH(QString, message);
    QFETCH(QString, shownReason);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    QVERIFY(insert(kTable, record(QStringLiteral("京D2"), QStringLiteral("2026-01-02 09:00:00"), QStringLiteral("乙"), 20)));
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-02-03 14:30:00"), QStringLiteral("丙"), 30)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    // The typed reason shows whether a choice overwrote the form or left it alone.
    type(w, QStringLiteral("编辑框_维修保养_原因"), QStringLiteral("typed"));
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), plate);
    // setCurrentRow triggers the same choice as a mouse click.
    resultList(w)->setCurrentRow(entry);
    if (message.isEmpty()) {
        QVERIFY(fx.dialogs().messages().isEmpty());
        QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")), shownReason);
        QVERIFY(!frameShown(w));
    } else {
        QCOMPARE(fx.dialogs().messages(), QStringList{message});
        // On a refused choice the form is untouched, the frame stays, and saving stays disabled.
        QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")), QStringLiteral("typed"));
        QVERIFY(frameShown(w));
        QVERIFY(!isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
        // The entry can be chosen again once the plate is right.
        fx.dialogs().clear();
        // Typing 京D1 back makes the same entry index valid again for the listed plate.
        type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
        resultList(w)->setCurrentRow(entry);
        QVERIFY(fx.dialogs().messages().isEmpty());
        // With 京D1 restored, entry 0 is the 甲 record and entry 1 is the 丙 record.
        QCOMPARE(text(w, QStringLiteral("编辑框_维修保养_原因")),
                 entry == 0 ? QStringLiteral("甲") : QStringLiteral("丙"));
        QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    }
}

void TestMaintenance::listFindsNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // 京D is a prefix of the stored plate 京D1, yet finds nothing, so the listing matches whole
    // plates.
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要找的信息!")});
    // The empty frame goes again: the typed record can be saved.
    QVERIFY(!frameShown(w));
    // The failed listing leaves the list empty.
    QCOMPARE(resultList(w)->count(), 0);
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_车牌号")));
    fillForm(w);
    // fillForm typed 京D9, so the plate is set back to 京D before saving.
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    QCOMPARE(fx.dialogs().messages().last(), QStringLiteral("保存成功!"));
    // Two rows: the inserted record plus the one just saved.
    QCOMPARE(rows(kTable).size(), 2);
    QCOMPARE(rows(kTable).at(1).value(QStringLiteral("车牌号")).toString(), QStringLiteral("京D"));
}

void TestMaintenance::listWithoutPlate()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    QCOMPARE(resultList(w)->count(), 1);
    // Choosing the only entry fills the form before the second listing.
    resultList(w)->setCurrentRow(0);
    // A second listing without a plate empties the list and stops.
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QString());
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入你要查询维修保养信息的车牌号!")});
    QVERIFY(!frameShown(w));
    // The old entry is gone, so no stale choice can be made.
    QCOMPARE(resultList(w)->count(), 0);
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_车牌号")));
}

void TestMaintenance::savingAViewedRecordAppends()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    // The rows are taken before the window opens, so the saved row can be compared against them.
    const QList<QVariantMap> before = rows(kTable);
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    resultList(w)->setCurrentRow(0);
    type(w, QStringLiteral("编辑框_维修保养_原因"), QStringLiteral("改"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> after = rows(kTable);
    QCOMPARE(after.size(), 2);
    // The viewed record is never updated in place; the first row is byte for byte the same.
    QCOMPARE(after.at(0), before.at(0));
    QCOMPARE(after.at(1).value(QStringLiteral("原因")).toString(), QStringLiteral("改"));
    // Only the reason was retyped. The workshop 厂甲 of the viewed record goes into the new row
    // unchanged.
    QCOMPARE(after.at(1).value(QStringLiteral("维修厂名称")).toString(), QStringLiteral("厂甲"));
}

void TestMaintenance::closeButtonGivesBackTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, record(QStringLiteral("京D1"), QStringLiteral("2026-01-01 09:00:00"), QStringLiteral("甲"), 10)));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_维修保养_车牌号"), QStringLiteral("京D1"));
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_车牌号")));
    QVERIFY(frameShown(w));
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    // The close button hides the frame without making a choice.
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_关闭查询结果")));
    QVERIFY(!frameShown(w));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_保存")));
    QVERIFY(isEnabled(w, QStringLiteral("按钮_维修保养_车牌号")));
    // The controls the frame lay over can be reached again.
    for (const char *name : {"按钮_维修保养_保存", "按钮_维修保养_清空", "编辑框_维修保养_费用",
                             "组合框_维修保养_结款方式", "编辑框_维修保养_维修厂电话", "编辑框_维修保养_应急修理电话"}) {
        auto *control = find<QWidget>(w, QString::fromUtf8(name));
        QVERIFY2(control && control->isVisible(), name);
        // childAt at the centre of the control must hit the control or one of its children. A
        // frame still lying over it would be hit first.
        QWidget *hit = w->childAt(control->mapTo(w, control->rect().center()));
        QVERIFY2(hit && (hit == control || control->isAncestorOf(hit)), name);
    }
    // The form is kept: the record typed can be saved.
    type(w, QStringLiteral("编辑框_维修保养_原因"), QStringLiteral("刹车"));
    // The listed plate 京D1 and the newly typed reason go into an appended row.
    QVERIFY(click(w, QStringLiteral("按钮_维修保养_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rows(kTable).size(), 2);
    // The new row is the second one, after the inserted record.
    QCOMPARE(rows(kTable).at(1).value(QStringLiteral("原因")).toString(), QStringLiteral("刹车"));
}

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
