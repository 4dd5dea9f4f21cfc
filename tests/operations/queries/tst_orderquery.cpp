// The order query of QueryWindow: the seventeen conditions and the orders
// they list, the 55-column result list, the detail page and the way back,
// and the export of the list to a workbook read back with python3-xlrd.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/querywindow.h"
#include "operations/queries/orderquerydetailpage.h"
#include "operations/queries/orderquerypage.h"
#include "operations/queries/orderquerystore.h"
#include "platform/spreadsheetexport.h"
#include "dbrows.h"
#include "documentreaders.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QScreen>
#include <QAbstractItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace testsupport;
using appshell::MainWindow;
using appshell::QueryWindow;

namespace {

// Compared as a whole against the dialog text, so a single changed character fails every row that
// expects it.
const QString kNoCondition = QStringLiteral("您并没有选择任何查询条件并输入其它内容!查询取消.");

// Three orders; the expected quantities differ from the actual ones so that
// a query on the wrong column shows.
bool seedOrders()
{
    // Order a fills almost every column. Its 预计件数 9 against 实际件数 5 separates the two piece
    // columns, 实收费用 1205 feeds the capital amount on the detail page, and the two-line 重要提示 checks
    // that newlines survive. It has no 货物到达时间, so that cell stays empty.
    const QVariantMap a = {
        {QStringLiteral("业务单号"), QStringLiteral("YW0000001")},
        {QStringLiteral("发货方式"), QStringLiteral("班车")},
        {QStringLiteral("实际发货单位"), QStringLiteral("甲公司")},
        {QStringLiteral("发货类型"), QStringLiteral("到门")},
        {QStringLiteral("结算方式"), QStringLiteral("月结")},
        {QStringLiteral("货物名称"), QStringLiteral("电视")},
        {QStringLiteral("原包装"), QStringLiteral("纸箱")},
        {QStringLiteral("预计件数"), 9},
        {QStringLiteral("实际件数"), 5},
        {QStringLiteral("预计重量"), 90},
        {QStringLiteral("实际重量"), 100},
        {QStringLiteral("预计体积"), 1},
        {QStringLiteral("实际体积"), 2},
        {QStringLiteral("计泡否"), QStringLiteral("是")},
        {QStringLiteral("计泡重量"), 30},
        {QStringLiteral("希望到达时间"), QStringLiteral("2026-04-01 08:30:00")},
        {QStringLiteral("重要提示"), QStringLiteral("小心轻放\n勿倒置")},
        {QStringLiteral("到达地"), QStringLiteral("北京")},
        {QStringLiteral("委托人姓名"), QStringLiteral("张三")},
        {QStringLiteral("委托单位"), QStringLiteral("某公司")},
        {QStringLiteral("委托电话"), QStringLiteral("0101234")},
        {QStringLiteral("委托手机"), QStringLiteral("13900000001")},
        {QStringLiteral("代收货款否"), QStringLiteral("是")},
        {QStringLiteral("代收货款金额"), 800},
        {QStringLiteral("保险否"), QStringLiteral("否")},
        {QStringLiteral("中转否"), QStringLiteral("是")},
        {QStringLiteral("派送否"), QStringLiteral("否")},
        {QStringLiteral("运费"), 1100},
        {QStringLiteral("实收费用"), 1205},
        {QStringLiteral("开票人"), QStringLiteral("李四")},
        {QStringLiteral("开票时间"), QStringLiteral("2026-03-01 09:00:00")},
        {QStringLiteral("回单否"), QStringLiteral("是")},
        {QStringLiteral("签收时间"), QStringLiteral("2026-03-10 10:00:00")},
        {QStringLiteral("结款否"), QStringLiteral("是")},
        {QStringLiteral("签收录入时间"), QStringLiteral("2026-03-10 18:05:09")},
    };
    // Order b leaves many columns unset and has 实收费用 0, so the detail page must show "零元整" and
    // clear the boxes ticked for a. Its 签收时间 of 03-20 lies outside the 03-01 to 03-15 sign-off
    // range.
    const QVariantMap b = {
        {QStringLiteral("业务单号"), QStringLiteral("YW0000002")},
        {QStringLiteral("发货方式"), QStringLiteral("航空")},
        {QStringLiteral("实际发货单位"), QStringLiteral("乙公司")},
        {QStringLiteral("发货类型"), QStringLiteral("到港自提")},
        {QStringLiteral("结算方式"), QStringLiteral("现结")},
        {QStringLiteral("货物名称"), QStringLiteral("冰箱")},
        {QStringLiteral("预计件数"), 1},
        {QStringLiteral("实际件数"), 10},
        {QStringLiteral("实际重量"), 200},
        {QStringLiteral("实际体积"), 3},
        {QStringLiteral("计泡否"), QStringLiteral("否")},
        {QStringLiteral("到达地"), QStringLiteral("上海")},
        {QStringLiteral("委托人姓名"), QStringLiteral("王五")},
        {QStringLiteral("委托单位"), QStringLiteral("某公司")},
        {QStringLiteral("代收货款否"), QStringLiteral("否")},
        {QStringLiteral("回单否"), QStringLiteral("否")},
        {QStringLiteral("结款否"), QStringLiteral("否")},
        {QStringLiteral("实收费用"), 0},
        {QStringLiteral("开票人"), QStringLiteral("李四")},
        {QStringLiteral("开票时间"), QStringLiteral("2026-03-05 12:00:00")},
        {QStringLiteral("签收时间"), QStringLiteral("2026-03-20 10:00:00")},
    };
    // Order c carries a quote in 委托单位 to test that a value is matched as text. Its 开票时间 is exactly
    // midnight of 2026-03-10, so an upper bound of "2026年3月10日" excludes it when bounds are
    // exclusive.
    const QVariantMap c = {
        {QStringLiteral("业务单号"), QStringLiteral("YW0000003")},
        {QStringLiteral("发货方式"), QStringLiteral("铁路")},
        {QStringLiteral("实际发货单位"), QStringLiteral("丙公司")},
        {QStringLiteral("发货类型"), QStringLiteral("到门")},
        {QStringLiteral("结算方式"), QStringLiteral("到付")},
        {QStringLiteral("货物名称"), QStringLiteral("电视")},
        {QStringLiteral("实际件数"), 15},
        {QStringLiteral("实际重量"), 50},
        {QStringLiteral("实际体积"), 5},
        {QStringLiteral("到达地"), QStringLiteral("广州")},
        {QStringLiteral("委托人姓名"), QStringLiteral("赵六")},
        {QStringLiteral("委托单位"), QStringLiteral("O'Brien公司")},
        {QStringLiteral("开票人"), QStringLiteral("王")},
        {QStringLiteral("开票时间"), QStringLiteral("2026-03-10 00:00:00")},
    };
    const QString main = QStringLiteral("main.mdb");
    const QString table = QStringLiteral("业务单");
    // && stops at the first failed insert. The expected lists below follow this insertion order:
    // YW0000001, then 2, then 3.
    return insertRow(main, table, a) && insertRow(main, table, b) && insertRow(main, table, c);
}

QJsonArray readWorkbook(const QString &path, QString *error)
{
    return testsupport::readWorkbookCells(path, error);
}

// One ticked condition: its check box, the value for the tested control
// and the second value (the to bound, or the number after the operator).
struct Tick {
    // A leading '!' makes applyTicks fill the controls but leave the box unticked, to show that a
    // typed value without a tick is ignored.
    QString key;
    QString value;
    QString value2;
};
using Ticks = QList<Tick>;

} // namespace

