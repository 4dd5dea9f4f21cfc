/*
 * Keeps a table sheet in a data object and shows it in an editable grid view. TableData wraps a
 * TableSheet; changes to structure, sizes, formats or merges emit layoutChanged, and a change to
 * one cell's text emits cellTextChanged. TableControl owns a fallback TableData and can be pointed
 * at another one. connectData wires that source's signals to refreshLayout or refreshCell. The
 * private Model reads the current source's sheet on each call, converting the view's 0-based
 * indices to the sheet's 1-based ones. The Delegate draws cell frames, caps editor length and
 * reports Enter. Printing copies the shown sheet and hands it to the tableprinter functions.
 */
#include "platform/tablecontrol.h"

#include "platform/dialogs.h"
#include "platform/tableprinter.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace platform {

// ---------------------------------------------------------------- TableData

TableData::TableData(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

// The file is read into a separate sheet first, so a failed read leaves the current contents and
// view untouched and only records the error text.
bool TableData::loadFile(const QString &path)
{
    TableSheet sheet;
    QString error;
    if (!readTableFile(path, sheet, &error)) {
        m_lastError = error;
        return false;
    }
    m_lastError.clear();
    setSheet(sheet);
    return true;
}

// m_lastError is mutable so this const method can record the outcome; it is overwritten on every
// save, whether the save succeeds or fails.
bool TableData::saveFile(const QString &path) const
{
    QString error;
    const bool ok = writeTableFile(path, m_sheet, &error);
    m_lastError = error;
    return ok;
}

void TableData::setSheet(const TableSheet &sheet)
{
    m_sheet = sheet;
    emit layoutChanged();
}

void TableData::clear()
{
    m_sheet.clear();
    emit layoutChanged();
}

void TableData::setRowCount(int rows)
{
    m_sheet.setRowCount(rows);
    emit layoutChanged();
}

void TableData::setColumnCount(int cols)
{
    m_sheet.setColumnCount(cols);
    emit layoutChanged();
}

// Counts below 1 are ignored; with 5 rows, addRows(3) gives 8 rows and one layoutChanged.
void TableData::addRows(int n)
{
    if (n < 1)
        return;
    m_sheet.setRowCount(m_sheet.rowCount() + n);
    emit layoutChanged();
}

void TableData::deleteRows(int first, int count)
{
    m_sheet.deleteRows(first, count);
    emit layoutChanged();
}

// Writes outside the table and writes of the same text return early without a signal, so repeated
// identical writes cause no view refresh.
void TableData::setCellText(int row, int col, const QString &text)
{
    if (!m_sheet.isCell(row, col) || m_sheet.cellText(row, col) == text)
        return;
    m_sheet.setCellText(row, col, text);
    emit cellTextChanged(row, col);
}

void TableData::formatBlock(int firstRow, int firstCol, int rows, int cols, int code)
{
    m_sheet.formatBlock(CellRange{firstRow, firstCol, rows, cols}, code);
    emit layoutChanged();
}

void TableData::merge(int row, int col, int rows, int cols)
{
    m_sheet.merge(CellRange{row, col, rows, cols});
    emit layoutChanged();
}

void TableData::setRowHeight(int row, int height)
{
    m_sheet.setRowHeight(row, height);
    emit layoutChanged();
}

void TableData::setColumnWidth(int col, int width)
{
    m_sheet.setColumnWidth(col, width);
    emit layoutChanged();
}

// ---------------------------------------------------------------- model

namespace {

// With the Lines bit, CRLF and lone CR both become LF so the view breaks lines; without it every
// break becomes a space, e.g. "a\r\nb" shows as "a b".
QString shownText(QString text, int format)
{
    if (format & CellFormat::Lines) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    return text;
}

} // namespace

// Holds no copy of the cells: every call goes back to the control's current data source, so a
// reset is enough to show new contents.
class TableControl::Model : public QAbstractTableModel {
public:
    explicit Model(TableControl *control)
        : QAbstractTableModel(control), m_control(control)
    {
    }

    // Nothing changes between the two calls because the data is read live; the pair just makes the
    // view refetch row and column counts and every cell.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    // Converts to the view's 0-based index; a cell outside the current size gives an invalid index
    // and no signal.
    void cellChanged(int row, int col)
    {
        const QModelIndex i = index(row - 1, col - 1);
        if (i.isValid())
            emit dataChanged(i, i);
    }

    // Null while unbound or when there is no data source, which makes rowCount and columnCount
    // report 0 so the view is empty.
    const TableSheet *sheet() const
    {
        TableData *d = m_control->dataSource();
        return m_control->isBound() && d ? &d->sheet() : nullptr;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !sheet() ? 0 : sheet()->rowCount();
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !sheet() ? 0 : sheet()->columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const TableSheet *s = sheet();
        if (!s || !index.isValid())
            return QVariant();
        const int r = index.row() + 1, c = index.column() + 1;
        const int format = s->cellFormat(r, c);
        switch (role) {
        case Qt::DisplayRole:
            return shownText(s->cellText(r, c), format);
        case Qt::EditRole:
            return s->cellText(r, c);
        case Qt::TextAlignmentRole:
            // Centred and Middle pick AlignHCenter and AlignVCenter; with neither bit the text
            // sits at the top left.
            return int(((format & CellFormat::Centred) ? Qt::AlignHCenter : Qt::AlignLeft)
                       | ((format & CellFormat::Middle) ? Qt::AlignVCenter : Qt::AlignTop));
        case Qt::FontRole:
            // Heading implies bold and scales the control's font by 1.6, so a 9-point font shows
            // headings at 14.4 points.
            if (format & (CellFormat::Bold | CellFormat::Heading)) {
                QFont font = m_control->font();
                font.setBold(true);
                if (format & CellFormat::Heading)
                    font.setPointSizeF(font.pointSizeF() * 1.6);
                return font;
            }
            return QVariant();
        case Qt::BackgroundRole:
            if (format & CellFormat::Shaded)
                return QColor(230, 230, 230);
            return QVariant();
        default:
            return QVariant();
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        TableData *d = m_control->dataSource();
        // Only edits from the editor (EditRole) on a bound control are stored; true is returned
        // even when setCellText ignores unchanged text.
        if (role != Qt::EditRole || !index.isValid() || !d || !m_control->isBound())
            return false;
        d->setCellText(index.row() + 1, index.column() + 1, value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Every valid cell is editable; there is no per-cell read-only state.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

private:
    TableControl *m_control;
};

// Paints the frames of framed cells (the view's own grid is off; unframed
// cells get a faint line so that the user sees where to type) and reports
// Enter pressed inside a cell editor.
class TableControl::Delegate : public QStyledItemDelegate {
public:
    Delegate(TableControl *control, std::function<void(int)> enterPressed)
        : QStyledItemDelegate(control), m_control(control), m_enterPressed(std::move(enterPressed))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const TableData *d = m_control->dataSource();
        const int format = d ? d->cellFormat(index.row() + 1, index.column() + 1) : 0;
        painter->save();
        // Each cell draws only its right and bottom edges, so neighbours supply its left and top;
        // a Border cell adds its own left and top so all four sides are black.
        painter->setPen((format & CellFormat::Border) ? QColor(Qt::black) : QColor(225, 225, 225));
        // The rectangle is shrunk by one pixel so the lines fall inside the cell and are not
        // painted over by the next cell.
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (format & CellFormat::Border) {
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
        }
        painter->restore();
    }

    // A cell takes no more text than a table file keeps of it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The limit only applies when the editor is a QLineEdit.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(MaxCellTextLength);
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TableData *d = m_control->dataSource();
        const int format = d ? d->cellFormat(index.row() + 1, index.column() + 1) : 0;
        // Wrapping is set or cleared per cell, because the same option object is reused for other
        // cells.
        if (format & (CellFormat::Wrap | CellFormat::Lines))
            option->features |= QStyleOptionViewItem::WrapText;
        else
            option->features &= ~QStyleOptionViewItem::WrapText;
    }

    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The typed text is stored before the key is reported, so
                // that a handler that adds rows does not lose it.
                auto *w = qobject_cast<QWidget *>(editor);
                if (w) {
                    emit commitData(w);
                    emit closeEditor(w, QAbstractItemDelegate::NoHint);
                }
                // Returning true keeps the key from the default delegate handling, so the view
                // does not also move or reopen the editor.
                m_enterPressed(key);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TableControl *m_control;
    std::function<void(int)> m_enterPressed;
};

// ---------------------------------------------------------------- control

TableControl::TableControl(QWidget *parent)
    : QWidget(parent)
{
    // The own data source is a child of the control, so it lives as long as the control and is the
    // fallback whenever no other source is attached.
    m_ownData = new TableData(QString(), this);
    m_data = m_ownData;

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_model = new Model(this);
    // Enter in a cell editor is routed to the same keyPressed signal that the view's event filter
    // uses.
    m_delegate = new Delegate(this, [this](int key) { emit keyPressed(key); });
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // The grid is turned off because the delegate paints every cell's lines itself.
    m_view->setShowGrid(false);
    m_view->setWordWrap(true);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    // A minimum section size of 1 lets the narrow widths and low heights from the sheet show as
    // they are, instead of being raised to the header's default minimum.
    m_view->horizontalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // Keys pressed on the view, outside a cell editor, reach eventFilter below.
    m_view->installEventFilter(this);
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connectData();
    refreshLayout();
}

TableControl::~TableControl() = default;

void TableControl::connectData()
{
    // Each lambda captures the source it was made for and does nothing once the control has moved
    // on to another source.
    TableData *d = m_data;
    connect(d, &TableData::layoutChanged, this, [this, d] {
        if (d == m_data)
            refreshLayout();
    });
    connect(d, &TableData::cellTextChanged, this, [this, d](int row, int col) {
        if (d == m_data)
            refreshCell(row, col);
    });
    // The own source is not watched, since it is destroyed only with the control.
    if (d != m_ownData)
        connect(d, &QObject::destroyed, this, [this, d] {
            // m_data is a QPointer, so it may already read null when the source is destroyed;
            // either way the control falls back to its own data and redraws.
            if (m_data == nullptr || m_data == d) {
                m_data = m_ownData;
                refreshLayout();
            }
        });
}

void TableControl::setDataSource(TableData *data)
{
    // A null pointer means the own data source; attaching the current source again does nothing.
    if (!data)
        data = m_ownData;
    if (data == m_data)
        return;
    // Drops every connection from the old source to this control before the new source is wired.
    if (m_data)
        disconnect(m_data, nullptr, this, nullptr);
    m_data = data;
    connectData();
    refreshLayout();
}

QString TableControl::dataSourceName() const
{
    return m_bound && m_data ? m_data->name() : QString();
}

void TableControl::setDataSourceName(const QString &name)
{
    if (name.isEmpty()) {
        unbind();
        return;
    }
    // The name is given to whichever source is attached now, then the control binds and redraws.
    if (m_data)
        m_data->setName(name);
    bind();
}

void TableControl::bind()
{
    m_bound = true;
    refreshLayout();
}

void TableControl::unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    // With m_bound false, sheet() returns null, so the reset leaves the view with no rows; stale
    // merge spans are cleared as well.
    m_model->reset();
    m_view->clearSpans();
}

void TableControl::refreshLayout()
{
    // An unbound control shows nothing and follows no change.
    if (!m_bound || !m_data)
        return;
    m_model->reset();
    m_view->clearSpans();
    const TableSheet &s = m_data->sheet();
    // Sheet sizes are in tenths of a millimetre and an inch is 254 tenths. At 96 dpi a width of
    // 250 gives 250 × 96 / 254 ≈ 94.5, which rounds to 95 pixels; qMax keeps a zero size at 1
    // pixel.
    const double px = m_view->logicalDpiY() / 254.0;
    for (const CellRange &m : s.merges())
        m_view->setSpan(m.row - 1, m.col - 1, m.rows, m.cols);
    for (int c = 1; c <= s.columnCount(); ++c)
        m_view->setColumnWidth(c - 1, qMax(1, qRound(s.columnWidth(c) * px)));
    for (int r = 1; r <= s.rowCount(); ++r)
        m_view->setRowHeight(r - 1, qMax(1, qRound(s.rowHeight(r) * px)));
}

void TableControl::refreshCell(int row, int col)
{
    if (m_bound)
        m_model->cellChanged(row, col);
}

// These forward to the data source whether or not the control is bound; an unbound control just
// does not show the result.
bool TableControl::loadFile(const QString &path) { return m_data->loadFile(path); }
bool TableControl::saveFile(const QString &path) const { return m_data->saveFile(path); }
QString TableControl::cellText(int row, int col) const { return m_data->cellText(row, col); }
void TableControl::setCellText(int row, int col, const QString &text) { m_data->setCellText(row, col, text); }
void TableControl::addRows(int n) { m_data->addRows(n); }
void TableControl::setRowCount(int rows) { m_data->setRowCount(rows); }
int TableControl::rowCount() const { return m_data->rowCount(); }
int TableControl::columnCount() const { return m_data->columnCount(); }
void TableControl::setColumnCount(int cols) { m_data->setColumnCount(cols); }
void TableControl::setRowHeight(int row, int height) { m_data->setRowHeight(row, height); }
void TableControl::setColumnWidth(int col, int width) { m_data->setColumnWidth(col, width); }
void TableControl::formatBlock(int firstRow, int firstCol, int rows, int cols, int code)
{
    m_data->formatBlock(firstRow, firstCol, rows, cols, code);
}
void TableControl::merge(int row, int col, int rows, int cols) { m_data->merge(row, col, rows, cols); }
void TableControl::deleteRows(int first, int count) { m_data->deleteRows(first, count); }

int TableControl::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    // The view's 0-based row is reported from 1; 0 when there is no current cell.
    return i.isValid() ? i.row() + 1 : 0;
}

