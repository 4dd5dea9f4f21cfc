// The customer query of QueryWindow: the four searches (a part of the
// field, letters without case, the last match in table order left on the
// page), their empty-box messages, and the export of every customer read
// back with python3-xlrd.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/querywindow.h"
#include "operations/queries/customerquerypage.h"
#include "platform/spreadsheetexport.h"
#include "documentreaders.h"
#include "testsupport.h"
#include "tinydisk.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace testsupport;
using appshell::MainWindow;
using appshell::QueryWindow;

namespace {

// Each edit's object name is kPrefix plus one kEdits entry; the search button for that field uses
// the same entry after "按钮_客户信息查询_", so one string from kEdits reaches both controls.
const QString kPrefix = QStringLiteral("编辑框_客户信息查询_");

// The page's edits in table order.
const QStringList kEdits = {
    QStringLiteral("单位名称"), QStringLiteral("联系人"),   QStringLiteral("地址"),
    QStringLiteral("座机号"),   QStringLiteral("手机号"),   QStringLiteral("小灵通号"),
    QStringLiteral("货物种类"), QStringLiteral("发货目的地"), QStringLiteral("货物特点"),
    QStringLiteral("累计发货次数"), QStringLiteral("最后发货日期"),
};

// One 客户信息 row as the test inserts it, in the order of the page's edits; goods goes to the table
// column 主要货物种类 although the page edit is named 货物种类.
struct Customer {
    QString company, contact, address, landline, mobile, phs, goods, destination, feature;
    // Stored as an integer and expected on the page as QString::number of it, e.g. 7 shows as "7".
    int shipments;
    QString lastDate;   // ISO, or empty for none
};

// Inserted in this order by init, so a list index is also the table order the "last match stays"
// rule works on: mobile "1390" matches customer 0 (13901234567) and customer 1 (13800001390), and
// the page keeps customer 1. Customer 2 has no date and empty 小灵通号 and 货物特点, so its page shows
// empty edits there.
const QList<Customer> kCustomers = {
    {QStringLiteral("上海泰美伦国际货运代理有限公司"), QStringLiteral("Lily"), QStringLiteral("上海浦东"),
     QStringLiteral("0215551390"), QStringLiteral("13901234567"), QStringLiteral("0211"), QStringLiteral("电器"),
     QStringLiteral("北京"), QStringLiteral("易碎"), 7, QStringLiteral("2026-03-05 00:00:00")},
    {QStringLiteral("ABC物流"), QStringLiteral("LI"), QStringLiteral("广州天河"), QStringLiteral("0207777"),
     QStringLiteral("13800001390"), QString(), QStringLiteral("服装"), QStringLiteral("成都"),
     QStringLiteral("轻泡"), 2, QStringLiteral("2026-02-01 00:00:00")},
    {QStringLiteral("北京货运"), QStringLiteral("王五"), QStringLiteral("北京朝阳"), QStringLiteral("0108888"),
     QStringLiteral("13912345678"), QString(), QStringLiteral("食品"), QStringLiteral("西安"), QString(), 0,
     QString()},
};

// The eleven values are bound to the placeholders by position, so the brace list must keep the
// column order of the statement. An empty lastDate binds a null QVariant, leaving the date column
// null rather than an empty text.
bool insertCustomer(const Customer &c)
{
    return appshelltest::execute(
        QStringLiteral("ywzhxx.mdb"),
        QStringLiteral("insert into 客户信息 (单位名称, 联系人, 地址, 座机号, 手机号, 小灵通号, 主要货物种类, "
                       "发货目的地, 货物特点, 累计发货次数, 最后发货日期) values (?,?,?,?,?,?,?,?,?,?,?)"),
        {c.company, c.contact, c.address, c.landline, c.mobile, c.phs, c.goods, c.destination, c.feature,
         c.shipments, c.lastDate.isEmpty() ? QVariant() : QVariant(c.lastDate)});
}

// Builds the eleven texts the page should show for a customer, in kEdits order. The date is
// reformatted without zero padding: "2026-03-05 00:00:00" becomes "2026年3月5日", and a customer
// without a date expects an empty edit.
QStringList shownTexts(const Customer &c)
{
    QString date;
    if (!c.lastDate.isEmpty()) {
        // left(10) keeps only "yyyy-MM-dd", so the time part is dropped and the page is expected
        // to show the date alone.
        const QDate d = QDate::fromString(c.lastDate.left(10), Qt::ISODate);
        date = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    }
    return {c.company, c.contact, c.address, c.landline, c.mobile, c.phs, c.goods, c.destination, c.feature,
            QString::number(c.shipments), date};
}

// Returns one JSON object per sheet with "name" and "rows"; each row holds cells as [xlrd cell
// type, value]. Below, type 2 is checked for number cells and type 1 for text cells. An empty
// array together with *error signals a read failure.
QJsonArray readWorkbook(const QString &path, QString *error)
{
    return testsupport::readWorkbookCells(path, error);
}

} // namespace

