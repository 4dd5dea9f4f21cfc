#include "operations/shippinglists/shippingliststore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/tablecontrol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace operations {

namespace {

const QString kMainDatabase = QStringLiteral("main.mdb");
const QString kRecordsDatabase = QStringLiteral("ywzhxx.mdb");

// The consignee cells of a list row from the current 业务单 record.
void readConsigneeCells(platform::RecordSet &rs, ShippingListCells &cells)
{
    cells[10] = rs.readText(QStringLiteral("收货人姓名"));
    cells[12] = rs.readText(QStringLiteral("收货单位"));
    cells[15] = rs.readText(QStringLiteral("收货地址"));
    cells[20] = rs.readText(QStringLiteral("收货电话")) + QStringLiteral("\r\n")
        + rs.readText(QStringLiteral("收货手机"));
    // Cash to collect: the amount of an order with cash on delivery.
    cells[25] = rs.readText(QStringLiteral("代收货款否")) == QStringLiteral("是")
        ? rs.readText(QStringLiteral("代收货款金额"))
        : QString();
    cells[27] = rs.readText(QStringLiteral("结算方式"));
}

QString integerCell(platform::RecordSet &rs, const QString &column)
{
    return platform::integerToText(rs.readInt(column));
}

// The goods of the current 出库临时表 record, found at the position.
OutgoingGoodsSource readOutgoingGoods(platform::RecordSet &rs, qint64 position)
{
    OutgoingGoodsSource goods;
    goods.position = position;
    goods.orderNumber = rs.readText(QStringLiteral("业务单号"));
    goods.goodsName = rs.readText(QStringLiteral("货物名称"));
    goods.pieces = rs.readInt(QStringLiteral("件数"));
    goods.heldBack = rs.readInt(QStringLiteral("截留件数"));
    goods.weight = rs.readInt(QStringLiteral("重量"));
    goods.volume = rs.readInt(QStringLiteral("体积"));
    return goods;
}

// main.mdb as the shipping-list save sees it beside ywzhxx.mdb, on the same
// connection and in the same transaction.
const QString kWaitingSchema = QStringLiteral("waiting");

bool attachWaitingGoods(platform::DbConnection &connection)
{
    return connection.attachFile(platform::dataPath(kMainDatabase), kWaitingSchema);
}

// Inside the save's transaction: every good the list carries must still wait
// in 出库临时表, at its position and as the row showed it; those that do not
// are given in *gone and nothing is changed. Otherwise the goods leave
// 出库临时表 and the first 业务状态 row of each listed order gets 已物流 =
// "是" (exact comparison; a number without a row changes nothing). False
// with *error on a database error.
bool takeListedGoods(platform::DbConnection &connection, platform::RecordSet &rs,
                     const ShippingListForm &form, QList<OutgoingGoodsSource> *gone, QString *error)
{
    const QString table = kWaitingSchema + QStringLiteral(".出库临时表");
    QSet<qint64> taken;
    for (const OutgoingGoodsSource &goods : form.goods) {
        if (taken.contains(goods.position))
            continue;
        taken.insert(goods.position);
        if (!rs.open(QStringLiteral("select 业务单号, 货物名称, 件数, 截留件数, 重量, 体积 from ") + table
                         + QStringLiteral(" where rowid = ?"),
                     platform::OpenSql, {goods.position})) {
            *error = rs.lastError();
            return false;
        }
        const bool waiting = rs.recordCount() == 1 && readOutgoingGoods(rs, goods.position) == goods;
        rs.close();
        if (!waiting)
            gone->append(goods);
    }
    if (!gone->isEmpty())
        return false;
    for (const qint64 position : std::as_const(taken)) {
        if (!connection.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where rowid = ?"),
                                {position})) {
            *error = connection.lastError();
            return false;
        }
    }
    const QString stages = kWaitingSchema + QStringLiteral(".业务状态");
    for (const QString &number : form.orderNumbers) {
        if (number.isEmpty())
            continue;
        if (!connection.execute(QStringLiteral("update ") + stages + QStringLiteral(" set 已物流 = ? where rowid = "
                                                                                    "(select min(rowid) from ")
                                    + stages + QStringLiteral(" where 业务单号 = ?)"),
                                {QStringLiteral("是"), number})) {
            *error = connection.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

QString shippingListTemplatePath()
{
    return platform::programPath(QStringLiteral("grd/null.grd"));
}

QString shippingListDateText(const QDateTime &moment)
{
    return platform::dateToText(moment.date()) + QString::number(moment.time().hour())
        + QStringLiteral("点");
}

QString shippingListQueryDateText(const QDateTime &moment)
{
    return platform::dateToText(moment.date()) + QString::number(moment.time().hour())
        + QStringLiteral("时");
}

QString shippingListTableFolder()
{
    QString folder = platform::readIni(platform::programPath(QStringLiteral("program.ini")),
                                       QStringLiteral("发货清单项目"), QStringLiteral("表格路径"));
    if (folder.trimmed().isEmpty())
        folder = platform::programFolder() + QStringLiteral("/grd_fhqd/");
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The file name follows the folder text directly; a folder typed without
    // its closing separator still names the folder itself.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString safeShippingListFileName(const QString &typed)
{
    QString name;
    name.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            continue;
        name += c;
    }
    // ".." can climb out of the folder only next to a separator, but a name
    // made of dots alone is no file name either: drop every "..".
    while (name.contains(QStringLiteral("..")))
        name.remove(QStringLiteral(".."));
    name = name.trimmed();
    if (name.isEmpty() || name == QStringLiteral("."))
        name = QStringLiteral("发货清单");
    return name;
}

bool shippingListFileNameFits(const QString &dateText)
{
    // Room for the suffix a second list of the same name gets.
    const QString longest = safeShippingListFileName(dateText) + QStringLiteral("(999).grd");
    return QFile::encodeName(longest).size() <= 255;
}

QString freeShippingListTablePath(const QString &folder, const QString &name,
                                  const QSet<QString> &storedPaths)
{
    const auto taken = [&](const QString &path) {
        return QFileInfo::exists(path) || storedPaths.contains(QDir::cleanPath(path));
    };
    QString path = folder + name + QStringLiteral(".grd");
    for (int n = 2; taken(path); ++n)
        path = folder + name + QStringLiteral("(%1).grd").arg(n);
    return path;
}

QString normaliseOrderNumber(const QString &typed)
{
    return appshell::typedSerialNumber(typed);
}

QList<ShippingListCells> loadOutgoingGoods(platform::DbConnection &connection,
                                           platform::RecordSet &recordSet,
                                           QList<OutgoingGoodsSource> *sources,
                                           const std::function<void(int, int)> &progress, QString *error)
{
    if (sources)
        sources->clear();
    QList<ShippingListCells> rows;
    // What could not be read gives no rows, with its cause.
    const auto unreadable = [&](const QString &why) {
        if (error)
            *error = why;
        if (sources)
            sources->clear();
        closePair(connection, recordSet);
        return QList<ShippingListCells>();
    };
    if (appshell::DbAccess::openPair(connection, recordSet, kMainDatabase, QStringLiteral("出库临时表"),
                                     platform::OpenTable, appshell::OpenMessages::quiet())
        != appshell::OpenResult::Opened)
        return unreadable(connection.isConnected() ? recordSet.lastError() : connection.lastError());
    // Each of the goods is read, then its order looked up: two steps each.
    const int steps = 2 * qMax(0, recordSet.recordCount());
    int done = 0;
    for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
        if (progress)
            progress(done++, steps);
        const OutgoingGoodsSource goods = readOutgoingGoods(recordSet, recordSet.position());
        ShippingListCells cells;
        cells[1] = goods.orderNumber;
        cells[2] = goods.goodsName;
        cells[3] = platform::integerToText(goods.pieces);
        cells[4] = platform::integerToText(goods.heldBack);
        cells[7] = platform::integerToText(goods.weight);
        cells[9] = platform::integerToText(goods.volume);
        rows.append(cells);
        if (sources)
            sources->append(goods);
    }
    recordSet.close();

    if (!recordSet.open(QStringLiteral("业务单"), platform::OpenTable))
        return unreadable(recordSet.lastError());
    for (ShippingListCells &cells : rows) {
        if (progress)
            progress(done++, steps);
        // Every order of the number, in table order: the last one counts.
        if (!recordSet.filter(QStringLiteral("业务单号 = ?"), {cells.value(1)}))
            continue;
        for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next())
            readConsigneeCells(recordSet, cells);
    }
    closePair(connection, recordSet);
    return rows;
}

QList<HandRowFill> lookUpRecentOrders(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                      const QStringList &typedNumbers, const QDate &today,
                                      const QList<OutgoingGoodsSource> &onList, QString *error)
{
    QList<HandRowFill> fills(typedNumbers.size());
    const auto unreadable = [&](const QString &why) {
        *error = why;
        closePair(connection, recordSet);
        return QList<HandRowFill>(typedNumbers.size());
    };
    if (appshell::DbAccess::openPair(connection, recordSet, kMainDatabase, QStringLiteral("业务单"),
                                     platform::OpenTable, appshell::OpenMessages::quiet())
        != appshell::OpenResult::Opened)
        return unreadable(connection.isConnected() ? recordSet.lastError() : connection.lastError());
    // Orders issued after the start of the day three days before today.
    const QDateTime since = today.addDays(-3).startOfDay();
    for (qsizetype i = 0; i < typedNumbers.size(); ++i) {
        const QString number = normaliseOrderNumber(typedNumbers.at(i));
        if (!recordSet.filter(QStringLiteral("开票时间 > ? and 业务单号 = ?"), {since, number}))
            continue;
        for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
            ShippingListCells &cells = fills[i].cells;
            cells[2] = recordSet.readText(QStringLiteral("货物名称"));
            readConsigneeCells(recordSet, cells);
            fills[i].result = HandRowFill::Result::NothingWaiting;
        }
    }
    recordSet.filter(QString());
    recordSet.close();

