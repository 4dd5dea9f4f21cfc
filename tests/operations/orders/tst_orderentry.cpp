// The order-entry page of the main window: entering it, the pending
// inspections (list, timer, taking one into the form, leaving the queue
// only with the saved order), the option boxes, the required fields, the fee
// in capitals, the consignor lookups and matching, the save (业务单,
// 业务状态, the taken inspections, customer counts, the next number, the
// cleared form), its failures at each step, and the printed order form.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/serialcounters.h"
#include "operations/orders/capitalamount.h"
#include "operations/orders/orderentrypage.h"
#include "platform/convert.h"
#include "platform/gridfile.h"
#include "platform/pendingevents.h"
#include "platform/programfolder.h"
#include "platform/tableprinter.h"
#include "platform/tablecontrol.h"
#include "dbrows.h"
#include "documentreaders.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QPrinter>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace appshelltest;
using appshell::MainWindow;
using operations::OrderEntryPage;

namespace {

// Drives the main window's order-entry page through its named widgets against a fresh program
// folder's databases. The results are checked in 业务单, 业务状态, 检货及仓库, 检货临时库, 客户信息, the serial
// counters, the page's widgets and the print preview's PDF text. init builds the fixture, logs in
// with kOperator as operator, sets the order counter's stored number to YW2600000 with count 41
// and shows the main window; cleanup fails the test on any unscripted dialog, then releases
// windows and program state before the fixture. addPending puts each inspection into both the
// warehouse table and the queue, and addCustomer adds customers. linkedOrders and
// queuedInspections show which inspections a save took, and fillForm types the complete order most
// save and print tests start from.
const QString kMain = QStringLiteral("main.mdb");
// The customer database. The consignor list, the lookups and the shipment counts all use its 客户信息
// table.
const QString kCustomers = QStringLiteral("ywzhxx.mdb");
// The operator name passed to startSession. The save stores it in the order row and the print
// shows it.
const QString kOperator = QStringLiteral("李四");
// The message shown when the pending list is double-clicked while it has no rows.
const QString kPendingEmpty = QStringLiteral("该表项为空!请选择有内容的表项!");

// Rows of an SQL text over a database of data/, each as its values.
QList<QVariantList> query(const QString &file, const QString &sql, const QVariantList &values = {})
{
    return testsupport::queryValues(file, sql, values);
}

// Seeds one inspection into both 检货及仓库 and the queue 检货临时库 with identical values and a fixed
// inspector and time. The warehouse row's 业务单号 stays null until a save links it to an order. &&
// skips the queue insert when the first insert fails, and the result is false if either one fails.
bool addPending(const QString &number, const QString &goods, int pieces, int weight, int volume,
                const QString &volumetric, int volumetricWeight)
{
    const QVariantList values = {number, QStringLiteral("检货员甲"), QStringLiteral("2026-03-05 08:30:00"), goods,
                                 pieces, weight, volume, volumetric, volumetricWeight};
    const QString columns = QStringLiteral("(检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, 实际体积, 计抛否, 计抛重量) "
                                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return execute(kMain, QStringLiteral("insert into 检货及仓库 ") + columns, values)
        && execute(kMain, QStringLiteral("insert into 检货临时库 ") + columns, values);
}

// Adds one 客户信息 row. Unused fields default to empty and the count to 0. shipments seeds 累计发货次数 so
// the tests can see a save count it up.
bool addCustomer(const QString &company, const QString &contact, const QString &address = QString(),
                 const QString &phone = QString(), const QString &mobile = QString(), int shipments = 0)
{
    return execute(kCustomers,
                   QStringLiteral("insert into 客户信息 (单位名称, 联系人, 地址, 座机号, 手机号, 累计发货次数) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {company, contact, address, phone, mobile, shipments});
}

// Preview PDF as text in -layout mode, which keeps the cells of a row on one line.
// wholeNoteAndFeePrint also reads the -raw form to get drawing order.
QString pdfText(const QString &pdf)
{
    return pdfToText(pdf, {QStringLiteral("-layout")});
}

} // namespace

// init gives each test a fresh fixture, session and main window. The private helpers act on the
// order-entry page held in m_page and read the databases back.
class TestOrderEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void capitalAmount_data();
    void capitalAmount();

    void enteringThePage();
    void enteringAgainKeepsTheForm();
    void menuAndToolbarEnterThePage_data();
    void menuAndToolbarEnterThePage();
    void editLimits_data();
    void editLimits();
    void consignorListFailure();
    void pendingListAndTimer();
    void pendingColumnsShowWholeValues();
    void takePendingInspection_data();
    void takePendingInspection();
    void takeTwoInspections();
    void takeFromEmptyList();
    void takeWhenTheRecordIsGone_data();
    void takeWhenTheRecordIsGone();
    void takenInspectionLeavesOnlyWithItsOrder_data();
    void takenInspectionLeavesOnlyWithItsOrder();
    void optionBoxes_data();
    void optionBoxes();
    void requiredFields_data();
    void requiredFields();
    void feeInCapitalsWhileTyping();
    void consignorLookups_data();
    void consignorLookups();
    void consignorLookupNeedsText_data();
    void consignorLookupNeedsText();
    void matchConsignorCompany_data();
    void matchConsignorCompany();
    void typingANewConsignorKeyByKey();

    void saveOrder();
    void saveOrderOptionsAndEmptyFields();
    void saveOrderFailures_data();
    void saveOrderFailures();
    void saveOrderWithoutCustomerTable();
    void saveOrderChecksItsFields_data();
    void saveOrderChecksItsFields();
    void saveOrderRefusesADuplicateNumber();
    void takenNumberOnSave_data();
    void takenNumberOnSave();
    void numbersAndDatesAsTyped_data();
    void numbersAndDatesAsTyped();
    void numbersTypedWhileCountersUnreadable();
    void piecesBelowZeroAreRefused_data();
    void piecesBelowZeroAreRefused();
    void shipmentCountedBeforeTheMessage_data();
    void shipmentCountedBeforeTheMessage();
    void doubleClickOnSaveStoresOneOrder();
    void noConsignorChosenForTheUser_data();
    void noConsignorChosenForTheUser();
    void clearOrderEntry();

    void printOrder();
    void printAfterSaveShowsTheNextNumber();
    void printedCellsHoldTheirValues();
    void wholeNoteAndFeePrint_data();
    void wholeNoteAndFeePrint();

private:
    // The scripted dialog answers and the record of dialogs shown, owned by the fixture.
    ScriptedDialogs &dialogs() { return m_fx->dialogs(); }
    void openPage();
    template<class T>
    T *control(const char *name)
    {
        // Looks a widget up by object name under the page. The names are UTF-8 literals in the
        // source.
        return find<T>(m_page, QString::fromUtf8(name));
    }
    // The list of queued inspections the user can take into the form.
    QTreeWidget *pendingList() { return control<QTreeWidget>("超级列表框_受理_待处理的检货信息"); }
    void doubleClickRow(int row);
    void fillForm();
    QStringList linkedOrders();   // 业务单号 of every 检货及仓库 row, in table order
    // The 检货号 of every row still in 检货临时库, in table order.
    QStringList queuedInspections();

    // Held through a pointer so cleanup can destroy it last, after the windows and program state
    // that used its folder.
    std::unique_ptr<ProgramFolderFixture> m_fx;
    MainWindow *m_main = nullptr;
    // The order-entry page inside m_main, fetched once in init.
    OrderEntryPage *m_page = nullptr;
};

void TestOrderEntry::init()
{
    m_fx = std::make_unique<ProgramFolderFixture>();
    QVERIFY(m_fx->isValid());
    startSession(QStringLiteral("管理员"), QString(), kOperator);
    // Stored numbers for the four kinds, the order counter first, with counts 41, 0, 0, 0. After a
    // save the tests expect count 42 and number YW2600042, so the next number follows the count,
    // not the number YW2600000 shown before it.
    QVERIFY(setStoredCounters({QStringLiteral("YW2600000"), QStringLiteral("JH2600000"),
                               QStringLiteral("FH2600000"), QStringLiteral("DD2600000")},
                              {41, 0, 0, 0}));
    // The counters are loaded into the program before the window or page asks for a number.
    testsupport::loadSerialCounters();
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Order), QStringLiteral("YW2600000"));

    m_main = new MainWindow;
    m_main->show();
    // Waiting for exposure lets later clicks and focus changes reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_page = m_main->page<OrderEntryPage>(MainWindow::Page业务单录入);
    QVERIFY(m_page);
}

void TestOrderEntry::cleanup()
{
    // Any dialog shown without a scripted answer fails the test here. The null check covers a
    // cleanup that runs without a fixture.
    if (m_fx)
        QVERIFY2(dialogs().unexpected().isEmpty(), "a dialog was shown without a scripted answer");
    closeAllWindows();
    m_main = nullptr;
    m_page = nullptr;
    appshell::FreeProgramState();
    // The fixture goes last, after the windows and program state are released.
    m_fx.reset();
}

void TestOrderEntry::openPage()
{
    m_main->OpenOrderEntry();
}

// A null 业务单号 reads back as an empty string, so QStringList(n) stands for n warehouse rows linked
// to no order.
QStringList TestOrderEntry::linkedOrders()
{
    QStringList orders;
    for (const QVariantList &row : query(kMain, QStringLiteral("select 业务单号 from 检货及仓库 order by rowid")))
        orders << row.value(0).toString();
    return orders;
}

QStringList TestOrderEntry::queuedInspections()
{
    QStringList numbers;
    for (const QVariantList &row : query(kMain, QStringLiteral("select 检货号 from 检货临时库 order by rowid")))
        numbers << row.value(0).toString();
    return numbers;
}

