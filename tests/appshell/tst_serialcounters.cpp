// Document serial counters: the advance rule, the write-back right after
// each advance and at each confirmed exit, No at the closing question, the
// numbers after an unconfirmed end, and the load failures.
#include "appshelltest.h"
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/serialcounters.h"
#include "appshell/administration/settingswindow.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "dbrows.h"
#include "testsupport.h"

#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::SerialKind;

// Registers SerialKind as a metatype so it can be a QTest data column (addColumn<SerialKind>) and
// be read back with QFETCH in the data-driven tests below; without it those uses do not compile.
Q_DECLARE_METATYPE(appshell::SerialKind)

namespace {

void loadCounters()
{
    platform::DbConnection connection;
    platform::RecordSet recordSet;
    // Fills the program state's counters from the counter tables in system.mdb. Callers run
    // InitProgramState first, so the load lands in a fresh state. The connection and record set
    // are new on every call, so this helper carries nothing over from an earlier load.
    appshell::LoadSerialCounters(connection, recordSet);
}

// The exact text and title the exit tests expect on the closing question; both the Yes and the No
// tests compare against them, so any change to the program's wording must be made here too.
const QString kQuestion = QStringLiteral("你果真要把【Telmoran】物流公司信息系统关闭掉吗？");
const QString kQuestionTitle = QStringLiteral("当真要关闭？");

// A document of the kind stored under the number, straight into its table.
bool storeDocumentRow(SerialKind kind, const QString &number)
{
    // Gives the database file, table and column in which documents of this kind keep their
    // numbers. Writing the row straight there, without a counter issue, stands for a number typed
    // by hand or saved by another copy of the program.
    const appshell::SerialDocumentTable where = appshell::serialDocumentTable(kind);
    // The number is bound as a parameter, while the table and column names are quoted into the
    // statement. The result of execute is returned so callers can QVERIFY the insert.
    return execute(where.database, QStringLiteral("insert into \"%1\" (\"%2\") values (?)").arg(where.table, where.column),
                   {number});
}

// Saves a document of the kind as a desk does: its row under the proposed
// number in a transaction on its database, the counter's part before the
// commit. Gives the number stored, or an empty text.
QString saveDocument(SerialKind kind, bool commitDocument = true)
{
    // The number is taken before the transaction opens; it is the value written into the row and
    // the value returned on success.
    const QString number = appshell::proposedSerialNumber(kind);
    const appshell::SerialDocumentTable where = appshell::serialDocumentTable(kind);
    platform::DbConnection documents;
    // Both the connect and the begin must succeed. If either fails, nothing has been written and
    // no counter issue exists yet, so an empty text is the whole result.
    if (!documents.connect(platform::dataPath(where.database)) || !documents.begin())
        return QString();
    // The chain runs left to right and stops at the first false: insert the row, let the counter
    // prepare its part inside the same transaction, then commit. With commitDocument false the
    // commit is skipped and the rollback path runs; the "save rolled back" row relies on this. A
    // failed insert never reaches prepare.
    appshell::SerialNumberIssue issue(kind);
    QString reason;
    bool ok = documents.execute(
                  QStringLiteral("insert into \"%1\" (\"%2\") values (?)").arg(where.table, where.column), {number})
        && issue.prepare(documents, &reason) && commitDocument && documents.commit();
    // On any failure both the document transaction and the counter issue are rolled back, so
    // callers can check that neither the row nor the stored counters moved.
    if (!ok) {
        documents.rollback();
        issue.rollback();
        return QString();
    }
    // The counter's part is committed only after the document commit has succeeded; its return
    // value is not checked here.
    issue.commit();
    return number;
}

// Counters YW2600007/7, JH2600002/2, FH2600003/3, DD2600004/4 stored and
// loaded into a new program state.
bool startWithCounters()
{
    // Each count equals the trailing digits of its number (YW2600007 with 7, and so on). The
    // failure tests expect dispatch to stay at DD2600004 with count 4.
    if (!setStoredCounters({QStringLiteral("YW2600007"), QStringLiteral("JH2600002"), QStringLiteral("FH2600003"),
                            QStringLiteral("DD2600004")},
                           {7, 2, 3, 4}))
        return false;
    appshell::InitProgramState();
    loadCounters();
    return true;
}

} // namespace

// Each private slot is one QTest test function. A slot with a _data twin runs once per data row,
// and cleanup runs after every run.
class TestSerialCounters : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void advancedNumber_data();
    void advancedNumber();
    void advanceWritesBackAtOnce_data();
    void advanceWritesBackAtOnce();
    void loginWindowLoadsTheCounters();
    void confirmedExitsStoreTheCounters_data();
    void confirmedExitsStoreTheCounters();
    void noLeavesEverything_data();
    void noLeavesEverything();
    void numbersSurviveAnUnconfirmedEnd();
    void missingNumberTableIsReportedAndNotOverwritten();
    void missingCountTableIsSilentAndNotOverwritten();
    void emptyCounterIssuesNothing_data();
    void emptyCounterIssuesNothing();
    void startValuesTakeEffect_data();
    void startValuesTakeEffect();
    void storedNumbersAreSkipped_data();
    void storedNumbersAreSkipped();
    void counterTablesChangeTogether_data();
    void counterTablesChangeTogether();
    void anotherCopyIsNeverSetBack_data();
    void anotherCopyIsNeverSetBack();
    void startValuesNumberForward_data();
    void startValuesNumberForward();
    void typedSerialNumber_data();
    void typedSerialNumber();
    void unreadableCountersLeaveTypedNumbersAlone();
};

