#include "backoffice/pay/fixedpaystore.h"

#include "appshell/mainwindow.h"
#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/programfolder.h"

namespace backoffice {

namespace {

const QString kDatabase = QStringLiteral("rzhq.mdb");
const QString kTable = QStringLiteral("工资固定信息");
constexpr int kTextColumns = 3;

FixedPayResult openTable(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    return openDataTable<FixedPayResult>(connection, recordSet, kDatabase, kTable);
}

void writeValues(platform::RecordSet &recordSet, const QVariantList &values)
{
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
    return QRegularExpression(QStringLiteral("[0-9]{0,9}(\\.[0-9]{0,4})?"));
}

QRegularExpression signedAmountPattern()
{
    return QRegularExpression(QStringLiteral("-?[0-9]{0,10}(\\.[0-9]{0,4})?"));
}

QVariantList fixedPayValues(const QStringList &boxTexts)
{
    QVariantList values;
    for (int i = 0; i < fixedPayColumns().size(); ++i) {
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
    bool stored = recordSet.append();
    if (stored) {
        writeValues(recordSet, values);
        stored = recordSet.update();
    }
    closeDataTable(connection, recordSet);
    return stored ? FixedPayResult::Ok : FixedPayResult::WriteFailed;
}

FixedPayResult findFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const QString &name, QStringList *texts, qint64 *position)
{
    texts->clear();
    *position = 0;
    const FixedPayResult opened = openTable(connection, recordSet);
    if (opened != FixedPayResult::Ok)
        return opened;
    const auto readRow = [texts, position](platform::RecordSet &rs) {
        const QStringList &columns = fixedPayColumns();
        for (int i = 0; i < columns.size(); ++i) {
            if (i < kTextColumns)
                texts->append(rs.readText(columns.at(i)));
            else
                texts->append(platform::integerToText(rs.readInt(columns.at(i))));
        }
        *position = rs.position();
    };
    const bool found = readFirstMatch(recordSet, QStringLiteral("姓名"), name, readRow);
    closeDataTable(connection, recordSet);
    return found ? FixedPayResult::Ok : FixedPayResult::NotFound;
}

std::optional<FixedPayResult> findFixedPayOnMainPair(const QString &name, QStringList *texts,
                                                     qint64 *position)
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return std::nullopt;
    return findFixedPay(main->数据库连接_主界面, main->记录集_主界面, name, texts, position);
}

FixedPayResult updateFixedPay(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              qint64 position, const QVariantList &values)
{
    const FixedPayResult opened = openTable(connection, recordSet);
    if (opened != FixedPayResult::Ok)
        return opened;
    FixedPayResult result = FixedPayResult::NotFound;
    if (position > 0 && recordSet.gotoPosition(position)) {
        writeValues(recordSet, values);
        result = recordSet.update() ? FixedPayResult::Ok : FixedPayResult::WriteFailed;
    }
    closeDataTable(connection, recordSet);
    return result;
}

} // namespace backoffice
