// Page 6 "工资表": the monthly salary entry and the fixed-pay frame.
#include "tst_personnelsupport.h"

#include "backoffice/pay/fixedpaypanel.h"
#include "backoffice/pay/fixedpaystore.h"
#include "backoffice/pay/salarypage.h"
#include "platform/convert.h"
#include "platform/gbk.h"
#include "platform/tablecontrol.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using appshell::MainWindow;
using backoffice::SalaryPage;
using namespace testsupport;

namespace {

// Every test reaches page 6 through this one pointer. It is called with the main window and gives
// the page, or null, which each caller stops on with QVERIFY.
const auto openPage = &personneltest::openSalaryPage;

// The fixed-pay frame, opened by its button on the page; null when the
// button could not be clicked.
QWidget *openFixedPayFrame(SalaryPage *page)
{
    // The panel object exists before the click: fixedFrameLocksThePage finds it hidden. So the
    // null from a failed click is the only sign that the frame was not brought up. Callers stop on
    // it rather than work on a hidden frame.
    return click(page, QStringLiteral("按钮_工资表_固定工资信息设置")) ? page->fixedPayPanel() : nullptr;
}

// Boxes are found by object name, the page prefix plus the column text. Each column string must
// match the end of a box's object name exactly. Callers use the result straight away, without a
// null check.
QLineEdit *box(QWidget *page, const QString &column)
{
    // find is given the page or a frame as its root, so the same helper serves wherever a salary
    // box lives under that widget.
    return find<QLineEdit>(page, QStringLiteral("编辑框_工资表_") + column);
}

// The seven pay items, in stored-column order: the saved row holds them at columns 3 to 9. The
// data-driven tests pair them by position with their lists, and value(i) gives an empty text to
// every box past a shorter list.
const QStringList kPayItems = {QStringLiteral("标准工资"), QStringLiteral("浮动工资"), QStringLiteral("奖金"),
                               QStringLiteral("职务补贴"), QStringLiteral("交通补贴"), QStringLiteral("住房补贴"),
                               QStringLiteral("误餐补贴")};
// The five deductions, stored at columns 10 to 14. Their sum is taken off the gross pay to give
// the net pay.
const QStringList kDeductions = {QStringLiteral("请假扣款"), QStringLiteral("迟到罚款"), QStringLiteral("早退罚款"),
                                 QStringLiteral("违规操作罚款"), QStringLiteral("个人所得税")};
// The four funds, stored at columns 15 to 18. They are kept beside the pay, and neither total
// includes them (storedSalaryAddsUp puts 77 here and the net pay does not move).
const QStringList kFunds = {QStringLiteral("养老保险金"), QStringLiteral("住房公积金"),
                            QStringLiteral("失业保险金"), QStringLiteral("医疗保险金")};

// Writes one fixed-pay row of twelve unnamed values, so the table must have exactly twelve columns
// in this order. Name, department, the post "职务" plus the department, then nine amounts base to
// base+8. The first seven are the pay items, followed by 岗位压金 at base+7 and 工作服压金 at base+8. For
// base 1000: 标准工资 1000, 误餐补贴 1006, 岗位压金 1007, 工作服压金 1008.
bool insertFixedPay(const QString &name, const QString &department, qint64 base)
{
    return personneltest::execute(
        QStringLiteral("insert into 工资固定信息 values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {name, department, QStringLiteral("职务") + department, base, base + 1, base + 2, base + 3, base + 4,
         base + 5, base + 6, base + 7, base + 8});
}

// 别人, then 赵六 twice (stored twice before a name kept one row), and the
// fixed-pay frame opened over them; null when it could not be opened.
QWidget *frameOverStoredRows(MainWindow **main)
{
    // The insert order fixes the rowids: 别人 (base 10) first, then 赵六 of 仓储部 (base 1000), then 赵六
    // of 业务部 (base 2000). A lookup of 赵六 finds the 仓储部 row. The || stops at the first failed
    // insert, before the main window is opened.
    if (!insertFixedPay(QStringLiteral("别人"), QStringLiteral("办公室"), 10)
        || !insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000)
        || !insertFixedPay(QStringLiteral("赵六"), QStringLiteral("业务部"), 2000))
        return nullptr;
    *main = personneltest::openMainWindow();
    // The window is opened only after the rows are stored. It is handed out through the pointer so
    // the caller can check its connection at the end.
    SalaryPage *page = openPage(*main);
    // A null page gives a null frame, so the caller needs only one check.
    return page ? openFixedPayFrame(page) : nullptr;
}

// The page's seven buttons. The open fixed-pay frame disables every one of them and its exit
// button enables them again; fixedFrameLocksThePage checks each one by name.
const QStringList kSevenButtons = {
    QStringLiteral("按钮_工资表_保存"), QStringLiteral("按钮_工资表_取消"), QStringLiteral("按钮_工资表_打印工资签发表"),
    QStringLiteral("按钮_工资表_固定工资信息设置"), QStringLiteral("按钮_工资表_姓名"),
    QStringLiteral("按钮_工资表_开始查询"), QStringLiteral("按钮_工资表_退出")};

} // namespace

