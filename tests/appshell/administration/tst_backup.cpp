// Backup and restore of the database files on the backup page of the
// settings window: the archive, dbbak.ini, the working folder, the restore
// with its question, and archives that must not be extracted.
#include "appshell/administration/backup.h"
#include "appshell/administration/settingswindow.h"
#include "platform/databasefile.h"
#include "platform/ziparchive.h"
#include "platform/convert.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "platform/recordset.h"
#include "databaselock.h"
#include "passwordhashes.h"
#include "programfoldercopy.h"
#include "tinydisk.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

using namespace testsupport;

namespace {

// These are the object names of all seven database check boxes on the backup page. tickAll sets
// each of them.
const char *const kBoxes[] = {"选择框_数据库备份_系统",         "选择框_数据库备份_主数据库",
                              "选择框_数据库备份_业务综合信息", "选择框_数据库备份_调度信息",
                              "选择框_数据库备份_人资后勤",     "选择框_数据库备份_市场",
                              "选择框_数据库备份_经理信箱"};

// Every database file that the tests back up, compare and digest. dataDigests and dataContents
// follow this order, so their lists compare position by position.
const QStringList kFiles = {QStringLiteral("system.mdb"), QStringLiteral("main.mdb"), QStringLiteral("ywzhxx.mdb"),
                            QStringLiteral("ddxx.mdb"),   QStringLiteral("rzhq.mdb"), QStringLiteral("sc.mdb"),
                            QStringLiteral("jlxx.mdb")};

// The name the backup gives today's archive: today's date as platform::dateToText writes it, with
// .bak appended.
QString archiveName()
{
    return platform::dateToText(platform::today()) + QStringLiteral(".bak");
}

// Entry names as the unzip tool lists them.
QStringList unzipList(const QString &archive)
{
    // unzip -Z1 prints bare entry names, one per line. The names are sorted so comparisons ignore
    // archive order. A failure, or a run over 30 seconds, gives a single marker that matches no
    // expected list.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// SHA-256 of the whole file. A file that cannot be opened gives an empty array, so a removed file
// differs from any present one.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Byte digests in kFiles order, used where an operation must leave the files unchanged byte for
// byte.
QList<QByteArray> dataDigests(const ProgramFolderFixture &fx)
{
    QList<QByteArray> digests;
    for (const QString &file : kFiles)
        digests << digest(fx.dataPath(file));
    return digests;
}

// A digest of every table's rows of a database file, so that a copy made by
// SQLite compares equal to its source even where the file's header differs.
QByteArray contentDigest(const QString &path)
{
    // Opened read-only. A file that cannot be opened gives a fixed marker that differs from any
    // real digest.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QByteArray("<unreadable>");
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    // Tables are taken in name order, so two files with the same rows but tables created in a
    // different order give the same digest.
    sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString &table : tables) {
        // The table name is hashed as well, so an empty table still counts and a missing table
        // changes the result.
        hash.addData(table.toUtf8());
        const QByteArray sql = QStringLiteral("select * from \"%1\" order by rowid").arg(table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const char *v = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                // Each value is hashed as text followed by a separator, with NULL as a marker. The
                // file header and the page layout never enter the hash.
                hash.addData(QByteArray(v ? v : "<null>") + '|');
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return hash.result();
}

// Row digests in kFiles order, for comparing a restored or backed-up database with its source
// where the bytes may differ.
QList<QByteArray> dataContents(const ProgramFolderFixture &fx)
{
    QList<QByteArray> digests;
    for (const QString &file : kFiles)
        digests << contentDigest(fx.dataPath(file));
    return digests;
}

// Returns an empty array for a file that cannot be opened, and callers check for emptiness to
// catch that.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a database file of the fixture after an SQL change made on a
// copy (the fixture's own file stays as it is).
QByteArray changedDatabase(const ProgramFolderFixture &fx, const QString &file, const QString &sql)
{
    // The copy lies in the fixture folder, not in data/, so data/ is never touched.
    const QString copy = fx.path(QStringLiteral("changed-") + file);
    QFile::remove(copy);
    if (!QFile::copy(fx.dataPath(file), copy))
        return QByteArray();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A failed statement gives an empty result, which every caller rejects with QVERIFY.
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    const QByteArray bytes = ok ? readFile(copy) : QByteArray();
    QFile::remove(copy);
    return bytes;
}

// A copy of main.mdb whose index of 业务状态 is out of step with the table:
// one row was added while the index named another column. Every statement
// runs on a connection of its own, so that each sees the schema the one
// before left.
QByteArray mainWithIndexOutOfStep(const ProgramFolderFixture &fx)
{
    // As in changedDatabase, only a copy outside data/ is changed.
    const QString copy = fx.path(QStringLiteral("changed-main.mdb"));
    QFile::remove(copy);
    if (!QFile::copy(fx.dataPath(QStringLiteral("main.mdb")), copy))
        return QByteArray();
    // writable_schema lets the stored CREATE INDEX text be rewritten without rebuilding the index
    // itself.
    const QString indexOn = QStringLiteral("pragma writable_schema = on; update sqlite_master set sql = "
                                           "'CREATE INDEX \"ix_业务状态_业务单号\" ON \"业务状态\" (\"%1\")' "
                                           "where name = 'ix_业务状态_业务单号'");
    bool ok = true;
    // Traced: first the index is declared on 已受理, so the insert adds an index entry keyed on 是.
    // Then the declaration goes back to 业务单号, and the integrity check finds no entry for the
    // inserted row under its 业务单号 value.
    for (const QString &sql : {indexOn.arg(QStringLiteral("已受理")),
                               QStringLiteral("insert into 业务状态 (业务单号, 已受理) values ('YW2600001', '是')"),
                               indexOn.arg(QStringLiteral("业务单号"))}) {
        sqlite3 *db = nullptr;
        // A fresh connection reads sqlite_master anew, so each statement sees the index definition
        // the one before it wrote.
        sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    }
    const QByteArray bytes = ok ? readFile(copy) : QByteArray();
    QFile::remove(copy);
    return bytes;
}

// Points dbbak.ini at an archive of the test's own.
void recordArchive(const ProgramFolderFixture &fx, const QString &folder, const QString &name)
{
    // The folder gets a trailing slash because the restore joins the folder and the name as plain
    // texts, as folderWithoutFinalSlash shows.
    const QString ini = fx.path(QStringLiteral("dbbak.ini"));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"), folder + QLatin1Char('/')));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份文件名"), name));
    // Any valid time text works here; the restore shows it in its confirmation question.
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份时间"), QStringLiteral("9时5分0秒")));
}

