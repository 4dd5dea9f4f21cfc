// Record sets: opening a table or an SQL text, the cursor over the rows and
// the moves, finding and filtering.
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include "platform/dialogs.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace platform {

using namespace detail;

namespace {

int typeFromDeclared(const char *declared, bool *known)
{
    *known = true;
    if (!declared) {
        *known = false;
        return FieldText;
    }
    const QByteArray t = QByteArray(declared).trimmed().toUpper();
    if (t == "MEMO" || t == "LONGTEXT")
        return FieldLongText;
    if (t == "SMALLINT")
        return FieldSmallInt;
    if (t == "INTEGER" || t == "INT" || t == "BIGINT" || t == "LONG")
        return FieldInteger;
    if (t == "DOUBLE" || t == "REAL" || t == "FLOAT" || t == "NUMERIC")
        return FieldDouble;
    if (t == "DATETIME" || t == "DATE")
        return FieldDateTime;
    if (t == "BOOLEAN" || t == "BOOL" || t == "LOGICAL")
        return FieldLogical;
    if (t.isEmpty())
        *known = false;
    return FieldText;
}

// True when SQLite gives the declared type text affinity.
bool hasTextAffinity(const char *declared)
{
    if (!declared)
        return false;
    const QByteArray t = QByteArray(declared).toUpper();
    if (t.contains("INT"))
        return false;
    return t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT");
}

// A value of an order's column as SQLite orders it (binary collation):
// NULL first, then numbers by value, then texts and blobs by their bytes.
struct SortValue {
    int kind = 0;                       // 0 NULL, 1 number, 2 text, 3 blob
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

SortValue sortValue(sqlite3_stmt *stmt, int column)
{
    SortValue v;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        v.kind = 1;
        v.isInteger = true;
        v.integer = sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        v.kind = 1;
        v.real = sqlite3_column_double(stmt, column);
        break;
    case SQLITE_TEXT:
        v.kind = 2;
        v.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
        break;
    case SQLITE_BLOB:
        v.kind = 3;
        v.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
        break;
    default:
        break;
    }
    return v;
}

int compareSortValues(const SortValue &a, const SortValue &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == 1) {
        if (a.isInteger && b.isInteger)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        const long double x = a.isInteger ? (long double)a.integer : (long double)a.real;
        const long double y = b.isInteger ? (long double)b.integer : (long double)b.real;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.kind >= 2) {
        const int c = std::memcmp(a.bytes.constData(), b.bytes.constData(),
                                  size_t(std::min(a.bytes.size(), b.bytes.size())));
        if (c != 0)
            return c;
        return a.bytes.size() < b.bytes.size() ? -1 : (a.bytes.size() > b.bytes.size() ? 1 : 0);
    }
    return 0;
}