// Qt Test runs each private slot as a test function. Each slot ending in _data fills the table
// that the slot of the same name then runs once per row.
class TestSalary : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingShowsFundsTextAndToday();
    void missingFundsFileShowsNothing();
    void grossAndNetPay_data();
    void grossAndNetPay();
    void grossPayFollowsOnlyOnFocus();
    void saveStoresTheRowAndKeepsPayItems();
    void failedSaveKeepsTheForm();
    void storedSalaryAddsUp_data();
    void storedSalaryAddsUp();
    void payDateIsStoredAsTyped_data();
    void payDateIsStoredAsTyped();
    void nameButtonCopiesTheFirstFixedRow();
    void fixedFrameLocksThePage();
    void fixedSaveRefusesAKnownName_data();
    void fixedSaveRefusesAKnownName();
    void fixedChangeRefusesAnotherEmployeesName();
    void fixedSaveSeesAnotherDesksSaveInProgress();
    void fixedLookupAndChangeWriteTheFoundRow();
    void fixedLookupThatFindsNothingChangesNothing();
    void failedFixedChangeIsReported();
    void fixedChangeNeedsTheFoundEmployee_data();
    void fixedChangeNeedsTheFoundEmployee();
    void fixedAmountsTakeDecimals();
};

// Qt Test calls this after each test function, so the windows and program state of one test never
// reach the next. Every test makes its own program folder through a ProgramFolderFixture.
void TestSalary::cleanup()
{
    personneltest::cleanUp();
}

// The funds text is read from 四金.txt in the data folder when the page opens. The pay-date box
// starts at today's date, and the sheet table is not yet bound.
void TestSalary::openingShowsFundsTextAndToday()
{
    ProgramFolderFixture fx;
    const QString funds = QStringLiteral("四金说明:\r\n养老保险金按8%缴纳。");
    {
        // The fresh folder already ships a 四金.txt (see the next test). This write replaces it with
        // a known text.
        QFile file(fx.dataPath(QStringLiteral("四金.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written as GBK bytes, and the block ends before the page opens, so the file
        // is closed and its contents are on disk when the page reads them.
        file.write(platform::toGbk(funds));
    }
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // The page must also become the current function tab and set status part 7. These are the same
    // values the fixed-pay frame restores on its exit.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page工资表));
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行工资表操作"));
    QCOMPARE(find<QPlainTextEdit>(page, QStringLiteral("编辑框_工资表_四金说明"))->toPlainText(),
             QStringLiteral("四金说明:\n养老保险金按8%缴纳。"));
    QCOMPARE(box(page, QStringLiteral("发放日期"))->text(), platform::dateToText(platform::today()));
    QVERIFY(!page->sheetTable()->isBound());
}

// When the funds file is missing, the box stays empty and no message box is raised: the missing
// file is not reported.
void TestSalary::missingFundsFileShowsNothing()
{
    ProgramFolderFixture fx;
    // The shipped explanation is there in a fresh program folder.
    QVERIFY(QFile::exists(fx.dataPath(QStringLiteral("四金.txt"))));
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("四金.txt"))));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QCOMPARE(find<QPlainTextEdit>(page, QStringLiteral("编辑框_工资表_四金说明"))->toPlainText(), QString());
    QVERIFY(fx.dialogs().messages().isEmpty());
}

// Worked rows. Typical: 2000+500+300+200+100+150+80 = 3330, less 50+20+10+0+66 = 146, gives 3184.
// Negative: 100 less 80+50 gives -30. Unreadable: "abc" counts 0 and " 20 " counts 20, so 1020,
// less 0+5 gives 1015. Fractions: 10+0+5 = 15, less 0+2 gives 13.
void TestSalary::grossAndNetPay_data()
{
    QTest::addColumn<QStringList>("payItems");
    QTest::addColumn<QStringList>("deductions");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("net");
    QTest::newRow("all empty") << QStringList() << QStringList() << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("typical")
        << QStringList{QStringLiteral("2000"), QStringLiteral("500"), QStringLiteral("300"), QStringLiteral("200"),
                       QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("80")}
        << QStringList{QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("0"),
                       QStringLiteral("66")}
        << QStringLiteral("3330") << QStringLiteral("3184");
    QTest::newRow("deductions larger than the pay give a negative net pay")
        << QStringList{QStringLiteral("100")}
        << QStringList{QStringLiteral("80"), QStringLiteral("50")}
        << QStringLiteral("100") << QStringLiteral("-30");
    QTest::newRow("a box without a number counts as 0")
        << QStringList{QStringLiteral("1000"), QStringLiteral("abc"), QStringLiteral(" 20 ")}
        << QStringList{QStringLiteral("x"), QStringLiteral("5")}
        << QStringLiteral("1020") << QStringLiteral("1015");
    // Each amount counts as the whole number it is stored as.
    QTest::newRow("fractions are cut toward zero")
        << QStringList{QStringLiteral("10.7"), QStringLiteral("0.6"), QStringLiteral("5.5")}
        << QStringList{QStringLiteral("0.5"), QStringLiteral("2.9")}
        << QStringLiteral("15") << QStringLiteral("13");
}

