// The electrical equipment window: an item saved under a number no other
// item has, shown by its number, and the whole register exported into the
// sheet 电器设备 of a workbook (read back with python3-xlrd).
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/mainwindow.h"
#include "backofficetestsupport.h"
#include "platform/convert.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;

namespace {

// Data file holding the 电器设备 table, passed to the helpers that read and write the database
// directly.
const QString kDb = QStringLiteral("rzhq.mdb");

// Shows the window as a plain window; the menu route, which opens it modal, is tested in
// menuOpensTheWindowModal.
appshell::EquipmentWindow *openWindow()
{
    auto *window = new appshell::EquipmentWindow;
    window->show();
    return window;
}

// Writes an item straight into the table, bypassing the form, with fixed model, purchase date,
// department, person and note; the lookup and export tests expect exactly these fixed values.
bool addItem(const QString &number, const QString &name, qint64 cost)
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 电器设备 (物品编号, 设备名称, 型号, 购置日期, 购置费用, 使用部门, 责任人, 备注) "
                            "values (?, ?, 'KFR-35', '2025-06-18 00:00:00', ?, '财务部', '周八', '二楼')"),
        {number, name, cost});
}

// Fills all eight boxes; the date is a Chinese date text, while the number and cost vary so rows
// can test duplicate numbers and cost parsing.
void fillForm(QWidget *w, const QString &number, const QString &cost)
{
    type(w, QStringLiteral("编辑框_电器设备_编号"), number);
    type(w, QStringLiteral("编辑框_电器设备_设备名称"), QStringLiteral("空调"));
    type(w, QStringLiteral("编辑框_电器设备_设备型号"), QStringLiteral("KFR-72LW"));
    type(w, QStringLiteral("编辑框_电器设备_购置日期"), QStringLiteral("2026年2月3日"));
    type(w, QStringLiteral("编辑框_电器设备_购置费用"), cost);
    type(w, QStringLiteral("编辑框_电器设备_使用部门"), QStringLiteral("业务部"));
    type(w, QStringLiteral("编辑框_电器设备_责任人"), QStringLiteral("孙九"));
    type(w, QStringLiteral("编辑框_电器设备_备注"), QStringLiteral("会议室"));
}

// Kept in the table's column order, matching kHeadings; index 3 is the purchase date box, which
// saveStoresAndEmptiesTheForm takes out by position.
const QStringList kBoxes = {
    QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("编辑框_电器设备_设备名称"),
    QStringLiteral("编辑框_电器设备_设备型号"), QStringLiteral("编辑框_电器设备_购置日期"),
    QStringLiteral("编辑框_电器设备_购置费用"), QStringLiteral("编辑框_电器设备_使用部门"),
    QStringLiteral("编辑框_电器设备_责任人"), QStringLiteral("编辑框_电器设备_备注"),
};

QStringList formTexts(QWidget *w)
{
    QStringList texts;
    for (const QString &box : kBoxes)
        texts << text(w, box);
    return texts;
}

// First row of an exported sheet: the table's column names in column order.
const QVariantList kHeadings = {"物品编号", "设备名称", "型号", "购置日期", "购置费用", "使用部门", "责任人", "备注"};

} // namespace

class TestEquipment : public QObject {
    Q_OBJECT
private slots:
    // Each test runs with 管理员 logged in, and cleanup closes every window and frees the program
    // state so nothing carries over to the next test.
    void init() { login(QStringLiteral("管理员")); }
    void cleanup() { cleanUp(); }

    void saveStoresAndEmptiesTheForm_data();
    void saveStoresAndEmptiesTheForm();
    void usedNumberIsRefused();
    void emptyNumberIsTestedLikeAnyOther();
    void requiredInputs_data();
    void requiredInputs();
    void lookupShowsAllFields();
    void lookupOfAnUnknownNumber();
    void lookupFailures();
    void failedStoreKeepsTheForm();
    void unreadableDateIsRefused();
    void exportWritesTheRegister();
    void exportOfAnEmptyRegister();
    void exportCancelledOrWithoutDatabase();
    void menuOpensTheWindowModal();
    void boxLimitsCountGbkBytes_data();
    void boxLimitsCountGbkBytes();
};

