#pragma once
// Document serial counters: for orders, inspections, shipping lists and
// dispatches the next number (9 characters) and the count of numbers issued.
// They live in the program-wide state (SerialCounters) and in the first rows
// of 累加单号值 and 开单次数 of system.mdb.
#include "platform/recordset.h"

#include <QString>

namespace appshell {

// The four kinds, named in the tables 业务单号, 检货号, 发货清单号 and 调度单号.
enum class SerialKind { Order, Inspection, ShippingList, Dispatch };

// The column name of the kind in 累加单号值 and 开单次数.
QString serialKindName(SerialKind kind);

// The next number of a kind, as the forms propose it.
QString nextSerialNumber(SerialKind kind);
qint64 serialCount(SerialKind kind);

// True when the kind's counter can issue a number: its next number and
// count were read from system.mdb (or set from the start values) and the
// next number is not empty. A saver refuses its document when this is false.
bool serialCounterReady(SerialKind kind);

// The message a saver shows when it refuses a document because the kind's
// counter is not ready.
QString serialCounterUnavailableMessage(SerialKind kind);

// True when text is a well-formed serial number: 9 digits or Latin letters.
bool isWellFormedSerialNumber(const QString &text);

// Makes the four start numbers (业务单号, 检货号, 发货清单号, 调度单号 in this
// order) the next numbers with counts of 0: writes them into the first rows
// of 累加单号值 and 开单次数 through the given connected pair (a row is added
// to a table that has none), then, only when both were written, puts them
// into the counters in memory. The caller runs it inside its transaction and
// calls applySerialStartNumbers after the commit. False when a table could
// not be opened or written; *failedTable then names it.
bool writeSerialStartNumbers(platform::RecordSet &recordSet, const QStringList &numbers,
                             QString *failedTable = nullptr);
// Puts the start numbers into the counters in memory with counts of 0.
void applySerialStartNumbers(const QStringList &numbers);

// Reads the counters from system.mdb through the given pair (the login
// window's). Shows the standard messages when the database or 累加单号值
// cannot be opened; the counters then stay empty.
void LoadSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet);

// Counts one more document of the kind and writes the count's digits over
// the end of the kind's next number; then writes the counters back to
// system.mdb at once, so that a number is never issued twice. False, with the
// counters as they were, when the counter is not ready (see
// serialCounterReady) or could not be written back.
bool AdvanceSerialNumber(SerialKind kind);

// Writes the counters back to the first rows of 累加单号值 and 开单次数
// through the given pair. A table whose values could not be loaded at start
// is left as it is. Nothing is shown; false when a table that was loaded
// could not be written.
bool StoreSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet);

// The number after an advance: the decimal digits of count written over the
// last characters of number, ending at character 9. A shorter number is
// padded with "0" to 9 characters first; a count of 9 digits or more gives
// its digits alone; an empty number (none loaded) stays empty.
QString advancedSerialNumber(const QString &number, qint64 count);

// Forgets which tables failed to load (a new program state).
void resetSerialCounterLoadState();

} // namespace appshell
