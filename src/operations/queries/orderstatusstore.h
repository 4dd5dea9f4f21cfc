#pragma once
// Database work of the order status query (QueryWindow page 业务单状态):
// the nine stages of one order's row of 业务状态.
#include "platform/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace operations {

// The nine stage columns of 业务状态, in the order the page shows them.
const QStringList &orderStageColumns();

// Opens 业务状态 through QueryDb on the pair and returns, for the first row
// whose 业务单号 is exactly the given text, whether each stage holds "是".
// Nothing when no row has that number or the table could not be opened
// (QueryDb has then shown why). The pair is closed again.
std::optional<QList<bool>> readOrderStages(platform::DbConnection &connection,
                                           platform::RecordSet &records,
                                           const QString &orderNumber);

} // namespace operations
