#pragma once
// The one way the program writes a file: whole or not at all.
//
// The bytes go to a new temporary file in the target's folder; every write
// is checked, the file is flushed and synced to the disk, and only then is
// it renamed over the target. Any failure removes the temporary file and
// leaves the old file exactly as it was.
#include <QByteArray>
#include <QString>

namespace platform {

// Writes bytes as the whole new content of path. False (with a reason in
// error) when any step fails; the old file is then unchanged.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Puts a file that is already complete (a temporary file in the target's
// folder) in place of target: syncs it, renames it over target and syncs
// the folder. On failure the source file is removed and target unchanged.
bool replaceWithCompleteFile(const QString &completeFile, const QString &target, QString *error = nullptr);

// The steps of a write, for tests that make one of them fail.
enum class WriteStep { None, Open, Write, Flush, Rename };
// Makes the next writes fail at the given step (None: no failure).
void failWritesAtStepForTesting(WriteStep step);

} // namespace platform
