// Partner companies and agents: saving, the form after a save, the name and
// contact searches.
#include "customerrecordstest.h"
#include "platform/convert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace customerrecordstest;

namespace {

// The same database file as the customer tests; partners and agents are kept in separate tables.
const QString kFile = QStringLiteral("ywzhxx.mdb");
const QString kPartners = QStringLiteral("外部合作公司");
const QString kAgents = QStringLiteral("代理机构记录");

// The twelve text columns of a partner. Each name also ends the name of its edit box, so this one
// list drives the typing, the stored-value checks and the emptiness checks. The count and the date
// are handled separately.
const QStringList kPartnerTexts = {"公司名称", "公司地址", "优势线路", "优势价格", "受理联系人", "受理电话",
                                   "业务主管", "业务主管手机", "总经理", "总经理电话", "总经理手机", "结款方式"};

// Builds an edit box's object name from its column name. For example, the company name column
// gives the box that the partner search reads.
QString partnerEdit(const QString &column)
{
    return QStringLiteral("编辑框_外部合作公司_") + column;
}

// Seeds a partner with only a name, a route, a count and a date. Every other column stays unset,
// which partnerSearch uses to check that empty columns show as empty.
bool addPartner(const QString &name, const QString &route)
{
    return insert(kFile, kPartners,
                  {{QStringLiteral("公司名称"), name}, {QStringLiteral("优势线路"), route},
                   {QStringLiteral("累计合作次数"), 4},
                   {QStringLiteral("最后合作日期"), QStringLiteral("2026-01-15 00:00:00")}});
}

// Seeds an agent. The phone and price are the same in every seeded row, so a found agent always
// shows these two values.
bool addAgent(const QString &kind, const QString &name, const QString &contact, const QString &places)
{
    return insert(kFile, kAgents,
                  {{QStringLiteral("机构类型"), kind}, {QStringLiteral("机构名称"), name},
                   {QStringLiteral("联系人"), contact}, {QStringLiteral("联系电话"), QStringLiteral("027-1")},
                   {QStringLiteral("到达地"), places}, {QStringLiteral("代理价格"), QStringLiteral("5元/公斤")}});
}

} // namespace

// Test functions for the partner page (tab 3) and the agent page (tab 5) of the same window that
// the customer tests open.
class TestPartners : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void savePartner();
    void duplicatePartnerNamesAreKept();
    void failedPartnerSaveKeepsTheForm();
    void partnerSearch_data();
    void partnerSearch();
    void saveAgent();
    void agentKindNotAmongTheItems();
    void agentSearches_data();
    void agentSearches();
    void searchesWithoutTextAskForIt_data();
    void searchesWithoutTextAskForIt();
    void searchWithoutMatchClearsShownRecord_data();
    void searchWithoutMatchClearsShownRecord();
    void agentKindCannotBeTyped();
};

// Runs after every test and data row, so no window or program state carries over.
void TestPartners::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

