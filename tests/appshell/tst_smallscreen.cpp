// On an 800 × 600 screen (the offscreen screen's size) everything a page
// needs can be reached: the main window, frame and all, fits the screen on
// every page and keeps its size when a page comes and goes; a control out of
// view sits in a scroll area that shows its scroll bar; and the settings
// window opens on screen without covering the main window's exit button.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/helpwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QListWidget>
#include "platform/tablecontrol.h"
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(QMargins)

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;

namespace {

// The main window with its frame stands on the screen's available area.
void verifyOnScreen(MainWindow *main, const char *when)
{
    const QRect available = main->screen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("%1: the window with its frame at %2,%3 %4x%5 on %6x%7")
                            .arg(QString::fromUtf8(when)).arg(frame.x()).arg(frame.y()).arg(frame.width())
                            .arg(frame.height()).arg(available.width()).arg(available.height())));
    // Even at its smallest it does: the window cannot be widened by its
    // contents beyond the screen.
    const QSize frameSize = frame.size() - main->size();
    const QSize smallest = main->minimumSizeHint().expandedTo(main->minimumSize());
    QVERIFY2(smallest.width() + frameSize.width() <= available.width()
                 && smallest.height() + frameSize.height() <= available.height(),
             qPrintable(QStringLiteral("%1: smallest size %2x%3").arg(QString::fromUtf8(when))
                            .arg(smallest.width()).arg(smallest.height())));
}

// The control is on show in the main window, or in a scroll area that shows
// the scroll bar that brings it into view.
void verifyReachable(MainWindow *main, QWidget *target)
{
    const QString control = target->objectName();
    QVERIFY2(target->isVisible(), qPrintable(control));
    const QRect rect(target->mapTo(main, QPoint(0, 0)), target->size());
    bool scrolls = false;
    for (QWidget *p = target->parentWidget(); p && p != main; p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (!area)
            continue;
        scrolls = true;
        QWidget *viewport = area->viewport();
        const QRect inView(target->mapTo(viewport, QPoint(0, 0)), target->size());
        const bool below = inView.bottom() >= viewport->height();
        const bool beside = inView.right() >= viewport->width();
        QVERIFY2(!below || area->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 below the view of %2 with no scroll bar")
                                .arg(control, area->objectName())));
        QVERIFY2(!beside || area->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1 beside the view of %2 with no scroll bar")
                                .arg(control, area->objectName())));
    }
    // Outside any scroll area nothing of it hides below the window's status
    // bar or beyond its edge.
    if (!scrolls)
        QVERIFY2(main->centralWidget()->geometry().contains(rect),
                 qPrintable(control + QStringLiteral(" lies outside its window")));
}

} // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void controlReachable_data();
    void controlReachable();
    void pageKeepsWindowSize_data();
    void pageKeepsWindowSize();
    void shippingListResultsKeepWindowSize();
    void windowWiderThanScreen_data();
    void windowWiderThanScreen();
    void settingsWindowOnScreen_data();
    void settingsWindowOnScreen();
    void helpWindowOnScreen_data();
    void helpWindowOnScreen();
    void placementKeepsTheFrameOnScreen_data();
    void placementKeepsTheFrameOnScreen();
};

void TestSmallScreen::initTestCase()
{
    QVERIFY(appshell::SetUpProgramTexts(*qApp));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
}

void TestSmallScreen::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestSmallScreen::controlReachable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("control");
    QTest::newRow("房租水电通讯费 保存") << QStringLiteral("菜单_后勤_后勤支出")
                                         << QStringLiteral("按钮_房租水电通讯费_保存");
    QTest::newRow("职员信息 list") << QStringLiteral("菜单_后勤_职员信息")
                                   << QStringLiteral("超级列表框_职员信息_职员查询列表");
    QTest::newRow("工资表 list") << QStringLiteral("菜单_后勤_工资表") << QStringLiteral("表格_工资表_工资签发表");
}

void TestSmallScreen::controlReachable()
{
    QFETCH(QString, action);
    QFETCH(QString, control);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    QVERIFY(triggerMenu(main, action));
    QCoreApplication::processEvents();
    QWidget *window = main->openChildWindow() ? static_cast<QWidget *>(main->openChildWindow()) : main;
    QCOMPARE(window, static_cast<QWidget *>(main));   // a page of the main window
    verifyOnScreen(main, "on the page");
    QWidget *target = find<QWidget>(window, control);
    QVERIFY(target);
    verifyReachable(main, target);
}

