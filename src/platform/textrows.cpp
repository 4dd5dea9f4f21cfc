#include "platform/textrows.h"

namespace platform {

void TextRows::reset(int columns)
{
    m_columns = qMax(0, columns);
    m_filled = 0;
    m_chars.clear();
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
    const quint32 end = quint32(m_chars.size());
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

void TextRows::addCell(QStringView text)
{
    if (m_positions.empty() || m_filled >= m_columns)
        return;
    m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
    m_ends.push_back(quint32(m_chars.size()));
    ++m_filled;
}

void TextRows::appendRow(const QStringList &cells, qint64 position)
{
    beginRow(position);
    for (const QString &text : cells)
        addCell(text);
    closeRow();
}

QStringView TextRows::cellView(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    const std::size_t i = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    if (i >= m_ends.size())
        return {};   // a cell of the row being added, not added yet
    const quint32 begin = i == 0 ? 0 : m_ends[i - 1];
    return QStringView(m_chars.data() + begin, qsizetype(m_ends[i] - begin));
}

QString TextRows::cell(int row, int column) const
{
    return cellView(row, column).toString();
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