// Each test slot runs between init, which builds a fresh program folder, seeds kCustomers and
// opens the customer query, and cleanup, which removes all of it again, so no test sees rows or
// dialogs left by another.
class TestCustomerQuery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyKeyword_data();
    void emptyKeyword();
    void search_data();
    void search();
    void fullWidthDigitsAreTheSameDigits_data();
    void fullWidthDigitsAreTheSameDigits();
    void noMatchClearsThePage_data();
    void noMatchClearsThePage();
    void companySearchShowsTheFullName();
    void exportWritesEveryCustomer();
    void exportElsewhereNamesItsFolder();
    void exportCancelled();
    void exportOfAnEmptyTable();

private:
    // Reads every page edit in kEdits order, so a single QCOMPARE against shownTexts or an
    // all-empty list checks the whole page.
    QStringList pageTexts() const;

    // Owns the program folder and its databases; cleanup releases it only after the windows are
    // closed and the program state is freed.
    std::unique_ptr<ProgramFolderFixture> m_fx;
    // QPointer turns null if the window is deleted, so a pointer held across a test never dangles.
    QPointer<MainWindow> m_main;
    QPointer<QueryWindow> m_window;
};

// The rows go in before the window opens, and the window must come back as a QueryWindow showing
// tab 2; if qobject_cast returns null, the QVERIFY on m_window ends the test.
void TestCustomerQuery::init()
{
    m_fx = std::make_unique<ProgramFolderFixture>();
    QVERIFY(m_fx->isValid());
    for (const Customer &c : kCustomers)
        QVERIFY(insertCustomer(c));
    m_main = operationstest::showMainWindow(QStringLiteral("管理员"));
    m_main->OpenCustomerQuery();
    m_window = qobject_cast<QueryWindow *>(m_main->openChildWindow());
    QVERIFY(m_window);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 2);
}

// Windows first, then program state, then the folder: each step tears down what the next one would
// otherwise still be using.
void TestCustomerQuery::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
    m_fx.reset();
}

QStringList TestCustomerQuery::pageTexts() const
{
    QStringList texts;
    for (const QString &e : kEdits)
        texts << text(m_window, kPrefix + e);
    return texts;
}

// Each row names the field whose search button is clicked with its own edit empty, plus the single
// message expected. The company hint comes from CustomerQueryPage::companyKeywordHint, and
// emptyKeyword then checks its shape.
void TestCustomerQuery::emptyKeyword_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("company") << QStringLiteral("单位名称") << operations::CustomerQueryPage::companyKeywordHint();
    QTest::newRow("mobile") << QStringLiteral("手机号") << QStringLiteral("请先输入客户手机号码");
    QTest::newRow("landline") << QStringLiteral("座机号") << QStringLiteral("请先输入客户座机号码");
    QTest::newRow("contact") << QStringLiteral("联系人") << QStringLiteral("请先输入联系人姓名");
}

