// The main window frame: caption, menu tree, toolbar, status bar and clock,
// the pages of 选择夹_功能集, the about box, and the page registry through
// which the department layers put their pages, window set-ups and handlers
// into the frame.
#include "appshelltest.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/departmentwindows/querywindow.h"
#include "platform/convert.h"
#include "platform/programend.h"
#include "testsupport.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;
using appshell::PageRegistry;

namespace {

MainWindow *openMain(const QString &role = QStringLiteral("管理员"))
{
    // The session is started before the window is built because the status bar reads it: statusBar
    // expects 赵六 in part 1, the role in part 3 and 调度室 in part 5.
    startSession(role, QString(), QStringLiteral("赵六"), QStringLiteral("调度室"));
    auto *main = new MainWindow;
    main->show();
    return main;
}

// The main window's size: 800 × 600, or on a screen without room for that
// with the window's frame, as wide and as high as the screen allows.
QSize expectedSize(MainWindow *main)
{
    // The frame is the difference between the outer geometry and the client size. For example, an
    // 810×632 frame geometry around an 800×600 window gives a 10×32 frame.
    const QSize frame = main->frameGeometry().size() - main->size();
    // boundedTo keeps the smaller value of each dimension. With a 10×32 frame, a 1024×768 free
    // area gives 800×600, and an 800×600 free area gives 790×568.
    return QSize(800, 600).boundedTo(main->screen()->availableGeometry().size() - frame);
}

// The captions of a menu, "-" for a separator.
QStringList captions(QMenu *menu)
{
    QStringList list;
    // Action texts keep their & mnemonic markers, which is why menuTree_data lists captions such
    // as "管理设置(&1)".
    for (QAction *action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// This page's object name 探针页 lets registeredPageReplacesThePlaceholder tell it apart from the
// frame's own pages and from the 占位页 placeholder.
class ProbePage : public QWidget {
public:
    explicit ProbePage(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("探针页"));
        auto *button = new QPushButton(QStringLiteral("返回主界面"), this);
        // The return click in registeredPageReplacesThePlaceholder finds the button by this object
        // name. After the click, the test expects page 0 again.
        button->setObjectName(QStringLiteral("按钮_受理_返回主界面"));
    }
};

} // namespace

// QtTest runs each private slot as a test. It calls cleanup after every one, so each test builds
// its own fixture and window.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void captionSizeAndPictures();
    void menuTree_data();
    void menuTree();
    void toolbar();
    void statusBar();
    void statusBarShowsTheWholeName();
    void closeBoxWithSecondaryWindowOpen_data();
    void closeBoxWithSecondaryWindowOpen();
    void clockTicks();
    void functionPages();
    void aboutBox();
    void separatorsAndActionlessItemsDoNothing();
    void registeredPageReplacesThePlaceholder();
    void registeredHandlerRunsInsteadOfTheFrame();
    void registeredChildPageAndWindowInit();
};

void TestMainWindow::cleanup()
{
    // Closing the windows and freeing the program state between tests resets MainWindow::instance
    // and the session for the next openMain.
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestMainWindow::captionSizeAndPictures()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // The window registers itself as the single instance as soon as it is constructed.
    QCOMPARE(MainWindow::instance(), main);
    QCOMPARE(main->windowTitle(), QStringLiteral("【Telmoran】物流公司信息系统"));
    // The window is waited on until it is exposed so that its frame geometry is known;
    // expectedSize and the containment check both depend on it.
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QCOMPARE(main->size(), expectedSize(main));
    QVERIFY(main->screen()->availableGeometry().contains(main->frameGeometry()));
    QVERIFY(!main->windowIcon().isNull());
    QCOMPARE(main->centralWidget(), main->functionTabs());
    QCOMPARE(main->functionTabs()->objectName(), QStringLiteral("选择夹_功能集"));
    // The tab control fills the client area between toolbar and status bar.
    QTRY_VERIFY(main->functionTabs()->width() == main->width());
    TS_FIND(QToolButton, exitButton, main, "按钮_主界面_退出系统");
    QCOMPARE(exitButton->size(), QSize(91, 91));
    QVERIFY(!exitButton->icon().isNull());
    TS_FIND(QLabel, car, main, "图片框_主界面_汽车");
    TS_FIND(QLabel, notebook, main, "图片框_主界面_笔记本");
    QCOMPARE(car->size(), QSize(450, 338));
    QCOMPARE(notebook->size(), QSize(320, 215));
    QVERIFY(!car->pixmap().isNull());
    QVERIFY(!notebook->pixmap().isNull());
    // Building the window sets the shipping-list row count in the shared program state.
    QCOMPARE(appshell::state().ShippingListRowCount, 3);
    delete main;
    // Deleting the window clears the instance register, so no dangling pointer stays behind.
    QVERIFY(!MainWindow::instance());
}