void TestPartners::savePartner()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(3);
    // Empty until the first save.
    QCOMPARE(text(w, partnerEdit(QStringLiteral("最后合作日期"))), QString());
    for (const QString &column : kPartnerTexts)
        QVERIFY(type(w, partnerEdit(column), column.left(2) + QStringLiteral("值")));
    // "9.7" is stored as 9: the count is cut, not rounded, as on the customer page.
    QVERIFY(type(w, partnerEdit(QStringLiteral("累计合作次数")), QStringLiteral("9.7")));
    QVERIFY(type(w, partnerEdit(QStringLiteral("最后合作日期")), QStringLiteral("2026年5月6日")));
    QVERIFY(click(w, QStringLiteral("按钮_外部合作公司_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> stored = rows(kFile, kPartners);
    QCOMPARE(stored.size(), 1);
    for (const QString &column : kPartnerTexts)
        QCOMPARE(stored.first().value(column).toString(), column.left(2) + QStringLiteral("值"));
    QCOMPARE(stored.first().value(QStringLiteral("累计合作次数")).toLongLong(), 9);
    // The date in Chinese form is stored at midnight in ISO form.
    QCOMPARE(stored.first().value(QStringLiteral("最后合作日期")).toString(), QStringLiteral("2026-05-06 00:00:00"));

    // After the save all text boxes and the count box are emptied, and the date is set to today.
    for (const QString &column : kPartnerTexts)
        QCOMPARE(text(w, partnerEdit(column)), QString());
    QCOMPARE(text(w, partnerEdit(QStringLiteral("累计合作次数"))), QString());
    // Today's date without a time.
    QCOMPARE(text(w, partnerEdit(QStringLiteral("最后合作日期"))), platform::dateToText(platform::today()));
}

void TestPartners::duplicatePartnerNamesAreKept()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(3);
    // The same company name is saved twice with different routes. The second save is neither
    // refused nor merged into the first.
    for (const QString &route : {QStringLiteral("华南线"), QStringLiteral("西北线")}) {
        QVERIFY(type(w, partnerEdit(QStringLiteral("公司名称")), QStringLiteral("联运公司")));
        QVERIFY(type(w, partnerEdit(QStringLiteral("优势线路")), route));
        QVERIFY(click(w, QStringLiteral("按钮_外部合作公司_保存")));
    }
    QCOMPARE(rows(kFile, kPartners).size(), 2);
    // The search always shows the first.
    QVERIFY(type(w, partnerEdit(QStringLiteral("公司名称")), QStringLiteral("联运")));
    QVERIFY(click(w, QStringLiteral("按钮_外部合作公司_公司名称")));
    QCOMPARE(text(w, partnerEdit(QStringLiteral("优势线路"))), QStringLiteral("华南线"));
}

void TestPartners::failedPartnerSaveKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Writes to the partner table are made to fail before the window opens.
    QVERIFY(makeWritesFail(kFile, kPartners));
    auto *w = openCustomerRecords(3);
    QVERIFY(type(w, partnerEdit(QStringLiteral("公司名称")), QStringLiteral("存不进")));
    QVERIFY(type(w, partnerEdit(QStringLiteral("最后合作日期")), QStringLiteral("2026年1月1日")));
    QVERIFY(click(w, QStringLiteral("按钮_外部合作公司_保存")));
    // A failed save shows only the failure message. The name and date stay as typed, and no row is
    // written.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(w, partnerEdit(QStringLiteral("公司名称"))), QStringLiteral("存不进"));
    QCOMPARE(text(w, partnerEdit(QStringLiteral("最后合作日期"))), QStringLiteral("2026年1月1日"));
    QVERIFY(rows(kFile, kPartners).isEmpty());
}

void TestPartners::partnerSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("route");
    // The partner search matches any part of the name, ignoring letter case.
    QTest::newRow("part, other case") << "express" << "Sun Express" << "华东线";
    // Two seeded names contain this text. The one seeded first is shown.
    QTest::newRow("first in table order") << "物流" << "大通物流" << "东北线";
    // With no match, the name box keeps the typed text and the route stays empty.
    QTest::newRow("none") << "航运" << "" << "";
}

void TestPartners::partnerSearch()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QString, route);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addPartner(QStringLiteral("大通物流"), QStringLiteral("东北线")));
    QVERIFY(addPartner(QStringLiteral("Sun Express"), QStringLiteral("华东线")));
    QVERIFY(addPartner(QStringLiteral("小通物流"), QStringLiteral("西南线")));
    auto *w = openCustomerRecords(3);
    QVERIFY(type(w, partnerEdit(QStringLiteral("公司名称")), typed));
    QVERIFY(click(w, QStringLiteral("按钮_外部合作公司_公司名称")));
    QCOMPARE(fx.dialogs().count(), 0);
    // The name box shows the found name, or the typed text when nothing was found.
    QCOMPARE(text(w, partnerEdit(QStringLiteral("公司名称"))), found.isEmpty() ? typed : found);
    QCOMPARE(text(w, partnerEdit(QStringLiteral("优势线路"))), route);
    if (!found.isEmpty()) {
        QCOMPARE(text(w, partnerEdit(QStringLiteral("累计合作次数"))), QStringLiteral("4"));
        // The date is parsed back with textToDateTime, so the check holds whatever display form
        // the box uses.
        QCOMPARE(platform::textToDateTime(text(w, partnerEdit(QStringLiteral("最后合作日期")))),
                 QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
        // Columns the row leaves empty show empty.
        QCOMPARE(text(w, partnerEdit(QStringLiteral("总经理"))), QString());
    }
}

