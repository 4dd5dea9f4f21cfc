// Customer records: the window's created handler (choice lists, defaults),
// saving a customer, the two searches, and the pages fitting their windows.
#include "operationstest.h"
#include "customerrecordstest.h"
#include "appshell/mainwindow.h"
#include "platform/convert.h"
#include "platform/inifile.h"

#include <QComboBox>
#include <QtTest>

using namespace testsupport;
using namespace customerrecordstest;

namespace {

const QString kFile = QStringLiteral("ywzhxx.mdb");
const QString kTable = QStringLiteral("客户信息");

// Collects the combo's item texts in index order, so QCOMPARE checks both the items and their
// order against an expected list; an empty combo gives an empty list.
QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// Seeds one customer straight into the table, without the window. The address is the company name
// plus a fixed suffix, so a search can check that the address shown belongs to the row it found.
// The other columns are the same for every seeded row. The phone defaults to an empty QString, as
// contactSearch uses it.
bool addCustomer(const QString &company, const QString &contact, const QString &phone = QString())
{
    return insert(kFile, kTable,
                  {{QStringLiteral("单位名称"), company},
                   {QStringLiteral("联系人"), contact},
                   {QStringLiteral("地址"), company + QStringLiteral("路1号")},
                   {QStringLiteral("座机号"), phone},
                   {QStringLiteral("手机号"), QStringLiteral("13900000000")},
                   {QStringLiteral("小灵通号"), QStringLiteral("5550000")},
                   {QStringLiteral("主要货物种类"), QStringLiteral("服装")},
                   {QStringLiteral("发货目的地"), QStringLiteral("广州")},
                   {QStringLiteral("货物特点"), QStringLiteral("轻泡")},
                   {QStringLiteral("累计发货次数"), 12},
                   {QStringLiteral("最后发货日期"), QStringLiteral("2026-02-01 00:00:00")}});
}

// The ten customer edit boxes that a fresh or emptied page leaves blank. The last-shipment date
// box is left out on purpose, because it is reset to today and is checked on its own.
const char *const kEdits[] = {"编辑框_客户信息_单位名称", "编辑框_客户信息_联系人", "编辑框_客户信息_单位地址",
                              "编辑框_客户信息_座机号",   "编辑框_客户信息_手机号", "编辑框_客户信息_小灵通号",
                              "编辑框_客户信息_货物种类", "编辑框_客户信息_发货目的地", "编辑框_客户信息_货物特点",
                              "编辑框_客户信息_累计发货次数"};

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies rows that the slot of
// the same name reads with QFETCH, once per row.
class TestCustomerRecords : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void choiceLists_data();
    void choiceLists();
    void customerPageOpensWithToday();
    void saveCustomer_data();
    void saveCustomer();
    void failedSaveKeepsThePage();
    void unreadableDateIsRefused_data();
    void unreadableDateIsRefused();
    void searchWithoutTextAsksForIt_data();
    void searchWithoutTextAsksForIt();
    void companySearch_data();
    void companySearch();
    void contactSearch_data();
    void contactSearch();
    void failedSearchKeepsNothingOfTheShownCustomer_data();
    void failedSearchKeepsNothingOfTheShownCustomer();
    void missingTableIsReportedAndNothingFilled();
    void pagesFitTheirWindows_data();
    void pagesFitTheirWindows();
};

// Qt Test calls this after every test function and after each data row, so the next run starts
// with no open windows and no program state left from the previous one.
void TestCustomerRecords::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

