#pragma once
// Page 写信 (page 1) of MailboxWindow, for a 岗位操作员: a letter written to
// the mailbox opened last (MailboxOwner) and stored in 发信记录; the replies of
// that mailbox to the operator's 姓名 listed from 回信记录, opened and deleted.
#include "backoffice/mail/mailboxpage.h"

#include <memory>

namespace Ui {
class MailboxWritePage;
}

namespace backoffice {

class MailboxWritePage : public MailboxPage {
    Q_OBJECT
public:
    explicit MailboxWritePage(QWidget *parent = nullptr);
    ~MailboxWritePage() override;

    // Header fields, filled when the window is opened for writing.
    void setHeader(const QString &sender, const QString &recipient, const QString &sentTime);

    // Handlers.
    void SendLetter();
    void ListReplies();
    void ShowReply();
    void DeleteReply();
    void CloseReplyContent();

protected:
    appshell::ShownRecordList &positions() override;
    void listAgain() override { ListReplies(); }

private:
    std::unique_ptr<Ui::MailboxWritePage> ui;
    appshell::ShownRecordList m_sparePositions;
};

} // namespace backoffice
