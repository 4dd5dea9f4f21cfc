#pragma once
// A file's bytes, read or written whole, for tests that compare what a
// file holds before and after the code under test.
#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes the bytes over the file; a test fails where it cannot.
void writeFileBytes(const QString &path, const QByteArray &bytes);

} // namespace testsupport
