// Files are written whole or not at all: a failure at any step of a write,
// or a disk that fills up, leaves the old file as it was and is reported.
#include "platform/filewrite.h"
#include "platform/gridfile.h"
#include "platform/inifile.h"
#include "platform/xlsworkbook.h"
#include "platform/ziparchive.h"

#include "tinydisk.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::fileBytes;
using testsupport::writeFileBytes;

// Declaring the metatype lets WriteStep serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(platform::WriteStep)

namespace {

// A program.ini of some size, as the settings page finds it.
QByteArray someIni()
{
    // About forty sections, so the old file is far larger than any test write and clearly differs
    // from new contents.
    QByteArray bytes = "[主窗口]\r\n标题=物流公司信息系统\r\n";
    for (int i = 0; i < 40; ++i)
        bytes += "[项目" + QByteArray::number(i) + "]\r\n内容=" + QByteArray(8, 'x') + "\r\n";
    return bytes;
}

// Writes through the writer named; true when it reported success, else
// the reason it gave in error.
bool writeWith(const QString &writer, const QString &path, const QString &folder, QString *error = nullptr,
               qint64 size = 12)
{
    // Every writer is given size characters of 'x', 12 by default.
    const QString text = QString(int(size), QLatin1Char('x'));
    if (writer == QLatin1String("ini"))
        return writeIni(path, QStringLiteral("主窗口"), QStringLiteral("标题"), text, error);
    if (writer == QLatin1String("table file")) {
        // Cells of at most the length a table file takes, as many rows as
        // the size asks for.
        TableSheet sheet;
        // For the default size of 12 this gives 2 rows, with only row 1 filled. For 1 MiB
        // (1048576) it gives 264 rows, and rows 1 to 263 each hold 4000 characters.
        const int rows = int(size / 4000) + 2;
        sheet.setRowCount(rows);
        sheet.setColumnCount(2);
        for (int row = 1; row < rows; ++row)
            sheet.setCellText(row, 1, text.left(4000));
        return writeTableFile(path, sheet, error);
    }
    if (writer == QLatin1String("workbook")) {
        XlsWorkbook book(path);
        const int sheet = book.addSheet(QStringLiteral("表"));
        // Rows run from 1 to size/4000+1, so the default size gives one row, and each row's text
        // starts with its row number.
        for (int row = 1; row <= size / 4000 + 1; ++row)
            book.setText(sheet, row, 1, QString::number(row) + text.left(4000));
        return book.save(path, error);
    }
    // The archive writer compresses a folder holding one file of size random bytes into path.
    if (writer == QLatin1String("archive")) {
        const QString source = folder + QStringLiteral("/source");
        QDir().mkpath(source);
        QFile contents(source + QStringLiteral("/a.mdb"));
        contents.open(QIODevice::WriteOnly);
        // Random bytes, which no compression makes smaller.
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(QRandomGenerator::global()->generate());
        contents.write(bytes);
        contents.close();
        // Only a return value of 1 counts as success here; any other value is a failure.
        return compressFolder(source, path, error) == 1;
    }
    // Any other writer name, "bytes" among them, writes the text directly through writeWholeFile;
    // the error text is passed on even when the write succeeds.
    QString why;
    const bool ok = writeWholeFile(path, text.toUtf8(), &why);
    if (error)
        *error = why;
    return ok;
}

// Lists every file, hidden ones included, other than the target, so a temporary file of any name
// left by a write is caught.
QStringList leftovers(const QString &folder, const QString &fileName)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(fileName);
    return names;
}

} // namespace

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function, so an injected failure never outlives the
    // test that set it.
    void cleanup() { failWritesAtStepForTesting(WriteStep::None); }
    void failureAtEachStepKeepsOldFile_data();
    void failureAtEachStepKeepsOldFile();
    void successReplacesWholeFile_data();
    void successReplacesWholeFile();
    void keepsPermissions();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
    void failureSaysWhyInChinese_data();
    void failureSaysWhyInChinese();
    void fullDiskSaysSo_data();
    void fullDiskSaysSo();
};

