// Goods inspection: the entry page (opening, save into 检货及仓库 and the
// queue 检货临时库, the next inspection number, the form after a save or a
// failed save) and the query page (finds by inspection and order number,
// the report of the queue).
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/departmentwindows/inspectionwindow.h"
#include "appshell/serialcounters.h"
#include "operations/orders/inspectionentrypage.h"
#include "operations/orders/inspectionquerypage.h"
#include "platform/convert.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include "platform/lockwait.h"

#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::InspectionWindow;

namespace {

// Every helper below reads and writes this data file; the counters live in system.mdb, which only
// failedSaveKeepsFormAndNumber and numberTypedWhileCountersUnreadable touch directly.
const QString kMain = QStringLiteral("main.mdb");

// One inspection row as read back from disk; the numeric columns stay QVariant so a NULL can be
// told apart from 0 (checked at 307), and the last three strings are filled only for 检货及仓库,
// staying empty for queue rows.
struct StoredInspection {
    QString 检货号, 检货员, 检货时间, 货物名称;
    QVariant 实际件数, 实际重量, 实际体积;
    QString 计抛否;
    QVariant 计抛重量;
    QString 业务单号, 已入库, 已出库;
};

// Rows of a table of main.mdb in table order, read straight from the file.
QList<StoredInspection> storedRows(const QString &table)
{
    // A file that cannot be opened yields an empty list, the same result as an empty table, so the
    // isEmpty checks below also hold in that case.
    QList<StoredInspection> rows;
    platform::DbConnection connection;
    if (!connection.connect(platform::dataPath(kMain)))
        return rows;
    platform::RecordSet rs;
    rs.bind(&connection);
    // Only 检货及仓库 has 业务单号, 已入库 and 已出库; for 检货临时库 the three stay empty QStrings and no test
    // compares them on queue rows.
    const bool full = table == QStringLiteral("检货及仓库");
    if (rs.open(table, platform::OpenTable)) {
        // Walks the table in stored order, stopping as soon as first() or next() fails or EOF is
        // reached; an empty table gives no rows, and the reports below rely on this same table
        // order.
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            StoredInspection r;
            r.检货号 = rs.readText(QStringLiteral("检货号"));
            r.检货员 = rs.readText(QStringLiteral("检货员"));
            // A NULL time becomes an empty string instead of a converted default; otherwise it is
            // turned into text by platform::dateTimeToText, so tests compare against that text
            // form, e.g. "2026年3月4日9时5分0秒".
            r.检货时间 = rs.isNull(rs.fieldIndex(QStringLiteral("检货时间")))
                             ? QString()
                             : platform::dateTimeToText(rs.readDateTime(QStringLiteral("检货时间")));
            r.货物名称 = rs.readText(QStringLiteral("货物名称"));
            // Read by field index as a raw variant, so the tests can both call toLongLong on it
            // and check isNull.
            r.实际件数 = rs.readValue(rs.fieldIndex(QStringLiteral("实际件数")));
            r.实际重量 = rs.readValue(rs.fieldIndex(QStringLiteral("实际重量")));
            r.实际体积 = rs.readValue(rs.fieldIndex(QStringLiteral("实际体积")));
            r.计抛否 = rs.readText(QStringLiteral("计抛否"));
            r.计抛重量 = rs.readValue(rs.fieldIndex(QStringLiteral("计抛重量")));
            if (full) {
                r.业务单号 = rs.readText(QStringLiteral("业务单号"));
                r.已入库 = rs.readText(QStringLiteral("已入库"));
                r.已出库 = rs.readText(QStringLiteral("已出库"));
            }
            rows.append(r);
        }
        // The record set is closed before its connection, and both are closed before returning, so
        // the file is free again for the code under test.
        rs.close();
    }
    connection.close();
    return rows;
}

// Seeds 检货及仓库 directly, always with inspector 王五; weight and volume come from the piece count as
// pieces*10 and pieces*2, so 6 pieces give 60 and 12, the values findByOrderShowsTheLaterRow
// expects on screen.
bool addInspectionRow(const QString &number, const QString &order, const QString &goods, int pieces,
                      const QString &volumetric, int volumetricWeight,
                      const QString &time = QStringLiteral("2026-03-04 09:05:00"))
{
    return execute(kMain,
                   QStringLiteral("insert into 检货及仓库 (检货号, 检货员, 检货时间, 货物名称, 实际件数, 实际重量, "
                                  "实际体积, 计抛否, 计抛重量, 业务单号) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {number, QStringLiteral("王五"), time, goods, pieces, pieces * 10, pieces * 2, volumetric,
                    volumetricWeight, order});
}

// A queue row needs only a number, an inspector and goods for the report tests; the other columns
// are left unset.
bool addPendingRow(const QString &number)
{
    return execute(kMain, QStringLiteral("insert into 检货临时库 (检货号, 检货员, 货物名称) values (?, ?, ?)"),
                   {number, QStringLiteral("王五"), QStringLiteral("布匹")});
}

