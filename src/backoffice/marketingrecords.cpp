/*
 * Implements the shared record routines: DbPair opens and closes a table through its window's
 * DbAccess, appendRecord stores a form either straight on the opened table or, when a unique
 * column is given, inside appshell::appendUniqueRecord's transaction, and findFirstRecord reads
 * the first match and closes again. windowPair and marketingPair build the pair, putting
 * function-local static spares in place of a missing window or program state. ShownPageSizing lets
 * a tab page claim layout space only while it is shown.
 */
#include "backoffice/marketingrecords.h"

#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"

#include <QEvent>
#include <QWidget>

namespace backoffice {

bool DbPair::open() const
{
    // A failed open closes the pair again before returning false, so a caller that gets false has
    // nothing left to close.
    if (access.open(connection, recordSet, fileName, QString(), 0, table, platform::OpenTable))
        return true;
    access.close(connection, recordSet);
    return false;
}

void DbPair::close() const
{
    access.close(connection, recordSet);
}

SaveResult appendRecord(const DbPair &db, const FieldValues &values, const QString &uniqueColumn,
                        const QVariant &uniqueValue)
{
    // With no unique column nothing is looked up: the table is opened, the values appended, and
    // the pair closed whatever appendValues returned.
    if (uniqueColumn.isEmpty()) {
        if (!db.open())
            return SaveResult::NotOpened;
        const bool stored = appendValues(db.recordSet, values);
        db.close();
        return stored ? SaveResult::Saved : SaveResult::Failed;
    }
    // The value is looked for in the transaction that appends the record.
    const appshell::TransactionWrite written = appshell::appendUniqueRecord(
        db.connection, db.recordSet, db.fileName, db.table, uniqueColumn, uniqueValue.toString(),
        [&](platform::RecordSet &rs) {
            for (const auto &[column, value] : values)
                rs.write(column, value);
        },
        appshell::OpenMessages::standard());
    // Refused means the unique value was already held; both connection and opening failures count
    // as NotOpened; Changed and Failed fall through to Failed, as does any outcome not listed.
    switch (written.outcome) {
    case appshell::TransactionWrite::Written:
        return SaveResult::Saved;
    case appshell::TransactionWrite::Refused:
        return SaveResult::Duplicate;
    case appshell::TransactionWrite::NotConnected:
    case appshell::TransactionWrite::NotOpened:
        return SaveResult::NotOpened;
    case appshell::TransactionWrite::Changed:
    case appshell::TransactionWrite::Failed:
        break;
    }
    return SaveResult::Failed;
}

FindResult findFirstRecord(const DbPair &db, const QString &column, const QVariant &value,
                           const std::function<void(platform::RecordSet &)> &read)
{
    if (!db.open())
        return FindResult::NotOpened;
    // The pair is closed before the match is turned into a result, so it is closed whether the
    // record was found, missing or unreadable.
    const MatchRead found = readFirstMatch(db.recordSet, column, value, read);
    db.close();
    return lookupResult<FindResult>(found);
}

DbPair windowPair(appshell::DbAccess *access, platform::DbConnection *connection,
                  platform::RecordSet *recordSet, const QString &fileName, const QString &table)
{
    // The spares are statics shared by every caller that lacks its own object, so every such pair
    // refers to the same three objects.
    static appshell::DbAccess spareAccess;
    static platform::DbConnection spareConnection;
    static platform::RecordSet spareRecordSet;
    return DbPair{access ? *access : spareAccess, connection ? *connection : spareConnection,
                  recordSet ? *recordSet : spareRecordSet, fileName, table};
}

DbPair marketingPair(QWidget *page, const QString &table)
{
    // A page outside MarketingWindow (never in the program) works on the
    // spare pair.
    auto *window = qobject_cast<appshell::MarketingWindow *>(page ? page->window() : nullptr);
    // MarketingDb is only read when program state exists; a page whose window() is not a
    // MarketingWindow gets the spare connection and record set.
    return windowPair(appshell::hasProgramState() ? appshell::state().MarketingDb.get() : nullptr,
                      window ? &window->数据库连接_市场 : nullptr, window ? &window->记录集_市场 : nullptr,
                      QStringLiteral("sc.mdb"), table);
}

namespace {

class ShownPageSizing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *page = qobject_cast<QWidget *>(watched);
        // While hidden the page is Ignored and takes no room in the layout; once shown it asks for
        // its Preferred size again.
        if (page && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
            const auto policy = event->type() == QEvent::ShowToParent ? QSizePolicy::Preferred
                                                                      : QSizePolicy::Ignored;
            page->setSizePolicy(policy, policy);
        }
        // The event is always passed on, never consumed.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void sizePageOnlyWhileShown(QWidget *page)
{
    // The page starts out Ignored; the filter is parented to the page and is deleted with it.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    page->installEventFilter(new ShownPageSizing(page));
}

} // namespace backoffice
