/*
 * Wraps SQLite for whole-file work: copying a database with the online backup API, with progress
 * and cancelling; running an integrity check and turning its first finding into a message for the
 * user; and reading table columns, schema objects or text rows either from a file or from a schema
 * text run in an in-memory database. Each public function opens its own connection through
 * openFile, which also sets the lock wait, and closes it before returning. On failure it fills the
 * optional error text and returns false. A process-wide pulse, set by setDatabaseWorkPulse, is
 * polled during copies and checks, and its false answer stops the work as "已取消".
 */
#include "platform/databasefile.h"

#include "platform/filewrite.h"
#include "platform/lockwait.h"
#include "platform/recordset.h"
#include "platform/recordsetinternal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sqlite3.h>

namespace platform {

namespace {

// Pages a backup copies between two reports.
constexpr int kPagesPerStep = 256;
// Virtual machine steps of a check between two pulses.
constexpr int kStepsPerPulse = 100000;

// The pulse shared by every copy and check in the process; while it is empty, nothing polls it and
// work runs to its end.
std::function<bool()> &workPulse()
{
    static std::function<bool()> pulse;
    return pulse;
}

// SQLite progress handler: a nonzero return interrupts the running statement. It returns 1 only
// when a pulse is set and answers false, and the step then ends with SQLITE_INTERRUPT.
int pulseHandler(void *)
{
    return workPulse() && !workPulse()() ? 1 : 0;
}

// True when work may go on: no pulse is set, or the pulse answers true. Each call asks the pulse
// again.
bool pulseGoesOn()
{
    return !workPulse() || workPulse()();
}

// SQLite's text of the last error with, beside it, what it means for the
// user (another desk holds the file, the disk is full ...).
QString errorOf(sqlite3 *db)
{
    // A failed open can leave the handle null when SQLite cannot allocate one, so the error is
    // then given as out of memory with SQLITE_NOMEM.
    return db ? detail::errorText(db) : detail::errorText(QStringLiteral("out of memory"), SQLITE_NOMEM);
}

// What the first line of an integrity check's answer says, in the words
// the user reads: an index out of step with its table, a value its column
// may not hold, or damaged pages.
QString integrityProblemText(const QString &answer)
{
    struct Form {
        const char *pattern;
        const char *text;   // %1, %2: the pattern's captures
    };
    static const Form forms[] = {
        {"^row (\\d+) missing from index (.+)$", "索引\"%2\"中缺少数据表第%1行的条目"},
        {"^wrong # of entries in index (.+)$", "索引\"%1\"的条目数与数据表的行数不符"},
        {"^non-unique entry in index (.+)$", "索引\"%1\"中有重复的条目"},
        {"^NULL value in (.+)$", "字段\"%1\"不允许为空,却有空值"},
        {"^CHECK constraint failed in (.+)$", "数据表\"%1\"中有不符合约束条件的行"},
        {"^[A-Z]+ value in (.+)$", "字段\"%1\"中有类型不符的值"},
    };
    // Only the first line of the answer is matched. The forms are tried in order, so "NULL value
    // in" gets its own text before the general "[A-Z]+ value in" form can take it.
    const QString first = answer.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const Form &form : forms) {
        const QRegularExpression pattern(QString::fromUtf8(form.pattern));
        const QRegularExpressionMatch match = pattern.match(first);
        if (!match.hasMatch())
            continue;
        QString text = QString::fromUtf8(form.text);
        // Each arg call fills the lowest remaining %n, so capture i lands on %i. For example, "row
        // 12 missing from index idx_a" gives %1 = 12 and %2 = idx_a.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            text = text.arg(match.captured(i));
        return QStringLiteral("数据库文件已损坏:") + text;
    }
    // The rest tell of the file's pages ("*** in database main ***",
    // "Page 5: ...", "On tree page 3 cell 0: ...", the free list).
    return QStringLiteral("数据库文件已损坏:文件的页面结构有误");
}

// Always returns false, so callers can write return setError(...).
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

sqlite3 *openFile(const QString &path, int flags, QString *error)
{
    sqlite3 *db = nullptr;
    // A failed open may still return a handle that carries the message; it is read before the
    // handle is closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        setError(error, errorOf(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A lock of another desk or program is waited for as a connection waits.
    waitForLocks(db, DbConnection::kBusyTimeoutMilliseconds);
    return db;
}

bool readColumns(sqlite3 *db, TableColumns *tables, QString *error)
{
    tables->clear();
    sqlite3_stmt *st = nullptr;
    // Skips SQLite's own "sqlite_" tables. The underscore is escaped because in LIKE it matches
    // any single character.
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'",
                           -1, &st, nullptr) != SQLITE_OK)
        return setError(error, errorOf(db));
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return setError(error, errorOf(db));
    // Sorted so the result does not depend on the order of sqlite_master.
    names.sort();
    for (const QString &name : names) {
        QString quoted = name;
        quoted.replace(u'"', QStringLiteral("\"\""));
        const QByteArray sql = ("pragma table_info(\"" + quoted + "\")").toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return setError(error, errorOf(db));
        QStringList columns;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            return setError(error, errorOf(db));
        tables->append({name, columns});
    }
    return true;
}

