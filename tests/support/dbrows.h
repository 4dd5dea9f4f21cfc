#pragma once
// Rows put straight into the databases of the fixture folder and read back,
// for tests that check what the program stored (or prepare what it reads).
// Every call connects to data/<dataFile> itself and closes again.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace testsupport {

// Runs one SQL statement ("?" placeholders bound to the values). False when
// the file cannot be connected or the statement fails.
bool executeSql(const QString &dataFile, const QString &sql, const QVariantList &values = {});

// How readRows gives the values of a row.
enum class RowValues {
    Stored,   // as stored: date-times as ISO text, NULL as an invalid QVariant
    Text,     // as the record set reads them as text
};

// Every row of a table in table order, or of a statement that starts with
// "select", as maps of column name to value. With a position key, each map
// also holds the row's record position under that key.
QList<QVariantMap> readRows(const QString &dataFile, const QString &tableOrSql,
                            RowValues how = RowValues::Stored, const QString &positionKey = QString());

// Rows of a "select ..." statement ("?" placeholders bound to the values),
// each as its values in column order (as stored, NULL as an invalid
// QVariant).
QList<QVariantList> queryValues(const QString &dataFile, const QString &sql, const QVariantList &values = {});

// Reads the serial counters of system.mdb into the program state, as a login
// leaves them.
void loadSerialCounters();

// Appends a row with the given column values (names quoted, values bound).
bool insertRow(const QString &dataFile, const QString &table, const QVariantMap &values);

// From now on every insert into and update of the table fails.
bool refuseWrites(const QString &dataFile, const QString &table);

} // namespace testsupport
