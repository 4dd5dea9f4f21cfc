#include "platform/pendingevents.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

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

// Drops user input except for one widget and what it holds.
class GuardFilter : public QObject {
public:
    QPointer<QObject> open;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isInput(event))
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

void handlePendingEventsWithoutInput()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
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
