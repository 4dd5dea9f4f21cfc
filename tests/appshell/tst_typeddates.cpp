// Typed dates read for a save or as a filter bound: a two-digit year or
// full-width digits are read as the date they name; a text the conversions
// cannot read (an impossible day, a word, another notation, a year before
// 1900 or after 2100) is refused with
// a message naming the box and the box gets the focus; an empty box is
// allowed for a save and refused as a bound.
#include "appshell/formcontrols.h"
#include "platform/convert.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

namespace {

// Builds a local date-time from its parts with the time defaulting to midnight, so dt(2026, 9, 1)
// is 2026-09-01 00:00:00, the value expected whenever only a date is typed.
QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

class TestTypedDates : public QObject {
    Q_OBJECT
private slots:
    void readForSave_data();
    void readForSave();
    void readAsFilterBound_data();
    void readAsFilterBound();
};

void TestTypedDates::readForSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QDateTime>("value");   // invalid: stored as NULL
    QTest::addColumn<QString>("message");   // empty: no message

    // The label passed in readForSave fills the front of this template, and %1 takes the typed
    // text with surrounding blanks removed, as the row "blanks around are dropped" shows with "
    // 下周二 " reported as 下周二.
    const QString refused = QStringLiteral("签收时间无法识别: %1");
    // An impossible day is refused in either notation rather than carried into the next month, so
    // 30 February never becomes 2 March.
    QTest::newRow("30 February") << "2026年2月30日" << false << QDateTime() << refused.arg("2026年2月30日");
    QTest::newRow("iso 30 February") << "2026-02-30" << false << QDateTime() << refused.arg("2026-02-30");
    // 2025 is no leap year and is refused, while the row "leap day" accepts 29 February 2024.
    QTest::newRow("29 February, no leap year") << "2025年2月29日" << false << QDateTime()
                                               << refused.arg("2025年2月29日");
    QTest::newRow("weekday word") << "下周二" << false << QDateTime() << refused.arg("下周二");
    QTest::newRow("dotted, no such day") << "2026.9.31" << false << QDateTime() << refused.arg("2026.9.31");
    QTest::newRow("dotted date") << "2026.9.1" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("compact date") << "20260901" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("号 and H:mm") << "2026年9月1号8:30" << true << dt(2026, 9, 1, 8, 30) << QString();
    QTest::newRow("iso date, H点") << "2026-09-01 8点" << true << dt(2026, 9, 1, 8) << QString();
    // An hour past 23 is refused rather than rolled over to the next day.
    QTest::newRow("hour 25") << "2026年9月1日25时0分0秒" << false << QDateTime()
                             << refused.arg("2026年9月1日25时0分0秒");
    QTest::newRow("blanks around are dropped") << " 下周二 " << false << QDateTime() << refused.arg("下周二");
    // Empty and blank boxes are accepted with an invalid date-time and no message, so a save
    // writes NULL.
    QTest::newRow("empty") << "" << true << QDateTime() << QString();
    QTest::newRow("blank") << "   " << true << QDateTime() << QString();
    QTest::newRow("date text") << "2026年9月1日" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("date-time text") << "2026年12月12日17时13分1秒" << true << dt(2026, 12, 12, 17, 13, 1)
                                    << QString();
    QTest::newRow("hour with 点") << "2026年9月1日13点" << true << dt(2026, 9, 1, 13) << QString();
    QTest::newRow("iso date") << "2026-09-01" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("iso date-time") << "2026-09-01 08:30:00" << true << dt(2026, 9, 1, 8, 30) << QString();
    QTest::newRow("slashes") << "2026/9/1" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("leap day") << "2024年2月29日" << true << dt(2024, 2, 29) << QString();
    // Years as people type them: two digits (1950–2049), full-width digits;
    // years before 1900 or after 2100 are no date a user means.
    QTest::newRow("two-digit year") << "26年12月1日8时" << true << dt(2026, 12, 1, 8) << QString();
    // The two-digit rule holds in the ISO notation too: 26-12-1 reads as 2026-12-01.
    QTest::newRow("two-digit iso year") << "26-12-1" << true << dt(2026, 12, 1) << QString();
    // 85 falls outside 1950–2049's upper half, so it reads as 1985, not 2085.
    QTest::newRow("two-digit year of the last century") << "85年3月9日" << true << dt(1985, 3, 9)
                                                         << QString();
    QTest::newRow("full-width date") << "２０２６年１２月１日" << true << dt(2026, 12, 1) << QString();
    QTest::newRow("full-width date-time") << "２０２６年１２月１日８时３０分０秒" << true
                                          << dt(2026, 12, 1, 8, 30) << QString();
    QTest::newRow("full-width iso") << "２０２６－１２－０１" << true << dt(2026, 12, 1) << QString();
    // A year written with four digits is taken literally: 0026 is year 26, below 1900, so it is
    // refused instead of widened to 2026.
    QTest::newRow("year 26 written whole") << "0026年12月1日8时" << false << QDateTime()
                                           << refused.arg("0026年12月1日8时");
    QTest::newRow("one-digit year") << "6年12月1日" << false << QDateTime() << refused.arg("6年12月1日");
    QTest::newRow("before 1900") << "1899年12月31日" << false << QDateTime() << refused.arg("1899年12月31日");
    QTest::newRow("after 2100") << "2101-01-01" << false << QDateTime() << refused.arg("2101-01-01");
    // The year bound is checked after full-width digits are read: ２１０１ is 2101 and is refused,
    // with the message keeping the full-width text.
    QTest::newRow("full-width after 2100") << "２１０１年１月１日" << false << QDateTime()
                                           << refused.arg("２１０１年１月１日");
}

