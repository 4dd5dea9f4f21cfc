#pragma once
// Document serial counters: for orders, inspections, shipping lists and
// dispatches the next number (9 characters) and the count of numbers issued.
// They live in the program-wide state (SerialCounters) and in the first rows
// of 累加单号值 and 开单次数 of system.mdb.
#include "platform/recordset.h"

#include <QString>
#include <functional>
#include <memory>

class QLineEdit;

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

// True while the counters could not be read from system.mdb at the start
// (the login said "…你得手动输入单号值了"): the forms propose no number, a
// number the user types is stored when no document of its kind holds it,
// and the counters are left as they are.
bool serialCountersUnreadable();

// True when a saver refuses its document because the kind's counter, read
// from system.mdb, holds no number (a start value was never set).
bool serialCounterBlocksSaves(SerialKind kind);

// The message a saver shows when it refuses a document because the kind's
// counter is empty.
QString serialCounterUnavailableMessage(SerialKind kind);

// True when text is a well-formed serial number: 9 digits or Latin letters.
bool isWellFormedSerialNumber(const QString &text);

// A typed document number (order, inspection, shipping list, dispatch) as
// the documents hold it: without blanks around, its Latin letters in upper
// case ("dd2500117 " is DD2500117). Every save of a document and every
// lookup or filter by a typed number reads the box through it, so that one
// number is never stored, or looked for, in two spellings.
QString typedSerialNumber(const QString &text);

// Makes the changed ones of the four start numbers (业务单号, 检货号,
// 发货清单号, 调度单号 in this order) the next numbers, each with the count
// of serialStartCount, so that it continues from its own last digits: writes
// them into the first rows of 累加单号值 and 开单次数 through the given
// connected pair (a row is added to a table that has none); a start number
// that is not changed leaves its counter alone. changed holds one flag per
// kind; an empty list changes all four. The caller runs it inside its
// transaction and calls applySerialStartNumbers with the same flags after
// the commit. False when a table could not be opened or written;
// *failedTable then names it.
bool writeSerialStartNumbers(platform::RecordSet &recordSet, const QStringList &numbers,
                             QString *failedTable = nullptr, const QList<bool> &changed = {});
// Puts the changed start numbers into the counters in memory, with their
// counts (as writeSerialStartNumbers stores them).
void applySerialStartNumbers(const QStringList &numbers, const QList<bool> &changed = {});

// Reads the counters from system.mdb through the given pair (the login
// window's). Shows the standard messages when the database or 累加单号值
// cannot be opened; the counters then stay empty.
void LoadSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet);

// Counts one more document of the kind and writes the count's digits over
// the end of the kind's next number. The advance starts from the counters as
// stored in system.mdb (read in the advance's own transaction, so another
// copy of the program working on the same folder is taken into account) and
// writes 累加单号值 and 开单次数 together in that transaction; memory then
// holds what is stored. False, with the counters as they were, when the
// counter is not ready (see serialCounterReady) or could not be written.
bool AdvanceSerialNumber(SerialKind kind);

// Where the documents of a kind are stored: the database file of data/, the
// table and its number column.
struct SerialDocumentTable {
    QString database;
    QString table;
    QString column;
};
SerialDocumentTable serialDocumentTable(SerialKind kind);

// True when a stored document of the kind holds the number, in whatever
// letter case (see typedSerialNumber), read through the
// connection (connected to the kind's database; inside the caller's
// transaction when it has one). *readFailed is set when the table could not
// be read.
bool serialNumberStored(platform::DbConnection &documents, SerialKind kind, const QString &number,
                        bool *readFailed = nullptr);

// The message a saver shows when it refuses a number its table already holds.
QString serialNumberTakenMessage(SerialKind kind, const QString &number);
// The message a form shows when the number it proposed was stored by another
// desk meanwhile and it proposes the next free one instead.
QString serialNumberReplacedMessage(SerialKind kind, const QString &taken, const QString &next);

// The counter moved on past every stored number: while the next number is
// held by a stored document, the count goes up by one and its digits are
// written over the end of the number (as an advance does).
struct SerialCounterValue {
    QString number;
    qint64 count = 0;
};
SerialCounterValue skipStoredSerialNumbers(SerialCounterValue value,
                                           const std::function<bool(const QString &)> &stored);

