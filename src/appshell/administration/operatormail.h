#pragma once
// The mail of an operator in jlxx.mdb: the letters written (发信记录, by
// 发信人) and the replies received (回信记录, by 收信人) belong to a person
// by 姓名. The operator page keeps them with their person when a name is
// changed and says so before a name that still holds mail is given to
// another account.
#include <QString>

namespace platform {
class DbConnection;
}

namespace appshell {

// The file the mail lives in (of data/).
QString mailDatabaseFile();

// The number of letters and replies held under the name (compared whole, as
// the mailbox lists compare it); -1 when jlxx.mdb cannot be read.
int mailCountForName(const QString &name, QString *error = nullptr);

// Moves the letters and replies of one name to another, through a
// connection that jlxx.mdb has joined (DbConnection::attachFile), inside
// the caller's transaction: they move with the change of the account or
// not at all. False (error set) on failure.
bool moveMailToName(platform::DbConnection &connection, const QString &from, const QString &to,
                    QString *error = nullptr);

} // namespace appshell
