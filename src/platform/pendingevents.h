#pragma once
// Handling pending window events in the middle of a handler without letting
// the user start another action there.
#include <functional>
#include <memory>

class QObject;
class QTimer;
class QWidget;

namespace platform {

// A handler is at work while one of these lives: the events handled in the
// middle of it (painting while a lock is waited for, a progress dialog, a
// question or message of the handler) run no database work of a timer
// (see connectDatabaseWork). The pending-event handling, the input guard of
// long work and the dialog service hold one each.
class HandlerWork {
public:
    HandlerWork();
    ~HandlerWork();
    HandlerWork(const HandlerWork &) = delete;
    HandlerWork &operator=(const HandlerWork &) = delete;
};
bool handlerAtWork();

// A timer whose handler works on the database: its tick runs `work` at once
// when no handler is at work, and otherwise once the handler's work is
// over (ticks that came meanwhile run it once), so a refresh never reads or
// writes in the middle of another handler's wait, walk or question.
void connectDatabaseWork(QTimer *timer, QObject *context, std::function<void()> work);

// Handles the pending events once (painting, timers, window changes) while
// user input (clicks, keys, the wheel) is blocked: input that arrived while
// the handler worked is dropped, not handled inside the handler, so a
// second click on the same button does not run the handler again within
// itself. A window asked to close meanwhile closes after the handler
// (CloseHold).
void handlePendingEventsWithoutInput();

// While one lives (the guard of long work, the pending-event handling in
// the middle of a handler), a window asked to close - its close box, the
// window manager, a close() of a timer - is not closed under the running
// work, which may read what the window owns: the close is refused, the
// works are told (InputGuard::setCloseAsked), and the window is closed
// once no handler is at work any more (its own close handling then runs as
// usual). The dialogs of handlers, windows that close themselves (the
// progress dialog, the notice of a lock wait) and popups close as usual.
class CloseHold {
public:
    CloseHold();
    ~CloseHold();
    CloseHold(const CloseHold &) = delete;
    CloseHold &operator=(const CloseHold &) = delete;
};

// While it lives, user input reaches only the widget `open` and what it
// holds (the cancel button of a progress dialog): a click on a button of
// the window while its work runs is dropped, not run again after the work.
// The work counts as a handler at work, and windows are not closed under
// it (see CloseHold).
class InputGuard {
public:
    explicit InputGuard(QObject *open = nullptr);
    ~InputGuard();
    InputGuard(const InputGuard &) = delete;
    InputGuard &operator=(const InputGuard &) = delete;
    void setOpen(QObject *open);
    // Told which window was asked to close while the work runs, before the
    // close is held: the work over that window may stop.
    void setCloseAsked(std::function<void(QWidget *window)> asked);

    // Used by the holding of closes.
    const std::function<void(QWidget *)> &closeAsked() const { return m_closeAsked; }

private:
    QObject *m_filter;
    std::function<void(QWidget *)> m_closeAsked;
    std::unique_ptr<CloseHold> m_closeHold;
    HandlerWork m_work;
};

// While it lives, a dialog of a handler (a message, a question, a file
// dialog) takes the user's input although the handler's work guards input:
// a failure reported in the middle of a long walk can be read and closed.
// It counts as the handler at work.
class DialogInput {
public:
    explicit DialogInput(QWidget *dialog);
    ~DialogInput();
    DialogInput(const DialogInput &) = delete;
    DialogInput &operator=(const DialogInput &) = delete;

private:
    QWidget *m_dialog;
    HandlerWork m_work;
};

// One click, one action: the second click of a double click on a push or
// tool button (one that is not checkable) is dropped, so that a double
// click on 保存 saves once. Called once at program start.
void installOneClickOneAction();

} // namespace platform
