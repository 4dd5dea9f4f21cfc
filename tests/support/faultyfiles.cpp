/*
 * Wraps the default SQLite VFS so tests can make writes to temporary files report a full disk and
 * make reads of the main database fail past its first page. The constructor copies the current
 * default VFS, replaces only xOpen and registers the copy as the new default. Each opened file
 * keeps its open flags and the real file behind a small header, and every method forwards to the
 * real file, after checking the shared switches where faults apply.
 */
#include "faultyfiles.h"

#include "databaselock.h"

#include <cstring>
#include <sqlite3.h>

namespace testsupport {

std::atomic<bool> FaultyFiles::s_tempFull{false};
std::atomic<bool> FaultyFiles::s_readsFail{false};
std::atomic<long long> FaultyFiles::s_tempBytes{0};

namespace {

sqlite3_vfs g_vfs;
sqlite3_vfs *g_real = nullptr;

constexpr int kTempFiles =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;
// Reads from here on are of pages after the first (page sizes from 1024).
constexpr sqlite3_int64 kPastFirstPage = 1024;

// A file of the real way, with what it was opened as.
struct File {
    sqlite3_file base;
    int flags;
    // The real file lives directly after this struct, in the extra room that szOsFile reserves.
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real();
}

int fileFlags(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->flags;
}

int xClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}

int xRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    // Offsets below 1024 stay readable so the header page still loads. With 4096-byte pages, page
    // 1 at offset 0 reads normally but page 2 at offset 4096 fails.
    if (FaultyFiles::s_readsFail && (fileFlags(f) & SQLITE_OPEN_MAIN_DB) && offset >= kPastFirstPage)
        return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int xWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Only temp, transient and subjournal files are counted in s_tempBytes, and only writes that
    // get past the full switch are counted.
    if (fileFlags(f) & kTempFiles) {
        if (FaultyFiles::s_tempFull)
            return SQLITE_FULL;
        FaultyFiles::s_tempBytes += amount;
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int xLock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}

int xUnlock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}

int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: rollback journals only, no shared memory or memory mapping.
const sqlite3_io_methods kMethods = {
    1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock,
    xFileControl, xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    std::memset(file, 0, sizeof(File));
    file->flags = flags;
    const int rc = g_real->xOpen(g_real, name, file->real(), flags, outFlags);
    // The wrapper's methods are installed only when the real open left a method table, because
    // SQLite calls xClose only on files whose pMethods is non-null.
    file->base.pMethods = file->real()->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

FaultyFiles::FaultyFiles()
{
    s_tempFull = false;
    s_readsFail = false;
    sqlite3_initialize();
    m_before = sqlite3_vfs_find(nullptr);
    g_real = m_before;
    g_vfs = *g_real;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "logistics-faulty-files";
    // Reserves room for the header plus the real file, so SQLite allocates both in one block.
    // Every other VFS method stays the real one from the copy.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyFiles::~FaultyFiles()
{
    s_tempFull = false;
    s_readsFail = false;
    // The earlier default is registered again before the copy is removed, so a default VFS always
    // exists.
    sqlite3_vfs_register(m_before, 1);
    sqlite3_vfs_unregister(&g_vfs);
}

bool FaultyFiles::whileReadsFail(const QString &heldFile, int heldMs, const std::function<void()> &step)
{
    if (!heldFile.isEmpty()) {
        // With a file given, a lock takes the place of failing reads. step runs while the lock is
        // held, and the lock's destructor waits until it is released after heldMs.
        BriefLock lock(heldFile, heldMs);
        if (!lock.isHeld())
            return false;
        step();
        return true;
    }
    setReadsFail(true);
    step();
    setReadsFail(false);
    return true;
}

} // namespace testsupport
