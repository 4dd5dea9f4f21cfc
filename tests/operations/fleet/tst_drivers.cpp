// The driver page of the fleet window: saving a driver (every column, the
// qualification as 有/无, a stored name refused by whole-text comparison),
// finding a driver by name and showing the record, and the edit limits.
#include "fleettestsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace fleettest;

namespace {

// Table that tests seed with insert() and read back with rows(). Every check on stored columns
// goes through this name.
const QString kTable = QStringLiteral("司机信息");
// Menu entry passed to openFleet or openActive to open the driver page that each test drives.
const QString kMenu = QStringLiteral("菜单_调度_司机管理");

// Builds a complete row for kTable with fixed values in every column, so seeded drivers differ
// only in the name and qualification passed in. findShowsDriver and findUnknownName compare the
// page against these fixed values, so changing one here changes their expectations.
QVariantMap driver(const QString &name, const QString &qualification = QStringLiteral("有"))
{
    // Every seeded driver gets the same number, dates and other fields. A test that seeds two
    // drivers can tell them apart only by the name and by the fields it overwrites afterwards.
    return {{QStringLiteral("编号"), QStringLiteral("0007")},
            {QStringLiteral("姓名"), name},
            {QStringLiteral("出生日期"), QStringLiteral("1980-05-01 00:00:00")},
            {QStringLiteral("籍贯"), QStringLiteral("山东济南")},
            {QStringLiteral("学历"), QStringLiteral("高中")},
            {QStringLiteral("身份证号"), QStringLiteral("37010219800501123")},
            {QStringLiteral("联系电话"), QStringLiteral("13800000000")},
            {QStringLiteral("驾照类型"), QStringLiteral("B照")},
            {QStringLiteral("从业资格证"), qualification},
            {QStringLiteral("驾龄"), QStringLiteral("12")},
            {QStringLiteral("上次年审日期"), QStringLiteral("2025-03-01 00:00:00")},
            {QStringLiteral("工作经历"), QStringLiteral("货运公司司机")},
            {QStringLiteral("婚姻状况"), QStringLiteral("已婚")},
            {QStringLiteral("备注"), QStringLiteral("夜班")}};
}

} // namespace

// Each slot builds its own ProgramFolderFixture and opens the page afresh. No state carries from
// one test to the next except what cleanup() removes.
class TestDrivers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after every test function and after each data row of a data-driven
    // one, so every row starts from nothing.
    void cleanup() { fleettest::cleanup(); }
    void saveWritesEveryColumn_data();
    void saveWritesEveryColumn();
    void saveRefusesStoredName();
    void nameWithTrailingBlankIsTheSameName();
    void requiredName_data();
    void requiredName();
    void saveFailureKeepsForm();
    void findShowsDriver();
    void qualificationShown_data();
    void qualificationShown();
    void findUnknownName();
    void identityNumberTakesEighteen();
    void fixedChoicesCannotBeTyped();
};

// Two rows pair the checkbox state with the text expected in the qualification column: ticked
// gives 有, unticked gives 无.
void TestDrivers::saveWritesEveryColumn_data()
{
    QTest::addColumn<bool>("qualified");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ticked") << true << QStringLiteral("有");
    QTest::newRow("not ticked") << false << QStringLiteral("无");
}