    // The row carries the order's goods that wait in 出库临时表 and are on
    // no row of the list yet: its counts are theirs, as a row loaded from the
    // exits shows them. Goods already shipped on an earlier list have left
    // the table.
    QSet<qint64> carried;
    for (const OutgoingGoodsSource &goods : onList)
        carried.insert(goods.position);
    if (!recordSet.open(QStringLiteral("出库临时表"), platform::OpenTable))
        return unreadable(recordSet.lastError());
    for (qsizetype i = 0; i < typedNumbers.size(); ++i) {
        HandRowFill &fill = fills[i];
        if (fill.result == HandRowFill::Result::NoOrder
            || !recordSet.filter(QStringLiteral("业务单号 = ?"), {normaliseOrderNumber(typedNumbers.at(i))}))
            continue;
        for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
            const qint64 position = recordSet.position();
            if (carried.contains(position))
                continue;
            carried.insert(position);
            fill.goods.append(readOutgoingGoods(recordSet, position));
        }
        if (fill.goods.isEmpty())
            continue;
        qint64 pieces = 0, heldBack = 0, weight = 0, volume = 0;
        for (const OutgoingGoodsSource &goods : std::as_const(fill.goods)) {
            pieces += goods.pieces;
            heldBack += goods.heldBack;
            weight += goods.weight;
            volume += goods.volume;
        }
        fill.cells[3] = platform::integerToText(pieces);
        fill.cells[4] = platform::integerToText(heldBack);
        fill.cells[7] = platform::integerToText(weight);
        fill.cells[9] = platform::integerToText(volume);
        fill.result = HandRowFill::Result::Filled;
    }
    recordSet.filter(QString());
    closePair(connection, recordSet);
    return fills;
}

