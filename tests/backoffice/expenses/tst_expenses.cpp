// The office-expense page: each of the five forms appends one row to its
// table as typed (numbers cut to whole numbers, dates read as date-times),
// the required inputs, failed saves, and the export of a date range into a
// workbook of five sheets (read back with python3-xlrd).
#include "backoffice/expenses/expensepage.h"
#include "backofficetestsupport.h"
#include "platform/convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;
using appshell::MainWindow;

namespace {

// Name of the database file that every helper in this test reads and writes; tests that need a
// missing database delete it through fx.dataPath(kDb).
const QString kDb = QStringLiteral("rzhq.mdb");

// Runs one SQL statement against kDb with optional bound values and reports whether it succeeded;
// callers wrap it in QVERIFY so a failed setup step stops the test before the page is opened.
bool exec(const QString &sql, const QVariantList &values = {})
{
    return execLogged(kDb, sql, values);
}

// Every row of a table with its stored values.
QList<QVariantList> rows(const QString &table)
{
    // Rows come back as stored, so callers compare them through normalised() to ignore int versus
    // long long differences.
    return tableRows(kDb, table);
}

// The main window is returned rather than the page because every lookup here goes by object name
// from the top window.
MainWindow *openPage()
{
    // openMainWindow prepares the window; OpenExpenses then switches it to the expenses page, so
    // every test starts with the page showing.
    MainWindow *main = openMainWindow();
    main->OpenExpenses();
    return main;
}

// One form: its button, its table and, per column in table order, the
// control and the text typed into it.
struct Form {
    // Object name of the save button that stores this form.
    const char *button;
    // Table that a save of this form appends to; it also names the data row in
    // saveAppendsTheTypedRow_data.
    const char *table;
    // Kept in the table's column order so that entry k lines up with column k of the matching
    // expectedRows() row; fill() types them in this order.
    QList<QPair<QString, QString>> inputs;
};

// The index of a form in this list is the number the data rows pass around, and it pairs with the
// same index in expectedRows(). The typed texts test conversions: "3.5" and "12.9" are stored as 3
// and 12 (cut, not rounded), "十" is stored as 0, " 600 " with spaces as 600, "80.7" as 80, and an
// empty date box as none.
QList<Form> forms()
{
    return {
        {"按钮_办公用品采购_保存", "办公用品采购",
         {{"编辑框_办公用品采购_物品名称", "打印纸"}, {"编辑框_办公用品采购_型号", "A4-70g"},
          {"编辑框_办公用品采购_单价", "3.5"}, {"编辑框_办公用品采购_数量", "12.9"},
          {"编辑框_办公用品采购_金额", "50"}, {"编辑框_办公用品采购_采购地", "文具城"},
          {"编辑框_办公用品采购_购入日期", "2026年3月2日"}, {"编辑框_办公用品采购_经办人", "周八"}}},
        {"按钮_办公用品领取_保存", "办公用品分发",
         {{"编辑框_办公用品领取_物品名称", "签字笔"}, {"编辑框_办公用品领取_型号", "0.5mm"},
          {"编辑框_办公用品领取_数量", "十"}, {"编辑框_办公用品领取_使用部门", "业务部"},
          {"编辑框_办公用品领取_领取日期", "2026年3月2日14时5分0秒"}, {"编辑框_办公用品领取_领取人", "吴九"}}},
        {"按钮_餐饮开支_保存", "餐饮",
         {{"组合框_餐饮开支_物品名称", "米"}, {"编辑框_餐饮开支_购入日期", "2026-03-02"},
          {"编辑框_餐饮开支_单价", "4"}, {"编辑框_餐饮开支_数量", "25"}, {"编辑框_餐饮开支_金额", "100"},
          {"编辑框_餐饮开支_消耗周期", "30"}, {"编辑框_餐饮开支_经办人", "郑十"}, {"编辑框_餐饮开支_审批人", "王五"}}},
        {"按钮_应酬费用_保存", "招待费",
         {{"编辑框_应酬费用_招待对象", "李总"}, {"编辑框_应酬费用_招待日期", ""},
          {"编辑框_应酬费用_所属单位", "远洋贸易"}, {"编辑框_应酬费用_原因", "续签合同"},
          {"编辑框_应酬费用_招待项目", "晚宴"}, {"编辑框_应酬费用_招待费用", "80.7"},
          {"编辑框_应酬费用_陪同人", "张三、李四"}, {"编辑框_应酬费用_达到效果", "签约"},
          {"编辑框_应酬费用_审批人", "王五"}, {"编辑框_应酬费用_备注", "第一行\n第二行"}}},
        {"按钮_房租水电通讯费_保存", "房租水电通讯费",
         {{"组合框_房租水电通讯费_费用名称", "物业费"}, {"编辑框_房租水电通讯费_缴费时间", ""},
          {"编辑框_房租水电通讯费_办理单位", "物业公司"}, {"编辑框_房租水电通讯费_费用产生人", "公司"},
          {"编辑框_房租水电通讯费_费用承担方", "公司"}, {"编辑框_房租水电通讯费_缴费金额", " 600 "},
          {"编辑框_房租水电通讯费_审批人", "王五"}, {"编辑框_房租水电通讯费_备注", ""}}},
    };
}

// The row each form in forms() should store, in the same order; the second form has six columns,
// the fourth ten.
QList<QVariantList> expectedRows()
{
    // A null QVariant; normalised() keeps nulls as nulls, so an empty date box must be stored as
    // NULL rather than as empty text.
    const QVariant none;
    return {
        {"打印纸", "A4-70g", 3, 12, 50, "文具城", "2026-03-02 00:00:00", "周八"},
        {"签字笔", "0.5mm", 0, "业务部", "2026-03-02 14:05:00", "吴九"},
        {"米", "2026-03-02 00:00:00", 4, 25, 100, 30, "郑十", "王五"},
        {"李总", none, "远洋贸易", "续签合同", "晚宴", 80, "张三、李四", "签约", "王五", "第一行\n第二行"},
        {"物业费", none, "物业公司", "公司", "公司", 600, "王五", ""},
    };
}

void fill(QWidget *main, const Form &form)
{
    // The bool that type() returns is not checked here; the stored row comparison catches a box
    // that was not filled.
    for (const auto &[control, typed] : form.inputs)
        type(main, control, typed);
}

// Stored values in a comparable form (integers as qint64, texts as texts).
QVariantList normalised(const QVariantList &row)
{
    // Integers of either width become qint64, so a stored Int and an expected int compare equal;
    // every other value is compared by its toString() text, which is why expected dates are
    // written as texts.
    QVariantList out;
    for (const QVariant &v : row) {
        if (v.isNull())
            out << QVariant();
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            out << QVariant(v.toLongLong());
        else
            out << QVariant(v.toString());
    }
    return out;
}

QVariantList sheetRows(const QJsonArray &book, int sheet)
{
    // The workbook read back is a JSON array of sheet objects with "name" and "rows"; rows is an
    // array of rows, and in the export tests its first entry is the header line.
    return book[sheet].toObject()[QStringLiteral("rows")].toArray().toVariantList();
}

// Sheet order in the exported workbook; it differs from forms(): the rent and utilities sheet is
// at index 3 and the entertainment sheet at index 4.
const QStringList kSheets = {"办公用品采购", "办公用品分发", "餐饮", "房租水电通讯费", "招待费"};

void addExportRows()
{
    // For the range 2026年1月1日 .. 2026年1月31日: on both bounds, inside,
    // and just outside.
    QVERIFY(exec(QStringLiteral("insert into 办公用品采购 values "
                                "('纸', 'A4', 25, 4, 100, '文具城', '2026-01-01 00:00:00', '周八'), "
                                "('笔', '黑', 2, 10, 20, '超市', '2026-01-31 00:00:00', '周八'), "
                                "('墨', '蓝', 9, 9, 81, '超市', '2025-12-31 23:59:59', '周八'), "
                                "('胶', '白', 1, 1, 1, '超市', '2026-02-01 00:00:00', '周八')")));
    // One distribution row dated inside the range; the tests leave its checkbox unticked, so its
    // sheet must stay empty.
    QVERIFY(exec(QStringLiteral("insert into 办公用品分发 values "
                                "('纸', 'A4', 2, '业务部', '2026-01-10 09:30:00', '吴九')")));
    // The second food row has a NULL date and must fall outside every range.
    QVERIFY(exec(QStringLiteral("insert into 餐饮 values "
                                "('米', '2026-01-05 00:00:00', 4, 25, 100, 30, '郑十', '王五'), "
                                "('菜', NULL, 3, 10, 30, 7, '郑十', '王五')")));
    QVERIFY(exec(QStringLiteral("insert into 房租水电通讯费 values "
                                "('房租费', '2026-01-15 00:00:00', '房东', '公司', '公司', 3000, '王五', '一月')")));
    QVERIFY(exec(QStringLiteral("insert into 招待费 values "
                                "('李总', '2026-01-20 00:00:00', '远洋', '续约', '晚宴', 800, '张三', '签约', '王五', '备注')")));
}

// Bounds in the same date-text form as the range named in addExportRows().
void chooseRange(QWidget *main)
{
    type(main, QStringLiteral("编辑框_后勤支出_从日期"), QStringLiteral("2026年1月1日"));
    type(main, QStringLiteral("编辑框_后勤支出_到日期"), QStringLiteral("2026年1月31日"));
}

} // namespace

