// The help viewer: the first page, the tree of functions with the page each
// item shows, headings that show nothing, and the delivered help pages.
#include "appshell/helpwindow.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

// Flattens the tree two levels deep, each top-level item followed by its direct children, and
// visits no deeper level. everyItemsPageIsDelivered relies on this order matching the indexes of
// treeEntries() and pageForIndex().
QList<QTreeWidgetItem *> itemsInOrder(QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> items;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *group = tree->topLevelItem(top);
        items << group;
        for (int child = 0; child < group->childCount(); ++child)
            items << group->child(child);
    }
    return items;
}

// Returns the first item in that order whose column 0 holds the text, or nullptr when none does.
QTreeWidgetItem *itemWithText(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItem *item : itemsInOrder(tree)) {
        if (item->text(0) == text)
            return item;
    }
    return nullptr;
}

// Chooses an item with the mouse, as the user does.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    // The item is scrolled into view first, so the centre of its rectangle lies in the viewport
    // when it is clicked.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QString readUtf8(const QString &path)
{
    QFile file(path);
    // An empty string stands for a file that could not be opened, which the length checks then
    // reject.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void firstPageIsLoginHelp();
    void itemShowsItsPage_data();
    void itemShowsItsPage();
    void headingLeavesThePage_data();
    void headingLeavesThePage();
    void resizeKeepsViewerInFrameAndShowsFirstPage();
    void everyItemsPageIsDelivered();
};

void TestHelp::firstPageIsLoginHelp()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::HelpWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("帮助--程序功能使用动态演示"));
    // shownPage() returns the full path of the page inside the fixture's help folder.
    QCOMPARE(window.shownPage(), fx.path(QStringLiteral("help/登陆说明.htm")));
    TS_FIND(QTextBrowser, viewer, &window, "超文本浏览框_关于_显示区");
    // The page is shown as HTML, not as its source text.
    const QString shown = viewer->document()->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("登陆")));
    QVERIFY(!shown.contains(QStringLiteral("<body")));
    QCOMPARE(viewer->documentTitle().isEmpty(), false);
}

void TestHelp::itemShowsItsPage_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::newRow("业务单录入") << QStringLiteral("业务单录入") << QStringLiteral("业务单录入.htm");
    QTest::newRow("操作员") << QStringLiteral("操作员") << QStringLiteral("操作员设置.htm");
    QTest::newRow("加油管理") << QStringLiteral("加油管理") << QStringLiteral("车辆加油管理.htm");
    QTest::newRow("车辆调度记录") << QStringLiteral("车辆调度记录") << QStringLiteral("车辆调度管理.htm");
    QTest::newRow("检货异常情况处理") << QStringLiteral("检货异常情况处理") << QStringLiteral("检货异常信息录入.htm");
    QTest::newRow("给总经理写信") << QStringLiteral("给总经理写信") << QStringLiteral("给总经理写信.htm");
}

void TestHelp::itemShowsItsPage()
{
    QFETCH(QString, item);
    QFETCH(QString, page);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::HelpWindow window;
    window.show();
    TS_FIND(QTreeWidget, tree, &window, "树型框_关于_菜单项");
    TS_FIND(QTextBrowser, viewer, &window, "超文本浏览框_关于_显示区");
    QTreeWidgetItem *chosen = itemWithText(tree, item);
    QVERIFY(chosen != nullptr);
    clickItem(tree, chosen);
    QCOMPARE(tree->currentItem(), chosen);
    QCOMPARE(window.shownPage(), fx.path(QStringLiteral("help/") + page));
    // More than 100 characters of rendered text rules out an empty or failed load.
    QVERIFY(viewer->document()->toPlainText().size() > 100);
}

void TestHelp::headingLeavesThePage_data()
{
    QTest::addColumn<QString>("heading");
    QTest::newRow("受理") << QStringLiteral("受理");
    QTest::newRow("系统菜单") << QStringLiteral("系统菜单");
    QTest::newRow("经理信箱") << QStringLiteral("经理信箱");
}

