// Field reads and writes of a record set: names and types, values as text,
// number, logical and date-time, pending writes and their append, update and
// removal.
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include "platform/convert.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace platform {

using namespace detail;

namespace {

// The decimal digits of an integer, written straight into the string.
QString integerText(qint64 value)
{
    // The magnitude is taken as unsigned by negating in 64-bit unsigned arithmetic, so even the
    // lowest qint64 gets its digits without overflow. The buffer's 24 places hold the at most 19
    // digits plus a sign.
    char16_t buffer[24];
    int at = 24;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // Digits are written from the back of the buffer towards the front. For -42: '2' goes to place
    // 23, '4' to place 22, then the sign to place 21, and the string is the 3 units from there.
    do {
        buffer[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(buffer + at), 24 - at);
}

// The date-time text of a stored "yyyy-MM-dd HH:mm:ss", worked out from the
// characters alone (a list of many dates reads them this way, without a
// date-time object and its time-zone lookups each). False when the text is
// not in exactly that form or names no valid date and time; the caller then
// takes the general way.
template<typename Char>
bool storedDateTimeToText(const Char *c, qsizetype n, QString *out)
{
    // The length and separator checks come first, so every index read below lies inside the 19
    // characters.
    if (n != 19 || c[4] != '-' || c[7] != '-' || c[10] != ' ' || c[13] != ':' || c[16] != ':')
        return false;
    // Reads a fixed-width run of decimal digits; any non-digit makes the whole text fall back to
    // the general way.
    auto number = [c](int from, int digits, int *value) {
        int v = 0;
        for (int i = from; i < from + digits; ++i) {
            if (c[i] < '0' || c[i] > '9')
                return false;
            v = v * 10 + int(c[i] - '0');
        }
        *value = v;
        return true;
    };
    int y, mo, d, h, mi, se;
    if (!number(0, 4, &y) || !number(5, 2, &mo) || !number(8, 2, &d) || !number(11, 2, &h)
        || !number(14, 2, &mi) || !number(17, 2, &se))
        return false;
    // Checks the calendar and the clock: a month 13 or a day 31 in a 30-day month returns false,
    // and the caller then parses the text another way.
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
        return false;
    // At most 4 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 characters.
    char16_t buffer[24];
    int at = 0;
    // Writes a number without leading zeros, then its unit character. A value of 7 gives "7" and
    // the unit; 45 gives "45"; a four-digit year gives all four digits.
    auto put = [&](int value, char16_t unit) {
        if (value >= 1000)
            buffer[at++] = char16_t(u'0' + value / 1000);
        if (value >= 100)
            buffer[at++] = char16_t(u'0' + value / 100 % 10);
        if (value >= 10)
            buffer[at++] = char16_t(u'0' + value / 10 % 10);
        buffer[at++] = char16_t(u'0' + value % 10);
        buffer[at++] = unit;
    };
    put(y, u'年');
    put(mo, u'月');
    put(d, u'日');
    put(h, u'时');
    put(mi, u'分');
    put(se, u'秒');
    const QString t(reinterpret_cast<const QChar *>(buffer), at);
    *out = t;
    return true;
}

} // namespace

int RecordSet::fieldCount()
{
    // Gives 0 for a closed set or one whose connection has no open file.
    return usable() ? int(m_columns.size()) : 0;
}

QString RecordSet::fieldName(int column)
{
    if (!usable() || column < 0 || column >= int(m_columns.size()))
        return QString();
    return m_columns[size_t(column)].name;
}

int RecordSet::fieldType(int column)
{
    if (!usable() || column < 0 || column >= int(m_columns.size()))
        return 0;
    return m_columns[size_t(column)].type;
}

int RecordSet::fieldIndex(const QString &name)
{
    if (!usable())
        return -1;
    // An exact match is looked up in the hash first; only when that misses are the names compared
    // again without regard to case, in declared order, so the first such column wins.
    const auto it = m_columnIndex.constFind(name);
    if (it != m_columnIndex.constEnd())
        return it.value();
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordSet::bindCriteria(sqlite3_stmt *stmt, const QString &sql, const QVariantList &values)
{
    // The i-th value is bound with the type of the column its placeholder is paired with, when
    // that entry names a column the set knows with a known type; otherwise the type is -1 and
    // bindCriteriaValue binds it without a column type.
    const QStringList columns = placeholderColumns(sql);
    for (int i = 0; i < values.size(); ++i) {
        int type = -1;
        if (i < columns.size() && !columns.at(i).isEmpty()) {
            const int index = fieldIndex(columns.at(i));
            if (index >= 0 && m_columns[size_t(index)].typeKnown)
                type = m_columns[size_t(index)].type;
        }
        bindCriteriaValue(stmt, i + 1, values.at(i), type);
    }
}

bool RecordSet::loadRowById(qint64 id)
{
    // The cached row is cleared first, so a failed load leaves no values of an earlier record
    // behind.
    m_rowLoaded = false;
    m_rowValues.clear();
    Statement st(m_conn);
    // The rowid is selected as column 0, so statement column i+1 is field i; the loop below skips
    // column 0 for this reason.
    const QString sql = QStringLiteral("select rowid, * from ") + quoteIdentifier(m_table)
                        + QStringLiteral(" where rowid = ?");
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    sqlite3_bind_int64(st.get(), 1, id);
    const int rc = sqlite3_step(st.get());
    // SQLITE_DONE means the row is gone: false with no error recorded. Any other code is a
    // database error, which is recorded and reported.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            setFailed(errorText(m_conn->m_db));
            reportQueryFailure();
        }
        return false;
    }
    const int n = sqlite3_column_count(st.get());
    m_rowValues.reserve(size_t(n - 1));
    for (int i = 1; i < n; ++i)
        m_rowValues.push_back(columnVariant(st.get(), i));
    m_rowId = id;
    m_rowLoaded = true;
    return true;
}

