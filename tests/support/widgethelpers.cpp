/*
 * Implements the objectName test helpers. findObject locates a control under a root, or across
 * top-level windows with visible ones first. need() adds a reported failure to that lookup. Each
 * action helper dispatches on the control's Qt class, returns false for a disabled or read-only
 * control, and otherwise drives it with QTest mouse or key events. CloseDuringWork polls on a
 * zero-interval timer for a visible progress dialog and then closes its window once.
 */
#include "widgethelpers.h"

#include "platform/workprogress.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace testsupport {

namespace {

// Root itself is checked before its descendants. findChild searches all descendants, not just
// direct children.
QObject *findUnder(QWidget *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    // Widgets before other objects of the same name.
    if (QWidget *w = root->findChild<QWidget *>(name))
        return w;
    // Falls back to non-widget objects, such as a QAction.
    return root->findChild<QObject *>(name);
}

// For example, failKind("ok", aPushButton, "type") fails with: type: control "ok" is a
// QPushButton.
void failKind(const QString &objectName, QObject *object, const char *what)
{
    const QString message = QStringLiteral("%1: control \"%2\" is a %3")
                                .arg(QString::fromLatin1(what), objectName,
                                     QString::fromLatin1(object->metaObject()->className()));
    // qFail records the failure; the caller still returns its own false or empty value afterwards.
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

// Returns nullptr after reporting, so callers only need to check for null.
QObject *need(QWidget *root, const QString &objectName)
{
    QObject *object = findObject(root, objectName);
    if (!object)
        failMissing(root, objectName, "control");
    return object;
}

// Sends one character the way a keyboard (or an input method for
// characters beyond ASCII) delivers it.
void typeCharacter(QWidget *target, const QString &character, bool multiLine)
{
    // For a surrogate pair this is the high surrogate, so such pairs take the key-event path
    // below.
    const QChar c = character.at(0);
    // Newline and tab become Return and Tab only in multi-line editors; single-line ones drop
    // them.
    if (c == QLatin1Char('\n')) {
        if (multiLine)
            QTest::keyClick(target, Qt::Key_Return);
        return;
    }
    if (c == QLatin1Char('\t')) {
        if (multiLine)
            QTest::keyClick(target, Qt::Key_Tab);
        return;
    }
    // Printable ASCII (0x20 to 0x7e) goes through keyClick, which derives both key code and text
    // from the character.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
        QTest::keyClick(target, c.toLatin1());
        return;
    }
    // Any other character, such as Chinese text or an emoji, is sent as Key_unknown carrying the
    // text, which the editors insert as typed input.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &release);
}

void typeText(QWidget *target, const QString &text, bool multiLine)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        // Keeps a surrogate pair together. For "a😀" (size 3): at i=0, n=1; at i=1, n=2 sends both
        // units as one character; i += 1 and ++i then reach 3 and the loop ends.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;
        typeCharacter(target, text.mid(i, n), multiLine);
        i += n - 1;
    }
}

// Where a user clicks a button: check boxes and radio buttons react only to
// their indicator and text, which sit at the left; other buttons anywhere.
QPoint clickPoint(QAbstractButton *button)
{
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        // With the text set, the style's click rect covers the label as well as the indicator.
        option.text = button->text();
        const QStyle::SubElement element = qobject_cast<QCheckBox *>(button)
            ? QStyle::SE_CheckBoxClickRect
            : QStyle::SE_RadioButtonClickRect;
        const QRect area = button->style()->subElementRect(element, &option, button);
        // When the style gives no rect, the button's centre is used instead.
        if (area.isValid())
            return area.center();
    }
    return button->rect().center();
}

} // namespace

