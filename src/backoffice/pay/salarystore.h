// Folder pay/: fixed pay per employee, the monthly salary rows and the
// salary sheet of a pay date.
#pragma once
// The monthly salary rows, table 工资表 of rzhq.mdb: one row appended per
// payment, and the rows of one pay date read for the salary sheet; on the
// connection and record-set pair the caller passes.
#include "platform/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace backoffice {

// The 24 columns in the order of writing.
const QStringList &salaryColumns();

// The gross pay of the box texts (in column order): the seven pay items
// added, each taken as the whole number it is stored as (cut toward zero),
// so that a stored row adds up.
qint64 grossSalary(const QStringList &boxTexts);
// The net pay: the gross pay given, less the leave deduction, the three
// fines and the income tax, each as a whole number. The four funds and the
// two deposits are not taken off.
qint64 netSalary(qint64 gross, const QStringList &boxTexts);

// A row's 24 values from the box texts, in column order: the three texts as
// they stand, every amount as a whole number (no number counts as 0), the
// pay date as the date-time its text names (no date when it names none).
// 应发工资 and 实发工资 are worked out again from the items, whatever their
// boxes show, so that a stored row always adds up.
QVariantList salaryValues(const QStringList &boxTexts);

// Appends a salary row; true when it was stored.
bool appendSalary(platform::DbConnection &connection, platform::RecordSet &recordSet,
                  const QVariantList &values);

enum class SalarySheetResult {
    Ok,
    NoConnection,
    NoTable,
    ReadFailed,   // the rows could not be read (the record set has said why)
    NotFound,
};

// The number of sheet columns written per row (姓名 and twelve amounts).
constexpr int kSalarySheetColumns = 13;

// The rows paid on the day the text names (any time of that day), in table
// order, as the sheet
// shows them: 姓名, 标准工资, 浮动工资, 奖金, 职务补贴, 交通补贴, 住房补贴,
// 误餐补贴, 请假扣款, 迟到罚款, 违规操作罚款, 应发工资, 实发工资.
SalarySheetResult querySalarySheet(platform::DbConnection &connection,
                                   platform::RecordSet &recordSet, const QString &dateText,
                                   QList<QStringList> *rows, QString *error = nullptr);

} // namespace backoffice