// Each test builds its own ProgramFolderFixture, so the database and export folders start fresh
// per test and per data row.
class TestExpenses : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingShowsThePage();
    void saveAppendsTheTypedRow_data();
    void saveAppendsTheTypedRow();
    void pressingTwiceStoresTwoRows();
    void requiredInputs_data();
    void requiredInputs();
    void oneBlankPassesTheRequiredTest();
    void unreadableDateIsRefused_data();
    void unreadableDateIsRefused();
    void failedSaveKeepsTheForm_data();
    void failedSaveKeepsTheForm();
    void boxLimitsCountGbkBytes_data();
    void boxLimitsCountGbkBytes();
    void exportWritesTheRangeIntoFiveSheets();
    void exportWithNothingTicked();
    void exportTakesInTheWholeLastDay_data();
    void exportTakesInTheWholeLastDay();
    void exportRefusesAnUnreadableDate_data();
    void exportRefusesAnUnreadableDate();
    void exportCancelled();
    void exportWithoutDatabase();
    void exportStopsAtAMissingTable();
    void exportThatCannotBeSavedIsNotReportedAsDone();
    void preparationTimerAdvancesTheBar();
};

void TestExpenses::cleanup()
{
    // QtTest calls cleanup after every test function and every data row, so state left by one row
    // does not reach the next.
    backofficetest::cleanUp();
}

