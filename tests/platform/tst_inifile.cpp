/*
 * Tests readIni and writeIni from the platform library on INI files stored in GBK. readIni returns
 * the given default, or an empty string when none is given, for a missing file, section or key,
 * and it creates nothing. writeIni changes or adds keys, leaves the other lines in place and
 * writes CRLF line ends. It returns false, with an error text where one is asked for, when the
 * file cannot be written or a text has a character GBK cannot hold. The cases prepare and check
 * files byte for byte through the private helpers readAll and writeAll, including GBK characters
 * whose second byte equals a bracket, and a list form of writeIni stores several keys at once, all
 * or none.
 */
#include "platform/gbk.h"
#include "platform/inifile.h"

#include <QtTest>

using namespace platform;

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void missingReadsEmpty_data();
    void missingReadsEmpty();
    void firstWriteCreatesGbkFile();
    void readsBothLineEnds_data();
    void readsBothLineEnds();
    void writeKeepsOtherLines_data();
    void writeKeepsOtherLines();
    void trailBytesThatLookLikeSyntax();
    void unwritable();
    void textGbkCannotHoldIsRefused_data();
    void textGbkCannotHoldIsRefused();
    void severalKeysAtOnce();

private:
    // An empty array comes back when the file cannot be opened, so a missing file compares equal
    // to empty content.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // WriteOnly truncates, so any earlier content of the file is replaced.
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void TestIniFile::missingReadsEmpty_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("missing file") << false << QStringLiteral("数据库备份") << QStringLiteral("默认备份路径");
    QTest::newRow("missing section") << true << QStringLiteral("没有") << QStringLiteral("默认备份路径");
    QTest::newRow("missing key") << true << QStringLiteral("数据库备份") << QStringLiteral("没有");
    // The file defines the key only in 数据库备份, so looking it up under 其他 must also read as missing.
    QTest::newRow("key of another section") << true << QStringLiteral("其他") << QStringLiteral("默认备份路径");
}

void TestIniFile::missingReadsEmpty()
{
    QFETCH(bool, fileExists);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbbak.ini"));
    if (fileExists)
        writeAll(path, toGbk(QStringLiteral("[数据库备份]\r\n默认备份路径=D:/备份/\r\n[其他]\r\nx=1\r\n")));
    QCOMPARE(readIni(path, section, key), QString());
    // The fourth argument is the default returned for anything missing.
    QCOMPARE(readIni(path, section, key, QStringLiteral("缺省")), QStringLiteral("缺省"));
    QVERIFY(QFile::exists(path) == fileExists);   // reading creates nothing
}

void TestIniFile::firstWriteCreatesGbkFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbbak.ini"));
    // No file exists yet, so writeIni creates it with the section header followed by the key.
    QVERIFY(writeIni(path, QStringLiteral("数据库备份"), QStringLiteral("默认备份路径"), QStringLiteral("D:/备份/")));
    // GBK bytes as a Windows program writes them, CRLF line ends.
    const QByteArray expected = QByteArray::fromHex("5bcafdbeddbfe2b1b8b7dd5d") + "\r\n"
        + QByteArray::fromHex("c4acc8cfb1b8b7ddc2b7beb63d443a2fb1b8b7dd2f") + "\r\n";
    QCOMPARE(readAll(path), expected);
    QCOMPARE(readIni(path, QStringLiteral("数据库备份"), QStringLiteral("默认备份路径")), QStringLiteral("D:/备份/"));

    // A write to a new section appends its header and key after the existing lines, with the same
    // CRLF ends.
    QVERIFY(writeIni(path, QStringLiteral("名称"), QStringLiteral("值"), QStringLiteral("名称")));
    QCOMPARE(readAll(path), expected + "[" + QByteArray::fromHex("c3fbb3c6") + "]\r\n"
                                + QByteArray::fromHex("d6b5") + "=" + QByteArray::fromHex("c3fbb3c6") + "\r\n");
}

void TestIniFile::readsBothLineEnds_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CRLF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
}

