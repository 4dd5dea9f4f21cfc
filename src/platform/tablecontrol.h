#pragma once
// The table control and its data source.
//
// TableData (a "数据源_..." of the windows) holds the table: cells, sizes,
// formats and merges (a TableSheet). TableControl (a "表格_...") shows the
// data source it is bound to and lets the user edit its cells. Every
// operation works on the data source, also while the control is unbound;
// an unbound control shows nothing and does not follow the changes, and
// binding it again shows the data source's contents as they are then.
//
// Rows and columns count from 1. Row heights and column widths are in
// tenths of a millimetre; the format codes are described in gridfile.h.
// Table files (".grd") are described in gridfile.cpp.
#include "platform/gridfile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPrinter;
class QTableView;

namespace platform {

class TableData : public QObject {
    Q_OBJECT
public:
    explicit TableData(const QString &name = QString(), QObject *parent = nullptr);

    QString name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }

    // Loading replaces the whole contents; false (contents unchanged) when
    // the file is missing or damaged.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path) const;
    QString lastError() const { return m_lastError; }

    const TableSheet &sheet() const { return m_sheet; }
    void setSheet(const TableSheet &sheet);
    void clear();

    int rowCount() const { return m_sheet.rowCount(); }
    int columnCount() const { return m_sheet.columnCount(); }
    void setRowCount(int rows);
    void setColumnCount(int cols);
    // Appends n empty rows at the end (n < 1 does nothing).
    void addRows(int n);
    // Removes rows first .. first+count-1; later rows move up.
    void deleteRows(int first, int count);

    // Cells outside the table read as empty; writing them does nothing.
    QString cellText(int row, int col) const { return m_sheet.cellText(row, col); }
    void setCellText(int row, int col, const QString &text);
    int cellFormat(int row, int col) const { return m_sheet.cellFormat(row, col); }
    void formatBlock(int firstRow, int firstCol, int rows, int cols, int code);
    void merge(int row, int col, int rows, int cols);

    int rowHeight(int row) const { return m_sheet.rowHeight(row); }
    void setRowHeight(int row, int height);
    int columnWidth(int col) const { return m_sheet.columnWidth(col); }
    void setColumnWidth(int col, int width);

signals:
    // Rows, columns, sizes, formats or merges changed (or everything).
    void layoutChanged();
    void cellTextChanged(int row, int col);

private:
    TableSheet m_sheet;
    mutable QString m_lastError;
};

class TableControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
public:
    explicit TableControl(QWidget *parent = nullptr);
    ~TableControl() override;

    // The data source: the control's own one unless another was attached.
    TableData *dataSource() const { return m_data; }
    // Attaches another data source (not owned; the control falls back to
    // its own one when it is destroyed). The control stays bound or unbound.
    void setDataSource(TableData *data);

    // Binding. The data-source name is the bound data source's name, or an
    // empty text while unbound. Setting an empty name unbinds; setting a
    // name binds, and the data source takes that name.
    QString dataSourceName() const;
    void setDataSourceName(const QString &name);
    bool isBound() const { return m_bound; }
    void bind();
    void unbind();

    // The table operations, on the data source.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path) const;
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    void addRows(int n);
    void setRowCount(int rows);
    int rowCount() const;
    int columnCount() const;
    void setColumnCount(int cols);
    void setRowHeight(int row, int height);
    void setColumnWidth(int col, int width);
    void formatBlock(int firstRow, int firstCol, int rows, int cols, int code);
    void merge(int row, int col, int rows, int cols);
    void deleteRows(int first, int count);

    // The row and column of the cell cursor (from 1); 0 when there is none.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

    // Prints what the control shows (an unbound control prints an empty
    // sheet). With chooseFirst the printer dialog comes first and a cancel
    // prints nothing; without it the default printer prints at once.
    // True when pages were printed.
    bool print(bool chooseFirst = true, const QString &documentTitle = QString());
    // The print preview, from which the user can print.
    void printPreview(const QString &documentTitle = QString());
    // Prints onto a printer set up by the caller (a PDF file, say); it gets
    // the table's page orientation and the title unless it is printing.
    bool printTo(QPrinter &printer, const QString &documentTitle = QString()) const;

    QTableView *view() const { return m_view; }

signals:
    // A key went down in the table (Qt key code). While a cell is being
    // edited only Enter and Return are reported, after the typed text has
    // been stored in the cell.
    void keyPressed(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Model;
    class Delegate;
    void connectData();
    void refreshLayout();
    void refreshCell(int row, int col);
    TableSheet shownSheet() const;

    TableData *m_ownData = nullptr;
    QPointer<TableData> m_data;
    bool m_bound = true;
    QTableView *m_view = nullptr;
    Model *m_model = nullptr;
    Delegate *m_delegate = nullptr;
};

} // namespace platform
