// Sign-off and payment entry: finding a recent order's sign-off, saving it
// into the order's row, the 15-day window and the form after a save.
#include "customerrecordstest.h"
#include "platform/convert.h"

#include <QtTest>

using namespace testsupport;
using namespace customerrecordstest;

namespace {

// kMain is the database file that holds the order table kOrders, and every helper below reads or
// writes only that table.
const QString kMain = QStringLiteral("main.mdb");
const QString kOrders = QStringLiteral("业务单");

// Copies the extra columns first and then sets the number and issue time, so those two always win
// over same-named keys in more. The issue time is stored as ISO text, and the insert's result is
// returned so callers can QVERIFY it.
bool addOrder(const QString &number, const QDateTime &issued, const QVariantMap &more = {})
{
    QVariantMap values = more;
    values.insert(QStringLiteral("业务单号"), number);
    values.insert(QStringLiteral("开票时间"), iso(issued));
    return insert(kMain, kOrders, values);
}

// Scans every order row and returns the first one whose number matches exactly. An empty map means
// no match, and value() on it gives invalid variants, which the isNull() checks treat as no value.
QVariantMap order(const QString &number)
{
    for (const QVariantMap &row : rows(kMain, kOrders)) {
        if (row.value(QStringLiteral("业务单号")).toString() == number)
            return row;
    }
    return {};
}

// Gives the year and month of platform today without zero padding, for example month 3 gives "3月"
// and not "03月". A save refills both date boxes with this text.
QString monthText()
{
    const QDate d = platform::today();
    return QStringLiteral("%1年%2月").arg(d.year()).arg(d.month());
}

} // namespace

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
    void failedSaveKeepsThePage();
};

// Runs after each test, so windows and program state left by one test never reach the next.
void TestSignOff::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

void TestSignOff::openingFillsEntryPersonAndTime()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The form fills its entry time at some unknown second, so the test samples now before opening
    // and again afterwards to bracket it.
    const QDateTime before = platform::now();
    auto *w = openCustomerRecords(1, QStringLiteral("赵六"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("赵六"));
    const QDateTime shown = platform::textToDateTime(text(w, QStringLiteral("编辑框_签收录入_录入时间")));
    QVERIFY(shown.isValid());
    QVERIFY(shown >= before && shown <= platform::now());
    // Opening the page by itself must raise no message.
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSignOff::findShowsStoredSignOff()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Issued two days back, well inside the recent-order window, so the lookup reaches it.
    const QDateTime issued = platform::now().addDays(-2);
    QVERIFY(addOrder(QStringLiteral("YW0000007"), issued,
                     {{QStringLiteral("签收人"), QStringLiteral("收货甲")},
                      {QStringLiteral("签收时间"), QStringLiteral("2026-03-04 10:00:00")},
                      {QStringLiteral("结款否"), QStringLiteral("是")},
                      {QStringLiteral("结款金额"), 880},
                      {QStringLiteral("结款时间"), QStringLiteral("2026-03-05 00:00:00")},
                      {QStringLiteral("签收录入人"), QStringLiteral("别人")},
                      {QStringLiteral("签收录入时间"), QStringLiteral("2026-03-04 11:12:13")}}));
    // Opened without a person's name. The stored dates are text with zero-padded parts, and the
    // form shows them unpadded in its own style, for example 10:00:00 becomes 10时0分0秒.
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000007")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));

    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("收货甲"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), QStringLiteral("2026年3月4日10时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款否")), QStringLiteral("是"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("880"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), QStringLiteral("2026年3月5日0时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入时间")), QStringLiteral("2026年3月4日11时12分13秒"));
    // Whoever enters now stays the entry person.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("王五"));
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSignOff::findWithoutNumberAsksForIt()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(1);
    // Clicking find while the number box is empty raises exactly this one prompt and nothing else.
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先输入业务单号!")});
}

