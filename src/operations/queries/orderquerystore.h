// Folder queries/: the query window — orders and their detail, customers,
// order status — and the export of what it lists.
#pragma once
// Database work of the order query (QueryWindow pages 业务单查询 and
// 业务单查询详细信息): the filter built from the ticked conditions, the
// orders it matches as the texts of the result list, one order by its
// number and the export of the result list.
//
// Every typed value is bound to a "?" placeholder; column names and the
// three comparison operators come from this file only.
#include "platform/recordset.h"
#include "platform/textrows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>

class QWidget;

namespace operations {

// The 55 columns of 业务单 in table order: the titles of the result list
// and the fields of the detail page.
const QStringList &orderColumnNames();

// The seventeen conditions of the query page, in the order they join the
// filter.
enum OrderCondition {
    Cond业务单号,
    Cond发货方式,
    Cond发货类型,
    Cond实际发货单位,
    Cond结算方式,
    Cond货物名称,
    Cond到达地,
    Cond签收时间,
    Cond委托人,
    Cond委托单位,
    Cond委托电话,
    Cond委托手机,
    Cond件数,
    Cond重量,
    Cond体积,
    Cond开票人,
    Cond开票时间,
    OrderConditionCount
};

// One condition as the page holds it. For a date range, value is the from
// text and value2 the to text; for 件数/重量/体积, value is the operator
// (">", "=" or "<") and value2 the typed number. A condition counts when it
// is ticked and value is not empty.
struct OrderConditionInput {
    bool ticked = false;
    QString value;
    QString value2;
};
using OrderQueryForm = std::array<OrderConditionInput, OrderConditionCount>;

struct OrderFilter {
    QString criteria;        // conditions joined by " and ", with placeholders
    QVariantList values;     // bound in order
    bool isEmpty() const { return criteria.isEmpty(); }
};

// Builds the filter of the counted conditions. Text values are bound as
// typed. Date bounds are read as date-times (a bound that names no date,
// the empty one included, matches nothing); the numbers of 件数/重量/体积
// likewise (a value that is no number matches nothing).
OrderFilter buildOrderFilter(const OrderQueryForm &form);

// True for the columns of 业务单 that hold numbers (integers or reals): the
// export writes them as number cells.
bool isOrderNumberColumn(const QString &column);

// Opens 业务单 through QueryDb on the pair, applies the filter and returns
// the matching orders, each as its 55 column texts with its record
// position, in table order. The pair is closed again. False when the table could not be opened
// (QueryDb has shown why). progress, when given, is told (done, total) as
// the records are read; when it gives false the walk stops and no row is
// returned.
bool findOrders(platform::DbConnection &connection, platform::RecordSet &records,
                const OrderFilter &filter, platform::TextRows *rows,
                const std::function<bool(int, int)> &progress = {});

// How the order of a list row was read.
enum class OrderRead {
    Found,
    Gone,      // 业务单 holds no such record any more (another desk deleted it)
    Failed,    // 业务单 could not be opened or read (QueryDb has shown why)
};
// The 55 column texts of the order at that record position.
OrderRead readOrder(platform::DbConnection &connection, platform::RecordSet &records, qint64 position,
                    QStringList *texts);

// The texts of the current record's 55 columns: integers as their decimal
// digits, date-times in the system's date-time text (empty when none),
// texts as stored.
QStringList orderRowTexts(platform::RecordSet &records);
// The same texts added as a row of the list, with the record's position.
void addOrderRow(platform::RecordSet &records, platform::TextRows &rows);

// The export of the result list (button 导出电子表格): the save dialog, the
// check for rows, the workbook with the sheet 业务单查询结果 holding the
// headings and the rows as the list shows them (the number columns as
// number cells, everything else as text), the save and its message. A long
// export shows its progress over the window of `over` (the page), which is
// not closed under it; cancelled, it writes no file.
void exportOrderQueryResults(const QStringList &headings, const platform::TextRows &rows,
                             QWidget *over = nullptr);

} // namespace operations
