// Folder marketing/: the marketing window — marketing staff, customer
// visits and commissions (sc.mdb).
#pragma once
// Counting and adding up the commissions of 业绩提成 that meet the ticked
// conditions of the commission page.
#include "backoffice/marketingrecords.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace backoffice {

struct CommissionConditions {
    std::optional<QString> name;        // 姓名 equal to it
    std::optional<QString> customer;    // 客户名称 equal to it
    // 发货日期 strictly between the two (both bounds excluded); an invalid
    // bound matches nothing.
    std::optional<std::pair<QDateTime, QDateTime>> shippedBetween;
};

struct CommissionTotals {
    bool opened = false;
    // The records were read to the end; false when a read failed (the
    // record set has told the user why) and the totals are not known.
    bool read = false;
    int count = 0;             // matching records (0: none)
    qint64 freight = 0;        // sum of 运费金额
    qint64 commission = 0;     // sum of 提成金额
};

// The criteria text with its bound values, the conditions joined by "and";
// empty when no condition is given (every record counts).
QString commissionCriteria(const CommissionConditions &conditions, QVariantList *values);

CommissionTotals totalCommissions(const DbPair &db, const CommissionConditions &conditions);

} // namespace backoffice