void TestSignOff::findOrderWithoutSignOffShowsEmptyValues()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The order has none of the sign-off columns set.
    QVERIFY(addOrder(QStringLiteral("YW0000001"), platform::now().addDays(-1)));
    auto *w = openCustomerRecords(1);
    // A stale signer is typed first, which proves the find empties boxes instead of leaving old
    // text behind.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("旧的")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000001")));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入时间")), QString());
    // A missing amount is shown as "0", while missing names and dates stay blank.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("0"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), QString());
}

void TestSignOff::recentOrderWindow_data()
{
    // Each row places the order's issue time secondsAfterBound seconds after midnight of the day
    // 15 days before today, types a number, and says whether find and save should reach that
    // order.
    QTest::addColumn<int>("secondsAfterBound");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("seen");
    // The bound itself is excluded: 0 seconds is unseen and 1 second is seen, so only orders
    // issued strictly after it count.
    QTest::newRow("exactly at the start of the day 15 days ago") << 0 << "YW0000002" << false;
    QTest::newRow("one second later") << 1 << "YW0000002" << true;
    QTest::newRow("a day earlier") << -86400 << "YW0000002" << false;
    // 15 × 86400 seconds after the bound lands on midnight today.
    QTest::newRow("issued today") << 15 * 86400 << "YW0000002" << true;
    // Matching is by the whole number and is case-sensitive. A prefix or an unknown number is
    // passed over just like an old order.
    QTest::newRow("number differs in case") << 1 << "yw0000002" << false;
    QTest::newRow("part of the number") << 1 << "YW000000" << false;
    QTest::newRow("no such order") << 1 << "YW0000099" << false;
}

void TestSignOff::recentOrderWindow()
{
    QFETCH(int, secondsAfterBound);
    QFETCH(QString, typed);
    QFETCH(bool, seen);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QDateTime bound(platform::today().addDays(-15), QTime(0, 0, 0));
    QVERIFY(addOrder(QStringLiteral("YW0000002"), bound.addSecs(secondsAfterBound),
                     {{QStringLiteral("签收人"), QStringLiteral("原签收人")}}));
    auto *w = openCustomerRecords(1);

    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), typed));
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), seen ? QStringLiteral("原签收人") : QString());

    // The save then writes the new signer into the row only when the order was within reach.
    // Otherwise the row keeps its original signer.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("新签收人")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    QCOMPARE(order(QStringLiteral("YW0000002")).value(QStringLiteral("签收人")).toString(),
             seen ? QStringLiteral("新签收人") : QStringLiteral("原签收人"));
    // An order outside the window is passed over without a word.
    QCOMPARE(fx.dialogs().messages(), seen ? QStringList{QStringLiteral("保存成功!")} : QStringList());
    // When the order was out of reach the form is not reset, so the typed signer is still shown.
    if (!seen)
        QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("新签收人"));
}

void TestSignOff::saveWritesTheOrderRowAndResetsForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Two orders exist so the test can show that the save touches only the typed one.
    QVERIFY(addOrder(QStringLiteral("YW0000003"), platform::now().addDays(-3)));
    QVERIFY(addOrder(QStringLiteral("YW0000004"), platform::now().addDays(-3)));
    auto *w = openCustomerRecords(1, QStringLiteral("录入员"));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000003")));
    // An entry time typed by hand is stored as typed and is not replaced by the current time.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_录入时间"), QStringLiteral("2026年4月1日8时30分0秒")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("李收货")));
    // A date typed without a time is stored at midnight.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收时间"), QStringLiteral("2026年3月31日")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("是否")));   // two bytes: one character
    // Stored as 1234: the fraction is dropped, not rounded.
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("1234.9")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款时间"), QStringLiteral("2026年4月")));   // no day yet
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QVariantMap row = order(QStringLiteral("YW0000003"));
    QCOMPARE(row.value(QStringLiteral("签收录入人")).toString(), QStringLiteral("录入员"));
    QCOMPARE(row.value(QStringLiteral("签收录入时间")).toString(), QStringLiteral("2026-04-01 08:30:00"));
    QCOMPARE(row.value(QStringLiteral("签收人")).toString(), QStringLiteral("李收货"));
    QCOMPARE(row.value(QStringLiteral("签收时间")).toString(), QStringLiteral("2026-03-31 00:00:00"));
    // Only the first character of the typed yes/no text reaches the row.
    QCOMPARE(row.value(QStringLiteral("结款否")).toString(), QStringLiteral("是"));
    QCOMPARE(row.value(QStringLiteral("结款金额")).toLongLong(), 1234);
    // A date without its day is no date: nothing is stored.
    QVERIFY(row.value(QStringLiteral("结款时间")).isNull());
    // The other order is untouched.
    QVERIFY(order(QStringLiteral("YW0000004")).value(QStringLiteral("签收人")).isNull());

    // The form is ready for the next entry; the order number stays.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_业务单号")), QStringLiteral("YW0000003"));
    // After a save the entry person stays and the entry time is refilled with a valid time. Both
    // date boxes get the month text, and the remaining boxes are emptied.
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_录入人")), QStringLiteral("录入员"));
    QVERIFY(platform::textToDateTime(text(w, QStringLiteral("编辑框_签收录入_录入时间"))).isValid());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收时间")), monthText());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款时间")), monthText());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款否")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QString());
}

