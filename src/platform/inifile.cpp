#include "platform/inifile.h"

#include "platform/filewrite.h"

#include "platform/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

// INI files as Windows programs write them: GBK text, CRLF line ends,
// "[section]" headers and "key=value" lines; ";" starts a comment line.
// Names compare without regard to case; blanks around names and values are
// ignored and a value in double quotes loses its quotes on reading.
//
// Lines are kept as raw bytes and only the line that changes is encoded
// again, so whatever else the file holds is written back byte for byte.
// Splitting the raw bytes at '\n' is safe in GBK: no second byte of a
// double-byte character is below 0x40.

namespace platform {

namespace {

struct IniLine {
    QByteArray raw;      // without the line end
    QString text;        // decoded, trimmed
    bool isSection = false;
    QString name;        // section name, or key of a key line
    bool isKey = false;
    QString value;
};

IniLine parseLine(const QByteArray &raw)
{
    IniLine line;
    line.raw = raw;
    line.text = fromGbk(raw).trimmed();
    const QString &t = line.text;
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        line.isSection = true;
        line.name = t.mid(1, t.size() - 2).trimmed();
        return line;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.isKey = true;
    line.name = t.left(eq).trimmed();
    QString value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    line.value = value;
    return line;
}

std::vector<IniLine> parse(const QByteArray &content)
{
    std::vector<IniLine> lines;
    if (content.isEmpty())
        return lines;
    QList<QByteArray> raws = content.split('\n');
    if (content.endsWith('\n'))
        raws.removeLast();
    lines.reserve(raws.size());
    for (QByteArray raw : raws) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines.push_back(parseLine(raw));
    }
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header of the section, or -1.
int findSection(const std::vector<IniLine> &lines, const QString &section)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].isSection && sameName(lines[i].name, section))
            return int(i);
    return -1;
}

// One past the last line belonging to the section that starts at header.
int sectionEnd(const std::vector<IniLine> &lines, int header)
{
    size_t i = size_t(header) + 1;
    while (i < lines.size() && !lines[i].isSection)
        ++i;
    return int(i);
}

bool readFile(const QString &path, QByteArray *content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return true;
}

QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString readIni(const QString &path, const QString &section, const QString &key,
                const QString &defaultValue)
{
    QByteArray content;
    if (!readFile(path, &content))
        return defaultValue;
    const std::vector<IniLine> lines = parse(content);
    const int header = findSection(lines, section.trimmed());
    if (header < 0)
        return defaultValue;
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i)
        if (lines[size_t(i)].isKey && sameName(lines[size_t(i)].name, key.trimmed()))
            return lines[size_t(i)].value;
    return defaultValue;
}

QString iniTextRefusal(const QString &text, const QString &path)
{
    const QString bad = firstNonGbkCharacter(text);
    if (bad.isEmpty())
        return QString();
    return QStringLiteral("\"%1\"中的字符\"%2\"无法写入配置文件%3")
        .arg(text, bad, QFileInfo(path).fileName());
}

namespace {

// Puts one key into the lines of a file, as writeIni describes.
bool setValue(std::vector<IniLine> &lines, const IniValue &entry)
{
    const QString sectionName = singleLine(entry.section).trimmed();
    const QString keyName = singleLine(entry.key).trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;
    const QString cleanValue = singleLine(entry.value);

    const int header = findSection(lines, sectionName);
    if (header < 0) {
        lines.push_back(parseLine(toGbk(QLatin1Char('[') + sectionName + QLatin1Char(']'))));
        lines.push_back(parseLine(toGbk(keyName + QLatin1Char('=') + cleanValue)));
        return true;
    }
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        if (lines[size_t(i)].isKey && sameName(lines[size_t(i)].name, keyName)) {
            // The key keeps the spelling the file gave it.
            lines[size_t(i)] = parseLine(toGbk(lines[size_t(i)].name + QLatin1Char('=') + cleanValue));
            return true;
        }
    }
    // A new key follows the section's last non-blank line, so blank lines
    // that separate sections stay where they are.
    int at = end;
    while (at > header + 1 && lines[size_t(at - 1)].text.isEmpty())
        --at;
    lines.insert(lines.begin() + at, parseLine(toGbk(keyName + QLatin1Char('=') + cleanValue)));
    return true;
}

} // namespace

bool writeIni(const QString &path, const QString &section, const QString &key,
              const QString &value, QString *error)
{
    return writeIni(path, QList<IniValue>{{section, key, value}}, error);
}

bool writeIni(const QString &path, const QList<IniValue> &values, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A text GBK cannot hold would be written as "?": refused, and the file
    // keeps what it holds.
    for (const IniValue &entry : values) {
        for (const QString *text : {&entry.section, &entry.key, &entry.value}) {
            const QString refusal = iniTextRefusal(*text, path);
            if (!refusal.isEmpty())
                return failed(refusal);
        }
    }

    QByteArray content;
    if (QFile::exists(path) && !readFile(path, &content))
        return failed(QStringLiteral("无法读取文件\"%1\"").arg(QDir::toNativeSeparators(path)));
    std::vector<IniLine> lines = parse(content);
    for (const IniValue &entry : values) {
        if (!setValue(lines, entry))
            return failed(QStringLiteral("配置文件的节名和键名不能为空"));
    }

    QByteArray bytes;
    for (const IniLine &line : lines) {
        bytes += line.raw;
        bytes += "\r\n";
    }
    QString why;
    if (!writeWholeFile(path, bytes, &why))
        return failed(why);
    if (error)
        error->clear();
    return true;
}

} // namespace platform
