// The order status query of QueryWindow: the nine stage boxes of one
// order's row of 业务状态, ticked for "是" only, by the first row whose
// number is exactly the typed one.
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/querywindow.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace testsupport;
using appshell::MainWindow;
using appshell::QueryWindow;

namespace {

// The nine stage columns of 业务状态, in the order the insert names them and ticks() reads them; each
// box's object name is "选择框_业务状态_" followed by the stage.
const QStringList kStages = {
    QStringLiteral("已受理"), QStringLiteral("已入库"), QStringLiteral("已出库"),
    QStringLiteral("已物流"), QStringLiteral("已中转"), QStringLiteral("已到港"),
    QStringLiteral("已派送"), QStringLiteral("已签收"), QStringLiteral("已结款"),
};

// Puts the number ahead of the stage values and inserts one row into 业务状态 of main.mdb, returning
// whether the execute succeeded; stages must hold nine values to fill the ten placeholders with
// the number.
bool insertStatus(const QString &number, const QVariantList &stages)
{
    QVariantList values{number};
    values << stages;
    return appshelltest::execute(QStringLiteral("main.mdb"),
                                 QStringLiteral("insert into 业务状态 (业务单号, 已受理, 已入库, 已出库, 已物流, "
                                                "已中转, 已到港, 已派送, 已签收, 已结款) values (?,?,?,?,?,?,?,?,?,?)"),
                                 values);
}

// Nine copies of one value, one for each stage column, e.g. all("是") marks an order as through
// every stage.
QVariantList all(const QString &value)
{
    QVariantList v;
    for (int i = 0; i < 9; ++i)
        v << value;
    return v;
}

} // namespace

class TestOrderStatus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxesAreCaptionedAndLocked();
    void emptyNumber();
    void stages_data();
    void stages();

private:
    QList<bool> ticks() const;
    void query(const QString &number);

    std::unique_ptr<ProgramFolderFixture> m_fx;
    QPointer<MainWindow> m_main;
    QPointer<QueryWindow> m_window;
};

// Runs before each test function, so each one starts from its own program folder holding the same
// four 业务状态 rows and an open order status page.
void TestOrderStatus::init()
{
    m_fx = std::make_unique<ProgramFolderFixture>();
    QVERIFY(m_fx->isValid());
    const QString yes = QStringLiteral("是"), no = QStringLiteral("否");
    QVERIFY(insertStatus(QStringLiteral("YW0000001"), all(yes)));
    QVERIFY(insertStatus(QStringLiteral("YW0000002"), {yes, yes, no, no, no, no, no, no, no}));
    // Anything but "是" leaves a box unticked: empty, NULL, another word,
    // a trailing blank.
    QVERIFY(insertStatus(QStringLiteral("YW0000003"), {yes, QString(""), QVariant(), QStringLiteral("Yes"),
                                                       QStringLiteral("是 "), no, no, no, yes}));
    // A later row with the same number is not consulted.
    QVERIFY(insertStatus(QStringLiteral("YW0000002"), all(yes)));

    m_main = operationstest::showMainWindow(QStringLiteral("管理员"));
    // The query window is taken from the main window's open child; the check that its page tabs
    // stand at index 3 ties the opening call to the order status page.
    m_main->OpenOrderStatusQuery();
    m_window = qobject_cast<QueryWindow *>(m_main->openChildWindow());
    QVERIFY(m_window);
    QCOMPARE(m_window->pageTabs()->currentIndex(), 3);
}

// Windows and the program state are released first, while the folder they were opened from still
// exists; the fixture goes last.
void TestOrderStatus::cleanup()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
    m_fx.reset();
}

// A box that cannot be found counts as unticked, so a missing box shows up as a false in the
// comparison instead of a crash.
QList<bool> TestOrderStatus::ticks() const
{
    QList<bool> t;
    for (const QString &stage : kStages) {
        QCheckBox *box = find<QCheckBox>(m_window, QStringLiteral("选择框_业务状态_") + stage);
        t << (box && box->isChecked());
    }
    return t;
}

