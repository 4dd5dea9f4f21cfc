#pragma once
// Whole database files: consistent copies and checks, for backup and restore.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Copies a database with SQLite's online backup into a new file at to (which
// must not exist): a crash journal of the source is rolled back first and a
// writer in progress is waited for, so the copy is always a consistent
// database. The copy must then pass the integrity check. False (error set,
// no file left at to) otherwise.
// progress, when given, is told the pages copied of the pages to copy; when
// it gives false the copy stops and fails.
bool copyDatabase(const QString &from, const QString &to, QString *error = nullptr,
                  const std::function<bool(qint64 done, qint64 total)> &progress = {});

// A long copy or check calls the pulse now and then, from the thread that
// runs it, so that a window can paint and offer to cancel; when the pulse
// gives false the work stops and fails. None while no pulse is set (an
// empty function removes it).
void setDatabaseWorkPulse(const std::function<bool()> &pulse);

// Runs PRAGMA integrity_check on a file opened read-only; true when it
// answers "ok". A file that is no database fails.
bool checkDatabaseIntegrity(const QString &path, QString *error = nullptr);

// The tables of a database (sqlite's own tables left out), each with its
// column names in declared order, sorted by table name. False when the file
// cannot be read as a database.
using TableColumns = QList<QPair<QString, QStringList>>;
bool readTableColumns(const QString &path, TableColumns *tables, QString *error = nullptr);
// The same for a schema text, built in memory.
bool schemaTableColumns(const QString &schemaSql, TableColumns *tables, QString *error = nullptr);

// One object of a database's schema as sqlite_master lists it: its kind
// ("table", "index", "trigger" or "view"), its name, the table it belongs
// to and the SQL text that made it (empty for indexes SQLite makes itself).
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};
// Every object of a database file's schema, in sqlite_master order. False
// when the file cannot be read as a database.
bool readSchemaObjects(const QString &path, QList<SchemaObject> *objects, QString *error = nullptr);
// The same for a schema text, built in memory.
bool schemaTextObjects(const QString &schemaSql, QList<SchemaObject> *objects, QString *error = nullptr);

// The rows a query gives on a database file opened read-only, each value as
// text (NULL as an empty text). False (error set) when the file cannot be
// read or the query fails.
bool readTextRows(const QString &path, const QString &select, QList<QStringList> *rows, QString *error = nullptr);

} // namespace platform
