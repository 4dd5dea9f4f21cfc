// Page 5 "职员信息": entering, listing, showing and changing staff records.
#include "tst_personnelsupport.h"

#include "backoffice/personnel/personnelpage.h"
#include "platform/convert.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using appshell::MainWindow;
using backoffice::PersonnelPage;
using namespace testsupport;

namespace {

// Alias for the support helper that opens page 5. openingResetsTheForm and the leave-page cases
// compare its result with the page already held, which shows that opening again returns the same
// widget.
const auto openPage = &personneltest::openPersonnelPage;

// One staff record as insertEmployee writes it, with fields in the column order of its insert
// statement. The tests build records with aggregate initialisers, so {name, sex, {}, department,
// post, ...} leaves the birth date, the join date and every later field empty.
struct Employee {
    QString name, sex, birth, department, post, joined, education, major, experience, photo;
};

// Writes straight into 职员表 without going through the page and returns the helper's success flag,
// so callers can wrap it in QVERIFY. An empty birth or join date is bound as an invalid QVariant,
// which Qt SQL writes as NULL rather than as empty text; the row without a birthday in
// listShowsAgeAndDates depends on this.
bool insertEmployee(const Employee &e)
{
    return personneltest::execute(
        QStringLiteral("insert into 职员表 (姓名, 性别, 出生日期, 所属部门, 当前职务, 入司日期, 学历, 专业, "
                       "物流行业经验, 照片) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {e.name, e.sex, e.birth.isEmpty() ? QVariant() : QVariant(e.birth), e.department, e.post,
         e.joined.isEmpty() ? QVariant() : QVariant(e.joined), e.education, e.major, e.experience,
         e.photo});
}

// Reads one column of the query list from top to bottom. If the list widget is not found, the loop
// guard stops at once and an empty list comes back, which compares equal to an expected empty
// result.
QStringList listColumn(PersonnelPage *page, int column)
{
    QStringList texts;
    auto *list = find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表"));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Makes the given row the list's current item, which is how the tests choose an employee.
// QTreeWidget::topLevelItem returns nullptr for an index out of range, so row -1 clears the
// current item.
void selectRow(PersonnelPage *page, int row)
{
    auto *list = find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表"));
    list->setCurrentItem(list->topLevelItem(row));
}

// Builds the path of the stock picture for a sex text under the program folder through
// platform::programPath, e.g. "女" gives pic/空头像/女.jpg. Tests compare ChosenEmployeePhoto and
// stored 照片 values with it, and copy it when they need a real image file.
QString defaultPhoto(const QString &sex)
{
    return platform::programPath(QStringLiteral("pic/空头像/") + sex + QStringLiteral(".jpg"));
}

// True only when the photo label exists and holds a non-null pixmap, that is, when some picture is
// actually on screen.
bool photoShown(PersonnelPage *page)
{
    auto *box = find<QLabel>(page, QStringLiteral("图片框_职员信息_照片"));
    return box && !box->pixmap().isNull();
}

} // namespace

// Each private slot is a QtTest test function. A slot named X_data supplies rows for X, and X then
// runs once per row.
class TestPersonnel : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingResetsTheForm();
    void saveStoresEveryColumnAndResetsTheForm();
    void saveRefusesAnExistingName_data();
    void saveRefusesAnExistingName();
    void saveWithoutNameAsksForIt();
    void failedSaveKeepsTheForm();
    void query_data();
    void query();
    void listShowsAgeAndDates();
    void choosingARowShowsTheRecord();
    void choosingAGoneRowEmptiesTheForm_data();
    void choosingAGoneRowEmptiesTheForm();
    void changeWritesTheShownRecord();
    void failedChangeIsReported_data();
    void failedChangeIsReported();
    void changeModeEndsWithTheShownEmployee_data();
    void changeModeEndsWithTheShownEmployee();
    void shownEmployeeKeepsOwnPhoto_data();
    void shownEmployeeKeepsOwnPhoto();
    void newEmployeeTakesNoShownPhoto_data();
    void newEmployeeTakesNoShownPhoto();
    void idCardTakesEighteenCharacters();
    void sexShowsDefaultPhoto_data();
    void sexShowsDefaultPhoto();
    void doubleClickPicksAPhoto();
};

// QtTest calls cleanup after every test function, once per data row, so each row starts from what
// personneltest::cleanUp leaves behind.
void TestPersonnel::cleanup()
{
    personneltest::cleanUp();
}

void TestPersonnel::openingResetsTheForm()
{
    // The fixture lives to the end of the test. Through fx.dialogs() the tests read the messages
    // the page reported and queue answers for file dialogs.
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    // Takes the page from the main window without opening it, so the combo check below sees it
    // before opening has set any defaults.
    auto *page = main->page<PersonnelPage>(MainWindow::Page职员信息);
    QVERIFY(page);
    // Combo boxes start with no item chosen.
    QCOMPARE(find<QComboBox>(page, QStringLiteral("组合框_职员信息_学历"))->currentIndex(), -1);

    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("周五")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_籍贯"), QStringLiteral("浙江")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_上级评语"), QStringLiteral("很好")));
    // Opening again must return the same page and reset most of it: the name typed before
    // survives, 籍贯 and 上级评语 are emptied, and the combos get the defaults checked below.
    QCOMPARE(openPage(main), page);

    // Opening also switches to the page's tab, writes status part 7 and disables the first top
    // menu while the page is shown.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page职员信息));
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在录入职员信息"));
    QVERIFY(!main->topMenu(0)->menuAction()->isEnabled());
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("周五"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_籍贯")), QString());
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_上级评语")), QString());
    // The join date defaults to today, written in the page's date text through dateToText.
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_入司日期")), platform::dateToText(platform::today()));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_学历")), QStringLiteral("大学"));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_婚姻状况")), QStringLiteral("已婚"));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_同事关系")), QStringLiteral("好"));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_企业忠诚度")), QStringLiteral("优"));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_在职状态")), QStringLiteral("在岗"));

    // The return button leads back to the main screen.
    QVERIFY(click(page, QStringLiteral("图形按钮_职员信息_返回主界面")));
    // The return button switches the tab back to the main function page.
    QCOMPARE(main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
}