// Gross and net pay are computed by the boxes themselves, each when it takes focus. No save is
// involved.
void TestSalary::grossAndNetPay()
{
    QFETCH(QStringList, payItems);
    QFETCH(QStringList, deductions);
    QFETCH(QString, gross);
    QFETCH(QString, net);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // Texts set straight, past the boxes' input checks.
    for (int i = 0; i < kPayItems.size(); ++i)
        box(page, kPayItems.at(i))->setText(payItems.value(i));
    for (int i = 0; i < kDeductions.size(); ++i)
        box(page, kDeductions.at(i))->setText(deductions.value(i));
    // Gross is focused before net because the net pay reads the gross box as it stands. Focusing
    // net first would work from an empty gross box.
    personneltest::giveFocus(box(page, QStringLiteral("应发工资")));
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), gross);
    personneltest::giveFocus(box(page, QStringLiteral("实发工资")));
    QCOMPARE(box(page, QStringLiteral("实发工资"))->text(), net);
}

// A total is worked out only when its box takes focus. Typing an item afterwards leaves the shown
// total stale until the box is focused again.
void TestSalary::grossPayFollowsOnlyOnFocus()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    // type replaces what a box holds: typing "5a0" over "500" later leaves "50", not the two
    // joined.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("1000")));
    personneltest::giveFocus(box(page, QStringLiteral("应发工资")));
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QStringLiteral("1000"));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_奖金"), QStringLiteral("500")));
    // The bonus of 500 is not in the gross yet, because the gross box has not had focus since.
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QStringLiteral("1000"));
    // The net pay works from the gross-pay box as it stands, even empty.
    box(page, QStringLiteral("应发工资"))->clear();
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_请假扣款"), QStringLiteral("30")));
    personneltest::giveFocus(box(page, QStringLiteral("实发工资")));
    // With the gross box empty, it counts as 0: 0 less the deduction of 30 gives -30.
    QCOMPARE(box(page, QStringLiteral("实发工资"))->text(), QStringLiteral("-30"));
    personneltest::giveFocus(box(page, QStringLiteral("应发工资")));
    // Focusing again picks up the bonus typed earlier: 1000+500 = 1500.
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QStringLiteral("1500"));
    // Amount boxes take numbers, a fraction included, but no letters.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_奖金"), QStringLiteral("5a0")));
    QCOMPARE(box(page, QStringLiteral("奖金"))->text(), QStringLiteral("50"));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_奖金"), QStringLiteral("12.5")));
    QCOMPARE(box(page, QStringLiteral("奖金"))->text(), QStringLiteral("12.5"));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_请假扣款"), QStringLiteral("3.75")));
    QCOMPARE(box(page, QStringLiteral("请假扣款"))->text(), QStringLiteral("3.75"));
}

// Sixteen amount boxes get 100, 200 … 1600 in item, deduction, fund order. The row layout checked
// below is: 0 name, 1 department, 2 post, 3 to 18 the amounts, 19 gross, 20 net, 21 date, 22 and
// 23 the two deposits.
void TestSalary::saveStoresTheRowAndKeepsPayItems()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_部门"), QStringLiteral("业务部")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_职务"), QStringLiteral("司机")));
    // One counter runs across the joined list, so the pay items get 100 to 700, the deductions 800
    // to 1200 and the funds 1300 to 1600.
    int value = 1;
    for (const QString &column : kPayItems + kDeductions + kFunds)
        QVERIFY(type(page, QStringLiteral("编辑框_工资表_") + column, QString::number(100 * value++)));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_岗位压金"), QStringLiteral("300")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_工作服压金"), QStringLiteral("150")));
    // Totals typed over are worked out again from the items by the save.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_应发工资"), QStringLiteral("9999")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_实发工资"), QStringLiteral("8888")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<QVariantList> stored = personneltest::rows(QStringLiteral("select * from 工资表"));
    QCOMPARE(stored.size(), 1);
    const QVariantList &row = stored.first();
    QCOMPARE(row.value(0).toString(), QStringLiteral("王五"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("业务部"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("司机"));
    // Column i holds 100*(i-2): column 3 holds 100 and column 18 holds 1600.
    for (int i = 3; i < 19; ++i)
        QCOMPARE(row.value(i).toLongLong(), qint64(100 * (i - 2)));
    // 100 + ... + 700, less 800 + ... + 1200.
    QCOMPARE(row.value(19).toLongLong(), qint64(2800));
    // Net: 2800 less 800+900+1000+1100+1200 = 5000 gives -2200.
    QCOMPARE(row.value(20).toLongLong(), qint64(2800 - 5000));
    // The pay date is stored as a text with a midnight time part, even though only the date was
    // shown.
    QCOMPARE(row.value(21).toString(), platform::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    QCOMPARE(row.value(22).toLongLong(), qint64(300));
    QCOMPARE(row.value(23).toLongLong(), qint64(150));

    // Name, department, post, deductions and funds are emptied; the pay
    // items, deposits and date stay for the next employee, and the totals
    // boxes show the totals stored, not those typed over.
    for (const QString &column : QStringList{QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("职务")}
             + kDeductions + kFunds)
        QVERIFY2(box(page, column)->text().isEmpty(), qPrintable(column));
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QStringLiteral("2800"));
    QCOMPARE(box(page, QStringLiteral("实发工资"))->text(), QStringLiteral("-2200"));
    QCOMPARE(box(page, QStringLiteral("标准工资"))->text(), QStringLiteral("100"));
    QCOMPARE(box(page, QStringLiteral("误餐补贴"))->text(), QStringLiteral("700"));
    QCOMPARE(box(page, QStringLiteral("岗位压金"))->text(), QStringLiteral("300"));
    QCOMPARE(box(page, QStringLiteral("发放日期"))->text(), platform::dateToText(platform::today()));

    // A second save stops at the emptied name; the same name again gives a
    // second row for the same date.
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("请输入该员工姓名!"));
    QCOMPARE(personneltest::count(QStringLiteral("工资表")), 1);
    // Salary rows are not kept unique: the same name and the same date give a second row. The
    // fixed-pay frame below refuses a second row instead.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
    QCOMPARE(personneltest::count(QStringLiteral("工资表")), 2);
}

