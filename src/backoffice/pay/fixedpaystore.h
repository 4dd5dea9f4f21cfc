#pragma once
// The fixed pay of each employee, table 工资固定信息 of rzhq.mdb: appended,
// looked up by name (the first row of that name) and written back, on the
// connection and record-set pair the caller passes. One row per employee:
// a save or a change never gives a 姓名 a second row.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace backoffice {

// The twelve columns in the order of writing: 姓名, 部门, 职务 (texts), then
// the seven pay items and the two deposits (whole numbers).
const QStringList &fixedPayColumns();

// What an amount box of the pay forms takes: digits with an optional
// fraction ("12.5"); the signed form also a leading minus sign.
QRegularExpression amountPattern();
QRegularExpression signedAmountPattern();

enum class FixedPayResult {
    Ok,
    NoConnection,
    NoTable,
    ReadFailed,   // the rows could not be read (the record set has said why)
    NotFound,
    WriteFailed,
    Duplicate,   // another row holds the 姓名 already: nothing written
    Changed,     // the row looked up is gone, replaced or changed since
};

// A form's twelve values from the box texts: the texts as they stand, the
// amounts as whole numbers (no number counts as 0).
QVariantList fixedPayValues(const QStringList &boxTexts);

// Appends a row with the twelve values, unless a row holds its 姓名
// already (Duplicate; looked for in the transaction of the append).
// Connects and closes the pair.
FixedPayResult appendFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QVariantList &values);
// The first row whose 姓名 equals the name exactly: its twelve values as
// texts (amounts as decimal text) and what was read of it, for a change.
// Connects and closes; *error gets the platform's text of a failed
// connection or opening.
FixedPayResult findFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const QString &name, QStringList *texts, appshell::ShownRecord *found,
                            QString *error = nullptr);
// The same on MainWindow's pair, the one both pay lookups by name use;
// nothing when there is no main window.
std::optional<FixedPayResult> findFixedPayOnMainPair(const QString &name, QStringList *texts,
                                                     appshell::ShownRecord *found, QString *error = nullptr);
// Writes the twelve values over the row a lookup found, while it is still
// the row shown (Changed otherwise). A new 姓名 that another row holds is
// refused (Duplicate). Connects and closes.
FixedPayResult updateFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const appshell::ShownRecord &found, const QVariantList &values);

// "…已经有工资固定信息…": a 姓名 that has its row already, to be looked up
// and changed.
QString fixedPayNameTakenMessage(const QString &name);

} // namespace backoffice
