#pragma once
// Result lists kept compactly and shown through a model.
//
// TextRows holds the cell texts of a list, row after row, as UTF-8 (the
// form SQLite stores text in) in blocks that are filled one after the other
// and never moved, with one offset a cell, plus each row's record position
// (the row's identity in its table, -1 when it has none). A list of 60,000
// orders of 55 columns takes about what its texts take in the database this
// way, instead of an object per cell; a growing list never copies what it
// holds, nor holds it twice while it grows. A cell becomes a QString when it
// is read (the view reads the cells it paints only).
//
// TextRowsModel shows a TextRows in a QTableView: one row a list row, the
// headings as column titles. The view reads the cells it paints only.
#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace platform {

class TextRows {
public:
    explicit TextRows(int columns = 0) { reset(columns); }

    // Empties the list and sets its number of columns.
    void reset(int columns);
    void reserve(int rows);

    int rowCount() const { return int(m_positions.size()); }
    int columnCount() const { return m_columns; }
    bool isEmpty() const { return m_positions.empty(); }

    // Starts a row; its cells follow with addCell, one per column in order.
    // Cells not added before the next row (or a read) stay empty.
    void beginRow(qint64 position = -1);
    void addCell(QStringView text);
    // A cell given as UTF-8 (as SQLite holds text), kept as it is; it reads
    // back as QString::fromUtf8 reads the bytes.
    void addCellUtf8(QByteArrayView utf8);
    // An integer as its decimal digits (as QString::number writes it).
    void addCellNumber(qint64 value);
    // A whole row at once (missing cells empty, extra ones dropped).
    void appendRow(const QStringList &cells, qint64 position = -1);

    // Rows and columns count from 0; outside the list a cell is empty and a
    // position -1.
    QString cell(int row, int column) const;
    // The cell's text as it is held (UTF-8), valid while the list lives
    // unchanged.
    QByteArrayView cellUtf8(int row, int column) const;
    QStringList row(int row) const;
    qint64 position(int row) const;

    // Bytes of text held (for the memory figures of the benchmark).
    std::size_t textBytes() const { return m_bytes; }

private:
    struct FreeBlock {
        FreeBlock() : size(0) {}
        explicit FreeBlock(std::size_t bytes) : size(bytes) {}
        void operator()(char *bytes) const;
        std::size_t size;
    };
    struct Block {
        std::unique_ptr<char, FreeBlock> bytes;
        std::size_t start = 0;          // offset of its first byte
        std::size_t size = 0;           // bytes it has room for
    };
    void closeRow();
    // Room for n bytes in one piece at offset m_end, in the last block or a
    // new one.
    char *roomFor(std::size_t n);
    void endCell(std::size_t added);

    int m_columns = 0;
    int m_filled = 0;                   // cells of the last row added so far
    // A cell lies whole in one block; offsets count through the blocks one
    // after the other (the room a block had left when a cell did not fit
    // counts too, unused).
    std::vector<Block> m_blocks;
    std::size_t m_end = 0;              // offset after the last byte
    std::size_t m_bytes = 0;
    std::vector<quint32> m_ends;        // end offset of each cell, row-major
    std::vector<qint64> m_positions;
};

class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextRowsModel(QObject *parent = nullptr);

    // Replaces what the model shows.
    void setRows(QStringList headings, std::shared_ptr<const TextRows> rows);
    void clear();

    const TextRows &rows() const;
    QStringList headings() const { return m_headings; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    std::shared_ptr<const TextRows> m_rows;
};

} // namespace platform
