/*
 * Keeps each employee's fixed pay in 工资固定信息 of rzhq.mdb. fixedPayColumns fixes a twelve-column
 * order that fixedPayValues, writeValues and the lookup's reader all index by position: the first
 * three are texts, the rest whole numbers. Appends go through appshell::appendUniqueRecord keyed
 * on 姓名. A lookup opens the table, reads the first match through readFirstMatch and closes it. An
 * update goes through appshell::writeShownRecord with a step that refuses a rename onto another
 * row's name. Each outcome is folded into FixedPayResult.
 */
#include "backoffice/pay/fixedpaystore.h"

#include "appshell/mainwindow.h"
#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace backoffice {

namespace {

const QString kDatabase = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("工资固定信息");
// Positions 0 to 2 (姓名, 部门, 职务) hold text; every later position holds an amount.
constexpr int kTextColumns = 3;

FixedPayResult openTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
                         QString *error)
{
    return openDataTable<FixedPayResult>(connection, recordSet, kDatabase, kTable, error);
}

void writeValues(platform::RecordSet &recordSet, const QVariantList &values)
{
    // values.value(i) yields a default QVariant for an index past the list's end, so a short list
    // does not run out of bounds.
    const QStringList &columns = fixedPayColumns();
    for (int i = 0; i < columns.size(); ++i)
        recordSet.write(columns.at(i), values.value(i));
}

} // namespace

const QStringList &fixedPayColumns()
{
    static const QStringList columns = {
        QStringLiteral("姓名"),     QStringLiteral("部门"),     QStringLiteral("职务"),
        QStringLiteral("标准工资"), QStringLiteral("浮动工资"), QStringLiteral("奖金"),
        QStringLiteral("职务补贴"), QStringLiteral("交通补贴"), QStringLiteral("住房补贴"),
        QStringLiteral("误餐补贴"), QStringLiteral("岗位压金"), QStringLiteral("工作服压金"),
    };
    return columns;
}

QRegularExpression amountPattern()
{
    // The validator matches the whole text: up to nine digits, then optionally a dot and up to
    // four fraction digits. "123456789.1234" and the empty text pass; "1234567890" does not.
    return QRegularExpression(QStringLiteral("[0-9]{0,9}(\\.[0-9]{0,4})?"));
}

QRegularExpression signedAmountPattern()
{
    // The same shape with an optional leading minus sign and up to ten whole digits.
    return QRegularExpression(QStringLiteral("-?[0-9]{0,10}(\\.[0-9]{0,4})?"));
}

QVariantList fixedPayValues(const QStringList &boxTexts)
{
    QVariantList values;
    for (int i = 0; i < fixedPayColumns().size(); ++i) {
        // A list shorter than twelve gives empty text for the missing boxes, which then goes
        // through the same conversion as a typed amount.
        const QString text = boxTexts.value(i);
        if (i < kTextColumns)
            values << text;
        else
            values << platform::textToInteger(text);
    }
    return values;
}

FixedPayResult appendFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QVariantList &values)
{
    // The unique value is position 0, the name, as text; the transaction outcome is mapped onto
    // FixedPayResult.
    return resultOfWrite<FixedPayResult>(
        appshell::appendUniqueRecord(connection, recordSet, kDatabase, kTable, QStringLiteral("姓名"),
                                     values.value(0).toString(),
                                     [&](platform::RecordSet &rs) { writeValues(rs, values); }));
}

FixedPayResult findFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const QString &name, QStringList *texts, appshell::ShownRecord *found,
                            QString *error)
{
    // Both outputs are reset first, so an early return on a failed opening leaves them empty.
    texts->clear();
    *found = appshell::ShownRecord();
    const FixedPayResult opened = openTable(connection, recordSet, error);
    if (opened != FixedPayResult::Ok)
        return opened;
    // Amounts are read as integers and turned back into decimal text. ShownRecord::read keeps what
    // updateFixedPay later needs in order to find this row.
    const auto readRow = [texts, found](platform::RecordSet &rs) {
        const QStringList &columns = fixedPayColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (i < kTextColumns)
                texts->append(rs.readText(columns.at(i)));
            else
                texts->append(platform::integerToText(rs.readInt(columns.at(i))));
        }
        *found = appshell::ShownRecord::read(rs);
    };
    const MatchRead read = readFirstMatch(recordSet, QStringLiteral("姓名"), name, readRow);
    // The table is closed before the outcome is examined, on every path after a successful
    // opening.
    closeDataTable(connection, recordSet);
    switch (read) {
    case MatchRead::Found:
        return FixedPayResult::Ok;
    case MatchRead::Failed:
        // Nothing half read is handed on.
        texts->clear();
        *found = appshell::ShownRecord();
        return FixedPayResult::ReadFailed;
    case MatchRead::NotFound:
        break;
    }
    return FixedPayResult::NotFound;
}

std::optional<FixedPayResult> findFixedPayOnMainPair(const QString &name, QStringList *texts,
                                                     appshell::ShownRecord *found, QString *error)
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return std::nullopt;
    return findFixedPay(main->数据库连接_主界面, main->记录集_主界面, name, texts, found, error);
}

FixedPayResult updateFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const appshell::ShownRecord &found, const QVariantList &values)
{
    const QString name = values.value(0).toString();
    return resultOfWrite<FixedPayResult>(appshell::writeShownRecord(
        connection, recordSet, kDatabase, kTable, platform::OpenTable, found, [&](platform::RecordSet &rs) {
            // An unchanged name skips the search; only a rename is checked against the other rows.
            if (name != found.text(QStringLiteral("姓名"))) {
                // Renamed: the new 姓名 must not be another row's.
                bool readFailed = false;
                // The row being changed is excluded by its position. After the search, found.find
                // must succeed before anything is written; either a failed search read or a failed
                // find stops the write as Failed.
                if (appshell::anotherRecordHolds(rs, QStringLiteral("姓名"), name, found.position(), &readFailed))
                    return appshell::WriteStep::Refused;
                if (readFailed || !found.find(rs))
                    return appshell::WriteStep::Failed;
            }
            writeValues(rs, values);
            // Stored only when update() succeeds.
            return rs.update() ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
        }));
}

QString fixedPayNameTakenMessage(const QString &name)
{
    return QStringLiteral("职员\"%1\"已经有工资固定信息!\n每个职员只有一行工资固定信息:请先按姓名查找这一行,再用修改按钮修改.")
        .arg(name);
}

} // namespace backoffice