// Builds the window by hand rather than with openPage() so that reaching the page through its menu
// item is tested too.
void TestExpenses::openingShowsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The session is started before MainWindow is constructed.
    appshelltest::startSession(QStringLiteral("管理员"));
    auto *main = new MainWindow;
    main->show();
    // The page object exists before its menu item is triggered.
    QVERIFY(main->page<backoffice::ExpensePage>(MainWindow::Page后勤支出));
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_后勤_后勤支出")));
    // Triggering the menu switches the function tabs to the page, writes the status part with
    // index 7 and disables top menu 6 while the page is shown.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page后勤支出));
    QCOMPARE(main->statusPartText(7), QStringLiteral("后勤支出管理..."));
    QVERIFY(!main->topMenu(6)->menuAction()->isEnabled());

    // Nothing is filled in; the lists have no item chosen.
    QCOMPARE(text(main, QStringLiteral("组合框_餐饮开支_物品名称")), QString());
    QCOMPARE(text(main, QStringLiteral("组合框_房租水电通讯费_费用名称")), QString());
    QCOMPARE(text(main, QStringLiteral("编辑框_办公用品采购_购入日期")), QString());
    TS_FIND(QComboBox, food, main, "组合框_餐饮开支_物品名称");
    // Five preset items, and the box is editable so that free text can be typed;
    // boxLimitsCountGbkBytes types a name not in the list.
    QCOMPARE(food->count(), 5);
    QVERIFY(food->isEditable());
    TS_FIND(QGroupBox, progress, main, "外形框_后勤导出进度");
    // At opening, the export progress frame is hidden, the status label shows only its caption and
    // the export timer is stopped with interval 0.
    QVERIFY(progress->isHidden());
    TS_FIND(QLabel, status, main, "标签_后勤导出状态");
    QCOMPARE(status->text(), QStringLiteral("状态:"));
    auto *timer = main->findChild<QTimer *>(QStringLiteral("时钟_后勤导出"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 0);

    // Leaving the page reverses what the menu did: main tab, waiting status text, top menu 6
    // enabled again.
    QVERIFY(click(main, QStringLiteral("按钮_后勤支出_退出")));
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作..."));
    QVERIFY(main->topMenu(6)->menuAction()->isEnabled());
}

void TestExpenses::saveAppendsTheTypedRow_data()
{
    // One row per form, named after its table and carrying the form's index into forms().
    QTest::addColumn<int>("form");
    const QList<Form> all = forms();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].table) << i;
}

