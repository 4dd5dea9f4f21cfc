// Sign-off and payment entry: finding a recent order's sign-off, saving it
// into the order's row, the 15-day window and the form after a save.
#include "customerrecordstest.h"
#include "appshell/programstate.h"
#include "platform/convert.h"

#include <QLineEdit>
#include <QPointer>

#include <QtTest>

using namespace testsupport;
using namespace customerrecordstest;

namespace {

// Database file that every helper below reads and writes; each order row the tests seed or check
// lives in it.
const QString kMain = QStringLiteral("main.mdb");
// Table holding one row per order; the sign-off and payment columns checked by the tests are
// columns of that same row, not rows of a separate table.
const QString kOrders = QStringLiteral("业务单");

// Copies the extra columns from more, then sets the number and issue time, so keys for those two
// in more are overwritten. Returns false when the insert fails, and each caller wraps it in
// QVERIFY.
bool addOrder(const QString &number, const QDateTime &issued, const QVariantMap &more = {})
{
    QVariantMap values = more;
    values.insert(QStringLiteral("业务单号"), number);
    values.insert(QStringLiteral("开票时间"), iso(issued));
    return insert(kMain, kOrders, values);
}

// Reads the whole table and returns the first row whose number equals the given text exactly, case
// included. With no match it returns an empty map, whose value() is null and converts to 0 or an
// empty string, so a null check alone cannot tell a missing order from an empty column.
QVariantMap order(const QString &number)
{
    for (const QVariantMap &row : rows(kMain, kOrders)) {
        if (row.value(QStringLiteral("业务单号")).toString() == number)
            return row;
    }
    return {};
}

// Expected whenever a looked-up or saved number matches no order issued inside the window;
// compared literally against the recorded dialog text.
const QString kNotRecent = QStringLiteral("最近15天内开出的业务单中没有这个业务单号!");
// Expected when a save finds no box changed since the page was last filled by a lookup or reset by
// a save.
const QString kNothingTyped = QStringLiteral("签收信息没有输入或修改,未保存!");

// Builds today's year and month with no zero padding, so month 3 gives "3月" after the year. Both
// date boxes hold this text after a successful save, and twoSavesInARow types it to show that a
// typed month is refused.
QString monthText()
{
    const QDate d = platform::today();
    return QStringLiteral("%1年%2月").arg(d.year()).arg(d.month());
}

} // namespace

// Each test builds its own program folder fixture, seeds orders, opens the customer records window
// through openCustomerRecords and drives its boxes and buttons by object name. It then checks both
// the recorded dialog messages and the stored order rows. Each slot ending in _data supplies the
// rows for the slot of the same name.
class TestSignOff : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingFillsEntryPersonAndTime();
    void findShowsStoredSignOff();
    void findWithoutNumberAsksForIt();
    void findOrderWithoutSignOffShowsEmptyValues();
    void recentOrderWindow_data();
    void recentOrderWindow();
    void saveWritesTheOrderRowAndResetsForm();
    void saveTwiceKeepsTheSecondEntry();
    void entryPersonAndTimeAreNotTyped();
    void unreadableEntryIsRefused_data();
    void unreadableEntryIsRefused();
    void amounts_data();
    void amounts();
    void findingNothingClearsTheShownOrder_data();
    void findingNothingClearsTheShownOrder();
    void failedSaveKeepsThePage();
    void anotherNumberForgetsTheShownOrder_data();
    void anotherNumberForgetsTheShownOrder();
    void amountBeyondItsColumnIsRefused_data();
    void amountBeyondItsColumnIsRefused();
    void twoSavesInARow_data();
    void twoSavesInARow();
    void nothingTypedStoresNothing_data();
    void nothingTypedStoresNothing();
    void datesAsPeopleWriteThem_data();
    void datesAsPeopleWriteThem();
};

// Runs after every test function and every data row, so the next one starts with no open window
// and with the program state freed; the operator name set in saveTwiceKeepsTheSecondEntry does not
// carry over.
void TestSignOff::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

// Opening fills the entry person with the name passed in and the entry time with the current
// moment, read back through the platform text parser; no dialog may appear.
void TestSignOff::openingFillsEntryPersonAndTime()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Read before opening so the shown time can be bracketed between this and a second reading
    // afterwards.
    const QDateTime before = platform::now();
    auto *w = openCustomerRecords(1, QStringLiteral("赵六"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("赵六"));
    const QDateTime shown = platform::textToDateTime(text(w, QStringLiteral("编辑框_签收录入_录入时间")));
    QVERIFY(shown.isValid());
    QVERIFY(shown >= before && shown <= platform::now());
    QCOMPARE(fx.dialogs().count(), 0);
}

