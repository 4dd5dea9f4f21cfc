/*
 * The 写信 page of the mailbox window sends a letter to the owner's incoming table and lists, opens
 * and deletes the replies that the current mailbox owner wrote to the operator. The constructor
 * hands the reply columns, list, content pane, buttons and messages to the MailboxPage base
 * through setParts. The handlers then leave listing, opening and deleting to that base. After a
 * delete, or when the content pane is closed, the replies are listed again so the list follows the
 * table.
 */
#include "backoffice/mail/mailboxwritepage.h"

#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_mailboxwritepage.h"

namespace backoffice {

MailboxWritePage::MailboxWritePage(QWidget *parent)
    : MailboxPage(parent), ui(std::make_unique<Ui::MailboxWritePage>())
{
    ui->setupUi(this);
    ui->外形框_写信_回信内容->hide();
    // With no category chosen, the category text stays empty, so SendLetter refuses to send until
    // the user picks one.
    ui->组合框_写信_信件类别->setCurrentIndex(-1);
    // The sender and recipient boxes are capped at 8 and the title at 50, as setGbkLimit counts
    // them.
    platform::setGbkLimit(ui->编辑框_发信_发信人, 8);
    platform::setGbkLimit(ui->编辑框_发信_收信人, 8);
    platform::setGbkLimit(ui->编辑框_发信_信件标题, 50);
    setParts({replyColumns(), ui->超级列表框_写信_回信列表, ui->外形框_写信_回信内容,
              ui->编辑框_写信_回信内容,
              {ui->按钮_写信_删除回信, ui->按钮_写信_查看回复, ui->按钮_写信_发送信件},
              QStringLiteral("暂时没有回信!"), QStringLiteral("已成功删除该项回信!")});

    connect(ui->按钮_写信_发送信件, &QPushButton::clicked, this, &MailboxWritePage::SendLetter);
    connect(ui->按钮_写信_查看回复, &QPushButton::clicked, this, &MailboxWritePage::ListReplies);
    connect(ui->超级列表框_写信_回信列表, &QTreeWidget::itemDoubleClicked, this,
            &MailboxWritePage::ShowReply);
    connect(ui->按钮_写信_删除回信, &QPushButton::clicked, this, &MailboxWritePage::DeleteReply);
    connect(ui->按钮_写信_回信内容关闭, &QPushButton::clicked, this,
            &MailboxWritePage::CloseReplyContent);
}

MailboxWritePage::~MailboxWritePage() = default;

// The shown reply records come from the program state's ReplyPositions when the state exists and
// holds one; otherwise the page keeps its own list.
appshell::ShownRecordList &MailboxWritePage::positions()
{
    if (appshell::hasProgramState() && appshell::state().ReplyPositions)
        return *appshell::state().ReplyPositions;
    return m_sparePositions;
}

void MailboxWritePage::setHeader(const QString &sender, const QString &recipient,
                                 const QString &sentTime)
{
    ui->编辑框_发信_发信人->setText(sender);
    ui->编辑框_发信_收信人->setText(recipient);
    ui->编辑框_发信_发信时间->setText(sentTime);
}

void MailboxWritePage::SendLetter()
{
    // The fields are checked in this order, and the first empty one stops the send with its
    // message.
    const struct {
        QWidget *field;
        QString text;
        const char *message;
    } required[] = {
        {ui->编辑框_发信_信件标题, ui->编辑框_发信_信件标题->text(), "信件标题不能为空!"},
        {ui->编辑框_发信_发信时间, ui->编辑框_发信_发信时间->text(), "发信时间不能为空!"},
        {ui->组合框_写信_信件类别, ui->组合框_写信_信件类别->currentText(), "信件类别不能为空!"},
        {ui->编辑框_写信_信件内容, ui->编辑框_写信_信件内容->toPlainText(), "信件内容不能为空!"},
    };
    for (const auto &check : required) {
        if (!appshell::requireText(check.text, QString::fromUtf8(check.message), check.field))
            return;
    }
    // The letter carries the time it is sent, shown in its box as well.
    const QDateTime sentAt = platform::now();
    ui->编辑框_发信_发信时间->setText(platform::dateTimeToText(sentAt));
    // 是否新信件 starts true, so the owner's list shows the letter as unread until it is opened.
    const FieldValues values = {
        {QStringLiteral("发信人"), ui->编辑框_发信_发信人->text()},
        {QStringLiteral("收信人"), ui->编辑框_发信_收信人->text()},
        {QStringLiteral("信件类别"), ui->组合框_写信_信件类别->currentText()},
        {QStringLiteral("发信时间"), sentAt},
        {QStringLiteral("信件标题"), ui->编辑框_发信_信件标题->text()},
        {QStringLiteral("信件内容"), ui->编辑框_写信_信件内容->toPlainText()},
        {QStringLiteral("是否新信件"), true},
    };
    // The form keeps its contents either way.
    if (appendRecord(mailboxPair(this, incomingLetterColumns().table), values) == SaveResult::Saved)
        platform::showMessage(QStringLiteral("信件已发出!请关注总经理回信."));
    else
        platform::showMessage(QStringLiteral("信件发送失败!"));
}

void MailboxWritePage::ListReplies()
{
    const appshell::ProgramState &s = appshell::state();
    // The two values are bound in order: replies addressed to the operator's 姓名 and written by the
    // mailbox opened last.
    fillList(QStringLiteral("收信人 = ? and 回信人 = ?"), {s.OperatorSession.姓名, s.MailboxOwner});
}

void MailboxWritePage::ShowReply()
{
    openSelected();
}

void MailboxWritePage::DeleteReply()
{
    // The list is refreshed only when the delete went through.
    if (deleteSelected())
        ListReplies();
}

void MailboxWritePage::CloseReplyContent()
{
    // Listing again after closing shows the reply's flag as the opening left it.
    closePane();
    ListReplies();
}

APPSHELL_REGISTER_PAGE("MailboxWindow", 1, MailboxWritePage);

} // namespace backoffice
