#include "appshell/instanceguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace appshell {

namespace {

// The executable's file name of a process from /proc/<pid>/exe; when that
// link cannot be read (a process of another user), the short name the
// kernel keeps in /proc/<pid>/comm.
QString processName(const QString &pidDir)
{
    QString target = QFile::symLinkTarget(pidDir + QStringLiteral("/exe"));
    if (!target.isEmpty()) {
        // A replaced or removed executable keeps its old name with a mark.
        const QString deleted = QStringLiteral(" (deleted)");
        if (target.endsWith(deleted))
            target.chop(deleted.size());
        return QFileInfo(target).fileName();
    }
    QFile comm(pidDir + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(comm.readAll()).trimmed();
}

} // namespace

QStringList InstanceGuard::runningProcessNames()
{
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString name = processName(proc.filePath(entry));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString InstanceGuard::ownProcessName()
{
    return processName(QStringLiteral("/proc/self"));
}

int InstanceGuard::countProcessesNamed(const QString &name)
{
    int count = 0;
    const QStringList names = runningProcessNames();
    for (const QString &n : names) {
        if (n == name)
            ++count;
    }
    return count;
}

bool InstanceGuard::check() const
{
    return countProcessesNamed(ownProcessName()) > 1;
}

} // namespace appshell
