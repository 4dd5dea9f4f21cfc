#include "operations/orders/capitalamount.h"

#include <cmath>

namespace operations {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kPlaceUnits[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
const QString kGroupUnits[4] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("万亿")};

// The integral part: digits grouped by four from the right; one 零 stands
// for any run of zeros between two non-zero digits, except where the run
// ends a group that has a group unit written after it.
QString integralText(qint64 value)
{
    const QString digits = QString::number(value);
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
                text += kGroupUnits[group < 4 ? group : 3];
                zeroPending = false;
            }
            groupHasDigit = false;
        }
    }
    return text;
}

} // namespace

QString capitalAmountText(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    // Amounts beyond what fen can count exactly are cut to that range.
    const double limit = 9.0e15;
    if (amount > limit)
        amount = limit;
    if (amount < -limit)
        amount = -limit;
    qint64 fen = qint64(std::llround(amount * 100.0));
    QString text;
    if (fen < 0) {
        text = QStringLiteral("负");
        fen = -fen;
    }
    const qint64 yuan = fen / 100;
    const int jiao = int((fen / 10) % 10);
    const int fenDigit = int(fen % 10);

    if (yuan == 0 && jiao == 0 && fenDigit == 0)
        return QStringLiteral("零元整");
    if (yuan > 0)
        text += integralText(yuan) + QStringLiteral("元");
    if (jiao == 0 && fenDigit == 0)
        return text + QStringLiteral("整");
    if (jiao > 0)
        text += kDigits.at(jiao) + QStringLiteral("角");
    else if (yuan > 0)
        text += kDigits.at(0);
    if (fenDigit > 0)
        text += kDigits.at(fenDigit) + QStringLiteral("分");
    return text;
}

} // namespace operations