// True when there is a current record whose values can be read.
bool RecordSet::currentAvailable()
{
    // A removed current record, or a filter that failed, leaves nothing to read until the set
    // moves or is filtered again.
    if (!usable() || m_failed || m_currentDeleted)
        return false;
    if (m_table.isEmpty())
        return m_index >= 0 && m_index < qint64(m_roRows.size());
    // An appended record counts as current even though it has no row yet; its values are only the
    // pending ones.
    if (m_appending)
        return true;
    return currentId() != 0;
}

QVariant RecordSet::storedValue(int column)
{
    // Read-only SQL reads the rows taken in at open; currentAvailable has checked the index
    // beforehand.
    if (m_table.isEmpty())
        return m_roRows[size_t(m_index)][size_t(column)];
    // A record being appended has nothing stored, so each column without a pending value reads as
    // null.
    if (m_appending)
        return QVariant();
    // When the current record is the row of a live statement, its value is taken from there,
    // offset by one because the rowid comes first.
    if (sqlite3_stmt *row = storedRow())
        return columnVariant(row, column + 1);
    const qint64 id = currentId();
    // Otherwise the row is read by its id, and read again only when the current id has changed or
    // a write has cleared the cache.
    if (!m_rowLoaded || m_rowId != id) {
        if (!loadRowById(id))
            return QVariant();
    }
    return column < int(m_rowValues.size()) ? m_rowValues[size_t(column)] : QVariant();
}

QVariant RecordSet::pendingValue(int column, bool *found) const
{
    // Searched from the newest entry back, so the last value written to a column is the one
    // returned.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        if (it->first == column) {
            *found = true;
            return it->second;
        }
    }
    *found = false;
    return QVariant();
}

QVariant RecordSet::readValue(int column)
{
    // A column out of range, such as the -1 of an unknown name, reads as an invalid value, which
    // every typed read turns into its empty result.
    if (column < 0 || column >= int(m_columns.size()) || !currentAvailable())
        return QVariant();
    bool found = false;
    const QVariant p = pendingValue(column, &found);
    if (found)
        return p;
    return storedValue(column);
}

bool RecordSet::isNull(int column)
{
    const QVariant v = readValue(column);
    return !v.isValid() || v.isNull();
}

