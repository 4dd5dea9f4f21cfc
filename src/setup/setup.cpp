/*
 * Lays out a program folder in a fixed order: the working and topic folders, then each missing
 * database file under data/, then program.ini when absent, then the shipped files. Each database
 * is built from its schema SQL inside one transaction under a hidden temporary name, and is
 * renamed into place only when complete. Only system.mdb also gets an administrator row, hashed
 * from the given password or from a generated one. The first failure stops the run with its text
 * in Result.error. Files made before that failure stay in place, and Result.createdDatabases lists
 * them.
 */
#include "setup.h"

#include "platform/filewrite.h"
#include "platform/gbk.h"
#include "platform/passwordhash.h"
#include "platform/schematext.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifndef LOGISTICS_RESOURCE_DIR
// With this empty default and no Options::resourceDir, the shipped files are looked for under
// /programfolder at the file system root.
#define LOGISTICS_RESOURCE_DIR ""
#endif

// The delivered program.ini lives in this library's resources; a static
// library needs them registered by hand.
static void initSetupResources()
{
    // The flag makes Q_INIT_RESOURCE run once per process, however many times resource text is
    // read.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(setup_resources);
        done = true;
    }
}

namespace setup {

namespace {

// Each path has a shared parent folder; mkpath creates that parent along with the leaf.
const char *const kTopicFolders[] = {
    "导出电子表格/业务单查询",
    "导出电子表格/客户查询",
    "导出电子表格/检货异常情况",
    "导出电子表格/后勤开支",
};

// These are created before any database, because createDatabase opens its temporary file inside
// data/ and does not create the folder itself.
const char *const kWorkingFolders[] = {"data", "grd", "grd_fhqd", "doc", "help", "pic", "dbbak"};

// A resource that cannot be opened and one that is empty both give an empty string, which
// writeProgramIni reports as missing.
QString resourceText(const QString &path)
{
    initSetupResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// sqlite3_open_v2 can leave the handle null when it cannot allocate one, and only then is the
// fixed text used.
QString sqliteError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Prepares the insert, binds six texts to placeholders 1 to 6 in the order of values, and steps it
// once. The statement is finalized whether the step succeeds or fails. error must not be null,
// because it is written without a check.
bool insertAdministrator(sqlite3 *db, const QString &account, const QString &passwordHash,
                         QString *error)
{
    static const char sql[] =
        "INSERT INTO \"操作员\" (\"登陆帐号\", \"姓名\", \"密码\", \"级别\", \"权限\", \"部门\", "
        "\"最后登陆时间\", \"登陆次数\") VALUES (?, ?, ?, ?, ?, ?, NULL, 0)";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        *error = sqliteError(db);
        return false;
    }
    // The order follows the column list: account, name, hash and level, then empty texts for 权限
    // and 部门. 最后登陆时间 and 登陆次数 are fixed in the SQL.
    const QByteArray values[] = {
        account.toUtf8(),
        QStringLiteral("系统管理员").toUtf8(),
        passwordHash.toUtf8(),
        QStringLiteral("管理员").toUtf8(),
        QByteArray(""),
        QByteArray(""),
    };
    int index = 1;
    // SQLITE_TRANSIENT makes SQLite copy each text, so the temporary QByteArrays need not outlive
    // the binding.
    for (const QByteArray &value : values)
        sqlite3_bind_text(stmt, index++, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    // A successful insert ends with SQLITE_DONE. Anything else, such as a constraint failure,
    // takes its text from the handle.
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok)
        *error = sqliteError(db);
    sqlite3_finalize(stmt);
    return ok;
}

// Builds one database file under a temporary name and renames it into place
// once it is complete, so an interrupted run never leaves a partial file
// under the real name.
bool createDatabase(const QString &dataFolder, const QString &fileName, const QString &sql,
                    const QString &adminAccount, const QString &adminHash, QString *error)
{
    const QString target = dataFolder + QLatin1Char('/') + fileName;
    // Worked example: data folder /p/data and main.mdb give /p/data/.main.mdb.setup-tmp, a hidden
    // file in the same folder, so the final rename stays within one file system.
    const QString temporary = dataFolder + QStringLiteral("/.") + fileName + QStringLiteral(".setup-tmp");
    // Leftovers of an interrupted earlier run are removed, together with their journal, so the new
    // file starts empty.
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));

    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(temporary);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        *error = QStringLiteral("%1: cannot create: %2").arg(fileName, sqliteError(db));
        // A failed open can still return a handle, and that handle must be closed.
        sqlite3_close(db);
        QFile::remove(temporary);
        return false;
    }

    bool ok = true;
    char *message = nullptr;
    // BEGIN opens one transaction around the whole schema script and the administrator insert, so
    // they commit together or not at all.
    const QByteArray script = QByteArrayLiteral("BEGIN;\n") + sql.toUtf8();
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(fileName, QString::fromUtf8(message ? message : ""));
        ok = false;
    }
    sqlite3_free(message);
    message = nullptr;
    // Only system.mdb is given a hash; for the other files the insert is skipped.
    if (ok && !adminHash.isEmpty())
        ok = insertAdministrator(db, adminAccount, adminHash, error);
    if (ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &message) != SQLITE_OK) {
        *error = QStringLiteral("%1: %2").arg(fileName, QString::fromUtf8(message ? message : ""));
        ok = false;
    }
    sqlite3_free(message);
    // A close failure is reported only when nothing failed before it, so the first error text is
    // kept.
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        *error = QStringLiteral("%1: cannot close the new file").arg(fileName);
        ok = false;
    }
    // QFile::rename does not overwrite. If a file appeared under the real name after the caller
    // checked, the rename fails instead of replacing it.
    if (ok && !QFile::rename(temporary, target)) {
        *error = QStringLiteral("%1: cannot move the new file into place").arg(fileName);
        ok = false;
    }
    // On any failure the temporary file and its journal are removed, so no hidden leftover remains
    // for the next run to meet.
    if (!ok) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    }
    return ok;
}

