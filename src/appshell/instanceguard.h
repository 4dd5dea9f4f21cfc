#pragma once
// Refuses a second running copy of the program: counts the running
// processes whose file name equals the program's own, byte for byte.
#include <QString>
#include <QStringList>

namespace appshell {

class InstanceGuard {
public:
    InstanceGuard() = default;
    InstanceGuard(const InstanceGuard &) = default;
    InstanceGuard &operator=(const InstanceGuard &) = default;
    ~InstanceGuard() = default;

    // Runs before an instance is freed; nothing to release.
    void beforeFree() {}

    // True when more than one running process has the program's file name.
    bool check() const;

    // The file name (without folder) of the executable of every running
    // process that can be read, one entry per process. A process that has
    // exited (a zombie) or no longer has its executable is left out.
    static QStringList runningProcessNames();
    // The file name of this process's executable.
    static QString ownProcessName();
    // Number of processes whose file name equals name exactly.
    static int countProcessesNamed(const QString &name);
};

} // namespace appshell
