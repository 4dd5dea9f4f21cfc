// The managers' mailboxes: MailboxWindow opened for writing or reading by
// role, letters and replies stored with their logical "new" flags, listed
// for their mailbox and reader only, opened (marked read) and deleted by the
// record each row shows.
#include "appshell/departmentwindows/mailboxwindow.h"
#include "appshell/mainwindow.h"
#include "backofficetestsupport.h"
#include "platform/convert.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;

namespace {

// Drives the mailbox window through its named widgets and checks each result in two places: the
// messages the fixture's dialog record holds and the rows in the jlxx.mdb tables. Each test builds
// a fresh ProgramFolderFixture, seeds letters or replies straight into the database with addLetter
// or addReply, and then opens a box with openMailbox. openMailbox must be called after seeding,
// because it sets the session role and name that the window reads when the menu opens it. The
// app-wide state holds MailboxOwner and the position lists, and the tests inspect these too. The
// window disables the main window while it is open, so a test closes it and waits for the main
// window before opening the next box.
const QString kDb = QStringLiteral("jlxx.mdb");
// The writing page's list shows replies to the writer and the reading page's list shows incoming
// letters; openingFillsTheHeader picks between them by page, 1 for writing and 2 for reading.
const QString kWriteList = QStringLiteral("超级列表框_写信_回信列表");
const QString kReadList = QStringLiteral("超级列表框_回信_来信列表");

// Builds the object name of the menu entry for a box by wrapping the owner, so owner 总经理 gives
// 菜单_信箱_总经理信箱.
QString menuOf(const QString &owner)
{
    return QStringLiteral("菜单_信箱_") + owner + QStringLiteral("信箱");
}

// Opens the box as a given role and name and returns the window it opened, or null. Tests where
// nothing should open rely on that null.
appshell::MailboxWindow *openMailbox(appshell::MainWindow *main, const QString &role,
                                     const QString &name, const QString &owner)
{
    // The session is written before the menu is triggered, so the window sees this role and name
    // instead of the ones init logged in with.
    appshell::state().OperatorSession.级别 = role;
    appshell::state().OperatorSession.姓名 = name;
    triggerMenu(main, menuOf(owner));
    // qobject_cast gives null both when no child window opened and when the child is not a
    // MailboxWindow.
    return qobject_cast<appshell::MailboxWindow *>(main->openChildWindow());
}

// Inserts a letter with a fixed category and a fixed send time, bypassing the window. The flag is
// bound as 1 or 0, so tests can compare it with qint64(1) or qint64(0). The sender comes first
// here, unlike addReply.
bool addLetter(const QString &from, const QString &to, const QString &title, const QString &body,
               bool isNew = true)
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 发信记录 (发信人, 收信人, 信件类别, 发信时间, 信件标题, 信件内容, 是否新信件) "
                            "values (?, ?, '业务建议', '2026-03-01 09:05:00', ?, ?, ?)"),
        {from, to, title, body, isNew ? 1 : 0});
}

// Inserts a reply that is always flagged new, with a fixed time. The recipient is the first
// argument and the replier the second, the reverse of addLetter's order.
bool addReply(const QString &to, const QString &from, const QString &title, const QString &body)
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 回信记录 (收信人, 回信人, 回信时间, 信件标题, 回信内容, 是否新回信) "
                            "values (?, ?, '2026-03-02 14:00:00', ?, ?, 1)"),
        {to, from, title, body});
}

// A stored date-time lies between the two moments (whole seconds).
bool storedBetween(const QVariant &stored, const QDateTime &before, const QDateTime &after)
{
    // An unparsable stored text gives an invalid QDateTime, and the function then returns false
    // instead of comparing.
    const QDateTime value = platform::fromStoredDateTime(stored.toString());
    // One second of slack on each side, because a stored time keeps only whole seconds. A send
    // just after before's fractional second could otherwise compare below before.
    return value.isValid() && value >= before.addSecs(-1) && value <= after.addSecs(1);
}

// Returns the first four cell texts of row r, or an empty list when the row does not exist, so a
// comparison against an expected row fails instead of crashing.
QStringList row(QTreeWidget *list, int r)
{
    QStringList cells;
    if (QTreeWidgetItem *item = list->topLevelItem(r)) {
        // Four matches the column count that openingFillsTheHeader checks for both lists.
        for (int c = 0; c < 4; ++c)
            cells << item->text(c);
    }
    return cells;
}

// Clicks the centre of the row's visual rectangle, which is in viewport coordinates, so the event
// goes to the viewport. Row r must exist and be laid out.
void clickRow(QTreeWidget *list, int r)
{
    QTreeWidgetItem *item = list->topLevelItem(r);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
}

void doubleClickRow(QTreeWidget *list, int r)
{
    // The first click makes the row current, the way a user's first press would, before the double
    // click arrives at the same point.
    clickRow(list, r);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualItemRect(list->topLevelItem(r)).center());
}

} // namespace

