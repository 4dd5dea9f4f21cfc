/*
 * Reads and changes letters in jlxx.mdb for the mailbox pages. listLetters copies the rows
 * matching a filter, with a ShownRecord of each. openLetter and deleteLetter hand that ShownRecord
 * to writeShownRecord, so they act only while the record is still the one listed. letterResult
 * turns that outcome into a LetterResult.
 */
#include "backoffice/mail/mailboxstore.h"

#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/programstate.h"

namespace backoffice {

const LetterColumns &replyColumns()
{
    // 回信记录 with its replier, time, title, body and new-reply flag columns, in LetterColumns order.
    static const LetterColumns columns{QStringLiteral("回信记录"), QStringLiteral("回信人"),
                                       QStringLiteral("回信时间"), QStringLiteral("信件标题"),
                                       QStringLiteral("回信内容"), QStringLiteral("是否新回信")};
    return columns;
}

const LetterColumns &incomingLetterColumns()
{
    static const LetterColumns columns{QStringLiteral("发信记录"), QStringLiteral("发信人"),
                                       QStringLiteral("发信时间"), QStringLiteral("信件标题"),
                                       QStringLiteral("信件内容"), QStringLiteral("是否新信件")};
    return columns;
}

DbPair mailboxPair(QWidget *page, const QString &table)
{
    // A page outside MailboxWindow (never in the program) works on the spare
    // pair.
    auto *window = qobject_cast<appshell::MailboxWindow *>(page ? page->window() : nullptr);
    // Passes the program's mailbox pair when program state exists, and the enclosing
    // MailboxWindow's 数据库连接_信箱 and 记录集_信箱, which are null for a page outside such a window.
    return windowPair(appshell::hasProgramState() ? appshell::state().MailboxDb.get() : nullptr,
                      window ? &window->数据库连接_信箱 : nullptr, window ? &window->记录集_信箱 : nullptr,
                      QStringLiteral("jlxx.mdb"), table);
}

LetterListing listLetters(const DbPair &db, const LetterColumns &columns, const QString &criteria,
                          const QVariantList &values)
{
    LetterListing listing;
    if (!db.open())
        return listing;
    listing.opened = true;
    platform::RecordSet &rs = db.recordSet;
    // A failed filter returns opened but not read, so the page adds no "nothing to list" message
    // after it.
    if (!rs.filter(criteria, values)) {
        db.close();
        return listing;
    }
    const int count = rs.recordCount();
    // Zero rows count as read only with no error: an empty result with lastError set is a failed
    // read, not an empty mailbox.
    listing.read = count > 0 || rs.lastError().isEmpty();
    if (count > 0) {
        rs.first();
        for (int i = 0; i < count; ++i) {
            LetterRow row;
            row.person = rs.readText(columns.person);
            row.time = rs.readText(columns.time);
            row.title = rs.readText(columns.title);
            row.flag = rs.readText(columns.flag);
            // Person, time, title and body are recorded so a later open or delete can tell whether
            // the record at that place has changed.
            row.letter = appshell::ShownRecord::read(
                rs, {columns.person, columns.time, columns.title, columns.body});
            listing.rows.append(row);
            rs.next();
        }
    }
    db.close();
    return listing;
}

namespace {

LetterResult letterResult(const appshell::TransactionWrite &written)
{
    switch (written.outcome) {
    case appshell::TransactionWrite::Written:
        return LetterResult::Done;
    case appshell::TransactionWrite::NotConnected:
    case appshell::TransactionWrite::NotOpened:
        return LetterResult::NotOpened;
    case appshell::TransactionWrite::Changed:
        return LetterResult::Changed;
    // Refused and Failed both fall through to Failed.
    case appshell::TransactionWrite::Refused:
    case appshell::TransactionWrite::Failed:
        break;
    }
    return LetterResult::Failed;
}

} // namespace

LetterResult openLetter(const DbPair &db, const LetterColumns &columns, const appshell::ShownRecord &letter,
                        QString *body, QString *error)
{
    // An unknown letter is reported as Changed without reaching the database.
    if (!letter.isKnown())
        return LetterResult::Changed;
    QString read;
    // The letter is shown even when its flag cannot be written (another
    // program holding the file, say): that failure is not reported.
    bool found = false;
    const appshell::TransactionWrite written = appshell::writeShownRecord(
        db.connection, db.recordSet, db.fileName, db.table, platform::OpenTable, letter,
        [&](platform::RecordSet &rs) {
            // found is set only when the step runs, that is, once the listed record was reached;
            // the body is read before the flag is cleared.
            found = true;
            read = rs.readText(columns.body);
            rs.write(columns.flag, false);
            return rs.update() ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
        },
        appshell::OpenMessages::standard());
    if (found && body)
        *body = read;
    const LetterResult result = letterResult(written);
    // A failed flag write after the body was read still counts as Done, and error is then left
    // untouched.
    if (found && result == LetterResult::Failed)
        return LetterResult::Done;
    if (error)
        *error = written.error;
    return result;
}

LetterResult deleteLetter(const DbPair &db, const appshell::ShownRecord &letter)
{
    if (!letter.isKnown())
        return LetterResult::Changed;
    return letterResult(appshell::writeShownRecord(
        db.connection, db.recordSet, db.fileName, db.table, platform::OpenTable, letter,
        [](platform::RecordSet &rs) {
            // Removes only the record that writeShownRecord has positioned on and matched.
            return rs.remove(platform::DeleteCurrent) ? appshell::WriteStep::Stored : appshell::WriteStep::Failed;
        },
        appshell::OpenMessages::standard()));
}

} // namespace backoffice
