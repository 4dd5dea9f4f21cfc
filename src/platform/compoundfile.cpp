/*
 * Writes a compound file holding a single stream, split into a header and a trailer so a caller
 * can write the stream's bytes between them. Both parts call layoutFor() with the size they are
 * given, so they agree on where every sector lies only when both get the same stream size. Sector
 * numbers count from the first sector after the 512-byte header. The stream starts at sector 0,
 * followed by one directory sector, then the FAT sectors and any DIFAT sectors.
 */
#include "platform/compoundfile.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int SectorSize = 512;
constexpr quint32 FreeSect = 0xFFFFFFFFu;
constexpr quint32 EndOfChain = 0xFFFFFFFEu;
constexpr quint32 FatSect = 0xFFFFFFFDu;
constexpr quint32 DifSect = 0xFFFFFFFCu;
constexpr quint32 NoStream = 0xFFFFFFFFu;
// Streams below this size would go into the mini stream. Padding the stream to at least 4096 bytes
// keeps it in ordinary sectors, so no mini FAT is written.
constexpr int MiniStreamCutoff = 4096;
constexpr int HeaderDifatEntries = 109;
constexpr int EntriesPerSector = SectorSize / 4;   // 128 sector numbers

void put16(QByteArray &b, int offset, quint16 v) { qToLittleEndian<quint16>(v, b.data() + offset); }
void put32(QByteArray &b, int offset, quint32 v) { qToLittleEndian<quint32>(v, b.data() + offset); }

// One 128-byte directory entry.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child,
                          quint32 start, quint64 size)
{
    QByteArray e(128, '\0');
    // Names are cut to 31 characters so the UTF-16 name and its terminator fit the 64 bytes before
    // the length field.
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e, i * 2, n.at(i).unicode());
    put16(e, 64, quint16((n.size() + 1) * 2));   // length in bytes with the terminator
    e[66] = char(type);
    e[67] = char(1);                              // black node
    put32(e, 68, NoStream);                       // left sibling
    put32(e, 72, NoStream);                       // right sibling
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, quint32(size & 0xFFFFFFFFu));
    put32(e, 124, quint32(size >> 32));
    return e;
}

QByteArray unusedEntry()
{
    QByteArray e(128, '\0');
    put32(e, 68, NoStream);
    put32(e, 72, NoStream);
    put32(e, 76, NoStream);
    return e;
}

} // namespace

namespace {

// Where everything of a compound file lies, from the stream's size.
struct Layout {
    qint64 streamSize;      // as the directory declares it (at least 4096)
    int streamSectors;
    int fatSectors;
    int difatSectors;
    quint32 directoryStart;
    quint32 fatStart;
    quint32 difatStart;
};

Layout layoutFor(qint64 size)
{
    Layout l{};
    // For example, a 1000-byte stream is declared as 4096 bytes and takes 8 sectors.
    l.streamSize = std::max<qint64>(size, MiniStreamCutoff);
    l.streamSectors = int((l.streamSize + SectorSize - 1) / SectorSize);
    // Enough FAT sectors to map every sector, including the FAT and DIFAT
    // sectors themselves.
    const int directorySectors = 1;
    l.fatSectors = 1;
    // Each pass adds a FAT sector until the FAT's 128 entries per sector cover the stream,
    // directory, FAT and DIFAT sectors. For example, 8 stream sectors need 8 + 1 + 1 = 10 entries,
    // so one FAT sector is enough; the directory is then sector 8 and the FAT sector 9.
    for (;;) {
        // The header lists the first 109 FAT sectors, and each DIFAT sector lists 127 more, its
        // last entry linking to the next DIFAT sector. For example, 110 FAT sectors need one DIFAT
        // sector.
        l.difatSectors = l.fatSectors > HeaderDifatEntries
            ? (l.fatSectors - HeaderDifatEntries + EntriesPerSector - 2) / (EntriesPerSector - 1)
            : 0;
        const qint64 total = qint64(l.streamSectors) + directorySectors + l.fatSectors + l.difatSectors;
        if (total <= qint64(l.fatSectors) * EntriesPerSector)
            break;
        ++l.fatSectors;
    }
    l.directoryStart = quint32(l.streamSectors);
    l.fatStart = l.directoryStart + directorySectors;
    l.difatStart = l.fatStart + quint32(l.fatSectors);
    return l;
}

} // namespace

