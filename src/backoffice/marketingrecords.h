#pragma once
// Record work shared by the marketing, mailbox and equipment pages: a form
// appended to a table (refused when a column already holds a value), the
// first record whose column equals a value, and the window pair they go
// through. Each routine opens the table through the window's DbAccess and
// closes the pair again before it returns, whatever happened.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace backoffice {

// A window's DbAccess with its connection and record set, and the database
// file and table its handlers open (as a table, kind 2).
struct DbPair {
    appshell::DbAccess &access;
    platform::DbConnection &connection;
    platform::RecordSet &recordSet;
    QString fileName;
    QString table;

    // Opens the table; on failure DbAccess has shown its message and the
    // pair is closed again.
    bool open() const;
    void close() const;
};

// Column names with the values to write, in writing order.
using FieldValues = QList<QPair<QString, QVariant>>;

enum class SaveResult {
    NotOpened,   // the table could not be opened (already reported)
    Duplicate,   // a record already holds the unique value
    Saved,
    Failed,      // the record could not be stored
};

// Appends one record with the values. When uniqueColumn is given, a record
// whose uniqueColumn equals uniqueValue (whole text, exactly) refuses the
// save and nothing is written.
SaveResult appendRecord(const DbPair &db, const FieldValues &values,
                        const QString &uniqueColumn = QString(),
                        const QVariant &uniqueValue = QVariant());

enum class FindResult {
    NotOpened,    // the table could not be opened (DbAccess has said why)
    ReadFailed,   // its records could not be read (the record set has said why)
    NotFound,
    Found,
};

// Narrows the table to the records whose column equals the value (whole
// text, exactly) and hands the first of them to read.
FindResult findFirstRecord(const DbPair &db, const QString &column, const QVariant &value,
                           const std::function<void(platform::RecordSet &)> &read);

// A pair of a window's DbAccess, connection and record set; any of them that
// is missing (a page outside its window, or no program state) is replaced by
// a spare one kept for that purpose.
DbPair windowPair(appshell::DbAccess *access, platform::DbConnection *connection,
                  platform::RecordSet *recordSet, const QString &fileName, const QString &table);

// The pair of MarketingWindow (MarketingDb on 数据库连接_市场 / 记录集_市场,
// "sc.mdb") for a page of that window and a table.
DbPair marketingPair(QWidget *page, const QString &table);

// A page of a window whose tab control holds pages of several sizes asks for
// its minimum size only while it is the page shown, so that the window can
// take the size each opening gives it.
void sizePageOnlyWhileShown(QWidget *page);

} // namespace backoffice