// The number a form proposes for a new document of the kind: the counter's
// next number as stored in system.mdb, moved on past every number that a
// stored document of the kind holds, so that the proposal is always free.
// The counter in memory is brought to what is stored. While the counters
// are unreadable (serialCountersUnreadable), none; when the counter cannot
// be read now, the number in memory.
QString proposedSerialNumber(SerialKind kind);

// The number box of a document form (order, inspection, shipping list,
// dispatch). The program proposes the next free number in it; the user may
// type another one instead.
class ProposedNumberBox {
public:
    explicit ProposedNumberBox(SerialKind kind) : m_kind(kind) {}
    // The form's number box, once the form has built it.
    void attach(QLineEdit *box) { m_box = box; }

    // Puts the number proposed now (proposedSerialNumber) into the box.
    void propose();
    // The number a save stores or a lookup looks for: the box's text read
    // by typedSerialNumber.
    QString number() const;
    // True while the box holds the number the program proposed, not typed
    // over by the user (an edit undone again counts as not typed).
    bool holdsProposal() const;
    // Tells that a save was refused because a stored document holds the
    // number (another desk stored it first). When the box held the
    // program's proposal, the next free number is proposed in its place
    // and the message says so; the rest of the form stays as typed. A
    // number the user typed is never replaced: the message asks for
    // another one. The box gets the focus either way.
    void reportTaken(const QString &number);

private:
    SerialKind m_kind;
    QLineEdit *m_box = nullptr;
    QString m_proposed;
};

// The count that lets a start value continue from its own last digits: the
// value of the digits it ends with (YW2799005 gives 2799005, so that the
// next numbers are YW2799006, YW2799007 ...); 0 when it ends in a letter.
qint64 serialStartCount(const QString &number);

// The counter's part in the save of one document. The saver writes its rows
// in a transaction on the kind's database, then calls prepare through that
// connection: it opens system.mdb in a transaction of its own (waiting for
// another copy of the program that holds it), reads both counter tables as
// stored, moves the counter past every number now stored (the document's
// own number included, when it is the counter's next number) and writes
// both tables. The saver then commits its document and calls commit; when
// the document is not stored, rollback (the counters stay as they were).
// Dropping the object without commit rolls back.
class SerialNumberIssue {
public:
    explicit SerialNumberIssue(SerialKind kind);
    ~SerialNumberIssue();
    SerialNumberIssue(const SerialNumberIssue &) = delete;
    SerialNumberIssue &operator=(const SerialNumberIssue &) = delete;

    // False, with the reason a saver shows, when the counter is empty or
    // could not be read or written; the saver then stores nothing. While the
    // counters are unreadable (serialCountersUnreadable) the document keeps
    // the number typed for it and the counters are not touched: true.
    bool prepare(platform::DbConnection &documents, QString *reason);
    // Keeps the counters written by prepare (after the document's commit).
    // A failure here leaves the stored counter behind; the next proposal
    // still skips the stored document.
    bool commit();
    void rollback();

private:
    SerialKind m_kind;
    std::unique_ptr<platform::DbConnection> m_system;
    SerialCounterValue m_value;
    bool m_prepared = false;
};

// Writes the counters back to the first rows of 累加单号值 and 开单次数
// through the given pair, both in one transaction. Only a counter that
// memory holds otherwise than it was last read from or written to
// system.mdb is written, so a copy of the program that ends never sets back
// what another copy stored. A table whose values could not be loaded at
// start is left as it is. Nothing is shown; false when a table that was
// loaded could not be written.
bool StoreSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet);

// The number after an advance: the decimal digits of count written over the
// last characters of number, ending at character 9. A shorter number is
// padded with "0" to 9 characters first; a count of 9 digits or more gives
// its digits alone; an empty number (none loaded) stays empty.
QString advancedSerialNumber(const QString &number, qint64 count);

// Forgets which tables failed to load (a new program state).
void resetSerialCounterLoadState();

} // namespace appshell
