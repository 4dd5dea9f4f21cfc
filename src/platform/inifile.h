#pragma once
// INI files in GBK: sections and keys may be Chinese. A missing file,
// section or key reads as an empty text; the first write creates the file.
#include <QList>
#include <QString>

namespace platform {

QString readIni(const QString &path, const QString &section, const QString &key,
                const QString &defaultValue = QString());

// Why a text cannot be written into the INI file at path: it names the text
// and its first character that GBK cannot hold ("..."中的字符"ß"无法写入配置
// 文件program.ini); empty when GBK holds the whole text. A writer checks its
// texts with it before it writes anything, and refuses with this reason.
QString iniTextRefusal(const QString &text, const QString &path);

// Keeps every other line of the file as it was. False (with the reason in
// error) when the file cannot be written, or when the section, key or value
// holds a character that GBK cannot hold: the file then keeps its old
// content.
bool writeIni(const QString &path, const QString &section, const QString &key,
              const QString &value, QString *error = nullptr);

// Several keys written at once, in one whole-file write: all of them or,
// on any failure or refused text, none.
struct IniValue {
    QString section;
    QString key;
    QString value;
};
bool writeIni(const QString &path, const QList<IniValue> &values, QString *error = nullptr);

} // namespace platform