QObject *findObject(QWidget *root, const QString &objectName)
{
    // Many objects have an empty objectName, so an empty name would match an arbitrary one; it
    // finds nothing instead.
    if (objectName.isEmpty())
        return nullptr;
    if (root)
        return findUnder(root, objectName);
    const QWidgetList tops = QApplication::topLevelWidgets();
    // Visible windows first: a window of an earlier test may linger hidden.
    for (int pass = 0; pass < 2; ++pass) {
        for (QWidget *top : tops) {
            if (top->isVisible() != (pass == 0))
                continue;
            if (QObject *o = findUnder(top, objectName))
                return o;
        }
    }
    return nullptr;
}

void failMissing(QWidget *root, const QString &objectName, const char *typeName)
{
    // For example: no QLineEdit named "x" in QDialog "dlg", or "in any top-level window" when root
    // is nullptr.
    const QString where = root ? QStringLiteral("%1 \"%2\"").arg(
                                     QString::fromLatin1(root->metaObject()->className()),
                                     root->objectName())
                               : QStringLiteral("any top-level window");
    const QString message = QStringLiteral("no %1 named \"%2\" in %3")
                                .arg(QString::fromLatin1(typeName), objectName, where);
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
}

bool click(QWidget *root, const QString &objectName)
{
    QObject *object = need(root, objectName);
    if (!object)
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // A disabled control returns false without a reported failure, since a user's click would
        // do nothing either.
        if (!button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button));
        return true;
    }
    // Actions have no position to click, so they are triggered directly.
    if (auto *action = qobject_cast<QAction *>(object)) {
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    failKind(objectName, object, "click");
    return false;
}

bool paste(QWidget *target, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    // Reads the text back, so a clipboard that did not keep it makes this return false instead of
    // pasting stale text.
    if (QGuiApplication::clipboard()->text() != text)
        return false;
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    return true;
}

bool type(QWidget *root, const QString &objectName, const QString &text)
{
    QObject *object = need(root, objectName);
    if (!object)
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(object)) {
        // A non-editable combo box has no text to type into, so the item is chosen instead. An
        // editable one is typed into through its line edit.
        if (!combo->isEditable())
            return choose(root, objectName, text);
        object = combo->lineEdit();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(object)) {
        if (!edit->isEnabled() || edit->isReadOnly())
            return false;
        // Clears the box before typing, so the result is exactly the text and each key still
        // passes through validators and length limits. Delete is skipped when the box is already
        // empty.
        edit->selectAll();
        if (edit->hasSelectedText())
            QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text, false);
        return true;
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(object)) {
        if (!edit->isEnabled() || edit->isReadOnly())
            return false;
        edit->selectAll();
        if (edit->textCursor().hasSelection())
            QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text, true);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(object)) {
        if (!edit->isEnabled() || edit->isReadOnly())
            return false;
        edit->selectAll();
        if (edit->textCursor().hasSelection())
            QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text, true);
        return true;
    }
    if (auto *box = qobject_cast<QAbstractSpinBox *>(object)) {
        if (!box->isEnabled() || box->isReadOnly())
            return false;
        // Delete is pressed without checking for a selection.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text, false);
        return true;
    }
    failKind(objectName, object, "type");
    return false;
}

bool choose(QWidget *root, const QString &objectName, const QString &itemText)
{
    QObject *object = need(root, objectName);
    if (!object)
        return false;
    auto *combo = qobject_cast<QComboBox *>(object);
    if (!combo) {
        failKind(objectName, object, "choose");
        return false;
    }
    if (!combo->isEnabled())
        return false;
    const int index = combo->findText(itemText, Qt::MatchExactly);
    if (index < 0) {
        const QString message = QStringLiteral("combo box \"%1\" has no item \"%2\"").arg(objectName, itemText);
        QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
        return false;
    }
    // setCurrentIndex emits currentIndexChanged only when the index changes and never emits
    // activated or textActivated, so those two are emitted here as a user's choice would.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
    return true;
}

