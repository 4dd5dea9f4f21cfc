// Folder summary/: the general manager's summary of every department's
// totals for a period.
#pragma once
// The general manager's summary: totals over the tables of every department
// for a period. Each routine works on the pair it is given (the main
// window's 数据库连接_主界面 / 记录集_主界面): binds the record set,
// connects to its database file, reads its tables one after the other and
// closes the record set and the connection before it returns. Nothing is
// written.
//
// A table "in the period" is filtered to its date column lying strictly
// after `from` and strictly before `to`; both are the texts the manager
// typed, bound as values (a text that names no date-time matches no row).
//
// A database file or a table that cannot be opened adds nothing: its
// figures stay 0 and no message is shown.
#include "platform/recordset.h"

#include <QString>
#include <array>

namespace backoffice {

// 业务单 of main.mdb, read by column position.
struct OrdersSummary {
    qint64 总单数 = 0;
    qint64 总件数 = 0;
    qint64 总重量 = 0;
    qint64 总体积 = 0;
    qint64 总计合作公司费用 = 0;
    qint64 总计中转费 = 0;
    qint64 总计派送费 = 0;
    qint64 总计业务单收入 = 0;
};

// One place of the sales ranking: a commission row of the period.
struct RankedCommission {
    QString 姓名;
    qint64 运费金额 = 0;
};

// 市场人员, 客户拜访记录 and 业绩提成 of sc.mdb.
struct MarketingSummary {
    qint64 市场人员人数 = 0;
    qint64 具备本行业经验 = 0;
    qint64 客户拜访次数 = 0;
    qint64 客户拜访开支总计 = 0;
    // The three commission rows of the period with the largest 运费金额,
    // largest first; places without a row keep an empty name and 0.
    std::array<RankedCommission, 3> 排名;
};

// The office expenses, staff, salaries and fixed pay of rzhq.mdb.
struct BackOfficeSummary {
    // 办公用品采购
    qint64 购置数量 = 0;
    qint64 购置金额 = 0;
    // 房租水电通讯费 by 费用名称
    qint64 房租费 = 0;
    qint64 水费 = 0;
    qint64 电费 = 0;
    qint64 物业费 = 0;
    qint64 座机费 = 0;
    qint64 手机费 = 0;
    // 餐饮 by 物品名称
    qint64 米量 = 0;
    qint64 菜量 = 0;
    qint64 伙食消耗品费用 = 0;
    qint64 饮用水数量 = 0;
    qint64 饮用水费用 = 0;
    // 职员表, whole table
    qint64 总计人数 = 0;
    qint64 男 = 0;
    qint64 女 = 0;
    qint64 大学 = 0;
    qint64 高中 = 0;
    qint64 初中 = 0;
    qint64 在岗 = 0;
    qint64 辞职 = 0;
    qint64 辞退 = 0;
    // 工资表 of the period
    qint64 工资 = 0;
    qint64 奖金 = 0;
    qint64 补贴 = 0;
    qint64 罚扣款 = 0;
    qint64 个人所得税 = 0;
    qint64 四金 = 0;
    qint64 发出工资总额 = 0;
    // 工资固定信息, whole table
    qint64 岗位压金 = 0;
    qint64 工作服压金 = 0;
};

// 发货清单 of ywzhxx.mdb.
struct ShippingListsSummary {
    qint64 发货单数 = 0;
    qint64 发货件数 = 0;
    qint64 截留件数 = 0;
    qint64 发货体积 = 0;
    qint64 发货重量 = 0;
    qint64 司机运费 = 0;
};

// The fleet tables of ddxx.mdb.
struct FleetSummary {
    qint64 发货车 = 0;
    qint64 提货车 = 0;
    qint64 公事车 = 0;
    qint64 公司车辆 = 0;
    qint64 外部车辆 = 0;
    qint64 司机 = 0;
    qint64 A照 = 0;
    qint64 B照 = 0;
    qint64 C照 = 0;
    qint64 调度次数 = 0;
    qint64 提货票数 = 0;
    qint64 维修次数 = 0;
    qint64 大修次数 = 0;
    qint64 保养次数 = 0;
    qint64 总计费用 = 0;
    qint64 加油次数 = 0;
    qint64 加油量 = 0;
    qint64 加油费 = 0;
};

OrdersSummary summarizeOrders(platform::DbConnection &connection, platform::RecordSet &records,
                              const QString &from, const QString &to);
MarketingSummary summarizeMarketing(platform::DbConnection &connection,
                                    platform::RecordSet &records, const QString &from,
                                    const QString &to);
BackOfficeSummary summarizeBackOffice(platform::DbConnection &connection,
                                      platform::RecordSet &records, const QString &from,
                                      const QString &to);
ShippingListsSummary summarizeShippingLists(platform::DbConnection &connection,
                                            platform::RecordSet &records, const QString &from,
                                            const QString &to);
FleetSummary summarizeFleet(platform::DbConnection &connection, platform::RecordSet &records,
                            const QString &from, const QString &to);

// True when the two period texts lie less than one day apart (the texts
// are read as date-times; a text that names none counts as no interval).
bool periodShorterThanOneDay(const QString &from, const QString &to);

} // namespace backoffice
