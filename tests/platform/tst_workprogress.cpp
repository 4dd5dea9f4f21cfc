// The progress dialog of long work: it appears only from the work's own
// steps once half a second has passed, never from a message box's event
// loop after the work, goes away when the work is over, and remembers a
// cancel.
#include "platform/workprogress.h"

#include <QApplication>
#include <QProgressDialog>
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

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"