SaveOutcome saveShippingListRecord(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet,
                                   const ShippingListForm &form, const platform::TableData &sheet,
                                   const QString &folder,
                                   const std::function<bool(QString *reason)> &beforeCommit)
{
    SaveOutcome outcome;
    // main.mdb joins the transaction: the list's goods and orders are written
    // with the list. Both files are held for writing from the start, so that
    // another desk saving a list at the same moment waits for this one.
    bool ok = appshell::DbAccess::connectPair(connection, recordSet, kRecordsDatabase,
                                              appshell::OpenMessages::quiet())
        && attachWaitingGoods(connection) && connection.begin();
    const bool inTransaction = ok;
    if (!ok)
        outcome.reason = connection.lastError();
    ok = ok && recordSet.open(QStringLiteral("发货清单"), platform::OpenTable);
    // The files the stored lists name, also those gone from the folder: a new
    // list never takes a name an older record still shows its sheet by.
    QSet<QString> storedPaths;
    if (ok) {
        // No two lists under one number.
        bool readFailed = false;
        outcome.duplicate = appshell::serialNumberStored(connection, appshell::SerialKind::ShippingList,
                                                         form.number, &readFailed);
        ok = !outcome.duplicate && !readFailed;
    }
    if (ok) {
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
            const QString stored = recordSet.readText(QStringLiteral("表格文件路径"));
            if (!stored.isEmpty())
                storedPaths.insert(QDir::cleanPath(QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        }
        ok = recordSet.append();
    }
    if (ok) {
        // The table file first: a list is stored only together with its sheet,
        // under a name of its own (a second list of the same hour gets "(2)").
        QDir().mkpath(folder);
        outcome.tablePath =
            freeShippingListTablePath(folder, safeShippingListFileName(form.dateText), storedPaths);
        ok = sheet.saveFile(outcome.tablePath);
        if (!ok) {
            outcome.reason = sheet.lastError();
            outcome.tablePath.clear();
        }
    }
    if (ok) {
        recordSet.write(QStringLiteral("发货清单号"), form.number);
        recordSet.write(QStringLiteral("司机姓名"), form.driver);
        recordSet.write(QStringLiteral("司机运费"), platform::textToInteger(form.driverFee));
        recordSet.write(QStringLiteral("车牌号"), form.plate);
        // An unreadable date text is stored as no date.
        recordSet.write(QStringLiteral("制单日期"), form.dateText);
        recordSet.write(QStringLiteral("实发件数"), platform::textToInteger(form.totalPieces));
        recordSet.write(QStringLiteral("截留件数"), platform::textToInteger(form.totalHeldBack));
        recordSet.write(QStringLiteral("重量"), platform::textToInteger(form.totalWeight));
        recordSet.write(QStringLiteral("体积"), platform::textToInteger(form.totalVolume));
        recordSet.write(QStringLiteral("表格文件路径"), outcome.tablePath);
        recordSet.write(QStringLiteral("业务单号"), form.orderNumbers.join(QLatin1Char('&')));
        ok = recordSet.update();
    }
    recordSet.close();
    // Goods that left 出库临时表 meanwhile are on another list: this one is
    // not stored.
    ok = ok && takeListedGoods(connection, recordSet, form, &outcome.goneGoods, &outcome.reason);
    ok = ok && (!beforeCommit || beforeCommit(&outcome.reason));
    ok = ok && connection.commit();
    if (!ok && inTransaction)
        connection.rollback();
    if (!ok && !outcome.tablePath.isEmpty()) {
        // No sheet stays behind without the list that names it.
        QFile::remove(outcome.tablePath);
        outcome.tablePath.clear();
    }
    outcome.saved = ok;
    closePair(connection, recordSet);
    return outcome;
}

QString goneGoodsText(const QList<OutgoingGoodsSource> &goods)
{
    QStringList lines;
    for (const OutgoingGoodsSource &g : goods)
        lines << QStringLiteral("业务单号 %1  %2  %3件").arg(g.orderNumber, g.goodsName).arg(g.pieces);
    return lines.join(QLatin1Char('\n'));
}

// ------------------------------------------------------------------ query

QueryFilter listNumberFilter(const QString &number)
{
    return {QStringLiteral("发货清单号 = ?"), {number}};
}

QueryFilter dateRangeFilter(const QDateTime &from, const QDateTime &to)
{
    return {QStringLiteral("制单日期 > ? and 制单日期 < ?"), {from, to}};
}

QueryFilter orderNumberFilter(const QString &orderNumber)
{
    return {QStringLiteral("instr(lower(ifnull(业务单号, '')), lower(?)) > 0"), {orderNumber}};
}

namespace {
// The values that belong to the criteria kept in ShippingListQueryFilter.
QueryFilter &storedFilter()
{
    static QueryFilter filter;
    return filter;
}
} // namespace

QueryFilter lastShippingListQueryFilter()
{
    const QString criteria = appshell::state().ShippingListQueryFilter;
    const QueryFilter &stored = storedFilter();
    if (criteria.isEmpty() || criteria != stored.criteria)
        return {};
    return stored;
}

void setLastShippingListQueryFilter(const QueryFilter &filter)
{
    storedFilter() = filter;
    appshell::state().ShippingListQueryFilter = filter.criteria;
}

std::optional<QStringList> filterShippingLists(platform::RecordSet &recordSet, const QueryFilter &filter)
{
    QStringList numbers;
    if (!recordSet.filter(filter.criteria, filter.values))
        return std::nullopt;
    for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next())
        numbers << recordSet.readText(QStringLiteral("发货清单号"));
    return numbers;
}

