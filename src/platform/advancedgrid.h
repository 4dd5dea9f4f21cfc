#pragma once
// The advanced grid: a list laid out by a template, with a title row and
// data rows of cells; columns may be check-box columns the user ticks.
//
// Row 0 is the template's title row; data rows count from 1; columns count
// from 0. The row count includes the title row: 0 means an empty grid (no
// title row, no columns), n >= 1 means the title row and n - 1 data rows.
//
// Templates (".grd" or ".efs") are table files (gridfile.cpp): the first row
// holds the column titles, "columnWidths" the widths, "columnKinds" marks
// check-box columns ("check"), "editableColumns" the columns the user may
// type into (all others are read-only). Further rows of a template become
// data rows.
//
// A query result can be shown instead through showRows(): its rows become
// the data rows, read-only, shown through a model over them, so that a long
// result costs no widget item per cell.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

namespace platform {

class TableSheet;
class TextRows;

class AdvancedGrid : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedGrid(QWidget *parent = nullptr);
    ~AdvancedGrid() override;

    int rowCount() const;
    // 0 empties the grid, title row and columns included; n >= 1 keeps the
    // title row and makes n - 1 data rows (new ones empty, check boxes clear).
    void setRowCount(int rows);
    int columnCount() const;

    // Replaces the grid by the template: its columns, titles, widths, column
    // kinds and rows. False (grid unchanged) when the file is missing or
    // damaged, or holds no title row.
    bool loadTemplate(const QString &path);
    QString lastError() const { return m_lastError; }

    // The layout setting given after each template load:
    //   layoutAfterLoad(frozenRows, frozenColumns, reserved, minChars, mode)
    // frozenRows / frozenColumns / reserved are kept for the caller's
    // numbering and have no effect (pass 0). minChars is the least width of
    // a column in average character widths. mode 0 keeps the template's
    // widths; 1 stretches all columns over the grid's width; 2 keeps the
    // template's widths (widened to fit the title and minChars) and lets the
    // last column take the room left over.
    void layoutAfterLoad(int frozenRows, int frozenColumns, int reserved, int minChars, int mode);
    // Shows the grid as it stands (after a load or many changes).
    void redraw();

    // Shows the rows as the data rows (grid row k is row k - 1 of rows), with
    // the title row and the columns the grid has: read-only, through a model
    // over the rows. In a check-box column a cell's text ticks the box as
    // setCell's does. setRowCount, appendRow and loadTemplate end this
    // (setRowCount(1) leaves the title row alone); setCell on a data row is
    // ignored while it lasts. A null rows is the same as setRowCount(1).
    void showRows(std::shared_ptr<const TextRows> rows);
    bool showsRows() const { return m_rows != nullptr; }

    // Appends an empty data row; its index is rowCount() - 1 afterwards. On
    // an empty grid an (empty) title row comes first, so the row is row 1.
    int appendRow();

    // Writes a cell. Mode 1 is the only mode: the text is shown as it is.
    // Row 0 sets a column title. In a check-box column "1", "true", "是",
    // "√", "yes" (any case) tick the box and any other text clears it.
    // Cells outside the grid are ignored.
    void setCell(int row, int col, int mode, const QString &text);
    // The cell's value: a bool in a check-box column, the text otherwise
    // (row 0: the title); an invalid QVariant outside the grid.
    QVariant cellValue(int row, int col) const;

    bool isCheckColumn(int col) const;
    bool isEditableColumn(int col) const;

    // Prints the grid: titles and data rows, check boxes as "√".
    // print() lets the user choose the printer first; true when printed.
    // printTo() prints on a printer set up by the caller (as the table
    // control's printTo).
    bool print(const QString &documentTitle = QString());
    // As print(), told (pages done, pages) before each page; false from it
    // stops the print, which then gives false.
    bool print(const QString &documentTitle, const std::function<bool(int, int)> &progress);
    bool printTo(QPrinter &printer, const QString &documentTitle = QString()) const;
    // The grid as a table sheet (title row first), as it prints.
    TableSheet toSheet() const;

    // The grid's own cells. While showRows() lasts they hold no data row and
    // are hidden; rowsView() shows the rows instead.
    QTableWidget *table() const { return m_table; }
    QTableView *rowsView() const { return m_rowsView; }

private:
    class CheckDelegate;
    class RowsModel;
    void initRow(int dataRow);
    QTableWidgetItem *item(int row, int col) const;
    void applyLayout();
    void endShownRows();

    QTableWidget *m_table = nullptr;
    QTableView *m_rowsView = nullptr;
    RowsModel *m_rowsModel = nullptr;
    std::shared_ptr<const TextRows> m_rows;
    CheckDelegate *m_checkDelegate = nullptr;
    bool m_hasTitleRow = false;
    QStringList m_kinds;             // per column: "text" or "check"
    QVector<bool> m_editable;        // per column
    QVector<int> m_widths;           // template widths in tenths of a millimetre
    int m_minChars = 0;
    int m_layoutMode = 0;
    QString m_lastError;
};

} // namespace platform