void TestFileWrite::failureAtEachStepKeepsOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<platform::WriteStep>("step");
    const QList<QPair<QString, QString>> writers = {{QStringLiteral("bytes"), QStringLiteral("dbbak.ini")},
                                                    {QStringLiteral("ini"), QStringLiteral("program.ini")},
                                                    {QStringLiteral("table file"), QStringLiteral("list.grd")},
                                                    {QStringLiteral("workbook"), QStringLiteral("export.xls")},
                                                    {QStringLiteral("archive"), QStringLiteral("backup.bak")}};
    const QList<QPair<const char *, WriteStep>> steps = {{"open", WriteStep::Open},
                                                         {"write", WriteStep::Write},
                                                         {"flush", WriteStep::Flush},
                                                         {"rename", WriteStep::Rename}};
    for (const auto &w : writers)
        for (const auto &s : steps) {
            // An archive is written by libzip, then flushed and renamed here.
            if (w.first == QLatin1String("archive") && (s.second == WriteStep::Open || s.second == WriteStep::Write))
                continue;
            // Rows are named from the writer and the step, for example "ini, flush".
            QTest::addRow("%s, %s", qPrintable(w.first), s.first) << w.first << w.second << s.second;
        }
}

void TestFileWrite::failureAtEachStepKeepsOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(platform::WriteStep, step);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    const QByteArray old = someIni();
    writeFileBytes(path, old);

    // From here until the reset, writes fail at the chosen step.
    failWritesAtStepForTesting(step);
    QVERIFY2(!writeWith(writer, path, dir.path()), "the failed write was reported as a success");
    // The reset comes before the checks, so the repeat write below runs with nothing failing.
    failWritesAtStepForTesting(WriteStep::None);
    // The old bytes must survive the failure unchanged, and no temporary file may be left beside
    // them.
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(leftovers(dir.path(), fileName), QStringList());

    // The same write goes through once nothing fails.
    QVERIFY(writeWith(writer, path, dir.path()));
    // Bytes that differ from the old ones prove that the repeat write really replaced the file.
    QVERIFY(fileBytes(path) != old);
}

// The longer file proves that no trailing bytes of the old 5000 are kept; the empty row writes no
// file at all first.
void TestFileWrite::successReplacesWholeFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("no file yet") << QByteArray();
    QTest::newRow("longer file") << QByteArray(5000, 'y');
    QTest::newRow("shorter file") << QByteArray("z");
}

void TestFileWrite::successReplacesWholeFile()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    if (!before.isEmpty())
        writeFileBytes(path, before);
    QString error;
    QVERIFY(writeWholeFile(path, "new contents", &error));
    // A successful write leaves the error text empty.
    QCOMPARE(error, QString());
    QCOMPARE(fileBytes(path), QByteArray("new contents"));
    QCOMPARE(leftovers(dir.path(), QStringLiteral("a.ini")), QStringList());
}

void TestFileWrite::keepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    writeFileBytes(path, "old");
    // Read and write for the owner, read for the group, nothing for others.
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    QVERIFY(writeWholeFile(path, "new"));
    // Owner, group and others (the "user" flags mirror the owner ones).
    QCOMPARE(QFile::permissions(path) & 0x7077, mode & 0x7077);
}

void TestFileWrite::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("ini") << QStringLiteral("ini") << QStringLiteral("program.ini");
    QTest::newRow("table file") << QStringLiteral("table file") << QStringLiteral("list.grd");
    QTest::newRow("workbook") << QStringLiteral("workbook") << QStringLiteral("export.xls");
}

// A child process may write only 64 bytes per file (RLIMIT_FSIZE): each
// write beyond that fails as on a full disk.
void TestFileWrite::fullDiskKeepsOldFile()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    const QByteArray old = someIni();
    writeFileBytes(path, old);

    // The write runs in a forked child because the file-size limit applies to the whole process
    // and must not reach the test runner.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write beyond the limit fails with an error and does not kill the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is inverted, so 0 means the failure was reported as expected. _exit skips
        // the exit handlers inherited from the parent.
        _exit(writeWith(writer, path, dir.path()) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // WIFEXITED is false if the child was killed by a signal, so a crash does not pass for a clean
    // exit.
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) == 0, "a write cut off by the full disk was reported as a success");
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(leftovers(dir.path(), fileName), QStringList());
}

