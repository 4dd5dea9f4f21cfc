#include "platform/convert.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// A date text, the day marked "日" or "号", and what follows it: "2026年12月1日",
// "2026年12月1号", "2026年12月1日9时5分0秒", "2026年12月1日13点",
// "2026年12月1日8:30".
const QRegularExpression &chineseDateForm()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,4})年(\\d{1,2})月(\\d{1,2})[日号]\\s*(.*)$"));
    return re;
}

// Dates of figures with one separator throughout ("2026-12-01", "2026/12/1",
// "2026.12.1"), then after a blank or "T" a time of day: "2026-12-01 09:05:00",
// "2026-12-01T09:05:00", "2026-12-01 09:05", "2026-12-01 8点".
const QRegularExpression &numericDateForm()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2}|\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:(?:\\s+|T)(\\S.*))?$"));
    return re;
}

// Eight figures, year, month and day ("20261201"), then after a blank a time
// of day.
const QRegularExpression &compactDateForm()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(\\S.*))?$"));
    return re;
}

// The storage form and the ISO forms it is read from: "2026-12-01",
// "2026-12-01 09:05:00". One separator throughout the date; fractions of a
// second are read and dropped.
const QRegularExpression &isoForm()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2}|\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})"
        "(?:(?:\\s+|T)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d{1,6})?)?)?$"));
    return re;
}

// Time of day alone: "9时5分0秒", "13点", "13时", and "09:05:00", "9:05"
// (fractions of a second are read and dropped).
const QRegularExpression &chineseTimeForm()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,2})\\s*[时点](?:\\s*(\\d{1,2})分(?:\\s*(\\d{1,2})秒)?)?$"));
    return re;
}

const QRegularExpression &isoTimeForm()
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d{1,6})?)?$"));
    return re;
}

int capturedInt(const QRegularExpressionMatch &m, int n)
{
    const QString s = m.captured(n);
    return s.isEmpty() ? 0 : s.toInt();
}

// Years a typed date may name. A two-digit year is read in the century
// window 1950–2049 ("26年" is 2026, "85年" is 1985); a year of one or three
// digits, or one outside 1900–2100, is no year a user means.
constexpr int kFirstTypedYear = 1900;
constexpr int kLastTypedYear = 2100;

int typedYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() == 2)
        return year < 50 ? 2000 + year : 1900 + year;
    if (digits.size() != 4 || year < kFirstTypedYear || year > kLastTypedYear)
        return 0;
    return year;
}

QDateTime makeDateTime(int y, int mo, int d, int h, int mi, int s)
{
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

// A time of day alone, in either form: "9时5分0秒", "13点", "8:30",
// "09:05:00"; invalid otherwise.
QTime textToTimeOfDay(const QString &text)
{
    QRegularExpressionMatch m = chineseTimeForm().match(text);
    if (!m.hasMatch())
        m = isoTimeForm().match(text);
    if (!m.hasMatch())
        return QTime();
    const QTime time(capturedInt(m, 1), capturedInt(m, 2), capturedInt(m, 3));
    return time.isValid() ? time : QTime();
}

// The number a plain number text shows: 0 for text that is no number,
// infinite for a number beyond what a double holds ("1e400").
double readNumber(const QString &plain)
{
    if (plain.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = plain.toDouble(&ok);   // C locale, no group separators
    if (ok && std::isfinite(value))
        return value;
    // toDouble refuses a number it cannot hold; the same digits with a
    // small exponent tell whether the text is a number at all.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    const QRegularExpressionMatch m = number.match(plain);
    if (!m.hasMatch())
        return 0.0;
    const double digits = m.captured(2).toDouble(&ok);
    if (!ok || digits == 0.0)
        return 0.0;
    // Non-zero digits that do not fit: too large, or too small to be told
    // from 0.
    const bool tooSmall = plain.contains(QStringLiteral("e-"), Qt::CaseInsensitive);
    if (tooSmall)
        return 0.0;
    const double inf = std::numeric_limits<double>::infinity();
    return m.captured(1) == QStringLiteral("-") ? -inf : inf;
}

} // namespace

// A typed text with its full-width digits, signs and marks ("１２００",
// "２０２６年１２月１日", "２０２６－１２－０１　０９：０５") in their ASCII
// forms, without blanks around it. Numbers and dates read it alike.
QString halfWidthText(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)   // full-width ASCII forms
            t.append(QChar(char16_t(u - 0xFEE0)));
        else if (u == 0x3000)            // ideographic space
            t.append(QLatin1Char(' '));
        else
            t.append(c);
    }
    return t.trimmed();
}