// A lookup copies every stored sign-off column into its box; the entry person box is the one
// exception.
void TestSignOff::findShowsStoredSignOff()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QDateTime issued = platform::now().addDays(-2);
    QVERIFY(addOrder(QStringLiteral("YW0000007"), issued,
                     {{QStringLiteral("签收人"), QStringLiteral("收货甲")},
                      {QStringLiteral("签收时间"), QStringLiteral("2026-03-04 10:00:00")},
                      {QStringLiteral("结款否"), QStringLiteral("是")},
                      {QStringLiteral("结款金额"), 880},
                      {QStringLiteral("结款时间"), QStringLiteral("2026-03-05 00:00:00")},
                      {QStringLiteral("签收录入人"), QStringLiteral("别人")},
                      {QStringLiteral("签收录入时间"), QStringLiteral("2026-03-04 11:12:13")}}));
    // No operator name is passed, so the entry person box shows the default name
    // openCustomerRecords uses, not the one stored in the row.
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000007")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));

    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("收货甲"));
    // Stored yyyy-MM-dd hh:mm:ss text is shown with unit characters and no zero padding, so
    // 10:00:00 appears as 10时0分0秒.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), QStringLiteral("2026年3月4日10时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款否")), QStringLiteral("是"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("880"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), QStringLiteral("2026年3月5日0时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入时间")), QStringLiteral("2026年3月4日11时12分13秒"));
    // Whoever enters now stays the entry person.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("王五"));
    QCOMPARE(fx.dialogs().count(), 0);
}

// Clicking find with the number box empty gives exactly one prompt and nothing else.
void TestSignOff::findWithoutNumberAsksForIt()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(1);
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入业务单号!")});
}

// A lookup of an order whose sign-off columns are all null replaces what the boxes held instead of
// leaving it.
void TestSignOff::findOrderWithoutSignOffShowsEmptyValues()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000001"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    // Typed before the lookup to show that the lookup overwrites it with an empty value.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("旧的")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000001")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), QString());
    // Unlike opening, an order with no stored entry time shows an empty entry time box rather than
    // the current moment.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入时间")), QString());
    // A null amount is shown as 0, while null text and time columns are shown empty.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("0"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), QString());
}

// Rows place the issue time relative to midnight 15 days ago and vary the typed number. Offset 0
// is that exact midnight and is outside; offset 1 is inside, so the window is strictly after the
// bound; 15 * 86400 seconds lands on the start of today. Matching ignores case but needs the whole
// number.
void TestSignOff::recentOrderWindow_data()
{
    QTest::addColumn<int>("secondsAfterBound");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("seen");
    QTest::newRow("exactly at the start of the day 15 days ago") << 0 << "YW0000002" << false;
    QTest::newRow("one second later") << 1 << "YW0000002" << true;
    QTest::newRow("a day earlier") << -86400 << "YW0000002" << false;
    QTest::newRow("issued today") << 15 * 86400 << "YW0000002" << true;
    QTest::newRow("number typed in lower case") << 1 << "yw0000002" << true;
    QTest::newRow("number in mixed case") << 1 << "Yw0000002" << true;
    // A prefix of the stored number does not match, so neither a prefix nor a substring search is
    // used.
    QTest::newRow("part of the number") << 1 << "YW000000" << false;
    QTest::newRow("no such order") << 1 << "YW0000099" << false;
}

// Runs a lookup and then a save on the same order, so each row covers the window rule on both
// paths.
void TestSignOff::recentOrderWindow()
{
    QFETCH(int, secondsAfterBound);
    QFETCH(QString, typed);
    QFETCH(bool, seen);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Midnight of the day 15 days before today, the point every row's offset is measured from.
    const QDateTime bound(platform::today().addDays(-15), QTime(0, 0, 0));
    QVERIFY(addOrder(QStringLiteral("YW0000002"), bound.addSecs(secondsAfterBound),
                     {{QStringLiteral("签收人"), QStringLiteral("原签收人")}}));
    auto *w = openCustomerRecords(1);

    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), seen ? QStringLiteral("原签收人") : QString());

    // A new signer for the save: inside the window it replaces the stored one, outside it the row
    // keeps the original signer.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("新签收人")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(order(QStringLiteral("YW0000002")).value(QStringLiteral("签收人")).toString(),
             seen ? QStringLiteral("新签收人") : QStringLiteral("原签收人"));
    // An order outside the window is named as such, on finding and on
    // saving; nothing is stored and the page keeps what was typed.
    const QStringList expected = seen ? QStringList{QStringLiteral("保存成功!")} : QStringList{kNotRecent, kNotRecent};
    QCOMPARE(fx.dialogs().messages(), expected);
    if (!seen)
        QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("新签收人"));
}