void TestCustomerRecords::choiceLists_data()
{
    // False removes program.ini from the fixture folder before the window opens.
    QTest::addColumn<bool>("keepIni");
    // Both settings values are lists separated by '&': a value with two '&' yields three combo
    // items.
    QTest::addColumn<QString>("complaintKinds");   // written when not empty
    QTest::addColumn<QString>("agentKinds");
    QTest::addColumn<QStringList>("complaintItems");
    QTest::addColumn<QStringList>("agentItems");
    const QStringList defaultComplaints = {"破损", "晚点", "丢失", "回单", "代收款", "其它"};
    const QStringList defaultAgents = {"航空", "铁路"};
    // With both kinds empty nothing is written, so the first two rows expect the built-in lists,
    // whether program.ini is kept or removed.
    QTest::newRow("delivered program.ini") << true << "" << "" << defaultComplaints << defaultAgents;
    QTest::newRow("no program.ini") << false << "" << "" << defaultComplaints << defaultAgents;
    QTest::newRow("lists of the settings")
        << true << "破损&少件&态度" << "航空&铁路&海运&快递" << QStringList{"破损", "少件", "态度"}
        << QStringList{"航空", "铁路", "海运", "快递"};
    // A value without any '&' gives a one-item list.
    QTest::newRow("one item each") << true << "其它" << "公路" << QStringList{"其它"} << QStringList{"公路"};
}

void TestCustomerRecords::choiceLists()
{
    QFETCH(bool, keepIni);
    QFETCH(QString, complaintKinds);
    QFETCH(QString, agentKinds);
    QFETCH(QStringList, complaintItems);
    QFETCH(QStringList, agentItems);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString ini = fx.path(QStringLiteral("program.ini"));
    // Removing the file checks that the built-in lists are also used when program.ini is missing,
    // not only when its keys are missing.
    if (!keepIni)
        QVERIFY(QFile::remove(ini));
    // The keys are written only when the row supplies text, so an empty string stands for "key
    // absent".
    if (!complaintKinds.isEmpty())
        QVERIFY(platform::writeIni(ini, QStringLiteral("客户投诉项目"), QStringLiteral("投诉类别"), complaintKinds));
    if (!agentKinds.isEmpty())
        QVERIFY(platform::writeIni(ini, QStringLiteral("代理机构项目"), QStringLiteral("机构类型"), agentKinds));

    // The window is opened at page 4, yet the agent combo is checked too. So both lists must
    // already be filled when the window is created, not when their own page is shown.
    auto *w = openCustomerRecords(4);
    TS_FIND(QComboBox, complaint, w, "组合框_客户投诉_投诉类别");
    TS_FIND(QComboBox, agent, w, "组合框_代理机构_机构类型");
    QCOMPARE(items(complaint), complaintItems);
    QCOMPARE(items(agent), agentItems);
    // No item chosen.
    QCOMPARE(complaint->currentIndex(), -1);
    // Index -1 with empty text means the lists are filled without selecting an item, even when
    // only one item exists.
    QCOMPARE(complaint->currentText(), QString());
    QCOMPARE(agent->currentIndex(), -1);
    QCOMPARE(agent->currentText(), QString());
}

void TestCustomerRecords::customerPageOpensWithToday()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(2);
    // The expected date goes through the same platform::dateToText and today() as the page does,
    // so the check does not depend on the display format or the day the test runs.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), platform::dateToText(platform::today()));
    // Every other box starts empty; only the date has a default.
    for (const char *edit : kEdits)
        QCOMPARE(text(w, QString::fromUtf8(edit)), QString());
}

void TestCustomerRecords::saveCustomer_data()
{
    // The count and date as typed. The stored values are what the database holds after the save.
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("date");
    QTest::addColumn<qint64>("storedCount");
    QTest::addColumn<QString>("storedDate");   // empty: NULL
    // The count "7" is stored as 7. A date typed in year-month-day form with Chinese unit
    // characters is stored at midnight.
    QTest::newRow("whole numbers") << "7" << "2026年3月9日" << qint64(7) << "2026-03-09 00:00:00";
    // "3.9" is cut to 3, not rounded to 4. The ISO form of the date is accepted as well.
    QTest::newRow("fraction cut") << "3.9" << "2026-03-09" << qint64(3) << "2026-03-09 00:00:00";
    // A count that is not a number is stored as 0 and is not refused.
    QTest::newRow("not a number") << "abc" << "2026年3月9日" << qint64(0) << "2026-03-09 00:00:00";
    // An empty count is stored as 0, and an empty date is stored as NULL rather than today.
    QTest::newRow("empty") << "" << "" << qint64(0) << "";
}

// Dates the page must refuse: words instead of numbers, a day that does not exist in February, and
// a date without a day.
void TestCustomerRecords::unreadableDateIsRefused_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("month name") << "三月";
    QTest::newRow("no such day") << "2026-02-30";
    QTest::newRow("year and month only") << "2026年3月";
}

