/*
 * Backs up the chosen database files of data/ by copying them into the working folder and
 * compressing that folder into one dated archive, then records the backup in dbbak.ini; restores
 * by extracting the recorded archive into data/. The path helpers supply the folder and file names
 * that both operations share. BackupDatabases empties the working folder before it starts, and
 * again on every way out once the folder exists, so an archive holds only the files of its own
 * run. RestoreDatabases reads only the keys that a successful backup writes.
 */
#include "appshell/backup.h"

#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace appshell {

namespace {

const QString kSection = QStringLiteral("数据库备份");

void removeWorkingFolder()
{
    QDir folder(backupWorkingFolder());
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace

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
    // The name depends on the day alone, so two backups made on the same day into the same folder
    // text name the same archive path.
    return platform::dateToText(date) + QStringLiteral(".bak");
}

int BackupDatabases(const QStringList &fileNames, const QString &backupFolderText)
{
    const QString badArguments = QStringLiteral("数据库备份失败!原因是参数错误,\n请检查备份路径输入框中的路径是\n"
                                                "否真实有效,后然再次备份!");

    // A working folder left over from an interrupted backup would slip its
    // files into this archive: start from an empty one.
    removeWorkingFolder();
    const QString work = backupWorkingFolder();
    // mkpath also succeeds when the folder already exists; a failure here returns 0 before
    // anything is copied or recorded.
    if (!QDir().mkpath(work)) {
        platform::showMessage(QStringLiteral("数据库备份失败!") + QStringLiteral("无法建立工作目录 ") + work);
        return 0;
    }

    for (const QString &file : fileNames) {
        const QString from = platform::dataPath(file);
        const QString to = work + QLatin1Char('/') + file;
        // QFile::copy does not overwrite an existing file, so a name listed twice in fileNames
        // fails on its second copy and ends the backup.
        if (!QFile::copy(from, to)) {
            // An archive without one of the chosen files would pass for a
            // complete backup; refuse it instead.
            removeWorkingFolder();
            platform::showMessage(QStringLiteral("数据库备份失败!") + file);
            return 0;
        }
    }

    // The archive path is the folder text directly followed by the name; a
    // text that is no absolute path cannot name a place for it.
    if (backupFolderText.isEmpty() || !QDir::isAbsolutePath(backupFolderText)) {
        platform::showMessage(badArguments);
        removeWorkingFolder();
        return -1;
    }
    // Any folder other than the default one is created with its parents first; the default folder
    // is expected to exist already.
    if (backupFolderText != defaultBackupFolder())
        QDir().mkpath(backupFolderText);

    const QString archiveName = backupArchiveName(platform::today());
    // For example, the text "/home/u/bak/" gives "/home/u/bak/<date>.bak", while "/home/u/bak"
    // gives a file named "bak<date>.bak" in /home/u.
    const QString archivePath = backupFolderText + archiveName;
    QString error;
    const int result = platform::compressFolder(work, archivePath, &error);
    if (result == 1) {
        platform::showMessage(QStringLiteral("数据库已成功备份到") + backupFolderText);
        removeWorkingFolder();
        // dbbak.ini is written only after a successful compression, so a failed backup leaves the
        // record of the previous one for RestoreDatabases.
        const QString ini = backupIniPath();
        platform::writeIni(ini, kSection, QStringLiteral("默认备份路径"), defaultBackupFolder());
        platform::writeIni(ini, kSection, QStringLiteral("实际备份路径"), backupFolderText);
        platform::writeIni(ini, kSection, QStringLiteral("备份文件名"), archiveName);
        // Only the time of day is stored; the restore shows it as the last backup time.
        platform::writeIni(ini, kSection, QStringLiteral("备份时间"), platform::timeToText(platform::now().time()));
    } else if (result == 0) {
        platform::showMessage(QStringLiteral("数据库备份失败!") + error);
        removeWorkingFolder();
    } else {
        platform::showMessage(badArguments);
        removeWorkingFolder();
    }
    return result;
}

int RestoreDatabases()
{
    const QString ini = backupIniPath();
    const QString folder = platform::readIni(ini, kSection, QStringLiteral("实际备份路径"));
    const QString time = platform::readIni(ini, kSection, QStringLiteral("备份时间"));
    const QString name = platform::readIni(ini, kSection, QStringLiteral("备份文件名"));
    // All three keys are needed; the default backup path key is written but never read here.
    if (folder.isEmpty() || time.isEmpty() || name.isEmpty()) {
        platform::showMessage(QStringLiteral("你还没有进行过备份,或是手工删除了程序运行目录下的备份配置文件,\n"
                                             "恢复程序得不到足够的信息,操作将取消."));
        return 2;
    }

    const platform::Answer answer = platform::showMessage(
        QStringLiteral("上次备份时间为") + time + QStringLiteral("\n如果恢复备份,将改变当前的数据库信息.真的要进行吗?"),
        QStringLiteral("请确认是否要进行数据恢复"), platform::Buttons::YesNo, platform::Icon::Warning);
    // Any answer other than Yes cancels the restore.
    if (answer != platform::Answer::Yes) {
        platform::showMessage(QStringLiteral("用户取消了当前的恢复操作!"));
        return 2;
    }

    QString error;
    // The path is rebuilt the same way the backup built it, folder text directly followed by the
    // name.
    const int result = platform::extractArchive(folder + name, platform::programPath(QStringLiteral("data")), &error);
    if (result == 1)
        platform::showMessage(QStringLiteral("备份已成功恢复!"));
    else if (result == 0)
        platform::showMessage(QStringLiteral("备份恢复失败!") + error);
    else
        platform::showMessage(QStringLiteral("备份在恢复时发生参数错误,请联系网管解决."));
    return result;
}

} // namespace appshell