// A number as people type it: full-width digits, signs and point
// ("１２００", "－５") become their ASCII forms, a leading currency sign
// ("￥300", "¥300") is dropped, and thousands separators ("1,234",
// "1，234,567.5") are removed when they separate groups of three digits.
// Anything else is left for the number reading to refuse.
QString plainNumberText(const QString &text)
{
    QString t = halfWidthText(text);
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(QChar(0xFFE5)) || t.startsWith(QChar(0x00A5)))
        t = t.mid(1).trimmed();
    if (!negative && t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    static const QRegularExpression grouped(
        QStringLiteral("^[+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    return negative ? QLatin1Char('-') + t : t;
}

QString dateToText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString timeToText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return QStringLiteral("%1时%2分%3秒").arg(time.hour()).arg(time.minute()).arg(time.second());
}

QString dateTimeToText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateToText(dateTime.date()) + timeToText(dateTime.time());
}

QDateTime textToDateTime(const QString &text)
{
    const QString t = halfWidthText(text);
    if (t.isEmpty())
        return QDateTime();
    // Captures of year, month, day and what follows the date, by form.
    struct DateForm {
        const QRegularExpression &re;
        int year, month, day, rest;
    };
    const DateForm forms[] = {{chineseDateForm(), 1, 2, 3, 4},
                              {numericDateForm(), 1, 3, 4, 5},
                              {compactDateForm(), 1, 2, 3, 4}};
    QRegularExpressionMatch m;
    const DateForm *form = nullptr;
    for (const DateForm &f : forms) {
        m = f.re.match(t);
        if (m.hasMatch()) {
            form = &f;
            break;
        }
    }
    if (!form)
        return QDateTime();
    const QString rest = m.captured(form->rest);
    // A time of day in either form may follow any date.
    QTime time(0, 0, 0);
    if (!rest.isEmpty()) {
        time = textToTimeOfDay(rest);
        if (!time.isValid())
            return QDateTime();
    }
    const QDate date(typedYear(m.captured(form->year)), capturedInt(m, form->month), capturedInt(m, form->day));
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

bool isDateTimeText(const QString &text)
{
    return textToDateTime(text).isValid();
}

bool isNumberText(const QString &text)
{
    bool ok = false;
    const double value = plainNumberText(text).toDouble(&ok);
    return ok && std::isfinite(value);
}

QDate textToDate(const QString &text)
{
    const QDateTime dt = textToDateTime(text);
    return dt.isValid() ? dt.date() : QDate();
}

QTime textToTime(const QString &text)
{
    const QString t = halfWidthText(text);
    const QTime time = textToTimeOfDay(t);
    if (time.isValid())
        return time;
    const QDateTime dt = textToDateTime(t);
    return dt.isValid() ? dt.time() : QTime();
}

QString toStoredDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromStoredDateTime(const QString &text)
{
    // Stored texts carry four-digit years, read as they stand.
    const QRegularExpressionMatch m = isoForm().match(text.trimmed());
    if (!m.hasMatch() || m.capturedLength(1) != 4)
        return QDateTime();
    return makeDateTime(capturedInt(m, 1), capturedInt(m, 3), capturedInt(m, 4),
                        capturedInt(m, 5), capturedInt(m, 6), capturedInt(m, 7));
}

double textToNumber(const QString &text)
{
    const double value = readNumber(plainNumberText(text));
    return std::isfinite(value) ? value : 0.0;
}

qint64 textToInteger(const QString &text)
{
    return textToInteger(text, nullptr);
}

qint64 textToInteger(const QString &text, bool *overflow)
{
    if (overflow)
        *overflow = false;
    const QString t = plainNumberText(text);
    bool ok = false;
    // Whole numbers are read exactly, beyond what a double holds.
    const qint64 exact = t.toLongLong(&ok, 10);
    if (ok)
        return exact;
    const double value = std::trunc(readNumber(t));
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0) {
        if (overflow)
            *overflow = true;
        return std::numeric_limits<qint64>::max();
    }
    if (value < -9223372036854775808.0) {
        if (overflow)
            *overflow = true;
        return std::numeric_limits<qint64>::min();
    }
    return static_cast<qint64>(value);
}

