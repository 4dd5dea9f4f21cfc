#include "backoffice/backofficeforms.h"

#include "appshell/mainwindow.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace backoffice {

bool requireInput(const QString &text, QWidget *box, const QString &message)
{
    if (!text.isEmpty())
        return true;
    platform::showMessage(message);
    if (box)
        box->setFocus();
    return false;
}

bool requireInput(QLineEdit *box, const QString &message)
{
    return requireInput(box->text(), box, message);
}

bool requireInput(QComboBox *box, const QString &message)
{
    return requireInput(box->currentText(), box, message);
}

bool reportSaveResult(SaveResult result, const QString &duplicateMessage)
{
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

platform::DbConnection &mainConnection(platform::DbConnection &spare)
{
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

} // namespace backoffice
