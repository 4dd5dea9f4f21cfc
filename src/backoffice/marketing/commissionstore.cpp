/*
 * Builds the filter for the ticked commission conditions and totals the matching 业绩提成 records.
 * commissionCriteria adds the conditions in a fixed order (name, customer, date range) and appends
 * the bound values in that same order. totalCommissions filters the opened pair with that criteria
 * and sums 运费金额 and 提成金额 in two passes. Once the pair is open, it is closed on every path.
 */
#include "backoffice/marketing/commissionstore.h"

namespace backoffice {

QString commissionCriteria(const CommissionConditions &conditions, QVariantList *values)
{
    QString criteria;
    auto add = [&criteria](const QString &condition) {
        if (!criteria.isEmpty())
            criteria += QStringLiteral(" and ");
        criteria += condition;
    };
    if (conditions.name) {
        add(QStringLiteral("姓名 = ?"));
        values->append(*conditions.name);
    }
    if (conditions.customer) {
        add(QStringLiteral("客户名称 = ?"));
        values->append(*conditions.customer);
    }
    if (conditions.shippedBetween) {
        // With a name and a date range, the criteria is "姓名 = ? and 发货日期 > ? and 发货日期 < ?" and the
        // values are [name, first, last].
        add(QStringLiteral("发货日期 > ? and 发货日期 < ?"));
        values->append(conditions.shippedBetween->first);
        values->append(conditions.shippedBetween->second);
    }
    return criteria;
}

CommissionTotals totalCommissions(const DbPair &db, const CommissionConditions &conditions)
{
    CommissionTotals totals;
    if (!db.open())
        return totals;
    totals.opened = true;
    platform::RecordSet &rs = db.recordSet;
    QVariantList values;
    const QString criteria = commissionCriteria(conditions, &values);
    if (!rs.filter(criteria, values)) {
        db.close();
        return totals;
    }
    const int count = rs.recordCount();
    // A count of zero is taken as a result only when the record set reports no error.
    totals.read = count > 0 || rs.lastError().isEmpty();
    if (count > 0) {
        totals.count = count;
        rs.first();
        for (int i = 0; i < count; ++i) {
            totals.freight += rs.readInt(QStringLiteral("运费金额"));
            rs.next();
        }
        // The first pass left the cursor past the last record, so the second pass starts again at
        // the first.
        rs.first();
        for (int i = 0; i < count; ++i) {
            totals.commission += rs.readInt(QStringLiteral("提成金额"));
            rs.next();
        }
        rs.filter(QString());
    }
    db.close();
    return totals;
}

} // namespace backoffice
