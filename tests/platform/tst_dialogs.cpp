// The scripted dialog service, the program-folder fixture and the widget
// helpers that every window test relies on.
#include "testsupport.h"

#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/passwordhash.h"
#include "platform/programend.h"
#include "platform/programfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <sqlite3.h>

using namespace platform;
using namespace testsupport;

// Each test builds its own ProgramFolderFixture, and the fixture is destroyed when the test
// returns, so the global dialog service and program folder go back to how they were before the
// next test starts.
class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void plainMessageNeedsNoScript();
    void questionsTakeQueuedAnswers_data();
    void questionsTakeQueuedAnswers();
    void unscriptedQuestionFailsTheTest_data();
    void unscriptedQuestionFailsTheTest();
    void inputAndFileDialogs();
    void printingGoesToPdf();
    void fixtureLaysOutAndRestores();
    void fixtureFoldersAreIndependent();
    void widgetHelpers();
    void helpersReportMissingControls();

private:
    // Gives the text of a PDF by running pdftotext with "-" as the output, which sends the text to
    // standard output. It returns an empty string when the process does not finish within 30
    // seconds, and waitForFinished also returns false when the program could not be started.
    static QString pdfText(const QString &path);
};

QString TestDialogs::pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// While a fixture lives, a message with only an Ok button needs no queued answer and returns Ok.
// Every shown dialog is recorded in order, and clear() empties that record so that count() is 0
// and lastText() is an empty string.
void TestDialogs::plainMessageNeedsNoScript()
{
    ProgramFolderFixture fx;
    // Comparing the addresses shows that the global service is the fixture's scripted one, so the
    // calls below are recorded and never appear on screen.
    QCOMPARE(&platform::dialogs(), static_cast<DialogService *>(&fx.dialogs()));
    QCOMPARE(showMessage(QStringLiteral("保存成功")), Answer::Ok);
    QCOMPARE(showMessage(QStringLiteral("数据库连接失败!"), QStringLiteral("错误"), Buttons::Ok, Icon::Critical), Answer::Ok);
    QCOMPARE(fx.dialogs().count(), 2);
    QCOMPARE(fx.dialogs().texts(), (QStringList{QStringLiteral("保存成功"), QStringLiteral("数据库连接失败!")}));
    const ShownDialog *last = fx.dialogs().last();
    QVERIFY(last);
    QCOMPARE(last->title, QStringLiteral("错误"));
    QCOMPARE(last->icon, Icon::Critical);
    // Plain messages count as expected, so none of them lands in unexpected().
    QVERIFY(fx.dialogs().unexpected().isEmpty());
    fx.dialogs().clear();
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(fx.dialogs().lastText(), QString());
}

// Both orders are run, so a test that passes proves the answers are handed out in queue order and
// not as one fixed value.
void TestDialogs::questionsTakeQueuedAnswers_data()
{
    QTest::addColumn<Answer>("first");
    QTest::addColumn<Answer>("second");
    QTest::newRow("yes then no") << Answer::Yes << Answer::No;
    QTest::newRow("no then yes") << Answer::No << Answer::Yes;
}

void TestDialogs::questionsTakeQueuedAnswers()
{
    QFETCH(Answer, first);
    QFETCH(Answer, second);
    ProgramFolderFixture fx;
    // Answers queue first in, first out: first goes to askYesNo and second goes to the Yes/No
    // showMessage further down.
    fx.dialogs().answerNext(first);
    fx.dialogs().answerNext(second);
    // A plain message in between does not take a queued answer.
    QCOMPARE(askYesNo(QStringLiteral("确定删除吗?")), first == Answer::Yes);
    showMessage(QStringLiteral("删除成功"));
    QCOMPARE(showMessage(QStringLiteral("继续?"), QString(), Buttons::YesNo, Icon::Question), second);
    // Zero pending answers proves that both queued answers were used and none is left over for a
    // later dialog.
    QCOMPARE(fx.dialogs().pendingAnswers(), 0);
    // shown() lists all three dialogs, including the plain message between the questions, whose
    // recorded answer is Ok.
    const QList<ShownDialog> shown = fx.dialogs().shown();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].buttons, Buttons::YesNo);
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].answer, first);
    QCOMPARE(shown[1].answer, Answer::Ok);
    QCOMPARE(fx.dialogs().messages().last(), QStringLiteral("继续?"));
}

