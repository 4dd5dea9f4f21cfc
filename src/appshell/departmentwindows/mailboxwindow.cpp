/*
 * Builds the mailbox window from its form and passes its tab control to buildPages with two page
 * titles. pageTabs returns that control.
 */
#include "appshell/departmentwindows/mailboxwindow.h"

#include "ui_mailboxwindow.h"

namespace appshell {

MailboxWindow::MailboxWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::MailboxWindow>())
{
    ui->setupUi(this);
    buildPages(QStringLiteral("MailboxWindow"), ui->选择夹_经理信箱,
               {QStringLiteral("写信"), QStringLiteral("回信")});
}

MailboxWindow::~MailboxWindow() = default;

QTabWidget *MailboxWindow::pageTabs() const
{
    return ui->选择夹_经理信箱;
}

} // namespace appshell