// Every file of data/ with its bytes.
QMap<QString, QByteArray> dataFolderBytes(const ProgramFolderFixture &fx)
{
    // Files with their bytes, plus subfolders as name and slash with empty bytes, so a staging
    // folder left in data/ also shows up as a difference.
    QMap<QString, QByteArray> files;
    const QDir data(fx.path(QStringLiteral("data")));
    for (const QString &name : data.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        files.insert(name, readFile(data.filePath(name)));
    for (const QString &name : data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(name + QLatin1Char('/'), QByteArray());
    return files;
}

// Returns -1 when system.mdb cannot be opened or 操作员 cannot be read, so a failure never equals a
// real count.
int operatorCount(const ProgramFolderFixture &fx)
{
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return -1;
    recordSet.bind(&connection);
    int count = -1;
    if (recordSet.open(QStringLiteral("操作员"), platform::OpenTable))
        count = recordSet.recordCount();
    recordSet.close();
    connection.close();
    return count;
}

bool addOperator(const ProgramFolderFixture &fx, const QString &account)
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return false;
    const bool ok = connection.execute(QStringLiteral("insert into 操作员 (登陆帐号) values (?)"), {account});
    connection.close();
    return ok;
}

// Reads one key of the 数据库备份 section of dbbak.ini in the fixture folder.
QString iniValue(const ProgramFolderFixture &fx, const char *key)
{
    return platform::readIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"), QString::fromUtf8(key));
}

// Builds a ZIP archive with the given entries (name, contents) through
// libzip; an entry whose name is in links is stored as a symbolic link to
// its contents.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
              const QStringList &links = {})
{
    // ZIP_TRUNCATE makes the new archive replace any earlier file at the path.
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    for (const auto &entry : entries) {
        // Each entry's bytes are copied into a malloc'd buffer. Because the last argument is 1,
        // the source frees that buffer once libzip is done with it.
        void *copy = malloc(size_t(entry.second.size()));
        memcpy(copy, entry.second.constData(), size_t(entry.second.size()));
        zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(entry.second.size()), 1);
        const zip_int64_t index = src ? zip_file_add(za, entry.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        // On any failure the archive is discarded and nothing is written.
        if (index < 0) {
            zip_discard(za);
            return false;
        }
        // The Unix mode goes in the high 16 bits of the external attributes. S_IFLNK there marks
        // the entry as a symbolic link whose contents are its target path.
        if (links.contains(entry.first))
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The archive file is written only here, when it is closed.
    return zip_close(za) == 0;
}

// Restores the archive bad.bak of the folder: refused with a message that
// holds the expected text, and data/ stays as it was.
void restoreIsRefused(ProgramFolderFixture &fx, const QString &folder, const QString &expected)
{
    // Records bad.bak in the given folder as the last backup, so the restore button picks it up.
    recordArchive(fx, folder, QStringLiteral("bad.bak"));
    const QMap<QString, QByteArray> before = dataFolderBytes(fx);
    appshell::SettingsWindow window;
    window.show();
    // Yes is queued for the confirmation question, so any refusal comes from the archive and not
    // from a No.
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QVERIFY2(fx.dialogs().lastText().contains(expected), qPrintable(fx.dialogs().lastText()));
    QVERIFY(fx.dialogs().lastText() != QStringLiteral("备份已成功恢复!"));
    // The whole of data/, subfolders included, must be as it was before.
    QCOMPARE(dataFolderBytes(fx), before);
}

// An archive whose one member, name, unpacks to size zero bytes; they are
// made as libzip asks for them, so the archive stays small.
bool writeZeroMemberZip(const QString &path, const QString &name, qint64 size)
{
    // The state of one stream of zeros: its length, and how many bytes have been handed out so
    // far.
    struct Zeros {
        qint64 size;
        qint64 at = 0;
    };
    // From here on the source owns this object; ZIP_SOURCE_FREE deletes it.
    auto *zeros = new Zeros{size};
    auto callback = [](void *state, void *data, zip_uint64_t length, zip_source_cmd_t cmd) -> zip_int64_t {
        auto *z = static_cast<Zeros *>(state);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Each open restarts at zero, so the source reads correctly if libzip opens it more
            // than once.
            z->at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Hands out at most what remains, so reads end with 0 at exactly size bytes. Worked:
            // size 3 MiB with 1 MiB requests gives three full reads, then 0.
            const qint64 n = std::min<qint64>(qint64(length), z->size - z->at);
            memset(data, 0, size_t(n));
            z->at += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        // Only the size is declared. libzip records it as the member's unpacked size in the
        // archive's directory, which the restore reads first.
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE;
            st->size = zip_uint64_t(z->size);
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            delete z;
            return 0;
        // Lists exactly the commands this callback answers; every other command gets -1.
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    };
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    zip_source_t *src = zip_source_function(za, callback, zeros);
    const zip_int64_t index = src ? zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_discard(za);
        return false;
    }
    // Deflate at level 9 squeezes the zeros, which keeps the archive below the 8 MB that
    // restoreMeasuresArchiveFirst checks.
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    return zip_close(za) == 0;
}

// Grows main.mdb by about megabytes MB of orders, so that a backup or a
// restore of it takes long enough to show its progress.
bool growMainDatabase(const ProgramFolderFixture &fx, int megabytes)
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("main.mdb"))))
        return false;
    // Worked example: megabytes 60 gives 15360 rows, each holding 4000 hex characters made from
    // 2000 random bytes, about 61 MB in all. The random bytes keep the archive large too.
    const bool ok = connection.execute(
        QStringLiteral("insert into 业务单 (业务单号) with recursive n(i) as (select 1 union all select i + 1 from n "
                       "where i < ?) select hex(randomblob(2000)) from n"),
        {megabytes * 256});
    connection.close();
    return ok;
}

// Presses the cancel button of the first progress dialog that shows.
class CancelWhenShown : public QObject {
public:
    CancelWhenShown()
    {
        // Polls every 20 ms from the event loop, which keeps running while the progress dialog is
        // modal.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QProgressDialog *>(w);
                // The wasCanceled check keeps a dialog from being clicked twice; cancelled counts
                // the clicks.
                if (dialog && dialog->isVisible() && !dialog->wasCanceled()) {
                    // Clicked as the user clicks it, through the window.
                    auto *button = dialog->findChild<QPushButton *>();
                    QTest::mouseClick(button, Qt::LeftButton);
                    ++cancelled;
                }
            }
        });
        m_timer.start(20);
    }
    // The number of dialogs cancelled. The tests require at least one, which proves that a
    // progress dialog actually showed.
    int cancelled = 0;

private:
    QTimer m_timer;
};

// Sets every backup box to ticked, or to unticked when given false; a missing box fails the test.
void tickAll(QWidget *window, bool ticked = true)
{
    for (const char *box : kBoxes)
        QVERIFY(setChecked(window, QString::fromUtf8(box), ticked));
}

} // namespace

// Each test builds its own ProgramFolderFixture, whose dialogs() records the messages shown and
// answers questions from a queue. The settings window is driven through object names with click,
// setChecked and type.
class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void backupAndRestoreAllSeven();
    void folderWithoutFinalSlash();
    void secondBackupOfTheDay();
    void onlyTickedFilesAreArchived();
    void leftoverWorkingFolderIsRemoved();
    void fileThatCannotBeCopied();
    void restoreCancelled();
    void restoreWithoutRecord();
    void restoreMissingArchive();
    // A slot ending in _data supplies rows, and QtTest runs the slot of the same name once per
    // row.
    void restoreRefusesEntryOutsideData_data();
    void restoreRefusesEntryOutsideData();
    void boxesStartTicked();
    void backupWithoutBoxRefused();
    void keepingTheFullerArchive();
    void sameDayBackupOfAnotherSet_data();
    void sameDayBackupOfAnotherSet();
    void backupWithCrashJournal();
    void backupWaitsForBriefLock();
    void restoreRefusesArchive_data();
    void restoreRefusesArchive();
    void restoreRefusesForeignSchema_data();
    void restoreRefusesForeignSchema();
    void restoreFailingHalfWayPutsOldFilesBack();
    void restoreRemovesStaleJournals();
    void restoreMeasuresArchiveFirst_data();
    void restoreMeasuresArchiveFirst();
    void cancelledBackupWritesNoArchive();
    void cancelledRestoreLeavesDataAsItWas();
    void closeDuringWorkCancelsIt_data();
    void closeDuringWorkCancelsIt();
    void backupLargerThanAGibibyteIsRestored();
    void backupPathGbkCannotHoldIsRefused_data();
    void backupPathGbkCannotHoldIsRefused();
    void restoreRefusesMalformedAdministratorHash_data();
    void restoreRefusesMalformedAdministratorHash();
    void backupToFullDiskSaysSo_data();
    void backupToFullDiskSaysSo();
};

