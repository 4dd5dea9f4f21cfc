/*
 * Reads and writes the twelve columns of 工资固定信息 in rzhq.mdb; each call connects, opens the table
 * and closes both before it returns. fixedPayValues turns form texts into stored values.
 * findFixedPay returns a record's texts and its position, which updateFixedPay uses to rewrite
 * that same record.
 */
#include "backoffice/fixedpaystore.h"

#include "platform/convert.h"
#include "platform/programfolder.h"

namespace backoffice {

namespace {

const QString kDatabase = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("工资固定信息");
// The first three of fixedPayColumns (姓名, 部门, 职务) are text; the other nine are whole numbers.
constexpr int kTextColumns = 3;

FixedPayResult openTable(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    recordSet.bind(&connection);
    // On failure nothing is left open: a missing table closes the connection here, so callers
    // close only after Ok.
    if (!connection.connect(platform::dataPath(kDatabase)))
        return FixedPayResult::NoConnection;
    if (!recordSet.open(kTable, platform::OpenTable)) {
        connection.close();
        return FixedPayResult::NoTable;
    }
    return FixedPayResult::Ok;
}

void closeTable(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    recordSet.close();
    connection.close();
}

void writeValues(platform::RecordSet &recordSet, const QVariantList &values)
{
    const QStringList &columns = fixedPayColumns();
    // Values match columns by index; a list shorter than twelve writes empty QVariants for the
    // rest.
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

QVariantList fixedPayValues(const QStringList &boxTexts)
{
    QVariantList values;
    for (int i = 0; i < fixedPayColumns().size(); ++i) {
        // value(i) gives an empty text for a box missing from the list, so too few texts still
        // yield twelve values.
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
    const FixedPayResult opened = openTable(connection, recordSet);
    if (opened != FixedPayResult::Ok)
        return opened;
    // The table is closed whether or not the write succeeded; a failed append and a failed update
    // both give WriteFailed.
    bool stored = recordSet.append();
    if (stored) {
        writeValues(recordSet, values);
        stored = recordSet.update();
    }
    closeTable(connection, recordSet);
    return stored ? FixedPayResult::Ok : FixedPayResult::WriteFailed;
}

FixedPayResult findFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const QString &name, QStringList *texts, qint64 *position)
{
    // Outputs are reset first, so a failed or unmatched lookup leaves no texts and position 0.
    texts->clear();
    *position = 0;
    const FixedPayResult opened = openTable(connection, recordSet);
    if (opened != FixedPayResult::Ok)
        return opened;
    recordSet.filter(QStringLiteral("姓名 = ?"), {name});
    FixedPayResult result = FixedPayResult::NotFound;
    // With several records of that name, only the first is read, and its position is what
    // updateFixedPay later needs.
    if (recordSet.recordCount() > 0 && recordSet.first()) {
        const QStringList &columns = fixedPayColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (i < kTextColumns)
                texts->append(recordSet.readText(columns.at(i)));
            else
                texts->append(platform::integerToText(recordSet.readInt(columns.at(i))));
        }
        *position = recordSet.position();
        result = FixedPayResult::Ok;
    }
    recordSet.filter(QString());
    closeTable(connection, recordSet);
    return result;
}

FixedPayResult updateFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              qint64 position, const QVariantList &values)
{
    const FixedPayResult opened = openTable(connection, recordSet);
    if (opened != FixedPayResult::Ok)
        return opened;
    FixedPayResult result = FixedPayResult::NotFound;
    // Position 0 is what findFixedPay leaves when nothing was found. It, and any position that
    // cannot be reached, gives NotFound without a write.
    if (position > 0 && recordSet.gotoPosition(position)) {
        writeValues(recordSet, values);
        result = recordSet.update() ? FixedPayResult::Ok : FixedPayResult::WriteFailed;
    }
    closeTable(connection, recordSet);
    return result;
}

} // namespace backoffice