// One save writes the typed values into the matching row, fills entry person and time from the
// operator and the clock, and then resets the page.
void TestSignOff::saveWritesTheOrderRowAndResetsForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A second order with the same issue time shows that the update reaches only the row with the
    // typed number.
    QVERIFY(addOrder(QStringLiteral("YW0000003"), platform::now().addDays(-3)));
    QVERIFY(addOrder(QStringLiteral("YW0000004"), platform::now().addDays(-3)));
    auto *w = openCustomerRecords(1, QStringLiteral("录入员"));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000003")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("李收货")));
    // A date typed without a time is stored at midnight, as the 签收时间 check below expects.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年3月31日")));
    // Only the first character is kept, as the 结款否 check below expects.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("是否")));   // two bytes: one character
    // The fraction is cut, not rounded, so 1234.9 is stored as 1234.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("1234.9")));
    // 结款时间 left empty: not paid yet.
    const QDateTime before = platform::now().addSecs(-1);
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QVariantMap row = order(QStringLiteral("YW0000003"));
    QCOMPARE(row.value(QStringLiteral("签收录入人")).toString(), QStringLiteral("录入员"));
    const QDateTime entered = platform::fromStoredDateTime(row.value(QStringLiteral("签收录入时间")).toString());
    QVERIFY(entered >= before && entered <= platform::now());
    QCOMPARE(row.value(QStringLiteral("签收人")).toString(), QStringLiteral("李收货"));
    QCOMPARE(row.value(QStringLiteral("签收时间")).toString(), QStringLiteral("2026-03-31 00:00:00"));
    QCOMPARE(row.value(QStringLiteral("结款否")).toString(), QStringLiteral("是"));
    QCOMPARE(row.value(QStringLiteral("结款金额")).toLongLong(), 1234);
    // An empty payment date box is stored as null, not as an empty string or as midnight.
    QVERIFY(row.value(QStringLiteral("结款时间")).isNull());
    // The other order is untouched.
    QVERIFY(order(QStringLiteral("YW0000004")).value(QStringLiteral("签收人")).isNull());

    // The form is ready for the next entry; the order number stays.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_业务单号")), QStringLiteral("YW0000003"));
    // After the reset the entry person is refilled with the operator name.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("录入员"));
    QVERIFY(platform::textToDateTime(text(w, QStringLiteral("编辑框_签收录入_录入时间"))).isValid());
    // Both date boxes are refilled with the month text rather than emptied; twoSavesInARow shows
    // that this text, left untouched, is saved as no date.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), monthText());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), monthText());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款否")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QString());
}

// Saving the same order twice overwrites the sign-off with the second entry, entry person and
// entry time included.
void TestSignOff::saveTwiceKeepsTheSecondEntry()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000005"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1, QStringLiteral("第一人"));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000005")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("甲")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年1月2日")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    // Read back so the second save can be shown to store a strictly later time.
    const QDateTime first = platform::fromStoredDateTime(
        order(QStringLiteral("YW0000005")).value(QStringLiteral("签收录入时间")).toString());
    QVERIFY(first.isValid());

    // A later entry by someone else: find, complete, save.
    appshell::state().OperatorSession.姓名 = QStringLiteral("第二人");
    // Stored entry times have one-second resolution, so waiting just over a second is what lets
    // the strict > comparison below hold.
    QTest::qWait(1100);   // a later second
    // Looks up again with the number still in its box from the first save; the boxes show the
    // first entry, and the entry time box the first save's stored time.
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("甲"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入时间")), platform::dateTimeToText(first));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("是")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("50")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年1月2日")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款时间"), QString()));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));

    // The message list accumulates across both saves, so two successes are expected.
    QCOMPARE(fx.dialogs().messages(), QStringList({QStringLiteral("保存成功!"), QStringLiteral("保存成功!")}));
    const QVariantMap row = order(QStringLiteral("YW0000005"));
    QCOMPARE(row.value(QStringLiteral("签收录入人")).toString(), QStringLiteral("第二人"));
    QVERIFY(platform::fromStoredDateTime(row.value(QStringLiteral("签收录入时间")).toString()) > first);
    QCOMPARE(row.value(QStringLiteral("签收人")).toString(), QStringLiteral("甲"));
    QCOMPARE(row.value(QStringLiteral("签收时间")).toString(), QStringLiteral("2026-01-02 00:00:00"));
    QCOMPARE(row.value(QStringLiteral("结款否")).toString(), QStringLiteral("是"));
    QCOMPARE(row.value(QStringLiteral("结款金额")).toLongLong(), 50);
}

