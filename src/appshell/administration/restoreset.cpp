#include "appshell/administration/restoreset.h"

#include "appshell/administration/backup.h"

#include "platform/filewrite.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace appshell {

namespace {

// The journal lies beside its staging folder: .restore-XXXXXX.journal.
const QString kJournalSuffix = QStringLiteral(".journal");
const QString kReplaced = QStringLiteral("replaced");
const QByteArray kForward = "forward";
const QByteArray kBack = "back";
// The set went its way whole; only the staging folder is left to remove.
const QByteArray kPlaced = "placed";
const QByteArray kReturned = "returned";

int stepCount = 0;
std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString dataFolder()
{
    return platform::programPath(QStringLiteral("data"));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A database file with the files SQLite keeps beside it, the file itself last.
QStringList filesOf(const QString &member)
{
    return {member + QStringLiteral("-journal"), member + QStringLiteral("-wal"), member + QStringLiteral("-shm"),
            member};
}

bool makeReplacedFolder(const QString &staging, QString *why)
{
    const QString aside = staging + QLatin1Char('/') + kReplaced;
    if (QFileInfo(aside).isDir() || QDir().mkdir(aside))
        return true;
    *why = QStringLiteral("无法在\"%1\"中建立临时文件夹").arg(native(staging));
    return false;
}

// One rename of the swap, counted as a step.
bool move(const QString &from, const QString &to, QString *why)
{
    if (!platform::moveFile(from, to, why))
        return false;
    restoreStepDone();
    return true;
}

bool writeJournal(const QString &staging, const QByteArray &direction, const QStringList &members, QString *why)
{
    QByteArray bytes = direction + '\n';
    for (const QString &member : members)
        bytes += member.toUtf8() + '\n';
    if (!platform::writeWholeFile(staging + kJournalSuffix, bytes, why))
        return false;
    restoreStepDone();
    return true;
}

// The journal of a staging folder; false when there is none. Only the
// program's database names count as members.
bool readJournal(const QString &staging, QByteArray *direction, QStringList *members)
{
    QFile file(staging + kJournalSuffix);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    *direction = lines.value(0).trimmed();
    members->clear();
    const QStringList known = backupDatabaseFiles();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString name = QString::fromUtf8(lines.at(i).trimmed());
        if (known.contains(name) && !members->contains(name))
            *members << name;
    }
    return *direction == kForward || *direction == kBack || *direction == kPlaced || *direction == kReturned;
}

// Places one member unless it is placed already: its old files go aside,
// then the staged file takes their place.
bool placeMember(const QString &staging, const QString &member, QString *why, bool failBeforePlacing)
{
    const QString staged = staging + QLatin1Char('/') + member;
    if (!present(staged))
        return true;
    for (const QString &file : filesOf(member)) {
        const QString old = dataFolder() + QLatin1Char('/') + file;
        if (present(old) && !move(old, staging + QLatin1Char('/') + kReplaced + QLatin1Char('/') + file, why))
            return false;
    }
    if (failBeforePlacing) {
        *why = QStringLiteral("无法替换文件\"%1\"").arg(native(dataFolder() + QLatin1Char('/') + member));
        return false;
    }
    return move(staged, dataFolder() + QLatin1Char('/') + member, why);
}

// Returns one member: a placed file goes back to the staging folder, then
// the replaced files return.
bool returnMember(const QString &staging, const QString &member)
{
    QString why;
    const QString staged = staging + QLatin1Char('/') + member;
    const QString target = dataFolder() + QLatin1Char('/') + member;
    if (!present(staged) && present(target) && !move(target, staged, &why))
        return false;
    bool ok = true;
    for (const QString &file : filesOf(member)) {
        const QString kept = staging + QLatin1Char('/') + kReplaced + QLatin1Char('/') + file;
        if (present(kept) && !move(kept, dataFolder() + QLatin1Char('/') + file, &why))
            ok = false;
    }
    return ok;
}

// The hidden names a backup writes its archive under before it is complete:
// ours (.<archive>.XXXXXX) and libzip's beside it (.<archive>.XXXXXX.XXXXXX).
// An archive's name ends with a date text and ".bak".
bool isPartialArchiveName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..*\\d{4}年\\d{1,2}月\\d{1,2}日\\.bak\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));
    return pattern.match(name).hasMatch();
}