void TestSerialCounters::cleanup()
{
    // Drops windows left open by a test and frees the program state, so the next test starts from
    // InitProgramState with no counters loaded.
    closeAllWindows();
    appshell::FreeProgramState();
}

// The rows define the advance rule. The count's n digits replace the last n of 9 characters; the
// number is cut or zero-padded to 9 first. For example, YW2600099 with count 100 keeps YW2600 and
// appends 100. DD2600777 with count 1 replaces only the final 7. A count of ten digits replaces
// the whole number, and an empty number stays empty.
void TestSerialCounters::advancedNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("005 by 6") << "YW2600005" << qint64(6) << "YW2600006";
    QTest::newRow("9 to 10") << "JH2600009" << qint64(10) << "JH2600010";
    QTest::newRow("99 to 100") << "FH2600099" << qint64(100) << "FH2600100";
    QTest::newRow("digits before play no part") << "DD2600777" << qint64(1) << "DD2600771";
    QTest::newRow("letters overwritten") << "ABCDEFGHI" << qint64(12345) << "ABCD12345";
    QTest::newRow("nine digits") << "YW2600000" << qint64(123456789) << "123456789";
    QTest::newRow("ten digits") << "YW2600000" << qint64(1234567890) << "1234567890";
    QTest::newRow("short number padded") << "YW26" << qint64(3) << "YW2600003";
    QTest::newRow("long number cut") << "YW26000001X" << qint64(2) << "YW2600002";
    QTest::newRow("no number loaded") << "" << qint64(4) << "";
}

void TestSerialCounters::advancedNumber()
{
    QFETCH(QString, number);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    // advancedSerialNumber is checked as a pure function on text and count; no database or program
    // state is involved.
    QCOMPARE(appshell::advancedSerialNumber(number, count), expected);
}

void TestSerialCounters::advanceWritesBackAtOnce_data()
{
    QTest::addColumn<SerialKind>("kind");
    // position is the kind's index in the stored lists: 0 order, 1 inspection, 2 shipping list, 3
    // dispatch. The same order is used by storedCounters in every test.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("advances");
    QTest::addColumn<QString>("expected");
    QTest::newRow("orders 41 to 44") << SerialKind::Order << 0 << "YW2600041" << qint64(41) << 3 << "YW2600044";
    QTest::newRow("inspections 9 to 10") << SerialKind::Inspection << 1 << "JH2600009" << qint64(9) << 1 << "JH2600010";
    QTest::newRow("lists 99 to 100") << SerialKind::ShippingList << 2 << "FH2600099" << qint64(99) << 1 << "FH2600100";
    // A reset counter (count 0) advanced twice reaches count 2; writing "2" over the last digit of
    // DD2600000 gives DD2600002.
    QTest::newRow("dispatch after reset") << SerialKind::Dispatch << 3 << "DD2600000" << qint64(0) << 2 << "DD2600002";
}

void TestSerialCounters::advanceWritesBackAtOnce()
{
    QFETCH(SerialKind, kind);
    QFETCH(int, position);
    QFETCH(QString, start);
    QFETCH(qint64, count);
    QFETCH(int, advances);
    QFETCH(QString, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The other kinds get distinct values (10 to 40), so a write to the wrong column would show up
    // in the comparisons at the end.
    QStringList numbers = {QStringLiteral("YW2600010"), QStringLiteral("JH2600020"),
                           QStringLiteral("FH2600030"), QStringLiteral("DD2600040")};
    QList<qint64> counts = {10, 20, 30, 40};
    numbers[position] = start;
    counts[position] = count;
    QVERIFY(setStoredCounters(numbers, counts));
    appshell::InitProgramState();
    loadCounters();
    // Before any advance, memory holds exactly what was stored.
    QCOMPARE(appshell::nextSerialNumber(kind), start);
    QCOMPARE(appshell::serialCount(kind), count);

    // Each call adds one to the count and rewrites the number from it. For "orders 41 to 44",
    // three calls take 41 to 44, and advancedSerialNumber("YW2600041", 44) gives YW2600044.
    for (int i = 0; i < advances; ++i)
        appshell::AdvanceSerialNumber(kind);
    QCOMPARE(appshell::nextSerialNumber(kind), expected);
    QCOMPARE(appshell::serialCount(kind), count + advances);

    // Already in system.mdb, the other kinds untouched.
    numbers[position] = expected;
    counts[position] = count + advances;
    // Read straight from system.mdb with no exit in between, so the new values must already have
    // been written by AdvanceSerialNumber itself; no dialog may appear along the way.
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, numbers);
    QCOMPARE(stored.counts, counts);
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSerialCounters::loginWindowLoadsTheCounters()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600002"),
                               QStringLiteral("FH2600003"), QStringLiteral("DD2600004")},
                              {41, 2, 3, 4}));
    appshell::InitProgramState();
    // The test never calls loadCounters here: constructing the login window alone must fill
    // state().SerialCounters with the stored values.
    new appshell::LoginWindow;
    const appshell::SerialCountersData &c = appshell::state().SerialCounters;
    QCOMPARE(c.业务单号, QStringLiteral("YW2600041"));
    QCOMPARE(c.检货号, QStringLiteral("JH2600002"));
    QCOMPARE(c.发货清单号, QStringLiteral("FH2600003"));
    QCOMPARE(c.调度单号, QStringLiteral("DD2600004"));
    QCOMPARE(c.业务单号次数, qint64(41));
    QCOMPARE(c.检货号次数, qint64(2));
    QCOMPARE(c.发货清单号次数, qint64(3));
    QCOMPARE(c.调度单号次数, qint64(4));
    QCOMPARE(fx.dialogs().count(), 0);
}

