#pragma once
// Result lists kept compactly and shown through a model.
//
// TextRows holds the cell texts of a list, row after row, in one character
// buffer with one offset a cell, plus each row's record position (the row's
// identity in its table, -1 when it has none). A list of 60,000 orders of 55
// columns takes a few tens of megabytes this way, instead of an object per
// cell.
//
// TextRowsModel shows a TextRows in a QTableView: one row a list row, the
// headings as column titles. The view reads the cells it paints only.
#include <QAbstractTableModel>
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
    // A whole row at once (missing cells empty, extra ones dropped).
    void appendRow(const QStringList &cells, qint64 position = -1);

    // Rows and columns count from 0; outside the list a cell is empty and a
    // position -1.
    QString cell(int row, int column) const;
    QStringView cellView(int row, int column) const;
    QStringList row(int row) const;
    qint64 position(int row) const;

    // Characters held (for the memory figures of the benchmark).
    std::size_t characterCount() const { return m_chars.size(); }

private:
    void closeRow();

    int m_columns = 0;
    int m_filled = 0;                   // cells of the last row added so far
    std::vector<char16_t> m_chars;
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