void TestSignOff::entryPersonAndTimeAreNotTyped()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000008"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1, QStringLiteral("录入员"));
    // The two boxes cannot be typed into ...
    QVERIFY(!type(w, QStringLiteral("编辑框_签收录入_录入人"), QStringLiteral("别人")));
    QVERIFY(!type(w, QStringLiteral("编辑框_签收录入_录入时间"), QStringLiteral("2020年1月1日")));
    // ... and whatever they show, the operator and the moment of the save
    // are stored.
    find<QLineEdit>(w, QStringLiteral("编辑框_签收录入_录入人"))->setText(QStringLiteral("别人"));
    find<QLineEdit>(w, QStringLiteral("编辑框_签收录入_录入时间"))->clear();
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000008")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("丁")));
    const QDateTime before = platform::now().addSecs(-1);
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QVariantMap row = order(QStringLiteral("YW0000008"));
    // The stored entry person is the name given at opening, not the text the box was made to show.
    QCOMPARE(row.value(QStringLiteral("签收录入人")).toString(), QStringLiteral("录入员"));
    const QDateTime entered = platform::fromStoredDateTime(row.value(QStringLiteral("签收录入时间")).toString());
    QVERIFY(entered.isValid());
    QVERIFY(entered >= before && entered <= platform::now());
}

// Each row types an unreadable value into one box; the expected message is the column name, a
// fixed text and the typed value, built in the test from boxName and typed.
void TestSignOff::unreadableEntryIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("boxName");
    // A day that does not exist is refused, not rolled over into the next month.
    QTest::newRow("sign-off date: no such day") << "编辑框_签收录入_签收时间" << "2026-02-30" << "签收时间";
    // A year and month alone, when typed, is not read as a date.
    QTest::newRow("sign-off date: year and month only") << "编辑框_签收录入_签收时间" << "2026年4月" << "签收时间";
    QTest::newRow("sign-off date: words") << "编辑框_签收录入_签收时间" << "下周二" << "签收时间";
    QTest::newRow("amount: letters") << "编辑框_签收录入_结款金额" << "abc" << "结款金额";
    QTest::newRow("amount: in words") << "编辑框_签收录入_结款金额" << "一千" << "结款金额";
    // 0x is refused as unreadable rather than read as zero followed by junk.
    QTest::newRow("amount: zero then letters") << "编辑框_签收录入_结款金额" << "0x" << "结款金额";
    QTest::newRow("payment date: no such day") << "编辑框_签收录入_结款时间" << "2026年2月30日" << "结款时间";
}

void TestSignOff::unreadableEntryIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, boxName);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000009"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    // Waits for activation because the focus check at the end can only hold while the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000009")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("戊")));
    QVERIFY(type(w, box, typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{boxName + QStringLiteral("无法识别: ") + typed});
    // Nothing stored, the page as typed, the box to mend in focus.
    const QVariantMap row = order(QStringLiteral("YW0000009"));
    // Both the signer and the entry time stay null, so the refusal comes before any column is
    // written.
    QVERIFY(row.value(QStringLiteral("签收人")).isNull());
    QVERIFY(row.value(QStringLiteral("签收录入时间")).isNull());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("戊"));
    QCOMPARE(text(w, box), typed);
    // Retries while events are processed, since focus may reach the refused box only after the
    // message is dealt with.
    QTRY_VERIFY(find<QWidget>(w, box)->hasFocus());
}

// Rows pair a typed amount with the whole number expected in the column and the single expected
// message.
void TestSignOff::amounts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("message");
    const QString saved = QStringLiteral("保存成功!");
    // An empty box is stored as 0, the same value a lookup shows for a null amount.
    QTest::newRow("empty") << "" << qint64(0) << saved;
    QTest::newRow("zero") << "0" << qint64(0) << saved;
    QTest::newRow("zero with decimals") << "0.00" << qint64(0) << saved;
    // 0.5 is cut to 0 and accepted.
    QTest::newRow("below one") << "0.5" << qint64(0) << saved;
    QTest::newRow("fraction cut") << "1234.9" << qint64(1234) << saved;
    // Surrounding blanks are trimmed before the number is read.
    QTest::newRow("blanks around") << " 50 " << qint64(50) << saved;
    // An amount paid is never below zero: refused, nothing stored.
    QTest::newRow("negative refused") << "-7.8" << qint64(0) << "结款金额超出范围: -7.8";
    // Refused although cutting the fraction would give 0, so the sign is judged on the typed value
    // and not after truncation.
    QTest::newRow("negative below one refused") << "-0.5" << qint64(0) << "结款金额超出范围: -0.5";
}

