// ZIP archives: compressing a folder, extracting into a folder, and the
// refusal of archives that are damaged or would write outside the target.
#include "platform/ziparchive.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

using testsupport::fileBytes;
using Files = QMap<QString, QByteArray>;

// Replaces any existing file by truncating it and reports failure when opening fails or fewer
// bytes are written than given; it does not create missing parent folders, so callers make the
// folder first.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Every file below a folder (relative names) with its contents.
Files folderContents(const QString &folder)
{
    // Walks the tree breadth-first through the pending list and keys each file by its path
    // relative to the root folder, e.g. "子文件夹/不收入.txt"; folders themselves are never recorded, so
    // an empty folder adds nothing to the map.
    Files files;
    const QDir root(folder);
    QStringList pending = {folder};
    while (!pending.isEmpty()) {
        const QDir d(pending.takeFirst());
        // Hidden entries are included so that a leftover temporary file, even a dot-file, changes
        // the snapshot; NoDotAndDotDot keeps the walk from revisiting "." and "..".
        for (const QFileInfo &fi : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                pending.append(fi.absoluteFilePath());
            else
                files.insert(root.relativeFilePath(fi.absoluteFilePath()), fileBytes(fi.absoluteFilePath()));
        }
    }
    return files;
}

QByteArray randomBytes(int size)
{
    // Left uninitialised because the loop below overwrites every byte; bounded(256) yields 0 to
    // 255, so the data barely compresses.
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// An archive written directly with libzip, entries under the names given
// (stored uncompressed when store is set).
bool craftArchive(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries, bool store = false)
{
    // Receives the libzip error code when opening fails; it is not read afterwards.
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    // zip_source_buffer is given a freep of 0 and is only read at zip_close, so each entry's bytes
    // are held in this list until then instead of in the loop's temporaries.
    QList<QByteArray> keep;   // buffers live until zip_close
    for (const auto &e : entries) {
        keep.append(e.second);
        zip_source_t *src = zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        // ZIP_FL_ENC_RAW adds the name bytes as given, so names such as "..\\evil.txt" or an
        // absolute path reach the archive unchanged; libzip refuses a second entry of an existing
        // name, which is why damagedArchive builds its duplicate by editing bytes.
        const zip_int64_t index = zip_file_add(za, e.first.constData(), src, ZIP_FL_ENC_RAW);
        // On a failed add the source was not taken over, so it is freed here and the archive
        // discarded, leaving no file behind.
        if (index < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        // Stored entries keep their data verbatim in the file, which lets damagedArchive find and
        // change a byte of an entry's contents.
        if (store)
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // Nothing is written to disk until zip_close, so its result decides whether the archive exists
    // at all.
    return zip_close(za) == 0;
}

} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void emptyFolder();
    void compressBadArguments_data();
    void compressBadArguments();
    void extractBadArguments_data();
    void extractBadArguments();
    void damagedArchive_data();
    void damagedArchive();
    void escapingEntries_data();
    void escapingEntries();
    void extractionReplacesOldCopies();
    void compressReplacesOldArchive();
};

// Mixes incompressible random data, highly repetitive data, Chinese text, an empty file and a file
// in a subfolder that must be left out, then compresses, lists, checks with an external tool and
// extracts again.
void TestZipArchive::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("dbbak_temp"));
    QVERIFY(QDir().mkpath(source + QStringLiteral("/子文件夹")));
    const Files files = {
        {QStringLiteral("system.mdb"), randomBytes(300 * 1024)},
        {QStringLiteral("main.mdb"), QByteArray(200 * 1024, 'a')},
        {QStringLiteral("业务综合信息.txt"), QStringLiteral("客户信息\n发货清单").toUtf8()},
        {QStringLiteral("空文件"), QByteArray()},
    };
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(source + u'/' + it.key(), it.value()));
    QVERIFY(writeFile(source + QStringLiteral("/子文件夹/不收入.txt"), "x"));

    const QString archive = dir.filePath(QStringLiteral("2026年12月1日.bak"));
    QString error;
    // A result of 1 means success; the other tests expect -1 for bad arguments and 0 for a
    // rejected archive.
    QCOMPARE(platform::compressFolder(source, archive, &error), 1);
    QVERIFY(error.isEmpty());

    // Top-level files under their bare names; subfolders are left out.
    QStringList entries = platform::archiveEntries(archive);
    entries.sort();
    QStringList names = files.keys();
    names.sort();
    QCOMPARE(entries, names);
    // Only files are listed and the source is a folder, so a single entry proves compression left
    // no temporary file beside the archive.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("2026年12月1日.bak")});

    // A standard tool reads the archive and its names.
    QProcess unzip;
    // Needs an unzip program on the PATH; each call may take up to 30 seconds.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
    // Every name must appear in the listing as readable text, which shows the names are stored in
    // an encoding the tool decodes.
    for (const QString &name : names)
        QVERIFY2(listing.contains(name), qPrintable(listing));
    QProcess test;
    // "-tq" checks every entry's CRC quietly; exit code 0 means all entries passed.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
    QVERIFY(test.waitForFinished(30000));
    QCOMPARE(test.exitCode(), 0);

    const QString target = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(platform::extractArchive(archive, target, &error), 1);
    QVERIFY(error.isEmpty());
    // Comparing the whole map shows the empty file was recreated and the subfolder file was
    // neither archived nor extracted.
    QCOMPARE(folderContents(target), files);
}