// Each row is checked twice, first through readDateText on the bare text and then through
// readDateBox on a line edit, and both must give the same outcome, value and message.
void TestTypedDates::readForSave()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QDateTime, value);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());

    // The text alone.
    QDateTime got = dt(2000, 1, 1);
    // got starts at 2000-01-01 so the comparison below proves the call overwrites it on every
    // outcome, with an invalid date-time for a refusal or an empty text.
    QCOMPARE(appshell::readDateText(typed, QStringLiteral("签收时间"), got), accepted);
    QCOMPARE(got, value);
    // Exactly one message is expected for a refusal and none otherwise.
    QCOMPARE(fx.dialogs().messages(), message.isEmpty() ? QStringList() : QStringList{message});

    // A box the user typed into: refused, it gets the focus and keeps its text.
    fx.dialogs().clear();
    QWidget window;
    // A second line edit takes the focus first, so the box having the focus afterwards can only
    // come from readDateBox.
    auto *other = new QLineEdit(&window);
    auto *box = new QLineEdit(&window);
    box->move(0, 30);
    window.show();
    // Focus is only reported inside the active window, so the window must be active before
    // hasFocus can be trusted.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setText(typed);
    other->setFocus();
    got = dt(2000, 1, 1);
    QCOMPARE(appshell::readDateBox(box, QStringLiteral("签收时间"), got), accepted);
    QCOMPARE(got, value);
    QCOMPARE(fx.dialogs().messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(box->hasFocus(), !accepted);
    // The box text is never rewritten, even when the read succeeds, so " 下周二 " keeps its blanks.
    QCOMPARE(box->text(), typed);
}

// For a bound, an empty text is refused with its own message 开始日期不能为空, distinct from the
// unreadable-text message built below.
void TestTypedDates::readAsFilterBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("message");

    const QString refused = QStringLiteral("开始日期无法识别: %1");
    QTest::newRow("30 February") << "2026年2月30日" << false << QDateTime() << refused.arg("2026年2月30日");
    QTest::newRow("iso 30 February") << "2026-02-30" << false << QDateTime() << refused.arg("2026-02-30");
    QTest::newRow("weekday word") << "下周二" << false << QDateTime() << refused.arg("下周二");
    QTest::newRow("dotted, no such day") << "2026.9.31" << false << QDateTime() << refused.arg("2026.9.31");
    QTest::newRow("dotted date") << "2026.9.1" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("compact date") << "20260901" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("号 and H:mm") << "2026年9月1号8:30" << true << dt(2026, 9, 1, 8, 30) << QString();
    QTest::newRow("iso date, H点") << "2026-09-01 8点" << true << dt(2026, 9, 1, 8) << QString();
    QTest::newRow("empty") << "" << false << QDateTime() << QStringLiteral("开始日期不能为空");
    QTest::newRow("date text") << "2026年9月1日" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("date-time text") << "2026年9月1日8时0分0秒" << true << dt(2026, 9, 1, 8) << QString();
    QTest::newRow("iso date") << "2026-09-01" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("two-digit year") << "26年9月1日" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("full-width date") << "２０２６年９月１日" << true << dt(2026, 9, 1) << QString();
    QTest::newRow("year 26 written whole") << "0026-09-01" << false << QDateTime() << refused.arg("0026-09-01");
    QTest::newRow("after 2100") << "2101年9月1日" << false << QDateTime() << refused.arg("2101年9月1日");
}

// Only the text path is checked here; no box is involved.
void TestTypedDates::readAsFilterBound()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QDateTime, value);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QDateTime got = dt(2000, 1, 1);
    QCOMPARE(appshell::readFilterDate(typed, QStringLiteral("开始日期"), got), accepted);
    QCOMPARE(got, value);
    QCOMPARE(fx.dialogs().messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

QTEST_MAIN(TestTypedDates)
#include "tst_typeddates.moc"
