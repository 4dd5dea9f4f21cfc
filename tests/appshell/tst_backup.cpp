// Backup and restore of the database files on the backup page of the
// settings window: the archive, dbbak.ini, the working folder, the restore
// with its question, and archives that must not be extracted.
#include "appshell/backup.h"
#include "appshell/settingswindow.h"
#include "platform/convert.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <zip.h>

using namespace testsupport;

namespace {

// Check box names on the backup page, one per database file in kFiles. The tests pair 系统 with
// system.mdb, 市场 with sc.mdb and 经理信箱 with jlxx.mdb.
const char *const kBoxes[] = {"选择框_数据库备份_系统",         "选择框_数据库备份_主数据库",
                              "选择框_数据库备份_业务综合信息", "选择框_数据库备份_调度信息",
                              "选择框_数据库备份_人资后勤",     "选择框_数据库备份_市场",
                              "选择框_数据库备份_经理信箱"};

// The seven data files a full backup should archive. The list is copied and sorted before it is
// compared with unzipList, whose output is sorted.
const QStringList kFiles = {QStringLiteral("system.mdb"), QStringLiteral("main.mdb"), QStringLiteral("ywzhxx.mdb"),
                            QStringLiteral("ddxx.mdb"),   QStringLiteral("rzhq.mdb"), QStringLiteral("sc.mdb"),
                            QStringLiteral("jlxx.mdb")};

QString archiveName()
{
    // Today's date in the text form from platform::dateToText plus ".bak". The tests expect the
    // backup to produce this name and rebuild it after the click, so backup and check must run on
    // the same day.
    return platform::dateToText(platform::today()) + QStringLiteral(".bak");
}

// Entry names as the unzip tool lists them.
QStringList unzipList(const QString &archive)
{
    // Runs the external unzip tool in zipinfo mode (-Z1), which prints one entry name per line.
    // The archive is read by a separate program rather than by the code under test.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    // On a timeout after 30 seconds or a nonzero exit, a one-item sentinel list is returned. It
    // has size 1 and holds no .mdb name, so it fails every comparison the tests make.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {QStringLiteral("<unzip failed>")};
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted so that comparisons do not depend on the order of entries in the archive.
    names.sort();
    return names;
}

// SHA-256 of a file's whole contents. A file that cannot be opened gives an empty array, so two
// missing files compare equal and differ from any existing file.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// One digest per kFiles entry, in kFiles order. Comparing two such lists shows whether any data
// file changed, or appeared or vanished, between two points.
QList<QByteArray> dataDigests(const ProgramFolderFixture &fx)
{
    QList<QByteArray> digests;
    for (const QString &file : kFiles)
        digests << digest(fx.dataPath(file));
    return digests;
}

// Counts rows in the 操作员 table of system.mdb. It returns -1 when either the connection or the
// table fails to open, so a broken database cannot pass as an empty table.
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

// Inserts one operator row with the given account so that system.mdb differs from the backed-up
// copy. This lets a restore be seen in operatorCount and dataDigests.
bool addOperator(const ProgramFolderFixture &fx, const QString &account)
{
    platform::DbConnection connection;
    if (!connection.connect(fx.dataPath(QStringLiteral("system.mdb"))))
        return false;
    const bool ok = connection.execute(QStringLiteral("insert into 操作员 (登陆帐号) values (?)"), {account});
    connection.close();
    return ok;
}

// Reads one key from the [数据库备份] section of dbbak.ini in the program folder. The key is passed as
// UTF-8 because the literals here are Chinese.
QString iniValue(const ProgramFolderFixture &fx, const char *key)
{
    return platform::readIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"), QString::fromUtf8(key));
}

// Builds a ZIP archive with the given entries (name, contents) through libzip.
bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any existing file at the path instead of adding to it.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    for (const auto &entry : entries) {
        // Each entry gets its own heap copy. The last argument of zip_source_buffer (1) hands that
        // copy to libzip to free, so it must outlive this loop until zip_close writes the archive.
        void *copy = malloc(size_t(entry.second.size()));
        memcpy(copy, entry.second.constData(), size_t(entry.second.size()));
        zip_source_t *src = zip_source_buffer(za, copy, zip_uint64_t(entry.second.size()), 1);
        // ZIP_FL_ENC_UTF_8 marks the name as UTF-8, so names like "../evil.mdb" are stored exactly
        // as given.
        if (!src || zip_file_add(za, entry.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_discard drops the half-built archive without writing it.
            zip_discard(za);
            return false;
        }
    }
    // Entries are only written to disk here, so a failure to write surfaces as a nonzero result at
    // this point.
    return zip_close(za) == 0;
}

// Sets all seven backup check boxes at once. Passing false clears them, as done before a partial
// backup.
void tickAll(QWidget *window, bool ticked = true)
{
    for (const char *box : kBoxes)
        QVERIFY(setChecked(window, QString::fromUtf8(box), ticked));
}

} // namespace

