/*
 * Tests the platform library's GBK helpers: encoding and decoding, counting a text's length in GBK
 * bytes, and cutting a text to a byte budget without splitting a character. It also tests the byte
 * limit that setGbkLimit puts on QLineEdit, QPlainTextEdit and QTextEdit. The widget cases drive
 * the boxes with key events and the paste helper from widgethelpers, then check the text, the
 * cursor position and the signals. They pin down that text the program sets is kept whole even
 * past the limit, and that installEditBoxBehaviour shows such text from its beginning. They also
 * check that line breaks pasted into a one-line box become blanks.
 */
#include "platform/gbk.h"
#include "widgethelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QIntValidator>
#include <QtTest>

using namespace platform;
using testsupport::paste;

// Each private slot is one QtTest case; a slot with a _data partner runs once for each row that
// the partner adds.
class TestGbk : public QObject {
    Q_OBJECT

private slots:
    void encoding();
    void length_data();
    void length();
    void truncate_data();
    void truncate();
    void lineEditTyping();
    void lineEditPaste_data();
    void lineEditPaste();
    void lineEditKeepsOtherValidator();
    void plainTextEditPaste_data();
    void plainTextEditPaste();
    void textEditTypingAndUndo();
    void programTextKeptWhole_data();
    void programTextKeptWhole();
    void programTextKeptWholeInTextEdit();
    void programTextShowsItsBeginning();
    void oneLineBoxKeepsOneLine_data();
    void oneLineBoxKeepsOneLine();
    void oneLineBoxKeepsProgramTextWhole();
    void oneLineRuleLeavesSpinBoxesAlone();
};

// Typing one character as a keyboard or input method delivers it.
static void typeChar(QWidget *w, const QString &c)
{
    // With Key_unknown and a text, the widget inserts only the event's text, so characters such as
    // 名 that have no key code can still be typed; the release follows so the widget sees a
    // complete stroke.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, c);
    QApplication::sendEvent(w, &release);
}


void TestGbk::encoding()
{
    QCOMPARE(toGbk(QStringLiteral("名称a1")), QByteArray::fromHex("c3fbb3c66131"));
    QCOMPARE(fromGbk(QByteArray::fromHex("c3fbb3c66131")), QStringLiteral("名称a1"));
    // Full-width punctuation and mixed ASCII must come back unchanged after a round trip through
    // both directions.
    QCOMPARE(fromGbk(toGbk(QStringLiteral("检货及仓库：一二三（ABC）"))), QStringLiteral("检货及仓库：一二三（ABC）"));
}

void TestGbk::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ascii") << "abc 12" << 6;
    QTest::newRow("chinese") << "业务单" << 6;
    // One byte per ASCII character and two per Chinese character: "A座3号楼" is 1+2+1+2+2 = 8.
    QTest::newRow("mixed") << "A座3号楼" << 8;
    QTest::newRow("full-width punctuation") << "（）" << 4;
    // The UTF-8 bytes form one character outside the BMP, a surrogate pair in QString; the
    // expected 3 is 1 for "a" plus 2 for the pair.
    QTest::newRow("character beyond the BMP") << QString::fromUtf8("a\xF0\x9F\x93\xA6") << 3;
}

void TestGbk::length()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(gbkLength(text), bytes);
}

void TestGbk::truncate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "abc" << 10 << "abc";
    QTest::newRow("exact") << "a名b" << 4 << "a名b";
    // a is 1 byte and 名 brings the count to 3; 称 would make 5, so it goes even though one byte of
    // the budget is left.
    QTest::newRow("half a character left over") << "a名称" << 4 << "a名";
    QTest::newRow("boundary in the middle of a character") << "名称" << 3 << "名";
    QTest::newRow("first character too wide") << "名" << 1 << "";
    // Characters are kept from the front while the count stays within max: 名 gives 2 and a gives
    // 3, and 称 would give 5.
    QTest::newRow("ascii after chinese") << "名a称" << 3 << "名a";
    QTest::newRow("zero") << "abc" << 0 << "";
    // The pair is kept or dropped as one unit of 2 bytes; with max 2 only "a" fits, and half a
    // pair is never kept.
    QTest::newRow("surrogate pair kept whole") << QString::fromUtf8("a\xF0\x9F\x93\xA6") << 2 << "a";
}