int TableControl::currentColumn() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void TableControl::setCurrentCell(int row, int col)
{
    m_view->setCurrentIndex(m_model->index(row - 1, col - 1));
}

TableSheet TableControl::shownSheet() const
{
    // A copy, so later edits do not change a print or preview in progress; an unbound control
    // gives an empty sheet.
    return m_bound && m_data ? m_data->sheet() : TableSheet();
}

bool TableControl::printTo(QPrinter &printer, const QString &documentTitle) const
{
    const TableSheet sheet = shownSheet();
    // A printer that is already painting keeps its orientation and document name, because they
    // cannot change in the middle of a job.
    if (!printer.paintingActive())
        prepareSheetPrinter(printer, sheet, documentTitle);
    return printSheet(printer, sheet, documentTitle);
}

bool TableControl::print(bool chooseFirst, const QString &documentTitle)
{
    const TableSheet sheet = shownSheet();
    QPrinter printer(QPrinter::HighResolution);
    // The printer is prepared before the dialog so that the dialog opens with the sheet's
    // orientation and title.
    prepareSheetPrinter(printer, sheet, documentTitle);
    if (chooseFirst && !dialogs().choosePrinter(printer, documentTitle))
        return false;
    return printSheet(printer, sheet, documentTitle);
}

void TableControl::printPreview(const QString &documentTitle)
{
    const TableSheet sheet = shownSheet();
    QPrinter printer(QPrinter::HighResolution);
    prepareSheetPrinter(printer, sheet, documentTitle);
    dialogs().preview(printer, documentTitle,
                      [sheet, documentTitle](QPrinter &p) { printSheet(p, sheet, documentTitle); });
}

bool TableControl::eventFilter(QObject *watched, QEvent *event)
{
    // The key is reported and then passed on, so the view still moves the cursor or starts editing
    // as usual.
    if (watched == m_view && event->type() == QEvent::KeyPress)
        emit keyPressed(static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