void TestMainWindow::menuTree_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    // Each row's title doubles as its QtTest row name. UTF-8 literals are converted here so the
    // table can be written with plain strings.
    auto row = [](int menu, const char *title, std::initializer_list<const char *> items) {
        QStringList list;
        for (const char *item : items)
            list << QString::fromUtf8(item);
        QTest::newRow(title) << menu << QString::fromUtf8(title) << list;
    };
    // "-" marks where captions() must find a separator.
    row(0, "系统(&1)", {"管理设置(&1)", "系统设置(&2)", "数据备份(&3)", "-", "总经理专用查询(&4)", "-", "退出(&5)"});
    row(1, "受理(&2)", {"业务单录入(&1)", "导入", "发货清单录入(&2)", "签收信息录入(&3)", "-", "客户信息预设(&4)",
                      "外部合作公司录入(&5)", "客户投诉记录(&6)", "报价系统", "代理机构(&7)"});
    row(2, "查询(&3)", {"业务单(&1)", "发货清单(&2)", "客户信息(&3)", "-", "业务状态(&4)"});
    row(3, "检货(&4)", {"货物基本信息录入(&1)", "-", "检货查询(&2)", "检货异常情况处理(&3)"});
    row(4, "仓库(&5)", {"入库管理(&1)", "出库管理(&2)", "-", "外地入埠货物管理(&3)"});
    row(5, "调度(&6)", {"车辆管理(&1)", "司机管理(&2)", "车辆维修保养管理(&3)", "加油管理(&4)", "-", "车辆调度记录(&5)"});
    row(6, "后勤(&7)", {"职员信息(&1)", "工资表(&2)", "-", "后勤支出(&3)", "电器设备登记(&4)"});
    row(7, "市场(&8)", {"市场人员管理(&1)", "客户拜访记录(&2)", "市场人员业绩提成(&3)", "-", "客户投诉查询(&4)"});
    row(8, "信箱(&9)", {"总经理信箱(&1)", "业务主管信箱(&2)", "市场主管信箱(&3)"});
    row(9, "关于(&0)", {"操作帮助(&1)", "版权声明(&2)"});
}