// A logged-in inspector with the counters of system.mdb loaded.
void startInspectorSession()
{
    // The name passed here is what the entry form shows as the read-only inspector; counters are
    // loaded right after, so a test that wants them unreadable must break system.mdb before this
    // call, as numberTypedWhileCountersUnreadable does.
    startSession(QStringLiteral("岗位操作员"), QStringLiteral("检货"), QStringLiteral("李检"));
    testsupport::loadSerialCounters();
}

// The number the fixture's counters propose first; each successful save advances the trailing
// count by one, giving JH2600001, then JH2600002.
const QString kFirstNumber = QStringLiteral("JH2600000");

// An inspection window shown on one of its pages, as the frame opens it.
InspectionWindow *openWindow(int page)
{
    // Page 1 is the entry page and page 2 the query page, as every caller in this file uses them.
    return operationstest::showOnPage<InspectionWindow>(page);
}

} // namespace

// Each slot builds its own program folder fixture, and cleanup runs after each function and each
// data row, so no rows, windows or counters carry over between cases.
class TestInspection : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void openingFillsTheEntryForm();
    void volumetricBoxEnablesItsWeight();
    void requiredInputs_data();
    void requiredInputs();
    void saveStoresBothRowsAndAdvancesTheNumber_data();
    void saveStoresBothRowsAndAdvancesTheNumber();
    void failedSaveKeepsFormAndNumber_data();
    void failedSaveKeepsFormAndNumber();
    void unreadableTimeIsRefused_data();
    void unreadableTimeIsRefused();
    void storedNumberIsRefusedAndSkipped_data();
    void storedNumberIsRefusedAndSkipped();
    void takenMeanwhile_data();
    void takenMeanwhile();
    void typedNumbersDatesAndCounts_data();
    void typedNumbersDatesAndCounts();
    void numberTypedWhileCountersUnreadable();

    void findInputMessages_data();
    void findInputMessages();
    void findByOrderShowsTheLaterRow();
    void findByNumberOfPendingInspection();
    void findMatchesExactlyOrEmptiesTheDisplay_data();
    void findMatchesExactlyOrEmptiesTheDisplay();
    void volumetricPairFollowsTheFoundRow();
    void reportOfTheQueue_data();
    void reportOfTheQueue();
    void savedInspectionIsReportedAsPending();
};

void TestInspection::cleanup()
{
    // Windows are closed before the program state is freed, so no window outlives the state it
    // reads.
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestInspection::openingFillsTheEntryForm()
{
    // Each test starts from a fresh program folder; fx.dialogs() records every message box shown,
    // which is how the tests read the code's messages.
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *main = new appshell::MainWindow;
    main->show();

    // Toolbar button 9 and the menu item run the same handler.
    main->toolbarAction(9)->trigger();
    // Held in a QPointer so the deletion that follows close() can be observed at 188 as the
    // pointer going null.
    QPointer<appshell::ChildWindow> window = main->openChildWindow();
    QVERIFY(window);
    QVERIFY(qobject_cast<InspectionWindow *>(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("检货信息录入"));
    // Opening from the toolbar lands on tab 1, the entry page, with a fixed window size.
    QCOMPARE(window->pageTabs()->currentIndex(), 1);
    QCOMPARE(window->size(), QSize(320, 221));
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在录入检货基本信息"));
    // The main window stays disabled while the child is open and is enabled again only after the
    // child is gone (189).
    QVERIFY(!main->isEnabled());

    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), kFirstNumber);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货员")), QStringLiteral("李检"));
    // The inspector is the operator: the box cannot be typed into.
    TS_FIND(QLineEdit, inspector, window, "编辑框_检货信息_检货员");
    QVERIFY(inspector->isReadOnly());
    // type() reports false when the box refuses input; raw key clicks are then sent as well, to
    // show that real keystrokes are dropped too.
    QVERIFY(!type(window, QStringLiteral("编辑框_检货信息_检货员"), QStringLiteral("别人")));
    QTest::keyClicks(inspector, QStringLiteral("xyz"));
    QCOMPARE(inspector->text(), QStringLiteral("李检"));
    const QDateTime shown = platform::textToDateTime(text(window, QStringLiteral("编辑框_检货信息_检货时间")));
    QVERIFY(shown.isValid());
    // The proposed time is the moment of opening, so it only has to lie within a minute of now.
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_货物名称")), QString());
    // The volumetric weight edit starts disabled and unticked; ticking the box is the only thing
    // shown here to enable it.
    QVERIFY(!isEnabled(window, QStringLiteral("编辑框_检货信息_计泡重量")));
    TS_FIND(QCheckBox, box, window, "选择框_检货信息_计泡否");
    QVERIFY(!box->isChecked());
    QCOMPARE(text(window, QStringLiteral("按钮_检货信息_保存")), QStringLiteral("保  存"));

    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(main->isEnabled());
}

void TestInspection::volumetricBoxEnablesItsWeight()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    const QString weight = QStringLiteral("编辑框_检货信息_计泡重量");
    // Ticking enables the weight edit; unticking disables it again without clearing what was
    // typed.
    QVERIFY(setChecked(window, QStringLiteral("选择框_检货信息_计泡否"), true));
    QVERIFY(isEnabled(window, weight));
    QVERIFY(type(window, weight, QStringLiteral("35")));
    QVERIFY(setChecked(window, QStringLiteral("选择框_检货信息_计泡否"), false));
    QVERIFY(!isEnabled(window, weight));
    // The text stays while the edit is disabled.
    QCOMPARE(text(window, weight), QStringLiteral("35"));
}

