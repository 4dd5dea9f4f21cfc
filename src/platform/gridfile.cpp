// Table sheets and their file form.
//
// File format of ".grd" table files and ".efs" grid templates (the two are
// the same format; the extension only tells which component a file is made
// for). A file is one UTF-8 JSON object:
//
//   {
//     "format": "logistics-office table",     required, exactly this text
//     "version": 1,                           required, 1
//     "rows": 3,                              required, 0 .. 2000
//     "columns": 27,                          required, 0 .. 64;
//                                             rows x columns at most 60000
//     "headerRows": 3,                        rows repeated on every printed page
//     "landscape": true,                      printed on landscape pages
//     "columnWidths": [250, 250, ...],        per column, tenths of a millimetre
//     "rowHeights": [100, 60, ...],           per row, tenths of a millimetre
//     "columnKinds": ["text", ..., "check"],  per column, grid templates only
//     "editableColumns": [false, true, ...],  per column, grid templates only
//     "blocks": [ {"row": 4, "col": 1, "rows": 1, "cols": 27, "format": 47} ],
//     "cells":  [ {"row": 1, "col": 1, "text": "发货清单", "format": 64} ],
//     "merges": [ {"row": 1, "col": 1, "rows": 1, "cols": 27} ]
//   }
//
// Everything but the first four keys may be left out. Rows and columns count
// from 1. The width and height lists may be shorter than the table (the rest
// take the defaults, 200 and 60). "blocks" give a format code to a block of
// cells and are applied before "cells" (all blocks together cover at most
// twice the largest table's cells); a cell entry sets the text (at most 4000
// characters) and/or the format of one cell. The writer puts every format
// into the cell entries and writes no blocks. Merges do not overlap and are
// kept in the order given. Unknown keys are ignored. Anything else -- a value
// of the wrong type, a number out of range, a cell or block outside the
// table, a cell given twice, merges that overlap, more cell, block or merge
// entries than the table has cells, a file larger than 16 MiB or holding
// more than 480000 values (entries of lists and objects) -- makes the
// whole file unreadable. The sizes are checked before anything is allocated
// for them, and no check takes longer than the table's size: a file the
// reader accepts is shown at once. The writer refuses a sheet beyond these
// limits, so every file it writes is read back.
#include "platform/gridfile.h"

#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace platform {

namespace {
const char *const kFormatMarker = "logistics-office table";
constexpr int kVersion = 1;
constexpr int kMaxSize = 100000;   // 10 m, more than any page
// Values of a file (entries of lists and objects) read at most: a full
// table's cell entries with all their keys, its merges and sizes fit.
constexpr qint64 kMaxValues = 8 * MaxTableFileCells;

// The number of values the file's text holds, counted without parsing it:
// every list or object opened and every "," outside a text. Parsing costs
// about as much per value, so a file is measured by it first.
qint64 countValues(const QByteArray &bytes)
{
    qint64 count = 0;
    bool inText = false;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inText) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[' || c == ',') {
            ++count;
        }
    }
    return count;
}
} // namespace

// ---------------------------------------------------------------- TableSheet

void TableSheet::reshape(int rows, int cols)
{
    rows = qBound(0, rows, MaxRows);
    cols = qBound(0, cols, MaxColumns);
    if (cols > 0 && qint64(rows) * cols > MaxCells)
        rows = int(MaxCells / cols);
    if (rows == m_rows && cols == m_cols)
        return;
    if (cols != m_cols) {
        QVector<QString> texts(rows * cols);
        QVector<int> formats(rows * cols, 0);
        const int keepRows = qMin(rows, m_rows);
        const int keepCols = qMin(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c) {
                texts[r * cols + c] = m_texts[r * m_cols + c];
                formats[r * cols + c] = m_formats[r * m_cols + c];
            }
        m_texts = std::move(texts);
        m_formats = std::move(formats);
        m_columnWidths.resize(cols);
        m_columnKinds.resize(cols);
        m_columnEditable.resize(cols);
        for (int c = m_cols; c < cols; ++c) {
            m_columnWidths[c] = DefaultColumnWidth;
            m_columnKinds[c] = QStringLiteral("text");
            m_columnEditable[c] = false;
        }
    } else {
        m_texts.resize(rows * cols);
        m_formats.resize(rows * cols);
        for (int i = m_rows * cols; i < rows * cols; ++i) {
            m_texts[i].clear();
            m_formats[i] = 0;
        }
    }
    const int oldRows = m_rows;
    m_rowHeights.resize(rows);
    for (int r = oldRows; r < rows; ++r)
        m_rowHeights[r] = DefaultRowHeight;
    m_rows = rows;
    m_cols = cols;

    // Merges are clipped to the new size; those left with one cell go.
    QList<CellRange> kept;
    for (CellRange m : std::as_const(m_merges)) {
        if (m.row > m_rows || m.col > m_cols)
            continue;
        m.rows = qMin(m.rows, m_rows - m.row + 1);
        m.cols = qMin(m.cols, m_cols - m.col + 1);
        if (m.rows * m.cols > 1)
            kept.append(m);
    }
    m_merges = kept;
}