void TestSerialCounters::confirmedExitsStoreTheCounters_data()
{
    // How the exit is started: 0 the exit button, 1 the menu item, 2 closing the main window.
    // noLeavesEverything reuses these rows.
    QTest::addColumn<int>("way");
    QTest::newRow("exit button") << 0;
    QTest::newRow("menu 退出") << 1;
    QTest::newRow("close box") << 2;
}

void TestSerialCounters::confirmedExitsStoreTheCounters()
{
    QFETCH(int, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Starts a session for the given user; the counters are then loaded explicitly before the main
    // window is built.
    startSession(QStringLiteral("管理员"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    // Values in memory that were never written (as after a reset of the
    // start values in memory only).
    appshell::SerialCountersData &c = appshell::state().SerialCounters;
    c.业务单号 = QStringLiteral("YW2699991");
    c.检货号 = QStringLiteral("JH2699992");
    c.发货清单号 = QStringLiteral("FH2699993");
    c.调度单号 = QStringLiteral("DD2699994");
    c.业务单号次数 = 91;
    c.检货号次数 = 92;
    c.发货清单号次数 = 93;
    c.调度单号次数 = 94;

    // The Yes is queued before the exit is triggered, because the question is asked during that
    // call.
    fx.dialogs().answerNext(platform::Answer::Yes);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    // Exactly one dialog appears, the question; storing the counters on exit shows no further
    // message.
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kQuestion);
    QCOMPARE(fx.dialogs().last()->title, kQuestionTitle);
    QCOMPARE(fx.dialogs().last()->buttons, platform::Buttons::YesNo);
    QCOMPARE(fx.dialogs().last()->icon, platform::Icon::Question);
    QVERIFY(platform::programEnded());
    // Status part 7 shows the exiting text once Yes has been given.
    QCOMPARE(main->statusPartText(7), QStringLiteral("【Telmoran】物流公司信息系统 正在退出..."));

    // After Yes, storage holds exactly the eight in-memory values set above, whichever of the
    // three ways ended the program.
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, (QStringList{QStringLiteral("YW2699991"), QStringLiteral("JH2699992"),
                                          QStringLiteral("FH2699993"), QStringLiteral("DD2699994")}));
    QCOMPARE(stored.counts, (QList<qint64>{91, 92, 93, 94}));
}

void TestSerialCounters::noLeavesEverything_data()
{
    confirmedExitsStoreTheCounters_data();
}

void TestSerialCounters::noLeavesEverything()
{
    QFETCH(int, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Taken before the session starts, so any write during the No path would show as a difference.
    const StoredCounters before = storedCounters();
    startSession(QStringLiteral("业务主管"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    // A memory-only change that must not reach system.mdb when the answer is No.
    appshell::state().SerialCounters.业务单号次数 = 77;
    // Set before the exit is tried, so the check below shows the No path leaves the status text as
    // it was.
    main->SetOperationStatus(QStringLiteral("正在进行业务单查询"));

    fx.dialogs().answerNext(platform::Answer::No);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    QCOMPARE(fx.dialogs().count(), 1);
    QCOMPARE(fx.dialogs().last()->text, kQuestion);
    QVERIFY(!platform::programEnded());
    // With No, the program has not ended and the main window is still shown.
    QVERIFY(main->isVisible());
    QCOMPARE(main->statusPartText(7), QStringLiteral("正在进行业务单查询"));
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
}

void TestSerialCounters::numbersSurviveAnUnconfirmedEnd()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600000"),
                               QStringLiteral("FH2600000"), QStringLiteral("DD2600000")},
                              {41, 0, 0, 0}));
    appshell::InitProgramState();
    loadCounters();
    for (int i = 0; i < 3; ++i)
        appshell::AdvanceSerialNumber(SerialKind::Order);
    // After these calls memory holds YW2600044/44 and JH2600001/1. Because each advance writes
    // back at once, the stored values are the same.
    appshell::AdvanceSerialNumber(SerialKind::Inspection);
    // The program is killed: no exit runs. The next start proposes the
    // numbers after the last issued ones.
    appshell::FreeProgramState();
    appshell::InitProgramState();
    // A fresh state proposes nothing until the counters are loaded again.
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    loadCounters();
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), QStringLiteral("YW2600044"));
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(44));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Inspection), QStringLiteral("JH2600001"));
    QCOMPARE(appshell::serialCount(SerialKind::Inspection), qint64(1));
}