// Fills every field of an empty page, saves, and requires exactly one stored row matching all
// columns. Dates typed in the year-month-day Chinese form must be stored as midnight text:
// 2025年1月2日 becomes 2025-01-02 00:00:00.
void TestDrivers::saveWritesEveryColumn()
{
    QFETCH(bool, qualified);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_司机管理_编号"), QStringLiteral("0012"));
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("张师傅"));
    type(w, QStringLiteral("编辑框_司机管理_出生日期"), QStringLiteral("1975年6月8日"));
    type(w, QStringLiteral("编辑框_司机管理_籍贯"), QStringLiteral("河北"));
    choose(w, QStringLiteral("组合框_司机管理_学历"), QStringLiteral("初中"));
    type(w, QStringLiteral("编辑框_司机管理_身份证号"), QStringLiteral("13010219750608111"));
    type(w, QStringLiteral("编辑框_司机管理_联系电话"), QStringLiteral("0311-5550000"));
    choose(w, QStringLiteral("组合框_司机管理_驾照类型"), QStringLiteral("A照"));
    // The only field taken from the data row. The box is set explicitly in both rows, so the
    // stored 有 or 无 follows this call and not the page's starting state.
    setChecked(w, QStringLiteral("选择框_司机管理_从业资格证"), qualified);
    type(w, QStringLiteral("编辑框_司机管理_驾龄"), QStringLiteral("20"));
    type(w, QStringLiteral("编辑框_司机管理_上次年审日期"), QStringLiteral("2025年1月2日"));
    // The work history contains a line break, which checks that a multi-line value is stored
    // unchanged.
    type(w, QStringLiteral("编辑框_司机管理_工作经历"), QStringLiteral("长途\n短途"));
    choose(w, QStringLiteral("组合框_司机管理_婚姻状况"), QStringLiteral("离异"));
    type(w, QStringLiteral("编辑框_司机管理_备注"), QStringLiteral("无"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));

    // Receives the shown messages together with the table name and the expected map. The map names
    // all fourteen driver columns, so a column left unwritten or written differently is caught.
    FLEET_CHECK(checkSingleSavedRow(fx.dialogs().messages(), kTable,
                                    {{QStringLiteral("编号"), QStringLiteral("0012")},
                                     {QStringLiteral("姓名"), QStringLiteral("张师傅")},
                                     {QStringLiteral("出生日期"), QStringLiteral("1975-06-08 00:00:00")},
                                     {QStringLiteral("籍贯"), QStringLiteral("河北")},
                                     {QStringLiteral("学历"), QStringLiteral("初中")},
                                     {QStringLiteral("身份证号"), QStringLiteral("13010219750608111")},
                                     {QStringLiteral("联系电话"), QStringLiteral("0311-5550000")},
                                     {QStringLiteral("驾照类型"), QStringLiteral("A照")},
                                     {QStringLiteral("从业资格证"), stored},
                                     {QStringLiteral("驾龄"), QStringLiteral("20")},
                                     {QStringLiteral("上次年审日期"), QStringLiteral("2025-01-02 00:00:00")},
                                     {QStringLiteral("工作经历"), QStringLiteral("长途\n短途")},
                                     {QStringLiteral("婚姻状况"), QStringLiteral("离异")},
                                     {QStringLiteral("备注"), QStringLiteral("无")}}));
    // After a successful save the typed name stays in its box; the page is not cleared.
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_姓名")), QStringLiteral("张师傅"));
}

// Seeds one driver and tries to save a second under the same name, which must be refused without a
// write. The same typed data then saves under a different name as a second row.
void TestDrivers::saveRefusesStoredName()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, driver(QStringLiteral("李明"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李明"));
    type(w, QStringLiteral("编辑框_司机管理_籍贯"), QStringLiteral("四川"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    // The refusal is the only message; no success message follows it.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该司机信息已存在.")});
    // Still only the seeded row, so the refusal comes before any write to the table.
    QCOMPARE(rows(kTable).size(), 1);
    // The form keeps the typed data: change the name and save again.
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_籍贯")), QStringLiteral("四川"));
    // Clears the recorded messages so the next comparison sees only what the second save reports.
    fx.dialogs().clear();
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李明二"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 2);
    // The new row is expected at index 1, after the seeded one, and it carries the origin typed
    // before the refused save.
    QCOMPARE(all.at(1).value(QStringLiteral("籍贯")).toString(), QStringLiteral("四川"));
}

// A name typed with a blank is the same name: the driver is stored
// already.
void TestDrivers::nameWithTrailingBlankIsTheSameName()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, driver(QStringLiteral("李明"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // The trailing space makes the typed text differ from the stored name. The expected refusal
    // shows the blank is not counted when names are compared.
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李明 "));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该司机信息已存在.")});
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    // The stored name keeps its original form, and no second row holding the blank appears.
    QCOMPARE(all.at(0).value(QStringLiteral("姓名")).toString(), QStringLiteral("李明"));
}

// Both buttons need a name first. The find button and the save button each have their own message.
void TestDrivers::requiredName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("find") << QStringLiteral("按钮_司机管理_姓名") << QStringLiteral("请先输入要查询的司机姓名!");
    QTest::newRow("save") << QStringLiteral("按钮_司机管理_保存") << QStringLiteral("请输入司机姓名!");
}

