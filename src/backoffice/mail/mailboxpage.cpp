#include "backoffice/mail/mailboxpage.h"

#include "platform/columnwidths.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace backoffice {

MailboxPage::MailboxPage(QWidget *parent) : QWidget(parent) {}

void MailboxPage::fillList(const QString &criteria, const QVariantList &values)
{
    const LetterListing listing = listLetters(pair(), m_parts.columns, criteria, values);
    // A failure has been told: no "nothing to list" after it.
    if (!listing.opened || !listing.read)
        return;
    if (listing.rows.isEmpty()) {
        platform::showMessage(m_parts.nothingToList);
        return;
    }
    QTreeWidget *list = m_parts.list;
    list->clear();
    appshell::ShownRecordList &rowPositions = positions();
    rowPositions.clear();
    for (const LetterRow &row : listing.rows) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, row.person);
        item->setText(1, row.time);
        item->setText(2, row.title);
        item->setText(3, row.flag);
        rowPositions.append(row.letter);
    }
    // The time column shows every row's time whole.
    platform::fitColumnToAllRows(list, 1);
}

int MailboxPage::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_parts.list->selectedItems();
    if (selected.isEmpty())
        return -1;
    return m_parts.list->indexOfTopLevelItem(selected.first());
}

void MailboxPage::openSelected()
{
    // Nothing is read or changed unless a row is chosen.
    const int row = selectedRow();
    if (row < 0)
        return;
    m_parts.paneText->clear();
    m_parts.pane->show();
    m_parts.pane->raise();
    QString body;
    QString error;
    switch (openLetter(pair(), m_parts.columns, positions().forRow(row), &body, &error)) {
    case LetterResult::Done:
        m_parts.paneText->setPlainText(body);
        break;
    case LetterResult::Changed:
        // Deleted or replaced since the listing: another letter is never
        // shown (or marked read) in its place.
        platform::showMessage(appshell::shownRecordChangedMessage());
        closePane();
        m_parts.list->clear();
        listAgain();
        return;
    case LetterResult::NotOpened:
        // DbAccess has said why; no empty pane stands for the letter.
        closePane();
        return;
    case LetterResult::Failed:
        platform::showMessage(QStringLiteral("读取信件失败!") + error);
        closePane();
        return;
    }
    for (QPushButton *button : m_parts.buttons)
        button->setEnabled(false);
}

bool MailboxPage::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    switch (deleteLetter(pair(), positions().forRow(row))) {
    case LetterResult::Done:
        platform::showMessage(m_parts.deleted);
        break;
    case LetterResult::Changed:
        platform::showMessage(appshell::shownRecordChangedMessage());
        break;
    case LetterResult::Failed:
        platform::showMessage(QStringLiteral("删除失败!"));
        break;
    case LetterResult::NotOpened:
        // DbAccess has reported it; the list stays as it was.
        return false;
    }
    m_parts.list->clear();
    return true;
}

void MailboxPage::closePane()
{
    m_parts.paneText->clear();
    m_parts.pane->hide();
    for (QPushButton *button : m_parts.buttons)
        button->setEnabled(true);
}

} // namespace backoffice