void TestSerialCounters::missingNumberTableIsReportedAndNotOverwritten()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Hides the number table so the load fails.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    appshell::InitProgramState();
    loadCounters();
    // The missing number table is reported with one message; the order counter is then empty with
    // count 0.
    QCOMPARE(fx.dialogs().messages(),
             QStringList{QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")});
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(0));

    // The table comes back; what memory holds was not loaded from it and
    // must not replace it.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    // With the table back and a count of 5 stored, the counter still stays unready in this run,
    // because the load failed. The advance is refused, and the stored YW2600000 with count 5 is
    // left as it is rather than replaced by the empty memory values.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 开单次数 set 业务单号 = 5")));
    QVERIFY(!appshell::serialCounterReady(SerialKind::Order));
    QVERIFY(!appshell::AdvanceSerialNumber(SerialKind::Order));
    QVERIFY(appshell::nextSerialNumber(SerialKind::Order).isEmpty());
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(0));
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers.value(0), QStringLiteral("YW2600000"));
    QCOMPARE(stored.counts.value(0), qint64(5));
}

void TestSerialCounters::missingCountTableIsSilentAndNotOverwritten()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Hides only the count table. Unlike the number table, its absence is not reported: no dialog
    // appears.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 开单次数 rename to 开单次数_旧")));
    appshell::InitProgramState();
    loadCounters();
    QCOMPARE(fx.dialogs().count(), 0);
    // The number is still loaded from its own table, but the count stays 0.
    QCOMPARE(appshell::nextSerialNumber(SerialKind::ShippingList), QStringLiteral("FH2600000"));
    QCOMPARE(appshell::serialCount(SerialKind::ShippingList), qint64(0));

    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 开单次数_旧 rename to 开单次数")));
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 开单次数 set 发货清单号 = 12")));
    // Without its count the counter cannot tell the next number: it issues
    // nothing, and nothing is written.
    QVERIFY(!appshell::serialCounterReady(SerialKind::ShippingList));
    // The refused advance leaves both memory and the stored count of 12 unchanged.
    QVERIFY(!appshell::AdvanceSerialNumber(SerialKind::ShippingList));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::ShippingList), QStringLiteral("FH2600000"));
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers.value(2), QStringLiteral("FH2600000"));
    QCOMPARE(stored.counts.value(2), qint64(12));
}

void TestSerialCounters::emptyCounterIssuesNothing_data()
{
    QTest::addColumn<SerialKind>("kind");
    QTest::addColumn<QString>("column");
    // This SQL literal is placed into the update as written, giving three forms of an empty
    // number: an empty string, a null and blanks only.
    QTest::addColumn<QString>("stored");   // SQL value of the kind's next number
    QTest::newRow("order number empty") << SerialKind::Order << "业务单号" << "''";
    QTest::newRow("inspection number null") << SerialKind::Inspection << "检货号" << "null";
    QTest::newRow("dispatch number blanks") << SerialKind::Dispatch << "调度单号" << "'   '";
}

void TestSerialCounters::emptyCounterIssuesNothing()
{
    QFETCH(SerialKind, kind);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(execute(QStringLiteral("system.mdb"),
                    QStringLiteral("update 累加单号值 set %1 = %2").arg(column, stored)));
    const StoredCounters before = storedCounters();
    appshell::InitProgramState();
    // Nothing loaded yet: no kind is ready.
    QVERIFY(!appshell::serialCounterReady(SerialKind::Order));
    loadCounters();
    // After the load, the emptied kind is not ready, refuses to advance and keeps count 0. Its
    // unavailable message begins with the kind's name.
    QVERIFY(!appshell::serialCounterReady(kind));
    QVERIFY(!appshell::AdvanceSerialNumber(kind));
    QCOMPARE(appshell::serialCount(kind), qint64(0));
    QVERIFY(appshell::serialCounterUnavailableMessage(kind).startsWith(appshell::serialKindName(kind)));
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
    // The other kinds go on as usual.
    const SerialKind other = kind == SerialKind::Order ? SerialKind::ShippingList : SerialKind::Order;
    QVERIFY(appshell::serialCounterReady(other));
    QVERIFY(appshell::AdvanceSerialNumber(other));
    QCOMPARE(appshell::serialCount(other), qint64(1));
}

