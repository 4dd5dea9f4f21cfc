#include "operations/recordforms.h"

#include "appshell/dbaccess.h"
#include "appshell/mainwindow.h"
#include "platform/recordset.h"

namespace operations {

namespace {

// Height of the bottom frame of the department pages.
constexpr int kDepartmentFrameHeight = 492;

} // namespace

void showDepartmentPage(appshell::MainWindow &main, int page, const QString &frameName)
{
    main.showFunctionPage(page);
    main.setPageFrameHeight(page, frameName, kDepartmentFrameHeight);
}

void enterDepartmentPage(appshell::MainWindow &main, const QString &statusText)
{
    main.SetOperationStatus(statusText);
    main.SetMainMenusEnabled(0);
}

bool appendRecordValues(platform::RecordSet &recordSet, const RecordValues &values)
{
    if (!recordSet.append())
        return false;
    for (const auto &[column, value] : values)
        recordSet.write(column, value);
    return recordSet.update();
}

void walkRecords(platform::RecordSet &recordSet, const std::function<bool()> &visit)
{
    const int count = recordSet.recordCount();
    recordSet.first();
    for (int i = 0; i < count; ++i) {
        if (!visit())
            return;
        recordSet.next();
    }
}

void closePair(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    appshell::DbAccess().close(connection, recordSet);
}

} // namespace operations
