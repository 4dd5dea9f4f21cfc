#pragma once
// Backups and restores ended at any moment (a kill, a power cut) leave a
// whole set of databases, and what they leave behind is cleared.
//
// A restore stages the databases it puts back in a hidden folder of data/,
// data/.restore-XXXXXX. Once every staged file is complete, checked and on
// the disk, it writes the journal beside that folder,
// data/.restore-XXXXXX.journal (written whole, synced): its first line
// tells which way the set goes, "forward" (the staged files replace those
// in data/) or "back" (the replaced files return); each further line names
// one staged database. Then, member by member, the old file with its
// -journal, -wal and -shm goes into .restore-XXXXXX/replaced/ and the staged
// file takes its place. Each step is one rename, synced, so at every moment
// each file lies whole in one of the three places, and the journal with
// what is still staged tells what is done: a member still staged has not
// been placed (its old files may be partly in replaced/); a member no
// longer staged is in data/, with its old files in replaced/.
//
// A staging folder or journal found later (the restore was ended before it
// removed them) is taken up before any database is opened:
//   - a folder without a journal: nothing was replaced; the folder goes;
//   - "forward": the members still staged are placed, then the folder goes;
//   - "back": the placed members go back to the staging folder, the
//     replaced files return, then the folder goes.
// Once the set has gone its way whole, the journal says so ("placed" or
// "returned") before the staging folder is removed (removing staged files
// would otherwise look like placing them); the journal is removed after its
// folder, as the restore's last step.
//
// A backup works in dbbak_temp and writes its archive under a hidden
// temporary name beside the archive (.<name>.bak.XXXXXX, and libzip's own
// .<name>.bak.XXXXXX.XXXXXX); a killed backup leaves them, and they are
// removed at the next start and before the next backup.
#include <QString>
#include <QStringList>

#include <functional>

namespace appshell {

// Held by a backup or a restore for its whole run, and by the start-up
// clearing: one at a time per program folder, across every copy of the
// program that works on it (an advisory lock on the data folder, released
// by the system however the holder ends). Never waits.
class BackupWorkLock {
public:
    BackupWorkLock();
    ~BackupWorkLock();
    BackupWorkLock(const BackupWorkLock &) = delete;
    BackupWorkLock &operator=(const BackupWorkLock &) = delete;
    // False when another backup or restore holds the lock.
    bool isHeld() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// The journal of the staging folder, written before the first replacement:
// the members go forward. False (why set) when it could not be written;
// nothing has been replaced then.
bool beginPlacingSet(const QString &staging, const QStringList &members, QString *why);
// Places every member still staged (the set goes forward). failAtMember
// (from 1, 0 for none) makes the placing of that member fail, for tests.
// False (why set) at the first step that fails: the caller then returns
// the set with returnReplacedSet.
bool placeStagedSet(const QString &staging, const QStringList &members, QString *why, int failAtMember = 0);
// Turns the journal to "back" and puts the replaced files back. False when
// a step failed: the journal then still says "back", for the next start.
bool returnReplacedSet(const QString &staging, const QStringList &members);
// The set went its way whole (placed: forward, or else back): the journal
// says so, then the staging folder goes, then the journal. When the journal
// cannot be written the folder stays for the next start to remove.
void closeStagedSet(const QString &staging, const QStringList &members, bool placed);
// Removes a staging folder, then its journal.
void removeStagingFolder(const QString &staging);

// What the start-up found and did; empty texts when nothing was left.
struct LeftoverReport {
    QString message;   // for the user: what happened to an interrupted restore
    bool whole = true; // false: data/ is no whole set and no database may be opened
};
// Takes up interrupted restores and removes what interrupted backups left
// (dbbak_temp, partial archives in the backup folders that program.ini and
// dbbak.ini name and in the default one) and the partial journals of
// restores ended while writing one. Does nothing while another copy
// of the program backs up or restores.
LeftoverReport FinishInterruptedBackupWork();
// The same for a backup or restore that holds the lock: what a killed one
// left is taken up before it starts (another copy of the program may have
// run on since that one was killed).
LeftoverReport takeUpLeftovers();
// Removes the partial archives of interrupted backups in a folder.
void removePartialArchives(const QString &folder);
// The folder an archive of that folder text goes into (the text followed
// directly by the archive's name).
QString archiveFolderOf(const QString &backupFolderText);

// A restore calls this after each of its steps (1, 2, ...); tests stop or
// kill the restore there.
void restoreStepDone();
void setRestoreStepHookForTesting(std::function<void(int step)> hook);

} // namespace appshell