void TestMainWindow::menuTree()
{
    QFETCH(int, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QList<QAction *> bar = main->menuBar()->actions();
    QCOMPARE(bar.size(), 10);
    // topMenu(i) must be the i-th action of the bar, so the menu index and the order on the bar
    // agree.
    QCOMPARE(bar.at(menu), main->topMenu(menu)->menuAction());
    QCOMPARE(main->topMenu(menu)->title(), title);
    QCOMPARE(captions(main->topMenu(menu)), items);
}

void TestMainWindow::toolbar()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QToolBar *bar = main->toolbar();
    QCOMPARE(bar->objectName(), QStringLiteral("工具条_主界面_常用功能"));
    // There are 19 actions: the 13 captioned buttons at the keys of texts, plus 6 separators at
    // indexes 1, 4, 8, 11, 14 and 17.
    QCOMPARE(bar->actions().size(), 19);
    const QMap<int, QString> texts = {
        {0, QStringLiteral("总经理专用查询")}, {2, QStringLiteral("业务单录入")}, {3, QStringLiteral("发货清单录入")},
        {5, QStringLiteral("业务单查询")}, {6, QStringLiteral("发货清单查询")}, {7, QStringLiteral("业务状态查询")},
        {9, QStringLiteral("货物基本信息录入")}, {10, QStringLiteral("货物异常情况处理")}, {12, QStringLiteral("入库管理")},
        {13, QStringLiteral("出库管理")}, {15, QStringLiteral("车辆维修保养管理")}, {16, QStringLiteral("车辆调度记录")},
        {18, QStringLiteral("动态教程")}};
    for (int i = 0; i < 19; ++i) {
        QAction *action = main->toolbarAction(i);
        // toolbarAction(i) is the action at bar position i, not the i-th button, so separators
        // count too.
        QCOMPARE(action, bar->actions().at(i));
        if (texts.contains(i)) {
            QVERIFY2(!action->isSeparator(), qPrintable(QString::number(i)));
            QCOMPARE(action->text(), texts.value(i));
            QVERIFY2(!action->icon().isNull(), qPrintable(QString::number(i)));
        } else {
            QVERIFY2(action->isSeparator(), qPrintable(QString::number(i)));
        }
    }
    // The thirteen buttons fit in the window's width.
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->sizeHint().width() <= 794);

    // Each button shows its text under its picture, in a smaller font than
    // the window's, and keeps its tooltip; no two pictures are the same.
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QList<QImage> pictures;
    // Only the 13 captioned actions are visited; separators have no button to check.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QAction *action = main->toolbarAction(it.key());
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        QVERIFY2(button, qPrintable(it.value()));
        QVERIFY(button->isVisible());
        // A caption may be broken over lines with '\n'. The joined text must still equal the
        // caption, and each line is measured against the button width below.
        QCOMPARE(button->text().remove(QLatin1Char('\n')), it.value());
        QCOMPARE(action->toolTip(), it.value());
        QVERIFY(button->font().pointSizeF() < main->font().pointSizeF());
        for (const QString &line : button->text().split(QLatin1Char('\n')))
            QVERIFY2(button->fontMetrics().horizontalAdvance(line) <= button->width(), qPrintable(line));
        // Each icon is rendered at 20×20 and compared pixel for pixel. Two buttons with the same
        // picture would fail on the second one.
        const QImage image = action->icon().pixmap(20, 20).toImage();
        QVERIFY2(!pictures.contains(image), qPrintable(it.value()));
        pictures << image;
    }
}

void TestMainWindow::statusBar()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain(QStringLiteral("岗位操作员"));
    QCOMPARE(main->statusBar()->objectName(), QStringLiteral("状态条_主界面_系统状态显示"));
    // These are the widths of parts 0 to 7 only. Part 8, the clock, stretches and is checked
    // separately; it has a tooltip but no fixed text here.
    const int widths[] = {50, 80, 40, 70, 40, 60, 85, 200};
    const QStringList texts = {QStringLiteral("操作员:"), QStringLiteral("赵六"), QStringLiteral("级别:"),
                               QStringLiteral("岗位操作员"), QStringLiteral("岗位:"), QStringLiteral("调度室"),
                               QStringLiteral("当前操作状态:"), QStringLiteral("等待操作!")};
    const QStringList hints = {QStringLiteral("当前操作员姓名"), QStringLiteral("操作员名字"),
                               QStringLiteral("该操作员所处的工作级别"), QStringLiteral("级别"),
                               QStringLiteral("操作员所在岗位"), QStringLiteral("岗位名称"), QString(), QString(),
                               QStringLiteral("时间")};
    // There are nine parts but only eight texts and widths, so part 8 is checked for its tooltip
    // 时间 alone. Parts 6 and 7 must have empty tooltips.
    for (int i = 0; i < 9; ++i) {
        QLabel *part = main->statusPart(i);
        QVERIFY(part);
        QVERIFY(main->statusBar()->isAncestorOf(part));
        QCOMPARE(part->toolTip(), hints.at(i));
        if (i < 8) {
            QCOMPARE(part->width(), widths[i]);
            QCOMPARE(part->text(), texts.at(i));
        }
    }
    // The eighth status-bar field takes the rest of the bar.
    QTRY_VERIFY(main->statusPart(8)->width() > 100);
    // Each part is framed apart from the next.
    for (int i = 0; i < 9; ++i)
        QVERIFY(main->statusPart(i)->frameWidth() > 0);
    // Each right edge must lie strictly left of the next part's left edge, so neighbouring frames
    // never touch; 8 pairs are checked.
    for (int i = 0; i + 1 < 9; ++i)
        QVERIFY(main->statusPart(i)->geometry().right() < main->statusPart(i + 1)->geometry().left());
}

