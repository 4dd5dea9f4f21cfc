#include "operations/orders/capitalamount.h"

#include "platform/convert.h"

#include <QRegularExpression>

namespace operations {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kPlaceUnits[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};

// The unit written after the group of four digits that starts at 10^(4·group):
// 万, 亿, 万亿, 亿亿, 万亿亿 ...
QString groupUnit(int group)
{
    QString unit = group % 2 ? QStringLiteral("万") : QString();
    for (int i = 0; i < group / 2; ++i)
        unit += QStringLiteral("亿");
    return unit;
}

// The integral part, given as decimal digits without leading zeros: digits
// grouped by four from the right; one 零 stands for any run of zeros between
// two non-zero digits, except where the run ends a group that has a group
// unit written after it.
QString integralText(const QString &digits)
{
    QString text;
    bool zeroPending = false;
    bool groupHasDigit = false;
    const int length = int(digits.size());
    for (int i = 0; i < length; ++i) {
        const int place = length - 1 - i;
        const int digit = digits.at(i).digitValue();
        if (digit == 0) {
            if (!text.isEmpty())
                zeroPending = true;
        } else {
            if (zeroPending)
                text += kDigits.at(0);
            zeroPending = false;
            text += kDigits.at(digit);
            text += kPlaceUnits[place % 4];
            groupHasDigit = true;
        }
        if (place % 4 == 0) {
            const int group = place / 4;
            if (group > 0 && groupHasDigit) {
                text += groupUnit(group);
                zeroPending = false;
            }
            groupHasDigit = false;
        }
    }
    return text;
}

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    return digits;
}

// The capital text of a plain decimal: an optional sign, digits, and
// optionally a point and more digits.
QString capitalOfDecimal(const QString &sign, QString whole, QString fraction)
{
    // Rounded to the fen, half up, on the decimal digits themselves.
    fraction = fraction.leftJustified(3, QLatin1Char('0'));
    QString fen = whole + fraction.left(2);
    if (fraction.at(2) >= QLatin1Char('5'))
        fen = incremented(fen);
    while (fen.size() > 1 && fen.startsWith(QLatin1Char('0')))
        fen.remove(0, 1);
    fen = fen.rightJustified(3, QLatin1Char('0'));

    const QString yuan = fen.left(fen.size() - 2);
    const int jiao = fen.at(fen.size() - 2).digitValue();
    const int fenDigit = fen.at(fen.size() - 1).digitValue();
    const bool hasYuan = yuan != QStringLiteral("0");

    if (!hasYuan && jiao == 0 && fenDigit == 0)
        return QStringLiteral("零元整");
    QString text = sign == QStringLiteral("-") ? QStringLiteral("负") : QString();
    if (hasYuan)
        text += integralText(yuan) + QStringLiteral("元");
    if (jiao == 0 && fenDigit == 0)
        return text + QStringLiteral("整");
    if (jiao > 0)
        text += kDigits.at(jiao) + QStringLiteral("角");
    else if (hasYuan)
        text += kDigits.at(0);
    if (fenDigit > 0)
        text += kDigits.at(fenDigit) + QStringLiteral("分");
    return text;
}

} // namespace

QString capitalAmountText(const QString &amountText)
{
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    QRegularExpressionMatch m = decimal.match(platform::plainNumberText(amountText));
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) {
        // An exponent form, or text that is no number (read as 0): the
        // number's shortest decimal form.
        m = decimal.match(platform::numberToText(platform::textToNumber(amountText)));
        if (!m.hasMatch())
            return QStringLiteral("零元整");
    }
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    return capitalOfDecimal(m.captured(1), whole, m.captured(3));
}

QString capitalAmountText(double amount)
{
    // The decimal the amount shows, without the binary noise of a double.
    return capitalAmountText(platform::numberToText(amount));
}

} // namespace operations
