#pragma once
// A file's bytes, read or written whole, for tests that compare what a
// file holds before and after the code under test.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes the bytes over the file; false when they were not written whole.
bool writeBytes(const QString &path, const QByteArray &bytes);
// The same, and the test fails where they were not.
void writeFileBytes(const QString &path, const QByteArray &bytes);

} // namespace testsupport
