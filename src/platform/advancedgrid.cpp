/*
 * Puts a template-shaped grid on two stacked views, only one of them visible at a time. A
 * QTableWidget holds one item per cell for the rows the grid owns, and a QTableView shows query
 * results from a shared TextRows through RowsModel. Column titles always live in the table
 * widget's horizontal header items, and both views read the per-column kinds, editable flags and
 * widths kept in parallel lists. showRows() switches to the model view, and endShownRows()
 * switches back; setRowCount calls it first, so appendRow and loadTemplate do too. applyLayout()
 * sizes both views alike, and toSheet() turns whichever rows are showing into a table sheet for
 * printing.
 */
#include "platform/advancedgrid.h"

#include "platform/dialogs.h"
#include "platform/gridfile.h"
#include "platform/tableprinter.h"
#include "platform/textrows.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace platform {

namespace {

bool isTickText(const QString &text)
{
    // Trimming and lowercasing first makes " TRUE " or "Yes" tick too; toLower leaves the two
    // non-Latin marks as they are.
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes")
           || t == QStringLiteral("是") || t == QStringLiteral("√");
}

// These are the formats toSheet() gives the printed title row and the data cells; check cells add
// Centred to kCellFormat.
constexpr int kTitleFormat = CellFormat::Border | CellFormat::Centred | CellFormat::Middle | CellFormat::Wrap
                             | CellFormat::Bold | CellFormat::Shaded;
constexpr int kCellFormat = CellFormat::Border | CellFormat::Middle | CellFormat::Wrap;

} // namespace

// A check-box column: the box is drawn in the middle of the cell and a click
// anywhere in the cell (or the space key) ticks or clears it.
class AdvancedGrid::CheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // With the indicator feature and the text removed from the copy, the style paints only the
        // cell's background, focus and selection. The box is then drawn by hand at the centre of
        // option.rect, so it sits in the middle however wide the column is.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QStyleOptionButton box;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        box.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
        box.state = QStyle::State_Enabled;
        // The box follows the model's check state alone; a cell with no CheckStateRole data shows
        // an unticked box.
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // RowsModel never marks cells user-checkable. In the shown-rows view the boxes are drawn,
        // but clicks and keys fall through and change nothing.
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Only a left-button release inside the cell's rectangle toggles, so a press dragged
            // out of the cell and released elsewhere does nothing.
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle)
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The new state is the opposite of the current one; setData's result tells the view
        // whether the event was used.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
};

