/*
 * Resolves the folder all program files are found under: a folder set by setProgramFolder, else
 * the executable's folder. Trailing slashes are removed, and programPath and dataPath append to
 * that folder.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSlash(QString path)
{
    path = QDir::cleanPath(path);
    // The size check keeps the root "/" whole.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The executable's folder; before a QCoreApplication exists it is read from
// the process's own link.
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Linux link to the running executable; when it cannot be read, the current folder stands in.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}

} // namespace

QString programFolder()
{
    const QString &set = folderOverride();
    if (!set.isEmpty())
        return set;
    return withoutTrailingSlash(executableFolder());
}

void setProgramFolder(const QString &folder)
{
    // An empty folder clears the override; a relative one is made absolute against the current
    // folder when it is set.
    folderOverride() = folder.isEmpty() ? QString() : withoutTrailingSlash(QDir(folder).absolutePath());
}

QString programPath(const QString &relative)
{
    QString rel = relative;
    // Leading slashes are dropped, so "/data/system.mdb" becomes F + "/data/system.mdb", not a
    // doubled slash; an empty result gives F itself.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (rel.isEmpty())
        return programFolder();
    return programFolder() + QLatin1Char('/') + rel;
}

QString dataPath(const QString &fileName)
{
    return programFolder() + QStringLiteral("/data/") + fileName;
}

} // namespace platform