// The kind selects a case in the switch: 0 is a Yes/No question, 1 is Ok/Cancel, 2 is text input,
// 3 is a save-file dialog and 4 is a printer choice.
void TestDialogs::unscriptedQuestionFailsTheTest_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("question") << 0;
    QTest::newRow("ok/cancel") << 1;
    QTest::newRow("input") << 2;
    QTest::newRow("save file") << 3;
    QTest::newRow("printer") << 4;
}

// No answer is queued for the dialog of any kind. QEXPECT_FAIL with Continue turns the one failing
// check into an expected failure and lets the function go on to the final count. The values
// compared against are refusals: No, Cancel, no input, an empty path and false.
void TestDialogs::unscriptedQuestionFailsTheTest()
{
    QFETCH(int, kind);
    ProgramFolderFixture fx;
    // An empty data tag makes the expectation apply to every data row.
    QEXPECT_FAIL("", "a dialog with no scripted answer fails the test", Continue);
    switch (kind) {
    case 0:
        QCOMPARE(showMessage(QStringLiteral("退出吗?"), QString(), Buttons::YesNo), Answer::No);
        break;
    case 1:
        QCOMPARE(showMessage(QStringLiteral("覆盖吗?"), QString(), Buttons::OkCancel), Answer::Cancel);
        break;
    case 2:
        QVERIFY(!platform::dialogs().input(QStringLiteral("请输入"), QString(), QString()).has_value());
        break;
    case 3:
        QVERIFY(platform::dialogs().saveFile(FileDialogRequest{}).isEmpty());
        break;
    case 4: {
        QPrinter printer;
        QVERIFY(!platform::dialogs().choosePrinter(printer, QStringLiteral("业务单")));
        break;
    }
    }
    // Exactly one unscripted dialog is recorded per row, whatever its kind.
    QCOMPARE(fx.dialogs().unexpected().size(), 1);
}

void TestDialogs::inputAndFileDialogs()
{
    ProgramFolderFixture fx;
    // A queued std::nullopt stands for cancelled input, which the second input() call returns as
    // an optional with no value.
    fx.dialogs().inputNext(QStringLiteral("张三"));
    fx.dialogs().inputNext(std::nullopt);
    QCOMPARE(platform::dialogs().input(QStringLiteral("姓名"), QString(), QStringLiteral("初值")), std::optional<QString>(QStringLiteral("张三")));
    // The record keeps the initial text passed to input(), here "初值".
    QCOMPARE(fx.dialogs().last()->initial, QStringLiteral("初值"));
    QVERIFY(!platform::dialogs().input(QStringLiteral("姓名"), QString(), QString()).has_value());

    FileDialogRequest request;
    request.title = QStringLiteral("导出");
    request.initialFolder = fx.path(QStringLiteral("导出电子表格"));
    request.proposedName = QStringLiteral("业务单");
    request.defaultSuffix = QStringLiteral("xls");
    // The chosen path has no suffix, so the first saveFile shows how request.defaultSuffix is
    // applied.
    const QString chosen = fx.path(QStringLiteral("导出电子表格/a"));
    fx.dialogs().fileNext(chosen);                          // no suffix typed
    fx.dialogs().fileNext(chosen + QStringLiteral(".txt"));  // a suffix typed
    fx.dialogs().fileNext(QString());                        // cancelled
    fx.dialogs().fileNext(fx.path(QStringLiteral("grd/x.grd")));
    // The first queued name has no suffix, so "xls" is appended: ".../a" becomes ".../a.xls". The
    // next call keeps the typed ".txt", and the empty entry comes back as an empty string for a
    // cancelled dialog.
    QCOMPARE(platform::dialogs().saveFile(request), chosen + QStringLiteral(".xls"));
    QCOMPARE(fx.dialogs().last()->file.proposedName, QStringLiteral("业务单"));
    QCOMPARE(platform::dialogs().saveFile(request), chosen + QStringLiteral(".txt"));
    QCOMPARE(platform::dialogs().saveFile(request), QString());
    // openFile draws from the same queue as saveFile, so it takes the fourth entry, and its record
    // has the kind OpenFile.
    QCOMPARE(platform::dialogs().openFile(request), fx.path(QStringLiteral("grd/x.grd")));
    QCOMPARE(fx.dialogs().last()->kind, DialogKind::OpenFile);
    // Both inputs and all four file answers were scripted, so nothing counts as unexpected.
    QVERIFY(fx.dialogs().unexpected().isEmpty());
}