bool numberInRange(const QString &text, NumberRange range)
{
    const QString t = plainNumberText(text);
    bool ok = false;
    const qint64 exact = t.toLongLong(&ok, 10);
    if (ok)
        return numberInRange(double(exact), range);
    const double value = readNumber(t);
    return !std::isnan(value) && numberInRange(value, range);
}

bool numberInRange(double value, NumberRange range)
{
    if (!std::isfinite(value))
        return false;
    const double whole = std::trunc(value);
    switch (range) {
    case NumberRange::SmallInteger:
        return whole >= -32768.0 && whole <= 32767.0;
    case NumberRange::Integer:
        return whole >= -2147483648.0 && whole <= 2147483647.0;
    case NumberRange::Real:
        return true;
    case NumberRange::Count:
        return value >= 0.0 && whole <= 2147483647.0;
    case NumberRange::Amount:
        return value >= 0.0;
    }
    return true;
}

QString numberToText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Whole numbers a double holds exactly keep all their digits.
    if (std::trunc(value) == value && std::fabs(value) <= 9007199254740992.0)
        return QString::number(qint64(value));
    // Fifteen significant digits hide the binary noise of sums such as
    // 0.1 + 0.2; the shortest decimal form of that value is then written.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    if (rounded == 0.0)
        return QStringLiteral("0");
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QString computedNumberText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::fabs(value) < 9223372036854775807.0L)
        return numberToText(double(value));
    // Beyond what a long double holds (where it is no wider than a double):
    // a number beyond every column.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-1e9999") : QStringLiteral("1e9999");
    // Fifteen significant digits, in exponent form.
    const long double magnitude = std::log10(std::fabs(value));
    long double exponent = std::floor(magnitude);
    double mantissa = QString::number(double(std::pow(10.0L, magnitude - exponent)), 'g', 15).toDouble();
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        exponent += 1;
    }
    return QStringLiteral("%1%2e%3")
        .arg(value < 0 ? QStringLiteral("-") : QString(),
             QString::number(mantissa, 'g', QLocale::FloatingPointShortest),
             QString::number(qint64(exponent)));
}

QString integerToText(qint64 value)
{
    return QString::number(value);
}

QDateTime now()
{
    const QDateTime current = QDateTime::currentDateTime();
    const QTime t = current.time();
    return QDateTime(current.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDate today()
{
    return QDate::currentDate();
}

QDateTime addDays(const QDateTime &dateTime, int days)
{
    if (!dateTime.isValid())
        return QDateTime();
    return QDateTime(dateTime.date().addDays(days), dateTime.time());
}

QDateTime addMonths(const QDateTime &dateTime, int months)
{
    if (!dateTime.isValid())
        return QDateTime();
    // QDate clamps to the month's last day (31 January + 1 month = 28/29 February).
    return QDateTime(dateTime.date().addMonths(months), dateTime.time());
}

QDateTime addYears(const QDateTime &dateTime, int years)
{
    if (!dateTime.isValid())
        return QDateTime();
    return QDateTime(dateTime.date().addYears(years), dateTime.time());
}

double daysBetween(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return 0.0;
    // Counted on the calendar and the clock, so that a change of daylight
    // saving time does not turn whole days into fractions.
    return double(a.date().daysTo(b.date())) + double(a.time().msecsTo(b.time())) / 86400000.0;
}

} // namespace platform