QString RecordSet::readText(int column)
{
    if (column < 0 || column >= int(m_columns.size()))
        return QString();
    // Fast path: the current record is the row of a statement and holds no
    // pending change; its text comes straight from the statement.
    sqlite3_stmt *row = nullptr;
    // The fast path is taken only without pending values, an append, a failed filter or a removed
    // record, since each of those must be answered from the values held in memory.
    if (m_pending.empty() && !m_table.isEmpty() && !m_appending && !m_failed && !m_currentDeleted && usable())
        row = storedRow();
    if (row) {
        const Column &c = m_columns[size_t(column)];
        // The statement is used by this thread alone (connections are opened
        // without SQLite's locking), so the column's value is read in place.
        sqlite3_value *value = sqlite3_column_value(row, column + 1);
        // A text-affinity column holds text, a blob or NULL; sqlite3_value_text gives a null
        // pointer for NULL, which becomes an empty string.
        if (c.textAffinity && (c.type == FieldText || c.type == FieldLongText)) {
            // Text, a blob or NULL: no type to ask for first.
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
        }
        if (c.type == FieldDateTime) {
            // Only a stored text in the exact stored form takes this path. Anything else, and all
            // logical columns, falls through to the general path below, which also produces "真" or
            // "假".
            if (sqlite3_value_type(value) == SQLITE_TEXT) {
                QString text;
                if (storedDateTimeToText(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                         sqlite3_value_bytes(value), &text))
                    return text;
            }
        } else if (c.type != FieldLogical) {
            // Floating-point values and blobs leave the switch and are formatted by the general
            // path, so numbers read the same on both paths.
            switch (sqlite3_value_type(value)) {
            case SQLITE_TEXT:
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                         sqlite3_value_bytes(value));
            case SQLITE_INTEGER:
                return integerText(sqlite3_value_int64(value));
            case SQLITE_NULL:
                return QString();
            default:
                break;
            }
        }
    }
    if (!currentAvailable())
        return QString();
    bool found = false;
    QVariant v = pendingValue(column, &found);
    if (!found)
        v = storedValue(column);
    if (!v.isValid() || v.isNull())
        return QString();
    const int type = m_columns[size_t(column)].type;
    const int vt = v.typeId();
    if (type == FieldDateTime) {
        if (vt == QMetaType::QString) {
            const QString stored = v.toString();
            QString text;
            if (storedDateTimeToText(reinterpret_cast<const char16_t *>(stored.utf16()), stored.size(), &text))
                return text;
        }
        // A date-time value not in the stored form is parsed again; when that also fails its raw
        // text is shown unchanged.
        const QDateTime dt = fromStoredDateTime(v.toString());
        return dt.isValid() ? dateTimeToText(dt) : v.toString();
    }
    if (type == FieldLogical)
        return v.toLongLong() != 0 ? QStringLiteral("真") : QStringLiteral("假");
    if (vt == QMetaType::Double)
        return numberToText(v.toDouble());
    if (vt == QMetaType::LongLong)
        return integerText(v.toLongLong());
    return v.toString();
}

QString RecordSet::readText(const QString &name)
{
    return readText(fieldIndex(name));
}

bool RecordSet::readStoredText(int column, QByteArrayView *utf8)
{
    // The same conditions as the fast path of readText: only a statement's row with no pending
    // change can lend its memory.
    if (column < 0 || column >= int(m_columns.size()) || !m_pending.empty() || m_table.isEmpty() || m_appending
        || m_failed || m_currentDeleted || !usable())
        return false;
    const Column &c = m_columns[size_t(column)];
    if (!c.textAffinity || (c.type != FieldText && c.type != FieldLongText))
        return false;
    sqlite3_stmt *row = storedRow();
    if (!row)
        return false;
    sqlite3_value *value = sqlite3_column_value(row, column + 1);
    // A blob, or any other value that is not text, returns false so the caller reads it through
    // readText.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        *utf8 = QByteArrayView();
        return true;
    case SQLITE_TEXT:
        *utf8 = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                               sqlite3_value_bytes(value));
        return true;
    default:
        return false;
    }
}

double RecordSet::readDouble(int column)
{
    const QVariant v = readValue(column);
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble();
    default:
        // Text, including the text a text-affinity column stores for numbers, is converted with
        // the system's number conversion.
        return textToNumber(v.toString());
    }
}

double RecordSet::readDouble(const QString &name)
{
    return readDouble(fieldIndex(name));
}

qint64 RecordSet::readInt(int column)
{
    const QVariant v = readValue(column);
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // A floating-point value is cut toward zero: 2.9 reads as 2 and -2.9 as -2.
        return qint64(std::trunc(v.toDouble()));
    default:
        return textToInteger(v.toString());
    }
}

qint64 RecordSet::readInt(const QString &name)
{
    return readInt(fieldIndex(name));
}

bool RecordSet::readBool(int column)
{
    const QVariant v = readValue(column);
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        // Text is true only when isTrueText accepts it; numbers are true when nonzero.
        return isTrueText(v.toString());
    }
}

bool RecordSet::readBool(const QString &name)
{
    return readBool(fieldIndex(name));
}

QDateTime RecordSet::readDateTime(int column)
{
    const QVariant v = readValue(column);
    if (!v.isValid() || v.isNull())
        return QDateTime();
    const QString s = v.toString();
    // The stored ISO form is tried first, then the system's date-time text form; an unreadable
    // text gives an invalid date-time.
    const QDateTime stored = fromStoredDateTime(s);
    return stored.isValid() ? stored : textToDateTime(s);
}