void TestSerialCounters::startValuesTakeEffect_data()
{
    QTest::addColumn<int>("documents");   // saved after the start values
    QTest::addColumn<int>("way");         // confirmed exit: 0 button, 1 menu, 2 close box
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<qint64>>("expectedCounts");
    const QStringList start = {QStringLiteral("YW2700000"), QStringLiteral("JH2700000"), QStringLiteral("FH2700000"),
                               QStringLiteral("DD2700000")};
    // Each count continues from its start value's own last digits.
    const qint64 c = 2700000;
    // No documents and exit by the menu: the start values and their derived counts are what end up
    // stored.
    QTest::newRow("exit at once") << 0 << 1 << start << QList<qint64>{c, c, c, c};
    QTest::newRow("one order, exit button")
        << 1 << 0
        << QStringList{QStringLiteral("YW2700001"), start.at(1), start.at(2), start.at(3)} << QList<qint64>{c + 1, c, c, c};
    QTest::newRow("three orders, close box")
        << 3 << 2
        << QStringList{QStringLiteral("YW2700003"), start.at(1), start.at(2), start.at(3)} << QList<qint64>{c + 3, c, c, c};
}

void TestSerialCounters::startValuesTakeEffect()
{
    QFETCH(int, documents);
    QFETCH(int, way);
    QFETCH(QStringList, expected);
    QFETCH(QList<qint64>, expectedCounts);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Counters stored before the start values are changed, so the checks below show that saving
    // the settings replaces them.
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600002"),
                               QStringLiteral("FH2600003"), QStringLiteral("DD2600004")},
                              {41, 2, 3, 4}));
    startSession(QStringLiteral("管理员"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();

    main->OpenProgramSettings();
    // OpenProgramSettings opens the settings as the main window's secondary window; the cast
    // fails, and the test stops, if it is another window type.
    auto *window = qobject_cast<appshell::SettingsWindow *>(main->openSecondaryWindow());
    QVERIFY(window);
    const QStringList boxes = {QStringLiteral("业务单号"), QStringLiteral("检货单号"), QStringLiteral("发货清单号"),
                               QStringLiteral("调度单号")};
    const QStringList start = {QStringLiteral("YW2700000"), QStringLiteral("JH2700000"), QStringLiteral("FH2700000"),
                               QStringLiteral("DD2700000")};
    for (int i = 0; i < 4; ++i)
        QVERIFY(type(window, QStringLiteral("编辑框_单号起始值_") + boxes.at(i), start.at(i)));
    QVERIFY(click(window, QStringLiteral("按钮_单号起始值_保存")));
    // Saving the start values shows one confirmation message only.
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功.")});
    // The running program proposes the new numbers at once.
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), start.at(0));
    // Memory switches at once: the order number becomes the start value itself, and the count
    // becomes its digits, 2700000.
    QCOMPARE(appshell::serialCount(SerialKind::Order), qint64(2700000));
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Dispatch), start.at(3));
    window->close();
    // The test waits until the main window is enabled again before going on.
    QTRY_VERIFY(main->isEnabled());

    // The first document takes the start value itself.
    for (int i = 0; i < documents; ++i) {
        if (i == 0)
            QCOMPARE(appshell::nextSerialNumber(SerialKind::Order), start.at(0));
        // Each advance here must succeed; three advances from 2700000 leave YW2700003/2700003 for
        // the "three orders" row.
        QVERIFY(appshell::AdvanceSerialNumber(SerialKind::Order));
    }
    fx.dialogs().answerNext(platform::Answer::Yes);
    switch (way) {
    case 0: QVERIFY(click(main, QStringLiteral("按钮_主界面_退出系统"))); break;
    case 1: QVERIFY(triggerMenu(main, QStringLiteral("菜单_系统_退出"))); break;
    case 2: main->close(); break;
    }
    // The confirmed exit then stores what memory holds; kinds without documents keep their start
    // values.
    QVERIFY(platform::programEnded());
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers, expected);
    QCOMPARE(stored.counts, expectedCounts);
}

