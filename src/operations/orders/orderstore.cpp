/*
 * Reads and writes the order desk's rows: customer names and contacts from 客户信息 of ywzhxx.mdb, the
 * 检货临时库 queue of main.mdb, and the save of a whole order. Each reader connects the given pair
 * through openTable, walks the table and closes the pair with closePair before it returns,
 * whatever the outcome. storeOrder connects the pair to ywzhxx.mdb and attaches main.mdb as
 * orders. Inside one transaction it checks the number, appends the 业务单 and 业务状态 rows, takes each
 * inspection, counts the shipment and issues the number, then commits. Its helpers appendOrderRow,
 * takeInspection and countShipment report failure and leave the rollback and the closing of the
 * pair to storeOrder's fail lambda.
 */
#include "operations/orders/orderstore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace operations {

namespace {

// These are bare file names: openTable and connectPair get them as they are, and attachFile gets
// kMainDatabase resolved through platform::dataPath.
const QString kMainDatabase = QStringLiteral("main.mdb");
const QString kCustomerDatabase = QStringLiteral("ywzhxx.mdb");
const QString kCustomers = QStringLiteral("客户信息");
const QString kOrders = QStringLiteral("业务单");
const QString kOrderStatus = QStringLiteral("业务状态");
const QString kPending = QStringLiteral("检货临时库");

// Connects the pair to a file of data/ and opens a table (no messages here;
// the callers report the outcome).
OpenOutcome openTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
                      const QString &fileName, const QString &table)
{
    // The OpenResult is handed back unchanged, so readCustomerCompanies and findCustomer can pass
    // to their callers whether the file or the table failed.
    return appshell::DbAccess::openPair(connection, recordSet, fileName, table, platform::OpenTable,
                                        appshell::OpenMessages::quiet());
}

// Chooses how appendOrderRow converts a form text before writing it: Text as typed, Integer
// through platform::textToInteger, DateTime through platform::textToDateTime.
enum class ColumnKind { Text, Integer, DateTime };

struct FormColumn {
    QString name;
    ColumnKind kind;
};

// The columns the save writes from the form, in the order it writes them.
const QList<FormColumn> &formColumns()
{
    // A function-local static built once by the lambda on the first call; C++ makes that
    // initialization thread-safe, and orderFormColumns derives its names from it.
    static const QList<FormColumn> columns = [] {
        const auto T = ColumnKind::Text;
        const auto I = ColumnKind::Integer;
        const auto D = ColumnKind::DateTime;
        // QString::fromUtf8 below reads these narrow literals as UTF-8, so the source must be
        // compiled with a UTF-8 execution character set. The list holds 39 columns, and
        // appendOrderRow writes them in exactly this order.
        const std::initializer_list<std::pair<const char *, ColumnKind>> list = {
            {"业务单号", T}, {"发货方式", T}, {"发货类型", T}, {"实际发货单位", T}, {"结算方式", T},
            {"希望到达时间", D}, {"到达地", T}, {"回单数", T}, {"委托人姓名", T}, {"委托单位", T},
            {"委托地址", T}, {"委托电话", T}, {"委托手机", T}, {"收货人姓名", T}, {"收货单位", T},
            {"收货地址", T}, {"收货电话", T}, {"收货手机", T}, {"重要提示", T}, {"货物名称", T},
            {"原包装", T}, {"预计件数", I}, {"实际件数", I}, {"预计重量", I}, {"实际重量", I},
            {"预计体积", I}, {"实际体积", I}, {"计泡重量", I}, {"代收货款金额", T}, {"中转单位", T},
            {"中转费", I}, {"派送单位", T}, {"派送费", I}, {"保险率", I}, {"保险费", I},
            {"货物声明价值", T}, {"合作公司费用", I}, {"实收费用", I}, {"运费", I},
        };
        QList<FormColumn> result;
        for (const auto &[name, kind] : list)
            result.append({QString::fromUtf8(name), kind});
        return result;
    }();
    return columns;
}

} // namespace

// ---------------------------------------------------------------- customers

OpenOutcome readCustomerCompanies(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                  QStringList *names)
{
    // The list is cleared first, so a failed open leaves it empty rather than holding the caller's
    // earlier names.
    names->clear();
    const OpenOutcome outcome = openTable(connection, recordSet, kCustomerDatabase, kCustomers);
    if (outcome == OpenOutcome::Opened) {
        // On an empty table first() returns false, so the loop never runs and the outcome is still
        // Opened with no names.
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
            names->append(recordSet.readText(QStringLiteral("单位名称")));
    }
    // The pair is closed on every outcome, including a failed open, so the caller can reuse it at
    // once.
    closePair(connection, recordSet);
    return outcome;
}