void TestBackup::backupAndRestoreAllSeven()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The default backup path the page shows, with its trailing slash.
    const QString folder = fx.folder() + QStringLiteral("/dbbak/");
    // The copies are SQLite's own: every table comes back with its rows.
    const QList<QByteArray> original = dataContents(fx);
    const int operators = operatorCount(fx);

    appshell::SettingsWindow window;
    window.show();
    QCOMPARE(text(&window, QStringLiteral("编辑框_数据备份_备份路径")), folder);
    tickAll(&window);
    // The backup is recorded before it is reported: a program ended while
    // the message is shown can still restore it.
    QString recordedWhileShown = QStringLiteral("no message");
    // Reads the record at the moment the success message is shown, which proves dbbak.ini is
    // already written by then.
    fx.dialogs().whileMessageShown([&](const QString &) { recordedWhileShown = iniValue(fx, "备份文件名"); });
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // Cleared so that later messages run no callback.
    fx.dialogs().whileMessageShown({});
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("数据库已成功备份到") + folder});
    QCOMPARE(recordedWhileShown, archiveName());

    const QString archive = folder + archiveName();
    QVERIFY(QFile::exists(archive));
    QStringList expected = kFiles;
    expected.sort();
    QCOMPARE(unzipList(archive), expected);
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
    QCOMPARE(iniValue(fx, "默认备份路径"), folder);
    QCOMPARE(iniValue(fx, "实际备份路径"), folder);
    QCOMPARE(iniValue(fx, "备份文件名"), archiveName());
    // 备份时间 holds only a time of day; joined to today's date text, it must parse as a valid date
    // and time.
    QVERIFY(platform::textToDateTime(platform::dateToText(platform::today()) + iniValue(fx, "备份时间")).isValid());
    // dbbak.ini is GBK.
    QFile iniFile(fx.path(QStringLiteral("dbbak.ini")));
    QVERIFY(iniFile.open(QIODevice::ReadOnly));
    // The section header in GBK bytes must appear in the raw file; a UTF-8 file would not contain
    // those bytes.
    QVERIFY(iniFile.readAll().contains(platform::toGbk(QStringLiteral("[数据库备份]"))));

    // A changed database comes back with the restore.
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    // The count is the fixture's operators plus later; the restore must bring it back down.
    QCOMPARE(operatorCount(fx), operators + 1);
    fx.dialogs().clear();
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    // Two dialogs: the confirmation question, then the success message.
    QCOMPARE(fx.dialogs().count(), 2);
    const ShownDialog &question = fx.dialogs().shown().at(0);
    QCOMPARE(question.title, QStringLiteral("请确认是否要进行数据恢复"));
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    QCOMPARE(question.icon, platform::Icon::Warning);
    QCOMPARE(question.text, QStringLiteral("上次备份时间为") + iniValue(fx, "备份时间")
                                + QStringLiteral("\n如果恢复备份,将改变当前的数据库信息.真的要进行吗?"));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    QCOMPARE(operatorCount(fx), operators);
    // Every table's rows match those taken before the backup.
    QCOMPARE(dataContents(fx), original);
}

void TestBackup::folderWithoutFinalSlash()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // There is no trailing slash, so the archive name is appended directly to the typed text.
    const QString typed = elsewhere.path() + QStringLiteral("/备份");

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(type(&window, QStringLiteral("编辑框_数据备份_备份路径"), typed));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + typed);

    // The named folder exists and stays empty; the archive lies beside it.
    QVERIFY(QFileInfo(typed).isDir());
    QVERIFY(QDir(typed).isEmpty());
    // Worked: typed /t/备份 gives the archive /t/备份 followed by the date and .bak, a file in /t
    // beside the folder, not inside it.
    const QString archive = typed + archiveName();
    QCOMPARE(QFileInfo(archive).absolutePath(), elsewhere.path());
    QCOMPARE(unzipList(archive).size(), 7);
    // The record keeps the text exactly as typed, without a slash.
    QCOMPARE(iniValue(fx, "实际备份路径"), typed);

    // The restore joins the same texts and finds it.
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    // 1 is the fixture's single operator, so the later one is gone after the restore.
    QCOMPARE(operatorCount(fx), 1);
}

void TestBackup::secondBackupOfTheDay()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // The first backup holds all seven files under today's name.
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    QCOMPARE(unzipList(archive).size(), 7);

    // The second backup keeps the name and replaces the first archive.
    QVERIFY(platform::writeIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"),
                               QStringLiteral("备份时间"), QStringLiteral("0时0分0秒")));
    tickAll(&window, false);
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_市场"), true));
    // Fewer files than the archive of the day holds: asked first.
    fx.dialogs().clear();
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().shown().at(0).buttons, platform::Buttons::YesNo);
    // The question names the archive, its 7 databases against this backup's 1, and the six files
    // left out, in kFiles order.
    QCOMPARE(fx.dialogs().shown().at(0).text,
             QStringLiteral("备份文件%1中有7个数据库,本次备份1个,不含其中的system.mdb、main.mdb、ywzhxx.mdb、"
                            "ddxx.mdb、rzhq.mdb、jlxx.mdb.\n要用本次备份替换它吗?")
                 .arg(archive));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
    // The archive now holds sc.mdb alone, under the same name.
    QCOMPARE(unzipList(archive), QStringList{QStringLiteral("sc.mdb")});
    // Only one archive is in dbbak/: the second backup replaced the first instead of adding a file
    // beside it.
    QCOMPARE(QDir(fx.folder() + QStringLiteral("/dbbak")).entryList(QDir::Files), QStringList{archiveName()});
    // 0时0分0秒 was written before the second backup, so a different value proves the backup recorded
    // its own time.
    QVERIFY(iniValue(fx, "备份时间") != QStringLiteral("0时0分0秒"));
    QCOMPARE(iniValue(fx, "备份文件名"), archiveName());
}

void TestBackup::onlyTickedFilesAreArchived()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window, false);
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_系统"), true));
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_经理信箱"), true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // unzipList sorts its result, so jlxx.mdb comes first.
    QCOMPARE(unzipList(fx.folder() + QStringLiteral("/dbbak/") + archiveName()),
             (QStringList{QStringLiteral("jlxx.mdb"), QStringLiteral("system.mdb")}));

    // A restore of it leaves the files it does not hold as they are.
    const QByteArray mainBefore = digest(fx.dataPath(QStringLiteral("main.mdb")));
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    QCOMPARE(digest(fx.dataPath(QStringLiteral("main.mdb"))), mainBefore);
}

void TestBackup::leftoverWorkingFolderIsRemoved()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A working folder left from an earlier run, holding a file that the new backup must not pick
    // up.
    const QString work = fx.path(QStringLiteral("dbbak_temp"));
    QVERIFY(QDir().mkpath(work));
    QFile stale(work + QStringLiteral("/stale.mdb"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left over");
    stale.close();

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window, false);
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_系统"), true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // Only the ticked file is archived; the stale one is not.
    QCOMPARE(unzipList(fx.folder() + QStringLiteral("/dbbak/") + archiveName()),
             QStringList{QStringLiteral("system.mdb")});
    // The working folder, leftover included, is gone after the backup.
    QVERIFY(!QFileInfo::exists(work));
}

void TestBackup::fileThatCannotBeCopied()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A prior record, which a failed backup must leave as it is.
    QVERIFY(platform::writeIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"),
                               QStringLiteral("备份文件名"), QStringLiteral("earlier.bak")));
    // With ddxx.mdb gone, copying that ticked file fails.
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("ddxx.mdb"))));

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // Only the failure message shows, with no question before it.
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("数据库备份失败!ddxx.mdb")),
             qPrintable(fx.dialogs().lastText()));
    // The failed backup leaves no archive and no working folder.
    QVERIFY(!QFileInfo::exists(fx.folder() + QStringLiteral("/dbbak/") + archiveName()));
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
    QCOMPARE(iniValue(fx, "备份文件名"), QStringLiteral("earlier.bak"));
}

