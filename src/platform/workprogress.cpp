#include "platform/workprogress.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"

#include <QApplication>
#include <QProgressDialog>

#include <limits>

namespace platform {

namespace {

// Work shorter than this shows no dialog.
constexpr int kShowAfterMs = 500;
int showAfterMs = kShowAfterMs;
// The bar moves in this many steps at most, so a long walk spends its time
// walking, not painting.
constexpr int kBarSteps = 200;
// Between two looks at the window while the work gives no steps.
constexpr int kIdleLookMs = 40;

// Keeps the dialog of work that cannot stop open until the work is over.
class KeepOpen : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

WorkProgress::WorkProgress(const QString &label, int total, QWidget *over, Cancelling cancelling)
    : m_canCancel(cancelling == CanCancel), m_total(qMax(0, total))
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;   // no windows: nothing to show
    // The dialog goes with the work: it stands over the work's own window,
    // one that stays, and no dialog stands over it.
    m_window = over ? standingWindow(over) : dialogParent();
    m_dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, qMax(1, m_total),
                                                 m_window.data());
    markSelfClosing(m_dialog.get());
    if (!m_canCancel) {
        m_dialog->setCancelButton(nullptr);
        m_keepOpen = std::make_unique<KeepOpen>();
        m_dialog->installEventFilter(m_keepOpen.get());
    }
    // Not modal: a modal dialog would make the window system drop a close
    // of the window (its close box) unseen, while the input guard keeps
    // every other input from the window all the same. A close asked for
    // reaches the window and is held there (CloseHold).
    // The dialog's own timer would show it from any event loop that runs
    // meanwhile (a message box after the work); step() shows it instead.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->hide();
    // Work that cannot stop takes no input at all (no Escape either).
    m_guard = std::make_unique<InputGuard>(m_canCancel ? m_dialog.get() : nullptr);
    m_guard->setCloseAsked([this](QWidget *window) {
        if (m_canCancel && window && window == m_window && window->testAttribute(Qt::WA_DeleteOnClose))
            m_cancelled = true;
    });
    m_clock.start();
    m_idleClock.start();
}

WorkProgress::~WorkProgress()
{
    finish();
}

void WorkProgress::setTotal(int total)
{
    total = qMax(0, total);
    if (total == m_total)
        return;
    m_total = total;
    m_shownStep = -1;
    if (m_dialog)
        m_dialog->setMaximum(qMax(1, m_total));
}

bool WorkProgress::step(int done)
{
    if (!m_dialog)
        return !m_cancelled;
    if (!m_shown && m_clock.elapsed() >= showAfterMs) {
        // From now on each value shown makes the dialog appear and lets it
        // paint and take the click on its cancel button.
        m_shown = true;
        m_dialog->setMinimumDuration(0);
        m_shownStep = -1;
    }
    const int bar = m_total > 0 ? int(qint64(done) * kBarSteps / m_total) : 0;
    if (m_shown && bar != m_shownStep) {
        m_shownStep = bar;
        m_dialog->setValue(qBound(1, done, qMax(1, m_total)));
        // The window paints, and the cancel button and a close take effect.
        if (m_dialog->isVisible())
            QCoreApplication::processEvents();
    }
    return !wasCancelled();
}

bool WorkProgress::idle()
{
    if (!m_dialog)
        return !m_cancelled;
    if (m_clock.elapsed() < showAfterMs || m_idleClock.elapsed() < kIdleLookMs)
        return !wasCancelled();
    m_idleClock.restart();
    if (!m_shown) {
        m_shown = true;
        m_dialog->setMinimumDuration(0);
        m_shownStep = -1;
    }
    if (!m_dialog->isVisible())
        m_dialog->show();
    QCoreApplication::processEvents();
    return !wasCancelled();
}

bool WorkProgress::wasCancelled() const
{
    return m_cancelled || (m_canCancel && m_dialog && m_dialog->wasCanceled());
}

std::function<bool(int, int)> WorkProgress::reporter()
{
    return [this](int done, int total) {
        setTotal(total);
        return step(done);
    };
}

void WorkProgress::finish()
{
    if (!m_dialog)
        return;
    // Input that arrived while the window was busy goes now, unhandled.
    if (m_shown)
        QCoreApplication::processEvents();
    m_cancelled = wasCancelled();
    m_guard.reset();
    m_dialog.reset();
    m_keepOpen.reset();
}

void WorkProgress::setShowDelayForTesting(int milliseconds)
{
    showAfterMs = milliseconds < 0 ? kShowAfterMs : milliseconds;
}

} // namespace platform
