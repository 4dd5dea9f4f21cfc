#include "platform/compoundfile.h"

#include <QtEndian>
#include <vector>

namespace platform {

namespace {

constexpr int SectorSize = 512;
constexpr quint32 FreeSect = 0xFFFFFFFFu;
constexpr quint32 EndOfChain = 0xFFFFFFFEu;
constexpr quint32 FatSect = 0xFFFFFFFDu;
constexpr quint32 DifSect = 0xFFFFFFFCu;
constexpr quint32 NoStream = 0xFFFFFFFFu;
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

QByteArray buildCompoundFile(const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    if (data.size() < MiniStreamCutoff)
        data.append(QByteArray(MiniStreamCutoff - data.size(), '\0'));
    const qint64 streamSize = data.size();
    const int streamSectors = int((streamSize + SectorSize - 1) / SectorSize);
    data.append(QByteArray(streamSectors * SectorSize - int(streamSize), '\0'));

    // Enough FAT sectors to map every sector, including the FAT and DIFAT
    // sectors themselves.
    const int directorySectors = 1;
    int fatSectors = 1;
    int difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > HeaderDifatEntries
            ? (fatSectors - HeaderDifatEntries + EntriesPerSector - 2) / (EntriesPerSector - 1)
            : 0;
        const qint64 total = qint64(streamSectors) + directorySectors + fatSectors + difatSectors;
        if (total <= qint64(fatSectors) * EntriesPerSector)
            break;
        ++fatSectors;
    }

    const quint32 directoryStart = quint32(streamSectors);
    const quint32 fatStart = directoryStart + directorySectors;
    const quint32 difatStart = fatStart + quint32(fatSectors);

    // FAT
    QByteArray fat(fatSectors * SectorSize, '\xFF');
    auto setFat = [&fat](quint32 sector, quint32 value) { put32(fat, int(sector) * 4, value); };
    for (int s = 0; s < streamSectors; ++s)
        setFat(quint32(s), s + 1 < streamSectors ? quint32(s + 1) : EndOfChain);
    setFat(directoryStart, EndOfChain);
    for (int i = 0; i < fatSectors; ++i)
        setFat(fatStart + quint32(i), FatSect);
    for (int i = 0; i < difatSectors; ++i)
        setFat(difatStart + quint32(i), DifSect);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    QByteArray difat(difatSectors * SectorSize, '\xFF');
    for (int i = HeaderDifatEntries; i < fatSectors; ++i) {
        const int k = i - HeaderDifatEntries;
        const int sector = k / (EntriesPerSector - 1);
        const int slot = k % (EntriesPerSector - 1);
        put32(difat, sector * SectorSize + slot * 4, fatStart + quint32(i));
    }
    for (int d = 0; d < difatSectors; ++d)
        put32(difat, d * SectorSize + (EntriesPerSector - 1) * 4,
              d + 1 < difatSectors ? difatStart + quint32(d + 1) : EndOfChain);

    // Directory: root storage, the stream, two unused entries.
    QByteArray directory;
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directory += directoryEntry(streamName, 2, NoStream, 0, quint64(streamSize));
    directory += unusedEntry();
    directory += unusedEntry();

    // Header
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
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, directoryStart);
    put32(header, 52, 0);               // transaction signature
    put32(header, 56, MiniStreamCutoff);
    put32(header, 60, EndOfChain);      // no mini FAT
    put32(header, 64, 0);
    put32(header, 68, difatSectors ? difatStart : EndOfChain);
    put32(header, 72, quint32(difatSectors));
    for (int i = 0; i < HeaderDifatEntries; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? fatStart + quint32(i) : FreeSect);

    QByteArray file;
    file.reserve(header.size() + data.size() + directory.size() + fat.size() + difat.size());
    file += header;
    file += data;
    file += directory;
    file += fat;
    file += difat;
    return file;
}

} // namespace platform