bool writeProgramIni(const QString &path, QString *error)
{
    const QString text = resourceText(QStringLiteral(":/setup/program.ini.utf8"));
    if (text.isEmpty()) {
        *error = QStringLiteral("the delivered program.ini is missing from the setup resources");
        return false;
    }
    QString why;
    // The program.ini on disk is GBK, converted here from the UTF-8 resource text.
    if (!platform::writeWholeFile(path, platform::toGbk(text), &why)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    return true;
}

bool isDatabaseName(const QString &fileName)
{
    // The match ignores case, so MAIN.MDB counts as a database too.
    return fileName.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

// Copies the shipped files, keeping subfolders and replacing older copies.
// The delivered program.ini text and database files are never copied.
bool copyShippedFiles(const QString &resourceDir, const QString &folder, QString *error)
{
    const QDir source(resourceDir);
    if (!source.exists()) {
        *error = QStringLiteral("the folder of shipped files %1 does not exist").arg(resourceDir);
        return false;
    }
    // Hidden files are included; of them, only .gitkeep placeholders are skipped below.
    QDirIterator it(resourceDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // This is a path relative to resourceDir, such as grd/a.grd. It is used both to pick out
        // skipped files and to build the target path.
        const QString relative = source.relativeFilePath(from);
        const QString name = it.fileName();
        // The program.ini.utf8 rule matches only at the top level, while .gitkeep and .mdb names
        // are skipped in every subfolder.
        if (relative == QLatin1String("program.ini.utf8") || name == QLatin1String(".gitkeep")
            || isDatabaseName(name))
            continue;
        const QString to = folder + QLatin1Char('/') + relative;
        // Files under data/ are the office's own once laid out: kept as they are.
        if (relative.startsWith(QLatin1String("data/")) && QFileInfo::exists(to))
            continue;
        // Creates the subfolders of the target first, because QFile::copy does not create them.
        if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
            *error = QStringLiteral("cannot create the folder of %1").arg(to);
            return false;
        }
        // QFile::copy does not overwrite, so an older copy is removed first.
        if (QFileInfo::exists(to) && !QFile::remove(to)) {
            *error = QStringLiteral("cannot replace %1").arg(to);
            return false;
        }
        if (!QFile::copy(from, to)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
            return false;
        }
        // Adds owner write permission, so a later run can remove and replace this copy even when
        // the source file was read-only.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
    }
    return true;
}

} // namespace

