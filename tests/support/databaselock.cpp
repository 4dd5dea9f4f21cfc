/*
 * Holds a SQLite lock on a database file from a second thread that has its own connection. The
 * constructor returns only once that thread has taken the lock or given up, and the destructor
 * waits for the lock to be released.
 */
#include "databaselock.h"

#include <QFile>

#include <chrono>
#include <sqlite3.h>

namespace testsupport {

BriefLock::BriefLock(const QString &databasePath, int milliseconds, LockKind kind)
{
    const QByteArray path = QFile::encodeName(databasePath);
    const char *begin = kind == LockKind::Writer ? "begin immediate" : "begin exclusive";
    m_thread = std::thread([this, path, milliseconds, begin]() {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_busy_timeout(db, 2000) != SQLITE_OK
            || sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            m_state = -1;
            return;
        }
        m_state = 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // Polls every millisecond until the thread reports 1 or -1. The 2-second busy timeout bounds
    // how long the begin can block, and so how long this loop can run.
    while (m_state == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_taken = m_state == 1;
}

BriefLock::~BriefLock()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace testsupport