void TestOrderEntry::doubleClickRow(int row)
{
    QTreeWidget *list = pendingList();
    // Aimed at the middle of the row's rectangle, so the press hits that row.
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    // The single click makes the row current first, as the first press of a real double click
    // would, and then the double click takes it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// ------------------------------------------------------------- capitals

void TestOrderEntry::capitalAmount_data()
{
    // The fee as typed; rounded to the fen, half up, on its decimal digits.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << "0" << QStringLiteral("零元整");
    // Empty or non-numeric text reads as zero and gives 零元整; it does not fail.
    QTest::newRow("empty") << "" << QStringLiteral("零元整");
    QTest::newRow("no number") << "三百" << QStringLiteral("零元整");
    QTest::newRow("units") << "7" << QStringLiteral("柒元整");
    // A zero inside the digits is spoken once: 1005 is 壹仟零伍元整.
    QTest::newRow("inner zero") << "1005" << QStringLiteral("壹仟零伍元整");
    QTest::newRow("ten thousands") << "100000" << QStringLiteral("壹拾万元整");
    // In 100001 the low 万 group is 0001, so one 零 follows 万. In 101000 the low group 1000 starts
    // with a digit, so no 零 is needed.
    QTest::newRow("zero after wan") << "100001" << QStringLiteral("壹拾万零壹元整");
    QTest::newRow("no zero after full group") << "101000" << QStringLiteral("壹拾万壹仟元整");
    // 100010000 splits into 1 亿, 0001 万 and 0000; the leading zeros of the 万 group give one 零
    // before 壹万.
    QTest::newRow("empty wan group") << "100010000" << QStringLiteral("壹亿零壹万元整");
    QTest::newRow("jiao") << "1234.5" << QStringLiteral("壹仟贰佰叁拾肆元伍角");
    QTest::newRow("fen only") << "0.05" << QStringLiteral("伍分");
    // 10.05 has zero jiao, which is spoken as 零 before the fen.
    QTest::newRow("zero jiao") << "10.05" << QStringLiteral("壹拾元零伍分");
    QTest::newRow("jiao and fen") << "3.21" << QStringLiteral("叁元贰角壹分");
    QTest::newRow("rounded to fen") << "2.999" << QStringLiteral("叁元整");
    // 0.285 as a double lies just below .285, yet it rounds up to 0.29. Rounding works on the
    // decimal digits as typed, not on the binary value.
    QTest::newRow("half a fen up: 0.285") << "0.285" << QStringLiteral("贰角玖分");
    QTest::newRow("half a fen up: 0.005") << "0.005" << QStringLiteral("壹分");
    QTest::newRow("below half a fen") << "0.0049999" << QStringLiteral("零元整");
    QTest::newRow("half a fen up: 1.015") << "1.015" << QStringLiteral("壹元零贰分");
    // 99.995 rounds to 100.00, so the carry runs through the jiao into the yuan: 壹佰元整.
    QTest::newRow("carried into the yuan") << "99.995" << QStringLiteral("壹佰元整");
    QTest::newRow("negative") << "-20" << QStringLiteral("负贰拾元整");
    // A negative amount gets 负 in front and is rounded half up on its magnitude: -0.285 becomes
    // 负贰角玖分.
    QTest::newRow("negative half up") << "-0.285" << QStringLiteral("负贰角玖分");
    // Full-width digits, a grouping comma and the yuan sign are accepted; the text reads as
    // 1200.5.
    QTest::newRow("full-width, grouped, yuan sign") << "￥１，２００.５" << QStringLiteral("壹仟贰佰元伍角");
    QTest::newRow("9e15 written out") << "9000000000000000" << QStringLiteral("玖仟万亿元整");
    // Exponent notation is read. 1e16 needs the compound unit 亿亿, just as 9e15 needs 万亿.
    QTest::newRow("1e16") << "1e16" << QStringLiteral("壹亿亿元整");
    // Seventeen integer digits with .895: the fen rounds up to make 0.90, so the text ends in 玖角
    // with no fen. Every integer digit is kept as typed.
    QTest::newRow("seventeen digits and fen")
        << "12345678901234567.895"
        << QStringLiteral("壹亿亿贰仟叁佰肆拾伍万亿陆仟柒佰捌拾玖亿零壹佰贰拾叁万肆仟伍佰陆拾柒元玖角");
}

void TestOrderEntry::capitalAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QCOMPARE(operations::capitalAmountText(typed), text);
    // A number is taken as the decimal it shows.
    bool isNumber = false;
    const double value = typed.toDouble(&isNumber);
    if (isNumber && qAbs(value) < 1e15)
        QCOMPARE(operations::capitalAmountText(value), text);
}

// -------------------------------------------------------------- entering

void TestOrderEntry::enteringThePage()
{
    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五")));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六")));
    // One queued inspection, so the pending list has a row to check column by column.
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("电视机"), 3, 45, 2, QStringLiteral("是"), 60));

    openPage();
    // Entering selects the page's tab, writes status part 7 and disables all eight top menus until
    // the user returns.
    QCOMPARE(m_main->functionTabs()->currentIndex(), int(MainWindow::Page业务单录入));
    QCOMPARE(m_main->statusPartText(7), QStringLiteral("正在进行业务单录入..."));
    for (int menu = 0; menu < 8; ++menu)
        QVERIFY2(!m_main->topMenu(menu)->menuAction()->isEnabled(), qPrintable(m_main->topMenu(menu)->title()));
    // The number box proposes the counter's next order number, and the arrival box starts at
    // today's date.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_希望到达时间")), platform::dateToText(platform::today()));

    auto *consignor = control<QComboBox>("组合框_受理_委托单位");
    QCOMPARE(consignor->count(), 2);
    QCOMPARE(consignor->itemText(0), QStringLiteral("北京物流"));
    QCOMPARE(consignor->itemText(1), QStringLiteral("南京商贸"));
    // Companies are listed in table order with none chosen, and the three option combos start with
    // no item chosen.
    QCOMPARE(consignor->currentText(), QString());
    for (const char *name : {"组合框_受理_发货方式", "组合框_受理_发货类型", "组合框_受理_结算方式"})
        QCOMPARE(control<QComboBox>(name)->currentIndex(), -1);

    QTreeWidget *list = pendingList();
    QCOMPARE(list->topLevelItemCount(), 1);
    QStringList shown;
    for (int c = 0; c < 8; ++c)
        shown << list->topLevelItem(0)->text(c);
    // Eight columns: number, inspection time as date-time text, goods, pieces, weight, volume, the
    // volumetric flag and the volumetric weight.
    QCOMPARE(shown, (QStringList{QStringLiteral("JH2600001"), QStringLiteral("2026年3月5日8时30分0秒"),
                                 QStringLiteral("电视机"), QStringLiteral("3"), QStringLiteral("45"),
                                 QStringLiteral("2"), QStringLiteral("是"), QStringLiteral("60")}));
    QCOMPARE(list->headerItem()->text(6), QStringLiteral("计泡否"));

    // The return button leads back to the main screen.
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_返回主界面")));
    // Returning selects the main function tab and enables the menus again, with no dialog.
    QCOMPARE(m_main->functionTabs()->currentIndex(), int(MainWindow::Page主功能界面));
    QVERIFY(m_main->topMenu(1)->menuAction()->isEnabled());
    QCOMPARE(dialogs().count(), 0);
}

void TestOrderEntry::enteringAgainKeepsTheForm()
{
    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五")));
    openPage();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_货物名称"), QStringLiteral("冰箱")));
    QVERIFY(type(m_page, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("某某厂")));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_希望到达时间"), QStringLiteral("2030年1月1日")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_返回主界面")));
    // A customer added while away is listed on return: the consignor list is reloaded on each
    // entry, going from one item to two, while the typed edit text stays.
    QVERIFY(addCustomer(QStringLiteral("天津"), QStringLiteral("孙七")));

    openPage();
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("冰箱"));
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_委托单位")), QStringLiteral("某某厂"));
    QCOMPARE(control<QComboBox>("组合框_受理_委托单位")->count(), 2);
    // Only the arrival box is reset to today on re-entry, replacing the typed date.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_希望到达时间")), platform::dateToText(platform::today()));
}

void TestOrderEntry::menuAndToolbarEnterThePage_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("menu item") << false;
    QTest::newRow("toolbar button 2") << true;
}

void TestOrderEntry::menuAndToolbarEnterThePage()
{
    QFETCH(bool, toolbar);
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲"), 1, 1, 1, QStringLiteral("否"), 0));
    // Toolbar action 2 and the menu item lead to the same entry: page selected, number proposed,
    // pending list loaded and the toolbar disabled.
    if (toolbar)
        m_main->toolbarAction(2)->trigger();
    else
        QVERIFY(triggerMenu(m_main, QStringLiteral("菜单_受理_业务单录入")));
    QCOMPARE(m_main->functionTabs()->currentIndex(), int(MainWindow::Page业务单录入));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    QCOMPARE(pendingList()->topLevelItemCount(), 1);
    QVERIFY(!m_main->toolbar()->isEnabled());
}

void TestOrderEntry::editLimits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Limits are counted in bytes, two for each Chinese character and one for each ASCII
    // character, and input stops at the limit. The 13-character number keeps its first nine.
    QTest::newRow("order number 9 bytes") << QStringLiteral("编辑框_受理_业务单号") << QStringLiteral("YW26000001234")
                                          << QStringLiteral("YW2600000");
    // 欧阳小明 is four characters, which is 8 bytes; the rest is dropped.
    QTest::newRow("consignor 8 bytes") << QStringLiteral("编辑框_受理_委托人姓名") << QStringLiteral("欧阳小明同学")
                                       << QStringLiteral("欧阳小明");
    // 乌鲁木齐a市b区 is 4×2+1+2+1+2 = 14 bytes. The following c would make 15, so it and 县 are dropped.
    QTest::newRow("destination 14 bytes") << QStringLiteral("编辑框_受理_到达地") << QStringLiteral("乌鲁木齐a市b区c县")
                                          << QStringLiteral("乌鲁木齐a市b区");
    QTest::newRow("cash on delivery 7 bytes") << QStringLiteral("编辑框_受理_代收货款金额") << QStringLiteral("123456789")
                                              << QStringLiteral("1234567");
}

void TestOrderEntry::editLimits()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    openPage();
    // The cash-on-delivery amount edit is enabled only while its box is ticked, so the box is
    // ticked before typing.
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_代收货款否"), true));
    QVERIFY(type(m_page, edit, typed));
    QCOMPARE(text(m_page, edit), kept);
}

void TestOrderEntry::consignorListFailure()
{
    // Without the customer table, entry shows one message and still finishes opening, with the
    // menus disabled.
    QVERIFY(execute(kCustomers, QStringLiteral("drop table 客户信息")));
    openPage();
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("打开客户信息表失败!")});
    // The rest of the opening still runs.
    QVERIFY(!m_main->topMenu(1)->menuAction()->isEnabled());
    dialogs().clear();

    // Without the file, the connection itself fails, which gives a different message.
    QVERIFY(QFile::remove(platform::dataPath(kCustomers)));
    openPage();
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("数据库连接失败!")});
}

void TestOrderEntry::pendingListAndTimer()
{
    QTimer *timer = m_page->findChild<QTimer *>(QStringLiteral("时钟_待处理检货信息刷新"));
    QVERIFY(timer);
    // The refresh timer fires every 60 seconds and runs from the window's start, not only after
    // the page is entered.
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(timer->isActive());

    // Without entering the page, a tick brings new inspections to the list.
    QCOMPARE(pendingList()->topLevelItemCount(), 0);
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲"), 1, 1, 1, QStringLiteral("否"), 0));
    QVERIFY(addPending(QStringLiteral("JH2600002"), QStringLiteral("乙"), 2, 2, 2, QStringLiteral("否"), 0));
    // A 5 ms interval lets QTRY see the next tick without waiting a minute. The rows come in queue
    // order.
    timer->setInterval(5);
    QTRY_COMPARE(pendingList()->topLevelItemCount(), 2);
    QCOMPARE(pendingList()->topLevelItem(1)->text(0), QStringLiteral("JH2600002"));

    // A missing queue table leaves the list empty without a message.
    QVERIFY(execute(kMain, QStringLiteral("drop table 检货临时库")));
    QTRY_COMPARE(pendingList()->topLevelItemCount(), 0);
    // Stopped so it does not keep ticking against the dropped table after the checks.
    timer->stop();
    QCOMPARE(dialogs().count(), 0);
}

