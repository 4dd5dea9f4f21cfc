#pragma once
// Faults of the disk under SQLite, switched on and off by a test: while one
// lives it is SQLite's default way to files (every connection opened from
// then on goes through it), and each fault holds until it is switched off.
//
//   testsupport::FaultyFiles faults;
//   faults.setTempFull(true);    // a query that sorts fails: "database or disk is full"
//   ... run it ...
//   faults.setTempFull(false);   // space freed: the same query must run
//
// It also counts what is written to temporary files (the benchmark shows
// that no query needs any).
#include <QString>

#include <atomic>
#include <functional>

struct sqlite3_vfs;

namespace testsupport {

class FaultyFiles {
public:
    FaultyFiles();
    ~FaultyFiles();
    FaultyFiles(const FaultyFiles &) = delete;
    FaultyFiles &operator=(const FaultyFiles &) = delete;

    // Writes to temporary files (sorts, large intermediate results) fail as
    // on a full disk.
    void setTempFull(bool full) { s_tempFull = full; }
    // Reads of database pages after the first fail as on a damaged disk.
    void setReadsFail(bool fail) { s_readsFail = fail; }
    // Bytes written to temporary files since the count was last reset.
    static long long tempBytesWritten() { return s_tempBytes; }
    static void resetTempBytesWritten() { s_tempBytes = 0; }

    static std::atomic<bool> s_tempFull;
    static std::atomic<bool> s_readsFail;
    static std::atomic<long long> s_tempBytes;

    // Takes the step while its reads fail: with another program holding the
    // file (a path) for heldMs, or, without a path, with the reads of every
    // file failing. False when the file could not be held.
    bool whileReadsFail(const QString &heldFile, int heldMs, const std::function<void()> &step);

private:
    sqlite3_vfs *m_before = nullptr;
};

} // namespace testsupport
