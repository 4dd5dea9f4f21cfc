#include "appshell/childwindow.h"

#include "appshell/pageregistry.h"

#include <QCloseEvent>
#include <QMargins>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace appshell {

namespace {

// A tab bar that takes no room: the pages are chosen in code only.
class HiddenTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    QSize sizeHint() const override { return QSize(0, 0); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }
};

// Gives access to QTabWidget's protected setTabBar.
struct TabWidgetAccess : QTabWidget {
    using QTabWidget::setTabBar;
};

// The keys with which a tab control pages through its pages (Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PageUp, Ctrl+PageDown) do nothing on a control whose
// pages the frame chooses: a page is shown only by its opening handler,
// which also sets the window's caption and size, the menus and the page's
// mode. (The bar of such a control is hidden and takes no focus, so neither
// the mouse nor the arrow keys reach it.)
class PageKeysGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isPageKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isPageKey(const QKeyEvent *key)
    {
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
};

// Only the page on show counts for the control's size, so a window can be
// opened at the size of the page it opens on.
void sizeToCurrentPage(QTabWidget *tabs, int current)
{
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (i == current)
            page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        else
            page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    tabs->updateGeometry();
}

} // namespace

void preparePageTabs(QTabWidget *tabs)
{
    if (tabs->count() == 0 && !dynamic_cast<HiddenTabBar *>(tabs->tabBar())) {
        auto *bar = new HiddenTabBar(tabs);
        bar->setObjectName(tabs->tabBar()->objectName());
        static_cast<TabWidgetAccess *>(tabs)->setTabBar(bar);
    }
    tabs->tabBar()->hide();
    // The bar never takes the focus: the keys could not page through it.
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    if (tabs->property("logistics_sizeToPage").toBool())
        return;
    tabs->setProperty("logistics_sizeToPage", true);
    tabs->installEventFilter(new PageKeysGuard(tabs));
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     [tabs](int index) { sizeToCurrentPage(tabs, index); });
    sizeToCurrentPage(tabs, tabs->currentIndex());
}

ChildWindow::ChildWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildWindow::~ChildWindow()
{
    if (!m_announced) {
        m_announced = true;
        emit aboutToBeDestroyed();
    }
}

void ChildWindow::prepareOpening(int page)
{
    Q_UNUSED(page);
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_announced) {
        m_announced = true;
        emit aboutToBeDestroyed();
    }
}

void ChildWindow::buildPages(const QString &registryName, QTabWidget *tabs,
                             const QStringList &captions)
{
    while (tabs->count() > 0) {
        QWidget *old = tabs->widget(0);
        tabs->removeTab(0);
        delete old;
    }
    preparePageTabs(tabs);
    QWidget *first = PageRegistry::createPage(registryName, 0, this);
    tabs->addTab(first ? first : new QWidget, QString());
    for (int i = 0; i < captions.size(); ++i) {
        QWidget *page = PageRegistry::createPage(registryName, i + 1, this);
        if (!page)
            page = createPlaceholderPage(captions.at(i));
        tabs->addTab(page, captions.at(i));
    }
    sizeToCurrentPage(tabs, tabs->currentIndex());
    PageRegistry::runWindowInit(registryName, this);
}

namespace {

// Where a window of the given extent starts along one side of the screen's
// available area (first .. first + room - 1): where it wants to, as long as
// it ends inside the area; at the area's start when it is larger than the
// area, so that its title bar and its left part stay within reach.
int placeAlong(int wanted, int extent, int first, int room)
{
    if (extent >= room)
        return first;
    return qBound(first, wanted, first + room - extent);
}

QScreen *screenOf(const QWidget *window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Where the window's frame starts now: around the window once it is on
// show, where it was moved to before.
QPoint frameTopLeft(const QWidget *window, const QMargins &frame)
{
    if (!window->isVisible())
        return window->pos();
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// Places a window on its screen, and again each time the window system
// reports a frame other than the one it was placed with.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    static ScreenKeeper *of(QWidget *window)
    {
        for (QObject *child : window->children())
            if (auto *keeper = dynamic_cast<ScreenKeeper *>(child))
                return keeper;
        return new ScreenKeeper(window);
    }

    // Places the window at the size it has now, centred or where it is.
    void place(bool centred)
    {
        m_centred = centred;
        m_size = m_window->size();
        apply(windowFrame(m_window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
            case QEvent::UpdateRequest:
            case QEvent::Paint:
                check();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        if (m_placing || !m_window->isVisible() || m_window->isMaximized() || m_window->isFullScreen())
            return;
        const QMargins frame = windowFrame(m_window);
        if (frame == m_frame)
            return;
        // Placed again from the size it was placed with, unless the user
        // has given it another.
        if (m_window->size() != m_placedSize)
            m_size = m_window->size();
        apply(frame);
    }

    void apply(const QMargins &frame)
    {
        m_frame = frame;
        QScreen *screen = screenOf(m_window);
        if (!screen)
            return;
        std::optional<QPoint> at;
        if (!m_centred)
            at = frameTopLeft(m_window, frame);
        const QRect placed =
            placeOnScreen(screen->availableGeometry(), frame, m_size, m_window->minimumSize(), at);
        m_placedSize = placed.size();
        if (placed == m_window->geometry())
            return;
        m_placing = true;
        m_window->setGeometry(placed);
        m_placing = false;
    }

    QWidget *m_window;
    bool m_centred = false;
    bool m_placing = false;
    QSize m_size;
    QSize m_placedSize;
    QMargins m_frame{-1, -1, -1, -1};
};

} // namespace

QRect placeOnScreen(const QRect &available, const QMargins &frame, const QSize &size, const QSize &smallest,
                    std::optional<QPoint> frameTopLeft)
{
    // What the area leaves for the window inside its frame; never less than
    // the window's smallest size.
    const QSize room = available.size().shrunkBy(frame);
    const QSize fitted = size.boundedTo(room).expandedTo(smallest);
    const QSize whole = fitted.grownBy(frame);
    const QPoint wanted = frameTopLeft.value_or(
        QPoint(available.x() + (available.width() - whole.width()) / 2,
               available.y() + (available.height() - whole.height()) / 2));
    const QPoint at(placeAlong(wanted.x(), whole.width(), available.left(), available.width()),
                    placeAlong(wanted.y(), whole.height(), available.top(), available.height()));
    return QRect(at + QPoint(frame.left(), frame.top()), fitted);
}

QMargins windowFrame(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (window->isVisible() && !frame.isNull())
        return frame;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(border, title + border, border, border);
}

void centreOnScreen(QWidget *window)
{
    ScreenKeeper::of(window)->place(true);
}

void fitOnScreen(QWidget *window)
{
    ScreenKeeper::of(window)->place(false);
}

QWidget *createPlaceholderPage(const QString &caption, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("占位页"));
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(caption, page);
    label->setObjectName(QStringLiteral("标签_占位页_标题"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace appshell
