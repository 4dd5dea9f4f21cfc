/*
 * Turns the 24 salary box texts into a stored row of 工资表 and reads the rows of one pay date back
 * as the salary sheet. salaryValues works out the gross pay from columns 3 to 9 and the net pay
 * from the gross less columns 10 to 14, so the values it hands to appendSalary always agree.
 * appendSalary pairs each value with the column of the same index. querySalarySheet opens the
 * table, filters on a one-day range of 发放日期 and copies 姓名 and twelve amounts per row, then clears
 * the filter and closes the pair before it reports.
 */
#include "backoffice/pay/salarystore.h"

#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace backoffice {

namespace {

const QString kDatabase = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("工资表");
// Columns 0 to 2 (姓名, 部门, 职务) are stored as text. Every other column except the date and the two
// totals is stored as an integer.
constexpr int kTextColumns = 3;
// These indices must stay in step with the order of salaryColumns(), or salaryValues would put the
// totals and the date into the wrong columns.
constexpr int kGrossColumn = 19;  // 应发工资
constexpr int kNetColumn = 20;    // 实发工资
constexpr int kDateColumn = 21;   // 发放日期
// 标准工资 ... 误餐补贴, and 请假扣款 ... 个人所得税.
constexpr int kFirstPayItem = 3, kLastPayItem = 9;
// Both ranges are inclusive, giving seven pay items and five deductions. Columns 15 to 18 and 22
// to 23 fall in neither range, so they never change the totals.
constexpr int kFirstDeduction = 10, kLastDeduction = 14;

} // namespace

const QStringList &salaryColumns()
{
    static const QStringList columns = {
        QStringLiteral("姓名"),       QStringLiteral("部门"),       QStringLiteral("职务"),
        QStringLiteral("标准工资"),   QStringLiteral("浮动工资"),   QStringLiteral("奖金"),
        QStringLiteral("职务补贴"),   QStringLiteral("交通补贴"),   QStringLiteral("住房补贴"),
        QStringLiteral("误餐补贴"),   QStringLiteral("请假扣款"),   QStringLiteral("迟到罚款"),
        QStringLiteral("早退罚款"),   QStringLiteral("违规操作罚款"), QStringLiteral("个人所得税"),
        QStringLiteral("养老保险金"), QStringLiteral("住房公积金"), QStringLiteral("失业保险金"),
        QStringLiteral("医疗保险金"), QStringLiteral("应发工资"),   QStringLiteral("实发工资"),
        QStringLiteral("发放日期"),   QStringLiteral("岗位压金"),   QStringLiteral("工作服压金"),
    };
    return columns;
}

// Example: items 3000, 800, 500, 200, 100, 300 and 150 give 5050. A list shorter than ten gives
// empty texts for the missing boxes through value().
qint64 grossSalary(const QStringList &boxTexts)
{
    qint64 sum = 0;
    for (int i = kFirstPayItem; i <= kLastPayItem; ++i)
        sum += platform::textToInteger(boxTexts.value(i));
    return sum;
}

// Example: a gross of 5050 less 100, 0, 0, 0 and 230 gives 4720.
qint64 netSalary(qint64 gross, const QStringList &boxTexts)
{
    qint64 net = gross;
    for (int i = kFirstDeduction; i <= kLastDeduction; ++i)
        net -= platform::textToInteger(boxTexts.value(i));
    return net;
}

QVariantList salaryValues(const QStringList &boxTexts)
{
    const qint64 gross = grossSalary(boxTexts);
    QVariantList values;
    // Loops over every column index rather than over boxTexts, so the result always has 24
    // entries.
    for (int i = 0; i < salaryColumns().size(); ++i) {
        const QString text = boxTexts.value(i);
        // The two total columns are tested before the text and date cases, so whatever their boxes
        // hold is ignored.
        if (i == kGrossColumn) {
            values << gross;
        } else if (i == kNetColumn) {
            values << netSalary(gross, boxTexts);
        } else if (i < kTextColumns) {
            values << text;
        } else if (i == kDateColumn) {
            const QDateTime date = platform::textToDateTime(text);
            // An invalid QVariant leaves the column with no date instead of storing an invalid
            // date-time.
            values << (date.isValid() ? QVariant(date) : QVariant());
        } else {
            values << platform::textToInteger(text);
        }
    }
    return values;
}

bool appendSalary(platform::DbConnection &connection, platform::RecordSet &recordSet,
                  const QVariantList &values)
{
    FieldValues fields;
    const QStringList &columns = salaryColumns();
    // values.value(i) yields an invalid QVariant for an index past the end of a short list.
    for (int i = 0; i < columns.size(); ++i)
        fields.append({columns.at(i), values.value(i)});
    return appendDataRecord(connection, recordSet, kDatabase, kTable, fields);
}

SalarySheetResult querySalarySheet(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet, const QString &dateText,
                                   QList<QStringList> *rows, QString *error)
{
    static const QStringList sheetColumns = {
        QStringLiteral("标准工资"), QStringLiteral("浮动工资"), QStringLiteral("奖金"),
        QStringLiteral("职务补贴"), QStringLiteral("交通补贴"), QStringLiteral("住房补贴"),
        QStringLiteral("误餐补贴"), QStringLiteral("请假扣款"), QStringLiteral("迟到罚款"),
        QStringLiteral("违规操作罚款"), QStringLiteral("应发工资"), QStringLiteral("实发工资"),
    };
    // The list is cleared first, so every result other than Ok leaves it empty.
    rows->clear();
    const SalarySheetResult opened =
        openDataTable<SalarySheetResult>(connection, recordSet, kDatabase, kTable, error);
    if (opened != SalarySheetResult::Ok)
        return opened;
    // Every row paid on the day the text names, whatever its time of day;
    // a text that names no date matches no row.
    const QDate day = platform::textToDateTime(dateText).date();
    // The range runs from midnight of the named day up to, but not including, the next midnight. A
    // text naming that day at 14:30 still matches a row stored at 09:00 the same day.
    const QDateTime dayStart = day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
    const QDateTime nextDay = day.isValid() ? QDateTime(day.addDays(1), QTime(0, 0)) : QDateTime();
    const bool filtered =
        recordSet.filter(QStringLiteral("发放日期 >= ? and 发放日期 < ?"), {QVariant(dayStart), QVariant(nextDay)});
    // The count is only read from a set whose filter took.
    const int count = filtered ? recordSet.recordCount() : 0;
    // A set that could not be read is no empty sheet.
    const bool failed = count <= 0 && (!filtered || !recordSet.lastError().isEmpty());
    if (count > 0) {
        // Reads go to the current record, so the set is moved to the first record and then stepped
        // once per row.
        recordSet.first();
        for (int k = 0; k < count; ++k) {
            QStringList row;
            row << recordSet.readText(QStringLiteral("姓名"));
            for (const QString &column : sheetColumns)
                row << platform::integerToText(recordSet.readInt(column));
            rows->append(row);
            recordSet.next();
        }
    }
    // The filter is cleared and the pair closed on every path after a good open, including
    // ReadFailed, so the shared record set is never left filtered or open.
    recordSet.filter(QString());
    closeDataTable(connection, recordSet);
    if (failed)
        return SalarySheetResult::ReadFailed;
    return count > 0 ? SalarySheetResult::Ok : SalarySheetResult::NotFound;
}

} // namespace backoffice