void TestMainWindow::statusBarShowsTheWholeName()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The window is built without openMain so the name is the five-character 系统管理员 rather than 赵六.
    startSession(QStringLiteral("管理员"), QString(), QStringLiteral("系统管理员"), QStringLiteral("总经理室"));
    auto *main = new MainWindow;
    main->show();
    QLabel *part = main->statusPart(1);
    QCOMPARE(part->text(), QStringLiteral("系统管理员"));
    QTRY_VERIFY(part->isVisible());
    // Subtracting nothing for elision, the full text plus indent must fit inside the frame's
    // contents. A clipped name would fail here.
    QVERIFY(part->fontMetrics().horizontalAdvance(part->text()) + part->indent() <= part->contentsRect().width());
    // The longest role and a department of four characters fit as well.
    for (const auto &[index, text] : {std::pair{3, QStringLiteral("岗位操作员")}, std::pair{5, QStringLiteral("总经理室")}}) {
        QLabel *other = main->statusPart(index);
        QVERIFY2(other->fontMetrics().horizontalAdvance(text) + other->indent() <= other->contentsRect().width(),
                 qPrintable(text));
    }
    // And the clock shows its whole text.
    main->ShowStatusClock();
    QLabel *clock = main->statusPart(8);
    QTRY_VERIFY(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->contentsRect().width());
}

void TestMainWindow::closeBoxWithSecondaryWindowOpen_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("query window") << 0;
    QTest::newRow("settings window") << 1;
    QTest::newRow("fleet window") << 2;
}

void TestMainWindow::closeBoxWithSecondaryWindowOpen()
{
    QFETCH(int, window);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // Each opener must leave a window reported by openSecondaryWindow and must disable the main
    // window.
    switch (window) {
    case 0: main->OpenOrderQuery(); break;
    case 1: main->OpenOperatorSettings(); break;
    case 2: main->OpenVehicles(); break;
    }
    QPointer<QWidget> open = main->openSecondaryWindow();
    QVERIFY(open);
    QVERIFY(open->isVisible());
    QVERIFY(!main->isEnabled());

    // The close box neither asks nor ends the program; the open window
    // stays, with what it holds.
    QVERIFY(!main->close());
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(!platform::programEnded());
    QVERIFY(main->isVisible());
    QVERIFY(open);
    QVERIFY(open->isVisible());

    // Once the window is closed, the close box asks as usual.
    open->close();
    // QTRY polls while events run until the main window is enabled again after the secondary
    // window closes.
    QTRY_VERIFY(main->isEnabled());
    QVERIFY(!main->openSecondaryWindow());
    // The fixture answers the next dialog with No, so the confirmation is declined and close()
    // fails again after exactly one dialog.
    fx.dialogs().answerNext(platform::Answer::No);
    QVERIFY(!main->close());
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->title, QStringLiteral("当真要关闭？"));
}

void TestMainWindow::clockTicks()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    // The timer is found by object name. It must be running with a one-second interval.
    auto *clock = main->findChild<QTimer *>(QStringLiteral("时钟_状态条时间"));
    QVERIFY(clock);
    QVERIFY(clock->isActive());
    QCOMPARE(clock->interval(), 1000);
    // This allows up to 3 s for the first tick. The text must then parse back to a time within 2 s
    // of now.
    QTRY_VERIFY_WITH_TIMEOUT(!main->statusPartText(8).isEmpty(), 3000);
    const QString first = main->statusPartText(8);
    QVERIFY2(platform::textToDateTime(first).isValid(), qPrintable(first));
    QVERIFY(qAbs(platform::textToDateTime(first).secsTo(QDateTime::currentDateTime())) <= 2);
    // A different text within 3 s proves the timer keeps updating part 8.
    QTRY_VERIFY_WITH_TIMEOUT(main->statusPartText(8) != first, 3000);
    // The clock's text does not widen the window.
    QCOMPARE(main->size(), expectedSize(main));
}

