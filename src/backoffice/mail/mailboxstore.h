// Folder mail/: the managers' mailboxes — letters written, read and
// answered (jlxx.mdb).
#pragma once
// Letters to the managers' mailboxes (发信记录) and their replies (回信记录)
// in jlxx.mdb: listed with their record positions, opened (which marks them
// read) and deleted. Both tables have the same shape: a person, a time, a
// title, a body and a logical "new" flag.
#include "backoffice/marketingrecords.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QWidget;

namespace backoffice {

struct LetterColumns {
    QString table;
    QString person;   // the list's column 0
    QString time;     // column 1
    QString title;    // column 2
    QString body;     // shown in the content pane
    QString flag;     // column 3: true until the reader opens it
};

// 回信记录 as the writer's page shows it, and 发信记录 as the owner's.
const LetterColumns &replyColumns();
const LetterColumns &incomingLetterColumns();

// MailboxWindow's pair (MailboxDb on 数据库连接_信箱 / 记录集_信箱,
// "jlxx.mdb") for a page of that window and a table.
DbPair mailboxPair(QWidget *page, const QString &table);

// One row of a letter list: the texts of its four columns and the letter
// as the list read it (its position, person, time, title and body; not the
// flag, which the reading itself changes).
struct LetterRow {
    QString person, time, title, flag;
    appshell::ShownRecord letter;
};

struct LetterListing {
    bool opened = false;
    // The letters could be read; false when a read failed (the record set
    // has told the user why), which is no empty mailbox.
    bool read = false;
    QList<LetterRow> rows;   // in table order
};

// The letters that meet the criteria (placeholders bound to the values).
LetterListing listLetters(const DbPair &db, const LetterColumns &columns,
                          const QString &criteria, const QVariantList &values);

enum class LetterResult { Done, NotOpened, Changed, Failed };

// The body of a listed letter, marked read (its flag false), while it is
// still the letter listed (Changed otherwise: nothing read or written).
// Failed when the letter could not be read (a lock held beyond the wait, an
// error), with the platform's text of it in *error; a letter read whose
// flag could not be written is Done.
LetterResult openLetter(const DbPair &db, const LetterColumns &columns, const appshell::ShownRecord &letter,
                        QString *body, QString *error = nullptr);

// Deletes a listed letter while it is still the letter listed.
LetterResult deleteLetter(const DbPair &db, const appshell::ShownRecord &letter);

} // namespace backoffice
