#pragma once
// Small routines shared by the pages and stores of the operations
// subsystem: the steps every department page of the main window takes when
// it is opened, appending a record of column values and walking a record
// set. The form routines (required boxes, combo boxes, lookups, change mode)
// are the shell's, in appshell/formcontrols.h.
#include "appshell/formcontrols.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

namespace appshell {
class MainWindow;
}

namespace platform {
class DbConnection;
class RecordSet;
class TextRows;
} // namespace platform

namespace operations {

// Showing a stored text in a combo box is the shell's.
using appshell::setComboText;

// Shows a department page of the main window, its bottom frame (by
// objectName) given the pages' common height.
void showDepartmentPage(appshell::MainWindow &main, int page, const QString &frameName);

// The last step of opening a department page: the operation's status text,
// then the working menus and the toolbar off while the page is in use.
void enterDepartmentPage(appshell::MainWindow &main, const QString &statusText);

// Columns to write with their values, in write order.
using RecordValues = QList<std::pair<QString, QVariant>>;

// Appends a record to the open record set, writes the values by column name
// in the order given and stores the record. False when the record cannot be
// appended or written back.
bool appendRecordValues(platform::RecordSet &recordSet, const RecordValues &values);

// Walks the open record set from its first record in table order, one step
// per record it counts, with each record current in turn while visit runs.
// Stops early when visit gives false. False when the records could not all
// be read (the set could not be counted, or the walk broke off before the
// last record): the record set has said why, and what visit saw is only a
// part of the set.
bool walkRecords(platform::RecordSet &recordSet, const std::function<bool()> &visit);

// What a walk tells before each record: (records done, records in all);
// false stops the walk.
using WalkProgress = std::function<bool(int, int)>;
// Walks the open record set as walkRecords does, reading each record into
// rows: readRow appends the current record, given its number (1 for the
// first). Before each record progress (when given) is told how far the walk
// is; when it gives false the walk stops and rows is emptied, so that a
// stopped walk shows nothing. False when stopped, and when the records could
// not all be read (walkRecords): rows is emptied then too, so that a part of
// the set is never shown as the whole of it.
bool walkRecordsInto(platform::RecordSet &recordSet, platform::TextRows &rows, const WalkProgress &progress,
                     const std::function<void(qint64 number)> &readRow);
// The text of a column of the current record as lists and forms show it:
// integers as their digits, real numbers as numberToText writes them,
// date-times in the system's date-time text (empty when the stored value
// names none), anything else as readText gives it.
QString listCellText(platform::RecordSet &recordSet, int column);
// The same text added as the next cell of the row being added; a stored
// text goes into the list as it is stored, without a string of its own.
void addListCell(platform::RecordSet &recordSet, int column, platform::TextRows &rows);

// A date without time of day shows as a date text, any other date-time in
// full; none as the empty text.
QString dayOrMomentText(const QDateTime &moment);

// Closes the record set, then its connection (either may not be open).
void closePair(platform::DbConnection &connection, platform::RecordSet &recordSet);

} // namespace operations
