#pragma once
// Table files (".grd", ".efs") at and beyond what a table file may hold:
// each is refused or shown at once by every reader of the kind.
#include "filebytes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

struct TableFileCase {
    QString name;
    QByteArray content;
    bool readable = false;   // within the limits: shown; otherwise refused
};

// A file declaring a million rows of one column (74 bytes), one with 400000
// merges, one whose only cell holds 60 MB of text, and the largest files
// that are still shown (a list of the most rows with every cell formatted
// and every row merged, a cell of the longest text).
QList<TableFileCase> tableFilesAtTheLimits();
// The columns "content" (QByteArray) and "readable" (bool) of a _data
// function, with a row for each of them.
void addTableFileRows();

// How long reading and showing any of them may take, in milliseconds:
// they take well under a second; the bound leaves room for a busy machine.
constexpr int kTableFileShownWithinMs = 5000;

} // namespace testsupport