void TestExpenses::saveAppendsTheTypedRow()
{
    QFETCH(int, form);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    const Form f = forms().at(form);
    fill(main, f);
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    // The success box must be the only message shown.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<QVariantList> stored = rows(QString::fromUtf8(f.table));
    QCOMPARE(stored.size(), 1);
    // Both sides go through normalised() so that number widths and date types compare by value.
    QCOMPARE(normalised(stored.first()), normalised(expectedRows().at(form)));
    // The form is not emptied.
    for (const auto &[control, typed] : f.inputs)
        QCOMPARE(text(main, control), typed);
    // The page does not leave its connection open after a save.
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Saves do no duplicate check: the form keeps its text after the first save, so the second press
// stores an identical row.
void TestExpenses::pressingTwiceStoresTwoRows()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    const Form f = forms().at(0);
    fill(main, f);
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    const QList<QVariantList> stored = rows(QString::fromUtf8(f.table));
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0], stored[1]);
}

// Each form has one required control and its own message; the entertainment form requires 所属单位,
// not 招待对象.
void TestExpenses::requiredInputs_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("message");
    QTest::newRow("采购") << 0 << "编辑框_办公用品采购_物品名称" << "请输入物品名称!";
    QTest::newRow("领取") << 1 << "编辑框_办公用品领取_物品名称" << "请输入物品名称!";
    QTest::newRow("餐饮") << 2 << "组合框_餐饮开支_物品名称" << "请输入物品名称!";
    QTest::newRow("招待") << 3 << "编辑框_应酬费用_所属单位" << "请输入招待对象所属单位名称!";
    QTest::newRow("房租水电") << 4 << "组合框_房租水电通讯费_费用名称" << "请输入费用名称!";
}

void TestExpenses::requiredInputs()
{
    QFETCH(int, form);
    QFETCH(QString, required);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    // The window must be active before the check, since hasFocus() cannot become true in an
    // inactive window.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    const Form f = forms().at(form);
    fill(main, f);
    // Only the required control is cleared after filling everything, so the refusal can only come
    // from that control.
    type(main, required, QString());
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QVERIFY(rows(QString::fromUtf8(f.table)).isEmpty());
    QWidget *control = find<QWidget>(main, required);
    QVERIFY(control);
    // QTRY because the focus change arrives through queued events; for a combo box focus may sit
    // on its inner line edit, hence isAncestorOf().
    QTRY_VERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
}

