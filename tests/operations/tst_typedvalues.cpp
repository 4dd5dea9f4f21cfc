// What a user types and reads in a real form, the inspection entry: the
// operator's name the program puts into its 8-byte box is shown and stored
// whole while typing stays limited, and numbers typed as people type them
// (full-width digits, thousands separators, a leading "￥") are stored as
// the number they show.
#include "../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/inspectionwindow.h"
#include "appshell/programmain.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::InspectionWindow;

namespace {

const QString kMain = QStringLiteral("main.mdb");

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
};

void TestTypedValues::initTestCase()
{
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
    QTest::addColumn<QString>("storedGoods");

    QTest::newRow("administrator of the setup") << "系统管理员" << "布匹" << "布匹";
    QTest::newRow("long name, typing still limited") << "欧阳系统管理员" << "一二三四五六七八九十十一"
                                                     << "一二三四五六七八九十";
    QTest::newRow("short name") << "李检" << "abcdefghijklmnopqrstuvw" << "abcdefghijklmnopqrst";
}

void TestTypedValues::operatorNameShownAndStoredWhole()
{
    QFETCH(QString, inspector);
    QFETCH(QString, goods);
    QFETCH(QString, storedGoods);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    InspectionWindow *window = openEntry(inspector);
    QVERIFY(window);
    TS_FIND(QLineEdit, inspectorBox, window, "编辑框_检货信息_检货员");
    QCOMPARE(inspectorBox->text(), inspector);
    QCOMPARE(inspectorBox->cursorPosition(), 0);   // shown from its beginning
    TS_FIND(QLineEdit, timeBox, window, "编辑框_检货信息_检货时间");
    QCOMPARE(timeBox->cursorPosition(), 0);

    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), goods));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_货物名称")), storedGoods);
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("3")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("30")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("2")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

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
    QTest::newRow("yuan sign") << "￥300" << "￥1,234.9" << "￥１２" << QList<qint64>{300, 1234, 12};
    QTest::newRow("plain digits") << "12" << "7.9" << "3" << QList<qint64>{12, 7, 3};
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
    QCOMPARE((QList<qint64>{rows.first().at(0).toLongLong(), rows.first().at(1).toLongLong(),
                            rows.first().at(2).toLongLong()}),
             stored);
}

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
