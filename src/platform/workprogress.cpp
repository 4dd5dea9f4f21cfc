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
// The bar moves in this many steps at most, so a long walk spends its time
// walking, not painting.
constexpr int kBarSteps = 200;
// Between two looks at the window while the work gives no steps.
constexpr int kIdleLookMs = 40;

} // namespace

WorkProgress::WorkProgress(const QString &label, int total, QWidget *over)
    : m_total(qMax(0, total))
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;   // no windows: nothing to show
    // The dialog goes with the work: it stands over a window that stays, and
    // no dialog stands over it.
    m_dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, qMax(1, m_total),
                                                 standingWindow(over));
    markSelfClosing(m_dialog.get());
    m_dialog->setWindowModality(Qt::WindowModal);
    // The dialog's own timer would show it from any event loop that runs
    // meanwhile (a message box after the work); step() shows it instead.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
    m_dialog->hide();
    m_guard = std::make_unique<InputGuard>(m_dialog.get());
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
    if (!m_shown && m_clock.elapsed() >= kShowAfterMs) {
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
    }
    return !m_dialog->wasCanceled();
}

bool WorkProgress::idle()
{
    if (!m_dialog)
        return !m_cancelled;
    if (m_clock.elapsed() < kShowAfterMs || m_idleClock.elapsed() < kIdleLookMs)
        return !m_dialog->wasCanceled();
    m_idleClock.restart();
    if (!m_shown) {
        m_shown = true;
        m_dialog->setMinimumDuration(0);
        m_shownStep = -1;
    }
    if (!m_dialog->isVisible())
        m_dialog->show();
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool WorkProgress::wasCancelled() const
{
    return m_cancelled || (m_dialog && m_dialog->wasCanceled());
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
    m_cancelled = m_dialog->wasCanceled();
    m_guard.reset();
    m_dialog.reset();
}

} // namespace platform
