// Database connections: opening and closing a file, running statements
// that return no rows, transactions and the cache of prepared statements.
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include "platform/lockwait.h"
#include "platform/schematext.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace platform {

using namespace detail;

namespace {

std::vector<DbConnection *> &openConnections()
{
    static std::vector<DbConnection *> connections;
    return connections;
}

// The tables the program keeps in a database file of that name (none for a
// name that is not one of the program's files), read once from its schema.
const QStringList &programTables(const QString &fileName)
{
    static QHash<QString, QStringList> known;
    const auto it = known.constFind(fileName);
    if (it != known.constEnd())
        return it.value();
    QStringList tables;
    static const QRegularExpression createTable(QStringLiteral("CREATE\\s+TABLE\\s+\"([^\"]+)\""),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch &m : createTable.globalMatch(schemaSql(fileName)))
        tables << m.captured(1);
    return known.insert(fileName, tables).value();
}

// Whether a database opened under a file name of the program's holds any
// of the tables the program keeps there. An emptied file opens as an empty
// database, and a database of another program opens too: neither is this
// program's. Asks the schema already read, no file access.
bool holdsProgramTables(sqlite3 *db, const QString &fileName)
{
    const QStringList &tables = programTables(fileName);
    if (tables.isEmpty())
        return true;
    for (const QString &table : tables) {
        if (sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(), nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr)
            == SQLITE_OK)
            return true;
    }
    return false;
}

} // namespace

QString notProgramDatabaseText()
{
    return QStringLiteral("该文件不是本程序的数据库(其中没有本程序的数据表)");
}

namespace detail {

QString errorText(sqlite3 *db)
{
    if (!db)
        return QStringLiteral("数据库未连接");
    return errorText(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

QString errorText(const QString &platformText, int extendedCode)
{
    QString cause;
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        cause = lockCauseText();
        break;
    case SQLITE_FULL:
        cause = QStringLiteral("磁盘空间不足(数据库文件或临时文件所在的磁盘已满),请腾出空间后再试.");
        break;
    case SQLITE_NOTADB:
        cause = QStringLiteral("该文件不是数据库文件,或已损坏.");
        break;
    case SQLITE_CORRUPT:
        cause = QStringLiteral("数据库文件已损坏.");
        break;
    case SQLITE_CANTOPEN:
        cause = QStringLiteral("无法打开数据库文件(文件或其所在的文件夹无法访问).");
        break;
    case SQLITE_READONLY:
        cause = QStringLiteral("数据库文件是只读的,无法写入.");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        cause = QStringLiteral("没有访问数据库文件的权限.");
        break;
    case SQLITE_IOERR:
        cause = QStringLiteral("读写数据库文件时出错(磁盘或网络故障).");
        break;
    case SQLITE_NOMEM:
        cause = QStringLiteral("内存不足.");
        break;
    case SQLITE_ERROR:
        if (platformText.startsWith(QLatin1String("no such table: ")))
            cause = QStringLiteral("数据库中缺少本程序需要的数据表: ") + platformText.mid(15);
        else if (platformText.startsWith(QLatin1String("no such column: ")))
            cause = QStringLiteral("数据库中缺少本程序需要的字段: ") + platformText.mid(16);
        break;
    default:
        break;
    }
    // The user reads what it means in Chinese; SQLite's own English text is
    // shown only where no explanation is known.
    return cause.isEmpty() ? platformText : cause;
}

} // namespace detail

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
    if (const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &err);
        rc != SQLITE_OK) {
        m_lastError = err ? errorText(QString::fromUtf8(err), sqlite3_extended_errcode(db)) : errorText(db);
        sqlite3_free(err);
        sqlite3_close_v2(db);
        return false;
    }
    if (!holdsProgramTables(db, info.fileName())) {
        m_lastError = notProgramDatabaseText();
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    m_path = path;
    m_lastError.clear();
    openConnections().push_back(this);
    return true;
}

bool DbConnection::attachFile(const QString &path, const QString &schema)
{
    if (!m_db) {
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        m_lastError = QStringLiteral("找不到数据库文件: %1").arg(path);
        return false;
    }
    // The schema name comes from the code; the path is bound.
    if (!execute(QStringLiteral("attach database ? as ") + quoteIdentifier(schema), {path}))
        return false;
    const QStringList &tables = programTables(info.fileName());
    bool holds = tables.isEmpty();
    for (const QString &table : tables) {
        const int rc = sqlite3_table_column_metadata(m_db, schema.toUtf8().constData(), table.toUtf8().constData(),
                                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            holds = true;
            break;
        }
        if (rc != SQLITE_ERROR) {
            // The file's tables could not be read (a lock, a damaged file).
            m_lastError = errorText(m_db);
            execute(QStringLiteral("detach database ") + quoteIdentifier(schema));
            return false;
        }
    }
    if (!holds) {
        execute(QStringLiteral("detach database ") + quoteIdentifier(schema));
        m_lastError = notProgramDatabaseText();
        return false;
    }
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
    // The error of an earlier statement has passed.
    m_lastError.clear();
    if (!m_db) {
        m_lastError = QStringLiteral("数据库未连接");
        return false;
    }
    endReads();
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
    return execute(QStringLiteral("begin immediate"));
}

bool DbConnection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

void DbConnection::endReads()
{
    // Inside a transaction the write lock is held from its beginning: reads
    // and writes then go together.
    if (!m_db || inTransaction())
        return;
    const std::vector<RecordSet *> sets = m_recordSets;
    for (RecordSet *rs : sets) {
        rs->drainCursor();
        rs->releaseWalkBefore();
    }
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
    m_sortsRows.clear();
}

bool DbConnection::sortsRows(const QString &sql)
{
    const auto known = m_sortsRows.constFind(sql);
    if (known != m_sortsRows.constEnd())
        return known.value();
    if (!m_db)
        return false;
    sqlite3_stmt *plan = nullptr;
    const QByteArray utf8 = QByteArrayLiteral("explain query plan ") + sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &plan, nullptr) != SQLITE_OK) {
        // The query itself will fail and say why.
        sqlite3_finalize(plan);
        return false;
    }
    bool sorts = false;
    // Each row of the plan: id, parent, unused, detail.
    while (!sorts && sqlite3_step(plan) == SQLITE_ROW) {
        const auto *detail = reinterpret_cast<const char *>(sqlite3_column_text(plan, 3));
        sorts = detail && std::strstr(detail, "TEMP B-TREE") != nullptr;
    }
    sqlite3_finalize(plan);
    m_sortsRows.insert(sql, sorts);
    return sorts;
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