bool setChecked(QWidget *root, const QString &objectName, bool checked)
{
    QObject *object = need(root, objectName);
    if (!object)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button || !button->isCheckable()) {
        failKind(objectName, object, "setChecked");
        return false;
    }
    // Already in the wanted state returns true without a click, even for a disabled button.
    if (button->isChecked() == checked)
        return true;
    if (!button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, clickPoint(button));
    // Rechecks after the click. Clicking a checked radio button in an exclusive group leaves it
    // checked, so setChecked(radio, false) returns false.
    return button->isChecked() == checked;
}

QString text(QWidget *root, const QString &objectName)
{
    QObject *object = need(root, objectName);
    if (!object)
        return QString();
    if (auto *w = qobject_cast<QLineEdit *>(object))
        return w->text();
    if (auto *w = qobject_cast<QPlainTextEdit *>(object))
        return w->toPlainText();
    if (auto *w = qobject_cast<QTextEdit *>(object))
        return w->toPlainText();
    if (auto *w = qobject_cast<QLabel *>(object))
        return w->text();
    if (auto *w = qobject_cast<QComboBox *>(object))
        return w->currentText();
    if (auto *w = qobject_cast<QAbstractButton *>(object))
        return w->text();
    // The spin box text includes any prefix and suffix.
    if (auto *w = qobject_cast<QAbstractSpinBox *>(object))
        return w->text();
    if (auto *w = qobject_cast<QGroupBox *>(object))
        return w->title();
    if (auto *a = qobject_cast<QAction *>(object))
        return a->text();
    failKind(objectName, object, "text");
    return QString();
}

bool triggerMenu(QWidget *root, const QString &actionObjectName)
{
    // find<QAction> reports the failure itself when there is no action of that name.
    QAction *action = find<QAction>(root, actionObjectName);
    if (!action)
        return false;
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

bool isEnabled(QWidget *root, const QString &objectName)
{
    QObject *object = need(root, objectName);
    // need() has already reported a missing control; a null object skips both casts and the kind
    // failure below.
    if (auto *w = qobject_cast<QWidget *>(object))
        return w->isEnabled();
    if (auto *a = qobject_cast<QAction *>(object))
        return a->isEnabled();
    if (object)
        failKind(objectName, object, "isEnabled");
    return false;
}

void closeAsWindowManager(QWidget *window)
{
    // windowHandle() is null until the window has been created, for example by being shown;
    // QVERIFY then returns from this function.
    QVERIFY(window && window->windowHandle());
    QCloseEvent close;
    // sendEvent delivers the event at once, so the widget's close handling has run by the time
    // this returns.
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

CloseDuringWork::CloseDuringWork(QWidget *window, How how) : m_window(window), m_how(how)
{
    // A delay of 0 makes the progress dialog show from the first step; the destructor sets -1
    // again.
    platform::WorkProgress::setShowDelayForTesting(0);
    auto *timer = new QTimer(this);
    // A zero interval fires whenever events are processed, including from inside the work's own
    // event processing.
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, [this, timer]() {
        bool working = false;
        for (QWidget *top : QApplication::topLevelWidgets())
            working = working || (qobject_cast<QProgressDialog *>(top) && top->isVisible());
        // Keeps polling until a visible QProgressDialog appears. If the window has been deleted,
        // the QPointer is null and nothing is closed.
        if (!working || !m_window)
            return;
        // Stopped before closing, so the close is asked for only once, even if the close re-enters
        // the event loop.
        timer->stop();
        m_asked = true;
        if (m_how == ByWindowManager)
            closeAsWindowManager(m_window);
        else
            m_window->close();
    });
    timer->start();
}

void CloseDuringWork::addHowRows()
{
    // addColumn needs How to be a metatype, which Q_DECLARE_METATYPE in the header provides.
    QTest::addColumn<How>("how");
    QTest::newRow("window manager") << ByWindowManager;
    QTest::newRow("close()") << ByCall;
}

CloseDuringWork::~CloseDuringWork()
{
    platform::WorkProgress::setShowDelayForTesting(-1);
}

} // namespace testsupport
