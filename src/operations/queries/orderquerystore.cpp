/*
 * Turns the query page's ticked conditions into a placeholder filter on 业务单, reads the matching
 * orders or one chosen order as list texts, and exports a result list to a spreadsheet.
 * buildOrderFilter walks kConditions in step with the form and yields criteria and values in
 * matching order. findOrders opens the table through QueryDb, applies that filter and fills
 * TextRows with one 55-cell row per record through addOrderRow. readOrder fetches one record by
 * rowid and reads it with orderRowTexts. Every open is paired with a close of the same connection
 * and record set, on the failure paths too.
 */
#include "operations/queries/orderquerystore.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/spreadsheetexport.h"
#include "platform/workprogress.h"
#include "platform/xlsworkbook.h"

#include <QDateTime>

namespace operations {

namespace {

const QString kDatabase = QStringLiteral("main.mdb");
// findOrders opens this table through kTable, while readOrder names 业务单 directly in its SQL text.
const QString kTable = QStringLiteral("业务单");

// Each kind fixes the SQL text a condition adds and how many values it binds: Equal and
// EqualNoBlank bind one value as typed and differ only in spacing, DateRange binds two date-time
// bounds, and Compare binds one number after an operator.
enum class Kind {
    Equal,          // "列= ?"
    EqualNoBlank,   // "列=?"
    DateRange,      // "列 > ? and 列< ?"
    Compare,        // "列 <op> ?"
};

// Entry i of kConditions serves OrderCondition i, so buildOrderFilter pairs form[i] with
// kConditions[i]; the entries follow the enum, not orderColumnNames (发货类型 comes before 实际发货单位
// here).
struct ConditionColumn {
    const char *column;
    Kind kind;
};

// In the order of OrderCondition.
const ConditionColumn kConditions[OrderConditionCount] = {
    {"业务单号", Kind::Equal},
    {"发货方式", Kind::Equal},
    {"发货类型", Kind::Equal},
    {"实际发货单位", Kind::Equal},
    {"结算方式", Kind::Equal},
    {"货物名称", Kind::Equal},
    {"到达地", Kind::Equal},
    {"签收时间", Kind::DateRange},
    {"委托人姓名", Kind::Equal},
    {"委托单位", Kind::EqualNoBlank},
    {"委托电话", Kind::EqualNoBlank},
    {"委托手机", Kind::EqualNoBlank},
    {"实际件数", Kind::Compare},
    {"实际重量", Kind::Compare},
    {"实际体积", Kind::Compare},
    {"开票人", Kind::Equal},
    {"开票时间", Kind::DateRange},
};

// A typed bound as a date-time value; an invalid one binds NULL and so
// matches nothing.
QVariant dateBound(const QString &text)
{
    return QVariant(platform::textToDateTime(text));
}

// A typed number, read as a save reads it ("１０", "1,200"); NULL (matching
// nothing) when the text is no number.
QVariant numberBound(const QString &text)
{
    return platform::isNumberText(text) ? QVariant(platform::textToNumber(text)) : QVariant();
}

// Every open and close in this file goes through the program state's QueryDb, which must be set
// before any of these routines runs.
appshell::DbAccess &queryDb()
{
    return *appshell::state().QueryDb;
}

} // namespace

// Built once and shared. Its order is the field order that orderRowTexts and addOrderRow read by
// index, so name c titles field c of the record set.
const QStringList &orderColumnNames()
{
    static const QStringList names = {
        QStringLiteral("业务单号"),     QStringLiteral("发货方式"),     QStringLiteral("实际发货单位"),
        QStringLiteral("发货类型"),     QStringLiteral("结算方式"),     QStringLiteral("货物名称"),
        QStringLiteral("原包装"),       QStringLiteral("预计件数"),     QStringLiteral("实际件数"),
        QStringLiteral("预计重量"),     QStringLiteral("实际重量"),     QStringLiteral("预计体积"),
        QStringLiteral("实际体积"),     QStringLiteral("计泡否"),       QStringLiteral("计泡重量"),
        QStringLiteral("希望到达时间"), QStringLiteral("重要提示"),     QStringLiteral("到达地"),
        QStringLiteral("委托人姓名"),   QStringLiteral("委托单位"),     QStringLiteral("委托地址"),
        QStringLiteral("委托电话"),     QStringLiteral("委托手机"),     QStringLiteral("收货人姓名"),
        QStringLiteral("收货单位"),     QStringLiteral("收货地址"),     QStringLiteral("收货电话"),
        QStringLiteral("收货手机"),     QStringLiteral("代收货款否"),   QStringLiteral("代收货款金额"),
        QStringLiteral("保险否"),       QStringLiteral("保险率"),       QStringLiteral("保险费"),
        QStringLiteral("货物声明价值"), QStringLiteral("合作公司费用"), QStringLiteral("中转否"),
        QStringLiteral("中转单位"),     QStringLiteral("中转费"),       QStringLiteral("派送否"),
        QStringLiteral("派送单位"),     QStringLiteral("派送费"),       QStringLiteral("运费"),
        QStringLiteral("实收费用"),     QStringLiteral("开票人"),       QStringLiteral("开票时间"),
        QStringLiteral("货物到达时间"), QStringLiteral("回单否"),       QStringLiteral("回单数"),
        QStringLiteral("签收人"),       QStringLiteral("签收时间"),     QStringLiteral("结款否"),
        QStringLiteral("结款时间"),     QStringLiteral("结款金额"),     QStringLiteral("签收录入人"),
        QStringLiteral("签收录入时间"),
    };
    return names;
}

// Matched by exact name against the sixteen number columns; any heading not among them is exported
// as text.
bool isOrderNumberColumn(const QString &column)
{
    static const QStringList numbers = {
        QStringLiteral("预计件数"),   QStringLiteral("实际件数"),     QStringLiteral("预计重量"),
        QStringLiteral("实际重量"),   QStringLiteral("预计体积"),     QStringLiteral("实际体积"),
        QStringLiteral("计泡重量"),   QStringLiteral("代收货款金额"), QStringLiteral("保险率"),
        QStringLiteral("保险费"),     QStringLiteral("合作公司费用"), QStringLiteral("中转费"),
        QStringLiteral("派送费"),     QStringLiteral("运费"),         QStringLiteral("实收费用"),
        QStringLiteral("结款金额"),
    };
    return numbers.contains(column);
}

OrderFilter buildOrderFilter(const OrderQueryForm &form)
{
    QStringList parts;
    OrderFilter filter;
    // Conditions join in enum order, and each case pushes its placeholders and its values
    // together, so the n-th "?" of criteria always binds the n-th entry of values.
    for (int i = 0; i < OrderConditionCount; ++i) {
        const OrderConditionInput &input = form[size_t(i)];
        // Only value is tested: a ticked date range with a from text but an empty to text still
        // adds the range and binds NULL for its upper bound.
        if (!input.ticked || input.value.isEmpty())
            continue;
        const QString column = QString::fromUtf8(kConditions[i].column);
        switch (kConditions[i].kind) {
        case Kind::Equal:
            parts << column + QStringLiteral("= ?");
            filter.values << input.value;
            break;
        case Kind::EqualNoBlank:
            parts << column + QStringLiteral("=?");
            filter.values << input.value;
            break;
        case Kind::DateRange:
            // Both bounds are strict, so a record stamped exactly at the from or the to moment is
            // left out.
            parts << column + QStringLiteral(" > ? and ") + column + QStringLiteral("< ?");
            filter.values << dateBound(input.value) << dateBound(input.value2);
            break;
        case Kind::Compare: {
            // Only the three operators of the combo reach the SQL text; any
            // other text makes a condition that matches nothing.
            static const QStringList operators = {QStringLiteral(">"), QStringLiteral("="),
                                                  QStringLiteral("<")};
            // Example: ticked 实际件数 with value ">" and value2 "10" adds "实际件数 > ?" bound to the
            // number 10; with value ">=" it adds "实际件数 = ?" bound to NULL instead.
            const bool known = operators.contains(input.value);
            parts << column + u' ' + (known ? input.value : QStringLiteral("=")) + QStringLiteral(" ?");
            filter.values << (known ? numberBound(input.value2) : QVariant());
            break;
        }
        }
    }
    // With no counted condition, criteria and values are both empty, which OrderFilter::isEmpty
    // reports; two Equal conditions give "业务单号= ? and 到达地= ?".
    filter.criteria = parts.join(QStringLiteral(" and "));
    return filter;
}

QStringList orderRowTexts(platform::RecordSet &records)
{
    QStringList texts;
    // Reads fields 0 to 54 by position, one text each through listCellText, so the current record
    // needs at least as many fields as orderColumnNames has names.
    const int count = int(orderColumnNames().size());
    texts.reserve(count);
    for (int c = 0; c < count; ++c)
        texts << listCellText(records, c);
    return texts;
}

void addOrderRow(platform::RecordSet &records, platform::TextRows &rows)
{
    // Keys the row by the record's position, then adds one cell per column of rows, which
    // findOrders has reset to the 55 names.
    rows.beginRow(records.position());
    for (int c = 0; c < rows.columnCount(); ++c)
        addListCell(records, c, rows);
}

bool findOrders(platform::DbConnection &connection, platform::RecordSet &records,
                const OrderFilter &filter, platform::TextRows *rows,
                const std::function<bool(int, int)> &progress)
{
    // Resetting before the open means a failed open, or a filter the database refuses, still
    // leaves an empty list with 55 columns.
    rows->reset(int(orderColumnNames().size()));
    if (!queryDb().open(connection, records, kDatabase, QString(), 0, kTable, platform::OpenTable)) {
        queryDb().close(connection, records);
        return false;
    }
    // A filter the database cannot apply shows nothing.
    if (records.filter(filter.criteria, filter.values))
        walkRecordsInto(records, *rows, progress, [&](qint64) { addOrderRow(records, *rows); });
    // Closed whatever the filter or the walk did. The result is true even when the walk was
    // stopped or broke off; walkRecordsInto has then emptied rows.
    queryDb().close(connection, records);
    return true;
}

OrderRead readOrder(platform::DbConnection &connection, platform::RecordSet &records, qint64 position,
                    QStringList *texts)
{
    // By position: of two orders with the same number, the one chosen.
    if (!queryDb().open(connection, records, kDatabase, QString(), 0,
                        QStringLiteral("select * from 业务单 where rowid = ?"), platform::OpenSql, {position})) {
        queryDb().close(connection, records);
        return OrderRead::Failed;
    }
    // An open that succeeds but gives no record means that rowid no longer exists, so the result
    // is Gone and texts is left untouched.
    const bool found = !records.isEof();
    if (found)
        *texts = orderRowTexts(records);
    queryDb().close(connection, records);
    return found ? OrderRead::Found : OrderRead::Gone;
}

void exportOrderQueryResults(const QStringList &headings, const platform::TextRows &rows, QWidget *over)
{
    using platform::SpreadsheetExport;
    const SpreadsheetExport which = SpreadsheetExport::OrderQueryResults;

    // The checks run before any workbook is made: first the file choice, then an empty list, then
    // a missing spreadsheet application, each ending with its own message.
    const QString path = platform::chooseExportFile(which);
    if (path.isEmpty()) {
        platform::showMessage(platform::exportCancelledMessage(which));
        return;
    }
    if (rows.isEmpty()) {
        platform::showMessage(platform::exportNothingMessage(which));
        return;
    }
    if (!platform::startSpreadsheetApplication()) {
        platform::showMessage(platform::spreadsheetNotInstalledMessage());
        return;
    }
    platform::XlsWorkbook book(path);
    const int sheet = book.addSheet(QStringLiteral("业务单查询结果"));
    // Numbers go in as numbers, so that a spreadsheet can total them.
    QList<int> fieldTypes;
    // fieldTypes runs parallel to headings: heading i decides whether column i is written as a
    // double or as text.
    for (const QString &heading : headings)
        fieldTypes << (isOrderNumberColumn(heading) ? platform::FieldDouble : platform::FieldText);
    QString error;
    platform::WorkProgress progress(QStringLiteral("正在导出..."), rows.rowCount(), over);
    // The result of progress.step(done) is handed back to writeRowsToSheet at each step of the
    // write.
    const bool written = platform::writeRowsToSheet(book, sheet, headings, rows, &error, fieldTypes,
                                                    [&](int done) { return progress.step(done); });
    progress.finish();
    // Cancellation is checked before book.save, so a cancelled export never reaches the save.
    if (progress.wasCancelled()) {
        platform::showMessage(platform::exportCancelledMessage(which));
        return;
    }
    // A failed write skips the save; the message shows whatever writeRowsToSheet or save put into
    // error.
    if (!written || !book.save(path, &error)) {
        platform::showMessage(platform::exportFailedMessage(error));
        return;
    }
    platform::showMessage(platform::exportSucceededMessage(which, path));
}

} // namespace operations
