/*
 * Whole-file reads and writes for tests; writeFileBytes turns a failed write into a failed test.
 */
#include "filebytes.h"

#include <QFile>
#include <QTest>

namespace testsupport {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An empty file gives an empty array, so only a file that cannot be opened gives the marker.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(writeBytes(path, bytes));
}

} // namespace testsupport