void TestZipArchive::emptyFolder()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(source));
    const QString archive = dir.filePath(QStringLiteral("empty.bak"));
    QString error;
    // An empty folder still gives a valid archive file with no entries, rather than a failure.
    QCOMPARE(platform::compressFolder(source, archive, &error), 1);
    QVERIFY(QFileInfo::exists(archive));
    QVERIFY(platform::archiveEntries(archive).isEmpty());
    const QString target = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + QStringLiteral("/system.mdb"), "old"));
    // Extracting an archive with no entries succeeds and leaves the existing file with its old
    // contents.
    QCOMPARE(platform::extractArchive(archive, target, &error), 1);
    QCOMPARE(folderContents(target), (Files{{QStringLiteral("system.mdb"), "old"}}));
}

void TestZipArchive::compressBadArguments_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("archive");
    QTest::newRow("empty folder text") << "" << "a.bak";
    QTest::newRow("empty archive text") << "src" << "";
    QTest::newRow("blank archive text") << "src" << "   ";
    QTest::newRow("missing folder") << "missing" << "a.bak";
    QTest::newRow("folder is a file") << "src/file.mdb" << "a.bak";
    QTest::newRow("archive in a missing folder") << "src" << "nowhere/a.bak";
    QTest::newRow("archive path is a folder") << "src" << "out";
}

void TestZipArchive::compressBadArguments()
{
    QFETCH(QString, folder);
    QFETCH(QString, archive);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("src"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("src/file.mdb")), "data"));
    const Files before = folderContents(dir.path());
    // Empty or all-blank text is passed through unchanged so the function sees it as given; e.g. "
    // " stays "   " while "src" becomes the path of src inside the temporary folder.
    auto resolve = [&](const QString &p) { return p.trimmed().isEmpty() ? p : dir.filePath(p); };
    QString error;
    QCOMPARE(platform::compressFolder(resolve(folder), resolve(archive), &error), -1);
    QVERIFY(!error.isEmpty());
    // The snapshot covers the whole temporary folder, so a partly written archive or a created
    // folder would fail the comparison.
    QCOMPARE(folderContents(dir.path()), before);
}

void TestZipArchive::extractBadArguments_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("target");
    QTest::newRow("empty archive text") << "" << "data";
    QTest::newRow("empty target text") << "a.bak" << "";
    QTest::newRow("missing target") << "a.bak" << "missing";
    QTest::newRow("target is a file") << "a.bak" << "data/system.mdb";
}