// The terms of an order text, each an expression with asc or desc
// ("运费金额 desc, length(姓名)"); false when a term names a collation or
// where NULLs go, which is SQLite's to apply.
bool orderTerms(const QString &orderText, QStringList *expressions, QList<bool> *descending)
{
    // Split at the commas outside parentheses and quotes.
    QStringList terms;
    QString term;
    int depth = 0;
    QChar quote;
    for (const QChar c : orderText) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'' || c == u'`' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            terms << term;
            term.clear();
            continue;
        }
        term += c;
    }
    terms << term;
    static const QRegularExpression direction(QStringLiteral("^(.*?)(?:\\s+(asc|desc))?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ownRules(QStringLiteral("\\b(collate|nulls)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString &t : terms) {
        const QRegularExpressionMatch m = direction.match(t.trimmed());
        const QString expression = m.captured(1).trimmed();
        if (expression.isEmpty() || ownRules.match(expression).hasMatch())
            return false;
        *expressions << expression;
        *descending << (m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    return true;
}

} // namespace

// ------------------------------------------------------------ record set

RecordSet::RecordSet() = default;

RecordSet::~RecordSet()
{
    close();
    detachFromConnection();
}

void RecordSet::detachFromConnection()
{
    if (m_conn)
        m_conn->detach(this);
    m_conn = nullptr;
}

void RecordSet::bind(DbConnection *connection)
{
    if (connection == m_conn)
        return;
    close();
    detachFromConnection();
    m_conn = connection;
    if (m_conn)
        m_conn->attach(this);
}

void RecordSet::reset()
{
    finishCursor();
    finishReader();
    m_keyed = false;
    m_open = false;
    m_failed = false;
    m_table.clear();
    m_baseWhere.clear();
    m_baseValues.clear();
    m_order.clear();
    m_sql.clear();
    m_sqlValues.clear();
    m_filter.clear();
    m_filterValues.clear();
    m_columns.clear();
    m_columnIndex.clear();
    m_ids.clear();
    m_complete = false;
    m_walkBroken = false;
    m_appendedIds.clear();
    m_appendedSet.clear();
    m_count = -1;
    m_index = 0;
    m_currentIdUnindexed = 0;
    m_indexKnown = true;
    m_currentDeleted = false;
    m_rowValues.clear();
    m_rowId = 0;
    m_rowLoaded = false;
    m_roRows.clear();
    m_appending = false;
    m_pending.clear();
    m_reported = false;
}

void RecordSet::close()
{
    reset();
}

void RecordSet::reportQueryFailure()
{
    if (m_opening || m_reported)
        return;
    m_reported = true;
    showMessage(QStringLiteral("查询失败!") + m_lastError);
}

bool RecordSet::setFailed(const QString &error)
{
    m_lastError = error;
    if (m_conn)
        m_conn->setError(error);
    return false;
}

QString RecordSet::whereClause() const
{
    QStringList parts;
    if (!m_baseWhere.isEmpty())
        parts << u'(' + m_baseWhere + u')';
    if (!m_filter.isEmpty())
        parts << u'(' + m_filter + u')';
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QVariantList RecordSet::whereValues() const
{
    QVariantList v = m_baseValues;
    v += m_filterValues;
    return v;
}

QString RecordSet::querySql() const
{
    if (!m_table.isEmpty()) {
        QString sql = QStringLiteral("select rowid, * from ") + quoteIdentifier(m_table) + whereClause();
        sql += QStringLiteral(" order by ");
        if (!m_order.isEmpty())
            sql += m_order + QStringLiteral(", ");
        sql += QStringLiteral("rowid");
        return sql;
    }
    if (m_filter.isEmpty())
        return m_sql;
    return QStringLiteral("select * from (") + m_sql + QStringLiteral(") where (") + m_filter + u')';
}

bool RecordSet::prepareColumns(sqlite3_stmt *stmt, int firstColumn)
{
    m_columns.clear();
    m_columnIndex.clear();
    const int n = sqlite3_column_count(stmt);
    for (int i = firstColumn; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char *declared = sqlite3_column_decltype(stmt, i);
        c.type = typeFromDeclared(declared, &c.typeKnown);
        c.textAffinity = hasTextAffinity(declared);
        if (!m_columnIndex.contains(c.name))
            m_columnIndex.insert(c.name, int(m_columns.size()));
        m_columns.push_back(c);
    }
    return true;
}

bool RecordSet::open(const QString &text, int kind, const QVariantList &values)
{
    close();
    // The error of an earlier opening has passed.
    m_lastError.clear();
    if (!m_conn || !m_conn->m_db)
        return setFailed(QStringLiteral("数据库未连接"));

    if (kind == OpenTable) {
        m_table = text.trimmed();
    } else {
        static const QRegularExpression selectStar(
            QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|[^\\s;,()]+)"
                           "(?:\\s+where\\s+(.*?))?(?:\\s+order\\s+by\\s+(.*?))?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = selectStar.match(text);
        if (m.hasMatch()) {
            m_table = m.captured(1);
            m_baseWhere = m.captured(2).trimmed();
            m_order = m.captured(3).trimmed();
            m_baseValues = values;
        } else {
            m_sql = text.trimmed();
            while (m_sql.endsWith(u';'))
                m_sql.chop(1);
            m_sqlValues = values;
        }
    }
    m_open = true;
    // A failure while opening is the caller's to report.
    const OpeningScope opening(this);
    if (!m_table.isEmpty()) {
        if (!startCursor()) {
            const QString e = m_lastError;
            close();
            return setFailed(e);
        }
    } else if (!loadReadOnlyRows()) {
        const QString e = m_lastError;
        close();
        return setFailed(e);
    }
    return true;
}

bool RecordSet::openSorted(const QString &table, const QString &orderText)
{
    close();
    m_lastError.clear();
    if (!m_conn || !m_conn->m_db)
        return setFailed(QStringLiteral("数据库未连接"));
    m_table = table.trimmed();
    m_order = orderText.trimmed();
    m_open = true;
    const OpeningScope opening(this);
    if (!startCursor()) {
        const QString e = m_lastError;
        close();
        return setFailed(e);
    }
    return true;
}

void RecordSet::releaseWalkBefore()
{
    if (m_walkBefore) {
        if (m_conn)
            m_conn->release(m_walkBefore);
        m_walkBefore = nullptr;
    }
}

void RecordSet::finishCursor()
{
    if (m_cursor) {
        if (m_conn)
            m_conn->release(m_cursor);
        m_cursor = nullptr;
    }
}

// Starts a fresh walk over the set; the first record becomes current.
bool RecordSet::startCursor()
{
    // The walk before goes only once the new one stands on its first row:
    // the file's read lock passes from one to the other, where letting it
    // go and taking it again would cost a round of lock and file checks.
    m_walkBefore = m_cursor;
    m_cursor = nullptr;
    sqlite3_stmt *readerBefore = m_reader;
    sqlite3_stmt *pinBefore = m_pin;
    m_reader = nullptr;
    m_pin = nullptr;
    const auto releaseBefore = qScopeGuard([this, readerBefore, pinBefore] {
        releaseWalkBefore();
        if (m_conn) {
            m_conn->release(readerBefore);
            m_conn->release(pinBefore);
        }
    });
    // A failure of this walk is told, even when one before was.
    m_reported = false;
    m_walkBroken = false;
    m_keyed = false;
    m_readerId = 0;
    m_readerMissing = 0;
    m_ids.clear();
    m_complete = false;
    m_index = 0;
    m_indexKnown = true;
    m_currentIdUnindexed = 0;
    m_currentDeleted = false;
    m_rowLoaded = false;
    Statement st(m_conn);
    const QString sql = querySql();
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    if (m_columns.empty())
        prepareColumns(st.get(), 1);
    // Rows that SQLite would find through an index and then sort by id (or
    // sort by an order of the set's own) are read by their ids instead.
    if (!m_order.isEmpty() || m_conn->sortsRows(sql))
        return startKeyedWalk();
    bindCriteria(st.get(), sql, whereValues());
    m_cursor = st.release();
    stepCursor();
    return m_lastError.isEmpty();
}

// The ids of the set read alone (through the filter's index where there is
// one) and put in order in memory; the rows are then read by id. Every id
// is known at once, and so is the count.
bool RecordSet::startKeyedWalk()
{
    m_lastError.clear();
    m_keyed = true;
    sqlite3 *db = m_conn->m_db;
    // The ids and the rows are read under one read lock, as one walk reads
    // them: another program's change waits until the walk is done.
    m_pin = m_conn->acquire(QStringLiteral("select 1 from sqlite_master"));
    if (!m_pin)
        return setFailed(errorText(db));
    if (sqlite3_step(m_pin) != SQLITE_ROW) {
        // A damaged page or a lock that outlasted the wait, told as a walk
        // tells it.
        setFailed(errorText(db));
        finishReader();
        reportQueryFailure();
        return false;
    }
    // An order of the set's own is kept by sorting the ids on the values of
    // the order's terms, in memory; an order with rules of its own (a
    // collation, where NULLs go) has SQLite sort the ids with those values
    // (never whole rows).
    // A name as the table declares it, without its quotes.
    auto bare = [](const QString &name) {
        const QString quoted = quoteIdentifier(name);
        return quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    };
    // A table whose columns all compare byte by byte (none declares a
    // collation of its own): its order values sort here as SQLite sorts them.
    auto binaryCollation = [&]() {
        for (const Column &column : m_columns) {
            const char *collation = nullptr;
            if (sqlite3_table_column_metadata(db, nullptr, bare(m_table).toUtf8().constData(),
                                              column.name.toUtf8().constData(), nullptr, &collation, nullptr,
                                              nullptr, nullptr)
                    != SQLITE_OK
                || !collation || qstricmp(collation, "BINARY") != 0)
                return false;
        }
        return true;
    };
    QStringList orderColumns;
    QList<bool> descending;
    const bool sortHere = !m_order.isEmpty() && orderTerms(m_order, &orderColumns, &descending) && binaryCollation();
    if (!sortHere)
        orderColumns.clear();
    QString sql = QStringLiteral("select rowid");
    for (const QString &expression : orderColumns)
        sql += QStringLiteral(", ") + expression;
    sql += QStringLiteral(" from ") + quoteIdentifier(m_table) + whereClause();
    if (!m_order.isEmpty() && !sortHere)
        sql += QStringLiteral(" order by ") + m_order + QStringLiteral(", rowid");
    Statement st(m_conn);
    if (!st.prepare(db, sql)) {
        setFailed(errorText(db));
        finishReader();
        return false;
    }
    bindCriteria(st.get(), sql, whereValues());
    std::vector<std::vector<SortValue>> keys;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(st.get(), 0);
        if (!m_appendedSet.isEmpty() && m_appendedSet.contains(id))
            continue;
        m_ids.push_back(id);
        if (sortHere) {
            std::vector<SortValue> values;
            for (int c = 0; c < int(orderColumns.size()); ++c)
                values.push_back(sortValue(st.get(), c + 1));
            keys.push_back(std::move(values));
        }
    }
    if (rc != SQLITE_DONE) {
        // Nothing is shown of a set whose ids could not all be read.
        setFailed(errorText(db));
        m_ids.clear();
        m_walkBroken = true;
        m_complete = true;
        m_count = -1;
        finishReader();
        reportQueryFailure();
        return false;
    }
    if (sortHere) {
        std::vector<size_t> order(m_ids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t c = 0; c < size_t(orderColumns.size()); ++c) {
                const int compared = compareSortValues(keys[a][c], keys[b][c]);
                if (compared != 0)
                    return descending[qsizetype(c)] ? compared > 0 : compared < 0;
            }
            return m_ids[a] < m_ids[b];
        });
        std::vector<qint64> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(m_ids[i]);
        m_ids.swap(sorted);
    }
    if (m_order.isEmpty() && !std::is_sorted(m_ids.begin(), m_ids.end()))
        std::sort(m_ids.begin(), m_ids.end());
    for (qint64 id : m_appendedIds)
        m_ids.push_back(id);
    m_complete = true;
    m_count = int(m_ids.size());
    if (m_ids.empty())
        finishReader();
    else
        readerOn(m_ids.front());
    return m_lastError.isEmpty();
}

