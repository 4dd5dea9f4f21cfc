#pragma once
// ZIP archives. Results: 1 success, 0 failure (error text set), -1 bad
// arguments (empty or invalid paths).
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Compresses the files of a folder (top level, no subfolders) into a new
// archive at archivePath, each stored under its bare file name.
// Progress of a long compression or extraction: told the bytes done of the
// total; when it gives false the work stops, writes nothing and the call
// fails (result 0).
using ArchiveProgress = std::function<bool(qint64 done, qint64 total)>;

int compressFolder(const QString &folder, const QString &archivePath, QString *error = nullptr,
                   const ArchiveProgress &progress = {});
// Extracts every entry into targetFolder. Entries with absolute paths or
// ".." and links are refused and then nothing is written. Each file replaces its old
// copy only once it is completely written. A file is never written beyond
// the size the archive's directory declares for it, and must end at that
// size with a matching CRC.
int extractArchive(const QString &archivePath, const QString &targetFolder, QString *error = nullptr,
                   const ArchiveProgress &progress = {});
struct ArchiveEntry {
    QString name;
    bool isFolder = false;
    bool isLink = false;   // stored as a symbolic link
    qint64 size = -1;      // unpacked size the archive's directory declares; -1 when none
};
// Every entry of an archive, in archive order. False (error set) when the
// archive cannot be read.
bool listArchive(const QString &archivePath, QList<ArchiveEntry> *entries, QString *error = nullptr);
// Entry names of an archive (empty when it cannot be read).
QStringList archiveEntries(const QString &archivePath);

} // namespace platform
