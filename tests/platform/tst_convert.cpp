/*
 * Checks the platform conversions between dates, times, numbers and their text forms with Qt Test
 * data-driven cases. Each _data slot declares columns and adds named rows, and Qt Test then runs
 * the paired slot once per row; inside it, QFETCH pulls that row's values and the checks compare
 * the conversion's result to them. The rows fix which typed forms must be accepted and which must
 * be rejected. Several checks read a produced text back to confirm the round trip. The dt helper
 * builds the local date-times the rows expect.
 */
#include "platform/convert.h"

#include <QtTest>

using namespace platform;

// Each private slot is a test function run by QTEST_MAIN. A slot ending in _data runs first and
// supplies the rows for the slot of the same name without the suffix, so both names must stay
// paired.
class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void dateTimeText_data();
    void dateTimeText();
    void textToDateTime_data();
    void textToDateTime();
    void textToTime_data();
    void textToTime();
    void storedForm();
    void textToNumber_data();
    void textToNumber();
    void isNumberText_data();
    void isNumberText();
    void textToInteger_data();
    void textToInteger();
    void numberRange_data();
    void numberRange();
    void numberToText_data();
    void numberToText();
    void computedNumberText_data();
    void computedNumberText();
    void dateArithmetic_data();
    void dateArithmetic();
    void daysBetween_data();
    void daysBetween();
    // This slot has no data slot, so it runs once and checks the live clock.
    void nowHasWholeSeconds();
};

// Builds a date-time from its parts, with the time defaulting to midnight. No time spec is given,
// so the value is local time, which is what the conversions under test are expected to return.
static QDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

void TestConvert::dateTimeText_data()
{
    // The columns carry one value and the three texts it should produce: date only, time only, and
    // both joined with nothing between.
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<QString>("text");

    // Parts are written without zero padding, so 9:05:00 becomes 9时5分0秒 and not 09时05分00秒.
    QTest::newRow("no zero padding") << dt(2026, 12, 1, 9, 5, 0) << "2026年12月1日" << "9时5分0秒"
                                     << "2026年12月1日9时5分0秒";
    // A date with no time still gets an explicit 0时0分0秒 in the time form and in the joined form.
    QTest::newRow("midnight") << dt(2026, 1, 9) << "2026年1月9日" << "0时0分0秒" << "2026年1月9日0时0分0秒";
    QTest::newRow("two-digit parts") << dt(1999, 10, 31, 23, 59, 59) << "1999年10月31日" << "23时59分59秒"
                                     << "1999年10月31日23时59分59秒";
    QTest::newRow("leap day") << dt(2024, 2, 29, 12, 0, 1) << "2024年2月29日" << "12时0分1秒"
                              << "2024年2月29日12时0分1秒";
    // An invalid value must give empty text for all three forms, not a placeholder.
    QTest::newRow("invalid") << QDateTime() << "" << "" << "";
}

void TestConvert::dateTimeText()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, dateText);
    QFETCH(QString, timeText);
    QFETCH(QString, text);

    // The date and time forms are checked on the value's parts, so a change in either function
    // shows up apart from the joined form.
    QCOMPARE(dateToText(value.date()), dateText);
    QCOMPARE(timeToText(value.time()), timeText);
    QCOMPARE(dateTimeToText(value), text);
    // Invalid rows stop here, because empty text is not a date-time and cannot read back.
    if (!value.isValid())
        return;
    // The system's forms read back to the same value and are safe in file names.
    QCOMPARE(platform::textToDateTime(text), value);
    // Reading a date-only text gives that date at midnight, not an invalid value.
    QCOMPARE(platform::textToDateTime(dateText), QDateTime(value.date(), QTime(0, 0)));
    QCOMPARE(textToDate(dateText), value.date());
    QCOMPARE(platform::textToTime(timeText), value.time());
    QVERIFY(!text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char(':')));
}