// Puts the reader of a set read by ids on the row with that id. A near id
// further on is reached by stepping, as a walk steps; any other is looked
// up. False when the row is gone or cannot be read (then the failure is
// told and the walk ends at the record before).
bool RecordSet::readerOn(qint64 id)
{
    if (m_reader && m_readerId == id)
        return true;
    if (id == m_readerMissing || !usable())
        return false;
    sqlite3 *db = m_conn->m_db;
    if (!m_reader) {
        m_reader = m_conn->acquire(QStringLiteral("select rowid, * from ") + quoteIdentifier(m_table)
                                   + QStringLiteral(" where rowid >= ? order by rowid"));
        if (!m_reader)
            return setFailed(errorText(db));
        m_readerId = 0;
    }
    // Rows the reader steps over cost about what a look-up costs.
    constexpr qint64 kStepsAhead = 4;
    if (m_readerId == 0 || id < m_readerId || id - m_readerId > kStepsAhead) {
        sqlite3_reset(m_reader);
        sqlite3_bind_int64(m_reader, 1, id);
    }
    for (;;) {
        const int rc = sqlite3_step(m_reader);
        if (rc == SQLITE_ROW) {
            m_readerId = sqlite3_column_int64(m_reader, 0);
            if (m_readerId < id)
                continue;
            if (m_readerId == id)
                return true;
            m_readerMissing = id;
            return false;
        }
        m_readerId = 0;
        m_readerMissing = id;
        if (rc != SQLITE_DONE) {
            // A damaged page or a lock that outlasted the wait: the walk
            // ends before this record, and the user is told rather than
            // shown records without their values.
            setFailed(errorText(db));
            finishReader();
            if (m_indexKnown && m_index >= 0 && m_index < qint64(m_ids.size()) && m_ids[size_t(m_index)] == id) {
                m_ids.resize(size_t(m_index));
                m_walkBroken = true;
                m_count = -1;
            }
            reportQueryFailure();
        }
        return false;
    }
}

