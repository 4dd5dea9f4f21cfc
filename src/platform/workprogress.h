#pragma once
// Progress of long work (a query walking many records, a large export): a
// dialog with a bar and a cancel button appears once the work has taken
// about half a second. The dialog stands over the work's own window, and
// while the work runs the user can only cancel: nothing else of the
// program takes input until the work is done.
//
// The window is not closed under its work: a close asked for meanwhile
// (the window's close box, the window manager) is held until the work's
// handler is over and then done. A window that goes when it closes takes
// the data the work reads with it, so its close also cancels its work
// first, as the cancel button would; the main window, which asks before it
// goes, lets the work end.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QProgressDialog;
class QWidget;

namespace platform {

class InputGuard;

// While the work runs, user input goes only to the progress dialog: clicks
// on the window's buttons are dropped, so a query clicked three times runs
// once.
class WorkProgress {
public:
    // Whether the user may stop the work. Work that cannot stop halfway
    // without leaving a page half filled shows no cancel button.
    enum Cancelling { CanCancel, CannotCancel };

    // total: the number of steps (records, rows) the work takes. over: a
    // widget of the work's own window (the window dialogs open over when
    // none is given).
    WorkProgress(const QString &label, int total, QWidget *over = nullptr,
                 Cancelling cancelling = CanCancel);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // The number of steps, when it is known only once the work has begun.
    void setTotal(int total);
    // Reports that done steps are done; false once the user has cancelled.
    // The dialog appears from here, never on its own: a message shown after
    // the work (or between two steps) is not joined by it.
    bool step(int done);
    bool wasCancelled() const;
    // The work goes on without a step to report (one long call): lets the
    // window paint and the cancel button take a click, at most every few
    // hundredths of a second. False once the user has cancelled.
    bool idle();
    // The report of a walk that learns its total as it starts: told (done,
    // total) before each record, false once the user has cancelled.
    std::function<bool(int, int)> reporter();
    // The work is over: the dialog goes away before what follows is shown.
    void finish();

    // How long work runs before its dialog shows (milliseconds); a negative
    // value restores the usual half second. For tests that step through
    // short work with the dialog shown.
    static void setShowDelayForTesting(int milliseconds);

private:
    bool m_canCancel = true;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<QObject> m_keepOpen;
    std::unique_ptr<InputGuard> m_guard;
    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    QElapsedTimer m_idleClock;
    int m_total = 0;
    int m_shownStep = -1;
    bool m_shown = false;
    bool m_cancelled = false;
};

} // namespace platform
