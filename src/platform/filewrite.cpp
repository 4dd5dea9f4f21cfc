// Whole-or-nothing file writes through POSIX calls, so that every result is
// seen: write() may write less than asked, and a full disk may only show at
// fsync(); both count as failures.
#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The step that failWritesAtStepForTesting chose, and the errno it pretends. The setting is global
// and is not cleared when it fires, so every later write fails at that step until None is set
// again.
WriteStep failingStep = WriteStep::None;
int failingCode = EIO;

// Sets errno to the chosen code, so callers read errno just as they would after a real failed
// call.
bool injected(WriteStep step)
{
    if (failingStep != step)
        return false;
    errno = failingCode;
    return true;
}

// Always returns false, so callers can return its result directly. The message holds the native
// path and the reason for the code.
bool fail(QString *error, const QString &path, int code)
{
    if (error)
        *error = QStringLiteral("无法写入文件\"%1\":%2").arg(QDir::toNativeSeparators(path), writeFailureReason(code));
    return false;
}

// Errors opening or syncing the folder are ignored; the file itself is already written by then.
void syncFolder(const QString &folderPath)
{
    const QByteArray folder = QFile::encodeName(folderPath);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Syncs the folder that holds path, so that a rename in it is on the disk.
void syncFolderOf(const QString &path)
{
    syncFolder(QFileInfo(path).absolutePath());
}

// Syncs a closed file; errno set on failure.
bool syncFile(const QByteArray &name)
{
    // Reopens the file by name, read-only: fsync flushes the file, not the descriptor, so read
    // access is enough.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // errno is saved before close, which could overwrite it, so the caller sees the fsync error.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// The new file gets the old one's permissions, or those of a new file.
void givePermissions(int fd, const QString &target)
{
    struct stat old;
    // st_mode & 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file
    // type.
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is restored at once. mkstemp creates the
        // file as 0600; with umask 022 the new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
}

} // namespace

void failWritesAtStepForTesting(WriteStep step, int code)
{
    failingStep = step;
    failingCode = code;
}

QString writeFailureReason(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超出了磁盘或系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用");
    case EXDEV:
        return QStringLiteral("不能移到另一个磁盘上");
    default:
        // Codes not listed show their number together with the system's own text for them.
        return QStringLiteral("系统错误%1(%2)").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

// rename does not cross file systems; that case fails with EXDEV and is reported as such. On
// success, the destination folder is synced, and the source folder as well when it differs, so
// both directory changes reach the disk.
bool moveFile(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int code = errno;
        if (error)
            *error = QStringLiteral("无法把\"%1\"移到\"%2\":%3")
                         .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), writeFailureReason(code));
        return false;
    }
    const QString fromFolder = QFileInfo(from).absolutePath();
    const QString toFolder = QFileInfo(to).absolutePath();
    syncFolder(toFolder);
    if (fromFolder != toFolder)
        syncFolder(fromFolder);
    if (error)
        error->clear();
    return true;
}

// Writes to a hidden temporary file beside the target, then fsyncs it, closes it and renames it
// over the target. On any failure the temporary file is removed and the target is left untouched.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("没有给出要写入的文件");
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        if (error)
            *error = QStringLiteral("无法写入文件\"%1\":这是一个文件夹").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A link is written through: the file it names is replaced.
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);

    // Target "/d/a.xls" gives "/d/.a.xls.XXXXXX", and mkstemp replaces the Xs. Because the file is
    // in the same folder, the rename stays on one file system.
    QByteArray temp = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.")
                                        + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    int fd = injected(WriteStep::Open) ? -1 : ::mkstemp(temp.data());
    if (fd < 0)
        return fail(error, path, errno);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    // Closes fd only while it is still open (it is set to -1 after the close), removes the
    // temporary file and reports the code.
    auto abandon = [&](int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return fail(error, path, code);
    };

    givePermissions(fd, target);

    const char *data = bytes.constData();
    qint64 left = bytes.size();
    // A short write continues from where it stopped, EINTR retries, and a write of zero bytes
    // counts as a full disk.
    while (left > 0) {
        if (injected(WriteStep::Write))
            return abandon(errno);
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (n == 0)
            return abandon(ENOSPC);
        data += n;
        left -= n;
    }
    // The data is synced before the rename, so the target name never points at data that is not
    // yet on disk. close is checked as well, since it can report a delayed write error.
    if (injected(WriteStep::Flush) || ::fsync(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);

    // rename replaces the target in one step: a reader sees either the whole old file or the whole
    // new one.
    if (injected(WriteStep::Rename) || ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        return abandon(errno);
    syncFolderOf(target);
    if (error)
        error->clear();
    return true;
}

// The complete file, written elsewhere by the caller, is synced and renamed over the target. On
// failure the complete file is deleted and the target stays as it was.
bool replaceWithCompleteFile(const QString &completeFile, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(completeFile);
    if (injected(WriteStep::Flush) || !syncFile(from)) {
        const int code = errno;
        ::unlink(from.constData());
        return fail(error, target, code);
    }
    if (injected(WriteStep::Rename) || ::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
        const int code = errno;
        ::unlink(from.constData());
        return fail(error, target, code);
    }
    syncFolderOf(target);
    if (error)
        error->clear();
    return true;
}

// Failures are kept in m_failure and the device stays closed, so writes fail. Temporary naming and
// permissions follow writeWholeFile. Opening Unbuffered passes each write straight to writeData.
WholeFileWriter::WholeFileWriter(const QString &path)
    : m_path(path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty()) {
        m_failure = QStringLiteral("没有给出要写入的文件");
        return;
    }
    if (info.isDir()) {
        m_failure = QStringLiteral("无法写入文件\"%1\":这是一个文件夹").arg(QDir::toNativeSeparators(path));
        return;
    }
    m_target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(m_target);
    m_temp = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                               + QStringLiteral(".XXXXXX"));
    m_fd = injected(WriteStep::Open) ? -1 : ::mkstemp(m_temp.data());
    if (m_fd < 0) {
        fail(&m_failure, path, errno);
        return;
    }
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    givePermissions(m_fd, m_target);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// A writer that was neither committed nor already abandoned removes its temporary file here; code
// 0 leaves m_failure as it was.
WholeFileWriter::~WholeFileWriter()
{
    if (m_fd >= 0)
        abandon(0);
}

