#include "operations/choicebox.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace operations {

namespace {

// Opens the item list when the box's text is clicked, as in a combo box
// that has no text of its own.
class ChoiceClickFilter : public QObject {
public:
    explicit ChoiceClickFilter(QComboBox *combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_combo->isEnabled()) {
            m_combo->showPopup();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox *m_combo;
};

} // namespace

void makeChoiceBox(QComboBox *combo)
{
    if (!combo)
        return;
    if (!combo->isEditable())
        combo->setEditable(true);
    QLineEdit *edit = combo->lineEdit();
    edit->setReadOnly(true);
    edit->installEventFilter(new ChoiceClickFilter(combo));
}

} // namespace operations