void TestSignOff::amounts()
{
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000010"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000010")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("庚")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // For refused rows the column stays null and toLongLong turns it into 0, so the stored value
    // compares as 0 either way.
    QCOMPARE(order(QStringLiteral("YW0000010")).value(QStringLiteral("结款金额")).toLongLong(), stored);
    // A refused amount stores nothing of the sign-off.
    QCOMPARE(order(QStringLiteral("YW0000010")).value(QStringLiteral("签收人")).toString(),
             message == QStringLiteral("保存成功!") ? QStringLiteral("庚") : QString());
}

// Three ways a lookup can fail after a successful one: a number with no order, an order issued 20
// days ago and a prefix of a real number.
void TestSignOff::findingNothingClearsTheShownOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("no such order") << "YW0000099";
    QTest::newRow("order older than 15 days") << "YW0000012";
    QTest::newRow("part of the number") << "YW000001";
}

void TestSignOff::findingNothingClearsTheShownOrder()
{
    QFETCH(QString, typed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000011"), platform::now().addDays(-1),
                     {{QStringLiteral("签收人"), QStringLiteral("收货甲")},
                      {QStringLiteral("签收时间"), QStringLiteral("2026-03-04 10:00:00")},
                      {QStringLiteral("结款否"), QStringLiteral("是")},
                      {QStringLiteral("结款金额"), 880},
                      {QStringLiteral("结款时间"), QStringLiteral("2026-03-05 00:00:00")},
                      {QStringLiteral("签收录入时间"), QStringLiteral("2026-03-04 11:12:13")}}));
    // Issued 20 days ago, outside the 15-day window, so looking it up fails like an unknown
    // number.
    QVERIFY(addOrder(QStringLiteral("YW0000012"), platform::now().addDays(-20)));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000011")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("收货甲"));

    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    // The same not-recent message for all three rows, even for a number that does not exist at
    // all.
    QCOMPARE(fx.dialogs().messages(), QStringList{kNotRecent});
    // Every value box, entry time included, is emptied, so nothing from the order shown before can
    // be saved under the new number; fromUtf8 reads the narrow literals as UTF-8.
    for (const char *box : {"编辑框_签收录入_录入时间", "编辑框_签收录入_签收人", "编辑框_签收录入_签收时间",
                            "编辑框_签收录入_结款否", "编辑框_签收录入_结款金额", "编辑框_签收录入_结款时间"})
        QCOMPARE(text(w, QString::fromUtf8(box)), QString());
    // The number box keeps what was typed and the entry person keeps the operator name.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_业务单号")), typed);
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("王五"));
}

// Rows decide whether a signer is typed between the lookup and the change of number.
void TestSignOff::anotherNumberForgetsTheShownOrder_data()
{
    // What is typed into the 签收人 box after the lookup ("" for nothing).
    QTest::addColumn<QString>("typedSigner");
    QTest::newRow("nothing typed") << QString();
    QTest::newRow("a signer typed") << QStringLiteral("新签收人");
}

