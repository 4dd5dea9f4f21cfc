#pragma once
// ZIP archives. Results: 1 success, 0 failure (error text set), -1 bad
// arguments (empty or invalid paths).
#include <QString>
#include <QStringList>

namespace platform {

// Compresses the files of a folder (top level, no subfolders) into a new
// archive at archivePath, each stored under its bare file name.
int compressFolder(const QString &folder, const QString &archivePath, QString *error = nullptr);
// Extracts every entry into targetFolder. Entries with absolute paths or
// ".." and links are refused and then nothing is written. Each file replaces its old
// copy only once it is completely written.
int extractArchive(const QString &archivePath, const QString &targetFolder, QString *error = nullptr);
struct ArchiveEntry {
    QString name;
    bool isFolder = false;
    bool isLink = false;   // stored as a symbolic link
};
// Every entry of an archive, in archive order. False (error set) when the
// archive cannot be read.
bool listArchive(const QString &archivePath, QList<ArchiveEntry> *entries, QString *error = nullptr);
// Entry names of an archive (empty when it cannot be read).
QStringList archiveEntries(const QString &archivePath);

} // namespace platform
