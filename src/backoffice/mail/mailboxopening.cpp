// Opening MailboxWindow from the three items of the menu 信箱: writing mode
// for a 岗位操作员, reading mode for the role that owns the mailbox (管理员 for
// 总经理信箱), nothing for anyone else.
#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/mail/mailboxreadpage.h"
#include "backoffice/mail/mailboxwritepage.h"
#include "platform/convert.h"

namespace backoffice {

namespace {

// The role that reads a mailbox: there is no role 总经理, 管理员 reads it.
QString ownerRole(const QString &owner)
{
    return owner == QStringLiteral("总经理") ? QStringLiteral("管理员") : owner;
}

void OpenMailbox(appshell::MainWindow &main, const QString &owner)
{
    appshell::ProgramState &s = appshell::state();
    s.MailboxOwner = owner;
    const QString role = s.OperatorSession.级别;
    const QString openedAt = platform::dateTimeToText(platform::now());
    if (role == QStringLiteral("岗位操作员")) {
        auto *window = new appshell::MailboxWindow;
        const QString sender = s.OperatorSession.姓名;
        main.ShowChildWindow(window, 1, QStringLiteral("给%1写信&查看%1回信").arg(owner), 609, 355,
                             QStringLiteral("给%1写信").arg(owner), [window, sender, owner, openedAt]() {
                                 if (auto *page = window->page<MailboxWritePage>(1))
                                     page->setHeader(sender, owner, openedAt);
                             });
    } else if (role == ownerRole(owner)) {
        auto *window = new appshell::MailboxWindow;
        main.ShowChildWindow(window, 2, QStringLiteral("查看员工来信&给员工回信"), 609, 355,
                             QStringLiteral("查看&回复员工来信"), [window, owner, openedAt]() {
                                 if (auto *page = window->page<MailboxReadPage>(2))
                                     page->setHeader(owner, openedAt);
                             });
    }
}

// MailboxWindow's created event: nothing to do.
void IgnoreMailboxWindowCreated(QWidget *window)
{
    Q_UNUSED(window);
}

} // namespace

APPSHELL_REGISTER_HANDLER("OpenMailbox", OpenMailbox);
APPSHELL_REGISTER_WINDOW_INIT("MailboxWindow", IgnoreMailboxWindowCreated);

} // namespace backoffice
