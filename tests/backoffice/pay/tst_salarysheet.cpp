// The salary sheet of one pay date: query into the table control from
// grd/gzffb_moban.grd, the operator's name on it, and its print preview.
#include "tst_personnelsupport.h"

#include "backoffice/pay/salarypage.h"
#include "platform/convert.h"
#include "platform/tablecontrol.h"

#include <QLineEdit>
#include <QTest>

using appshell::MainWindow;
using backoffice::SalaryPage;
using namespace testsupport;

namespace {

const auto openPage = &personneltest::openSalaryPage;

// Types the pay date into the query box and starts the query.
bool querySheet(QWidget *page, const QString &dateText)
{
    // Typing comes first so the query reads the new date, and the && stops the click when typing
    // fails; false from either step fails the caller's QVERIFY.
    return type(page, QStringLiteral("编辑框_工资表_查询发放日期"), dateText)
        && click(page, QStringLiteral("按钮_工资表_开始查询"));
}

// A salary row whose amounts are base, base + 1, ... in column order, paid
// on the date at the time of day.
bool insertSalary(const QString &name, const QDate &date, qint64 base, const QTime &time = QTime(0, 0))
{
    // Builds the 24 bound values in table column order: three texts, 18 amounts (base to base +
    // 17) in columns 4 to 21, the pay date in column 22, then base + 18 and base + 19. With base
    // 1000 the amounts run 1000 to 1017, then the date, then 1018 and 1019.
    QVariantList values{name, QStringLiteral("部门"), QStringLiteral("职务")};
    for (int i = 0; i < 18; ++i)
        values << base + i;
    // The date and time are stored as one text, so the default time puts the row at midnight of
    // that day; tests pass 23:59:59 to reach the last second of a day.
    values << QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << base + 18 << base + 19;
    // The placeholder count must stay at 24, matching the size of values and the table's columns.
    return personneltest::execute(QStringLiteral("insert into 工资表 values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  values);
}

// Reads the 14 sheet columns of one table row; columns are counted from 1, and data rows start at
// 4 below three heading rows.
QStringList sheetRow(platform::TableControl *table, int row)
{
    QStringList texts;
    for (int c = 1; c <= 14; ++c)
        texts << table->cellText(row, c);
    return texts;
}

// The sheet line of a row inserted with that base: 姓名, columns 4-12, 14,
// 20 and 21 of 工资表, and the empty signature column.
QStringList expectedLine(const QString &name, qint64 base)
{
    // Gives 14 texts to match sheetRow: the name, nine amounts base to base + 8, then base + 10,
    // base + 16, base + 17 and an empty text. With base 1000 this is 1000 to 1008, 1010, 1016,
    // 1017, "".
    QStringList line{name};
    for (int i = 0; i < 9; ++i)   // 标准工资 .. 迟到罚款
        line << QString::number(base + i);
    line << QString::number(base + 10)    // 违规操作罚款
         << QString::number(base + 16)    // 应发工资
         << QString::number(base + 17)    // 实发工资
         << QString();
    return line;
}

} // namespace

// Every test builds its own ProgramFolderFixture and inserts its own rows, so no test relies on
// data left by another; the _data slots feed rows to the slot of the same name.
class TestSalarySheet : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void queryFillsTheSheetOfTheDate();
    void rowsSavedWithTheDefaultDateAreFound();
    void sheetOfADayHoldsItsTimedPayDates_data();
    void sheetOfADayHoldsItsTimedPayDates();
    void queryThatFindsNothing_data();
    void queryThatFindsNothing();
    void emptyDateAsksForIt();
    void saveOrCancelEmptiesTheSheet_data();
    void saveOrCancelEmptiesTheSheet();
    void printPreviewShowsTheSheet();
};

// Qt Test runs this after every test function and after each data row, so the shared state is
// reset between rows too.
void TestSalarySheet::cleanup()
{
    personneltest::cleanUp();
}

void TestSalarySheet::queryFillsTheSheetOfTheDate()
{
    ProgramFolderFixture fx;
    const QDate payDay(2024, 3, 31);
    QVERIFY(insertSalary(QStringLiteral("王五"), payDay, 1000));
    QVERIFY(insertSalary(QStringLiteral("赵六"), payDay.addDays(1), 3000));
    // Two rows fall on payDay and one on the next day, so the first query must skip 赵六.
    QVERIFY(insertSalary(QStringLiteral("王五"), payDay, 2000));
    // The rows were saved by somebody else; the sheet bears the operator
    // logged in now.
    MainWindow *main = personneltest::openMainWindow(QStringLiteral("李会计"));
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    const QString dateText = platform::dateToText(payDay);
    QVERIFY(querySheet(page, dateText));
    QVERIFY(fx.dialogs().messages().isEmpty());

    platform::TableControl *table = page->sheetTable();
    QVERIFY(table->isBound());
    QCOMPARE(table->dataSourceName(), QStringLiteral("数据源_工资签发表"));
    // Five rows are the three heading rows plus the two payDay rows; the next day's row is left
    // out.
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->cellText(3, 1), QStringLiteral("姓名"));
    // Row 2 carries the logged-in operator in column 3 and the queried date text in column 12.
    QCOMPARE(table->cellText(2, 3), QStringLiteral("李会计"));
    QCOMPARE(table->cellText(2, 12), dateText);
    QCOMPARE(sheetRow(table, 4), expectedLine(QStringLiteral("王五"), 1000));
    QCOMPARE(sheetRow(table, 5), expectedLine(QStringLiteral("王五"), 2000));
    // The format is checked at the first cell of the first data row and the last cell of the last
    // one.
    QCOMPARE(table->dataSource()->cellFormat(4, 1), 47);
    QCOMPARE(table->dataSource()->cellFormat(5, 14), 47);
    // The main window's connection is closed again once the query has filled the sheet.
    QVERIFY(!main->数据库连接_主界面.isConnected());

