/*
 * Moves texts between forms and Qt input boxes and checks what the user typed; a failed check
 * shows a message box and puts the focus on the box. Boxes are found either directly or by object
 * name, as prefix plus column, and a found record is shown or the boxes are emptied in one pass.
 * Typed dates and numbers are checked through the platform conversions. ChangeModeButtons keeps
 * its mode only in the query button's caption. ShownTexts remembers the texts put into line edits,
 * so that forget resets only those the user has not edited since.
 */
#include "appshell/formcontrols.h"

#include "platform/convert.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace appshell {

void setComboText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return;
    // The match is exact and case-sensitive. With no match the index becomes -1: an editable combo
    // then shows the text anyway, while a non-editable one shows nothing.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(text);
}

void setComboItems(QComboBox *combo, const QStringList &items)
{
    if (!combo)
        return;
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // The selection is always reset. Only an editable combo gets its old text back, so a
    // non-editable one ends up empty even if the old text is among the new items.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(shown);
}

bool requireText(const QString &text, const QString &message, QWidget *box)
{
    // Only an empty text fails; text made only of spaces passes.
    if (!text.isEmpty())
        return true;
    platform::showMessage(message);
    if (box)
        box->setFocus();
    return false;
}

bool requireText(QLineEdit *edit, const QString &message)
{
    // edit must not be null, since its text is read directly.
    return requireText(edit->text(), message, edit);
}

bool requireText(QComboBox *combo, const QString &message)
{
    return requireText(combo->currentText(), message, combo);
}

QString keyText(QLineEdit *box)
{
    // The trimmed text is written back only when trimming changed it. For example, " 12 " becomes
    // "12" both in the box and in the result.
    const QString text = box->text().trimmed();
    if (text != box->text())
        box->setText(text);
    return text;
}

void showTextFromStart(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // The cursor is moved to 0 so that a text longer than the box shows its start.
    edit->setCursorPosition(0);
}

namespace {

// Puts a text into a text box or a combo box; an empty text empties it.
void setBoxText(QWidget *box, const QString &text)
{
    // Widgets of any other type are left as they are.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        setComboText(combo, text);
}

} // namespace

void clearBoxes(std::initializer_list<QWidget *> boxes)
{
    for (QWidget *box : boxes) {
        // Combo boxes and other widget types are not cleared here.
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->clear();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            plain->clear();
        else if (auto *rich = qobject_cast<QTextEdit *>(box))
            rich->clear();
    }
}

void showFoundTexts(const QList<BoxColumn> &boxes, const std::optional<QHash<QString, QString>> &found,
                    const QWidget *keptBox)
{
    // With a found record, each box gets its column's text, and a column missing from the hash
    // empties the box. Without one, every box is emptied except keptBox.
    for (const BoxColumn &b : boxes) {
        if (found)
            setBoxText(b.box, found->value(b.column));
        else if (b.box != keptBox)
            setBoxText(b.box, QString());
    }
}

void showFoundTexts(const QList<QLineEdit *> &boxes, const std::optional<QStringList> &found,
                    const QWidget *keptBox)
{
    // Boxes and texts are matched by index, so a found list shorter than the boxes empties the
    // boxes left over.
    for (int i = 0; i < boxes.size(); ++i) {
        if (found)
            boxes.at(i)->setText(found->value(i));
        else if (boxes.at(i) != keptBox)
            boxes.at(i)->clear();
    }
}

QStringList boxTexts(const QWidget *form, const QString &namePrefix, const QStringList &columns)
{
    QStringList texts;
    for (const QString &column : columns) {
        const auto *box = form->findChild<QLineEdit *>(namePrefix + column);
        // A missing box gives an empty text, so the result always has exactly one entry per
        // column, in column order.
        texts << (box ? box->text() : QString());
    }
    return texts;
}

