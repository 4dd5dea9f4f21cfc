// The shell's form routines that the pages of every subsystem share: the
// required-box check, filling a combo box's items, showing what a lookup
// found (and emptying what it fills when it found nothing), the query
// button that turns into the change button, and a filled text shown from
// its beginning.
#include "appshell/formcontrols.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace testsupport;

class TestFormControls : public QObject {
    Q_OBJECT
private slots:
    void requireText_data();
    void requireText();
    void comboItemsReplaced_data();
    void comboItemsReplaced();
    void clearBoxesEmptiesTextBoxesOnly();
    void foundTextsFillOrEmpty_data();
    void foundTextsFillOrEmpty();
    void foundTextsInBoxOrder_data();
    void foundTextsInBoxOrder();
    void boxTextsByColumn();
    void changeModeFollowsTheCaption();
    void filledTextShownFromItsBeginning();
};

void TestFormControls::requireText_data()
{
    QTest::addColumn<QString>("kind");   // text (with or without a box), line edit, combo
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("focused");   // the box has the focus afterwards

    // requireText has four forms: a text alone, a text with a box to focus, a QLineEdit, and an
    // editable QComboBox. An empty text is refused and shows the message. A single space counts as
    // text, so nothing is trimmed. The box gets the focus only when the text is refused and a box
    // is known.
    QTest::newRow("text without a box, empty") << "text" << "" << false << false;
    QTest::newRow("text without a box, filled") << "text" << "张三" << true << false;
    QTest::newRow("text with its box, empty") << "textbox" << "" << false << true;
    QTest::newRow("text with its box, filled") << "textbox" << "张三" << true << false;
    QTest::newRow("line edit, empty") << "edit" << "" << false << true;
    QTest::newRow("line edit, blank is text") << "edit" << " " << true << false;
    QTest::newRow("line edit, filled") << "edit" << "YW0000001" << true << false;
    QTest::newRow("combo, empty") << "combo" << "" << false << true;
    QTest::newRow("combo, typed") << "combo" << "某公司" << true << false;
}

void TestFormControls::requireText()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(bool, focused);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());

    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *edit = new QLineEdit(&window);
    edit->move(0, 30);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->move(0, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setText(typed);
    combo->setEditText(typed);
    // The focus starts on another box, so a move of focus to the checked box can be seen; without
    // a box the focus stays there.
    other->setFocus();

    const QString message = QStringLiteral("请先输入单位名称!");
    bool result = false;
    // box defaults to the line edit, so for the rows without a box the line edit is checked and
    // must not have gained the focus.
    QWidget *box = edit;
    if (kind == QStringLiteral("text")) {
        result = appshell::requireText(typed, message);
    } else if (kind == QStringLiteral("textbox")) {
        result = appshell::requireText(typed, message, edit);
    } else if (kind == QStringLiteral("edit")) {
        result = appshell::requireText(edit, message);
    } else {
        result = appshell::requireText(combo, message);
        box = combo;
    }
    QCOMPARE(result, accepted);
    // A refused text shows exactly one message, the given one; an accepted text shows none.
    QCOMPARE(fx.dialogs().messages(), accepted ? QStringList() : QStringList{message});
    QCOMPARE(box->hasFocus(), focused);
    QCOMPARE(other->hasFocus(), !focused);
}

// setComboItems always replaces the items and leaves no item chosen, index -1. An editable box
// keeps the text it showed before, whether typed or the text of the chosen item. A fixed list then
// shows nothing.
void TestFormControls::comboItemsReplaced_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("chosenBefore");
    QTest::addColumn<QString>("typedBefore");   // typed into an editable box
    QTest::addColumn<QString>("shownAfter");

    QTest::newRow("editable, fresh box") << true << QStringList() << -1 << QString() << QString();
    QTest::newRow("editable, typed text stays") << true << QStringList{"甲"} << -1 << "某公司" << "某公司";
    QTest::newRow("editable, chosen item's text stays")
        << true << QStringList{"甲", "乙"} << 1 << QString() << "乙";
    QTest::newRow("fixed list, nothing chosen") << false << QStringList{"甲", "乙"} << 1 << QString() << QString();
}