void TestBackup::restoreCancelled()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    // Taken after the change, so the comparison proves the declined restore changed nothing.
    const QList<QByteArray> changed = dataDigests(fx);

    fx.dialogs().clear();
    // Answering No to the question stops the restore before any file changes.
    fx.dialogs().answerNext(platform::Answer::No);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的恢复操作!"));
    QCOMPARE(dataDigests(fx), changed);
}

void TestBackup::restoreWithoutRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Without dbbak.ini there is no record of an archive to restore.
    QFile::remove(fx.path(QStringLiteral("dbbak.ini")));
    const QList<QByteArray> before = dataDigests(fx);
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    // No question is asked.
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().lastText(),
             QStringLiteral("你还没有进行过备份,或是手工删除了程序运行目录下的备份配置文件,\n"
                            "恢复程序得不到足够的信息,操作将取消."));
    QCOMPARE(dataDigests(fx), before);
}

void TestBackup::restoreMissingArchive()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // The record still names the archive, but the file is gone.
    QVERIFY(QFile::remove(fx.folder() + QStringLiteral("/dbbak/") + archiveName()));
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    const QList<QByteArray> changed = dataDigests(fx);

    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    // The failure text has a reason after its prefix, as the next check requires.
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!")), qPrintable(fx.dialogs().lastText()));
    QVERIFY(fx.dialogs().lastText().size() > QStringLiteral("备份恢复失败!").size());
    QCOMPARE(dataDigests(fx), changed);
}

void TestBackup::restoreRefusesEntryOutsideData_data()
{
    // Entry names that would resolve outside the extraction folder: one or two levels up, or an
    // absolute path.
    QTest::addColumn<QString>("badEntry");
    QTest::newRow("../ entry") << QStringLiteral("../evil.mdb");
    QTest::newRow("../../ entry") << QStringLiteral("../../evil.mdb");
    QTest::newRow("absolute entry") << QStringLiteral("/tmp/evil-from-archive.mdb");
}

void TestBackup::restoreRefusesEntryOutsideData()
{
    QFETCH(QString, badEntry);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir store;
    QVERIFY(store.isValid());
    // The archive lies outside the program folder; the record written below points the restore at
    // it.
    const QString archive = store.path() + QStringLiteral("/bad.bak");
    // A good-looking system.mdb first, then the entry that would escape.
    QVERIFY(writeZip(archive, {{QStringLiteral("system.mdb"), QByteArray("not the real database")},
                               {badEntry, QByteArray("escaped")}}));
    const QString ini = fx.path(QStringLiteral("dbbak.ini"));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"), store.path() + QLatin1Char('/')));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份文件名"), QStringLiteral("bad.bak")));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份时间"), QStringLiteral("9时5分0秒")));
    const QList<QByteArray> before = dataDigests(fx);

    appshell::SettingsWindow window;
    window.show();
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QVERIFY2(fx.dialogs().lastText() != QStringLiteral("备份已成功恢复!"), "a harmful archive was extracted");
    // Either refusal text is accepted; the test only requires that nothing was extracted.
    QVERIFY(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!"))
            || fx.dialogs().lastText() == QStringLiteral("备份在恢复时发生参数错误,请联系网管解决."));
    // The seven database files are unchanged byte for byte.
    QCOMPARE(dataDigests(fx), before);
    // These are the places an escaping entry could land: the program folder, its parent folder and
    // the absolute path.
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("evil.mdb"))));
    QVERIFY(!QFileInfo::exists(QFileInfo(fx.folder()).absolutePath() + QStringLiteral("/evil.mdb")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil-from-archive.mdb")));
}

void TestBackup::boxesStartTicked()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    for (const char *box : kBoxes) {
        // Looked up by object name, so a missing box fails the test instead of passing.
        auto *check = window.findChild<QCheckBox *>(QString::fromUtf8(box));
        QVERIFY(check);
        QVERIFY2(check->isChecked(), box);
    }
}

void TestBackup::backupWithoutBoxRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    // The archive and the record of the first backup, compared byte for byte after the refused
    // one.
    const QByteArray good = readFile(archive);
    const QByteArray ini = readFile(fx.path(QStringLiteral("dbbak.ini")));
    QVERIFY(!good.isEmpty());

    fx.dialogs().clear();
    tickAll(&window, false);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // Only the warning shows: no question and no success message.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请至少选择一个需要备份的数据库!")});
    QCOMPARE(readFile(archive), good);
    QCOMPARE(readFile(fx.path(QStringLiteral("dbbak.ini"))), ini);
    // The refused backup does not even create its working folder.
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
}

void TestBackup::keepingTheFullerArchive()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    // No boxes are set here; the test relies on all seven starting ticked.
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    const QByteArray full = readFile(archive);
    const QByteArray ini = readFile(fx.path(QStringLiteral("dbbak.ini")));

    fx.dialogs().clear();
    // Unticking main.mdb makes the new set leave out a database that the day's archive holds.
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_主数据库"), false));
    fx.dialogs().answerNext(platform::Answer::No);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的备份操作!"));
    // Answering No keeps the fuller archive and its record byte for byte.
    QCOMPARE(readFile(archive), full);
    QCOMPARE(readFile(fx.path(QStringLiteral("dbbak.ini"))), ini);
}

// A second backup of the day asks before its archive replaces one that
// holds a database it leaves out, whatever the counts.
void TestBackup::sameDayBackupOfAnotherSet_data()
{
    QTest::addColumn<QStringList>("first");    // boxes of the first backup
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("leftOut");      // named in the question; empty: no question
    const QString system = QStringLiteral("选择框_数据库备份_系统");
    const QString main = QStringLiteral("选择框_数据库备份_主数据库");
    const QString mail = QStringLiteral("选择框_数据库备份_经理信箱");
    // Traced: the first archive holds system.mdb and the second backup only main.mdb, so
    // system.mdb is left out and named in the question.
    QTest::newRow("系统, then 主数据库") << QStringList{system} << QStringList{main} << QStringLiteral("system.mdb");
    QTest::newRow("系统 and 信箱, then 主数据库 and 信箱")
        << QStringList{system, mail} << QStringList{main, mail} << QStringLiteral("system.mdb");
    // The new set holds everything the archive has, so it replaces the archive without asking.
    QTest::newRow("系统, then 系统 and 主数据库") << QStringList{system} << QStringList{system, main} << QString();
    QTest::newRow("the same set again") << QStringList{main} << QStringList{main} << QString();
}

