#pragma once
// A writer of OLE2 compound files (the container of Excel 97-2003 workbooks)
// holding one stream below the root storage.
//
// Layout written (version 3, 512-byte sectors):
//   header | stream sectors | directory sector | FAT sectors | DIFAT sectors
// The stream is padded with zero bytes to at least 4096 bytes so that it
// lives in regular sectors; no mini stream or mini FAT is needed then.
#include <QByteArray>
#include <QString>

namespace platform {

// The complete file image of a compound file whose root storage holds one
// stream with the given name (at most 31 UTF-16 units).
QByteArray buildCompoundFile(const QString &streamName, const QByteArray &stream);

// The same file written piece by piece, for a stream too large to hold in
// memory: compoundFileHeader, then the stream's bytes, then
// compoundFileTrailer (the padding of the stream, the directory and the
// sector tables). Both take the stream's size in bytes.
QByteArray compoundFileHeader(qint64 streamSize);
QByteArray compoundFileTrailer(const QString &streamName, qint64 streamSize);

} // namespace platform