void TestPersonnel::saveStoresEveryColumnAndResetsTheForm()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);

    // Every input gets a value that differs from its default, so a column that the save skips or
    // mixes up with another fails the comparison below.
    const QList<std::pair<QString, QString>> typed = {
        {QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("刘晓")},
        {QStringLiteral("编辑框_职员信息_性别"), QStringLiteral("女")},
        {QStringLiteral("编辑框_职员信息_出生日期"), QStringLiteral("1990年5月6日")},
        {QStringLiteral("编辑框_职员信息_专业"), QStringLiteral("物流管理")},
        {QStringLiteral("组合框_职员信息_学历"), QStringLiteral("大专")},
        {QStringLiteral("组合框_职员信息_婚姻状况"), QStringLiteral("未婚")},
        {QStringLiteral("编辑框_职员信息_身份证号"), QStringLiteral("33010219900506")},
        {QStringLiteral("编辑框_职员信息_籍贯"), QStringLiteral("浙江杭州")},
        {QStringLiteral("编辑框_职员信息_毕业院校"), QStringLiteral("浙江大学")},
        {QStringLiteral("编辑框_职员信息_兴趣爱好"), QStringLiteral("读书, 旅游")},
        {QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("13800000000")},
        {QStringLiteral("编辑框_职员信息_家庭成员"), QStringLiteral("父母")},
        {QStringLiteral("编辑框_职员信息_工作经历"), QStringLiteral("2012 仓库\n2015 调度")},
        {QStringLiteral("编辑框_职员信息_物流行业经验"), QStringLiteral("五年")},
        {QStringLiteral("编辑框_职员信息_离职原因"), QStringLiteral("搬家")},
        {QStringLiteral("编辑框_职员信息_所属部门"), QStringLiteral("调度部")},
        {QStringLiteral("编辑框_职员信息_当前职务"), QStringLiteral("调度员")},
        {QStringLiteral("编辑框_职员信息_升迁记录"), QStringLiteral("升1")},
        {QStringLiteral("编辑框_职员信息_调岗记录"), QStringLiteral("调1")},
        {QStringLiteral("编辑框_职员信息_特殊贡献"), QStringLiteral("贡1")},
        {QStringLiteral("编辑框_职员信息_奖励记录"), QStringLiteral("奖1")},
        {QStringLiteral("编辑框_职员信息_处罚记录"), QStringLiteral("罚1")},
        {QStringLiteral("组合框_职员信息_同事关系"), QStringLiteral("一般")},
        {QStringLiteral("组合框_职员信息_企业忠诚度"), QStringLiteral("良好")},
        {QStringLiteral("编辑框_职员信息_入司日期"), QStringLiteral("2015年3月1日")},
        {QStringLiteral("组合框_职员信息_在职状态"), QStringLiteral("辞职")},
        {QStringLiteral("编辑框_职员信息_上级评语"), QStringLiteral("认真")},
    };
    // type is used for line edits and combo boxes alike; QVERIFY2 names the widget that could not
    // be filled.
    for (const auto &[name, value] : typed)
        QVERIFY2(type(page, name, value), qPrintable(name));
    // Typing 女 into the sex box has already switched the chosen photo to the female default before
    // any save. That path is what lands in 照片 below.
    QCOMPARE(appshell::state().ChosenEmployeePhoto, defaultPhoto(QStringLiteral("女")));

    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    // The columns are selected in the same order as the expected list below, so position i of the
    // row matches expected.at(i).
    const QList<QVariantList> stored = personneltest::rows(QStringLiteral(
        "select 姓名, 性别, 出生日期, 专业, 学历, 婚姻状况, 身份证号, 籍贯, 毕业院校, 兴趣爱好, 电话, 照片, "
        "家庭成员, 工作经历, 物流行业经验, 离职原因, 所属部门, 当前职务, 升迁记录, 调岗记录, 特殊贡献, "
        "奖励记录, 处罚记录, 同事关系, 企业忠诚度, 入司日期, 在职状态, 上级评语 from 职员表"));
    QCOMPARE(stored.size(), 1);
    const QVariantList &row = stored.first();
    // Dates typed as "1990年5月6日" and "2015年3月1日" come back as "1990-05-06 00:00:00" and
    // "2015-03-01 00:00:00". The two-line 工作经历 keeps its newline.
    const QStringList expected = {
        QStringLiteral("刘晓"), QStringLiteral("女"), QStringLiteral("1990-05-06 00:00:00"),
        QStringLiteral("物流管理"), QStringLiteral("大专"), QStringLiteral("未婚"),
        QStringLiteral("33010219900506"), QStringLiteral("浙江杭州"), QStringLiteral("浙江大学"),
        QStringLiteral("读书, 旅游"), QStringLiteral("13800000000"), defaultPhoto(QStringLiteral("女")),
        QStringLiteral("父母"), QStringLiteral("2012 仓库\n2015 调度"), QStringLiteral("五年"),
        QStringLiteral("搬家"), QStringLiteral("调度部"), QStringLiteral("调度员"), QStringLiteral("升1"),
        QStringLiteral("调1"), QStringLiteral("贡1"), QStringLiteral("奖1"), QStringLiteral("罚1"),
        QStringLiteral("一般"), QStringLiteral("良好"), QStringLiteral("2015-03-01 00:00:00"),
        QStringLiteral("辞职"), QStringLiteral("认真"),
    };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(row.value(i).toString(), expected.at(i));

    // The form is ready for the next employee.
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QString());
    // After a save, the sex box shows 男 and the birth date is today minus 25 years. The chosen
    // photo follows the reset sex to the male default.
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_性别")), QStringLiteral("男"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_出生日期")),
             platform::dateToText(platform::today().addYears(-25)));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_专业")), QString());
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_籍贯")), QString());
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_工作经历")), QString());
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_入司日期")), platform::dateToText(platform::today()));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_学历")), QStringLiteral("大学"));
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_在职状态")), QStringLiteral("在岗"));
    QCOMPARE(appshell::state().ChosenEmployeePhoto, defaultPhoto(QStringLiteral("男")));
    QVERIFY(photoShown(page));
}