void TestBackup::sameDayBackupOfAnotherSet()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, leftOut);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    tickAll(&window, false);
    for (const QString &box : first)
        QVERIFY(setChecked(&window, box, true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    const QByteArray kept = readFile(archive);
    QVERIFY(!kept.isEmpty());

    tickAll(&window, false);
    for (const QString &box : second)
        QVERIFY(setChecked(&window, box, true));
    fx.dialogs().clear();
    if (!leftOut.isEmpty()) {
        // No keeps the archive of the day as it was.
        fx.dialogs().answerNext(platform::Answer::No);
        QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
        QCOMPARE(fx.dialogs().count(), 2);
        QCOMPARE(fx.dialogs().shown().at(0).buttons, platform::Buttons::YesNo);
        QVERIFY2(fx.dialogs().shown().at(0).text.contains(QStringLiteral("不含其中的") + leftOut + QLatin1Char('.')),
                 qPrintable(fx.dialogs().shown().at(0).text));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的备份操作!"));
        QCOMPARE(readFile(archive), kept);
        fx.dialogs().clear();
        // After No, the same backup is run again and answered Yes.
        fx.dialogs().answerNext(platform::Answer::Yes);
    }
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // Without a question there is one dialog, the success message; with one, there are the
    // question and the message.
    QCOMPARE(fx.dialogs().count(), leftOut.isEmpty() ? 1 : 2);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
    // The replaced archive holds only the second set.
    QCOMPARE(unzipList(archive).size(), second.size());
}

// A crash left a hot journal beside main.mdb: the file alone is a torn
// state. The archived copy is the database as it was before the crashed
// transaction, and passes the integrity check.
void TestBackup::backupWithCrashJournal()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString db = fx.dataPath(QStringLiteral("main.mdb"));
    // The content before the crashed transaction, which the archived copy must equal.
    const QByteArray before = contentDigest(db);
    {
        sqlite3 *writer = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(db).constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A tiny cache makes SQLite write changed pages into the file
        // before the commit, with the journal holding the old ones.
        QCOMPARE(sqlite3_exec(writer, "pragma cache_size = 2; begin; create table 垃圾 (x);", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // 300 rounds of about 900 random bytes plus an order overflow the two-page cache, so
        // changed pages reach the file while the transaction is still open.
        for (int i = 0; i < 300; ++i)
            sqlite3_exec(writer, "insert into 垃圾 values (randomblob(900)); insert into 业务单 (业务单号) values (hex(randomblob(50)));",
                         nullptr, nullptr, nullptr);
        QVERIFY(QFileInfo::exists(db + QStringLiteral("-journal")));
        // The crash: the files as they are now, with the transaction open.
        QVERIFY(QFile::copy(db, db + QStringLiteral(".crashed")));
        QVERIFY(QFile::copy(db + QStringLiteral("-journal"), db + QStringLiteral(".crashed-journal")));
        // Rolled back and closed, so that only the copies carry the crash.
        sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    QVERIFY(QFile::remove(db));
    // The crashed pair replaces the real file: main.mdb with a hot journal beside it.
    QVERIFY(QFile::rename(db + QStringLiteral(".crashed"), db));
    QVERIFY(QFile::rename(db + QStringLiteral(".crashed-journal"), db + QStringLiteral("-journal")));

    appshell::SettingsWindow window;
    window.show();
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));

    QTemporaryDir out;
    // Extracted outside data/ with extractArchive; the result 1 means success.
    QCOMPARE(platform::extractArchive(fx.folder() + QStringLiteral("/dbbak/") + archiveName(), out.path()), 1);
    const QString copy = out.filePath(QStringLiteral("main.mdb"));
    QString why;
    QVERIFY2(platform::checkDatabaseIntegrity(copy, &why), qPrintable(why));
    // The copy equals the content before the transaction, so the journal's old pages were applied
    // instead of the torn file being archived.
    QCOMPARE(contentDigest(copy), before);
}

// Another program holds a write lock on a database for 300 ms: the backup
// waits for it instead of failing.
void TestBackup::backupWaitsForBriefLock()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    // The lock is held on ywzhxx.mdb before the backup starts.
    BriefLock lock(fx.dataPath(QStringLiteral("ywzhxx.mdb")), 300);
    QVERIFY(lock.isHeld());
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
}

void TestBackup::restoreRefusesArchive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // main.mdb is stored as a symbolic link whose target is a system path; the refusal names the
    // link.
    QTest::newRow("link") << QStringLiteral("link") << QStringLiteral("备份文件中的\"main.mdb\"是一个链接");
    QTest::newRow("text file") << QStringLiteral("text file")
                               << QStringLiteral("备份文件中的\"system.mdb\"不是完好的数据库");
    QTest::newRow("extra entry") << QStringLiteral("extra entry")
                                 << QStringLiteral("备份文件中的\"readme.txt\"不是本系统的数据库文件");
    QTest::newRow("folder entry") << QStringLiteral("folder entry")
                                  << QStringLiteral("备份文件中的\"main.mdb/\"不是本系统的数据库文件");
    QTest::newRow("database lacking a table") << QStringLiteral("lacking table")
                                              << QStringLiteral("备份文件中的\"main.mdb\"缺少数据表\"业务状态\"");
    QTest::newRow("second member damaged") << QStringLiteral("second damaged")
                                           << QStringLiteral("备份文件中的\"main.mdb\"不是完好的数据库");
    // What the integrity check found, said in Chinese.
    QTest::newRow("index out of step with its table")
        << QStringLiteral("index out of step")
        << QStringLiteral("备份文件中的\"main.mdb\"不是完好的数据库(数据库文件已损坏:"
                          "索引\"ix_业务状态_业务单号\"中缺少数据表第1行的条目),没有恢复任何文件.");
    // Two members of one name: the archive is refused as unreadable, in
    // Chinese.
    QTest::newRow("two members of one name") << QStringLiteral("one name twice")
                                             << QStringLiteral(":压缩文件中有两个同名的文件");
    // An archive with no entries at all, made by compressFolder from an empty folder.
    QTest::newRow("empty archive") << QStringLiteral("empty") << QStringLiteral("中没有数据库,没有恢复任何文件.");
}

void TestBackup::restoreRefusesArchive()
{
    // kind selects the archive to build; expected is text that the refusal must contain.
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir store;
    const QString archive = store.filePath(QStringLiteral("bad.bak"));
    // A good system.mdb that differs from the one in data/.
    const QByteArray goodSystem = changedDatabase(fx, QStringLiteral("system.mdb"),
                                                  QStringLiteral("insert into 操作员 (登陆帐号) values ('later')"));
    // A real system.mdb that differs from data/, so a restore that went through would show as a
    // change.
    QVERIFY(!goodSystem.isEmpty());
    QList<QPair<QString, QByteArray>> entries;
    QStringList links;
    if (kind == QLatin1String("link")) {
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("main.mdb"), QByteArray("/etc/passwd")}};
        links << QStringLiteral("main.mdb");
    } else if (kind == QLatin1String("text file")) {
        // A text file under a database's name, with no other entry.
        entries = {{QStringLiteral("system.mdb"), QByteArray("这不是数据库\n")}};
    } else if (kind == QLatin1String("extra entry")) {
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("readme.txt"), QByteArray("hello")}};
    } else if (kind == QLatin1String("folder entry")) {
        // A folder entry under a database's name, with a slash at the end.
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("main.mdb/"), QByteArray()}};
    } else if (kind == QLatin1String("lacking table")) {
        entries = {{QStringLiteral("system.mdb"), goodSystem},
                   {QStringLiteral("main.mdb"),
                    changedDatabase(fx, QStringLiteral("main.mdb"), QStringLiteral("drop table 业务状态"))}};
    } else if (kind == QLatin1String("index out of step")) {
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("main.mdb"), mainWithIndexOutOfStep(fx)}};
        // An empty result means the index trick failed, not that the restore refused.
        QVERIFY(!entries.last().second.isEmpty());
    } else if (kind == QLatin1String("one name twice")) {
        // Written under two names of one length, then the second renamed in
        // the archive's bytes (its local header and its directory entry).
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("systen.mdb"), goodSystem}};
    } else if (kind == QLatin1String("second damaged")) {
        QByteArray damaged = readFile(fx.dataPath(QStringLiteral("main.mdb")));
        // More than 8192 bytes, so at least 4096 of them get overwritten.
        QVERIFY(damaged.size() > 8192);
        // Everything from byte 4096 on is overwritten, while the first 4096 bytes, with SQLite's
        // 100-byte header, stay as they were.
        for (int i = 4096; i < damaged.size(); ++i)
            damaged[i] = char(0x5a);
        entries = {{QStringLiteral("system.mdb"), goodSystem}, {QStringLiteral("main.mdb"), damaged}};
    }
    if (kind == QLatin1String("empty")) {
        QTemporaryDir emptyFolder;
        QCOMPARE(platform::compressFolder(emptyFolder.path(), archive), 1);
    } else {
        QVERIFY(writeZip(archive, entries, links));
    }
    if (kind == QLatin1String("one name twice")) {
        QByteArray bytes = readFile(archive);
        // Both the local header and the directory entry hold the name. Because the two names have
        // one length, every offset stays valid, and the CRC covers only the data, so the archive
        // stays well formed with one name twice.
        QCOMPARE(bytes.count("systen.mdb"), 2);
        bytes.replace("systen.mdb", "system.mdb");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    restoreIsRefused(fx, store.path(), expected);
}

