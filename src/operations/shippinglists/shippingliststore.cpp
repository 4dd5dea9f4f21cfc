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
                                           QList<OutgoingGoodsSource> *sources)
{
    if (sources)
        sources->clear();
    QList<ShippingListCells> rows;
    if (appshell::DbAccess::openPair(connection, recordSet, kMainDatabase, QStringLiteral("出库临时表"),
                                     platform::OpenTable, appshell::OpenMessages::quiet())
        != appshell::OpenResult::Opened) {
        closePair(connection, recordSet);
        return rows;
    }
    for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
        ShippingListCells cells;
        cells[1] = recordSet.readText(QStringLiteral("业务单号"));
        cells[2] = recordSet.readText(QStringLiteral("货物名称"));
        cells[3] = integerCell(recordSet, QStringLiteral("件数"));
        cells[4] = integerCell(recordSet, QStringLiteral("截留件数"));
        cells[7] = integerCell(recordSet, QStringLiteral("重量"));
        cells[9] = integerCell(recordSet, QStringLiteral("体积"));
        rows.append(cells);
        if (sources)
            sources->append({recordSet.position(), cells.value(1), cells.value(2)});
    }
    recordSet.close();

    if (recordSet.open(QStringLiteral("业务单"), platform::OpenTable)) {
        for (ShippingListCells &cells : rows) {
            // Every order of the number, in table order: the last one counts.
            if (!recordSet.filter(QStringLiteral("业务单号 = ?"), {cells.value(1)}))
                continue;
            for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next())
                readConsigneeCells(recordSet, cells);
        }
    }
    closePair(connection, recordSet);
    return rows;
}

QList<std::optional<ShippingListCells>> lookUpRecentOrders(platform::DbConnection &connection,
                                                           platform::RecordSet &recordSet,
                                                           const QStringList &typedNumbers,
                                                           const QDate &today)
{
    QList<std::optional<ShippingListCells>> found;
    for (qsizetype i = 0; i < typedNumbers.size(); ++i)
        found.append(std::nullopt);
    if (appshell::DbAccess::openPair(connection, recordSet, kMainDatabase, QStringLiteral("业务单"),
                                     platform::OpenTable, appshell::OpenMessages::quiet())
        != appshell::OpenResult::Opened) {
        closePair(connection, recordSet);
        return found;
    }
    // Orders issued after the start of the day three days before today.
    const QDateTime since = today.addDays(-3).startOfDay();
    for (qsizetype i = 0; i < typedNumbers.size(); ++i) {
        const QString number = normaliseOrderNumber(typedNumbers.at(i));
        if (!recordSet.filter(QStringLiteral("开票时间 > ? and 业务单号 = ?"), {since, number}))
            continue;
        for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
            ShippingListCells cells;
            cells[2] = recordSet.readText(QStringLiteral("货物名称"));
            cells[3] = integerCell(recordSet, QStringLiteral("实际件数"));
            cells[7] = integerCell(recordSet, QStringLiteral("实际重量"));
            cells[9] = integerCell(recordSet, QStringLiteral("实际体积"));
            readConsigneeCells(recordSet, cells);
            found[i] = cells;
        }
    }
    recordSet.filter(QString());
    recordSet.close();

    // The pieces shipped and held back are those of the order's goods booked
    // out of the warehouse, as a row loaded from the exits shows them. An
    // order with no goods booked out yet keeps its actual pieces, none held
    // back.
    if (recordSet.open(QStringLiteral("检货及仓库"), platform::OpenTable)) {
        for (qsizetype i = 0; i < typedNumbers.size(); ++i) {
            if (!found.at(i)
                || !recordSet.filter(QStringLiteral("业务单号 = ? and 已出库 = ?"),
                                     {normaliseOrderNumber(typedNumbers.at(i)), QStringLiteral("是")}))
                continue;
            qint64 shipped = 0, heldBack = 0;
            bool bookedOut = false;
            for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next()) {
                bookedOut = true;
                shipped += recordSet.readInt(QStringLiteral("实发件数"));
                heldBack += recordSet.readInt(QStringLiteral("截留件数"));
            }
            if (bookedOut)
                (*found[i])[3] = platform::integerToText(shipped);
            (*found[i])[4] = platform::integerToText(heldBack);
        }
        recordSet.filter(QString());
    }
    closePair(connection, recordSet);
    return found;
}

SaveOutcome saveShippingListRecord(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet,
                                   const ShippingListForm &form, const platform::TableData &sheet,
                                   const QString &folder,
                                   const std::function<bool(QString *reason)> &beforeCommit)
{
    SaveOutcome outcome;
    bool ok = appshell::DbAccess::openPair(connection, recordSet, kRecordsDatabase, QStringLiteral("发货清单"),
                                           platform::OpenTable, appshell::OpenMessages::quiet())
            == appshell::OpenResult::Opened
        && connection.begin();
    const bool inTransaction = ok;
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
        if (!ok)
            outcome.tablePath.clear();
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

void markOrdersShipped(platform::DbConnection &connection, platform::RecordSet &recordSet,
                       const QStringList &orderNumbers)
{
    appshell::DbAccess &db = *appshell::state().MainDb;
    if (db.open(connection, recordSet, kMainDatabase, QString(), 0, QStringLiteral("业务状态"),
                platform::OpenTable)) {
        for (const QString &number : orderNumbers) {
            if (number.isEmpty())
                continue;
            // The first row of the number, searched from the first row on.
            if (recordSet.first() && recordSet.find(QStringLiteral("业务单号 = ?"), {number})) {
                recordSet.write(QStringLiteral("已物流"), QStringLiteral("是"));
                recordSet.update();
            }
        }
    }
    db.close(connection, recordSet);
}

void releaseOutgoingGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                          const QList<OutgoingGoodsSource> &loadedRows,
                          const QStringList &handTypedOrderNumbers)
{
    appshell::DbAccess &db = *appshell::state().MainDb;
    if (db.open(connection, recordSet, kMainDatabase, QString(), 0, QStringLiteral("出库临时表"),
                platform::OpenTable)) {
        for (const OutgoingGoodsSource &row : loadedRows) {
            // A record taken away meanwhile (by another copy of the program)
            // may have left its position to other goods: those stay.
            if (!recordSet.gotoPosition(row.position)
                || recordSet.readText(QStringLiteral("业务单号")) != row.orderNumber
                || recordSet.readText(QStringLiteral("货物名称")) != row.goodsName)
                continue;
            recordSet.remove(platform::DeleteCurrent);
        }
        for (const QString &number : handTypedOrderNumbers) {
            if (number.isEmpty() || !recordSet.filter(QStringLiteral("业务单号 = ?"), {number}))
                continue;
            if (recordSet.recordCount() > 0)
                recordSet.remove(platform::DeleteAll);
        }
        recordSet.filter(QString());
        recordSet.update();
    }
    db.close(connection, recordSet);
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

QStringList filterShippingLists(platform::RecordSet &recordSet, const QueryFilter &filter)
{
    QStringList numbers;
    if (!recordSet.filter(filter.criteria, filter.values))
        return numbers;
    for (bool ok = recordSet.first(); ok && !recordSet.isEof(); ok = recordSet.next())
        numbers << recordSet.readText(QStringLiteral("发货清单号"));
    return numbers;
}

std::optional<ShippingListHeader> shippingListAt(platform::RecordSet &recordSet, int place)
{
    if (place < 1 || !recordSet.isOpen() || !recordSet.gotoOrdinal(place))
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