// These rows check that the duplicate test compares whole names. Only 李四 itself is refused; a
// prefix, a longer name and a name containing a quote each save as a second employee.
void TestPersonnel::saveRefusesAnExistingName_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same name, other fields differ") << QStringLiteral("李四") << true;
    QTest::newRow("part of an existing name") << QStringLiteral("李") << false;
    QTest::newRow("longer than an existing name") << QStringLiteral("李四四") << false;
    QTest::newRow("quote in the name") << QStringLiteral("李'四") << false;
}

void TestPersonnel::saveRefusesAnExistingName()
{
    QFETCH(QString, typedName);
    QFETCH(bool, refused);
    ProgramFolderFixture fx;
    // The existing 李四 differs from the form in everything but the name, so a refusal can only come
    // from the name.
    QVERIFY(insertEmployee({QStringLiteral("李四"), QStringLiteral("男"), {}, QStringLiteral("业务部"),
                            QStringLiteral("司机"), {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), typedName));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_籍贯"), QStringLiteral("湖南")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));

    // A refusal keeps the table at one row and leaves the form as typed. An accepted name adds a
    // row, whose 籍贯 is then looked up by binding the typed name as a parameter, so 李'四 is matched
    // as text.
    if (refused) {
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("该职员信息已经存在!不能重复录入.")});
        QCOMPARE(personneltest::count(QStringLiteral("职员表")), 1);
        QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_籍贯")), QStringLiteral("湖南"));
    } else {
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(personneltest::count(QStringLiteral("职员表")), 2);
        QCOMPARE(personneltest::rows(QStringLiteral("select 籍贯 from 职员表 where 姓名 = ?"), {typedName})
                     .value(0).value(0).toString(),
                 QStringLiteral("湖南"));
    }
}

// Only 籍贯 is typed. Without a name nothing is written, and the form keeps what was typed.
void TestPersonnel::saveWithoutNameAsksForIt()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_籍贯"), QStringLiteral("湖南")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请输入该职员的姓名!")});
    QCOMPARE(personneltest::count(QStringLiteral("职员表")), 0);
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_籍贯")), QStringLiteral("湖南"));
}

void TestPersonnel::failedSaveKeepsTheForm()
{
    ProgramFolderFixture fx;
    // Makes inserts into 职员表 fail, so the page reports 保存失败!. Unlike a successful save, the
    // failure leaves the form unreset.
    QVERIFY(personneltest::refuseInserts(QStringLiteral("职员表")));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("刘晓")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_性别"), QStringLiteral("女")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_籍贯"), QStringLiteral("湖南")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("刘晓"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_性别")), QStringLiteral("女"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_籍贯")), QStringLiteral("湖南"));
}

// query() seeds three staff: 赵三 (财务部, 会计), 王一 (业务部, 经理) and 王二 (业务部, 司机). Department matching is
// exact, so 业务 finds nobody, and an empty search text gives each radio its own prompt.
void TestPersonnel::query_data()
{
    QTest::addColumn<QString>("radio");   // empty: none selected
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");

    const QString none = QStringLiteral("没有找到您要的信息!");
    QTest::newRow("no radio: everybody")
        << QString() << QString()
        << QStringList{QStringLiteral("赵三"), QStringLiteral("王一"), QStringLiteral("王二")} << QString();
    QTest::newRow("department exactly")
        << QStringLiteral("部门") << QStringLiteral("业务部")
        << QStringList{QStringLiteral("王一"), QStringLiteral("王二")} << QString();
    QTest::newRow("part of a department finds nothing")
        << QStringLiteral("部门") << QStringLiteral("业务") << QStringList() << none;
    QTest::newRow("name") << QStringLiteral("姓名") << QStringLiteral("赵三")
                          << QStringList{QStringLiteral("赵三")} << QString();
    QTest::newRow("post") << QStringLiteral("职务") << QStringLiteral("司机")
                          << QStringList{QStringLiteral("王二")} << QString();
    // The value contains quotes and must match nobody, which shows that the typed text is compared
    // as one value.
    QTest::newRow("quoted condition is a plain value")
        << QStringLiteral("姓名") << QStringLiteral("a' or 'a") << QStringList() << none;
    QTest::newRow("empty name") << QStringLiteral("姓名") << QString() << QStringList()
                                << QStringLiteral("请输入要查找的职员姓名!");
    QTest::newRow("empty department") << QStringLiteral("部门") << QString() << QStringList()
                                      << QStringLiteral("请输入要查找的部门名称!");
    QTest::newRow("empty post") << QStringLiteral("职务") << QString() << QStringList()
                                << QStringLiteral("请输入要查找的职务!");
}