std::optional<ShippingListHeader> shippingListAt(platform::RecordSet &query, int place, QString *error)
{
    if (error)
        error->clear();
    if (place < 1 || !query.isOpen() || !query.gotoOrdinal(place))
        return std::nullopt;
    // The query's walk has ended and holds the file no more: the list is
    // read in a read of its own, whose failure (another program holding the
    // file) is told rather than shown as an empty list.
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    const auto closeRead = qScopeGuard([&] { closePair(connection, recordSet); });
    const appshell::OpenResult opened = appshell::DbAccess::openPair(
        connection, recordSet, kRecordsDatabase, QStringLiteral("select * from 发货清单 where rowid = ?"),
        platform::OpenSql, appshell::OpenMessages::quiet(), {query.position()});
    if (opened != appshell::OpenResult::Opened) {
        if (error)
            *error = opened == appshell::OpenResult::NotConnected ? connection.lastError() : recordSet.lastError();
        return std::nullopt;
    }
    if (recordSet.recordCount() < 1 || !recordSet.first())
        return std::nullopt;
    ShippingListHeader h;
    h.number = recordSet.readText(QStringLiteral("发货清单号"));
    h.driver = recordSet.readText(QStringLiteral("司机姓名"));
    h.driverFee = integerCell(recordSet, QStringLiteral("司机运费"));
    h.plate = recordSet.readText(QStringLiteral("车牌号"));
    h.dateText = recordSet.readText(QStringLiteral("制单日期"));
    h.totalPieces = integerCell(recordSet, QStringLiteral("实发件数"));
    h.totalHeldBack = integerCell(recordSet, QStringLiteral("截留件数"));
    h.totalWeight = integerCell(recordSet, QStringLiteral("重量"));
    h.totalVolume = integerCell(recordSet, QStringLiteral("体积"));
    h.tablePath = recordSet.readText(QStringLiteral("表格文件路径"));
    return h;
}

} // namespace operations
