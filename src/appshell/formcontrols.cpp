#include "appshell/formcontrols.h"

#include "platform/convert.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace appshell {

void setComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(text);
}

QString unreadableDateMessage(const QString &boxName, const QString &text)
{
    return QStringLiteral("%1无法识别: %2").arg(boxName, text);
}

namespace {

// Reads a typed date; an empty text is allowed when emptyMessage is empty.
// Otherwise shows the message that fits and puts the focus on the box.
bool readTypedDate(const QString &text, const QString &boxName, const QString &emptyMessage,
                   QDateTime &value, QWidget *box)
{
    const QString typed = text.trimmed();
    value = QDateTime();
    if (typed.isEmpty()) {
        if (emptyMessage.isEmpty())
            return true;
        platform::showMessage(emptyMessage);
    } else {
        value = platform::textToDateTime(typed);
        if (value.isValid())
            return true;
        platform::showMessage(unreadableDateMessage(boxName, typed));
    }
    if (box)
        box->setFocus();
    return false;
}

} // namespace

bool readDateText(const QString &text, const QString &boxName, QDateTime &value, QWidget *box)
{
    return readTypedDate(text, boxName, QString(), value, box);
}

bool readDateBox(QLineEdit *edit, const QString &boxName, QDateTime &value)
{
    return readDateText(edit->text(), boxName, value, edit);
}

bool readFilterDate(const QString &text, const QString &boxName, QDateTime &value, QWidget *box)
{
    return readTypedDate(text, boxName, QStringLiteral("%1不能为空").arg(boxName), value, box);
}

} // namespace appshell
