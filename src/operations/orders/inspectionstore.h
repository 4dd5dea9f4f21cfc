#pragma once
// Database work of the inspection window: saved inspections (检货及仓库 and
// the queue 检货临时库 of main.mdb), their lookups, the queue report, and the
// inspection anomalies (检货异常情况 of ywzhxx.mdb) with their export.
//
// Every routine opens the window's pair through the given DbAccess and closes
// it again before it returns, also when it fails.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace operations {

// The connection and record set of a window with the DbAccess that opens them.
struct InspectionDbPair {
    appshell::DbAccess &access;
    platform::DbConnection &connection;
    platform::RecordSet &recordSet;
};

// An inspection as typed on the entry page: texts as they stand in the edits.
struct InspectionForm {
    QString 检货号;
    QString 检货员;
    QString 检货时间;     // date-time text; an unreadable text is stored as NULL
    QString 货物名称;
    QString 实际件数;     // numbers typed as text: cut toward zero, non-numeric 0
    QString 实际重量;
    QString 实际体积;
    bool 计抛否 = false;
    QString 计抛重量;
};

// Stores the inspection as a new row of 检货及仓库 and of 检货临时库 (the
// first nine columns; 已入库 and 已出库 keep their default "否"). Both rows
// are written in one transaction: true only when both are stored, and when
// either write fails neither row remains. beforeCommit, when given, runs
// once both rows are written (the serial number's advance): when it gives
// false nothing is kept. A number that 检货及仓库 already holds is refused
// in the same transaction, before anything is written (*duplicate set when
// given). A database that cannot be opened is reported by DbAccess.
bool storeInspection(const InspectionDbPair &db, const InspectionForm &form,
                     const std::function<bool()> &beforeCommit = {}, bool *duplicate = nullptr);

// A row of 检货及仓库 as the query page shows it.
struct InspectionRecord {
    QString 检货号;
    QString 检货员;
    QDateTime 检货时间;
    QString 货物名称;
    qint64 实际件数 = 0;
    qint64 实际重量 = 0;
    qint64 实际体积 = 0;
    bool 计抛否 = false;   // 计抛否 = "是"
    qint64 计抛重量 = 0;
    QString 业务单号;
};

// The last row of 检货及仓库, in table order, whose column (检货号 or
// 业务单号) equals the value exactly (case and length count). No value when
// no row matches or the rows cannot be read (DbAccess or the record set
// reports that).
std::optional<InspectionRecord> findInspection(const InspectionDbPair &db, const QString &column,
                                               const QString &value);

// The 检货号 of every row of 检货临时库 in table order (an empty list when
// the queue is empty); no value when the table cannot be opened.
std::optional<QStringList> pendingInspectionNumbers(const InspectionDbPair &db);

// The message of the queue report for a non-empty list of numbers.
QString pendingInspectionsMessage(const QStringList &numbers);

// An anomaly as typed on the anomaly page.
struct InspectionAnomalyForm {
    QString 检货号;
    QString 操作员;
    QDateTime 记录时间;
    QString 异常情况类型;
    QString 异常情况描述;
    QString 处理结果;
};

// Appends one row to 检货异常情况; true when it was stored.
bool storeInspectionAnomaly(const InspectionDbPair &db, const InspectionAnomalyForm &form);

// Exports the anomalies recorded after the from-date and before the to-date
// (both excluded; a date that cannot be read is refused with a message
// naming its box) to a workbook with the sheet "检货异常信息", asking for the
// file through the export's save dialog; shows every message of the export
// (missing dates, too short a period, nothing to export, cancelled dialog,
// success or a failed save).
void exportInspectionAnomalies(const InspectionDbPair &db, const QString &fromText, const QString &toText);

} // namespace operations
