/*
 * Reads and writes 职员表 through the connection and record-set pair the caller passes, and each call
 * closes the pair again before it returns. employeeColumns fixes the 28 columns the form holds.
 * writeFields writes all of them, the date columns as date-times, and readEmployee reads the same
 * list back as texts, so a form round-trips through one column list. queryEmployees builds list
 * rows with a derived age and keeps a ShownRecord of each. readEmployee and writeEmployee later
 * use that record to check it is still the one listed. Appends go through appendUniqueRecord,
 * keyed on 姓名.
 */
#include "backoffice/personnel/employeestore.h"

#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace backoffice {

namespace {

const QString kDatabase = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("职员表");

// Connects the pair to rzhq.mdb and opens 职员表; closes what it opened
// when a step fails.
EmployeeResult openTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
                         QString *error = nullptr)
{
    return openDataTable<EmployeeResult>(connection, recordSet, kDatabase, kTable, error);
}

// Writes into the record the set is on. It is called only from inside appendUniqueRecord and
// writeShownRecord. A column missing from the hash reads as an empty text, so it is written empty,
// or with no date.
void writeFields(platform::RecordSet &recordSet, const EmployeeFields &fields)
{
    for (const QString &column : employeeColumns()) {
        const QString text = fields.value(column);
        if (isEmployeeDateColumn(column)) {
            // An empty or unreadable date text is stored as no date.
            const QDateTime dateTime = platform::textToDateTime(text);
            recordSet.write(column, dateTime.isValid() ? QVariant(dateTime) : QVariant());
        } else {
            // Every other column, 照片 included, is stored as the text stands.
            recordSet.write(column, text);
        }
    }
}

} // namespace

const QStringList &employeeColumns()
{
    static const QStringList columns = {
        QStringLiteral("姓名"),     QStringLiteral("性别"),       QStringLiteral("出生日期"),
        QStringLiteral("专业"),     QStringLiteral("学历"),       QStringLiteral("婚姻状况"),
        QStringLiteral("身份证号"), QStringLiteral("籍贯"),       QStringLiteral("毕业院校"),
        QStringLiteral("兴趣爱好"), QStringLiteral("电话"),       QStringLiteral("照片"),
        QStringLiteral("家庭成员"), QStringLiteral("工作经历"),   QStringLiteral("物流行业经验"),
        QStringLiteral("离职原因"), QStringLiteral("所属部门"),   QStringLiteral("当前职务"),
        QStringLiteral("升迁记录"), QStringLiteral("调岗记录"),   QStringLiteral("特殊贡献"),
        QStringLiteral("奖励记录"), QStringLiteral("处罚记录"),   QStringLiteral("同事关系"),
        QStringLiteral("企业忠诚度"), QStringLiteral("入司日期"), QStringLiteral("在职状态"),
        QStringLiteral("上级评语"),
    };
    return columns;
}

bool isEmployeeDateColumn(const QString &column)
{
    // Only these two names match, compared exactly.
    return column == QStringLiteral("出生日期") || column == QStringLiteral("入司日期");
}