void TestIniFile::readsBothLineEnds()
{
    QFETCH(QByteArray, lineEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.ini"));
    // These lines test trimming around keys, values and section names, an empty value, a quoted
    // value and a comment line.
    const QStringList lines = {
        QStringLiteral("; 注释=不是键"),
        QStringLiteral("[货物类别]"),
        QStringLiteral("  类别 =  日用品|家电  "),
        QStringLiteral("空值="),
        QStringLiteral("引号=\"带 空格 \""),
        QString(),
        QStringLiteral(" [ 付款方式 ] "),
        QStringLiteral("Mode=现金"),
    };
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += toGbk(line) + lineEnd;
    bytes.chop(lineEnd.size());   // no line end after the last line
    writeAll(path, bytes);

    // Blanks around the key, around "=" and after the value are dropped.
    QCOMPARE(readIni(path, QStringLiteral("货物类别"), QStringLiteral("类别")), QStringLiteral("日用品|家电"));
    // An empty value counts as found and reads as empty; the default x applies only to a missing
    // key.
    QCOMPARE(readIni(path, QStringLiteral("货物类别"), QStringLiteral("空值"), QStringLiteral("x")), QString());
    // The quotes are removed, and the blanks inside them are kept.
    QCOMPARE(readIni(path, QStringLiteral("货物类别"), QStringLiteral("引号")), QStringLiteral("带 空格 "));
    // A line starting with ";" is a comment and defines no key, even though it contains "=".
    QCOMPARE(readIni(path, QStringLiteral("货物类别"), QStringLiteral("; 注释")), QString());
    // Key lookup ignores case, so mode finds Mode; the blanks inside the brackets of the header
    // are trimmed.
    QCOMPARE(readIni(path, QStringLiteral("付款方式"), QStringLiteral("mode")), QStringLiteral("现金"));
    // A key belongs only to the section it follows.
    QCOMPARE(readIni(path, QStringLiteral("付款方式"), QStringLiteral("类别")), QString());
}

void TestIniFile::writeKeepsOtherLines_data()
{
    QTest::addColumn<QString>("before");   // lines joined by "\n"; written with LF
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");    // lines joined by "\n"; expected with CRLF

    // The file has a comment, a blank line between its sections and LF ends; every expected result
    // uses CRLF, so a write converts the whole file.
    const QString file = QStringLiteral("; 设置\n[甲]\na=1\nb=2\n\n[乙]\nc=3\n");
    QTest::newRow("change a key") << file << "甲" << "b" << "二"
                                  << "; 设置\n[甲]\na=1\nb=二\n\n[乙]\nc=3\n";
    // A matches a regardless of case, and the line keeps the spelling a.
    QTest::newRow("key keeps its spelling") << file << "甲" << "A" << "一"
                                            << "; 设置\n[甲]\na=一\nb=2\n\n[乙]\nc=3\n";
    // A new key goes after the last key of its section, before the blank line.
    QTest::newRow("new key at the end of its section") << file << "甲" << "新键" << "x"
                                                       << "; 设置\n[甲]\na=1\nb=2\n新键=x\n\n[乙]\nc=3\n";
    QTest::newRow("new key in the last section") << file << "乙" << "d" << "4"
                                                 << "; 设置\n[甲]\na=1\nb=2\n\n[乙]\nc=3\nd=4\n";
    // A new section is appended after the last line.
    QTest::newRow("new section at the end") << file << "丙" << "e" << "5"
                                            << "; 设置\n[甲]\na=1\nb=2\n\n[乙]\nc=3\n[丙]\ne=5\n";
    QTest::newRow("empty value") << file << "乙" << "c" << ""
                                 << "; 设置\n[甲]\na=1\nb=2\n\n[乙]\nc=\n";
    // The CRLF in the value becomes one blank, so the file keeps one line per key.
    QTest::newRow("value with a line break stays one line") << file << "乙" << "c" << "x\r\ny"
                                                            << "; 设置\n[甲]\na=1\nb=2\n\n[乙]\nc=x y\n";
}

void TestIniFile::writeKeepsOtherLines()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.ini"));
    writeAll(path, toGbk(before));

    QVERIFY(writeIni(path, section, key, value));
    QString expected = after;
    expected.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QCOMPARE(fromGbk(readAll(path)), expected);
    // Comparing the bytes too shows the file is stored in GBK, not just that it decodes to the
    // same text.
    QCOMPARE(readAll(path), toGbk(expected));
    QString reread = value;
    // Reading back gives the value with its CRLF turned into a blank, as it stands in the file.
    reread.replace(QLatin1String("\r\n"), QLatin1String(" "));
    QCOMPARE(readIni(path, section, key), reread);
}

void TestIniFile::trailBytesThatLookLikeSyntax()
{
    // 乚 is 81 5D and 乕 is 81 5B in GBK: their second bytes are "]" and "[".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    const QString odd = QStringLiteral("乚乕");
    QCOMPARE(toGbk(odd), QByteArray::fromHex("815d815b"));
    // The same text serves as section, key and value; the second write must find that section
    // again instead of adding another one.
    QVERIFY(writeIni(path, odd, odd, odd));
    QVERIFY(writeIni(path, odd, QStringLiteral("k"), QStringLiteral("v")));
    QCOMPARE(readIni(path, odd, odd), odd);
    QCOMPARE(readIni(path, odd, QStringLiteral("k")), QStringLiteral("v"));
    // One header followed by both keys shows that the second bytes were never taken for brackets.
    QCOMPARE(readAll(path), QByteArray::fromHex("5b815d815b5d") + "\r\n" + QByteArray::fromHex("815d815b3d815d815b")
                                + "\r\nk=v\r\n");
}