void TestDialogs::printingGoesToPdf()
{
    ProgramFolderFixture fx;
    // The QPainter ends when the lambda returns, which finishes the print job, so the PDF is
    // complete before pdfText reads it.
    auto paint = [](QPrinter &printer) {
        QPainter painter(&printer);
        painter.drawText(QPointF(100, 100), QStringLiteral("发货清单 Shipping"));
    };
    const QString pdf = fx.path(QStringLiteral("print.pdf"));
    // A queued path makes the next choosePrinter accept and direct the printer's output to that
    // PDF. cancelPrintNext makes the choice after it refuse, which the second printer sees as
    // false.
    fx.dialogs().printNext(pdf);
    fx.dialogs().cancelPrintNext();
    QPrinter printer;
    QVERIFY(platform::dialogs().choosePrinter(printer, QStringLiteral("发货清单")));
    paint(printer);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("发货清单 Shipping")));
    QPrinter second;
    QVERIFY(!platform::dialogs().choosePrinter(second, QStringLiteral("发货清单")));

    QPrinter previewPrinter;
    // preview() paints through the callback into a PDF of the service's own choosing, reports its
    // path through lastPreviewPdf() and stores the same path in the record's pdfPath.
    platform::dialogs().preview(previewPrinter, QStringLiteral("预览"), paint);
    const QString previewPdf = fx.dialogs().lastPreviewPdf();
    QVERIFY(!previewPdf.isEmpty());
    QCOMPARE(fx.dialogs().last()->pdfPath, previewPdf);
    QVERIFY(pdfText(previewPdf).contains(QStringLiteral("发货清单 Shipping")));
    // The caller's printer was not redirected.
    QVERIFY(previewPrinter.outputFileName().isEmpty());
}