void TestSerialCounters::storedNumbersAreSkipped_data()
{
    QTest::addColumn<SerialKind>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("stored");    // documents stored before
    QTest::addColumn<QStringList>("expected");  // the numbers of the next three documents
    // Counter YW2600004: 04 is free and issued, 05 is taken by the stored row and skipped, so the
    // next two are 06 and 07.
    QTest::newRow("order typed by hand ahead")
        << SerialKind::Order << 0 << QStringList{"YW2600005"}
        << QStringList{"YW2600004", "YW2600006", "YW2600007"};
    // Counter JH2600002: 02 and 03 are both taken, so the first save issues 04.
    QTest::newRow("inspection restored from a backup")
        << SerialKind::Inspection << 1 << QStringList{"JH2600002", "JH2600003"}
        << QStringList{"JH2600004", "JH2600005", "JH2600006"};
    // FH2600003 is free and issued first, FH2600004 is skipped, then 05 and 06 follow.
    QTest::newRow("shipping list at and after the next")
        << SerialKind::ShippingList << 2 << QStringList{"FH2600002", "FH2600004"}
        << QStringList{"FH2600003", "FH2600005", "FH2600006"};
    // A taken number beyond the three issued has no effect on them.
    QTest::newRow("dispatch far ahead only") << SerialKind::Dispatch << 3 << QStringList{"DD2600099"}
                                             << QStringList{"DD2600002", "DD2600003", "DD2600004"};
    // A number stored in another letter case is the same number.
    QTest::newRow("dispatch stored in lower case") << SerialKind::Dispatch << 3 << QStringList{"dd2600002"}
                                                   << QStringList{"DD2600003", "DD2600004", "DD2600005"};
}

void TestSerialCounters::storedNumbersAreSkipped()
{
    QFETCH(SerialKind, kind);
    QFETCH(int, position);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QStringList numbers = {QStringLiteral("YW2600004"), QStringLiteral("JH2600002"), QStringLiteral("FH2600002"),
                           QStringLiteral("DD2600002")};
    // Counts match each number's trailing digits: 4 for YW2600004 and 2 for the others.
    QVERIFY(setStoredCounters(numbers, {4, 2, 2, 2}));
    for (const QString &number : stored)
        QVERIFY(storeDocumentRow(kind, number));
    appshell::InitProgramState();
    loadCounters();
    QStringList issued;
    for (int i = 0; i < 3; ++i)
        issued << saveDocument(kind);
    QCOMPARE(issued, expected);
    // A number stored is never proposed again; the counter stands on the
    // next free number.
    const QString next = appshell::proposedSerialNumber(kind);
    QVERIFY(!stored.contains(next) && !issued.contains(next));
    QCOMPARE(storedCounters().numbers.value(position), next);
}

void TestSerialCounters::counterTablesChangeTogether_data()
{
    QTest::addColumn<QString>("refused");   // the table that refuses writes; empty: none
    QTest::addColumn<QString>("way");       // advance, save, save rolled back, exit
    // Two counter tables times three ways give six rows; the empty refused table in the seventh
    // row means no table is blocked.
    for (const char *table : {"开单次数", "累加单号值"}) {
        for (const char *way : {"advance", "save", "exit"})
            QTest::addRow("%s refuses, %s", table, way) << QString::fromUtf8(table) << QString::fromLatin1(way);
    }
    QTest::newRow("document commit fails") << QString() << QStringLiteral("save rolled back");
}

void TestSerialCounters::counterTablesChangeTogether()
{
    QFETCH(QString, refused);
    QFETCH(QString, way);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Dispatch starts at DD2600004/4; the checks below expect both of these unchanged.
    QVERIFY(startWithCounters());
    const StoredCounters before = storedCounters();
    if (!refused.isEmpty())
        QVERIFY(testsupport::refuseWrites(QStringLiteral("system.mdb"), refused));
    if (way == QLatin1String("advance")) {
        QVERIFY(!appshell::AdvanceSerialNumber(SerialKind::Dispatch));
    } else if (way == QLatin1String("save")) {
        QCOMPARE(saveDocument(SerialKind::Dispatch), QString());
    } else if (way == QLatin1String("save rolled back")) {
        QCOMPARE(saveDocument(SerialKind::Dispatch, false), QString());
    } else {
        // Memory is moved ahead by one so that a successful store would be visible.
        // StoreSerialCounters must return false and store neither value.
        appshell::state().SerialCounters.调度单号 = QStringLiteral("DD2600005");
        appshell::state().SerialCounters.调度单号次数 = 5;
        platform::DbConnection connection;
        platform::RecordSet recordSet;
        QVERIFY(!appshell::StoreSerialCounters(connection, recordSet));
    }
    const StoredCounters after = storedCounters();
    QCOMPARE(after.numbers, before.numbers);
    QCOMPARE(after.counts, before.counts);
    // For the exit way memory was set by the test itself, so only the other ways check it. They
    // check that the dispatch counter in memory did not advance and that no dispatch row reached
    // ddxx.mdb, meaning the document insert was rolled back as well.
    if (way != QLatin1String("exit")) {
        QCOMPARE(appshell::nextSerialNumber(SerialKind::Dispatch), QStringLiteral("DD2600004"));
        QCOMPARE(appshell::serialCount(SerialKind::Dispatch), qint64(4));
        QVERIFY(readRows(QStringLiteral("ddxx.mdb"), QStringLiteral("调度记录")).isEmpty());
    }
}