// Every cell of the pending list shows its whole value, a date-time with
// two-digit month, day and hour, and a goods name as long as the inspection
// desk takes it, whichever row holds it.
void TestOrderEntry::pendingColumnsShowWholeValues()
{
    const QString columns = QStringLiteral("(检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, 实际体积, 计抛否, 计抛重量) "
                                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲"), 1, 1, 1, QStringLiteral("否"), 0));
    // Inserted into the queue only, with a long goods name and five-digit numbers, as the second
    // row. Each column must be wide enough for its widest row, not just the first.
    QVERIFY(execute(kMain, QStringLiteral("insert into 检货临时库 ") + columns,
                    {QStringLiteral("JH2600002"), QStringLiteral("检货员甲"), QStringLiteral("2026-12-28 17:13:58"),
                     QStringLiteral("精密数控机床配件五金"), 12345, 12345, 12345, QStringLiteral("是"), 12345}));
    openPage();
    QTreeWidget *list = pendingList();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("2026年12月28日17时13分58秒"));
    // An item's text has the focus frame's margin and one pixel on each side.
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // Each column must be at least as wide as its widest text plus the margin; for example, a
    // focus-frame margin of 2 px means text width plus 6 px.
    for (int column = 0; column < list->columnCount(); ++column) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString value = list->topLevelItem(row)->text(column);
            const int need = list->fontMetrics().horizontalAdvance(value) + margin;
            // On failure the message gives the header, the value, the pixels needed and the
            // column's actual width.
            QVERIFY2(list->columnWidth(column) >= need,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px needed, %4 px wide")
                                    .arg(list->headerItem()->text(column), value)
                                    .arg(need)
                                    .arg(list->columnWidth(column))));
        }
    }
}

void TestOrderEntry::takePendingInspection_data()
{
    QTest::addColumn<QString>("volumetric");
    QTest::addColumn<bool>("boxBefore");
    QTest::addColumn<bool>("boxAfter");
    QTest::addColumn<bool>("weightEnabledAfter");
    QTest::addColumn<QString>("weightAfter");

    // 是 ticks the box, enables the weight edit and fills it with the inspection's volumetric
    // weight, 77.
    QTest::newRow("是 ticks and fills") << QStringLiteral("是") << false << true << true << QStringLiteral("77");
    // 否 unticks the box and disables the edit but leaves the weight text 5 typed before.
    QTest::newRow("否 unticks, weight text stays") << QStringLiteral("否") << true << false << false
                                                  << QStringLiteral("5");
    // Any other value leaves the box, the edit's enabled state and its text as they were.
    QTest::newRow("other value changes nothing (ticked)") << QStringLiteral("?") << true << true << true
                                                          << QStringLiteral("5");
    QTest::newRow("other value changes nothing (unticked)") << QString() << false << false << false
                                                            << QStringLiteral("5");
}

void TestOrderEntry::takePendingInspection()
{
    QFETCH(QString, volumetric);
    QFETCH(bool, boxBefore);
    QFETCH(bool, boxAfter);
    QFETCH(bool, weightEnabledAfter);
    QFETCH(QString, weightAfter);

    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲货"), 1, 1, 1, QStringLiteral("否"), 0));
    QVERIFY(addPending(QStringLiteral("JH2600002"), QStringLiteral("乙货"), 12, 340, 5, volumetric, 77));
    QVERIFY(addPending(QStringLiteral("JH2600003"), QStringLiteral("丙货"), 3, 3, 3, QStringLiteral("否"), 0));
    // A row taken earlier leaves a gap in the queue's record positions.
    QVERIFY(execute(kMain, QStringLiteral("delete from 检货临时库 where 检货号 = 'JH2600001'")));
    // JH2600004 comes after the gap that deleting JH2600001 left in the queue, so the take must
    // reach JH2600002 by its number, not by the row's position.
    QVERIFY(addPending(QStringLiteral("JH2600004"), QStringLiteral("丁货"), 4, 4, 4, QStringLiteral("否"), 0));
    openPage();
    QCOMPARE(pendingList()->topLevelItemCount(), 3);

    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_计泡否"), boxBefore));
    auto *weight = control<QLineEdit>("编辑框_受理_计泡重量");
    // A weight text set beforehand shows whether the take overwrites it.
    weight->setText(QStringLiteral("5"));
    // The number is typed before the take; the save later links the inspection to exactly this
    // number.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600123")));

    // Row 0 of the list is JH2600002, the first one still queued.
    doubleClickRow(0);
    QCOMPARE(dialogs().count(), 0);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("乙货"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实际件数")), QStringLiteral("12"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实际重量")), QStringLiteral("340"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实际体积")), QStringLiteral("5"));
    QCOMPARE(control<QCheckBox>("选择框_受理_计泡否")->isChecked(), boxAfter);
    QCOMPARE(weight->isEnabled(), weightEnabledAfter);
    QCOMPARE(weight->text(), weightAfter);

    // Taking only fills the form: the queue and 检货及仓库 are as they were;
    // the list no longer offers the taken row.
    QCOMPARE(linkedOrders(), QStringList(4));
    // Taking only fills the form. All four warehouse rows stay unlinked, including JH2600001's,
    // which left only the queue, and the queue still holds all three.
    QCOMPARE(queuedInspections(), (QStringList{QStringLiteral("JH2600002"), QStringLiteral("JH2600003"),
                                               QStringLiteral("JH2600004")}));
    QCOMPARE(pendingList()->topLevelItemCount(), 2);
    QCOMPARE(pendingList()->topLevelItem(0)->text(0), QStringLiteral("JH2600003"));

    // The save links it to the number it stores and takes it off the queue.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    // Only JH2600002's warehouse row, second in table order, gets the typed order number.
    QCOMPARE(linkedOrders(), (QStringList{QString(), QStringLiteral("YW2600123"), QString(), QString()}));
    QCOMPARE(queuedInspections(), (QStringList{QStringLiteral("JH2600003"), QStringLiteral("JH2600004")}));
    // The list still offers the two rows left in the queue.
    QCOMPARE(pendingList()->topLevelItemCount(), 2);
}

void TestOrderEntry::takeTwoInspections()
{
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲货"), 1, 10, 1, QStringLiteral("否"), 0));
    QVERIFY(addPending(QStringLiteral("JH2600002"), QStringLiteral("乙货"), 2, 20, 2, QStringLiteral("否"), 0));
    QVERIFY(addPending(QStringLiteral("JH2600003"), QStringLiteral("丙货"), 3, 30, 3, QStringLiteral("否"), 0));
    openPage();
    // Row 2 is taken first, then row 0. The list shrinks after the first take, but row 0 is still
    // JH2600001.
    doubleClickRow(2);
    doubleClickRow(0);
    // The form shows the inspection taken last, but both leave the list and both stay queued until
    // the save.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("甲货"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实际重量")), QStringLiteral("10"));
    QCOMPARE(pendingList()->topLevelItemCount(), 1);
    QCOMPARE(pendingList()->topLevelItem(0)->text(0), QStringLiteral("JH2600002"));
    QCOMPARE(linkedOrders(), QStringList(3));
    QCOMPARE(queuedInspections().size(), 3);

    // Both get the number the order is saved under.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600777")));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    // Both taken inspections, first and third in table order, get the saved number, and only the
    // untaken one stays queued.
    QCOMPARE(linkedOrders(), (QStringList{QStringLiteral("YW2600777"), QString(), QStringLiteral("YW2600777")}));
    QCOMPARE(queuedInspections(), QStringList{QStringLiteral("JH2600002")});
}

void TestOrderEntry::takeFromEmptyList()
{
    openPage();
    QCOMPARE(pendingList()->topLevelItemCount(), 0);
    // A double-click on the empty list gives one message and fills nothing.
    QTest::mouseDClick(pendingList()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(dialogs().messages(), QStringList{kPendingEmpty});
}

void TestOrderEntry::takeWhenTheRecordIsGone_data()
{
    // How the taken inspection's queue record went: another desk took it,
    // or an older backup was restored and the place holds another one.
    QTest::addColumn<QString>("change");
    QTest::newRow("record deleted") << "delete from 检货临时库 where 检货号 = 'JH2600001'";
    // The update keeps a row at the same place in the queue but under another inspection number.
    QTest::newRow("place holds another inspection")
        << "update 检货临时库 set 检货号 = 'JH2500077' where 检货号 = 'JH2600001'";
}

void TestOrderEntry::takeWhenTheRecordIsGone()
{
    QFETCH(QString, change);
    QVERIFY(addPending(QStringLiteral("JH2600001"), QStringLiteral("甲货"), 1, 1, 1, QStringLiteral("否"), 0));
    QVERIFY(addPending(QStringLiteral("JH2600002"), QStringLiteral("乙货"), 2, 2, 2, QStringLiteral("否"), 0));
    openPage();
    doubleClickRow(0);
    QCOMPARE(dialogs().count(), 0);
    // The first inspection's queue record goes meanwhile: the save must not
    // delete the record that now stands there or comes first, nor store the
    // order linked to an inspection it no longer holds.
    QVERIFY(execute(kMain, change));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    // The message names the inspection that is gone and tells the user to check the goods before
    // saving again.
    QCOMPARE(dialogs().messages(),
             QStringList{QStringLiteral("检货号为JH2600001的检货信息已不在待处理的检货信息中(可能已被其他业务单取用),"
                                        "本业务单不再与它关联.\n请核对货物信息后再次保存.")});
    // The refusal comes before any write: no order row, no link, and the number is not issued.
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 0);
    QCOMPARE(linkedOrders(), QStringList(2));
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Order), QStringLiteral("YW2600000"));
    // The order stays as typed.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_收货地址")), QStringLiteral("春熙路8号"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("甲货"));

    // The user goes on: the next save stores the order, linked to nothing.
    dialogs().clear();
    // The second save no longer carries the link, so it succeeds and stores the order linked to
    // nothing.
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    const QList<QVariantList> orders = query(kMain, QStringLiteral("select 收货地址, 货物名称 from 业务单"));
    QCOMPARE(orders.size(), 1);
    QCOMPARE(orders.first().value(0).toString(), QStringLiteral("春熙路8号"));
    QCOMPARE(orders.first().value(1).toString(), QStringLiteral("甲货"));
    QCOMPARE(linkedOrders(), QStringList(2));
    QVERIFY(queuedInspections().contains(QStringLiteral("JH2600002")));
}

void TestOrderEntry::takenInspectionLeavesOnlyWithItsOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("清空重写") << QStringLiteral("clear");
    QTest::newRow("leaving the page and coming back") << QStringLiteral("leave");
    QTest::newRow("a failed save") << QStringLiteral("fail");
}

void TestOrderEntry::takenInspectionLeavesOnlyWithItsOrder()
{
    QFETCH(QString, action);
    QVERIFY(addPending(QStringLiteral("JH2600000"), QStringLiteral("甲货"), 1, 10, 1, QStringLiteral("否"), 0));
    openPage();
    // The form is filled first, and the take then fills its goods fields over it.
    fillForm();
    doubleClickRow(0);
    // Taken: the list no longer offers it.
    QCOMPARE(pendingList()->topLevelItemCount(), 0);

    if (action == QLatin1String("clear")) {
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_清空重写")));
        // Back in the list, still queued, linked to nothing.
        QCOMPARE(pendingList()->topLevelItemCount(), 1);
    } else if (action == QLatin1String("leave")) {
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_返回主界面")));
        QCOMPARE(queuedInspections(), QStringList{QStringLiteral("JH2600000")});
        openPage();
        // The form was kept, and so was what it took.
        QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("甲货"));
        QCOMPARE(pendingList()->topLevelItemCount(), 0);
    } else {
        // A trigger refuses the order insert; the message carries the database's reason after a
        // newline.
        QVERIFY(execute(kMain, QStringLiteral("create trigger refuse before insert on 业务单 "
                                              "begin select raise(abort, 'refused'); end")));
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("保存失败!\nrefused")});
        QVERIFY(execute(kMain, QStringLiteral("drop trigger refuse")));
        dialogs().clear();
    }
    // In each of the three cases the inspection is still queued and unlinked.
    QCOMPARE(queuedInspections(), QStringList{QStringLiteral("JH2600000")});
    QCOMPARE(linkedOrders(), QStringList(1));

    // The fail branch has already cleared its dialogs.
    if (action != QLatin1String("fail"))
        dialogs().clear();
    if (action == QLatin1String("clear")) {
        // Not taken again: a save after the clear leaves it queued.
        fillForm();
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
        // After 清空重写 the form no longer holds the take, so the save leaves the inspection queued
        // and unlinked.
        QCOMPARE(queuedInspections(), QStringList{QStringLiteral("JH2600000")});
        QCOMPARE(linkedOrders(), QStringList(1));
    } else {
        // Still taken by the form: the next good save takes it along.
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
        QCOMPARE(queuedInspections(), QStringList());
        // The failed save did not use up the number, so the good save stores YW2600000 and takes
        // the inspection off the queue.
        QCOMPARE(linkedOrders(), QStringList{QStringLiteral("YW2600000")});
    }
}