void TestDialogs::fixtureLaysOutAndRestores()
{
    // The folder in use before the fixture is kept, so that the check after the block can show it
    // was restored.
    const QString before = programFolder();
    QString folder;
    {
        ProgramFolderFixture fx;
        QVERIFY(fx.isValid());
        folder = fx.folder();
        QCOMPARE(programFolder(), folder);
        // dataPath resolves under the fixture's folder while the fixture lives.
        QCOMPARE(dataPath(QStringLiteral("system.mdb")), fx.dataPath(QStringLiteral("system.mdb")));
        // The fixture lays out all three databases, program.ini and the grd and dbbak folders.
        for (const char *name : {"data/system.mdb", "data/main.mdb", "data/jlxx.mdb", "program.ini", "grd", "dbbak"})
            QVERIFY2(QFileInfo::exists(fx.path(QString::fromUtf8(name))), name);
        // The fixture turns on observing of program end, so endProgram below only marks the
        // program as ended and the test process keeps running.
        QVERIFY(observingProgramEnd());
        QVERIFY(!programEnded());

        // The one administrator account, with the fixture's password.
        sqlite3 *db = nullptr;
        // system.mdb is opened as an SQLite database and read-only, so the check cannot change the
        // fixture's data.
        QCOMPARE(sqlite3_open_v2(fx.dataPath(QStringLiteral("system.mdb")).toUtf8().constData(), &db,
                                 SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "select 登陆帐号, 密码 from 操作员", -1, &st, nullptr), SQLITE_OK);
        // A row followed by SQLITE_DONE proves that the operator table holds exactly one account.
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        const QString account = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QString hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        QCOMPARE(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
        QCOMPARE(account, kAdminAccount);
        // The password is stored as a hash, so it is checked with verifyPassword and not compared
        // as text.
        QVERIFY(verifyPassword(hash, kAdminPassword));

        endProgram(1);   // observed: the test goes on
        QVERIFY(programEnded());
    }
    // Once the fixture is gone, the folder is restored, the service is no longer the scripted one,
    // the ended flag and observing are both off, and the temporary folder is deleted.
    QCOMPARE(programFolder(), before);
    QVERIFY(!dynamic_cast<ScriptedDialogs *>(&platform::dialogs()));
    QVERIFY(!programEnded());
    QVERIFY(!observingProgramEnd());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestDialogs::fixtureFoldersAreIndependent()
{
    ProgramFolderFixture a;
    {
        // The Fresh layout still gives b a folder of its own, apart from a's.
        ProgramFolderFixture b(ProgramFolderFixture::Layout::Fresh);
        QVERIFY(b.isValid());
        QVERIFY(a.folder() != b.folder());
        QFile f(b.path(QStringLiteral("program.ini")));
        QVERIFY(f.open(QIODevice::Append));
        // Appending makes b's program.ini larger than a fresh one.
        f.write("[x]\r\n");
    }
    // c is created after b is destroyed, so an equal size to a's shows that b's change did not
    // carry over into later folders.
    ProgramFolderFixture c;
    QCOMPARE(QFileInfo(c.path(QStringLiteral("program.ini"))).size(),
             QFileInfo(a.path(QStringLiteral("program.ini"))).size());
    // With a still alive, the program folder follows c, the newest fixture.
    QCOMPARE(programFolder(), c.folder());
}

void TestDialogs::widgetHelpers()
{
    QWidget window;
    window.setObjectName(QStringLiteral("窗口_测试"));
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("编辑框_名称"));
    // Typing "a名称b" into this limit of 5 keeps "a名称": in GBK "a" takes 1 byte and each Chinese
    // character takes 2, giving 5 bytes, so "b" would make 6 and is refused.
    setGbkLimit(edit, 5);
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QStringLiteral("编辑框_备注"));
    auto *button = new QPushButton(QStringLiteral("确定"));
    button->setObjectName(QStringLiteral("按钮_确定"));
    auto *off = new QPushButton(QStringLiteral("删除"));
    off->setObjectName(QStringLiteral("按钮_删除"));
    off->setEnabled(false);
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("组合框_类别"));
    combo->addItems({QStringLiteral("日用品"), QStringLiteral("家电")});
    // The combo starts with no selection, so choosing "家电" is a real change and emits activated.
    combo->setCurrentIndex(-1);
    auto *editable = new QComboBox;
    editable->setObjectName(QStringLiteral("组合框_单位"));
    editable->setEditable(true);
    auto *check = new QCheckBox(QStringLiteral("已付"));
    check->setObjectName(QStringLiteral("选择框_已付"));
    auto *label = new QLabel(QStringLiteral("标签文字"));
    label->setObjectName(QStringLiteral("标签_提示"));
    auto *bar = new QMenuBar;
    QMenu *menu = bar->addMenu(QStringLiteral("文件"));
    QAction *action = menu->addAction(QStringLiteral("退出"));
    action->setObjectName(QStringLiteral("菜单_退出"));
    for (QWidget *w : std::initializer_list<QWidget *>{bar, edit, memo, button, off, combo, editable, check, label})
        layout->addWidget(w);
    window.show();

    // textEdited is emitted only for user edits and not for setText, so a signal here proves that
    // type() went through keystrokes.
    QSignalSpy edited(edit, &QLineEdit::textEdited);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy offClicked(off, &QPushButton::clicked);
    QSignalSpy activated(combo, &QComboBox::activated);
    QSignalSpy triggered(action, &QAction::triggered);

    QCOMPARE(find<QLineEdit>(&window, QStringLiteral("编辑框_名称")), edit);
    // A null parent makes find search the top-level windows.
    QCOMPARE(find<QLineEdit>(nullptr, QStringLiteral("编辑框_名称")), edit);   // from the top-level windows
    // find also matches the root widget itself by its object name.
    QCOMPARE(find<QWidget>(&window, QStringLiteral("窗口_测试")), &window);
    QCOMPARE(findTopLevel<QWidget>(QStringLiteral("窗口_测试")), &window);

    // The old text is set first, and the expected result holds none of it, so type() replaces the
    // text and does not append to it.
    edit->setText(QStringLiteral("旧的"));
    QVERIFY(type(&window, QStringLiteral("编辑框_名称"), QStringLiteral("a名称b")));
    QCOMPARE(edit->text(), QStringLiteral("a名称"));   // typed like a user: the limit holds
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("a名称"));
    QVERIFY(type(&window, QStringLiteral("编辑框_备注"), QStringLiteral("第一行\n第二行")));
    QCOMPARE(text(&window, QStringLiteral("编辑框_备注")), QStringLiteral("第一行\n第二行"));
    // On an editable combo, type() enters free text that is in no item list.
    QVERIFY(type(&window, QStringLiteral("组合框_单位"), QStringLiteral("北京公司")));
    QCOMPARE(text(&window, QStringLiteral("组合框_单位")), QStringLiteral("北京公司"));

    QVERIFY(click(&window, QStringLiteral("按钮_确定")));
    QCOMPARE(clicked.count(), 1);
    // Clicking a disabled button returns false and emits no clicked signal.
    QVERIFY(!click(&window, QStringLiteral("按钮_删除")));
    QCOMPARE(offClicked.count(), 0);
    QVERIFY(!isEnabled(&window, QStringLiteral("按钮_删除")));

    QVERIFY(choose(&window, QStringLiteral("组合框_类别"), QStringLiteral("家电")));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(text(&window, QStringLiteral("组合框_类别")), QStringLiteral("家电"));
    // On a combo that is not editable, type() selects the item with the same text, here index 0.
    QVERIFY(type(&window, QStringLiteral("组合框_类别"), QStringLiteral("日用品")));
    QCOMPARE(combo->currentIndex(), 0);

    QVERIFY(setChecked(&window, QStringLiteral("选择框_已付"), true));
    QVERIFY(check->isChecked());
    // Setting a box that is already checked to checked still returns true and leaves it checked.
    QVERIFY(setChecked(&window, QStringLiteral("选择框_已付"), true));
    QVERIFY(check->isChecked());

    // text() reads a label, a button caption and a menu action's text alike.
    QCOMPARE(text(&window, QStringLiteral("标签_提示")), QStringLiteral("标签文字"));
    QCOMPARE(text(&window, QStringLiteral("按钮_确定")), QStringLiteral("确定"));
    QCOMPARE(text(&window, QStringLiteral("菜单_退出")), QStringLiteral("退出"));

    // triggerMenu finds the action by its object name; after the action is disabled, it returns
    // false and the trigger count stays at 1.
    QVERIFY(triggerMenu(&window, QStringLiteral("菜单_退出")));
    QCOMPARE(triggered.count(), 1);
    action->setEnabled(false);
    QVERIFY(!triggerMenu(&window, QStringLiteral("菜单_退出")));
    QCOMPARE(triggered.count(), 1);

    // TS_FIND declares box as the QCheckBox found by that name under the window.
    TS_FIND(QCheckBox, box, &window, "选择框_已付");
    QCOMPARE(box, check);
}

// Each lookup below fails the test, and each QEXPECT_FAIL turns its one failure into an expected
// one.
void TestDialogs::helpersReportMissingControls()
{
    QWidget window;
    auto *label = new QLabel(&window);
    label->setObjectName(QStringLiteral("标签_提示"));
    QEXPECT_FAIL("", "a missing control fails the test", Continue);
    QVERIFY(find<QLineEdit>(&window, QStringLiteral("没有的控件")) == nullptr);
    QEXPECT_FAIL("", "a control of another kind fails the test", Continue);
    // The name exists, but it belongs to a QLabel, so a search for a QLineEdit counts as missing.
    QVERIFY(find<QLineEdit>(&window, QStringLiteral("标签_提示")) == nullptr);
    QEXPECT_FAIL("", "clicking a missing control fails the test", Continue);
    QVERIFY(!click(&window, QStringLiteral("按钮_没有")));
}

// QTEST_MAIN creates the application object that the widget tests need and runs each private slot
// as a test.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