void TestSmallScreen::pageKeepsWindowSize_data()
{
    QTest::addColumn<QByteArray>("handler");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("returnButton");
    QTest::newRow("总经理专用查询") << QByteArray("OpenGeneralManagerQuery") << int(MainWindow::Page总经理专用查询)
                                   << QStringLiteral("图形按钮_总经理_返回");
    QTest::newRow("业务单录入") << QByteArray("OpenOrderEntry") << int(MainWindow::Page业务单录入)
                               << QStringLiteral("按钮_受理_返回主界面");
    QTest::newRow("发货清单录入") << QByteArray("OpenShippingListEntry") << int(MainWindow::Page发货清单录入)
                                 << QStringLiteral("按钮_发货清单_返回主界面");
    QTest::newRow("发货清单查询") << QByteArray("OpenShippingListQuery") << int(MainWindow::Page发货清单查询)
                                 << QStringLiteral("按钮_发货清单查询_返回");
    QTest::newRow("职员信息") << QByteArray("OpenPersonnel") << int(MainWindow::Page职员信息)
                             << QStringLiteral("图形按钮_职员信息_返回主界面");
    QTest::newRow("工资表") << QByteArray("OpenSalary") << int(MainWindow::Page工资表)
                           << QStringLiteral("按钮_工资表_退出");
    QTest::newRow("后勤支出") << QByteArray("OpenExpenses") << int(MainWindow::Page后勤支出)
                             << QStringLiteral("按钮_后勤支出_退出");
}

// Each page of the main window, opened through its opening handler, fits
// the window as the window is: the window keeps its size, stays on the
// screen with its frame, and the page's way back and the exit button of the
// main screen are on show. Back on the main screen the window is no larger
// than before.
void TestSmallScreen::pageKeepsWindowSize()
{
    QFETCH(QByteArray, handler);
    QFETCH(int, page);
    QFETCH(QString, returnButton);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    QCoreApplication::processEvents();
    verifyOnScreen(main, "as the window opens");
    if (QTest::currentTestFailed())
        return;
    const QSize opened = main->size();
    const QRect openedFrame = main->frameGeometry();

    for (int round = 0; round < 2; ++round) {
        QVERIFY(QMetaObject::invokeMethod(main, handler.constData()));
        QCoreApplication::processEvents();
        QCOMPARE(main->functionTabs()->currentIndex(), page);
        QCOMPARE(main->size(), opened);
        QCOMPARE(main->frameGeometry().size(), openedFrame.size());
        verifyOnScreen(main, "on the page");
        if (QTest::currentTestFailed())
            return;
        // The page is not squeezed below what its layout needs.
        QWidget *shown = main->functionTabs()->currentWidget();
        const QSize needed = shown->minimumSizeHint().expandedTo(shown->minimumSize());
        QVERIFY2(shown->width() >= needed.width() && shown->height() >= needed.height(),
                 qPrintable(QStringLiteral("the page needs %1x%2, it has %3x%4")
                                .arg(needed.width()).arg(needed.height()).arg(shown->width()).arg(shown->height())));
        auto *back = find<QAbstractButton>(main, returnButton);
        QVERIFY(back);
        verifyReachable(main, back);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(click(main, returnButton));
        QCoreApplication::processEvents();
        QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
        QCOMPARE(main->size(), opened);
        verifyOnScreen(main, "back on the main screen");
        if (QTest::currentTestFailed())
            return;
        TS_FIND(QAbstractButton, exitButton, main, "按钮_主界面_退出系统");
        verifyReachable(main, exitButton);
        if (QTest::currentTestFailed())
            return;
    }
}

// The list of lists found on 发货清单查询 and the list chosen from it take
// no more room than the window has.
void TestSmallScreen::shippingListResultsKeepWindowSize()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    platform::TableData sheet;
    QVERIFY(sheet.loadFile(fx.path(QStringLiteral("grd/null.grd"))));
    sheet.setCellText(2, 11, QStringLiteral("1234567"));
    const QString file = fx.path(QStringLiteral("grd_fhqd/FH2600001.grd"));
    QVERIFY(sheet.saveFile(file));
    QVERIFY(execute(QStringLiteral("ywzhxx.mdb"),
                    QStringLiteral("insert into 发货清单 (发货清单号, 司机姓名, 司机运费, 车牌号, 制单日期, 表格文件路径, "
                                   "业务单号) values (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("FH2600001"), QStringLiteral("赵六"), 1234567, QStringLiteral("吉A12345"),
                     QStringLiteral("2026-03-01 08:00:00"), file, QStringLiteral("YW2600001")}));
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    QCoreApplication::processEvents();
    const QSize opened = main->size();
    QVERIFY(QMetaObject::invokeMethod(main, "OpenShippingListQuery"));
    QVERIFY(setChecked(main, QStringLiteral("单选框_发货清单查询_发货清单号"), true));
    QVERIFY(type(main, QStringLiteral("编辑框_发货清单查询_条件_发货清单号"), QStringLiteral("FH2600001")));
    QVERIFY(click(main, QStringLiteral("按钮_发货清单查询_查询")));
    QCoreApplication::processEvents();
    TS_FIND(QListWidget, results, main, "列表框_发货清单查询_结果");
    QVERIFY(results->isVisible());
    QCOMPARE(results->count(), 1);
    QCOMPARE(main->size(), opened);
    verifyOnScreen(main, "with the lists found");
    if (QTest::currentTestFailed())
        return;
    verifyReachable(main, results);
    if (QTest::currentTestFailed())
        return;

    results->setCurrentRow(0);
    QCoreApplication::processEvents();
    QCOMPARE(text(main, QStringLiteral("编辑框_发货清单查询_司机运费")), QStringLiteral("1234567"));
    QCOMPARE(main->size(), opened);
    verifyOnScreen(main, "with the list chosen");
    if (QTest::currentTestFailed())
        return;

    QVERIFY(click(main, QStringLiteral("按钮_查询清单结果关闭")));
    QVERIFY(click(main, QStringLiteral("按钮_发货清单查询_返回")));
    QCoreApplication::processEvents();
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
    QCOMPARE(main->size(), opened);
}