void TestFormControls::comboItemsReplaced()
{
    QFETCH(bool, editable);
    QFETCH(QStringList, before);
    QFETCH(int, chosenBefore);
    QFETCH(QString, typedBefore);
    QFETCH(QString, shownAfter);

    QComboBox combo;
    combo.setEditable(editable);
    combo.addItems(before);
    // Index -1 on a fresh box chooses nothing; in the editable rows, index 1 is the item whose
    // text must stay shown.
    combo.setCurrentIndex(chosenBefore);
    if (!typedBefore.isEmpty())
        combo.setEditText(typedBefore);

    const QStringList items = {QStringLiteral("破损"), QStringLiteral("晚点"), QStringLiteral("丢失")};
    appshell::setComboItems(&combo, items);
    QStringList got;
    for (int i = 0; i < combo.count(); ++i)
        got << combo.itemText(i);
    QCOMPARE(got, items);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.currentText(), shownAfter);

    // Filling again replaces the items; nothing is added twice.
    appshell::setComboItems(&combo, items);
    QCOMPARE(combo.count(), int(items.size()));
}

void TestFormControls::clearBoxesEmptiesTextBoxesOnly()
{
    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("京A12345"), &window);
    auto *plain = new QPlainTextEdit(QStringLiteral("提货地址"), &window);
    auto *rich = new QTextEdit(QStringLiteral("备注"), &window);
    auto *combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("现金"), QStringLiteral("月结")});
    combo->setCurrentIndex(1);
    auto *check = new QCheckBox(&window);
    check->setChecked(true);

    // The list mixes kinds and includes a null pointer. Only the three text boxes are emptied; the
    // combo keeps index 1, the check box stays checked, and the null entry is passed over.
    appshell::clearBoxes({edit, plain, rich, combo, check, nullptr});
    QCOMPARE(edit->text(), QString());
    QCOMPARE(plain->toPlainText(), QString());
    QCOMPARE(rich->toPlainText(), QString());
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(check->isChecked());
}

void TestFormControls::foundTextsFillOrEmpty_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("shown");   // name, phone, address, kind

    // The shown list is in the order name, phone, address, kind. When nothing is found, name keeps
    // the typed "某物" and every other box is emptied.
    QTest::newRow("found: every box filled, the typed one too")
        << true << QStringList{"某物流公司", "010-1234", "北京", "航空"};
    QTest::newRow("nothing found: all but the typed box emptied")
        << false << QStringList{"某物", "", "", ""};
}

void TestFormControls::foundTextsFillOrEmpty()
{
    QFETCH(bool, found);
    QFETCH(QStringList, shown);

    QWidget window;
    auto *name = new QLineEdit(QStringLiteral("某物"), &window);
    auto *phone = new QLineEdit(QStringLiteral("旧电话"), &window);
    auto *address = new QPlainTextEdit(QStringLiteral("旧地址"), &window);
    auto *kind = new QComboBox(&window);
    kind->setEditable(true);
    kind->addItems({QStringLiteral("航空"), QStringLiteral("铁路")});
    kind->setCurrentIndex(1);

    // An empty optional means the lookup found nothing; a filled one maps each column name to its
    // text.
    std::optional<QHash<QString, QString>> texts;
    if (found)
        texts = QHash<QString, QString>{{"名称", "某物流公司"}, {"电话", "010-1234"},
                                        {"地址", "北京"}, {"类型", "航空"}};
    // Each box is paired with the key of its text. The last argument is the box the user typed
    // into, which keeps its text when nothing was found.
    appshell::showFoundTexts({{name, QStringLiteral("名称")},
                              {phone, QStringLiteral("电话")},
                              {address, QStringLiteral("地址")},
                              {kind, QStringLiteral("类型")}},
                             texts, name);
    QCOMPARE(QStringList({name->text(), phone->text(), address->toPlainText(), kind->currentText()}),
             shown);
    // When found, the combo shows "航空", which matches item 0, so its index becomes 0. When nothing
    // is found, the combo is emptied and chooses no item.
    QCOMPARE(kind->currentIndex(), found ? 0 : -1);
}

