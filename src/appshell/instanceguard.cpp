#include "appshell/instanceguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <unistd.h>

namespace appshell {

namespace {

// True when the process has ended but is still listed: a zombie waiting
// for its parent, or a process on its way out ("Z", "X" in its stat line).
bool hasExited(const QString &pidDir)
{
    QFile stat(pidDir + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return true;   // gone while the list was read
    const QByteArray line = stat.readAll();
    // The state follows the command name, which is in brackets and may
    // itself hold brackets.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state == 'Z' || state == 'X' || state == 'x';
}

// The executable's file name of a running process from /proc/<pid>/exe.
// When that link cannot be read because the process belongs to another
// user, the short name the kernel keeps in /proc/<pid>/comm; when it cannot
// be read because the process no longer has an executable (it is exiting),
// an empty text: it is not counted.
QString processName(const QString &pidDir)
{
    const QByteArray link = QFile::encodeName(pidDir + QStringLiteral("/exe"));
    QByteArray buffer(4096, '\0');
    const ssize_t length = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (length > 0) {
        QString target = QFile::decodeName(buffer.left(length));
        // A replaced or removed executable keeps its old name with a mark.
        const QString deleted = QStringLiteral(" (deleted)");
        if (target.endsWith(deleted))
            target.chop(deleted.size());
        return QFileInfo(target).fileName();
    }
    if (errno != EACCES && errno != EPERM)
        return QString();
    QFile comm(pidDir + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(comm.readAll()).trimmed();
}

// Visits every listed process, in no order: its folder under /proc and the
// file name of its executable (see processName). The folder is read
// straight, without sorting or asking each entry what it is, so that the
// start of the program does not wait on the process list.
template<typename Visit>
void forEachProcess(Visit visit)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent *entry = ::readdir(proc)) {
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        const char *c = entry->d_name;
        if (*c == '\0')
            continue;
        while (*c >= '0' && *c <= '9')
            ++c;
        if (*c != '\0')
            continue;   // not a process
        const QString pidDir = QStringLiteral("/proc/") + QString::fromLatin1(entry->d_name);
        visit(pidDir, processName(pidDir));
    }
    ::closedir(proc);
}

} // namespace

QStringList InstanceGuard::runningProcessNames()
{
    QStringList names;
    forEachProcess([&](const QString &pidDir, const QString &name) {
        if (!name.isEmpty() && !hasExited(pidDir))
            names.append(name);
    });
    return names;
}

QString InstanceGuard::ownProcessName()
{
    return processName(QStringLiteral("/proc/self"));
}

int InstanceGuard::countProcessesNamed(const QString &name)
{
    // Only a process of that name is asked whether it has exited.
    int count = 0;
    forEachProcess([&](const QString &pidDir, const QString &processName) {
        if (processName == name && !hasExited(pidDir))
            ++count;
    });
    return count;
}

bool InstanceGuard::check() const
{
    return countProcessesNamed(ownProcessName()) > 1;
}

} // namespace appshell