void TestPersonnel::query()
{
    QFETCH(QString, radio);
    QFETCH(QString, value);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(insertEmployee({QStringLiteral("赵三"), QStringLiteral("男"), {}, QStringLiteral("财务部"),
                            QStringLiteral("会计"), {}, {}, {}, {}, {}}));
    QVERIFY(insertEmployee({QStringLiteral("王一"), QStringLiteral("男"), {}, QStringLiteral("业务部"),
                            QStringLiteral("经理"), {}, {}, {}, {}, {}}));
    QVERIFY(insertEmployee({QStringLiteral("王二"), QStringLiteral("女"), {}, QStringLiteral("业务部"),
                            QStringLiteral("司机"), {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // The radio name picks both the radio and its search edit: 部门 checks 单选框_职员信息_部门 and types
    // into 编辑框_职员信息_按部门. With no radio, the query lists everybody.
    if (!radio.isEmpty()) {
        QVERIFY(setChecked(page, QStringLiteral("单选框_职员信息_") + radio, true));
        QVERIFY(type(page, QStringLiteral("编辑框_职员信息_按") + radio, value));
    }
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));

    QCOMPARE(fx.dialogs().messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(listColumn(page, 0), names);
    // EmployeePositions holds one entry per listed row, so its size follows the names found and is
    // 0 when nothing is found.
    QCOMPARE(appshell::state().EmployeePositions->size(), int(names.size()));
    // A query that finds rows puts the button into change mode: its text becomes "修  改" and save
    // is disabled. A query that finds nothing stays in query mode.
    const bool found = !names.isEmpty();
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")),
             found ? QStringLiteral("修  改") : QStringLiteral("开始查询"));
    QCOMPARE(isEnabled(page, QStringLiteral("按钮_职员信息_保存")), !found);
    // Nothing stays open between events.
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestPersonnel::listShowsAgeAndDates()
{
    ProgramFolderFixture fx;
    const QDate birth = platform::today().addYears(-30).addDays(1);   // 30 tomorrow
    QVERIFY(insertEmployee({QStringLiteral("孙七"), QStringLiteral("男"),
                            birth.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"),
                            QStringLiteral("仓库"), QStringLiteral("保管"),
                            QStringLiteral("2010-07-08 00:00:00"), QStringLiteral("高中"),
                            QStringLiteral("会计"), QStringLiteral("三年"), {}}));
    QVERIFY(insertEmployee({QStringLiteral("无生日"), QStringLiteral("女"), {}, {}, {}, {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    auto *list = find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QStringList first;
    for (int c = 0; c < 9; ++c)
        first << list->topLevelItem(0)->text(c);
    // The age is 29, not 30, because the birthday is still a day away: only completed years count.
    // Column 3 holds the post and column 4 the department, followed by the join date in 年月日 text,
    // education, major and experience.
    QCOMPARE(first, (QStringList{QStringLiteral("孙七"), QStringLiteral("男"), QStringLiteral("29"),
                                 QStringLiteral("保管"), QStringLiteral("仓库"),
                                 QStringLiteral("2010年7月8日"),
                                 QStringLiteral("高中"), QStringLiteral("会计"), QStringLiteral("三年")}));
    // 无生日 has a NULL birth date, so its age cell is empty rather than a number.
    QCOMPARE(list->topLevelItem(1)->text(2), QString());
}

void TestPersonnel::choosingARowShowsTheRecord()
{
    ProgramFolderFixture fx;
    // The photo is a copy of the female default in a temporary folder: a real image at a path that
    // differs from every default. Matching the photo state against it proves the stored path was
    // used.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(QFile::copy(defaultPhoto(QStringLiteral("女")), photo));
    QVERIFY(insertEmployee({QStringLiteral("赵三"), QStringLiteral("男"), {}, QStringLiteral("财务部"),
                            QStringLiteral("会计"), {}, {}, {}, {}, {}}));
    QVERIFY(insertEmployee({QStringLiteral("钱六"), QStringLiteral("女"), QStringLiteral("1985-02-03 00:00:00"),
                            QStringLiteral("业务部"), QStringLiteral("经理"), QStringLiteral("2011-04-05 00:00:00"),
                            QStringLiteral("硕士"), QStringLiteral("管理"), QStringLiteral("十年"), photo}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    // Row 1 is 钱六, the second record in table order, with its dates and most text fields filled.
    selectRow(page, 1);

    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("钱六"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_性别")), QStringLiteral("女"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_出生日期")), QStringLiteral("1985年2月3日"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_入司日期")), QStringLiteral("2011年4月5日"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_所属部门")), QStringLiteral("业务部"));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_物流行业经验")), QStringLiteral("十年"));
    // A stored text that is not among the combo's items is shown as it is.
    QCOMPARE(text(page, QStringLiteral("组合框_职员信息_学历")), QStringLiteral("硕士"));
    // Choosing a row records its stored photo path and its list index, here 1, and puts the
    // picture on screen.
    QCOMPARE(appshell::state().ShownEmployeePhoto, photo);
    QCOMPARE(appshell::state().ShownEmployeeRow, 1);
    QVERIFY(photoShown(page));
    // A change keeps the photo the employee has.
    QCOMPARE(appshell::state().ChosenEmployeePhoto, photo);
    // After the choosing, the main database connection is closed again.
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestPersonnel::choosingAGoneRowEmptiesTheForm_data()
{
    // The list row chosen before the one whose record is gone (-1: none).
    QTest::addColumn<int>("shownBefore");
    // Row 0 is 赵三, whose sex, birth date, major and experience would stay in the form if the gone
    // row did not clear it.
    QTest::newRow("another employee shown before") << 0;
    QTest::newRow("nobody shown before") << -1;
}

// A row whose record another program removed shows nothing: the form keeps
// nothing of an employee shown before, so that a save cannot mix the two.
void TestPersonnel::choosingAGoneRowEmptiesTheForm()
{
    QFETCH(int, shownBefore);
    ProgramFolderFixture fx;
    QVERIFY(insertEmployee({QStringLiteral("赵三"), QStringLiteral("女"), QStringLiteral("1980-01-02 00:00:00"),
                            QStringLiteral("财务部"), QStringLiteral("会计"), {}, {}, QStringLiteral("财会"),
                            QStringLiteral("五年"), {}}));
    QVERIFY(insertEmployee({QStringLiteral("钱六"), QStringLiteral("男"), {}, QStringLiteral("业务部"),
                            QStringLiteral("经理"), {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    if (shownBefore >= 0)
        selectRow(page, shownBefore);
    // 钱六 is deleted after the list was built, so list row 1 still names a record that no longer
    // exists.
    QVERIFY(personneltest::execute(QStringLiteral("delete from 职员表 where 姓名 = ?"), {QStringLiteral("钱六")}));
    selectRow(page, 1);
    // The shown row is already -1 right after the choosing, before any message arrives.
    QCOMPARE(appshell::state().ShownEmployeeRow, -1);
    // The page says so and lists anew once the choosing is done.
    QTRY_COMPARE(fx.dialogs().messages(), QStringList{appshell::shownRecordChangedMessage()});

    // After the relisting, the shown row is still -1.
    QCOMPARE(appshell::state().ShownEmployeeRow, -1);
    for (const char *box : {"编辑框_职员信息_姓名", "编辑框_职员信息_所属部门", "编辑框_职员信息_当前职务",
                            "编辑框_职员信息_专业", "编辑框_职员信息_物流行业经验"})
        QVERIFY2(text(page, QString::fromUtf8(box)).isEmpty(), box);
    // Sex and birth date are checked only for not holding 赵三's values, because the test fixes no
    // other value for them.
    QVERIFY(text(page, QStringLiteral("编辑框_职员信息_性别")) != QStringLiteral("女"));
    QVERIFY(text(page, QStringLiteral("编辑框_职员信息_出生日期")) != QStringLiteral("1980年1月2日"));

    // A new name typed and saved stores nothing of 赵三 with it.
    fx.dialogs().clear();
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));   // no row: back to query mode
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("孙七")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(fx.dialogs().messages().last(), QStringLiteral("保存成功!"));
    // ifnull turns NULL into '', so the check passes whether the page stores NULL or empty text,
    // as long as 赵三's 财务部 and 财会 do not come along.
    QCOMPARE(personneltest::rows(QStringLiteral("select ifnull(所属部门, ''), ifnull(专业, '') from 职员表 "
                                                "where 姓名 = ?"),
                                 {QStringLiteral("孙七")}),
             (QList<QVariantList>{{QString(), QString()}}));
}

void TestPersonnel::changeWritesTheShownRecord()
{
    ProgramFolderFixture fx;
    QVERIFY(insertEmployee({QStringLiteral("赵三"), QStringLiteral("男"), {}, QStringLiteral("财务部"),
                            QStringLiteral("会计"), {}, {}, {}, {}, QStringLiteral("/照片/赵三.jpg")}));
    QVERIFY(insertEmployee({QStringLiteral("王一"), QStringLiteral("男"), {}, QStringLiteral("业务部"),
                            QStringLiteral("经理"), {}, {}, {}, {}, QStringLiteral("/照片/王一.jpg")}));
    QVERIFY(insertEmployee({QStringLiteral("王二"), QStringLiteral("女"), {}, QStringLiteral("业务部"),
                            QStringLiteral("司机"), {}, {}, {}, {}, QStringLiteral("/照片/王二.jpg")}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // The department query leaves 赵三 out of the list, so list index 1 and table record 3 point at
    // the same employee while list order and table order differ.
    QVERIFY(setChecked(page, QStringLiteral("单选框_职员信息_部门"), true));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_按部门"), QStringLiteral("业务部")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    selectRow(page, 1);   // 王二, the third record of the table
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("王二"));

    // A change may give an employee the name of another.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("王一")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("13900000000")));
    // In change mode, this button performs the change.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantList> stored =
        personneltest::rows(QStringLiteral("select 姓名, 电话, 所属部门, 照片 from 职员表 order by rowid"));
    // Record 2, the original 王一, keeps its empty phone. Record 3 takes the new name and phone and
    // keeps 业务部 and its own photo path.
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).value(0).toString(), QStringLiteral("赵三"));
    QCOMPARE(stored.at(1).value(0).toString(), QStringLiteral("王一"));
    QCOMPARE(stored.at(1).value(1).toString(), QString());
    QCOMPARE(stored.at(2).value(0).toString(), QStringLiteral("王一"));
    QCOMPARE(stored.at(2).value(1).toString(), QStringLiteral("13900000000"));
    QCOMPARE(stored.at(2).value(2).toString(), QStringLiteral("业务部"));
    QCOMPARE(stored.at(2).value(3).toString(), QStringLiteral("/照片/王二.jpg"));

    // After a successful change the page is back in query mode with save enabled. The list still
    // reads 王一, 王二 with two positions, so its texts are not rebuilt from the table.
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
    QVERIFY(isEnabled(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(listColumn(page, 0), (QStringList{QStringLiteral("王一"), QStringLiteral("王二")}));
    QCOMPARE(appshell::state().EmployeePositions->size(), 2);
    QVERIFY(!main->数据库连接_主界面.isConnected());
}

void TestPersonnel::failedChangeIsReported_data()
{
    // The name in the form when the change fails.
    QTest::addColumn<QString>("name");
    // The form's name is either left as shown or replaced by one that no record has.
    QTest::newRow("the shown name") << QStringLiteral("赵三");
    QTest::newRow("a name no employee has") << QStringLiteral("赵四");
}

// A change that fails keeps the page with the employee shown: the save
// cannot store that employee again as a new one, and the change can be
// tried again.
void TestPersonnel::failedChangeIsReported()
{
    QFETCH(QString, name);
    ProgramFolderFixture fx;
    QVERIFY(insertEmployee({QStringLiteral("赵三"), QStringLiteral("男"), {}, QStringLiteral("财务部"),
                            QStringLiteral("会计"), {}, {}, {}, {}, {}}));
    // Makes every update of 职员表 fail. The test later drops trigger 拒绝修改_职员表 to let updates through
    // again.
    QVERIFY(personneltest::refuseUpdates(QStringLiteral("职员表")));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    selectRow(page, 0);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), name));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("123")));
    // In change mode, this click attempts the update, which fails here.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改失败!")});
    fx.dialogs().clear();
    // After the failure, the page stays in change mode with save disabled and keeps the typed name
    // and phone, so the same click can retry.
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("修  改"));
    QVERIFY(!isEnabled(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), name);
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_电话")), QStringLiteral("123"));
    QVERIFY(!main->数据库连接_主界面.isConnected());

    // No save stores a second employee from the form.
    click(page, QStringLiteral("按钮_职员信息_保存"));
    // Only the table is checked after the save click: it still holds just 赵三, with no phone.
    QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, ifnull(电话, '') from 职员表")),
             (QList<QVariantList>{{QStringLiteral("赵三"), QString()}}));

    // Tried again once the table takes changes, the change writes its row.
    QVERIFY(personneltest::execute(QStringLiteral("drop trigger 拒绝修改_职员表")));
    // The retry writes whatever name is in the form, 赵三 or 赵四. Only a successful change returns
    // the button to 开始查询.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, ifnull(电话, '') from 职员表")),
             (QList<QVariantList>{{name, QStringLiteral("123")}}));
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
}

void TestPersonnel::changeModeEndsWithTheShownEmployee_data()
{
    // What happens between changing the employee shown and the next query.
    QTest::addColumn<QString>("between");
    // An empty value means nothing happens between the change and the next query.
    QTest::newRow("a new query") << QString();
    QTest::newRow("a failed lookup") << QStringLiteral("failed lookup");
    QTest::newRow("leaving the page") << QStringLiteral("leave page");
}

void TestPersonnel::changeModeEndsWithTheShownEmployee()
{
    QFETCH(QString, between);
    ProgramFolderFixture fx;
    QVERIFY(insertEmployee({QStringLiteral("张伟"), QStringLiteral("男"), {}, QStringLiteral("业务部"),
                            QStringLiteral("业务员"), {}, {}, {}, {}, QStringLiteral("/照片/张伟.jpg")}));
    QVERIFY(insertEmployee({QStringLiteral("测试甲"), QStringLiteral("女"), {}, QStringLiteral("财务部"),
                            QStringLiteral("会计"), {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);

    // 测试甲 shown and changed.
    QVERIFY(setChecked(page, QStringLiteral("单选框_职员信息_姓名"), true));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_按姓名"), QStringLiteral("测试甲")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    // 测试甲 is the only match for the name query, so row 0 is that employee.
    selectRow(page, 0);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("123")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    fx.dialogs().clear();

    // A query by name that finds nobody ends in query mode.
    if (between == QStringLiteral("failed lookup")) {
        // The 姓名 radio is still checked, so this click queries by name.
        QVERIFY(type(page, QStringLiteral("编辑框_职员信息_按姓名"), QStringLiteral("无此人")));
        QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("没有找到您要的信息!")});
        QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
        fx.dialogs().clear();
    }
    // Leaving the page in change mode and coming back.
    if (between == QStringLiteral("leave page")) {
        QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));   // 测试甲 listed again
        selectRow(page, 0);
        QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("修  改"));
        // Leaving the page from change mode and opening it again gives query mode, save enabled
        // and an empty list.
        main->ReturnToMainPanel();
        QCOMPARE(openPage(main), page);
        QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
        QVERIFY(isEnabled(page, QStringLiteral("按钮_职员信息_保存")));
        QCOMPARE(listColumn(page, 0), QStringList());
    }
    // Whichever path was taken, no employee counts as shown any more.
    QCOMPARE(appshell::state().ShownEmployeeRow, -1);

    // Query by post: 张伟 is listed, but nobody is chosen.
    QVERIFY(setChecked(page, QStringLiteral("单选框_职员信息_职务"), true));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_按职务"), QStringLiteral("业务员")));
    // The post query finds 张伟 and enters change mode but chooses no row, so the shown row stays
    // -1.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(listColumn(page, 0), QStringList{QStringLiteral("张伟")});
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("修  改"));
    // The form still holds 测试甲; a change now is refused.
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("测试甲"));
    // With nobody chosen, the change is refused with a prompt and the page drops back to query
    // mode. 测试甲's form content is therefore not written onto 张伟.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("请先在查询列表中选择要修改的职员!")});
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));
    QVERIFY(isEnabled(page, QStringLiteral("按钮_职员信息_保存")));

    // 张伟's department, post and photo are untouched, and 测试甲 is still the second record.
    const QList<QVariantList> stored = personneltest::rows(
        QStringLiteral("select 姓名, 所属部门, 当前职务, 照片 from 职员表 order by rowid"));
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0), (QVariantList{QStringLiteral("张伟"), QStringLiteral("业务部"),
                                         QStringLiteral("业务员"), QStringLiteral("/照片/张伟.jpg")}));
    QCOMPARE(stored.at(1).value(0).toString(), QStringLiteral("测试甲"));
    QVERIFY(!main->数据库连接_主界面.isConnected());

    // Choosing 张伟 makes the change his again.
    fx.dialogs().clear();
    // In query mode, this click reruns the post query, and row 0 is 张伟 again.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    selectRow(page, 0);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("456")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    // The change now lands on 张伟 and keeps his stored photo path.
    QCOMPARE(personneltest::rows(QStringLiteral("select 姓名, 电话, 照片 from 职员表 order by rowid")).value(0),
             (QVariantList{QStringLiteral("张伟"), QStringLiteral("456"), QStringLiteral("/照片/张伟.jpg")}));
}