void TestConvert::textToDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");   // invalid: the text names no date-time

    // Each valid row expects exactly this local date-time; time parts that are not written default
    // to zero.
    QTest::newRow("date text") << "2026年12月1日" << dt(2026, 12, 1);
    QTest::newRow("date-time text") << "2026年12月1日9时5分0秒" << dt(2026, 12, 1, 9, 5, 0);
    // Blanks at either end are trimmed. An hour alone, with 点 or 时, sets minutes and seconds to 0.
    QTest::newRow("blanks around") << "  2026年12月1日13点 " << dt(2026, 12, 1, 13);
    QTest::newRow("hour with 点") << "2026年12月1日13点" << dt(2026, 12, 1, 13);
    QTest::newRow("hour with 时") << "2026年12月1日13时" << dt(2026, 12, 1, 13);
    QTest::newRow("padded parts") << "2026年01月05日08时07分06秒" << dt(2026, 1, 5, 8, 7, 6);
    QTest::newRow("iso date") << "2026-12-01" << dt(2026, 12, 1);
    QTest::newRow("iso date-time") << "2026-12-01 09:05:00" << dt(2026, 12, 1, 9, 5, 0);
    QTest::newRow("iso with T") << "2026-12-01T09:05:00" << dt(2026, 12, 1, 9, 5, 0);
    QTest::newRow("iso minutes only") << "2026-12-01 09:05" << dt(2026, 12, 1, 9, 5, 0);
    QTest::newRow("slashes") << "2026/12/1" << dt(2026, 12, 1);
    QTest::newRow("slashes with time") << "2026/12/1 13:30:15" << dt(2026, 12, 1, 13, 30, 15);
    QTest::newRow("leap day") << "2024年2月29日" << dt(2024, 2, 29);
    // Years as people type them: two digits in 1950–2049, full-width digits.
    QTest::newRow("two-digit year") << "26年12月1日8时" << dt(2026, 12, 1, 8);
    QTest::newRow("two-digit iso year") << "26-12-1" << dt(2026, 12, 1);
    // The two-digit window is fixed: 00 to 49 map to 2000 to 2049, and 50 to 99 map to 1950 to
    // 1999. So 49 gives 2049 and 50 gives 1950.
    QTest::newRow("two-digit year 00") << "00年1月1日" << dt(2000, 1, 1);
    QTest::newRow("two-digit year 49") << "49/1/1" << dt(2049, 1, 1);
    QTest::newRow("two-digit year 50") << "50年1月1日" << dt(1950, 1, 1);
    QTest::newRow("two-digit year 85") << "85年3月9日" << dt(1985, 3, 9);
    // Full-width digits, minus sign, colon and the ideographic blank are read as their ASCII
    // forms.
    QTest::newRow("full-width date") << "２０２６年１２月１日" << dt(2026, 12, 1);
    QTest::newRow("full-width date-time") << "２０２６年１２月１日８时５分０秒" << dt(2026, 12, 1, 8, 5, 0);
    QTest::newRow("full-width iso") << "２０２６－１２－０１　０９：０５" << dt(2026, 12, 1, 9, 5, 0);
    QTest::newRow("full-width two-digit year") << "２６年１２月１日" << dt(2026, 12, 1);
    // 1900 and 2100 are the accepted year bounds; 1899 and 2101 are rejected in the rows further
    // down.
    QTest::newRow("first year") << "1900年1月1日" << dt(1900, 1, 1);
    QTest::newRow("last year") << "2100-12-31 23:59:59" << dt(2100, 12, 31, 23, 59, 59);
    // The forms people type.
    QTest::newRow("dotted date") << "2026.9.1" << dt(2026, 9, 1);
    QTest::newRow("dotted, padded") << "2026.12.01" << dt(2026, 12, 1);
    QTest::newRow("dotted with time") << "2026.12.1 8:30" << dt(2026, 12, 1, 8, 30);
    QTest::newRow("dotted, two-digit year") << "26.12.1" << dt(2026, 12, 1);
    // A compact date is exactly eight figures, YYYYMMDD. Seven, nine or six figures are rejected,
    // and a time after it needs a blank.
    QTest::newRow("compact") << "20261201" << dt(2026, 12, 1);
    QTest::newRow("compact with time") << "20261201 08:30:15" << dt(2026, 12, 1, 8, 30, 15);
    QTest::newRow("号 for 日") << "2026年12月1号" << dt(2026, 12, 1);
    QTest::newRow("号 with hour") << "2026年12月1号13点" << dt(2026, 12, 1, 13);
    QTest::newRow("Chinese date, H:mm") << "2026年12月1日8:30" << dt(2026, 12, 1, 8, 30);
    QTest::newRow("Chinese date, blank, H:mm:ss") << "2026年12月1日 8:30:05" << dt(2026, 12, 1, 8, 30, 5);
    QTest::newRow("iso date, H点") << "2026-12-01 8点" << dt(2026, 12, 1, 8);
    QTest::newRow("iso date, H时m分") << "2026-12-01 8时30分" << dt(2026, 12, 1, 8, 30);
    QTest::newRow("slashes, H点") << "2026/12/1 20点" << dt(2026, 12, 1, 20);
    QTest::newRow("full-width dotted") << "２０２６．１２．１" << dt(2026, 12, 1);
    QTest::newRow("full-width compact") << "２０２６１２０１" << dt(2026, 12, 1);
    QTest::newRow("full-width colon after 日") << "2026年12月1日8：30" << dt(2026, 12, 1, 8, 30);

    // Each row from here expects an invalid result: the parse must fail rather than guess or roll
    // an impossible date over.
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("blank") << "   " << QDateTime();
    QTest::newRow("word") << "今天" << QDateTime();
    // Impossible calendar dates fail instead of rolling over into March. The check is made per
    // year, so 29 February passes only in leap years.
    QTest::newRow("30 February") << "2026年2月30日" << QDateTime();
    QTest::newRow("29 February, no leap year") << "2025年2月29日" << QDateTime();
    QTest::newRow("iso 30 February") << "2026-02-30" << QDateTime();
    QTest::newRow("month 13") << "2026-13-01" << QDateTime();
    QTest::newRow("hour 25") << "2026年12月1日25点" << QDateTime();
    QTest::newRow("minute 60") << "2026年12月1日9时60分0秒" << QDateTime();
    // Hour 24 is refused in every form here, so the end of a day must be written as 23:59:59 or as
    // the next day at 0.
    QTest::newRow("iso hour 24") << "2026-12-01 24:00:00" << QDateTime();
    QTest::newRow("mixed separators") << "2026-12/01" << QDateTime();
    // Day-first order is not read, so 01/12/2026 never becomes 1 December.
    QTest::newRow("day first") << "01/12/2026" << QDateTime();
    QTest::newRow("month only") << "2026年12月" << QDateTime();
    QTest::newRow("trailing text") << "2026年12月1日abc" << QDateTime();
    QTest::newRow("time alone") << "9时5分0秒" << QDateTime();
    // A bare number such as 46000 is not read as a day count.
    QTest::newRow("number") << "46000" << QDateTime();
    QTest::newRow("weekday word") << "下周二" << QDateTime();
    QTest::newRow("31 April") << "2026年4月31日" << QDateTime();
    QTest::newRow("month 0") << "2026年0月1日" << QDateTime();
    QTest::newRow("day 0") << "2026-09-00" << QDateTime();
    QTest::newRow("year 0") << "0年1月1日" << QDateTime();
    QTest::newRow("second 60") << "2026年12月1日9时5分60秒" << QDateTime();
    QTest::newRow("one-digit year") << "6年12月1日" << QDateTime();
    // Padded short years fail rather than being widened: neither 026 nor 0026 becomes 2026.
    QTest::newRow("three-digit year") << "026年12月1日" << QDateTime();
    QTest::newRow("year 26 written whole") << "0026年12月1日" << QDateTime();
    QTest::newRow("iso year 26 written whole") << "0026-12-01 08:00:00" << QDateTime();
    QTest::newRow("before 1900") << "1899年12月31日" << QDateTime();
    QTest::newRow("after 2100") << "2101-01-01" << QDateTime();
    QTest::newRow("dotted, mixed separators") << "2026.12-1" << QDateTime();
    QTest::newRow("dotted 30 February") << "2026.2.30" << QDateTime();
    QTest::newRow("dotted, before 1900") << "1899.12.31" << QDateTime();
    QTest::newRow("compact, after 2100") << "21010101" << QDateTime();
    QTest::newRow("compact, month 13") << "20261301" << QDateTime();
    QTest::newRow("compact, seven figures") << "2026121" << QDateTime();
    QTest::newRow("compact, nine figures") << "202612011" << QDateTime();
    QTest::newRow("compact, six figures") << "261201" << QDateTime();
    QTest::newRow("compact, time without blank") << "2026120108:30" << QDateTime();
    QTest::newRow("号, month only") << "2026年12号" << QDateTime();
    QTest::newRow("H:mm, minute 60") << "2026年12月1日8:60" << QDateTime();
    QTest::newRow("iso date, hour 24 点") << "2026-12-01 24点" << QDateTime();
    QTest::newRow("iso date, time without blank") << "2026-12-018点" << QDateTime();
    QTest::newRow("iso date, T alone") << "2026-12-01T" << QDateTime();
    // Any words left after a valid date make the whole text invalid.
    QTest::newRow("date, words after") << "2026-12-01 上午" << QDateTime();
    QTest::newRow("full-width after 2100") << "２２２６年１月１日" << QDateTime();
}