void TestGbk::truncate()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    const QString got = truncateToGbk(text, max);
    QCOMPARE(got, expected);
    // Whatever the row, the result must fit the budget.
    QVERIFY(gbkLength(got) <= max);
}

void TestGbk::lineEditTyping()
{
    QLineEdit edit;
    // With a limit of 5, "ab" uses 2 and 名 brings the count to 4, so 称 would need 6 and is refused
    // whole.
    setGbkLimit(&edit, 5);
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    QTest::keyClicks(&edit, "ab");
    typeChar(&edit, QStringLiteral("名"));   // 4 bytes
    typeChar(&edit, QStringLiteral("称"));   // would be 6: refused
    QCOMPARE(edit.text(), QStringLiteral("ab名"));
    QTest::keyClick(&edit, 'c');            // exactly 5
    QCOMPARE(edit.text(), QStringLiteral("ab名c"));
    // d would make 6 bytes; the text stays, and the cursor stays after c at QChar index 4, since
    // the cursor counts QChars, not bytes.
    QTest::keyClick(&edit, 'd');
    QCOMPARE(edit.text(), QStringLiteral("ab名c"));
    QCOMPARE(edit.cursorPosition(), 4);
    // textEdited carries the accepted text.
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("ab名c"));

    // Typing in the middle of a full box changes nothing.
    edit.setCursorPosition(1);
    // The box already holds 5 of 5 bytes, so x is refused and the cursor does not move.
    QTest::keyClick(&edit, 'x');
    QCOMPARE(edit.text(), QStringLiteral("ab名c"));
    QCOMPARE(edit.cursorPosition(), 1);

    // Replacing a selection by a character of the same width works.
    edit.setSelection(2, 1);
    // The selection (2, 1) covers 名; the bytes freed by removing the selection count, so 称, also 2
    // bytes, fits.
    typeChar(&edit, QStringLiteral("称"));
    QCOMPARE(edit.text(), QStringLiteral("ab称c"));
}

void TestGbk::lineEditPaste_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    // Limit 10 bytes.
    QTest::newRow("into empty box, cut inside a character") << "" << 0 << "12345678名称" << "12345678名" << 9;
    // 7 digits and 名 make 9 bytes; 称 would make 11, so one byte stays unused and the cursor ends
    // at 8.
    QTest::newRow("boundary splits a character") << "" << 0 << "1234567名称" << "1234567名" << 8;
    // "ab" leaves 8 bytes, room for four of the five characters; b after the cursor is kept, and
    // the cursor lands after the inserted part, at 5.
    QTest::newRow("in the middle keeps the tail") << "ab" << 1 << "名称天地人" << "a名称天地b" << 5;
    QTest::newRow("fits") << "ab" << 2 << "名称" << "ab名称" << 4;
}

void TestGbk::lineEditPaste()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    QLineEdit edit;
    setGbkLimit(&edit, 10);
    edit.setText(initial);
    edit.setCursorPosition(cursor);
    QVERIFY(paste(&edit, pasted));
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.cursorPosition(), expectedCursor);
    // The cap must hold after every paste row.
    QVERIFY(gbkLength(edit.text()) <= 10);
}

void TestGbk::lineEditKeepsOtherValidator()
{
    QLineEdit edit;
    edit.setValidator(new QIntValidator(0, 99999999, &edit));
    // The QIntValidator set first still rejects a, and the byte limit then cuts 5, so both rules
    // act on the same box.
    setGbkLimit(&edit, 4);
    QTest::keyClicks(&edit, "12a345");
    QCOMPARE(edit.text(), QStringLiteral("1234"));
}