// A single space counts as filled: the required test does not trim. All other boxes stay empty.
void TestExpenses::oneBlankPassesTheRequiredTest()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    type(main, QStringLiteral("组合框_房租水电通讯费_费用名称"), QStringLiteral(" "));
    QVERIFY(click(main, QStringLiteral("按钮_房租水电通讯费_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantList> stored = rows(QStringLiteral("房租水电通讯费"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toString(), QStringLiteral(" "));
    // Empty boxes: no number is 0, no date is stored as none.
    QCOMPARE(stored[0][5].toLongLong(), 0);
    QVERIFY(stored[0][1].isNull());
}

// One row per form: its date box and the label that prefixes the refusal message.
void TestExpenses::unreadableDateIsRefused_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("dateBox");
    QTest::addColumn<QString>("boxName");
    QTest::newRow("办公用品采购") << 0 << QStringLiteral("编辑框_办公用品采购_购入日期") << QStringLiteral("购入日期");
    QTest::newRow("办公用品分发") << 1 << QStringLiteral("编辑框_办公用品领取_领取日期") << QStringLiteral("领取日期");
    QTest::newRow("餐饮") << 2 << QStringLiteral("编辑框_餐饮开支_购入日期") << QStringLiteral("购入日期");
    QTest::newRow("招待费") << 3 << QStringLiteral("编辑框_应酬费用_招待日期") << QStringLiteral("招待日期");
    QTest::newRow("房租水电通讯费") << 4 << QStringLiteral("编辑框_房租水电通讯费_缴费时间") << QStringLiteral("缴费时间");
}

void TestExpenses::unreadableDateIsRefused()
{
    QFETCH(int, form);
    QFETCH(QString, dateBox);
    QFETCH(QString, boxName);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    const Form f = forms().at(form);
    fill(main, f);
    // Day 32 cannot be read as a date whatever the separator.
    QVERIFY(type(main, dateBox, QStringLiteral("2026.3.32")));
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    // Only the refusal is shown, naming the box and quoting the typed text; no success or failure
    // box follows.
    QCOMPARE(fx.dialogs().messages(), QStringList{boxName + QStringLiteral("无法识别: 2026.3.32")});
    QVERIFY(rows(QString::fromUtf8(f.table)).isEmpty());
    // The refused text stays in the box so it can be corrected.
    QCOMPARE(text(main, dateBox), QStringLiteral("2026.3.32"));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestExpenses::failedSaveKeepsTheForm_data()
{
    // Three ways for a save to fail: a trigger aborts the insert, the table is dropped, or the
    // database file is removed.
    QTest::addColumn<QString>("breakage");
    QTest::newRow("row refused") << "refuse";
    QTest::newRow("table missing") << "drop";
    QTest::newRow("file missing") << "remove";
}

void TestExpenses::failedSaveKeepsTheForm()
{
    QFETCH(QString, breakage);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    if (breakage == QLatin1String("refuse"))
        QVERIFY(exec(QStringLiteral("create trigger 拒绝 before insert on 招待费 begin select raise(abort, '拒绝'); end")));
    else if (breakage == QLatin1String("drop"))
        QVERIFY(exec(QStringLiteral("drop table 招待费")));
    else
        QVERIFY(QFile::remove(fx.dataPath(kDb)));
    MainWindow *main = openPage();
    const Form f = forms().at(3);
    fill(main, f);
    QVERIFY(click(main, QString::fromUtf8(f.button)));
    // Every failure cause ends in the same single message.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    for (const auto &[control, typed] : f.inputs)
        QCOMPARE(text(main, control), typed);
    QVERIFY(!main->数据库连接_主界面.isConnected());
    // Only in the trigger case does the table still exist to be read.
    if (breakage == QLatin1String("refuse"))
        QVERIFY(rows(QStringLiteral("招待费")).isEmpty());
    // The program never makes a database file.
    if (breakage == QLatin1String("remove"))
        QVERIFY(!QFile::exists(fx.dataPath(kDb)));
}

// Limits count bytes as GBK encodes them: 2 per Chinese character, 1 per ASCII character. For
// example, with limit 8, "ab一二三四" keeps "ab一二三" (2 + 3×2 = 8 bytes), since adding 四 would make 10.
// Limit 12 keeps six characters, 30 keeps fifteen, 6 keeps three, 10 keeps five. The row name
// gives the limit; 陪同人 keeps all 40 characters (80 bytes).
void TestExpenses::boxLimitsCountGbkBytes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("物品名称 12") << "编辑框_办公用品采购_物品名称" << "一二三四五六七" << "一二三四五六";
    QTest::newRow("经办人 8") << "编辑框_餐饮开支_经办人" << "ab一二三四" << "ab一二三";
    QTest::newRow("使用部门 10") << "编辑框_办公用品领取_使用部门" << "0123456789X" << "0123456789";
    QTest::newRow("所属单位 30") << "编辑框_应酬费用_所属单位" << QString(16, QChar(0x4E00)) << QString(15, QChar(0x4E00));
    QTest::newRow("费用名称 6") << "组合框_房租水电通讯费_费用名称" << "网络宽带费" << "网络宽";
    QTest::newRow("餐饮物品 10") << "组合框_餐饮开支_物品名称" << "进口橄榄调和油" << "进口橄榄调";
    QTest::newRow("陪同人 no limit") << "编辑框_应酬费用_陪同人" << QString(40, QChar(0x4E00)) << QString(40, QChar(0x4E00));
}

void TestExpenses::boxLimitsCountGbkBytes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    type(main, box, typed);
    // The cut happens as the text is typed, so the box itself shows the kept part.
    QCOMPARE(text(main, box), kept);
}