void TestMainWindow::functionPages()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QTabWidget *tabs = main->functionTabs();
    const QStringList expected = {QStringLiteral("主功能界面"), QStringLiteral("总经理专用查询"),
                                  QStringLiteral("业务单录入"), QStringLiteral("发货清单录入"),
                                  QStringLiteral("发货清单查询"), QStringLiteral("职员信息"),
                                  QStringLiteral("工资表"), QStringLiteral("后勤支出")};
    // There are eight pages in this fixed order. The window opens on page 0, 主功能界面.
    QCOMPARE(tabs->count(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(tabs->tabText(i), expected.at(i));
    QCOMPARE(tabs->currentIndex(), 0);
    // The frame switches pages; the user cannot.
    QVERIFY(!tabs->tabBar()->isVisible());
}

void TestMainWindow::aboutBox()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain(QStringLiteral("岗位操作员"));
    // The menu item is found by object name. The about box must be a plain Ok message, and the
    // window stays enabled once it is answered.
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_关于_版权声明")));
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY(fx.dialogs().last()->text.contains(QStringLiteral("【Telmoran】物流公司信息系统")));
    QVERIFY(fx.dialogs().last()->text.contains(QStringLiteral("1.0.0")));
    QCOMPARE(fx.dialogs().last()->buttons, platform::Buttons::Ok);
    QVERIFY(main->isEnabled());
}

void TestMainWindow::separatorsAndActionlessItemsDoNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain();
    QVERIFY(!isEnabled(main, QStringLiteral("菜单_受理_导入")));
    QVERIFY(!isEnabled(main, QStringLiteral("菜单_受理_报价系统")));
    // triggerMenu fails on disabled items, so neither item can run any handler.
    QVERIFY(!triggerMenu(main, QStringLiteral("菜单_受理_导入")));
    QVERIFY(!triggerMenu(main, QStringLiteral("菜单_受理_报价系统")));
    // Also after a department page was left.
    main->OpenOrderEntry();
    main->ReturnToMainPanel();
    QVERIFY(!isEnabled(main, QStringLiteral("菜单_受理_导入")));
    QVERIFY(!isEnabled(main, QStringLiteral("菜单_受理_报价系统")));
    QCOMPARE(fx.dialogs().count(), 0);
    QVERIFY(!main->openChildWindow());
}

void TestMainWindow::registeredPageReplacesThePlaceholder()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The department layers register their own pages and handlers; this
    // test puts a probe in place of page 2 and leaves page 3 without one.
    PageRegistry::unregisterPage(QStringLiteral("MainWindow"), 3);
    PageRegistry::unregisterHandler(QStringLiteral("OpenOrderEntry"));
    // The factory receives the main window as its parent argument.
    PageRegistry::registerPage(QStringLiteral("MainWindow"), 2,
                               [](QWidget *window) -> QWidget * { return new ProbePage(window); });
    MainWindow *main = openMain();
    // The probe stays in place after this, because the factory ran during construction.
    // Unregistering now keeps it out of windows built later.
    PageRegistry::unregisterPage(QStringLiteral("MainWindow"), 2);
    QCOMPARE(main->functionTabs()->widget(2)->objectName(), QStringLiteral("探针页"));
    // The caption comes from the frame, not from the registered page.
    QCOMPARE(main->functionTabs()->tabText(2), QStringLiteral("业务单录入"));
    // Without a registration the page is an empty page with its caption.
    QCOMPARE(main->functionTabs()->widget(3)->objectName(), QStringLiteral("占位页"));
    // The page's return button is wired by the frame.
    main->OpenOrderEntry();
    // Without a registered handler, OpenOrderEntry shows page 2 itself.
    QCOMPARE(main->functionTabs()->currentIndex(), 2);
    QVERIFY(click(main->functionTabs()->widget(2), QStringLiteral("按钮_受理_返回主界面")));
    QCOMPARE(main->functionTabs()->currentIndex(), 0);
    // The text after a return is "等待操作..." and differs from the "等待操作!" that statusBar sees at the
    // start.
    QCOMPARE(main->statusPartText(7), QStringLiteral("等待操作..."));
    QVERIFY(main->toolbar()->isEnabled());
}

