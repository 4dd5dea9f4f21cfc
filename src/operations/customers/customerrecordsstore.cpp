/*
 * Holds the database routines of the customer-records pages and of the complaint query. Each
 * routine opens the pair it is given through the pair's DbAccess and closes it again before
 * returning. A DbPair comes from the window that holds the page, or from a function-static pair
 * for a page held by no such window. Appends, first-match lookups and the complaint query work on
 * ywzhxx.mdb. Sign-off reads and writes orders of 业务单 in main.mdb, filtered to the recent ones. A
 * sign-off save has two paths: after a lookup it writes through writeShownRecord, which can report
 * the order as Changed; without one it finds the order again.
 */
#include "operations/customers/customerrecordsstore.h"

#include "appshell/departmentwindows/customerrecordswindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/programstate.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"

#include <QWidget>

#include <string_view>

namespace operations {

namespace {

const QString kMainFile = QStringLiteral("main.mdb");
const QString kOrderTable = QStringLiteral("业务单");

// A typed text looked for anywhere in stored texts, letters compared
// without case as QString compares them (every letter, not only ASCII).
// A typed text without a character that has another case (Chinese names,
// digits) is the same text in every case, and is looked for in the stored
// UTF-8 as it is, without a string made of each stored text.
class TextContains {
public:
    // Any code point that is a cased letter, or that changes under upper-casing, lower-casing or
    // case folding, makes the text case-sensitive. For example, "张三" stays caseless, while "ab1"
    // does not.
    explicit TextContains(const QString &typed) : m_typed(typed), m_utf8(typed.toUtf8())
    {
        for (const char32_t c : typed.toUcs4()) {
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase
                || category == QChar::Letter_Titlecase || QChar::toUpper(c) != c || QChar::toLower(c) != c
                || QChar::toCaseFolded(c) != c) {
                m_caseless = false;
                break;
            }
        }
    }
    bool in(const QString &stored) const { return stored.contains(m_typed, Qt::CaseInsensitive); }
    bool in(QByteArrayView storedUtf8) const
    {
        // A typed text with a letter that has case needs a QString compare, so the stored bytes
        // are decoded first.
        if (!m_caseless)
            return in(QString::fromUtf8(storedUtf8));
        // A plain byte search of UTF-8 within UTF-8. A match of whole encoded characters cannot
        // begin in the middle of another character, so it finds exactly the texts that contain the
        // typed one.
        return std::string_view(storedUtf8.data(), size_t(storedUtf8.size()))
                   .find(std::string_view(m_utf8.constData(), size_t(m_utf8.size())))
               != std::string_view::npos;
    }

private:
    QString m_typed;
    QByteArray m_utf8;
    bool m_caseless = true;
};

// Used by findFirstRecord. Any non-exact match is a case-ignoring contains, so an empty typed text
// would match the first record.
bool matches(const QString &stored, const QString &typed, TextMatch match)
{
    if (match == TextMatch::Exact)
        return stored == typed;
    return stored.contains(typed, Qt::CaseInsensitive);
}

enum class RecentOrder { Found, NotFound, NotRead };

// Opens 业务单 narrowed to the recent orders and makes the first one with
// exactly that number current (the pair stays open). NotRead when the
// orders could not be read: DbAccess or the record set has said why.
RecentOrder gotoRecentOrder(const DbPair &pair, const QString &orderNumber)
{
    platform::RecordSet &rs = pair.recordSet;
    // The 15-day bound goes in as a bound value of the filter, not as text inside the condition.
    if (!pair.db.open(pair.connection, rs, kMainFile, QString(), 0, kOrderTable, platform::OpenTable)
        || !rs.filter(QStringLiteral("开票时间 > ?"), {recentOrderBound()}))
        return RecentOrder::NotRead;
    bool found = false;
    // Returning false stops the walk, so on a match the record set stays on that order and the
    // caller can read or write it.
    const bool read = walkRecords(rs, [&] {
        found = rs.readText(QStringLiteral("业务单号")) == orderNumber;
        return !found;
    });
    // Checked before the walk's result, so a match counts even if the walk reported failure
    // afterwards.
    if (found)
        return RecentOrder::Found;
    return read ? RecentOrder::NotFound : RecentOrder::NotRead;
}

// Removes the filter and closes the pair. A set that could not be read is
// only closed: reading it again unfiltered would tell its failure twice.
void closeOrders(const DbPair &pair)
{
    // The filter is removed only from a set that is open and has no error.
    if (pair.recordSet.isOpen() && pair.recordSet.lastError().isEmpty())
        pair.recordSet.filter(QString());
    pair.db.close(pair.connection, pair.recordSet);
}

} // namespace

