#pragma once
// Another program's brief lock on a database file: a thread with its own
// SQLite connection takes an exclusive lock, holds it for a while and lets
// it go.
//
//   testsupport::BriefLock lock(fx.dataPath("main.mdb"), 300);
//   QVERIFY(lock.isHeld());
//   ... the code under test must wait for it ...
#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

class BriefLock {
public:
    // Returns once the lock is held (or could not be taken).
    BriefLock(const QString &databasePath, int milliseconds);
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
