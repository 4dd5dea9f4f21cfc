#include "platform/lockwait.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"

#include <QAbstractEventDispatcher>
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

// The allowance of the current action: the time its waits took so far.
struct Allowance {
    int timeoutMs = 0;
    // The waits that ended before the current one took this long.
    qint64 spentMs = 0;
    // The current wait: since when, and how long it had lasted at its last try.
    QElapsedTimer clock;
    qint64 lastMs = 0;
    bool waiting = false;
    bool ranOut = false;
    // The event loop level the action's first wait came at.
    int level = 0;
};

Allowance &allowance()
{
    // A connection is used by the thread that opened it, and a thread waits
    // for one lock at a time: one allowance per thread serves them all.
    thread_local Allowance a;
    return a;
}

void forgetWaits()
{
    Allowance &a = allowance();
    a.spentMs = 0;
    a.lastMs = 0;
    a.waiting = false;
    a.ranOut = false;
}

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Tells where a user action begins: a click or a key while no handler
// works (a click in a handler's own message box is part of its action), and
// the moment the event loop the waits came in has nothing left to do.
class ActionWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
            if (!handlerAtWork())
                forgetWaits();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

    void loopIdle()
    {
        const Allowance &a = allowance();
        if ((a.spentMs > 0 || a.waiting || a.ranOut) && currentLoopLevel() <= a.level)
            forgetWaits();
    }
};

void watchActions()
{
    static bool watching = false;
    auto *app = QCoreApplication::instance();
    if (watching || !app || QThread::currentThread() != app->thread())
        return;
    watching = true;
    auto *watch = new ActionWatch;
    watch->setParent(app);
    app->installEventFilter(watch);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, watch,
                         [watch] { watch->loopIdle(); });
}

int busyHandler(void *, int count)
{
    Allowance &a = allowance();
    if (count == 0) {
        // A wait begins: what the one before took is spent.
        if (a.waiting)
            a.spentMs += a.lastMs;
        else
            a.level = currentLoopLevel();
        a.waiting = true;
        a.lastMs = 0;
        a.clock.start();
    }
    if (a.ranOut)
        return 0;
    a.lastMs = a.clock.elapsed();
    if (a.spentMs + a.lastMs >= a.timeoutMs) {
        a.ranOut = true;
        return 0;
    }
    sqlite3_sleep(kStepMs);
    a.lastMs = a.clock.elapsed();
    if (a.lastMs >= kNoticeAfterMs)
        showNotice();
    return 1;
}

} // namespace

void waitForLocks(sqlite3 *db, int timeoutMs)
{
    allowance().timeoutMs = timeoutMs;
    watchActions();
    sqlite3_busy_handler(db, busyHandler, nullptr);
}

bool waitForLockStep(int tries)
{
    if (allowance().timeoutMs <= 0)
        allowance().timeoutMs = 5000;
    watchActions();
    return busyHandler(nullptr, tries) != 0;
}

void beginUserAction()
{
    forgetWaits();
}

bool lockWaitRanOut()
{
    return allowance().ranOut;
}

QString lockCauseText()
{
    return QStringLiteral("另一处的本系统(其他电脑上或另一个窗口中)或另一个程序正在使用该数据库,请等它用完后再试.");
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
