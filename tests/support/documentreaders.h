#pragma once
// Independent readers of what the program writes: printed PDFs through
// pdftotext (poppler-utils), .xls workbooks through Debian's python3-xlrd.
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Text of a PDF as `pdftotext <options> <pdf> -` gives it (UTF-8).
// "<pdftotext failed>" when the tool does not run through.
QString pdfToText(const QString &pdf, const QStringList &options = {});

// The sheets of a workbook as xlrd reads them:
// [{"name": sheet name, "rows": [[[cell type, value], ...], ...]}, ...].
// Empty, with the reader's complaint in *error, when it cannot be read.
QJsonArray readWorkbookCells(const QString &path, QString *error);

} // namespace testsupport
