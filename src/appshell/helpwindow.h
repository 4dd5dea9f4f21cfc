#pragma once
// The help viewer: a tree of the program's functions on the left and the
// help page of the chosen function (help/<page>.htm under the program's
// folder) on the right.
#include "appshell/childwindow.h"

#include <QString>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class HelpWindow;
}

namespace appshell {

class HelpWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    QTabWidget *pageTabs() const override;

    struct TreeEntry {
        const char *item;   // text of the tree item
        const char *page;   // help page file, nullptr for a group heading
        int level;          // 0 top level, 1 under the last top-level item
    };
    // The tree in its order; the index of an entry is the item's index.
    static const TreeEntry *treeEntries();
    static int treeEntryCount();
    // The page file shown for the item index, empty for a heading or an
    // index outside the tree.
    static QString pageForIndex(int index);
    // The full path of a help page.
    static QString helpPagePath(const QString &page);
    // The page first shown (and shown again after every resize).
    static QString firstPage();

    // The file the viewer shows at present (empty before the first page).
    QString shownPage() const;

    // Handlers.
    void LayoutHelpWindow();
    void ShowHelpPage();
    void IgnoreHelpTreeEvent();
    void IgnoreHelpWindowCreated();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTree();
    int indexOfItem(QTreeWidgetItem *item) const;
    void showPageFile(const QString &page);

    std::unique_ptr<Ui::HelpWindow> ui;
};

} // namespace appshell