// A database in memory built from a schema text; null (error set) when the
// text does not run.
sqlite3 *openSchemaText(const QString &schemaSql, QString *error)
{
    sqlite3 *db = openFile(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return nullptr;
    char *message = nullptr;
    // sqlite3_exec runs the statements of the text one after another and stops at the first
    // failure. The message it allocates is freed with sqlite3_free.
    const bool ok = sqlite3_exec(db, schemaSql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        setError(error, QString::fromUtf8(message ? message : ""));
    sqlite3_free(message);
    if (!ok) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

bool readObjects(sqlite3 *db, QList<SchemaObject> *objects, QString *error)
{
    objects->clear();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select type, name, tbl_name, sql from sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        return setError(error, errorOf(db));
    int rc;
    auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        objects->append({text(0), text(1), text(2), text(3)});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return setError(error, errorOf(db));
    return true;
}

} // namespace

void setDatabaseWorkPulse(const std::function<bool()> &pulse)
{
    workPulse() = pulse;
}

bool copyDatabase(const QString &from, const QString &to, QString *error,
                  const std::function<bool(qint64 done, qint64 total)> &progress)
{
    if (!QFileInfo(from).isFile())
        return setError(error, QStringLiteral("找不到数据库文件: %1").arg(from));
    // Read-write, so that SQLite can roll back a crash journal left beside
    // the source before it is read.
    sqlite3 *source = openFile(from, SQLITE_OPEN_READWRITE, error);
    if (!source)
        return false;
    // Any earlier target is removed, so the backup writes into a new file.
    QFile::remove(to);
    sqlite3 *target = openFile(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!target) {
        sqlite3_close_v2(source);
        QFile::remove(to);
        return false;
    }
    bool ok = false;
    QString why;
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        why = errorOf(target);
    } else {
        int rc;
        int tries = 0;
        bool stopped = false;
        while (true) {
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            // tries counts busy answers in a row and is reset after any other answer, so a later
            // lock starts its count from zero.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                // The source is held by another desk or program: waited for
                // as any lock, within the action's one wait.
                if (!waitForLockStep(tries++))
                    break;
                stopped = !pulseGoesOn();
                if (stopped)
                    break;
                continue;
            }
            tries = 0;
            if (rc != SQLITE_OK)
                break;
            const int total = sqlite3_backup_pagecount(backup);
            // Progress gets the pages copied so far and the total, which is known only after a
            // step. For example, with 1000 pages, the first step of 256 leaves 744 remaining and
            // reports 256 of 1000.
            stopped = (progress && !progress(total - sqlite3_backup_remaining(backup), total)) || !pulseGoesOn();
            if (stopped)
                break;
        }
        // finish is called on every path, to release the backup object. Its code decides the
        // result only when the steps reached SQLITE_DONE.
        const int finished = sqlite3_backup_finish(backup);
        ok = !stopped && rc == SQLITE_DONE && finished == SQLITE_OK;
        if (stopped) {
            why = QStringLiteral("已取消");
        } else if (!ok) {
            why = rc == SQLITE_DONE ? errorOf(target)
                                    : detail::errorText(QString::fromUtf8(sqlite3_errstr(rc)), rc);
            // The copy is a file write: a full disk is said so.
            const int code = rc == SQLITE_DONE ? finished : rc;
            // Extended result codes keep the primary code in the low byte, so every variant of
            // SQLITE_FULL is reported as a full disk.
            if ((code & 0xff) == SQLITE_FULL)
                why = writeFailureReason(ENOSPC) + QStringLiteral("(") + why + QStringLiteral(")");
        }
    }
    sqlite3_close_v2(source);
    // sqlite3_close fails while statements or a backup are still open on the handle. Its failure
    // counts only when the copy had succeeded, and sqlite3_close_v2 then closes the handle once
    // those are done.
    if (sqlite3_close(target) != SQLITE_OK && ok) {
        ok = false;
        why = errorOf(target);
        sqlite3_close_v2(target);
    }
    // The finished copy is checked before it is accepted. A failed check removes it like any other
    // failed copy.
    if (ok)
        ok = checkDatabaseIntegrity(to, &why);
    if (!ok) {
        QFile::remove(to);
        // A journal left by an interrupted write to the target is removed along with it.
        QFile::remove(to + QStringLiteral("-journal"));
        return setError(error, why);
    }
    if (error)
        error->clear();
    return true;
}

