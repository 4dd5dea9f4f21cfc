#include "appshell/administration/backup.h"

#include "appshell/administration/restoreset.h"
#include "appshell/permissions.h"

#include "platform/convert.h"
#include "platform/databasefile.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/schematext.h"
#include "platform/workprogress.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace appshell {

namespace {

const QString kSection = QStringLiteral("数据库备份");

int failingRestoreMember = 0;
qint64 testFreeSpace = -1;

const QString kBackupCancelled = QStringLiteral("用户取消了当前的备份操作!");
const QString kRestoreCancelled = QStringLiteral("用户取消了当前的恢复操作!");
const QString kOtherWorkRunning = QStringLiteral("另一份程序正在备份或恢复数据库,请等它结束后再试.");

// The progress of a backup or a restore: one bar over the bytes of all its
// parts (copies, compression, extraction, checks), the window painted and
// the cancel button live also inside a long database copy or check.
class LongWork {
public:
    LongWork(const QString &label, qint64 totalBytes, QWidget *over)
        : m_progress(label, kUnits, over), m_total(qMax<qint64>(1, totalBytes))
    {
        platform::setDatabaseWorkPulse([this] { return m_progress.idle(); });
    }
    ~LongWork() { finish(); }

    // The report of the next part, which weighs bytes of the total: told
    // (done, total) of its own, false once cancelled.
    std::function<bool(qint64, qint64)> part(qint64 bytes)
    {
        const qint64 base = m_base;
        m_base += bytes;
        return [this, base, bytes](qint64 done, qint64 total) {
            const qint64 at = base + (total > 0 ? qint64(double(bytes) * double(done) / double(total)) : 0);
            return m_progress.step(int(qMin(m_total, at) * kUnits / m_total)) && m_progress.idle();
        };
    }
    bool cancelled() const { return m_progress.wasCancelled(); }
    // The work is over or past the point where it can stop: the dialog goes.
    void finish()
    {
        platform::setDatabaseWorkPulse({});
        m_progress.finish();
    }

private:
    static constexpr int kUnits = 1000;
    platform::WorkProgress m_progress;
    qint64 m_total;
    qint64 m_base = 0;
};

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Why an archive may not be unpacked into the data folder, from the sizes its
// directory declares, before anything is written: a member without a
// declared size, or members that need more space than the data folder's
// disk has free. Empty when it may. Each member is then unpacked no further
// than its declared size.
QString archiveSizeProblem(const QList<platform::ArchiveEntry> &entries, const QString &dataFolder)
{
    qint64 needed = 0;
    for (const platform::ArchiveEntry &entry : entries) {
        if (entry.size < 0)
            return QStringLiteral("备份文件中的\"%1\"没有记载大小,没有恢复任何文件.").arg(entry.name);
        needed += entry.size;
    }
    const qint64 free = testFreeSpace >= 0 ? testFreeSpace : QStorageInfo(dataFolder).bytesAvailable();
    if (free >= 0 && needed > free)
        return QStringLiteral("备份文件中的数据库解压后共有%1,而数据文件夹\"%2\"所在的磁盘只剩%3可用空间,"
                              "没有恢复任何文件.")
            .arg(megabytes(needed), QDir::toNativeSeparators(dataFolder), megabytes(free));
    return QString();
}

qint64 declaredBytes(const QList<platform::ArchiveEntry> &entries)
{
    qint64 total = 0;
    for (const platform::ArchiveEntry &entry : entries)
        total += qMax<qint64>(0, entry.size);
    return total;
}

// A restore that a kill ended while this copy of the program ran on is
// taken up before a backup or restore starts, and the user told; false when
// data/ is no whole set (nothing may be backed up or restored then).
bool takeUpInterruptedWork()
{
    const LeftoverReport leftovers = takeUpLeftovers();
    if (!leftovers.message.isEmpty())
        platform::showMessage(leftovers.message);
    return leftovers.whole;
}

void removeWorkingFolder()
{
    QDir folder(backupWorkingFolder());
    if (folder.exists())
        folder.removeRecursively();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The SQL text of a schema object in one form: comments dropped, runs of
// blanks made one blank, no blank next to a bracket or comma, and words
// outside quotes in lower case. Quoted names and texts stay as they are.
bool isSqlPunctuation(QChar c)
{
    return c == u'(' || c == u')' || c == u',' || c == u';';
}

bool needsBlank(const QString &out, bool blank, QChar next)
{
    return blank && !out.isEmpty() && !isSqlPunctuation(out.back()) && !isSqlPunctuation(next);
}

QString normalizedSql(const QString &sql)
{
    QString out;
    bool blank = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            if (needsBlank(out, blank, c))
                out += u' ';
            blank = false;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end;
            blank = true;
            continue;
        }
        if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 1;
            blank = true;
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (needsBlank(out, blank, c))
            out += u' ';
        blank = false;
        out += c.toLower();
    }
    while (out.endsWith(u';'))
        out.chop(1);
    return out;
}