void TestCustomerRecords::unreadableDateIsRefused()
{
    QFETCH(QString, date);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(2);
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("顺达贸易")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_最后发货日期"), date));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));
    // The refusal shows exactly one message: a fixed prefix followed by the typed text as it was
    // entered.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("最后发货日期无法识别: ") + date});
    // Nothing is written. The company name and the bad date stay in their boxes, so the user can
    // correct the date and save again.
    QVERIFY(rows(kFile, kTable).isEmpty());
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), QStringLiteral("顺达贸易"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), date);
}

void TestCustomerRecords::saveCustomer()
{
    QFETCH(QString, count);
    QFETCH(QString, date);
    QFETCH(qint64, storedCount);
    QFETCH(QString, storedDate);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(2);
    // Every box is filled with its own distinct text, so a value written to the wrong column would
    // fail its comparison below.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("顺达贸易")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_联系人"), QStringLiteral("周七")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位地址"), QStringLiteral("解放路8号")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_座机号"), QStringLiteral("02712345678")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_手机号"), QStringLiteral("13812345678")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_小灵通号"), QStringLiteral("88886666")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_货物种类"), QStringLiteral("五金")));
    // The '&' in the destination is stored as typed, unlike the '&' in the settings lists, which
    // splits them into items.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_发货目的地"), QStringLiteral("成都&重庆")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_货物特点"), QStringLiteral("重货")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_累计发货次数"), count));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_最后发货日期"), date));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));

    // A successful save shows exactly one success message.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> stored = rows(kFile, kTable);
    // The fixture starts with an empty table, so the save must have added exactly one row.
    QCOMPARE(stored.size(), 1);
    const QVariantMap &r = stored.first();
    QCOMPARE(r.value(QStringLiteral("单位名称")).toString(), QStringLiteral("顺达贸易"));
    QCOMPARE(r.value(QStringLiteral("联系人")).toString(), QStringLiteral("周七"));
    QCOMPARE(r.value(QStringLiteral("地址")).toString(), QStringLiteral("解放路8号"));
    QCOMPARE(r.value(QStringLiteral("座机号")).toString(), QStringLiteral("02712345678"));
    QCOMPARE(r.value(QStringLiteral("手机号")).toString(), QStringLiteral("13812345678"));
    QCOMPARE(r.value(QStringLiteral("小灵通号")).toString(), QStringLiteral("88886666"));
    QCOMPARE(r.value(QStringLiteral("主要货物种类")).toString(), QStringLiteral("五金"));
    QCOMPARE(r.value(QStringLiteral("发货目的地")).toString(), QStringLiteral("成都&重庆"));
    QCOMPARE(r.value(QStringLiteral("货物特点")).toString(), QStringLiteral("重货"));
    // Checks the count after the conversion shown in the data rows, e.g. "3.9" is read back as 3.
    QCOMPARE(r.value(QStringLiteral("累计发货次数")).toLongLong(), storedCount);
    // An empty expected date stands for NULL, which is checked with isNull because its string form
    // would also be empty.
    if (storedDate.isEmpty())
        QVERIFY(r.value(QStringLiteral("最后发货日期")).isNull());
    else
        QCOMPARE(r.value(QStringLiteral("最后发货日期")).toString(), storedDate);

    // Emptied, with today's date for the next customer.
    for (const char *edit : kEdits)
        QCOMPARE(text(w, QString::fromUtf8(edit)), QString());
    // After a successful save the page is emptied, and the date box is reset to today for the next
    // customer.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), platform::dateToText(platform::today()));

    // The empty page is a customer too, with the date that stands.
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));
    // The second save, of the emptied page, appends a row. The helper returns rows in insertion
    // order, so at(1) is that new row: it has an empty name, a count of 0 and today's date at
    // midnight in the stored form.
    const QList<QVariantMap> after = rows(kFile, kTable);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(1).value(QStringLiteral("单位名称")).toString(), QString());
    QCOMPARE(after.at(1).value(QStringLiteral("累计发货次数")).toLongLong(), 0);
    QCOMPARE(after.at(1).value(QStringLiteral("最后发货日期")).toString(),
             iso(QDateTime(platform::today(), QTime(0, 0))));
}

