// Folder orders/: the order desk — inspections and their queue, anomalies,
// order entry and the printed order sheet, over main.mdb and ywzhxx.mdb.
#pragma once
// Orders (业务单), their status rows (业务状态) and the pending inspections
// (检货临时库, 检货及仓库) of main.mdb, and the customer rows (客户信息 of
// ywzhxx.mdb) the order desk reads and counts in.
//
// Every routine works on the connection and record-set pair it is given and
// closes it again before it returns. Routines that open "through MainDb" use
// the program-wide DbAccess, which reports a failed open itself.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace operations {

// How opening a database file and one of its tables went (the shell's
// Opened, NotConnected, NotOpened).
using OpenOutcome = appshell::OpenResult;

// ---------------------------------------------------------------- customers

struct CustomerContact {
    QString 单位名称;
    QString 联系人;
    QString 地址;
    QString 座机号;
    QString 手机号;
};

// The 单位名称 of every 客户信息 row, in table order.
OpenOutcome readCustomerCompanies(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                  QStringList *names);
// The first 客户信息 row whose column (单位名称 or 联系人) equals the value
// exactly; *found stays empty when there is none. *error (when given) gets
// the platform's error text of a file or table that could not be opened.
OpenOutcome findCustomer(platform::DbConnection &connection, platform::RecordSet &recordSet,
                         const QString &column, const QString &value,
                         std::optional<CustomerContact> *found, QString *error = nullptr);
// ------------------------------------------------------ pending inspections

struct PendingInspection {
    qint64 position = 0;     // the record's position in 检货临时库
    QString 检货号;
    QDateTime 检货时间;
    QString 货物名称;
    qint64 实际件数 = 0;
    qint64 实际重量 = 0;
    qint64 实际体积 = 0;
    QString 计抛否;
    qint64 计抛重量 = 0;
};

// The rows of 检货临时库 in table order. Reports nothing: when main.mdb or
// the table cannot be opened the list is empty.
QList<PendingInspection> readPendingInspections(platform::DbConnection &connection,
                                                platform::RecordSet &recordSet);
// An inspection taken from the queue into the order form: its number and
// the position of its 检货临时库 record. It stays queued until the order
// that took it is stored.
struct TakenInspection {
    QString 检货号;
    qint64 position = 0;
};

// ------------------------------------------------------------------- orders

// What the order form holds when it is saved.
struct OrderForm {
    // Column name of 业务单 -> the text of the control that feeds it, for
    // the columns the form writes (yes/no columns excepted).
    QHash<QString, QString> texts;
    // Yes/no column (回单否, 计泡否, 代收货款否, 中转否, 派送否, 保险否) -> ticked.
    QHash<QString, bool> ticked;
    QString 开票人;
    QDateTime 开票时间;
};

// The columns the form writes, in the order they are written, and the six
// yes/no columns.
const QStringList &orderFormColumns();
const QStringList &orderOptionColumns();

enum class SaveOrderOutcome { Saved, NoDatabase, NoTable, Duplicate, Refused, InspectionGone };

struct SaveOrderResult {
    SaveOrderOutcome outcome = SaveOrderOutcome::Refused;
    QString reason;   // why a Refused save was refused (may be empty)
    // InspectionGone: the taken inspection whose 检货临时库 record is no
    // longer there (a restored older backup, another desk took it).
    TakenInspection goneInspection;
};

// Stores an order in one transaction over main.mdb and ywzhxx.mdb (the pair
// is connected to ywzhxx.mdb, main.mdb joins it, and both are closed again):
// the order and its customer's count are stored together or not at all.
// Both files are held for writing from the start (ywzhxx.mdb first, as
// the shipping-list save holds them), so another desk's save waits.
//  - refuses (Duplicate) an order number that 业务单 already holds;
//  - appends the 业务单 row: texts as typed, integer columns from the text
//    cut toward zero (empty or non-numeric: 0), 希望到达时间 read as a
//    date-time, the yes/no columns as "是"/"否", 开票人 and 开票时间;
//  - appends its 业务状态 row with 已受理 = "是" (the other stages keep the
//    table's default);
//  - gives every taken inspection's 检货及仓库 rows the order number and
//    deletes its 检货临时库 record (InspectionGone when that record is no
//    longer there);
//  - counts the shipment for the consignor (委托单位, when not empty): every
//    客户信息 row whose 单位名称 equals it exactly gets one more
//    累计发货次数 and 最后发货日期 := today;
//  - runs issueNumber (it advances the order counter and writes it back;
//    false, with a reason, refuses the save) and then commits. When the
//    commit fails, withdrawNumber runs.
// Any failure stores nothing of it. NoDatabase (with the reason) when a file
// could not be opened, NoTable when 业务单 could not be read.
SaveOrderResult storeOrder(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const OrderForm &form, const QList<TakenInspection> &taken,
                           const std::function<bool(QString *reason)> &issueNumber,
                           const std::function<void()> &withdrawNumber);

} // namespace operations