// Why a database's schema is not the program's schema for that file: empty
// when it holds exactly the tables, indexes and triggers the program makes,
// with the same definitions, and nothing else (no other trigger, no view).
// A restored file may not bring in anything that runs on its own or changes
// what a write does.
QString schemaDifference(const QString &path, const QString &fileName)
{
    QList<platform::SchemaObject> found, expected;
    QString why;
    if (!platform::readSchemaObjects(path, &found, &why))
        return QStringLiteral("不是完好的数据库(%1)").arg(why);
    if (!platform::schemaTextObjects(platform::schemaSql(fileName), &expected, &why))
        return QStringLiteral("无法与本系统的数据表比较(%1)").arg(why);
    // Statistics kept by SQLite itself are no part of a schema.
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const platform::SchemaObject &o) {
                                   return o.type == QLatin1String("table")
                                       && (o.name.startsWith(QLatin1String("sqlite_stat"))
                                           || o.name == QLatin1String("sqlite_sequence"));
                               }),
                found.end());
    auto kindText = [](const QString &type) {
        if (type == QLatin1String("table"))
            return QStringLiteral("数据表");
        if (type == QLatin1String("index"))
            return QStringLiteral("索引");
        if (type == QLatin1String("trigger"))
            return QStringLiteral("触发器");
        if (type == QLatin1String("view"))
            return QStringLiteral("视图");
        return type;
    };
    auto findIn = [](const QList<platform::SchemaObject> &objects, const platform::SchemaObject &object) {
        return std::find_if(objects.cbegin(), objects.cend(), [&](const platform::SchemaObject &o) {
            return o.type == object.type && o.name.compare(object.name, Qt::CaseInsensitive) == 0;
        });
    };
    auto differs = [&](const platform::SchemaObject &own, const platform::SchemaObject &object) {
        return own.table.compare(object.table, Qt::CaseInsensitive) != 0
            || normalizedSql(own.sql) != normalizedSql(object.sql);
    };
    // Triggers and views first, as they are what would act on the data: only
    // the program's own, as the program makes them.
    for (const platform::SchemaObject &object : found) {
        if (object.type == QLatin1String("table") || object.type == QLatin1String("index"))
            continue;
        const auto own = findIn(expected, object);
        if (own == expected.cend())
            return QStringLiteral("含有本系统没有的%1\"%2\"").arg(kindText(object.type), object.name);
        if (differs(*own, object))
            return QStringLiteral("中%1\"%2\"的定义与本系统的不符").arg(kindText(object.type), object.name);
    }
    for (const QString &type : {QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("trigger"),
                                QStringLiteral("view")}) {
        for (const platform::SchemaObject &object : expected) {
            if (object.type == type && findIn(found, object) == found.cend())
                return QStringLiteral("缺少%1\"%2\"").arg(kindText(type), object.name);
        }
        for (const platform::SchemaObject &object : found) {
            if (object.type != type)
                continue;
            const auto own = findIn(expected, object);
            if (own == expected.cend())
                return QStringLiteral("含有本系统没有的%1\"%2\"").arg(kindText(type), object.name);
            if (differs(*own, object))
                return QStringLiteral("中%1\"%2\"的定义与本系统的不符").arg(kindText(type), object.name);
        }
    }
    return QString();
}

// Why a staged system.mdb may not replace the file in use: empty when at
// least one administrator can log in with it, so that the restored program
// can still be administered.
QString administratorProblem(const QString &path)
{
    QList<QStringList> rows;
    QString why;
    // The same rule as the login's: an account name the login can find
    // (text) and a hash it checks within its bounds.
    if (!platform::readTextRows(path, QStringLiteral("select 级别, typeof(登陆帐号) = 'text', 密码 from 操作员"),
                                &rows, &why))
        return QStringLiteral("不是完好的数据库(%1)").arg(why);
    for (const QStringList &row : rows) {
        if (isLoginableAdministrator(row.at(0), row.at(1) == QLatin1String("1"), row.at(2)))
            return QString();
    }
    return QStringLiteral("中没有可以登陆的管理员帐号,恢复后将无人能管理本系统");
}