void TestGbk::plainTextEditPaste_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    // Limit 10 bytes.
    QTest::newRow("at the end") << "ab" << 2 << "名称天地人" << "ab名称天地" << 6;
    // 1 and 名称天 take 7 of the 8 bytes left; 地 would take 9, and the cursor ends at 5.
    QTest::newRow("in the middle keeps the tail") << "ab" << 1 << "1名称天地" << "a1名称天b" << 5;
    // "abc" leaves 7 bytes: 1234 and 名 take 6, and 称 would take 8.
    QTest::newRow("boundary splits a character") << "abc" << 3 << "1234名称" << "abc1234名" << 8;
}

void TestGbk::plainTextEditPaste()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    QPlainTextEdit edit;
    setGbkLimit(&edit, 10);
    edit.setPlainText(initial);
    QTextCursor c = edit.textCursor();
    c.setPosition(cursor);
    // textCursor returns a copy, so the moved cursor has to be set back for the paste to insert at
    // that position.
    edit.setTextCursor(c);
    QVERIFY(paste(&edit, pasted));
    QCOMPARE(edit.toPlainText(), expected);
    QCOMPARE(edit.textCursor().position(), expectedCursor);
}

void TestGbk::textEditTypingAndUndo()
{
    QTextEdit edit;
    // With a limit of 4, 名 takes 2 bytes and a brings the count to 3, so 称 would make 5 and is
    // refused, while b fills the fourth byte.
    setGbkLimit(&edit, 4);
    QSignalSpy changed(&edit, &QTextEdit::textChanged);
    typeChar(&edit, QStringLiteral("名"));
    QTest::keyClick(&edit, 'a');
    typeChar(&edit, QStringLiteral("称"));   // refused
    QCOMPARE(edit.toPlainText(), QStringLiteral("名a"));
    QTest::keyClick(&edit, 'b');
    QCOMPARE(edit.toPlainText(), QStringLiteral("名ab"));
    QTest::keyClick(&edit, Qt::Key_Return);   // a line break is a byte too
    QCOMPARE(edit.toPlainText(), QStringLiteral("名ab"));
    QVERIFY(changed.count() > 0);

    // Selecting all makes the paste replace the whole text, so the budget is the full 4 bytes,
    // which hold 一二.
    edit.selectAll();
    QVERIFY(paste(&edit, QStringLiteral("一二三")));
    QCOMPARE(edit.toPlainText(), QStringLiteral("一二"));
    // The cut is part of the paste's undo step.
    edit.undo();
    QCOMPARE(edit.toPlainText(), QStringLiteral("名ab"));
}

void TestGbk::programTextKeptWhole_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("programText");
    QTest::addColumn<int>("backspaces");   // then pressed at the end
    QTest::addColumn<QString>("typed");    // then typed at the end
    QTest::addColumn<QString>("expected");

    // 系统管理员 is 10 bytes against a limit of 8, yet setText keeps it whole; typing stays refused
    // while the text is at or over the limit.
    QTest::newRow("operator name, typing refused") << 8 << "系统管理员" << 0 << "x" << "系统管理员";
    // One backspace leaves 系统管理, exactly 8 bytes, so a and b are both refused.
    QTest::newRow("operator name, shortened, not lengthened") << 8 << "系统管理员" << 1 << "ab" << "系统管理";
    QTest::newRow("stored phone number") << 11 << "051260001111" << 0 << "2" << "051260001111";
    // The stored 12 digits exceed 11; two backspaces leave 10, so 3 fits and 4 is refused.
    QTest::newRow("stored phone number shortened") << 11 << "051260001111" << 2 << "34" << "05126000113";
    QTest::newRow("date-time") << 10 << "2026年12月12日17时13分1秒" << 0 << "" << "2026年12月12日17时13分1秒";
    // 张三 takes 4 bytes, abcd fill the count to 8, and e and f are refused.
    QTest::newRow("short text, typing up to the limit") << 8 << "张三" << 0 << "abcdef" << "张三abcd";
    QTest::newRow("empty box") << 8 << "" << 0 << "系统管理员" << "系统管理";
}