void TestPartners::saveAgent()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(5);
    // The kind is picked from the combo's items, not typed.
    QVERIFY(choose(w, QStringLiteral("组合框_代理机构_机构类型"), QStringLiteral("铁路")));
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_机构名称"), QStringLiteral("铁路货运代理")));
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_联系人"), QStringLiteral("钱八")));
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_联系电话"), QStringLiteral("027-88889999")));
    // A line break in the arrival places is stored unchanged.
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_到达地"), QStringLiteral("北京\n上海")));
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_代理价格"), QStringLiteral("2元/公斤")));
    QVERIFY(click(w, QStringLiteral("按钮_代理机构_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<QVariantMap> stored = rows(kFile, kAgents);
    QCOMPARE(stored.size(), 1);
    const QVariantMap &r = stored.first();
    QCOMPARE(r.value(QStringLiteral("机构类型")).toString(), QStringLiteral("铁路"));
    QCOMPARE(r.value(QStringLiteral("机构名称")).toString(), QStringLiteral("铁路货运代理"));
    QCOMPARE(r.value(QStringLiteral("联系人")).toString(), QStringLiteral("钱八"));
    QCOMPARE(r.value(QStringLiteral("联系电话")).toString(), QStringLiteral("027-88889999"));
    QCOMPARE(r.value(QStringLiteral("到达地")).toString(), QStringLiteral("北京\n上海"));
    QCOMPARE(r.value(QStringLiteral("代理价格")).toString(), QStringLiteral("2元/公斤"));

    // The kind goes back to the first item; the rest is emptied.
    QCOMPARE(text(w, QStringLiteral("组合框_代理机构_机构类型")), QStringLiteral("航空"));
    // Every agent edit box is emptied after a successful save.
    for (const char *edit : {"编辑框_代理机构_机构名称", "编辑框_代理机构_联系人", "编辑框_代理机构_联系电话",
                             "编辑框_代理机构_到达地", "编辑框_代理机构_代理价格"})
        QCOMPARE(text(w, QString::fromUtf8(edit)), QString());

    // Saved straight after, with no kind chosen anew: the first kind.
    QVERIFY(click(w, QStringLiteral("按钮_代理机构_保存")));
    // The second save runs with the kind left at its reset value, so row 1 holds the first item.
    QCOMPARE(rows(kFile, kAgents).at(1).value(QStringLiteral("机构类型")).toString(), QStringLiteral("航空"));
}

void TestPartners::agentKindNotAmongTheItems()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The seeded kind is not among the two built-in agent kinds.
    QVERIFY(addAgent(QStringLiteral("海运"), QStringLiteral("海港代理"), QStringLiteral("孙九"), QStringLiteral("大连")));
    auto *w = openCustomerRecords(5);
    QVERIFY(type(w, QStringLiteral("编辑框_代理机构_机构名称"), QStringLiteral("海港")));
    QVERIFY(click(w, QStringLiteral("按钮_代理机构_机构名称")));
    // A kind no longer in the settings list is still shown as stored.
    TS_FIND(QComboBox, kind, w, "组合框_代理机构_机构类型");
    // The found kind is shown as stored, while the combo still holds only its two items, so
    // showing it does not add an item.
    QCOMPARE(kind->currentText(), QStringLiteral("海运"));
    QCOMPARE(kind->count(), 2);
}

void TestPartners::agentSearches_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("foundName");   // empty: none
    // Name searches match any part of the name, ignoring letter case.
    QTest::newRow("name, part, other case") << "编辑框_代理机构_机构名称" << "按钮_代理机构_机构名称" << "air"
                                            << "China Air代理";
    // Both seeded names contain this text. The agent seeded first is shown.
    QTest::newRow("name, first in table order") << "编辑框_代理机构_机构名称" << "按钮_代理机构_机构名称" << "代理"
                                                << "铁运代理";
    QTest::newRow("name, none") << "编辑框_代理机构_机构名称" << "按钮_代理机构_机构名称" << "船" << "";
    // Contact searches need the whole contact with the same letter case; a trailing blank is
    // ignored.
    QTest::newRow("contact, exact") << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "Lee" << "China Air代理";
    QTest::newRow("contact, other case") << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "lee" << "";
    // A name typed with a blank is the same name.
    QTest::newRow("contact, with a blank") << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "Lee "
                                           << "China Air代理";
    QTest::newRow("contact, part") << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "李" << "";
    QTest::newRow("contact, whole Chinese") << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "李一"
                                            << "铁运代理";
}