void TestPersonnel::shownEmployeeKeepsOwnPhoto_data()
{
    QTest::addColumn<QString>("sex");   // of the employee without a photo
    // The employee without a photo is tried with both sexes that have a default picture and with
    // one text that has none.
    QTest::newRow("男") << QStringLiteral("男");
    QTest::newRow("女") << QStringLiteral("女");
    QTest::newRow("other text") << QStringLiteral("未知");
}

void TestPersonnel::shownEmployeeKeepsOwnPhoto()
{
    QFETCH(QString, sex);
    ProgramFolderFixture fx;
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(QFile::copy(defaultPhoto(QStringLiteral("女")), photo));
    // 有照片 is record 1, with a real photo file; 无照片 is record 2, with none.
    QVERIFY(insertEmployee({QStringLiteral("有照片"), QStringLiteral("女"), {}, QStringLiteral("业务部"), {}, {},
                            {}, {}, {}, photo}));
    QVERIFY(insertEmployee({QStringLiteral("无照片"), sex, {}, QStringLiteral("业务部"), {}, {}, {}, {}, {}, {}}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    selectRow(page, 0);
    QCOMPARE(appshell::state().ChosenEmployeePhoto, photo);
    QVERIFY(photoShown(page));

    // The next employee has no photo: none is shown and none is kept, neither
    // the previous employee's nor a default one.
    selectRow(page, 1);
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("无照片"));
    QCOMPARE(appshell::state().ChosenEmployeePhoto, QString());
    QCOMPARE(appshell::state().ShownEmployeePhoto, QString());
    QVERIFY(!photoShown(page));
    // In change mode, this writes 无照片's record. Neither photo moves to the other employee.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
    const QList<QVariantList> stored =
        personneltest::rows(QStringLiteral("select 姓名, 照片 from 职员表 order by rowid"));
    // toString of a NULL gives an empty string, so these checks pass for NULL or empty text.
    QCOMPARE(stored.value(0).value(1).toString(), photo);
    QCOMPARE(stored.value(1).value(0).toString(), QStringLiteral("无照片"));
    QCOMPARE(stored.value(1).value(1).toString(), QString());
}

void TestPersonnel::newEmployeeTakesNoShownPhoto_data()
{
    QTest::addColumn<QString>("shownSex");   // of the employee shown, who has a photo
    QTest::addColumn<QString>("between");    // what happens before the new one is typed
    QTest::addColumn<QString>("stored");     // 男 / 女: that default; "picked"; empty: none
    // With 男 or 女, the new employee is stored with that default picture; with 未知, it gets no
    // photo. In no row does it get 一号's own photo.
    QTest::newRow("leaving the page, 男") << QStringLiteral("男") << QStringLiteral("leave") << QStringLiteral("男");
    QTest::newRow("leaving the page, 女") << QStringLiteral("女") << QStringLiteral("leave") << QStringLiteral("女");
    QTest::newRow("leaving the page, other sex text")
        << QStringLiteral("未知") << QStringLiteral("leave") << QString();
    QTest::newRow("after a change, in the list") << QStringLiteral("女") << QStringLiteral("change")
                                                 << QStringLiteral("女");
    QTest::newRow("a photo picked on coming back") << QStringLiteral("男") << QStringLiteral("pick")
                                                   << QStringLiteral("picked");
}

void TestPersonnel::newEmployeeTakesNoShownPhoto()
{
    QFETCH(QString, shownSex);
    QFETCH(QString, between);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("一号.jpg"));
    const QString picked = dir.filePath(QStringLiteral("picked.jpg"));
    // 一号's photo copies the female default and the picked file copies the male default, so both
    // are real images at paths that differ from the defaults.
    QVERIFY(QFile::copy(defaultPhoto(QStringLiteral("女")), own));
    QVERIFY(QFile::copy(defaultPhoto(QStringLiteral("男")), picked));
    QVERIFY(insertEmployee({QStringLiteral("一号"), shownSex, {}, QStringLiteral("业务部"), QStringLiteral("业务员"),
                            {}, {}, {}, {}, own}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    selectRow(page, 0);
    // Choosing 一号 makes its own photo the chosen one. Each branch below must keep that photo from
    // reaching the new employee.
    QCOMPARE(appshell::state().ChosenEmployeePhoto, own);

    if (between == QStringLiteral("leave")) {
        main->ReturnToMainPanel();
        QCOMPARE(openPage(main), page);
    } else if (between == QStringLiteral("change")) {
        QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
        QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("修改成功!")});
        fx.dialogs().clear();
        // Clearing the current item first makes the next line a real change of current item, so 一号
        // is shown again while the page stays in query mode.
        selectRow(page, -1);
        selectRow(page, 0);   // shown again, the page in query mode
    } else if (between == QStringLiteral("pick")) {
        // Back on the page, a photo is picked for the new one.
        main->ReturnToMainPanel();
        QCOMPARE(openPage(main), page);
        // Queues picked as the answer to the next file dialog, which the double-click on the photo
        // label opens.
        fx.dialogs().fileNext(picked);
        QTest::mouseDClick(find<QLabel>(page, QStringLiteral("图片框_职员信息_照片")), Qt::LeftButton);
    }
    // Every branch ends in query mode, where the save button adds a new record.
    QCOMPARE(text(page, QStringLiteral("按钮_职员信息_开始查询")), QStringLiteral("开始查询"));

    // The new employee is typed over the name of the one shown.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("新员工")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantList> rows =
        personneltest::rows(QStringLiteral("select 姓名, 照片 from 职员表 order by rowid"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value(1).toString(), own);
    QCOMPARE(rows.at(1).value(0).toString(), QStringLiteral("新员工"));
    // Expected photo: "picked" gives the picked file's absolute path, empty gives none, and 男 or 女
    // gives that sex's default.
    const QString expected = stored == QStringLiteral("picked") ? QFileInfo(picked).absoluteFilePath()
        : stored.isEmpty()                                      ? QString()
                                                                : defaultPhoto(stored);
    QCOMPARE(rows.at(1).value(1).toString(), expected);
}

void TestPersonnel::idCardTakesEighteenCharacters()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // Nineteen characters are typed; the box keeps the first eighteen and drops the final 5.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_身份证号"), QStringLiteral("3301021990050612345")));
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_身份证号")), QStringLiteral("330102199005061234"));
    // Limits count GBK bytes: four Chinese characters fill a name box.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("欧阳长春秋")));
    // Five characters at two GBK bytes each would need ten bytes. Only the first four fit, so 秋 is
    // dropped.
    QCOMPARE(text(page, QStringLiteral("编辑框_职员信息_姓名")), QStringLiteral("欧阳长春"));
}