// refuseInserts adds a trigger that aborts every insert on 工资表. The save then fails inside the
// database, after the page's own checks have passed.
void TestSalary::failedSaveKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(personneltest::refuseInserts(QStringLiteral("工资表")));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_请假扣款"), QStringLiteral("40")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    // On failure the form is not emptied, so the operator can save again without retyping.
    QCOMPARE(box(page, QStringLiteral("姓名"))->text(), QStringLiteral("王五"));
    QCOMPARE(box(page, QStringLiteral("请假扣款"))->text(), QStringLiteral("40"));
    // The main window's connection is closed again even after a failed write. Many tests below end
    // on this same check.
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Worked rows. Items sum to 3330 and deductions to 50+20+10+5+66 = 151, so the net is 3179.
// Whatever the total boxes show beforehand, the save recomputes. Fractions: 1000+12 = 1012, less
// 0+2 gives 1010. With only a name, the shown 10 and 10 are replaced by 0 and 0.
void TestSalary::storedSalaryAddsUp_data()
{
    QTest::addColumn<QStringList>("payItems");
    QTest::addColumn<QStringList>("deductions");
    QTest::addColumn<QString>("shownGross");   // what the total boxes hold at the save
    QTest::addColumn<QString>("shownNet");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("net");
    const QStringList items{QStringLiteral("2000"), QStringLiteral("500"), QStringLiteral("300"),
                            QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("150"),
                            QStringLiteral("80")};
    const QStringList deductions{QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("10"),
                                 QStringLiteral("5"), QStringLiteral("66")};
    QTest::newRow("totals never worked out") << items << deductions << QString() << QString()
                                             << qint64(3330) << qint64(3179);
    QTest::newRow("stale totals") << items << deductions << QStringLiteral("2000") << QStringLiteral("1900")
                                  << qint64(3330) << qint64(3179);
    QTest::newRow("totals typed over") << items << deductions << QStringLiteral("99999")
                                       << QStringLiteral("-5") << qint64(3330) << qint64(3179);
    QTest::newRow("deductions pass the pay") << QStringList{QStringLiteral("100")}
                                             << QStringList{QStringLiteral("80"), QStringLiteral("50")}
                                             << QString() << QString() << qint64(100) << qint64(-30);
    QTest::newRow("fractions") << QStringList{QStringLiteral("1000.9"), QStringLiteral("12.5")}
                               << QStringList{QStringLiteral("0.5"), QStringLiteral("2.9")}
                               << QString() << QString() << qint64(1012) << qint64(1010);
    QTest::newRow("nothing but the name") << QStringList() << QStringList() << QStringLiteral("10")
                                          << QStringLiteral("10") << qint64(0) << qint64(0);
}

// The amounts go in through type, past the boxes' input checks. The totals are forced with setText
// to stale or wrong values, and the stored row must still add up.
void TestSalary::storedSalaryAddsUp()
{
    QFETCH(QStringList, payItems);
    QFETCH(QStringList, deductions);
    QFETCH(QString, shownGross);
    QFETCH(QString, shownNet);
    QFETCH(qint64, gross);
    QFETCH(qint64, net);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    for (int i = 0; i < kPayItems.size(); ++i)
        QVERIFY(type(page, QStringLiteral("编辑框_工资表_") + kPayItems.at(i), payItems.value(i)));
    for (int i = 0; i < kDeductions.size(); ++i)
        QVERIFY(type(page, QStringLiteral("编辑框_工资表_") + kDeductions.at(i), deductions.value(i)));
    // The funds are kept beside the pay, not taken off it.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_养老保险金"), QStringLiteral("77")));
    // setText puts the total in without giving the box focus, so no total is worked out before the
    // save.
    box(page, QStringLiteral("应发工资"))->setText(shownGross);
    box(page, QStringLiteral("实发工资"))->setText(shownNet);
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<QVariantList> stored = personneltest::rows(QStringLiteral("select * from 工资表"));
    QCOMPARE(stored.size(), 1);
    const QVariantList &row = stored.first();
    // The sums are rebuilt from the stored columns themselves: items 3 to 9 and deductions 10 to
    // 14. This checks the row is consistent, not just that it matches the expected numbers.
    qint64 items = 0;
    for (int i = 3; i <= 9; ++i)
        items += row.value(i).toLongLong();
    qint64 taken = 0;
    for (int i = 10; i <= 14; ++i)
        taken += row.value(i).toLongLong();
    QCOMPARE(row.value(19).toLongLong(), gross);
    QCOMPARE(row.value(20).toLongLong(), net);
    // The stored row adds up.
    QCOMPARE(row.value(19).toLongLong(), items);
    QCOMPARE(row.value(20).toLongLong(), items - taken);
    // The fund typed as 77 is stored in column 15 and is left out of both totals.
    QCOMPARE(row.value(15).toLongLong(), qint64(77));
    // The totals boxes show what was stored, stale or typed-over totals
    // replaced.
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QString::number(gross));
    QCOMPARE(box(page, QStringLiteral("实发工资"))->text(), QString::number(net));

    // The boxes work the totals out by the same rules.
    for (int i = 0; i < kPayItems.size(); ++i)
        box(page, kPayItems.at(i))->setText(payItems.value(i));
    for (int i = 0; i < kDeductions.size(); ++i)
        box(page, kDeductions.at(i))->setText(deductions.value(i));
    personneltest::giveFocus(box(page, QStringLiteral("应发工资")));
    personneltest::giveFocus(box(page, QStringLiteral("实发工资")));
    QCOMPARE(box(page, QStringLiteral("应发工资"))->text(), QString::number(gross));
    QCOMPARE(box(page, QStringLiteral("实发工资"))->text(), QString::number(net));
}