// An origin is typed but no name, so the form is not entirely empty. Either button must show only
// its message, move focus to the name box and write nothing.
void TestDrivers::requiredName()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = nullptr;
    FLEET_CHECK(openActive(w, kMenu));
    type(w, QStringLiteral("编辑框_司机管理_籍贯"), QStringLiteral("河北"));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Focus is read from QApplication, so this check needs the page's window to hold application
    // focus.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("编辑框_司机管理_姓名")));
    QVERIFY(rows(kTable).isEmpty());
}

// makeWritesFail makes writes to the driver table fail. The save must report failure, leave the
// table empty and keep both typed values in their boxes.
void TestDrivers::saveFailureKeepsForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(makeWritesFail(kTable));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("王强"));
    type(w, QStringLiteral("编辑框_司机管理_驾龄"), QStringLiteral("5"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QVERIFY(rows(kTable).isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_姓名")), QStringLiteral("王强"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_驾龄")), QStringLiteral("5"));
}

// Seeds two drivers where one name is a prefix of the other. Searching for the shorter name must
// load that record and not the longer one.
void TestDrivers::findShowsDriver()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, driver(QStringLiteral("李明明"))));
    // The second driver differs from the first in origin and marital status, so the values shown
    // prove which record was loaded.
    QVariantMap other = driver(QStringLiteral("李明"));
    other.insert(QStringLiteral("籍贯"), QStringLiteral("湖南"));
    other.insert(QStringLiteral("婚姻状况"), QStringLiteral("再婚"));   // not among the items
    QVERIFY(insert(kTable, other));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李明"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_姓名")));
    // A successful find shows no dialog.
    QVERIFY(fx.dialogs().messages().isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_编号")), QStringLiteral("0007"));
    // Dates are compared with platform::dateTimeToText rather than fixed text, so the expected
    // value follows that function's format for midnight of the stored day.
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_出生日期")),
             platform::dateTimeToText(QDateTime(QDate(1980, 5, 1), QTime(0, 0))));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_籍贯")), QStringLiteral("湖南"));
    QCOMPARE(text(w, QStringLiteral("组合框_司机管理_学历")), QStringLiteral("高中"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_身份证号")), QStringLiteral("37010219800501123"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_联系电话")), QStringLiteral("13800000000"));
    QCOMPARE(text(w, QStringLiteral("组合框_司机管理_驾照类型")), QStringLiteral("B照"));
    // The stored 有 ticks the box.
    QVERIFY(find<QCheckBox>(w, QStringLiteral("选择框_司机管理_从业资格证"))->isChecked());
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_驾龄")), QStringLiteral("12"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_上次年审日期")),
             platform::dateTimeToText(QDateTime(QDate(2025, 3, 1), QTime(0, 0))));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_工作经历")), QStringLiteral("货运公司司机"));
    // The combo shows the stored marital status as it stands, even though it is not one of its
    // items.
    QCOMPARE(text(w, QStringLiteral("组合框_司机管理_婚姻状况")), QStringLiteral("再婚"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_备注")), QStringLiteral("夜班"));
    // The name box keeps the searched name.
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_姓名")), QStringLiteral("李明"));
}

// Only the exact text 有 ticks the box. 无, an empty string, NULL, another character, and 有 followed
// by a space all leave it clear.
void TestDrivers::qualificationShown_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("有") << QVariant(QStringLiteral("有")) << true;
    QTest::newRow("无") << QVariant(QStringLiteral("无")) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("是") << QVariant(QStringLiteral("是")) << false;
    QTest::newRow("有 with a blank") << QVariant(QStringLiteral("有 ")) << false;
}

// The box is set to the opposite of the expected state first. For the NULL row, ticked is false,
// so the box starts ticked and the find must clear it.
void TestDrivers::qualificationShown()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, ticked);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVariantMap d = driver(QStringLiteral("赵刚"));
    d.insert(QStringLiteral("从业资格证"), stored);
    QVERIFY(insert(kTable, d));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // From the opposite state, so that the display has to set it.
    setChecked(w, QStringLiteral("选择框_司机管理_从业资格证"), !ticked);
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("赵刚"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_姓名")));
    QCOMPARE(find<QCheckBox>(w, QStringLiteral("选择框_司机管理_从业资格证"))->isChecked(), ticked);
}

