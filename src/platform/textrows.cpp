#include "platform/textrows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace platform {

namespace {

// The first block holds 32 KB; each next one twice as much as the one
// before, up to blocks of 2 MB: a short list takes little, a long one few
// blocks.
constexpr std::size_t kFirstBlockBytes = std::size_t(1) << 15;
constexpr std::size_t kLargestBlockBytes = std::size_t(1) << 21;

// Memory of a block. The largest ones are mapped on their own, aligned to
// 2 MB and, where the system has them, in pages of that size: filling a
// long list then takes one page fault every 2 MB instead of one every 4 KB,
// and the memory goes back to the system with the block.
char *allocateBlock(std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (bytes == kLargestBlockBytes) {
        void *mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
        const auto aligned = (begin + bytes - 1) & ~(bytes - 1);
        if (aligned > begin)
            munmap(mapped, aligned - begin);
        if (aligned + bytes < begin + 2 * bytes)
            munmap(reinterpret_cast<void *>(aligned + bytes), begin + 2 * bytes - aligned - bytes);
        madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
        return reinterpret_cast<char *>(aligned);
    }
#endif
    return static_cast<char *>(std::malloc(bytes));
}

// Decodes UTF-8 that is well formed and holds only characters (no
// noncharacter, no byte order mark) into out; the number of UTF-16
// characters written. -1 for anything else, which QString::fromUtf8 then
// reads.
qsizetype decodeWellFormedUtf8(const unsigned char *in, qsizetype n, char16_t *out)
{
    qsizetype i = 0;
    qsizetype o = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, in + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[o + k] = char16_t(in[i + k]);
            i += 8;
            o += 8;
        }
        if (i >= n)
            break;
        const unsigned c = in[i];
        if (c < 0x80) {
            out[o++] = char16_t(c);
            ++i;
        } else if (c < 0xC2) {
            return -1;
        } else if (c < 0xE0) {
            if (i + 1 >= n || (in[i + 1] & 0xC0) != 0x80)
                return -1;
            out[o++] = char16_t(((c & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            if (i + 2 >= n)
                return -1;
            const unsigned c1 = in[i + 1], c2 = in[i + 2];
            if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F))
                return -1;
            const unsigned u = ((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
            if ((u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE || u == 0xFEFF)
                return -1;
            out[o++] = char16_t(u);
            i += 3;
        } else if (c < 0xF5) {
            if (i + 3 >= n)
                return -1;
            const unsigned c1 = in[i + 1], c2 = in[i + 2], c3 = in[i + 3];
            if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || (c3 & 0xC0) != 0x80 || (c == 0xF0 && c1 < 0x90)
                || (c == 0xF4 && c1 > 0x8F))
                return -1;
            const unsigned u = ((c & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((c2 & 0x3F) << 6) | (c3 & 0x3F);
            if ((u & 0xFFFE) == 0xFFFE)
                return -1;
            out[o++] = char16_t(0xD800 + ((u - 0x10000) >> 10));
            out[o++] = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
            i += 4;
        } else {
            return -1;
        }
    }
    return o;
}

// Encodes UTF-16 into out (room for three bytes a character); the number
// of bytes written, or -1 for a text with a lone surrogate, which
// QString::toUtf8 then writes.
qsizetype encodeUtf8(const char16_t *in, qsizetype n, unsigned char *out)
{
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned u = in[i];
        if (u < 0x80) {
            out[o++] = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            out[o++] = static_cast<unsigned char>(0xC0 | (u >> 6));
            out[o++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (u < 0xD800 || u > 0xDFFF) {
            out[o++] = static_cast<unsigned char>(0xE0 | (u >> 12));
            out[o++] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            out[o++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (u < 0xDC00 && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            const unsigned c = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
            out[o++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            out[o++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            out[o++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[o++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            return -1;
        }
    }
    return o;
}

} // namespace

void TextRows::FreeBlock::operator()(char *bytes) const
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (size == kLargestBlockBytes) {
        munmap(bytes, size);
        return;
    }
#endif
    std::free(bytes);
}

void TextRows::reset(int columns)
{
    m_columns = qMax(0, columns);
    m_filled = 0;
    m_blocks.clear();
    m_end = 0;
    m_bytes = 0;
    m_ends.clear();
    m_positions.clear();
}

void TextRows::reserve(int rows)
{
    m_positions.reserve(std::size_t(qMax(0, rows)));
    m_ends.reserve(std::size_t(qMax(0, rows)) * std::size_t(m_columns));
}

void TextRows::closeRow()
{
    // Cells never added are empty: they end where the last one ended.
    const quint32 end = quint32(m_end);
    for (; m_filled < m_columns; ++m_filled)
        m_ends.push_back(end);
}

void TextRows::beginRow(qint64 position)
{
    if (!m_positions.empty())
        closeRow();
    m_positions.push_back(position);
    m_filled = 0;
}

char *TextRows::roomFor(std::size_t n)
{
    if (!m_blocks.empty()) {
        const Block &last = m_blocks.back();
        if (m_end + n <= last.start + last.size)
            return last.bytes.get() + (m_end - last.start);
    }
    // A new block after the last one's room; a longer text gets a block of
    // its own size. Its bytes are not cleared: only what is written is read.
    Block block;
    block.start = m_blocks.empty() ? 0 : m_blocks.back().start + m_blocks.back().size;
    const std::size_t next = m_blocks.empty() ? kFirstBlockBytes : std::min(m_blocks.back().size * 2, kLargestBlockBytes);
    block.size = std::max(next, n);
    block.bytes = std::unique_ptr<char, FreeBlock>(allocateBlock(block.size), FreeBlock{block.size});
    if (!block.bytes)
        throw std::bad_alloc();
    m_end = block.start;
    m_blocks.push_back(std::move(block));
    return m_blocks.back().bytes.get();
}

void TextRows::endCell(std::size_t added)
{
    m_end += added;
    m_bytes += added;
    m_ends.push_back(quint32(m_end));
    ++m_filled;
}

void TextRows::addCell(QStringView text)
{
    if (m_positions.empty() || m_filled >= m_columns)
        return;
    if (text.isEmpty()) {
        endCell(0);
        return;
    }
    // At most three bytes a UTF-16 character.
    const std::size_t room = std::size_t(text.size()) * 3;
    qsizetype n = encodeUtf8(text.utf16(), text.size(), reinterpret_cast<unsigned char *>(roomFor(room)));
    if (n < 0) {
        const QByteArray utf8 = text.toUtf8();
        std::memcpy(roomFor(std::size_t(utf8.size())), utf8.constData(), std::size_t(utf8.size()));
        n = utf8.size();
    }
    endCell(std::size_t(n));
}

void TextRows::addCellUtf8(QByteArrayView utf8)
{
    if (m_positions.empty() || m_filled >= m_columns)
        return;
    const std::size_t n = std::size_t(utf8.size());
    if (n > 0)
        std::memcpy(roomFor(n), utf8.data(), n);
    endCell(n);
}

void TextRows::addCellNumber(qint64 value)
{
    char digits[24];
    int at = 24;
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--at] = '-';
    addCellUtf8(QByteArrayView(digits + at, 24 - at));
}

void TextRows::appendRow(const QStringList &cells, qint64 position)
{
    beginRow(position);
    for (const QString &text : cells)
        addCell(text);
    closeRow();
}

QByteArrayView TextRows::cellUtf8(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    const std::size_t i = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    if (i >= m_ends.size())
        return {};   // a cell of the row being added, not added yet
    const std::size_t end = m_ends[i];
    std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
    if (end == begin)
        return QByteArrayView("", 0);
    // The block that holds the cell's last byte holds the whole cell; when
    // the cell did not fit after the one before, it starts the block.
    const auto block = std::upper_bound(m_blocks.begin(), m_blocks.end(), end - 1,
                                        [](std::size_t offset, const Block &b) { return offset < b.start; })
                       - 1;
    begin = std::max(begin, block->start);
    return QByteArrayView(block->bytes.get() + (begin - block->start), qsizetype(end - begin));
}

QString TextRows::cell(int row, int column) const
{
    const QByteArrayView utf8 = cellUtf8(row, column);
    if (utf8.isEmpty())
        return QString();
    // A UTF-8 text never has more UTF-16 characters than bytes.
    QString text(utf8.size(), Qt::Uninitialized);
    const qsizetype n = decodeWellFormedUtf8(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(),
                                             reinterpret_cast<char16_t *>(text.data()));
    if (n < 0)
        return QString::fromUtf8(utf8);
    text.truncate(n);
    return text;
}

QStringList TextRows::row(int row) const
{
    QStringList cells;
    if (row < 0 || row >= rowCount())
        return cells;
    cells.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        cells << cell(row, c);
    return cells;
}

qint64 TextRows::position(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_positions[std::size_t(row)];
}

TextRowsModel::TextRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TextRowsModel::setRows(QStringList headings, std::shared_ptr<const TextRows> rows)
{
    beginResetModel();
    m_headings = std::move(headings);
    m_rows = std::move(rows);
    endResetModel();
}

void TextRowsModel::clear()
{
    setRows(m_headings, nullptr);
}

const TextRows &TextRowsModel::rows() const
{
    static const TextRows none;
    return m_rows ? *m_rows : none;
}

int TextRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int TextRowsModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return qMax(int(m_headings.size()), m_rows ? m_rows->columnCount() : 0);
}

QVariant TextRowsModel::data(const QModelIndex &index, int role) const
{
    if (!m_rows || !index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_rows->cell(index.row(), index.column());
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_headings.size() ? m_headings.at(section) : QString();
    return section + 1;
}

} // namespace platform