// A second save by someone else replaces the entry person and entry time. Boxes left as the find
// filled them keep the first entry's values.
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

    // A later entry by someone else: find, complete, save.
    QVERIFY(click(w, QStringLiteral("按钮_签收信息录入_业务单号")));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("甲"));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_录入人"), QStringLiteral("第二人")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_录入时间"), QStringLiteral("2026年2月3日4时5分6秒")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款否"), QStringLiteral("是")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("50")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));

    // The test expects one success message for each of the two saves.
    QCOMPARE(fx.dialogs().messages(), QStringList({QStringLiteral("保存成功!"), QStringLiteral("保存成功!")}));
    const QVariantMap row = order(QStringLiteral("YW0000005"));
    QCOMPARE(row.value(QStringLiteral("签收录入人")).toString(), QStringLiteral("第二人"));
    QCOMPARE(row.value(QStringLiteral("签收录入时间")).toString(), QStringLiteral("2026-02-03 04:05:06"));
    QCOMPARE(row.value(QStringLiteral("签收人")).toString(), QStringLiteral("甲"));
    QCOMPARE(row.value(QStringLiteral("签收时间")).toString(), QStringLiteral("2026-01-02 00:00:00"));
    QCOMPARE(row.value(QStringLiteral("结款否")).toString(), QStringLiteral("是"));
    QCOMPARE(row.value(QStringLiteral("结款金额")).toLongLong(), 50);
}

void TestSignOff::failedSaveKeepsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addOrder(QStringLiteral("YW0000006"), platform::now().addDays(-1)));
    // Makes writes to the order table fail, so the save goes down its failure branch.
    QVERIFY(makeWritesFail(kMain, kOrders));
    auto *w = openCustomerRecords(1);
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_业务单号"), QStringLiteral("YW0000006")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_签收人"), QStringLiteral("丙")));
    QVERIFY(type(w, QStringLiteral("编辑框_签收录入_结款金额"), QStringLiteral("77")));
    QVERIFY(click(w, QStringLiteral("按钮_签收录入_保存")));
    // A failure shows one message, keeps what was typed on the page and leaves the row unchanged.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_签收人")), QStringLiteral("丙"));
    QCOMPARE(text(w, QStringLiteral("编辑框_签收录入_结款金额")), QStringLiteral("77"));
    QVERIFY(order(QStringLiteral("YW0000006")).value(QStringLiteral("签收人")).isNull());
    // The pair is closed again.
    auto *cw = qobject_cast<appshell::CustomerRecordsWindow *>(w);
    QVERIFY(!cw->记录集_受理窗口.isOpen());
    QVERIFY(!cw->数据库连接_受理窗口.isConnected());
}

// Creates the application and runs the private slots in declaration order, with cleanup after each
// one.
QTEST_MAIN(TestSignOff)
#include "tst_signoff.moc"
