/*
 * Helpers shared by the back-office pages. They turn a save result into a message, run the opening
 * steps of a department page, and choose MainWindow's connection and record set or a caller's
 * spare pair. They also append one record and read the first record whose column equals a value.
 * appendDataRecord opens the pair, calls appendValues and always closes through closeDataTable.
 * readFirstMatch expects a record set that is already open and lifts its filter before it returns,
 * so the caller closes the pair.
 */
#include "backoffice/backofficeforms.h"

#include "appshell/mainwindow.h"
#include "platform/dialogs.h"

namespace backoffice {

bool reportSaveResult(SaveResult result, const QString &duplicateMessage)
{
    // Only Saved returns true. Failed, Duplicate and NotOpened all reach the final false, and
    // NotOpened shows nothing.
    switch (result) {
    case SaveResult::Saved:
        platform::showMessage(QStringLiteral("保存成功!"));
        return true;
    case SaveResult::Failed:
        platform::showMessage(QStringLiteral("保存失败!"));
        break;
    case SaveResult::Duplicate:
        if (!duplicateMessage.isEmpty())
            platform::showMessage(duplicateMessage);
        break;
    case SaveResult::NotOpened:
        break;
    }
    return false;
}

void reportStored(bool stored)
{
    platform::showMessage(stored ? QStringLiteral("保存成功!") : QStringLiteral("保存失败!"));
}

void openDepartmentPage(appshell::MainWindow &main, int page, const QString &bottomFrame,
                        int frameHeight, const QString &status)
{
    main.showFunctionPage(page);
    main.setPageFrameHeight(page, bottomFrame, frameHeight);
    main.SetOperationStatus(status);
    main.SetMainMenusEnabled(0);
}

platform::DbConnection &mainConnection(platform::DbConnection &spare)
{
    // With no MainWindow instance the spare is returned, so a page used on its own still has a
    // pair.
    if (appshell::MainWindow *main = appshell::MainWindow::instance())
        return main->数据库连接_主界面;
    return spare;
}

platform::RecordSet &mainRecordSet(platform::RecordSet &spare)
{
    if (appshell::MainWindow *main = appshell::MainWindow::instance())
        return main->记录集_主界面;
    return spare;
}

bool appendValues(platform::RecordSet &recordSet, const FieldValues &values)
{
    // A failed append stops before any column is written. The write calls are not checked, so only
    // update decides the result.
    if (!recordSet.append())
        return false;
    for (const auto &[column, value] : values)
        recordSet.write(column, value);
    return recordSet.update();
}

bool appendDataRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                      const QString &fileName, const QString &table, const FieldValues &values)
{
    // The && short-circuits: appendValues runs only when openPair reports Opened, and
    // closeDataTable runs on both outcomes.
    const bool stored = appshell::DbAccess::openPair(connection, recordSet, fileName, table,
                                                     platform::OpenTable, appshell::OpenMessages::quiet())
            == appshell::OpenResult::Opened
        && appendValues(recordSet, values);
    closeDataTable(connection, recordSet);
    return stored;
}

void closeDataTable(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    appshell::DbAccess().close(connection, recordSet);
}

MatchRead readFirstMatch(platform::RecordSet &recordSet, const QString &column, const QVariant &value,
                         const std::function<void(platform::RecordSet &)> &read)
{
    // The value is bound as a parameter rather than put into the text. A failed filter returns at
    // once, with no filter to lift.
    if (!recordSet.filter(column + QStringLiteral(" = ?"), {value}))
        return MatchRead::Failed;
    MatchRead result = MatchRead::NotFound;
    // No records, or a failed first(), counts as NotFound unless lastError has text. For example,
    // a count of 0 with an empty lastError gives NotFound.
    if (recordSet.recordCount() > 0 && recordSet.first()) {
        if (read)
            read(recordSet);
        result = MatchRead::Found;
    } else if (!recordSet.lastError().isEmpty()) {
        // The count or the first record could not be read.
        result = MatchRead::Failed;
    }
    // The empty filter runs on every path past the filter step, so the record set shows all
    // records again before the caller closes it.
    recordSet.filter(QString());
    return result;
}

} // namespace backoffice
