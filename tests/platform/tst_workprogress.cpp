// The progress dialog of long work: it appears only from the work's own
// steps once half a second has passed, never from a message box's event
// loop after the work, goes away when the work is over, and remembers a
// cancel. The window it stands over is not closed under the work.
#include "platform/workprogress.h"
#include "widgethelpers.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

QProgressDialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestWorkProgress : public QObject {
    Q_OBJECT
private slots:
    void shortWorkShowsNothing();
    void appearsOnlyFromAStep();
    void cancelIsKeptAfterTheEnd();
    void closeInTheMiddleWaitsForTheWork_data();
    void closeInTheMiddleWaitsForTheWork();
    void closeOfAnotherWindowOnlyWaits();
    void workThatCannotStopKeepsItsDialog();
};

void TestWorkProgress::shortWorkShowsNothing()
{
    QWidget window;
    window.show();
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 100, &window);
    for (int i = 1; i <= 100; ++i)
        QVERIFY(progress.step(i));
    progress.finish();
    QVERIFY(!shownDialog());
    QVERIFY(!progress.wasCancelled());
}

void TestWorkProgress::appearsOnlyFromAStep()
{
    QWidget window;
    window.show();
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 100, &window);
    QVERIFY(progress.step(1));
    // An event loop that runs while the work is not stepping (a message box
    // shown in the middle of it or after it) does not bring the dialog up.
    QTest::qWait(700);
    QVERIFY(!shownDialog());
    QVERIFY(progress.step(50));
    QProgressDialog *dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("正在查询..."));
    QCOMPARE(dialog->value(), 50);
    // The work is over: the dialog goes before what follows is shown.
    progress.finish();
    QTest::qWait(50);
    QVERIFY(!shownDialog());
    QVERIFY(!progress.wasCancelled());
}

void TestWorkProgress::cancelIsKeptAfterTheEnd()
{
    QWidget window;
    window.show();
    platform::WorkProgress progress(QStringLiteral("正在导出..."), 10, &window);
    QTest::qWait(600);
    QVERIFY(progress.step(1));
    QProgressDialog *dialog = shownDialog();
    QVERIFY(dialog);
    dialog->cancel();
    QVERIFY(!progress.step(2));
    QVERIFY(progress.wasCancelled());
    progress.finish();
    QVERIFY(progress.wasCancelled());
    QVERIFY(!progress.step(3));
}

void TestWorkProgress::closeInTheMiddleWaitsForTheWork_data()
{
    QTest::addColumn<testsupport::CloseDuringWork::How>("how");
    QTest::addColumn<bool>("goesOnClose");   // the window deletes itself when closed
    using testsupport::CloseDuringWork;
    QTest::newRow("window manager, window that goes") << CloseDuringWork::ByWindowManager << true;
    QTest::newRow("close() of a timer, window that goes") << CloseDuringWork::ByCall << true;
    QTest::newRow("window manager, window that stays") << CloseDuringWork::ByWindowManager << false;
    QTest::newRow("close() of a timer, window that stays") << CloseDuringWork::ByCall << false;
}

// A close asked for while the work runs is held: the window stays until
// the work is over and closes then. A window that goes when it closes
// takes what the work reads with it: its work is cancelled first. One that
// stays (the main window asks before it goes) lets its work end.
void TestWorkProgress::closeInTheMiddleWaitsForTheWork()
{
    QFETCH(testsupport::CloseDuringWork::How, how);
    QFETCH(bool, goesOnClose);
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose, goesOnClose);
    window->resize(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QWidget> alive(window);
    const auto *reads = new QObject(window);   // data the window owns
    QPointer<const QObject> data(reads);
    {
        testsupport::CloseDuringWork closer(window, how);
        platform::WorkProgress progress(QStringLiteral("正在导出..."), 100, window);
        int done = 0;
        for (int i = 1; i <= 100 && progress.step(i); ++i) {
            // What the work reads is still there at every step.
            QVERIFY(alive && data && alive->isVisible());
            done = i;
        }
        QVERIFY(closer.asked());
        QCOMPARE(progress.wasCancelled(), goesOnClose);
        QCOMPARE(done == 100, !goesOnClose);
        progress.finish();
        // Until the handler is over, the window stays.
        QVERIFY(alive && alive->isVisible());
    }
    // Then the close asked for is done.
    QTRY_VERIFY(!alive || !alive->isVisible());
    if (goesOnClose)
        QTRY_VERIFY(!alive);
    else
        delete alive.data();
}

// A window without work of its own closed while another window's work
// runs waits for it too, but does not stop it.
void TestWorkProgress::closeOfAnotherWindowOnlyWaits()
{
    QWidget working;
    working.show();
    auto *other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other));
    QPointer<QWidget> alive(other);
    {
        testsupport::CloseDuringWork closer(other, testsupport::CloseDuringWork::ByWindowManager);
        platform::WorkProgress progress(QStringLiteral("正在查询..."), 50, &working);
        for (int i = 1; i <= 50; ++i) {
            QVERIFY(progress.step(i));
            QVERIFY(alive);
        }
        QVERIFY(closer.asked());
        progress.finish();
        QVERIFY(!progress.wasCancelled());
    }
    QTRY_VERIFY(!alive);
    QVERIFY(working.isVisible());
}

// Work that cannot stop halfway shows no cancel button, and a close of its
// window (even one that goes) waits for it to end.
void TestWorkProgress::workThatCannotStopKeepsItsDialog()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QWidget> alive(window);
    {
        testsupport::CloseDuringWork closer(window, testsupport::CloseDuringWork::ByWindowManager);
        platform::WorkProgress progress(QStringLiteral("正在汇总..."), 20, window,
                                        platform::WorkProgress::CannotCancel);
        for (int i = 1; i <= 20; ++i) {
            QVERIFY(progress.step(i));
            QProgressDialog *dialog = shownDialog();
            QVERIFY(dialog);
            QVERIFY(!dialog->findChild<QPushButton *>());
            // Its own close box does not stop the work either.
            dialog->close();
            QVERIFY(alive);
        }
        QVERIFY(closer.asked());
        progress.finish();
        QVERIFY(!progress.wasCancelled());
    }
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"