void RecordSet::finishReader()
{
    if (m_conn) {
        m_conn->release(m_reader);
        m_conn->release(m_pin);
    }
    m_reader = nullptr;
    m_pin = nullptr;
    m_readerId = 0;
    m_readerMissing = 0;
}

// The statement whose row holds the stored values of the current record:
// the walk's live statement, or the reader of a set read by ids; null when
// there is none (the values are then looked up by id).
sqlite3_stmt *RecordSet::storedRow()
{
    if (m_cursor && m_indexKnown && m_index >= 0 && m_index == qint64(m_ids.size()) - 1 && m_ids.back() != 0)
        return m_cursor;
    if (m_keyed) {
        const qint64 id = currentId();
        if (id != 0 && readerOn(id))
            return m_reader;
    }
    return nullptr;
}

// Advances the live statement by one row; appends the row's id. At the end
// the ids of records appended through this set join the list.
bool RecordSet::stepCursor()
{
    m_lastError.clear();
    while (m_cursor) {
        const int rc = sqlite3_step(m_cursor);
        if (rc == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(m_cursor, 0);
            if (!m_appendedSet.isEmpty() && m_appendedSet.contains(id))
                continue;
            m_ids.push_back(id);
            return true;
        }
        if (rc != SQLITE_DONE) {
            // A damaged page or a lock that outlasted the wait: the walk
            // ends, and the user is told rather than shown a short set,
            // while no walk holds the file.
            setFailed(errorText(m_conn->m_db));
            m_walkBroken = true;
            finishCursor();
            releaseWalkBefore();
            reportQueryFailure();
        }
        finishCursor();
    }
    if (!m_complete) {
        for (qint64 id : m_appendedIds)
            m_ids.push_back(id);
        m_complete = true;
        m_count = m_walkBroken ? -1 : int(m_ids.size());
    }
    return false;
}