// Groups the mailbox cases. QtTest runs init before each private slot and cleanup after it, and a
// slot with a matching _data slot runs once per data row.
class TestMailbox : public QObject {
    Q_OBJECT
private slots:
    // Each test starts logged in as an operator. openMailbox then overwrites the role and name for
    // the box being opened.
    void init() { login(QStringLiteral("岗位操作员"), QStringLiteral("张三")); }
    void cleanup() { cleanUp(); }

    void openingFillsTheHeader_data();
    void openingFillsTheHeader();
    void sendLetterTestsRequiredFields_data();
    void sendLetterTestsRequiredFields();
    void sendLetterStoresANewLetter();
    void ownerListsOpensAndReplies();
    void writerSeesOnlyHisRepliesFromThisMailbox();
    void deleteRemovesTheRowsRecord();
    void replyNeedsAChosenLetter();
    void replyAfterTheListChanged_data();
    void replyAfterTheListChanged();
    void noReplyLeavesTheEarlierList();
    void nothingChosenChangesNothing();
    void failedSendsAreReported();
    void titleHoldsFiftyGbkBytes();
    void timeColumnShowsWholeTimes();

private:
    appshell::MainWindow *m_main = nullptr;
    // Creates and shows a new main window on every call and keeps only the latest in m_main.
    // Showing it lets mouse clicks, focus and window activation work in the tests.
    appshell::MainWindow *mainWindow()
    {
        m_main = new appshell::MainWindow;
        m_main->show();
        return m_main;
    }
};

// Rows cover the opening rules. An operator may write to any box. 管理员 reads 总经理's box, and 业务主管
// reads its own. 管理员 cannot read another box, and 人事主管 gets nothing.
void TestMailbox::openingFillsTheHeader_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("page");   // 0: nothing opens
    QTest::newRow("operator to 总经理") << "岗位操作员" << "总经理" << 1;
    QTest::newRow("operator to 市场主管") << "岗位操作员" << "市场主管" << 1;
    QTest::newRow("管理员 reads 总经理") << "管理员" << "总经理" << 2;
    QTest::newRow("业务主管 reads own") << "业务主管" << "业务主管" << 2;
    QTest::newRow("管理员 not 业务主管") << "管理员" << "业务主管" << 0;
    QTest::newRow("人事主管 nothing") << "人事主管" << "总经理" << 0;
}

void TestMailbox::openingFillsTheHeader()
{
    QFETCH(QString, role);
    QFETCH(QString, owner);
    QFETCH(int, page);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *main = mainWindow();
    // The bounds are widened by a second because the header time is shown in whole seconds.
    const QDateTime before = platform::now().addSecs(-1);
    auto *w = openMailbox(main, role, QStringLiteral("张三"), owner);
    const QDateTime after = platform::now().addSecs(1);
    // The owner is recorded even in the rows where no window opens.
    QCOMPARE(appshell::state().MailboxOwner, owner);
    // No message box appears in any row, including the rows that are refused.
    QCOMPARE(fx.dialogs().count(), 0);
    if (page == 0) {
        QVERIFY(!w);
        // When nothing opens, the main window stays usable. While a box is open it is disabled.
        QVERIFY(main->isEnabled());
        return;
    }
    QVERIFY(w);
    // The tab index equals the page number: 1 for writing, 2 for reading.
    QCOMPARE(w->pageTabs()->currentIndex(), page);
    QCOMPARE(w->size(), QSize(609, 355));
    QVERIFY(!main->isEnabled());
    QString time;
    if (page == 1) {
        QCOMPARE(text(w, QStringLiteral("编辑框_发信_发信人")), QStringLiteral("张三"));
        QCOMPARE(text(w, QStringLiteral("编辑框_发信_收信人")), owner);
        time = text(w, QStringLiteral("编辑框_发信_发信时间"));
        QVERIFY(!isEnabled(w, QStringLiteral("编辑框_发信_发信人")));
        TS_FIND(QComboBox, kind, w, "组合框_写信_信件类别");
        // No category is preselected, which the required-field check for the category depends on.
        QCOMPARE(kind->currentIndex(), -1);
    } else {
        QCOMPARE(text(w, QStringLiteral("编辑框_回信_回信人")), owner);
        // The reply's recipient stays empty until a letter is chosen in the list.
        QCOMPARE(text(w, QStringLiteral("编辑框_回信_收信人")), QString());
        time = text(w, QStringLiteral("编辑框_回信_回信时间"));
    }
    const QDateTime shown = platform::textToDateTime(time);
    QVERIFY2(shown >= before && shown <= after, qPrintable(time));
    auto *list = find<QTreeWidget>(w, page == 1 ? kWriteList : kReadList);
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(list->columnCount(), 4);
    w->close();
    // QTRY_VERIFY polls, because the main window may be re-enabled only after the close event has
    // been processed.
    QTRY_VERIFY(main->isEnabled());
}

