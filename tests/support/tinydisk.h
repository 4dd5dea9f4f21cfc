#pragma once
// A small disk of its own for a test: a tmpfs of the given size mounted on a
// temporary folder (the tests run as root), unmounted at the end. A test
// fills it to show what a full disk does. isMounted() is false where no
// file system can be mounted; such a test then says so and skips.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TinyDisk {
public:
    explicit TinyDisk(qint64 bytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Writes a file of zeros until the disk is full (a write fails).
    bool fill() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Points the system's temporary folder (TMPDIR) elsewhere while it lives.
class TemporaryFolderSwitch {
public:
    explicit TemporaryFolderSwitch(const QString &folder);
    ~TemporaryFolderSwitch();

private:
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace testsupport