// Only 地址 is filled, so every tested button meets an empty keyword of its own. Afterwards the 单位名称
// edit is still empty and 地址 still holds "上海", which shows that no customer was loaded and the
// page was not cleared.
void TestCustomerQuery::emptyKeyword()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Something in the other boxes does not count.
    QVERIFY(type(m_window, kPrefix + QStringLiteral("地址"), QStringLiteral("上海")));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_") + button));
    QCOMPARE(m_fx->dialogs().messages(), QStringList{message});
    QCOMPARE(text(m_window, kPrefix + QStringLiteral("单位名称")), QString());
    QCOMPARE(text(m_window, kPrefix + QStringLiteral("地址")), QStringLiteral("上海"));
    // The company hint must begin with a fixed first line ending in a newline; section(u'\n', 1)
    // takes everything after that first newline, and it must not be empty.
    if (button == QStringLiteral("单位名称")) {
        QVERIFY(message.startsWith(QStringLiteral("请先输入单位名称中的关键词,\n")));
        QVERIFY(message.section(u'\n', 1).size() > 0);
    }
}

// shown is the index of the customer expected on the page, or -1 for no match. Worked cases: "LY"
// matches only Lily because letters compare without case; "'" matches no company and must run as a
// plain keyword; "１３９０" finds the same customers as "1390"; " 139123 " still finds customer 2.
void TestCustomerQuery::search_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("shown");   // index into kCustomers

    QTest::newRow("mobile: two match, the later one stays") << QStringLiteral("手机号") << QStringLiteral("1390") << 1;
    QTest::newRow("mobile: one match") << QStringLiteral("手机号") << QStringLiteral("139123") << 2;
    QTest::newRow("contact li: LI after Lily") << QStringLiteral("联系人") << QStringLiteral("li") << 1;
    QTest::newRow("contact LY finds Lily") << QStringLiteral("联系人") << QStringLiteral("LY") << 0;
    QTest::newRow("contact chinese") << QStringLiteral("联系人") << QStringLiteral("王") << 2;
    QTest::newRow("landline part") << QStringLiteral("座机号") << QStringLiteral("555") << 0;
    QTest::newRow("company without case") << QStringLiteral("单位名称") << QStringLiteral("abc") << 1;
    QTest::newRow("company short part") << QStringLiteral("单位名称") << QStringLiteral("泰美伦") << 0;
    QTest::newRow("company quote is plain text") << QStringLiteral("单位名称") << QStringLiteral("'") << -1;
    QTest::newRow("mobile typed in full-width digits") << QStringLiteral("手机号") << QStringLiteral("１３９０") << 1;
    QTest::newRow("mobile with blanks around") << QStringLiteral("手机号") << QStringLiteral(" 139123 ") << 2;
}

// The fourth customer's mobile is stored in full-width digits. "１３９０" matches ABC物流 (13800001390)
// and customer 0, but not the full-width 13955550000, so the later match in table order, ABC物流, is
// the one shown.
void TestCustomerQuery::fullWidthDigitsAreTheSameDigits_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("company");   // the company shown
    QTest::newRow("ASCII finds a phone stored in full-width") << QStringLiteral("13955") << QStringLiteral("全角电话公司");
    QTest::newRow("full-width finds it too") << QStringLiteral("１３９５５") << QStringLiteral("全角电话公司");
    QTest::newRow("mixed widths") << QStringLiteral("1３95５") << QStringLiteral("全角电话公司");
    QTest::newRow("full-width finds one stored in ASCII") << QStringLiteral("１３９０") << QStringLiteral("ABC物流");
}

// A phone stored in full-width digits and one stored in ASCII digits are
// found alike, whichever digits the keyword is typed in.
void TestCustomerQuery::fullWidthDigitsAreTheSameDigits()
{
    QFETCH(QString, keyword);
    QFETCH(QString, company);
    // Inserted after the window opened, so each row passes only if the search reads the table at
    // click time.
    QVERIFY(insertCustomer({QStringLiteral("全角电话公司"), QStringLiteral("赵六"), QStringLiteral("杭州"), QString(),
                            QStringLiteral("１３９５５５５００００"), QString(), QString(), QString(), QString(), 1,
                            QString()}));
    QVERIFY(type(m_window, kPrefix + QStringLiteral("手机号"), keyword));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_手机号")));
    QCOMPARE(m_fx->dialogs().count(), 0);
    QCOMPARE(text(m_window, kPrefix + QStringLiteral("单位名称")), company);
}