// Three of the five tables are ticked; the distribution and rent tables are not.
void TestExpenses::exportWritesTheRangeIntoFiveSheets()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    addExportRows();
    MainWindow *main = openPage();
    chooseRange(main);
    setChecked(main, QStringLiteral("选择_后勤支出_办公用品采购"), true);
    setChecked(main, QStringLiteral("选择_后勤支出_食堂用料及饮用水"), true);
    setChecked(main, QStringLiteral("选择_后勤支出_应酬招待费用"), true);
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/一月开支.xls"));
    // Queues the path that the next save-file dialog returns, so no real dialog waits for input.
    fx.dialogs().fileNext(path);
    // The button named for food exports every ticked table, not only food.
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("导出成功!")});

    // The save dialog is the first dialog shown; the message box comes after it.
    const ShownDialog &dialog = fx.dialogs().shown().first();
    QCOMPARE(dialog.kind, DialogKind::SaveFile);
    QCOMPARE(dialog.file.title, QStringLiteral("请选择保存EXCEL文件的位置"));
    // The proposed file name is today's date as date text.
    QCOMPARE(dialog.file.proposedName, platform::dateToText(platform::today()));
    QCOMPARE(dialog.file.defaultSuffix, QStringLiteral("xls"));
    QVERIFY(dialog.file.filter.contains(QStringLiteral("*.xls")));
    QCOMPARE(QDir(dialog.file.initialFolder).canonicalPath(),
             QDir(fx.path(QStringLiteral("导出电子表格/后勤开支"))).canonicalPath());

    const QJsonArray book = readBook(path);
    QCOMPARE(book.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(book[i].toObject()[QStringLiteral("name")].toString(), kSheets[i]);

    // 办公用品采购: both bounds included, the rows outside left out.
    const QVariantList purchases = sheetRows(book, 0);
    // Header plus two rows: 1 January and 31 January are both kept, while 31 December 23:59:59 and
    // 1 February are left out. Numbers read back as doubles (25.0), and dates are written as texts
    // in 年月日时分秒 form.
    QCOMPARE(purchases.size(), 3);
    QCOMPARE(purchases[0].toList(),
             (QVariantList{"物品名称", "型号", "单价", "数量", "金额", "采购地", "购入日期", "经办人"}));
    QCOMPARE(purchases[1].toList(),
             (QVariantList{"纸", "A4", 25.0, 4.0, 100.0, "文具城", "2026年1月1日0时0分0秒", "周八"}));
    QCOMPARE(purchases[2].toList().value(0), QVariant("笔"));
    QCOMPARE(purchases[2].toList().value(6), QVariant("2026年1月31日0时0分0秒"));
    // Unticked tables leave their sheets empty.
    QVERIFY(sheetRows(book, 1).isEmpty());
    QVERIFY(sheetRows(book, 3).isEmpty());
    // 餐饮 goes to sheet 3; a row without a date is in no range.
    const QVariantList food = sheetRows(book, 2);
    // Header plus the one dated row; the NULL-dated row is dropped.
    QCOMPARE(food.size(), 2);
    QCOMPARE(food[1].toList(), (QVariantList{"米", "2026年1月5日0时0分0秒", 4.0, 25.0, 100.0, 30.0, "郑十", "王五"}));
    // 招待费: ten columns, A to J, on sheet 5.
    const QVariantList guests = sheetRows(book, 4);
    // Header plus the one entertainment row; column 9 of the header is the last column, and column
    // 5 holds the fee 800 read back as 800.0.
    QCOMPARE(guests.size(), 2);
    QCOMPARE(guests[0].toList().size(), 10);
    QCOMPARE(guests[0].toList().value(9), QVariant("备注"));
    QCOMPARE(guests[1].toList().value(5), QVariant(800.0));

    TS_FIND(QGroupBox, progress, main, "外形框_后勤导出进度");
    // After a successful export, the progress frame is hidden again, the status reads done and the
    // timer is stopped.
    QVERIFY(progress->isHidden());
    QCOMPARE(text(main, QStringLiteral("标签_后勤导出状态")), QStringLiteral("导出完毕!"));
    auto *timer = main->findChild<QTimer *>(QStringLiteral("时钟_后勤导出"));
    QVERIFY(!timer->isActive());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Even with no box ticked, the export writes all five named sheets, leaves them empty and reports
// success.
void TestExpenses::exportWithNothingTicked()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    addExportRows();
    MainWindow *main = openPage();
    chooseRange(main);
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/空.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("导出成功!")});
    const QJsonArray book = readBook(path);
    QCOMPARE(book.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(book[i].toObject()[QStringLiteral("name")].toString(), kSheets[i]);
        QVERIFY(sheetRows(book, i).isEmpty());
    }
}

// Each row gives the range bounds and, for the purchase and fee tables, the first-column names
// expected in table order.
void TestExpenses::exportTakesInTheWholeLastDay_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("purchases");   // 物品名称 of the exported rows, in table order
    QTest::addColumn<QStringList>("fees");
    // With a date-only last bound the whole last day is included: 11-30 15:00 and 23:59:59 are
    // kept, 10-31 23:59:59 and 12-01 00:00 are not, and 11-01 00:00 is kept.
    QTest::newRow("date texts") << QStringLiteral("2026年11月1日") << QStringLiteral("2026年11月30日")
                                << QStringList{"胶", "纸", "笔"} << QStringList{"房租", "电费"};
    QTest::newRow("ISO dates") << QStringLiteral("2026-11-01") << QStringLiteral("2026-11-30")
                               << QStringList{"胶", "纸", "笔"} << QStringList{"房租", "电费"};
    // A last bound with a time of day ends at that time.
    QTest::newRow("up to noon") << QStringLiteral("2026年11月1日") << QStringLiteral("2026年11月30日12时")
                                << QStringList{"胶"} << QStringList{"房租"};
}