// A cost is stored as a whole number: 1999.9 is cut to 1999 rather than rounded, and text with no
// number is stored as 0 rather than refused.
void TestEquipment::saveStoresAndEmptiesTheForm_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("whole") << "2500" << qint64(2500);
    QTest::newRow("fraction cut") << "1999.9" << qint64(1999);
    QTest::newRow("no number") << "很贵" << qint64(0);
}

void TestEquipment::saveStoresAndEmptiesTheForm()
{
    QFETCH(QString, cost);
    QFETCH(qint64, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    fillForm(w, QStringLiteral("DQ-001"), cost);
    // After a save the date box shows the current time. The bounds allow one second on each side,
    // so the shown value is accepted even when its text keeps only whole seconds.
    const QDateTime before = platform::now().addSecs(-1);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // The typed 2026年2月3日 is stored as 2026-02-03 00:00:00.
    QCOMPARE(rawRows(kDb, QStringLiteral("select * from 电器设备")),
             (QList<QVariantList>{{QStringLiteral("DQ-001"), QStringLiteral("空调"), QStringLiteral("KFR-72LW"),
                                   QStringLiteral("2026-02-03 00:00:00"), stored, QStringLiteral("业务部"),
                                   QStringLiteral("孙九"), QStringLiteral("会议室")}}));
    QStringList texts = formTexts(w);
    // Removing the date text at index 3 leaves the other seven boxes, which must all be empty
    // after a successful save.
    const QDateTime shown = platform::textToDateTime(texts.takeAt(3));
    QVERIFY(shown >= before && shown <= platform::now().addSecs(1));
    QCOMPARE(texts, QStringList(7, QString()));
}

// A number already in the table is refused: the row count stays 1 and every box keeps what was
// typed.
void TestEquipment::usedNumberIsRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addItem(QStringLiteral("DQ-001"), QStringLiteral("电脑"), 5000));
    auto *w = openWindow();
    fillForm(w, QStringLiteral("DQ-001"), QStringLiteral("100"));
    const QStringList typed = formTexts(w);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该编号已经存在!不能重复使用.")});
    QCOMPARE(rowCount(kDb, QStringLiteral("电器设备")), 1);
    QCOMPARE(formTexts(w), typed);
}

// An empty number is not refused outright. The first save stores it, and the second is refused as
// a duplicate, leaving one row.
void TestEquipment::emptyNumberIsTestedLikeAnyOther()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    fillForm(w, QString(), QStringLiteral("1"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    fillForm(w, QString(), QStringLiteral("2"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("保存成功!"), QStringLiteral("该编号已经存在!不能重复使用.")}));
    QCOMPARE(rowCount(kDb, QStringLiteral("电器设备")), 1);
}

void TestEquipment::requiredInputs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("save without name") << "按钮_电器设备_录入保存" << "请输入设备名称!" << "编辑框_电器设备_设备名称";
    QTest::newRow("lookup without number") << "按钮_电器设备_物品编号" << "请输入要查询的编号!" << "编辑框_电器设备_编号";
}

// 备注 is filled so the form is not wholly empty; the check of a missing name or number must still
// fire, and that box must get the focus.
void TestEquipment::requiredInputs()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    // The window must be active for the focus check at the end to be meaningful.
    QVERIFY(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("编辑框_电器设备_备注"), QStringLiteral("备注"));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(rowCount(kDb, QStringLiteral("电器设备")), 0);
    auto *box = find<QLineEdit>(w, focused);
    QVERIFY(box && box->hasFocus());
}

// DQ-01 and DQ-012 both exist, and looking up DQ-012 must show that item, not the shorter number.
// The date comes back as Chinese date-time text and the cost as 5000.
void TestEquipment::lookupShowsAllFields()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addItem(QStringLiteral("DQ-01"), QStringLiteral("打印机"), 1200));
    QVERIFY(addItem(QStringLiteral("DQ-012"), QStringLiteral("电脑"), 5000));
    auto *w = openWindow();
    type(w, QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("DQ-012"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_物品编号")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(formTexts(w), (QStringList{"DQ-012", "电脑", "KFR-35", "2025年6月18日0时0分0秒", "5000", "财务部",
                                        "周八", "二楼"}));
}

