#pragma once
// Database connections and record sets over the SQLite files of data/.
//
// A window owns pairs of these (a connection and a record set); handlers
// connect, open a table or an SQL text, move, read and write fields, update
// and close again before they return.
//
// Values always travel as bound parameters: criteria and SQL texts carry "?"
// placeholders and a list of values. Table and column names come from code.
//
// Stored forms: date-times as ISO text "yyyy-MM-dd HH:mm:ss" (NULL when
// empty or unreadable), logical columns as 0/1. Field types are reported from
// the declared column types: TEXT 202, MEMO 203, SMALLINT 2, INTEGER 3,
// DOUBLE 5, DATETIME 7, BOOLEAN 11.
//
// A record set over a table (or over "select * from T [where ...]") walks
// the rows with a live statement and remembers the row ids it has passed.
// Before the first change of an existing row it reads the rest of the ids,
// so that the set stays what it was when opened or filtered: changing a
// column the filter tests does not make rows appear or vanish mid-loop.
// Where that statement would have SQLite sort the rows it finds (a filter
// that an index answers, an order of its own), the set reads the row ids
// alone first, puts them in order in memory and then reads each row by its
// id: no walk sorts whole rows, which for a long list needs temporary disk
// of about the list's size. Other SQL (joins, aggregates) is read whole and
// is read-only.

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

enum FieldType {
    FieldText = 202,
    FieldLongText = 203,
    FieldSmallInt = 2,
    FieldInteger = 3,
    FieldDouble = 5,
    FieldDateTime = 7,
    FieldLogical = 11,
};

// Kinds of opening.
enum OpenKind { OpenSql = 1, OpenTable = 2 };

// Scopes of deletion.
enum DeleteScope { DeleteCurrent = 1, DeleteAll = 3 };

class RecordSet;

// The error of a connection to a file that is not one of the program's
// databases.
QString notProgramDatabaseText();

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens an existing database file. A missing file is not created; a
    // file that is not a database fails, and so does a file named as one of
    // the program's files that holds none of the program's tables for it (an
    // emptied file, another program's database), with
    // notProgramDatabaseText(). The password is accepted for the callers'
    // sake; these files carry none.
    bool connect(const QString &path, const QString &password = QString());
    // Joins another of the program's database files to the connection under
    // the schema name, so that one transaction writes into both: their
    // commit is atomic (both files change or neither). Tables are found by
    // their names in either file (the files share no table name). Refused,
    // like connect, for a missing file or one that holds none of the
    // program's tables for its name. Outside a transaction only.
    bool attachFile(const QString &path, const QString &schema);
    // Closes every record set bound to it, then the file.
    void close();
    // Closes every open connection of the program (before database files
    // are replaced).
    static void closeAll();
    // How long a connection waits for a lock held by another program.
    static constexpr int kBusyTimeoutMilliseconds = 5000;
    bool isConnected() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs a statement that returns no rows (setup, tests, bulk changes).
    // Outside a transaction the connection's reads end first (endReads).
    bool execute(const QString &sql, const QVariantList &values = {});

    // Transactions for changes that touch several rows. A transaction is
    // begun with the intent to write (begin immediate): it waits for another
    // desk's or program's write to end like any lock, and what is read in it
    // stays so until the commit. The reads still open on the connection end
    // first (a walk's records are all read): a write asked for while a read
    // holds the file would fail at once instead of waiting.
    bool begin();
    bool commit();
    bool rollback();
    // Whether a transaction is open (begin ran, commit or rollback did not).
    bool inTransaction() const;
    // Ends the reads of the record sets on the connection before a write
    // outside a transaction: each walk reads the rest of its records' ids
    // and lets the file go, so that the write can wait for a lock.
    void endReads();

    QString lastError() const { return m_lastError; }
    sqlite3 *handle() const { return m_db; }

    // Prepared statements are kept for reuse while the file is open: a
    // statement is taken for a walk or a lookup and given back afterwards.
    sqlite3_stmt *acquire(const QString &sql);
    void release(sqlite3_stmt *stmt);

    // True when SQLite would sort the rows of this query into a temporary
    // b-tree (its plan says "USE TEMP B-TREE"). Asked once per text while
    // the file is open.
    bool sortsRows(const QString &sql);

private:
    friend class RecordSet;
    void finalizeCache();
    void setError(const QString &text) { m_lastError = text; }
    void attach(RecordSet *rs);
    void detach(RecordSet *rs);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_lastError;
    std::vector<RecordSet *> m_recordSets;
    QHash<QString, QList<sqlite3_stmt *>> m_idle;
    QHash<sqlite3_stmt *, QString> m_sqlOf;
    QHash<QString, bool> m_sortsRows;
};

