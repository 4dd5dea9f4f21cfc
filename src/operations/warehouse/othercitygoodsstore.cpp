/*
 * Reads and writes the consignments of table 外地入埠货物 in ywzhxx.mdb through a connection and record
 * set pair that the caller passes in. withTable opens the pair, runs one piece of work on the open
 * table and closes both, so every public routine leaves the pair closed whatever happened.
 * readCurrent and formValues map between the columns and OtherCityGoods, and both append and
 * update write through formValues. Listing fills the text rows and the ShownRecordList in step.
 * Reading and updating first check through the ShownRecord that the listed record is still there.
 */
#include "operations/warehouse/othercitygoodsstore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/convert.h"

#include <functional>

namespace operations {

namespace {

const QString kTable = QStringLiteral("外地入埠货物");
const QString kDatabase = QStringLiteral("ywzhxx.mdb");

// Connects to ywzhxx.mdb, opens the table, runs work and closes both. A
// failed opening shows the given messages.
bool withTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
               const std::function<bool(platform::RecordSet &)> &work,
               const appshell::OpenMessages &messages = appshell::OpenMessages::quiet())
{
    // The && short-circuits, so work runs only when openPair reports Opened; a failed opening
    // returns false without calling it.
    bool ok = appshell::DbAccess::openPair(connection, recordSet, kDatabase, kTable,
                                           platform::OpenTable, messages)
                  == appshell::OpenResult::Opened
              && work(recordSet);
    // This runs after a failed opening or failed work too, so none of the routines below closes
    // the pair itself.
    closePair(connection, recordSet);
    return ok;
}

// Copies the record under the cursor. 已提货 becomes true only for the exact text "是"; any other text
// reads as false.
OtherCityGoods readCurrent(platform::RecordSet &rs)
{
    OtherCityGoods g;
    g.品名 = rs.readText(QStringLiteral("品名"));
    g.始发地 = rs.readText(QStringLiteral("始发地"));
    g.到达日期 = rs.readDateTime(QStringLiteral("到达日期"));
    g.入库人 = rs.readText(QStringLiteral("入库人"));
    g.提货方式 = rs.readText(QStringLiteral("提货方式"));
    g.原包装 = rs.readText(QStringLiteral("原包装"));
    g.件数 = rs.readInt(QStringLiteral("件数"));
    g.重量 = rs.readInt(QStringLiteral("重量"));
    g.体积 = rs.readInt(QStringLiteral("体积"));
    g.提货人姓名 = rs.readText(QStringLiteral("提货人姓名"));
    g.提货人电话 = rs.readText(QStringLiteral("提货人电话"));
    g.提货人单位 = rs.readText(QStringLiteral("提货人单位"));
    g.提货人地址 = rs.readText(QStringLiteral("提货人地址"));
    g.提货日期 = rs.readDateTime(QStringLiteral("提货日期"));
    g.出库人 = rs.readText(QStringLiteral("出库人"));
    g.已提货 = rs.readText(QStringLiteral("已提货")) == QStringLiteral("是");
    return g;
}

// The fifteen columns the form stores, from 品名 to 出库人.
RecordValues formValues(const OtherCityGoods &g)
{
    // 已提货 is left out here. updateOtherCityGoods writes it separately, and appendOtherCityGoods
    // never sets it.
    return {{QStringLiteral("品名"), g.品名},
            {QStringLiteral("始发地"), g.始发地},
            {QStringLiteral("到达日期"), g.到达日期},
            {QStringLiteral("入库人"), g.入库人},
            {QStringLiteral("提货方式"), g.提货方式},
            {QStringLiteral("原包装"), g.原包装},
            {QStringLiteral("件数"), g.件数},
            {QStringLiteral("重量"), g.重量},
            {QStringLiteral("体积"), g.体积},
            {QStringLiteral("提货人姓名"), g.提货人姓名},
            {QStringLiteral("提货人电话"), g.提货人电话},
            {QStringLiteral("提货人单位"), g.提货人单位},
            {QStringLiteral("提货人地址"), g.提货人地址},
            {QStringLiteral("提货日期"), g.提货日期},
            {QStringLiteral("出库人"), g.出库人}};
}

} // namespace

// Both comparisons are strict, so a consignment arriving exactly at from or at to is not listed.
// notCollected binds "否", which keeps only goods not yet picked up; false binds "是".
OtherCityGoodsFilter otherCityGoodsFilterFor(const QDateTime &from, const QDateTime &to, bool notCollected)
{
    // An invalid bound matches nothing.
    return {QStringLiteral("到达日期 > ? and 到达日期 < ? and 已提货 = ?"),
            {from, to,
             notCollected ? QStringLiteral("否") : QStringLiteral("是")}};
}