// Each slot builds its own ProgramFolderFixture and SettingsWindow, so no files or dialog records
// carry over between tests.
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
    void restoreRefusesEntryOutsideData_data();
    void restoreRefusesEntryOutsideData();
};

void TestBackup::backupAndRestoreAllSeven()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The default backup folder is the program folder plus "/dbbak/" with a final slash. The
    // success message and both path keys in dbbak.ini are expected to hold exactly this text.
    const QString folder = fx.folder() + QStringLiteral("/dbbak/");
    const QList<QByteArray> original = dataDigests(fx);
    const int operators = operatorCount(fx);

    appshell::SettingsWindow window;
    window.show();
    QCOMPARE(text(&window, QStringLiteral("编辑框_数据备份_备份路径")), folder);
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    // messages() must hold exactly one entry: no other dialog may appear during a successful
    // backup.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("数据库已成功备份到") + folder});

    const QString archive = folder + archiveName();
    QVERIFY(QFile::exists(archive));
    QStringList expected = kFiles;
    expected.sort();
    QCOMPARE(unzipList(archive), expected);
    // The dbbak_temp working folder must be gone once the archive is written.
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("dbbak_temp"))));
    QCOMPARE(iniValue(fx, "默认备份路径"), folder);
    QCOMPARE(iniValue(fx, "实际备份路径"), folder);
    QCOMPARE(iniValue(fx, "备份文件名"), archiveName());
    // 备份时间 holds only a time of day. Prefixed with today's date text it must parse as a date-time.
    QVERIFY(platform::textToDateTime(platform::dateToText(platform::today()) + iniValue(fx, "备份时间")).isValid());
    // dbbak.ini is GBK.
    QFile iniFile(fx.path(QStringLiteral("dbbak.ini")));
    QVERIFY(iniFile.open(QIODevice::ReadOnly));
    QVERIFY(iniFile.readAll().contains(platform::toGbk(QStringLiteral("[数据库备份]"))));

    // A changed database comes back with the restore.
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    QCOMPARE(operatorCount(fx), operators + 1);
    // Cleared so the count below covers only the restore: the confirmation question plus the
    // result message.
    fx.dialogs().clear();
    // The queued answer goes to the first question the restore asks.
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().count(), 2);
    const ShownDialog &question = fx.dialogs().shown().at(0);
    QCOMPARE(question.title, QStringLiteral("请确认是否要进行数据恢复"));
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    QCOMPARE(question.icon, platform::Icon::Warning);
    // The question quotes the stored backup time, so it is read from dbbak.ini rather than
    // hard-coded.
    QCOMPARE(question.text, QStringLiteral("上次备份时间为") + iniValue(fx, "备份时间")
                                + QStringLiteral("\n如果恢复备份,将改变当前的数据库信息.真的要进行吗?"));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    QCOMPARE(operatorCount(fx), operators);
    QCOMPARE(dataDigests(fx), original);
}

void TestBackup::folderWithoutFinalSlash()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // No final slash. The archive name is joined to the typed text, so ".../备份" plus the name
    // gives a file in elsewhere, not inside 备份.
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
    const QString archive = typed + archiveName();
    QCOMPARE(QFileInfo(archive).absolutePath(), elsewhere.path());
    QCOMPARE(unzipList(archive).size(), 7);
    QCOMPARE(iniValue(fx, "实际备份路径"), typed);

    // The restore joins the same texts and finds it.
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("备份已成功恢复!"));
    // One row means the row added by addOperator was undone, which shows the restore found the
    // archive through the same joined path.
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
    const QString archive = fx.folder() + QStringLiteral("/dbbak/") + archiveName();
    QCOMPARE(unzipList(archive).size(), 7);

    // The second backup keeps the name and replaces the first archive.
    QVERIFY(platform::writeIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"),
                               QStringLiteral("备份时间"), QStringLiteral("0时0分0秒")));
    tickAll(&window, false);
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_市场"), true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("数据库已成功备份到") + fx.folder() + QStringLiteral("/dbbak/"));
    // The same-named archive now holds only sc.mdb, so it was replaced, not added to.
    QCOMPARE(unzipList(archive), QStringList{QStringLiteral("sc.mdb")});
    // Only one file in dbbak: the second backup made no second archive beside the first.
    QCOMPARE(QDir(fx.folder() + QStringLiteral("/dbbak")).entryList(QDir::Files), QStringList{archiveName()});
    QVERIFY(iniValue(fx, "备份时间") != QStringLiteral("0时0分0秒"));
    QCOMPARE(iniValue(fx, "备份文件名"), archiveName());
}