void TestCustomerRecords::failedSaveKeepsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The writes are made to fail before the window opens, so the save below reaches a failing
    // insert.
    QVERIFY(makeWritesFail(kFile, kTable));
    auto *w = openCustomerRecords(2);
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("保不住公司")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_累计发货次数"), QStringLiteral("5")));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));
    // A failed save shows only the failure message. Unlike a successful save, it leaves the typed
    // values in place and writes no row.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), QStringLiteral("保不住公司"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_累计发货次数")), QStringLiteral("5"));
    QVERIFY(rows(kFile, kTable).isEmpty());
}

void TestCustomerRecords::searchWithoutTextAsksForIt_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Each search button, clicked with its box empty, asks for the missing text in a message of
    // its own.
    QTest::newRow("单位名称") << "按钮_客户信息_单位名称" << "请先输入单位名称!";
    QTest::newRow("联系人") << "按钮_客户信息_联系人" << "请先输入联系人姓名!";
}

void TestCustomerRecords::searchWithoutTextAsksForIt()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(2);
    QVERIFY(click(w, button));
    // Exactly one dialog appears and no search is run on empty text.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
}

void TestCustomerRecords::companySearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");   // empty: none
    // The company search matches any part of the name, ignoring letter case. The three seeded rows
    // are checked in table order, so "abc" finds the first row, not the lowercase third one.
    QTest::newRow("letters in other case") << "abc" << "ABC物流";
    // This text matches the first and third seeded rows; the first in table order is shown.
    QTest::newRow("first in table order wins") << "物流" << "ABC物流";
    QTest::newRow("middle of the name") << "达快" << "顺达快运";
    QTest::newRow("whole name") << "顺达快运" << "顺达快运";
    QTest::newRow("no such company") << "无此公司" << "";
    // A single quote in the text finds nothing and shows no error dialog.
    QTest::newRow("quote in the text") << "A'B" << "";
}

void TestCustomerRecords::companySearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addCustomer(QStringLiteral("ABC物流"), QStringLiteral("张三"), QStringLiteral("111")));
    QVERIFY(addCustomer(QStringLiteral("顺达快运"), QStringLiteral("李四"), QStringLiteral("222")));
    QVERIFY(addCustomer(QStringLiteral("abc物流二部"), QStringLiteral("王五"), QStringLiteral("333")));
    auto *w = openCustomerRecords(2);
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), typed));
    // A contact is typed before the search. With a match the search replaces it with the found
    // row's contact; without one it stays.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_联系人"), QStringLiteral("旧联系人")));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_单位名称")));
    // No dialog appears, whether the search finds a row or not.
    QCOMPARE(fx.dialogs().count(), 0);
    if (found.isEmpty()) {
        // Nothing is shown and the page keeps what was typed.
        QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), typed);
        QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_联系人")), QStringLiteral("旧联系人"));
        // With no match the address stays empty and the date keeps its default, so nothing from
        // the table is filled in.
        QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位地址")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), platform::dateToText(platform::today()));
        return;
    }
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), found);
    // Only the first two seeded rows can be found by these data rows. The contact and phone are
    // chosen by which one was found.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_联系人")),
             found == QStringLiteral("ABC物流") ? QStringLiteral("张三") : QStringLiteral("李四"));
    // The address follows addCustomer's rule: the found name plus the fixed suffix.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位地址")), found + QStringLiteral("路1号"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_座机号")),
             found == QStringLiteral("ABC物流") ? QStringLiteral("111") : QStringLiteral("222"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_手机号")), QStringLiteral("13900000000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_小灵通号")), QStringLiteral("5550000"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_货物种类")), QStringLiteral("服装"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_发货目的地")), QStringLiteral("广州"));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_货物特点")), QStringLiteral("轻泡"));
    // The stored integer count is shown as plain digits.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_累计发货次数")), QStringLiteral("12"));
    // A date without time of day, in the form of the reset and the query.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), QStringLiteral("2026年2月1日"));
}

