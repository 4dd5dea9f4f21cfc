// The marketing staff page of MarketingWindow: a staff member saved once per
// name, looked up by the whole name, the page cleared after a save.
#include "appshell/departmentwindows/marketingwindow.h"
#include "backofficetestsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace testsupport;
using namespace backofficetest;

namespace {

// This is the same database file as in the other marketing tests; the rowCount checks of 0 rely on
// the staff table being empty when each test starts.
const QString kDb = QStringLiteral("sc.mdb");

appshell::MarketingWindow *openPage()
{
    // Tab index 1 of MarketingWindow is the staff page.
    return openMarketingPage(1);
}

// An empty birth date becomes a null QVariant, so the column holds NULL rather than an empty
// string. The two experience texts are built from the name, so a lookup shows whose row filled the
// page.
bool addStaff(const QString &name, const QString &sex, const QString &education,
              const QString &birth = QString())
{
    return appshelltest::execute(
        kDb, QStringLiteral("insert into 市场人员 (姓名, 性别, 出生日期, 学历, 营销经历, 物流行业经验) "
                            "values (?, ?, ?, ?, ?, ?)"),
        {name, sex, birth.isEmpty() ? QVariant() : QVariant(birth), education,
         QStringLiteral("经历:") + name, QStringLiteral("经验:") + name});
}

// The form picks 女 and 大专, which differ from what a save resets the combos to (男 and 高中), so a
// reset can be told apart from leftover choices.
void fillForm(QWidget *w, const QString &name)
{
    type(w, QStringLiteral("编辑框_市场人员_姓名"), name);
    choose(w, QStringLiteral("组合框_市场人员_性别"), QStringLiteral("女"));
    type(w, QStringLiteral("编辑框_市场人员_出生日期"), QStringLiteral("1990年5月6日"));
    choose(w, QStringLiteral("组合框_市场人员_学历"), QStringLiteral("大专"));
    type(w, QStringLiteral("编辑框_市场人员_营销经历"), QStringLiteral("五年销售"));
    type(w, QStringLiteral("编辑框_市场人员_物流行业经验"), QStringLiteral("三年货代"));
}

} // namespace

class TestMarketingStaff : public QObject {
    Q_OBJECT
private slots:
    void init() { login(QStringLiteral("市场主管")); }
    void cleanup() { cleanUp(); }

    void pageStartsWithNoChoice();
    void saveStoresAndClearsThePage();
    void lookupMatchesTheWholeName_data();
    void lookupMatchesTheWholeName();
    void storedTextOutsideTheItemsIsShown();
    void duplicateNameIsRefusedAndFormKept();
    void emptyNameIsRefused_data();
    void emptyNameIsRefused();
    void failedStoreKeepsTheForm();
    void unreadableBirthDateIsRefused();
};

void TestMarketingStaff::pageStartsWithNoChoice()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    TS_FIND(QComboBox, sex, w, "组合框_市场人员_性别");
    TS_FIND(QComboBox, education, w, "组合框_市场人员_学历");
    // On opening neither combo has a selection (index -1, empty text), unlike the state after a
    // save.
    QCOMPARE(sex->currentIndex(), -1);
    QCOMPARE(sex->currentText(), QString());
    QCOMPARE(education->currentIndex(), -1);
    QCOMPARE(text(w, QStringLiteral("按钮_市场人员_录入保存")), QStringLiteral("录入保存"));
    QCOMPARE(text(w, QStringLiteral("按钮_市场人员_姓名")), QStringLiteral("姓名"));
}

void TestMarketingStaff::saveStoresAndClearsThePage()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    fillForm(w, QStringLiteral("李四"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // The columns are named here, so this check does not depend on the table's column order.
    const auto rows = rawRows(kDb, QStringLiteral("select 姓名, 性别, 出生日期, 学历, 营销经历, 物流行业经验 from 市场人员"));
    QCOMPARE(rows.size(), 1);
    // The birth date typed in the Chinese form is stored in the dash form with a midnight time.
    QCOMPARE(rows[0], (QVariantList{QStringLiteral("李四"), QStringLiteral("女"),
                                    QStringLiteral("1990-05-06 00:00:00"), QStringLiteral("大专"),
                                    QStringLiteral("五年销售"), QStringLiteral("三年货代")}));

    // After a save the text boxes are emptied and the combos set to 男 and 高中, not back to no
    // selection.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), QString());
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QStringLiteral("男"));
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QString());
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("高中"));
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_营销经历")), QString());
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_物流行业经验")), QString());

    // The stored member is found again by the name.
    fx.dialogs().clear();
    type(w, QStringLiteral("编辑框_市场人员_姓名"), QStringLiteral("李四"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_姓名")));
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QStringLiteral("女"));
    // The lookup shows the stored date in the Chinese form with hour, minute and second written
    // out, not as it was typed.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QStringLiteral("1990年5月6日0时0分0秒"));
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("大专"));
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_营销经历")), QStringLiteral("五年销售"));
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_物流行业经验")), QStringLiteral("三年货代"));
}

void TestMarketingStaff::lookupMatchesTheWholeName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("whole name") << "王小明" << true;
    QTest::newRow("part of the name") << "小明" << false;
    QTest::newRow("name with more") << "王小明明" << false;
    // The quote row holds SQL-like text; expecting no match shows the typed name is compared as
    // one whole value.
    QTest::newRow("quote in the name") << "王' or '1'='1" << false;
}