OpenOutcome findCustomer(platform::DbConnection &connection, platform::RecordSet &recordSet,
                         const QString &column, const QString &value,
                         std::optional<CustomerContact> *found, QString *error)
{
    // The optional is reset first, so a failed open, a missing column or a miss all leave it
    // empty.
    found->reset();
    const OpenOutcome outcome = openTable(connection, recordSet, kCustomerDatabase, kCustomers);
    // The error text comes from the object that failed: the connection when the file did not
    // connect, the record set when the table did not open. It is empty when the table opened,
    // found or not.
    if (error)
        *error = outcome == OpenOutcome::NotConnected ? connection.lastError()
            : outcome == OpenOutcome::NotOpened       ? recordSet.lastError()
                                                      : QString();
    // When the table lacks the column, this counts as no match: the outcome stays Opened and
    // *found stays empty.
    if (outcome == OpenOutcome::Opened && recordSet.fieldIndex(column) >= 0) {
        // The record set is moved to the first row before find, so the search covers the table
        // from its start and returns the first match in table order.
        recordSet.first();
        // The column name comes from the callers' code, the value is bound.
        if (recordSet.find(column + QStringLiteral(" = ?"), {value})) {
            CustomerContact contact;
            contact.单位名称 = recordSet.readText(QStringLiteral("单位名称"));
            contact.联系人 = recordSet.readText(QStringLiteral("联系人"));
            contact.地址 = recordSet.readText(QStringLiteral("地址"));
            contact.座机号 = recordSet.readText(QStringLiteral("座机号"));
            contact.手机号 = recordSet.readText(QStringLiteral("手机号"));
            *found = contact;
        }
    }
    closePair(connection, recordSet);
    return outcome;
}

// ------------------------------------------------------ pending inspections

QList<PendingInspection> readPendingInspections(platform::DbConnection &connection,
                                                platform::RecordSet &recordSet)
{
    QList<PendingInspection> rows;
    // A failed connect or open is not told apart from an empty queue; both give an empty list.
    if (openTable(connection, recordSet, kMainDatabase, kPending) == OpenOutcome::Opened) {
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
            PendingInspection row;
            // The position is kept with 检货号 so that takeInspection can later find this same record
            // again by both values.
            row.position = recordSet.position();
            row.检货号 = recordSet.readText(QStringLiteral("检货号"));
            row.检货时间 = recordSet.readDateTime(QStringLiteral("检货时间"));
            row.货物名称 = recordSet.readText(QStringLiteral("货物名称"));
            row.实际件数 = recordSet.readInt(QStringLiteral("实际件数"));
            row.实际重量 = recordSet.readInt(QStringLiteral("实际重量"));
            row.实际体积 = recordSet.readInt(QStringLiteral("实际体积"));
            row.计抛否 = recordSet.readText(QStringLiteral("计抛否"));
            row.计抛重量 = recordSet.readInt(QStringLiteral("计抛重量"));
            rows.append(row);
        }
    }
    closePair(connection, recordSet);
    return rows;
}

// ------------------------------------------------------------------- orders

const QStringList &orderFormColumns()
{
    // Derived from formColumns, so the names and their order cannot drift from what appendOrderRow
    // writes.
    static const QStringList names = [] {
        QStringList list;
        for (const FormColumn &c : formColumns())
            list << c.name;
        return list;
    }();
    return names;
}

const QStringList &orderOptionColumns()
{
    // appendOrderRow writes these six after 开票人 and 开票时间, each as "是" when ticked and "否"
    // otherwise.
    static const QStringList names = {QStringLiteral("回单否"), QStringLiteral("计泡否"),
                                      QStringLiteral("代收货款否"), QStringLiteral("中转否"),
                                      QStringLiteral("派送否"), QStringLiteral("保险否")};
    return names;
}