void TestCustomerRecords::contactSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("company");   // empty: none
    // Two seeded customers share this contact. The one earlier in table order is shown.
    QTest::newRow("whole contact") << "张三" << "甲公司";
    // Unlike the company search, the contact search needs the whole name: a part finds nothing.
    QTest::newRow("part of the contact") << "张" << "";
    // Letter case matters here, again unlike the company search.
    QTest::newRow("letter case counts") << "tom" << "";
    QTest::newRow("exact letters") << "Tom" << "乙公司";
    // A name typed with a blank is the same name.
    QTest::newRow("a blank more") << "Tom " << "乙公司";
}

void TestCustomerRecords::contactSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, company);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addCustomer(QStringLiteral("甲公司"), QStringLiteral("张三")));
    QVERIFY(addCustomer(QStringLiteral("乙公司"), QStringLiteral("Tom")));
    QVERIFY(addCustomer(QStringLiteral("丙公司"), QStringLiteral("张三")));
    auto *w = openCustomerRecords(2);
    // Text is typed in the company box so that a failed contact search can be seen to leave it
    // untouched.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("打字的")));
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_联系人"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_联系人")));
    QCOMPARE(fx.dialogs().count(), 0);
    // Finding nothing shows nothing: the page keeps what was typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), company.isEmpty() ? QStringLiteral("打字的") : company);
    // The typed contact stays as typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_联系人")), typed);
    // The goods kind box is filled only when a row was found. Every seeded row holds the same
    // value, so one expected text covers both matches.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_货物种类")), company.isEmpty() ? QString() : QStringLiteral("服装"));
}

void TestCustomerRecords::failedSearchKeepsNothingOfTheShownCustomer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("company") << "按钮_客户信息_单位名称" << "编辑框_客户信息_单位名称" << "不存在的公司";
    QTest::newRow("contact") << "按钮_客户信息_联系人" << "编辑框_客户信息_联系人" << "没有的人";
}

void TestCustomerRecords::failedSearchKeepsNothingOfTheShownCustomer()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // One customer is seeded, so the first search below must find it and fill the page.
    QVERIFY(addCustomer(QStringLiteral("李氏物流"), QStringLiteral("li"), QStringLiteral("111")));
    auto *w = openCustomerRecords(2);
    // The first search, by contact, fills the whole page from the seeded row; the address shows
    // that it did.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_联系人"), QStringLiteral("li")));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_联系人")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位地址")), QStringLiteral("李氏物流路1号"));

    // The seeded date is shown in the display form with the Chinese units and without a time of
    // day.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), QStringLiteral("2026年2月1日"));
    // The user changes one shown box before the next search.
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_货物特点"), QStringLiteral("易碎")));

    // The second search types into the box named by the data row and must find nothing.
    QVERIFY(type(w, box, typed));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().count(), 0);
    // The searched box keeps exactly what was typed.
    QCOMPARE(text(w, box), typed);
    // What was typed stays (the contact typed for the first search, the
    // changed box); nothing the first search showed does.
    const bool byCompany = box.endsWith(QStringLiteral("单位名称"));
    const QString contact = byCompany ? QStringLiteral("li") : typed;
    for (const char *edit : kEdits) {
        const QString name = QString::fromUtf8(edit);
        // The searched box was already checked above.
        if (name == box)
            continue;
        if (name == QStringLiteral("编辑框_客户信息_联系人"))
            QCOMPARE(text(w, name), contact);
        else if (name == QStringLiteral("编辑框_客户信息_货物特点"))
            QCOMPARE(text(w, name), QStringLiteral("易碎"));
        else
            QCOMPARE(text(w, name), QString());
    }
    // A fresh page for a new customer: today's date.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_最后发货日期")), platform::dateToText(platform::today()));

    // Saving now stores the new key alone, nothing of the other customer.
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));
    // Row 0 is the seeded customer and row 1 is the one just saved, so the saved row can be
    // checked alone.
    const QList<QVariantMap> stored = rows(kFile, kTable);
    QCOMPARE(stored.size(), 2);
    const QVariantMap &r = stored.at(1);
    // The company is stored only when it was typed for the second search; after a contact search
    // the company box is empty.
    QCOMPARE(r.value(QStringLiteral("单位名称")).toString(), byCompany ? typed : QString());
    QCOMPARE(r.value(QStringLiteral("联系人")).toString(), contact);
    QCOMPARE(r.value(QStringLiteral("货物特点")).toString(), QStringLiteral("易碎"));
    for (const char *column : {"地址", "座机号", "手机号", "小灵通号", "主要货物种类", "发货目的地"})
        QCOMPARE(r.value(QString::fromUtf8(column)).toString(), QString());
    // The count box was emptied, so the empty-count rule stores 0.
    QCOMPARE(r.value(QStringLiteral("累计发货次数")).toLongLong(), 0);
}

