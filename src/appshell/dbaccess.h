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

#include <QString>
#include <QVariantList>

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

} // namespace appshell