// A restored database holds nothing but the program's own schema, and a
// restored system.mdb keeps an administrator who can log in; otherwise the
// archive is refused and data/ stays as it was.
void TestBackup::restoreRefusesForeignSchema_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sql");       // run on a copy of the fixture's file
    QTest::addColumn<QString>("expected");  // part of the refusal
    QTest::newRow("trigger raising an operator")
        << QStringLiteral("system.mdb")
        << QStringLiteral("create trigger 升级 after update on 操作员 begin update 操作员 set 级别 = '管理员'; end")
        << QStringLiteral("备份文件中的\"system.mdb\"含有本系统没有的触发器\"升级\"");
    QTest::newRow("trigger deleting every order")
        << QStringLiteral("main.mdb")
        << QStringLiteral("create trigger t after insert on 业务状态 begin delete from 业务单; end")
        << QStringLiteral("备份文件中的\"main.mdb\"含有本系统没有的触发器\"t\"");
    QTest::newRow("the program's trigger changed")
        << QStringLiteral("sc.mdb")
        << QStringLiteral("drop trigger \"tr_业绩提成_编号\"; create trigger \"tr_业绩提成_编号\" after insert on "
                          "业绩提成 begin delete from 业绩提成; end")
        << QStringLiteral("备份文件中的\"sc.mdb\"中触发器\"tr_业绩提成_编号\"的定义与本系统的不符");
    QTest::newRow("view") << QStringLiteral("system.mdb") << QStringLiteral("create view 全体 as select * from 操作员")
                          << QStringLiteral("备份文件中的\"system.mdb\"含有本系统没有的视图\"全体\"");
    // The table's own columns with a constraint that refuses every write.
    QString stages = QStringLiteral("\"业务单号\" TEXT");
    // The column list is 业务单号 plus nine stage columns defaulting to 否, so that only check (0) sets
    // the new table apart.
    for (const char *stage : {"已受理", "已入库", "已出库", "已物流", "已中转", "已到港", "已派送", "已签收", "已结款"})
        stages += QStringLiteral(", \"%1\" TEXT DEFAULT '否'").arg(QString::fromUtf8(stage));
    // The index is created again after the drop, so the table's definition is the only difference
    // reported.
    QTest::newRow("table with check (0)")
        << QStringLiteral("main.mdb")
        << QStringLiteral("drop table 业务状态; create table \"业务状态\" (%1, check (0)); "
                          "create index \"ix_业务状态_业务单号\" on \"业务状态\" (\"业务单号\")")
               .arg(stages)
        << QStringLiteral("备份文件中的\"main.mdb\"中数据表\"业务状态\"的定义与本系统的不符");
    // 开单次数 is created again with INTEGER types for three of its columns.
    QTest::newRow("other column type")
        << QStringLiteral("system.mdb")
        << QStringLiteral("drop table 开单次数; create table 开单次数 (业务单号 TEXT, 检货号 INTEGER, "
                          "发货清单号 INTEGER, 调度单号 INTEGER)")
        << QStringLiteral("备份文件中的\"system.mdb\"中数据表\"开单次数\"的定义与本系统的不符");
    // A table the program does not have, added to jlxx.mdb.
    QTest::newRow("extra table") << QStringLiteral("jlxx.mdb") << QStringLiteral("create table 另外 (x TEXT)")
                                 << QStringLiteral("备份文件中的\"jlxx.mdb\"含有本系统没有的数据表\"另外\"");
    QTest::newRow("extra unique index")
        << QStringLiteral("system.mdb") << QStringLiteral("create unique index 唯一 on 操作员 (级别)")
        << QStringLiteral("备份文件中的\"system.mdb\"含有本系统没有的索引\"唯一\"");
    const QString noAdministrator = QStringLiteral("备份文件中的\"system.mdb\"中没有可以登陆的管理员帐号");
    // An empty 操作员 leaves no account at all to log in with.
    QTest::newRow("empty 操作员") << QStringLiteral("system.mdb") << QStringLiteral("delete from 操作员")
                                 << noAdministrator;
    // The login finds an account by the text typed; one stored as bytes
    // is never found.
    QTest::newRow("administrator's account stored as bytes")
        << QStringLiteral("system.mdb") << QStringLiteral("update 操作员 set 登陆帐号 = cast(登陆帐号 as blob)")
        << noAdministrator;
    // Traced: every password is cleared, b is an administrator without one, and c has a real hash
    // but the level 岗位操作员, so no administrator can log in.
    QTest::newRow("only passwordless administrators")
        << QStringLiteral("system.mdb")
        << QStringLiteral("update 操作员 set 密码 = ''; insert into 操作员 (登陆帐号, 级别) values ('b', '管理员'); "
                          "insert into 操作员 (登陆帐号, 级别, 密码) values ('c', '岗位操作员', '%1')")
               .arg(platform::hashPassword(QStringLiteral("pw")))
        << noAdministrator;
}

void TestBackup::restoreRefusesForeignSchema()
{
    QFETCH(QString, file);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir store;
    // The file of the row, after its SQL ran on a copy.
    const QByteArray changed = changedDatabase(fx, file, sql);
    QVERIFY(!changed.isEmpty());
    QList<QPair<QString, QByteArray>> entries;
    // A good member comes first, so the refusal is not of the first file read.
    if (file != QLatin1String("ddxx.mdb"))
        entries.append({QStringLiteral("ddxx.mdb"), readFile(fx.dataPath(QStringLiteral("ddxx.mdb")))});
    entries.append({file, changed});
    QVERIFY(writeZip(store.filePath(QStringLiteral("bad.bak")), entries));
    // The refusal must start with the prefix and the expected reason, and the next checks also
    // require it to end by saying nothing was restored.
    restoreIsRefused(fx, store.path(), QStringLiteral("备份恢复失败!") + expected);
    QVERIFY(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!") + expected));
    QVERIFY(fx.dialogs().lastText().endsWith(QStringLiteral(",没有恢复任何文件.")));
}

void TestBackup::restoreFailingHalfWayPutsOldFilesBack()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    // A backup of all seven files, since the boxes start ticked.
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    const QMap<QString, QByteArray> before = dataFolderBytes(fx);

    // Set before the click and reset to 0 straight after it, so only this restore is affected.
    appshell::failRestoreAtMemberForTesting(2);
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    appshell::failRestoreAtMemberForTesting(0);
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!无法替换文件")),
             qPrintable(fx.dialogs().lastText()));
    // data/ equals its state before the restore, subfolders included.
    QCOMPARE(dataFolderBytes(fx), before);
    // 2 is the fixture's operator plus later, so the changed system.mdb is back.
    QCOMPARE(operatorCount(fx), 2);
}

