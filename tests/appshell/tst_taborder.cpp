// The Tab key walks a page's controls in reading order: group by group as
// they stand on the page, and within a group left to right, top to bottom.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programmain.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QTabBar>
#include <QtTest>

#include <algorithm>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;

namespace {

bool takesTab(QWidget *w, QWidget *window)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || qobject_cast<QTabBar *>(w)
        || qobject_cast<QScrollArea *>(w))
        return false;
    // Parts of a compound control (a combo's or spin box's edit) go with it.
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)
            || qobject_cast<QAbstractItemView *>(p))
            return false;
    }
    return true;
}

bool holdsTabStop(QWidget *w, QWidget *window)
{
    if (takesTab(w, window))
        return true;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (takesTab(child, window))
            return true;
    }
    return false;
}

// The children of a container in reading order: rows from top to bottom
// (siblings whose middles lie beside each other share a row), each row from
// left to right. A child holding several controls (a group, a frame) is read
// whole where it stands.
void readingOrder(QWidget *container, QWidget *window, QList<QWidget *> &order)
{
    QList<QWidget *> children;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisibleTo(window) && holdsTabStop(w, window))
            children << w;
    }
    std::sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) {
        return a->geometry().center().y() < b->geometry().center().y();
    });
    QList<QList<QWidget *>> rows;
    for (QWidget *w : std::as_const(children)) {
        const int middle = w->geometry().center().y();
        if (!rows.isEmpty()) {
            const QRect first = rows.last().first()->geometry();
            if (middle >= first.top() && middle <= first.bottom()) {
                rows.last() << w;
                continue;
            }
        }
        rows << QList<QWidget *>{w};
    }
    for (QList<QWidget *> &row : rows) {
        std::sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        for (QWidget *w : std::as_const(row)) {
            if (takesTab(w, window))
                order << w;
            else
                readingOrder(w, window, order);
        }
    }
}

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (QWidget *w : widgets) {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        list << QStringLiteral("%1@%2,%3").arg(w->objectName()).arg(at.x()).arg(at.y());
    }
    return list;
}

} // namespace

class TestTabOrder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void readingOrder_data();
    void readingOrder();
};

void TestTabOrder::initTestCase()
{
    QVERIFY(appshell::SetUpProgramTexts(*qApp));
}

void TestTabOrder::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestTabOrder::readingOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("车辆调度") << QStringLiteral("菜单_调度_车辆调度记录");
    QTest::newRow("外地入埠") << QStringLiteral("菜单_仓库_外地入埠货物管理");
    QTest::newRow("检货异常") << QStringLiteral("菜单_检货_检货异常情况处理");
    QTest::newRow("客户拜访") << QStringLiteral("菜单_市场_客户拜访记录");
    // Pages whose company and address boxes take wider places than their
    // neighbours.
    QTest::newRow("外部合作公司") << QStringLiteral("菜单_受理_外部合作公司录入");
    QTest::newRow("客户信息查询") << QStringLiteral("菜单_查询_客户信息");
    QTest::newRow("业务单详细信息") << QStringLiteral("菜单_查询_业务单#OrderQueryDetailPage");
    // Pages whose date-time, phone and company boxes were given wider
    // places.
    QTest::newRow("客户信息预设") << QStringLiteral("菜单_受理_客户信息预设");
    QTest::newRow("客户投诉记录") << QStringLiteral("菜单_受理_客户投诉记录");
    QTest::newRow("代理机构") << QStringLiteral("菜单_受理_代理机构");
    QTest::newRow("业务单查询") << QStringLiteral("菜单_查询_业务单");
    QTest::newRow("司机管理") << QStringLiteral("菜单_调度_司机管理");
    QTest::newRow("车辆维修保养") << QStringLiteral("菜单_调度_车辆维修保养管理");
    QTest::newRow("市场人员业绩提成") << QStringLiteral("菜单_市场_市场人员业绩提成");
}

void TestTabOrder::readingOrder()
{
    QFETCH(QString, action);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    // "<menu item>#<page>": a page reached from another page of its window.
    QVERIFY(triggerMenu(main, action.section(QLatin1Char('#'), 0, 0)));
    appshell::ChildWindow *window = main->openChildWindow();
    QVERIFY(window && window->pageTabs());
    if (const QString pageName = action.section(QLatin1Char('#'), 1); !pageName.isEmpty()) {
        QTabWidget *tabs = window->pageTabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->objectName() == pageName)
                tabs->setCurrentIndex(i);
        }
        QCOMPARE(tabs->currentWidget()->objectName(), pageName);
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    QWidget *page = window->pageTabs()->currentWidget();

    QList<QWidget *> expected;
    ::readingOrder(page, window, expected);
    QVERIFY2(expected.size() > 3, qPrintable(names(expected).join(u' ')));

    // The order the Tab key takes, from the page's first control round.
    QList<QWidget *> chain;
    QWidget *w = expected.first();
    do {
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w && w != expected.first());
    if (chain != expected)
        qWarning().noquote() << "reading order:" << names(expected).join(u' ');
    QVERIFY2(chain == expected, qPrintable(QStringLiteral("Tab goes %1\n   reading order %2")
                                               .arg(names(chain).join(u' '), names(expected).join(u' '))));
}

QTEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