// Why a staged database may not replace the file of its name: empty when it
// is a whole database with exactly the program's schema for that file and,
// for system.mdb, an administrator who can log in.
QString databaseProblem(const QString &path, const QString &fileName)
{
    QString why;
    if (!platform::checkDatabaseIntegrity(path, &why))
        return QStringLiteral("不是完好的数据库(%1)").arg(why);
    why = schemaDifference(path, fileName);
    if (why.isEmpty() && fileName == QLatin1String("system.mdb"))
        why = administratorProblem(path);
    return why;
}

} // namespace

void failRestoreAtMemberForTesting(int member)
{
    failingRestoreMember = member;
}

void setDataDiskFreeSpaceForTesting(qint64 bytes)
{
    testFreeSpace = bytes;
}

QStringList backupDatabaseFiles()
{
    return {QStringLiteral("system.mdb"), QStringLiteral("main.mdb"), QStringLiteral("ywzhxx.mdb"),
            QStringLiteral("ddxx.mdb"),   QStringLiteral("rzhq.mdb"), QStringLiteral("sc.mdb"),
            QStringLiteral("jlxx.mdb")};
}

QString defaultBackupFolder()
{
    return platform::programFolder() + QStringLiteral("/dbbak/");
}

QString backupWorkingFolder()
{
    return platform::programPath(QStringLiteral("dbbak_temp"));
}

QString backupIniPath()
{
    return platform::programPath(QStringLiteral("dbbak.ini"));
}

QString backupArchiveName(const QDate &date)
{
    return platform::dateToText(date) + QStringLiteral(".bak");
}

int BackupDatabases(const QStringList &fileNames, const QString &backupFolderText, QWidget *over)
{
    const QString badArguments = QStringLiteral("数据库备份失败!原因是参数错误,\n请检查备份路径输入框中的路径是\n"
                                                "否真实有效,后然再次备份!");
    // An archive without a database would replace a good one with nothing.
    if (fileNames.isEmpty()) {
        platform::showMessage(QStringLiteral("请至少选择一个需要备份的数据库!"));
        return 2;
    }
    // The archive path is the folder text directly followed by the name; a
    // text that is no absolute path cannot name a place for it.
    if (backupFolderText.isEmpty() || !QDir::isAbsolutePath(backupFolderText)) {
        platform::showMessage(badArguments);
        return -1;
    }
    // The record of the backup must fit dbbak.ini whole, or the archive
    // could never be found again: refused before anything is written.
    for (const auto &[what, text] : {std::pair{QStringLiteral("备份路径"), backupFolderText},
                                     std::pair{QStringLiteral("程序文件夹"), defaultBackupFolder()}}) {
        const QString refusal = platform::iniTextRefusal(text, backupIniPath());
        if (!refusal.isEmpty()) {
            platform::showMessage(QStringLiteral("数据库备份失败!%1%2,没有进行备份.").arg(what, refusal));
            return 0;
        }
    }
    // One backup or restore at a time, whichever copy of the program runs it.
    const BackupWorkLock lock;
    if (!lock.isHeld()) {
        platform::showMessage(QStringLiteral("数据库备份失败!") + kOtherWorkRunning);
        return 0;
    }
    if (!takeUpInterruptedWork())
        return 0;
    const QString archiveName = backupArchiveName(platform::today());
    const QString archivePath = backupFolderText + archiveName;

    // A backup of the same day that holds a database this one leaves out is
    // replaced only when the user says so.
    if (QFileInfo(archivePath).isFile()) {
        const QStringList held = platform::archiveEntries(archivePath);
        // Named in the order of the page's boxes.
        QStringList leftOut;
        for (const QString &file : backupDatabaseFiles() + held) {
            if (held.contains(file) && !fileNames.contains(file) && !leftOut.contains(file))
                leftOut << file;
        }
        if (!leftOut.isEmpty()) {
            const platform::Answer answer = platform::showMessage(
                QStringLiteral("备份文件%1中有%2个数据库,本次备份%3个,不含其中的%4.\n要用本次备份替换它吗?")
                    .arg(native(archivePath))
                    .arg(held.size())
                    .arg(fileNames.size())
                    .arg(leftOut.join(QStringLiteral("、"))),
                QStringLiteral("请确认是否替换备份文件"), platform::Buttons::YesNo, platform::Icon::Warning);
            if (answer != platform::Answer::Yes) {
                platform::showMessage(QStringLiteral("用户取消了当前的备份操作!"));
                return 2;
            }
        }
    }

    // A working folder left over from an interrupted backup would slip its
    // files into this archive: start from an empty one. Partial archives of
    // interrupted backups in this backup's folder go too.
    removeWorkingFolder();
    removePartialArchives(archiveFolderOf(backupFolderText));
    const QString work = backupWorkingFolder();
    if (!QDir().mkpath(work)) {
        platform::showMessage(QStringLiteral("数据库备份失败!") + QStringLiteral("无法建立工作目录 ") + work);
        return 0;
    }

    // Each database is copied by SQLite itself, so a crash journal or a
    // writer at work never puts a damaged file into the archive; every copy
    // has passed the integrity check.
    qint64 bytes = 0;
    for (const QString &file : fileNames)
        bytes += QFileInfo(platform::dataPath(file)).size();
    LongWork progress(QStringLiteral("正在备份数据库..."), 2 * bytes, over);
    for (const QString &file : fileNames) {
        QString why;
        if (!platform::copyDatabase(platform::dataPath(file), work + QLatin1Char('/') + file, &why,
                                    progress.part(QFileInfo(platform::dataPath(file)).size()))) {
            // An archive without one of the chosen files would pass for a
            // complete backup; refuse it instead.
            removeWorkingFolder();
            progress.finish();
            platform::showMessage(progress.cancelled() ? kBackupCancelled
                                                       : QStringLiteral("数据库备份失败!") + file + QStringLiteral(": ") + why);
            return progress.cancelled() ? 2 : 0;
        }
    }

    if (backupFolderText != defaultBackupFolder())
        QDir().mkpath(backupFolderText);

    QString error;
    const int result = platform::compressFolder(work, archivePath, &error, progress.part(bytes));
    progress.finish();
    if (progress.cancelled()) {
        // The compression stopped before its archive replaced anything.
        removeWorkingFolder();
        platform::showMessage(kBackupCancelled);
        return 2;
    }
    if (result == 1) {
        removeWorkingFolder();
        // The backup is recorded before it is reported, so that a program
        // ended while the message is shown can still restore it. The four
        // keys go in one write: the record is the new one or still the old
        // one, never a mix of both.
        const QString ini = backupIniPath();
        QString why;
        const bool recorded = platform::writeIni(
            ini,
            {{kSection, QStringLiteral("默认备份路径"), defaultBackupFolder()},
             {kSection, QStringLiteral("实际备份路径"), backupFolderText},
             {kSection, QStringLiteral("备份文件名"), archiveName},
             {kSection, QStringLiteral("备份时间"), platform::timeToText(platform::now().time())}},
            &why);
        platform::showMessage(QStringLiteral("数据库已成功备份到") + backupFolderText);
        if (!recorded)
            platform::showMessage(QStringLiteral("备份记录无法写入") + native(ini) + QStringLiteral(":") + why
                                  + QStringLiteral(",恢复时将找不到这次备份."));
    } else if (result == 0) {
        platform::showMessage(QStringLiteral("数据库备份失败!") + error);
        removeWorkingFolder();
    } else {
        platform::showMessage(badArguments);
        removeWorkingFolder();
    }
    return result;
}