// Databases are created in this order, so on a failure every file before it already exists.
QStringList databaseFileNames()
{
    return {QStringLiteral("system.mdb"), QStringLiteral("main.mdb"), QStringLiteral("ywzhxx.mdb"),
            QStringLiteral("ddxx.mdb"),   QStringLiteral("rzhq.mdb"), QStringLiteral("sc.mdb"),
            QStringLiteral("jlxx.mdb")};
}

Result layoutProgramFolder(const QString &folderPath, const Options &options)
{
    Result result;
    if (folderPath.isEmpty()) {
        result.error = QStringLiteral("no program folder given");
        return result;
    }
    // Made absolute so that every path joined below does not depend on the working directory.
    const QString folder = QDir(folderPath).absolutePath();
    for (const char *name : kWorkingFolders) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        if (!QDir().mkpath(path)) {
            result.error = QStringLiteral("cannot create the folder %1").arg(path);
            return result;
        }
    }
    for (const char *name : kTopicFolders) {
        const QString path = folder + QLatin1Char('/') + QString::fromUtf8(name);
        if (!QDir().mkpath(path)) {
            result.error = QStringLiteral("cannot create the folder %1").arg(path);
            return result;
        }
    }

    const QString dataFolder = folder + QStringLiteral("/data");
    for (const QString &fileName : databaseFileNames()) {
        const QFileInfo existing(dataFolder + QLatin1Char('/') + fileName);
        // isSymLink also catches a dangling link, which exists() reports as missing, so such a
        // link is left alone instead of being replaced.
        if (existing.exists() || existing.isSymLink())
            continue;
        // A database without schema text stops the run, so no empty file is created for it.
        const QString sql = platform::schemaSql(fileName);
        if (sql.isEmpty()) {
            result.error = QStringLiteral("%1: no schema in the setup resources").arg(fileName);
            return result;
        }
        QString account;
        QString hash;
        QString generated;
        if (fileName == QLatin1String("system.mdb")) {
            // An empty account, even one set explicitly, falls back to admin.
            account = options.adminAccount.isEmpty() ? QStringLiteral("admin") : options.adminAccount;
            QString password = options.adminPassword;
            // When no password is given, a generated one is used and handed back once through
            // Result.generatedPassword; only its hash is stored.
            if (password.isEmpty()) {
                generated = platform::generatePassword();
                password = generated;
            }
            hash = platform::hashPassword(password);
            if (hash.isEmpty()) {
                result.error = QStringLiteral("cannot hash the administrator's password");
                return result;
            }
        }
        // Databases created earlier in this loop stay in place and remain listed in
        // createdDatabases.
        if (!createDatabase(dataFolder, fileName, sql, account, hash, &result.error))
            return result;
        result.createdDatabases << fileName;
        // This is set only when system.mdb was created in this run, since that is the only file
        // given an administrator.
        if (!generated.isEmpty())
            result.generatedPassword = generated;
    }

    const QString ini = folder + QStringLiteral("/program.ini");
    // An existing program.ini is kept as it is.
    if (!QFileInfo::exists(ini) && !writeProgramIni(ini, &result.error))
        return result;

    // An empty resourceDir option falls back to the programfolder subfolder of the built-in
    // resource directory.
    const QString resourceDir = options.resourceDir.isEmpty()
        ? QString::fromUtf8(LOGISTICS_RESOURCE_DIR) + QStringLiteral("/programfolder")
        : options.resourceDir;
    // The shipped files are copied last, after the databases and program.ini exist.
    if (!copyShippedFiles(resourceDir, folder, &result.error))
        return result;

    result.ok = true;
    return result;
}

} // namespace setup