// For a match, the whole page must equal the customer's texts. For -1, every edit must be empty
// except the searched one, which keeps the typed keyword. No dialog may appear in either case.
void TestCustomerQuery::search()
{
    QFETCH(QString, button);
    QFETCH(QString, keyword);
    QFETCH(int, shown);

    QVERIFY(type(m_window, kPrefix + button, keyword));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_") + button));
    QCOMPARE(m_fx->dialogs().count(), 0);
    if (shown < 0) {
        QStringList expected(kEdits.size(), QString());
        expected[kEdits.indexOf(button)] = keyword;
        QCOMPARE(pageTexts(), expected);
    } else {
        QCOMPARE(pageTexts(), shownTexts(kCustomers.at(shown)));
    }
}

// Each keyword matches no customer in its field.
void TestCustomerQuery::noMatchClearsThePage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("company") << QStringLiteral("单位名称") << QStringLiteral("不存在的公司");
    QTest::newRow("mobile") << QStringLiteral("手机号") << QStringLiteral("999999");
    QTest::newRow("landline") << QStringLiteral("座机号") << QStringLiteral("888888");
    QTest::newRow("contact") << QStringLiteral("联系人") << QStringLiteral("没有的人");
}

// "北京" matches only 北京货运, so the page first holds customer 2. The unmatched search that follows
// must then empty every edit filled by that customer and keep only the new keyword.
void TestCustomerQuery::noMatchClearsThePage()
{
    QFETCH(QString, button);
    QFETCH(QString, keyword);
    QVERIFY(type(m_window, kPrefix + QStringLiteral("单位名称"), QStringLiteral("北京")));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_单位名称")));
    QCOMPARE(pageTexts(), shownTexts(kCustomers.at(2)));

    // Only the new keyword stays: nothing of the customer shown before.
    QVERIFY(type(m_window, kPrefix + button, keyword));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_") + button));
    QStringList expected(kEdits.size(), QString());
    expected[kEdits.indexOf(button)] = keyword;
    QCOMPARE(pageTexts(), expected);
    QCOMPARE(m_fx->dialogs().count(), 0);
}

// A partial company keyword leaves the full stored name in the box. The update then changes that
// row's contact, and the second click, with nothing typed, must show "赵六". That proves the click
// searched again with the full name and read the table anew.
void TestCustomerQuery::companySearchShowsTheFullName()
{
    QVERIFY(type(m_window, kPrefix + QStringLiteral("单位名称"), QStringLiteral("泰美伦")));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_单位名称")));
    QCOMPARE(text(m_window, kPrefix + QStringLiteral("单位名称")), kCustomers.at(0).company);

    // A second click searches for the full name now in the box.
    QVERIFY(appshelltest::execute(QStringLiteral("ywzhxx.mdb"),
                                  QStringLiteral("update 客户信息 set 联系人 = ? where 单位名称 = ?"),
                                  {QStringLiteral("赵六"), kCustomers.at(0).company}));
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_单位名称")));
    QCOMPARE(text(m_window, kPrefix + QStringLiteral("联系人")), QStringLiteral("赵六"));
}