// A date the page can read is stored as "yyyy-MM-dd hh:mm:ss", with 00:00:00 when no time is
// given. A text it cannot read is refused with a message that quotes the typed text.
void TestSalary::payDateIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");    // empty: nothing stored
    QTest::addColumn<QString>("message");
    QTest::newRow("date") << QStringLiteral("2026年11月30日") << QStringLiteral("2026-11-30 00:00:00")
                          << QStringLiteral("保存成功!");
    QTest::newRow("with a time of day") << QStringLiteral("2026年11月30日9时30分")
                                        << QStringLiteral("2026-11-30 09:30:00") << QStringLiteral("保存成功!");
    QTest::newRow("unreadable") << QStringLiteral("2026.11.31") << QString()
                                << QStringLiteral("发放日期无法识别: 2026.11.31");
    QTest::newRow("no date") << QStringLiteral("月底") << QString() << QStringLiteral("发放日期无法识别: 月底");
}

// Only the pay date varies between rows; the name and one pay item keep every save otherwise
// valid.
void TestSalary::payDateIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("1800")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_发放日期"), typed));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    const QList<QVariantList> rows = personneltest::rows(QStringLiteral("select 发放日期 from 工资表"));
    // An empty expected text marks a refused save in the data table.
    if (stored.isEmpty()) {
        // Refused: nothing stored, the form keeps what was typed.
        QCOMPARE(rows.size(), 0);
        QCOMPARE(box(page, QStringLiteral("姓名"))->text(), QStringLiteral("王五"));
        QCOMPARE(box(page, QStringLiteral("发放日期"))->text(), typed);
    } else {
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), stored);
    }
    // The connection is closed whether the date was stored or refused.
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Two fixed rows share the name 王五: 业务部 with base 1000 is inserted first, then 财务部 with base 5000.
// The lookup must copy the first one.
void TestSalary::nameButtonCopiesTheFirstFixedRow()
{
    ProgramFolderFixture fx;
    QVERIFY(insertFixedPay(QStringLiteral("王五"), QStringLiteral("业务部"), 1000));
    QVERIFY(insertFixedPay(QStringLiteral("王五"), QStringLiteral("财务部"), 5000));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);

    QVERIFY(click(page, QStringLiteral("按钮_工资表_姓名")));
    // With the name box empty, the lookup asks for a name and fills nothing.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入姓名!")});

    // A name nobody has empties the boxes the lookup fills, silently: no pay
    // of someone else is left to be saved under that name.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_标准工资"), QStringLiteral("77")));
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_部门"), QStringLiteral("仓储部")));
    // "王" is only the start of 王五 and finds no row, so the lookup matches the whole name, not a
    // prefix.
    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_姓名")));
    // The message count stays at 1: the failed lookup adds no message.
    QCOMPARE(fx.dialogs().messages().size(), 1);
    QCOMPARE(box(page, QStringLiteral("姓名"))->text(), QStringLiteral("王"));
    QCOMPARE(box(page, QStringLiteral("标准工资"))->text(), QString());
    QCOMPARE(box(page, QStringLiteral("部门"))->text(), QString());

    QVERIFY(type(page, QStringLiteral("编辑框_工资表_姓名"), QStringLiteral("王五")));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_姓名")));
    QCOMPARE(fx.dialogs().messages().size(), 1);
    // The copied row is the 业务部 one inserted first, and every amount comes from base 1000. Nothing
    // of the 5000 row appears.
    QCOMPARE(box(page, QStringLiteral("部门"))->text(), QStringLiteral("业务部"));
    QCOMPARE(box(page, QStringLiteral("职务"))->text(), QStringLiteral("职务业务部"));
    for (int i = 0; i < kPayItems.size(); ++i)
        QCOMPARE(box(page, kPayItems.at(i))->text(), QString::number(1000 + i));
    QCOMPARE(box(page, QStringLiteral("岗位压金"))->text(), QStringLiteral("1007"));
    QCOMPARE(box(page, QStringLiteral("工作服压金"))->text(), QStringLiteral("1008"));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// The frame is built with the page and stays hidden until its button is pressed. While it is open,