// Journals left beside the files being replaced would be rolled into the
// restored databases: they go with the old files.
void TestBackup::restoreRemovesStaleJournals()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    // A backup of all seven files, whose contents are taken right after.
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    const QList<QByteArray> backedUp = dataContents(fx);
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    // 600 bytes of junk each, under the journal name of system.mdb and the WAL name of main.mdb.
    QFile journal(fx.dataPath(QStringLiteral("system.mdb-journal")));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(600, 'j'));
    journal.close();
    QFile wal(fx.dataPath(QStringLiteral("main.mdb-wal")));
    QVERIFY(wal.open(QIODevice::WriteOnly));
    wal.write(QByteArray(600, 'w'));
    wal.close();

    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    QVERIFY(!QFileInfo::exists(fx.dataPath(QStringLiteral("system.mdb-journal"))));
    QVERIFY(!QFileInfo::exists(fx.dataPath(QStringLiteral("main.mdb-wal"))));
    // The restored rows equal those backed up, so the junk journals played no part.
    QCOMPARE(dataContents(fx), backedUp);
    // No staging folder is left in data/.
    QCOMPARE(QDir(fx.path(QStringLiteral("data"))).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}


void TestBackup::restoreMeasuresArchiveFirst_data()
{
    QTest::addColumn<qint64>("memberSize");
    QTest::addColumn<qint64>("freeSpace");   // -1: the disk's own
    QTest::addColumn<QString>("expected");
    // Only the free space bounds a member: a database of 1.5 GB is refused
    // for the space it needs, not for its size.
    QTest::newRow("large member larger than the free space")
        << qint64(1536) * 1024 * 1024 << qint64(1024) * 1024 * 1024
        << QStringLiteral("备份恢复失败!备份文件中的数据库解压后共有1536.0 MB,而数据文件夹");
    // Worked: 3 MiB is declared against 2 MiB free, and the message gives 3.0 MB.
    QTest::newRow("member larger than the free space")
        << qint64(3) * 1024 * 1024 << qint64(2) * 1024 * 1024
        << QStringLiteral("备份恢复失败!备份文件中的数据库解压后共有3.0 MB,而数据文件夹");
}

// The sizes the archive declares are read before anything is unpacked:
// members larger than the free space are refused at once, with data/
// untouched and the reason in the message.
void TestBackup::restoreMeasuresArchiveFirst()
{
    QFETCH(qint64, memberSize);
    QFETCH(qint64, freeSpace);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir store;
    const QString archive = store.filePath(QStringLiteral("big.bak"));
    // One member declared at memberSize bytes, while the archive itself stays small.
    QVERIFY(writeZeroMemberZip(archive, QStringLiteral("main.mdb"), memberSize));
    // Stays under 8 MB even for the 1536 MiB member.
    QVERIFY(QFileInfo(archive).size() < 8 * 1024 * 1024);
    recordArchive(fx, store.path(), QStringLiteral("big.bak"));
    const QMap<QString, QByteArray> before = dataFolderBytes(fx);

    appshell::SettingsWindow window;
    window.show();
    // The free space the restore sees is replaced by freeSpace, and set back to -1 after the
    // click.
    appshell::setDataDiskFreeSpaceForTesting(freeSpace);
    fx.dialogs().answerNext(platform::Answer::Yes);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    const qint64 took = clock.elapsed();
    appshell::setDataDiskFreeSpaceForTesting(-1);
    QVERIFY2(fx.dialogs().lastText().startsWith(expected), qPrintable(fx.dialogs().lastText()));
    QVERIFY2(fx.dialogs().lastText().endsWith(QStringLiteral("没有恢复任何文件.")), qPrintable(fx.dialogs().lastText()));
    // data/ is untouched, subfolders included.
    QCOMPARE(dataFolderBytes(fx), before);
    // Refused from the archive's directory, not after unpacking the member.
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
}

void TestBackup::cancelledBackupWritesNoArchive()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // About 61 MB of random orders, so the backup runs long enough for its progress dialog to show
    // and be cancelled.
    QVERIFY(growMainDatabase(fx, 60));
    const QString folder = fx.folder() + QStringLiteral("/dbbak/");
    const QString archive = folder + archiveName();
    // Removed so that any archive found afterwards could only come from this backup.
    QFile::remove(archive);
    // Listed with hidden files, to catch a partly written archive under another name too.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    CancelWhenShown canceller;
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QVERIFY(canceller.cancelled >= 1);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的备份操作!"));
    QVERIFY(!QFileInfo::exists(archive));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);   // no half archive either
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
    // The fixture has no recorded archive, and the cancelled backup must not add one.
    QVERIFY(iniValue(fx, "备份文件名").isEmpty());
}

void TestBackup::cancelledRestoreLeavesDataAsItWas()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // About 61 MB, so the restore too runs long enough to be cancelled.
    QVERIFY(growMainDatabase(fx, 60));
    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    // Taken after the later operator was added, so the check proves the cancelled restore changed
    // nothing.
    const QMap<QString, QByteArray> before = dataFolderBytes(fx);

    CancelWhenShown canceller;
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QVERIFY(canceller.cancelled >= 1);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的恢复操作!"));
    QCOMPARE(dataFolderBytes(fx), before);
}

void TestBackup::closeDuringWorkCancelsIt_data()
{
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<CloseDuringWork::How>("how");
    QTest::newRow("backup, window manager") << false << CloseDuringWork::ByWindowManager;
    QTest::newRow("backup, close()") << false << CloseDuringWork::ByCall;
    QTest::newRow("restore, window manager") << true << CloseDuringWork::ByWindowManager;
    QTest::newRow("restore, close()") << true << CloseDuringWork::ByCall;
}

// The settings window closed in the middle of a backup or a restore: the
// window stays until the work is over, the work is cancelled as by its
// cancel button (the cancel message, no archive, data/ as it was), and
// then the window goes.
void TestBackup::closeDuringWorkCancelsIt()
{
    QFETCH(bool, restoring);
    QFETCH(CloseDuringWork::How, how);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // About 4 MB of orders, so the work is still running when the window is closed.
    QVERIFY(growMainDatabase(fx, 4));
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    // The QPointer turns null once the window is destroyed, which the end of the test waits for.
    QPointer<appshell::SettingsWindow> window = new appshell::SettingsWindow;
    window->show();
    tickAll(window);
    if (restoring) {
        QVERIFY(click(window, QStringLiteral("按钮_数据库备份_备份")));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
        QVERIFY(addOperator(fx, QStringLiteral("later")));
        fx.dialogs().answerNext(platform::Answer::Yes);
    } else {
        // For the backup rows there is no archive beforehand, so finding none afterwards shows the
        // backup was cancelled.
        QFile::remove(archive);
    }
    const QMap<QString, QByteArray> before = dataFolderBytes(fx);
    {
        // Closes the window in the given way while the work runs; its scope ends before the checks
        // below.
        CloseDuringWork closer(window, how);
        QVERIFY(click(window, restoring ? QStringLiteral("按钮_数据库备份_恢复") : QStringLiteral("按钮_数据库备份_备份")));
        QVERIFY(closer.asked());
        // The window still exists when the click returns, because closing waited for the work to
        // end.
        QVERIFY(window);
    }
    QCOMPARE(fx.dialogs().lastText(),
             restoring ? QStringLiteral("用户取消了当前的恢复操作!") : QStringLiteral("用户取消了当前的备份操作!"));
    QCOMPARE(dataFolderBytes(fx), before);
    if (!restoring)
        QVERIFY(!QFileInfo::exists(archive));
    // QTRY_VERIFY runs the event loop until the window is gone, up to its timeout.
    QTRY_VERIFY(!window);
}