// Every row fills all but the checked field. The last row fills none and shows that the checks run
// in the order title, category, body and stop at the first failure.
void TestMailbox::sendLetterTestsRequiredFields_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("no title") << "" << "投诉" << "内容" << "信件标题不能为空!" << "编辑框_发信_信件标题";
    QTest::newRow("no kind") << "标题" << "" << "内容" << "信件类别不能为空!" << "组合框_写信_信件类别";
    QTest::newRow("no body") << "标题" << "思想沟通" << "" << "信件内容不能为空!" << "编辑框_写信_信件内容";
    QTest::newRow("nothing: title first") << "" << "" << "" << "信件标题不能为空!" << "编辑框_发信_信件标题";
}

void TestMailbox::sendLetterTestsRequiredFields()
{
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openMailbox(mainWindow(), QStringLiteral("岗位操作员"), QStringLiteral("张三"),
                          QStringLiteral("总经理"));
    QVERIFY(w);
    // The window must be active before typing, or the focus check at the end would see no focused
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("编辑框_发信_信件标题"), title);
    // An empty kind leaves the combo box at index -1, as the window opened.
    if (!kind.isEmpty())
        choose(w, QStringLiteral("组合框_写信_信件类别"), kind);
    type(w, QStringLiteral("编辑框_写信_信件内容"), body);
    QVERIFY(click(w, QStringLiteral("按钮_写信_发送信件")));
    // Exactly one message appears, so no later check ran after the first failure.
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QCOMPARE(rowCount(kDb, QStringLiteral("发信记录")), 0);
    // The failing field takes the focus, so the user lands where input is missing.
    auto *field = find<QWidget>(w, focused);
    QVERIFY(field && field->hasFocus());
}

void TestMailbox::sendLetterStoresANewLetter()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openMailbox(mainWindow(), QStringLiteral("岗位操作员"), QStringLiteral("张三"),
                          QStringLiteral("业务主管"));
    QVERIFY(w);
    // The window was opened long before the letter is sent.
    find<QLineEdit>(w, QStringLiteral("编辑框_发信_发信时间"))->setText(QStringLiteral("2026年3月1日8时0分0秒"));
    type(w, QStringLiteral("编辑框_发信_信件标题"), QStringLiteral("关于加班"));
    choose(w, QStringLiteral("组合框_写信_信件类别"), QStringLiteral("业务建议"));
    type(w, QStringLiteral("编辑框_写信_信件内容"), QStringLiteral("第一行\n第二行"));
    const QDateTime before = platform::now();
    QVERIFY(click(w, QStringLiteral("按钮_写信_发送信件")));
    const QDateTime after = platform::now();
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("信件已发出!请关注总经理回信.")});
    // The time column, index 3, is left out of the first comparisons and is checked against the
    // moments around the send.
    const auto rows = rawRows(kDb, QStringLiteral("select 发信人, 收信人, 信件类别, 发信时间, 信件标题, 信件内容, 是否新信件 from 发信记录"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].mid(0, 3), (QVariantList{QStringLiteral("张三"), QStringLiteral("业务主管"), QStringLiteral("业务建议")}));
    // The new-letter flag comes back as the integer 1.
    QCOMPARE(rows[0].mid(4), (QVariantList{QStringLiteral("关于加班"), QStringLiteral("第一行\n第二行"), qint64(1)}));
    // The letter carries the time it was sent, which its box shows now.
    QVERIFY2(storedBetween(rows[0][3], before, after), qPrintable(rows[0][3].toString()));
    // The time box now holds the send time, so converting its text back to the stored format gives
    // exactly the stored value.
    QCOMPARE(platform::toStoredDateTime(platform::textToDateTime(text(w, QStringLiteral("编辑框_发信_发信时间")))),
             rows[0][3].toString());
    // The form keeps its contents; a second press stores the letter again.
    QCOMPARE(text(w, QStringLiteral("编辑框_发信_信件标题")), QStringLiteral("关于加班"));
    // With the form unchanged, the second press passes the checks again and adds a second record.
    QVERIFY(click(w, QStringLiteral("按钮_写信_发送信件")));
    QCOMPARE(rowCount(kDb, QStringLiteral("发信记录")), 2);
}