void TestMainWindow::registeredHandlerRunsInsteadOfTheFrame()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = openMain(QStringLiteral("岗位操作员"));
    QStringList calls;
    // For the 市场主管信箱 item, the handler receives the owner 市场主管. The handler also sets status part
    // 7.
    PageRegistry::registerHandler(QStringLiteral("OpenMailbox"),
                                  [&calls](MainWindow &window, const QString &owner) {
                                      calls << owner;
                                      window.SetOperationStatus(QStringLiteral("信箱:") + owner);
                                  });
    PageRegistry::registerHandler(QStringLiteral("OpenOrderEntry"), [&calls](MainWindow &window, const QString &) {
        calls << QStringLiteral("order");
        window.showFunctionPage(MainWindow::Page业务单录入);
    });
    QVERIFY(triggerMenu(main, QStringLiteral("菜单_信箱_市场主管信箱")));
    // Toolbar position 2 is 业务单录入, so this reaches the OpenOrderEntry handler and appends "order"
    // second.
    main->DispatchToolbarButton(2);
    // The handlers capture calls by reference. They are removed before any check can return early,
    // so no registered handler outlives this function.
    PageRegistry::unregisterHandler(QStringLiteral("OpenMailbox"));
    PageRegistry::unregisterHandler(QStringLiteral("OpenOrderEntry"));
    QCOMPARE(calls, (QStringList{QStringLiteral("市场主管"), QStringLiteral("order")}));
    // The handlers replace the frame's behaviour: no child window is opened, and page 2 is shown
    // only because the handler asked for it.
    QVERIFY(!main->openChildWindow());
    QCOMPARE(main->functionTabs()->currentIndex(), 2);
    QCOMPARE(main->statusPartText(7), QStringLiteral("信箱:市场主管"));
}

void TestMainWindow::registeredChildPageAndWindowInit()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QStringList seen;
    PageRegistry::registerPage(QStringLiteral("QueryWindow"), 2, [](QWidget *) -> QWidget * {
        auto *page = new QLabel(QStringLiteral("客户查询"));
        page->setObjectName(QStringLiteral("页_客户信息查询"));
        return page;
    });
    // The window set-up runs once the registered pages exist. "ready" shows that page 2 was
    // already a QLabel when it ran.
    PageRegistry::registerWindowInit(QStringLiteral("QueryWindow"), [&seen](QWidget *window) {
        auto *query = qobject_cast<appshell::QueryWindow *>(window);
        seen << (query && query->page<QLabel>(2) ? QStringLiteral("ready") : QStringLiteral("missing"));
    });
    MainWindow *main = openMain();
    // OpenCustomerQuery opens a QueryWindow as the child window on its page 2. The registration is
    // dropped right after, for later tests.
    main->OpenCustomerQuery();
    PageRegistry::unregisterPage(QStringLiteral("QueryWindow"), 2);
    auto *window = qobject_cast<appshell::QueryWindow *>(main->openChildWindow());
    QVERIFY(window);
    QCOMPARE(seen, QStringList{QStringLiteral("ready")});
    QCOMPARE(window->pageTabs()->currentWidget()->objectName(), QStringLiteral("页_客户信息查询"));
    // The five captions include an empty one at index 0.
    QCOMPARE(window->pageTabs()->count(), 5);
    const QStringList captions = {QString(), QStringLiteral("业务单查询"), QStringLiteral("客户信息查询"),
                                  QStringLiteral("业务单状态"), QStringLiteral("业务单查询详细信息")};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(window->pageTabs()->tabText(i), captions.at(i));
    QCOMPARE(window->pageTabs()->objectName(), QStringLiteral("选择夹_查询"));
}

// QTEST_MAIN supplies main() for this test class. The moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
