/*
 * Order desk data routines that each open and close the given pair on their own. They cover
 * customer reads and shipment counts on ywzhxx.mdb, the 检货临时库 queue and 检货及仓库 links on main.mdb,
 * and an order's 业务单 and 业务状态 rows. The readers, removePendingInspection and appendOrder connect
 * by hand through openTable and close with closePair. countCustomerShipment, linkInspectionToOrder
 * and appendOrderStatus go through mainDb() and close with its close. No transaction spans two
 * routines, so a caller chaining appendOrder, appendOrderStatus, linkInspectionToOrder and
 * removePendingInspection stores each step on its own.
 */
#include "operations/orderstore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace operations {

namespace {

const QString kMainDatabase = QStringLiteral("main.mdb");
const QString kCustomerDatabase = QStringLiteral("ywzhxx.mdb");
const QString kCustomers = QStringLiteral("客户信息");
const QString kOrders = QStringLiteral("业务单");
const QString kOrderStatus = QStringLiteral("业务状态");
const QString kPending = QStringLiteral("检货临时库");

// The program-wide MainDb; a local one where no program state exists.
appshell::DbAccess &mainDb()
{
    // The local instance is used when there is no program state or its MainDb is null; it is
    // created on the first such call and kept for the rest of the process.
    if (appshell::hasProgramState() && appshell::state().MainDb)
        return *appshell::state().MainDb;
    static appshell::DbAccess local;
    return local;
}

// Connects the pair to a file of data/ and opens a table, as the order desk
// does it by hand (no messages here; the callers report the outcome).
OpenOutcome openTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
                      const QString &fileName, const QString &table)
{
    // The name is resolved under data/ by platform::dataPath; a failed connect returns before the
    // record set is bound.
    if (!connection.connect(platform::dataPath(fileName)))
        return OpenOutcome::NoConnection;
    // The record set is bound before the open, so the table is opened on this connection.
    recordSet.bind(&connection);
    if (!recordSet.open(table, platform::OpenTable))
        return OpenOutcome::NoTable;
    return OpenOutcome::Opened;
}

enum class ColumnKind { Text, Integer, DateTime };

struct FormColumn {
    QString name;
    ColumnKind kind;
};