void TestMailbox::ownerListsOpensAndReplies()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Two letters go to 总经理. One goes to another box. One goes to 总经理办, a box whose name starts
    // with the owner's name, so the listing must match the owner exactly and not by prefix.
    QVERIFY(addLetter(QStringLiteral("张三"), QStringLiteral("总经理"), QStringLiteral("一号"), QStringLiteral("正文一")));
    QVERIFY(addLetter(QStringLiteral("李四"), QStringLiteral("业务主管"), QStringLiteral("别人的"), QStringLiteral("x")));
    QVERIFY(addLetter(QStringLiteral("王五"), QStringLiteral("总经理"), QStringLiteral("二号"), QStringLiteral("正文二")));
    QVERIFY(addLetter(QStringLiteral("赵六"), QStringLiteral("总经理办"), QStringLiteral("近似"), QStringLiteral("y")));

    auto *main = mainWindow();
    auto *w = openMailbox(main, QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(w);
    TS_FIND(QTreeWidget, list, w, "超级列表框_回信_来信列表");
    QVERIFY(click(w, QStringLiteral("按钮_回信_查看来信")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(list->topLevelItemCount(), 2);
    // Rows keep insertion order, the time is shown in the display format, and 真 marks a letter
    // still flagged new.
    QCOMPARE(row(list, 0), (QStringList{"张三", "2026年3月1日9时5分0秒", "一号", "真"}));
    QCOMPARE(row(list, 1), (QStringList{"王五", "2026年3月1日9时5分0秒", "二号", "真"}));
    // One stored position per listed row. These positions link rows to records for opening and
    // deleting.
    QCOMPARE(appshell::state().IncomingLetterPositions->size(), 2);

    // Choosing a letter makes its sender the recipient of the reply.
    clickRow(list, 1);
    QCOMPARE(text(w, QStringLiteral("编辑框_回信_收信人")), QStringLiteral("王五"));

    // Opening it shows the body and marks exactly that letter read.
    TS_FIND(QFrame, pane, w, "外形框_回信_来信内容");
    QVERIFY(!pane->isVisible());
    doubleClickRow(list, 1);
    QVERIFY(pane->isVisible());
    QCOMPARE(text(w, QStringLiteral("编辑框_回信_来信内容")), QStringLiteral("正文二"));
    // While the content pane is open, sending, listing and deleting are disabled.
    for (const char *button : {"按钮_回信_发送回信", "按钮_回信_查看来信", "按钮_回信_删除来信"})
        QVERIFY2(!isEnabled(w, QString::fromUtf8(button)), button);
    // Only the opened letter's flag drops to 0. The other box's letter and the look-alike box's
    // letter stay 1.
    QCOMPARE(rawRows(kDb, QStringLiteral("select 信件标题, 是否新信件 from 发信记录")),
             (QList<QVariantList>{{QStringLiteral("一号"), qint64(1)}, {QStringLiteral("别人的"), qint64(1)},
                                  {QStringLiteral("二号"), qint64(0)}, {QStringLiteral("近似"), qint64(1)}}));
    QCOMPARE(row(list, 1).value(3), QStringLiteral("真"));   // until the list is filled again

    QVERIFY(click(w, QStringLiteral("按钮_回信_来信内容关闭")));
    QVERIFY(!pane->isVisible());
    QCOMPARE(text(w, QStringLiteral("编辑框_回信_来信内容")), QString());
    for (const char *button : {"按钮_回信_发送回信", "按钮_回信_查看来信", "按钮_回信_删除来信"})
        QVERIFY2(isEnabled(w, QString::fromUtf8(button)), button);
    // Closing the pane fills the list again, so the opened letter's row now shows 假.
    QCOMPARE(row(list, 1).value(3), QStringLiteral("假"));

    // The reply goes to the sender chosen last, from this mailbox.
    clickRow(list, 1);
    // An earlier time is written into the box to show that the send replaces it with the actual
    // send time.
    find<QLineEdit>(w, QStringLiteral("编辑框_回信_回信时间"))->setText(QStringLiteral("2026年3月1日8时0分0秒"));
    type(w, QStringLiteral("编辑框_回信_信件标题"), QStringLiteral("回复二号"));
    type(w, QStringLiteral("编辑框_回信_信件内容"), QStringLiteral("已阅"));
    const QDateTime before = platform::now();
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    const QDateTime after = platform::now();
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("回信已发出!")});
    const auto sentReplies = rawRows(kDb, QStringLiteral("select 收信人, 回信人, 回信时间, 信件标题, 回信内容, 是否新回信 from 回信记录"));
    QCOMPARE(sentReplies.size(), 1);
    // The recipient is the chosen letter's sender and the replier is the box owner. Column 2, the
    // time, is checked separately.
    QCOMPARE(sentReplies[0].mid(0, 2), (QVariantList{QStringLiteral("王五"), QStringLiteral("总经理")}));
    QCOMPARE(sentReplies[0].mid(3), (QVariantList{QStringLiteral("回复二号"), QStringLiteral("已阅"), qint64(1)}));
    // The reply carries the time it was sent.
    QVERIFY2(storedBetween(sentReplies[0][2], before, after), qPrintable(sentReplies[0][2].toString()));
    const QString openedAt = text(w, QStringLiteral("编辑框_回信_回信时间"));
    // As with letters, the time box afterwards shows the same moment the reply stored.
    QCOMPARE(platform::toStoredDateTime(platform::textToDateTime(openedAt)), sentReplies[0][2].toString());
    w->close();
    QTRY_VERIFY(main->isEnabled());

    // 王五 sees the reply among his replies from 总经理.
    fx.dialogs().clear();
    // The same box is reopened as the chosen letter's sender, this time on the writing page.
    auto *writer = openMailbox(main, QStringLiteral("岗位操作员"), QStringLiteral("王五"), QStringLiteral("总经理"));
    QVERIFY(writer);
    TS_FIND(QTreeWidget, replies, writer, "超级列表框_写信_回信列表");
    QVERIFY(click(writer, QStringLiteral("按钮_写信_查看回复")));
    QCOMPARE(replies->topLevelItemCount(), 1);
    // The time column shows the stored time converted back through dateTimeToText, which matches
    // the box's display format.
    QCOMPARE(row(replies, 0), (QStringList{"总经理", platform::dateTimeToText(platform::textToDateTime(openedAt)),
                                           "回复二号", "真"}));
}