namespace {

// Writes the order row into the open 业务单 table and stores it. False, with
// the reason, when a column is missing or the row is refused.
bool appendOrderRow(platform::RecordSet &recordSet, const OrderForm &form, QString *reason)
{
    // Fills in the reason and returns false, so each missing-column check becomes a single return.
    auto missing = [&](const QString &column) {
        *reason = QStringLiteral("业务单表缺少列%1").arg(column);
        return false;
    };
    // The new row is written column by column and reaches the table only with update below; on any
    // early return it is never stored.
    if (!recordSet.append()) {
        *reason = recordSet.lastError();
        return false;
    }
    for (const FormColumn &column : formColumns()) {
        // Columns are checked as they come: for a table without 希望到达时间, the first five columns are
        // written and then the save is refused naming that column.
        if (recordSet.fieldIndex(column.name) < 0)
            return missing(column.name);
        // QHash::value gives an empty string for a column the form did not supply, so it is
        // written as if its control were empty.
        const QString text = form.texts.value(column.name);
        switch (column.kind) {
        case ColumnKind::Text:
            recordSet.write(column.name, text);
            break;
        case ColumnKind::Integer:
            recordSet.write(column.name, platform::textToInteger(text));
            break;
        case ColumnKind::DateTime:
            recordSet.write(column.name, platform::textToDateTime(text));
            break;
        }
    }
    const QString issuer = QStringLiteral("开票人");
    const QString issued = QStringLiteral("开票时间");
    // Both columns are checked before either one is written.
    for (const QString &column : {issuer, issued}) {
        if (recordSet.fieldIndex(column) < 0)
            return missing(column);
    }
    recordSet.write(issuer, form.开票人);
    recordSet.write(issued, form.开票时间);
    for (const QString &option : orderOptionColumns()) {
        if (recordSet.fieldIndex(option) < 0)
            return missing(option);
        // A column missing from form.ticked reads as false and is stored as "否".
        recordSet.write(option, form.ticked.value(option) ? QStringLiteral("是") : QStringLiteral("否"));
    }
    // update stores the row inside storeOrder's transaction, so a later failure still rolls it
    // back.
    if (!recordSet.update()) {
        *reason = recordSet.lastError();
        return false;
    }
    return true;
}

// Gives the inspection's 检货及仓库 rows the order number and deletes its
// queue record, which must still be the inspection's. *gone tells a queue
// record that is no longer there (or no longer the inspection's).
bool takeInspection(platform::RecordSet &recordSet, const TakenInspection &taken, const QString &orderNumber,
                    QString *reason, bool *gone)
{
    *gone = false;
    const QString number = QStringLiteral("检货号");
    // The inspection number is bound as a parameter. Every 检货及仓库 row with that number gets the
    // order number, and a number with no rows passes without a change.
    if (!recordSet.open(QStringLiteral("select * from 检货及仓库 where 检货号 = ?"), platform::OpenSql,
                        {taken.检货号})) {
        *reason = recordSet.lastError();
        return false;
    }
    for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
        recordSet.write(QStringLiteral("业务单号"), orderNumber);
        // The first failed update closes the record set and stops; rows updated before it stay
        // changed only until storeOrder rolls back.
        if (!recordSet.update()) {
            *reason = recordSet.lastError();
            recordSet.close();
            return false;
        }
    }
    recordSet.close();
    // The same record set is reused for the queue table, so it was closed first.
    const bool opened = recordSet.open(kPending, platform::OpenTable);
    *gone = opened && !appshell::ShownRecord(taken.position, {{number, taken.检货号}}).find(recordSet);
    // remove runs only when the table opened and the record was found.
    const bool removed = opened && !*gone && recordSet.remove(platform::DeleteCurrent);
    recordSet.close();
    // The same message covers a failed open, a record that is gone and a refused delete.
    if (!removed)
        *reason = QStringLiteral("删除检货临时库中与被双击列表行相关的记录失败!");
    return removed;
}

// Every 客户信息 row of the company counts one more shipment on the day.
bool countShipment(platform::DbConnection &connection, const QString &company, const QDate &day, QString *reason)
{
    // With no consignor there is nothing to count, and the save goes on.
    if (company.isEmpty())
        return true;
    // coalesce makes a NULL count start from 0, so NULL becomes 1 and 4 becomes 5. The day is
    // bound in the stored date-time form, and a company that matches no row changes nothing.
    if (!connection.execute(QStringLiteral("update 客户信息 set 累计发货次数 = coalesce(累计发货次数, 0) + 1, "
                                           "最后发货日期 = ? where 单位名称 = ?"),
                            {platform::storedFormFor(platform::FieldDateTime, day), company})) {
        *reason = connection.lastError();
        return false;
    }
    return true;
}

} // namespace

