#pragma once
// Database work of the customer query (QueryWindow page 客户信息查询): the
// search of 客户信息 by a part of one column, and the export of every
// customer into a workbook.
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace operations {

// The columns of 客户信息 shown on the page, in the page's order.
const QStringList &customerQueryColumns();

// Opens 客户信息 through QueryDb on the pair and walks it in table order;
// a record matches when the keyword occurs anywhere in its column, letters
// compared without case and full-width digits and letters read as their
// ASCII forms. Returns the texts of the last matching record, in
// the order of customerQueryColumns() (累计发货次数 as decimal digits,
// 最后发货日期 as date text), or nothing when no record matches or the
// records could not be read (QueryDb or the record set has then shown why).
// The pair is closed again.
std::optional<QStringList> searchCustomers(platform::DbConnection &connection,
                                           platform::RecordSet &records,
                                           const QString &column, const QString &keyword);

// The export of every customer (button 导出所有客户信息到电子表格): opens
// 客户信息 through QueryDb on the pair, the save dialog, the check for
// records, the sheet 客户信息 with the field names and every record, the
// save and its message; the pair is closed on every path.
void exportCustomers(platform::DbConnection &connection, platform::RecordSet &records);

} // namespace operations