void TableSheet::setRowCount(int rows) { reshape(rows, m_cols); }
void TableSheet::setColumnCount(int cols) { reshape(m_rows, cols); }
void TableSheet::clear() { *this = TableSheet(); }

QString TableSheet::cellText(int row, int col) const
{
    return isCell(row, col) ? m_texts[index(row, col)] : QString();
}

void TableSheet::setCellText(int row, int col, const QString &text)
{
    if (isCell(row, col))
        m_texts[index(row, col)] = text;
}

int TableSheet::cellFormat(int row, int col) const
{
    return isCell(row, col) ? m_formats[index(row, col)] : 0;
}

void TableSheet::setCellFormat(int row, int col, int code)
{
    if (isCell(row, col))
        m_formats[index(row, col)] = code & CellFormat::All;
}

void TableSheet::formatBlock(const CellRange &block, int code)
{
    const int lastRow = qMin(block.lastRow(), m_rows);
    const int lastCol = qMin(block.lastCol(), m_cols);
    for (int r = qMax(1, block.row); r <= lastRow; ++r)
        for (int c = qMax(1, block.col); c <= lastCol; ++c)
            setCellFormat(r, c, code);
}

int TableSheet::rowHeight(int row) const
{
    return row >= 1 && row <= m_rows ? m_rowHeights[row - 1] : DefaultRowHeight;
}

void TableSheet::setRowHeight(int row, int height)
{
    if (row >= 1 && row <= m_rows)
        m_rowHeights[row - 1] = qBound(1, height, kMaxSize);
}

int TableSheet::columnWidth(int col) const
{
    return col >= 1 && col <= m_cols ? m_columnWidths[col - 1] : DefaultColumnWidth;
}

void TableSheet::setColumnWidth(int col, int width)
{
    if (col >= 1 && col <= m_cols)
        m_columnWidths[col - 1] = qBound(1, width, kMaxSize);
}

void TableSheet::merge(const CellRange &block)
{
    CellRange m = block;
    if (m.rows < 1 || m.cols < 1 || !isCell(m.row, m.col))
        return;
    m.rows = qMin(m.rows, m_rows - m.row + 1);
    m.cols = qMin(m.cols, m_cols - m.col + 1);
    m_merges.removeIf([&](const CellRange &o) { return o.intersects(m); });
    if (m.rows * m.cols > 1)
        m_merges.append(m);
}

bool TableSheet::setMerges(const QList<CellRange> &blocks)
{
    // One mark per cell: each block's cells are looked at once.
    QVector<bool> taken(qsizetype(m_rows) * m_cols, false);
    QList<CellRange> kept;
    for (const CellRange &m : blocks) {
        if (m.rows < 1 || m.cols < 1 || !isCell(m.row, m.col) || !isCell(m.lastRow(), m.lastCol()))
            return false;
        for (int r = m.row; r <= m.lastRow(); ++r)
            for (int c = m.col; c <= m.lastCol(); ++c) {
                bool &cell = taken[index(r, c)];
                if (cell)
                    return false;
                cell = true;
            }
        if (m.rows * m.cols > 1)
            kept.append(m);
    }
    m_merges = kept;
    return true;
}