void TestDrivers::findUnknownName()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(insert(kTable, driver(QStringLiteral("李明"))));
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // A driver shown before ...
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李明"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_姓名")));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_籍贯")), QStringLiteral("山东济南"));
    // Overwrites the loaded origin by hand. The later check then shows that a failed find clears
    // typed edits as well as loaded values.
    type(w, QStringLiteral("编辑框_司机管理_籍贯"), QStringLiteral("typed"));
    // ... is no longer shown when the next name is not found, so that a save
    // cannot store his data under the new name.
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("李"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_姓名")));
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("数据库中没有您要查找的司机信息!请检查您有没有输错该司机的姓名.")});
    // After a failed find, only the name box keeps its text.
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_姓名")), QStringLiteral("李"));
    // Every field except the name and the checkbox, which is checked separately below. QVERIFY2
    // reports the name of any field that kept text.
    for (const char *name : {"编辑框_司机管理_编号", "编辑框_司机管理_出生日期", "编辑框_司机管理_籍贯",
                             "组合框_司机管理_学历", "编辑框_司机管理_身份证号", "编辑框_司机管理_联系电话",
                             "组合框_司机管理_驾照类型", "编辑框_司机管理_驾龄", "编辑框_司机管理_上次年审日期",
                             "编辑框_司机管理_工作经历", "组合框_司机管理_婚姻状况", "编辑框_司机管理_备注"})
        QVERIFY2(text(w, QString::fromUtf8(name)).isEmpty(), name);
    QVERIFY(!find<QCheckBox>(w, QStringLiteral("选择框_司机管理_从业资格证"))->isChecked());
}

void TestDrivers::identityNumberTakesEighteen()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    // An 18-character number, its check character X included, is taken
    // whole and stored whole; a 19th character is not taken.
    type(w, QStringLiteral("编辑框_司机管理_身份证号"), QStringLiteral("11010519800229123X9"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_身份证号")), QStringLiteral("11010519800229123X"));
    // The number box takes four characters: of six typed digits, only 1234 stays.
    type(w, QStringLiteral("编辑框_司机管理_编号"), QStringLiteral("123456"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_编号")), QStringLiteral("1234"));
    // Limits count GBK bytes: four Chinese characters fill a name's eight.
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("欧阳春晓明"));
    QCOMPARE(text(w, QStringLiteral("编辑框_司机管理_姓名")), QStringLiteral("欧阳春晓"));
    // The save must store the identity number exactly as the box holds it, X included.
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> all = rows(kTable);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().value(QStringLiteral("身份证号")).toString(), QStringLiteral("11010519800229123X"));
}

// The three combo boxes accept only their own items. Plain typing must fail and typing into the
// combo must leave it empty, while a listed item still saves.
void TestDrivers::fixedChoicesCannotBeTyped()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QWidget *w = openFleet(kMenu);
    QVERIFY(w);
    for (const char *name : {"组合框_司机管理_学历", "组合框_司机管理_驾照类型", "组合框_司机管理_婚姻状况"}) {
        // type is expected to report failure for each of these combo boxes.
        QVERIFY2(!type(w, QString::fromUtf8(name), QStringLiteral("D照")), name);
        // typeIntoCombo is expected to leave the combo's text empty here.
        QVERIFY2(typeIntoCombo(w, QString::fromUtf8(name), QStringLiteral("D-2.9")).isEmpty(), name);
    }
    // choose must succeed for an item that is in the list.
    QVERIFY(choose(w, QStringLiteral("组合框_司机管理_驾照类型"), QStringLiteral("A照")));
    type(w, QStringLiteral("编辑框_司机管理_姓名"), QStringLiteral("周五"));
    QVERIFY(click(w, QStringLiteral("按钮_司机管理_保存")));
    // QList::value returns an empty map when there is no row 0. An unsaved row therefore fails the
    // comparison instead of reading out of range.
    QCOMPARE(rows(kTable).value(0).value(QStringLiteral("驾照类型")).toString(), QStringLiteral("A照"));
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot in turn.
// The moc include supplies the meta-object for this class, which is declared in this .cpp file.
QTEST_MAIN(TestDrivers)
#include "tst_drivers.moc"