// Registers Tick so that QTest can hold Ticks, a QList of it, as a data column; the list's
// metatype is built from its element's.
Q_DECLARE_METATYPE(Tick)

class TestOrderQuery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void conditions_data();
    void conditions();
    void listShowsEveryColumnAsText();
    void secondQueryReplacesTheList();
    void pagesFitTheirWindowSizes();
    void orderNumberBoxTakesNineBytes();
    void detailShowsTheOrderAndReturns();
    void doubleClickWithoutSelection();
    void detailOfAnOrderDeletedSinceTheQuery();
    void exportCancelled();
    void exportWithoutRows();
    void exportWritesTheListAsShown();
    void exportWritesNumbersAsNumbers_data();
    void exportWritesNumbersAsNumbers();
    void detailShowsTheClickedRowOfASharedNumber();
    void detailDateTimesReadFromTheYear_data();
    void detailDateTimesReadFromTheYear();
    void clicksDuringALongWalkRunItOnce();
    void closeDuringWorkCancelsIt_data();
    void closeDuringWorkCancelsIt();

private:
    // Opens the main window as 管理员 and then the order query. It returns null if the child window
    // is not a QueryWindow, and init's QVERIFY stops on that.
    QueryWindow *openQueryWindow();
    void applyTicks(const Ticks &ticks);
    QStringList listedNumbers() const;
    QTableView *list() const;
    // The text a list cell shows (row -1: the column title).
    QString shownText(int row, int col) const;
    // Clicks once to select the row, then double-clicks the same point; the detail page opens on
    // the selected row, as doubleClickWithoutSelection shows.
    void doubleClickRow(int row);

    // Same ownership and teardown order as in the customer query test: the fixture goes last in
    // cleanup.
    std::unique_ptr<ProgramFolderFixture> m_fx;
    QPointer<MainWindow> m_main;
    QPointer<QueryWindow> m_window;
};

// Seeds the three orders before the window exists, so the first query already sees them.
void TestOrderQuery::init()
{
    m_fx = std::make_unique<ProgramFolderFixture>();
    QVERIFY(m_fx->isValid());
    QVERIFY(seedOrders());
    QVERIFY(openQueryWindow());
}

void TestOrderQuery::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
    m_fx.reset();
}

// One click, one action: clicks on 开始查询 while a long walk runs (its
// progress shown) do not start the query again when it ends.
void TestOrderQuery::clicksDuringALongWalkRunItOnce()
{
    // 委托单位 = 某公司 matches a, b and every bulk-inserted row, which is why each run expects inserted
    // + 2 rows.
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    auto *start = m_window->findChild<QAbstractButton *>(QStringLiteral("超级按钮_业务单查询_开始查询"));
    QVERIFY(start);

    // How often a single click resets the list.
    int resets = 0;
    // Zeroes the counter and counts modelReset on the model the list holds now. The lambda
    // captures resets by reference, so it must be disconnected before the locals go away.
    auto countResets = [&] {
        resets = 0;
        connect(list()->model(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
    };

    // The walk must outlast the moment its progress shows, whatever the
    // machine's speed: rows are added until one run takes long enough.
    int inserted = 0;
    int resetsOfOneRun = 0;
    // At most six rounds, each adding 150000 rows and timing one query, stopping once a run takes
    // at least 1500 ms. The numbers are YW plus seven digits of i + 10 + inserted: the first round
    // writes YW0000011 to YW0150010 and the second starts at YW0150011, so they never clash with
    // YW0000001 to 3.
    for (int round = 0; round < 6; ++round) {
        {
            // The connection is scoped to this block, so it is closed and destroyed before the
            // window queries the same file.
            platform::DbConnection connection;
            QVERIFY(connection.connect(m_fx->dataPath(QStringLiteral("main.mdb"))));
            QVERIFY(connection.execute(
                QStringLiteral("insert into 业务单 (业务单号, 委托单位, 开票人, 开票时间) with recursive n(i) as "
                               "(select 1 union all select i + 1 from n where i < 150000) "
                               "select printf('YW%07d', i + %1), '某公司', '李四', '2026-03-01 09:00:00' from n")
                    .arg(10 + inserted)));
            connection.close();
        }
        inserted += 150000;
        countResets();
        QElapsedTimer clock;
        clock.start();
        // The query runs inside the click's handling, so took measures how long mouseClick was
        // held by the walk.
        QTest::mouseClick(start, Qt::LeftButton);
        const qint64 took = clock.elapsed();
        QTest::qWait(100);
        // The last round's reset count is the baseline: a run disturbed by extra clicks must reset
        // the list exactly as often.
        resetsOfOneRun = resets;
        QCOMPARE(list()->model()->rowCount(), inserted + 2);
        // Drops every connection from the model to this test object, so the next countResets
        // starts with a single counting connection.
        disconnect(list()->model(), nullptr, this, nullptr);
        if (took >= 1500)
            break;
    }

    // More clicks (up to three) while the progress is shown.
    int clicksDuring = 0;
    // Every 20 ms, any visible QProgressDialog among the top-level widgets means the walk is under
    // way, and the start button is clicked again, at most three times in all.
    QTimer clicker;
    connect(&clicker, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QProgressDialog *>(w);
            if (dialog && dialog->isVisible() && clicksDuring < 3) {
                ++clicksDuring;
                QTest::mouseClick(start, Qt::LeftButton);
            }
        }
    });
    countResets();
    m_fx->dialogs().clear();
    clicker.start(20);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::qWait(200);
    clicker.stop();
    // At least one extra click must have reached the button while the progress showed; otherwise
    // the checks below would pass without testing anything.
    QVERIFY(clicksDuring >= 1);
    // Equal reset counts, an unchanged row count and no messages show that the extra clicks did
    // not start a second query after the first ended.
    QCOMPARE(resets, resetsOfOneRun);
    QCOMPARE(list()->model()->rowCount(), inserted + 2);
    QVERIFY(m_fx->dialogs().messages().isEmpty());
}