DbPair customerRecordsPair(QWidget *page)
{
    // The cast succeeds only when the page sits in the customer-records window. Otherwise every
    // caller outside that window shares one function-static pair.
    if (auto *window = qobject_cast<appshell::CustomerRecordsWindow *>(page->window()))
        return {*appshell::state().CustomerRecordsDb, window->数据库连接_受理窗口, window->记录集_受理窗口};
    static platform::DbConnection connection;
    static platform::RecordSet recordSet;
    return {*appshell::state().CustomerRecordsDb, connection, recordSet};
}

DbPair marketingPair(QWidget *page)
{
    if (auto *window = qobject_cast<appshell::MarketingWindow *>(page->window()))
        return {*appshell::state().MarketingDb, window->数据库连接_市场, window->记录集_市场};
    // This function-static pair is separate from the one customerRecordsPair uses.
    static platform::DbConnection connection;
    static platform::RecordSet recordSet;
    return {*appshell::state().MarketingDb, connection, recordSet};
}

bool appendRecord(const DbPair &pair, const QString &file, const QString &table,
                  const ColumnValues &values)
{
    platform::RecordSet &rs = pair.recordSet;
    // If the open fails, nothing is appended, but the pair is still closed below.
    const bool written = pair.db.open(pair.connection, rs, file, QString(), 0, table, platform::OpenTable)
        && appendRecordValues(rs, values);
    pair.db.close(pair.connection, rs);
    return written;
}

bool saveRecord(QWidget *page, const QString &table, const ColumnValues &values)
{
    const bool saved = appendRecord(customerRecordsPair(page), kCustomerRecordsFile, table, values);
    // One of the two messages is shown whatever the outcome, and then the result is passed on.
    platform::showMessage(saved ? QStringLiteral("保存成功!") : QStringLiteral("保存失败!"));
    return saved;
}

std::optional<QHash<QString, QString>> findFirstRecord(const DbPair &pair, const QString &file,
                                                       const QString &table,
                                                       const QString &keyColumn,
                                                       const QString &typed, TextMatch match,
                                                       const QStringList &columns)
{
    platform::RecordSet &rs = pair.recordSet;
    std::optional<QHash<QString, QString>> found;
    // A table that fails to open leaves found empty, and the pair is still closed.
    if (pair.db.open(pair.connection, rs, file, QString(), 0, table, platform::OpenTable)) {
        // Stops at the first record whose key column matches, and copies each asked-for column by
        // fieldText.
        walkRecords(rs, [&] {
            if (!matches(rs.readText(keyColumn), typed, match))
                return true;
            QHash<QString, QString> texts;
            for (const QString &column : columns)
                texts.insert(column, fieldText(rs, column));
            found = texts;
            return false;
        });
    }
    pair.db.close(pair.connection, rs);
    return found;
}

QString fieldText(platform::RecordSet &recordSet, const QString &column)
{
    const int index = recordSet.fieldIndex(column);
    // A column the set has no index for is read by name; otherwise its text is formatted as a list
    // cell by index.
    return index < 0 ? recordSet.readText(column) : listCellText(recordSet, index);
}

QStringList splitChoiceList(const QString &text)
{
    // Needed because splitting an empty text would give one empty item, not none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('&'));
}

// ----------------------------------------------------------- sign-off

QDateTime recentOrderBound()
{
    // For example, on the 20th the bound is the 5th at 00:00:00. The filter uses ">", so an order
    // stamped exactly at that midnight is left out.
    return QDateTime(platform::today().addDays(-15), QTime(0, 0, 0));
}

namespace {

// The columns a sign-off lookup reads and a sign-off save writes, after the
// order number.
const QStringList &signOffColumns()
{
    static const QStringList columns = {QStringLiteral("业务单号"),   QStringLiteral("签收录入人"),
                                        QStringLiteral("签收录入时间"), QStringLiteral("签收人"),
                                        QStringLiteral("签收时间"),   QStringLiteral("结款否"),
                                        QStringLiteral("结款金额"),   QStringLiteral("结款时间")};
    return columns;
}

// Writes seven columns but never 业务单号 and never calls update; each caller stores the record
// itself.
void writeSignOff(platform::RecordSet &rs, const SignOffEntry &entry)
{
    rs.write(QStringLiteral("签收录入人"), entry.签收录入人);
    rs.write(QStringLiteral("签收录入时间"), entry.签收录入时间);
    rs.write(QStringLiteral("签收时间"), entry.签收时间);
    rs.write(QStringLiteral("签收人"), entry.签收人);
    rs.write(QStringLiteral("结款否"), entry.结款否);
    rs.write(QStringLiteral("结款金额"), entry.结款金额);
    rs.write(QStringLiteral("结款时间"), entry.结款时间);
}

} // namespace

