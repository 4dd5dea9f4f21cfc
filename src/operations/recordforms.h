#pragma once
// Small routines shared by the pages and stores of the operations
// subsystem: the check that a required box is filled in, showing a stored
// text in a combo box, the steps every department page of the main window
// takes when it is opened, and appending a record of column values.
#include "appshell/formcontrols.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class QComboBox;
class QLineEdit;

namespace appshell {
class MainWindow;
}

namespace platform {
class DbConnection;
class RecordSet;
} // namespace platform

namespace operations {

// True when the edit holds text. Otherwise shows the message, puts the focus
// on the edit and gives false.
bool requireText(QLineEdit *edit, const QString &message);
// The same for the text that stands in a combo box.
bool requireText(QComboBox *combo, const QString &message);
// True when the text is not empty; otherwise shows the message (the focus
// stays where it is) and gives false.
bool requireText(const QString &text, const QString &message);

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
// Stops early when visit gives false.
void walkRecords(platform::RecordSet &recordSet, const std::function<bool()> &visit);

// Closes the record set, then its connection (either may not be open).
void closePair(platform::DbConnection &connection, platform::RecordSet &recordSet);

} // namespace operations
