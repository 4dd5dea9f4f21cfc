#pragma once
// What the two pages of MailboxWindow (写信 and 回信) have in common: a list of
// letters filled from a table with its record-position list, a content pane
// shown over the middle of the page when a row is opened, and the deletion
// of the chosen row's record.
#include "backoffice/mail/mailboxstore.h"
#include "platform/recordset.h"

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace backoffice {

class MailboxPage : public QWidget {
    Q_OBJECT
public:
    explicit MailboxPage(QWidget *parent = nullptr);

protected:
    struct Parts {
        LetterColumns columns;
        QTreeWidget *list = nullptr;
        QFrame *pane = nullptr;
        QPlainTextEdit *paneText = nullptr;
        QList<QPushButton *> buttons;   // delete, list, send: off while the pane shows
        QString nothingToList;          // "暂时没有回信!" / "暂时没有员工来信!"
        QString deleted;                // "已成功删除该项回信!" / "已成功删除该项来信!"
    };
    void setParts(const Parts &parts) { m_parts = parts; }

    // The program-wide list of the letters this page's list shows.
    virtual appshell::ShownRecordList &positions() = 0;
    // Fills the list again as the page's list button does.
    virtual void listAgain() = 0;

    // Fills the list with the letters that meet the criteria; with none,
    // says so and leaves the list and its positions as they were.
    void fillList(const QString &criteria, const QVariantList &values);
    // Index of the selected row; -1 when none.
    int selectedRow() const;
    // Opens the selected row's letter in the pane (and marks it read). A
    // letter that is no longer the one listed is not opened: the page says
    // so and lists again.
    void openSelected();
    // Deletes the selected row's letter, while it is still the one listed.
    // True when the table was reached: the list is then emptied and the
    // caller fills it again.
    bool deleteSelected();
    // Empties and hides the pane and gives the buttons back.
    void closePane();

    DbPair pair() { return mailboxPair(this, m_parts.columns.table); }

private:
    Parts m_parts;
};

} // namespace backoffice