void RecordSet::drainCursor()
{
    // No read of this set stays open across a write that follows.
    finishReader();
    if (m_table.isEmpty() || m_complete)
        return;
    while (stepCursor()) {
    }
}

bool RecordSet::loadReadOnlyRows()
{
    m_roRows.clear();
    m_index = 0;
    m_indexKnown = true;
    Statement st(m_conn);
    const QString sql = querySql();
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    if (m_columns.empty())
        prepareColumns(st.get(), 0);
    QVariantList values = m_sqlValues;
    values += m_filterValues;
    bindCriteria(st.get(), sql, values);
    int rc;
    const int n = sqlite3_column_count(st.get());
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            row.push_back(columnVariant(st.get(), i));
        m_roRows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        setFailed(errorText(m_conn->m_db));
        reportQueryFailure();
        return false;
    }
    // Columns without a declared type take the type of their first value.
    for (int i = 0; i < int(m_columns.size()); ++i) {
        Column &c = m_columns[size_t(i)];
        if (c.typeKnown || m_roRows.empty())
            continue;
        const QVariant &v = m_roRows.front()[size_t(i)];
        if (v.typeId() == QMetaType::LongLong)
            c.type = FieldInteger;
        else if (v.typeId() == QMetaType::Double)
            c.type = FieldDouble;
    }
    return true;
}