// the page's seven buttons are disabled and the status text changes. Its exit reverses both but
// keeps what was typed in the frame.
void TestSalary::fixedFrameLocksThePage()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = page->fixedPayPanel();
    QCOMPARE(frame->objectName(), QStringLiteral("外形框_工资表_工资固定设置界面"));
    QVERIFY(!frame->isVisible());

    QVERIFY(click(page, QStringLiteral("按钮_工资表_固定工资信息设置")));
    QVERIFY(frame->isVisible());
    QCOMPARE(main->statusPartText(7), QStringLiteral("工资固定信息设置"));
    for (const QString &button : kSevenButtons)
        QVERIFY2(!isEnabled(page, button), qPrintable(button));
    // The change button stays hidden until a lookup has found a row.
    QVERIFY(!find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    // Within the window.
    QVERIFY(frame->geometry().top() >= 0);
    QVERIFY(frame->geometry().left() >= 0);

    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("留着")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息退出")));
    QVERIFY(!frame->isVisible());
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行工资表操作"));
    for (const QString &button : kSevenButtons)
        QVERIFY2(isEnabled(page, button), qPrintable(button));
    QVERIFY(click(page, QStringLiteral("按钮_工资表_固定工资信息设置")));
    // The frame's exit keeps what was typed; leaving the whole page empties it (see
    // fixedChangeNeedsTheFoundEmployee).
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QStringLiteral("留着"));
}

// Three ways the name 赵六 can already be in use when the frame saves it a second time: saved once
// by the frame, stored and then looked up, or stored twice before.
void TestSalary::fixedSaveRefusesAKnownName_data()
{
    QTest::addColumn<QString>("before");   // what is stored and shown before the second save
    QTest::newRow("saved from the frame before") << QStringLiteral("saved");
    QTest::newRow("its row looked up (修改 shown)") << QStringLiteral("looked up");
    QTest::newRow("stored twice already") << QStringLiteral("twice");
}

// One row per employee: a save under a 姓名 that has its row already is
// refused with a message that says to look the row up and change it; the
// frame keeps what was typed, and rows stored twice before stay as they are.
void TestSalary::fixedSaveRefusesAKnownName()
{
    QFETCH(QString, before);
    ProgramFolderFixture fx;
    if (before == QStringLiteral("twice")) {
        QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000));
        QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("业务部"), 2000));
    }
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);

    // The empty-name check comes first, before any lookup of the name in the table.
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("姓名不能为空!")});
    fx.dialogs().clear();

    const QStringList amounts = {QStringLiteral("标准工资"), QStringLiteral("浮动工资"), QStringLiteral("奖金"),
                                 QStringLiteral("职务补贴"), QStringLiteral("交通补贴"), QStringLiteral("住房补贴"),
                                 QStringLiteral("误餐补贴"), QStringLiteral("岗位压金"), QStringLiteral("工作服压金")};
    // Round 0 fills 100 to 108 and round 1 fills 200 to 208, so a refused save can be told apart
    // by the frame's contents.
    auto fill = [&](int round) {
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息部门"), QStringLiteral("仓储部")));
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息职务"), QStringLiteral("保管")));
        for (int i = 0; i < amounts.size(); ++i)
            QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息") + amounts.at(i),
                         QString::number((round + 1) * 100 + i)));
    };
    if (before == QStringLiteral("saved")) {
        fill(0);
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QString());
        // After a successful save the name is emptied and the department is kept for the next
        // entry.
        QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息部门")), QStringLiteral("仓储部"));
        fx.dialogs().clear();
    } else if (before == QStringLiteral("looked up")) {
        // This row is stored after the page was opened, and the lookup still finds it, so the
        // lookup reads the table when it is clicked.
        QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000));
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
        QVERIFY(find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    }
    // The table is snapshotted in rowid order before the second save, so an added or changed row
    // would show up in the comparison.
    const QList<QVariantList> stored =
        personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid"));
    fill(1);
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
    // The refusal text comes from backoffice::fixedPayNameTakenMessage. The test checks only that
    // the text points to 修改, not its wording.
    const QString refusal = backoffice::fixedPayNameTakenMessage(QStringLiteral("赵六"));
    QVERIFY(refusal.contains(QStringLiteral("修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{refusal});
    QCOMPARE(personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid")), stored);
    // The frame keeps its contents.
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QStringLiteral("赵六"));
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息") + amounts.at(i)), QString::number(200 + i));
    // The refused save leaves the change mode as it was: the 修改 button is visible only where a
    // lookup came before.
    QCOMPARE(find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible(),
             before == QStringLiteral("looked up"));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// A change that gives the row found the 姓名 of another row is refused as
// well; a change under the row's own 姓名 goes through even when that name
// was stored twice before.
void TestSalary::fixedChangeRefusesAnotherEmployeesName()
{
    ProgramFolderFixture fx;
    MainWindow *main = nullptr;
    QWidget *frame = frameOverStoredRows(&main);
    QVERIFY(frame);
    const QList<QVariantList> original =
        personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid"));

    // 别人's row is looked up and then given the name 赵六. Another row holds 赵六, so the change is
    // refused and the table stays as it was.
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("别人")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{backoffice::fixedPayNameTakenMessage(QStringLiteral("赵六"))});
    QCOMPARE(personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid")), original);
    fx.dialogs().clear();

    // This lookup finds the first 赵六 row, rowid 2. Keeping its own name, the change goes through
    // although a second 赵六 row exists.
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("77")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantList> stored =
        personneltest::rows(QStringLiteral("select 姓名, 奖金 from 工资固定信息 order by rowid"));
    QCOMPARE(stored.size(), 3);
    // Only the found row took the bonus of 77. The third row keeps 2000+2 = 2002, so the change
    // writes by the row found, not by the name.
    QCOMPARE(stored.at(1), (QVariantList{QStringLiteral("赵六"), qint64(77)}));
    QCOMPARE(stored.at(2), (QVariantList{QStringLiteral("赵六"), qint64(2002)}));
}

// Another desk's save of the same 姓名 is under way (its write transaction
// holds the file) when this desk saves: the save waits for it and then
// refuses the name, instead of adding a second row.
void TestSalary::fixedSaveSeesAnotherDesksSaveInProgress()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("5")));

    // The flag is atomic because the other thread writes it while this thread polls it. The value
    // 0 means the other thread has not yet reached either outcome.
    std::atomic<int> state{0};   // 1 holding, -1 failed
    // The path is taken through QFile::encodeName because sqlite3_open_v2 takes a file name in the
    // local 8-bit encoding.
    const QByteArray path = QFile::encodeName(fx.dataPath(QStringLiteral("rzhq.mdb")));
    std::thread otherDesk([&] {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db, "insert into 工资固定信息 (姓名, 奖金) values ('赵六', 9)", nullptr, nullptr, nullptr)
                != SQLITE_OK) {
            sqlite3_close(db);
            state = -1;
            return;
        }
        // state turns 1 only after the lock is taken and the row inserted, so the save on this
        // thread starts while that insert is uncommitted.
        state = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // The poll runs before the click, so the click cannot happen before the other desk holds the
    // file.
    while (state == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The result is read before the click, but it is checked only after join. A QVERIFY that
    // returned while the thread was still joinable would make the std::thread destructor call
    // std::terminate.
    const bool held = state == 1;
    // The click runs the save to its end on this thread, within the other desk's 150 ms hold. The
    // save finishes only after the other desk commits, and it then sees the row.
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
    otherDesk.join();
    QVERIFY(held);
    QCOMPARE(fx.dialogs().messages(), QStringList{backoffice::fixedPayNameTakenMessage(QStringLiteral("赵六"))});
    // Only the other desk's row, with bonus 9, is stored; the frame's bonus of 5 stays in its box.
    QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, 奖金 from 工资固定信息")),
             (QList<QVariantList>{{QStringLiteral("赵六"), qint64(9)}}));
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息奖金")), QStringLiteral("5"));
}