// The hidden name a journal is written under before it is complete and
// renamed into place (.<journal>.XXXXXX beside it): a restore ended between
// the two leaves it. No journal is ever read from it.
bool isPartialJournalName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.\\.restore-[A-Za-z0-9]+\\.journal\\.[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

// Takes up one staging folder, as the header describes.
LeftoverReport takeUpStagingFolder(const QString &staging)
{
    LeftoverReport report;
    QByteArray direction;
    QStringList members;
    if (!readJournal(staging, &direction, &members)) {
        // Nothing was replaced. A folder that still held staged files was
        // left by a restore ended before its swap began; an empty one by the
        // removal of a refused restore's folder.
        const bool heldFiles = !QDir(staging).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QDir(staging).removeRecursively();
        QFile::remove(staging + kJournalSuffix);
        if (heldFiles)
            report.message = QStringLiteral("上次恢复备份时程序中断了,当时还没有替换任何数据库:"
                                            "数据库保持恢复前的样子,恢复留下的临时文件已经删除.");
        return report;
    }
    const QString names = members.join(QStringLiteral("、"));
    const QString finished = QStringLiteral("上次恢复备份时程序在替换数据库的中途中断了.现在已把这次恢复做完:"
                                            "%1已全部换成备份文件中的数据库.")
                                 .arg(names);
    const QString returned = QStringLiteral("上次恢复备份失败后,程序在换回原来的数据库时中断了."
                                            "现在已把原来的数据库全部换回:%1保持恢复前的样子.")
                                 .arg(names);
    const bool forward = direction == kForward || direction == kPlaced;
    if (direction == kPlaced || direction == kReturned || !QFileInfo(staging).isDir()) {
        // The set went its way whole; its folder was being removed.
        removeStagingFolder(staging);
        report.message = forward ? finished : returned;
        return report;
    }
    QString why;
    if (direction == kForward && placeStagedSet(staging, members, &why)) {
        closeStagedSet(staging, members, true);
        report.message = finished;
        return report;
    }
    if (returnReplacedSet(staging, members)) {
        closeStagedSet(staging, members, false);
        report.message = forward
            ? QStringLiteral("上次恢复备份时程序在替换数据库的中途中断了,而现在无法完成这次恢复(%1).\n"
                             "已把原来的数据库全部换回:%2保持恢复前的样子.")
                  .arg(why, names)
            : returned;
        return report;
    }
    report.whole = false;
    report.message = QStringLiteral("上次恢复备份时程序中断了,而现在无法把数据文件夹整理成完整的一套数据库.\n"
                                    "备份中的数据库和被替换的数据库在文件夹\"%1\"中,请系统管理员处理后再启动程序."
                                    "本次运行将取消.")
                         .arg(native(staging));
    return report;
}

} // namespace

BackupWorkLock::BackupWorkLock()
{
    m_fd = ::open(QFile::encodeName(dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        // Without a data folder there is nothing to guard; the work fails
        // on its own.
        m_held = true;
        return;
    }
    // A file system without locks lets the work go on as it would without
    // this lock.
    m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

BackupWorkLock::~BackupWorkLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void restoreStepDone()
{
    ++stepCount;
    if (stepHook())
        stepHook()(stepCount);
}

void setRestoreStepHookForTesting(std::function<void(int step)> hook)
{
    stepCount = 0;
    stepHook() = std::move(hook);
}

bool beginPlacingSet(const QString &staging, const QStringList &members, QString *why)
{
    // The folder for the replaced files first: once the journal is written,
    // the swap has begun.
    return makeReplacedFolder(staging, why) && writeJournal(staging, kForward, members, why);
}

bool placeStagedSet(const QString &staging, const QStringList &members, QString *why, int failAtMember)
{
    if (!makeReplacedFolder(staging, why))
        return false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (!placeMember(staging, members.at(i), why, i + 1 == failAtMember))
            return false;
    }
    return true;
}

bool returnReplacedSet(const QString &staging, const QStringList &members)
{
    QString why;
    if (!writeJournal(staging, kBack, members, &why))
        return false;
    bool ok = true;
    for (const QString &member : members)
        ok = returnMember(staging, member) && ok;
    return ok;
}

void closeStagedSet(const QString &staging, const QStringList &members, bool placed)
{
    QString why;
    if (writeJournal(staging, placed ? kPlaced : kReturned, members, &why))
        removeStagingFolder(staging);
}

void removeStagingFolder(const QString &staging)
{
    QDir folder(staging);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
        restoreStepDone();
    }
    if (folder.rmdir(staging))
        restoreStepDone();
    if (QFile::remove(staging + kJournalSuffix))
        restoreStepDone();
}

QString archiveFolderOf(const QString &backupFolderText)
{
    // The archive's name follows the text directly: a text without a final
    // separator names the folder's parent.
    return QFileInfo(backupFolderText + QStringLiteral("x")).absolutePath();
}

void removePartialArchives(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isPartialArchiveName(name))
            QFile::remove(dir.filePath(name));
    }
}

LeftoverReport FinishInterruptedBackupWork()
{
    const BackupWorkLock lock;
    if (!lock.isHeld())
        return {};   // another copy backs up or restores right now
    return takeUpLeftovers();
}

LeftoverReport takeUpLeftovers()
{
    LeftoverReport report;
    QStringList messages;
    const QDir data(dataFolder());
    QStringList stagingFolders =
        data.entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // A journal whose folder is gone: the removal stopped at its last step.
    for (const QString &name : data.entryList({QStringLiteral(".restore-*") + kJournalSuffix},
                                              QDir::Files | QDir::Hidden)) {
        const QString folder = name.chopped(kJournalSuffix.size());
        if (!stagingFolders.contains(folder))
            stagingFolders << folder;
    }
    for (const QString &name : stagingFolders) {
        const LeftoverReport one = takeUpStagingFolder(data.filePath(name));
        if (!one.message.isEmpty())
            messages << one.message;
        report.whole = report.whole && one.whole;
    }
    report.message = messages.join(QLatin1Char('\n'));
    for (const QString &name : data.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isPartialJournalName(name))
            QFile::remove(data.filePath(name));
    }

    QDir(backupWorkingFolder()).removeRecursively();
    const QString programIni = platform::programPath(QStringLiteral("program.ini"));
    QStringList folders = {archiveFolderOf(defaultBackupFolder())};
    for (const QString &text :
         {platform::readIni(programIni, QStringLiteral("数据库备份路径"), QStringLiteral("路径")),
          platform::readIni(backupIniPath(), QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"))}) {
        if (!text.isEmpty() && QDir::isAbsolutePath(text) && !folders.contains(archiveFolderOf(text)))
            folders << archiveFolderOf(text);
    }
    for (const QString &folder : folders)
        removePartialArchives(folder);
    return report;
}

} // namespace appshell