class RecordSet {
public:
    RecordSet();
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    // Later operations go through this connection.
    void bind(DbConnection *connection);
    DbConnection *connection() const { return m_conn; }

    // Opens a table by name (OpenTable) or an SQL text (OpenSql). A text of
    // the form "select * from T [where ...] [order by ...]" over one table is
    // updatable like the table; any other SQL is read-only. The first record
    // is current.
    bool open(const QString &text, int kind, const QVariantList &values = {});
    // Opens a table in the order of an order text such as "运费金额 desc".
    // A later filter keeps that order.
    bool openSorted(const QString &table, const QString &orderText);
    // Closes the set. Pending values (an unfinished append included) are
    // dropped.
    void close();
    bool isOpen() const { return m_open; }
    bool isUpdatable() const { return m_open && !m_table.isEmpty(); }

    // Number of records the current filter lets through (0 when closed).
    int recordCount();
    // Stable identity of the current record (the table's rowid; for
    // read-only SQL, the record's ordinal). 0 when there is no current record.
    qint64 position();
    // 1-based ordinal of the current record in the set; 0 when none.
    int ordinal();
    bool isEof();

    // Moving stores the pending values of the current record first; when
    // they cannot be stored the move fails, the record stays current and
    // keeps its pending values.
    bool first();
    bool next();
    bool gotoPosition(qint64 position);
    bool gotoOrdinal(int ordinal);

    // Criteria are SQL conditions with "?" placeholders, bound in order to
    // the values. An empty criteria removes the filter. A value that is a
    // QDate/QDateTime, or a text in the system's date-time form, is compared
    // as a date-time; an invalid one matches nothing. When a filter cannot be
    // applied no record is visible and false is returned.
    bool filter(const QString &criteria, const QVariantList &values = {});
    // Finds the first record from the current one on that meets the
    // criteria; it becomes current. False (and the current record stays)
    // when none does.
    bool find(const QString &criteria, const QVariantList &values = {}, int direction = 1);

    // Field reads; by 0-based column index in declared order or by name.
    QString readText(int column);
    QString readText(const QString &name);
    // The stored text of a text column of the current record as SQLite
    // holds it (UTF-8), without a copy: valid until the set moves, changes
    // or closes. False (use readText) when the column is not a text column
    // or the value is not at hand that way (a pending change, an appended
    // record, a value that is not text); an empty or NULL text gives true
    // and an empty view.
    bool readStoredText(int column, QByteArrayView *utf8);
    double readDouble(int column);
    double readDouble(const QString &name);
    qint64 readInt(int column);
    qint64 readInt(const QString &name);
    bool readBool(int column);
    bool readBool(const QString &name);
    QDateTime readDateTime(int column);
    QDateTime readDateTime(const QString &name);
    // The stored value (pending value when one is set); null when none.
    QVariant readValue(int column);
    bool isNull(int column);

    // Pending writes of the current record, stored by update() or a move.
    void write(int column, const QVariant &value);
    void write(const QString &name, const QVariant &value);

    // Adds an empty record and makes it current.
    bool append();
    // Stores the pending values; true on success.
    bool update();
    // Deletes the current record (DeleteCurrent) or every record of the set
    // (DeleteAll).
    bool remove(int scope = DeleteCurrent);

    int fieldCount();
    QString fieldName(int column);
    int fieldType(int column);
    int fieldIndex(const QString &name);   // -1 when unknown

    QString lastError() const { return m_lastError; }

private:
    struct Column {
        QString name;
        int type = FieldText;
        bool typeKnown = true;
        // Declared with text affinity: SQLite stores every number written
        // into it as text, so a stored value is text, a blob or NULL.
        bool textAffinity = false;
    };

