#pragma once
// Progress of long work (a query walking many records, a large export): a
// dialog with a bar and a cancel button appears once the work has taken
// about half a second. The dialog is modal to the window it stands over, so
// the user can only cancel while the work runs; nothing else of that window
// takes input until the work is done.
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform {

class InputGuard;

// While the work runs, user input goes only to the progress dialog: clicks
// on the window's buttons are dropped, so a query clicked three times runs
// once.
class WorkProgress {
public:
    // total: the number of steps (records, rows) the work takes.
    WorkProgress(const QString &label, int total, QWidget *over = nullptr);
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

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<InputGuard> m_guard;
    QElapsedTimer m_clock;
    QElapsedTimer m_idleClock;
    int m_total = 0;
    int m_shownStep = -1;
    bool m_shown = false;
    bool m_cancelled = false;
};

} // namespace platform