void TestPartners::agentSearches()
{
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, foundName);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addAgent(QStringLiteral("铁路"), QStringLiteral("铁运代理"), QStringLiteral("李一"), QStringLiteral("西安")));
    // The second agent's arrival places span two lines, so the check below sees the line break
    // kept.
    QVERIFY(addAgent(QStringLiteral("航空"), QStringLiteral("China Air代理"), QStringLiteral("Lee"), QStringLiteral("北京\n天津")));
    auto *w = openCustomerRecords(5);
    QVERIFY(type(w, edit, typed));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().count(), 0);
    // With no match, the searched box keeps the typed text, the kind combo shows nothing and the
    // arrival box stays empty.
    if (foundName.isEmpty()) {
        QCOMPARE(text(w, edit), typed);
        QCOMPARE(text(w, QStringLiteral("组合框_代理机构_机构类型")), QString());
        QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_到达地")), QString());
        return;
    }
    // Only two agents are seeded, so the expected values are chosen by which of them was found.
    const bool air = foundName == QStringLiteral("China Air代理");
    QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_机构名称")), foundName);
    QCOMPARE(text(w, QStringLiteral("组合框_代理机构_机构类型")), air ? QStringLiteral("航空") : QStringLiteral("铁路"));
    QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_联系人")), air ? QStringLiteral("Lee") : QStringLiteral("李一"));
    QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_联系电话")), QStringLiteral("027-1"));
    QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_到达地")), air ? QStringLiteral("北京\n天津") : QStringLiteral("西安"));
    QCOMPARE(text(w, QStringLiteral("编辑框_代理机构_代理价格")), QStringLiteral("5元/公斤"));
}

void TestPartners::searchesWithoutTextAskForIt_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Each empty search asks for its missing text, on the page that holds the button.
    QTest::newRow("partner") << 3 << "按钮_外部合作公司_公司名称" << "请先输入公司名称!";
    QTest::newRow("agent name") << 5 << "按钮_代理机构_机构名称" << "请先输入代理机构名称!";
    QTest::newRow("agent contact") << 5 << "按钮_代理机构_联系人" << "请先输入联系人姓名!";
}

void TestPartners::searchesWithoutTextAskForIt()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(page);
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
}

void TestPartners::searchWithoutMatchClearsShownRecord_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("found");     // typed first: finds a record
    QTest::addColumn<QString>("missing");   // typed next: finds none
    // The boxes that the first search fills and the failed search must clear. The searched box
    // itself is not included, since it keeps the typed text.
    QTest::addColumn<QStringList>("emptied");
    QStringList partnerFields;
    // mid(1) drops the company name, because that is the box being searched. The count and date
    // are added, so every other partner box is covered.
    for (const QString &column : kPartnerTexts.mid(1) + QStringList{"累计合作次数", "最后合作日期"})
        partnerFields << partnerEdit(column);
    QTest::newRow("partner by name") << 3 << partnerEdit(QStringLiteral("公司名称"))
                                     << "按钮_外部合作公司_公司名称" << "大通" << "航运" << partnerFields;
    const QStringList agentFields = {"组合框_代理机构_机构类型", "编辑框_代理机构_联系电话", "编辑框_代理机构_到达地",
                                     "编辑框_代理机构_代理价格"};
    // Searching by name clears the contact along with the shared fields; searching by contact
    // clears the name.
    QTest::newRow("agent by name") << 5 << "编辑框_代理机构_机构名称" << "按钮_代理机构_机构名称" << "铁运" << "船"
                                   << (agentFields + QStringList{"编辑框_代理机构_联系人"});
    QTest::newRow("agent by contact") << 5 << "编辑框_代理机构_联系人" << "按钮_代理机构_联系人" << "李一" << "李二"
                                      << (agentFields + QStringList{"编辑框_代理机构_机构名称"});
}