void TestConvert::textToDateTime()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime got = platform::textToDateTime(text);
    // Validity is compared first so that a mismatch fails clearly. isDateTimeText must agree with
    // the parse on every row, accepting exactly the texts textToDateTime reads.
    QCOMPARE(got.isValid(), expected.isValid());
    QCOMPARE(isDateTimeText(text), expected.isValid());
    // Only valid results are compared by value, since an invalid QDateTime carries nothing more to
    // check.
    if (expected.isValid())
        QCOMPARE(got, expected);
}

void TestConvert::textToTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");

    // Unlike textToDateTime, a time alone is accepted here, and a full date-time yields its time
    // part.
    QTest::newRow("time text") << "9时5分0秒" << QTime(9, 5, 0);
    QTest::newRow("hour 点") << "13点" << QTime(13, 0);
    QTest::newRow("iso") << "09:05:30" << QTime(9, 5, 30);
    QTest::newRow("of a date-time") << "2026年12月1日23时1分2秒" << QTime(23, 1, 2);
    // A date with no time gives midnight, which is a valid time. A bad hour or a word gives an
    // invalid QTime.
    QTest::newRow("of a date") << "2026年12月1日" << QTime(0, 0);
    QTest::newRow("bad hour") << "24时0分0秒" << QTime();
    QTest::newRow("word") << "中午" << QTime();
}

