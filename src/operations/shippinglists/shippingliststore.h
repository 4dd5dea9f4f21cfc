// Folder shippinglists/: the shipping lists (发货清单) made from the goods
// booked out today, their printing, storing and query.
#pragma once
// Database and file work of the shipping lists (发货清单): the goods booked
// out of the warehouse today (出库临时表), the consignee data of the orders
// (业务单), the saved lists (发货清单 in ywzhxx.mdb) with their table files,
// and the stage 已物流 of the orders in 业务状态.
//
// The routines work on the pair of connection and record set they are given
// (the main window's 数据库连接_主界面 / 记录集_主界面) and close it before
// they return, except queryShippingLists, whose record set stays open while
// the result list is shown.
#include "platform/recordset.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace platform {
class TableData;
}

namespace operations {

// Cells of one list row of the shipping-list table, by column (1-27).
using ShippingListCells = QMap<int, QString>;

// Layout of the shipping-list table: rows 1-3 are the header rows of the
// template grd/null.grd, list rows follow; every list row has 27 columns.
constexpr int kShippingListHeaderRows = 3;
constexpr int kShippingListColumns = 27;
// Row format of the list rows and their merged spans (first column, width).
constexpr int kShippingListRowFormat = 47;
constexpr int kShippingListRowHeight = 100;
struct ColumnSpan {
    int column;
    int width;
};
inline constexpr ColumnSpan kShippingListSpans[] = {
    {4, 3}, {7, 2}, {10, 2}, {12, 3}, {15, 5}, {20, 5}, {25, 2},
};
// Header row 2: the cells that take the list number, driver, fee, plate and
// date of the list.
constexpr int kHeaderRow = 2;
constexpr int kHeaderNumberColumn = 2;
constexpr int kHeaderDriverColumn = 5;
constexpr int kHeaderFeeColumn = 11;
constexpr int kHeaderPlateColumn = 14;
constexpr int kHeaderDateColumn = 19;
// The columns summed by the totals: pieces, held back, weight, volume.
inline constexpr int kTotalColumns[] = {3, 4, 7, 9};

// The template of an empty shipping list: program folder + "/grd/null.grd".
QString shippingListTemplatePath();

// The date text of a list: today's date text, the hour (0-23) and "点"
// ("2026年12月1日13点"). It also names the list's table file.
QString shippingListDateText(const QDateTime &moment);
// The same with "时", the bounds proposed by the shipping-list query.
QString shippingListQueryDateText(const QDateTime &moment);

// Folder of the saved table files: [发货清单项目] 表格路径 of program.ini, or
// the program folder + "/grd_fhqd/" when the key is missing; always ending
// with "/" ("\" read as "/").
QString shippingListTableFolder();
// A file name (without ".grd") made from typed text: path separators and ".."
// removed, so that the file stays inside its folder. Never empty.
QString safeShippingListFileName(const QString &typed);
// True when the file name made from the date text (with a "(n)" suffix and
// ".grd") fits the file system's limit of a file name (255 bytes).
bool shippingListFileNameFits(const QString &dateText);
// folder + name + ".grd", or, when that file exists already or a stored list
// still names it (storedPaths, compared as cleaned paths), the first free one
// of folder + name + "(2).grd", "(3)", ...
QString freeShippingListTablePath(const QString &folder, const QString &name,
                                  const QSet<QString> &storedPaths = {});

// The text a hand-typed order number is compared with: the number as the
// orders hold it (appshell::typedSerialNumber).
QString normaliseOrderNumber(const QString &typed);

// Today's goods booked out of the warehouse, in table order, with the cells
// 1-4, 7 and 9 from 出库临时表 and the consignee cells 10, 12, 15, 20, 25
// and 27 from the order of the same number in 业务单 (the last such order;
// none: those cells stay empty). Connects the pair to main.mdb itself and
// closes it. A database that cannot be opened gives no rows.
//
// When given, sources receives for each row the 出库临时表 record it came
// from, so that the save releases exactly these goods.
struct OutgoingGoodsSource {
    qint64 position = 0;     // the record's position in 出库临时表
    QString orderNumber;     // 业务单号 as stored
    QString goodsName;       // 货物名称 as stored
};
QList<ShippingListCells> loadOutgoingGoods(platform::DbConnection &connection,
                                           platform::RecordSet &recordSet,
                                           QList<OutgoingGoodsSource> *sources = nullptr);

// For each typed order number (blanks around it removed): the cells 2, 3,
// 7, 9, 10, 12, 15, 20, 25 and 27 of the last order of that number issued
// after the start of the day three days before today; cells 3 and 4 are the
// pieces shipped and held back of the order's goods booked out in
// 检货及仓库 (none booked out: the order's actual pieces, none held back);
// none when no such order exists.
QList<std::optional<ShippingListCells>> lookUpRecentOrders(platform::DbConnection &connection,
                                                           platform::RecordSet &recordSet,
                                                           const QStringList &typedNumbers,
                                                           const QDate &today);

// What the shipping-list entry page stores, as the edits hold it.
struct ShippingListForm {
    QString number;          // 发货清单号
    QString driver;          // 司机姓名
    QString driverFee;       // 司机运费
    QString plate;           // 车牌号
    QString dateText;        // 制单日期
    QString totalPieces;     // 实发件数
    QString totalHeldBack;   // 截留件数
    QString totalWeight;     // 重量
    QString totalVolume;     // 体积
    QStringList orderNumbers;   // column 1 of the list rows, in row order
};

struct SaveOutcome {
    bool saved = false;
    bool duplicate = false;  // 发货清单 holds the number already: nothing written
    QString reason;          // why beforeCommit refused the list (may be empty)
    QString tablePath;       // the table file written (also when the store failed)
};

// Writes the table file under the folder (file name from the date text, made
// safe and free) and appends the 发货清单 row through the pair (ywzhxx.mdb),
// in one transaction. A number that 发货清单 already holds is refused in
// that transaction before anything is written. The row is stored only when
// the file could be written and beforeCommit, when given, ran after it and
// gave true (the serial number's part; it may give a reason). Closes the pair.
SaveOutcome saveShippingListRecord(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet,
                                   const ShippingListForm &form, const platform::TableData &sheet,
                                   const QString &folder,
                                   const std::function<bool(QString *reason)> &beforeCommit = {});

// Sets 已物流 = "是" in the first 业务状态 row of each order number (exact
// comparison; empty numbers and numbers without a row change nothing),
// through MainDb. A failed open shows the DbAccess message.
void markOrdersShipped(platform::DbConnection &connection, platform::RecordSet &recordSet,
                       const QStringList &orderNumbers);

// Takes the goods now on a saved list out of 出库临时表, through MainDb:
// each loaded row's own record (found by its position, and only while it
// still holds the same order number and goods), and, for the numbers of rows
// typed by hand, every waiting record of that order number. Other goods,
// among them a second inspection of a listed order whose row was deleted
// from the list, stay for the next list.
void releaseOutgoingGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                          const QList<OutgoingGoodsSource> &loadedRows,
                          const QStringList &handTypedOrderNumbers);