void TestGbk::programTextKeptWhole()
{
    QFETCH(int, limit);
    QFETCH(QString, programText);
    QFETCH(int, backspaces);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QLineEdit edit;
    setGbkLimit(&edit, limit);
    edit.setText(programText);
    QCOMPARE(edit.text(), programText);   // shown and read back whole
    // end(false) moves the cursor to the end without selecting, so the backspaces and typing below
    // act there.
    edit.end(false);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(&edit, Qt::Key_Backspace);
    for (const QChar c : typed)
        typeChar(&edit, QString(c));
    QCOMPARE(edit.text(), expected);
    // Focus leaving the box keeps the text too.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), expected);
    // The program can set a long text again after the user typed.
    edit.setText(programText + programText);
    QCOMPARE(edit.text(), programText + programText);
}

void TestGbk::programTextKeptWholeInTextEdit()
{
    QPlainTextEdit plain;
    setGbkLimit(&plain, 10);
    // Six characters are 12 bytes against a limit of 10, yet they are kept whole, and the x typed
    // at the end is refused.
    plain.setPlainText(QStringLiteral("一二三四五六"));
    QCOMPARE(plain.toPlainText(), QStringLiteral("一二三四五六"));
    plain.moveCursor(QTextCursor::End);
    typeChar(&plain, QStringLiteral("x"));
    QCOMPARE(plain.toPlainText(), QStringLiteral("一二三四五六"));
    QTest::keyClick(&plain, Qt::Key_Backspace);
    QTest::keyClick(&plain, Qt::Key_Backspace);
    // Two backspaces leave 一二三四, which is 8 bytes, so x and y fit and z is refused.
    for (const char *c : {"x", "y", "z"})
        typeChar(&plain, QString::fromLatin1(c));
    QCOMPARE(plain.toPlainText(), QStringLiteral("一二三四xy"));

    QTextEdit rich;
    setGbkLimit(&rich, 4);
    // QTextEdit follows the same rule: 10 bytes are kept under a limit of 4.
    rich.setPlainText(QStringLiteral("系统管理员"));
    QCOMPARE(rich.toPlainText(), QStringLiteral("系统管理员"));
    rich.moveCursor(QTextCursor::End);
    typeChar(&rich, QStringLiteral("y"));
    QCOMPARE(rich.toPlainText(), QStringLiteral("系统管理员"));
}

void TestGbk::programTextShowsItsBeginning()
{
    // QLineEdit::setText alone leaves the cursor at the end; the cursor positions of 0 checked
    // below depend on this behaviour.
    installEditBoxBehaviour();
    const QString long1 = QStringLiteral("2026年12月12日17时13分1秒");
    QWidget window;
    auto *early = new QLineEdit(&window);   // filled before it is shown
    auto *later = new QLineEdit(&window);   // filled while it is shown
    // Both boxes are 60 pixels wide, narrower than long1, so the cursor position decides which
    // part of the text is visible.
    early->setGeometry(0, 0, 60, 22);
    later->setGeometry(0, 30, 60, 22);
    early->setText(long1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // early got its text before the window was shown and still has its cursor at 0 once shown.
    QCOMPARE(early->cursorPosition(), 0);
    // later has focus when its text is set, the second case the behaviour must cover.
    later->setFocus();
    later->setText(long1);
    QCOMPARE(later->cursorPosition(), 0);
    // What the user types scrolls as usual.
    later->end(false);
    QTest::keyClicks(later, "12");
    QCOMPARE(later->text(), long1 + QStringLiteral("12"));
    // The cursor counts QChars: the length of long1 plus the two digits typed.
    QCOMPARE(later->cursorPosition(), int(long1.size()) + 2);
    // Another text from the program is shown from its beginning again.
    later->setText(QStringLiteral("051260001111051260001111"));
    QCOMPARE(later->cursorPosition(), 0);
}

void TestGbk::oneLineBoxKeepsOneLine_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("limit");   // GBK bytes; 0: none
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");

    // The break becomes one blank: 钢管, the blank and 螺丝钉 give 6 QChars, where the cursor ends.
    QTest::newRow("two goods of a column") << "" << 0 << "钢管\n螺丝钉" << 0 << "钢管 螺丝钉" << 6;
    // A trailing CRLF is dropped rather than turned into a blank.
    QTest::newRow("a spreadsheet's cell with its break") << "" << 0 << "钢管\r\n" << 0 << "钢管" << 2;
    // The doubled CRLF gives a single blank, and the trailing U+2029 paragraph separator is
    // dropped, so a run of breaks counts as one.
    QTest::newRow("lines of a document") << "" << 0 << "钢管\r\n\r\n螺丝钉\u2029" << 0 << "钢管 螺丝钉" << 6;
    QTest::newRow("in the middle") << "ab" << 1 << "x\ny" << 0 << "ax yb" << 4;
    // A break alone in the middle of the text still becomes a blank.
    QTest::newRow("a break alone") << "ab" << 1 << "\n" << 0 << "a b" << 2;
    // A leading break is dropped, so only xy is inserted and the cursor stays after it, at 2.
    QTest::newRow("at the start") << "ab" << 0 << "\nxy" << 0 << "xyab" << 2;
    // The limit counts the text as one line.
    QTest::newRow("cut by the limit") << "" << 0 << "钢管\n螺丝钉" << 8 << "钢管 螺" << 4;
}