// Each combination of the work (query or export) and the way the window is closed, passed to
// CloseDuringWork.
void TestOrderQuery::closeDuringWorkCancelsIt_data()
{
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<CloseDuringWork::How>("how");
    QTest::newRow("query, window manager") << false << CloseDuringWork::ByWindowManager;
    QTest::newRow("query, close()") << false << CloseDuringWork::ByCall;
    QTest::newRow("export, window manager") << true << CloseDuringWork::ByWindowManager;
    QTest::newRow("export, close()") << true << CloseDuringWork::ByCall;
}

// The window closed in the middle of its query walk or of the export of its
// list: it stays while the work reads what it owns, the work stops as if
// cancelled (the export says so and writes no file), and then the window
// goes and the main window takes input again.
void TestOrderQuery::closeDuringWorkCancelsIt()
{
    QFETCH(bool, exporting);
    QFETCH(CloseDuringWork::How, how);
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    const QString path = m_fx->path(QStringLiteral("导出电子表格/业务单查询/结果.xls"));
    // An export needs a listed result, so the query runs first and must list a and b. The close
    // then happens during the export click instead.
    if (exporting) {
        QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
        QCOMPARE(list()->model()->rowCount(), 2);
    }
    m_fx->dialogs().clear();
    if (exporting)
        m_fx->dialogs().fileNext(path);
    {
        // The closer exists only for the duration of the click. After it, asked() confirms a close
        // was requested during the work, yet the window is still shown and the main window still
        // disabled.
        CloseDuringWork closer(m_window, how);
        QVERIFY(click(m_window, exporting ? QStringLiteral("超级按钮_业务单查询_导出")
                                          : QStringLiteral("超级按钮_业务单查询_开始查询")));
        QVERIFY(closer.asked());
        QVERIFY(m_window && m_window->isVisible());
        QVERIFY(!m_main->isEnabled());
    }
    // An export stopped this way reports the OrderQueryResults cancel message and writes no file.
    // A stopped query shows no message and leaves the list empty.
    if (exporting) {
        QCOMPARE(m_fx->dialogs().messages(),
                 QStringList{platform::exportCancelledMessage(platform::SpreadsheetExport::OrderQueryResults)});
        QVERIFY(!QFile::exists(path));
    } else {
        QVERIFY(m_fx->dialogs().messages().isEmpty());
        QCOMPARE(list()->model()->rowCount(), 0);
    }
    // QTRY_VERIFY polls until the QPointer turns null, i.e. until the window has actually been
    // deleted after its work ended.
    QTRY_VERIFY(!m_window);
    QVERIFY(m_main->isEnabled());
}

QueryWindow *TestOrderQuery::openQueryWindow()
{
    m_main = operationstest::showMainWindow(QStringLiteral("管理员"));
    m_main->OpenOrderQuery();
    m_window = qobject_cast<QueryWindow *>(m_main->openChildWindow());
    return m_window;
}

// Every list helper goes through this lookup, so each one reads the model the view holds at the
// moment of the call.
QTableView *TestOrderQuery::list() const
{
    return find<QTableView>(m_window, QStringLiteral("超级列表框_业务单查询_查询结果"));
}

// index().data() uses Qt::DisplayRole, so this is the text the view draws, not a raw stored value.
QString TestOrderQuery::shownText(int row, int col) const
{
    const QAbstractItemModel *m = list()->model();
    if (row < 0)
        return m->headerData(col, Qt::Horizontal).toString();
    return m->index(row, col).data().toString();
}

// Column 0 is the 业务单号 column, so this yields the listed order numbers top to bottom.
QStringList TestOrderQuery::listedNumbers() const
{
    QStringList numbers;
    for (int r = 0; r < list()->model()->rowCount(); ++r)
        numbers << shownText(r, 0);
    return numbers;
}

// Maps each tick key to its one or two controls: a single edit or combo, a from/to pair of date
// edits, or an operator combo followed by its number edit. value goes to the first control and
// value2 to the second. The key 委托人 ticks the box whose column is 委托人姓名.
void TestOrderQuery::applyTicks(const Ticks &ticks)
{
    static const QHash<QString, QStringList> controls = {
        {QStringLiteral("业务单号"), {QStringLiteral("编辑框_业务单查询_业务单号")}},
        {QStringLiteral("发货方式"), {QStringLiteral("组合框_业务单查询_发货方式")}},
        {QStringLiteral("发货类型"), {QStringLiteral("组合框_业务单查询_发货类型")}},
        {QStringLiteral("实际发货单位"), {QStringLiteral("编辑框_业务单查询_实际发货单位")}},
        {QStringLiteral("结算方式"), {QStringLiteral("组合框_业务单查询_结算方式")}},
        {QStringLiteral("货物名称"), {QStringLiteral("编辑框_业务单查询_货物名称")}},
        {QStringLiteral("到达地"), {QStringLiteral("编辑框_业务单查询_到达地")}},
        {QStringLiteral("签收时间"),
         {QStringLiteral("编辑框_业务单查询_从签收时间"), QStringLiteral("编辑框_业务单查询_到签收时间")}},
        {QStringLiteral("委托人"), {QStringLiteral("编辑框_业务单查询_委托人")}},
        {QStringLiteral("委托单位"), {QStringLiteral("编辑框_业务单查询_委托单位")}},
        {QStringLiteral("委托电话"), {QStringLiteral("编辑框_业务单查询_委托电话")}},
        {QStringLiteral("委托手机"), {QStringLiteral("编辑框_业务单查询_委托手机")}},
        {QStringLiteral("件数"), {QStringLiteral("组合框_业务单查询_件数"), QStringLiteral("编辑框_业务单查询_件数")}},
        {QStringLiteral("重量"), {QStringLiteral("组合框_业务单查询_重量"), QStringLiteral("编辑框_业务单查询_重量")}},
        {QStringLiteral("体积"), {QStringLiteral("组合框_业务单查询_体积"), QStringLiteral("编辑框_业务单查询_体积")}},
        {QStringLiteral("开票人"), {QStringLiteral("编辑框_业务单查询_开票人")}},
        {QStringLiteral("开票时间"),
         {QStringLiteral("编辑框_业务单查询_从开票时间"), QStringLiteral("编辑框_业务单查询_到从开票时间")}},
    };
    for (const Tick &t : ticks) {
        // The '!' prefix only switches the tick off; the controls are still filled.
        const bool untickedValue = t.key.startsWith(u'!');
        const QString key = untickedValue ? t.key.mid(1) : t.key;
        // A QVERIFY failure here returns from applyTicks alone, but QTest still marks the test as
        // failed.
        QVERIFY2(controls.contains(key), qPrintable(key));
        QVERIFY(setChecked(m_window, QStringLiteral("选择框_业务单查询_") + key, !untickedValue));
        const QStringList names = controls.value(key);
        // A non-editable combo is chosen by item, and an empty value leaves it untouched, so "no
        // operator" stays unselected. Edits and editable combos are typed into.
        auto put = [&](const QString &name, const QString &value) {
            auto *combo = qobject_cast<QComboBox *>(findObject(m_window, name));
            if (combo && !combo->isEditable()) {
                if (!value.isEmpty())
                    QVERIFY(choose(m_window, name, value));
            } else {
                QVERIFY(type(m_window, name, value));
            }
        };
        put(names.at(0), t.value);
        if (names.size() > 1)
            put(names.at(1), t.value2);
    }
}

