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
#include "platform/gridfile.h"
#include "platform/recordset.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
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
// The goods rows one list may hold: its table file holds the header rows and
// the list rows, no more rows (and cells) in all than a table file may.
constexpr int kShippingListMostGoodsRows =
    std::min<qint64>(platform::MaxTableFileRows, platform::MaxTableFileCells / kShippingListColumns)
    - kShippingListHeaderRows;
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

// Goods waiting in 出库临时表 that a list row carries: the record's position
// and what the record held when the row was filled. The save takes exactly
// these records, and only while each still holds what the row showed.
struct OutgoingGoodsSource {
    qint64 position = 0;     // the record's position in 出库临时表
    QString orderNumber;     // 业务单号 as stored
    QString goodsName;       // 货物名称 as stored
    qint64 pieces = 0;       // 件数
    qint64 heldBack = 0;     // 截留件数
    qint64 weight = 0;       // 重量
    qint64 volume = 0;       // 体积
    bool operator==(const OutgoingGoodsSource &) const = default;
};

// Today's goods booked out of the warehouse, in table order, with the cells
// 1-4, 7 and 9 from 出库临时表 and the consignee cells 10, 12, 15, 20, 25
// and 27 from the order of the same number in 业务单 (the last such order;
// none: those cells stay empty). Connects the pair to main.mdb itself and
// closes it. A database or table that cannot be opened gives no rows, and
// *error (when given) the platform's error text, which tells the cause.
//
// When given, sources receives for each row the 出库临时表 record it came
// from, so that the save takes exactly these goods; progress is told
// (done, total) as the goods are read and their orders looked up.
QList<ShippingListCells> loadOutgoingGoods(platform::DbConnection &connection,
                                           platform::RecordSet &recordSet,
                                           QList<OutgoingGoodsSource> *sources = nullptr,
                                           const std::function<void(int, int)> &progress = {},
                                           QString *error = nullptr);

// What the data of a row typed by hand comes to.
struct HandRowFill {
    enum class Result {
        NoOrder,          // no order of that number issued in the period
        NothingWaiting,   // the order has no goods waiting that the list lacks
        Filled,
    };
    Result result = Result::NoOrder;
    // Filled: cells 2, 7, 9 ... of the row; 3, 4, 7 and 9 are the sums of
    // the goods below.
    ShippingListCells cells;
    // Filled: the goods the row carries.
    QList<OutgoingGoodsSource> goods;
};

// For each typed order number (blanks around it removed): the goods name and
// the consignee cells 10, 12, 15, 20, 25 and 27 of the last order of that
// number issued after the start of the day three days before today, and the
// order's goods still waiting in 出库临时表 that the list does not carry yet
// (onList, and the goods given to an earlier row of the same call): their
// pieces, held-back pieces, weight and volume summed into cells 3, 4, 7 and
// 9. Connects the pair to main.mdb itself and closes it. When a table cannot
// be read, *error tells why and every row is NoOrder.
QList<HandRowFill> lookUpRecentOrders(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                      const QStringList &typedNumbers, const QDate &today,
                                      const QList<OutgoingGoodsSource> &onList, QString *error);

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
    // The waiting goods the list rows carry (loaded from the exits or given
    // to a row typed by hand): the save takes them out of 出库临时表.
    QList<OutgoingGoodsSource> goods;
};

struct SaveOutcome {
    bool saved = false;
    bool duplicate = false;  // 发货清单 holds the number already: nothing written
    QString reason;          // why the table file could not be written, or why
                             // beforeCommit refused the list (may be empty)
    QString tablePath;       // the table file written (also when the store failed)
    // Goods of the list that wait no longer (taken by another list, or
    // changed, meanwhile): nothing was written.
    QList<OutgoingGoodsSource> goneGoods;
};

// Writes the table file under the folder (file name from the date text, made
// safe and free) and appends the 发货清单 row through the pair (ywzhxx.mdb),
// in one transaction that also holds main.mdb: in it the list's goods are
// taken out of 出库临时表 (see takeListedGoods) and its orders get 已物流 =
// "是" in 业务状态, so that the list, its goods and its orders are stored
// together or not at all. A number that 发货清单 already holds is refused in
// that transaction before anything is written. The row is stored only when
// the file could be written, every good of the list was still waiting, and
// beforeCommit, when given, ran after it and gave true (the serial number's
// part; it may give a reason). Closes the pair.
SaveOutcome saveShippingListRecord(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet,
                                   const ShippingListForm &form, const platform::TableData &sheet,
                                   const QString &folder,
                                   const std::function<bool(QString *reason)> &beforeCommit = {});

// The text naming goods that wait no longer, one line each: order number,
// goods name and pieces.
QString goneGoodsText(const QList<OutgoingGoodsSource> &goods);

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
// record left, in record order; the set stays open and filtered. Nothing
// when the set could not be filtered (the record set has told the user
// why).
std::optional<QStringList> filterShippingLists(platform::RecordSet &recordSet, const QueryFilter &filter);

// One saved list, as the query shows it.
struct ShippingListHeader {
    QString number, driver, driverFee, plate, dateText;
    QString totalPieces, totalHeldBack, totalWeight, totalVolume;
    QString tablePath;
};
// The record at the 1-based place in the filtered set, read anew through a
// pair of its own (the query's set stays as it is); none when out of range
// or gone, and none when it could not be read: *error (when given) then
// holds the platform's error text, which tells the cause.
std::optional<ShippingListHeader> shippingListAt(platform::RecordSet &recordSet, int place,
                                                 QString *error = nullptr);

} // namespace operations