// The list form matches texts to boxes by position; kept is the index of the typed box.
void TestFormControls::foundTextsInBoxOrder_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("kept");   // index of the typed box, -1 none
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("found") << true << 1 << QStringList{"甲公司", "李四", "北京"};
    QTest::newRow("nothing found, contact typed") << false << 1 << QStringList{"", "李", ""};
    QTest::newRow("nothing found, no kept box") << false << -1 << QStringList{"", "", ""};
}

void TestFormControls::foundTextsInBoxOrder()
{
    QFETCH(bool, found);
    QFETCH(int, kept);
    QFETCH(QStringList, shown);

    QLineEdit company(QStringLiteral("旧公司"));
    QLineEdit contact(QStringLiteral("李"));
    QLineEdit city(QStringLiteral("旧城"));
    const QList<QLineEdit *> boxes = {&company, &contact, &city};
    std::optional<QStringList> texts;
    if (found)
        texts = QStringList{"甲公司", "李四", "北京"};
    // QList::value returns nullptr for index -1, so that row passes no kept box and all three
    // boxes are emptied.
    appshell::showFoundTexts(boxes, texts, boxes.value(kept));
    QCOMPARE(QStringList({company.text(), contact.text(), city.text()}), shown);
}

// Boxes are found under the form by the object name prefix plus the column name. "部门" has no box,
// so its text reads as empty.
void TestFormControls::boxTextsByColumn()
{
    QWidget form;
    auto *name = new QLineEdit(QStringLiteral("张三"), &form);
    name->setObjectName(QStringLiteral("编辑框_工资表_姓名"));
    auto *pay = new QLineEdit(QStringLiteral("3000"), &form);
    pay->setObjectName(QStringLiteral("编辑框_工资表_基本工资"));
    const QString prefix = QStringLiteral("编辑框_工资表_");
    const QStringList columns = {QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("基本工资")};

    // A column without a box reads as an empty text.
    QCOMPARE(appshell::boxTexts(&form, prefix, columns), QStringList({"张三", "", "3000"}));

    // Filling passes the column without a box over; a missing text empties.
    appshell::setBoxTexts(&form, prefix, columns, {QStringLiteral("李四"), QStringLiteral("财务部")});
    QCOMPARE(name->text(), QStringLiteral("李四"));
    QCOMPARE(pay->text(), QString());
}

void TestFormControls::changeModeFollowsTheCaption()
{
    QPushButton query(QStringLiteral("查  询"));
    QPushButton save(QStringLiteral("保存"));
    // The mode is built from the query button, its query caption, its change caption and the save
    // button, and it starts off.
    const appshell::ChangeModeButtons mode(&query, QStringLiteral("查  询"), QStringLiteral("修  改"), &save);
    QVERIFY(!mode.isOn());

    QStringList ran;
    // onQueryClicked runs the first callable in change mode and the second otherwise. The three
    // clicks, off, on and off again, therefore record query, change, query.
    const auto click = [&] {
        mode.onQueryClicked([&] { ran << QStringLiteral("change"); }, [&] { ran << QStringLiteral("query"); });
    };
    click();

    // Turning the mode on shows the change caption and disables save; turning it off restores the
    // query caption and enables save.
    mode.set(true);
    QVERIFY(mode.isOn());
    QCOMPARE(query.text(), QStringLiteral("修  改"));
    QVERIFY(!save.isEnabled());
    click();

    mode.set(false);
    QVERIFY(!mode.isOn());
    QCOMPARE(query.text(), QStringLiteral("查  询"));
    QVERIFY(save.isEnabled());
    click();
    QCOMPARE(ran, QStringList({"query", "change", "query"}));
}

void TestFormControls::filledTextShownFromItsBeginning()
{
    QLineEdit edit;
    // At 40 pixels wide the box is far narrower than the text, so only a cursor at position 0
    // leaves the text's beginning in view.
    edit.resize(40, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QString text = QStringLiteral("2026年12月12日17时13分1秒");
    appshell::showTextFromStart(&edit, text);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.cursorPosition(), 0);
}

QTEST_MAIN(TestFormControls)
#include "tst_formcontrols.moc"