void TestIniFile::unwritable()
{
    QTemporaryDir dir;
    // A path under a plain file can never be created.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    writeAll(blocker, "x");
    // The parent path is a plain file, so no folder can exist there.
    QVERIFY(!writeIni(blocker + QStringLiteral("/program.ini"), QStringLiteral("甲"), QStringLiteral("a"), QStringLiteral("1")));
    // Folders that are missing lead to a failed write as well.
    QVERIFY(!writeIni(dir.filePath(QStringLiteral("no/such/folder/a.ini")), QStringLiteral("甲"), QStringLiteral("a"), QStringLiteral("1")));
    // An existing folder in place of the file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    QVERIFY(!writeIni(dir.filePath(QStringLiteral("folder.ini")), QStringLiteral("甲"), QStringLiteral("a"), QStringLiteral("1")));
}

void TestIniFile::textGbkCannotHoldIsRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");        // the text named
    QTest::addColumn<QString>("character");   // and its character
    // Each row gives the text that holds the offending character and the character the error must
    // name; in the section row that is ⅓, not Ω.
    QTest::newRow("path with ß") << QStringLiteral("数据库备份") << QStringLiteral("实际备份路径")
                                 << QStringLiteral("/home/bakß/") << QStringLiteral("/home/bakß/") << QStringLiteral("ß");
    QTest::newRow("emoji") << QStringLiteral("主窗口标题") << QStringLiteral("主窗口标题设置")
                           << QStringLiteral("物流😀公司") << QStringLiteral("物流😀公司") << QStringLiteral("😀");
    QTest::newRow("key") << QStringLiteral("甲") << QStringLiteral("Größe") << QStringLiteral("1")
                         << QStringLiteral("Größe") << QStringLiteral("ö");
    QTest::newRow("section") << QStringLiteral("Ω⅓") << QStringLiteral("a") << QStringLiteral("1")
                             << QStringLiteral("Ω⅓") << QStringLiteral("⅓");
}

// A text GBK cannot hold would be written as "?": refused by name, and the
// file keeps its content byte for byte (a missing file stays missing).
void TestIniFile::textGbkCannotHoldIsRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, character);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbbak.ini"));
    // The expected error quotes the whole text, then the character, then the file name without its
    // folder.
    const QString refusal = QStringLiteral("\"%1\"中的字符\"%2\"无法写入配置文件dbbak.ini").arg(text, character);

    QString error;
    QVERIFY(!writeIni(path, section, key, value, &error));
    QCOMPARE(error, refusal);
    // With no file before the call, a refused write leaves none behind.
    QVERIFY(!QFileInfo::exists(path));

    const QByteArray before = toGbk(QStringLiteral("[数据库备份]\r\n实际备份路径=/home/备份/\r\n"));
    writeAll(path, before);
    QVERIFY(!writeIni(path, section, key, value, &error));
    QCOMPARE(error, refusal);
    // With a file before the call, its bytes stay unchanged.
    QCOMPARE(readAll(path), before);
    // iniTextRefusal of a text is empty exactly when firstNonGbkCharacter finds nothing in it.
    QCOMPARE(iniTextRefusal(value, path).isEmpty(), firstNonGbkCharacter(value).isEmpty());
    // Hidden files are listed too, so this checks that the refused write left no other file in the
    // folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dbbak.ini")});
}

// Several keys go in one write: all of them, or none when one is refused.
void TestIniFile::severalKeysAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbbak.ini"));
    const QByteArray before = toGbk(QStringLiteral("[数据库备份]\r\n备份文件名=旧.bak\r\n"));
    writeAll(path, before);
    QString error;
    // The second entry holds ß, so the first entry, though valid, must not be written either.
    QVERIFY(!writeIni(path,
                      {{QStringLiteral("数据库备份"), QStringLiteral("备份文件名"), QStringLiteral("新.bak")},
                       {QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"), QStringLiteral("/bakß/")}},
                      &error));
    QVERIFY(error.contains(QStringLiteral("ß")));
    QCOMPARE(readAll(path), before);

    // Three entries in two sections: the existing key changes, the new key follows it, and the new
    // section is appended.
    QVERIFY(writeIni(path,
                     {{QStringLiteral("数据库备份"), QStringLiteral("备份文件名"), QStringLiteral("新.bak")},
                      {QStringLiteral("数据库备份"), QStringLiteral("实际备份路径"), QStringLiteral("/备份/")},
                      {QStringLiteral("其他"), QStringLiteral("x"), QStringLiteral("1")}},
                     &error));
    // A successful write leaves the error text empty.
    QCOMPARE(error, QString());
    QCOMPARE(fromGbk(readAll(path)),
             QStringLiteral("[数据库备份]\r\n备份文件名=新.bak\r\n实际备份路径=/备份/\r\n[其他]\r\nx=1\r\n"));
}

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