void TestCustomerRecords::missingTableIsReportedAndNothingFilled()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Dropping the table makes every query of the window fail, while the database file itself
    // stays in place.
    QVERIFY(execute(kFile, QStringLiteral("drop table 客户信息")));
    auto *w = openCustomerRecords(2);
    QVERIFY(type(w, QStringLiteral("编辑框_客户信息_单位名称"), QStringLiteral("某公司")));
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_单位名称")));
    // The search shows exactly one dialog. Only its prefix is checked, because the rest of the
    // text comes from the database error.
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(fx.dialogs().lastText().startsWith(QStringLiteral("查询失败!")));
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), QStringLiteral("某公司"));

    // The collected messages are cleared so the count below covers only the save.
    fx.dialogs().clear();
    QVERIFY(click(w, QStringLiteral("按钮_客户信息_保存")));
    const QStringList shown = fx.dialogs().messages();
    // Saving with the table gone shows two messages in this order: the query-failure message
    // first, then the save-failure message.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(0).startsWith(QStringLiteral("查询失败!")));
    QCOMPARE(shown.at(1), QStringLiteral("保存失败!"));
    // The typed company name survives both failures.
    QCOMPARE(text(w, QStringLiteral("编辑框_客户信息_单位名称")), QStringLiteral("某公司"));
    auto *cw = qobject_cast<appshell::CustomerRecordsWindow *>(w);
    // After the failures the window's connection member reports that it is not connected.
    QVERIFY(!cw->数据库连接_受理窗口.isConnected());
}

void TestCustomerRecords::pagesFitTheirWindows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    // Each menu action opens the child window at the given tab index, and the size is the exact
    // pixel size the window must have.
    QTest::newRow("签收录入") << "菜单_受理_签收信息录入" << 1 << QSize(378, 242);
    QTest::newRow("客户信息预设") << "菜单_受理_客户信息预设" << 2 << QSize(382, 278);
    QTest::newRow("外部合作公司") << "菜单_受理_外部合作公司录入" << 3 << QSize(452, 271);
    QTest::newRow("客户投诉记录") << "菜单_受理_客户投诉记录" << 4 << QSize(422, 385);
    QTest::newRow("代理机构") << "菜单_受理_代理机构" << 5 << QSize(421, 292);
}

void TestCustomerRecords::pagesFitTheirWindows()
{
    QFETCH(QString, action);
    QFETCH(int, page);
    QFETCH(QSize, size);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The main window is shown with this user name before any menu item is triggered.
    auto *main = operationstest::showMainWindow(QStringLiteral("管理员"));
    QVERIFY(triggerMenu(main, action));
    // The child window opened by the triggered menu action must be returned here, or the test
    // stops.
    appshell::ChildWindow *child = main->openChildWindow();
    QVERIFY(child);
    // The other pages do not widen the window beyond the size of this opening.
    QCOMPARE(child->size(), size);
    // The tab at the row's index must exist and must not be the placeholder page.
    QWidget *content = child->pageTabs()->widget(page);
    QVERIFY(content);
    QVERIFY(content->objectName() != QStringLiteral("占位页"));
    // The page's minimum size hint is compared with the area of the current tab, so the page
    // cannot be cut off in the window size checked above.
    const QSize needed = content->minimumSizeHint();
    const QSize room = child->pageTabs()->currentWidget()->size();
    // On failure, the message gives the needed size and the size available.
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height())));
}

QTEST_MAIN(TestCustomerRecords)
#include "tst_customerrecords.moc"