// --- Shipping-list query.

// A criteria text with placeholders and the values bound to them.
struct QueryFilter {
    QString criteria;
    QVariantList values;
};
QueryFilter listNumberFilter(const QString &number);
// 制单日期 between the bounds, both excluded; an invalid bound matches
// nothing.
QueryFilter dateRangeFilter(const QDateTime &from, const QDateTime &to);
// Lists whose 业务单号 holds the text anywhere, case ignored.
QueryFilter orderNumberFilter(const QString &orderNumber);

// The filter of the last query by list number or by date range
// (ShippingListQueryFilter with its values); empty at program start.
QueryFilter lastShippingListQueryFilter();
void setLastShippingListQueryFilter(const QueryFilter &filter);

// Filters the open 发货清单 record set and returns the 发货清单号 of every
// record left, in record order; the set stays open and filtered.
QStringList filterShippingLists(platform::RecordSet &recordSet, const QueryFilter &filter);

// One saved list, as the query shows it.
struct ShippingListHeader {
    QString number, driver, driverFee, plate, dateText;
    QString totalPieces, totalHeldBack, totalWeight, totalVolume;
    QString tablePath;
};
// The record at the 1-based place in the filtered set; none when out of range.
std::optional<ShippingListHeader> shippingListAt(platform::RecordSet &recordSet, int place);

} // namespace operations