// QVERIFY inside this helper returns from the helper only; the calling test goes on and fails at
// its later comparisons.
void TestOrderStatus::query(const QString &number)
{
    QVERIFY(type(m_window, QStringLiteral("编辑框_业务状态_业务单号"), number));
    QVERIFY(click(m_window, QStringLiteral("按钮_业务状态_业务单号")));
}

void TestOrderStatus::boxesAreCaptionedAndLocked()
{
    for (const QString &stage : kStages) {
        const QString name = QStringLiteral("选择框_业务状态_") + stage;
        // The caption is three blanks and the stage's three characters with a blank between each,
        // e.g. "已受理" gives "   已 受 理".
        const QString caption = QStringLiteral("   ") + stage.at(0) + u' ' + stage.at(1) + u' ' + stage.at(2);
        QCOMPARE(text(m_window, name), caption);
        QVERIFY(!isEnabled(m_window, name));
    }
    QCOMPARE(text(m_window, QStringLiteral("按钮_业务状态_业务单号")), QStringLiteral("业务单号"));
}

void TestOrderStatus::emptyNumber()
{
    // Showing YW0000001 first ticks all nine boxes, so the check after the empty query proves the
    // boxes are left as they were and the single message is the only outcome.
    query(QStringLiteral("YW0000001"));
    QVERIFY(type(m_window, QStringLiteral("编辑框_业务状态_业务单号"), QString()));
    QVERIFY(click(m_window, QStringLiteral("按钮_业务状态_业务单号")));
    QCOMPARE(m_fx->dialogs().messages(), QStringList{QStringLiteral("请先输入要查询的业务单号!")});
    QCOMPARE(ticks(), QList<bool>(9, true));
}

void TestOrderStatus::stages_data()
{
    // Each row queries the numbers in turn and checks the boxes after the
    // last one.
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QList<bool>>("expected");

    const QList<bool> none(9, false);
    const QList<bool> nine(9, true);
    // YW0000002's first row: only 已受理 and 已入库 are "是".
    const QList<bool> takenAndStored = {true, true, false, false, false, false, false, false, false};
    QTest::newRow("all nine") << QStringList{QStringLiteral("YW0000001")} << nine;
    QTest::newRow("taken and stored, after all nine")
        << QStringList{QStringLiteral("YW0000001"), QStringLiteral("YW0000002")} << takenAndStored;
    // YW0000003 holds "是" only in its first and last columns; the other seven values all differ
    // from "是" in some way.
    QTest::newRow("only 是 ticks")
        << QStringList{QStringLiteral("YW0000001"), QStringLiteral("YW0000003")}
        << QList<bool>{true, false, false, false, false, false, false, false, true};
    // A number that finds nothing shows no stage of the order shown before.
    QTest::newRow("unknown number clears the boxes")
        << QStringList{QStringLiteral("YW0000002"), QStringLiteral("YW0000009")} << none;
    // A number typed in another case, or with a blank after it, is the
    // number the orders hold.
    QTest::newRow("trailing blank is dropped")
        << QStringList{QStringLiteral("YW0000001"), QStringLiteral("YW0000002 ")} << takenAndStored;
    // "YW000000" is a prefix of every seeded number, so a match must be on the whole number.
    QTest::newRow("part of a number finds nothing") << QStringList{QStringLiteral("YW000000")} << none;
    QTest::newRow("other case is the same number")
        << QStringList{QStringLiteral("YW0000002"), QStringLiteral("yw0000001")} << nine;
    QTest::newRow("found again after a miss")
        << QStringList{QStringLiteral("YW0000001"), QStringLiteral("YW0000009"), QStringLiteral("YW0000002")}
        << takenAndStored;
}

void TestOrderStatus::stages()
{
    QFETCH(QStringList, numbers);
    QFETCH(QList<bool>, expected);
    for (const QString &number : numbers)
        query(number);
    QCOMPARE(ticks(), expected);
    // No dialog for any row, so a number that finds nothing clears the boxes without a message.
    QCOMPARE(m_fx->dialogs().count(), 0);
}

QTEST_MAIN(TestOrderStatus)
#include "tst_orderstatus.moc"