QDateTime RecordSet::readDateTime(const QString &name)
{
    return readDateTime(fieldIndex(name));
}

void RecordSet::write(int column, const QVariant &value)
{
    // Writes are ignored without an error on read-only sets, on unknown columns and, unless an
    // append is under way, when there is no current record.
    if (!usable() || m_table.isEmpty() || column < 0 || column >= int(m_columns.size()))
        return;
    if (!m_appending && !currentAvailable())
        return;
    const Column &c = m_columns[size_t(column)];
    // The value is converted to its column's stored form now, so flushPending's range checks and
    // the later reads see what will be stored.
    const QVariant stored = c.typeKnown ? storedFormFor(c.type, value) : value;
    // A column written twice keeps one entry at its first place, holding the newer value.
    for (auto &p : m_pending) {
        if (p.first == column) {
            p.second = stored;
            return;
        }
    }
    m_pending.emplace_back(column, stored);
}

void RecordSet::write(const QString &name, const QVariant &value)
{
    write(fieldIndex(name), value);
}

// Whether a value in its stored form lies within the range of its column's
// type: a number that does not is refused, never cut to fit.
static bool storedValueFits(int type, const QVariant &stored)
{
    // NULL fits any column.
    if (!stored.isValid() || stored.isNull())
        return true;
    switch (type) {
    case FieldSmallInt:
        return numberInRange(double(stored.toLongLong()), NumberRange::SmallInteger);
    case FieldInteger:
        return numberInRange(double(stored.toLongLong()), NumberRange::Integer);
    case FieldDouble:
        return std::isfinite(stored.toDouble());
    default:
        return true;
    }
}

// Stores the pending values of the current record.
bool RecordSet::flushPending()
{
    // Nothing pending and no append: nothing to store, which counts as success.
    if (!m_appending && m_pending.empty())
        return true;
    if (!usable() || m_table.isEmpty())
        return false;
    // Every value is checked before anything is written, so a value out of range stores no column
    // of the record at all.
    for (const auto &p : m_pending) {
        const Column &c = m_columns[size_t(p.first)];
        if (c.typeKnown && !storedValueFits(c.type, p.second)) {
            // The record is dropped as it stands: nothing of it is stored.
            const QString name = c.name;
            m_pending.clear();
            m_appending = false;
            return setFailed(QStringLiteral("数值超出字段范围: ") + name);
        }
    }
    sqlite3 *db = m_conn->m_db;
    // Ends this set's walk and the connection's other reads before the insert or update, so the
    // write can wait for a lock instead of failing.
    prepareWrite();
    if (m_appending) {
        QStringList names, marks;
        for (const auto &p : m_pending) {
            names << quoteIdentifier(m_columns[size_t(p.first)].name);
            marks << QStringLiteral("?");
        }
        QString sql = QStringLiteral("insert into ") + quoteIdentifier(m_table);
        // An append with no value written inserts a row of column defaults.
        if (names.isEmpty())
            sql += QStringLiteral(" default values");
        else
            sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") values (") + marks.join(u',')
                   + u')';
        Statement st(m_conn);
        if (!st.prepare(db, sql))
            return setFailed(errorText(db));
        for (int i = 0; i < int(m_pending.size()); ++i)
            bindValue(st.get(), i + 1, m_pending[size_t(i)].second);
        if (sqlite3_step(st.get()) != SQLITE_DONE)
            return setFailed(errorText(db));
        // The new row's id is remembered as appended through this set.
        const qint64 id = sqlite3_last_insert_rowid(db);
        m_appending = false;
        m_pending.clear();
        m_appendedIds.push_back(id);
        m_appendedSet.insert(id);
        // When the set's ids are all known, the new row joins the end of the set and becomes
        // current by index; otherwise the cached count grows by one and the row is current by its
        // id alone.
        if (m_complete) {
            m_ids.push_back(id);
            m_index = qint64(m_ids.size()) - 1;
            m_indexKnown = true;
            m_currentIdUnindexed = 0;
        } else {
            if (m_count >= 0)
                ++m_count;
            m_indexKnown = false;
            m_currentIdUnindexed = id;
        }
        m_currentDeleted = false;
        // Clears the row cache, so the next read of the record loads it by its id.
        m_rowLoaded = false;
        return true;
    }

    const qint64 id = currentId();
    // The pending values are dropped when there is no record to store them into.
    if (id == 0 || m_currentDeleted) {
        m_pending.clear();
        return setFailed(QStringLiteral("没有当前记录"));
    }
    QStringList sets;
    for (const auto &p : m_pending)
        sets << quoteIdentifier(m_columns[size_t(p.first)].name) + QStringLiteral(" = ?");
    // Builds "update T set a = ?,b = ? where rowid = ?"; with two pending values they bind to 1
    // and 2 and the id to 3.
    const QString sql = QStringLiteral("update ") + quoteIdentifier(m_table) + QStringLiteral(" set ")
                        + sets.join(u',') + QStringLiteral(" where rowid = ?");
    Statement st(m_conn);
    if (!st.prepare(db, sql))
        return setFailed(errorText(db));
    int i = 1;
    for (const auto &p : m_pending)
        bindValue(st.get(), i++, p.second);
    sqlite3_bind_int64(st.get(), i, id);
    // On failure the pending values stay, so the record keeps them and a move fails as the header
    // states.
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return setFailed(errorText(db));
    m_pending.clear();
    m_rowLoaded = false;
    return true;
}