// A main.mdb beyond 1 GiB (its freed pages kept) is backed up and restored
// like any other: the restore is bounded by the sizes the archive declares
// and the free space, not by a fixed size.
void TestBackup::backupLargerThanAGibibyteIsRestored()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString main = fx.dataPath(QStringLiteral("main.mdb"));
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(main).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // With journal_mode off, no journal file is written for these writes. Two zeroblobs of
        // 540,000,000 bytes push the file past 1 GiB, and deleting their rows leaves the freed
        // pages in the file.
        const char *grow = "pragma journal_mode = off; pragma synchronous = off;"
                           "insert into 业务单 (业务单号, 发货方式) values ('big1', zeroblob(540000000));"
                           "insert into 业务单 (业务单号, 发货方式) values ('big2', zeroblob(540000000));"
                           "delete from 业务单 where 业务单号 in ('big1', 'big2');";
        QCOMPARE(sqlite3_exec(db, grow, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const qint64 size = QFileInfo(main).size();
    // Worked: 2 × 540,000,000 = 1,080,000,000 bytes, above 2^30 = 1,073,741,824.
    QVERIFY2(size > (qint64(1) << 30), qPrintable(QString::number(size)));
    const QList<QByteArray> backedUp = dataContents(fx);

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
    QVERIFY(addOperator(fx, QStringLiteral("later")));

    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    // The restored file has the same size, freed pages included.
    QCOMPARE(QFileInfo(main).size(), size);
    QCOMPARE(dataContents(fx), backedUp);
}

void TestBackup::backupPathGbkCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("folderName");      // of the backup folder typed
    QTest::addColumn<QString>("programFolder");   // the program folder's own name, empty: the fixture's
    QTest::addColumn<QString>("expected");   // %E the folder it lies in, %P the program folder
    QTest::newRow("backup folder with ß") << QStringLiteral("bakß") << QString()
                                          << QStringLiteral("数据库备份失败!备份路径\"%E/bakß/\"中的字符\"ß\"无法写入"
                                                            "配置文件dbbak.ini,没有进行备份.");
    QTest::newRow("backup folder with an emoji") << QStringLiteral("备份😀") << QString()
                                                 << QStringLiteral("数据库备份失败!备份路径\"%E/备份😀/\"中的字符\"😀\"无法写入"
                                                                   "配置文件dbbak.ini,没有进行备份.");
    QTest::newRow("program folder with ß") << QStringLiteral("bak") << QStringLiteral("Straße")
                                           << QStringLiteral("数据库备份失败!程序文件夹\"%P/dbbak/\"中的字符\"ß\"无法写入"
                                                             "配置文件dbbak.ini,没有进行备份.");
}

// A backup whose record dbbak.ini could not hold (written as "?", it would
// find nothing) is refused before anything is written: no folder, no
// archive, and the previous record stays.
void TestBackup::backupPathGbkCannotHoldIsRefused()
{
    QFETCH(QString, folderName);
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir elsewhere;
    const QString good = elsewhere.filePath(QStringLiteral("good/"));
    QVERIFY(QDir().mkpath(good));
    // Backs up all seven files into good/ directly through BackupDatabases, with 1 meaning
    // success, so dbbak.ini holds a record that must survive.
    QCOMPARE(appshell::BackupDatabases(kFiles, good), 1);
    std::unique_ptr<ProgramFolderCopy> copy;
    if (!programFolder.isEmpty()) {
        // A copy of the program folder under the given name, for the row where the program
        // folder's own path holds the character.
        copy = std::make_unique<ProgramFolderCopy>(fx, programFolder);
        QVERIFY(copy->isValid());
    }
    const QString program = copy ? copy->folder() : fx.folder();
    const QString ini = program + QStringLiteral("/dbbak.ini");
    const QByteArray record = readFile(ini);
    QVERIFY(!record.isEmpty());
    const QStringList before = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    fx.dialogs().clear();
    const QString typed = elsewhere.filePath(folderName) + QLatin1Char('/');
    // The result 0 means the backup was refused.
    QCOMPARE(appshell::BackupDatabases(kFiles, typed), 0);
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QString(expected).replace(QLatin1String("%E"), elsewhere.path()).replace(QLatin1String("%P"), program)});
    QCOMPARE(readFile(ini), record);
    // Nothing new lies beside good/, so the typed folder was never created.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(program + QStringLiteral("/dbbak_temp")));
    QCOMPARE(QDir(program + QStringLiteral("/dbbak")).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The last good backup is still the one the restore finds.
    fx.dialogs().answerNext(platform::Answer::Yes);
    // The result 1 shows that the restore still finds the good backup through the record.
    QCOMPARE(appshell::RestoreDatabases(), 1);
}

void TestBackup::restoreRefusesMalformedAdministratorHash_data()
{
    QTest::addColumn<QString>("stored");
    // Each row is one stored password text that the login cannot check a password against.
    for (const auto &[name, hash] : malformedPasswordHashes())
        QTest::newRow(name) << hash;
    // Well formed, but checking a password against it would never end or
    // could not be done: the login refuses it, and so does the restore.
    for (const auto &[name, hash] : costlyPasswordHashes())
        QTest::newRow(name) << hash;
}

// An archive whose only administrator has a stored password the login
// cannot check a password against: nobody could log in after it.
void TestBackup::restoreRefusesMalformedAdministratorHash()
{
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir store;
    // Every operator gets the stored text as password, so no administrator keeps a usable hash.
    const QByteArray system = changedDatabase(fx, QStringLiteral("system.mdb"),
                                              QStringLiteral("update 操作员 set 密码 = '%1'").arg(stored));
    QVERIFY(!system.isEmpty());
    QVERIFY(writeZip(store.filePath(QStringLiteral("bad.bak")), {{QStringLiteral("system.mdb"), system}}));
    restoreIsRefused(fx, store.path(),
                     QStringLiteral("备份恢复失败!备份文件中的\"system.mdb\"中没有可以登陆的管理员帐号"));
}

void TestBackup::backupToFullDiskSaysSo_data()
{
    QTest::addColumn<QString>("fullFolder");
    // The small disk replaces the working folder in one row and the backup folder in the other.
    QTest::newRow("working folder") << QStringLiteral("dbbak_temp");
    QTest::newRow("backup folder") << QStringLiteral("dbbak");
}

// A backup that runs out of disk space says so in Chinese, writes no
// archive and keeps the previous record.
void TestBackup::backupToFullDiskSaysSo()
{
    QFETCH(QString, fullFolder);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // About 2 MB of orders, more than the 512 KiB disk can hold.
    QVERIFY(growMainDatabase(fx, 2));
    const QByteArray record = readFile(fx.path(QStringLiteral("dbbak.ini")));
    // Created first so that the rmdir below succeeds whether or not the folder existed.
    QVERIFY(QDir().mkpath(fx.path(fullFolder)));
    TinyDisk disk(512 * 1024);
    if (!disk.isMounted())
        QSKIP("no small disk can be mounted here");
    QVERIFY(QDir().rmdir(fx.path(fullFolder)));
    // The folder is replaced by a link to the small disk, so the backup's writes there run out of
    // space.
    QVERIFY(QFile::link(disk.path(), fx.path(fullFolder)));
    // Backs up all seven files through BackupDatabases; the result 0 means the backup failed.
    QCOMPARE(appshell::BackupDatabases(kFiles, fx.folder() + QStringLiteral("/dbbak/")), 0);
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("数据库备份失败!")), qPrintable(fx.dialogs().lastText()));
    QVERIFY2(fx.dialogs().lastText().contains(QStringLiteral("磁盘空间不足")), qPrintable(fx.dialogs().lastText()));
    QCOMPARE(readFile(fx.path(QStringLiteral("dbbak.ini"))), record);
    // Nothing is left on the small disk, not even part of an archive.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Removes the link that stood in for the folder.
    QFile::remove(fx.path(fullFolder));
}

// With QtWidgets included, QTEST_MAIN creates a QApplication, which the settings window needs, and
// runs every private slot.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
