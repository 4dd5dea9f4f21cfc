#pragma once
// Finding and working the controls of a window by objectName, the way a
// user would: clicks are mouse clicks, typing goes through key events (so
// validators, limits and textEdited see it), menu entries are triggered.
//
// Every helper fails the running test with a clear message (QTest::qFail)
// when the control is missing or of a kind it cannot handle, and then
// returns nullptr / false / an empty text. A root of nullptr searches all
// top-level widgets.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The object with that objectName under root (root itself included), or
// nullptr; no failure is reported.
QObject *findObject(QWidget *root, const QString &objectName);
// Reports the missing control as a test failure.
void failMissing(QWidget *root, const QString &objectName, const char *typeName);

template<class T>
T *find(QWidget *root, const QString &objectName)
{
    QObject *object = findObject(root, objectName);
    T *typed = qobject_cast<T *>(object);
    if (!typed) {
        // Two objects may share a name (a widget and an action): look for
        // one of the requested type before giving up.
        if (object) {
            if (root) {
                typed = root->findChild<T *>(objectName);
            } else {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if ((typed = top->findChild<T *>(objectName)))
                        break;
                }
            }
        }
        if (!typed)
            failMissing(root, objectName, T::staticMetaObject.className());
    }
    return typed;
}

// The first top-level widget of type T (visible ones first), optionally with
// that objectName; nullptr when there is none (no failure reported).
template<class T>
T *findTopLevel(const QString &objectName = QString())
{
    T *hidden = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        T *w = qobject_cast<T *>(top);
        if (!w || (!objectName.isEmpty() && w->objectName() != objectName))
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

// Clicks a button (QAbstractButton) with the mouse, or triggers an action
// of that name. False when missing or disabled (a disabled control does
// nothing, as for a user).
bool click(QWidget *root, const QString &objectName);
// Replaces the text of a QLineEdit, QPlainTextEdit, QTextEdit, editable
// QComboBox or spin/date box by selecting all, deleting and typing the text
// key by key (Chinese characters arrive as key events carrying the text).
// A "\n" in multi-line boxes is typed as Return. A non-editable QComboBox
// chooses the item with that text (see choose()).
bool type(QWidget *root, const QString &objectName, const QString &text);
// Pastes the text into the widget as the user does: the text goes to the
// clipboard and Ctrl+V is pressed. False when the clipboard did not take it.
bool paste(QWidget *target, const QString &text);
// Chooses the item with that text in a QComboBox as the user would
// (currentIndexChanged, activated and textActivated are emitted).
bool choose(QWidget *root, const QString &objectName, const QString &itemText);
// Sets a check box / radio button to the state by clicking it when needed.
bool setChecked(QWidget *root, const QString &objectName, bool checked);
// The text shown by a QLineEdit, QTextEdit, QPlainTextEdit (plain text),
// QLabel, QComboBox (current text), QAbstractButton, spin/date box, QGroupBox
// title or QAction.
QString text(QWidget *root, const QString &objectName);
// Triggers the menu or toolbar action with that objectName. False when
// missing or disabled.
bool triggerMenu(QWidget *root, const QString &actionObjectName);
// Enabled state of a widget or action (false when missing).
bool isEnabled(QWidget *root, const QString &objectName);

// Asks a window to close as the window manager does when its close box is
// clicked: a close event delivered to the window system's window, which
// passes it on to the widget.
void closeAsWindowManager(QWidget *window);

// Asks a window to close once, in the middle of the long work that runs
// next: from within the work's steps, as soon as its progress dialog shows
// (while it lives, the dialog shows from the first step). The close comes
// as the window manager sends it, or as a close() of a timer.
class CloseDuringWork : public QObject {
public:
    enum How { ByWindowManager, ByCall };
    CloseDuringWork(QWidget *window, How how);
    ~CloseDuringWork() override;
    // The close was asked for.
    bool asked() const { return m_asked; }
    // Test data: the column "how" with a row for each way a close comes.
    static void addHowRows();

private:
    QPointer<QWidget> m_window;
    How m_how;
    bool m_asked = false;
};

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::CloseDuringWork::How)

// Declares `T *var` found under root and fails the test (returning from the
// test function) when it is missing:  TS_FIND(QLineEdit, edit, window, "编辑框_单号");
#define TS_FIND(T, var, root, name)                                \
    T *var = ::testsupport::find<T>((root), QStringLiteral(name)); \
    QVERIFY2(var != nullptr, "control " name " not found")
