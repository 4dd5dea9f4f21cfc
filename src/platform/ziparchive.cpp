// ZIP archives through libzip, loaded when first needed.
//
// Compressing: the regular files at the top level of a folder, each under its
// bare file name (UTF-8 names), into a new archive. The archive is built
// under a temporary name beside the target and renamed over it once libzip
// has written it completely, so a failed run never leaves a half archive in
// place of an older one.
//
// Extracting: every entry name is checked before anything is written; an
// absolute name, a ".." component or a name that would land outside the
// target folder refuses the whole archive. Then every file is read in full
// (libzip checks its CRC at the end of the data) into a temporary file in its
// destination folder; only when all of them are complete are they renamed
// over the old copies.
#include "platform/ziparchive.h"

#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace platform {

namespace {

#ifdef ZIP_LENGTH_TO_END
// WholeFile is the length passed to zip_source_file so that the whole file, from its start to its
// end, is read; where zip.h lacks the macro, 0 is passed, which zip_source_file also takes as the
// whole file.
constexpr zip_int64_t WholeFile = ZIP_LENGTH_TO_END;
#else
constexpr zip_int64_t WholeFile = 0;
#endif

// Returns 0, the result compressFolder and extractArchive give when the work itself fails;
// badArguments returns -1 for arguments that are wrong. The error text is set only when error is
// not null.
int fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return 0;
}

// libzip is loaded the first time an archive is made or read, not with the
// program: the start never touches an archive, and loading libzip with the
// libraries it stands on (a whole cryptography library among them) took a
// noticeable part of the time to the login window.
#define LO_LIBZIP_FUNCTIONS(X) \
    X(zip_close) X(zip_discard) X(zip_error_code_system) X(zip_error_code_zip) X(zip_error_fini) \
    X(zip_error_init) X(zip_error_init_with_code) X(zip_error_set) X(zip_error_system_type) \
    X(zip_error_to_data) X(zip_fclose) X(zip_file_add) X(zip_file_get_error) \
    X(zip_file_get_external_attributes) X(zip_fopen_index) X(zip_fread) X(zip_get_error) \
    X(zip_get_name) X(zip_get_num_entries) X(zip_open) X(zip_source_file) X(zip_source_free) \
    X(zip_source_function) X(zip_source_make_command_bitmap) X(zip_stat_index) X(zip_stat_init)

// One function pointer per name in LO_LIBZIP_FUNCTIONS, each typed by the declaration in zip.h.
// Calls through libzip() are therefore checked against the same argument types as direct calls,
// while zip.h supplies only types and constants and the program does not link against libzip.
struct LibZip {
    QString failure;   // why it could not be loaded; empty once loaded
#define LO_LIBZIP_POINTER(name) decltype(&::name) name = nullptr;
    LO_LIBZIP_FUNCTIONS(LO_LIBZIP_POINTER)
#undef LO_LIBZIP_POINTER
};