// The columns the save writes from the form, in the order it writes them.
const QList<FormColumn> &formColumns()
{
    // Built once on the first call and shared with orderFormColumns. fromUtf8 below needs the
    // literals compiled as UTF-8.
    static const QList<FormColumn> columns = [] {
        const auto T = ColumnKind::Text;
        const auto I = ColumnKind::Integer;
        const auto D = ColumnKind::DateTime;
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
    // The list is cleared first, so any failure leaves it empty.
    names->clear();
    const OpenOutcome outcome = openTable(connection, recordSet, kCustomerDatabase, kCustomers);
    if (outcome == OpenOutcome::Opened) {
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
            names->append(recordSet.readText(QStringLiteral("单位名称")));
    }
    // The pair is closed on every outcome.
    closePair(connection, recordSet);
    return outcome;
}

OpenOutcome findCustomer(platform::DbConnection &connection, platform::RecordSet &recordSet,
                         const QString &column, const QString &value,
                         std::optional<CustomerContact> *found)
{
    // The optional is reset first, so a failed open, a missing column or a miss leave it empty.
    found->reset();
    const OpenOutcome outcome = openTable(connection, recordSet, kCustomerDatabase, kCustomers);
    // A column the table lacks counts as no match while the outcome stays Opened.
    if (outcome == OpenOutcome::Opened && recordSet.fieldIndex(column) >= 0) {
        // find starts from the first row, so it returns the first match in table order.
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

bool countCustomerShipment(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const QString &company, const QDate &day)
{
    appshell::DbAccess &db = mainDb();
    // The query selects only this company's rows, with the name bound. A failed open still goes
    // through db.close before false is returned.
    if (!db.open(connection, recordSet, kCustomerDatabase, QString(), 0,
                 QStringLiteral("select * from 客户信息 where 单位名称 = ?"), platform::OpenSql, {company})) {
        db.close(connection, recordSet);
        return false;
    }
    // All matching rows change together or not at all.
    bool ok = connection.begin();
    // If begin fails, the loop never runs and the rollback below is taken, so the function returns
    // false.
    for (bool more = ok && recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
        const qint64 count = recordSet.readInt(QStringLiteral("累计发货次数"));
        // The count read is raised by one, so 4 becomes 5. The date is written as the given day.
        recordSet.write(QStringLiteral("累计发货次数"), count + 1);
        recordSet.write(QStringLiteral("最后发货日期"), day);
        // A failed update stops the loop, and the rollback undoes the rows already changed.
        if (!recordSet.update()) {
            ok = false;
            break;
        }
    }
    // The commit result is the return value. A company with no rows commits an empty transaction
    // and returns true.
    if (ok)
        ok = connection.commit();
    else
        connection.rollback();
    db.close(connection, recordSet);
    return ok;
}

// ------------------------------------------------------ pending inspections

QList<PendingInspection> readPendingInspections(platform::DbConnection &connection,
                                                platform::RecordSet &recordSet)
{
    QList<PendingInspection> rows;
    if (openTable(connection, recordSet, kMainDatabase, kPending) == OpenOutcome::Opened) {
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
            PendingInspection row;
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

bool linkInspectionToOrder(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const QString &inspectionNumber, const QString &orderNumber)
{
    appshell::DbAccess &db = mainDb();
    // The rows are selected by bound inspection number; a failed open is closed through db.close
    // and gives false.
    if (!db.open(connection, recordSet, kMainDatabase, QString(), 0,
                 QStringLiteral("select * from 检货及仓库 where 检货号 = ?"), platform::OpenSql,
                 {inspectionNumber})) {
        db.close(connection, recordSet);
        return false;
    }
    bool ok = true;
    // Each row is updated on its own with no transaction, so a failure leaves the rows before it
    // already linked. A number with no rows returns true.
    for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next()) {
        recordSet.write(QStringLiteral("业务单号"), orderNumber);
        if (!recordSet.update()) {
            ok = false;
            break;
        }
    }
    db.close(connection, recordSet);
    return ok;
}

bool removePendingInspection(platform::DbConnection &connection, platform::RecordSet &recordSet,
                             qint64 position)
{
    bool removed = false;
    if (openTable(connection, recordSet, kMainDatabase, kPending) == OpenOutcome::Opened)
        removed = recordSet.gotoPosition(position) && recordSet.remove(platform::DeleteCurrent);
    closePair(connection, recordSet);
    return removed;
}

// ------------------------------------------------------------------- orders

const QStringList &orderFormColumns()
{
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
    static const QStringList names = {QStringLiteral("回单否"), QStringLiteral("计泡否"),
                                      QStringLiteral("代收货款否"), QStringLiteral("中转否"),
                                      QStringLiteral("派送否"), QStringLiteral("保险否")};
    return names;
}

SaveOrderOutcome appendOrder(platform::DbConnection &connection, platform::RecordSet &recordSet,
                             const OrderForm &form)
{
    const OpenOutcome opened = openTable(connection, recordSet, kMainDatabase, kOrders);
    if (opened != OpenOutcome::Opened) {
        closePair(connection, recordSet);
        // NoConnection maps to NoDatabase, and any other failed outcome maps to NoTable.
        return opened == OpenOutcome::NoConnection ? SaveOrderOutcome::NoDatabase : SaveOrderOutcome::NoTable;
    }

    // A column the table lacks refuses its write; the row is then dropped
    // whole when the record set closes.
    auto refused = [&] {
        closePair(connection, recordSet);
        return SaveOrderOutcome::Refused;
    };
    if (!recordSet.append())
        return refused();
    // The columns are written in formColumns order, and the first missing one ends the save as
    // Refused.
    for (const FormColumn &column : formColumns()) {
        if (recordSet.fieldIndex(column.name) < 0)
            return refused();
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
    if (recordSet.fieldIndex(issuer) < 0 || recordSet.fieldIndex(issued) < 0)
        return refused();
    recordSet.write(issuer, form.开票人);
    recordSet.write(issued, form.开票时间);
    for (const QString &option : orderOptionColumns()) {
        if (recordSet.fieldIndex(option) < 0)
            return refused();
        // A column missing from form.ticked reads as false and is stored as "否".
        recordSet.write(option, form.ticked.value(option) ? QStringLiteral("是") : QStringLiteral("否"));
    }
    if (!recordSet.update())
        return refused();
    // The pair is closed only after update succeeds; every failure path closes it in refused.
    closePair(connection, recordSet);
    return SaveOrderOutcome::Saved;
}

bool appendOrderStatus(platform::DbConnection &connection, platform::RecordSet &recordSet,
                       const QString &orderNumber)
{
    appshell::DbAccess &db = mainDb();
    // Because of the &&, appendRecordValues runs only when the open succeeded, while db.close
    // below runs in every case.
    const bool ok = db.open(connection, recordSet, kMainDatabase, QString(), 0, kOrderStatus, platform::OpenTable)
        && appendRecordValues(recordSet, {{QStringLiteral("业务单号"), orderNumber},
                                          {QStringLiteral("已受理"), QStringLiteral("是")}});
    db.close(connection, recordSet);
    return ok;
}

} // namespace operations