// Number and pieces are checked before weight and volume, and only one message is shown: the
// "nothing" row, with all four empty, gets only the first message.
void TestInspection::requiredInputs_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("message");
    const QString first = QStringLiteral("检货号或实际件数不能为空");
    const QString second = QStringLiteral("实际重量或实际体积不能为空");
    QTest::newRow("no number") << "" << "3" << "10" << "2" << first;
    QTest::newRow("no pieces") << "JH1" << "" << "10" << "2" << first;
    QTest::newRow("nothing") << "" << "" << "" << "" << first;
    QTest::newRow("no weight") << "JH1" << "3" << "" << "2" << second;
    QTest::newRow("no volume") << "JH1" << "3" << "10" << "" << second;
}

// Whatever is missing, the save stops before any write: one message, no rows in either table, the
// counter's number not used, and the typed text left in place.
void TestInspection::requiredInputs()
{
    QFETCH(QString, number);
    QFETCH(QString, pieces);
    QFETCH(QString, weight);
    QFETCH(QString, volume);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货号"), number));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), pieces));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), weight));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), volume));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    QVERIFY(storedRows(QStringLiteral("检货及仓库")).isEmpty());
    QVERIFY(storedRows(QStringLiteral("检货临时库")).isEmpty());
    // The counter still proposes kFirstNumber, so a refused save uses up no number.
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Inspection), kFirstNumber);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_实际件数")), pieces);
}

// Each row types raw text and gives the integers expected in storage, in the order of the comment
// on the stored column.
void TestInspection::saveStoresBothRowsAndAdvancesTheNumber_data()
{
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("volumetricWeight");
    QTest::addColumn<QList<qint64>>("stored");   // pieces, weight, volume, volumetric weight
    QTest::addColumn<QString>("volumetric");
    // Ticked box with whole numbers: everything is stored as typed, with 是 in 计抛否.
    QTest::newRow("whole numbers") << "3" << "120" << "2" << true << "150"
                                   << QList<qint64>{3, 120, 2, 150} << "是";
    // Fractions are cut toward zero, not rounded: 12.7 becomes 12, 99.9 becomes 99, 1.5 becomes 1
    // and 7.99 becomes 7.
    QTest::newRow("decimals are cut") << "12.7" << "99.9" << "1.5" << true << "7.99"
                                      << QList<qint64>{12, 99, 1, 7} << "是";
    // Text that is not a number stores 0 ("abc" and "12kg"), while blanks around a number are
    // ignored, so " 4 " stores 4; an unticked box stores 否.
    QTest::newRow("letters give 0") << "abc" << "12kg" << " 4 " << false << ""
                                    << QList<qint64>{0, 0, 4, 0} << "否";
    // Unticked with no volumetric weight typed, the stored weight is 0, not NULL, as the isNull
    // check at 307 requires.
    QTest::newRow("unticked, empty weight") << "1" << "2" << "3" << false << ""
                                            << QList<qint64>{1, 2, 3, 0} << "否";
}