void TestExpenses::exportTakesInTheWholeLastDay()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, purchases);
    QFETCH(QStringList, fees);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(exec(QStringLiteral("insert into 办公用品采购 values "
                                "('墨', '蓝', 9, 9, 81, '超市', '2026-10-31 23:59:59', '周八'), "
                                "('胶', '白', 1, 1, 1, '超市', '2026-11-01 00:00:00', '周八'), "
                                "('纸', 'A4', 25, 4, 100, '文具城', '2026-11-30 15:00:00', '周八'), "
                                "('笔', '黑', 2, 10, 20, '超市', '2026-11-30 23:59:59', '周八'), "
                                "('夹', '灰', 3, 3, 9, '超市', '2026-12-01 00:00:00', '周八')")));
    QVERIFY(exec(QStringLiteral("insert into 房租水电通讯费 values "
                                "('房租', '2026-11-30 08:00:00', '房东', '公司', '公司', 5000, '王五', ''), "
                                "('电费', '2026-11-30 15:00:00', '电力', '公司', '公司', 985, '王五', ''), "
                                "('水费', '2026-12-01 00:00:00', '水务', '公司', '公司', 77, '王五', '')")));
    MainWindow *main = openPage();
    // The window is made active as in requiredInputs before the range boxes are typed into.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(type(main, QStringLiteral("编辑框_后勤支出_从日期"), from));
    QVERIFY(type(main, QStringLiteral("编辑框_后勤支出_到日期"), to));
    setChecked(main, QStringLiteral("选择_后勤支出_办公用品采购"), true);
    setChecked(main, QStringLiteral("选择_后勤支出_房租水电通讯费"), true);
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/十一月.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("导出成功!")});

    const QJsonArray book = readBook(path);
    QCOMPARE(book.size(), 5);
    const auto names = [&book](int sheet) {
        QStringList texts;
        const QVariantList rows = sheetRows(book, sheet);
        // Starts at 1 to skip the header row.
        for (int r = 1; r < rows.size(); ++r)
            texts << rows[r].toList().value(0).toString();
        return texts;
    };
    QCOMPARE(names(0), purchases);
    QCOMPARE(names(3), fees);
    // Only rows that keep 纸 have it at index 2 (header, 胶, 纸) and 电费 at index 2 of the fee sheet
    // (header, 房租, 电费).
    if (purchases.contains(QStringLiteral("纸"))) {
        const QVariantList rows = sheetRows(book, 0);
        QCOMPARE(rows[2].toList().value(6), QVariant("2026年11月30日15时0分0秒"));
        QCOMPARE(sheetRows(book, 3)[2].toList().value(5), QVariant(985.0));
    }
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Each row gives the bounds, the expected message naming the bad box, and the box that should get
// focus; an empty first bound has its own message.
void TestExpenses::exportRefusesAnUnreadableDate_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("dotted first date") << QStringLiteral("2026.9.31") << QStringLiteral("2026年9月30日")
                                       << QStringLiteral("从日期无法识别: 2026.9.31")
                                       << QStringLiteral("编辑框_后勤支出_从日期");
    QTest::newRow("letters as last date") << QStringLiteral("2026年9月1日") << QStringLiteral("abc")
                                          << QStringLiteral("到日期无法识别: abc")
                                          << QStringLiteral("编辑框_后勤支出_到日期");
    QTest::newRow("no first date") << QString() << QStringLiteral("2026年9月30日")
                                   << QStringLiteral("从日期不能为空") << QStringLiteral("编辑框_后勤支出_从日期");
}

void TestExpenses::exportRefusesAnUnreadableDate()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    addExportRows();
    MainWindow *main = openPage();
    QVERIFY(type(main, QStringLiteral("编辑框_后勤支出_从日期"), from));
    QVERIFY(type(main, QStringLiteral("编辑框_后勤支出_到日期"), to));
    setChecked(main, QStringLiteral("选择_后勤支出_办公用品采购"), true);
    fx.dialogs().fileNext(fx.path(QStringLiteral("导出电子表格/后勤开支/坏日期.xls")));
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    // The message naming the box, and no file dialog, no workbook.
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QTRY_VERIFY(find<QWidget>(main, focused)->hasFocus());
    // No workbook appears in the export folder.
    QVERIFY(QDir(fx.path(QStringLiteral("导出电子表格/后勤开支"))).entryList(QDir::Files).isEmpty());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// An empty path from the save dialog is taken as a cancel.