// Each row gives the ticks, the order numbers listed in table order, and the single message
// expected, or empty for none.
void TestOrderQuery::conditions_data()
{
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");

    const QString n1 = QStringLiteral("YW0000001"), n2 = QStringLiteral("YW0000002"),
                  n3 = QStringLiteral("YW0000003");
    // value2 defaults to empty, so a single-control tick needs only a key and a value.
    auto t = [](const char *key, const char *value, const char *value2 = "") {
        return Tick{QString::fromUtf8(key), QString::fromUtf8(value), QString::fromUtf8(value2)};
    };
    QTest::newRow("order number") << Ticks{t("业务单号", "YW0000002")} << QStringList{n2} << QString();
    QTest::newRow("consignor company only") << Ticks{t("委托单位", "某公司")} << QStringList{n1, n2} << QString();
    QTest::newRow("ticked but empty") << Ticks{t("业务单号", "")} << QStringList{} << kNoCondition;
    QTest::newRow("typed but not ticked") << Ticks{t("!货物名称", "电视")} << QStringList{} << kNoCondition;
    QTest::newRow("empty tick beside a counted one")
        << Ticks{t("到达地", ""), t("货物名称", "电视")} << QStringList{n1, n3} << QString();
    QTest::newRow("two conditions") << Ticks{t("货物名称", "电视"), t("到达地", "广州")} << QStringList{n3}
                                    << QString();
    QTest::newRow("shipping way typed") << Ticks{t("发货方式", "航空")} << QStringList{n2} << QString();
    QTest::newRow("kind and issuer") << Ticks{t("发货类型", "到门"), t("开票人", "李四")} << QStringList{n1}
                                     << QString();
    QTest::newRow("settlement") << Ticks{t("结算方式", "到付")} << QStringList{n3} << QString();
    QTest::newRow("sender unit") << Ticks{t("实际发货单位", "乙公司")} << QStringList{n2} << QString();
    QTest::newRow("consignor name") << Ticks{t("委托人", "张三")} << QStringList{n1} << QString();
    QTest::newRow("phone and mobile")
        << Ticks{t("委托电话", "0101234"), t("委托手机", "13900000001")} << QStringList{n1} << QString();
    QTest::newRow("quote inside a value") << Ticks{t("委托单位", "O'Brien公司")} << QStringList{n3} << QString();
    // A name typed with a blank is the same name.
    QTest::newRow("value with trailing blank") << Ticks{t("委托单位", "某公司 ")} << QStringList{n1, n2} << QString();
    // On 实际件数 (5, 10, 15), "> 8" gives YW0000002 and YW0000003. On 预计件数 (9, 1, none) it would give
    // YW0000001, so the expected list catches a query on the wrong column.
    QTest::newRow("pieces above: actual, not expected")
        << Ticks{t("件数", ">", "8")} << QStringList{n2, n3} << QString();
    QTest::newRow("pieces equal") << Ticks{t("件数", "=", "5")} << QStringList{n1} << QString();
    // Bounds are read as a save reads a typed number.
    QTest::newRow("pieces above, full-width digits")
        << Ticks{t("件数", ">", "８")} << QStringList{n2, n3} << QString();
    QTest::newRow("pieces equal, full-width ten") << Ticks{t("件数", "=", "１０")} << QStringList{n2} << QString();
    QTest::newRow("invoice range, full-width and two-digit years")
        << Ticks{t("开票时间", "２０２６年２月１日", "26年3月11日")} << QStringList{n1, n2, n3} << QString();
    // 实际重量 100, 200, 50 with "< 150" leaves a and c.
    QTest::newRow("weight below") << Ticks{t("重量", "<", "150")} << QStringList{n1, n3} << QString();
    // 实际体积 2, 3, 5 with "> 2" leaves b and c, because 2 itself is not above 2.
    QTest::newRow("volume above") << Ticks{t("体积", ">", "2")} << QStringList{n2, n3} << QString();
    // A chosen operator with an empty or unreadable number still counts as a condition: the query
    // runs and lists nothing, with no message. Without an operator, the number is not counted at
    // all.
    QTest::newRow("operator with empty value") << Ticks{t("件数", ">", "")} << QStringList{} << QString();
    QTest::newRow("operator with no number") << Ticks{t("件数", "<", "abc")} << QStringList{} << QString();
    QTest::newRow("number without operator") << Ticks{t("件数", "", "5")} << QStringList{} << kNoCondition;
    // Order a was issued at exactly 2026-03-01 09:00:00 and c at exactly 2026-03-10 00:00:00, so
    // exclusive bounds leave only b.
    QTest::newRow("invoice range excludes both bounds")
        << Ticks{t("开票时间", "2026年3月1日9时0分0秒", "2026年3月10日")} << QStringList{n2} << QString();
    QTest::newRow("invoice range wide") << Ticks{t("开票时间", "2026年2月1日", "2026年3月11日")}
                                        << QStringList{n1, n2, n3} << QString();
    // A bound of a range in use that is empty or no date is named.
    QTest::newRow("invoice range without upper bound")
        << Ticks{t("开票时间", "2026年1月1日", "")} << QStringList{} << QStringLiteral("到开票时间不能为空");
    // Sign-off times: a on 03-10 falls inside, b on 03-20 falls outside, and c has none.
    QTest::newRow("sign-off range") << Ticks{t("签收时间", "2026-03-01", "2026-03-15")} << QStringList{n1}
                                    << QString();
    QTest::newRow("sign-off range without upper bound")
        << Ticks{t("签收时间", "2026-03-01", "")} << QStringList{} << QStringLiteral("到签收时间不能为空");
    // Each bad bound gives a message naming that bound, and conditions then checks that no stored
    // condition is left behind.
    QTest::newRow("range bound that is no date")
        << Ticks{t("签收时间", "1", "3")} << QStringList{} << QStringLiteral("从签收时间无法识别: 1");
    QTest::newRow("upper bound that is no date")
        << Ticks{t("签收时间", "2026-03-01", "2026-02-30")} << QStringList{}
        << QStringLiteral("到签收时间无法识别: 2026-02-30");
    QTest::newRow("invoice upper bound that is no date")
        << Ticks{t("开票时间", "2026年3月1日", "下周二")} << QStringList{} << QStringLiteral("到开票时间无法识别: 下周二");
    QTest::newRow("to bound without from bound")
        << Ticks{t("开票时间", "", "2026年3月11日")} << QStringList{} << QStringLiteral("从开票时间不能为空");
    QTest::newRow("range bound beside a counted condition")
        << Ticks{t("货物名称", "电视"), t("签收时间", "2026-03-01", "")} << QStringList{}
        << QStringLiteral("到签收时间不能为空");
    QTest::newRow("unticked range with a bad bound is left out")
        << Ticks{t("货物名称", "电视"), t("!签收时间", "1", "")} << QStringList{n1, n3} << QString();
    // A ticked range with both bounds empty is skipped like an empty edit, so only 冰箱 counts and b
    // is listed.
    QTest::newRow("ticked range with both bounds empty is left out")
        << Ticks{t("签收时间", "", ""), t("货物名称", "冰箱")} << QStringList{n2} << QString();
}