void TestMailbox::writerSeesOnlyHisRepliesFromThisMailbox()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Replies to the writer from this box are first and fourth. The second comes from another box,
    // and the third goes to another person in this box. Only the first and fourth may be listed.
    QVERIFY(addReply(QStringLiteral("张三"), QStringLiteral("业务主管"), QStringLiteral("甲"), QStringLiteral("内容甲")));
    QVERIFY(addReply(QStringLiteral("张三"), QStringLiteral("总经理"), QStringLiteral("乙"), QStringLiteral("内容乙")));
    QVERIFY(addReply(QStringLiteral("李四"), QStringLiteral("业务主管"), QStringLiteral("丙"), QStringLiteral("内容丙")));
    QVERIFY(addReply(QStringLiteral("张三"), QStringLiteral("业务主管"), QStringLiteral("丁"), QStringLiteral("内容丁")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("岗位操作员"), QStringLiteral("张三"), QStringLiteral("业务主管"));
    QVERIFY(w);
    TS_FIND(QTreeWidget, list, w, "超级列表框_写信_回信列表");
    QVERIFY(click(w, QStringLiteral("按钮_写信_查看回复")));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(row(list, 0), (QStringList{"业务主管", "2026年3月2日14时0分0秒", "甲", "真"}));
    // Rows follow insertion order, so the second row is the fourth record.
    QCOMPARE(row(list, 1).value(2), QStringLiteral("丁"));

    doubleClickRow(list, 1);
    QCOMPARE(text(w, QStringLiteral("编辑框_写信_回信内容")), QStringLiteral("内容丁"));
    // Deleting is disabled while a reply is open.
    QVERIFY(!isEnabled(w, QStringLiteral("按钮_写信_删除回信")));
    QVERIFY(click(w, QStringLiteral("按钮_写信_回信内容关闭")));
    QCOMPARE(row(list, 0).value(3), QStringLiteral("真"));
    QCOMPARE(row(list, 1).value(3), QStringLiteral("假"));
    // Only the opened reply's record is cleared. The three other records keep their flags, whether
    // listed or not.
    QCOMPARE(rawRows(kDb, QStringLiteral("select 是否新回信 from 回信记录")),
             (QList<QVariantList>{{qint64(1)}, {qint64(1)}, {qint64(1)}, {qint64(0)}}));

    // Deleting the first row removes 甲 only.
    clickRow(list, 0);
    QVERIFY(click(w, QStringLiteral("按钮_写信_删除回信")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("已成功删除该项回信!")});
    QCOMPARE(rawRows(kDb, QStringLiteral("select 信件标题 from 回信记录")),
             (QList<QVariantList>{{QStringLiteral("乙")}, {QStringLiteral("丙")}, {QStringLiteral("丁")}}));
    // After a delete the list is filled again, and only the remaining reply of this box shows.
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(row(list, 0).value(2), QStringLiteral("丁"));
}

void TestMailbox::deleteRemovesTheRowsRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The other box's letter sits between the two letters of this box. Row 1 therefore maps to the
    // third record, not the second, so the delete must use the stored position rather than the row
    // index.
    QVERIFY(addLetter(QStringLiteral("甲"), QStringLiteral("市场主管"), QStringLiteral("t1"), QStringLiteral("b1")));
    QVERIFY(addLetter(QStringLiteral("乙"), QStringLiteral("总经理"), QStringLiteral("t2"), QStringLiteral("b2")));
    QVERIFY(addLetter(QStringLiteral("丙"), QStringLiteral("市场主管"), QStringLiteral("t3"), QStringLiteral("b3")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("市场主管"), QStringLiteral("主管"), QStringLiteral("市场主管"));
    QVERIFY(w);
    TS_FIND(QTreeWidget, list, w, "超级列表框_回信_来信列表");
    QVERIFY(click(w, QStringLiteral("按钮_回信_查看来信")));
    QCOMPARE(list->topLevelItemCount(), 2);

    clickRow(list, 1);
    QVERIFY(click(w, QStringLiteral("按钮_回信_删除来信")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("已成功删除该项来信!")});
    // Deleting row 1 removed t3. t1 from this box and t2 from the other box remain.
    QCOMPARE(rawRows(kDb, QStringLiteral("select 信件标题 from 发信记录")),
             (QList<QVariantList>{{QStringLiteral("t1")}, {QStringLiteral("t2")}}));
    QCOMPARE(list->topLevelItemCount(), 1);

    // Deleting the last letter empties the list and then says so.
    fx.dialogs().clear();
    clickRow(list, 0);
    QVERIFY(click(w, QStringLiteral("按钮_回信_删除来信")));
    // After a successful delete the list is filled again. Finding it empty adds the second
    // message.
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("已成功删除该项来信!"), QStringLiteral("暂时没有员工来信!")}));
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(rawRows(kDb, QStringLiteral("select 信件标题 from 发信记录")),
             (QList<QVariantList>{{QStringLiteral("t2")}}));
}

void TestMailbox::replyNeedsAChosenLetter()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addLetter(QStringLiteral("王五"), QStringLiteral("总经理"), QStringLiteral("一号"), QStringLiteral("正文")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_回信_信件标题"), QStringLiteral("通知"));
    type(w, QStringLiteral("编辑框_回信_信件内容"), QStringLiteral("全体注意"));
    // No letter chosen, before and after listing: refused, nothing stored.
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先在来信列表中选择要回复的来信!")});
    QVERIFY(click(w, QStringLiteral("按钮_回信_查看来信")));
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    // The send is refused again even though the list is now filled, because listing chooses no
    // row.
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("请先在来信列表中选择要回复的来信!"));
    QCOMPARE(rowCount(kDb, QStringLiteral("回信记录")), 0);
    // The typed reply survives the refusals, so the user does not retype it.
    QCOMPARE(text(w, QStringLiteral("编辑框_回信_信件内容")), QStringLiteral("全体注意"));

    // With the letter chosen the reply goes to its sender.
    TS_FIND(QTreeWidget, list, w, "超级列表框_回信_来信列表");
    clickRow(list, 0);
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("回信已发出!"));
    QCOMPARE(rawRows(kDb, QStringLiteral("select 收信人, 回信人 from 回信记录")),
             (QList<QVariantList>{{QStringLiteral("王五"), QStringLiteral("总经理")}}));
    // No reply with an empty or null recipient was stored on any path.
    QCOMPARE(rawRows(kDb, QStringLiteral("select count(*) from 回信记录 where 收信人 = '' or 收信人 is null")),
             (QList<QVariantList>{{qint64(0)}}));
}

// A reply goes only to a letter chosen in the list as it is now: after the
// letter was deleted or the list filled again, the recipient box still
// shows the old sender but nothing is chosen.
void TestMailbox::replyAfterTheListChanged_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<QString>("then");   // button pressed after the first reply
    QTest::addColumn<QStringList>("shown");   // messages after the first reply
    // Deleting the only letter also triggers the empty-list message before the refusal. With two
    // letters only the delete message comes first, and refilling the list adds nothing before the
    // refusal.
    QTest::newRow("the only letter deleted")
        << 1 << QStringLiteral("按钮_回信_删除来信")
        << QStringList{QStringLiteral("已成功删除该项来信!"), QStringLiteral("暂时没有员工来信!"),
                       QStringLiteral("请先在来信列表中选择要回复的来信!")};
    QTest::newRow("one of two letters deleted")
        << 2 << QStringLiteral("按钮_回信_删除来信")
        << QStringList{QStringLiteral("已成功删除该项来信!"), QStringLiteral("请先在来信列表中选择要回复的来信!")};
    QTest::newRow("the list filled again") << 1 << QStringLiteral("按钮_回信_查看来信")
                                           << QStringList{QStringLiteral("请先在来信列表中选择要回复的来信!")};
}

