#include "operations/choicebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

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
            auto *press = static_cast<QMouseEvent *>(event);
            if (press->button() != Qt::LeftButton)
                return true;
            // The press is handed to the box as a press on its arrow, so
            // that the list opens as from the arrow and the release that
            // follows does not close it again.
            QStyleOptionComboBox option;
            option.initFrom(m_combo);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            const QPoint arrow = m_combo->style()
                                     ->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxArrow, m_combo)
                                     .center();
            QMouseEvent onArrow(QEvent::MouseButtonPress, QPointF(arrow),
                                QPointF(m_combo->mapToGlobal(arrow)), Qt::LeftButton,
                                Qt::LeftButton, press->modifiers());
            QCoreApplication::sendEvent(m_combo, &onArrow);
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