// A line break the user pastes into a one-line box (no call installs the
// rule: every program that links the platform has it) joins the lines with
// a blank; one at either end goes.
void TestGbk::oneLineBoxKeepsOneLine()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);

    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The same check runs on a plain QLineEdit and on the line edit inside an editable QComboBox.
    for (QLineEdit *box : {edit, combo->lineEdit()}) {
        // A limit of 0 in a row means no byte limit is set.
        if (limit > 0)
            setGbkLimit(box, limit);
        box->setText(initial);
        box->setCursorPosition(cursor);
        QSignalSpy edited(box, &QLineEdit::textEdited);
        QVERIFY(paste(box, pasted));
        QCOMPARE(box->text(), expected);
        QCOMPARE(box->cursorPosition(), expectedCursor);
        // textEdited carries the joined text, not the pasted text with its breaks.
        QCOMPARE(edited.last().at(0).toString(), expected);
    }
}

// A text the program puts into a box is shown and kept whole, line breaks
// and all; what the user then adds is one line.
void TestGbk::oneLineBoxKeepsProgramTextWhole()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setGbkLimit(edit, 4);
    const QString stored = QStringLiteral("钢管\n螺丝钉");
    // stored is 11 bytes and holds a line break, yet it is kept whole under a limit of 4.
    edit->setText(stored);
    QCOMPARE(edit->text(), stored);
    // A limit set after the rule still cuts what is pasted.
    edit->end(false);
    // The text is already over 4 bytes, so nothing of the paste fits, but the stored break is
    // still turned into a blank.
    QVERIFY(paste(edit, QStringLiteral("\n垫圈")));
    QCOMPARE(edit->text(), QStringLiteral("钢管 螺丝钉"));
    setGbkLimit(edit, 20);
    // 钢管 螺丝钉 is 11 bytes; a limit of 20 leaves room for the blank and 垫圈, which add 5 bytes.
    QVERIFY(paste(edit, QStringLiteral("\n垫圈")));
    QCOMPARE(edit->text(), QStringLiteral("钢管 螺丝钉 垫圈"));
    // The user ends the input (a lookup, say); what the program then puts
    // into the box is kept whole again.
    QTest::keyClick(edit, Qt::Key_Return);
    edit->setText(stored);
    QCOMPARE(edit->text(), stored);
}

// The line edit of a number box reads its own kind of text.
void TestGbk::oneLineRuleLeavesSpinBoxesAlone()
{
    QSpinBox spin;
    spin.setRange(0, 1000);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // The QLineEdit is a child of the spin box, and findChild reaches it.
    QLineEdit *edit = spin.findChild<QLineEdit *>();
    QVERIFY(edit);
    const QValidator *own = edit->validator();
    spin.clear();
    QTest::keyClicks(&spin, "12");
    // The validator is still the spin box's own, and the typed digits set the value to 12.
    QCOMPARE(edit->validator(), own);
    QCOMPARE(spin.value(), 12);
}

// QTEST_MAIN supplies main with a QApplication, which the widget cases need.
QTEST_MAIN(TestGbk)
#include "tst_gbk.moc"