// The lookup fills the frame from the first 赵六 row: 仓储部, and 工作服压金 1000+8 = 1008. It shows the 修改
// button without any message.
void TestSalary::fixedLookupAndChangeWriteTheFoundRow()
{
    ProgramFolderFixture fx;
    MainWindow *main = nullptr;
    QWidget *frame = frameOverStoredRows(&main);
    QVERIFY(frame);

    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(fx.dialogs().messages().isEmpty());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息部门")), QStringLiteral("仓储部"));
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息工作服压金")), QStringLiteral("1008"));
    QVERIFY(find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());

    // The row found is changed even under a new name.
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六六")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("4321")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantList> stored =
        personneltest::rows(QStringLiteral("select 姓名, 部门, 奖金, 标准工资 from 工资固定信息 order by rowid"));
    QCOMPARE(stored.size(), 3);
    // The rows not found are untouched: 别人 keeps bonus 10+2 = 12, and the second 赵六 keeps 2002.
    QCOMPARE(stored.at(0).value(0).toString(), QStringLiteral("别人"));
    QCOMPARE(stored.at(0).value(2).toLongLong(), qint64(12));
    QCOMPARE(stored.at(1).value(0).toString(), QStringLiteral("赵六六"));
    QCOMPARE(stored.at(1).value(2).toLongLong(), qint64(4321));
    // Fields left as the lookup filled them are written back as they were: 标准工资 1000.
    QCOMPARE(stored.at(1).value(3).toLongLong(), qint64(1000));
    QCOMPARE(stored.at(2).value(0).toString(), QStringLiteral("赵六"));
    QCOMPARE(stored.at(2).value(2).toLongLong(), qint64(2002));
    // After a successful change, the mode ends, and the name and amounts are emptied while the
    // department is kept.
    QVERIFY(!find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QString());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息奖金")), QString());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息部门")), QStringLiteral("仓储部"));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// A lookup that finds nothing keeps the name typed, empties what an earlier lookup filled and
// hides 修改. It also leaves FixedPayRecordPosition unknown, so no change can fall on the row found
// earlier.
void TestSalary::fixedLookupThatFindsNothingChangesNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);

    // An empty name gives a message and no lookup.
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入要查找的职员姓名!")});

    // A lookup that found the row, then one that finds nothing.
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("没有此人")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(!find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QStringLiteral("没有此人"));
    // What the found row filled is emptied with it.
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息部门")), QString());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息标准工资")), QString());
    QVERIFY(!appshell::state().FixedPayRecordPosition.isKnown());
    QCOMPARE(personneltest::rows(QStringLiteral("select 姓名 from 工资固定信息")).value(0).value(0).toString(),
             QStringLiteral("赵六"));
}

