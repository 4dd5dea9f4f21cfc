#pragma once
// Base of the secondary windows (customer records, queries, inspection,
// warehouse, fleet, marketing, mailbox, settings, equipment, help). Each is a
// top-level window holding one tab control of pages; the frame opens it on
// a page with a caption and size and is told when it is about to go.
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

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
// Centres a window with its frame on its screen's available area; a window
// wider or taller than the area starts at the area's left or top edge.
void centreOnScreen(QWidget *window);
// Keeps a window with its frame on its screen's available area: a window
// wider or taller than the area is made as wide or as tall as the area
// allows (its pages then scroll), never smaller than its minimum size, and
// moved into the area; one that still does not fit starts at the area's
// left or top edge. Before the window is shown its frame is reckoned as
// the style's title bar and frame.
void fitOnScreen(QWidget *window);

} // namespace appshell
