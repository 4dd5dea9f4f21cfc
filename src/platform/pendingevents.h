#pragma once
// Handling pending window events in the middle of a handler without letting
// the user start another action there.
class QObject;

namespace platform {

// Handles the pending events once (painting, timers, window changes) while
// user input (clicks, keys, the wheel) is blocked: input that arrived while
// the handler worked is dropped, not handled inside the handler, so a
// second click on the same button does not run the handler again within
// itself.
void handlePendingEventsWithoutInput();

// While it lives, user input reaches only the widget `open` and what it
// holds (the cancel button of a progress dialog): a click on a button of
// the window while its work runs is dropped, not run again after the work.
class InputGuard {
public:
    explicit InputGuard(QObject *open = nullptr);
    ~InputGuard();
    InputGuard(const InputGuard &) = delete;
    InputGuard &operator=(const InputGuard &) = delete;
    void setOpen(QObject *open);

private:
    QObject *m_filter;
};

// One click, one action: the second click of a double click on a push or
// tool button (one that is not checkable) is dropped, so that a double
// click on 保存 saves once. Called once at program start.
void installOneClickOneAction();

} // namespace platform
