// Database connections: opening and closing a file, running statements
// that return no rows, transactions and the cache of prepared statements.
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include "platform/lockwait.h"

#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

namespace platform {

using namespace detail;

namespace {

std::vector<DbConnection *> &openConnections()
{
    static std::vector<DbConnection *> connections;
    return connections;
}

} // namespace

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
} // namespace platform
