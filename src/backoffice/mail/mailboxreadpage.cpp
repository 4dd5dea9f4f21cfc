/*
 * Page 2 of MailboxWindow, where the mailbox owner lists the letters addressed to MailboxOwner in
 * 发信记录, opens or deletes them through MailboxPage, and stores replies in 回信记录. Selecting a row
 * fills the recipient box. Opening a letter clears its new-letter flag, so closing the pane lists
 * the letters again.
 */
#include "backoffice/mail/mailboxreadpage.h"

#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_mailboxreadpage.h"

namespace backoffice {

MailboxReadPage::MailboxReadPage(QWidget *parent)
    : MailboxPage(parent), ui(std::make_unique<Ui::MailboxReadPage>())
{
    ui->setupUi(this);
    // The content pane starts hidden; openSelected shows it over the list.
    ui->外形框_回信_来信内容->hide();
    // Buttons are passed as delete, list, send, the order Parts expects; all three are disabled
    // while the pane is open.
    setParts({incomingLetterColumns(), ui->超级列表框_回信_来信列表, ui->外形框_回信_来信内容,
              ui->编辑框_回信_来信内容,
              {ui->按钮_回信_删除来信, ui->按钮_回信_查看来信, ui->按钮_回信_发送回信},
              QStringLiteral("暂时没有员工来信!"), QStringLiteral("已成功删除该项来信!")});

    connect(ui->按钮_回信_发送回信, &QPushButton::clicked, this, &MailboxReadPage::SendReply);
    connect(ui->按钮_回信_查看来信, &QPushButton::clicked, this,
            &MailboxReadPage::ListIncomingLetters);
    connect(ui->超级列表框_回信_来信列表, &QTreeWidget::itemDoubleClicked, this,
            &MailboxReadPage::ShowIncomingLetter);
    connect(ui->超级列表框_回信_来信列表, &QTreeWidget::itemSelectionChanged, this,
            &MailboxReadPage::SetReplyRecipient);
    connect(ui->按钮_回信_删除来信, &QPushButton::clicked, this,
            &MailboxReadPage::DeleteIncomingLetter);
    connect(ui->按钮_回信_来信内容关闭, &QPushButton::clicked, this,
            &MailboxReadPage::CloseIncomingLetterContent);
}

MailboxReadPage::~MailboxReadPage() = default;

appshell::ShownRecordList &MailboxReadPage::positions()
{
    // Uses the program-wide position list when program state has one, otherwise the page's own
    // spare list.
    if (appshell::hasProgramState() && appshell::state().IncomingLetterPositions)
        return *appshell::state().IncomingLetterPositions;
    return m_sparePositions;
}

void MailboxReadPage::setHeader(const QString &replier, const QString &replyTime)
{
    ui->编辑框_回信_回信人->setText(replier);
    ui->编辑框_回信_回信时间->setText(replyTime);
}

void MailboxReadPage::SendReply()
{
    // A reply goes to the sender of a letter chosen in the current list;
    // without one it has no addressee and is not stored. The recipient box
    // may still show a letter that was deleted or listed away since.
    const int row = selectedRow();
    if (row < 0) {
        platform::showMessage(QStringLiteral("请先在来信列表中选择要回复的来信!"));
        ui->超级列表框_回信_来信列表->setFocus();
        return;
    }
    // The recipient is taken again from the chosen row at send time, so a name left from an
    // earlier selection is not stored.
    ui->编辑框_回信_收信人->setText(ui->超级列表框_回信_来信列表->topLevelItem(row)->text(0));
    if (!appshell::requireText(ui->编辑框_回信_信件标题, QStringLiteral("信件标题不能为空!")))
        return;
    if (!appshell::requireText(ui->编辑框_回信_信件内容->toPlainText(), QStringLiteral("信件内容不能为空!"),
                               ui->编辑框_回信_信件内容))
        return;
    // The reply carries the time it is sent, shown in its box as well.
    const QDateTime sentAt = platform::now();
    ui->编辑框_回信_回信时间->setText(platform::dateTimeToText(sentAt));
    // The reply is stored with its new-reply flag set to true.
    const FieldValues values = {
        {QStringLiteral("收信人"), ui->编辑框_回信_收信人->text()},
        {QStringLiteral("回信人"), ui->编辑框_回信_回信人->text()},
        {QStringLiteral("回信时间"), sentAt},
        {QStringLiteral("信件标题"), ui->编辑框_回信_信件标题->text()},
        {QStringLiteral("回信内容"), ui->编辑框_回信_信件内容->toPlainText()},
        {QStringLiteral("是否新回信"), true},
    };
    // The form keeps its contents either way.
    if (appendRecord(mailboxPair(this, replyColumns().table), values) == SaveResult::Saved)
        platform::showMessage(QStringLiteral("回信已发出!"));
    else
        platform::showMessage(QStringLiteral("回信发送失败!"));
}

void MailboxReadPage::ListIncomingLetters()
{
    // OpenMailbox sets MailboxOwner before the window opens, so only letters to this mailbox are
    // listed.
    fillList(QStringLiteral("收信人 = ?"), {appshell::state().MailboxOwner});
}

void MailboxReadPage::ShowIncomingLetter()
{
    openSelected();
}

void MailboxReadPage::SetReplyRecipient()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ui->编辑框_回信_收信人->setText(ui->超级列表框_回信_来信列表->topLevelItem(row)->text(0));
}

void MailboxReadPage::DeleteIncomingLetter()
{
    // The list is refilled only when deleteSelected reached the table and emptied it; on NotOpened
    // the list stays as it was.
    if (deleteSelected())
        ListIncomingLetters();
}

void MailboxReadPage::CloseIncomingLetterContent()
{
    closePane();
    // Listing again shows the letter just opened without its new-letter flag.
    ListIncomingLetters();
}

// Registered as page 2, the index OpenMailbox passes for reading mode.
APPSHELL_REGISTER_PAGE("MailboxWindow", 2, MailboxReadPage);

} // namespace backoffice