void TestConvert::textToTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    QCOMPARE(platform::textToTime(text), expected);
}

void TestConvert::storedForm()
{
    // The stored form is zero-padded ISO with a blank before the time, so it has a fixed width,
    // unlike the shown form.
    QCOMPARE(toStoredDateTime(dt(2026, 12, 1, 9, 5, 0)), QStringLiteral("2026-12-01 09:05:00"));
    QCOMPARE(toStoredDateTime(QDateTime()), QString());
    QCOMPARE(fromStoredDateTime(QStringLiteral("2026-12-01 09:05:00")), dt(2026, 12, 1, 9, 5, 0));
    // A stored date without a time is read as midnight.
    QCOMPARE(fromStoredDateTime(QStringLiteral("2026-12-01")), dt(2026, 12, 1));
    // The stored reader rejects impossible dates as well.
    QVERIFY(!fromStoredDateTime(QStringLiteral("2026-02-30 00:00:00")).isValid());
    QVERIFY(!fromStoredDateTime(QString()).isValid());
    // The stored form and the shown form name the same value.
    const QDateTime v = dt(2030, 7, 4, 18, 0, 59);
    // The chain shows, reads, stores and reads the stored text. Any step that drops or shifts a
    // part, such as the seconds, breaks the equality.
    QCOMPARE(fromStoredDateTime(toStoredDateTime(platform::textToDateTime(dateTimeToText(v)))), v);
}

