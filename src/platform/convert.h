#pragma once
// Text, number and date conversions with the system's one text form.
//   date text       yyyy年M月d日        2026年12月1日
//   time text       H时m分s秒           9时5分0秒
//   date-time text  date text + time text  2026年12月1日9时5分0秒
// Text to date-time also reads a date text followed by an hour and "点" or
// "时" (2026年12月1日13点), ISO forms (2026-12-01, 2026-12-01 09:05:00,
// 2026/12/1) and the forms people type: dotted (2026.12.1), compact
// (20261201), "号" for "日" (2026年12月1号), and after any date a time of
// day in either form (2026年12月1日8:30, 2026-12-01 8点). Anything else is
// invalid.
// Typed dates are read as typed numbers are: full-width digits and marks
// count as their ASCII forms (２０２６年１２月１日). A two-digit year lies in
// 1950–2049 (26年12月1日 and 26-12-1 are 2026); other years outside
// 1900–2100, and years of one or three digits, are invalid.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace platform {

QString dateToText(const QDate &date);
QString timeToText(const QTime &time);
QString dateTimeToText(const QDateTime &dateTime);   // empty for invalid
QDateTime textToDateTime(const QString &text);       // invalid when unreadable
bool isDateTimeText(const QString &text);
// True when textToNumber reads the text as the number it shows (not as the
// 0 of an empty or non-numeric text).
bool isNumberText(const QString &text);
// The date part of what textToDateTime reads; invalid when unreadable.
QDate textToDate(const QString &text);
// A time text (9时5分0秒, also 13点 or 09:05:00), or the time of day of a
// date-time text; invalid when unreadable.
QTime textToTime(const QString &text);

// ISO storage form "yyyy-MM-dd HH:mm:ss"; empty for invalid.
QString toStoredDateTime(const QDateTime &dateTime);
QDateTime fromStoredDateTime(const QString &text);

// A typed text with its full-width letters, digits, signs and marks
// ("１３９０", "２０２６－１２－０１") in their ASCII forms and the
// ideographic space as a blank, without blanks around it: text read as
// typed numbers and dates are read, whichever width it was typed in.
QString halfWidthText(const QString &text);
// Leading/trailing blanks ignored; full-width digits ("１２００"), thousands
// separators ("1,234") and a leading "￥" are read as the number they show;
// empty or other non-numeric text gives 0.
double textToNumber(const QString &text);
// The typed number in plain ASCII form, as textToNumber reads it: full-width
// characters made ASCII, blanks, a leading "￥" and thousands separators
// removed ("￥１，２００.５" gives "1200.5"). Other text is left as it is.
QString plainNumberText(const QString &text);
// As textToNumber, cut toward zero.
qint64 textToInteger(const QString &text);
// The same, telling in *overflow whether the number lies beyond what a
// 64-bit integer holds (the result is then the nearest one it holds).
qint64 textToInteger(const QString &text, bool *overflow);

// The ranges of the stored numbers: a small integer (type code 2, 16 bits),
// an integer (type code 3, 32 bits) and a real number (type code 5, any
// finite double); a count (pieces, or a weight or volume kept as a whole
// number), an integer column that holds no number below zero (-1 and -0.5
// lie outside it); and an amount (a price, a sum paid, a quantity, a weight
// kept as a real number), any finite number not below zero.
enum class NumberRange { SmallInteger, Integer, Real, Count, Amount };
// Whether the number a text shows lies within the range: read as
// textToNumber reads it, and for the integer ranges cut toward zero. A
// number too large for a double ("1e400") lies within none. Text that is no
// number reads as 0 and lies within every range.
bool numberInRange(const QString &text, NumberRange range);
// Whether a value lies within the range (a whole number for the integer
// ranges; a real number is cut toward zero first).
bool numberInRange(double value, NumberRange range);
QString numberToText(double value);
// The text of a number the program works out (a total, a product) for a box
// a save reads again. Worked out in long double, a sum or product of typed
// numbers does not overflow; its text is numberToText's while it lies within
// what a 64-bit integer holds, otherwise the number in exponent form ("1e400",
// "-2.5e30"), which a save reads as the number it is and refuses as beyond
// its column, never as 0.
QString computedNumberText(long double value);
QString integerToText(qint64 value);

QDateTime now();
QDate today();
QDateTime addDays(const QDateTime &dateTime, int days);
QDateTime addMonths(const QDateTime &dateTime, int months);
QDateTime addYears(const QDateTime &dateTime, int years);
// Interval from a to b in days, as a real number.
double daysBetween(const QDateTime &a, const QDateTime &b);

} // namespace platform