void TestPartners::searchWithoutMatchClearsShownRecord()
{
    QFETCH(int, page);
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, found);
    QFETCH(QString, missing);
    QFETCH(QStringList, emptied);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Every partner column gets a non-empty value, so each box in the list is filled after the
    // first search and its clearing can be seen.
    QVERIFY(insert(kFile, kPartners,
                   {{QStringLiteral("公司名称"), QStringLiteral("大通物流")}, {QStringLiteral("公司地址"), QStringLiteral("北路1号")},
                    {QStringLiteral("优势线路"), QStringLiteral("东北线")}, {QStringLiteral("优势价格"), QStringLiteral("低")},
                    {QStringLiteral("受理联系人"), QStringLiteral("丁一")}, {QStringLiteral("受理电话"), QStringLiteral("1")},
                    {QStringLiteral("业务主管"), QStringLiteral("丁二")}, {QStringLiteral("业务主管手机"), QStringLiteral("2")},
                    {QStringLiteral("总经理"), QStringLiteral("丁三")}, {QStringLiteral("总经理电话"), QStringLiteral("3")},
                    {QStringLiteral("总经理手机"), QStringLiteral("4")}, {QStringLiteral("结款方式"), QStringLiteral("月结")},
                    {QStringLiteral("累计合作次数"), 4},
                    {QStringLiteral("最后合作日期"), QStringLiteral("2026-01-15 00:00:00")}}));
    QVERIFY(addAgent(QStringLiteral("铁路"), QStringLiteral("铁运代理"), QStringLiteral("李一"), QStringLiteral("西安")));
    auto *w = openCustomerRecords(page);
    QVERIFY(type(w, edit, found));
    QVERIFY(click(w, button));
    // Precondition: the first search filled every box that must be cleared later, otherwise the
    // emptiness check below would prove nothing.
    for (const QString &field : emptied)
        QVERIFY2(!text(w, field).isEmpty(), qPrintable(field + " not shown"));
    // The next search finds nothing: the record shown before goes, so that
    // a save cannot store a mix of it and what is typed now.
    QVERIFY(type(w, edit, missing));
    QVERIFY(click(w, button));
    QCOMPARE(fx.dialogs().count(), 0);
    // The failed search leaves the new text in the searched box.
    QCOMPARE(text(w, edit), missing);
    for (const QString &field : emptied)
        QVERIFY2(text(w, field).isEmpty(), qPrintable(field));
}

void TestPartners::agentKindCannotBeTyped()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *w = openCustomerRecords(5);
    TS_FIND(QComboBox, kind, w, "组合框_代理机构_机构类型");
    // The typing helper reports failure for the kind combo.
    QVERIFY(!type(w, QStringLiteral("组合框_代理机构_机构类型"), QStringLiteral("海运")));
    // Keys go to the combo's line edit if it has one, or else to the combo itself. Either way the
    // kind stays empty, so typed keys neither pick nor create a kind.
    QTest::keyClicks(kind->lineEdit() ? static_cast<QWidget *>(kind->lineEdit()) : kind, QStringLiteral("sea-2.9"));
    QCOMPARE(kind->currentText(), QString());
    // Choosing an existing item still works after the rejected typing.
    QVERIFY(choose(w, QStringLiteral("组合框_代理机构_机构类型"), QStringLiteral("铁路")));
    QCOMPARE(kind->currentText(), QStringLiteral("铁路"));
}

QTEST_MAIN(TestPartners)
#include "tst_partners.moc"