void TestBackup::onlyTickedFilesAreArchived()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::SettingsWindow window;
    window.show();
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_系统"), true));
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_经理信箱"), true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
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
    // A working folder left with a stray file. The backup must not pack stale.mdb, and must remove
    // the whole folder.
    const QString work = fx.path(QStringLiteral("dbbak_temp"));
    QVERIFY(QDir().mkpath(work));
    QFile stale(work + QStringLiteral("/stale.mdb"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left over");
    stale.close();

    appshell::SettingsWindow window;
    window.show();
    QVERIFY(setChecked(&window, QStringLiteral("选择框_数据库备份_系统"), true));
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(unzipList(fx.folder() + QStringLiteral("/dbbak/") + archiveName()),
             QStringList{QStringLiteral("system.mdb")});
    QVERIFY(!QFileInfo::exists(work));
}

void TestBackup::fileThatCannotBeCopied()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // A known earlier name, so the test can see that a failed backup leaves dbbak.ini untouched.
    QVERIFY(platform::writeIni(fx.path(QStringLiteral("dbbak.ini")), QStringLiteral("数据库备份"),
                               QStringLiteral("备份文件名"), QStringLiteral("earlier.bak")));
    // With ddxx.mdb gone the copy step fails; the error message must name that file.
    QVERIFY(QFile::remove(fx.dataPath(QStringLiteral("ddxx.mdb"))));

    appshell::SettingsWindow window;
    window.show();
    tickAll(&window);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_备份")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("数据库备份失败!ddxx.mdb")});
    // A failed backup leaves neither an archive nor the working folder.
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
    const QList<QByteArray> changed = dataDigests(fx);

    fx.dialogs().clear();
    // Answering No to the question must leave the changed data as it is.
    fx.dialogs().answerNext(platform::Answer::No);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    // Two dialogs: the question and the cancel notice.
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("用户取消了当前的恢复操作!"));
    QCOMPARE(dataDigests(fx), changed);
}

void TestBackup::restoreWithoutRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The return value is not checked; either way dbbak.ini is absent afterwards.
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
    QVERIFY(QFile::remove(fx.folder() + QStringLiteral("/dbbak/") + archiveName()));
    QVERIFY(addOperator(fx, QStringLiteral("later")));
    const QList<QByteArray> changed = dataDigests(fx);

    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!")), qPrintable(fx.dialogs().lastText()));
    // The failure text carries detail beyond the fixed prefix, not the bare prefix alone.
    QVERIFY(fx.dialogs().lastText().size() > QStringLiteral("备份恢复失败!").size());
    QCOMPARE(dataDigests(fx), changed);
}

void TestBackup::restoreRefusesEntryOutsideData_data()
{
    QTest::addColumn<QString>("badEntry");
    // Rows cover one and two levels up and an absolute path, the three ways an entry name can
    // point outside the data folder.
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
    const QString archive = store.path() + QStringLiteral("/bad.bak");
    // A good-looking system.mdb first, then the entry that would escape.
    QVERIFY(writeZip(archive, {{QStringLiteral("system.mdb"), QByteArray("not the real database")},
                               {badEntry, QByteArray("escaped")}}));
    const QString ini = fx.path(QStringLiteral("dbbak.ini"));
    // A final slash is kept because the restore joins this path and the file name as plain text.
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"), store.path() + QLatin1Char('/')));
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份文件名"), QStringLiteral("bad.bak")));
    // Any parseable time will do; it only feeds the question text.
    QVERIFY(platform::writeIni(ini, QStringLiteral("数据库备份"), QStringLiteral("备份时间"), QStringLiteral("9时5分0秒")));
    const QList<QByteArray> before = dataDigests(fx);

    appshell::SettingsWindow window;
    window.show();
    fx.dialogs().answerNext(platform::Answer::Yes);
    QVERIFY(click(&window, QStringLiteral("按钮_数据库备份_恢复")));
    QVERIFY2(fx.dialogs().lastText() != QStringLiteral("备份已成功恢复!"), "a harmful archive was extracted");
    // Either refusal message is accepted, but the data files and every possible landing place must
    // be untouched.
    QVERIFY(fx.dialogs().lastText().startsWith(QStringLiteral("备份恢复失败!"))
            || fx.dialogs().lastText() == QStringLiteral("备份在恢复时发生参数错误,请联系网管解决."));
    QCOMPARE(dataDigests(fx), before);
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("evil.mdb"))));
    // The parent of the program folder, where a "../" entry would land if extracted from the
    // program folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(fx.folder()).absolutePath() + QStringLiteral("/evil.mdb")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil-from-archive.mdb")));
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
