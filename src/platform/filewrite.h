#pragma once
// The one way the program writes a file: whole or not at all.
//
// The bytes go to a new temporary file in the target's folder; every write
// is checked, the file is flushed and synced to the disk, and only then is
// it renamed over the target. Any failure removes the temporary file and
// leaves the old file exactly as it was.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cerrno>

namespace platform {

// Writes bytes as the whole new content of path. False (with a reason in
// error) when any step fails; the old file is then unchanged.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Puts a file that is already complete (a temporary file in the target's
// folder) in place of target: syncs it, renames it over target and syncs
// the folder. On failure the source file is removed and target unchanged.
bool replaceWithCompleteFile(const QString &completeFile, const QString &target, QString *error = nullptr);

// The same write for content too large to hold in memory, written in
// pieces: the device writes into a new temporary file beside path (every
// write checked); commit() syncs it and puts it in place of path. Without a
// commit, or when any step fails, the temporary file goes and path stays
// as it was.
class WholeFileWriter : public QIODevice {
public:
    explicit WholeFileWriter(const QString &path);
    ~WholeFileWriter() override;
    // False (error set) when the temporary file could not be made.
    bool isReady() const { return m_fd >= 0; }
    bool commit(QString *error = nullptr);
    // Why the last step failed, as writeWholeFile reports it.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool abandon(int code);
    QString m_path;
    QString m_target;
    QByteArray m_temp;
    int m_fd = -1;
    QString m_failure;
};

// Why a write failed, said in Chinese from the system's error number
// (errno): "磁盘空间不足" for a full disk, and so on.
QString writeFailureReason(int code);

// Moves a file to another name in the same file system: one rename, then
// both folders synced, so the move is on the disk once this returns. False
// (error set) when the rename fails; nothing has moved then.
bool moveFile(const QString &from, const QString &to, QString *error = nullptr);

// A working file of a long write (the spooled parts of a workbook), made in
// the folder of the file it serves and unlinked at once: it takes the
// space of the target's disk, not of the system's temporary folder, no
// other program sees it, and it goes however the write ends, a kill
// included. Every write is checked; failure() says why one failed (as
// writeFailureReason does).
class ScratchFile {
public:
    explicit ScratchFile(const QString &besideFile);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString folder() const { return m_folder; }
    qint64 size() const { return m_size; }
    QString failure() const { return m_failure; }
    // Adds bytes at the end.
    bool append(const char *data, qint64 size);
    bool append(const QByteArray &bytes) { return append(bytes.constData(), bytes.size()); }
    // Overwrites bytes already written.
    bool writeAt(qint64 offset, const char *data, qint64 size);
    // Writes the first bytes of the file to out; false (why set) on failure.
    bool copyTo(QIODevice &out, qint64 bytes, QString *why);

private:
    bool failed(int code);
    QString m_folder;
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_failure;
};

// The steps of a write, for tests that make one of them fail.
enum class WriteStep { None, Open, Write, Flush, Rename };
// Makes the next writes fail at the given step (None: no failure), as the
// system would with the error number code (EIO: a disk error; ENOSPC: a
// full disk).
void failWritesAtStepForTesting(WriteStep step, int code = EIO);

} // namespace platform
