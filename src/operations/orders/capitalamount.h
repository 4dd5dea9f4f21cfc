#pragma once
// Money amounts in Chinese capital numerals, as written on forms and
// cheques: 壹仟零伍元叁角, 壹拾万元整, 伍分.
#include <QString>

namespace operations {

// The amount rounded to fen (0.01), half up, in capital numerals: integral
// part with 拾佰仟 and the group units 万, 亿, 万亿, 亿亿 ..., then 元; 角
// and 分 when present, "整" when the amount has no fractional part. Zero
// gives "零元整", a negative amount starts with "负". The amount is rounded
// on the decimal digits typed (0.285 gives 贰角玖分), whatever their number;
// text that is no number is 0.
QString capitalAmountText(const QString &amountText);
// The same for a number, taken as the decimal it shows (numberToText).
QString capitalAmountText(double amount);

} // namespace operations