std::optional<CellRange> TableSheet::mergeAt(int row, int col) const
{
    for (const CellRange &m : m_merges)
        if (m.contains(row, col))
            return m;
    return std::nullopt;
}

void TableSheet::deleteRows(int first, int count)
{
    if (count < 1 || first < 1 || first > m_rows)
        return;
    count = qMin(count, m_rows - first + 1);
    const int last = first + count - 1;
    const int from = (first - 1) * m_cols;
    m_texts.remove(from, count * m_cols);
    m_formats.remove(from, count * m_cols);
    m_rowHeights.remove(first - 1, count);
    m_rows -= count;

    QList<CellRange> kept;
    for (CellRange m : std::as_const(m_merges)) {
        if (m.lastRow() < first) {
            // above the deleted rows: unchanged
        } else if (m.row > last) {
            m.row -= count;
        } else {
            // overlaps the deleted rows: keep the rows that remain
            const int above = qMax(0, first - m.row);
            const int below = qMax(0, m.lastRow() - last);
            m.row = m.row < first ? m.row : first;
            m.rows = above + below;
        }
        if (m.rows >= 1 && m.rows * m.cols > 1)
            kept.append(m);
    }
    m_merges = kept;
}

void TableSheet::insertRows(int before, int count)
{
    if (count < 1)
        return;
    before = qBound(1, before, m_rows + 1);
    count = qMin(count, MaxRows - m_rows);
    if (m_cols > 0)
        count = int(qMin<qint64>(count, MaxCells / m_cols - m_rows));
    if (count < 1)
        return;
    const int at = (before - 1) * m_cols;
    m_texts.insert(at, count * m_cols, QString());
    m_formats.insert(at, count * m_cols, 0);
    m_rowHeights.insert(before - 1, count, DefaultRowHeight);
    m_rows += count;
    for (CellRange &m : m_merges) {
        if (m.row >= before)
            m.row += count;
        else if (m.lastRow() >= before)
            m.rows += count;
    }
}

QString TableSheet::columnKind(int col) const
{
    return col >= 1 && col <= m_cols ? m_columnKinds[col - 1] : QStringLiteral("text");
}

void TableSheet::setColumnKind(int col, const QString &kind)
{
    if (col >= 1 && col <= m_cols)
        m_columnKinds[col - 1] = kind == QLatin1String("check") ? kind : QStringLiteral("text");
}

bool TableSheet::columnEditable(int col) const
{
    return col >= 1 && col <= m_cols && m_columnEditable[col - 1];
}

void TableSheet::setColumnEditable(int col, bool editable)
{
    if (col >= 1 && col <= m_cols)
        m_columnEditable[col - 1] = editable;
}

// ---------------------------------------------------------------- reading

namespace {

struct Reader {
    QString error;

    bool fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }

