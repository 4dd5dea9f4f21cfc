/*
 * Mounts a tmpfs of the requested size over a QTemporaryDir and records whether that worked, so a
 * test can skip when it did not. The destructor unmounts it. fill() writes zero blocks until a
 * write comes up short. TemporaryFolderSwitch points TMPDIR at another folder for as long as it
 * lives, then restores or removes it.
 */
#include "tinydisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace testsupport {

TinyDisk::TinyDisk(qint64 bytes)
{
    // Without a temporary folder there is nothing to mount on, so m_mounted stays false.
    if (!m_dir.isValid())
        return;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_dir.path()});
    // Counts as mounted only if mount finished within 10 s, did not crash and exited with 0.
    // Otherwise the folder stays a plain directory.
    m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

TinyDisk::~TinyDisk()
{
    // The body runs before m_dir's destructor, so the tmpfs is detached before QTemporaryDir
    // removes the folder.
    if (!m_mounted)
        return;
    QProcess umount;
    umount.start(QStringLiteral("umount"), {m_dir.path()});
    if (!umount.waitForFinished(10000) || umount.exitCode() != 0) {
        // Something still holds a file of it open: detach it now, it goes
        // when that file is closed.
        QProcess lazy;
        lazy.start(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
        lazy.waitForFinished(10000);
    }
}

bool TinyDisk::fill() const
{
    QFile filler(QDir(path()).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, '\0');
    // Unbuffered, so each 4096-byte block goes to the file system at once, and the first short
    // write ends the loop.
    while (filler.write(block) == block.size()) {
    }
    return true;
}

TemporaryFolderSwitch::TemporaryFolderSwitch(const QString &folder)
    : m_previous(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(folder));
}

TemporaryFolderSwitch::~TemporaryFolderSwitch()
{
    if (m_wasSet)
        qputenv("TMPDIR", m_previous);
    else
        qunsetenv("TMPDIR");
}

} // namespace testsupport