void TestConvert::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    // The expected double, where 0 stands both for a real zero and for text that is no number.
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << "3" << 3.0;
    QTest::newRow("blanks around") << "  3.7 " << 3.7;
    QTest::newRow("negative") << "-2.9" << -2.9;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // Empty, blank or partly numeric text gives 0 rather than its leading digits, so 12abc is not
    // 12.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << "   " << 0.0;
    QTest::newRow("digits then letters") << "12abc" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    // Commas are accepted only as groups of three after the first group. So 12,34 and 1,5 fail
    // entirely rather than being read as 1234 or 1.5.
    QTest::newRow("group separator") << "1,000" << 1000.0;
    QTest::newRow("group separators and fraction") << "1,234,567.25" << 1234567.25;
    QTest::newRow("negative with separator") << "-1,234" << -1234.0;
    QTest::newRow("separator misplaced") << "12,34" << 0.0;
    QTest::newRow("separator as decimal point") << "1,5" << 0.0;
    QTest::newRow("separator at the end") << "1,234," << 0.0;
    QTest::newRow("full-width digits") << "１２００" << 1200.0;
    QTest::newRow("full-width point and sign") << "－１２．５" << -12.5;
    QTest::newRow("full-width separator") << "１，２３４" << 1234.0;
    // Only a yuan or yen sign in front is allowed, after any minus sign and optionally followed by
    // a blank. A sign at the end, a dollar sign or a unit word gives 0.
    QTest::newRow("yuan sign") << "￥300" << 300.0;
    QTest::newRow("yuan sign and separator") << "￥1,234.50" << 1234.5;
    QTest::newRow("half-width yen sign") << "¥300" << 300.0;
    QTest::newRow("yuan sign and blank") << "  ￥ 300 " << 300.0;
    QTest::newRow("negative amount in yuan") << "-￥300" << -300.0;
    QTest::newRow("yuan sign alone") << "￥" << 0.0;
    QTest::newRow("yuan sign at the end") << "300￥" << 0.0;
    QTest::newRow("dollar sign") << "$300" << 0.0;
    QTest::newRow("unit after the number") << "300元" << 0.0;
    QTest::newRow("inner blank") << "1 000" << 0.0;
    // Infinity, NaN and an overflow to infinity give 0 rather than a non-finite double.
    QTest::newRow("infinity") << "inf" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("overflow") << "1e400" << 0.0;
    QTest::newRow("Chinese digits") << "三" << 0.0;
}

void TestConvert::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(platform::textToNumber(text), expected);
    // A number read as the number it shows is told from the 0 of a text
    // that is none.
    if (expected != 0.0)
        QVERIFY(platform::isNumberText(text));
}

void TestConvert::isNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");

    // Unlike textToNumber, this tells the text 0 apart from text that is no number: 0 is true and
    // empty is false.
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("full-width ten") << "１０" << true;
    QTest::newRow("yuan and separators") << "￥1,234" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("word") << "十" << false;
    QTest::newRow("digits then letters") << "10件" << false;
    // Overflowing text is not a number, matching the 0 that textToNumber gives for it.
    QTest::newRow("overflow") << "1e400" << false;
}

void TestConvert::isNumberText()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(platform::isNumberText(text), number);
}