void TestMailbox::replyAfterTheListChanged()
{
    QFETCH(int, letters);
    QFETCH(QString, then);
    QFETCH(QStringList, shown);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addLetter(QStringLiteral("王五"), QStringLiteral("总经理"), QStringLiteral("一号"), QStringLiteral("正文")));
    if (letters > 1)
        QVERIFY(addLetter(QStringLiteral("赵六"), QStringLiteral("总经理"), QStringLiteral("二号"), QStringLiteral("正文")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(w);
    QVERIFY(click(w, QStringLiteral("按钮_回信_查看来信")));
    TS_FIND(QTreeWidget, list, w, "超级列表框_回信_来信列表");
    // Row 0 is the first seeded letter, so the first reply goes to its sender.
    clickRow(list, 0);
    type(w, QStringLiteral("编辑框_回信_信件标题"), QStringLiteral("答复"));
    type(w, QStringLiteral("编辑框_回信_信件内容"), QStringLiteral("已阅"));
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("回信已发出!"));

    // Clearing the record means `shown` holds only the messages from the second step.
    fx.dialogs().clear();
    QVERIFY(click(w, then));
    QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
    QCOMPARE(fx.dialogs().messages(), shown);
    // The refused second send stored nothing, so only the first reply exists.
    QCOMPARE(rawRows(kDb, QStringLiteral("select 收信人 from 回信记录")),
             (QList<QVariantList>{{QStringLiteral("王五")}}));

    // Choosing a letter of the list as it is now sends the reply to it.
    if (list->topLevelItemCount() > 0) {
        clickRow(list, 0);
        QVERIFY(click(w, QStringLiteral("按钮_回信_发送回信")));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("回信已发出!"));
        // rowid 2 is the second stored reply. After deleting one of two letters, the remaining row
        // is the second sender, and the reply goes there.
        QCOMPARE(rawRows(kDb, QStringLiteral("select 收信人 from 回信记录 where rowid = 2")),
                 (QList<QVariantList>{{list->topLevelItem(0)->text(0)}}));
    }
}

void TestMailbox::noReplyLeavesTheEarlierList()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addReply(QStringLiteral("张三"), QStringLiteral("总经理"), QStringLiteral("甲"), QStringLiteral("x")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("岗位操作员"), QStringLiteral("张三"), QStringLiteral("总经理"));
    QVERIFY(w);
    TS_FIND(QTreeWidget, list, w, "超级列表框_写信_回信列表");
    QVERIFY(click(w, QStringLiteral("按钮_写信_查看回复")));
    QCOMPARE(list->topLevelItemCount(), 1);
    // The record is removed behind the window's back, so only the refreshed listing can notice.
    QVERIFY(appshelltest::execute(kDb, QStringLiteral("delete from 回信记录")));
    QVERIFY(click(w, QStringLiteral("按钮_写信_查看回复")));
    // An empty result only reports. The list and ReplyPositions keep the earlier single row.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("暂时没有回信!")});
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(appshell::state().ReplyPositions->size(), 1);
}

void TestMailbox::nothingChosenChangesNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addLetter(QStringLiteral("甲"), QStringLiteral("总经理"), QStringLiteral("t1"), QStringLiteral("b1")));
    auto *w = openMailbox(mainWindow(), QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(w);
    TS_FIND(QTreeWidget, list, w, "超级列表框_回信_来信列表");
    QVERIFY(click(w, QStringLiteral("按钮_回信_查看来信")));
    // With the selection cleared, no row is chosen, and the delete button does nothing: no message
    // and no removed record.
    list->clearSelection();
    QVERIFY(click(w, QStringLiteral("按钮_回信_删除来信")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(rowCount(kDb, QStringLiteral("发信记录")), 1);
    // A double-click beside the rows opens nothing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(5, list->viewport()->height() - 5));
    TS_FIND(QFrame, pane, w, "外形框_回信_来信内容");
    QVERIFY(!pane->isVisible());
    // The letter stays flagged new, because nothing was opened.
    QCOMPARE(rawRows(kDb, QStringLiteral("select 是否新信件 from 发信记录")), (QList<QVariantList>{{qint64(1)}}));
}

void TestMailbox::failedSendsAreReported()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addLetter(QStringLiteral("王五"), QStringLiteral("总经理"), QStringLiteral("一号"), QStringLiteral("正文")));
    // The seeded letter is inserted before inserts are refused. The test then expects both the
    // letter send and the reply send to fail.
    QVERIFY(refuseInserts(kDb, QStringLiteral("发信记录")));
    QVERIFY(refuseInserts(kDb, QStringLiteral("回信记录")));
    auto *main = mainWindow();
    auto *w = openMailbox(main, QStringLiteral("岗位操作员"), QStringLiteral("张三"), QStringLiteral("总经理"));
    QVERIFY(w);
    type(w, QStringLiteral("编辑框_发信_信件标题"), QStringLiteral("标题"));
    choose(w, QStringLiteral("组合框_写信_信件类别"), QStringLiteral("投诉"));
    type(w, QStringLiteral("编辑框_写信_信件内容"), QStringLiteral("内容"));
    QVERIFY(click(w, QStringLiteral("按钮_写信_发送信件")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("信件发送失败!")});
    // A failed send keeps the form's contents.
    QCOMPARE(text(w, QStringLiteral("编辑框_写信_信件内容")), QStringLiteral("内容"));
    w->close();
    QTRY_VERIFY(main->isEnabled());

    fx.dialogs().clear();
    auto *r = openMailbox(main, QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(r);
    QVERIFY(click(r, QStringLiteral("按钮_回信_查看来信")));
    clickRow(find<QTreeWidget>(r, kReadList), 0);
    // Choosing the seeded letter sets the recipient, so the reply passes the choice check and
    // reaches the failing insert.
    QCOMPARE(text(r, QStringLiteral("编辑框_回信_收信人")), QStringLiteral("王五"));
    type(r, QStringLiteral("编辑框_回信_信件标题"), QStringLiteral("标题"));
    type(r, QStringLiteral("编辑框_回信_信件内容"), QStringLiteral("内容"));
    QVERIFY(click(r, QStringLiteral("按钮_回信_发送回信")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("回信发送失败!")});

    // A missing database: the opening reports it, the send ends with its
    // failure text.
    QVERIFY(QFile::remove(fx.dataPath(kDb)));
    fx.dialogs().clear();
    QVERIFY(click(r, QStringLiteral("按钮_回信_发送回信")));
    const QStringList shown = fx.dialogs().messages();
    // The connection failure comes first, matched only by its prefix, followed by the usual send
    // failure text.
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].startsWith(QStringLiteral("数据库连接失败!")));
    QCOMPARE(shown[1], QStringLiteral("回信发送失败!"));
}