// The dialog list must match exactly. After any message, appshell::state().OrderQueryCondition
// must be empty, so a refused query keeps no condition for later use.
void TestOrderQuery::conditions()
{
    QFETCH(Ticks, ticks);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);

    applyTicks(ticks);
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(listedNumbers(), expected);
    QCOMPARE(m_fx->dialogs().messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QVERIFY(appshell::state().OrderQueryCondition.isEmpty());
}

// The stored condition text is checked exactly, spacing included. Dates are shown without zero
// padding: 2026-04-01 08:30:00 becomes "2026年4月1日8时30分0秒" and 18:05:09 becomes "18时5分9秒". Cell 7
// is 预计件数 (9), cell 8 is 实际件数 (5), cell 44 is 开票时间 and cell 45 the arrival time.
void TestOrderQuery::listShowsEveryColumnAsText()
{
    applyTicks({Tick{QStringLiteral("业务单号"), QStringLiteral("YW0000001"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    // Only the one condition, without a leading " and ".
    QCOMPARE(appshell::state().OrderQueryCondition, QStringLiteral("业务单号= ?"));

    QAbstractItemModel *l = list()->model();
    QCOMPARE(l->columnCount(), 55);
    QCOMPARE(shownText(-1, 0), QStringLiteral("业务单号"));
    QCOMPARE(shownText(-1, 28), QStringLiteral("代收货款否"));
    QCOMPARE(shownText(-1, 54), QStringLiteral("签收录入时间"));
    QCOMPARE(l->rowCount(), 1);
    auto cell = [&](int c) { return shownText(0, c); };
    QCOMPARE(cell(7), QStringLiteral("9"));
    QCOMPARE(cell(8), QStringLiteral("5"));
    QCOMPARE(cell(13), QStringLiteral("是"));
    QCOMPARE(cell(15), QStringLiteral("2026年4月1日8时30分0秒"));
    QCOMPARE(cell(16), QStringLiteral("小心轻放\n勿倒置"));
    QCOMPARE(cell(29), QStringLiteral("800"));
    QCOMPARE(cell(42), QStringLiteral("1205"));
    QCOMPARE(cell(44), QStringLiteral("2026年3月1日9时0分0秒"));
    QCOMPARE(cell(45), QString());       // no arrival time stored
    QCOMPARE(cell(49), QStringLiteral("2026年3月10日10时0分0秒"));
    QCOMPARE(cell(54), QStringLiteral("2026年3月10日18时5分9秒"));
}

// The second query must replace the first result, not add to it. 电视 matches a (5 pieces) and c
// (15), and "> 10" keeps only c. The stored condition joins the two clauses with " and ".
void TestOrderQuery::secondQueryReplacesTheList()
{
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(listedNumbers().size(), 2);
    QCOMPARE(appshell::state().OrderQueryCondition, QStringLiteral("委托单位=?"));

    QVERIFY(setChecked(m_window, QStringLiteral("选择框_业务单查询_委托单位"), false));
    applyTicks({Tick{QStringLiteral("货物名称"), QStringLiteral("电视"), QString()},
                Tick{QStringLiteral("件数"), QStringLiteral(">"), QStringLiteral("10")}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(listedNumbers(), QStringList{QStringLiteral("YW0000003")});
    QCOMPARE(appshell::state().OrderQueryCondition, QStringLiteral("货物名称= ? and 实际件数 > ?"));

    // A query without conditions empties the list before it stops.
    QVERIFY(setChecked(m_window, QStringLiteral("选择框_业务单查询_货物名称"), false));
    QVERIFY(setChecked(m_window, QStringLiteral("选择框_业务单查询_件数"), false));
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(list()->model()->rowCount(), 0);
    QCOMPARE(m_fx->dialogs().lastText(), kNoCondition);
}

// Each page index is paired with the size its opening gives the window.
void TestOrderQuery::pagesFitTheirWindowSizes()
{
    // Each page's layout fits in the size its opening gives the window, and
    // no page holds the window above that size.
    struct Opening {
        int page;
        QSize size;
    };
    const Opening openings[] = {{1, {734, 526}}, {2, {389, 276}}, {3, {171, 304}}, {4, {798, 496}}};
    for (const Opening &o : openings) {
        m_window->pageTabs()->setCurrentIndex(o.page);
        // The layout is activated before resize, so a pending layout pass cannot change the size
        // afterwards. An exact size match then proves no minimum holds the window larger.
        m_window->layout()->activate();
        m_window->resize(o.size);
        QCOMPARE(m_window->size(), o.size);
        QWidget *page = m_window->pageTabs()->widget(o.page);
        QVERIFY(page->layout());
        const QSize need = page->layout()->minimumSize();
        QVERIFY2(need.width() <= page->width() && need.height() <= page->height(),
                 qPrintable(QStringLiteral("page %1 needs %2x%3, has %4x%5")
                                .arg(o.page)
                                .arg(need.width())
                                .arg(need.height())
                                .arg(page->width())
                                .arg(page->height())));
    }
}

// A ten-character ASCII number is cut to its first nine characters, and five Chinese characters
// are cut to the first four.
void TestOrderQuery::orderNumberBoxTakesNineBytes()
{
    QVERIFY(type(m_window, QStringLiteral("编辑框_业务单查询_业务单号"), QStringLiteral("YW00000012")));
    QCOMPARE(text(m_window, QStringLiteral("编辑框_业务单查询_业务单号")), QStringLiteral("YW0000001"));
    QVERIFY(type(m_window, QStringLiteral("编辑框_业务单查询_业务单号"), QStringLiteral("业务单号单")));
    QCOMPARE(text(m_window, QStringLiteral("编辑框_业务单查询_业务单号")), QStringLiteral("业务单号"));
    // The operator combos offer their three items and start with none chosen.
    QComboBox *op = find<QComboBox>(m_window, QStringLiteral("组合框_业务单查询_重量"));
    QVERIFY(op);
    QCOMPARE(op->count(), 3);
    QCOMPARE(op->itemText(0), QStringLiteral(">"));
    QCOMPARE(op->itemText(1), QStringLiteral("="));
    QCOMPARE(op->itemText(2), QStringLiteral("<"));
    QCOMPARE(op->currentText(), QString());
    QCOMPARE(text(m_window, QStringLiteral("组合框_业务单查询_发货方式")), QString());
}

// Column 1 is used, and scrollTo brings the cell into the viewport, because visualRect gives no
// usable point for a cell out of view.
void TestOrderQuery::doubleClickRow(int row)
{
    QTableView *l = list();
    const QModelIndex item = l->model()->index(row, 1);
    QVERIFY(item.isValid());
    l->scrollTo(item);
    const QPoint at = l->visualRect(item).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
}

// Row 0 is YW0000001 (order a). The detail page is tab 4, untitled, without close or min/max
// buttons, and the main window stays disabled.
void TestOrderQuery::detailShowsTheOrderAndReturns()
{
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(listedNumbers().size(), 2);

    doubleClickRow(0);
    QCOMPARE(m_fx->dialogs().count(), 0);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->pageTabs()->currentIndex(), 4);
    QCOMPARE(m_window->windowTitle(), QString());
    // 798 × 496, as far as the screen leaves room for it with its frame
    // (the test screen is barely wider than the window), centred with it.
    const QRect available = m_window->screen()->availableGeometry();
    const QMargins frameMargins = appshell::windowFrame(m_window);
    // The expected size is 798×496 cut to the available area minus the frame; the position checks
    // allow 1 pixel for the halving in centring.
    QCOMPARE(m_window->size(), QSize(798, 496).boundedTo(available.size().shrunkBy(frameMargins)));
    QVERIFY(m_window->windowFlags().testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QVERIFY(!m_main->isEnabled());
    const QRect frame = m_window->geometry().marginsAdded(frameMargins);
    QVERIFY(available.contains(frame));
    QVERIFY(qAbs(frame.x() - (available.x() + (available.width() - frame.width()) / 2)) <= 1);
    QVERIFY(qAbs(frame.y() - (available.y() + (available.height() - frame.height()) / 2)) <= 1);

    auto edit = [&](const char *column) {
        return text(m_window, QStringLiteral("编辑框_受理查询_") + QString::fromUtf8(column));
    };
    auto box = [&](const char *column) {
        QCheckBox *b = find<QCheckBox>(m_window, QStringLiteral("选择框_受理查询_") + QString::fromUtf8(column));
        return b && b->isChecked();
    };
    QCOMPARE(edit("业务单号"), QStringLiteral("YW0000001"));
    QCOMPARE(edit("发货方式"), QStringLiteral("班车"));
    QCOMPARE(edit("预计件数"), QStringLiteral("9"));
    QCOMPARE(edit("实际件数"), QStringLiteral("5"));
    QCOMPARE(edit("希望到达时间"), QStringLiteral("2026年4月1日8时30分0秒"));
    QCOMPARE(edit("委托手机"), QStringLiteral("13900000001"));
    QCOMPARE(edit("代收货款金额"), QStringLiteral("800"));
    QCOMPARE(edit("实收费用"), QStringLiteral("1205"));
    // 1205 must appear in capitals as "壹仟贰佰零伍元整".
    QCOMPARE(edit("实收费用大写"), QStringLiteral("壹仟贰佰零伍元整"));
    QCOMPARE(edit("签收时间"), QStringLiteral("2026年3月10日10时0分0秒"));
    QCOMPARE(edit("货物到达时间"), QString());
    QCOMPARE(text(m_window, QStringLiteral("超级编辑框_受理查询_重要提示")), QStringLiteral("小心轻放\n勿倒置"));
    QCOMPARE(text(m_window, QStringLiteral("选择框_受理查询_计泡否")), QStringLiteral("计泡否(是否轻泡货物)"));
    QVERIFY(box("计泡否"));
    QVERIFY(box("代收货款否"));
    QVERIFY(!box("保险否"));
    QVERIFY(box("中转否"));
    QVERIFY(!box("派送否"));
    QVERIFY(box("回单否"));
    QVERIFY(box("结款否"));

    // Back to the query page: its size, caption (one blank) and control box;
    // conditions and list kept.
    QVERIFY(click(m_window, QStringLiteral("按钮_受理查询_返回")));
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->pageTabs()->currentIndex(), 1);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("业务单查询 (允许多条件查询)"));
    QCOMPARE(m_window->size(), QSize(734, 526));
    QVERIFY(!m_window->windowFlags().testFlag(Qt::CustomizeWindowHint));
    QCOMPARE(listedNumbers().size(), 2);
    QCOMPARE(text(m_window, QStringLiteral("编辑框_业务单查询_委托单位")), QStringLiteral("某公司"));
    QVERIFY(!m_main->isEnabled());

    // The second order: every box follows it, the ticks of the first go.
    doubleClickRow(1);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 4);
    QCOMPARE(edit("业务单号"), QStringLiteral("YW0000002"));
    QCOMPARE(edit("实收费用大写"), QStringLiteral("零元整"));
    QVERIFY(!box("计泡否"));
    QVERIFY(!box("代收货款否"));
    QVERIFY(!box("中转否"));
    QVERIFY(!box("回单否"));
    QVERIFY(!box("结款否"));
    QCOMPARE(text(m_window, QStringLiteral("超级编辑框_受理查询_重要提示")), QString());
}

// A double-click on the empty list at (10, 10) and one below the two listed rows with the
// selection cleared must both give "所选表行为空!" and stay on tab 1. The window title must still be the
// opening one, with two blanks.
void TestOrderQuery::doubleClickWithoutSelection()
{
    // An empty list, then a list with rows but none selected.
    QTableView *l = list();
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_fx->dialogs().messages(), QStringList{QStringLiteral("所选表行为空!")});
    QCOMPARE(m_window->pageTabs()->currentIndex(), 1);

    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    l->clearSelection();
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, l->viewport()->height() - 5));
    QCOMPARE(m_fx->dialogs().lastText(), QStringLiteral("所选表行为空!"));
    QCOMPARE(m_window->pageTabs()->currentIndex(), 1);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("业务单查询  (允许多条件查询)"));
}

