#pragma once
// The program's schema: the SQL text that makes each database file of
// data/, kept with the program (resources/schema). The setup tool creates
// the files from it; restore checks a restored file against it.
#include <QString>

namespace platform {

// The schema text of one database file ("system.mdb" -> its SQL); empty
// for a name the program does not know.
QString schemaSql(const QString &databaseFileName);

} // namespace platform