void TestEquipment::lookupOfAnUnknownNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addItem(QStringLiteral("DQ-012"), QStringLiteral("电脑"), 5000));
    auto *w = openWindow();
    // The item found first, then a number nobody has: nothing of the item
    // shown stays on the form to be saved under the new number.
    type(w, QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("DQ-012"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_物品编号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_电器设备_设备名称")), QStringLiteral("电脑"));
    type(w, QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("DQ-01"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_物品编号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到指定的电器设备信息!")});
    // After a failed lookup only the number box keeps its text; every other box is emptied so the
    // previous item's fields cannot be saved under the new number.
    QCOMPARE(formTexts(w), (QStringList{"DQ-01", "", "", "", "", "", "", ""}));
}

void TestEquipment::lookupFailures()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    type(w, QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("DQ-1"));
    // Renaming the table makes the lookup fail while the database file still opens.
    QVERIFY(appshelltest::execute(kDb, QStringLiteral("alter table 电器设备 rename to 电器设备_旧")));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_物品编号")));
    // Each failure says why, in Chinese, after the page's message.
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QVERIFY(fx.dialogs().messages().first().startsWith(QStringLiteral("打开电器设备表失败!")));
    QVERIFY(fx.dialogs().messages().first().contains(QStringLiteral("缺少本程序需要的数据表")));
    auto *window = qobject_cast<appshell::EquipmentWindow *>(w);
    // The connection is not left open after the failed lookup.
    QVERIFY(!window->数据库连接_电器设备录入保存.isConnected());

    fx.dialogs().clear();
    // With the file gone, the lookup must fail at connecting instead.
    QVERIFY(QFile::remove(fx.dataPath(kDb)));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_物品编号")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QVERIFY(fx.dialogs().messages().first().startsWith(QStringLiteral("连接数据库失败!")));
    QVERIFY(fx.dialogs().messages().first().contains(QStringLiteral("找不到数据库文件")));
    // A failed connection does not create an empty database file in its place.
    QVERIFY(!QFile::exists(fx.dataPath(kDb)));
}

void TestEquipment::failedStoreKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A trigger aborts every insert, so the save's write fails.
    QVERIFY(refuseInserts(kDb, QStringLiteral("电器设备")));
    auto *w = openWindow();
    fillForm(w, QStringLiteral("DQ-9"), QStringLiteral("10"));
    const QStringList typed = formTexts(w);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    // After 保存失败! the form keeps every box so the user can try again.
    QCOMPARE(formTexts(w), typed);
}

void TestEquipment::exportWritesTheRegister()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addItem(QStringLiteral("DQ-1"), QStringLiteral("电脑"), 5000));
    QVERIFY(addItem(QStringLiteral("DQ-2"), QStringLiteral("复印机"), 8800));
    auto *w = openWindow();
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/电器设备.xls"));
    // Queues the file name the save dialog will return, so the export writes there without user
    // input.
    fx.dialogs().fileNext(path);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("导出成功!")});

    const ShownDialog &dialog = fx.dialogs().shown().first();
    QCOMPARE(dialog.kind, DialogKind::SaveFile);
    QCOMPARE(dialog.file.title, QStringLiteral("请选择保存EXCEL文件的位置"));
    QVERIFY(dialog.file.proposedName.startsWith(QStringLiteral("电器设备")));
    // Canonical paths are compared so differing spellings of the same folder still match.
    QCOMPARE(QDir(dialog.file.initialFolder).canonicalPath(),
             QDir(fx.path(QStringLiteral("导出电子表格/后勤开支"))).canonicalPath());

    const QJsonArray book = readBook(path);
    QCOMPARE(book.size(), 1);
    QCOMPARE(book[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("电器设备"));
    const QVariantList rows = book[0].toObject()[QStringLiteral("rows")].toArray().toVariantList();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toList(), kHeadings);
    // xlrd reads numeric cells as floats, so a cost stored as 5000 comes back as 5000.0.
    QCOMPARE(rows[1].toList(), (QVariantList{"DQ-1", "电脑", "KFR-35", "2025年6月18日0时0分0秒", 5000.0, "财务部",
                                             "周八", "二楼"}));
    QCOMPARE(rows[2].toList().value(4), QVariant(8800.0));
    // The export leaves no connection open.
    QVERIFY(!qobject_cast<appshell::EquipmentWindow *>(w)->数据库连接_电器设备录入保存.isConnected());
}