// Once another order's number is typed, nothing the lookup showed of the
// order found is saved into that other order; what was typed stays.
void TestSignOff::anotherNumberForgetsTheShownOrder()
{
    QFETCH(QString, typedSigner);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000011"), platform::now().addDays(-2),
                     {{QStringLiteral("签收人"), QStringLiteral("收货甲")},
                      {QStringLiteral("签收时间"), QStringLiteral("2026-03-04 10:00:00")},
                      {QStringLiteral("结款否"), QStringLiteral("是")},
                      {QStringLiteral("结款金额"), 880},
                      {QStringLiteral("结款时间"), QStringLiteral("2026-03-05 00:00:00")}}));
    QVERIFY(addOrder(QStringLiteral("YW0000012"), platform::now().addDays(-2)));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000011")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("880"));
    // In the empty row nothing is typed here, so the signer box still holds the looked-up value
    // until the number changes.
    if (!typedSigner.isEmpty())
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), typedSigner));

    // Only the number is typed, with no lookup click; the change alone clears the values the
    // lookup showed.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000012")));
    // In the empty row the looked-up signer is gone; in the other the signer typed after the
    // lookup survives.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), typedSigner);
    for (const char *box : {"编辑框_签收录入_签收时间", "编辑框_签收录入_结款否", "编辑框_签收录入_结款金额",
                            "编辑框_签收录入_结款时间"})
        QVERIFY2(text(w, QString::fromUtf8(box)).isEmpty(), box);
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    const QVariantMap other = order(QStringLiteral("YW0000012"));
    if (typedSigner.isEmpty()) {
        // Nothing typed for the other order: nothing is stored into it.
        QCOMPARE(fx.dialogs().messages(), QStringList{kNothingTyped});
        QVERIFY(other.value(QStringLiteral("签收人")).isNull());
        QVERIFY(other.value(QStringLiteral("签收录入时间")).isNull());
        QCOMPARE(order(QStringLiteral("YW0000011")).value(QStringLiteral("结款金额")).toLongLong(), 880);
        return;
    }
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    // With a signer typed, only that value is stored: the dates stay null, 结款否 empty and the
    // amount 0.
    QCOMPARE(other.value(QStringLiteral("签收人")).toString(), typedSigner);
    QVERIFY(other.value(QStringLiteral("签收时间")).isNull());
    QCOMPARE(other.value(QStringLiteral("结款否")).toString(), QString());
    QCOMPARE(other.value(QStringLiteral("结款金额")).toLongLong(), 0);
    QVERIFY(other.value(QStringLiteral("结款时间")).isNull());
    // The order found keeps its sign-off.
    QCOMPARE(order(QStringLiteral("YW0000011")).value(QStringLiteral("结款金额")).toLongLong(), 880);
}

void TestSignOff::failedSaveKeepsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000006"), platform::now().addDays(-1)));
    // Only writes fail: the save still finds the order, since the expected message is the save
    // failure and not the not-recent one.
    QVERIFY(makeWritesFail(kMain, kOrders));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000006")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("丙")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("77")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    // The page keeps both typed values after the failure.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("77"));
    QVERIFY(order(QStringLiteral("YW0000006")).value(QStringLiteral("签收人")).isNull());
    // The pair is closed again.
    auto *cw = qobject_cast<appshell::CustomerRecordsWindow *>(w);
    QVERIFY(!cw->记录集_受理窗口.isOpen());
    QVERIFY(!cw->数据库连接_受理窗口.isConnected());
}

// Rows test the amount column's range. 2147483647, the largest 32-bit signed value, is stored; one
// more, 2147483648, is refused, as is anything wider, including twenty nines beyond a 64-bit
// integer. An empty message means the save succeeds.
void TestSignOff::amountBeyondItsColumnIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // empty: stored
    QTest::addColumn<qint64>("stored");
    QTest::newRow("twenty nines") << "99999999999999999999" << "结款金额超出范围: 99999999999999999999"
                                  << qint64(0);
    QTest::newRow("one above the column") << "2147483648" << "结款金额超出范围: 2147483648" << qint64(0);
    // One below the column's bottom; it is also negative, which is refused on its own.
    QTest::newRow("one below the column") << "-2147483649" << "结款金额超出范围: -2147483649" << qint64(0);
    // Exponent form is read as a number, 10 to the 16th, and refused as out of range rather than
    // as unreadable.
    QTest::newRow("exponent") << "1e16" << "结款金额超出范围: 1e16" << qint64(0);
    QTest::newRow("the column's top") << "2147483647" << "" << qint64(2147483647);
}

void TestSignOff::amountBeyondItsColumnIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(qint64, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000011"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000011")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("丁")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    const QVariantMap row = order(QStringLiteral("YW0000011"));
    if (message.isEmpty()) {
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(row.value(QStringLiteral("结款金额")).toLongLong(), stored);
        return;
    }
    // Refused, never clamped: nothing is written and the page keeps it all.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QVERIFY(row.value(QStringLiteral("签收人")).isNull());
    // Checked for null, not just 0, so a refusal writes nothing rather than a 0.
    QVERIFY(row.value(QStringLiteral("结款金额")).isNull());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), typed);
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("丁"));
    TS_FIND(QLineEdit, amount, w, "编辑框_签收录入_结款金额");
    // hasFocus can only be true while the window is active, so the focus check is skipped on an
    // inactive window.
    QVERIFY(amount->hasFocus() || !w->isActiveWindow());
}