bool checkDatabaseIntegrity(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile())
        return setError(error, QStringLiteral("找不到数据库文件: %1").arg(path));
    sqlite3 *db = openFile(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    sqlite3_stmt *st = nullptr;
    bool ok = false;
    QString why;
    // The handler is installed only when a pulse is set, and it polls the pulse every
    // kStepsPerPulse virtual machine steps.
    if (workPulse())
        sqlite3_progress_handler(db, kStepsPerPulse, pulseHandler, nullptr);
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &st, nullptr) != SQLITE_OK) {
        why = errorOf(db);
    } else {
        const int rc = sqlite3_step(st);
        // Only the first row is read: the check answers "ok" alone when it finds nothing wrong.
        if (rc == SQLITE_ROW) {
            const QString answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            ok = answer == QLatin1String("ok");
            if (!ok)
                why = integrityProblemText(answer);
        } else {
            // An interrupt from pulseHandler is reported as cancelled rather than as an error.
            why = rc == SQLITE_INTERRUPT ? QStringLiteral("已取消") : errorOf(db);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    if (!ok)
        return setError(error, why);
    return true;
}

bool readTableColumns(const QString &path, TableColumns *tables, QString *error)
{
    sqlite3 *db = openFile(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    const bool ok = readColumns(db, tables, error);
    sqlite3_close_v2(db);
    return ok;
}

bool schemaTableColumns(const QString &schemaSql, TableColumns *tables, QString *error)
{
    sqlite3 *db = openSchemaText(schemaSql, error);
    if (!db)
        return false;
    const bool ok = readColumns(db, tables, error);
    sqlite3_close_v2(db);
    return ok;
}

bool readSchemaObjects(const QString &path, QList<SchemaObject> *objects, QString *error)
{
    sqlite3 *db = openFile(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    const bool ok = readObjects(db, objects, error);
    sqlite3_close_v2(db);
    return ok;
}

bool schemaTextObjects(const QString &schemaSql, QList<SchemaObject> *objects, QString *error)
{
    sqlite3 *db = openSchemaText(schemaSql, error);
    if (!db)
        return false;
    const bool ok = readObjects(db, objects, error);
    sqlite3_close_v2(db);
    return ok;
}

bool readTextRows(const QString &path, const QString &select, QList<QStringList> *rows, QString *error)
{
    // The rows are cleared first; a step that fails midway leaves the rows read before it.
    rows->clear();
    sqlite3 *db = openFile(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, select.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        setError(error, errorOf(db));
        sqlite3_close_v2(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(st); ++column)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
        rows->append(row);
    }
    sqlite3_finalize(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        setError(error, errorOf(db));
    sqlite3_close_v2(db);
    return ok;
}

} // namespace platform
