/*
 * Stores and reads inspections through an InspectionDbPair. Each function opens its table through
 * the pair's DbAccess, works on the pair's record set, and closes the pair on every return. An
 * inspection is written to main.mdb in one transaction, into the permanent table 检货及仓库 and the
 * queue 检货临时库, after a duplicate check on its number. Lookups walk the whole table. Anomalies go
 * to 检货异常情况 in ywzhxx.mdb, and the export filters them by record time into a six-column sheet.
 */
#include "operations/orders/inspectionstore.h"

#include "appshell/serialcounters.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/spreadsheetexport.h"
#include "platform/xlsworkbook.h"

namespace operations {

using platform::OpenTable;

namespace {

const QString kMainDb = QStringLiteral("main.mdb");
const QString kRecordsDb = QStringLiteral("ywzhxx.mdb");

// The nine columns an inspection fills, the same in both tables.
void writeInspection(platform::RecordSet &rs, const InspectionForm &form)
{
    // The form's texts are converted as they are written: the time to a date-time, and the counts
    // and weights to integers.
    rs.write(QStringLiteral("检货号"), form.检货号);
    rs.write(QStringLiteral("检货员"), form.检货员);
    rs.write(QStringLiteral("检货时间"), platform::textToDateTime(form.检货时间));
    rs.write(QStringLiteral("货物名称"), form.货物名称);
    rs.write(QStringLiteral("实际件数"), platform::textToInteger(form.实际件数));
    rs.write(QStringLiteral("实际重量"), platform::textToInteger(form.实际重量));
    rs.write(QStringLiteral("实际体积"), platform::textToInteger(form.实际体积));
    // 计抛否 is stored as 是 or 否, and findInspection reads it back by comparing with 是. 计抛重量 is
    // written whether or not it is set.
    rs.write(QStringLiteral("计抛否"), form.计抛否 ? QStringLiteral("是") : QStringLiteral("否"));
    rs.write(QStringLiteral("计抛重量"), platform::textToInteger(form.计抛重量));
}

// A failed append returns false before anything is written. After the fields are written, update
// decides the result.
bool appendInspection(platform::RecordSet &rs, const InspectionForm &form)
{
    if (!rs.append())
        return false;
    writeInspection(rs, form);
    return rs.update();
}

} // namespace

bool storeInspection(const InspectionDbPair &db, const InspectionForm &form,
                     const std::function<bool()> &beforeCommit, bool *duplicate)
{
    // duplicate is reset first, so every early failure reports false for it.
    if (duplicate)
        *duplicate = false;
    // The pair is closed even when the open fails.
    if (!db.access.open(db.connection, db.recordSet, kMainDb, QString(), 0,
                        QStringLiteral("检货及仓库"), OpenTable)) {
        db.access.close(db.connection, db.recordSet);
        return false;
    }
    // The permanent row and the queue row go in together: an inspection
    // stored without its queue row would never reach the order desk. The
    // table is read again once the transaction holds the file for writing.
    db.recordSet.close();
    // The transaction starts before the table is opened again.
    bool stored = db.connection.begin() && db.recordSet.open(QStringLiteral("检货及仓库"), OpenTable);
    // No two inspections under one number.
    bool readFailed = false;
    // A check that could not read counts as a failure, but it leaves duplicate false.
    if (stored && appshell::serialNumberStored(db.connection, appshell::SerialKind::Inspection, form.检货号,
                                               &readFailed)) {
        stored = false;
        if (duplicate)
            *duplicate = true;
    }
    stored = stored && !readFailed;
    stored = stored && appendInspection(db.recordSet, form);
    // The record set is closed before it opens the queue table on the same connection.
    db.recordSet.close();
    stored = stored && db.recordSet.open(QStringLiteral("检货临时库"), OpenTable);
    stored = stored && appendInspection(db.recordSet, form);
    db.recordSet.close();
    // beforeCommit runs last, after both rows are appended, so its failure rolls back both rows. A
    // null callback is skipped.
    stored = stored && (!beforeCommit || beforeCommit());
    stored = stored && db.connection.commit();
    // Any failure rolls back, including one at begin or at commit.
    if (!stored)
        db.connection.rollback();
    db.access.close(db.connection, db.recordSet);
    return stored;
}

std::optional<InspectionRecord> findInspection(const InspectionDbPair &db, const QString &column,
                                               const QString &value)
{
    if (!db.access.open(db.connection, db.recordSet, kMainDb, QString(), 0,
                        QStringLiteral("检货及仓库"), OpenTable)) {
        db.access.close(db.connection, db.recordSet);
        return std::nullopt;
    }
    platform::RecordSet &rs = db.recordSet;
    std::optional<InspectionRecord> found;
    // Every row is visited; a later match replaces an earlier one. A walk
    // that broke off (the record set has said why) found no last match.
    const bool read = walkRecords(rs, [&] {
        // The comparison is exact text equality on the field's text.
        if (rs.readText(column) == value) {
            InspectionRecord r;
            r.检货号 = rs.readText(QStringLiteral("检货号"));
            r.检货员 = rs.readText(QStringLiteral("检货员"));
            r.检货时间 = rs.readDateTime(QStringLiteral("检货时间"));
            r.货物名称 = rs.readText(QStringLiteral("货物名称"));
            r.实际件数 = rs.readInt(QStringLiteral("实际件数"));
            r.实际重量 = rs.readInt(QStringLiteral("实际重量"));
            r.实际体积 = rs.readInt(QStringLiteral("实际体积"));
            r.计抛否 = rs.readText(QStringLiteral("计抛否")) == QStringLiteral("是");
            r.计抛重量 = rs.readInt(QStringLiteral("计抛重量"));
            r.业务单号 = rs.readText(QStringLiteral("业务单号"));
            found = r;
        }
        return true;
    });
    db.access.close(db.connection, db.recordSet);
    // A broken-off walk gives nullopt, just as no match does, so the caller cannot tell the two
    // apart.
    return read ? found : std::nullopt;
}

std::optional<QStringList> pendingInspectionNumbers(const InspectionDbPair &db)
{
    if (!db.access.open(db.connection, db.recordSet, kMainDb, QString(), 0,
                        QStringLiteral("检货临时库"), OpenTable)) {
        db.access.close(db.connection, db.recordSet);
        return std::nullopt;
    }
    platform::RecordSet &rs = db.recordSet;
    QStringList numbers;
    // The list holds the numbers of the rows visited, in table order, and duplicates are kept.
    walkRecords(rs, [&] {
        numbers << rs.readText(QStringLiteral("检货号"));
        return true;
    });
    db.access.close(db.connection, db.recordSet);
    return numbers;
}

QString pendingInspectionsMessage(const QStringList &numbers)
{
    QString list;
    // Every number is followed by a full-width comma, the last one included. For example,
    // {"1","2"} gives "1，2，".
    for (const QString &number : numbers)
        list += number + QStringLiteral("，");
    return QStringLiteral("有检货信息尚未处理,检货号是:\n") + list
           + QStringLiteral("\n\n请通知受理人员尽快处理.");
}

bool storeInspectionAnomaly(const InspectionDbPair &db, const InspectionAnomalyForm &form)
{
    if (!db.access.open(db.connection, db.recordSet, kRecordsDb, QString(), 0,
                        QStringLiteral("检货异常情况"), OpenTable)) {
        db.access.close(db.connection, db.recordSet);
        return false;
    }
    platform::RecordSet &rs = db.recordSet;
    // The six values go into one new row. A false result leads the page to show 保存失败.
    const bool stored = appendRecordValues(
        rs, {{QStringLiteral("检货号"), form.检货号},
             {QStringLiteral("操作员"), form.操作员},
             {QStringLiteral("记录时间"), form.记录时间},
             {QStringLiteral("异常情况类型"), form.异常情况类型},
             {QStringLiteral("异常情况描述"), form.异常情况描述},
             {QStringLiteral("处理结果"), form.处理结果}});
    db.access.close(db.connection, db.recordSet);
    return stored;
}

void exportInspectionAnomalies(const InspectionDbPair &db, const QString &fromText, const QString &toText)
{
    using platform::SpreadsheetExport;
    using platform::showMessage;
    const SpreadsheetExport member = SpreadsheetExport::InspectionAnomalies;

    // The checks run in order: both texts typed, both readable as dates, then at least one day
    // apart. Each failure shows its message and returns before the database is touched.
    if (fromText.isEmpty() || toText.isEmpty()) {
        showMessage(QStringLiteral("必须先输入两个日期!"));
        return;
    }
    QDateTime from;
    QDateTime to;
    if (!appshell::readFilterDate(fromText, QStringLiteral("从日期"), from)
        || !appshell::readFilterDate(toText, QStringLiteral("到日期"), to))
        return;
    // The span is measured on the read date-times, so two dates on the same day give fewer than
    // one day and are refused.
    if (platform::daysBetween(from, to) < 1) {
        showMessage(QStringLiteral("两个日期间至少要有一天的间隔."));
        return;
    }

    platform::RecordSet &rs = db.recordSet;
    // Both bounds excluded; the typed texts are compared as the date-times
    // they name.
    if (db.access.open(db.connection, rs, kRecordsDb, QString(), 0, QStringLiteral("检货异常情况"),
                       OpenTable))
        rs.filter(QStringLiteral("记录时间 > ? and 记录时间 < ?"), {from, to});
    // No matching rows reports that there is nothing to export.
    if (rs.recordCount() <= 0) {
        showMessage(platform::exportNothingMessage(member));
        db.access.close(db.connection, rs);
        return;
    }

    // An empty path means the user cancelled the file choice.
    const QString path = platform::chooseExportFile(member);
    if (path.isEmpty()) {
        showMessage(platform::exportCancelledMessage(member));
        db.access.close(db.connection, rs);
        return;
    }

    if (!platform::startSpreadsheetApplication()) {
        showMessage(platform::spreadsheetNotInstalledMessage());
        db.access.close(db.connection, rs);
        return;
    }
    platform::XlsWorkbook book(path);
    const int sheet = book.addSheet(QStringLiteral("检货异常信息"));
    QString error;
    // Six columns are exported. The workbook is saved only when the export succeeded, and error
    // holds the text of whichever step failed.
    const bool written = platform::ExportRecordSetToSpreadsheet(book, sheet, rs, 6, &error)
                         && book.save(path, &error);
    // The pair is closed before either message is shown.
    db.access.close(db.connection, rs);
    if (written)
        showMessage(platform::exportSucceededMessage(member, path));
    else
        showMessage(platform::exportFailedMessage(error));
}

} // namespace operations