// ----------------------------------------------------- small handlers

void TestOrderEntry::optionBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("代收货款否") << QStringLiteral("选择框_受理_代收货款否")
                           << QStringList{QStringLiteral("编辑框_受理_代收货款金额")};
    QTest::newRow("保险否") << QStringLiteral("选择框_受理_保险否")
                         << QStringList{QStringLiteral("编辑框_受理_保险率"), QStringLiteral("编辑框_受理_保险费")};
    QTest::newRow("派送否") << QStringLiteral("选择框_受理_派送否")
                         << QStringList{QStringLiteral("编辑框_受理_派送单位"), QStringLiteral("编辑框_受理_派送费")};
    QTest::newRow("计泡否") << QStringLiteral("选择框_受理_计泡否") << QStringList{QStringLiteral("编辑框_受理_计泡重量")};
    QTest::newRow("中转否") << QStringLiteral("选择框_受理_中转否")
                         << QStringList{QStringLiteral("编辑框_受理_中转单位"), QStringLiteral("编辑框_受理_中转费")};
    QTest::newRow("回单否") << QStringLiteral("选择框_受理_回单否") << QStringList{QStringLiteral("编辑框_受理_回单数")};
}

void TestOrderEntry::optionBoxes()
{
    QFETCH(QString, box);
    QFETCH(QStringList, edits);
    openPage();
    for (const QString &edit : edits)
        QVERIFY(!isEnabled(m_page, edit));
    QVERIFY(setChecked(m_page, box, true));
    for (const QString &edit : edits) {
        QVERIFY(isEnabled(m_page, edit));
        QVERIFY(type(m_page, edit, QStringLiteral("12")));
    }
    QVERIFY(setChecked(m_page, box, false));
    for (const QString &edit : edits) {
        QVERIFY(!isEnabled(m_page, edit));
        // Unticking disables the edits again but keeps their text.
        QCOMPARE(text(m_page, edit), QStringLiteral("12"));
    }
}

void TestOrderEntry::requiredFields_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("order number") << QStringLiteral("编辑框_受理_业务单号")
                                  << QStringLiteral("业务单号不能为空!请务必填写!");
    QTest::newRow("consignee address") << QStringLiteral("编辑框_受理_收货地址")
                                       << QStringLiteral("收货地址不能为空!请务必填写!");
}

void TestOrderEntry::requiredFields()
{
    QFETCH(QString, edit);
    QFETCH(QString, message);
    openPage();
    // Focus changes need an active window, so the test waits for it first.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    auto *box = find<QLineEdit>(m_page, edit);
    auto *other = control<QLineEdit>("编辑框_受理_货物名称");

    // A filled box passes.
    QVERIFY(type(m_page, edit, QStringLiteral("甲")));
    // Focus moves use Qt::TabFocusReason, as leaving a box by Tab would.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(dialogs().count(), 0);

    // An empty one is refused and takes the focus back.
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    box->clear();
    other->setFocus(Qt::TabFocusReason);
    // Leaving the emptied box shows the message at once, and focus is put back into the box.
    QCOMPARE(dialogs().messages(), QStringList{message});
    QTRY_VERIFY(box->hasFocus());
}

void TestOrderEntry::feeInCapitalsWhileTyping()
{
    openPage();
    auto *fee = control<QLineEdit>("编辑框_受理_实收费用");
    QSignalSpy changes(control<QLineEdit>("编辑框_受理_实收费用大写"), &QLineEdit::textChanged);
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_实收费用"), QStringLiteral("1205.3")));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实收费用大写")), QStringLiteral("壹仟贰佰零伍元叁角"));
    // The six keys of 1205.3 give at least five distinct texts, since 1205 and 1205. both read as
    // 壹仟贰佰零伍元整.
    QVERIFY(changes.count() >= 5);   // filled at every key
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_实收费用"), QStringLiteral("abc")));
    // Text that is not a number shows 零元整.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实收费用大写")), QStringLiteral("零元整"));
    fee->setText(QStringLiteral("30"));
    // A setText from code updates the capitals too, not only typing.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_实收费用大写")), QStringLiteral("叁拾元整"));
}

void TestOrderEntry::consignorLookups_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("expected");   // company, contact, address, phone, mobile

    const QStringList second = {QStringLiteral("南京商贸"), QStringLiteral("赵六"), QStringLiteral("南京路1号"),
                                QStringLiteral("025-1234"), QStringLiteral("13900000002")};
    // An exact company match. Of that company's two rows, the earlier one in table order fills the
    // fields.
    QTest::newRow("by company") << QStringLiteral("按钮_受理_委托单位") << QStringLiteral("组合框_受理_委托单位")
                                << QStringLiteral("南京商贸") << true << second;
    QTest::newRow("by contact") << QStringLiteral("按钮_受理_委托人") << QStringLiteral("编辑框_受理_委托人姓名")
                                << QStringLiteral("赵六") << true << second;
    // Part of a company name finds nothing: the lookup matches the whole name.
    QTest::newRow("company only in part") << QStringLiteral("按钮_受理_委托单位")
                                          << QStringLiteral("组合框_受理_委托单位") << QStringLiteral("南京")
                                          << false << QStringList();
    QTest::newRow("unknown contact") << QStringLiteral("按钮_受理_委托人") << QStringLiteral("编辑框_受理_委托人姓名")
                                     << QStringLiteral("赵") << false << QStringList();
    // A quote inside the name is found like any other text.
    QTest::newRow("quote in the name") << QStringLiteral("按钮_受理_委托人")
                                       << QStringLiteral("编辑框_受理_委托人姓名") << QStringLiteral("o'neil")
                                       << true
                                       << QStringList{QStringLiteral("天津"), QStringLiteral("o'neil"),
                                                      QStringLiteral("天津港"), QString(), QString()};
}

void TestOrderEntry::consignorLookups()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(QStringList, expected);

    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五"), QStringLiteral("北京路"),
                        QStringLiteral("010-1"), QStringLiteral("13900000001")));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), QStringLiteral("南京路1号"),
                        QStringLiteral("025-1234"), QStringLiteral("13900000002")));
    QVERIFY(addCustomer(QStringLiteral("天津"), QStringLiteral("o'neil"), QStringLiteral("天津港")));
    // A second row of the same company, added later, shows which of two matches the lookup takes.
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("钱八"), QStringLiteral("第二行")));
    openPage();

    const QStringList fields = {QStringLiteral("组合框_受理_委托单位"), QStringLiteral("编辑框_受理_委托人姓名"),
                                QStringLiteral("编辑框_受理_委托地址"), QStringLiteral("编辑框_受理_委托电话"),
                                QStringLiteral("编辑框_受理_委托手机")};
    for (const QString &field : fields) {
        // Every other field starts with 旧, so both filling and emptying can be seen.
        if (field != box)
            QVERIFY(type(m_page, field, QStringLiteral("旧")));
    }
    // The searched box is set directly; for the company it is the combo's edit text.
    if (auto *edit = qobject_cast<QLineEdit *>(findObject(m_page, box)))
        edit->setText(typed);
    else
        control<QComboBox>("组合框_受理_委托单位")->setEditText(typed);
    QVERIFY(click(m_page, button));
    QCOMPARE(dialogs().count(), 0);
    for (int i = 0; i < fields.size(); ++i) {
        // A find that finds nothing empties what it would have filled.
        const QString want = fields.at(i) == box ? typed : found ? expected.at(i) : QString();
        QCOMPARE(text(m_page, fields.at(i)), want);
    }
}

void TestOrderEntry::consignorLookupNeedsText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("company") << QStringLiteral("按钮_受理_委托单位") << QStringLiteral("组合框_受理_委托单位")
                             << QStringLiteral("请先输入委托单位的名称.");
    QTest::newRow("contact") << QStringLiteral("按钮_受理_委托人") << QStringLiteral("编辑框_受理_委托人姓名")
                             << QStringLiteral("请先输入委托人的姓名.");
}

void TestOrderEntry::consignorLookupNeedsText()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, message);
    openPage();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(click(m_page, button));
    QCOMPARE(dialogs().messages(), QStringList{message});
    auto *widget = find<QWidget>(m_page, box);
    // For the combo, focus lands in its line edit, which is a child, hence isAncestorOf.
    QTRY_VERIFY(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));

    // A missing customer table is reported.
    dialogs().clear();
    QVERIFY(execute(kCustomers, QStringLiteral("drop table 客户信息")));
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(QStringLiteral("甲"));
    else
        control<QComboBox>("组合框_受理_委托单位")->setEditText(QStringLiteral("甲"));
    QVERIFY(click(m_page, button));
    // With the cause the platform gives.
    QCOMPARE(dialogs().messages().size(), 1);
    // The message begins with the page's text followed by the platform's naming of the missing
    // table; whatever follows is not fixed.
    QVERIFY2(dialogs().messages().first().startsWith(QStringLiteral("打开客户信息表失败!数据库中缺少本程序需要的数据表: 客户信息")),
             qPrintable(dialogs().messages().first()));
}

void TestOrderEntry::matchConsignorCompany_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");   // the companies offered, the marked one last
    // 京 occurs in two of the four names. The popup lists every name containing the text, in list
    // order, and marks the last one.
    QTest::newRow("every containing item, the last marked") << QStringLiteral("京")
                                                            << QStringList{QStringLiteral("北京物流"), QStringLiteral("南京商贸")};
    QTest::newRow("one match") << QStringLiteral("津") << QStringList{QStringLiteral("天津")};
    // Matching is case-sensitive: lower-case a does not match the name that starts with upper-case
    // A.
    QTest::newRow("case counts") << QStringLiteral("a") << QStringList();
    QTest::newRow("upper case matches") << QStringLiteral("A") << QStringList{QStringLiteral("ABC运输")};
    QTest::newRow("no match") << QStringLiteral("上海") << QStringList();
}

