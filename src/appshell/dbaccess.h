#pragma once
// Opens and closes a window's connection and record-set pair in one place,
// with the standard failure messages.
//
// Every handler that works on a database file of data/ opens its pair
// through DbAccess::openPair (or connectPair, when it opens its tables
// later, inside a transaction): the program-wide instances through open(),
// which shows the standard messages; the stores that report a failure
// themselves, or leave it to their caller, with messages of their own or
// none at all.
#include "platform/recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace appshell {

// What came of opening a pair.
enum class OpenResult {
    Opened,
    NotConnected,   // the database file could not be connected
    NotOpened,      // the table or the SQL text could not be opened
};

// The messages a failed opening shows, in a message box without title.
// An empty message shows nothing for that step.
struct OpenMessages {
    QString notConnected;
    QString notOpened;
    // The platform's text of the last error follows the message directly.
    bool withError = false;

    // "数据库连接失败!" / "查询失败!", each followed by the error text.
    static OpenMessages standard();
    // Nothing is shown: the caller reports the result.
    static OpenMessages quiet() { return {}; }
    // The given texts, without the error text.
    static OpenMessages given(const QString &notConnected, const QString &notOpened = QString())
    {
        return {notConnected, notOpened, false};
    }
};

class DbAccess {
public:
    DbAccess() = default;
    DbAccess(const DbAccess &) = default;
    DbAccess &operator=(const DbAccess &) = default;
    ~DbAccess() = default;

    // Runs before an instance is freed; nothing to release.
    void beforeFree() {}

    // Binds the record set to the connection, connects to data/<fileName>
    // and opens the text as SQL (kind 1) or as a table (kind 2). The text
    // and number after the file name are not used (callers pass "" and 0).
    // Values are bound to the placeholders of an SQL text. On failure shows
    // "数据库连接失败!" or "查询失败!" with the error text and returns
    // false; it closes nothing then.
    bool open(platform::DbConnection &connection, platform::RecordSet &recordSet,
              const QString &fileName, const QString &unusedText, int unusedNumber,
              const QString &text, int kind, const QVariantList &values = {});
    // Closes the record set, then the connection.
    void close(platform::DbConnection &connection, platform::RecordSet &recordSet);

    // The one way a pair is opened on a file of data/: binds the record set
    // to the connection, connects to data/<fileName> (empty password) and
    // opens the text as SQL (kind 1, its placeholders bound to the values)
    // or as a table (kind 2). A failed step shows its message of messages
    // and closes nothing: a following close releases both.
    static OpenResult openPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                               const QString &fileName, const QString &text, int kind,
                               const OpenMessages &messages, const QVariantList &values = {});
    // The first two steps only, for handlers that open their tables later
    // (inside a transaction, or one after another): binds and connects.
    static bool connectPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                            const QString &fileName, const OpenMessages &messages);
};

// ---------------------------------------------------------------------------
// Writing into a record found earlier
//
// More than one desk works on one program folder, and other programs open
// the files too. A record a page found and shows (a looked-up record, a list
// row) may be deleted, changed or replaced before the page writes into it;
// a deleted last position is given to the next record added. So a write
// into a record found earlier goes back to it through ShownRecord::find,
// inside the write's own transaction (writeShownRecord), and stores nothing
// when the record there is no longer the one shown.

// What a page read of a record it shows: the record's position and the
// texts of the columns that tell it (its key) and that the page showed.
class ShownRecord {
public:
    ShownRecord() = default;
    // A record known by its position and the texts of some of its columns.
    ShownRecord(qint64 position, const QList<QPair<QString, QString>> &texts);
    // The current record of the set: its position and the texts (readText)
    // of the columns, of every column of the set when none are given.
    static ShownRecord read(platform::RecordSet &recordSet, const QStringList &columns = {});

    bool isKnown() const { return m_position > 0; }
    qint64 position() const { return m_position; }
    // The text read of the column; empty when it was not read.
    QString text(const QString &column) const;
    QStringList columns() const;
    void forget() { *this = ShownRecord(); }

    // True when the current record of the set is this record as it was
    // read: the same position and the same text in each column read.
    bool isCurrentIn(platform::RecordSet &recordSet) const;
    // Makes the record at the position current and gives true only when it
    // is still the record as it was read (isCurrentIn): false when it was
    // deleted, its position taken by another record, or changed since.
    bool find(platform::RecordSet &recordSet) const;

private:
    qint64 m_position = 0;
    QList<QPair<QString, QString>> m_texts;
};