int RecordSet::recordCount()
{
    if (!usable() || m_failed)
        return 0;
    if (m_table.isEmpty())
        return int(m_roRows.size());
    if (m_complete && !m_walkBroken)
        return int(m_ids.size());
    if (m_count < 0 && !m_appendedIds.empty()) {
        // Appended rows may or may not meet the filter: count by walking.
        drainCursor();
        return int(m_ids.size());
    }
    if (m_count < 0) {
        Statement st(m_conn);
        const QString sql = QStringLiteral("select count(*) from ") + quoteIdentifier(m_table) + whereClause();
        if (!st.prepare(m_conn->m_db, sql)) {
            setFailed(errorText(m_conn->m_db));
            return 0;
        }
        bindCriteria(st.get(), sql, whereValues());
        if (sqlite3_step(st.get()) != SQLITE_ROW) {
            setFailed(errorText(m_conn->m_db));
            reportQueryFailure();
            return 0;
        }
        m_count = int(sqlite3_column_int64(st.get(), 0));
    }
    return m_count;
}

qint64 RecordSet::currentId() const
{
    if (!m_indexKnown)
        return m_currentIdUnindexed;
    if (m_index >= 0 && m_index < qint64(m_ids.size()))
        return m_ids[size_t(m_index)];
    return 0;
}

// Finds the index of a current record known only by its id.
bool RecordSet::resolveIndex()
{
    if (m_indexKnown)
        return true;
    const qint64 id = m_currentIdUnindexed;
    qint64 found = -1;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] == id) {
            found = qint64(i);
            break;
        }
    }
    while (found < 0 && !m_complete) {
        if (!stepCursor())
            break;
        if (m_ids.back() == id)
            found = qint64(m_ids.size()) - 1;
    }
    if (found < 0 && m_complete) {
        for (size_t i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] == id)
                found = qint64(i);
    }
    if (found < 0)
        return false;
    m_index = found;
    m_indexKnown = true;
    m_currentIdUnindexed = 0;
    return true;
}

bool RecordSet::isEof()
{
    if (m_appending)
        return false;
    if (!usable() || m_failed)
        return true;
    if (m_table.isEmpty())
        return m_index >= qint64(m_roRows.size());
    if (!m_indexKnown)
        return m_currentIdUnindexed == 0;
    if (m_index < qint64(m_ids.size()))
        return false;
    return m_complete;
}

qint64 RecordSet::position()
{
    if (!usable() || m_failed || m_appending)
        return 0;
    if (m_table.isEmpty())
        return (m_index >= 0 && m_index < qint64(m_roRows.size())) ? m_index + 1 : 0;
    if (m_currentDeleted)
        return 0;
    return currentId();
}

int RecordSet::ordinal()
{
    if (!usable() || m_failed || m_appending || m_currentDeleted)
        return 0;
    if (m_table.isEmpty())
        return (m_index >= 0 && m_index < qint64(m_roRows.size())) ? int(m_index + 1) : 0;
    if (!resolveIndex())
        return 0;
    return m_index < qint64(m_ids.size()) ? int(m_index + 1) : 0;
}

