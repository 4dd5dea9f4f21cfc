#pragma once
// Backup and restore of the database files of data/.
//
// A backup copies the chosen files into the working folder dbbak_temp,
// compresses that folder into one ZIP archive named by the date
// (<backup folder text><date text>.bak, no separator added) and records the
// backup in dbbak.ini, section 数据库备份. A restore extracts the archive that
// dbbak.ini records into data/, replacing the files it holds.
//
// A backup copies each database through SQLite's online backup and checks
// the copy. A restore accepts only an archive of the seven databases, each
// whole and with the tables of its schema; it stages them all, closes every
// connection and puts the set in place, or changes nothing. A restore ended
// at any moment is taken up at the next start (restoreset.h).
#include <QDate>
#include <QString>
#include <QStringList>

class QWidget;

namespace appshell {

// The seven database files in the order of the backup page's boxes.
QStringList backupDatabaseFiles();
// F + "/dbbak/": the delivered backup folder.
QString defaultBackupFolder();
// F + "/dbbak_temp": the working folder of a backup.
QString backupWorkingFolder();
// F + "/dbbak.ini".
QString backupIniPath();
// The archive's file name for a day: date text + ".bak".
QString backupArchiveName(const QDate &date);

// A backup and a restore show their progress in a dialog with a cancel
// button over the window of `over` (the page; the window dialogs open over
// when none is given): a cancelled backup writes no archive, a cancelled
// restore leaves data/ as it was; both then return 2. Closing that window
// meanwhile cancels the work the same way, as long as it can still stop;
// the window closes once the work is over.
//
// Backs up the named files of data/ into the folder text; shows the outcome.
// A folder text (or a program folder) that dbbak.ini cannot hold in GBK is
// refused before anything is written, as is a backup while another copy of
// the program backs up or restores.
// Returns the compressor's result: 1 success, 0 failure (also when a file
// could not be copied), -1 bad arguments (the folder text is no usable
// absolute path), or 2 when nothing was attempted (no file chosen, or the
// user kept an archive of the day that holds a file this one leaves out).
int BackupDatabases(const QStringList &fileNames, const QString &backupFolderText,
                    QWidget *over = nullptr);

// Puts the last recorded backup back over data/ after asking; shows the
// outcome. Returns the extraction's result (1, 0, -1), or 2 when nothing
// was attempted (no complete record in dbbak.ini, or the user declined).
int RestoreDatabases(QWidget *over = nullptr);

// Makes the restore fail when it puts the n-th member (from 1) in place;
// 0 turns this off. For tests of the undo.
void failRestoreAtMemberForTesting(int member);

// Makes the restore see this much free space on the data folder's disk;
// -1 turns this off. For tests of a full disk.
void setDataDiskFreeSpaceForTesting(qint64 bytes);

} // namespace appshell