void setBoxTexts(QWidget *form, const QString &namePrefix, const QStringList &columns,
                 const QStringList &texts)
{
    for (int i = 0; i < columns.size(); ++i) {
        // Columns without a box are skipped, and a texts list shorter than the columns puts empty
        // text into the boxes left over.
        if (auto *box = form->findChild<QLineEdit *>(namePrefix + columns.at(i)))
            box->setText(texts.value(i));
    }
}

ChangeModeButtons::ChangeModeButtons(QAbstractButton *queryButton, QString queryCaption,
                                     QString changeCaption, QWidget *saveButton)
    : m_queryButton(queryButton), m_queryCaption(std::move(queryCaption)),
      m_changeCaption(std::move(changeCaption)), m_saveButton(saveButton)
{
}

bool ChangeModeButtons::isOn() const
{
    // The mode lives only in the caption: the button is on exactly when it shows the change
    // caption.
    return m_queryButton->text() == m_changeCaption;
}

void ChangeModeButtons::set(bool on) const
{
    m_queryButton->setText(on ? m_changeCaption : m_queryCaption);
    // The change mode disables the save button, and the query mode enables it again.
    m_saveButton->setEnabled(!on);
}

void ChangeModeButtons::onQueryClicked(const std::function<void()> &change,
                                       const std::function<void()> &query) const
{
    // Which action runs depends on the caption at the moment of the click.
    if (isOn())
        change();
    else
        query();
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
    // value is cleared first, so every false return and an allowed empty text leave it invalid.
    value = QDateTime();
    if (typed.isEmpty()) {
        // Text made only of spaces counts as empty. With no emptyMessage it is accepted as "no
        // date".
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
    // An empty text is allowed here.
    return readTypedDate(text, boxName, QString(), value, box);
}

bool readDateBox(QLineEdit *edit, const QString &boxName, QDateTime &value)
{
    return readDateText(edit->text(), boxName, value, edit);
}

bool readFilterDate(const QString &text, const QString &boxName, QDateTime &value, QWidget *box)
{
    // An empty text is rejected, with a message built from the box name.
    return readTypedDate(text, boxName, QStringLiteral("%1不能为空").arg(boxName), value, box);
}

QString numberOutOfRangeMessage(const QString &boxName, const QString &text)
{
    return QStringLiteral("%1超出范围: %2").arg(boxName, text);
}

bool checkNumberText(const QString &text, const QString &boxName, platform::NumberRange range, QWidget *box)
{
    if (platform::numberInRange(text, range))
        return true;
    // platform::numberInRange decides the check, and the message shows the trimmed text.
    platform::showMessage(numberOutOfRangeMessage(boxName, text.trimmed()));
    if (box)
        box->setFocus();
    return false;
}

bool checkNumberBoxes(std::initializer_list<NumberBox> boxes)
{
    // The check stops at the first failing box, so only one message is shown and the focus lands
    // on that box.
    for (const NumberBox &b : boxes) {
        if (!checkNumberText(b.box->text(), b.boxName, b.range, b.box))
            return false;
    }
    return true;
}

bool checkNumberColumns(const QWidget *form, const QString &namePrefix, const QStringList &columns,
                        platform::NumberRange range)
{
    for (const QString &column : columns) {
        auto *box = form->findChild<QLineEdit *>(namePrefix + column);
        // Columns without a box are skipped, and the column name serves as the box name in the
        // message.
        if (box && !checkNumberText(box->text(), column, range, box))
            return false;
    }
    return true;
}

void ShownTexts::show(QLineEdit *box, const QString &text)
{
    box->setText(text);
    // A box shown twice keeps only its latest text.
    m_texts.insert(box, text);
}

void ShownTexts::forget(const QHash<QLineEdit *, QString> &resetTexts)
{
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        QLineEdit *box = it.key();
        if (box->text() != it.value())
            continue;   // typed since
        // Boxes the user left alone get their reset text, or an empty text when resetTexts has
        // none for them. The remembered texts are dropped in every case.
        box->setText(resetTexts.value(box));
    }
    m_texts.clear();
}

} // namespace appshell