// The rows given to showRows(), read-only: the view asks for the cells it
// paints only. Titles and column kinds are the grid's.
class AdvancedGrid::RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(AdvancedGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    void setRows(std::shared_ptr<const TextRows> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // setCell calls this for row 0 so the rows view repaints that header section, because titles
    // are read from the grid and not stored in the model.
    void titleChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // The table is flat: a valid parent has no children, and with no rows set the model is
        // empty, columns included.
        return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Columns come from the grid's table widget, so the rows are shown with the template's
        // columns whatever TextRows holds.
        return parent.isValid() || !m_rows ? 0 : m_grid->columnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_rows || !index.isValid())
            return {};
        // A check column answers only CheckStateRole, so no text is painted there and the delegate
        // draws the box from that role.
        if (m_grid->isCheckColumn(index.column())) {
            if (role != Qt::CheckStateRole)
                return {};
            return isTickText(m_rows->cell(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
        }
        if (role != Qt::DisplayRole)
            return {};
        return m_rows->cell(index.row(), index.column());
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // There is neither ItemIsEditable nor ItemIsUserCheckable, so everything shown through the
        // model is read-only.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Horizontal titles come from the grid's row 0; the vertical header numbers data rows from
        // 1, as the grid does.
        if (orientation == Qt::Horizontal)
            return m_grid->cellValue(0, section);
        return section + 1;
    }

private:
    AdvancedGrid *m_grid;
    std::shared_ptr<const TextRows> m_rows;
};

AdvancedGrid::AdvancedGrid(QWidget *parent)
    : QWidget(parent)
{
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any typed key starts editing, but only items that initRow made with ItemIsEditable accept
    // it.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    // One delegate object is shared by both views and by every check column; the grid owns it, not
    // the views.
    m_checkDelegate = new CheckDelegate(this);

    m_rowsModel = new RowsModel(this);
    m_rowsView = new QTableView(this);
    m_rowsView->setObjectName(QStringLiteral("rows"));
    m_rowsView->setModel(m_rowsModel);
    m_rowsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rowsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowsView->setWordWrap(false);
    // Every row one line high, so a long result is laid out without
    // measuring each row.
    m_rowsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The model view stays hidden until showRows().
    m_rowsView->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    layout->addWidget(m_rowsView);
    // Focus goes to whichever view is visible; showRows and endShownRows move the proxy between
    // them.
    setFocusProxy(m_table);
}

AdvancedGrid::~AdvancedGrid() = default;

int AdvancedGrid::rowCount() const
{
    // The +1 counts the title row: shown rows holding 3 rows give 4.
    if (m_rows)
        return m_rows->rowCount() + 1;
    // Without a title row the grid is empty and reports 0.
    return m_hasTitleRow ? m_table->rowCount() + 1 : 0;
}

int AdvancedGrid::columnCount() const
{
    return m_table->columnCount();
}

bool AdvancedGrid::isCheckColumn(int col) const
{
    return col >= 0 && col < m_kinds.size() && m_kinds[col] == QLatin1String("check");
}

bool AdvancedGrid::isEditableColumn(int col) const
{
    return col >= 0 && col < m_editable.size() && m_editable[col];
}

void AdvancedGrid::setRowCount(int rows)
{
    // Any shown rows end first, so the new count applies to the grid's own cells.
    endShownRows();
    if (rows <= 0) {
        // The per-column delegates are unset before the columns themselves go.
        for (int c = 0; c < m_table->columnCount(); ++c)
            m_table->setItemDelegateForColumn(c, nullptr);
        m_table->clear();
        m_table->setRowCount(0);
        m_table->setColumnCount(0);
        m_kinds.clear();
        m_editable.clear();
        m_widths.clear();
        m_hasTitleRow = false;
        return;
    }
    m_hasTitleRow = true;
    const int old = m_table->rowCount();
    // Existing rows keep their items, and shrinking drops trailing rows. For example, going from 3
    // (two data rows) to 5 grows the table from 2 to 4 rows, and initRow fills rows 2 and 3 only.
    m_table->setRowCount(rows - 1);
    for (int r = old; r < rows - 1; ++r)
        initRow(r);
}

void AdvancedGrid::showRows(std::shared_ptr<const TextRows> rows)
{
    if (!rows) {
        // A null result goes back to the grid's own cells with the title row and no data rows.
        setRowCount(1);
        return;
    }
    // Ending a previous show first clears its delegates before the delegates for the current
    // columns are set.
    endShownRows();
    // The grid's own data rows are dropped; the titles and column lists stay, since the shown rows
    // use them.
    m_table->setRowCount(0);
    m_hasTitleRow = true;
    m_rows = std::move(rows);
    m_rowsModel->setRows(m_rows);
    for (int c = 0; c < columnCount(); ++c)
        m_rowsView->setItemDelegateForColumn(c, isCheckColumn(c) ? m_checkDelegate : nullptr);
    m_table->hide();
    m_rowsView->show();
    setFocusProxy(m_rowsView);
    // This gives the rows view the same column widths as the table.
    applyLayout();
}

void AdvancedGrid::endShownRows()
{
    // Nothing is done when no rows are shown, so setRowCount can call this every time.
    if (!m_rows)
        return;
    for (int c = 0; c < columnCount(); ++c)
        m_rowsView->setItemDelegateForColumn(c, nullptr);
    m_rows.reset();
    m_rowsModel->setRows(nullptr);
    m_rowsView->hide();
    m_table->show();
    setFocusProxy(m_table);
}

void AdvancedGrid::initRow(int dataRow)
{
    for (int c = 0; c < m_table->columnCount(); ++c) {
        auto *it = new QTableWidgetItem;
        // A check column takes precedence over the editable flag: its cells are ticked, never
        // typed into.
        if (isCheckColumn(c)) {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            it->setData(Qt::CheckStateRole, Qt::Unchecked);
        } else if (isEditableColumn(c)) {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        } else {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        m_table->setItem(dataRow, c, it);
    }
}

QTableWidgetItem *AdvancedGrid::item(int row, int col) const
{
    // Rows use grid numbering, so grid row 1 is table row 0. Row 0 (titles) and rows outside the
    // grid give nullptr. While rows are shown the table has no rows, so data rows give nullptr and
    // setCell ignores them.
    if (row < 1 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    return m_table->item(row - 1, col);
}

bool AdvancedGrid::loadTemplate(const QString &path)
{
    TableSheet sheet;
    QString error;
    // The file is read into a local sheet first, so on failure the grid keeps its columns and rows
    // and only lastError changes.
    if (!readTableFile(path, sheet, &error)) {
        m_lastError = error;
        return false;
    }
    if (sheet.rowCount() < 1) {
        m_lastError = QStringLiteral("%1: the template has no title row").arg(path);
        return false;
    }
    m_lastError.clear();

    // Everything is cleared before the new columns are set up, shown rows and column lists
    // included.
    setRowCount(0);
    const int cols = sheet.columnCount();
    m_table->setColumnCount(cols);
    QStringList titles;
    // Sheet rows and columns count from 1, while the grid's columns count from 0.
    for (int c = 1; c <= cols; ++c) {
        m_kinds.append(sheet.columnKind(c));
        m_editable.append(sheet.columnEditable(c));
        m_widths.append(sheet.columnWidth(c));
        titles.append(sheet.cellText(1, c));
    }
    m_table->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < cols; ++c)
        m_table->setItemDelegateForColumn(c, isCheckColumn(c) ? m_checkDelegate : nullptr);
    // m_kinds and m_editable are filled before this call, so initRow gives each new item the flags
    // of its column. The call also sets the title row again. Sheet row r then becomes grid row r -
    // 1.
    setRowCount(sheet.rowCount());
    for (int r = 2; r <= sheet.rowCount(); ++r)
        for (int c = 1; c <= cols; ++c)
            setCell(r - 1, c - 1, 1, sheet.cellText(r, c));
    applyLayout();
    return true;
}

void AdvancedGrid::layoutAfterLoad(int frozenRows, int frozenColumns, int reserved, int minChars, int mode)
{
    Q_UNUSED(frozenRows);
    Q_UNUSED(frozenColumns);
    Q_UNUSED(reserved);
    // A negative minChars becomes 0 and mode is clamped to 0..2, so out-of-range values fall back
    // to the nearest mode.
    m_minChars = qMax(0, minChars);
    m_layoutMode = qBound(0, mode, 2);
    applyLayout();
}

void AdvancedGrid::applyLayout()
{
    // Both views keep the same layout: the grid's own cells and the rows
    // shown through showRows().
    for (QTableView *view : {static_cast<QTableView *>(m_table), m_rowsView}) {
        QHeaderView *header = view->horizontalHeader();
        // Only mode 2 lets the last column take the width left over.
        header->setStretchLastSection(m_layoutMode == 2);
        if (m_layoutMode == 1) {
            header->setSectionResizeMode(QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Widths are in tenths of a millimetre and 254 tenths make an inch, so this is pixels per
        // tenth. At 96 dpi, for example, a width of 250 becomes qRound(250 × 96 / 254) = 94
        // pixels.
        const double px = view->logicalDpiX() / 254.0;
        const QFontMetrics fm(header->font());
        for (int c = 0; c < header->count(); ++c) {
            int w = qRound((c < m_widths.size() ? m_widths[c] : TableSheet::DefaultColumnWidth) * px);
            if (m_layoutMode == 2) {
                // Mode 2 widens a column to at least minChars average characters, and to the
                // title's width plus 12 pixels.
                w = qMax(w, fm.averageCharWidth() * m_minChars);
                const QString title = cellValue(0, c).toString();
                if (!title.isEmpty())
                    w = qMax(w, fm.horizontalAdvance(title) + 12);
            }
            // A column is never narrower than 1 pixel, so a zero width does not hide it.
            view->setColumnWidth(c, qMax(1, w));
        }
    }
}

void AdvancedGrid::redraw()
{
    // Widths are worked out again before repainting, because titles changed through setCell do not
    // trigger a new layout.
    applyLayout();
    for (QTableView *view : {static_cast<QTableView *>(m_table), m_rowsView}) {
        view->viewport()->update();
        view->horizontalHeader()->viewport()->update();
    }
}

int AdvancedGrid::appendRow()
{
    // On an empty grid rowCount() is 0, so setRowCount(2) makes an empty title row and data row 1,
    // and 1 is returned.
    setRowCount(qMax(1, rowCount()) + 1);
    return rowCount() - 1;
}

void AdvancedGrid::setCell(int row, int col, int mode, const QString &text)
{
    // The mode is accepted and ignored.
    Q_UNUSED(mode);
    if (row == 0) {
        // A title can be written only while the grid has a title row; the header item is made on
        // the first write.
        if (!m_hasTitleRow || col < 0 || col >= columnCount())
            return;
        QTableWidgetItem *title = m_table->horizontalHeaderItem(col);
        if (!title) {
            title = new QTableWidgetItem;
            m_table->setHorizontalHeaderItem(col, title);
        }
        title->setText(text);
        m_rowsModel->titleChanged(col);
        return;
    }
    QTableWidgetItem *it = item(row, col);
    if (!it)
        return;
    // A check cell stores only the tick, not the text.
    if (isCheckColumn(col))
        it->setData(Qt::CheckStateRole, isTickText(text) ? Qt::Checked : Qt::Unchecked);
    else
        it->setText(text);
}

QVariant AdvancedGrid::cellValue(int row, int col) const
{
    if (row == 0) {
        if (!m_hasTitleRow || col < 0 || col >= columnCount())
            return QVariant();
        const QTableWidgetItem *title = m_table->horizontalHeaderItem(col);
        return title ? title->text() : QString();
    }
    if (m_rows) {
        // While rows are shown, data rows are read from them, grid row k from row k - 1.
        if (row >= rowCount() || col < 0 || col >= columnCount())
            return QVariant();
        const QString text = m_rows->cell(row - 1, col);
        if (isCheckColumn(col))
            return isTickText(text);
        return text;
    }
    const QTableWidgetItem *it = item(row, col);
    if (!it)
        return QVariant();
    if (isCheckColumn(col))
        return it->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return it->text();
}

TableSheet AdvancedGrid::toSheet() const
{
    TableSheet s;
    const int cols = columnCount();
    s.setColumnCount(cols);
    s.setRowCount(rowCount());
    // An empty grid gives a sheet with its column count, no rows and no header row.
    if (rowCount() == 0)
        return s;
    s.setHeaderRows(1);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        // Columns without a template width use the sheet default, as applyLayout does.
        const int width = c < m_widths.size() ? m_widths[c] : TableSheet::DefaultColumnWidth;
        s.setColumnWidth(c + 1, width);
        total += width;
        s.setColumnKind(c + 1, m_kinds.value(c));
        s.setColumnEditable(c + 1, isEditableColumn(c));
        s.setCellText(1, c + 1, cellValue(0, c).toString());
    }
    // The sheet goes landscape when the columns add up to more than 1900 tenths of a millimetre,
    // that is 190 mm.
    s.setLandscape(total > 1900);
    s.formatBlock(CellRange{1, 1, 1, cols}, kTitleFormat);
    if (rowCount() > 1)
        s.formatBlock(CellRange{2, 1, rowCount() - 1, cols}, kCellFormat);
    // Data rows start at sheet row 2: grid row r becomes sheet row r + 1, and grid column c
    // becomes sheet column c + 1.
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            if (isCheckColumn(c)) {
                // Ticked check cells print as "√" and cleared ones as empty text.
                s.setCellText(r + 1, c + 1, cellValue(r, c).toBool() ? QStringLiteral("√") : QString());
                s.setCellFormat(r + 1, c + 1, kCellFormat | CellFormat::Centred);
            } else {
                s.setCellText(r + 1, c + 1, cellValue(r, c).toString());
            }
        }
    return s;
}

bool AdvancedGrid::printTo(QPrinter &printer, const QString &documentTitle) const
{
    const TableSheet sheet = toSheet();
    // A printer that is already painting has its job under way, so its setup is left as the caller
    // made it.
    if (!printer.paintingActive())
        prepareSheetPrinter(printer, sheet, documentTitle);
    return printSheet(printer, sheet, documentTitle);
}

bool AdvancedGrid::print(const QString &documentTitle)
{
    return print(documentTitle, {});
}

bool AdvancedGrid::print(const QString &documentTitle, const std::function<bool(int, int)> &progress)
{
    const TableSheet sheet = toSheet();
    QPrinter printer(QPrinter::HighResolution);
    // The printer is set up from the sheet before the dialog, so the dialog starts with the
    // sheet's settings; cancelling it returns false without printing.
    prepareSheetPrinter(printer, sheet, documentTitle);
    if (!dialogs().choosePrinter(printer, documentTitle))
        return false;
    return printSheet(printer, sheet, documentTitle, progress);
}

} // namespace platform
