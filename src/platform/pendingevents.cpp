/*
 * Keeps user input from starting a second action while a handler works, and postpones what would
 * disturb that work. Filters installed on the application drop input: InputBlocker drops all of it
 * for one pass of pending events, and GuardFilter drops all but one widget's. Input for dialogs
 * registered by DialogInput always passes. While any HandlerWork lives (g_handlerWork above zero),
 * timer database work and held window closes are queued in deferredWork, and the end of the
 * outermost HandlerWork runs them from the event loop. CloseHold counts its holders so that one
 * filter refuses closes for all of them.
 */
#include "platform/pendingevents.h"

#include "platform/dialogs.h"
#include "platform/lockwait.h"
#include "platform/programend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The events every filter here counts as user input; painting, timers and Close are never input,
// so they pass.
bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Number of HandlerWork objects alive now; they nest, and deferred work waits until this is back
// to zero.
int g_handlerWork = 0;

// key names the timer or window a queued work belongs to, so repeated ticks or close requests
// queue it once; context is watched, and work whose context was deleted is skipped.
struct DeferredWork {
    const QObject *key;
    QPointer<QObject> context;
    std::function<void()> work;
};

std::vector<DeferredWork> &deferredWork()
{
    static std::vector<DeferredWork> list;
    return list;
}

// Runs the database work of timers that came while a handler worked.
void runDeferredWork()
{
    // A new HandlerWork may have begun between scheduling and this run; the queue then stays, and
    // the end of that work schedules this run again.
    if (g_handlerWork > 0)
        return;   // runs once that work is over
    // Swapped out first, so that work queued while these run goes to a fresh list instead of the
    // one being walked.
    std::vector<DeferredWork> due;
    due.swap(deferredWork());
    for (DeferredWork &d : due) {
        if (d.context && d.work) {
            // Each timer's work is an action of its own.
            beginUserAction();
            d.work();
        }
    }
}

// The dialogs of handlers that are open now.
std::vector<QPointer<QWidget>> &openDialogs()
{
    static std::vector<QPointer<QWidget>> dialogs;
    return dialogs;
}

bool holds(const QWidget *dialog, const QObject *watched)
{
    for (const QObject *o = watched; o; o = o->parent())
        if (o == dialog)
            return true;
    return false;
}

// Whether input for the object goes to an open dialog of a handler (or to
// a popup of one, such as a combo's list).
bool reachesOpenDialog(QObject *watched)
{
    if (openDialogs().empty())
        return false;
    QObject *target = watched;
    // Input reaches a QWindow before its widgets; it is mapped to its top-level widget, and a
    // window with none matches no dialog (target null).
    if (auto *window = qobject_cast<QWindow *>(watched)) {
        target = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                target = top;
                break;
            }
        }
    }
    for (const QPointer<QWidget> &dialog : openDialogs())
        if (dialog && holds(dialog, target))
            return true;
    return false;
}

// Drops user input except for one widget and what it holds (and the open
// dialogs of handlers).
class GuardFilter : public QObject {
public:
    QPointer<QObject> open;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Input for a handler's dialog, or for anything inside one, is never dropped here.
        if (!isInput(event) || reachesOpenDialog(watched))
            return QObject::eventFilter(watched, event);
        // The window system's input reaches a window before its widgets.
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            // At the window level only the window holding open lets input through; the
            // widget-level check below then narrows it to open and its children. With no open
            // widget, every window drops it.
            auto *widget = qobject_cast<QWidget *>(open.data());
            return !(widget && widget->window()->windowHandle() == window);
        }
        // With open null the loop never runs and all input is dropped.
        for (QObject *o = watched; o && open; o = o->parent())
            if (o == open)
                return QObject::eventFilter(watched, event);
        return true;
    }
};

// Drops the double-click event of a push or tool button.
class OneClickFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *button = qobject_cast<QAbstractButton *>(watched);
            if (button && !button->isCheckable())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The guards of works running now, the latest last.
std::vector<InputGuard *> &liveGuards()
{
    static std::vector<InputGuard *> guards;
    return guards;
}

// Whether a close of the object is held while work runs: a window of the
// program's own, not a handler's dialog, a window that closes itself or a
// popup, and the program not ending.
bool holdsClose(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->isWindow() || programEnded())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
        return false;
    default:
        break;
    }
    // A handler's dialog is not held, so it can close while the handler waits on it.
    return !isSelfClosing(widget) && !reachesOpenDialog(widget);
}

// Closes the window once no handler is at work (runDeferredWork), once
// however often it was asked.
void closeAfterWork(QWidget *window)
{
    // A window asked to close several times is queued once.
    for (const DeferredWork &d : deferredWork())
        if (d.key == window)
            return;
    QPointer<QWidget> held(window);
    deferredWork().push_back({window, window, [held]() {
                                  if (held)
                                      held->close();
                              }});
}

class CloseHoldFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !holdsClose(watched))
            return QObject::eventFilter(watched, event);
        auto *window = static_cast<QWidget *>(watched);
        // Refused and consumed, so the window's own close handling does not run now; it runs when
        // the queued close() happens after the work.
        event->ignore();
        // The guards are copied before the callbacks run, so a callback that ends a guard does not
        // change the list being walked.
        const std::vector<InputGuard *> guards = liveGuards();
        for (InputGuard *guard : guards) {
            if (guard->closeAsked())
                guard->closeAsked()(window);
        }
        closeAfterWork(window);
        return true;
    }
};

int g_closeHolds = 0;
CloseHoldFilter *g_closeHoldFilter = nullptr;

class InputBlocker : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return isInput(event) || QObject::eventFilter(watched, event);
    }
};

} // namespace

HandlerWork::HandlerWork()
{
    ++g_handlerWork;
}

HandlerWork::~HandlerWork()
{
    // Only the end of the outermost work schedules the queue, and through a zero timer, so it runs
    // from the event loop rather than inside this destructor.
    if (--g_handlerWork == 0 && !deferredWork().empty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &runDeferredWork);
}

bool handlerAtWork()
{
    return g_handlerWork > 0;
}

void connectDatabaseWork(QTimer *timer, QObject *context, std::function<void()> work)
{
    QObject::connect(timer, &QTimer::timeout, context, [timer, context, work]() {
        if (!handlerAtWork()) {
            beginUserAction();
            work();
            return;
        }
        // Ticks that come while a handler works queue the timer's work once.
        for (const DeferredWork &d : deferredWork())
            if (d.key == timer)
                return;   // already due
        deferredWork().push_back({timer, context, work});
    });
}

DialogInput::DialogInput(QWidget *dialog)
    : m_dialog(dialog)
{
    openDialogs().push_back(dialog);
}

DialogInput::~DialogInput()
{
    std::vector<QPointer<QWidget>> &dialogs = openDialogs();
    // Removes this dialog and any entry whose dialog was already deleted.
    for (auto it = dialogs.begin(); it != dialogs.end();) {
        if (!*it || it->data() == m_dialog)
            it = dialogs.erase(it);
        else
            ++it;
    }
}

CloseHold::CloseHold()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Only the first holder installs the filter; the filter is made once and kept for later holds.
    if (g_closeHolds++ > 0 || !app)
        return;
    if (!g_closeHoldFilter)
        g_closeHoldFilter = new CloseHoldFilter;
    app->installEventFilter(g_closeHoldFilter);
}

CloseHold::~CloseHold()
{
    // Only the last holder removes the filter; a close arriving afterwards closes at once.
    if (--g_closeHolds > 0 || !g_closeHoldFilter)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(g_closeHoldFilter);
}

void handlePendingEventsWithoutInput()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // HandlerWork defers timer work and CloseHold holds closes during processEvents; the blocker
    // lives on the stack, so it is removed before it is destroyed.
    const HandlerWork work;
    const CloseHold hold;
    InputBlocker blocker;
    app->installEventFilter(&blocker);
    QCoreApplication::processEvents();
    app->removeEventFilter(&blocker);
}

InputGuard::InputGuard(QObject *open)
    : m_filter(nullptr)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    auto *filter = new GuardFilter;
    filter->open = open;
    m_filter = filter;
    app->installEventFilter(filter);
    // liveGuards is what CloseHoldFilter walks to call setCloseAsked callbacks.
    liveGuards().push_back(this);
    m_closeHold = std::make_unique<CloseHold>();
}

InputGuard::~InputGuard()
{
    // The close hold goes first; m_work, a member, ends after this body, and as the last work its
    // end runs the closes that were held.
    m_closeHold.reset();
    std::vector<InputGuard *> &guards = liveGuards();
    guards.erase(std::remove(guards.begin(), guards.end(), this), guards.end());
    if (QCoreApplication *app = QCoreApplication::instance(); app && m_filter)
        app->removeEventFilter(m_filter);
    delete m_filter;
}

void InputGuard::setCloseAsked(std::function<void(QWidget *)> asked)
{
    m_closeAsked = std::move(asked);
}

void InputGuard::setOpen(QObject *open)
{
    // m_filter is only ever the GuardFilter made in the constructor, or null when there was no
    // application.
    if (m_filter)
        static_cast<GuardFilter *>(m_filter)->open = open;
}

void installOneClickOneAction()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Installed at most once per program; parented to the application, so it is deleted with it.
    static QObject *installed = nullptr;
    if (!app || installed)
        return;
    installed = new OneClickFilter;
    installed->setParent(app);
    app->installEventFilter(installed);
}

} // namespace platform