// refuseUpdates makes every update of 工资固定信息 fail inside the database, after the lookup has found
// the row.
void TestSalary::failedFixedChangeIsReported()
{
    ProgramFolderFixture fx;
    QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000));
    QVERIFY(personneltest::refuseUpdates(QStringLiteral("工资固定信息")));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("9")));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息修改")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改失败!")});
    // Even a failed change ends the change mode, while the frame keeps what was typed.
    QVERIFY(!find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"))->isVisible());
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息奖金")), QStringLiteral("9"));
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息姓名")), QStringLiteral("赵六"));
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// Each row is something done between a lookup and a direct call of the change, together with the
// message that call must give.
void TestSalary::fixedChangeNeedsTheFoundEmployee_data()
{
    QTest::addColumn<QString>("before");   // what happens between the lookup and the change
    QTest::addColumn<QString>("message");
    QTest::newRow("a save") << QStringLiteral("save") << QStringLiteral("请先按姓名查找要修改的职员!");
    QTest::newRow("the name emptied") << QStringLiteral("empty name") << QStringLiteral("姓名不能为空!");
    QTest::newRow("no lookup") << QStringLiteral("no lookup") << QStringLiteral("请先按姓名查找要修改的职员!");
    QTest::newRow("leaving the page") << QStringLiteral("leave page")
                                      << QStringLiteral("请先按姓名查找要修改的职员!");
}

// Two rows are stored, 别人 then 赵六, and a snapshot of them is kept. Each case must leave both rows
// exactly as they were.
void TestSalary::fixedChangeNeedsTheFoundEmployee()
{
    QFETCH(QString, before);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(insertFixedPay(QStringLiteral("别人"), QStringLiteral("办公室"), 10));
    QVERIFY(insertFixedPay(QStringLiteral("赵六"), QStringLiteral("仓储部"), 1000));
    const QList<QVariantList> original = personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid"));
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);
    auto *changeButton = find<QWidget>(frame, QStringLiteral("按钮_工资表_固定信息修改"));

    // In "no lookup" the name box is still empty, yet the expected message is the lookup one.
    // Without a found row, that message comes ahead of the empty-name one.
    if (before != QStringLiteral("no lookup")) {
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息姓名")));
        QVERIFY(changeButton->isVisible());
    }
    if (before == QStringLiteral("save")) {
        // The found boxes saved as a new employee's row: the boxes are
        // emptied and belong to no row any more.
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵七")));
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        QVERIFY(!changeButton->isVisible());
        fx.dialogs().clear();
    } else if (before == QStringLiteral("empty name")) {
        // Here a row was found, and emptying the name gives the empty-name message.
        QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QString()));
    } else if (before == QStringLiteral("leave page")) {
        // Out of the frame and the page, and back: the mode has ended, and
        // nothing of the found row is left to be saved as a new one.
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息退出")));
        QVERIFY(click(page, QStringLiteral("按钮_工资表_退出")));
        QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
        // Going back gives the same page and frame objects. The emptying checked below is done by
        // leaving the page, not by building new widgets.
        QCOMPARE(openPage(main), page);
        QCOMPARE(openFixedPayFrame(page), frame);
        QVERIFY(!changeButton->isVisible());
        QVERIFY(!appshell::state().FixedPayRecordPosition.isKnown());
        for (const QString &column : {QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("标准工资"),
                                      QStringLiteral("工作服压金")})
            QVERIFY2(text(frame, QStringLiteral("编辑框_工资表_固定信息") + column).isEmpty(), qPrintable(column));
        QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("姓名不能为空!")});
        fx.dialogs().clear();
    }
    // Whether or not the button can be reached, the change stores nothing.
    page->fixedPayPanel()->UpdateFixedSalary();
    QCOMPARE(fx.dialogs().messages(), QStringList{message});

    const QList<QVariantList> stored = personneltest::rows(QStringLiteral("select * from 工资固定信息 order by rowid"));
    // Only the first two rows are compared: in the "save" case a third row, 赵七, follows them.
    QCOMPARE(stored.mid(0, 2), original);
    for (const QVariantList &row : stored)
        QVERIFY(!row.value(0).toString().isEmpty());
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

// The fixed-pay boxes accept a fraction and drop letters as typed, like the page's boxes. The
// stored amount keeps only the whole part: 12.5 is stored as 12.
void TestSalary::fixedAmountsTakeDecimals()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    SalaryPage *page = openPage(main);
    QVERIFY(page);
    QWidget *frame = openFixedPayFrame(page);
    QVERIFY(frame);
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息姓名"), QStringLiteral("赵六")));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息奖金"), QStringLiteral("12.5")));
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息奖金")), QStringLiteral("12.5"));
    QVERIFY(type(frame, QStringLiteral("编辑框_工资表_固定信息标准工资"), QStringLiteral("2x000")));
    // "2x000" typed shows as "2000": the letter is dropped and the digits after it are kept.
    QCOMPARE(text(frame, QStringLiteral("编辑框_工资表_固定信息标准工资")), QStringLiteral("2000"));
    QVERIFY(click(frame, QStringLiteral("按钮_工资表_固定信息保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantList> stored = personneltest::rows(QStringLiteral("select 标准工资, 奖金 from 工资固定信息"));
    QCOMPARE(stored.value(0).value(0).toLongLong(), qint64(2000));
    // The stored amount is the whole part.
    QCOMPARE(stored.value(0).value(1).toLongLong(), qint64(12));
}

// QTEST_MAIN supplies main(), makes the application object and runs each private slot. The moc
// include that follows is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestSalary)
#include "tst_salary.moc"
