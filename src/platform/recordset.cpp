#include "platform/recordset.h"

#include "platform/lockwait.h"

#include "platform/convert.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace platform {

namespace {

QString errorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("数据库未连接");
}

QString quoteIdentifier(const QString &name)
{
    QString n = name.trimmed();
    if (n.size() >= 2 && ((n.startsWith(u'"') && n.endsWith(u'"'))
                          || (n.startsWith(u'[') && n.endsWith(u']'))
                          || (n.startsWith(u'`') && n.endsWith(u'`'))))
        n = n.mid(1, n.size() - 2);
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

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

// The decimal digits of an integer, written straight into the string.
QString integerText(qint64 value)
{
    char16_t buffer[24];
    int at = 24;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        buffer[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        buffer[--at] = u'-';
    return QString(reinterpret_cast<const QChar *>(buffer + at), 24 - at);
}

QVariant columnVariant(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

// The date-time text of a stored "yyyy-MM-dd HH:mm:ss", worked out from the
// characters alone (a list of many dates reads them this way, without a
// date-time object and its time-zone lookups each). False when the text is
// not in exactly that form or names no valid date and time; the caller then
// takes the general way.
template<typename Char>
bool storedDateTimeToText(const Char *c, qsizetype n, QString *out)
{
    if (n != 19 || c[4] != '-' || c[7] != '-' || c[10] != ' ' || c[13] != ':' || c[16] != ':')
        return false;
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
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, se))
        return false;
    // At most 4 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 characters.
    char16_t buffer[24];
    int at = 0;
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

bool isTrueText(const QString &t)
{
    const QString s = t.trimmed();
    return s == QStringLiteral("是") || s == QStringLiteral("真") || s == QStringLiteral("有")
           || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
           || (!s.isEmpty() && textToNumber(s) != 0);
}

bool isDateLike(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate;
}

QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// The system's date-time texts begin with a four-digit year and "年".
bool looksLikeSystemDate(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{4}年"));
    return re.match(s).hasMatch();
}

std::vector<DbConnection *> &openConnections()
{
    static std::vector<DbConnection *> connections;
    return connections;
}

// A statement taken from the connection's cache and given back when done.
class Statement {
public:
    explicit Statement(DbConnection *conn) : m_conn(conn) {}
    ~Statement()
    {
        if (m_stmt)
            m_conn->release(m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool prepare(sqlite3 *, const QString &sql)
    {
        m_stmt = m_conn->acquire(sql);
        return m_stmt != nullptr;
    }
    sqlite3_stmt *get() const { return m_stmt; }
    sqlite3_stmt *release()
    {
        sqlite3_stmt *s = m_stmt;
        m_stmt = nullptr;
        return s;
    }

private:
    DbConnection *m_conn;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

// ---------------------------------------------------------------- values

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (isDateLike(value)) {
        const QString iso = toStoredDateTime(asDateTime(value));
        if (iso.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_text16(stmt, index, iso.utf16(), int(iso.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    const QString text = value.toString();
    sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

namespace {

// Binds a value compared with a column in a criteria text. A comparison
// with a date-time column takes texts in the system's forms (and ISO forms)
// as the date-time they name; an unreadable one binds NULL and so matches
// nothing. Where the column is not known, a text in the system's date form
// is still taken as a date-time.
void bindCriteriaValue(sqlite3_stmt *stmt, int index, const QVariant &value, int columnType)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const bool asDate = columnType == FieldDateTime || (columnType < 0 && looksLikeSystemDate(text));
        if (asDate) {
            const QString iso = toStoredDateTime(textToDateTime(text));
            if (iso.isEmpty())
                sqlite3_bind_null(stmt, index);
            else
                sqlite3_bind_text16(stmt, index, iso.utf16(), int(iso.size() * 2), SQLITE_TRANSIENT);
            return;
        }
    }
    bindValue(stmt, index, value);
}

// The column each "?" of an SQL text is compared with ("开票时间 > ?"),
// in order; an empty name where none can be told.
QStringList placeholderColumns(const QString &sql)
{
    static const QRegularExpression lhs(
        QStringLiteral(R"re(([\w\."\[\]`]+)\s*(?:=|==|<>|!=|<=|>=|<|>|\blike\b|\bnot\s+like\b)\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList columns;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted identifiers stay part of the text looked back at.
            if (c == u'\'')
                quote = c;
            continue;
        }
        if (c != u'?')
            continue;
        const QString before = sql.left(i).right(120);
        const QRegularExpressionMatch m = lhs.match(before);
        QString name;
        if (m.hasMatch()) {
            name = m.captured(1);
            const int dot = name.lastIndexOf(u'.');
            if (dot >= 0)
                name = name.mid(dot + 1);
            name.remove(u'"').remove(u'[').remove(u']').remove(u'`');
        }
        columns << name;
    }
    return columns;
}

} // namespace

QVariant storedFormFor(int type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int t = value.typeId();
    const bool isText = t == QMetaType::QString;
    switch (type) {
    case FieldSmallInt:
    case FieldInteger:
        if (isText)
            return QVariant(textToInteger(value.toString()));
        if (t == QMetaType::Double || t == QMetaType::Float)
            return QVariant(qint64(std::trunc(value.toDouble())));
        if (t == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return QVariant(value.toLongLong());
    case FieldDouble:
        // A number beyond what a double holds stays infinite, so that the
        // store refuses it rather than writing 0.
        if (isText)
            return numberInRange(value.toString(), NumberRange::Real)
                       ? QVariant(textToNumber(value.toString()))
                       : QVariant(std::numeric_limits<double>::infinity());
        return QVariant(value.toDouble());
    case FieldDateTime: {
        QDateTime dt;
        if (isDateLike(value))
            dt = asDateTime(value);
        else
            dt = textToDateTime(value.toString());
        const QString iso = toStoredDateTime(dt);
        return iso.isEmpty() ? QVariant() : QVariant(iso);
    }
    case FieldLogical:
        if (isText)
            return QVariant(qint64(isTrueText(value.toString()) ? 1 : 0));
        return QVariant(qint64(value.toBool() || (t != QMetaType::Bool && value.toDouble() != 0) ? 1 : 0));
    default:
        if (isText)
            return value;
        if (isDateLike(value))
            return QVariant(dateTimeToText(asDateTime(value)));
        if (t == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("真") : QStringLiteral("假"));
        if (t == QMetaType::Double || t == QMetaType::Float)
            return QVariant(numberToText(value.toDouble()));
        return QVariant(value.toString());
    }
}

// ------------------------------------------------------------ connection

DbConnection::DbConnection() = default;

DbConnection::~DbConnection()
{
    close();
    for (RecordSet *rs : m_recordSets)
        rs->m_conn = nullptr;
    m_recordSets.clear();
}

bool DbConnection::connect(const QString &path, const QString &password)
{
    Q_UNUSED(password);
    close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        m_lastError = QStringLiteral("找不到数据库文件: %1").arg(path);
        return false;
    }
    sqlite3 *db = nullptr;
    const QByteArray p = path.toUtf8();
    // A connection is used by the thread that opened it only, so SQLite's
    // own locking of every call is not needed.
    const int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = errorText(db);
        sqlite3_close_v2(db);
        return false;
    }
    // A lock held for a moment by another program is waited for, from the
    // first read of the schema on; a longer wait shows in the window.
    waitForLocks(db, kBusyTimeoutMilliseconds);
    // Opening is lazy: read the schema now so that a file that is not a
    // database is refused here.
    char *err = nullptr;
    if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? QString::fromUtf8(err) : errorText(db);
        sqlite3_free(err);
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    m_path = path;
    m_lastError.clear();
    openConnections().push_back(this);
    return true;
}

void DbConnection::closeAll()
{
    const std::vector<DbConnection *> open = openConnections();
    for (DbConnection *connection : open)
        connection->close();
}

void DbConnection::close()
{
    const std::vector<RecordSet *> sets = m_recordSets;
    for (RecordSet *rs : sets)
        rs->close();
    finalizeCache();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        std::vector<DbConnection *> &open = openConnections();
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
    }
    m_path.clear();
}

bool DbConnection::execute(const QString &sql, const QVariantList &values)
{
    if (!m_db) {
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    Statement st(this);
    if (!st.prepare(m_db, sql)) {
        m_lastError = errorText(m_db);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        bindValue(st.get(), i + 1, values.at(i));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        m_lastError = errorText(m_db);
        return false;
    }
    return true;
}

bool DbConnection::begin()
{
    return execute(QStringLiteral("begin"));
}

bool DbConnection::commit()
{
    return execute(QStringLiteral("commit"));
}

bool DbConnection::rollback()
{
    return execute(QStringLiteral("rollback"));
}

sqlite3_stmt *DbConnection::acquire(const QString &sql)
{
    if (!m_db)
        return nullptr;
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->isEmpty())
        return it->takeLast();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        m_lastError = errorText(m_db);
        return nullptr;
    }
    m_sqlOf.insert(stmt, sql);
    return stmt;
}

void DbConnection::release(sqlite3_stmt *stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const auto it = m_sqlOf.constFind(stmt);
    if (it == m_sqlOf.constEnd() || !m_db) {
        sqlite3_finalize(stmt);
        return;
    }
    QList<sqlite3_stmt *> &idle = m_idle[it.value()];
    if (idle.size() >= 2) {
        m_sqlOf.remove(stmt);
        sqlite3_finalize(stmt);
        return;
    }
    idle.append(stmt);
}

void DbConnection::finalizeCache()
{
    for (auto it = m_sqlOf.begin(); it != m_sqlOf.end(); ++it)
        sqlite3_finalize(it.key());
    m_sqlOf.clear();
    m_idle.clear();
}

void DbConnection::attach(RecordSet *rs)
{
    if (std::find(m_recordSets.begin(), m_recordSets.end(), rs) == m_recordSets.end())
        m_recordSets.push_back(rs);
}

void DbConnection::detach(RecordSet *rs)
{
    m_recordSets.erase(std::remove(m_recordSets.begin(), m_recordSets.end(), rs), m_recordSets.end());
}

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
    finishCursor();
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
    bindCriteria(st.get(), sql, whereValues());
    m_cursor = st.release();
    stepCursor();
    return m_lastError.isEmpty();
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
            // ends, and the user is told rather than shown a short set.
            setFailed(errorText(m_conn->m_db));
            reportQueryFailure();
        }
        finishCursor();
    }
    if (!m_complete) {
        for (qint64 id : m_appendedIds)
            m_ids.push_back(id);
        m_complete = true;
        m_count = int(m_ids.size());
    }
    return false;
}

void RecordSet::drainCursor()
{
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
    if (m_complete)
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
    return index < qint64(m_ids.size());
}

bool RecordSet::first()
{
    if (!usable() || m_failed)
        return false;
    if (!flushPending())
        return false;
    // An unfinished walk starts afresh (cheaper than going back by id),
    // unless it still stands on its first row.
    if (!m_table.isEmpty() && !m_complete && !(m_cursor && m_ids.size() == 1)) {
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

    // The matching ids, in set order.
    Statement st(m_conn);
    const QString where = whereClause();
    QString sql = QStringLiteral("select rowid from ") + quoteIdentifier(m_table) + where
                  + (where.isEmpty() ? QStringLiteral(" where (") : QStringLiteral(" and ("))
                  + criteria + QStringLiteral(") order by ");
    if (!m_order.isEmpty())
        sql += m_order + QStringLiteral(", ");
    sql += QStringLiteral("rowid");
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    QVariantList v = whereValues();
    v += values;
    bindCriteria(st.get(), sql, v);

    const bool atStart = m_indexKnown && m_index == 0 && !m_currentDeleted;
    if (atStart && m_appendedIds.empty()) {
        // From the first record on: the first match is the answer.
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return false;
        const qint64 id = sqlite3_column_int64(st.get(), 0);
        return gotoPosition(id);
    }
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

// ------------------------------------------------------------- fields

int RecordSet::fieldCount()
{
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
    m_rowLoaded = false;
    m_rowValues.clear();
    Statement st(m_conn);
    const QString sql = QStringLiteral("select rowid, * from ") + quoteIdentifier(m_table)
                        + QStringLiteral(" where rowid = ?");
    if (!st.prepare(m_conn->m_db, sql))
        return setFailed(errorText(m_conn->m_db));
    sqlite3_bind_int64(st.get(), 1, id);
    const int rc = sqlite3_step(st.get());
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
    if (!usable() || m_failed || m_currentDeleted)
        return false;
    if (m_table.isEmpty())
        return m_index >= 0 && m_index < qint64(m_roRows.size());
    if (m_appending)
        return true;
    return currentId() != 0;
}

QVariant RecordSet::storedValue(int column)
{
    if (m_table.isEmpty())
        return m_roRows[size_t(m_index)][size_t(column)];
    if (m_appending)
        return QVariant();
    const qint64 id = currentId();
    if (m_cursor && m_indexKnown && m_index == qint64(m_ids.size()) - 1)
        return columnVariant(m_cursor, column + 1);
    if (!m_rowLoaded || m_rowId != id) {
        if (!loadRowById(id))
            return QVariant();
    }
    return column < int(m_rowValues.size()) ? m_rowValues[size_t(column)] : QVariant();
}

QVariant RecordSet::pendingValue(int column, bool *found) const
{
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
    // Fast path: the current record is the live statement's row and holds
    // no pending change; its text comes straight from the statement.
    if (m_pending.empty() && !m_table.isEmpty() && m_cursor && !m_appending && !m_failed
        && !m_currentDeleted && m_indexKnown && m_index >= 0 && m_index == qint64(m_ids.size()) - 1
        && m_ids.back() != 0 && usable()) {
        const Column &c = m_columns[size_t(column)];
        // The statement is used by this thread alone (connections are opened
        // without SQLite's locking), so the column's value is read in place.
        sqlite3_value *value = sqlite3_column_value(m_cursor, column + 1);
        if (c.textAffinity && (c.type == FieldText || c.type == FieldLongText)) {
            // Text, a blob or NULL: no type to ask for first.
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
        }
        if (c.type == FieldDateTime) {
            if (sqlite3_value_type(value) == SQLITE_TEXT) {
                QString text;
                if (storedDateTimeToText(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                         sqlite3_value_bytes(value), &text))
                    return text;
            }
        } else if (c.type != FieldLogical) {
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
    const QDateTime stored = fromStoredDateTime(s);
    return stored.isValid() ? stored : textToDateTime(s);
}

QDateTime RecordSet::readDateTime(const QString &name)
{
    return readDateTime(fieldIndex(name));
}

void RecordSet::write(int column, const QVariant &value)
{
    if (!usable() || m_table.isEmpty() || column < 0 || column >= int(m_columns.size()))
        return;
    if (!m_appending && !currentAvailable())
        return;
    const Column &c = m_columns[size_t(column)];
    const QVariant stored = c.typeKnown ? storedFormFor(c.type, value) : value;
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
    if (!m_appending && m_pending.empty())
        return true;
    if (!usable() || m_table.isEmpty())
        return false;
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
    if (m_appending) {
        QStringList names, marks;
        for (const auto &p : m_pending) {
            names << quoteIdentifier(m_columns[size_t(p.first)].name);
            marks << QStringLiteral("?");
        }
        QString sql = QStringLiteral("insert into ") + quoteIdentifier(m_table);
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
        const qint64 id = sqlite3_last_insert_rowid(db);
        m_appending = false;
        m_pending.clear();
        m_appendedIds.push_back(id);
        m_appendedSet.insert(id);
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
        m_rowLoaded = false;
        return true;
    }

    const qint64 id = currentId();
    if (id == 0 || m_currentDeleted) {
        m_pending.clear();
        return setFailed(QStringLiteral("没有当前记录"));
    }
    // Keep the set as it is before rows change under the walk.
    drainCursor();
    QStringList sets;
    for (const auto &p : m_pending)
        sets << quoteIdentifier(m_columns[size_t(p.first)].name) + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("update ") + quoteIdentifier(m_table) + QStringLiteral(" set ")
                        + sets.join(u',') + QStringLiteral(" where rowid = ?");
    Statement st(m_conn);
    if (!st.prepare(db, sql))
        return setFailed(errorText(db));
    int i = 1;
    for (const auto &p : m_pending)
        bindValue(st.get(), i++, p.second);
    sqlite3_bind_int64(st.get(), i, id);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return setFailed(errorText(db));
    m_pending.clear();
    m_rowLoaded = false;
    return true;
}

bool RecordSet::append()
{
    if (!usable() || m_table.isEmpty() || m_failed)
        return false;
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
        if (scope != DeleteAll)
            return true;
    }
    m_pending.clear();
    if (scope == DeleteAll) {
        drainCursor();
        if (!m_conn->begin())
            return setFailed(m_conn->lastError());
        Statement st(m_conn);
        if (!st.prepare(db, QStringLiteral("delete from ") + quoteIdentifier(m_table)
                                + QStringLiteral(" where rowid = ?"))) {
            m_conn->rollback();
            return setFailed(errorText(db));
        }
        for (qint64 id : m_ids) {
            sqlite3_reset(st.get());
            sqlite3_bind_int64(st.get(), 1, id);
            if (sqlite3_step(st.get()) != SQLITE_DONE) {
                const QString e = errorText(db);
                m_conn->rollback();
                return setFailed(e);
            }
        }
        if (!m_conn->commit())
            return setFailed(m_conn->lastError());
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
    if (!resolveIndex())
        return false;
    const qint64 id = currentId();
    if (id == 0)
        return false;
    drainCursor();
    Statement st(m_conn);
    if (!st.prepare(db, QStringLiteral("delete from ") + quoteIdentifier(m_table)
                            + QStringLiteral(" where rowid = ?")))
        return setFailed(errorText(db));
    sqlite3_bind_int64(st.get(), 1, id);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return setFailed(errorText(db));
    m_ids.erase(m_ids.begin() + m_index);
    m_appendedSet.remove(id);
    m_appendedIds.erase(std::remove(m_appendedIds.begin(), m_appendedIds.end(), id), m_appendedIds.end());
    m_currentDeleted = true;
    m_rowLoaded = false;
    return true;
}

} // namespace platform