void TestInspection::saveStoresBothRowsAndAdvancesTheNumber()
{
    QFETCH(QString, pieces);
    QFETCH(QString, weight);
    QFETCH(QString, volume);
    QFETCH(bool, ticked);
    QFETCH(QString, volumetricWeight);
    QFETCH(QList<qint64>, stored);
    QFETCH(QString, volumetric);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    // The entry page is prepared for 李检 before typing, so the form holds the proposed number and
    // that inspector, as checked at 299-300.
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));

    // The time is typed in the same text form that storedRows produces, so the stored value can be
    // compared to it unchanged.
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货时间"), QStringLiteral("2026年3月4日9时5分0秒")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("电子元件")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), pieces));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), weight));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), volume));
    if (ticked) {
        QVERIFY(setChecked(window, QStringLiteral("选择框_检货信息_计泡否"), true));
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_计泡重量"), volumetricWeight));
    }
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<StoredInspection> kept = storedRows(QStringLiteral("检货及仓库"));
    const QList<StoredInspection> queue = storedRows(QStringLiteral("检货临时库"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(queue.size(), 1);
    // The kept row and the queue row must carry identical values for every shared column.
    for (const StoredInspection &r : {kept.first(), queue.first()}) {
        QCOMPARE(r.检货号, kFirstNumber);
        QCOMPARE(r.检货员, QStringLiteral("李检"));
        QCOMPARE(r.检货时间, QStringLiteral("2026年3月4日9时5分0秒"));
        QCOMPARE(r.货物名称, QStringLiteral("电子元件"));
        QCOMPARE(r.实际件数.toLongLong(), stored.at(0));
        QCOMPARE(r.实际重量.toLongLong(), stored.at(1));
        QCOMPARE(r.实际体积.toLongLong(), stored.at(2));
        QCOMPARE(r.计抛否, volumetric);
        QVERIFY(!r.计抛重量.isNull());
        QCOMPARE(r.计抛重量.toLongLong(), stored.at(3));
    }
    // The warehouse finds new goods by these defaults; no order yet.
    QCOMPARE(kept.first().已入库, QStringLiteral("否"));
    QCOMPARE(kept.first().已出库, QStringLiteral("否"));
    QCOMPARE(kept.first().业务单号, QString());

    // The number is used up and written back at once.
    const QString next = QStringLiteral("JH2600001");
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Inspection), next);
    const StoredCounters counters = storedCounters();
    QCOMPARE(counters.numbers.value(1), next);
    QCOMPARE(counters.counts.value(1), qint64(1));

    // The form is ready for the next inspection; the inspector stays.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), next);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货员")), QStringLiteral("李检"));
    const QDateTime shown = platform::textToDateTime(text(window, QStringLiteral("编辑框_检货信息_检货时间")));
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 60);
    // After a successful save, every typed field is emptied, while the number and the time are
    // filled afresh.
    for (const char *name : {"编辑框_检货信息_货物名称", "编辑框_检货信息_实际件数", "编辑框_检货信息_实际重量",
                             "编辑框_检货信息_实际体积", "编辑框_检货信息_计泡重量"})
        QCOMPARE(text(window, QString::fromUtf8(name)), QString());
    TS_FIND(QCheckBox, box, window, "选择框_检货信息_计泡否");
    QVERIFY(!box->isChecked());
    QVERIFY(!isEnabled(window, QStringLiteral("编辑框_检货信息_计泡重量")));

    // A second inspection goes after the first in the queue.
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("1")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("1")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("1")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    const QList<StoredInspection> queue2 = storedRows(QStringLiteral("检货临时库"));
    QCOMPARE(queue2.size(), 2);
    QCOMPARE(queue2.at(0).检货号, kFirstNumber);
    QCOMPARE(queue2.at(1).检货号, next);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), QStringLiteral("JH2600002"));
}

// The file column names the data file whose write is refused, and blockedTable the table blocked
// there; an empty table means a reader holds the file through the commit instead.
void TestInspection::failedSaveKeepsFormAndNumber_data()
{
    QTest::addColumn<QString>("file");           // where the write is refused
    QTest::addColumn<QString>("blockedTable");   // empty: the commit is refused
    QTest::addColumn<QString>("message");
    // Either write failing leaves neither row: an inspection kept without
    // its queue row would never reach the order desk.
    QTest::newRow("检货及仓库 refuses") << kMain << "检货及仓库" << "保存失败!";
    QTest::newRow("检货临时库 refuses") << kMain << "检货临时库" << "保存失败!";
    // Nor is a number used up by an inspection that was not stored. The
    // reader holds the file beyond the wait: the message says so.
    QTest::newRow("commit refused") << kMain << "" << QStringLiteral("保存失败!\n") + platform::lockCauseText();
    QTest::newRow("count not written") << "system.mdb" << "开单次数" << "保存失败!\n检货号无法写回系统数据库.";
    QTest::newRow("number not written") << "system.mdb" << "累加单号值" << "保存失败!\n检货号无法写回系统数据库.";
}

void TestInspection::failedSaveKeepsFormAndNumber()
{
    QFETCH(QString, file);
    QFETCH(QString, blockedTable);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Taken before anything is blocked, so the check at 401-402 shows that neither counter table
    // changed.
    const StoredCounters before = storedCounters();
    // A reader of main.mdb from elsewhere: the save's commit cannot take the
    // file while it reads.
    platform::DbConnection reader;
    // The reader opens a transaction and reads from 检货及仓库 while the save runs; the other rows
    // instead block one table with refuseWrites.
    if (blockedTable.isEmpty()) {
        QVERIFY(reader.connect(platform::dataPath(file)));
        QVERIFY(reader.begin());
        QVERIFY(reader.execute(QStringLiteral("select count(*) from 检货及仓库")));
    } else {
        QVERIFY(refuseWrites(file, blockedTable));
    }
    startInspectorSession();
    auto *window = openWindow(1);
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("陶瓷")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("5")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("50")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("6")));
    QVERIFY(setChecked(window, QStringLiteral("选择框_检货信息_计泡否"), true));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_计泡重量"), QStringLiteral("60")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));

    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // The reader is rolled back and closed before storedRows runs, so the file can be read again.
    if (reader.isConnected()) {
        QVERIFY(reader.rollback());
        reader.close();
    }
    QVERIFY(storedRows(QStringLiteral("检货及仓库")).isEmpty());
    QVERIFY(storedRows(QStringLiteral("检货临时库")).isEmpty());
    // The in-memory counter still proposes kFirstNumber, so a failed save uses up no number.
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Inspection), kFirstNumber);
    // Both counter tables as they were.
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
    // The whole form survives a failure, including the ticked box with its enabled weight, so the
    // user can retry without typing again.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), kFirstNumber);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_货物名称")), QStringLiteral("陶瓷"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_实际件数")), QStringLiteral("5"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_计泡重量")), QStringLiteral("60"));
    QVERIFY(isEnabled(window, QStringLiteral("编辑框_检货信息_计泡重量")));
    // The pair is closed again: the file can be written by others.
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