SaveOrderResult storeOrder(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const OrderForm &form, const QList<TakenInspection> &taken,
                           const std::function<bool(QString *reason)> &issueNumber,
                           const std::function<void()> &withdrawNumber)
{
    // The outcome starts as Refused and becomes Saved only after the commit.
    SaveOrderResult result;
    // The customers' file is the connection's own, the orders' file joins
    // it: their tables are found by name in either.
    bool connected = appshell::DbAccess::connectPair(connection, recordSet, kCustomerDatabase,
                                                     appshell::OpenMessages::quiet())
        && connection.attachFile(platform::dataPath(kMainDatabase), QStringLiteral("orders"));
    // The reason is the connection's last error, whether the connect or the attach failed.
    if (!connected) {
        result.reason = connection.lastError();
        closePair(connection, recordSet);
        result.outcome = SaveOrderOutcome::NoDatabase;
        return result;
    }
    // The table is opened only to confirm it can be read, and closed again before the transaction
    // begins; NoTable carries no reason.
    if (!recordSet.open(kOrders, platform::OpenTable)) {
        closePair(connection, recordSet);
        result.outcome = SaveOrderOutcome::NoTable;
        return result;
    }
    recordSet.close();

    // This flag tells fail whether there is a transaction to roll back. It is set only after begin
    // succeeds and cleared after commit.
    bool inTransaction = false;
    // The lambda undoes everything on any failure: it closes the record set, rolls back if needed,
    // closes the pair and returns the filled result.
    auto fail = [&](SaveOrderOutcome outcome, const QString &reason) {
        recordSet.close();
        if (inTransaction)
            connection.rollback();
        closePair(connection, recordSet);
        result.outcome = outcome;
        result.reason = reason;
        return result;
    };
    if (!connection.begin())
        return fail(SaveOrderOutcome::Refused, connection.lastError());
    inTransaction = true;

    const QString number = form.texts.value(QStringLiteral("业务单号"));
    bool readFailed = false;
    // The number is checked inside the transaction, together with the writes. A stored number
    // gives Duplicate with an empty reason, and readFailed tells a failed lookup apart from an
    // unused number.
    if (appshell::serialNumberStored(connection, appshell::SerialKind::Order, number, &readFailed))
        return fail(SaveOrderOutcome::Duplicate, QString());
    if (readFailed)
        return fail(SaveOrderOutcome::Refused, connection.lastError());

    QString reason;
    if (!recordSet.open(kOrders, platform::OpenTable))
        return fail(SaveOrderOutcome::Refused, recordSet.lastError());
    if (!appendOrderRow(recordSet, form, &reason))
        return fail(SaveOrderOutcome::Refused, reason);
    recordSet.close();

    if (!recordSet.open(kOrderStatus, platform::OpenTable))
        return fail(SaveOrderOutcome::Refused, recordSet.lastError());
    // Only 业务单号 and 已受理 are given; every other column of the status row keeps what the table
    // supplies.
    if (!appendRecordValues(recordSet, {{QStringLiteral("业务单号"), number},
                                        {QStringLiteral("已受理"), QStringLiteral("是")}}))
        return fail(SaveOrderOutcome::Refused, recordSet.lastError());
    recordSet.close();

    // Inspections are taken in list order, and the first failure rolls back all of them together
    // with the rows already appended. When the queue record is gone, it is returned in
    // goneInspection.
    for (const TakenInspection &inspection : taken) {
        bool gone = false;
        if (!takeInspection(recordSet, inspection, number, &reason, &gone)) {
            if (gone)
                result.goneInspection = inspection;
            return fail(gone ? SaveOrderOutcome::InspectionGone : SaveOrderOutcome::Refused, reason);
        }
    }
    if (!countShipment(connection, form.texts.value(QStringLiteral("委托单位")), platform::today(), &reason))
        return fail(SaveOrderOutcome::Refused, reason);

    // An empty function is skipped. The number is issued last, so a save refused at any earlier
    // step never advances the counter.
    if (issueNumber && !issueNumber(&reason))
        return fail(SaveOrderOutcome::Refused, reason);
    if (!connection.commit()) {
        // The commit's error is read before withdrawNumber and the rollback run, so the reason
        // reported is the commit's own.
        const QString error = connection.lastError();
        if (withdrawNumber)
            withdrawNumber();
        return fail(SaveOrderOutcome::Refused, error);
    }
    // Once committed there is nothing left to roll back, so the pair is closed directly instead of
    // through fail.
    inTransaction = false;
    closePair(connection, recordSet);
    result.outcome = SaveOrderOutcome::Saved;
    return result;
}

} // namespace operations
