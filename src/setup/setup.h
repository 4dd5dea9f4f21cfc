#pragma once
// Lays out a program folder: creates the database files missing under
// data/ from the schema kept with the program, program.ini with the
// delivered choice lists when missing, the empty working folders, and copies
// the shipped files (grd/, doc/, help/, pic/, and data/四金.txt when it is
// missing). Never touches an existing database file.
#include <QString>
#include <QStringList>

namespace setup {

struct Options {
    QString adminAccount = QStringLiteral("admin");
    QString adminPassword;     // empty: a password is generated
    QString resourceDir;       // where the shipped files are; empty: built-in default
};

struct Result {
    bool ok = false;
    QString error;
    QStringList createdDatabases;   // file names, e.g. "system.mdb"
    QString generatedPassword;      // set when a password was generated
};

Result layoutProgramFolder(const QString &folder, const Options &options);
// The seven database file names in their usual order.
QStringList databaseFileNames();

} // namespace setup
