#include "appshell/childwindow.h"

#include "appshell/pageregistry.h"

#include <QCloseEvent>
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

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize outer = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(available.x() + (available.width() - outer.width()) / 2,
                 available.y() + (available.height() - outer.height()) / 2);
}

void fitOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    if (!window->isVisible() || frame.isNull()) {
        const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        frame = QMargins(border, title + border, border, border);
    }
    const int room = available.height() - frame.top() - frame.bottom();
    if (window->height() > room)
        window->resize(window->width(), room);
    const QSize whole = window->size().grownBy(frame);
    const QRect placed(window->isVisible() ? outer.topLeft() : window->pos(), whole);
    const int x = qBound(available.left(), placed.left(), available.right() + 1 - whole.width());
    const int y = qBound(available.top(), placed.top(), available.bottom() + 1 - whole.height());
    if (QPoint(x, y) != placed.topLeft())
        window->move(x, y);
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