void TestSmallScreen::windowWiderThanScreen_data()
{
    QTest::addColumn<bool>("centre");     // centreOnScreen, else fitOnScreen
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("smallest");
    QTest::addColumn<bool>("atLeft");     // the frame's left edge at the area's
    QTest::addColumn<bool>("atTop");      // the frame's top edge at the area's
    QTest::newRow("fit: wider, may be narrowed") << false << QSize(1000, 300) << QSize(0, 0) << false << false;
    QTest::newRow("fit: wider than its smallest allows")
        << false << QSize(1000, 300) << QSize(1000, 0) << true << false;
    QTest::newRow("fit: taller than its smallest allows")
        << false << QSize(300, 700) << QSize(0, 700) << false << true;
    QTest::newRow("fit: both") << false << QSize(1000, 700) << QSize(1000, 700) << true << true;
    QTest::newRow("centre: wider") << true << QSize(1000, 300) << QSize(1000, 0) << true << false;
    QTest::newRow("centre: both") << true << QSize(1000, 700) << QSize(1000, 700) << true << true;
}

// A window that cannot be made as small as the screen is put at the
// available area's left or top edge, so that its title bar and its left
// part can be reached; one that can be made smaller is made to fit.
void TestSmallScreen::windowWiderThanScreen()
{
    QFETCH(bool, centre);
    QFETCH(QSize, size);
    QFETCH(QSize, smallest);
    QFETCH(bool, atLeft);
    QFETCH(bool, atTop);
    QWidget window;
    window.setMinimumSize(smallest);
    window.resize(size);
    window.move(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (centre)
        appshell::centreOnScreen(&window);
    else
        appshell::fitOnScreen(&window);
    QCoreApplication::processEvents();
    const QRect available = window.screen()->availableGeometry();
    // With the frame the window was placed for (the offscreen platform
    // draws none; a window manager adds one around the window).
    const QRect frame = window.geometry().marginsAdded(appshell::windowFrame(&window));
    const QString where = QStringLiteral("at %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    if (atLeft)
        QCOMPARE(frame.left(), available.left());
    else
        QVERIFY2(frame.left() >= available.left() && frame.right() <= available.right(), qPrintable(where));
    if (atTop)
        QCOMPARE(frame.top(), available.top());
    else
        QVERIFY2(frame.top() >= available.top() && frame.bottom() <= available.bottom(), qPrintable(where));
    QVERIFY(window.width() >= smallest.width() && window.height() >= smallest.height());
}

void TestSmallScreen::settingsWindowOnScreen_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("管理设置") << QStringLiteral("菜单_系统_管理设置");
    QTest::newRow("系统设置") << QStringLiteral("菜单_系统_系统设置");
    QTest::newRow("数据备份") << QStringLiteral("菜单_系统_数据备份");
}

void TestSmallScreen::settingsWindowOnScreen()
{
    QFETCH(QString, action);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    TS_FIND(QAbstractButton, exitButton, main, "按钮_主界面_退出系统");
    const QRect exitRect(exitButton->mapToGlobal(QPoint(0, 0)), exitButton->size());
    QVERIFY(triggerMenu(main, action));
    appshell::ChildWindow *settings = main->openChildWindow();
    QVERIFY(settings);
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    const QRect available = settings->screen()->availableGeometry();
    const QRect framed = settings->geometry().marginsAdded(appshell::windowFrame(settings));
    QVERIFY2(available.contains(framed), qPrintable(QStringLiteral("at %1,%2").arg(framed.x()).arg(framed.y())));
    QVERIFY(!settings->frameGeometry().intersects(exitRect));
}

// The help window, 800 × 600 inside its frame, is made to fit the screen
// with its frame, title bar included, and Escape closes it.
void TestSmallScreen::helpWindowOnScreen_data()
{
    QTest::addColumn<QString>("opening");
    QTest::newRow("关于 › 操作帮助") << QStringLiteral("菜单_关于_操作帮助");
    QTest::newRow("toolbar 动态教程") << QString();
}

void TestSmallScreen::helpWindowOnScreen()
{
    QFETCH(QString, opening);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    MainWindow *main = showMainAsAdministrator();
    QVERIFY(main);
    QRect framed, available;
    bool seen = false;
    bool escapeClosed = false;
    QTimer::singleShot(0, this, [&]() {
        auto *help = findTopLevel<appshell::HelpWindow>();
        if (!help)
            return;
        seen = help->isVisible();
        framed = help->geometry().marginsAdded(appshell::windowFrame(help));
        available = help->screen()->availableGeometry();
        help->activateWindow();
        if (QTest::qWaitForWindowActive(help))
            QTest::keyClick(help->focusWidget() ? help->focusWidget() : help, Qt::Key_Escape);
        escapeClosed = !help->isVisible();
        if (!escapeClosed)
            help->close();
    });
    if (opening.isEmpty())
        main->toolbarAction(18)->trigger();
    else
        QVERIFY(triggerMenu(main, opening));
    QVERIFY(seen);
    QVERIFY2(available.contains(framed), qPrintable(QStringLiteral("at %1,%2 %3x%4").arg(framed.x()).arg(framed.y())
                                                        .arg(framed.width()).arg(framed.height())));
    QVERIFY(escapeClosed);
    QVERIFY(main->isEnabled());
}

void TestSmallScreen::placementKeepsTheFrameOnScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("smallest");
    QTest::addColumn<QPoint>("frameAt");   // (-1, -1): centred
    QTest::addColumn<QRect>("placed");     // the window inside its frame
    const QRect screen(0, 0, 800, 600);
    const QMargins titleBar(4, 23, 4, 4);
    const QPoint centred(-1, -1);
    QTest::newRow("help window on an 800 × 600 screen")
        << screen << titleBar << QSize(800, 600) << QSize() << centred << QRect(4, 23, 792, 573);
    QTest::newRow("smaller window centred")
        << screen << titleBar << QSize(400, 300) << QSize() << centred << QRect(200, 159, 400, 300);
    QTest::newRow("wanted above and left of the screen")
        << screen << titleBar << QSize(300, 200) << QSize() << QPoint(-50, -30) << QRect(4, 23, 300, 200);
    QTest::newRow("wanted past the bottom right")
        << screen << titleBar << QSize(300, 200) << QSize() << QPoint(700, 500) << QRect(496, 396, 300, 200);
    QTest::newRow("kept where it fits")
        << screen << titleBar << QSize(300, 200) << QSize() << QPoint(100, 50) << QRect(104, 73, 300, 200);
    QTest::newRow("taller than its smallest lets it be: title bar at the top")
        << screen << titleBar << QSize(300, 700) << QSize(0, 650) << centred << QRect(250, 23, 300, 650);
    QTest::newRow("panel above the available area")
        << QRect(0, 30, 800, 570) << titleBar << QSize(800, 600) << QSize() << centred << QRect(4, 53, 792, 543);
    QTest::newRow("no frame") << screen << QMargins() << QSize(800, 600) << QSize() << centred << screen;
}

// Where a window goes is reckoned from its frame: the frame, title bar
// included, lies on the available area whenever the window can be made
// small enough; otherwise the title bar and the left edge do.
void TestSmallScreen::placementKeepsTheFrameOnScreen()
{
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, size);
    QFETCH(QSize, smallest);
    QFETCH(QPoint, frameAt);
    QFETCH(QRect, placed);
    const std::optional<QPoint> at = frameAt == QPoint(-1, -1) ? std::nullopt : std::optional<QPoint>(frameAt);
    const QRect result = appshell::placeOnScreen(available, frame, size, smallest.isValid() ? smallest : QSize(0, 0), at);
    QCOMPARE(result, placed);
    const QRect whole = result.marginsAdded(frame);
    QVERIFY(whole.top() >= available.top() && whole.left() >= available.left());
    if (!smallest.isValid())
        QVERIFY(available.contains(whole));
}

// The offscreen platform with one 800 × 600 screen.
int main(int argc, char *argv[])
{
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screen.json"));
    QFile json(file);
    if (!json.open(QIODevice::WriteOnly)
        || json.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 800, "height": 600,
                          "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})")
               <= 0)
        return 1;
    json.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    QApplication app(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_smallscreen.moc"