void TestZipArchive::extractBadArguments()
{
    QFETCH(QString, archive);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("data/system.mdb")), "old"));
    // The archive itself is valid, so each row's failure can only come from the archive or target
    // argument.
    QVERIFY(craftArchive(dir.filePath(QStringLiteral("a.bak")), {{"system.mdb", "new"}}));
    const Files before = folderContents(dir.path());
    // Unlike the compress case only empty text is kept, because no row here uses blank text.
    auto resolve = [&](const QString &p) { return p.isEmpty() ? p : dir.filePath(p); };
    QString error;
    // The "missing target" row shows extraction does not create a missing target folder.
    QCOMPARE(platform::extractArchive(resolve(archive), resolve(target), &error), -1);
    QVERIFY(!error.isEmpty());
    QCOMPARE(folderContents(dir.path()), before);
}

void TestZipArchive::damagedArchive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing archive") << "missing";
    QTest::newRow("not an archive") << "text";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("changed data (CRC)") << "crc";
    QTest::newRow("archive path is a folder") << "folder";
    QTest::newRow("two entries of one name") << "one name twice";
}

void TestZipArchive::damagedArchive()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + QStringLiteral("/system.mdb"), "old system"));
    QVERIFY(writeFile(target + QStringLiteral("/main.mdb"), "old main"));
    // Taken before the archive is made, so any file added to the target, including a hidden
    // temporary, breaks the final comparison.
    const Files before = folderContents(target);

    const QString archive = dir.filePath(QStringLiteral("backup.bak"));
    const QByteArray first = "new system";
    // The marker after 5000 filler bytes gives a byte sequence to search for inside the stored
    // data of the second entry.
    const QByteArray second = QByteArray(5000, 'm') + "END-OF-MAIN";
    if (kind == QLatin1String("text")) {
        QVERIFY(writeFile(archive, "this is no archive at all"));
    } else if (kind == QLatin1String("truncated") || kind == QLatin1String("crc")) {
        QVERIFY(craftArchive(archive, {{"system.mdb", first}, {"main.mdb", second}}, true));
        QByteArray bytes = fileBytes(archive);
        if (kind == QLatin1String("truncated")) {
            // Halving the file cuts away its end, where the central directory of entries is kept.
            bytes.truncate(bytes.size() / 2);
        } else {
            // The second file is stored as is: change one byte of its data.
            const qsizetype at = bytes.indexOf("END-OF-MAIN");
            QVERIFY(at > 0);
            // Changing one byte keeps every size and offset valid, so only the CRC check of
            // main.mdb can catch it, after system.mdb has already been read.
            bytes[at] = 'X';
        }
        QVERIFY(writeFile(archive, bytes));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(archive));
    } else if (kind == QLatin1String("one name twice")) {
        // Written under two names of one length, then the second renamed in
        // the archive's bytes (its local header and its directory entry).
        QVERIFY(craftArchive(archive, {{"system.mdb", first}, {"systen.mdb", second}}, true));
        QByteArray bytes = fileBytes(archive);
        QCOMPARE(bytes.count("systen.mdb"), 2);
        bytes.replace("systen.mdb", "system.mdb");
        QVERIFY(writeFile(archive, bytes));
    }

    QString error;
    // A result of 0 marks a rejected archive, as opposed to -1 for bad arguments.
    QCOMPARE(platform::extractArchive(archive, target, &error), 0);
    QVERIFY(!error.isEmpty());
    // Said in the words the user reads: no English beside the Chinese
    // (the archive's path aside).
    QString words = error;
    // The archive path is removed first because it contains Latin letters; after that any run of
    // two or more ASCII letters counts as English, while single letters such as a drive letter
    // pass.
    words.remove(QDir::toNativeSeparators(archive));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(error));
    // Nothing replaced and no temporary file left behind.
    QCOMPARE(folderContents(target), before);
}

void TestZipArchive::escapingEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent folder") << QByteArray("../evil.txt");
    QTest::newRow("parent inside a path") << QByteArray("sub/../../evil.txt");
    QTest::newRow("backslash parent") << QByteArray("..\\evil.txt");
    QTest::newRow("absolute") << QByteArray("/tmp/h4-absolute-evil.txt");
    QTest::newRow("drive letter") << QByteArray("C:/evil.txt");
}