EmployeeResult queryEmployees(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &column, const QString &value,
                              QList<EmployeeListRow> *rows, QString *error)
{
    rows->clear();
    const EmployeeResult opened = openTable(connection, recordSet, error);
    if (opened != EmployeeResult::Ok)
        return opened;
    // An empty column means no filter, so every record is listed. Otherwise the value is passed as
    // the parameter for ?.
    const bool filtered = column.isEmpty() || recordSet.filter(column + QStringLiteral(" = ?"), {value});
    const int count = filtered ? recordSet.recordCount() : 0;
    if (count <= 0) {
        // A set that could not be read is no empty result.
        const bool failed = !filtered || !recordSet.lastError().isEmpty();
        // The filter is cleared before closing on this path as on the success path, so the shared
        // set is not left filtered.
        recordSet.filter(QString());
        closeDataTable(connection, recordSet);
        return failed ? EmployeeResult::ReadFailed : EmployeeResult::NotFound;
    }
    // The current time is read once, so every row's age is taken against the same moment.
    const QDateTime now = platform::now();
    recordSet.first();
    for (int i = 0; i < count; ++i) {
        EmployeeListRow row;
        // The order must match the nine headings listed for EmployeeListRow::columns.
        row.columns << recordSet.readText(QStringLiteral("姓名"))
                    << recordSet.readText(QStringLiteral("性别"))
                    << ageText(recordSet.readDateTime(QStringLiteral("出生日期")), now)
                    << recordSet.readText(QStringLiteral("当前职务"))
                    << recordSet.readText(QStringLiteral("所属部门"))
                    << employeeDateText(recordSet.readDateTime(QStringLiteral("入司日期")))
                    << recordSet.readText(QStringLiteral("学历"))
                    << recordSet.readText(QStringLiteral("专业"))
                    << recordSet.readText(QStringLiteral("物流行业经验"));
        // Keeps the whole record as listed, so later reads and writes can tell whether it has
        // since changed.
        row.record = appshell::ShownRecord::read(recordSet);
        rows->append(row);
        recordSet.next();
    }
    recordSet.filter(QString());
    closeDataTable(connection, recordSet);
    return EmployeeResult::Ok;
}

EmployeeResult readEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const appshell::ShownRecord &listed, EmployeeFields *fields,
                            QString *error)
{
    // The fields are cleared first, so a result other than Ok leaves them empty.
    fields->clear();
    const EmployeeResult opened = openTable(connection, recordSet, error);
    if (opened != EmployeeResult::Ok)
        return opened;
    // Either a vanished record or a changed one gives Changed, and the pair is closed before
    // returning.
    if (!listed.find(recordSet)) {
        closeDataTable(connection, recordSet);
        return EmployeeResult::Changed;
    }
    for (const QString &column : employeeColumns()) {
        // Dates go through employeeDateText, so a stored midnight comes back as a plain date text
        // that fits the date boxes.
        if (isEmployeeDateColumn(column))
            fields->insert(column, employeeDateText(recordSet.readDateTime(column)));
        else
            fields->insert(column, recordSet.readText(column));
    }
    closeDataTable(connection, recordSet);
    return EmployeeResult::Ok;
}

EmployeeResult appendEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const EmployeeFields &fields)
{
    // The name looked up for duplicates is the form's 姓名, and the fields are written through the
    // record set the append passes in.
    return resultOfWrite<EmployeeResult>(
        appshell::appendUniqueRecord(connection, recordSet, kDatabase, kTable, QStringLiteral("姓名"),
                                     fields.value(QStringLiteral("姓名")),
                                     [&](platform::RecordSet &rs) { writeFields(rs, fields); }));
}

EmployeeResult writeEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                             const appshell::ShownRecord &listed, const EmployeeFields &fields,
                             appshell::ShownRecord *stored)
{
    const appshell::TransactionWrite written = appshell::writeShownRecord(
        connection, recordSet, kDatabase, kTable, platform::OpenTable, listed, [&](platform::RecordSet &rs) {
            writeFields(rs, fields);
            // The result of update() tells writeShownRecord whether the write was stored.
            return rs.update() ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
        });
    // stored may be null, in which case the stored record is not handed back.
    if (stored)
        *stored = written.stored;
    return resultOfWrite<EmployeeResult>(written);
}

QString employeeDateText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // Example: a date at 00:00 gives only the date text, while the same date at 08:30 gives the
    // full date-time text.
    if (dateTime.time() == QTime(0, 0))
        return platform::dateToText(dateTime.date());
    return platform::dateTimeToText(dateTime);
}

QString ageText(const QDateTime &birth, const QDateTime &now)
{
    if (!birth.isValid() || !now.isValid())
        return QString();
    const QDate from = birth.date();
    const QDate to = now.date();
    int years = to.year() - from.year();
    // One year is taken off while this year's birthday is still ahead. Example: born on day 20 of
    // month 6, checked on day 19 of month 6 thirty years later, gives 29, and on day 20 gives 30.
    // A birthday on 29 February counts from 1 March in other years.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return platform::integerToText(years);
}

} // namespace backoffice
