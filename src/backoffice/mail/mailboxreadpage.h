#pragma once
// Page 回信 (page 2) of MailboxWindow, for the owner of a mailbox: the letters
// to the mailbox (发信记录) listed, opened and deleted, and a reply to the
// sender of the letter chosen last stored in 回信记录.
#include "backoffice/mail/mailboxpage.h"

#include <memory>

namespace Ui {
class MailboxReadPage;
}

namespace backoffice {

class MailboxReadPage : public MailboxPage {
    Q_OBJECT
public:
    explicit MailboxReadPage(QWidget *parent = nullptr);
    ~MailboxReadPage() override;

    // Header fields, filled when the window is opened for reading.
    void setHeader(const QString &replier, const QString &replyTime);

    // Handlers.
    void SendReply();
    void ListIncomingLetters();
    void ShowIncomingLetter();
    void SetReplyRecipient();
    void DeleteIncomingLetter();
    void CloseIncomingLetterContent();

protected:
    appshell::ShownRecordList &positions() override;
    void listAgain() override { ListIncomingLetters(); }

private:
    std::unique_ptr<Ui::MailboxReadPage> ui;
    appshell::ShownRecordList m_sparePositions;
};

} // namespace backoffice
