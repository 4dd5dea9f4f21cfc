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

// The steps of a write, for tests that make one of them fail.
enum class WriteStep { None, Open, Write, Flush, Rename };
// Makes the next writes fail at the given step (None: no failure).
void failWritesAtStepForTesting(WriteStep step);

} // namespace platform