    bool integer(const QJsonValue &v, int lo, int hi, int &out, const QString &what)
    {
        if (!v.isDouble())
            return fail(QStringLiteral("%1 is not a number").arg(what));
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::floor(d) != d || d < lo || d > hi)
            return fail(QStringLiteral("%1 is out of range").arg(what));
        out = int(d);
        return true;
    }

    bool optionalInteger(const QJsonObject &o, const char *key, int lo, int hi, int &out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        return integer(v, lo, hi, out, QString::fromLatin1(key));
    }

    bool block(const QJsonValue &v, const TableSheet &sheet, CellRange &out, bool sized,
               const QString &what)
    {
        if (!v.isObject())
            return fail(QStringLiteral("%1 is not an object").arg(what));
        const QJsonObject o = v.toObject();
        if (!integer(o.value(QLatin1String("row")), 1, sheet.rowCount(), out.row, what + QStringLiteral(".row"))
            || !integer(o.value(QLatin1String("col")), 1, sheet.columnCount(), out.col, what + QStringLiteral(".col")))
            return false;
        if (!sized)
            return true;
        if (!integer(o.value(QLatin1String("rows")), 1, sheet.rowCount() - out.row + 1, out.rows,
                     what + QStringLiteral(".rows"))
            || !integer(o.value(QLatin1String("cols")), 1, sheet.columnCount() - out.col + 1, out.cols,
                        what + QStringLiteral(".cols")))
            return false;
        return true;
    }

    bool sheet(const QJsonObject &root, TableSheet &s)
    {
        if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatMarker))
            return fail(QStringLiteral("not a table file"));
        int version = 0;
        if (!integer(root.value(QLatin1String("version")), 1, 1000, version, QStringLiteral("version")))
            return false;
        if (version != kVersion)
            return fail(QStringLiteral("unknown table file version %1").arg(version));
        int rows = 0, cols = 0;
        if (!integer(root.value(QLatin1String("rows")), 0, MaxTableFileRows, rows, QStringLiteral("rows"))
            || !integer(root.value(QLatin1String("columns")), 0, MaxTableFileColumns, cols,
                        QStringLiteral("columns")))
            return false;
        // The whole table is allocated at once: its size is checked first.
        const qint64 cellCount = qint64(rows) * cols;
        if (cellCount > MaxTableFileCells)
            return fail(QStringLiteral("%1 rows of %2 columns are more cells than a table file holds (%3)")
                            .arg(rows)
                            .arg(cols)
                            .arg(MaxTableFileCells));
        for (const char *list : {"blocks", "cells", "merges"}) {
            const QJsonValue v = root.value(QLatin1String(list));
            if (v.isArray() && v.toArray().size() > cellCount)
                return fail(QStringLiteral("%1 has more entries than the table has cells").arg(QLatin1String(list)));
        }
        s.setColumnCount(cols);
        s.setRowCount(rows);

        int headerRows = 0;
        if (!optionalInteger(root, "headerRows", 0, TableSheet::MaxRows, headerRows))
            return false;
        s.setHeaderRows(headerRows);
        const QJsonValue landscape = root.value(QLatin1String("landscape"));
        if (!landscape.isUndefined() && !landscape.isBool())
            return fail(QStringLiteral("landscape is not true or false"));
        s.setLandscape(landscape.toBool(false));

        if (!sizes(root, "columnWidths", cols, [&](int i, int v) { s.setColumnWidth(i, v); })
            || !sizes(root, "rowHeights", rows, [&](int i, int v) { s.setRowHeight(i, v); }))
            return false;

        const QJsonValue kinds = root.value(QLatin1String("columnKinds"));
        if (!kinds.isUndefined()) {
            if (!kinds.isArray() || kinds.toArray().size() > cols)
                return fail(QStringLiteral("columnKinds is not a list of at most %1 texts").arg(cols));
            const QJsonArray a = kinds.toArray();
            for (int i = 0; i < a.size(); ++i) {
                const QString k = a.at(i).toString();
                if (k != QLatin1String("text") && k != QLatin1String("check"))
                    return fail(QStringLiteral("columnKinds[%1] is neither text nor check").arg(i));
                s.setColumnKind(i + 1, k);
            }
        }
        const QJsonValue editable = root.value(QLatin1String("editableColumns"));
        if (!editable.isUndefined()) {
            if (!editable.isArray() || editable.toArray().size() > cols)
                return fail(QStringLiteral("editableColumns is not a list of at most %1 flags").arg(cols));
            const QJsonArray a = editable.toArray();
            for (int i = 0; i < a.size(); ++i) {
                if (!a.at(i).isBool())
                    return fail(QStringLiteral("editableColumns[%1] is not true or false").arg(i));
                s.setColumnEditable(i + 1, a.at(i).toBool());
            }
        }

        const QJsonValue blocks = root.value(QLatin1String("blocks"));
        if (!blocks.isUndefined()) {
            if (!blocks.isArray())
                return fail(QStringLiteral("blocks is not a list"));
            const QJsonArray a = blocks.toArray();
            qint64 covered = 0;
            for (int i = 0; i < a.size(); ++i) {
                const QString what = QStringLiteral("blocks[%1]").arg(i);
                CellRange b;
                int code = 0;
                if (!block(a.at(i), s, b, true, what)
                    || !integer(a.at(i).toObject().value(QLatin1String("format")), 0, CellFormat::All, code,
                                what + QStringLiteral(".format")))
                    return false;
                covered += qint64(b.rows) * b.cols;
                if (covered > 2 * MaxTableFileCells)
                    return fail(QStringLiteral("the blocks cover more than %1 cells").arg(2 * MaxTableFileCells));
                s.formatBlock(b, code);
            }
        }

        const QJsonValue cells = root.value(QLatin1String("cells"));
        if (!cells.isUndefined()) {
            if (!cells.isArray())
                return fail(QStringLiteral("cells is not a list"));
            const QJsonArray a = cells.toArray();
            QSet<qint64> given;
            for (int i = 0; i < a.size(); ++i) {
                const QString what = QStringLiteral("cells[%1]").arg(i);
                CellRange at;
                if (!block(a.at(i), s, at, false, what))
                    return false;
                const qint64 key = qint64(at.row - 1) * cols + (at.col - 1);
                if (given.contains(key))
                    return fail(QStringLiteral("%1 gives the cell %2,%3 a second time").arg(what).arg(at.row).arg(at.col));
                given.insert(key);
                const QJsonObject o = a.at(i).toObject();
                const QJsonValue text = o.value(QLatin1String("text"));
                if (!text.isUndefined()) {
                    if (!text.isString())
                        return fail(what + QStringLiteral(".text is not a text"));
                    const QString t = text.toString();
                    if (t.size() > MaxCellTextLength)
                        return fail(QStringLiteral("%1.text is longer than %2 characters").arg(what).arg(MaxCellTextLength));
                    s.setCellText(at.row, at.col, t);
                }
                int code = s.cellFormat(at.row, at.col);
                if (!optionalInteger(o, "format", 0, CellFormat::All, code))
                    return false;
                s.setCellFormat(at.row, at.col, code);
            }
        }

        const QJsonValue merges = root.value(QLatin1String("merges"));
        if (!merges.isUndefined()) {
            if (!merges.isArray())
                return fail(QStringLiteral("merges is not a list"));
            const QJsonArray a = merges.toArray();
            QList<CellRange> blocks;
            blocks.reserve(a.size());
            for (int i = 0; i < a.size(); ++i) {
                CellRange m;
                if (!block(a.at(i), s, m, true, QStringLiteral("merges[%1]").arg(i)))
                    return false;
                blocks.append(m);
            }
            if (!s.setMerges(blocks))
                return fail(QStringLiteral("merges overlap"));
        }
        return true;
    }

    template<typename Set>
    bool sizes(const QJsonObject &root, const char *key, int count, Set set)
    {
        const QJsonValue v = root.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isArray() || v.toArray().size() > count)
            return fail(QStringLiteral("%1 is not a list of at most %2 sizes").arg(QLatin1String(key)).arg(count));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            int size = 0;
            if (!integer(a.at(i), 1, kMaxSize, size, QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i)))
                return false;
            set(i + 1, size);
        }
        return true;
    }
};

} // namespace

