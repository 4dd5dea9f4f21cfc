/*
 * Builds table files near and past the sizes a table file may have, each marked with whether it
 * should be readable. Most are written as raw JSON text so that they can declare or hold more than
 * a TableSheet is meant to. The largest list goes through serializeTableSheet instead, so its
 * bytes are whatever the writer produces. addTableFileRows turns the list into rows of a
 * data-driven Qt test.
 */
#include "tablefiles.h"

#include "platform/gridfile.h"

#include <QTest>

#include <functional>

namespace testsupport {

namespace {

// The opening of a JSON object, left open so that each case appends its own keys and closing
// brace.
const QByteArray kHead = R"({"format": "logistics-office table", "version": 1, )";

QByteArray repeated(const QByteArray &head, int count, const std::function<QByteArray(int)> &entry,
                    const QByteArray &tail)
{
    // Entries are joined with commas: count 3 gives head + entry(0) + "," + entry(1) + "," +
    // entry(2) + tail, and count 0 gives head + tail.
    QByteArray bytes = head;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            bytes += ',';
        bytes += entry(i);
    }
    return bytes + tail;
}

// A shipping list of the most rows a table file holds: 27 columns, every
// cell of every list row formatted and written, its spans merged.
QByteArray largestList()
{
    using namespace platform;
    const int rows = MaxTableFileRows;
    const int columns = 27;
    TableSheet sheet;
    sheet.setColumnCount(columns);
    sheet.setRowCount(rows);
    QList<CellRange> merges;
    // Each pair is a first column and a number of columns, so {4, 3} spans columns 4 to 6.
    const int spans[][2] = {{4, 3}, {7, 2}, {10, 2}, {12, 3}, {15, 5}, {20, 5}, {25, 2}};
    // Rows 1 to 3 get no text, format, height or merges; every row from 4 to the last is filled.
    for (int r = 4; r <= rows; ++r) {
        sheet.setRowHeight(r, 100);
        for (int c = 1; c <= columns; ++c) {
            sheet.setCellText(r, c, QStringLiteral("长春市人民大街%1号").arg(r));
            sheet.setCellFormat(r, c, 47);
        }
        for (const auto &span : spans)
            merges.append(CellRange{r, span[0], 1, span[1]});
    }
    sheet.setMerges(merges);
    return serializeTableSheet(sheet);
}

} // namespace

QList<TableFileCase> tableFilesAtTheLimits()
{
    QList<TableFileCase> files;
    // Written without spaces and with no cells, so only the declared size is large.
    files.append({QStringLiteral("a million rows of one column"),
                  R"({"format":"logistics-office table","version":1,"rows":1000000,"columns":1})", false});
    files.append({QStringLiteral("400000 merges"),
                  repeated(kHead + R"("rows": 1000, "columns": 1000, "merges": [)", 400000,
                           [](int i) {
                               // Entry i lies in row i/400+1 at column i%400*2+1. So i=0 gives row
                               // 1, column 1; i=399 gives row 1, column 799; and i=400 gives row
                               // 2, column 1. The 400000 two-column merges fill 1000 rows without
                               // overlapping.
                               return QStringLiteral(R"({"row":%1,"col":%2,"rows":1,"cols":2})")
                                   .arg(i / 400 + 1)
                                   .arg(i % 400 * 2 + 1)
                                   .toUtf8();
                           },
                           "]}"),
                  false});
    files.append({QStringLiteral("400000 merges in a list's size"),
                  repeated(kHead + R"("rows": 2000, "columns": 27, "merges": [)", 400000,
                           [](int) { return QByteArray(R"({"row":1,"col":1,"rows":1,"cols":2})"); }, "]}"),
                  false});
    files.append({QStringLiteral("a cell of 60 MB"),
                  kHead + R"("rows": 1, "columns": 1, "cells": [{"row": 1, "col": 1, "text": ")"
                      + QByteArray(60 * 1000 * 1000, 'x') + R"("}]})",
                  false});
    files.append({QStringLiteral("a cell of 10 MB"),
                  kHead + R"("rows": 1, "columns": 1, "cells": [{"row": 1, "col": 1, "text": ")"
                      + QByteArray(10 * 1000 * 1000, 'x') + R"("}]})",
                  false});
    files.append({QStringLiteral("the largest list"), largestList(), true});
    files.append({QStringLiteral("a cell of the longest text"),
                  kHead + R"("rows": 1, "columns": 1, "cells": [{"row": 1, "col": 1, "text": ")"
                      + QString(platform::MaxCellTextLength, QChar(0x957F)).toUtf8() + R"("}]})",
                  true});
    return files;
}

void addTableFileRows()
{
    // These column names and types must match the QFETCH calls of the test that uses these rows.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    for (const TableFileCase &file : tableFilesAtTheLimits())
        QTest::newRow(qPrintable(file.name)) << file.content << file.readable;
}

} // namespace testsupport