void setLastOtherCityGoodsFilter(const OtherCityGoodsFilter &filter)
{
    // When no program state exists the call does nothing, and it reports no failure.
    if (appshell::hasProgramState())
        appshell::state().OtherCityGoodsFilter = filter.criteria;
}

bool appendOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                          const OtherCityGoods &g)
{
    // The opening here uses the default quiet messages, unlike listing and reading. The result is
    // true only when the table opened and appendRecordValues stored the row.
    return withTable(connection, recordSet,
                     [&g](platform::RecordSet &rs) { return appendRecordValues(rs, formValues(g)); });
}

bool listOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                        const OtherCityGoodsFilter &filter, platform::TextRows *rows,
                        appshell::ShownRecordList *listed,
                        const std::function<bool(int, int)> &progress)
{
    static const QStringList texts = {QStringLiteral("品名"), QStringLiteral("始发地"), QStringLiteral("原包装")};
    static const QStringList people = {QStringLiteral("提货人姓名"), QStringLiteral("提货人电话"),
                                       QStringLiteral("提货人单位")};
    // Seven columns: the three texts, 件数 and the three pickup-person columns. They are emptied
    // before the table is opened, so a failed opening leaves no old rows behind.
    rows->reset(int(texts.size() + 1 + people.size()));
    listed->clear();
    // Starts true, so a failed opening is reported through opened alone.
    bool read = true;
    const bool opened = withTable(connection, recordSet, [&](platform::RecordSet &rs) {
        // A filter or walk that fails has said why; nothing of it is listed.
        read = rs.filter(filter.criteria, filter.values);
        // The field indexes are looked up once, before the walk, and not for each record.
        QList<int> textFields, peopleFields;
        for (const QString &column : texts)
            textFields << rs.fieldIndex(column);
        for (const QString &column : people)
            peopleFields << rs.fieldIndex(column);
        const int pieces = rs.fieldIndex(QStringLiteral("件数"));
        const bool whole = walkRecordsInto(rs, *rows, progress, [&](qint64) {
            // Each row is keyed by its record's position. listed gets exactly one entry per row,
            // in the same order, so row i and entry i describe the same record.
            rows->beginRow(rs.position());
            for (int field : std::as_const(textFields))
                rows->addCell(rs.readText(field));
            rows->addCell(QString::number(rs.readInt(pieces)));
            for (int field : std::as_const(peopleFields))
                rows->addCell(rs.readText(field));
            listed->append(appshell::ShownRecord::read(rs));
        });
        // If progress stopped the walk (whole false) and there is no error text, read stays true:
        // the call succeeds with an empty list. A walk that ended on an error makes read false.
        read = read && (whole || rs.lastError().isEmpty());
        // Either kind of cut-short walk drops the partial rows, so rows and listed never hold half
        // a result. columnCount keeps the seven columns.
        if (!whole || !read) {
            rows->reset(rows->columnCount());
            listed->clear();
        }
        // A set that could not be read is only closed: reading it again
        // unfiltered would tell its failure twice.
        if (read)
            rs.filter(QString());
        // Always true, so withTable's result reflects only the opening; read carries the outcome
        // of reading.
        return true;
    }, appshell::OpenMessages::standard());
    return opened && read;
}

ListedGoods readOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                               const appshell::ShownRecord &listed, OtherCityGoods &goods)
{
    // Stays Failed when the table cannot be opened, because the work then never runs.
    ListedGoods result = ListedGoods::Failed;
    // A file or table that cannot be read is said so, with the cause.
    withTable(connection, recordSet, [&](platform::RecordSet &rs) {
        // On false the record is no longer the one listed. goods is left untouched and the caller
        // gets Changed.
        if (!listed.find(rs)) {
            result = ListedGoods::Changed;
            return false;
        }
        goods = readCurrent(rs);
        result = ListedGoods::Done;
        return true;
    }, appshell::OpenMessages::standard());
    return result;
}

ListedGoods updateOtherCityGoods(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                 const appshell::ShownRecord &listed, const OtherCityGoods &goods)
{
    // writeShownRecord locates the listed record itself. The lambda writes the fifteen form
    // columns and 已提货, then stores them with update.
    const appshell::TransactionWrite written = appshell::writeShownRecord(
        connection, recordSet, kDatabase, kTable, platform::OpenTable, listed, [&](platform::RecordSet &rs) {
            for (const auto &[column, value] : formValues(goods))
                rs.write(column, value);
            rs.write(QStringLiteral("已提货"), goods.已提货 ? QStringLiteral("是") : QStringLiteral("否"));
            return rs.update() ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
        });
    // Changed is checked first, so a record that is no longer the one listed is reported as
    // Changed, not as Failed.
    if (written.outcome == appshell::TransactionWrite::Changed)
        return ListedGoods::Changed;
    return written.ok() ? ListedGoods::Done : ListedGoods::Failed;
}

} // namespace operations
