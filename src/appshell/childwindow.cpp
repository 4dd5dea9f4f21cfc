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

// The frame a window's title bar and borders add around it: the one the
// window system gave, or before the window is shown (or where the system
// reports none yet) the style's title bar and frame.
QMargins frameOf(const QWidget *window)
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

} // namespace

void centreOnScreen(QWidget *window)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(placeAlong(available.x() + (available.width() - outer.width()) / 2, outer.width(),
                            available.x(), available.width()),
                 placeAlong(available.y() + (available.height() - outer.height()) / 2, outer.height(),
                            available.y(), available.height()));
}

void fitOnScreen(QWidget *window)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    // What the area leaves for the window inside its frame; never less than
    // the window's smallest size.
    const QSize room = available.size().shrunkBy(frame);
    const QSize fitted = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (fitted != window->size())
        window->resize(fitted);
    const QSize whole = window->size().grownBy(frame);
    const QPoint placed = window->isVisible() ? window->frameGeometry().topLeft() : window->pos();
    const QPoint moved(placeAlong(placed.x(), whole.width(), available.left(), available.width()),
                       placeAlong(placed.y(), whole.height(), available.top(), available.height()));
    if (moved != placed)
        window->move(moved);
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
