#include "platform/tableprinter.h"

#include "platform/gridfile.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QVector>

#include <cmath>

namespace platform {

namespace {

constexpr double kBasePointSize = 9.0;
constexpr double kHeadingPointSize = 16.0;
constexpr double kFooterMm = 8.0;
constexpr double kPaddingMm = 1.0;
// The smallest type a fitting cell shrinks to.
constexpr double kSmallestPointSize = 4.0;

// Positions of columns and rows on the page, in printer pixels.
struct Layout {
    double unit = 1;          // printer pixels per tenth of a millimetre, after scaling
    double scale = 1;         // below 1 when the table was shrunk to the page width
    QRectF area;              // the part of the page the table may fill
    QRectF footer;
    QVector<double> colX;     // colX[c] = left edge of column c (1-based); colX[cols+1] = right edge
    QVector<double> rowH;     // rowH[r] = height of row r (1-based)
    QVector<QVector<int>> pages;
};

Layout makeLayout(QPrinter &printer, const TableSheet &sheet)
{
    Layout l;
    const double res = printer.resolution();
    const QRectF paint = printer.pageLayout().paintRectPixels(int(res));
    const double footer = kFooterMm / 25.4 * res;
    l.area = QRectF(0, 0, paint.width(), qMax(1.0, paint.height() - footer));
    l.footer = QRectF(0, l.area.bottom(), paint.width(), footer);

    const double natural = res / 254.0;
    double total = 0;
    for (int c = 1; c <= sheet.columnCount(); ++c)
        total += sheet.columnWidth(c) * natural;
    l.scale = total > l.area.width() && total > 0 ? l.area.width() / total : 1.0;
    l.unit = natural * l.scale;

    l.colX.resize(sheet.columnCount() + 2);
    double x = 0;
    for (int c = 1; c <= sheet.columnCount(); ++c) {
        l.colX[c] = x;
        x += sheet.columnWidth(c) * l.unit;
    }
    l.colX[sheet.columnCount() + 1] = x;
    l.rowH.resize(sheet.rowCount() + 1);
    for (int r = 1; r <= sheet.rowCount(); ++r)
        l.rowH[r] = sheet.rowHeight(r) * l.unit;

    // Pages: rows in order; from the second page on the header rows come
    // first, unless they would take half the page or more.
    const int header = qMin(sheet.headerRows(), sheet.rowCount());
    double headerHeight = 0;
    for (int r = 1; r <= header; ++r)
        headerHeight += l.rowH[r];
    const bool repeat = header > 0 && headerHeight < l.area.height() / 2;
    const double avail = l.area.height();
    int r = 1;
    while (r <= sheet.rowCount()) {
        QVector<int> page;
        double used = 0;
        if (!l.pages.isEmpty() && repeat) {
            for (int h = 1; h <= header; ++h)
                page.append(h);
            used = headerHeight;
        }
        bool body = false;
        while (r <= sheet.rowCount() && (!body || used + l.rowH[r] <= avail)) {
            page.append(r);
            used += l.rowH[r];
            ++r;
            body = true;
        }
        l.pages.append(page);
    }
    if (l.pages.isEmpty())
        l.pages.append(QVector<int>());
    return l;
}

QFont cellFont(double res, double scale, int format)
{
    QFont font;
    const bool heading = format & CellFormat::Heading;
    const double points = heading ? kHeadingPointSize : kBasePointSize;
    font.setPixelSize(qMax(1, int(points / 72.0 * res * (heading ? qMax(scale, 0.6) : scale))));
    font.setBold(heading || (format & CellFormat::Bold));
    return font;
}

// The text as the cell shows it: line breaks kept only with the lines bit.
QString shownText(QString text, int format)
{
    if (format & CellFormat::Lines) {
        text.remove(QLatin1Char('\r'));
    } else {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    return text;
}

int textFlags(int format)
{
    int flags = (format & CellFormat::Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= (format & CellFormat::Middle) ? Qt::AlignVCenter : Qt::AlignTop;
    if (format & CellFormat::Wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QRectF textArea(const QRectF &rect, double res, double scale)
{
    const double pad = kPaddingMm / 25.4 * res * scale;
    return rect.adjusted(pad, pad / 2, -pad, -pad / 2);
}

bool textFits(const QFont &font, QPaintDevice *device, const QRectF &area, int flags, const QString &text)
{
    const QRectF needed = QFontMetricsF(font, device).boundingRect(area, flags, text);
    // A little leeway for rounding of the glyph advances.
    return needed.width() <= area.width() + 0.5 && needed.height() <= area.height() + 0.5;
}

// The type of a cell's text: the format's, made smaller step by step in a
// fitting cell until the text fits.
QFont fittedFont(QPaintDevice *device, const QRectF &area, const QString &text, int format, double res,
                 double scale)
{
    QFont font = cellFont(res, scale, format);
    if (!(format & CellFormat::Fit) || text.isEmpty())
        return font;
    const int flags = textFlags(format);
    const int smallest = qMax(1, int(kSmallestPointSize / 72.0 * res * scale));
    while (font.pixelSize() > smallest && !textFits(font, device, area, flags, text))
        font.setPixelSize(qMax(smallest, int(font.pixelSize() * 0.9)));
    return font;
}

void drawCell(QPainter &p, const QRectF &rect, QString text, int format, double res, double scale)
{
    if (format & CellFormat::Shaded)
        p.fillRect(rect, QColor(230, 230, 230));
    text = shownText(text, format);
    if (!text.isEmpty()) {
        const QRectF area = textArea(rect, res, scale);
        p.save();
        p.setClipRect(rect);
        p.setFont(fittedFont(p.device(), area, text, format, res, scale));
        p.setPen(Qt::black);
        p.drawText(area, textFlags(format), text);
        p.restore();
    }
    if (format & CellFormat::Border) {
        p.save();
        QPen pen(Qt::black);
        pen.setWidthF(qMax(1.0, 0.2 / 25.4 * res));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
        p.restore();
    }
}

void drawPage(QPainter &p, const TableSheet &sheet, const Layout &l, const QVector<int> &rows, double res)
{
    QVector<double> y(rows.size() + 1);
    y[0] = l.area.top();
    for (int i = 0; i < rows.size(); ++i)
        y[i + 1] = y[i] + l.rowH[rows[i]];

    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        for (int c = 1; c <= sheet.columnCount(); ++c) {
            const std::optional<CellRange> m = sheet.mergeAt(r, c);
            if (!m) {
                const QRectF rect(l.colX[c], y[i], l.colX[c + 1] - l.colX[c], l.rowH[r]);
                drawCell(p, rect, sheet.cellText(r, c), sheet.cellFormat(r, c), res, l.scale);
                continue;
            }
            if (c != m->col)
                continue;   // drawn with the merge's first column
            const bool continued = i > 0 && rows[i - 1] == r - 1 && m->contains(r - 1, c);
            if (continued)
                continue;   // drawn with the merge's first row on this page
            int j = i + 1;
            while (j < rows.size() && rows[j] == rows[j - 1] + 1 && m->contains(rows[j], c))
                ++j;
            const QRectF rect(l.colX[m->col], y[i], l.colX[m->lastCol() + 1] - l.colX[m->col], y[j] - y[i]);
            // The text shows once: only where the merge's first row is printed.
            const QString text = r == m->row ? sheet.cellText(m->row, m->col) : QString();
            drawCell(p, rect, text, sheet.cellFormat(m->row, m->col), res, l.scale);
        }
    }
}

} // namespace

void prepareSheetPrinter(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle)
{
    printer.setPageOrientation(sheet.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(documentTitle);
}

int sheetPageCount(QPrinter &printer, const TableSheet &sheet)
{
    return int(makeLayout(printer, sheet).pages.size());
}

bool printSheet(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle)
{
    return printSheet(printer, sheet, documentTitle, {});
}

bool printSheet(QPrinter &printer, const TableSheet &sheet, const QString &documentTitle,
                const std::function<bool(int, int)> &progress)
{
    if (!printer.paintingActive() && !documentTitle.isEmpty())
        printer.setDocName(documentTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double res = printer.resolution();
    const Layout layout = makeLayout(printer, sheet);
    const int pageCount = int(layout.pages.size());
    for (int page = 0; page < pageCount; ++page) {
        if (progress && !progress(page, pageCount)) {
            // Stopped: the job is withdrawn where the printer allows it; a
            // file printed to is not left behind with part of the list.
            printer.abort();
            painter.end();
            if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            return false;
        }
        if (page > 0)
            printer.newPage();
        drawPage(painter, sheet, layout, layout.pages[page], res);
        painter.setFont(cellFont(res, 1.0, 0));
        painter.setPen(Qt::black);
        painter.drawText(layout.footer, Qt::AlignCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pageCount));
    }
    painter.end();
    return true;
}

QList<CellPosition> clippedCells(QPrinter &printer, const TableSheet &sheet)
{
    QList<CellPosition> clipped;
    const double res = printer.resolution();
    const Layout l = makeLayout(printer, sheet);
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        for (int c = 1; c <= sheet.columnCount(); ++c) {
            const std::optional<CellRange> m = sheet.mergeAt(r, c);
            if (m && (m->row != r || m->col != c))
                continue;
            const CellRange cell = m ? *m : CellRange{r, c, 1, 1};
            const int format = sheet.cellFormat(r, c);
            const QString text = shownText(sheet.cellText(r, c), format);
            if (text.isEmpty())
                continue;
            double height = 0;
            for (int row = cell.row; row <= cell.lastRow(); ++row)
                height += l.rowH[row];
            const QRectF rect(l.colX[cell.col], 0, l.colX[cell.lastCol() + 1] - l.colX[cell.col], height);
            const QRectF area = textArea(rect, res, l.scale);
            const QFont font = fittedFont(&printer, area, text, format, res, l.scale);
            if (!textFits(font, &printer, area, textFlags(format), text))
                clipped.append({r, c});
        }
    }
    return clipped;
}

bool makeRoomForCellText(QPrinter &printer, TableSheet &sheet, int row, int col)
{
    if (!sheet.isCell(row, col))
        return false;
    const std::optional<CellRange> merged = sheet.mergeAt(row, col);
    const CellRange cell = merged ? *merged : CellRange{row, col, 1, 1};
    const int format = sheet.cellFormat(cell.row, cell.col);
    const QString text = shownText(sheet.cellText(cell.row, cell.col), format);
    if (text.isEmpty())
        return false;

    const double res = printer.resolution();
    const Layout l = makeLayout(printer, sheet);
    const QFont font = cellFont(res, l.scale, format);
    const int flags = textFlags(format);
    const QRectF wide = textArea(QRectF(0, 0, l.colX[cell.lastCol() + 1] - l.colX[cell.col], 1e7), res, l.scale);
    const double padding = 1e7 - wide.height();
    // Printer pixels a text needs in the cell, padding included.
    auto needed = [&](const QString &t) {
        return QFontMetricsF(font, &printer).boundingRect(wide, flags, t).height() + padding + 1.0;
    };
    double height = 0;
    for (int r = cell.row; r <= cell.lastRow(); ++r)
        height += l.rowH[r];
    if (needed(text) <= height + 0.5)
        return false;

    // What one page holds below the header rows printed again on it.
    double header = 0;
    for (int r = 1; r <= qMin(sheet.headerRows(), sheet.rowCount()); ++r)
        header += l.rowH[r];
    const double page = (header < l.area.height() / 2 ? l.area.height() - header : l.area.height()) - 2.0;

    // The lines of the text, in parts that each fit on a page.
    QStringList parts;
    if (needed(text) <= page || !(format & CellFormat::Lines)) {
        parts << text;
    } else {
        QString part;
        bool started = false;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QString longer = started ? part + QLatin1Char('\n') + line : line;
            if (started && needed(longer) > page) {
                parts << part;
                part = line;
            } else {
                part = longer;
            }
            started = true;
        }
        parts << part;
    }

    auto tenths = [&](double pixels) { return int(std::ceil(pixels / l.unit)); };
    // The cell keeps the first part; its last row grows by what is missing.
    const double first = qMin(needed(parts.first()), page);
    if (first > height) {
        const int last = cell.lastRow();
        sheet.setRowHeight(last, sheet.rowHeight(last) + tenths(first - height));
    }
    if (parts.size() > 1)
        sheet.setCellText(cell.row, cell.col, parts.first());
    // Each further part in a row of its own below the cell, laid out as the
    // cell's first row.
    int at = cell.lastRow();
    for (int i = 1; i < parts.size(); ++i) {
        sheet.insertRows(++at, 1);
        for (int c = 1; c <= sheet.columnCount(); ++c)
            sheet.setCellFormat(at, c, sheet.cellFormat(cell.row, c));
        for (const CellRange &m : QList<CellRange>(sheet.merges())) {
            if (m.row == cell.row && m.rows == cell.rows)
                sheet.merge(CellRange{at, m.col, 1, m.cols});
        }
        sheet.setRowHeight(at, qMax(sheet.rowHeight(cell.row), tenths(qMin(needed(parts.at(i)), page))));
        sheet.setCellText(at, cell.col, parts.at(i));
    }
    return true;
}

} // namespace platform