void TestPersonnel::sexShowsDefaultPhoto_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("insertedAtStart");   // typed afterwards before the text
    QTest::addColumn<QString>("photo");             // 男 / 女: that default picture
    QTest::newRow("女") << QStringLiteral("女") << QString() << QStringLiteral("女");
    QTest::newRow("男") << QStringLiteral("男") << QString() << QStringLiteral("男");
    // The blank is typed first and 女 is inserted before it, giving "女 ". That text is not exactly
    // 女, so the photo chosen for the earlier 男 stays.
    QTest::newRow("女 with a blank keeps the earlier photo")
        << QStringLiteral(" ") << QStringLiteral("女") << QStringLiteral("男");
    QTest::newRow("other text keeps the earlier photo") << QStringLiteral("未知") << QString() << QStringLiteral("男");
}

void TestPersonnel::sexShowsDefaultPhoto()
{
    QFETCH(QString, typed);
    QFETCH(QString, insertedAtStart);
    QFETCH(QString, photo);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // Typing 男 first sets the male default, which any text other than exactly 男 or 女 must leave in
    // place.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_性别"), QStringLiteral("男")));
    QCOMPARE(appshell::state().ChosenEmployeePhoto, defaultPhoto(QStringLiteral("男")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_性别"), typed));
    if (!insertedAtStart.isEmpty()) {
        auto *edit = find<QLineEdit>(page, QStringLiteral("编辑框_职员信息_性别"));
        // Home moves the cursor to the start. sendKeyEvent with Key_unknown and a text types that
        // text there like a keystroke, so the box changes by editing rather than by setText.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, insertedAtStart, Qt::NoModifier);
        QCOMPARE(edit->text(), insertedAtStart + typed);
    }
    QCOMPARE(appshell::state().ChosenEmployeePhoto, defaultPhoto(photo));
    QVERIFY(photoShown(page));
}

void TestPersonnel::doubleClickPicksAPhoto()
{
    ProgramFolderFixture fx;
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("picked.jpg"));
    QVERIFY(QFile::copy(defaultPhoto(QStringLiteral("女")), picked));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    auto *box = find<QLabel>(page, QStringLiteral("图片框_职员信息_照片"));
    QVERIFY(box);
    // A fresh form with no sex typed shows no picture.
    QVERIFY(box->pixmap().isNull());

    // Cancelled: nothing changes.
    fx.dialogs().fileNext(QString());
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(appshell::state().ChosenEmployeePhoto, QString());
    QVERIFY(box->pixmap().isNull());

    fx.dialogs().fileNext(picked);
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(appshell::state().ChosenEmployeePhoto, picked);
    // Picking sets only the chosen photo. The shown photo stays empty because no listed employee
    // was chosen.
    QCOMPARE(appshell::state().ShownEmployeePhoto, QString());
    QVERIFY(!box->pixmap().isNull());

    // The picked photo is stored with the next save.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("新人")));
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_保存")));
    // The save stores the picked path as it was queued.
    QCOMPARE(personneltest::rows(QStringLiteral("select 照片 from 职员表")).value(0).value(0).toString(), picked);
}

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestPersonnel)
#include "tst_personnel.moc"
