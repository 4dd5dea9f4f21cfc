// Documents of this project's own format (the employee sheet template
// "职员信息表_模板.ewd" and the application form "应聘表模板.doc"):
//
// A document file is a UTF-8 text of HTML as Qt's rich-text engine reads it
// (QTextDocument::setHtml), whose first line is exactly
//
//   <!-- logistics-office document 1 -->
//
// Named cells are marks inside the HTML:
//   {{name}}                                  a text cell: replaced by the
//                                             cell's text, HTML-escaped, with
//                                             its line breaks kept; a cell
//                                             never given a text prints empty
//   <img src="cell:name" width="W" height="H">  a picture cell: the picture
//                                             given to the cell drawn in a
//                                             W x H box; blank without one
// A name is any text without "{", "}" or a quote. A document without marks
// (the application form) prints as it stands.
#include "backoffice/personnel/employeesheet.h"

#include "platform/dialogs.h"
#include "platform/programfolder.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

namespace backoffice {

namespace {

const QString kMarker = QStringLiteral("<!-- logistics-office document 1 -->");
const QString kPictureScheme = QStringLiteral("cell:");

QString escapedWithBreaks(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

} // namespace

CellDocument::CellDocument() = default;
CellDocument::~CellDocument() = default;

bool CellDocument::openFile(const QString &path)
{
    m_open = false;
    m_template.clear();
    m_texts.clear();
    m_pictures.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.startsWith(kMarker))
        return false;
    m_template = text;
    m_open = true;
    return true;
}

void CellDocument::setCellText(const QString &cell, const QString &text)
{
    if (m_open)
        m_texts.insert(cell, text);
}

void CellDocument::setCellPicture(const QString &cell, const QString &picturePath)
{
    if (!m_open)
        return;
    QImage picture;
    if (!picturePath.isEmpty())
        picture.load(picturePath);
    m_pictures.insert(cell, picture);
}

std::unique_ptr<QTextDocument> CellDocument::render() const
{
    if (!m_open)
        return nullptr;
    static const QRegularExpression textMark(QStringLiteral("\\{\\{([^{}\"']+)\\}\\}"));
    QString html;
    html.reserve(m_template.size());
    qsizetype last = 0;
    for (auto it = textMark.globalMatch(m_template); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        html += QStringView(m_template).mid(last, m.capturedStart() - last);
        html += escapedWithBreaks(m_texts.value(m.captured(1)));
        last = m.capturedEnd();
    }
    html += QStringView(m_template).mid(last);

    auto document = std::make_unique<QTextDocument>();
    // Every picture cell of the template gets an image, a blank one when
    // none was given, so that no cell shows a broken picture.
    static const QRegularExpression pictureMark(QStringLiteral("src=\"cell:([^\"]+)\""));
    for (auto it = pictureMark.globalMatch(html); it.hasNext();) {
        const QString cell = it.next().captured(1);
        QImage picture = m_pictures.value(cell);
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        document->addResource(QTextDocument::ImageResource, QUrl(kPictureScheme + cell), picture);
    }
    document->setHtml(html);
    return document;
}

bool CellDocument::print(const QString &documentTitle, int copies) const
{
    std::unique_ptr<QTextDocument> document = render();
    if (!document)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setCopyCount(qMax(1, copies));
    if (!platform::dialogs().choosePrinter(printer, documentTitle))
        return false;
    // The copies (as the print dialog leaves them) are laid out here, one
    // after the other, so that every kind of printer, a PDF file included,
    // gets them all.
    const int count = qMax(1, printer.copyCount());
    printer.setCopyCount(1);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    document->documentLayout()->setPaintDevice(&printer);
    const QSizeF body(printer.width(), printer.height());
    document->setPageSize(body);
    const int pages = qMax(1, document->pageCount());
    for (int copy = 0; copy < count; ++copy) {
        for (int page = 0; page < pages; ++page) {
            if (copy > 0 || page > 0)
                printer.newPage();
            const QRectF clip(0, page * body.height(), body.width(), body.height());
            painter.save();
            painter.translate(0, -clip.top());
            document->drawContents(&painter, clip);
            painter.restore();
        }
    }
    painter.end();
    return true;
}

QString employeeSheetTemplatePath()
{
    return platform::programPath(QStringLiteral("grd/职员信息表_模板.ewd"));
}

QString applicationFormPath()
{
    return platform::programPath(QStringLiteral("doc/应聘表模板.doc"));
}

} // namespace backoffice
