#pragma once
// Routines for form controls shared by the pages of every subsystem.
#include "platform/convert.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace appshell {

// Shows a stored text in a combo box: its item when it is one of them (whole
// text, letter case counting), otherwise no item chosen and, in an editable
// box, the text itself.
void setComboText(QComboBox *combo, const QString &text);

// Replaces the items of a combo box by the list (a table column's values or
// a list of choices). No item is chosen afterwards; an editable box keeps
// the text that stood in it.
void setComboItems(QComboBox *combo, const QStringList &items);

// True when the text is not empty. Otherwise shows the message, puts the
// focus on the box when one is given and gives false: the save or lookup
// that asked stops there.
bool requireText(const QString &text, const QString &message, QWidget *box = nullptr);
// The same for the text of a line edit, or the text that stands in a combo
// box; the box gets the focus.
bool requireText(QLineEdit *edit, const QString &message);
bool requireText(QComboBox *combo, const QString &message);

// The text of a box that a page looks up, checks for duplicates or stores
// as a key (a name, an account, a number), without the blanks around it.
// The box is given that text, so that what it shows is what is looked up,
// compared and stored ("上官燕 " is 上官燕).
QString keyText(QLineEdit *box);

// Puts a text into a line edit with its beginning in view (a date-time then
// reads from its year on).
void showTextFromStart(QLineEdit *edit, const QString &text);

// Empties the text boxes (line edits, plain and rich text edits), in the
// order given. Other widgets are left as they are.
void clearBoxes(std::initializer_list<QWidget *> boxes);

// A box of a form and the column whose text it shows.
struct BoxColumn {
    QWidget *box;
    QString column;
};

// Shows what a lookup found: each box gets its column's text (a combo box
// through setComboText). When nothing was found every box but keptBox (the
// one the search text was typed into) is emptied, so that nothing of a
// record shown before stays beside the new search text.
void showFoundTexts(const QList<BoxColumn> &boxes,
                    const std::optional<QHash<QString, QString>> &found,
                    const QWidget *keptBox = nullptr);
// The same for line edits that show the found texts in their order.
void showFoundTexts(const QList<QLineEdit *> &boxes, const std::optional<QStringList> &found,
                    const QWidget *keptBox = nullptr);

// The texts of the line edits of the form named namePrefix + column, in the
// order of the columns; empty for a column that has no such box.
QStringList boxTexts(const QWidget *form, const QString &namePrefix, const QStringList &columns);
// Puts the texts, in the order of the columns, into the line edits of the
// form named namePrefix + column; a column that has no such box is passed
// over.
void setBoxTexts(QWidget *form, const QString &namePrefix, const QStringList &columns,
                 const QStringList &texts);

// The mode of a page whose query button, once a query found records, turns
// into its change button: the button's caption tells the mode, and the
// page's save button is off while the page is in change mode. The page
// itself remembers which record is shown and forgets it when the mode ends.
class ChangeModeButtons {
public:
    ChangeModeButtons(QAbstractButton *queryButton, QString queryCaption, QString changeCaption,
                      QWidget *saveButton);

    // True while the query button shows the change caption.
    bool isOn() const;
    // The caption of the query button, then the save button off (change
    // mode) or on (query mode).
    void set(bool on) const;
    // The query button's click: change runs in change mode, query
    // otherwise.
    void onQueryClicked(const std::function<void()> &change, const std::function<void()> &query) const;

private:
    QAbstractButton *m_queryButton;
    QString m_queryCaption;
    QString m_changeCaption;
    QWidget *m_saveButton;
};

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

// The message for a typed number its column cannot hold:
// "<boxName>超出范围: <text>".
QString numberOutOfRangeMessage(const QString &boxName, const QString &text);

// Checks a typed number a save is about to store. A number within the
// range of its column gives true. One beyond it (never cut to fit) shows
// numberOutOfRangeMessage, puts the focus on the box (when given) and gives
// false: the save then stores nothing.
bool checkNumberText(const QString &text, const QString &boxName, platform::NumberRange range,
                     QWidget *box = nullptr);

// A box whose number a save stores: the line edit, the name the messages
// give it and the range of its column.
struct NumberBox {
    QLineEdit *box;
    QString boxName;
    platform::NumberRange range = platform::NumberRange::Integer;
};
// checkNumberText for each box in turn; false at the first one refused.
bool checkNumberBoxes(std::initializer_list<NumberBox> boxes);
// The same for the line edits of the form named namePrefix + column, each
// named by its column, for the columns given (a column that has no such box
// is passed over).
bool checkNumberColumns(const QWidget *form, const QString &namePrefix, const QStringList &columns,
                        platform::NumberRange range = platform::NumberRange::Integer);

// The texts a lookup put into the boxes of a form, so that they can be taken
// back once the lookup no longer holds (a search that finds nothing, another
// number typed) while what the user typed since stays.
class ShownTexts {
public:
    // Puts the text into the box and remembers it.
    void show(QLineEdit *box, const QString &text);
    // Each box that still shows what was put there is emptied, or given its
    // text in resetTexts; the texts are forgotten.
    void forget(const QHash<QLineEdit *, QString> &resetTexts = {});
    void clear() { m_texts.clear(); }

private:
    QHash<QLineEdit *, QString> m_texts;
};

} // namespace appshell