QByteArray compoundFileHeader(qint64 streamSize)
{
    const Layout l = layoutFor(streamSize);
    QByteArray header(SectorSize, '\0');
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(signature[i]);
    put16(header, 24, 0x003E);          // minor version
    put16(header, 26, 0x0003);          // major version 3
    put16(header, 28, 0xFFFE);          // little-endian
    put16(header, 30, 9);               // 512-byte sectors
    put16(header, 32, 6);               // 64-byte mini sectors
    put32(header, 40, 0);               // directory sectors (0 in version 3)
    put32(header, 44, quint32(l.fatSectors));
    put32(header, 48, l.directoryStart);
    put32(header, 52, 0);               // transaction signature
    put32(header, 56, MiniStreamCutoff);
    put32(header, 60, EndOfChain);      // no mini FAT
    put32(header, 64, 0);
    // The header points to a DIFAT start only when there are DIFAT sectors.
    put32(header, 68, l.difatSectors ? l.difatStart : EndOfChain);
    put32(header, 72, quint32(l.difatSectors));
    for (int i = 0; i < HeaderDifatEntries; ++i)
        put32(header, 76 + i * 4, i < l.fatSectors ? l.fatStart + quint32(i) : FreeSect);
    return header;
}

QByteArray compoundFileTrailer(const QString &streamName, qint64 streamSize)
{
    // The trailer must follow exactly streamSize bytes of stream; a 1000-byte stream takes 8
    // sectors, so 3096 zero bytes of padding come first.
    const Layout l = layoutFor(streamSize);
    // The stream's padding: up to 4096 bytes, then to a whole sector.
    QByteArray trailer(int(qint64(l.streamSectors) * SectorSize - streamSize), '\0');

    // Directory: root storage, the stream, two unused entries.
    trailer += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    // The stream is the root's child at index 1 and starts at sector 0 with the padded, declared
    // size. The root has no mini stream, so its start is EndOfChain and its size 0.
    trailer += directoryEntry(streamName, 2, NoStream, 0, quint64(l.streamSize));
    // Two unused entries fill the directory sector, since four 128-byte entries make 512 bytes.
    trailer += unusedEntry();
    trailer += unusedEntry();

    // FAT
    QByteArray fat(l.fatSectors * SectorSize, '\xFF');
    auto setFat = [&fat](quint32 sector, quint32 value) { put32(fat, int(sector) * 4, value); };
    // The stream's sectors are chained in order, and the last one ends the chain.
    for (int s = 0; s < l.streamSectors; ++s)
        setFat(quint32(s), s + 1 < l.streamSectors ? quint32(s + 1) : EndOfChain);
    setFat(l.directoryStart, EndOfChain);
    // FAT and DIFAT sectors are marked as such; every other entry keeps its 0xFF bytes, which read
    // as FreeSect.
    for (int i = 0; i < l.fatSectors; ++i)
        setFat(l.fatStart + quint32(i), FatSect);
    for (int i = 0; i < l.difatSectors; ++i)
        setFat(l.difatStart + quint32(i), DifSect);
    trailer += fat;

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    QByteArray difat(l.difatSectors * SectorSize, '\xFF');
    for (int i = HeaderDifatEntries; i < l.fatSectors; ++i) {
        const int k = i - HeaderDifatEntries;
        // For example, FAT sector index 109 gives k = 0, the first slot of DIFAT sector 0.
        const int sector = k / (EntriesPerSector - 1);
        const int slot = k % (EntriesPerSector - 1);
        put32(difat, sector * SectorSize + slot * 4, l.fatStart + quint32(i));
    }
    for (int d = 0; d < l.difatSectors; ++d)
        put32(difat, d * SectorSize + (EntriesPerSector - 1) * 4,
              d + 1 < l.difatSectors ? l.difatStart + quint32(d + 1) : EndOfChain);
    trailer += difat;
    return trailer;
}

QByteArray buildCompoundFile(const QString &streamName, const QByteArray &stream)
{
    // Header, stream and trailer, in that order, make up the whole file.
    return compoundFileHeader(stream.size()) + stream + compoundFileTrailer(streamName, stream.size());
}

} // namespace platform