// Another desk deletes a listed order after the query: its double-click
// says that the order no longer exists, shows no (empty) detail page, and
// the list stays as it was; the other orders still open.
void TestOrderQuery::detailOfAnOrderDeletedSinceTheQuery()
{
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    const QStringList listed = {QStringLiteral("YW0000001"), QStringLiteral("YW0000002")};
    QCOMPARE(listedNumbers(), listed);
    // The row goes between the query and the double-click, so the list still shows a number that
    // no longer exists in the table.
    QVERIFY(executeSql(QStringLiteral("main.mdb"), QStringLiteral("delete from 业务单 where 业务单号 = 'YW0000001'")));

    // Exactly one message, naming the number and saying it is gone. The page stays on tab 1 with
    // an empty detail 业务单号 edit and an unchanged list.
    doubleClickRow(0);
    QCOMPARE(m_fx->dialogs().count(), 1);
    const QString told = m_fx->dialogs().lastText();
    QVERIFY2(told.contains(QStringLiteral("YW0000001")) && told.contains(QStringLiteral("已不存在")), qPrintable(told));
    QCOMPARE(m_window->pageTabs()->currentIndex(), 1);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("业务单查询  (允许多条件查询)"));
    QCOMPARE(text(m_window, QStringLiteral("编辑框_受理查询_业务单号")), QString());
    QCOMPARE(listedNumbers(), listed);

    // Still one message in total: b opens its detail without any new dialog.
    doubleClickRow(1);
    QCOMPARE(m_fx->dialogs().count(), 1);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 4);
    QCOMPARE(text(m_window, QStringLiteral("编辑框_受理查询_业务单号")), QStringLiteral("YW0000002"));
}