void TestZipArchive::escapingEntries()
{
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a/data"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + QStringLiteral("/system.mdb"), "old"));
    QString absoluteVictim;
    QByteArray entry = name;
    // The absolute row's name is replaced by a path inside the test's own temporary folder, so a
    // failing extractor writes only there.
    if (name.startsWith('/')) {
        // An absolute name inside this test's own folder.
        absoluteVictim = dir.filePath(QStringLiteral("absolute-evil.txt"));
        entry = QFile::encodeName(absoluteVictim);
    }
    const QString archive = dir.filePath(QStringLiteral("evil.bak"));
    // The two harmless entries come before the escaping one, so an extractor that writes entries
    // as it reads them would already have changed system.mdb or added good.txt.
    QVERIFY(craftArchive(archive, {{"system.mdb", "new"}, {"good.txt", "good"}, {entry, "evil"}}));
    // Confirms the raw name survived into the archive, so a rejection is caused by the name itself
    // and not by a malformed entry.
    QVERIFY(platform::archiveEntries(archive).contains(QString::fromUtf8(entry)));
    const Files before = folderContents(dir.path());

    QString error;
    QCOMPARE(platform::extractArchive(archive, target, &error), 0);
    // The error names the offending entry.
    QVERIFY(error.contains(QString::fromUtf8(entry)));
    // Nothing was written anywhere: not the good entries, not the evil one.
    QCOMPARE(folderContents(dir.path()), before);
    // Both "../evil.txt" and "sub/../../evil.txt", resolved from a/data, land at a/evil.txt.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a/evil.txt"))));
    if (!absoluteVictim.isEmpty())
        QVERIFY(!QFileInfo::exists(absoluteVictim));
}

// Extraction replaces files present in the archive, adds new ones, keeps files absent from it, and
// the replaced file keeps its old permissions.
void TestZipArchive::extractionReplacesOldCopies()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(writeFile(target + QStringLiteral("/system.mdb"), "old system"));
    QVERIFY(writeFile(target + QStringLiteral("/jlxx.mdb"), "not in the archive"));
    // Owner read and write plus group read; the check after extraction masks group read, other
    // read and owner write, so the new copy must have group read and owner write but no other
    // read, e.g. 0640 stays 0640.
    QVERIFY(QFile::setPermissions(target + QStringLiteral("/system.mdb"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QByteArray bigger = randomBytes(100000);
    const QString archive = dir.filePath(QStringLiteral("b.bak"));
    QVERIFY(craftArchive(archive, {{"system.mdb", bigger}, {"ddxx.mdb", "new file"}}));

    QString error;
    QCOMPARE(platform::extractArchive(archive, target, &error), 1);
    QCOMPARE(folderContents(target), (Files{{QStringLiteral("system.mdb"), bigger},
                                            {QStringLiteral("jlxx.mdb"), "not in the archive"},
                                            {QStringLiteral("ddxx.mdb"), "new file"}}));
    // The replaced file keeps the permissions of its old copy.
    QCOMPARE(QFileInfo(target + QStringLiteral("/system.mdb")).permissions()
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner),
             QFileDevice::ReadGroup | QFileDevice::WriteOwner);
}

// An existing archive of the same name is replaced as a whole, not merged: its old.mdb and
// system.mdb entries must disappear.
void TestZipArchive::compressReplacesOldArchive()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    QVERIFY(QDir().mkpath(source));
    QVERIFY(writeFile(source + QStringLiteral("/main.mdb"), "main"));
    const QString archive = dir.filePath(QStringLiteral("same-day.bak"));
    QVERIFY(craftArchive(archive, {{"old.mdb", "old"}, {"system.mdb", "old"}}));
    QString error;
    QCOMPARE(platform::compressFolder(source, archive, &error), 1);
    QCOMPARE(platform::archiveEntries(archive), QStringList{QStringLiteral("main.mdb")});
    // No temporary file is left beside the archive.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("same-day.bak")});
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