void TestSerialCounters::anotherCopyIsNeverSetBack_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expectedNumber");   // stored afterwards
    QTest::addColumn<qint64>("expectedCount");
    QTest::addColumn<QString>("proposed");         // proposed afterwards
    // After an advance, storage and the proposal both go to JH2600005: the count moves on from the
    // stored 4, not from this copy's 2.
    QTest::newRow("advance") << "advance" << "JH2600005" << qint64(5) << "JH2600005";
    // The save issues JH2600004, skipping the rows 02 and 03 the other copy stored, and leaves
    // JH2600005/5 behind.
    QTest::newRow("save") << "save" << "JH2600005" << qint64(5) << "JH2600005";
    // The exit store succeeds but does not write this copy's older JH2600002/2 over the newer
    // stored JH2600004/4.
    QTest::newRow("exit") << "exit" << "JH2600004" << qint64(4) << "JH2600004";
    // With nothing done, the proposal already reads the stored JH2600004, while nextSerialNumber
    // still shows memory's JH2600002 (checked in the test).
    QTest::newRow("proposal") << "proposal" << "JH2600004" << qint64(4) << "JH2600004";
}

void TestSerialCounters::anotherCopyIsNeverSetBack()
{
    QFETCH(QString, way);
    QFETCH(QString, expectedNumber);
    QFETCH(qint64, expectedCount);
    QFETCH(QString, proposed);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(startWithCounters());
    // Another copy on the same folder saves two inspections meanwhile.
    QVERIFY(storeDocumentRow(SerialKind::Inspection, QStringLiteral("JH2600002")));
    QVERIFY(storeDocumentRow(SerialKind::Inspection, QStringLiteral("JH2600003")));
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 累加单号值 set 检货号 = 'JH2600004'")));
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 开单次数 set 检货号 = 4")));
    // Memory still holds the values loaded before the other copy's writes.
    QCOMPARE(appshell::nextSerialNumber(SerialKind::Inspection), QStringLiteral("JH2600002"));

    if (way == QLatin1String("advance")) {
        QVERIFY(appshell::AdvanceSerialNumber(SerialKind::Inspection));
    } else if (way == QLatin1String("save")) {
        QCOMPARE(saveDocument(SerialKind::Inspection), QStringLiteral("JH2600004"));
    } else if (way == QLatin1String("exit")) {
        platform::DbConnection connection;
        platform::RecordSet recordSet;
        QVERIFY(appshell::StoreSerialCounters(connection, recordSet));
    }
    const StoredCounters stored = storedCounters();
    QCOMPARE(stored.numbers.value(1), expectedNumber);
    QCOMPARE(stored.counts.value(1), expectedCount);
    QCOMPARE(appshell::proposedSerialNumber(SerialKind::Inspection), proposed);
    // The other kinds are as they were.
    QCOMPARE(stored.numbers.value(0), QStringLiteral("YW2600007"));
    QCOMPARE(stored.counts.value(3), qint64(4));
}

void TestSerialCounters::startValuesNumberForward_data()
{
    QTest::addColumn<QString>("held");       // an order stored before; empty: none
    QTest::addColumn<QString>("first");      // start value saved first
    QTest::addColumn<int>("used");           // orders saved after it
    QTest::addColumn<QString>("second");     // start value saved then; empty: none
    QTest::addColumn<QStringList>("expected");   // the numbers of the next three orders
    // A start value is issued as it is, so 005 comes first, then 006 and 007.
    QTest::newRow("start value ending in 005")
        << "" << "YW2799005" << 0 << "" << QStringList{"YW2799005", "YW2799006", "YW2799007"};
    // Two orders took 000 and 001. Saving the same start value again does not set the counter
    // back, so the next is 002.
    QTest::newRow("unchanged page saved again")
        << "" << "YW2799000" << 2 << "YW2799000" << QStringList{"YW2799002", "YW2799003", "YW2799004"};
    // A start value that an order already holds is skipped, just as with counted numbers.
    QTest::newRow("start value an order holds")
        << "YW2799005" << "YW2799005" << 0 << "" << QStringList{"YW2799006", "YW2799007", "YW2799008"};
    // A changed start value takes effect even after orders were issued from the previous one.
    QTest::newRow("changed again after use")
        << "" << "YW2799000" << 2 << "YW2799100" << QStringList{"YW2799100", "YW2799101", "YW2799102"};
    // The start value ending in a letter is still issued first; the numbers after it continue as
    // YW2799001 and YW2799002.
    QTest::newRow("start value ending in a letter")
        << "" << "YW279900A" << 0 << "" << QStringList{"YW279900A", "YW2799001", "YW2799002"};
}