void RecordSet::prepareWrite()
{
    // This set's walk is read to its end in any case: the set stays what it
    // was when opened while its rows change.
    drainCursor();
    releaseWalkBefore();
    m_conn->endReads();
}

bool RecordSet::append()
{
    if (!usable() || m_table.isEmpty() || m_failed)
        return false;
    // A failed store stops the append only when values are still pending: a value out of range has
    // already been dropped with its record by flushPending, so the append goes ahead.
    if (!flushPending() && (m_appending || !m_pending.empty()))
        return false;
    m_pending.clear();
    m_appending = true;
    m_currentDeleted = false;
    return true;
}

bool RecordSet::update()
{
    if (!usable() || m_table.isEmpty() || m_failed)
        return false;
    // With nothing to store, update succeeds only when there is a current record.
    if (!m_appending && m_pending.empty())
        return currentAvailable();
    return flushPending();
}

bool RecordSet::remove(int scope)
{
    if (!usable() || m_table.isEmpty() || m_failed)
        return false;
    sqlite3 *db = m_conn->m_db;
    if (m_appending) {
        // Deleting a record not yet stored just drops it.
        m_appending = false;
        m_pending.clear();
        // For DeleteCurrent the unstored record was the current one, so nothing in the file
        // changes.
        if (scope != DeleteAll)
            return true;
    }
    m_pending.clear();
    if (scope == DeleteAll) {
        prepareWrite();
        // The rows go together: in the caller's transaction when one is
        // open, otherwise in one of their own.
        const bool own = !m_conn->inTransaction();
        if (own && !m_conn->begin())
            return setFailed(m_conn->lastError());
        auto fail = [&](const QString &e) {
            if (own)
                m_conn->rollback();
            return setFailed(e);
        };
        Statement st(m_conn);
        if (!st.prepare(db, QStringLiteral("delete from ") + quoteIdentifier(m_table)
                                + QStringLiteral(" where rowid = ?")))
            return fail(errorText(db));
        // The rows deleted are those of m_ids after prepareWrite, one by one by rowid: the set's
        // records, not the whole table. The statement is reset before each new id.
        for (qint64 id : m_ids) {
            sqlite3_reset(st.get());
            sqlite3_bind_int64(st.get(), 1, id);
            if (sqlite3_step(st.get()) != SQLITE_DONE)
                return fail(errorText(db));
        }
        if (own && !m_conn->commit())
            return fail(m_conn->lastError());
        m_ids.clear();
        m_appendedIds.clear();
        m_appendedSet.clear();
        m_index = 0;
        m_indexKnown = true;
        m_currentIdUnindexed = 0;
        m_rowLoaded = false;
        m_currentDeleted = false;
        return true;
    }
    if (m_currentDeleted)
        return false;
    // The index is needed to take the id out of m_ids after the delete.
    if (!resolveIndex())
        return false;
    const qint64 id = currentId();
    if (id == 0)
        return false;
    prepareWrite();
    Statement st(m_conn);
    if (!st.prepare(db, QStringLiteral("delete from ") + quoteIdentifier(m_table)
                            + QStringLiteral(" where rowid = ?")))
        return setFailed(errorText(db));
    sqlite3_bind_int64(st.get(), 1, id);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return setFailed(errorText(db));
    // The id leaves m_ids, so m_index now refers to the record that followed it. m_currentDeleted
    // makes reads and a second remove fail until the set moves.
    m_ids.erase(m_ids.begin() + m_index);
    m_appendedSet.remove(id);
    m_appendedIds.erase(std::remove(m_appendedIds.begin(), m_appendedIds.end(), id), m_appendedIds.end());
    m_currentDeleted = true;
    m_rowLoaded = false;
    return true;
}

} // namespace platform
