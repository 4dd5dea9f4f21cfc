#pragma once
// The table sheet: the plain value behind the table control's data source,
// the advanced grid's templates and every printed table, and its file form
// (".grd" table files and ".efs" grid templates; both the same format, see
// gridfile.cpp for the full description).
//
// Rows and columns count from 1 here, as in the table control.
//
// Sizes are kept in tenths of a millimetre (a row height of 100 is 10 mm).
//
// Cell formats are bit sets; a format call gives every cell of a block the
// same code, replacing the code it had:
//   1   border       thin frame around the cell
//   2   centred      text centred horizontally (else left aligned)
//   4   middle       text centred vertically (else at the top)
//   8   wrap         long texts wrap at word boundaries
//   16  bold
//   32  lines        line breaks in the text ("\r\n" or "\n") are kept;
//                    without this bit they show as a blank
//   64  heading      large bold type, for sheet titles
//   128 shaded       light grey background, for caption cells
//   256 fit          a text too long for the cell is printed in a smaller
//                    type until it fits (wrapped when 8 is set too)
// The codes the program uses:
//   47  = 1+2+4+8+32   list rows: framed, centred, wrapped, line breaks kept
//    5  = 1+4          framed, left aligned, vertically centred
//   14  = 2+4+8        centred and wrapped without a frame
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace platform {

namespace CellFormat {
constexpr int Border = 1;
constexpr int Centred = 2;
constexpr int Middle = 4;
constexpr int Wrap = 8;
constexpr int Bold = 16;
constexpr int Lines = 32;
constexpr int Heading = 64;
constexpr int Shaded = 128;
constexpr int Fit = 256;
constexpr int All = 511;
} // namespace CellFormat

// A block of cells: first row and column (from 1) and its size.
struct CellRange {
    int row = 1;
    int col = 1;
    int rows = 1;
    int cols = 1;
    int lastRow() const { return row + rows - 1; }
    int lastCol() const { return col + cols - 1; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= col && c <= lastCol(); }
    bool intersects(const CellRange &o) const
    {
        return row <= o.lastRow() && o.row <= lastRow() && col <= o.lastCol() && o.col <= lastCol();
    }
    bool operator==(const CellRange &) const = default;
};

class TableSheet {
public:
    static constexpr int DefaultColumnWidth = 200;   // 20 mm
    static constexpr int DefaultRowHeight = 60;      // 6 mm
    static constexpr int MaxRows = 1000000;
    static constexpr int MaxColumns = 1000;
    // Rows times columns: what one sheet holds at most (a file declaring
    // more is not read; a sheet never grows beyond it).
    static constexpr qint64 MaxCells = 1000000;

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }
    void setRowCount(int rows);
    void setColumnCount(int cols);
    void clear();

    bool isCell(int row, int col) const { return row >= 1 && row <= m_rows && col >= 1 && col <= m_cols; }
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    int cellFormat(int row, int col) const;
    void setCellFormat(int row, int col, int code);
    // Gives every cell of the block (clipped to the table) the code.
    void formatBlock(const CellRange &block, int code);

    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int columnWidth(int col) const;
    void setColumnWidth(int col, int width);

    // Merges the block (clipped to the table) into one cell; merges it
    // overlaps are dropped. A block of one cell only drops overlapped merges.
    void merge(const CellRange &block);
    // Replaces all merges by the blocks, in time linear in the table's size:
    // false (merges unchanged) when a block lies outside the table or two
    // blocks overlap. Blocks of one cell are left out.
    bool setMerges(const QList<CellRange> &blocks);
    const QList<CellRange> &merges() const { return m_merges; }
    // The merge that covers the cell, if any.
    std::optional<CellRange> mergeAt(int row, int col) const;

    // Removes rows first .. first+count-1 (clipped); later rows move up.
    void deleteRows(int first, int count);
    void insertRows(int before, int count);

    // Rows 1..n printed again at the top of every further page.
    int headerRows() const { return m_headerRows; }
    void setHeaderRows(int rows) { m_headerRows = qMax(0, rows); }
    bool landscape() const { return m_landscape; }
    void setLandscape(bool on) { m_landscape = on; }

    // Grid templates: per column (from 1) "text" or "check", and editable.
    QString columnKind(int col) const;
    void setColumnKind(int col, const QString &kind);
    bool columnEditable(int col) const;
    void setColumnEditable(int col, bool editable);

    bool operator==(const TableSheet &) const = default;

private:
    int index(int row, int col) const { return (row - 1) * m_cols + (col - 1); }
    void reshape(int rows, int cols);

    int m_rows = 0;
    int m_cols = 0;
    QVector<QString> m_texts;        // row-major
    QVector<int> m_formats;          // row-major
    QVector<int> m_rowHeights;
    QVector<int> m_columnWidths;
    QStringList m_columnKinds;       // per column
    QVector<bool> m_columnEditable;  // per column
    QList<CellRange> m_merges;
    int m_headerRows = 0;
    bool m_landscape = false;
};

// What a table file holds at most. Table files are shipping lists (three
// header rows and a row per order on one vehicle) and the templates of
// sheets and grids (a few rows); a control shows a file's table at once, so
// a file beyond these is refused as unreadable, and none is written.
constexpr int MaxTableFileRows = 2000;
constexpr int MaxTableFileColumns = 64;
constexpr qint64 MaxTableFileCells = 60000;
// Characters of one cell's text.
constexpr int MaxCellTextLength = 4000;
// The largest table file read (bytes); a larger file is refused unread.
constexpr qint64 MaxTableFileBytes = 16 * 1024 * 1024;

// Reads a table file; false (sheet unchanged, error text set) when the file
// is missing, unreadable, larger than MaxTableFileBytes or not a well-formed
// table file (its declared size or a cell's text beyond the limits of a
// table file, merges that overlap, or its entries not matching what it
// declares).
bool readTableFile(const QString &path, TableSheet &sheet, QString *error = nullptr);
// Writes the whole sheet; the old file is replaced only once the new one is
// complete. False with an error text when the file cannot be written or the
// sheet holds more than a table file may (the limits above).
bool writeTableFile(const QString &path, const TableSheet &sheet, QString *error = nullptr);

// The same, on the file's bytes.
bool parseTableSheet(const QByteArray &bytes, TableSheet &sheet, QString *error = nullptr);
QByteArray serializeTableSheet(const TableSheet &sheet);

} // namespace platform