void TestConvert::textToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("integer") << "42" << qint64(42);
    QTest::newRow("blanks") << " 42 " << qint64(42);
    // Fractions are cut toward zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
    QTest::newRow("cut toward zero") << "2.9" << qint64(2);
    QTest::newRow("negative cut toward zero") << "-2.9" << qint64(-2);
    QTest::newRow("blanks and fraction") << "  3.7 " << qint64(3);
    QTest::newRow("non-numeric") << "12abc" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // This is 2^53 + 1, which a double rounds to 9007199254740992. Expecting the exact value means
    // integer text must be read without passing through a double.
    QTest::newRow("beyond a double's digits") << "9007199254740993" << qint64(9007199254740993LL);
    // Exponent text is still accepted and then cut, so 2.5e2 gives 250.
    QTest::newRow("exponent") << "2.5e2" << qint64(250);
    QTest::newRow("full-width digits") << "１２００" << qint64(1200);
    QTest::newRow("group separators") << "1,234,567" << qint64(1234567);
    QTest::newRow("separators, cut toward zero") << "1,234.9" << qint64(1234);
    QTest::newRow("yuan sign") << "￥300" << qint64(300);
    QTest::newRow("full-width yuan amount") << "￥１，２００" << qint64(1200);
    // The grouping rules of textToNumber apply here too, so a misplaced comma gives 0.
    QTest::newRow("misplaced separator") << "12,34" << qint64(0);
    QTest::newRow("other text") << "三百" << qint64(0);
}

void TestConvert::textToInteger()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(platform::textToInteger(text), expected);
}

void TestConvert::numberRange_data()
{
    using platform::NumberRange;
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<bool>("overflow");   // beyond a 64-bit integer
    // The range is stored in an int column and cast back to the enum in the test slot.
    const int small = int(NumberRange::SmallInteger);
    const int integer = int(NumberRange::Integer);
    const int real = int(NumberRange::Real);

    // Each range is tested at its bound and one past it. SmallInteger runs from -32768 to 32767,
    // and Integer from -2147483648 to 2147483647.
    QTest::newRow("small: top") << "32767" << small << true << false;
    QTest::newRow("small: one above") << "32768" << small << false << false;
    QTest::newRow("small: bottom") << "-32768" << small << true << false;
    QTest::newRow("small: one below") << "-32769" << small << false << false;
    QTest::newRow("integer: top") << "2147483647" << integer << true << false;
    // A fraction above the top does not push the value out of range, so 2147483647.9 is accepted.
    QTest::newRow("integer: top with fraction") << "2147483647.9" << integer << true << false;
    QTest::newRow("integer: one above") << "2147483648" << integer << false << false;
    QTest::newRow("integer: bottom") << "-2147483648" << integer << true << false;
    QTest::newRow("integer: one below") << "-2147483649" << integer << false << false;
    QTest::newRow("integer: full-width, grouped") << "２，１４７，４８３，６４８" << integer << false << false;
    // Twenty nines overflow a 64-bit integer and fall outside Integer, yet the Real range still
    // takes them as a double.
    QTest::newRow("integer: twenty nines") << "99999999999999999999" << integer << false << true;
    QTest::newRow("integer: negative twenty nines") << "-99999999999999999999" << integer << false << true;
    QTest::newRow("integer: exponent") << "1e16" << integer << false << false;
    QTest::newRow("real: twenty nines") << "99999999999999999999" << real << true << true;
    // 1e400 is beyond a double in either sign, so it fails Real and is reported as overflow.
    // 1e-400 goes toward 0 and stays in range without overflow.
    QTest::newRow("real: beyond a double") << "1e400" << real << false << true;
    QTest::newRow("real: negative beyond a double") << "-1e400" << real << false << true;
    QTest::newRow("real: too small to tell from 0") << "1e-400" << real << true << false;
    // Text that is no number passes the check in each range tested; only a number outside the
    // range fails.
    QTest::newRow("no number") << "三百" << integer << true << false;
    QTest::newRow("infinity spelt out") << "inf" << real << true << false;
    QTest::newRow("empty") << "" << small << true << false;
    // Count runs from 0 to the Integer top, and any negative value fails. That includes -0.5, even
    // though cutting it toward zero would give 0.
    const int count = int(NumberRange::Count);
    QTest::newRow("count: zero") << "0" << count << true << false;
    QTest::newRow("count: top") << "2147483647" << count << true << false;
    QTest::newRow("count: one above") << "2147483648" << count << false << false;
    QTest::newRow("count: minus one") << "-1" << count << false << false;
    QTest::newRow("count: a fraction below zero") << "-0.5" << count << false << false;
    QTest::newRow("count: full-width minus one") << "－１" << count << false << false;
    QTest::newRow("count: no number") << "件" << count << true << false;
}