// Makes the record at the index of the set current; false past the end.
bool RecordSet::moveToIndex(qint64 index)
{
    m_currentDeleted = false;
    m_rowLoaded = false;
    m_indexKnown = true;
    m_currentIdUnindexed = 0;
    if (index < 0)
        index = 0;
    if (m_table.isEmpty()) {
        m_index = index;
        return index < qint64(m_roRows.size());
    }
    while (index >= qint64(m_ids.size()) && !m_complete) {
        if (!stepCursor())
            break;
    }
    m_index = index;
    // A set read by ids reads the record as a walk steps onto it: a failure
    // ends the set before it, as it ends a walk.
    if (m_keyed && index < qint64(m_ids.size()))
        readerOn(m_ids[size_t(index)]);
    if (index >= qint64(m_ids.size())) {
        // Past the last record the walk is over and holds no lock.
        finishReader();
        return false;
    }
    return true;
}

bool RecordSet::first()
{
    if (!usable() || m_failed)
        return false;
    if (!flushPending())
        return false;
    // An unfinished walk starts afresh (cheaper than going back by id),
    // unless it still stands on its first row; so does a walk that a
    // failure broke off, whose records are not all known.
    if (!m_table.isEmpty() && (m_walkBroken || (!m_complete && !(m_cursor && m_ids.size() == 1)))) {
        if (!startCursor())
            return false;
        return !m_ids.empty();
    }
    return moveToIndex(0);
}

bool RecordSet::next()
{
    if (!usable() || m_failed)
        return false;
    if (!flushPending())
        return false;
    if (m_table.isEmpty())
        return moveToIndex(m_index + 1);
    if (!resolveIndex())
        return false;
    if (m_currentDeleted) {
        m_currentDeleted = false;
        m_rowLoaded = false;
        return moveToIndex(m_index);
    }
    if (m_index >= qint64(m_ids.size()) && m_complete)
        return false;
    return moveToIndex(m_index + 1);
}

bool RecordSet::gotoOrdinal(int ordinal)
{
    if (!usable() || m_failed || ordinal < 1)
        return false;
    if (!flushPending())
        return false;
    const qint64 keep = m_index;
    const bool keepKnown = m_indexKnown;
    const qint64 keepId = m_currentIdUnindexed;
    if (moveToIndex(ordinal - 1))
        return true;
    if (m_table.isEmpty()) {
        m_index = keep;
        return false;
    }
    m_index = keep;
    m_indexKnown = keepKnown;
    m_currentIdUnindexed = keepId;
    return false;
}