// RTLD_NOW resolves all of libzip's own symbols at load, so a broken installation fails here
// rather than in the middle of an archive. RTLD_LOCAL keeps libzip's symbols out of the global
// namespace. The handle is never closed, so the pointers stay valid for the whole run.
LibZip loadLibZip()
{
    LibZip lib;
    void *handle = ::dlopen(LOGISTICS_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        lib.failure = QStringLiteral("压缩程序库%1无法载入,请检查它是否已经安装")
                          .arg(QStringLiteral(LOGISTICS_LIBZIP_SONAME));
        return lib;
    }
// Every name is resolved even after one is missing, but only the first missing one is named in
// failure. Because failure is then not empty, haveLibZip refuses every use, so the partly filled
// pointers are never called.
#define LO_LIBZIP_RESOLVE(name) \
    lib.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
    if (!lib.name && lib.failure.isEmpty()) \
        lib.failure = QStringLiteral("压缩程序库%1缺少函数%2,它的版本与本程序不符") \
                          .arg(QStringLiteral(LOGISTICS_LIBZIP_SONAME), QStringLiteral(#name));
    LO_LIBZIP_FUNCTIONS(LO_LIBZIP_RESOLVE)
#undef LO_LIBZIP_RESOLVE
    return lib;
}

const LibZip &libzip()
{
    // A function-local static is initialised once, and thread-safely, on the first call. Its
    // outcome is kept for the rest of the run, including a failed load, which is not retried.
    static const LibZip lib = loadLibZip();
    return lib;
}

// Before an archive is touched: false (error set) when libzip is not there.
bool haveLibZip(QString *error)
{
    // Every public entry point calls this before any libzip() pointer is used. An empty failure
    // text is the only sign that all pointers are set.
    const QString &failure = libzip().failure;
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

// Returns -1, the result that marks arguments that are missing or that name the wrong kind of
// path, as opposed to 0 for a failed operation.
int badArguments(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return -1;
}

// What a libzip error code means, in the words the user reads.
QString zipErrorMeaning(int code)
{
    // Any code not listed, for example from a newer libzip, falls to the default: a general
    // message that carries the number.
    switch (code) {
    case ZIP_ER_OK: return QStringLiteral("没有错误");
    case ZIP_ER_MULTIDISK: return QStringLiteral("不支持分卷的压缩文件");
    case ZIP_ER_RENAME: return QStringLiteral("无法给临时文件改名");
    case ZIP_ER_CLOSE: return QStringLiteral("无法关闭压缩文件");
    case ZIP_ER_SEEK: return QStringLiteral("在文件中定位时出错");
    case ZIP_ER_READ: return QStringLiteral("读取文件时出错");
    case ZIP_ER_WRITE: return QStringLiteral("写入文件时出错");
    case ZIP_ER_CRC: return QStringLiteral("文件内容的校验值不符,压缩文件已损坏");
    case ZIP_ER_ZIPCLOSED: return QStringLiteral("压缩文件已经关闭");
    case ZIP_ER_NOENT: return QStringLiteral("文件不存在");
    case ZIP_ER_EXISTS: return QStringLiteral("压缩文件中有两个同名的文件");
    case ZIP_ER_OPEN: return QStringLiteral("无法打开文件");
    case ZIP_ER_TMPOPEN: return QStringLiteral("无法建立临时文件");
    case ZIP_ER_ZLIB: return QStringLiteral("压缩数据有误");
    case ZIP_ER_MEMORY: return QStringLiteral("内存不足");
    case ZIP_ER_CHANGED: return QStringLiteral("压缩文件中的文件已被改动");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("不支持这种压缩方式");
    case ZIP_ER_EOF: return QStringLiteral("文件提前结束,压缩文件不完整");
    case ZIP_ER_INVAL: return QStringLiteral("参数无效");
    case ZIP_ER_NOZIP: return QStringLiteral("不是压缩文件");
    case ZIP_ER_INTERNAL: return QStringLiteral("压缩程序内部出错");
    case ZIP_ER_INCONS: return QStringLiteral("压缩文件的目录与内容不符,压缩文件已损坏");
    case ZIP_ER_REMOVE: return QStringLiteral("无法删除文件");
    case ZIP_ER_DELETED: return QStringLiteral("压缩文件中的文件已被删除");
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("不支持这种加密方式");
    case ZIP_ER_RDONLY: return QStringLiteral("压缩文件只能读取");
    case ZIP_ER_NOPASSWD: return QStringLiteral("压缩文件已加密,而没有给出密码");
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("压缩文件的密码不对");
    case ZIP_ER_OPNOTSUPP: return QStringLiteral("不支持这个操作");
    case ZIP_ER_INUSE: return QStringLiteral("文件仍在使用中");
    case ZIP_ER_TELL: return QStringLiteral("读取文件位置时出错");
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("压缩数据无效,压缩文件已损坏");
    case ZIP_ER_CANCELLED: return QStringLiteral("已取消");
    default: return QStringLiteral("压缩文件出错(错误代码%1)").arg(code);
    }
}

// The text of a libzip error, in Chinese: one that comes from the system (a
// full disk, a folder without write permission) says the system's cause.
QString zipErrorText(zip_error_t *err)
{
    // A system error with a non-zero errno value is described by the system's cause. Every other
    // case, zlib errors included, is described by its libzip code.
    if (libzip().zip_error_system_type(err) == ZIP_ET_SYS && libzip().zip_error_code_system(err) != 0)
        return writeFailureReason(libzip().zip_error_code_system(err));
    return zipErrorMeaning(libzip().zip_error_code_zip(err));
}

// For the plain int that zip_open reports. It is wrapped in a zip_error_t so that system errors
// are told the same way. For a code of system type, libzip takes the system part from the current
// errno, so this should run before errno changes.
QString zipErrorText(int code)
{
    zip_error_t err;
    libzip().zip_error_init_with_code(&err, code);
    const QString text = zipErrorText(&err);
    libzip().zip_error_fini(&err);
    return text;
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// A minimal empty archive: the end-of-central-directory record only.
QByteArray emptyArchive()
{
    // The 22-byte end-of-central-directory record with its signature and with all counts, sizes
    // and offsets zero. It is a valid ZIP archive with no entries.
    QByteArray b(22, '\0');
    b[0] = 'P';
    b[1] = 'K';
    b[2] = 5;
    b[3] = 6;
    return b;
}

// A temporary file beside target, closed, name kept; empty name on failure.
QString temporaryBeside(const QString &target, QString *why)
{
    // The "." prefix hides the file on Unix. The name lies in the target's own folder, so the
    // later rename stays on one file system. For example, /data/out.zip gives
    // /data/.out.zip.XXXXXX.
    const QFileInfo info(target);
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the six X characters inside name's own buffer and creates the file
    // exclusively with mode 0600. That is why callers set permissions before the file takes the
    // target's place.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *why = writeFailureReason(errno);
        return QString();
    }
    ::close(fd);
    return QFile::decodeName(name);
}

// Writes all bytes to a file; 0, or the system's error number.
int writeAll(int fd, const char *data, qint64 size)
{
    // Short writes are continued from where they stopped, and EINTR is retried. A write that
    // returns 0 makes no progress, so it is reported as ENOSPC instead of looping forever.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

// Splits an entry name into its components; false when the name is absolute
// or leaves the folder it is extracted into.
bool safeEntryName(const QString &name, QStringList *parts)
{
    // A NUL would cut the name short once it is passed to the system as a C string.
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    // Any character followed by a colon, as in "C:x" or "c:/x", is taken as a drive-qualified path
    // and refused.
    if (name.size() >= 2 && name.at(1) == u':')   // drive letter
        return false;
    QString n = name;
    // Backslashes count as separators, so "a\..\..\b" is caught just like "a/../../b".
    n.replace(u'\\', u'/');
    // SkipEmptyParts merges doubled separators: "a//b" gives a, b.
    const QStringList raw = n.split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : raw) {
        if (p == QLatin1String(".."))
            return false;
        if (p == QLatin1String("."))
            continue;
        parts->append(p);
    }
    // For example, "a/./b" gives [a, b] and true. "./" gives no parts but ends with '/', so true
    // (the target folder itself). "." alone gives no parts and false.
    return !parts->isEmpty() || n.endsWith(u'/');
}

// True when the entry is stored as a symbolic link (Unix mode in the
// external attributes).
bool isLinkEntry(zip_t *za, zip_uint64_t index)
{
    // The Unix mode sits in the high 16 bits of the external attributes. An entry whose attributes
    // cannot be read, or that was made on another system, counts as not a link.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (libzip().zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    return S_ISLNK(mode_t(attributes >> 16));
}

bool isInside(const QString &path, const QString &folder)
{
    // The added '/' keeps "/t/ab" from counting as inside "/t/a". The folder itself is not inside
    // itself.
    return path.startsWith(folder + u'/');
}

// The unpacked size the archive's directory declares for an entry; -1 when
// it declares none.
qint64 declaredSize(zip_t *za, zip_uint64_t index)
{
    // Gives -1 when the stat fails, when the size field is not marked valid, or when the size
    // would not fit in a qint64.
    zip_stat_t st;
    libzip().zip_stat_init(&st);
    if (libzip().zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return -1;
    return qint64(st.size);
}

// The progress of a compression: libzip reads each file through a
// ReportingFile, which tells the bytes read so far and stops the reading
// (and with it zip_close) once the report gives false.
struct CloseProgress {
    // The caller's callback. It may be an empty function, which fileSource tests.
    const ArchiveProgress *report;
    // The sum of the files' sizes at the time the folder was listed. If a file grows afterwards,
    // done can pass total.
    qint64 total;
    // Bytes read so far, over all files together.
    qint64 done = 0;
    // Latched once a report returns false, so every later read of any file also fails.
    bool stopped = false;
};

// Allocated by fileSource and owned by the libzip source from then on. It is deleted on
// ZIP_SOURCE_FREE.
struct ReportingFile {
    QFile file;
    CloseProgress *progress;
    zip_error_t error;
};

// libzip reads the sources while zip_close runs, not at zip_file_add. Progress reports, and a
// cancellation, therefore happen inside zip_close.
zip_int64_t reportingFileCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    auto *f = static_cast<ReportingFile *>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        if (!f->file.open(QIODevice::ReadOnly)) {
            libzip().zip_error_set(&f->error, ZIP_ER_OPEN, 0);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        // A read of 0 bytes at the end of the file still reports progress. Returning -1 with
        // ZIP_ER_CANCELLED makes zip_close fail, and stopped lets compressFolder tell a
        // cancellation from other errors.
        const qint64 n = f->file.read(static_cast<char *>(data), qint64(length));
        if (n < 0) {
            libzip().zip_error_set(&f->error, ZIP_ER_READ, 0);
            return -1;
        }
        CloseProgress *p = f->progress;
        p->done += n;
        if (p->stopped || !(*p->report)(p->done, p->total)) {
            p->stopped = true;
            libzip().zip_error_set(&f->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        f->file.close();
        return 0;
    // Size and modification time are taken from the file on disk when libzip asks. The
    // modification time becomes the entry's time in the archive.
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        libzip().zip_stat_init(st);
        const QFileInfo info(f->file.fileName());
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(info.size());
        st->mtime = time_t(info.lastModified().toSecsSinceEpoch());
        // libzip expects the size of the filled structure as the result of the STAT command.
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return libzip().zip_error_to_data(&f->error, data, length);
    // The last command libzip sends to the source. After the delete, the state pointer must not be
    // used again.
    case ZIP_SOURCE_FREE:
        libzip().zip_error_fini(&f->error);
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return libzip().zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        libzip().zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// A source for a file to compress: libzip's own, or one that reports.
zip_source_t *fileSource(zip_t *za, const QString &path, CloseProgress *progress)
{
    // Without a callback, libzip's own file source is used and no per-read reporting is done.
    if (!*progress->report)
        return libzip().zip_source_file(za, QFile::encodeName(path).constData(), 0, WholeFile);
    auto *f = new ReportingFile;
    f->file.setFileName(path);
    f->progress = progress;
    libzip().zip_error_init(&f->error);
    // If zip_source_function fails, it does not take f, so f is freed here. On success, the source
    // owns f until ZIP_SOURCE_FREE.
    zip_source_t *src = libzip().zip_source_function(za, reportingFileCallback, f);
    if (!src) {
        libzip().zip_error_fini(&f->error);
        delete f;
    }
    return src;
}

} // namespace

// Returns 1 on success, 0 when the work fails and -1 for bad arguments. Only the regular files at
// the folder's top level are archived, hidden ones included, in name order; subfolders are left
// out.
int compressFolder(const QString &folder, const QString &archivePath, QString *error,
                   const ArchiveProgress &progress)
{
    if (folder.trimmed().isEmpty() || archivePath.trimmed().isEmpty())
        return badArguments(error, QStringLiteral("没有给出要压缩的文件夹或压缩文件的路径"));
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return badArguments(error, QStringLiteral("要压缩的文件夹\"%1\"不存在").arg(native(folder)));
    const QFileInfo archiveInfo(archivePath);
    // A trailing separator is tested as well, because QFileInfo does not report a path such as
    // "x/" as a folder when it does not exist.
    if (archiveInfo.isDir() || archivePath.endsWith(u'/') || archivePath.endsWith(u'\\'))
        return badArguments(error, QStringLiteral("压缩文件的路径\"%1\"是一个文件夹").arg(native(archivePath)));
    if (!archiveInfo.absoluteDir().exists())
        return badArguments(error, QStringLiteral("压缩文件所在的文件夹\"%1\"不存在")
                                       .arg(native(archiveInfo.absolutePath())));

    const QFileInfoList files = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);

    QString why;
    // An empty folder gives the fixed 22-byte empty archive without libzip, since libzip would
    // write no file at all.
    if (files.isEmpty()) {
        // libzip writes no file for an archive without entries.
        if (!writeWholeFile(archiveInfo.absoluteFilePath(), emptyArchive(), &why))
            return fail(error, QStringLiteral("无法写入压缩文件\"%1\":%2").arg(native(archivePath), why));
        if (error)
            error->clear();
        return 1;
    }
    // The check comes after the empty case, so an empty folder can be archived even when libzip is
    // missing.
    if (!haveLibZip(error))
        return 0;
    const QString tmpPath = temporaryBeside(archiveInfo.absoluteFilePath(), &why);
    if (tmpPath.isEmpty())
        return fail(error, QStringLiteral("无法写入压缩文件\"%1\":%2").arg(native(archivePath), why));

    // total starts at 0 and is summed from the listed sizes before zip_close reads anything.
    CloseProgress closing{&progress, 0};
    for (const QFileInfo &f : files)
        closing.total += f.size();
    {
        int code = 0;
        // mkstemp has already created the temporary file, so ZIP_TRUNCATE lets libzip treat that
        // empty file as a new archive.
        zip_t *za = libzip().zip_open(QFile::encodeName(tmpPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!za) {
            QFile::remove(tmpPath);
            return fail(error, QStringLiteral("无法创建压缩文件\"%1\":%2")
                                   .arg(native(archivePath), zipErrorText(code)));
        }
        for (const QFileInfo &f : files) {
            zip_source_t *src = fileSource(za, f.absoluteFilePath(), &closing);
            // A source that zip_file_add refused still belongs to the caller and is freed here. A
            // source it accepted belongs to the archive.
            if (!src || libzip().zip_file_add(za, f.fileName().toUtf8().constData(), src,
                                     ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
                why = zipErrorText(libzip().zip_get_error(za));
                if (src)
                    libzip().zip_source_free(src);
                // zip_discard releases the archive without writing, and the temporary file is then
                // removed.
                libzip().zip_discard(za);
                QFile::remove(tmpPath);
                return fail(error, QStringLiteral("无法把文件\"%1\"加入压缩文件:%2")
                                       .arg(native(f.absoluteFilePath()), why));
            }
        }
        // The files are actually read and compressed here, so read errors and cancellation show up
        // at this point. After a failed zip_close the handle is still open and must be discarded.
        if (libzip().zip_close(za) != 0) {
            why = closing.stopped ? QStringLiteral("已取消") : zipErrorText(libzip().zip_get_error(za));
            libzip().zip_discard(za);
            QFile::remove(tmpPath);
            return fail(error, QStringLiteral("无法写入压缩文件\"%1\":%2").arg(native(archivePath), why));
        }
    }

    // The mkstemp mode 0600 is widened to 0644 before the file takes the archive's place.
    QFile::setPermissions(tmpPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!replaceWithCompleteFile(tmpPath, archiveInfo.absoluteFilePath(), &why))
        return fail(error, QStringLiteral("无法写入压缩文件\"%1\":%2").arg(native(archivePath), why));
    if (error)
        error->clear();
    return 1;
}

// Returns 1, 0 or -1 with the same meanings as compressFolder. It works in three phases: check
// every name, write every file to a temporary file, then replace.
int extractArchive(const QString &archivePath, const QString &targetFolder, QString *error,
                   const ArchiveProgress &progress)
{
    if (archivePath.trimmed().isEmpty() || targetFolder.trimmed().isEmpty())
        return badArguments(error, QStringLiteral("没有给出压缩文件或解压到的文件夹的路径"));
    const QFileInfo targetInfo(targetFolder);
    if (!targetInfo.isDir())
        return badArguments(error, QStringLiteral("解压到的文件夹\"%1\"不存在").arg(native(targetFolder)));
    // canonicalFilePath resolves symbolic links and "..", so the prefix test in isInside compares
    // against the folder's real path.
    const QString target = targetInfo.canonicalFilePath();

    const QFileInfo archiveInfo(archivePath);
    // A missing archive or one that is not a file is a failure (0), not a bad argument.
    if (!archiveInfo.exists())
        return fail(error, QStringLiteral("压缩文件\"%1\"不存在").arg(native(archivePath)));
    if (!archiveInfo.isFile())
        return fail(error, QStringLiteral("\"%1\"不是一个压缩文件").arg(native(archivePath)));

    if (!haveLibZip(error))
        return 0;
    int code = 0;
    // ZIP_CHECKCONS makes libzip check on opening that the directory matches the local headers, so
    // such an archive is refused before anything is written.
    zip_t *za = libzip().zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return fail(error, QStringLiteral("无法读取压缩文件\"%1\":%2")
                               .arg(native(archivePath), zipErrorText(code)));

    // temp stays empty until its temporary file exists and is cleared once that file has been
    // renamed into place; cleanUp uses it to find what to remove.
    struct Entry {
        zip_uint64_t index;
        QString path;       // destination
        QStringList parts;
        bool folder;
        QString temp;
        qint64 size;        // declared unpacked size
    };
    std::vector<Entry> entries;

    // 1. Check every name before anything is written.
    const zip_int64_t count = libzip().zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS has libzip give names as UTF-8, converting names that are not marked as
        // UTF-8, so fromUtf8 applies to both. A null name becomes empty and is refused by
        // safeEntryName.
        const char *raw = libzip().zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        QStringList parts;
        if (!safeEntryName(name, &parts)) {
            libzip().zip_discard(za);
            return fail(error, QStringLiteral("压缩文件\"%1\"中的\"%2\"会写到目标文件夹之外,没有解压任何文件")
                                   .arg(native(archivePath), name));
        }
        if (parts.isEmpty())
            continue;   // "./" or similar: the target itself
        const QString dest = target + u'/' + parts.join(u'/');
        // Existing folders on the way must not lead elsewhere (symbolic links).
        QString walk = target;
        // Only the folders on the way are checked, not the last part. For "a/b/c.txt", target/a
        // and target/a/b are checked. A link, or a file standing where a folder is needed, refuses
        // the whole archive.
        for (int k = 0; k + 1 < parts.size(); ++k) {
            walk += u'/' + parts.at(k);
            const QFileInfo step(walk);
            if (step.isSymLink() || (step.exists() && !step.isDir())) {
                libzip().zip_discard(za);
                return fail(error, QStringLiteral("压缩文件\"%1\"中的\"%2\"会写到目标文件夹之外,没有解压任何文件")
                                       .arg(native(archivePath), name));
            }
        }
        if (isLinkEntry(za, zip_uint64_t(i))) {
            libzip().zip_discard(za);
            return fail(error, QStringLiteral("压缩文件\"%1\"中的\"%2\"是一个链接,没有解压任何文件")
                                   .arg(native(archivePath), name));
        }
        // Whether an entry is a folder is decided by the raw name's trailing separator.
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        const QFileInfo destInfo(dest);
        // Refuses a folder entry where a file already exists and a file entry where a folder
        // exists, as well as any destination outside the target.
        if (!isInside(dest, target) || (isFolder && destInfo.exists() && !destInfo.isDir())
            || (!isFolder && destInfo.isDir())) {
            libzip().zip_discard(za);
            return fail(error, QStringLiteral("压缩文件\"%1\"中的\"%2\"无法解压到\"%3\"")
                                   .arg(native(archivePath), name, native(dest)));
        }
        entries.push_back({zip_uint64_t(i), dest, parts, isFolder, QString(), declaredSize(za, zip_uint64_t(i))});
    }
    qint64 totalBytes = 0;
    // Entries with no declared size (-1) count as 0 bytes, so doneBytes can pass totalBytes.
    for (const Entry &e : entries)
        totalBytes += e.folder ? 0 : qMax<qint64>(0, e.size);
    qint64 doneBytes = 0;

    // 2. Write every file in full to a temporary file beside its destination.
    QStringList createdFolders;
    // Created folders are removed in reverse order, so inner ones go first. rmdir removes only
    // empty folders, so a created folder that still holds other files stays.
    auto cleanUp = [&]() {
        for (const Entry &e : entries)
            if (!e.temp.isEmpty())
                QFile::remove(e.temp);
        for (auto it = createdFolders.crbegin(); it != createdFolders.crend(); ++it)
            QDir().rmdir(*it);
        libzip().zip_discard(za);
    };
    // Creates the missing folders for the first upTo components and records each one it makes for
    // cleanUp. File entries pass the number of parts minus one, so only the parent folders are
    // made.
    auto makeFolders = [&](const QStringList &parts, int upTo) {
        QString walk = target;
        for (int k = 0; k < upTo; ++k) {
            walk += u'/' + parts.at(k);
            if (!QFileInfo(walk).isDir()) {
                if (!QDir().mkdir(walk))
                    return false;
                createdFolders.append(walk);
            }
        }
        return true;
    };
    // One 64 KiB buffer is reused for every entry.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (Entry &e : entries) {
        if (!makeFolders(e.parts, e.folder ? int(e.parts.size()) : int(e.parts.size()) - 1)) {
            cleanUp();
            return fail(error, QStringLiteral("无法创建文件夹\"%1\"").arg(native(e.path)));
        }
        if (e.folder)
            continue;
        QString why;
        // The temporary file lies beside its destination, so the rename in phase 3 stays within
        // one folder.
        e.temp = temporaryBeside(e.path, &why);
        if (e.temp.isEmpty()) {
            cleanUp();
            return fail(error, QStringLiteral("无法写入文件\"%1\":%2").arg(native(e.path), why));
        }
        zip_stat_t st;
        libzip().zip_stat_init(&st);
        zip_file_t *zf = libzip().zip_fopen_index(za, e.index, 0);
        // The stat supplies st.size, the limit used while reading below.
        if (!zf || libzip().zip_stat_index(za, e.index, 0, &st) != 0) {
            why = zipErrorText(libzip().zip_get_error(za));
            if (zf)
                libzip().zip_fclose(zf);
            cleanUp();
            return fail(error, QStringLiteral("压缩文件\"%1\"已损坏:%2").arg(native(archivePath), why));
        }
        // No O_CREAT is needed, because temporaryBeside already made the file. O_TRUNC empties it.
        const int out = ::open(QFile::encodeName(e.temp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (out < 0) {
            why = writeFailureReason(errno);
            libzip().zip_fclose(zf);
            cleanUp();
            return fail(error, QStringLiteral("无法写入文件\"%1\":%2").arg(native(e.path), why));
        }
        zip_uint64_t total = 0;
        bool ok = true;
        QString failure;
        for (;;) {
            // Returns the bytes read, 0 at the end, or -1 on an error, including a CRC mismatch
            // found at the end of the data.
            const zip_int64_t n = libzip().zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                ok = false;
                failure = QStringLiteral("压缩文件\"%1\"已损坏:%2")
                              .arg(native(archivePath), zipErrorText(libzip().zip_file_get_error(zf)));
                break;
            }
            if (n == 0)
                break;
            // More data than the directory declares: a forged entry that
            // would fill the disk. Nothing beyond the declared size is written.
            if ((st.valid & ZIP_STAT_SIZE) && total + zip_uint64_t(n) > st.size) {
                ok = false;
                failure = QStringLiteral("压缩文件\"%1\"已损坏:文件\"%2\"比目录中记载的大")
                              .arg(native(archivePath), e.parts.join(u'/'));
                break;
            }
            if (const int code = writeAll(out, buffer.constData(), n); code != 0) {
                ok = false;
                failure = QStringLiteral("无法写入文件\"%1\":%2").arg(native(e.path), writeFailureReason(code));
                break;
            }
            total += zip_uint64_t(n);
            doneBytes += n;
            // progress is optional. A false result cancels the whole extraction like any other
            // failure.
            if (progress && !progress(doneBytes, totalBytes)) {
                ok = false;
                failure = QStringLiteral("已取消");
                break;
            }
        }
        libzip().zip_fclose(zf);
        // Fewer bytes than declared means the entry is incomplete. Example: 900 bytes read for a
        // declared 1,000.
        if (ok && (st.valid & ZIP_STAT_SIZE) && total != st.size) {
            ok = false;
            failure = QStringLiteral("压缩文件\"%1\"已损坏:文件\"%2\"不完整").arg(native(archivePath), e.parts.join(u'/'));
        }
        // An error reported by close counts only when nothing failed earlier, so the first failure
        // message is the one kept.
        if (::close(out) != 0 && ok) {
            ok = false;
            failure = QStringLiteral("无法写入文件\"%1\":%2").arg(native(e.path), writeFailureReason(errno));
        }
        if (!ok) {
            cleanUp();
            return fail(error, failure);
        }
        // The temporary file takes over the replaced file's permissions, or 0644 for a new file,
        // instead of mkstemp's 0600.
        const QFileInfo old(e.path);
        QFile::setPermissions(e.temp, old.exists()
                                          ? old.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // All data has been read, so the archive is released before the renames.
    libzip().zip_discard(za);

    // 3. All files are complete: put them in place.
    for (size_t k = 0; k < entries.size(); ++k) {
        Entry &e = entries[k];
        if (e.folder)
            continue;
        // If a rename fails, the destinations before k have already been replaced and stay that
        // way; the temporary files from k on are removed.
        if (!replaceWithCompleteFile(e.temp, e.path)) {
            const QString failed = e.path;
            for (size_t j = k; j < entries.size(); ++j)
                if (!entries[j].temp.isEmpty())
                    QFile::remove(entries[j].temp);
            return fail(error, QStringLiteral("无法替换文件\"%1\"").arg(native(failed)));
        }
        e.temp.clear();
    }
    if (error)
        error->clear();
    return 1;
}

bool listArchive(const QString &archivePath, QList<ArchiveEntry> *entries, QString *error)
{
    // entries is cleared first, so it is empty on every failure. Names are listed as they are,
    // without the checks extractArchive applies.
    entries->clear();
    if (!haveLibZip(error))
        return false;
    int code = 0;
    zip_t *za = libzip().zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        if (error)
            *error = QStringLiteral("无法读取压缩文件\"%1\":%2").arg(native(archivePath), zipErrorText(code));
        return false;
    }
    const zip_int64_t count = libzip().zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = libzip().zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        ArchiveEntry entry;
        entry.name = raw ? QString::fromUtf8(raw) : QString();
        // An entry is a folder when its name ends in a separator. size is -1 when the archive
        // declares none.
        entry.isFolder = entry.name.endsWith(u'/') || entry.name.endsWith(u'\\');
        entry.isLink = isLinkEntry(za, zip_uint64_t(i));
        entry.size = declaredSize(za, zip_uint64_t(i));
        entries->append(entry);
    }
    libzip().zip_discard(za);
    return true;
}

QStringList archiveEntries(const QString &archivePath)
{
    QStringList names;
    if (archivePath.isEmpty() || !haveLibZip(nullptr))
        return names;
    int code = 0;
    // No error text is given: any failure, a missing libzip included, gives an empty list. The
    // archive is opened without ZIP_CHECKCONS, and entries without a name are skipped.
    zip_t *za = libzip().zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!za)
        return names;
    const zip_int64_t count = libzip().zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = libzip().zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (raw)
            names.append(QString::fromUtf8(raw));
    }
    libzip().zip_discard(za);
    return names;
}

} // namespace platform
