/*
 * Runs outside tools as child processes on the program's output files, with a timeout for each
 * run, and returns the text or cell values they produce.
 */
#include "documentreaders.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

QString pdfToText(const QString &pdf, const QStringList &options)
{
    QProcess p;
    // The trailing "-" makes pdftotext write to standard output. A missing tool, a run longer than
    // 30 seconds or a nonzero exit all give the failure text.
    p.start(QStringLiteral("/usr/bin/pdftotext"), QStringList(options) << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

QJsonArray readWorkbookCells(const QString &path, QString *error)
{
    // Debian's python3-xlrd is seen only by /usr/bin/python3.
    static const char *const reader = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = []
for sh in book.sheets():
    rows = [[[c.ctype, c.value] for c in sh.row(r)] for r in range(sh.nrows)]
    out.append({"name": sh.name, "rows": rows})
sys.stdout.write(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(reader), path});
    // error must point to a string; it receives the script's stderr followed by QProcess's error
    // text.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace testsupport