void TestMarketingStaff::lookupMatchesTheWholeName()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addStaff(QStringLiteral("王小明"), QStringLiteral("男"), QStringLiteral("大学"),
                     QStringLiteral("1985-02-03 00:00:00")));
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_市场人员_姓名"), typed);
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_姓名")));
    if (found) {
        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QStringLiteral("男"));
        QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("大学"));
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QStringLiteral("1985年2月3日0时0分0秒"));
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_物流行业经验")), QStringLiteral("经验:王小明"));
    } else {
        // A miss shows the message and leaves the combo and the filled boxes empty.
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要查询的信息!")});
        QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_物流行业经验")), QString());
    }
    // After a staff member was shown, a name nobody has empties what the
    // lookup fills: nothing of the one shown can be saved under the new name.
    type(w, QStringLiteral("编辑框_市场人员_姓名"), QStringLiteral("王小明"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_姓名")));
    // The found member is shown first so the boxes hold a record before the second lookup.
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("大学"));
    type(w, QStringLiteral("编辑框_市场人员_姓名"), typed);
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_姓名")));
    // The name box keeps the typed text after a miss; for the found row the second lookup shows
    // the same member again.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), typed);
    if (!found) {
        QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_营销经历")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_物流行业经验")), QString());
    }
}

void TestMarketingStaff::storedTextOutsideTheItemsIsShown()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addStaff(QStringLiteral("赵六"), QStringLiteral("女"), QStringLiteral("研究生")));
    auto *w = openPage();
    type(w, QStringLiteral("编辑框_市场人员_姓名"), QStringLiteral("赵六"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_姓名")));
    // The combo shows the stored education text as it is.
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("研究生"));
    // An empty birth date shows an empty box.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QString());
}

void TestMarketingStaff::duplicateNameIsRefusedAndFormKept()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The stored 李四 has a different sex and education from the form, so the kept form shows the
    // refusal changed nothing on the page.
    QVERIFY(addStaff(QStringLiteral("李四"), QStringLiteral("男"), QStringLiteral("高中")));
    auto *w = openPage();
    fillForm(w, QStringLiteral("李四"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("此人信息已存在!不能重复添加.")});
    QCOMPARE(rowCount(kDb, QStringLiteral("市场人员")), 1);
    // The refused form keeps all its input.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), QStringLiteral("李四"));
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_性别")), QStringLiteral("女"));
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_营销经历")), QStringLiteral("五年销售"));

    // Another name is stored beside it.
    fx.dialogs().clear();
    // 李四四 begins with the stored name but is accepted, because the duplicate check compares whole
    // names.
    type(w, QStringLiteral("编辑框_市场人员_姓名"), QStringLiteral("李四四"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(rowCount(kDb, QStringLiteral("市场人员")), 2);
}

void TestMarketingStaff::emptyNameIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("save") << "按钮_市场人员_录入保存";
    QTest::newRow("lookup") << "按钮_市场人员_姓名";
}

void TestMarketingStaff::emptyNameIsRefused()
{
    QFETCH(QString, button);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    // Waiting for the window to become active lets hasFocus report where the refusal moved the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(w));
    type(w, QStringLiteral("编辑框_市场人员_营销经历"), QStringLiteral("有内容"));
    // The save and the lookup refuse an empty name with the same message.
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入市场人员姓名!")});
    QCOMPARE(rowCount(kDb, QStringLiteral("市场人员")), 0);
    TS_FIND(QLineEdit, name, w, "编辑框_市场人员_姓名");
    QVERIFY(name->hasFocus());
    // A box that was filled is left as it was.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_营销经历")), QStringLiteral("有内容"));
}

void TestMarketingStaff::failedStoreKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // From here on, inserts into the staff table fail.
    QVERIFY(refuseInserts(kDb, QStringLiteral("市场人员")));
    auto *w = openPage();
    fillForm(w, QStringLiteral("钱七"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(rowCount(kDb, QStringLiteral("市场人员")), 0);
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), QStringLiteral("钱七"));
    QCOMPARE(text(w, QStringLiteral("组合框_市场人员_学历")), QStringLiteral("大专"));
    // The birth box keeps the text as typed, not the reformatted date a lookup would show.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_出生日期")), QStringLiteral("1990年5月6日"));
}

void TestMarketingStaff::unreadableBirthDateIsRefused()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openPage();
    fillForm(w, QStringLiteral("周七"));
    // Day 36 replaces fillForm's readable date, and the message quotes the typed text.
    type(w, QStringLiteral("编辑框_市场人员_出生日期"), QStringLiteral("1990.5.36"));
    QVERIFY(click(w, QStringLiteral("按钮_市场人员_录入保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("出生日期无法识别: 1990.5.36")});
    QCOMPARE(rowCount(kDb, QStringLiteral("市场人员")), 0);
    // Nothing is stored and the name stays in its box.
    QCOMPARE(text(w, QStringLiteral("编辑框_市场人员_姓名")), QStringLiteral("周七"));
}

QTEST_MAIN(TestMarketingStaff)
#include "tst_marketingstaff.moc"