void TestFileWrite::failureSaysWhyInChinese_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<platform::WriteStep>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    const QList<QPair<QString, QString>> writers = {{QStringLiteral("bytes"), QStringLiteral("dbbak.ini")},
                                                    {QStringLiteral("ini"), QStringLiteral("program.ini")},
                                                    {QStringLiteral("table file"), QStringLiteral("list.grd")},
                                                    {QStringLiteral("workbook"), QStringLiteral("export.xls")},
                                                    {QStringLiteral("archive"), QStringLiteral("backup.bak")}};
    // Each row pairs an error number with the Chinese reason the writer is expected to give for
    // it.
    const QList<std::tuple<const char *, int, QString>> codes = {
        {"full disk", ENOSPC, QStringLiteral("磁盘空间不足")},
        {"no permission", EACCES, QStringLiteral("没有写入的权限")},
        {"disk error", EIO, QStringLiteral("磁盘读写出错")},
        {"read-only disk", EROFS, QStringLiteral("磁盘是只读的")}};
    for (const auto &w : writers)
        for (const auto &[name, code, reason] : codes) {
            // An archive is written by libzip, then flushed and renamed here.
            const WriteStep step = w.first == QLatin1String("archive") ? WriteStep::Flush : WriteStep::Write;
            QTest::addRow("%s, %s", qPrintable(w.first), name) << w.first << w.second << step << code << reason;
        }
}

// A failed write says why in Chinese, from the system's error number.
void TestFileWrite::failureSaysWhyInChinese()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    QFETCH(platform::WriteStep, step);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // The injected failure carries the chosen error number, so the reason must come from that
    // number.
    failWritesAtStepForTesting(step, code);
    QString error;
    QVERIFY(!writeWith(writer, path, dir.path(), &error));
    failWritesAtStepForTesting(WriteStep::None);
    // Only the end of the message is checked, so it may start with other text before the reason.
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    // writeFailureReason maps the same number to the same text directly.
    QCOMPARE(writeFailureReason(code), reason);
}

void TestFileWrite::fullDiskSaysSo_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("bytes") << QStringLiteral("bytes") << QStringLiteral("dbbak.ini");
    QTest::newRow("ini") << QStringLiteral("ini") << QStringLiteral("program.ini");
    QTest::newRow("table file") << QStringLiteral("table file") << QStringLiteral("list.grd");
    QTest::newRow("workbook") << QStringLiteral("workbook") << QStringLiteral("export.xls");
    QTest::newRow("archive") << QStringLiteral("archive") << QStringLiteral("backup.bak");
}

// On a disk that really is full: "磁盘空间不足", the old file as it was and
// nothing else left on the disk.
void TestFileWrite::fullDiskSaysSo()
{
    QFETCH(QString, writer);
    QFETCH(QString, fileName);
    // A real disk of 256 KiB; the test is skipped where none can be mounted.
    testsupport::TinyDisk disk(256 * 1024);
    if (!disk.isMounted())
        QSKIP("no small disk can be mounted here");
    const QString path = disk.path() + QLatin1Char('/') + fileName;
    writeFileBytes(path, someIni());
    QTemporaryDir source;
    QString error;
    // Asking for 1 MiB, four times the disk, makes every writer run out of space partway through.
    QVERIFY(!writeWith(writer, path, source.path(), &error, 1024 * 1024));
    QVERIFY2(error.contains(QStringLiteral("磁盘空间不足")), qPrintable(error));
    // someIni builds the same bytes each time, so calling it again gives the old contents to
    // compare with.
    QCOMPARE(fileBytes(path), someIni());
    QCOMPARE(leftovers(disk.path(), fileName), QStringList());
}

// QTEST_MAIN runs each private slot as a test, once for each data row.
QTEST_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
