#include "platform/pendingevents.h"

#include "platform/lockwait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace platform {

namespace {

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

int g_handlerWork = 0;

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
    if (g_handlerWork > 0)
        return;   // runs once that work is over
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
        if (!isInput(event) || reachesOpenDialog(watched))
            return QObject::eventFilter(watched, event);
        // The window system's input reaches a window before its widgets.
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            auto *widget = qobject_cast<QWidget *>(open.data());
            return !(widget && widget->window()->windowHandle() == window);
        }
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
    for (auto it = dialogs.begin(); it != dialogs.end();) {
        if (!*it || it->data() == m_dialog)
            it = dialogs.erase(it);
        else
            ++it;
    }
}

void handlePendingEventsWithoutInput()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    const HandlerWork work;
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
}

InputGuard::~InputGuard()
{
    if (QCoreApplication *app = QCoreApplication::instance(); app && m_filter)
        app->removeEventFilter(m_filter);
    delete m_filter;
}

void InputGuard::setOpen(QObject *open)
{
    if (m_filter)
        static_cast<GuardFilter *>(m_filter)->open = open;
}

void installOneClickOneAction()
{
    QCoreApplication *app = QCoreApplication::instance();
    static QObject *installed = nullptr;
    if (!app || installed)
        return;
    installed = new OneClickFilter;
    installed->setParent(app);
    app->installEventFilter(installed);
}

} // namespace platform
