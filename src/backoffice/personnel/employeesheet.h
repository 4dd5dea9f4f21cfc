#pragma once
// The printed documents of the personnel page: the employee information
// sheet (a template with named cells, filled from the form) and the blank
// job application form. Both are documents of this project's own format,
// described in employeesheet.cpp, printed with Qt's rich-text engine.
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

class QTextDocument;

namespace backoffice {

// A document with named cells: opened from a template file, its cells are
// given texts and pictures, then it is printed.
class CellDocument {
public:
    CellDocument();
    ~CellDocument();

    // Reads the template; false (and no document) when the file is missing
    // or not of this format.
    bool openFile(const QString &path);
    bool isOpen() const { return m_open; }
    // The text of a named text cell; line breaks are kept.
    void setCellText(const QString &cell, const QString &text);
    // The picture file shown in a named picture cell; a file that is not a
    // readable picture leaves the cell blank.
    void setCellPicture(const QString &cell, const QString &picturePath);
    // The document with every cell filled (nullptr when nothing is open).
    std::unique_ptr<QTextDocument> render() const;
    // Prints the document through the print dialog, which proposes the
    // number of copies (below 1: one copy); true when printed.
    bool print(const QString &documentTitle, int copies = 1) const;

private:
    bool m_open = false;
    QString m_template;
    QHash<QString, QString> m_texts;
    QHash<QString, QImage> m_pictures;
};

// grd/职员信息表_模板.ewd and doc/应聘表模板.doc under the program's folder.
QString employeeSheetTemplatePath();
QString applicationFormPath();

} // namespace backoffice