void TestSerialCounters::startValuesNumberForward()
{
    QFETCH(QString, held);
    QFETCH(QString, first);
    QFETCH(int, used);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(setStoredCounters({QStringLiteral("YW2600041"), QStringLiteral("JH2600002"), QStringLiteral("FH2600003"),
                               QStringLiteral("DD2600004")},
                              {41, 2, 3, 4}));
    if (!held.isEmpty())
        QVERIFY(storeDocumentRow(SerialKind::Order, held));
    startSession(QStringLiteral("管理员"));
    loadCounters();
    auto *main = new appshell::MainWindow;
    main->show();
    // Opens the settings, types the order start value and fills any empty box of the other kinds
    // with XX2700000. A filled box is kept, so a second save leaves those kinds as the first save
    // stored them. The lambda then saves, checks the confirmation and closes the window.
    auto saveStart = [&](const QString &value) {
        main->OpenProgramSettings();
        auto *window = qobject_cast<appshell::SettingsWindow *>(main->openSecondaryWindow());
        QVERIFY(window);
        QVERIFY(type(window, QStringLiteral("编辑框_单号起始值_业务单号"), value));
        for (const char *box : {"检货单号", "发货清单号", "调度单号"}) {
            const QString name = QStringLiteral("编辑框_单号起始值_") + QString::fromUtf8(box);
            if (text(window, name).isEmpty())
                QVERIFY(type(window, name, QStringLiteral("XX2700000")));
        }
        QVERIFY(click(window, QStringLiteral("按钮_单号起始值_保存")));
        QCOMPARE(fx.dialogs().lastText(), QStringLiteral("保存成功."));
        window->close();
        QTRY_VERIFY(main->isEnabled());
    };
    saveStart(first);
    for (int i = 0; i < used; ++i)
        QVERIFY(!saveDocument(SerialKind::Order).isEmpty());
    // A snapshot of all four counters after the first start value and the orders; only its
    // non-order entries are compared below.
    const StoredCounters inspections = storedCounters();
    if (!second.isEmpty())
        saveStart(second);
    QStringList issued;
    for (int i = 0; i < 3; ++i)
        issued << saveDocument(SerialKind::Order);
    QCOMPARE(issued, expected);
    // The other kinds' start values were saved unchanged the second time.
    if (!second.isEmpty()) {
        // mid(1) drops the order entry, so the comparison covers inspection, shipping list and
        // dispatch only.
        QCOMPARE(storedCounters().numbers.mid(1), inspections.numbers.mid(1));
        QCOMPARE(storedCounters().counts.mid(1), inspections.counts.mid(1));
    }
}

void TestSerialCounters::typedSerialNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::newRow("upper case") << "DD2500117" << "DD2500117";
    QTest::newRow("lower case") << "dd2500117" << "DD2500117";
    // Surrounding blanks are removed and letters are upper-cased; Yw2600001 becomes YW2600001.
    QTest::newRow("mixed, blanks around") << " Yw2600001  " << "YW2600001";
    // Digits pass through unchanged, and an empty entry stays empty.
    QTest::newRow("digits only") << "123456789" << "123456789";
    QTest::newRow("empty") << "" << "";
}

void TestSerialCounters::typedSerialNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QCOMPARE(appshell::typedSerialNumber(typed), number);
}

// While the counters cannot be read, nothing is proposed, and the part of
// the counters in a save lets the typed number through without touching
// them.
void TestSerialCounters::unreadableCountersLeaveTypedNumbersAlone()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The load runs while the number table is hidden, and the table is then restored. Storage is
    // readable again, but memory stays marked as unreadable for this run.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值 rename to 累加单号值_旧")));
    appshell::InitProgramState();
    loadCounters();
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("alter table 累加单号值_旧 rename to 累加单号值")));
    const StoredCounters before = storedCounters();
    QVERIFY(appshell::serialCountersUnreadable());
    // Unreadable counters do not block saves and propose no number, so documents can only get
    // typed numbers.
    QVERIFY(!appshell::serialCounterBlocksSaves(SerialKind::Order));
    QCOMPARE(appshell::proposedSerialNumber(SerialKind::Order), QString());
    platform::DbConnection documents;
    QVERIFY(documents.connect(platform::dataPath(QStringLiteral("main.mdb"))));
    // An issue on a main.mdb connection with no transaction begun: prepare succeeds with no
    // reason, commit succeeds, and neither counter table changes.
    appshell::SerialNumberIssue issue(SerialKind::Order);
    QString reason;
    QVERIFY(issue.prepare(documents, &reason));
    QVERIFY(reason.isEmpty());
    QVERIFY(issue.commit());
    QCOMPARE(storedCounters().numbers, before.numbers);
    QCOMPARE(storedCounters().counts, before.counts);

    // An empty counter read as such still refuses its documents.
    QVERIFY(execute(QStringLiteral("system.mdb"), QStringLiteral("update 累加单号值 set 业务单号 = ''")));
    appshell::FreeProgramState();
    appshell::InitProgramState();
    loadCounters();
    // This time the counters are readable, so the empty order counter blocks order saves while
    // dispatch, which still has a number, does not.
    QVERIFY(!appshell::serialCountersUnreadable());
    QVERIFY(appshell::serialCounterBlocksSaves(SerialKind::Order));
    QVERIFY(!appshell::serialCounterBlocksSaves(SerialKind::Dispatch));
}

// Creates the application object and runs every private slot of the class. The moc include that
// follows is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestSerialCounters)
#include "tst_serialcounters.moc"