void TestSignOff::twoSavesInARow_data()
{
    // What the second save finds in the date boxes the first one left:
    // untouched, completed with a day, emptied, the month typed over, a
    // day typed and undone again.
    QTest::addColumn<QString>("signedDay");   // appended to the box's text; "-": box emptied;
                                              // "=": the month typed; "undo": a day typed and undone
    QTest::addColumn<QString>("storedSigned");
    // An empty refusal means the second save must succeed.
    QTest::addColumn<QString>("refusal");     // empty: stored
    // Month text left untouched is saved as a null sign-off date.
    QTest::newRow("left as the reset left them") << "" << "" << "";
    // Appending 5日 to the month text gives a full day in the current month; the day is stored
    // padded as 05.
    QTest::newRow("day completed") << "5日" << "05" << "";
    QTest::newRow("emptied") << "-" << "" << "";
    // Typing the same month text the reset left is refused, and the message quotes that text.
    QTest::newRow("current month typed") << "=" << "" << QString(QStringLiteral("签收时间无法识别: ") + monthText());
    QTest::newRow("day typed and undone") << "undo" << "" << "";
}

void TestSignOff::twoSavesInARow()
{
    QFETCH(QString, signedDay);
    QFETCH(QString, storedSigned);
    QFETCH(QString, refusal);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000012"), platform::now().addDays(-1)));
    QVERIFY(addOrder(QStringLiteral("YW0000013"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000012")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("甲")));
    // The first save succeeds with only a signer; its reset fills both date boxes with the month
    // text.
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), monthText());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), monthText());

    // The next order, typed on the page as the first save left it.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000013")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("乙")));
    TS_FIND(QLineEdit, signedBox, w, "编辑框_签收录入_签收时间");
    if (signedDay == QStringLiteral("-"))
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QString()));
    else if (signedDay == QStringLiteral("="))
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), monthText()));
    else if (signedDay == QStringLiteral("undo")) {
        // Focus and end(false) put the cursor after the month text without selecting, so the 5 is
        // appended instead of replacing it.
        signedBox->setFocus();
        signedBox->end(false);
        QTest::keyClicks(signedBox, QStringLiteral("5"));
        // The keystroke marks the box modified; the loop below presses undo until isModified()
        // turns false, at most ten times, and the text must be back to the month text.
        QVERIFY(signedBox->isModified());
        for (int i = 0; i < 10 && signedBox->isModified(); ++i)
            QTest::keyClick(signedBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(signedBox->text(), monthText());
    } else if (!signedDay.isEmpty())
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), monthText() + signedDay));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));

    const QVariantMap row = order(QStringLiteral("YW0000013"));
    if (!refusal.isEmpty()) {
        // A year and month typed by the user is no date, whichever month it
        // names: nothing is stored and the page keeps it.
        QCOMPARE(fx.dialogs().messages(), QStringList({QStringLiteral("保存成功!"), refusal}));
        QVERIFY(row.value(QStringLiteral("签收人")).isNull());
        // The page keeps the typed month text and the typed signer.
        QCOMPARE(signedBox->text(), monthText());
        QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("乙"));
        return;
    }
    QCOMPARE(fx.dialogs().messages(), QStringList({QStringLiteral("保存成功!"), QStringLiteral("保存成功!")}));
    QCOMPARE(row.value(QStringLiteral("签收人")).toString(), QStringLiteral("乙"));
    // Untouched, emptied and undone boxes all store a null sign-off date.
    if (storedSigned.isEmpty()) {
        QVERIFY(row.value(QStringLiteral("签收时间")).isNull());
    } else {
        const QDate d = platform::today();
        // Built from today's year and month, the month padded to two digits, with the row's day
        // already padded.
        QCOMPARE(row.value(QStringLiteral("签收时间")).toString(),
                 QStringLiteral("%1-%2-%3 00:00:00").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(storedSigned));
    }
    // The payment date box kept its reset month text and is stored null.
    QVERIFY(row.value(QStringLiteral("结款时间")).isNull());
    // A month typed by the user is still no date.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2020年1月")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("签收时间无法识别: 2020年1月"));
}

// Rows name six ways to reach a save with nothing typed since the page was last filled or reset.
void TestSignOff::nothingTypedStoresNothing_data()
{
    // How the page comes to a save with nothing typed since it was filled.
    QTest::addColumn<QString>("way");
    QTest::newRow("saved again at once") << "again";
    QTest::newRow("another order's number typed") << "another";
    QTest::newRow("a signer typed and undone") << "undo";
    QTest::newRow("the order looked up, nothing changed") << "lookup";
    QTest::newRow("a number that finds nothing, then another typed") << "notfound";
    QTest::newRow("the window closed and opened again") << "reopen";
}