void TestEquipment::exportOfAnEmptyRegister()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    const QString path = fx.path(QStringLiteral("空.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("导出成功!")});
    const QJsonArray book = readBook(path);
    QCOMPARE(book.size(), 1);
    const QVariantList rows = book[0].toObject()[QStringLiteral("rows")].toArray().toVariantList();
    // An empty register still gets a sheet containing the heading row alone.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toList(), kHeadings);
}

void TestEquipment::exportCancelledOrWithoutDatabase()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addItem(QStringLiteral("DQ-1"), QStringLiteral("电脑"), 5000));
    auto *w = openWindow();
    // An empty file name stands for cancelling the dialog, which gives 用户取消! and writes nothing to
    // the export folder.
    fx.dialogs().fileNext(QString());
    QVERIFY(click(w, QStringLiteral("按钮_电器设备")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("用户取消!")});
    QVERIFY(QDir(fx.path(QStringLiteral("导出电子表格/后勤开支"))).entryList(QDir::Files).isEmpty());

    // Table gone: reported after the dialog, nothing written.
    fx.dialogs().clear();
    QVERIFY(appshelltest::execute(kDb, QStringLiteral("drop table 电器设备")));
    const QString path = fx.path(QStringLiteral("x.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(w, QStringLiteral("按钮_电器设备")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("打开电器设备表失败!")});
    QVERIFY(!QFile::exists(path));

    // No database: reported before the dialog.
    fx.dialogs().clear();
    QVERIFY(QFile::remove(fx.dataPath(kDb)));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备")));
    // The count covers every dialog shown, so 1 means only the message appeared and no file dialog
    // was opened.
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("数据库连接失败!")});
}

void TestEquipment::menuOpensTheWindowModal()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *main = new appshell::MainWindow;
    main->show();
    bool saved = false;
    // The menu opens the window modal, so this zero-delay timer fires from the event loop that
    // runs while the window is open. It fills the form, saves, and closes the window so
    // triggerMenu can return. If no window is found, saved stays false and the test fails.
    QTimer::singleShot(0, this, [&]() {
        auto *window = findTopLevel<appshell::EquipmentWindow>();
        if (!window)
            return;
        fillForm(window, QStringLiteral("M-1"), QStringLiteral("300"));
        saved = click(window, QStringLiteral("按钮_电器设备_录入保存"));
        window->close();
    });
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_后勤_电器设备登记")));
    QVERIFY(saved);
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rowCount(kDb, QStringLiteral("电器设备")), 1);
    // While the window is open, status part 7 names the activity.
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行电器设备登记"));
}

// Limits count GBK bytes, with one byte per ASCII character and two per Chinese character, and a
// character that would pass the limit is dropped whole. For the number box, DQ-12345 (8 bytes)
// keeps 7 bytes, and 电器设备 (8 bytes) drops 备 to keep 电器设 at 6 bytes.
void TestEquipment::boxLimitsCountGbkBytes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("number ascii") << "编辑框_电器设备_编号" << "DQ-12345" << "DQ-1234";
    QTest::newRow("number chinese") << "编辑框_电器设备_编号" << "电器设备" << "电器设";
    QTest::newRow("name") << "编辑框_电器设备_设备名称" << "一二三四五六七" << "一二三四五六";
    QTest::newRow("model") << "编辑框_电器设备_设备型号" << QString(21, u'x') << QString(20, u'x');
    QTest::newRow("department") << "编辑框_电器设备_使用部门" << "一二三四五" << "一二三四";
    // ab plus three Chinese characters is 2 + 6 = 8 bytes; adding 四 would reach 10, so it is
    // dropped.
    QTest::newRow("responsible") << "编辑框_电器设备_责任人" << "ab一二三四" << "ab一二三";
}

void TestEquipment::boxLimitsCountGbkBytes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    type(w, box, typed);
    QCOMPARE(text(w, box), kept);
}

// An unreadable purchase date is refused with the box's label in the message. No row is written,
// and both the number and the date text stay in their boxes.
void TestEquipment::unreadableDateIsRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openWindow();
    fillForm(w, QStringLiteral("E001"), QStringLiteral("3000"));
    type(w, QStringLiteral("编辑框_电器设备_购置日期"), QStringLiteral("去年"));
    QVERIFY(click(w, QStringLiteral("按钮_电器设备_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("购置日期无法识别: 去年")});
    QCOMPARE(rowCount(kDb, QStringLiteral("电器设备")), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_电器设备_编号")), QStringLiteral("E001"));
    QCOMPARE(text(w, QStringLiteral("编辑框_电器设备_购置日期")), QStringLiteral("去年"));
}

QTEST_MAIN(TestEquipment)
#include "tst_equipment.moc"
