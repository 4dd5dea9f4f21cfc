// What a user types and reads in a real form, the inspection entry: the
// operator's name the program puts into its 8-byte box is shown and stored
// whole while typing stays limited, and numbers typed as people type them
// (full-width digits, thousands separators, a leading "￥") are stored as
// the number they show. Dates typed with a two-digit year or full-width
// digits are stored as the date they name, in the warehouse's inspection
// entry and in the back office's equipment register alike; a year before
// 1900 or after 2100 is refused naming the box. Lines pasted into a one-line
// box are stored as one line.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/departmentwindows/inspectionwindow.h"
#include "appshell/programmain.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::InspectionWindow;

namespace {

// kMain is the database file that receives the inspection entry's rows.
const QString kMain = QStringLiteral("main.mdb");

// Starts a session in the inspection department under the given inspector name and loads the
// serial counters, then opens the main window and triggers the entry menu. The result is null if
// the menu can't be triggered or the child window is not an InspectionWindow.
InspectionWindow *openEntry(const QString &inspector)
{
    startSession(QStringLiteral("岗位操作员"), QStringLiteral("检货"), inspector);
    loadSerialCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    if (!triggerMenu(main, QStringLiteral("菜单_检货_货物基本信息录入")))
        return nullptr;
    return qobject_cast<InspectionWindow *>(main->openChildWindow());
}

} // namespace

class TestTypedValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void operatorNameShownAndStoredWhole_data();
    void operatorNameShownAndStoredWhole();
    void numbersAsPeopleTypeThem_data();
    void numbersAsPeopleTypeThem();
    void typedDatesStored_data();
    void typedDatesStored();
};

void TestTypedValues::initTestCase()
{
    // Sets up the program's texts once, before any window in these tests opens.
    appshell::SetUpProgramTexts(*qApp);
}

void TestTypedValues::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestTypedValues::operatorNameShownAndStoredWhole_data()
{
    QTest::addColumn<QString>("inspector");   // 检货员, limited to 8 bytes for typing
    QTest::addColumn<QString>("goods");       // typed into 货物名称 (20 bytes)
    QTest::addColumn<bool>("pasted");         // else typed key by key
    QTest::addColumn<QString>("storedGoods");

    QTest::newRow("administrator of the setup") << "系统管理员" << "布匹" << false << "布匹";
    // The 14-byte name is still shown whole. Twelve two-byte characters typed into the 20-byte box
    // keep only the first ten.
    QTest::newRow("long name, typing still limited") << "欧阳系统管理员" << "一二三四五六七八九十十一" << false
                                                     << "一二三四五六七八九十";
    // Letters take one byte each, so 23 typed letters keep the first 20.
    QTest::newRow("short name") << "李检" << "abcdefghijklmnopqrstuvw" << false << "abcdefghijklmnopqrst";
    // Two cells of a spreadsheet column pasted into the one-line box.
    QTest::newRow("two lines pasted") << "李检" << "钢管\r\n螺丝钉\r\n" << true << "钢管 螺丝钉";
}

void TestTypedValues::operatorNameShownAndStoredWhole()
{
    QFETCH(QString, inspector);
    QFETCH(QString, goods);
    QFETCH(bool, pasted);
    QFETCH(QString, storedGoods);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    InspectionWindow *window = openEntry(inspector);
    QVERIFY(window);
    TS_FIND(QLineEdit, inspectorBox, window, "编辑框_检货信息_检货员");
    QCOMPARE(inspectorBox->text(), inspector);
    QCOMPARE(inspectorBox->cursorPosition(), 0);   // shown from its beginning
    TS_FIND(QLineEdit, timeBox, window, "编辑框_检货信息_检货时间");
    // The time box also shows its text from the beginning.
    QCOMPARE(timeBox->cursorPosition(), 0);

    if (pasted) {
        TS_FIND(QLineEdit, goodsBox, window, "编辑框_检货信息_货物名称");
        goodsBox->setFocus();
        QVERIFY(paste(goodsBox, goods));
    } else {
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), goods));
    }
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_货物名称")), storedGoods);
    // The count, weight and volume are filled so that the save succeeds.
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("3")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("30")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("2")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // The save writes the same name and goods into both tables, and each table must hold exactly
    // one row.
    for (const QString &table : {QStringLiteral("检货及仓库"), QStringLiteral("检货临时库")}) {
        const QList<QVariantList> rows =
            queryValues(kMain, QStringLiteral("select 检货员, 货物名称 from %1").arg(table));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).toString(), inspector);
        QCOMPARE(rows.first().at(1).toString(), storedGoods);
    }
    // The form after the save still shows the whole name.
    QCOMPARE(inspectorBox->text(), inspector);
}