void TestInspection::storedNumberIsRefusedAndSkipped_data()
{
    // stored lists numbers already in 检货及仓库, proposed is the number the form should show, and
    // nextNumber is the counter's next number on disk afterwards.
    QTest::addColumn<QStringList>("stored");     // inspections stored before
    QTest::addColumn<QString>("proposed");       // the form's number
    QTest::addColumn<QString>("typed");          // the number saved; empty: the proposed one
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("nextNumber");     // the counter's next number afterwards
    // A number the counter would have proposed already exists: the form skips to JH2600001, and
    // the save advances the disk counter to JH2600002.
    QTest::newRow("the counter's number typed by hand earlier")
        << QStringList{kFirstNumber} << "JH2600001" << "" << false << "JH2600002";
    QTest::newRow("two in a row stored") << QStringList{kFirstNumber, QStringLiteral("JH2600001")} << "JH2600002"
                                         << "" << false << "JH2600003";
    // Typing a stored number is refused with that number in the message; the disk counter stays at
    // kFirstNumber even though the form proposed JH2600001, so the skip alone writes nothing back.
    QTest::newRow("a stored number typed") << QStringList{kFirstNumber} << "JH2600001" << kFirstNumber << true
                                           << kFirstNumber;
    // A stored number further ahead (JH2600005) does not affect the proposal, which stays
    // kFirstNumber, but typing it is still refused.
    QTest::newRow("a later stored number typed") << QStringList{QStringLiteral("JH2600005")} << kFirstNumber
                                                 << "JH2600005" << true << kFirstNumber;
}

void TestInspection::storedNumberIsRefusedAndSkipped()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, nextNumber);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The earlier rows carry no order and 否, and never enter the queue, so the queue counts below
    // come only from this save.
    for (const QString &number : stored)
        QVERIFY(addInspectionRow(number, QString(), QStringLiteral("旧货"), 1, QStringLiteral("否"), 0));
    startInspectorSession();
    auto *window = openWindow(1);
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), proposed);
    if (!typed.isEmpty())
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货号"), typed));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("5")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("50")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("6")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    // The number the save tried: the typed one if given, otherwise the proposal.
    const QString saved = typed.isEmpty() ? proposed : typed;
    QCOMPARE(fx.dialogs().messages(),
             QStringList{refused ? QStringLiteral("检货号%1已经存在!请换一个检货号.").arg(saved)
                                 : QStringLiteral("保存成功!")});
    // One inspection per number, in both tables.
    QCOMPARE(storedRows(QStringLiteral("检货及仓库")).size(), stored.size() + (refused ? 0 : 1));
    QCOMPARE(storedRows(QStringLiteral("检货临时库")).size(), refused ? 0 : 1);
    QCOMPARE(storedCounters().numbers.value(1), nextNumber);
    // On refusal the typed number and the rest of the form stay; on success the form shows the
    // counter's next number.
    if (refused) {
        QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), saved);
        QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_实际件数")), QStringLiteral("5"));
    } else {
        QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), nextNumber);
    }
}

void TestInspection::takenMeanwhile_data()
{
    // Adds the typed, taken, message and boxAfter columns read at 481-484.
    operationstest::addTakenNumberColumns();
    // The proposed number was taken in the meantime: the message names the old and the new number,
    // and the box moves on to JH2600001.
    QTest::newRow("proposed number") << "" << kFirstNumber
        << appshell::serialNumberReplacedMessage(appshell::SerialKind::Inspection, "JH2600000", "JH2600001")
        << "JH2600001";
    // A typed number taken in the meantime gets the same refusal as a number stored earlier, and
    // the box keeps what was typed.
    QTest::newRow("number typed by hand") << "JH2600009" << "JH2600009" << "检货号JH2600009已经存在!请换一个检货号."
                                          << "JH2600009";
}

// Another desk stores an inspection under the number the form shows: a
// proposal gives way to the next free number, the rest of the form stays;
// a typed number stays as typed.
void TestInspection::takenMeanwhile()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), kFirstNumber);
    if (!typed.isEmpty())
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货号"), typed));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_货物名称"), QStringLiteral("电子元件")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("5")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("50")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("6")));
    // The other desk's row is inserted after the form is filled but before the save, so the
    // duplicate is found only at save time.
    QVERIFY(addInspectionRow(taken, QString(), QStringLiteral("别处的货"), 1, QStringLiteral("否"), 0));

    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // Only the other desk's row exists and the queue is empty: the refused save wrote nothing.
    QCOMPARE(storedRows(QStringLiteral("检货及仓库")).size(), 1);
    QVERIFY(storedRows(QStringLiteral("检货临时库")).isEmpty());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), boxAfter);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_货物名称")), QStringLiteral("电子元件"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_实际件数")), QStringLiteral("5"));
    // A typed number stops here; after a replaced proposal, a second click saves under the new
    // number with no further edits.
    if (boxAfter == taken)
        return;
    fx.dialogs().clear();
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(storedRows(QStringLiteral("检货临时库")).value(0).检货号, boxAfter);
}

