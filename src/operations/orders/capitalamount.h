#pragma once
// Money amounts in Chinese capital numerals, as written on forms and
// cheques: 壹仟零伍元叁角, 壹拾万元整, 伍分.
#include <QString>

namespace operations {

// The amount rounded to fen (0.01) in capital numerals: integral part with
// 拾佰仟 and the group units 万, 亿, 万亿, then 元; 角 and 分 when present,
// "整" when the amount has no fractional part. Zero gives "零元整", a
// negative amount starts with "负".
QString capitalAmountText(double amount);

} // namespace operations
