// Folder personnel/: the staff register (职员表) with photos, and the
// printed employee sheet.
#pragma once
// The staff table 职员表 of rzhq.mdb: the lookups and writes of the
// personnel page, on the connection and record-set pair the caller passes.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace backoffice {

// The columns of 职员表 that the form writes, in the order of writing
// (照片 included; it holds the path of the photo file).
const QStringList &employeeColumns();
// The two date-time columns among them.
bool isEmployeeDateColumn(const QString &column);

// Column name -> text as the form holds it (dates as date texts).
using EmployeeFields = QHash<QString, QString>;

enum class EmployeeResult {
    Ok,
    NoConnection,    // rzhq.mdb could not be opened
    NoTable,         // 职员表 could not be opened
    ReadFailed,      // its records could not be read (the record set has said why)
    NotFound,        // no record matched
    Changed,         // the listed record is gone, replaced or changed since
    Duplicate,       // another employee has the name already
    WriteFailed,     // storing the record failed
};

// One row of the query list.
struct EmployeeListRow {
    QStringList columns;   // 姓名, 性别, 年龄, 职务, 部门, 入司日期, 学历, 专业, 物流行业经验
    appshell::ShownRecord record;   // the record as listed (every column)
};

// Lists the employees whose column equals the value exactly (every
// employee when column is empty). Connects the pair to rzhq.mdb and closes
// it again before returning; *error gets the platform's text of a failed
// connection or opening.
EmployeeResult queryEmployees(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &column, const QString &value,
                              QList<EmployeeListRow> *rows, QString *error = nullptr);

// Reads the record of a list row into fields (every column of
// employeeColumns(), dates as date-time texts), while it is still the
// record listed (Changed otherwise). Connects and closes the pair; *error
// as for the query.
EmployeeResult readEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const appshell::ShownRecord &listed, EmployeeFields *fields,
                            QString *error = nullptr);

// Appends a new employee unless one with the same 姓名 exists (looked for
// in the transaction of the append). Connects and closes the pair.
EmployeeResult appendEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const EmployeeFields &fields);

// Writes the fields over the record of a list row while it is still the
// record listed (appshell::writeShownRecord; Changed otherwise). No test of
// the name. *stored then holds the record as now stored. Connects and
// closes the pair.
EmployeeResult writeEmployee(platform::DbConnection &connection, platform::RecordSet &recordSet,
                             const appshell::ShownRecord &listed, const EmployeeFields &fields,
                             appshell::ShownRecord *stored);

// How the form and the list show a stored date: the date text for a date
// without a time of day (so that it fits the date boxes), else the
// date-time text; empty for no date.
QString employeeDateText(const QDateTime &dateTime);

// The age shown in the list: completed years from the birth date to now;
// empty when the birth date is not known.
QString ageText(const QDateTime &birth, const QDateTime &now);

} // namespace backoffice