// An empty message column means the save succeeds and both tables hold storedNumber and
// storedTime; rows that are refused leave both of these columns unused.
void TestInspection::typedNumbersDatesAndCounts_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("message");     // empty: stored
    QTest::addColumn<QString>("storedNumber");
    QTest::addColumn<QString>("storedTime");
    // A lower-case number is stored in upper case, and a time written after 日 with a colon is
    // stored in the full text form with 0 seconds.
    QTest::newRow("lower-case number, time after 日") << "jh2600070" << "2026年12月1日8:30" << "3" << ""
                                                     << "JH2600070" << "2026年12月1日8时30分0秒";
    // A date alone gives midnight, and an empty number column keeps the proposed kFirstNumber.
    QTest::newRow("dotted date") << "" << "2026.12.1" << "3" << "" << "JH2600000" << "2026年12月1日0时0分0秒";
    // An ISO date with an hour written with 点 is read, and 0 pieces is accepted.
    QTest::newRow("iso date, hour with 点") << "" << "2026-12-01 8点" << "0" << "" << "JH2600000"
                                            << "2026年12月1日8时0分0秒";
    // Pieces below zero, even by a fraction, are refused, and the typed text is quoted in the
    // message.
    QTest::newRow("pieces below zero") << "" << "2026.12.1" << "-1" << "实际件数超出范围: -1" << "" << "";
    QTest::newRow("pieces a fraction below zero") << "" << "2026.12.1" << "-0.5" << "实际件数超出范围: -0.5" << "" << "";
}

void TestInspection::typedNumbersDatesAndCounts()
{
    QFETCH(QString, number);
    QFETCH(QString, time);
    QFETCH(QString, pieces);
    QFETCH(QString, message);
    QFETCH(QString, storedNumber);
    QFETCH(QString, storedTime);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
    if (!number.isEmpty())
        QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货号"), number));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货时间"), time));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), pieces));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("50")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("6")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    if (!message.isEmpty()) {
        // A refused count stores nothing and leaves the typed pieces in the form.
        QCOMPARE(fx.dialogs().messages(), QStringList{message});
        QVERIFY(storedRows(QStringLiteral("检货及仓库")).isEmpty());
        QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_实际件数")), pieces);
        return;
    }
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    for (const QString &table : {QStringLiteral("检货及仓库"), QStringLiteral("检货临时库")}) {
        const QList<StoredInspection> rows = storedRows(table);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().检货号, storedNumber);
        QCOMPARE(rows.first().检货时间, storedTime);
    }
    // Looked up in lower case, it is found.
    auto *query = openWindow(2);
    QVERIFY(type(query, QStringLiteral("编辑框_检货查询_检货号"), storedNumber.toLower()));
    QVERIFY(click(query, QStringLiteral("按钮_检货查询_检货号")));
    QCOMPARE(text(query, QStringLiteral("编辑框_检货查询_实际件数")), pieces);
}

// The counters could not be read at the start: a typed number no
// inspection holds is stored, the counters stay as they are.
void TestInspection::numberTypedWhileCountersUnreadable()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const StoredCounters before = storedCounters();
    // The counter table is renamed away only while the session loads its counters and is restored
    // right after, so only the load fails while later writes could find the table.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    startInspectorSession();
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    // Drops whatever messages the failed counter load showed, so 590 sees only the save's own
    // message.
    fx.dialogs().clear();
    auto *window = openWindow(1);
    window->page<operations::InspectionEntryPage>(1)->prepareEntry(QStringLiteral("李检"));
    // With no counters read, the form proposes no number, and the user must type one.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), QString());
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货号"), QStringLiteral("JH2700001")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("5")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("50")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("6")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    QCOMPARE(storedRows(QStringLiteral("检货临时库")).value(0).检货号, QStringLiteral("JH2700001"));
    // The typed number is saved, but neither counter table on disk changes.
    QCOMPARE(storedCounters().numbers, before.numbers);
    QCOMPARE(storedCounters().counts, before.counts);
}

// Each input must be refused: words, a day the month lacks in either date style, a date without a
// day, and trailing text after a full time.
void TestInspection::unreadableTimeIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("words") << QStringLiteral("昨天下午");
    QTest::newRow("no such day") << QStringLiteral("2026年2月30日");
    QTest::newRow("dotted, no such day") << QStringLiteral("2026.9.31");
    QTest::newRow("year and month") << QStringLiteral("2026年9月");
    QTest::newRow("trailing letter") << QStringLiteral("2026年12月12日9时5分0秒x");
}

void TestInspection::unreadableTimeIsRefused()
{
    QFETCH(QString, typed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_检货时间"), typed));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("1")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("1")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("1")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    // Nothing stored, the form kept, the number not used up.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("检货时间无法识别: ") + typed});
    QVERIFY(storedRows(QStringLiteral("检货及仓库")).isEmpty());
    QVERIFY(storedRows(QStringLiteral("检货临时库")).isEmpty());
    // The unreadable time stays in its box, and the proposed number is neither replaced nor used
    // up.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货时间")), typed);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货信息_检货号")), kFirstNumber);
    QCOMPARE(appshell::nextSerialNumber(appshell::SerialKind::Inspection), kFirstNumber);
}

// Each find button, clicked with its input box empty, shows its own message.
void TestInspection::findInputMessages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("by order") << "按钮_检货查询_业务单号" << "请先输入业务单号,再进行查询.";
    QTest::newRow("by number") << "按钮_检货查询_检货号" << "请先输入检货号,再进行查询.";
}