int RestoreDatabases(QWidget *over)
{
    const QString ini = backupIniPath();
    const QString folder = platform::readIni(ini, kSection, QStringLiteral("实际备份路径"));
    const QString time = platform::readIni(ini, kSection, QStringLiteral("备份时间"));
    const QString name = platform::readIni(ini, kSection, QStringLiteral("备份文件名"));
    if (folder.isEmpty() || time.isEmpty() || name.isEmpty()) {
        platform::showMessage(QStringLiteral("你还没有进行过备份,或是手工删除了程序运行目录下的备份配置文件,\n"
                                             "恢复程序得不到足够的信息,操作将取消."));
        return 2;
    }

    const platform::Answer answer = platform::showMessage(
        QStringLiteral("上次备份时间为") + time + QStringLiteral("\n如果恢复备份,将改变当前的数据库信息.真的要进行吗?"),
        QStringLiteral("请确认是否要进行数据恢复"), platform::Buttons::YesNo, platform::Icon::Warning);
    if (answer != platform::Answer::Yes) {
        platform::showMessage(QStringLiteral("用户取消了当前的恢复操作!"));
        return 2;
    }

    const QString failed = QStringLiteral("备份恢复失败!");
    const QString archive = folder + name;
    const QString dataFolder = platform::programPath(QStringLiteral("data"));
    if (archive.trimmed().isEmpty() || !QFileInfo(dataFolder).isDir()) {
        platform::showMessage(QStringLiteral("备份在恢复时发生参数错误,请联系网管解决."));
        return -1;
    }
    if (!QFileInfo::exists(archive)) {
        platform::showMessage(failed + QStringLiteral("备份文件\"%1\"不存在").arg(native(archive)));
        return 0;
    }

    // 1. Every entry must be one of the databases, named once, a plain file.
    QList<platform::ArchiveEntry> entries;
    QString error;
    if (!platform::listArchive(archive, &entries, &error)) {
        platform::showMessage(failed + error);
        return 0;
    }
    const QStringList known = backupDatabaseFiles();
    QStringList members;
    for (const platform::ArchiveEntry &entry : entries) {
        QString why;
        if (entry.isLink)
            why = QStringLiteral("是一个链接");
        else if (entry.isFolder || !known.contains(entry.name))
            why = QStringLiteral("不是本系统的数据库文件");
        else if (members.contains(entry.name))
            why = QStringLiteral("在备份文件中出现了两次");
        if (!why.isEmpty()) {
            platform::showMessage(failed + QStringLiteral("备份文件中的\"%1\"%2,没有恢复任何文件.").arg(entry.name, why));
            return 0;
        }
        members << entry.name;
    }
    if (members.isEmpty()) {
        platform::showMessage(QStringLiteral("备份文件\"%1\"中没有数据库,没有恢复任何文件.").arg(native(archive)));
        return 0;
    }
    if (const QString why = archiveSizeProblem(entries, dataFolder); !why.isEmpty()) {
        platform::showMessage(failed + why);
        return 0;
    }
    // One backup or restore at a time, whichever copy of the program runs it.
    const BackupWorkLock lock;
    if (!lock.isHeld()) {
        platform::showMessage(failed + kOtherWorkRunning);
        return 0;
    }
    if (!takeUpInterruptedWork())
        return 0;
    LongWork progress(QStringLiteral("正在恢复数据库..."), 2 * declaredBytes(entries), over);

    // 2. All members are staged beside the data files and checked.
    QTemporaryDir staging(dataFolder + QStringLiteral("/.restore-XXXXXX"));
    if (!staging.isValid()) {
        platform::showMessage(failed + QStringLiteral("无法在\"%1\"中建立临时文件夹").arg(native(dataFolder)));
        return 0;
    }
    const int extracted = platform::extractArchive(archive, staging.path(), &error,
                                                   progress.part(declaredBytes(entries)));
    // The staging folder goes before a refusal is shown, so data/ holds
    // nothing of it while the message is open.
    auto refuse = [&](const QString &text) {
        staging.remove();
        progress.finish();
        platform::showMessage(progress.cancelled() ? kRestoreCancelled : text);
        return progress.cancelled() ? 2 : 0;
    };
    if (extracted != 1)
        return refuse(failed + error);
    restoreStepDone();
    for (const QString &member : members) {
        const QString staged = staging.path() + QLatin1Char('/') + member;
        const QFileInfo info(staged);
        QString why;
        if (!info.isFile() || info.isSymLink())
            why = QStringLiteral("不是一个普通文件");
        else
            why = databaseProblem(staged, member);
        if (!why.isEmpty())
            return refuse(failed + QStringLiteral("备份文件中的\"%1\"%2,没有恢复任何文件.").arg(member, why));
    }
    restoreStepDone();

    // 3. No connection may keep an old file open while it is replaced; from
    // here on the restore cannot be cancelled.
    progress.finish();
    if (progress.cancelled())
        return refuse(QString());
    platform::DbConnection::closeAll();

    // 4. The set is put in place. The journal written first tells a later
    // start how to make the set whole if the program ends during the swap;
    // the files the set replaces, with their stale journals, go aside and
    // come back if any step fails.
    QString why;
    if (!beginPlacingSet(staging.path(), members, &why))
        return refuse(failed + why);
    // From here on only the journal's way removes the staging folder.
    staging.setAutoRemove(false);
    if (!placeStagedSet(staging.path(), members, &why, failingRestoreMember)) {
        if (!returnReplacedSet(staging.path(), members)) {
            // The journal says "back": the next start finishes the return.
            platform::showMessage(failed + why
                                  + QStringLiteral(",而且无法把已替换的数据库全部换回.\n"
                                                   "请退出程序,下次启动时程序会把数据库换回恢复前的样子."));
            return 0;
        }
        closeStagedSet(staging.path(), members, false);
        platform::showMessage(failed + why + QStringLiteral(",数据库保持原样."));
        return 0;
    }
    closeStagedSet(staging.path(), members, true);
    platform::showMessage(QStringLiteral("备份已成功恢复!"));
    return 1;
}

} // namespace appshell
