#pragma once
// Prints a table sheet: cell texts in their formats, merged cells as one
// cell with the first cell's text, frames, column widths scaled down to the
// page width when the table is wider than the page. Tables longer than a page
// continue on further pages; the sheet's header rows are printed again at the
// top of each further page. Every page carries "第 n 页 / 共 m 页" at its foot.
#include <QList>
#include <functional>
#include <QString>

class QPrinter;

namespace platform {

class TableSheet;

// Gives a printer the sheet's page orientation and the document title (the
// print job's name, the PDF's title); done before the printer dialog or the
// preview, so that the user's choices there hold.
void prepareSheetPrinter(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle);

// Prints on the printer as it is set up. False when nothing could be painted
// on the printer.
bool printSheet(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle);
// As above, told (pages done, pages) before each page is painted. When it
// gives false the print job is stopped there (a PDF file printed to is
// removed) and the result is false.
bool printSheet(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle,
                const std::function<bool(int, int)> &progress);

// Number of pages printSheet prints on this printer.
int sheetPageCount(QPrinter &printer, const TableSheet &sheet);

// A cell (row and column from 1, the first cell of a merge) whose text
// printSheet cannot show whole on this printer: it would be cut at the
// cell's edges. Measured with the type printSheet uses, shrunk where the
// cell's format lets it fit.
struct CellPosition {
    int row = 0;
    int col = 0;
    bool operator==(const CellPosition &) const = default;
};
QList<CellPosition> clippedCells(QPrinter &printer, const TableSheet &sheet);

// Makes room on the sheet for the whole text of a cell (row and column from
// 1, the first cell of a merge) in the cell's own type, unshrunk, as
// printSheet prints it on this printer. Where the cell is too low its last
// row grows, up to what a page holds; a text with line breaks that needs
// more than a page goes on in rows inserted below the cell, each at most a
// page high, laid out as the cell's first row (merges and formats) and
// holding the following lines. False when the text fitted already.
bool makeRoomForCellText(QPrinter &printer, TableSheet &sheet, int row, int col);

} // namespace platform
