// On an 800 × 600 screen (the offscreen screen's size) everything a page
// needs can be reached: a control out of view sits in a scroll area that
// shows its scroll bar, and the settings window opens on screen without
// covering the main window's exit button.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void controlReachable_data();
    void controlReachable();
    void settingsWindowOnScreen_data();
    void settingsWindowOnScreen();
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
    // The main window, frame and all, stands on the screen from top to
    // bottom (its 800 pixels of width take a screen's whole width).
    const QRect available = main->screen()->availableGeometry();
    const QRect frame = main->frameGeometry();
    QVERIFY2(frame.top() >= available.top() && frame.bottom() <= available.bottom()
                 && frame.left() >= available.left(),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(main->frameGeometry().x()).arg(main->frameGeometry().y())
                            .arg(main->frameGeometry().width()).arg(main->frameGeometry().height())));
    QWidget *target = find<QWidget>(window, control);
    QVERIFY(target);
    QVERIFY(target->isVisible());
    // Where the control lies outside the part of each scroll area on show,
    // that area shows the scroll bar that brings it into view.
    const QRect rect(target->mapTo(window, QPoint(0, 0)), target->size());
    bool scrolls = false;
    for (QWidget *p = target->parentWidget(); p && p != window; p = p->parentWidget()) {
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
        QVERIFY2(main->centralWidget()->geometry().contains(rect), "the control lies outside its window");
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
    QVERIFY2(available.contains(settings->frameGeometry()),
             qPrintable(QStringLiteral("at %1,%2").arg(settings->x()).arg(settings->y())));
    QVERIFY(!settings->frameGeometry().intersects(exitRect));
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
