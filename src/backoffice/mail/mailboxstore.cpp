#include "backoffice/mail/mailboxstore.h"

#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/programstate.h"

namespace backoffice {

const LetterColumns &replyColumns()
{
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
    rs.filter(criteria, values);
    const int count = rs.recordCount();
    if (count > 0) {
        rs.first();
        for (int i = 0; i < count; ++i) {
            LetterRow row;
            row.person = rs.readText(columns.person);
            row.time = rs.readText(columns.time);
            row.title = rs.readText(columns.title);
            row.flag = rs.readText(columns.flag);
            row.position = rs.position();
            listing.rows.append(row);
            rs.next();
        }
    }
    db.close();
    return listing;
}

bool openLetter(const DbPair &db, const LetterColumns &columns, qint64 position, QString *body)
{
    if (position <= 0 || !db.open())
        return false;
    platform::RecordSet &rs = db.recordSet;
    const bool found = rs.gotoPosition(position);
    if (found) {
        if (body)
            *body = rs.readText(columns.body);
        rs.write(columns.flag, false);
        rs.update();
    }
    db.close();
    return found;
}

DeleteResult deleteLetter(const DbPair &db, qint64 position)
{
    if (position <= 0)
        return DeleteResult::NotFound;
    if (!db.open())
        return DeleteResult::NotOpened;
    platform::RecordSet &rs = db.recordSet;
    DeleteResult result = DeleteResult::NotFound;
    if (rs.gotoPosition(position))
        result = rs.remove(platform::DeleteCurrent) ? DeleteResult::Deleted : DeleteResult::Failed;
    db.close();
    return result;
}

} // namespace backoffice