void TestExpenses::exportCancelled()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    chooseRange(main);
    setChecked(main, QStringLiteral("选择_后勤支出_办公用品采购"), true);
    fx.dialogs().fileNext(QString());
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("用户取消!")});
    QVERIFY(!main->数据库连接_主界面.isConnected());
    // The status label still shows only its caption, so no export step ran.
    QCOMPARE(text(main, QStringLiteral("标签_后勤导出状态")), QStringLiteral("状态:"));
    QVERIFY(QDir(fx.path(QStringLiteral("导出电子表格/后勤开支")))
                .entryList(QDir::Files).isEmpty());
}

// No range and no ticks are given: the database connection is checked before anything else.
void TestExpenses::exportWithoutDatabase()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(QFile::remove(fx.dataPath(kDb)));
    MainWindow *main = openPage();
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    // No dialog is shown.
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("数据库连接失败!")});
}

// Three tables are ticked and one of them is missing; the failure message names the missing table.
void TestExpenses::exportStopsAtAMissingTable()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    addExportRows();
    QVERIFY(exec(QStringLiteral("drop table 招待费")));
    MainWindow *main = openPage();
    chooseRange(main);
    setChecked(main, QStringLiteral("选择_后勤支出_办公用品采购"), true);
    setChecked(main, QStringLiteral("选择_后勤支出_应酬招待费用"), true);
    setChecked(main, QStringLiteral("选择_后勤支出_食堂用料及饮用水"), true);
    const QString path = fx.path(QStringLiteral("导出电子表格/后勤开支/坏.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("打开招待费表失败!")});
    // Nothing is written, not even the tables exported before.
    QVERIFY(!QFile::exists(path));
    TS_FIND(QGroupBox, progress, main, "外形框_后勤导出进度");
    QVERIFY(progress->isHidden());
    QVERIFY(!main->数据库连接_主界面.isConnected());
    // Both the connection and the record set are closed after the failure.
    QVERIFY(!main->记录集_主界面.isOpen());
}

// The chosen folder does not exist, so writing the workbook fails; the export reports only that
// failure, never success.
void TestExpenses::exportThatCannotBeSavedIsNotReportedAsDone()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    const QString path = fx.path(QStringLiteral("没有这个文件夹/后勤.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(main, QStringLiteral("按钮_餐饮导出")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    // Only the start of the message is fixed; its text may continue after that start.
    QVERIFY(fx.dialogs().messages().first().startsWith(QStringLiteral("导出文件失败!")));
    QVERIFY(!QFile::exists(path));
    TS_FIND(QGroupBox, progress, main, "外形框_后勤导出进度");
    QVERIFY(progress->isHidden());
}

void TestExpenses::preparationTimerAdvancesTheBar()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openPage();
    auto *page = main->page<backoffice::ExpensePage>(MainWindow::Page后勤支出);
    QVERIFY(page);
    TS_FIND(QProgressBar, bar, main, "进度条_后勤导出");
    // A deliberately odd range and value, to show that one call replaces them.
    bar->setRange(1, 8);
    bar->setValue(6);
    // One call resets the range to 0..20, shows 8 from 6 and writes the preparation status text.
    page->AdvanceExportProgress();
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(bar->value(), 8);
    QCOMPARE(text(main, QStringLiteral("标签_后勤导出状态")), QStringLiteral("正在进行导出前的准备..."));
    for (int i = 0; i < 10; ++i)
        page->AdvanceExportProgress();
    // After ten more calls the bar stands at its maximum of 20.
    QCOMPARE(bar->value(), 20);

    // The timer's ticks run the handler.
    find<QLabel>(main, QStringLiteral("标签_后勤导出状态"))->setText(QStringLiteral("状态:"));
    auto *timer = main->findChild<QTimer *>(QStringLiteral("时钟_后勤导出"));
    QVERIFY(timer);
    // A 10 ms interval lets several ticks arrive within the QTRY wait.
    timer->start(10);
    QTRY_COMPARE(text(main, QStringLiteral("标签_后勤导出状态")), QStringLiteral("正在进行导出前的准备..."));
    timer->stop();
}

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExpenses)
#include "tst_expenses.moc"