// The records shown in the rows of a list, in row order.
class ShownRecordList {
public:
    void clear() { m_records.clear(); }
    void append(const ShownRecord &record) { m_records.append(record); }
    int size() const { return int(m_records.size()); }
    bool isEmpty() const { return m_records.isEmpty(); }
    // k counts from 1; an unknown record when out of range.
    ShownRecord at(int k) const { return (k >= 1 && k <= size()) ? m_records.at(k - 1) : ShownRecord(); }
    // The record of the row with the given 0-based row index.
    ShownRecord forRow(int rowIndex) const { return at(rowIndex + 1); }
    // The row's record as it is stored now (after the page wrote it).
    void replaceRow(int rowIndex, const ShownRecord &record)
    {
        if (rowIndex >= 0 && rowIndex < size())
            m_records[rowIndex] = record;
    }

private:
    QList<ShownRecord> m_records;
};

// What every page says when the record it was to write into is no longer
// the one it shows: nothing was stored, and the page shows the record (or
// its list) anew.
QString shownRecordChangedMessage();

// Begins a transaction that will write (DbConnection::begin): it waits for
// another desk's or program's write to end first, so that what is checked
// inside it stays so until the commit.
bool beginWriting(platform::DbConnection &connection);

// What a write inside writeInTransaction did.
enum class WriteStep {
    Stored,    // written (updated, appended or removed)
    Refused,   // a rule the write must keep does not hold; nothing written
    Changed,   // the record to write is no longer the one shown
    Failed,    // the database refused; nothing is kept
};

struct TransactionWrite {
    enum Outcome { Written, NotConnected, NotOpened, Refused, Changed, Failed };
    Outcome outcome = Failed;
    QString error;        // the platform's last error text when a step failed
    ShownRecord stored;   // writeShownRecord: the record as now stored
    bool ok() const { return outcome == Written; }
};

// A write that keeps rules: binds and connects the pair to data/<fileName>,
// begins writing, opens the text as SQL or table (kind) and lets write do
// its part, checking inside this transaction every rule the write keeps
// (a record to change still the one shown, a value stored once, the last
// administrator). Commits when write stored, rolls back otherwise. A failed
// connection or opening shows the messages given; the pair is closed again
// before it returns. The files of joinedFiles (of data/) join the
// connection before the transaction begins, so that what write writes into
// their tables (found by name) is stored with the rest or not at all.
TransactionWrite writeInTransaction(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                    const QString &fileName, const QString &text, int kind,
                                    const std::function<WriteStep(platform::RecordSet &)> &write,
                                    const OpenMessages &messages = OpenMessages::quiet(),
                                    const QStringList &joinedFiles = {});

// The one way a page writes into a record it showed: writeInTransaction
// that first finds the shown record (ShownRecord::find) and lets write do
// its part there. Changed, with nothing written, when the record is no
// longer the one shown. After a write that kept the record, stored holds
// it as now stored (the same columns), for the page to go on showing it.
TransactionWrite writeShownRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                  const QString &fileName, const QString &text, int kind,
                                  const ShownRecord &shown,
                                  const std::function<WriteStep(platform::RecordSet &)> &write,
                                  const OpenMessages &messages = OpenMessages::quiet(),
                                  const QStringList &joinedFiles = {});

// True, inside a write, when a record of the open set other than the one at
// the position (0: none) has the text in the column (whole text). The set's
// current record is then undefined.
// *readFailed is set when the records could not be read.
bool anotherRecordHolds(platform::RecordSet &recordSet, const QString &column, const QString &text,
                        qint64 ownPosition = 0, bool *readFailed = nullptr);

// Appends a record to a table that keeps one record per value of a column
// (a number, a name), in writeInTransaction: when no record holds the value
// (anotherRecordHolds), appends one, lets write write its values and stores
// it; Refused, with nothing written, when a record holds it already.
TransactionWrite appendUniqueRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                    const QString &fileName, const QString &table, const QString &column,
                                    const QString &value, const std::function<void(platform::RecordSet &)> &write,
                                    const OpenMessages &messages = OpenMessages::quiet());

} // namespace appshell
