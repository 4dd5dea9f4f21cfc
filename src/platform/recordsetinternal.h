#pragma once
// What the record set's files share and the callers do not see: error and
// name texts, reading a stored column, binding criteria values, and a
// statement borrowed from a connection's cache.
#include "platform/recordset.h"

#include <sqlite3.h>

namespace platform::detail {

// The text of the connection's last error: what it means for the user in
// Chinese (another desk or program is using the file, the disk is full, the
// file is no database of the program ...) where that can be told, SQLite's
// own text otherwise.
QString errorText(sqlite3 *db);
QString errorText(const QString &platformText, int extendedCode);

inline QString quoteIdentifier(const QString &name)
{
    QString n = name.trimmed();
    if (n.size() >= 2 && ((n.startsWith(u'"') && n.endsWith(u'"'))
                          || (n.startsWith(u'[') && n.endsWith(u']'))
                          || (n.startsWith(u'`') && n.endsWith(u'`'))))
        n = n.mid(1, n.size() - 2);
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// The value of a column of the current row as SQLite holds it.
inline QVariant columnVariant(sqlite3_stmt *stmt, int i)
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

// True for the texts the system takes as a logical yes.
bool isTrueText(const QString &t);
// Binds a value compared with a column in a criteria text. A comparison
// with a date-time column takes texts in the system's forms (and ISO forms)
// as the date-time they name; an unreadable one binds NULL and so matches
// nothing. Where the column is not known, a text in the system's date form
// is still taken as a date-time.
void bindCriteriaValue(sqlite3_stmt *stmt, int index, const QVariant &value, int columnType);
// The column each "?" of an SQL text is compared with ("开票时间 > ?"),
// in order; an empty name where none can be told.
QStringList placeholderColumns(const QString &sql);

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

} // namespace platform::detail
