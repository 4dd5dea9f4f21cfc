#pragma once
// Routines for form controls shared by the pages of every subsystem.
#include <QDateTime>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace appshell {

// Shows a stored text in a combo box: its item when it is one of them (whole
// text, letter case counting), otherwise no item chosen and, in an editable
// box, the text itself.
void setComboText(QComboBox *combo, const QString &text);

// The message for a typed date or date-time that cannot be read:
// "<boxName>无法识别: <text>".
QString unreadableDateMessage(const QString &boxName, const QString &text);

// Reads a typed date or date-time for a save. An empty text gives true with
// an invalid value (stored as NULL where the form allows no date). A text the
// conversions cannot read shows unreadableDateMessage, puts the focus on the
// box (when given) and gives false: the save then stores nothing.
bool readDateText(const QString &text, const QString &boxName, QDateTime &value,
                  QWidget *box = nullptr);
bool readDateBox(QLineEdit *edit, const QString &boxName, QDateTime &value);

// Reads a date or date-time used as a filter bound. An empty or unreadable
// text gives false (the filter matches nothing) after a message naming the
// box: "<boxName>不能为空" for an empty one, unreadableDateMessage otherwise.
bool readFilterDate(const QString &text, const QString &boxName, QDateTime &value,
                    QWidget *box = nullptr);

} // namespace appshell