void TestOrderEntry::matchConsignorCompany()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    for (const QString &name : {QStringLiteral("北京物流"), QStringLiteral("南京商贸"), QStringLiteral("天津"),
                                QStringLiteral("ABC运输")})
        QVERIFY(addCustomer(name, QString()));
    openPage();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    auto *combo = control<QComboBox>("组合框_受理_委托单位");
    // The completer works on the combo's line edit, which therefore gets focus first.
    combo->lineEdit()->setFocus();
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    QVERIFY(type(m_page, QStringLiteral("组合框_受理_委托单位"), typed));

    // The typed text stays, nothing of it selected; no item is chosen yet.
    QCOMPARE(combo->currentText(), typed);
    QVERIFY(!combo->lineEdit()->hasSelectedText());
    QCOMPARE(combo->currentIndex(), -1);
    // Typing only filters: it adds no item and chooses none until Return.
    QCOMPARE(combo->count(), 4);   // typing adds no item

    auto *completer = m_page->findChild<QCompleter *>();
    QVERIFY(completer);
    QAbstractItemView *popup = completer->popup();
    QCOMPARE(popup->isVisible(), !listed.isEmpty());
    if (listed.isEmpty())
        return;
    QStringList shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        shown << popup->model()->index(row, 0).data().toString();
    QCOMPARE(shown, listed);
    QCOMPARE(popup->currentIndex().data().toString(), listed.last());

    // Return takes the marked company.
    QTest::keyClick(popup, Qt::Key_Return);
    // Return in the popup takes the marked name as the combo's current item.
    QCOMPARE(combo->currentText(), listed.last());
    QCOMPARE(combo->itemText(combo->currentIndex()), listed.last());
    QVERIFY(!popup->isVisible());
}

void TestOrderEntry::typingANewConsignorKeyByKey()
{
    for (const QString &name : {QStringLiteral("北京物流"), QStringLiteral("南京商贸")})
        QVERIFY(addCustomer(name, QString()));
    openPage();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    auto *combo = control<QComboBox>("组合框_受理_委托单位");
    combo->lineEdit()->setFocus();
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    // 南 and 南京 match 南京商贸 on the way; no key replaces what came before.
    QVERIFY(type(m_page, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("南京新公司")));
    QCOMPARE(combo->currentText(), QStringLiteral("南京新公司"));
    QCOMPARE(combo->currentIndex(), -1);
    // Once no name contains the whole text, the popup is hidden.
    QVERIFY(!m_page->findChild<QCompleter *>()->popup()->isVisible());

    // And the save stores and counts it as typed (no such customer: none counted).
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(query(kMain, QStringLiteral("select 委托单位 from 业务单")).value(0).value(0).toString(),
             QStringLiteral("南京新公司"));
    // No customer row has this name, so the sum of all counts stays 0.
    QCOMPARE(query(kCustomers, QStringLiteral("select sum(累计发货次数) from 客户信息")).value(0).value(0).toLongLong(), 0);
}

// ------------------------------------------------------------------ save

// One click, one action: the second click of a double click on 保存 does
// not save again (nor complain about the form the first one emptied).
void TestOrderEntry::doubleClickOnSaveStoresOneOrder()
{
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    fillForm();
    auto *save = m_page->findChild<QPushButton *>(QStringLiteral("按钮_受理_保存"));
    QVERIFY(save);
    // As the program does at its start.
    platform::installOneClickOneAction();
    // A double click as the window system delivers it: a click, then a
    // second press that comes as a double click, and its release.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseDClick(save, Qt::LeftButton);
    QTest::mouseRelease(save, Qt::LeftButton);
    // The short wait lets the events queued by the second press run before the count.
    QTest::qWait(50);
    // One row and one message: the second press neither saved again nor reported the form the
    // first save emptied.
    QCOMPARE(query(kMain, QStringLiteral("select 业务单号 from 业务单")).size(), 1);
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
}

// Fills every field of a complete order through the page's widgets. Some values test conversion on
// save: 12.9 and 520.5 go into integer columns, abc is not a number, and the notes hold a newline.
// The insurance, cash-on-delivery and receipt boxes are ticked before typing into the edits they
// enable.
void TestOrderEntry::fillForm()
{
    const std::pair<const char *, const char *> values[] = {
        {"组合框_受理_委托单位", "南京商贸"},
        {"编辑框_受理_实际发货单位", "南京分厂"},
        {"编辑框_受理_希望到达时间", "2026年4月2日"},
        {"编辑框_受理_到达地", "成都"},
        {"编辑框_受理_委托人姓名", "赵六"},
        {"编辑框_受理_委托地址", "南京路1号"},
        {"编辑框_受理_委托电话", "025-1234"},
        {"编辑框_受理_委托手机", "13900000002"},
        {"编辑框_受理_收货人姓名", "周九"},
        {"编辑框_受理_收货单位", "成都商场"},
        {"编辑框_受理_收货地址", "春熙路8号"},
        {"编辑框_受理_收货电话", "028-555"},
        {"编辑框_受理_收货手机", "13800000009"},
        {"超级编辑框_受理_重要提示", "易碎品\n轻放"},
        {"编辑框_受理_货物名称", "瓷器"},
        {"编辑框_受理_原包装", "木箱"},
        {"编辑框_受理_预计件数", "10"},
        {"编辑框_受理_实际件数", "9"},
        {"编辑框_受理_预计重量", "13"},
        {"编辑框_受理_实际重量", "12.9"},
        {"编辑框_受理_预计体积", "2"},
        {"编辑框_受理_实际体积", "abc"},
        {"编辑框_受理_货物声明价值", "50000"},
        {"编辑框_受理_合作公司费用", "40"},
        {"编辑框_受理_运费", "300"},
        {"编辑框_受理_实收费用", "520.5"},
    };
    // QVERIFY2 names the field whose typing failed.
    for (const auto &[name, value] : values)
        QVERIFY2(type(m_page, QString::fromUtf8(name), QString::fromUtf8(value)), name);
    QVERIFY(choose(m_page, QStringLiteral("组合框_受理_发货方式"), QStringLiteral("航空")));
    QVERIFY(choose(m_page, QStringLiteral("组合框_受理_发货类型"), QStringLiteral("到港自提")));
    QVERIFY(choose(m_page, QStringLiteral("组合框_受理_结算方式"), QStringLiteral("月结")));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_保险否"), true));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_保险率"), QStringLiteral("3")));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_保险费"), QStringLiteral("150")));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_代收货款否"), true));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_代收货款金额"), QStringLiteral("8000")));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_回单否"), true));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_回单数"), QStringLiteral("2")));
}

void TestOrderEntry::saveOrder()
{
    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五"), {}, {}, {}, 7));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("钱八"), {}, {}, {}, 0));
    // A fourth row of the consignor's company, with a null count.
    QVERIFY(execute(kCustomers, QStringLiteral("insert into 客户信息 (单位名称) values ('南京商贸')")));
    openPage();
    fillForm();

    // A one-second margin on each side brackets the stored issue time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});

    // The order row, read by position as the summary reads it.
    const QList<QVariantList> orders = query(kMain, QStringLiteral("select * from 业务单"));
    QCOMPARE(orders.size(), 1);
    const QVariantList &o = orders.first();
    // All 55 columns are read by position, so the column order is checked as well.
    QCOMPARE(o.size(), 55);
    const QStringList texts = {
        "YW2600000", "航空", "南京分厂", "到港自提", "月结", "瓷器", "木箱"};
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(o.at(i).toString(), texts.at(i));
    // Integer columns keep only the whole part: 12.9 is stored as 12, 520.5 as 520, and the
    // unreadable abc as 0.
    const QList<std::pair<int, qint64>> integers = {{7, 10}, {8, 9}, {9, 13}, {10, 12}, {11, 2}, {12, 0},
                                                    {14, 0}, {31, 3}, {32, 150}, {34, 40}, {37, 0},
                                                    {40, 0}, {41, 300}, {42, 520}};
    for (const auto &[pos, value] : integers)
        QVERIFY2(o.at(pos).toLongLong() == value, qPrintable(QStringLiteral("column %1: %2").arg(pos).arg(o.at(pos).toString())));
    QCOMPARE(o.at(13).toString(), QStringLiteral("否"));
    // The arrival date 2026年4月2日 is stored as ISO text at midnight.
    QCOMPARE(o.at(15).toString(), QStringLiteral("2026-04-02 00:00:00"));
    QCOMPARE(o.at(16).toString(), QStringLiteral("易碎品\n轻放"));
    const QStringList people = {"成都", "赵六", "南京商贸", "南京路1号", "025-1234", "13900000002",
                                "周九", "成都商场", "春熙路8号", "028-555", "13800000009", "是"};
    for (int i = 0; i < people.size(); ++i)
        QCOMPARE(o.at(17 + i).toString(), people.at(i));
    QCOMPARE(o.at(29).toLongLong(), 8000);
    QCOMPARE(o.at(30).toString(), QStringLiteral("是"));
    // This value comes back as the text 50000, unlike the integers around it.
    QCOMPARE(o.at(33).toString(), QStringLiteral("50000"));
    QCOMPARE(o.at(35).toString(), QStringLiteral("否"));
    QCOMPARE(o.at(38).toString(), QStringLiteral("否"));
    QCOMPARE(o.at(43).toString(), kOperator);
    const QDateTime issued = platform::fromStoredDateTime(o.at(44).toString());
    QVERIFY2(issued >= before && issued <= after, qPrintable(o.at(44).toString()));
    QCOMPARE(o.at(46).toString(), QStringLiteral("是"));
    QCOMPARE(o.at(47).toString(), QStringLiteral("2"));
    // The page leaves the trailing columns null, and one column in the middle as well.
    for (int pos = 48; pos < 55; ++pos)
        QVERIFY(o.at(pos).isNull());
    QVERIFY(o.at(45).isNull());

    // The status row: accepted, no other stage.
    const QList<QVariantList> status = query(kMain, QStringLiteral("select * from 业务状态"));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().at(0).toString(), QStringLiteral("YW2600000"));
    // The status row has 是 at position 1 and 否 at positions 2 to 9.
    QCOMPARE(status.first().at(1).toString(), QStringLiteral("是"));
    for (int i = 2; i < 10; ++i)
        QCOMPARE(status.first().at(i).toString(), QStringLiteral("否"));

    // Every row of the consignor's company counts the shipment, the others not.
    const QList<QVariantList> customers =
        query(kCustomers, QStringLiteral("select 单位名称, 累计发货次数, 最后发货日期 from 客户信息 order by rowid"));
    QCOMPARE(customers.size(), 4);
    QCOMPARE(customers.at(0).at(1).toLongLong(), 7);
    QVERIFY(customers.at(0).at(2).isNull());
    const QString today = platform::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // Each row of the consignor's company counts one shipment: 3 becomes 4, 0 becomes 1 and the
    // null count becomes 1. All three get today at midnight as their last shipment date; the other
    // company keeps 7 and no date.
    for (const auto &[row, count] : {std::pair{1, 4}, std::pair{2, 1}, std::pair{3, 1}}) {
        QCOMPARE(customers.at(row).at(1).toLongLong(), qint64(count));
        QCOMPARE(customers.at(row).at(2).toString(), today);
    }

    // The next number is issued and stored at once.
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Order), QStringLiteral("YW2600042"));
    QCOMPARE(storedCounters().numbers.value(0), QStringLiteral("YW2600042"));
    QCOMPARE(storedCounters().counts.value(0), 42);

    // The cleared form.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600042"));
    // After a save the option combos show their defaults 班车, 到门 and 现结, unlike on entry, where
    // none is chosen.
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_发货方式")), QStringLiteral("班车"));
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_发货类型")), QStringLiteral("到门"));
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_结算方式")), QStringLiteral("现结"));
    // No consignor is chosen for the next order.
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_委托单位")), QString());
    QCOMPARE(control<QComboBox>("组合框_受理_委托单位")->currentIndex(), -1);
    const QDateTime expected = platform::textToDateTime(text(m_page, QStringLiteral("编辑框_受理_希望到达时间")));
    QVERIFY(expected >= before && expected <= after);
    // The notes are kept for the next order.
    QCOMPARE(text(m_page, QStringLiteral("超级编辑框_受理_重要提示")), QStringLiteral("易碎品\n轻放"));
    for (const char *name : {"编辑框_受理_货物名称", "编辑框_受理_实际重量", "编辑框_受理_收货地址", "编辑框_受理_运费",
                             "编辑框_受理_委托人姓名", "编辑框_受理_实收费用"})
        QVERIFY2(text(m_page, QString::fromUtf8(name)).isEmpty(), name);
    // The option edits are emptied and disabled and their boxes unticked.
    for (const char *name : {"编辑框_受理_保险率", "编辑框_受理_保险费", "编辑框_受理_代收货款金额", "编辑框_受理_回单数"}) {
        QVERIFY2(text(m_page, QString::fromUtf8(name)).isEmpty(), name);
        QVERIFY2(!isEnabled(m_page, QString::fromUtf8(name)), name);
    }
    for (const char *name : {"选择框_受理_保险否", "选择框_受理_代收货款否", "选择框_受理_回单否"})
        QVERIFY2(!control<QCheckBox>(name)->isChecked(), name);
}