void TestTypedValues::numbersAsPeopleTypeThem_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QList<qint64>>("stored");

    QTest::newRow("full-width digits") << "１２００" << "３５" << "２" << QList<qint64>{1200, 35, 2};
    QTest::newRow("thousands separators") << "1,200" << "12,345" << "1,000,000"
                                          << QList<qint64>{1200, 12345, 1000000};
    // The yuan sign and the separators are removed and the fraction is dropped, so "￥1,234.9" is
    // stored as 1234.
    QTest::newRow("yuan sign") << "￥300" << "￥1,234.9" << "￥１２" << QList<qint64>{300, 1234, 12};
    QTest::newRow("plain digits") << "12" << "7.9" << "3" << QList<qint64>{12, 7, 3};
    // Chinese numerals, a trailing unit, and a comma outside thousands grouping all give 0.
    QTest::newRow("other text gives 0") << "十二" << "12kg" << "1,2" << QList<qint64>{0, 0, 0};
}

void TestTypedValues::numbersAsPeopleTypeThem()
{
    QFETCH(QString, pieces);
    QFETCH(QString, weight);
    QFETCH(QString, volume);
    QFETCH(QList<qint64>, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    InspectionWindow *window = openEntry(QStringLiteral("李检"));
    QVERIFY(window);
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("布匹")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), pieces));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), weight));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), volume));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantList> rows =
        queryValues(kMain, QStringLiteral("select 实际件数, 实际重量, 实际体积 from 检货及仓库"));
    QCOMPARE(rows.size(), 1);
    // Extra parentheses keep the list's commas from splitting the macro's arguments.
    QCOMPARE((QList<qint64>{rows.first().at(0).toLongLong(), rows.first().at(1).toLongLong(),
                            rows.first().at(2).toLongLong()}),
             stored);
}

void TestTypedValues::typedDatesStored_data()
{
    QTest::addColumn<QString>("department");   // 检货: inspection entry; 后勤: equipment register
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");        // empty: refused, nothing stored

    // Every case runs once for each department, with the department prefixed to the row name so
    // that row names stay unique.
    for (const char *department : {"检货", "后勤"}) {
        auto row = [department](const char *name, const char *typed, const char *stored) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(department),
                                                                  QString::fromUtf8(name))))
                << QString::fromUtf8(department) << QString::fromUtf8(typed) << QString::fromUtf8(stored);
        };
        // A two-digit year is stored in the 2000s, as the expected value shows.
        row("two-digit year with hour", "26年12月1日8时", "2026-12-01 08:00:00");
        row("two-digit iso year", "26-12-1", "2026-12-01 00:00:00");
        row("full-width digits", "２０２６年１２月１日", "2026-12-01 00:00:00");
        row("full-width iso", "２０２６－１２－０１　０９：０５", "2026-12-01 09:05:00");
        // Written with four digits, the year 26 is taken literally and lies outside the allowed
        // range, so it is refused.
        row("year 26 written whole", "0026年12月1日", "");
        row("before 1900", "1899-12-31", "");
        row("after 2100", "2101年1月1日", "");
    }
}

void TestTypedValues::typedDatesStored()
{
    QFETCH(QString, department);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // box holds the field name that the refusal message quotes.
    QString box, database, select;
    QWidget *window = nullptr;
    if (department == QStringLiteral("检货")) {
        window = openEntry(QStringLiteral("李检"));
        QVERIFY(window);
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("布匹")));
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("3")));
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("30")));
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("2")));
        box = QStringLiteral("检货时间");
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货时间"), typed));
        QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
        database = kMain;
        select = QStringLiteral("select 检货时间 from 检货及仓库");
    } else {
        // The equipment register is opened directly in a session with the 管理员 role and no
        // inspector name.
        startSession(QStringLiteral("管理员"));
        window = new appshell::EquipmentWindow;
        window->show();
        QVERIFY(type(window, QStringLiteral("编辑框_电器设备_编号"), QStringLiteral("DQ-001")));
        QVERIFY(type(window, QStringLiteral("编辑框_电器设备_设备名称"), QStringLiteral("空调")));
        box = QStringLiteral("购置日期");
        QVERIFY(type(window, QStringLiteral("编辑框_电器设备_购置日期"), typed));
        QVERIFY(click(window, QStringLiteral("按钮_电器设备_录入保存")));
        database = QStringLiteral("rzhq.mdb");
        select = QStringLiteral("select 购置日期 from 电器设备");
    }
    const QList<QVariantList> rows = queryValues(database, select);
    if (stored.isEmpty()) {
        // A refusal raises exactly one message naming the box and the typed text, and no row is
        // stored.
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("%1无法识别: %2").arg(box, typed)});
        QCOMPARE(rows.size(), 0);
    } else {
        // On success only the first message is checked, and the single row must hold the
        // normalized date.
        QCOMPARE(fx.dialogs().messages().value(0), QStringLiteral("保存成功!"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).toString(), stored);
    }
}

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
