#pragma once
// Backup and restore of the database files of data/.
//
// A backup copies the chosen files into the working folder dbbak_temp,
// compresses that folder into one ZIP archive named by the date
// (<backup folder text><date text>.bak, no separator added) and records the
// backup in dbbak.ini, section 数据库备份. A restore extracts the archive that
// dbbak.ini records into data/, replacing the files it holds.
//
// Neither opens a database; the program keeps no connection open between
// events, so no file is in use while it is copied or replaced.
#include <QDate>
#include <QString>
#include <QStringList>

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

// Backs up the named files of data/ into the folder text; shows the outcome.
// Returns the compressor's result: 1 success, 0 failure (also when a file
// could not be copied), -1 bad arguments (the folder text is no usable
// absolute path).
int BackupDatabases(const QStringList &fileNames, const QString &backupFolderText);

// Puts the last recorded backup back over data/ after asking; shows the
// outcome. Returns the extraction's result (1, 0, -1), or 2 when nothing
// was attempted (no complete record in dbbak.ini, or the user declined).
int RestoreDatabases();

} // namespace appshell