void TestOrderEntry::saveOrderOptionsAndEmptyFields()
{
    openPage();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_货物名称"), QStringLiteral("纸箱")));
    QVERIFY(type(m_page, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("无名厂")));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_计泡否"), true));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_中转否"), true));
    QVERIFY(setChecked(m_page, QStringLiteral("选择框_受理_派送否"), true));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_计泡重量"), QStringLiteral("88")));
    // 中转 is ticked but its unit and fee are left empty.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_派送单位"), QStringLiteral("顺风")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});

    const QList<QVariantList> rows = query(
        kMain, QStringLiteral("select 计泡否, 计泡重量, 中转否, 中转单位, 中转费, 派送否, 派送单位, 代收货款否, 代收货款金额, "
                              "回单否, 回单数, 保险否, 保险费, 发货方式, 希望到达时间, 实际件数 from 业务单"));
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows.first();
    QCOMPARE(r.at(0).toString(), QStringLiteral("是"));
    QCOMPARE(r.at(1).toLongLong(), 88);
    QCOMPARE(r.at(2).toString(), QStringLiteral("是"));
    // The empty transfer unit stays an empty text, and the empty fee becomes 0.
    QCOMPARE(r.at(3).toString(), QString());
    QCOMPARE(r.at(4).toLongLong(), 0);
    QCOMPARE(r.at(5).toString(), QStringLiteral("是"));
    QCOMPARE(r.at(6).toString(), QStringLiteral("顺风"));
    QCOMPARE(r.at(7).toString(), QStringLiteral("否"));
    QCOMPARE(r.at(8).toLongLong(), 0);   // the empty amount reads as 0
    QCOMPARE(r.at(9).toString(), QStringLiteral("否"));
    // The empty receipt count reads back empty, not 0.
    QCOMPARE(r.at(10).toString(), QString());
    QCOMPARE(r.at(11).toString(), QStringLiteral("否"));
    QCOMPARE(r.at(12).toLongLong(), 0);
    QCOMPARE(r.at(13).toString(), QString());   // no shipping way chosen
    // The arrival box was never typed in and still holds today, and that is stored.
    QCOMPARE(r.at(14).toString().left(10), platform::today().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(r.at(15).toLongLong(), 0);
    // No customer of that name: nothing to count, no message.
    QCOMPARE(query(kMain, QStringLiteral("select 已受理 from 业务状态")).size(), 1);
}

void TestOrderEntry::saveOrderFailures_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("message");   // the message, or its beginning up to the reason
    const QString failed = QStringLiteral("保存失败!\n");
    // Failures before writing begin give their own message. Later ones start with 保存失败! and a
    // newline, followed by the reason.
    QTest::newRow("no main.mdb") << QStringLiteral("file") << QStringLiteral("打开数据库失败!");
    QTest::newRow("no 业务单") << QStringLiteral("table") << QStringLiteral("打开业务单表失败!");
    QTest::newRow("a column missing") << QStringLiteral("column") << failed + QStringLiteral("业务单表缺少列运费");
    QTest::newRow("order row refused") << QStringLiteral("order") << failed + QStringLiteral("refused");
    QTest::newRow("status row refused") << QStringLiteral("status") << failed + QStringLiteral("refused");
    QTest::newRow("inspection link refused") << QStringLiteral("link") << failed + QStringLiteral("refused");
    // A trigger refusing the queue delete shows up as the page's own reason text.
    QTest::newRow("queue row not deleted") << QStringLiteral("queue")
                                           << failed + QStringLiteral("删除检货临时库中与被双击列表行相关的记录失败!");
    QTest::newRow("counter not written back") << QStringLiteral("counter")
                                              << failed + QStringLiteral("业务单号无法写回系统数据库.");
    // A refused commit gives 保存失败! followed by whatever the database reports.
    QTest::newRow("commit refused") << QStringLiteral("commit") << failed;
}

void TestOrderEntry::saveOrderFailures()
{
    QFETCH(QString, breakage);
    QFETCH(QString, message);
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    QVERIFY(addPending(QStringLiteral("JH2600000"), QStringLiteral("甲货"), 1, 10, 1, QStringLiteral("否"), 0));
    openPage();
    // The inspection is taken first, so the save also has a link to write, a queue row to delete
    // and the counter to store.
    doubleClickRow(0);
    fillForm();

    // Creates a trigger named refuse that aborts the given statement on the given table with the
    // reason refused.
    const auto refuse = [](const char *when, const char *table) {
        return execute(kMain, QStringLiteral("create trigger refuse %1 on %2 begin select raise(abort, 'refused'); end")
                                  .arg(QString::fromUtf8(when), QString::fromUtf8(table)));
    };
    const QString systemFile = platform::dataPath(QStringLiteral("system.mdb"));
    // A reader of main.mdb from elsewhere: the save's commit cannot take the
    // file while it reads (after the connection's wait for the lock).
    platform::DbConnection reader;
    if (breakage == QLatin1String("file")) {
        QVERIFY(QFile::remove(platform::dataPath(kMain)));
    } else if (breakage == QLatin1String("table")) {
        QVERIFY(execute(kMain, QStringLiteral("drop table 业务单")));
    } else if (breakage == QLatin1String("column")) {
        QVERIFY(execute(kMain, QStringLiteral("alter table 业务单 drop column 运费")));
    } else if (breakage == QLatin1String("order")) {
        QVERIFY(refuse("before insert", "业务单"));
    } else if (breakage == QLatin1String("status")) {
        QVERIFY(refuse("before insert", "业务状态"));
    } else if (breakage == QLatin1String("link")) {
        QVERIFY(refuse("before update", "检货及仓库"));
    } else if (breakage == QLatin1String("queue")) {
        QVERIFY(refuse("before delete", "检货临时库"));
    } else if (breakage == QLatin1String("counter")) {
        // Moving system.mdb away makes writing the counter back fail.
        QVERIFY(QFile::rename(systemFile, systemFile + QStringLiteral(".away")));
    } else {
        // This transaction has read 业务单 and is still open, so it holds a read lock on the file and
        // the save's commit cannot complete.
        QVERIFY(reader.connect(platform::dataPath(kMain)));
        QVERIFY(reader.begin());
        QVERIFY(reader.execute(QStringLiteral("select count(*) from 业务单")));
    }
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().count(), 1);
    QVERIFY2(dialogs().messages().first().startsWith(message), qPrintable(dialogs().messages().first()));
    // Where the expected prefix ends in a newline, a reason must follow it.
    if (message.endsWith(QLatin1Char('\n')))
        QVERIFY(dialogs().messages().first().size() > message.size());   // the reason follows
    // Only the commit case connected the reader. It is rolled back and closed before the checks,
    // so they can read the file.
    if (reader.isConnected()) {
        QVERIFY(reader.rollback());
        reader.close();
    }
    if (breakage == QLatin1String("counter"))
        QVERIFY(QFile::rename(systemFile + QStringLiteral(".away"), systemFile));

    // Nothing written, the inspection still queued, no number issued, the
    // form as typed.
    if (breakage != QLatin1String("file")) {
        // The reads are skipped where the file is gone, and the order-table read also where the
        // table was dropped.
        if (breakage != QLatin1String("table"))
            QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 0);
        QCOMPARE(query(kMain, QStringLiteral("select * from 业务状态")).size(), 0);
        QCOMPARE(queuedInspections(), QStringList{QStringLiteral("JH2600000")});
        QCOMPARE(linkedOrders(), QStringList(1));
    }
    // Counted nowhere: the consignor's count is still 3, the counter is still YW2600000 with 41,
    // and the form and its take are kept.
    QCOMPARE(query(kCustomers, QStringLiteral("select 累计发货次数 from 客户信息")).first().first().toLongLong(), 3);
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Order), QStringLiteral("YW2600000"));
    QCOMPARE(storedCounters().counts.value(0), 41);
    QCOMPARE(storedCounters().numbers.value(0), QStringLiteral("YW2600000"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_委托单位")), QStringLiteral("南京商贸"));
    QVERIFY(control<QCheckBox>("选择框_受理_保险否")->isChecked());
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_保险费")), QStringLiteral("150"));
    QCOMPARE(pendingList()->topLevelItemCount(), 0);   // still taken by the form

    // Mended, the same form saves whole.
    if (breakage == QLatin1String("file") || breakage == QLatin1String("table") || breakage == QLatin1String("column"))
        return;
    // A missing file, table or column is not mended here. Dropping refuse is harmless where no
    // trigger was made, thanks to if exists.
    execute(kMain, QStringLiteral("drop trigger if exists refuse"));
    dialogs().clear();
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(query(kMain, QStringLiteral("select 业务单号 from 业务状态")).value(0).value(0).toString(),
             QStringLiteral("YW2600000"));
    QCOMPARE(linkedOrders(), QStringList{QStringLiteral("YW2600000")});
    QCOMPARE(queuedInspections(), QStringList());
    // The mended save uses YW2600000 and moves the count to 42.
    QCOMPARE(storedCounters().counts.value(0), 42);
}

void TestOrderEntry::saveOrderWithoutCustomerTable()
{
    openPage();
    fillForm();
    // The table is dropped after entry, so only the save meets the missing table.
    QVERIFY(execute(kCustomers, QStringLiteral("drop table 客户信息")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    // The order and its customer's count are stored together: without the
    // customer table nothing is stored, the number is not used up and the
    // form keeps the order, with the missing table named.
    const QStringList shown = dialogs().messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.at(0).startsWith(QStringLiteral("保存失败!")), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(0).contains(QStringLiteral("客户信息")), qPrintable(shown.at(0)));
    QCOMPARE(query(kMain, QStringLiteral("select 业务单号 from 业务单")).size(), 0);
    QCOMPARE(query(kMain, QStringLiteral("select 业务单号 from 业务状态")).size(), 0);
    QCOMPARE(storedCounters().counts.value(0), 41);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
}

void TestOrderEntry::saveOrderChecksItsFields_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("leftByTab");   // the box was left once (and refused) before the click
    const QString number = QStringLiteral("编辑框_受理_业务单号");
    const QString address = QStringLiteral("编辑框_受理_收货地址");
    QTest::newRow("order number") << number << QStringLiteral("业务单号不能为空!请务必填写!") << false;
    QTest::newRow("order number, Tab and OK first") << number << QStringLiteral("业务单号不能为空!请务必填写!") << true;
    QTest::newRow("consignee address") << address << QStringLiteral("收货地址不能为空!请务必填写!") << false;
    QTest::newRow("consignee address, Tab and OK first") << address << QStringLiteral("收货地址不能为空!请务必填写!")
                                                         << true;
}

void TestOrderEntry::saveOrderChecksItsFields()
{
    QFETCH(QString, edit);
    QFETCH(QString, message);
    QFETCH(bool, leftByTab);
    openPage();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    fillForm();
    auto *box = find<QLineEdit>(m_page, edit);
    box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box->hasFocus());
    box->clear();
    // With leftByTab the box is first left by Tab and refused, and the save button must still run
    // the same check afterwards.
    if (leftByTab) {
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(dialogs().messages(), QStringList{message});
        QTRY_VERIFY(box->hasFocus());
        dialogs().clear();
    }
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{message});
    QTRY_VERIFY(box->hasFocus());
    // Refused before any write: no rows, the counter unchanged and the form kept.
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 0);
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务状态")).size(), 0);
    QCOMPARE(storedCounters().counts.value(0), 41);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
}