// After a save the page is ready for the next entry: a save with nothing
// typed since stores nothing (no empty sign-off over the one just saved or
// over another order's) and says so; the page keeps what it shows.
void TestSignOff::nothingTypedStoresNothing()
{
    QFETCH(QString, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000014"), platform::now().addDays(-1)));
    QVERIFY(addOrder(QStringLiteral("YW0000015"), platform::now().addDays(-1),
                     {{QStringLiteral("签收人"), QStringLiteral("收货乙")},
                      {QStringLiteral("结款否"), QStringLiteral("是")},
                      {QStringLiteral("结款金额"), 300}}));
    // QPointer follows the window, so the reopen row can wait for the closed window's deletion and
    // then hold the new one.
    QPointer<QWidget> w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000014")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("甲")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年3月1日")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("是")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("120")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    // Snapshots taken after the first save; the later refused save must leave both rows equal to
    // them column for column.
    const QVariantMap saved = order(QStringLiteral("YW0000014"));
    const QVariantMap other = order(QStringLiteral("YW0000015"));
    QCOMPARE(saved.value(QStringLiteral("签收人")).toString(), QStringLiteral("甲"));

    if (way == QStringLiteral("another")) {
        // The number of an order that already has a sign-off, typed without a lookup.
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000015")));
    } else if (way == QStringLiteral("undo")) {
        TS_FIND(QLineEdit, signer, w, "编辑框_签收录入_签收人");
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("乙")));
        // Undo until the box reports unmodified, at most ten presses; the box ends empty, as the
        // reset left it.
        for (int i = 0; i < 10 && signer->isModified(); ++i)
            QTest::keyClick(signer, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(signer->text(), QString());
    } else if (way == QStringLiteral("lookup")) {
        // The lookup refills the boxes from the row just saved, and nothing is changed afterwards.
        QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
        QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("甲"));
    } else if (way == QStringLiteral("notfound")) {
        // A number with no order: the failed lookup empties the boxes, and then another number is
        // typed.
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000099")));
        QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000015")));
    } else if (way == QStringLiteral("reopen")) {
        w->close();
        // Waits until the window object is deleted, which clears the QPointer, before a new window
        // is opened.
        QTRY_VERIFY(w.isNull());
        w = openCustomerRecords(1);
        QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000015")));
    }
    // Clears the recorded dialogs so the comparison below sees only this save's message.
    fx.dialogs().clear();
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{kNothingTyped});
    QCOMPARE(order(QStringLiteral("YW0000014")), saved);
    QCOMPARE(order(QStringLiteral("YW0000015")), other);

    // Something typed is saved as usual.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("7")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功!"));
    // Read from the box because the order saved depends on the row: the first order for again,
    // undo and lookup, the second for the others.
    const QString target = text(w, QStringLiteral("编辑框_签收录入_业务单号"));
    QCOMPARE(order(target).value(QStringLiteral("结款金额")).toLongLong(), 7);
}

// Rows give other date spellings; each is typed into both date boxes and must be stored as the
// same yyyy-MM-dd hh:mm:ss text.
void TestSignOff::datesAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("dotted") << "2026.3.31" << "2026-03-31 00:00:00";
    QTest::newRow("compact") << "20260331" << "2026-03-31 00:00:00";
    QTest::newRow("号 for 日") << "2026年3月31号" << "2026-03-31 00:00:00";
    // A time after the date sets hours and minutes, so 8:30 is stored as 08:30:00.
    QTest::newRow("H:mm after 日") << "2026年3月31日8:30" << "2026-03-31 08:30:00";
    // 8点 after an ISO date gives 08:00:00.
    QTest::newRow("H点 after an ISO date") << "2026-03-31 8点" << "2026-03-31 08:00:00";
}

void TestSignOff::datesAsPeopleWriteThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000016"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    // Typed in lower case while the row holds upper case; the save still reaches that row, so
    // saving matches the number without regard to case, as the lookup does.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("yw0000016")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), typed));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款时间"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QVariantMap row = order(QStringLiteral("YW0000016"));
    QCOMPARE(row.value(QStringLiteral("签收时间")).toString(), stored);
    QCOMPARE(row.value(QStringLiteral("结款时间")).toString(), stored);
}

// QTEST_MAIN creates the application and runs each private slot of TestSignOff in declaration
// order, with cleanup after each one.
QTEST_MAIN(TestSignOff)
#include "tst_signoff.moc"
