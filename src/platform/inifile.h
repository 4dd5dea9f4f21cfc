#pragma once
// INI files in GBK: sections and keys may be Chinese. A missing file,
// section or key reads as an empty text; the first write creates the file.
#include <QString>

namespace platform {

QString readIni(const QString &path, const QString &section, const QString &key,
                const QString &defaultValue = QString());
// Keeps every other line of the file as it was. False when the file cannot
// be written.
bool writeIni(const QString &path, const QString &section, const QString &key,
              const QString &value);

} // namespace platform