void TestMailbox::titleHoldsFiftyGbkBytes()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openMailbox(mainWindow(), QStringLiteral("岗位操作员"), QStringLiteral("张三"), QStringLiteral("总经理"));
    QVERIFY(w);
    // U+4E00 takes two bytes in GBK. Twenty-six characters make 52 bytes, and the box keeps 25
    // characters, which is 50 bytes.
    type(w, QStringLiteral("编辑框_发信_信件标题"), QString(26, QChar(0x4E00)));
    QCOMPARE(text(w, QStringLiteral("编辑框_发信_信件标题")), QString(25, QChar(0x4E00)));
}

// The time column of both lists is wide enough for every row's time, the
// longest included.
void TestMailbox::timeColumnShowsWholeTimes()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addLetter(QStringLiteral("张三"), QStringLiteral("总经理"), QStringLiteral("一号"), QStringLiteral("x")));
    // The update runs before the second letter is inserted, so it changes only the first letter's
    // time. That time has two digits in every field, which makes its display text the longest.
    QVERIFY(appshelltest::execute(kDb, QStringLiteral("update 发信记录 set 发信时间 = '2026-12-31 23:59:59'")));
    QVERIFY(addLetter(QStringLiteral("李四"), QStringLiteral("总经理"), QStringLiteral("二号"), QStringLiteral("y")));
    QVERIFY(addReply(QStringLiteral("张三"), QStringLiteral("总经理"), QStringLiteral("回复"), QStringLiteral("z")));
    // The reply gets a time with two digits in every field, so the writer's list is tested with
    // its longest text too.
    QVERIFY(appshelltest::execute(kDb, QStringLiteral("update 回信记录 set 回信时间 = '2026-11-28 22:58:58'")));
    auto *main = mainWindow();

    auto *owner = openMailbox(main, QStringLiteral("管理员"), QStringLiteral("老板"), QStringLiteral("总经理"));
    QVERIFY(owner);
    TS_FIND(QTreeWidget, letters, owner, "超级列表框_回信_来信列表");
    QVERIFY(click(owner, QStringLiteral("按钮_回信_查看来信")));
    QCOMPARE(letters->topLevelItemCount(), 2);
    // Row 0 is the first inserted letter, which carries the long time.
    QCOMPARE(letters->topLevelItem(0)->text(1), QStringLiteral("2026年12月31日23时59分59秒"));
    for (int r = 0; r < 2; ++r) {
        const QString time = letters->topLevelItem(r)->text(1);
        // The column must be strictly wider than the text's advance in the list's own font, for
        // both the long and the short time.
        QVERIFY2(letters->columnWidth(1) > letters->fontMetrics().horizontalAdvance(time), qPrintable(time));
    }
    owner->close();
    QTRY_VERIFY(main->isEnabled());

    auto *writer = openMailbox(main, QStringLiteral("岗位操作员"), QStringLiteral("张三"), QStringLiteral("总经理"));
    QVERIFY(writer);
    TS_FIND(QTreeWidget, replies, writer, "超级列表框_写信_回信列表");
    QVERIFY(click(writer, QStringLiteral("按钮_写信_查看回复")));
    QCOMPARE(replies->topLevelItemCount(), 1);
    const QString time = replies->topLevelItem(0)->text(1);
    QCOMPARE(time, QStringLiteral("2026年11月28日22时58分58秒"));
    // The same width rule holds for the time column of the writer's reply list.
    QVERIFY2(replies->columnWidth(1) > replies->fontMetrics().horizontalAdvance(time), qPrintable(time));
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot of
// TestMailbox.
QTEST_MAIN(TestMailbox)
#include "tst_mailbox.moc"