// Code 0 keeps an earlier message. The failure is copied to errorString for QIODevice callers, and
// the result is always false.
bool WholeFileWriter::abandon(int code)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.constData());
    QIODevice::close();
    if (code != 0)
        fail(&m_failure, m_path, code);
    setErrorString(m_failure);
    return false;
}

// After the first failure the temporary file is gone and m_fd is -1, so every later write returns
// -1. A successful write always reports the whole size.
qint64 WholeFileWriter::writeData(const char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    qint64 left = size;
    while (left > 0) {
        int code = 0;
        ssize_t n = 0;
        if (injected(WriteStep::Write)) {
            code = errno;
        } else {
            n = ::write(m_fd, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            code = n < 0 ? errno : n == 0 ? ENOSPC : 0;
        }
        if (code != 0) {
            abandon(code);
            return -1;
        }
        data += n;
        left -= n;
    }
    return size;
}

// Steps run in order: fsync, close, rename, then folder sync. failed calls abandon only for a new
// error code or a descriptor that is still open, and then copies the message.
bool WholeFileWriter::commit(QString *error)
{
    auto failed = [&](int code) {
        if (code != 0 || m_fd >= 0)
            abandon(code);
        if (error)
            *error = m_failure;
        return false;
    };
    if (m_fd < 0)
        return failed(0);
    if (injected(WriteStep::Flush) || ::fsync(m_fd) != 0)
        return failed(errno);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return failed(errno);
    // The descriptor is already closed, so the temporary file is removed and the message set here;
    // failed(0) then only copies the message.
    if (injected(WriteStep::Rename) || ::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int code = errno;
        ::unlink(m_temp.constData());
        fail(&m_failure, m_path, code);
        return failed(0);
    }
    QIODevice::close();
    syncFolderOf(m_target);
    if (error)
        error->clear();
    return true;
}

} // namespace platform

namespace platform {

// The scratch file is created beside besideFile and unlinked at once, so it has no name and its
// space is freed when the destructor closes the descriptor. Failures keep only the reason, without
// the path.
ScratchFile::ScratchFile(const QString &besideFile)
{
    if (besideFile.trimmed().isEmpty()) {
        m_failure = QStringLiteral("没有给出要写入的文件");
        return;
    }
    const QFileInfo info(besideFile);
    m_folder = info.absolutePath();
    QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    m_fd = injected(WriteStep::Open) ? -1 : ::mkstemp(name.data());
    if (m_fd < 0) {
        failed(errno);
        return;
    }
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
    ::unlink(name.constData());
}

ScratchFile::~ScratchFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ScratchFile::failed(int code)
{
    m_failure = writeFailureReason(code);
    return false;
}

// pwrite writes at the offset without moving a file position. m_size tracks the end of the
// furthest byte written: 10 bytes at offset 100 on a size of 50 gives 110.
bool ScratchFile::writeAt(qint64 offset, const char *data, qint64 size)
{
    if (m_fd < 0)
        return false;
    while (size > 0) {
        if (injected(WriteStep::Write))
            return failed(errno);
        const ssize_t n = ::pwrite(m_fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
        offset += n;
        m_size = std::max(m_size, offset);
    }
    return true;
}

bool ScratchFile::append(const char *data, qint64 size)
{
    return writeAt(m_size, data, size);
}

// Copies the first bytes bytes in 1 MiB chunks read with pread. Reaching the end of the file early
// counts as EIO. why is written without a null check, so callers pass one.
bool ScratchFile::copyTo(QIODevice &out, qint64 bytes, QString *why)
{
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    qint64 at = 0;
    while (at < bytes) {
        const ssize_t n = ::pread(m_fd, chunk.data(), size_t(std::min<qint64>(bytes - at, chunk.size())), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed(n < 0 ? errno : EIO);
            *why = m_failure;
            return false;
        }
        if (out.write(chunk.constData(), n) != n) {
            *why = out.errorString();
            return false;
        }
        at += n;
    }
    return true;
}

} // namespace platform