void TestConvert::numberRange()
{
    QFETCH(QString, text);
    QFETCH(int, range);
    QFETCH(bool, inRange);
    QFETCH(bool, overflow);
    QCOMPARE(platform::numberInRange(text, platform::NumberRange(range)), inRange);
    // over starts as the opposite of the expected report, so the comparison fails unless
    // textToInteger sets the flag itself.
    bool over = !overflow;
    const qint64 value = platform::textToInteger(text, &over);
    QCOMPARE(over, overflow);
    // Without the report the conversion is unchanged.
    QCOMPARE(platform::textToInteger(text), value);
}

void TestConvert::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Text is plain decimal with no exponent and no trailing zeros, and minus zero prints as 0.
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("half") << 2.5 << "2.5";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // As a double, 0.1 + 0.2 is 0.30000000000000004, yet it prints as 0.3. The text therefore
    // keeps fewer digits than an exact round trip would need.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("money") << 1234567.89 << "1234567.89";
    // 1e20 is written out in full rather than with an exponent.
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("largest exact whole number") << 9007199254740991.0 << "9007199254740991";
    QTest::newRow("small") << 0.000001 << "0.000001";
}

void TestConvert::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(platform::numberToText(value), expected);
    // The printed text must read back to the value, except for 0.1 + 0.2, whose text 0.3 reads
    // back as the double 0.3, which is a different value.
    QCOMPARE(platform::textToNumber(platform::numberToText(value)), value == 0.1 + 0.2 ? 0.3 : value);
}

void TestConvert::computedNumberText_data()
{
    // The number worked out is the product a × b, in long double.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("realColumn");   // within a real column when read again
    QTest::newRow("a plain total") << 50.5 << 7.2 << "363.6" << true;
    QTest::newRow("negative") << -12.5 << 7.3 << "-91.25" << true;
    QTest::newRow("whole") << 4000000000.0 << 1.0 << "4000000000" << true;
    // Unlike numberToText, a computed value beyond a 64-bit integer is written with an exponent:
    // 1e10 × 1e10 gives 1e20.
    QTest::newRow("beyond a 64-bit integer") << 1e10 << 1e10 << "1e20" << true;
    // 1e400 is beyond a double, so this row needs the long double product to hold it. Its text
    // then fails the Real range instead of reading as 0.
    QTest::newRow("1e200 x 1e200") << 1e200 << 1e200 << "1e400" << false;
    QTest::newRow("negative beyond a double") << 3e200 << -5e200 << "-1.5e401" << false;
}

void TestConvert::computedNumberText()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, expected);
    QFETCH(bool, realColumn);
    // Casting a first makes the multiplication run in long double; a double product would lose the
    // rows beyond a double.
    const long double value = static_cast<long double>(a) * b;
    const QString text = platform::computedNumberText(value);
    QCOMPARE(text, expected);
    // Read again by a save, the text is the number it shows: beyond a real
    // column when it is beyond a double, and never 0.
    QCOMPARE(platform::numberInRange(text, platform::NumberRange::Real), realColumn);
    // The Integer check is worked out from the value: in range exactly when its magnitude is below
    // 2^31. So 4000000000 fails and 363.6 passes.
    QCOMPARE(platform::numberInRange(text, platform::NumberRange::Integer), std::fabs(value) < 2147483648.0L);
}