std::optional<SignOffData> findRecentOrderSignOff(const DbPair &pair, const QString &orderNumber,
                                                  appshell::ShownRecord *shown, bool *readFailed)
{
    std::optional<SignOffData> found;
    // Forgotten first, so a failed or empty lookup leaves no earlier order for saveSignOff to
    // write into.
    if (shown)
        shown->forget();
    const RecentOrder reached = gotoRecentOrder(pair, orderNumber);
    if (readFailed)
        *readFailed = reached == RecentOrder::NotRead;
    if (reached == RecentOrder::Found) {
        platform::RecordSet &rs = pair.recordSet;
        SignOffData data;
        data.签收录入时间 = fieldText(rs, QStringLiteral("签收录入时间"));
        data.签收人 = fieldText(rs, QStringLiteral("签收人"));
        data.签收时间 = fieldText(rs, QStringLiteral("签收时间"));
        data.结款否 = fieldText(rs, QStringLiteral("结款否"));
        // The amount is read as an integer and written as digits, not through fieldText.
        data.结款金额 = platform::integerToText(rs.readInt(QStringLiteral("结款金额")));
        data.结款时间 = fieldText(rs, QStringLiteral("结款时间"));
        found = data;
        if (shown)
            *shown = appshell::ShownRecord::read(rs, signOffColumns());
    }
    // Runs on every outcome, NotRead included, so the pair is always closed.
    closeOrders(pair);
    return found;
}

SignOffOutcome saveSignOff(const DbPair &pair, const QString &orderNumber, const SignOffEntry &entry,
                           const appshell::ShownRecord &shown)
{
    // With a known record, writeShownRecord opens 业务单 itself and writes the entry only while the
    // order still holds what the lookup read. rs.update() decides between Stored and Failed.
    if (shown.isKnown()) {
        const appshell::TransactionWrite written = appshell::writeShownRecord(
            pair.connection, pair.recordSet, kMainFile, kOrderTable, platform::OpenTable, shown,
            [&](platform::RecordSet &rs) {
                writeSignOff(rs, entry);
                return rs.update() ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
            },
            appshell::OpenMessages::standard());
        if (written.ok())
            return SignOffOutcome::Saved;
        // Any failure other than Changed is reported as Failed.
        return written.outcome == appshell::TransactionWrite::Changed ? SignOffOutcome::Changed
                                                                       : SignOffOutcome::Failed;
    }
    // Left unchanged when no recent order has the number.
    SignOffOutcome outcome = SignOffOutcome::NotFound;
    switch (gotoRecentOrder(pair, orderNumber)) {
    case RecentOrder::Found:
        writeSignOff(pair.recordSet, entry);
        outcome = pair.recordSet.update() ? SignOffOutcome::Saved : SignOffOutcome::Failed;
        break;
    case RecentOrder::NotRead:
        outcome = SignOffOutcome::NotRead;
        break;
    case RecentOrder::NotFound:
        break;
    }
    closeOrders(pair);
    return outcome;
}

// ----------------------------------------------------- complaint query

QStringList complaintGridColumns()
{
    return {QStringLiteral("客户名称"), QStringLiteral("投诉人"),     QStringLiteral("投诉时间"),
            QStringLiteral("联系电话"), QStringLiteral("投诉类别"),   QStringLiteral("投诉内容"),
            QStringLiteral("投诉态度"), QStringLiteral("处理结果"),   QStringLiteral("客户满意程度"),
            QStringLiteral("最后投诉日期")};
}

bool queryComplaints(const DbPair &pair, const QString &customerName, platform::TextRows *rows,
                     const std::function<bool(int, int)> &progress)
{
    platform::RecordSet &rs = pair.recordSet;
    const QStringList columns = complaintGridColumns();
    // Reset before the open, so a query that cannot be run still leaves only the header width and
    // no rows.
    rows->reset(int(columns.size()));
    // The name anywhere in the field, letters compared without case as the
    // complaint page's lookup compares them (every letter, not only ASCII);
    // "%", "_" and "\\" typed by the user stand for themselves.
    const bool opened = pair.db.open(pair.connection, rs, kCustomerRecordsFile, QString(), 0,
                                     QStringLiteral("select * from 客户投诉"), platform::OpenSql);
    if (opened) {
        // The column indexes are looked up once, not for each record.
        const int nameColumn = rs.fieldIndex(QStringLiteral("客户名称"));
        QList<int> shown;
        for (const QString &column : columns)
            shown << rs.fieldIndex(column);
        const TextContains wanted(customerName);
        walkRecordsInto(rs, *rows, progress, [&](qint64) {
            QByteArrayView stored;
            // Uses the stored UTF-8 bytes when readStoredText gives them, which saves building a
            // QString for each record; otherwise the name is read as text.
            const bool match = rs.readStoredText(nameColumn, &stored) ? wanted.in(stored)
                                                                      : wanted.in(rs.readText(nameColumn));
            if (!match)
                return;
            // A matching record gets a new row, with one cell per grid column in
            // complaintGridColumns order.
            rows->beginRow();
            for (int column : shown)
                addListCell(rs, column, *rows);
        });
    }
    pair.db.close(pair.connection, rs);
    // Reports only whether the query opened; a walk stopped through progress still returns true.
    return opened;
}

} // namespace operations
