#include "platform/lockwait.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace platform {

namespace {

// Between two tries of a lock.
constexpr int kStepMs = 20;
// A wait shorter than this shows nothing.
constexpr int kNoticeAfterMs = 200;
// The notice goes once no wait has come for this long.
constexpr int kNoticeLingersMs = 150;

QPointer<QProgressDialog> &notice()
{
    static QPointer<QProgressDialog> dialog;
    return dialog;
}

QTimer *noticeEnd = nullptr;

void showNotice()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!notice()) {
        // The notice closes and deletes itself: it stands over the window a
        // dialog would, and no dialog ever stands over it.
        auto *dialog = new QProgressDialog(lockWaitText(), QString(), 0, 0, dialogParent());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        markSelfClosing(dialog);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        notice() = dialog;
        noticeEnd = new QTimer(dialog);
        noticeEnd->setSingleShot(true);
        noticeEnd->setInterval(kNoticeLingersMs);
        QObject::connect(noticeEnd, &QTimer::timeout, dialog, &QWidget::close);
    }
    if (!notice()->isVisible())
        notice()->show();
    noticeEnd->start();
    // Painting, no input: the window shows the notice, not a frozen list.
    handlePendingEventsWithoutInput();
}

struct Wait {
    int timeoutMs;
    QElapsedTimer clock;
};

int busyHandler(void *data, int count)
{
    auto *wait = static_cast<Wait *>(data);
    if (count == 0)
        wait->clock.start();
    if (wait->clock.elapsed() >= wait->timeoutMs)
        return 0;
    sqlite3_sleep(kStepMs);
    if (wait->clock.elapsed() >= kNoticeAfterMs)
        showNotice();
    return 1;
}

} // namespace

void waitForLocks(sqlite3 *db, int timeoutMs)
{
    // A connection is used by the thread that opened it, and a thread waits
    // for one lock at a time: one wait state per thread serves them all.
    thread_local Wait wait{timeoutMs, {}};
    wait.timeoutMs = timeoutMs;
    sqlite3_busy_handler(db, busyHandler, &wait);
}

QString lockWaitText()
{
    return QStringLiteral("数据库正被其他程序使用,正在等待它释放...");
}

bool lockWaitShown()
{
    return notice() && notice()->isVisible();
}

} // namespace platform