    // A new query replaces the sheet.
    QVERIFY(querySheet(page, platform::dateToText(payDay.addDays(1))));
    // Four rows are the headings plus the single row of the next day, so the old rows are gone.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(sheetRow(table, 4), expectedLine(QStringLiteral("赵六"), 3000));
}

void TestSalarySheet::rowsSavedWithTheDefaultDateAreFound()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("1800")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));

    // The query uses whatever default the pay-date box held when the row was saved, so the saved
    // date and the query date must name the same day.
    QVERIFY(querySheet(page, text(page, QStringLiteral("编辑框_工资表_发放日期"))));
    platform::TableControl *table = page->sheetTable();
    QVERIFY(table->isBound());
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->cellText(4, 1), QStringLiteral("王五"));
    // Column 2 is the first amount, 标准工资, which is the value typed before saving.
    QCOMPARE(table->cellText(4, 2), QStringLiteral("1800"));
}

void TestSalarySheet::sheetOfADayHoldsItsTimedPayDates_data()
{
    QTest::addColumn<QString>("queried");   // the day as typed into the query box
    // The rows name the same day in three spellings, and each must give the same sheet.
    QTest::newRow("date text") << QStringLiteral("2026年11月30日");
    QTest::newRow("date text with a time") << QStringLiteral("2026年11月30日9时30分");
    QTest::newRow("ISO date") << QStringLiteral("2026-11-30");
}

