#pragma once
// Opens and closes a window's connection and record-set pair in one place,
// with the standard failure messages.
#include "platform/recordset.h"

#include <QString>
#include <QVariantList>

namespace appshell {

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
};

} // namespace appshell