    void reset();
    void detachFromConnection();
    // Shows "查询失败!" with the error once per opening or filter, for a
    // database error met while walking (not while opening: the caller of
    // open reports that).
    void reportQueryFailure();
    struct OpeningScope {
        explicit OpeningScope(RecordSet *rs) : m_rs(rs) { m_rs->m_opening = true; }
        ~OpeningScope() { m_rs->m_opening = false; }
        RecordSet *m_rs;
    };
    bool usable() const { return m_open && m_conn && m_conn->m_db; }
    bool setFailed(const QString &error);
    QString whereClause() const;
    QVariantList whereValues() const;
    QString querySql() const;
    bool prepareColumns(sqlite3_stmt *stmt, int firstColumn);
    bool startCursor();
    bool startKeyedWalk();
    bool stepCursor();
    void finishCursor();
    bool readerOn(qint64 id);
    void finishReader();
    sqlite3_stmt *storedRow();
    void releaseWalkBefore();
    void drainCursor();
    bool loadReadOnlyRows();
    void bindCriteria(sqlite3_stmt *stmt, const QString &sql, const QVariantList &values);
    bool loadRowById(qint64 id);
    qint64 currentId() const;
    bool resolveIndex();
    bool flushPending();
    // Before a write: outside a transaction no read of the connection may
    // hold the file (DbConnection::endReads).
    void prepareWrite();
    bool moveToIndex(qint64 index);
    bool currentAvailable();
    QVariant storedValue(int column);
    QVariant pendingValue(int column, bool *found) const;
    bool idInSet(qint64 id);

    DbConnection *m_conn = nullptr;
    bool m_open = false;
    bool m_failed = false;          // a filter could not be applied: nothing visible
    QString m_table;                // empty for read-only SQL
    QString m_baseWhere;            // where-clause of an updatable SQL text
    QVariantList m_baseValues;
    QString m_order;                // order-by text
    QString m_sql;                  // read-only SQL text
    QVariantList m_sqlValues;
    QString m_filter;
    QVariantList m_filterValues;
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnIndex;

    // Walk over the set. m_ids holds the ids in set order that are known so
    // far (all of them once m_complete). The live statement's current row is
    // m_ids.back() while m_cursor is set.
    sqlite3_stmt *m_cursor = nullptr;
    // The walk a new one replaces, kept until the new one has taken the
    // file's read lock.
    sqlite3_stmt *m_walkBefore = nullptr;
    std::vector<qint64> m_ids;
    bool m_complete = false;
    // A failure ended the walk: the ids known are not all of the set's, and
    // the next walk from the first record reads them afresh.
    bool m_walkBroken = false;
    // The ids were read first (m_complete from the start), and each record
    // is read by its id through m_reader, which stands on m_readerId. It
    // steps on to a near id and looks a farther one up.
    bool m_keyed = false;
    // Holds the file's read lock from the reading of the ids to the end of
    // the walk, so that the rows read are those the ids were read from.
    sqlite3_stmt *m_pin = nullptr;
    sqlite3_stmt *m_reader = nullptr;
    qint64 m_readerId = 0;
    qint64 m_readerMissing = 0;         // an id the reader found gone
    std::vector<qint64> m_appendedIds;  // inserted through this set
    QSet<qint64> m_appendedSet;
    int m_count = -1;                   // cached record count

    // Current record: an index into m_ids, or a known id whose index is not
    // known yet (after a find or go-to), or none.
    qint64 m_index = 0;
    qint64 m_currentIdUnindexed = 0;
    bool m_indexKnown = true;
    bool m_currentDeleted = false;

    // Values of the current record when it is not the live statement's row.
    std::vector<QVariant> m_rowValues;
    qint64 m_rowId = 0;
    bool m_rowLoaded = false;

    // Read-only SQL: all rows, read at open.
    std::vector<std::vector<QVariant>> m_roRows;

    bool m_appending = false;
    std::vector<std::pair<int, QVariant>> m_pending;

    QString m_lastError;
    bool m_opening = false;
    bool m_reported = false;

    friend class DbConnection;
};

// Record-position list: element k (from 1) holds the position of the record
// shown in the k-th row of a screen list.
class PositionList {
public:
    void clear() { m_positions.clear(); }
    void append(qint64 position) { m_positions.push_back(position); }
    int size() const { return int(m_positions.size()); }
    bool isEmpty() const { return m_positions.empty(); }
    // k counts from 1; 0 when out of range.
    qint64 at(int k) const
    {
        return (k >= 1 && k <= size()) ? m_positions[size_t(k - 1)] : 0;
    }
    // The position of the row with the given 0-based row index.
    qint64 forRow(int rowIndex) const { return at(rowIndex + 1); }

private:
    std::vector<qint64> m_positions;
};

// The stored form of a value for a column of the given type code
// (conversions of the system: text to number, date-time text to ISO, ...).
QVariant storedFormFor(int type, const QVariant &value);
// Binds a value to a parameter as it is; QDate/QDateTime as ISO text (an
// invalid one binds NULL, which matches nothing).
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);

} // namespace platform
