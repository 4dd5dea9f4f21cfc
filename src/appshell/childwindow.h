#pragma once
// Base of the secondary windows (customer records, queries, inspection,
// warehouse, fleet, marketing, mailbox, settings, equipment, help). Each is a
// top-level window holding one tab control of pages; the frame opens it on
// a page with a caption and size and is told when it is about to go.
#include <QMargins>
#include <QRect>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include <optional>

namespace appshell {

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget *parent = nullptr);
    ~ChildWindow() override;

    // The window's tab control of pages (nullptr for a window without one).
    virtual QTabWidget *pageTabs() const = 0;

    // Called by the frame when it opens the window on a page, after the page
    // has been chosen and before the window is enabled for use; a window
    // whose openings set up more than the page (heights of frames on the
    // page, say) does it here. Does nothing by default.
    virtual void prepareOpening(int page);

    // The page widget at the index, as T (nullptr when it is not a T).
    template <class T>
    T *page(int index) const
    {
        QTabWidget *tabs = pageTabs();
        return tabs ? qobject_cast<T *>(tabs->widget(index)) : nullptr;
    }

signals:
    // Emitted once, when the window is about to be destroyed.
    void aboutToBeDestroyed();

protected:
    void closeEvent(QCloseEvent *event) override;

    // Fills the tab control: page 0 without caption, then one page per
    // caption (pages 1..n), each built by the page registry under
    // registryName or, when none is registered, an empty page showing its
    // caption. The tab headers are hidden: the frame chooses the page. Then
    // runs the set-up routines registered for the window.
    void buildPages(const QString &registryName, QTabWidget *tabs, const QStringList &captions);

private:
    bool m_announced = false;
};

// An empty page that shows its caption, for a page not built yet.
QWidget *createPlaceholderPage(const QString &caption, QWidget *parent = nullptr);
// Hides the tab headers of a page control whose pages are chosen in code
// (they then take no room when the control has no pages yet) and lets only
// the page on show count for its size.
void preparePageTabs(QTabWidget *tabs);
// Where a window goes so that its frame, title bar included, lies on the
// screen's available area: the window's own geometry (inside its frame),
// for a window of the size wanted whose frame adds `frame` around it. A
// window larger than the area with its frame is made as large as the area
// allows, never smaller than `smallest`; the frame's top-left corner goes
// to `frameTopLeft` as far as the area allows, or the window is centred in
// the area when none is given. One that still does not fit starts at the
// area's left or top edge, so that its title bar and its left part stay
// within reach.
QRect placeOnScreen(const QRect &available, const QMargins &frame, const QSize &size,
                    const QSize &smallest, std::optional<QPoint> frameTopLeft = std::nullopt);
// The frame the window system puts around a window: the one it gave, or
// while it has given none yet (a window not shown, or not framed yet by the
// window manager) the style's title bar and frame.
QMargins windowFrame(const QWidget *window);
// Centres a window with its frame on its screen's available area, fitted
// to it as fitOnScreen does.
void centreOnScreen(QWidget *window);
// Keeps a window with its frame on its screen's available area: a window
// wider or taller than the area is made as wide or as tall as the area
// allows (its pages then scroll), never smaller than its minimum size, and
// moved into the area; one that still does not fit starts at the area's
// left or top edge.
//
// Either way the window is placed again, from the size it was placed with,
// once the window system gives it a frame other than the one reckoned with
// (on X11 the window manager frames a window a while after it is shown):
// a title bar above the screen's top would leave the window's close button
// out of reach. A window the user has moved or resized within the same
// frame is left where and as it is.
void fitOnScreen(QWidget *window);

} // namespace appshell