void TestHelp::headingLeavesThePage()
{
    QFETCH(QString, heading);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::HelpWindow window;
    window.show();
    TS_FIND(QTreeWidget, tree, &window, "树型框_关于_菜单项");
    TS_FIND(QTextBrowser, viewer, &window, "超文本浏览框_关于_显示区");
    // A page is shown first, so a heading that replaced or cleared it would change both the path
    // and the text compared below.
    clickItem(tree, itemWithText(tree, QStringLiteral("车辆管理")));
    const QString before = window.shownPage();
    const QString shownText = viewer->document()->toPlainText();
    QCOMPARE(before, fx.path(QStringLiteral("help/车辆管理.htm")));
    QTreeWidgetItem *group = itemWithText(tree, heading);
    QVERIFY(group != nullptr);
    clickItem(tree, group);
    QCOMPARE(tree->currentItem(), group);
    QCOMPARE(window.shownPage(), before);
    QCOMPARE(viewer->document()->toPlainText(), shownText);
}

void TestHelp::resizeKeepsViewerInFrameAndShowsFirstPage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::HelpWindow window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TS_FIND(QTreeWidget, tree, &window, "树型框_关于_菜单项");
    TS_FIND(QFrame, frame, &window, "外形框_关于_底框");
    TS_FIND(QTextBrowser, viewer, &window, "超文本浏览框_关于_显示区");
    TS_FIND(QTabWidget, tabs, &window, "选择夹1");
    clickItem(tree, itemWithText(tree, QStringLiteral("工资表")));
    QCOMPARE(window.shownPage(), fx.path(QStringLiteral("help/工资表.htm")));

    window.resize(1000, 700);
    // The tab widget follows the window's new size, and the resize returns the viewer from the
    // salary page to the login help page.
    QTRY_COMPARE(tabs->size(), QSize(1000, 700));
    QCOMPARE(window.shownPage(), fx.path(QStringLiteral("help/登陆说明.htm")));
    QTRY_VERIFY(frame->width() > 700);
    // The tree keeps a width of 184 pixels, and the frame lies to its right within the window.
    QCOMPARE(tree->width(), 184);
    QVERIFY(frame->x() > tree->x() + tree->width() - 1);
    QVERIFY(frame->x() + frame->width() <= window.width());
    // The viewer fills the frame but for a border of at most 5 pixels.
    QVERIFY(viewer->x() >= 0 && viewer->y() >= 0);
    // A difference of at most 10 pixels per dimension allows a border of at most 5 pixels on each
    // side.
    QVERIFY(frame->width() - viewer->width() <= 10);
    QVERIFY(frame->height() - viewer->height() <= 10);
    QVERIFY(viewer->x() + viewer->width() <= frame->width());
    QVERIFY(viewer->y() + viewer->height() <= frame->height());
    QVERIFY(tree->height() > 600);
}

void TestHelp::everyItemsPageIsDelivered()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    appshell::HelpWindow window;
    TS_FIND(QTreeWidget, tree, &window, "树型框_关于_菜单项");
    const QList<QTreeWidgetItem *> items = itemsInOrder(tree);
    // The tree shows exactly the 42 entries of treeEntries(), in the same order and with the same
    // texts.
    QCOMPARE(items.size(), 42);
    QCOMPARE(appshell::HelpWindow::treeEntryCount(), 42);

    QSet<QString> pages;
    int headings = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QString page = appshell::HelpWindow::pageForIndex(i);
        QCOMPARE(items.at(i)->text(0), QString::fromUtf8(appshell::HelpWindow::treeEntries()[i].item));
        // An entry with an empty page is a heading; it must have children, so no empty leaf passes
        // as a heading.
        if (page.isEmpty()) {
            ++headings;
            QVERIFY2(items.at(i)->childCount() > 0, qPrintable(items.at(i)->text(0)));
            continue;
        }
        pages.insert(page);
        const QString path = fx.path(QStringLiteral("help/") + page);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Real documentation: a titled HTML page of some length that names
        // the function it describes.
        const QString html = readUtf8(path);
        QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(page));
        QVERIFY2(html.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive), qPrintable(page));
        QTextDocument document;
        document.setHtml(html);
        const QString plain = document.toPlainText();
        QVERIFY2(plain.size() > 300, qPrintable(page));
        QVERIFY2(plain.contains(items.at(i)->text(0)), qPrintable(page));
    }
    // 42 entries less 9 headings leave 33 items, and 33 distinct pages mean no two items share a
    // page.
    QCOMPARE(headings, 9);
    QCOMPARE(pages.size(), 33);
    // The delivered help folder holds exactly these pages.
    const QStringList delivered = QDir(fx.path(QStringLiteral("help"))).entryList({QStringLiteral("*.htm")}, QDir::Files);
    // The help folder holds exactly these pages: no item's page is missing and no extra .htm file
    // is delivered.
    QCOMPARE(QSet<QString>(delivered.begin(), delivered.end()), pages);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