void TestSalarySheet::sheetOfADayHoldsItsTimedPayDates()
{
    QFETCH(QString, queried);
    ProgramFolderFixture fx;
    // Rows at the edges of the day and beside it.
    QVERIFY(insertSalary(QStringLiteral("前一天"), QDate(2026, 11, 29), 100, QTime(23, 59, 59)));
    QVERIFY(insertSalary(QStringLiteral("零点"), QDate(2026, 11, 30), 200));
    QVERIFY(insertSalary(QStringLiteral("后一天"), QDate(2026, 12, 1), 300));
    QVERIFY(insertSalary(QStringLiteral("深夜"), QDate(2026, 11, 30), 400, QTime(23, 59, 59)));
    MainWindow *main = personneltest::openMainWindow(QStringLiteral("李会计"));
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // One saved through the page with a time of day.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("1817")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_发放日期"), QStringLiteral("2026年11月30日9时30分")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // Clearing the messages lets the later isEmpty check see only what the query reports.
    fx.dialogs().clear();

    QVERIFY(querySheet(page, queried));
    QVERIFY(fx.dialogs().messages().isEmpty());
    platform::TableControl *table = page->sheetTable();
    QVERIFY(table->isBound());
    // Six rows are the headings plus 零点, 深夜 and the 9:30 row saved through the page.
    QCOMPARE(table->rowCount(), 6);
    // The heading repeats the query text exactly as typed, not a reformatted date.
    QCOMPARE(table->cellText(2, 12), queried);
    QCOMPARE(sheetRow(table, 4), expectedLine(QStringLiteral("零点"), 200));
    QCOMPARE(sheetRow(table, 5), expectedLine(QStringLiteral("深夜"), 400));
    // The 9:30 row comes after 深夜 at 23:59:59, so the rows are not ordered by time of day.
    QCOMPARE(table->cellText(6, 1), QStringLiteral("王五"));
    QCOMPARE(table->cellText(6, 2), QStringLiteral("1817"));

    // The print holds the day's rows and no other.
    QVERIFY(click(page, QStringLiteral("按钮_工资表_打印工资签发表")));
    // The print button shows a preview whose PDF text is searched; the operator's name is expected
    // on the print as well as on the sheet.
    const ShownDialog *preview = fx.dialogs().last();
    QVERIFY(preview);
    QCOMPARE(preview->kind, DialogKind::Preview);
    const QString printed = personneltest::pdfText(preview->pdfPath);
    for (const QString &name : {QStringLiteral("零点"), QStringLiteral("深夜"), QStringLiteral("王五"),
                                QStringLiteral("1817"), QStringLiteral("李会计")})
        QVERIFY2(printed.contains(name), qPrintable(name + QLatin1Char('\n') + printed));
    QVERIFY(!printed.contains(QStringLiteral("前一天")));
    QVERIFY(!printed.contains(QStringLiteral("后一天")));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestSalarySheet::queryThatFindsNothing_data()
{
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("message");
    // A valid date with no rows gives the not-found message, while a text that is not a date
    // reports the text it could not read.
    QTest::newRow("another date") << platform::dateToText(QDate(2024, 4, 1))
                                  << QStringLiteral("没有查询到信息!请确认输入的日期无误后再次查询.");
    // A text that names no date is reported with its box.
    QTest::newRow("not a date") << QStringLiteral("三月底") << QStringLiteral("发放日期无法识别: 三月底");
    // A text holding quotes is rejected as an unrecognised date in the same way, so no sheet is
    // bound.
    QTest::newRow("quoted condition") << QStringLiteral("' or '1'='1")
                                      << QStringLiteral("发放日期无法识别: ' or '1'='1");
}

void TestSalarySheet::queryThatFindsNothing()
{
    QFETCH(QString, dateText);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(insertSalary(QStringLiteral("王五"), QDate(2024, 3, 31), 1000));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // A sheet found before is not left on the page.
    QVERIFY(querySheet(page, platform::dateToText(QDate(2024, 3, 31))));
    QVERIFY(page->sheetTable()->isBound());

    QVERIFY(querySheet(page, dateText));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QVERIFY(!page->sheetTable()->isBound());
    // The data source name is cleared along with the binding.
    QCOMPARE(page->sheetTable()->dataSourceName(), QString());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestSalarySheet::emptyDateAsksForIt()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // With the query box left empty, the click only asks for a date and binds nothing.
    QVERIFY(click(page, QStringLiteral("按钮_工资表_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入要查询的工资发放日期!")});
    QVERIFY(!page->sheetTable()->isBound());
}

void TestSalarySheet::saveOrCancelEmptiesTheSheet_data()
{
    // Both buttons must unbind the sheet and clear the entry boxes.
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << QStringLiteral("按钮_工资表_取消");
    QTest::newRow("save") << QStringLiteral("按钮_工资表_保存");
}

void TestSalarySheet::saveOrCancelEmptiesTheSheet()
{
    QFETCH(QString, button);
    ProgramFolderFixture fx;
    QVERIFY(insertSalary(QStringLiteral("王五"), QDate(2024, 3, 31), 1000));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(querySheet(page, platform::dateToText(QDate(2024, 3, 31))));
    QVERIFY(page->sheetTable()->isBound());
    // A name is typed so the test can show the entry box is emptied afterwards.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("赵六")));
    QVERIFY(click(page, button));
    QVERIFY(!page->sheetTable()->isBound());
    QCOMPARE(text(page, QStringLiteral("编辑框_工资表_姓名")), QString());
    // The query's date box keeps its text.
    QCOMPARE(text(page, QStringLiteral("编辑框_工资表_查询发放日期")), platform::dateToText(QDate(2024, 3, 31)));
}

void TestSalarySheet::printPreviewShowsTheSheet()
{
    ProgramFolderFixture fx;
    QVERIFY(insertSalary(QStringLiteral("王五"), QDate(2024, 3, 31), 1000));
    MainWindow *main = personneltest::openMainWindow(QStringLiteral("李会计"));
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(querySheet(page, platform::dateToText(QDate(2024, 3, 31))));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_打印工资签发表")));
    const ShownDialog *preview = fx.dialogs().last();
    QVERIFY(preview);
    QCOMPARE(preview->kind, DialogKind::Preview);
    // The preview is shown with an empty title.
    QCOMPARE(preview->title, QString());
    const QString printed = personneltest::pdfText(preview->pdfPath);
    QVERIFY2(printed.contains(QStringLiteral("李会计")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("王五")));
    // 1016 is base + 16, the 应发工资 amount of the row inserted with base 1000.
    QVERIFY(printed.contains(QStringLiteral("1016")));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestSalarySheet)
#include "tst_salarysheet.moc"