bool RecordSet::idInSet(qint64 id)
{
    if (m_appendedSet.contains(id))
        return true;
    QString sql = QStringLiteral("select 1 from ") + quoteIdentifier(m_table) + whereClause();
    sql += whereClause().isEmpty() ? QStringLiteral(" where rowid = ?") : QStringLiteral(" and rowid = ?");
    Statement st(m_conn);
    if (!st.prepare(m_conn->m_db, sql))
        return false;
    QVariantList values = whereValues();
    values << QVariant(id);
    bindCriteria(st.get(), sql, values);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

bool RecordSet::gotoPosition(qint64 position)
{
    if (!usable() || m_failed)
        return false;
    if (!flushPending())
        return false;
    if (m_table.isEmpty())
        return gotoOrdinal(int(position));
    if (position <= 0 || !idInSet(position))
        return setFailed(QStringLiteral("找不到位置为 %1 的记录").arg(position));
    m_currentDeleted = false;
    m_rowLoaded = false;
    // Already known? Then the index is at hand.
    auto it = std::find(m_ids.begin(), m_ids.end(), position);
    if (it != m_ids.end()) {
        m_index = qint64(it - m_ids.begin());
        m_indexKnown = true;
        m_currentIdUnindexed = 0;
    } else {
        m_indexKnown = false;
        m_currentIdUnindexed = position;
    }
    return true;
}

bool RecordSet::filter(const QString &criteria, const QVariantList &values)
{
    if (!usable())
        return false;
    if (!flushPending())
        return false;
    m_reported = false;
    m_filter = criteria.trimmed();
    m_filterValues = values;
    m_failed = false;
    m_count = -1;
    m_appendedIds.clear();
    m_appendedSet.clear();
    bool ok;
    if (m_table.isEmpty())
        ok = loadReadOnlyRows();
    else
        ok = startCursor();
    if (!ok) {
        // Nothing visible rather than the unfiltered set.
        finishCursor();
        m_ids.clear();
        m_roRows.clear();
        m_complete = true;
        m_failed = true;
        return false;
    }
    return true;
}

bool RecordSet::find(const QString &criteria, const QVariantList &values, int direction)
{
    Q_UNUSED(direction);
    if (!usable() || m_failed)
        return false;
    if (!flushPending())
        return false;
    if (m_table.isEmpty()) {
        // Read-only sets: evaluate the criteria over the same SQL.
        Statement st(m_conn);
        // Number the rows of the query in order and look from the current one on.
        const QString sql = QStringLiteral("select n from (select row_number() over () as n, * from (") + querySql()
              + QStringLiteral(")) where (") + criteria + QStringLiteral(") and n > ? order by n limit 1");
        if (!st.prepare(m_conn->m_db, sql))
            return setFailed(errorText(m_conn->m_db));
        QVariantList v = m_sqlValues;
        v += m_filterValues;
        v += values;
        v << QVariant(qint64(m_index));
        bindCriteria(st.get(), sql, v);
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return false;
        m_index = sqlite3_column_int64(st.get(), 0) - 1;
        return true;
    }

    // The matching ids. From the first record on, the first match is the
    // answer: in table order the first of an index's matches is the least
    // id (no sort of the matches), else the first a scan in table order
    // meets.
    const bool atStart = m_indexKnown && m_index == 0 && !m_currentDeleted;
    const QString where = whereClause();
    const QString matching = QStringLiteral(" from ") + quoteIdentifier(m_table) + where
                             + (where.isEmpty() ? QStringLiteral(" where (") : QStringLiteral(" and (")) + criteria
                             + u')';
    QVariantList v = whereValues();
    v += values;
    if (atStart && m_appendedIds.empty() && m_order.isEmpty()) {
        QString sql = QStringLiteral("select rowid") + matching + QStringLiteral(" order by rowid limit 1");
        if (m_conn->sortsRows(sql))
            sql = QStringLiteral("select min(rowid)") + matching;
        Statement first(m_conn);
        if (!first.prepare(m_conn->m_db, sql))
            return setFailed(errorText(m_conn->m_db));
        bindCriteria(first.get(), sql, v);
        if (sqlite3_step(first.get()) != SQLITE_ROW || sqlite3_column_type(first.get(), 0) == SQLITE_NULL)
            return false;
        const qint64 id = sqlite3_column_int64(first.get(), 0);
        return gotoPosition(id);
    }
    // Otherwise the set's own order decides among all matches.
    const QString sql = QStringLiteral("select rowid") + matching;
    Statement st(m_conn);
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    bindCriteria(st.get(), sql, v);

    QSet<qint64> matches;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        matches.insert(sqlite3_column_int64(st.get(), 0));
    if (matches.isEmpty() || !resolveIndex())
        return false;
    for (qint64 i = m_index;; ++i) {
        while (i >= qint64(m_ids.size()) && !m_complete)
            if (!stepCursor())
                break;
        if (i >= qint64(m_ids.size()))
            return false;
        if (matches.contains(m_ids[size_t(i)]))
            return moveToIndex(i);
    }
}
} // namespace platform
