#include "operations/recordforms.h"

#include "appshell/dbaccess.h"
#include "appshell/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"

#include <QComboBox>
#include <QLineEdit>

namespace operations {

namespace {

// Height of the bottom frame of the department pages.
constexpr int kDepartmentFrameHeight = 492;

bool requireFilled(QWidget *box, const QString &text, const QString &message)
{
    if (!requireText(text, message)) {
        box->setFocus();
        return false;
    }
    return true;
}

} // namespace

bool requireText(const QString &text, const QString &message)
{
    if (!text.isEmpty())
        return true;
    platform::showMessage(message);
    return false;
}

bool requireText(QLineEdit *edit, const QString &message)
{
    return requireFilled(edit, edit->text(), message);
}

bool requireText(QComboBox *combo, const QString &message)
{
    return requireFilled(combo, combo->currentText(), message);
}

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