void TestConvert::dateArithmetic_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("months");
    QTest::addColumn<int>("years");
    QTest::addColumn<QDateTime>("expected");

    // Adding days keeps the time of day and crosses month and year ends.
    QTest::newRow("days over the year end") << dt(2026, 12, 31, 8, 30) << 1 << 0 << 0 << dt(2027, 1, 1, 8, 30);
    QTest::newRow("days back over a leap day") << dt(2024, 3, 1) << -1 << 0 << 0 << dt(2024, 2, 29);
    QTest::newRow("-15 days") << dt(2026, 1, 10, 0, 0) << -15 << 0 << 0 << dt(2025, 12, 26);
    // Adding months clamps the day to the last day of the target month: 31 January plus one month
    // is 28 February, or 29 in a leap year.
    QTest::newRow("month end to February") << dt(2026, 1, 31, 10) << 0 << 1 << 0 << dt(2026, 2, 28, 10);
    QTest::newRow("month end to leap February") << dt(2024, 1, 31) << 0 << 1 << 0 << dt(2024, 2, 29);
    QTest::newRow("month back to shorter month") << dt(2026, 3, 31) << 0 << -1 << 0 << dt(2026, 2, 28);
    QTest::newRow("months over the year end") << dt(2026, 11, 30) << 0 << 3 << 0 << dt(2027, 2, 28);
    // A year added to a leap day lands on 28 February, while four years keeps 29 February.
    QTest::newRow("leap day plus a year") << dt(2024, 2, 29, 23, 59, 59) << 0 << 0 << 1 << dt(2025, 2, 28, 23, 59, 59);
    QTest::newRow("leap day plus four years") << dt(2024, 2, 29) << 0 << 0 << 4 << dt(2028, 2, 29);
    QTest::newRow("year back") << dt(2026, 6, 15) << 0 << 0 << -1 << dt(2025, 6, 15);
    // An invalid start must stay invalid through all three steps.
    QTest::newRow("invalid stays invalid") << QDateTime() << 1 << 1 << 1 << QDateTime();
}

void TestConvert::dateArithmetic()
{
    QFETCH(QDateTime, start);
    QFETCH(int, days);
    QFETCH(int, months);
    QFETCH(int, years);
    QFETCH(QDateTime, expected);

    QDateTime got = start;
    // Each step runs only when its count is nonzero, in the order days, months, years, so a row
    // tests just the steps it names.
    if (days)
        got = addDays(got, days);
    if (months)
        got = addMonths(got, months);
    if (years)
        got = addYears(got, years);
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(got, expected);
}

void TestConvert::daysBetween_data()
{
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    // The expected value is b minus a in fractional days, so a later b gives a positive result.
    QTest::addColumn<double>("expected");

    QTest::newRow("same") << dt(2026, 1, 1) << dt(2026, 1, 1) << 0.0;
    QTest::newRow("day and a half") << dt(2026, 1, 1) << dt(2026, 1, 2, 12) << 1.5;
    QTest::newRow("backwards") << dt(2026, 1, 2, 12) << dt(2026, 1, 1) << -1.5;
    // 2024 has 366 days, counted from the calendar rather than as a fixed 365.
    QTest::newRow("over a leap year") << dt(2024, 1, 1) << dt(2025, 1, 1) << 366.0;
    // One hour is 1/24 of a day, about 0.0416667.
    QTest::newRow("hour before midnight") << dt(2026, 1, 1, 23) << dt(2026, 1, 2) << 1.0 / 24.0;
}

void TestConvert::daysBetween()
{
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(double, expected);
    // A tolerance of 1e-9 days is used because fractions such as 1/24 are not exact in binary.
    QVERIFY(qAbs(platform::daysBetween(a, b) - expected) < 1e-9);
}

void TestConvert::nowHasWholeSeconds()
{
    // now() must drop the milliseconds; otherwise the shown form, which keeps whole seconds only,
    // would not read back to the same value.
    const QDateTime n = platform::now();
    QVERIFY(n.isValid());
    QCOMPARE(n.time().msec(), 0);
    // The shown form of now reads back to now.
    QCOMPARE(platform::textToDateTime(dateTimeToText(n)), n);
    // Five seconds allows for a slow run between the two clock reads.
    QVERIFY(qAbs(n.secsTo(QDateTime::currentDateTime())) < 5);
    QCOMPARE(platform::today(), QDate::currentDate());
}

// QTEST_MAIN supplies main, which creates the application object and runs every slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