// fileNext queues the path the save dialog will return. Exactly two dialogs are expected: the save
// dialog first, then the success message naming the folder and the file separately. The workbook
// has one sheet "客户信息" with a heading row plus one row per customer in table order, so 4 rows in
// all.
void TestCustomerQuery::exportWritesEveryCustomer()
{
    const QString path = m_fx->path(QStringLiteral("导出电子表格/客户查询/客户.xls"));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_导出")));

    QCOMPARE(m_fx->dialogs().count(), 2);
    const ShownDialog &dialog = m_fx->dialogs().shown().at(0);
    QCOMPARE(dialog.kind, DialogKind::SaveFile);
    QCOMPARE(dialog.file.title, QStringLiteral("保存Excel文件"));
    QVERIFY(dialog.file.initialFolder.endsWith(QStringLiteral("导出电子表格/客户查询")));
    QCOMPARE(m_fx->dialogs().lastText(),
             QStringLiteral("导出文件成功!\n该文件保存在") + m_fx->path(QStringLiteral("导出电子表格/客户查询"))
                 + QStringLiteral("下文件名为客户.xls"));

    QString error;
    const QJsonArray book = readWorkbook(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QCOMPARE(book.size(), 1);
    const QJsonObject sheet = book.at(0).toObject();
    QCOMPARE(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("客户信息"));
    const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 4);
    // Headings follow the table's column names, so the goods heading is 主要货物种类, not the page's
    // 货物种类.
    const QStringList headings = {
        QStringLiteral("单位名称"), QStringLiteral("联系人"),       QStringLiteral("地址"),
        QStringLiteral("座机号"),   QStringLiteral("手机号"),       QStringLiteral("小灵通号"),
        QStringLiteral("主要货物种类"), QStringLiteral("发货目的地"), QStringLiteral("货物特点"),
        QStringLiteral("累计发货次数"), QStringLiteral("最后发货日期"),
    };
    const QJsonArray head = rows.at(0).toArray();
    QCOMPARE(head.size(), 11);
    for (int c = 0; c < 11; ++c)
        QCOMPARE(head.at(c).toArray().at(1).toString(), headings.at(c));
    // Row r + 1 holds kCustomers[r]: column 0 is the company and column 4 the mobile, both as
    // text.
    for (int r = 0; r < kCustomers.size(); ++r) {
        const Customer &customer = kCustomers.at(r);
        const QJsonArray cells = rows.at(r + 1).toArray();
        QCOMPARE(cells.at(0).toArray().at(1).toString(), customer.company);
        QCOMPARE(cells.at(4).toArray().at(1).toString(), customer.mobile);
        // The shipment count is written as a number, whatever its integer type.
        QCOMPARE(cells.at(9).toArray().at(0).toInt(), 2);
        QCOMPARE(cells.at(9).toArray().at(1).toDouble(), double(customer.shipments));
        // The date cell is text that only has to start with the page's form, e.g. "2026年3月5日";
        // customer 2 has no date, so its cell is not checked.
        if (!customer.lastDate.isEmpty()) {
            QCOMPARE(cells.at(10).toArray().at(0).toInt(), 1);
            QVERIFY(cells.at(10).toArray().at(1).toString().startsWith(shownTexts(customer).at(10)));
        }
    }
}

// Saved outside the program's folder, with no usable temporary folder: the
// export needs only the target's folder, and its message names that folder.
void TestCustomerQuery::exportElsewhereNamesItsFolder()
{
    // QTemporaryDir removes its folder when the test returns. The temporary folder is pointed at a
    // path inside the target file's own name, which cannot exist as a folder.
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("客户.xls"));
    const TemporaryFolderSwitch noTemporaryFolder(elsewhere.filePath(QStringLiteral("客户.xls/tmp")));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_导出")));
    QCOMPARE(m_fx->dialogs().lastText(),
             QStringLiteral("导出文件成功!\n该文件保存在") + elsewhere.path() + QStringLiteral("下文件名为客户.xls"));
    // QDir::Hidden is included so that even a hidden leftover beside the export fails the
    // comparison; the folder must hold the workbook alone.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("客户.xls")});
}

// An empty path from the save dialog counts as a cancel and gives exactly this one message.
void TestCustomerQuery::exportCancelled()
{
    m_fx->dialogs().fileNext(QString());
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_导出")));
    QCOMPARE(m_fx->dialogs().messages(), QStringList{QStringLiteral("由于用户取消,本次导出没有成功!")});
}

// With the table emptied, export must refuse with the message below, and the path queued for the
// save dialog must never become a file.
void TestCustomerQuery::exportOfAnEmptyTable()
{
    QVERIFY(appshelltest::execute(QStringLiteral("ywzhxx.mdb"), QStringLiteral("delete from 客户信息")));
    const QString path = m_fx->path(QStringLiteral("导出电子表格/客户查询/空.xls"));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("按钮_客户信息查询_导出")));
    QCOMPARE(m_fx->dialogs().messages(),
             QStringList{QStringLiteral("客户信息库中现在还没有客户记录!导出取消.\n"
                                        "请先在受理菜单中选择客户信息项进行客户信息录入.")});
    QVERIFY(!QFile::exists(path));
}

// Builds the test executable's main, which runs each private slot in turn, each one wrapped by
// init and cleanup.
QTEST_MAIN(TestCustomerQuery)
#include "tst_customerquery.moc"