void TestOrderEntry::shipmentCountedBeforeTheMessage_data()
{
    QTest::addColumn<QString>("consignor");
    QTest::addColumn<QList<qint64>>("counts");   // 累计发货次数 of 南京商贸 (two rows) and 北京物流
    // The two rows of the company go from 3 to 4 and from 0 to 1; the other company stays at 7.
    QTest::newRow("company of two rows") << "南京商贸" << QList<qint64>{4, 1, 7};
    // The one-row company goes from 7 to 8, and the two-row company is untouched.
    QTest::newRow("company of one row") << "北京物流" << QList<qint64>{3, 0, 8};
    // With no consignor, nothing is counted.
    QTest::newRow("no consignor") << "" << QList<qint64>{3, 0, 7};
}

void TestOrderEntry::shipmentCountedBeforeTheMessage()
{
    QFETCH(QString, consignor);
    QFETCH(QList<qint64>, counts);
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("钱七")));
    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五"), {}, {}, {}, 7));
    openPage();
    fillForm();
    auto *combo = find<QComboBox>(m_page, QStringLiteral("组合框_受理_委托单位"));
    // Index -1 first, so no list item is chosen and the consignor is only the edit text.
    combo->setCurrentIndex(-1);
    combo->setEditText(consignor);
    // What is stored while "业务单保存成功!" is on screen: a program ended
    // then keeps the order, its number and the count.
    QList<qint64> shownCounts;
    int shownOrders = -1;
    QString shownNext;
    // The callback runs while a message is on screen and reads the databases at that moment. This
    // shows that the counts, the order row and the next number are committed before the success
    // message appears.
    dialogs().whileMessageShown([&](const QString &text) {
        if (text != QStringLiteral("业务单保存成功!"))
            return;
        for (const QList<QVariant> &row :
             query(kCustomers, QStringLiteral("select 累计发货次数 from 客户信息 order by rowid")))
            shownCounts << row.value(0).toLongLong();
        shownOrders = int(query(kMain, QStringLiteral("select * from 业务单")).size());
        shownNext = storedCounters().numbers.value(0);
    });
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    // The callback is cleared so later messages do not run it.
    dialogs().whileMessageShown({});
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(shownCounts, counts);
    QCOMPARE(shownOrders, 1);
    QCOMPARE(shownNext, QStringLiteral("YW2600042"));
}

void TestOrderEntry::saveOrderRefusesADuplicateNumber()
{
    QVERIFY(execute(kMain, QStringLiteral("insert into 业务单 (业务单号, 货物名称) values ('YW2600000', '旧货')")));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    // The counter's next number is stored already: the form proposes the
    // next free one.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600042"));
    fillForm();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600000")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    // A typed number that an order already holds is refused by name. Nothing changes, and the
    // program's next number stays YW2600000.
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单号YW2600000已经存在!请换一个业务单号.")});
    QCOMPARE(query(kMain, QStringLiteral("select 货物名称 from 业务单")).size(), 1);
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务状态")).size(), 0);
    QCOMPARE(query(kCustomers, QStringLiteral("select 累计发货次数 from 客户信息")).value(0).value(0).toLongLong(), 3);
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Order), QStringLiteral("YW2600000"));
    QCOMPARE(storedCounters().counts.value(0), 41);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));

    // The proposed number goes through, and the counter moves past both.
    dialogs().clear();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600042")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 2);
    // Saving YW2600042 moves the counter to YW2600043, past both numbers.
    QCOMPARE(storedCounters().numbers.value(0), QStringLiteral("YW2600043"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600043"));
}

void TestOrderEntry::takenNumberOnSave_data()
{
    // What stands in the number box when another desk stores that number
    // first: the number the page proposed, or a number typed by hand (the
    // proposal typed again by hand counts as typed).
    operationstest::addTakenNumberColumns();
    // The columns are the typed text, the number stored elsewhere, the message and the box
    // afterwards. A proposal taken elsewhere is replaced by the next free number, YW2600042, with
    // a message naming both numbers.
    QTest::newRow("proposed number") << "" << "YW2600000"
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::Order, "YW2600000", "YW2600042")
        << "YW2600042";
    QTest::newRow("number typed by hand") << "YW2600050" << "YW2600050"
        << "业务单号YW2600050已经存在!请换一个业务单号." << "YW2600050";
    QTest::newRow("proposal typed again by hand") << "YW2600000" << "YW2600000"
        << "业务单号YW2600000已经存在!请换一个业务单号." << "YW2600000";
    // A lower-case stored number still blocks the upper-case proposal: numbers are compared
    // without regard to case.
    QTest::newRow("stored in lower case by an older desk") << "" << "yw2600000"
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::Order, "YW2600000", "YW2600042")
        << "YW2600042";
}

// Another desk (another connection on the same folder) stores the number
// the form shows between the proposal and the save: a proposal gives way to
// the next free number and the form keeps everything else; a number typed
// by hand is never replaced.
void TestOrderEntry::takenNumberOnSave()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    fillForm();
    if (!typed.isEmpty())
        QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), typed));
    // The other desk's order is stored after the form is filled and before the click.
    QVERIFY(execute(kMain, QStringLiteral("insert into 业务单 (业务单号, 货物名称) values (?, '别处的货')"), {taken}));

    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{message});
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 1);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), boxAfter);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_收货地址")), QStringLiteral("春熙路8号"));
    // The refusal writes nothing, and the counter stays at 41.
    QCOMPARE(storedCounters().counts.value(0), 41);

    // Saved again, the order goes in under the number the box shows (a
    // typed one changed by the user first).
    dialogs().clear();
    // Where the box still shows the taken number, as in the typed cases, the user types another.
    // The replacement proposal is saved as shown; toUpper makes the lower-case row compare as the
    // number it blocked.
    if (boxAfter == taken.toUpper())
        QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600060")));
    const QString stored = text(m_page, QStringLiteral("编辑框_受理_业务单号"));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(query(kMain, QStringLiteral("select 货物名称 from 业务单 where 业务单号 = ?"), {stored}).value(0).value(0).toString(),
             QStringLiteral("瓷器"));
}

void TestOrderEntry::numbersAndDatesAsTyped_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<QString>("storedDate");
    // yw2600077 is stored as YW2600077, and 2026.12.1 as 2026-12-01 at midnight.
    QTest::newRow("lower case, dotted date") << "yw2600077" << "2026.12.1" << "YW2600077" << "2026-12-01 00:00:00";
    QTest::newRow("mixed case, compact date") << "Yw2600078" << "20261201" << "YW2600078" << "2026-12-01 00:00:00";
    // 号 is read like 日, and 8:30 gives the time of day.
    QTest::newRow("号 and a time") << "YW2600079" << "2026年12月1号8:30" << "YW2600079" << "2026-12-01 08:30:00";
}

void TestOrderEntry::piecesBelowZeroAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The message is the field's name, 超出范围, and the text as typed.
    QTest::newRow("actual pieces -1") << "编辑框_受理_实际件数" << "-1" << "实际件数超出范围: -1";
    QTest::newRow("expected pieces -0.5") << "编辑框_受理_预计件数" << "-0.5" << "预计件数超出范围: -0.5";
    // Weights, volumes and fees are not below zero either.
    QTest::newRow("actual weight -12.9") << "编辑框_受理_实际重量" << "-12.9" << "实际重量超出范围: -12.9";
    QTest::newRow("expected volume -2") << "编辑框_受理_预计体积" << "-2" << "预计体积超出范围: -2";
    QTest::newRow("freight -300") << "编辑框_受理_运费" << "-300" << "运费超出范围: -300";
    QTest::newRow("collected fee -1") << "编辑框_受理_实收费用" << "-1" << "实收费用超出范围: -1";
}

void TestOrderEntry::piecesBelowZeroAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    fillForm();
    QVERIFY(type(m_page, box, typed));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{message});
    // Nothing is stored, and the box keeps the typed text.
    QVERIFY(query(kMain, QStringLiteral("select * from 业务单")).isEmpty());
    QCOMPARE(text(m_page, box), typed);
}

// A number typed in lower case is the upper-case number; a date as people
// write it is read.
void TestOrderEntry::numbersAndDatesAsTyped()
{
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, storedNumber);
    QFETCH(QString, storedDate);
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    fillForm();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), number));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_希望到达时间"), date));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    const QList<QVariantList> rows = query(kMain, QStringLiteral("select 业务单号, 希望到达时间 from 业务单"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.value(0).value(0).toString(), storedNumber);
    QCOMPARE(rows.value(0).value(1).toString(), storedDate);
    // The status row gets the same upper-cased number.
    QCOMPARE(query(kMain, QStringLiteral("select 业务单号 from 业务状态")).value(0).value(0).toString(), storedNumber);

    // The same number in another spelling is the same number.
    dialogs().clear();
    fillForm();
    // The lower-case spelling of a stored number is refused, and the message shows the upper-case
    // form.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), storedNumber.toLower()));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(),
             QStringList{QStringLiteral("业务单号%1已经存在!请换一个业务单号.").arg(storedNumber)});
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 1);
}

