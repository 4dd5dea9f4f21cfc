#pragma once
// Database work of the page of goods from other cities: table 外地入埠货物
// of ywzhxx.mdb. Each routine connects the pair it is given to the file,
// opens the table by name and closes both before it returns.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"
#include "platform/textrows.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace operations {

// One consignment. Dates are invalid when not known (stored as NULL).
struct OtherCityGoods {
    QString 品名;
    QString 始发地;
    QDateTime 到达日期;
    QString 入库人;
    QString 提货方式;
    QString 原包装;
    qint64 件数 = 0;
    qint64 重量 = 0;
    qint64 体积 = 0;
    QString 提货人姓名;
    QString 提货人电话;
    QString 提货人单位;
    QString 提货人地址;
    QDateTime 提货日期;
    QString 出库人;
    bool 已提货 = false;   // read only; a new row takes the column's default "否"
};

// The criteria of a query and the values bound to its placeholders.
struct OtherCityGoodsFilter {
    QString criteria;
    QVariantList values;
};

// The filter of a query over the arrival dates (both bounds excluded) and
// the pickup state. A bound that names no date-time matches no row.
OtherCityGoodsFilter otherCityGoodsFilterFor(const QDateTime &from, const QDateTime &to, bool notCollected);

// Keeps the criteria of the last query in the program state
// (OtherCityGoodsFilter); an empty filter when the list is emptied.
void setLastOtherCityGoodsFilter(const OtherCityGoodsFilter &filter);

// Appends a consignment; the fifteen columns from 品名 to 出库人 (not
// 已提货). True when it was stored.
bool appendOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                          const OtherCityGoods &goods);

// The consignments the filter lets through, in table order, as the rows of
// the query list: 品名, 始发地, 原包装, 件数 (decimal digits), 提货人姓名,
// 提货人电话, 提货人单位; each row's position is its record's, and listed
// gets what the list read of each record (every column), row by row.
// progress, when given, is told (done, total) as the records are read; when
// it gives false the walk stops and no row is given back. False, with no
// row, when the records could not be read: a message has said why
// ("数据库连接失败!" / "查询失败!" with the platform's error text).
bool listOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                        const OtherCityGoodsFilter &filter, platform::TextRows *rows,
                        appshell::ShownRecordList *listed,
                        const std::function<bool(int, int)> &progress = {});

// What came of reading or changing a listed consignment.
enum class ListedGoods {
    Done,
    Changed,   // the record is no longer the one listed: nothing read or written
    Failed,    // the table could not be reached, or storing failed
};

// The consignment of a list row, while its record is still the one listed.
// Failed when it could not be read: a message has said why, as for a list.
ListedGoods readOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                               const appshell::ShownRecord &listed, OtherCityGoods &goods);

// Writes the fifteen columns from 品名 to 出库人 and 已提货 ("是" / "否",
// from goods.已提货) into the record of a list row, while it is still the
// one listed (appshell::writeShownRecord).
ListedGoods updateOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                 const appshell::ShownRecord &listed, const OtherCityGoods &goods);

} // namespace operations