bool parseTableSheet(const QByteArray &bytes, TableSheet &sheet, QString *error)
{
    Reader reader;
    if (countValues(bytes) > kMaxValues) {
        reader.fail(QStringLiteral("more entries than a table file holds"));
        if (error)
            *error = reader.error;
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    TableSheet read;
    bool ok = false;
    if (parseError.error != QJsonParseError::NoError)
        reader.fail(QStringLiteral("damaged table file: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    else if (!doc.isObject())
        reader.fail(QStringLiteral("not a table file"));
    else
        ok = reader.sheet(doc.object(), read);
    if (!ok) {
        if (error)
            *error = reader.error;
        return false;
    }
    sheet = std::move(read);
    return true;
}

bool readTableFile(const QString &path, TableSheet &sheet, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // A longer file (or a device that reports no size and goes on past the
    // limit) is told without being read whole.
    const bool tooLarge = !file.isSequential() && file.size() > MaxTableFileBytes;
    QByteArray bytes;
    if (!file.isSequential() && !tooLarge) {
        bytes = file.readAll();
    } else if (file.isSequential()) {
        while (bytes.size() <= MaxTableFileBytes) {
            const QByteArray chunk = file.read(64 * 1024);
            if (chunk.isEmpty())
                break;
            bytes += chunk;
        }
    }
    if (tooLarge || bytes.size() > MaxTableFileBytes) {
        if (error)
            *error = QStringLiteral("%1: larger than a table file may be (%2 bytes)").arg(path).arg(MaxTableFileBytes);
        return false;
    }
    QString parseError;
    if (!parseTableSheet(bytes, sheet, &parseError)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, parseError);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- writing

QByteArray serializeTableSheet(const TableSheet &s)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormatMarker));
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("rows"), s.rowCount());
    root.insert(QStringLiteral("columns"), s.columnCount());
    if (s.headerRows() > 0)
        root.insert(QStringLiteral("headerRows"), s.headerRows());
    if (s.landscape())
        root.insert(QStringLiteral("landscape"), true);

    QJsonArray widths, kinds, editable;
    bool anyCheck = false, anyEditable = false;
    for (int c = 1; c <= s.columnCount(); ++c) {
        widths.append(s.columnWidth(c));
        kinds.append(s.columnKind(c));
        editable.append(s.columnEditable(c));
        anyCheck = anyCheck || s.columnKind(c) != QLatin1String("text");
        anyEditable = anyEditable || s.columnEditable(c);
    }
    root.insert(QStringLiteral("columnWidths"), widths);
    if (anyCheck)
        root.insert(QStringLiteral("columnKinds"), kinds);
    if (anyEditable)
        root.insert(QStringLiteral("editableColumns"), editable);
    QJsonArray heights;
    for (int r = 1; r <= s.rowCount(); ++r)
        heights.append(s.rowHeight(r));
    root.insert(QStringLiteral("rowHeights"), heights);

    QJsonArray cells;
    for (int r = 1; r <= s.rowCount(); ++r)
        for (int c = 1; c <= s.columnCount(); ++c) {
            const QString text = s.cellText(r, c);
            const int format = s.cellFormat(r, c);
            if (text.isEmpty() && format == 0)
                continue;
            QJsonObject cell{{QStringLiteral("row"), r}, {QStringLiteral("col"), c}};
            if (!text.isEmpty())
                cell.insert(QStringLiteral("text"), text);
            if (format != 0)
                cell.insert(QStringLiteral("format"), format);
            cells.append(cell);
        }
    root.insert(QStringLiteral("cells"), cells);

    QJsonArray merges;
    for (const CellRange &m : s.merges())
        merges.append(QJsonObject{{QStringLiteral("row"), m.row},
                                  {QStringLiteral("col"), m.col},
                                  {QStringLiteral("rows"), m.rows},
                                  {QStringLiteral("cols"), m.cols}});
    root.insert(QStringLiteral("merges"), merges);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeTableFile(const QString &path, const TableSheet &sheet, QString *error)
{
    // Only what the reader takes back is written.
    const auto refuse = [&](const QString &text) {
        if (error)
            *error = QStringLiteral("无法写入表格文件\"%1\":%2").arg(QDir::toNativeSeparators(path), text);
        return false;
    };
    if (sheet.rowCount() > MaxTableFileRows || sheet.columnCount() > MaxTableFileColumns
        || qint64(sheet.rowCount()) * sheet.columnCount() > MaxTableFileCells)
        return refuse(QStringLiteral("表格有%1行%2列,超出了表格文件能容纳的大小"
                                     "(最多%3行、%4列、共%5个单元格)")
                          .arg(sheet.rowCount())
                          .arg(sheet.columnCount())
                          .arg(MaxTableFileRows)
                          .arg(MaxTableFileColumns)
                          .arg(MaxTableFileCells));
    for (int r = 1; r <= sheet.rowCount(); ++r)
        for (int c = 1; c <= sheet.columnCount(); ++c)
            if (sheet.cellText(r, c).size() > MaxCellTextLength)
                return refuse(QStringLiteral("第%1行第%2列单元格的文字超过了%3个字符")
                                  .arg(r)
                                  .arg(c)
                                  .arg(MaxCellTextLength));
    const QByteArray bytes = serializeTableSheet(sheet);
    if (bytes.size() > MaxTableFileBytes || countValues(bytes) > kMaxValues)
        return refuse(QStringLiteral("表格内容超出了表格文件能容纳的大小(%1字节)").arg(MaxTableFileBytes));
    return writeWholeFile(path, bytes, error);
}

} // namespace platform