void TestInspection::findInputMessages()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(2);
    QVERIFY(click(window, button));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
}

// Two rows share order YW0000007; JH0000003 is both inserted last and given the later time
// (14:30:15 against the default 09:05:00), so this test does not separate table order from time
// order.
void TestInspection::findByOrderShowsTheLaterRow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspectionRow(QStringLiteral("JH0000001"), QStringLiteral("YW0000007"), QStringLiteral("钢管"), 4,
                             QStringLiteral("是"), 40));
    QVERIFY(addInspectionRow(QStringLiteral("JH0000002"), QStringLiteral("YW0000008"), QStringLiteral("木箱"), 5,
                             QStringLiteral("否"), 0));
    QVERIFY(addInspectionRow(QStringLiteral("JH0000003"), QStringLiteral("YW0000007"), QStringLiteral("纸箱"), 6,
                             QStringLiteral("否"), 0, QStringLiteral("2026-03-05 14:30:15")));
    startInspectorSession();
    auto *window = openWindow(2);
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_业务单号"), QStringLiteral("YW0000007")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_业务单号")));

    // A successful find shows no message box at all.
    QCOMPARE(fx.dialogs().count(), 0);
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_检货号")), QStringLiteral("JH0000003"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_业务单号")), QStringLiteral("YW0000007"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_检货员")), QStringLiteral("王五"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_检货时间")), QStringLiteral("2026年3月5日14时30分15秒"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_货物名称")), QStringLiteral("纸箱"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_实际件数")), QStringLiteral("6"));
    // Weight 60 and volume 12 come from the 6 pieces through addInspectionRow's pieces*10 and
    // pieces*2.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_实际重量")), QStringLiteral("60"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_实际体积")), QStringLiteral("12"));
    // The find closes its database connection afterwards.
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

// JH0000002 has no order yet, as an inspection not yet taken up would.
void TestInspection::findByNumberOfPendingInspection()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspectionRow(QStringLiteral("JH0000001"), QStringLiteral("YW0000007"), QStringLiteral("钢管"), 4,
                             QStringLiteral("是"), 40));
    QVERIFY(addInspectionRow(QStringLiteral("JH0000002"), QString(), QStringLiteral("木箱"), 5,
                             QStringLiteral("否"), 0));
    startInspectorSession();
    auto *window = openWindow(2);
    // A number shown by an earlier find is replaced by the row's empty one.
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000001")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_检货号")));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_业务单号")), QStringLiteral("YW0000007"));
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000002")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_检货号")));
    // The order box is emptied rather than left holding YW0000007 from the earlier find.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_业务单号")), QString());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_检货号")), QStringLiteral("JH0000002"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_货物名称")), QStringLiteral("木箱"));
    QCOMPARE(fx.dialogs().count(), 0);
}

// Each row types into one query input and presses its button; found tells whether the single
// seeded row JH0000001 / YW0000007 should appear.
void TestInspection::findMatchesExactlyOrEmptiesTheDisplay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    // A prefix of the number does not match, and input with quotes in it is searched for as plain
    // text and matches nothing.
    QTest::newRow("number, partial") << "按钮_检货查询_检货号" << "编辑框_检货查询_检货号" << "JH00000" << false;
    QTest::newRow("number, quote") << "按钮_检货查询_检货号" << "编辑框_检货查询_检货号" << "' or '1'='1" << false;
    QTest::newRow("order, unknown") << "按钮_检货查询_业务单号" << "编辑框_检货查询_业务单号" << "YW9999999" << false;
    // A number typed in another letter case, or with blanks around it, is
    // the number the inspections hold.
    QTest::newRow("number, other case") << "按钮_检货查询_检货号" << "编辑框_检货查询_检货号" << "jh0000001" << true;
    QTest::newRow("number, trailing blank") << "按钮_检货查询_检货号" << "编辑框_检货查询_检货号" << "JH0000001 "
                                            << true;
    QTest::newRow("order, other case") << "按钮_检货查询_业务单号" << "编辑框_检货查询_业务单号" << "yw0000007" << true;
}

