#pragma once
// Another program's or another desk's brief lock on a database file: a
// thread with its own SQLite connection takes a lock, holds it for a while
// and lets it go.
//
// An exclusive lock (begin exclusive) keeps readers out too; a writer's lock
// (begin immediate) is what a desk holds while it saves: reading goes on,
// and every other write has to wait for it.
//
//   testsupport::BriefLock lock(fx.dataPath("main.mdb"), 300);
//   QVERIFY(lock.isHeld());
//   ... the code under test must wait for it ...
#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

enum class LockKind { Exclusive, Writer };

class BriefLock {
public:
    // Returns once the lock is held (or could not be taken).
    BriefLock(const QString &databasePath, int milliseconds, LockKind kind = LockKind::Exclusive);
    ~BriefLock();   // waits for the thread to end
    BriefLock(const BriefLock &) = delete;
    BriefLock &operator=(const BriefLock &) = delete;

    bool isHeld() const { return m_taken; }

private:
    std::thread m_thread;
    std::atomic<int> m_state{0};   // 0 waiting, 1 held, -1 failed
    bool m_taken = false;
};

} // namespace testsupport
