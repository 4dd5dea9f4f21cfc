#pragma once
// Small routines shared by the back-office pages: the messages that report
// an appended record, and MainWindow's pair with a spare one for a page that
// stands alone. The form routines (required boxes, combo boxes, lookups,
// change mode) are the shell's, in appshell/formcontrols.h.
#include "appshell/dbaccess.h"
#include "backoffice/marketingrecords.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace appshell {
class MainWindow;
}

namespace backoffice {

// Reports a failed opening of a data table: the given message when the
// data file could not be connected (Result::NoConnection), "打开数据表失败!"
// when the table could not be opened (Result::NoTable), each followed by
// the platform's error text when one is given (it says why, in Chinese: a
// file another program holds, a damaged disk). False after such a message,
// true for any other result.
template <typename Result>
bool reportTableOpening(Result result, const QString &noConnectionMessage, const QString &error = QString())
{
    if (result == Result::NoConnection) {
        platform::showMessage(noConnectionMessage + error);
        return false;
    }
    if (result == Result::NoTable) {
        platform::showMessage(QStringLiteral("打开数据表失败!") + error);
        return false;
    }
    return true;
}

// Reports an appended record: "保存成功!" or "保存失败!", and for a refused
// duplicate the duplicate message (nothing when it is empty). A table that
// could not be opened has been reported already. True when the record was
// stored.
bool reportSaveResult(SaveResult result, const QString &duplicateMessage = QString());

// "保存成功!" when stored, "保存失败!" otherwise.
void reportStored(bool stored);

// The opening steps shared by the department pages of MainWindow: the page
// shown, its bottom frame given the height, the operation status set and the
// main menus disabled while the page is in use.
void openDepartmentPage(appshell::MainWindow &main, int page, const QString &bottomFrame,
                        int frameHeight, const QString &status);

// MainWindow's 数据库连接_主界面 / 记录集_主界面, or the spare ones when
// there is no main window.
platform::DbConnection &mainConnection(platform::DbConnection &spare);
platform::RecordSet &mainRecordSet(platform::RecordSet &spare);

// Opens the table of data/<fileName> on the pair through DbAccess, showing
// nothing (the page reports the result). Result::NoConnection or
// Result::NoTable when a step fails (the connection is closed again then;
// *error, when given, gets the platform's text of the failure),
// Result::Ok otherwise.
template <typename Result>
Result openDataTable(platform::DbConnection &connection, platform::RecordSet &recordSet,
                     const QString &fileName, const QString &table, QString *error = nullptr)
{
    switch (appshell::DbAccess::openPair(connection, recordSet, fileName, table, platform::OpenTable,
                                         appshell::OpenMessages::quiet())) {
    case appshell::OpenResult::NotConnected:
        if (error)
            *error = connection.lastError();
        connection.close();
        return Result::NoConnection;
    case appshell::OpenResult::NotOpened:
        if (error)
            *error = recordSet.lastError().isEmpty() ? connection.lastError() : recordSet.lastError();
        connection.close();
        return Result::NoTable;
    case appshell::OpenResult::Opened:
        break;
    }
    return Result::Ok;
}

// What a write in a transaction (appshell::writeInTransaction and the
// writes built on it) comes to for a page: Result::Ok, NoConnection,
// NoTable, Duplicate (a rule refused it: a value another record holds),
// Changed (the record shown is no longer the one shown) or WriteFailed.
template <typename Result>
Result resultOfWrite(const appshell::TransactionWrite &written)
{
    switch (written.outcome) {
    case appshell::TransactionWrite::Written:
        return Result::Ok;
    case appshell::TransactionWrite::NotConnected:
        return Result::NoConnection;
    case appshell::TransactionWrite::NotOpened:
        return Result::NoTable;
    case appshell::TransactionWrite::Refused:
        return Result::Duplicate;
    case appshell::TransactionWrite::Changed:
        return Result::Changed;
    case appshell::TransactionWrite::Failed:
        break;
    }
    return Result::WriteFailed;
}

// Appends a record to the open record set, writes the values in their order
// and stores the record. True only when the record was stored.
bool appendValues(platform::RecordSet &recordSet, const FieldValues &values);

// Binds the record set to the connection, connects to data/<fileName>,
// appends one record to the table, writes the values in their order and
// stores the record; closes the record set and the connection whatever
// happened. True only when the record was stored.
bool appendDataRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                      const QString &fileName, const QString &table, const FieldValues &values);

// Closes the record set, then the connection.
void closeDataTable(platform::DbConnection &connection, platform::RecordSet &recordSet);

// What a lookup of the first record with a value came to.
enum class MatchRead {
    Found,
    NotFound,
    // The records could not be read (a lock held beyond the wait, a damaged
    // disk): the record set has told the user why. Nothing was read, and a
    // page treats it as a lookup that found nothing, without saying so.
    Failed,
};

// Narrows the open record set to the records whose column equals the value
// (whole text, exactly), hands the first of them to read and lifts the
// filter again.
MatchRead readFirstMatch(platform::RecordSet &recordSet, const QString &column, const QVariant &value,
                         const std::function<void(platform::RecordSet &)> &read);

// What a lookup came to, as the result of a page's own kind that names the
// three outcomes Found, NotFound and ReadFailed.
template <typename Result>
Result lookupResult(MatchRead read)
{
    switch (read) {
    case MatchRead::Found:
        return Result::Found;
    case MatchRead::Failed:
        return Result::ReadFailed;
    case MatchRead::NotFound:
        break;
    }
    return Result::NotFound;
}

} // namespace backoffice