// While the counters cannot be read (the login said the numbers are typed
// by hand), a typed number no order holds is stored and the counters are
// left alone; a number an order holds is refused.
void TestOrderEntry::numbersTypedWhileCountersUnreadable()
{
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    QVERIFY(execute(kMain, QStringLiteral("insert into 业务单 (业务单号) values ('YW2600001')")));
    const StoredCounters before = storedCounters();
    // Renaming the counter table makes the load fail with its message. The table is then renamed
    // back, but the program stays in the unreadable state from the failed load.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    testsupport::loadSerialCounters();
    QCOMPARE(dialogs().messages(),
             QStringList{QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")});
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    QVERIFY(appshell::serialCountersUnreadable());
    dialogs().clear();
    openPage();
    // No number is proposed while the counters are unreadable.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QString());

    fillForm();
    // Lower-case typing still matches the existing YW2600001.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("yw2600001")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单号YW2600001已经存在!请换一个业务单号.")});

    dialogs().clear();
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_业务单号"), QStringLiteral("YW2600500")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    QCOMPARE(query(kMain, QStringLiteral("select count(*) from 业务单 where 业务单号 = 'YW2600500'")).value(0).value(0).toInt(), 1);
    // Nothing proposed next, and the counters as they were.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QString());
    QCOMPARE(storedCounters().numbers, before.numbers);
    QCOMPARE(storedCounters().counts, before.counts);
    // The confirmed exit does not write them either.
    QVERIFY(appshell::StoreSerialCounters(m_main->数据库连接_主界面, m_main->记录集_主界面));
    // StoreSerialCounters reported success, yet the stored numbers and counts are unchanged.
    QCOMPARE(storedCounters().numbers, before.numbers);
    QCOMPARE(storedCounters().counts, before.counts);
}

void TestOrderEntry::noConsignorChosenForTheUser_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("page entry") << QString();
    QTest::newRow("after 清空重写") << QStringLiteral("clear");
    QTest::newRow("after a save") << QStringLiteral("save");
}

void TestOrderEntry::noConsignorChosenForTheUser()
{
    QFETCH(QString, before);
    QVERIFY(addCustomer(QStringLiteral("北京物流"), QStringLiteral("王五"), {}, {}, {}, 7));
    QVERIFY(addCustomer(QStringLiteral("南京商贸"), QStringLiteral("赵六"), {}, {}, {}, 3));
    openPage();
    if (before == QLatin1String("clear")) {
        QVERIFY(type(m_page, QStringLiteral("组合框_受理_委托单位"), QStringLiteral("南京商贸")));
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_清空重写")));
    } else if (before == QLatin1String("save")) {
        fillForm();
        QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
        dialogs().clear();
    }
    auto *consignor = control<QComboBox>("组合框_受理_委托单位");
    // After entry, after 清空重写 and after a save, the consignor combo has no item chosen and no
    // text.
    QCOMPARE(consignor->currentIndex(), -1);
    QCOMPARE(consignor->currentText(), QString());

    // A save without a consignor counts no customer.
    const QList<QVariantList> counts =
        query(kCustomers, QStringLiteral("select 累计发货次数 from 客户信息 order by rowid"));
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("春熙路8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("业务单保存成功!")});
    // A save without a consignor leaves every count as it was.
    QCOMPARE(query(kCustomers, QStringLiteral("select 累计发货次数 from 客户信息 order by rowid")), counts);
}

void TestOrderEntry::clearOrderEntry()
{
    openPage();
    fillForm();
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_清空重写")));
    QCOMPARE(dialogs().count(), 0);
    // Clearing keeps the proposed number, since no save used it.
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_业务单号")), QStringLiteral("YW2600000"));
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QString());
    // The option combos get their defaults, as after a save.
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_发货方式")), QStringLiteral("班车"));
    QCOMPARE(text(m_page, QStringLiteral("组合框_受理_委托单位")), QString());   // no customers listed
    QVERIFY(!control<QCheckBox>("选择框_受理_保险否")->isChecked());
    QVERIFY(!isEnabled(m_page, QStringLiteral("编辑框_受理_保险费")));
    // The notes survive the clear.
    QCOMPARE(text(m_page, QStringLiteral("超级编辑框_受理_重要提示")), QStringLiteral("易碎品\n轻放"));
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 0);
}

// ----------------------------------------------------------------- print

void TestOrderEntry::printOrder()
{
    openPage();
    fillForm();
    // A text that is not a date: the print shows the box's text as typed.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_希望到达时间"), QStringLiteral("下周二")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_打印")));
    // Printing opens one preview dialog, whose PDF is read as text.
    QCOMPARE(dialogs().count(), 1);
    QCOMPARE(dialogs().last()->kind, DialogKind::Preview);
    const QString first = pdfText(dialogs().lastPreviewPdf());
    for (const char *value : {"货物托运单", "YW2600000", "到港自提", "月结", "成都", "下周二", "瓷器", "木箱",
                              "12.9", "abc", "赵六", "南京商贸", "南京路1号", "025-1234", "13900000002", "周九",
                              "成都商场", "春熙路8号", "028-555", "13800000009", "8000", "150", "50000", "520.5",
                              "伍佰贰拾元伍角", "易碎品", "李四"})
        QVERIFY2(first.contains(QString::fromUtf8(value)), value);
    // Option boxes and fields without a cell do not print.
    QVERIFY(!first.contains(QStringLiteral("航空")));
    QVERIFY(!first.contains(QStringLiteral("南京分厂")));
    // Printing stores nothing and keeps the form.
    QCOMPARE(query(kMain, QStringLiteral("select * from 业务单")).size(), 0);
    QCOMPARE(text(m_page, QStringLiteral("编辑框_受理_货物名称")), QStringLiteral("瓷器"));

    // A second print reloads the template: a field emptied meanwhile prints empty.
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货单位"), QString()));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_打印")));
    const QString second = pdfText(dialogs().lastPreviewPdf());
    QVERIFY(!second.contains(QStringLiteral("成都商场")));
    QVERIFY(second.contains(QStringLiteral("瓷器")));
}

void TestOrderEntry::printAfterSaveShowsTheNextNumber()
{
    openPage();
    fillForm();
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_保存")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_打印")));
    const QString printed = pdfText(dialogs().lastPreviewPdf());
    // The printed sheet comes from the cleared form: the next number is there, but the saved goods
    // are not.
    QVERIFY(printed.contains(QStringLiteral("YW2600042")));
    QVERIFY(!printed.contains(QStringLiteral("瓷器")));
}

void TestOrderEntry::printedCellsHoldTheirValues()
{
    openPage();
    fillForm();
    const QString arrival = QStringLiteral("2026年12月12日18时30分45秒");
    QString notes;
    // Eighteen long note lines, a full date-time and a long address are values that overflow their
    // cells in the normal type.
    for (int i = 1; i <= 18; ++i)
        notes += QStringLiteral("第%1条:易碎品轻放,请勿倒置,到达后电话通知收货人;\n").arg(i);
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_希望到达时间"), arrival));
    control<QPlainTextEdit>("超级编辑框_受理_重要提示")->setPlainText(notes);
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_收货地址"), QStringLiteral("成都市锦江区春熙路步行街8号")));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_打印")));
    QCOMPARE(dialogs().last()->kind, DialogKind::Preview);
    QVERIFY(pdfText(dialogs().lastPreviewPdf()).contains(QStringLiteral("YW2600000")));

    // Measured with the printer's own type, every filled cell shows its
    // value whole, the long ones in a smaller type.
    auto *table = find<platform::TableControl>(m_page, QStringLiteral("表格_受理_打印"));
    QVERIFY(table);
    platform::TableSheet sheet = table->dataSource()->sheet();
    // Cells are addressed 1-based as row, column: the number at 3,3, the arrival at 3,11 and the
    // notes at 15,3.
    QCOMPARE(sheet.cellText(3, 3), QStringLiteral("YW2600000"));
    QCOMPARE(sheet.cellText(3, 11), arrival);
    QCOMPARE(sheet.cellText(15, 3), notes);
    QPrinter printer(QPrinter::HighResolution);
    // The printer is set up for this sheet the way the page's print sets it up, so the
    // measurements use the printed type.
    platform::prepareSheetPrinter(printer, sheet, QStringLiteral("业务单"));
    // Any clipped cell fails with its position and its text.
    for (const platform::CellPosition &cell : platform::clippedCells(printer, sheet))
        QFAIL(qPrintable(QStringLiteral("cell %1,%2 cut: %3").arg(cell.row).arg(cell.col).arg(sheet.cellText(cell.row, cell.col))));

    // The measure does see a cut: in the cells' type without shrinking,
    // the date-time and the notes would not fit.
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        // Clearing the Fit bit in every cell's format turns off shrinking text to fit its cell.
        for (int c = 1; c <= sheet.columnCount(); ++c)
            sheet.setCellFormat(r, c, sheet.cellFormat(r, c) & ~platform::CellFormat::Fit);
    }
    // The notes' row grew for them: they show whole in their own type.
    const QList<platform::CellPosition> cut = platform::clippedCells(printer, sheet);
    // The arrival is cut once Fit is cleared, so the measure does detect a cut; the notes are not
    // cut, because their row grew.
    QVERIFY(cut.contains(platform::CellPosition{3, 11}));
    QVERIFY(!cut.contains(platform::CellPosition{15, 3}));
}

void TestOrderEntry::wholeNoteAndFeePrint_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<int>("pages");
    // 45 lines with a seventeen-digit fee run to 2 pages, 120 lines to 4, and 3 lines fit on 1.
    QTest::newRow("45 lines") << 45 << "12345678901234567.89" << 2;
    QTest::newRow("120 lines: more than a page") << 120 << "520.5" << 4;
    QTest::newRow("3 lines stay on one sheet") << 3 << "99.995" << 1;
}

void TestOrderEntry::wholeNoteAndFeePrint()
{
    QFETCH(int, lines);
    QFETCH(QString, fee);
    QFETCH(int, pages);
    openPage();
    fillForm();
    QString notes;
    // Lines are numbered 第001条 upward, zero-padded to three digits, and each one is searched for
    // below.
    for (int i = 1; i <= lines; ++i)
        notes += QStringLiteral("第%1条注意事项\n").arg(i, 3, 10, QLatin1Char('0'));
    // The trailing newline is dropped, so the notes end with their last line.
    notes.chop(1);
    control<QPlainTextEdit>("超级编辑框_受理_重要提示")->setPlainText(notes);
    QVERIFY(type(m_page, QStringLiteral("编辑框_受理_实收费用"), fee));
    // The capitals are taken from the page after typing, so the print is compared with what the
    // page computed.
    const QString capitals = text(m_page, QStringLiteral("编辑框_受理_实收费用大写"));
    QVERIFY(click(m_page, QStringLiteral("按钮_受理_打印")));
    QCOMPARE(dialogs().last()->kind, DialogKind::Preview);
    const QString printed = pdfText(dialogs().lastPreviewPdf());
    // Every line of the note, the fee and its capitals, each whole. In the
    // order the page draws them a cell's lines follow each other.
    QString flat = testsupport::pdfToText(dialogs().lastPreviewPdf(), {QStringLiteral("-raw")});
    // Newlines, spaces and form feeds (0x0C, the page breaks) are removed, so a value split across
    // lines or pages still matches as one string.
    flat.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(QChar(0x0C));
    for (int i = 1; i <= lines; ++i) {
        const QString line = QStringLiteral("第%1条注意事项").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY2(printed.contains(line), qPrintable(line));
    }
    QVERIFY2(flat.contains(fee), qPrintable(fee));
    QVERIFY2(flat.contains(capitals), qPrintable(capitals));
    // The footer 共N页 gives the page count of the whole print.
    QVERIFY2(flat.contains(QStringLiteral("共%1页").arg(pages)), qPrintable(flat.right(40)));
    // The operator and the rest of the sheet still print.
    QVERIFY(printed.contains(kOperator));
    // The operator and the order number still print when the notes are long.
    QVERIFY(printed.contains(QStringLiteral("YW2600000")));
}

// QTEST_MAIN builds the main() that runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOrderEntry)
#include "tst_orderentry.moc"
