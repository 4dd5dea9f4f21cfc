// Folder fleet/: the fleet window — vehicles, drivers, dispatches,
// maintenance and refuelling over ddxx.mdb.
#pragma once
// Database work of the fleet window's pages (vehicles, drivers, dispatches,
// maintenance, refuelling) over the tables of ddxx.mdb. Every routine works
// through the window's pair 数据库连接_调度 / 记录集_调度, opens it itself
// and closes it again before it returns, whatever the outcome.
#include "appshell/dbaccess.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace appshell {
class FleetWindow;
}

namespace platform {
class DbConnection;
class TextRows;
}

namespace operations::fleet {

// A record as the forms show it: each column's value as text, by column
// name (date-times in the system's date-time text, numbers as decimal
// text, NULL as the empty text).
using Record = QHash<QString, QString>;
// Columns to write with their values, in write order. Texts are converted
// by the record set to the column's type (integers cut toward zero,
// date-time texts read by the system's conversion, unreadable ones NULL).
using Values = QList<QPair<QString, QVariant>>;

// How a routine opens the pair.
enum class Opening {
    // Through the program-wide FleetDb, which reports its own failures
    // ("数据库连接失败!" / "查询失败!" with the error text).
    FleetDb,
    // Connecting the pair to data/ddxx.mdb and opening the table by name;
    // failures are left to the caller to report.
    Direct,
};

enum class Outcome {
    Done,
    NotConnected,   // the database file could not be connected
    NotOpened,      // the table could not be opened
    NotAppended,    // no record could be appended
    NotWritten,     // the record could not be written back
    Duplicate,      // the value of the unique column is stored already
    NotFound,       // no record matched (or the position is gone)
    Changed,        // the record shown was changed, deleted or replaced meanwhile
    Cancelled,      // the user stopped the walk: nothing is given back
    NotRead,        // the records could not be read; the record set has said why
};

struct Result {
    Outcome outcome = Outcome::Done;
    QString error;   // the platform's last error text when a step failed
    bool ok() const { return outcome == Outcome::Done; }
};

// Tells whether the key of a record about to be appended is taken, read
// through the window's connection (inside the append's transaction when it
// has one); *failed when it could not be read.
using TakenCheck = std::function<bool(platform::DbConnection &connection, bool *failed)>;

// Appends one record. With a unique column, the records are walked first
// and the append is refused (Duplicate) when one of them holds exactly the
// same text in that column; with a taken check, when it says the key is
// taken (NotWritten when it could not tell). The look and the append are one
// transaction, so that another desk cannot store the value in between. With
// beforeCommit, beforeCommit runs once the record is written: the record is
// kept only when beforeCommit gives true (otherwise NotWritten, nothing
// stored).
Result appendRecord(appshell::FleetWindow &window, const QString &table, const Values &values,
                    const QString &uniqueColumn = QString(),
                    const std::function<bool()> &beforeCommit = {}, const TakenCheck &taken = {});

// Writes the values into the record a lookup showed (findFirst), the table
// opened without a filter; failures are left to the caller to report.
// Changed (nothing written) when that record is no longer the one shown
// (appshell::writeShownRecord).
Result updateRecord(appshell::FleetWindow &window, const QString &table, const appshell::ShownRecord &shown,
                    const Values &values);

// The first record, in table order, whose column equals the value (whole
// text). What was read of it (every column, with its position) is given
// back when asked for, for a later updateRecord.
Result findFirst(appshell::FleetWindow &window, Opening opening, const QString &table,
                 const QString &column, const QString &value, Record *record,
                 appshell::ShownRecord *shown = nullptr);

// Every record that meets the criteria ("?" placeholders bound to the
// values), in table order, with its position. NotFound when none does.
Result listRecords(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                   const QVariantList &values, QList<Record> *records, QList<qint64> *positions);

// The same records as the rows of a list: the texts of the columns (as a
// Record holds them), each row with its record's position. progress, when
// given, is told (done, total) as the records are read; when it gives false
// the walk stops, no row is given back and the outcome is Cancelled.
Result listRows(appshell::FleetWindow &window, const QString &table, const QString &criteria,
                const QVariantList &values, const QStringList &columns, platform::TextRows *rows,
                const std::function<bool(int, int)> &progress = {});

// The record at a position, the table opened without a filter.
Result recordAt(appshell::FleetWindow &window, const QString &table, qint64 position,
                Record *record);

// The ordinal-th record (from 1) among those whose column equals the value.
// NotFound when there are fewer.
Result recordAtOrdinal(appshell::FleetWindow &window, const QString &table,
                       const QString &column, const QString &value, int ordinal,
                       Record *record);

// --- Form helpers shared by the pages.

// The messages a page shows for the outcomes of a routine. A failure whose
// outcome has no text of its own here shows `failed`; an empty text shows
// nothing.
struct Messages {
    QString done = {};
    QString notConnected = {};
    QString notOpened = {};
    QString notAppended = {};
    QString failed = {};
    // The platform's error text (which tells the cause) follows the message
    // of a failure that has one.
    bool withError = false;
};

// Shows the message for the result's outcome (none for Cancelled, nor for
// NotRead, which has been told). True when the routine succeeded.
bool report(const Result &result, const Messages &messages);

} // namespace operations::fleet