void TestOrderQuery::exportCancelled()
{
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    // An empty path from the save dialog counts as a cancel.
    m_fx->dialogs().fileNext(QString());
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_导出")));
    QCOMPARE(m_fx->dialogs().messages(), QStringList{QStringLiteral("由于用户取消,本次导出没有成功!")});
}

// No query has run, so the list is empty and export refuses before writing the queued path.
void TestOrderQuery::exportWithoutRows()
{
    const QString path = m_fx->path(QStringLiteral("导出电子表格/业务单查询/空.xls"));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_导出")));
    QCOMPARE(m_fx->dialogs().messages(),
             QStringList{QStringLiteral("查询结果列表中没有信息!请先定义条件查询出结果再进行导出.")});
    QVERIFY(!QFile::exists(path));
}

void TestOrderQuery::exportWritesTheListAsShown()
{
    applyTicks({Tick{QStringLiteral("委托单位"), QStringLiteral("某公司"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(list()->model()->rowCount(), 2);

    const QString path = m_fx->path(QStringLiteral("导出电子表格/业务单查询/结果.xls"));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_导出")));

    // The last save-file dialog shown is the one checked: its title, its folder under 导出电子表格, and
    // a proposed name of 业务单查询结果 plus something plus ".xls".
    const ShownDialog *dialog = nullptr;
    for (const ShownDialog &d : m_fx->dialogs().shown()) {
        if (d.kind == DialogKind::SaveFile)
            dialog = &d;
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->file.title, QStringLiteral("保存Excel文件"));
    QVERIFY(dialog->file.initialFolder.endsWith(QStringLiteral("导出电子表格/业务单查询")));
    QVERIFY(dialog->file.proposedName.startsWith(QStringLiteral("业务单查询结果")));
    QVERIFY(dialog->file.proposedName.endsWith(QStringLiteral(".xls")));
    QCOMPARE(m_fx->dialogs().lastText(),
             platform::exportSucceededMessage(platform::SpreadsheetExport::OrderQueryResults, path));
    QVERIFY(m_fx->dialogs().lastText().contains(QStringLiteral("下,文件名为:")));

    QString error;
    const QJsonArray book = readWorkbook(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    QCOMPARE(book.size(), 1);
    const QJsonObject sheet = book.at(0).toObject();
    QCOMPARE(sheet.value(QStringLiteral("name")).toString(), QStringLiteral("业务单查询结果"));
    const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 3);
    // Row 0 of the sheet is compared with the headings and rows 1 and 2 with the listed rows: r -
    // 1 turns sheet row 0 into header row -1. A row may be shorter than 55 cells, and missing
    // cells are read as empty, type 0.
    for (int r = 0; r < 3; ++r) {
        const QJsonArray cells = rows.at(r).toArray();
        QVERIFY(cells.size() <= 55);
        for (int c = 0; c < 55; ++c) {
            const QString shown = shownText(r - 1, c);
            const QJsonArray cell = c < cells.size() ? cells.at(c).toArray() : QJsonArray{0, QString()};
            const QString column = shownText(-1, c);
            // Empty shown text must be an empty cell. In data rows, columns for which
            // operations::isOrderNumberColumn holds must be number cells with the same numeric
            // value. Every other cell, headings included, must be text equal to what the list
            // shows.
            if (shown.isEmpty()) {
                QCOMPARE(cell.at(0).toInt(), 0);
            } else if (r > 0 && operations::isOrderNumberColumn(column)) {
                QCOMPARE(cell.at(0).toInt(), 2);   // a number cell
                QCOMPARE(cell.at(1).toDouble(), shown.toDouble());
            } else {
                QCOMPARE(cell.at(0).toInt(), 1);   // texts and date-times as text
                QCOMPARE(cell.at(1).toString(), shown);
            }
        }
    }
    // Column BC is the last one: 签收录入时间.
    QCOMPARE(rows.at(0).toArray().at(54).toArray().at(1).toString(), QStringLiteral("签收录入时间"));
    QCOMPARE(rows.at(1).toArray().at(54).toArray().at(1).toString(), QStringLiteral("2026年3月10日18时5分9秒"));
    QCOMPARE(rows.at(1).toArray().at(8).toArray().at(1).toDouble(), 5.0);
}

void TestOrderQuery::exportWritesNumbersAsNumbers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("value");
    // Each column gets a distinct value (101, 1101, 2101, and so on), so a number written into the
    // wrong column shows up.
    const char *columns[] = {"预计件数", "实际件数", "预计重量",     "实际重量", "预计体积", "实际体积",
                             "计泡重量", "代收货款金额", "保险率", "保险费",   "合作公司费用", "中转费",
                             "派送费",   "运费",     "实收费用",     "结款金额"};
    double value = 101;
    for (const char *column : columns) {
        QTest::newRow(column) << QString::fromUtf8(column) << value;
        value += 1000;
    }
    // A negative amount checks that the sign survives. 2147483647 is the largest 32-bit signed
    // integer and must come back unchanged as a double.
    QTest::newRow("a negative amount") << QStringLiteral("运费") << -35.0;
    QTest::newRow("a large amount") << QStringLiteral("实收费用") << 2147483647.0;
}

void TestOrderQuery::exportWritesNumbersAsNumbers()
{
    QFETCH(QString, column);
    QFETCH(double, value);
    // The value is whole, so qint64(value) stores it exactly and the exported double can be
    // compared for equality.
    QVERIFY(insertRow(QStringLiteral("main.mdb"), QStringLiteral("业务单"),
                      {{QStringLiteral("业务单号"), QStringLiteral("YW0000009")},
                       {QStringLiteral("开票时间"), QStringLiteral("2026-03-02 08:00:00")},
                       {column, qint64(value)}}));
    applyTicks({Tick{QStringLiteral("业务单号"), QStringLiteral("YW0000009"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(list()->model()->rowCount(), 1);

    const QString path = m_fx->path(QStringLiteral("导出电子表格/业务单查询/数字.xls"));
    m_fx->dialogs().fileNext(path);
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_导出")));
    QString error;
    const QJsonArray book = readWorkbook(path, &error);
    QVERIFY2(!book.isEmpty(), qPrintable(error));
    const QJsonArray rows = book.at(0).toObject().value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 2);
    // The column index comes from operations::orderColumnNames, and the heading cell at that index
    // must carry the same name, which ties the sheet layout to that list.
    const int c = int(operations::orderColumnNames().indexOf(column));
    QVERIFY(c >= 0);
    QCOMPARE(rows.at(0).toArray().at(c).toArray().at(1).toString(), column);
    const QJsonArray cell = rows.at(1).toArray().at(c).toArray();
    QCOMPARE(cell.at(0).toInt(), 2);   // xlrd: a number cell
    QCOMPARE(cell.at(1).toDouble(), value);
    // Beside it, the date-time stays its text and the number a text.
    const QJsonArray issued = rows.at(1).toArray().at(44).toArray();
    QCOMPARE(issued.at(0).toInt(), 1);
    QCOMPARE(issued.at(1).toString(), QStringLiteral("2026年3月2日8时0分0秒"));
    const QJsonArray number = rows.at(1).toArray().at(0).toArray();
    QCOMPARE(number.at(0).toInt(), 1);
    QCOMPARE(number.at(1).toString(), QStringLiteral("YW0000009"));
}

// Both rows carry YW0000001, so the detail must come from the clicked row, not from the first
// order found under that number: row 1 shows 洗衣机, 66 and 7时8分9秒, and row 0 shows order a again.
void TestOrderQuery::detailShowsTheClickedRowOfASharedNumber()
{
    // A second order under the number of the first.
    QVERIFY(insertRow(QStringLiteral("main.mdb"), QStringLiteral("业务单"),
                      {{QStringLiteral("业务单号"), QStringLiteral("YW0000001")},
                       {QStringLiteral("货物名称"), QStringLiteral("洗衣机")},
                       {QStringLiteral("实收费用"), 66},
                       {QStringLiteral("开票时间"), QStringLiteral("2026-03-06 07:08:09")}}));
    applyTicks({Tick{QStringLiteral("业务单号"), QStringLiteral("YW0000001"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    QCOMPARE(listedNumbers(), QStringList({QStringLiteral("YW0000001"), QStringLiteral("YW0000001")}));

    auto edit = [&](const char *column) {
        return text(m_window, QStringLiteral("编辑框_受理查询_") + QString::fromUtf8(column));
    };
    doubleClickRow(1);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 4);
    QCOMPARE(edit("货物名称"), QStringLiteral("洗衣机"));
    QCOMPARE(edit("实收费用"), QStringLiteral("66"));
    QCOMPARE(edit("开票时间"), QStringLiteral("2026年3月6日7时8分9秒"));

    QVERIFY(click(m_window, QStringLiteral("按钮_受理查询_返回")));
    doubleClickRow(0);
    QCOMPARE(edit("货物名称"), QStringLiteral("电视"));
    QCOMPARE(edit("实收费用"), QStringLiteral("1205"));
}

void TestOrderQuery::detailDateTimesReadFromTheYear_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::newRow("希望到达时间") << QStringLiteral("希望到达时间") << QStringLiteral("2026年4月1日8时30分0秒");
    QTest::newRow("开票时间") << QStringLiteral("开票时间") << QStringLiteral("2026年3月1日9时0分0秒");
    QTest::newRow("签收时间") << QStringLiteral("签收时间") << QStringLiteral("2026年3月10日10时0分0秒");
    QTest::newRow("签收录入时间") << QStringLiteral("签收录入时间") << QStringLiteral("2026年3月10日18时5分9秒");
}

// A cursor position of 0 plus the cursor rectangle's left edge between -5 and 10 pixels shows the
// box is not scrolled. Text scrolled toward its end would put that edge far to the left.
void TestOrderQuery::detailDateTimesReadFromTheYear()
{
    QFETCH(QString, column);
    QFETCH(QString, shown);
    applyTicks({Tick{QStringLiteral("业务单号"), QStringLiteral("YW0000001"), QString()}});
    QVERIFY(click(m_window, QStringLiteral("超级按钮_业务单查询_开始查询")));
    doubleClickRow(0);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 4);
    QLineEdit *box = find<QLineEdit>(m_window, QStringLiteral("编辑框_受理查询_") + column);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), shown);
    // The text is in view from its beginning: the cursor stands before the
    // year and the first character is drawn at the box's left edge.
    QCOMPARE(box->cursorPosition(), 0);
    const int left = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    QVERIFY2(left > -5 && left < 10, qPrintable(QString::number(left)));
}

// Builds main for the order query tests; every private slot runs wrapped by init and cleanup.
QTEST_MAIN(TestOrderQuery)
#include "tst_orderquery.moc"