void TestInspection::findMatchesExactlyOrEmptiesTheDisplay()
{
    QFETCH(QString, button);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspectionRow(QStringLiteral("JH0000001"), QStringLiteral("YW0000007"), QStringLiteral("钢管"), 4,
                             QStringLiteral("是"), 40));
    startInspectorSession();
    auto *window = openWindow(2);
    // A row shown before: a find that finds nothing empties the display,
    // so nothing of that row stays beside the new number.
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000001")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_检货号")));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_货物名称")), QStringLiteral("钢管"));
    TS_FIND(QCheckBox, box, window, "选择框_检货查询_计泡否");
    QVERIFY(box->isChecked());

    QVERIFY(type(window, input, typed));
    QVERIFY(click(window, button));
    QCOMPARE(fx.dialogs().count(), 0);
    // The input box keeps the text as typed, e.g. "jh0000001" stays lower case, even when a row is
    // found.
    QCOMPARE(text(window, input), typed);
    if (found) {
        QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_实际件数")), QStringLiteral("4"));
        QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_货物名称")), QStringLiteral("钢管"));
        QVERIFY(box->isChecked());
        return;
    }
    // On a miss every display box except the one typed into is emptied and the volumetric box
    // unticked, so nothing of the earlier row is left.
    for (const char *name : {"编辑框_检货查询_检货号", "编辑框_检货查询_业务单号", "编辑框_检货查询_检货员",
                             "编辑框_检货查询_检货时间", "编辑框_检货查询_货物名称", "编辑框_检货查询_实际件数",
                             "编辑框_检货查询_实际重量", "编辑框_检货查询_实际体积", "编辑框_检货查询_计泡重量"}) {
        if (QString::fromUtf8(name) != input)
            QVERIFY2(text(window, QString::fromUtf8(name)).isEmpty(), name);
    }
    QVERIFY(!box->isChecked());
}

// JH0000001 is stored with 是 and weight 75, JH0000002 with 否 and weight 33.
void TestInspection::volumetricPairFollowsTheFoundRow()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addInspectionRow(QStringLiteral("JH0000001"), QString(), QStringLiteral("泡沫"), 4,
                             QStringLiteral("是"), 75));
    QVERIFY(addInspectionRow(QStringLiteral("JH0000002"), QString(), QStringLiteral("钢板"), 5,
                             QStringLiteral("否"), 33));
    startInspectorSession();
    auto *window = openWindow(2);
    TS_FIND(QCheckBox, box, window, "选择框_检货查询_计泡否");
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000001")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_检货号")));
    QVERIFY(box->isChecked());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_计泡重量")), QStringLiteral("75"));
    QVERIFY(type(window, QStringLiteral("编辑框_检货查询_检货号"), QStringLiteral("JH0000002")));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_检货号")));
    // For a row with 否, the weight box shows empty even though 33 is stored, and the box is
    // unticked again after the earlier 是 row.
    QVERIFY(!box->isChecked());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货查询_计泡重量")), QString());
}

// Each row seeds the queue and gives the exact report text expected.
void TestInspection::reportOfTheQueue_data()
{
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QString>("message");
    // An empty queue gives its own message instead of an empty list.
    QTest::newRow("empty queue") << QStringList() << "受理部门已经将检货信息全部处理完毕!";
    // Each number is followed by a full-width comma, the last one too, and the list ends with two
    // newlines before the closing sentence.
    QTest::newRow("one") << QStringList{"JH0000004"}
                         << "有检货信息尚未处理,检货号是:\nJH0000004，\n\n请通知受理人员尽快处理.";
    // The numbers are seeded out of sorted order, and the report keeps the order they have in the
    // table.
    QTest::newRow("three in table order")
        << QStringList{"JH0000009", "JH0000002", "JH0000005"}
        << "有检货信息尚未处理,检货号是:\nJH0000009，JH0000002，JH0000005，\n\n请通知受理人员尽快处理.";
}

void TestInspection::reportOfTheQueue()
{
    QFETCH(QStringList, pending);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    for (const QString &number : pending)
        QVERIFY(addPendingRow(number));
    startInspectorSession();
    auto *window = openWindow(2);
    // The report button's caption is checked before it is clicked.
    QCOMPARE(text(window, QStringLiteral("按钮_检货查询_报告临时库")),
             QStringLiteral("报告当前受理部门处理检货信息的情况"));
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_报告临时库")));
    QCOMPARE(fx.dialogs().messages(), QStringList{message});
    // The report closes its connection afterwards, as the finds do.
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

// A save on page 1 puts its number in the queue, which the report on page 2 then lists in the same
// window without reopening it.
void TestInspection::savedInspectionIsReportedAsPending()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startInspectorSession();
    auto *window = openWindow(1);
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际件数"), QStringLiteral("2")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际重量"), QStringLiteral("20")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货信息_实际体积"), QStringLiteral("1")));
    QVERIFY(click(window, QStringLiteral("按钮_检货信息_保存")));
    // The same window is switched to the query tab instead of opening a new one.
    window->pageTabs()->setCurrentIndex(2);
    QVERIFY(click(window, QStringLiteral("按钮_检货查询_报告临时库")));
    // Both messages appear in order: first the save's, then the report naming kFirstNumber.
    QCOMPARE(fx.dialogs().messages(),
             (QStringList{QStringLiteral("保存成功!"),
                          QStringLiteral("有检货信息尚未处理,检货号是:\n") + kFirstNumber
                              + QStringLiteral("，\n\n请通知受理人员尽快处理.")}));
}

// Builds the application object and runs every slot of TestInspection, with the data rows of each
// _data slot.
QTEST_MAIN(TestInspection)
#include "tst_inspection.moc"
