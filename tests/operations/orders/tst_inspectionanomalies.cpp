// Inspection anomalies: recording an anomaly into 检货异常情况, the form
// after a save, and the export of a period to a workbook (date checks,
// excluded bounds, nothing to export, cancelled dialog, the saved sheet read
// back with xlrd).
#include "../../appshell/appshelltest.h"
#include "operationstest.h"
#include "appshell/departmentwindows/inspectionwindow.h"
#include "platform/convert.h"
#include "platform/programfolder.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::InspectionWindow;

namespace {

// Drives the inspection window's anomaly page through its named widgets and checks the results in
// the 检货异常情况 table and in exported workbooks. Each test builds a fresh program-folder fixture,
// starts a session, opens the page, types and clicks by object name, and answers the page's
// dialogs from the fixture's script. Rows are seeded directly with addAnomaly and read back with
// storedAnomalies, both on the database file named here. Exported .xls files are read by an
// external python3 running xlrd, whose JSON output sheetRows turns into rows of text. cleanup
// closes every window and frees program state after each test.
const QString kRecords = QStringLiteral("ywzhxx.mdb");

// One stored anomaly row as text. The fields are in the table's column order because
// storedAnomalies reads them by position 0 to 5. 记录时间 holds the platform's date-time text, or an
// empty string when the column is null.
struct StoredAnomaly {
    QString 检货号, 操作员, 记录时间, 异常情况类型, 异常情况描述, 处理结果;
};

// Returns every row of 检货异常情况 in table order. Each row becomes a StoredAnomaly. If the connection
// or the table cannot be opened, the result is an empty list, the same as for an empty table.
QList<StoredAnomaly> storedAnomalies()
{
    QList<StoredAnomaly> rows;
    platform::DbConnection connection;
    if (!connection.connect(platform::dataPath(kRecords)))
        return rows;
    platform::RecordSet rs;
    rs.bind(&connection);
    if (rs.open(QStringLiteral("检货异常情况"), platform::OpenTable)) {
        // The loop stops as soon as first() or next() reports failure or the record set reaches
        // its end, so an empty table yields no rows.
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            // A null time becomes an empty text instead of being converted, so a row stored
            // without a time reads back as an empty 记录时间; the other five columns are read as text.
            rows.append({rs.readText(0), rs.readText(1),
                         rs.isNull(2) ? QString() : platform::dateTimeToText(rs.readDateTime(2)),
                         rs.readText(3), rs.readText(4), rs.readText(5)});
        }
        rs.close();
    }
    connection.close();
    return rows;
}

// Seeds one anomaly row straight into the table, bypassing the page. The operator, a two-line
// description and the result are fixed; only the number, the time and the kind vary. Callers pass
// isoTime as a "yyyy-MM-dd HH:mm:ss" text. Returns false when the insert fails, so callers wrap it
// in QVERIFY.
bool addAnomaly(const QString &number, const QString &isoTime, const QString &kind = QStringLiteral("已经破损"))
{
    return execute(kRecords,
                   QStringLiteral("insert into 检货异常情况 (检货号, 操作员, 记录时间, 异常情况类型, 异常情况描述, "
                                  "处理结果) values (?, ?, ?, ?, ?, ?)"),
                   {number, QStringLiteral("赵六"), isoTime, kind, QStringLiteral("外箱压扁\n两件受潮"),
                    QStringLiteral("已通知客户")});
}

// Shows the inspection window with page tab 3 selected; pageStartsEmpty confirms by the window
// title that this index is the anomaly page.
InspectionWindow *openAnomalyPage()
{
    return operationstest::showOnPage<InspectionWindow>(3);
}

// The sheets of a workbook as xlrd reads them: [{name, rows: [[text...]]}].
const char *const kReader = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = []
for sh in book.sheets():
    rows = [[("" if c.ctype == 0 else (c.value if c.ctype == 1 else "#%d:%r" % (c.ctype, c.value)))
             for c in sh.row(r)] for r in range(sh.nrows)]
    out.append({"name": sh.name, "rows": rows})
sys.stdout.write(json.dumps(out))
)";

// Runs kReader under /usr/bin/python3 with the workbook path as its argument and parses stdout as
// a JSON array of sheets. xlrd cell type 0 (empty) becomes "" and type 1 (text) its value. Any
// other type becomes "#type:repr", so a number or date written where text is expected fails the
// comparison and shows its type. On failure the result is an empty array; QJsonArray::at then
// returns an undefined value, so callers fail on a row count instead of crashing.
QJsonArray readWorkbook(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // waitForFinished returns false both on the two-minute timeout and when python3 could not be
    // started, so either case logs stderr and the process error and returns nothing.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError() << p.errorString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Flattens one sheet object into rows of cell texts. A missing "rows" key gives an empty list, and
// any cell that is not a JSON string becomes an empty text.
QList<QStringList> sheetRows(const QJsonObject &sheet)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : sheet.value(QLatin1String("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

// Qt Test class: each private slot is one test, each _data slot supplies the rows for the test of
// the same name, and cleanup runs after every test and every data row.
class TestInspectionAnomalies : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void pageStartsEmpty();
    void saveNeedsTheInspectionNumber();
    void saveStoresTheAnomalyAndClearsTheForm();
    void failedSaveKeepsTheForm();

    void firstAnomalyIsDatedAndExported();
    void recordTime_data();
    void recordTime();
    void exportAddsTheExtension();
    void exportChecksThePeriod_data();
    void exportChecksThePeriod();
    void exportWritesThePeriodOnly_data();
    void exportWritesThePeriodOnly();
    void nothingInThePeriodShowsNoDialog();
    void cancelledDialogWritesNothing();
};

// Closes every window and frees global program state after each test function and each data row,
// so the next fixture and session start with nothing left from the last one.
void TestInspectionAnomalies::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestInspectionAnomalies::pageStartsEmpty()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    auto *main = operationstest::showMainWindow(QStringLiteral("管理员"));
    // Toolbar action 10 opens the inspection window directly, without openAnomalyPage, and the
    // checks below prove that this path lands on tab 3 under the anomaly title.
    main->toolbarAction(10)->trigger();
    QPointer<appshell::ChildWindow> window = main->openChildWindow();
    QVERIFY(qobject_cast<InspectionWindow *>(window));
    QCOMPARE(window->pageTabs()->currentIndex(), 3);
    QCOMPARE(window->windowTitle(), QStringLiteral("检货异常信息录入"));

    for (const char *name : {"编辑框_检货异常_检货号", "编辑框_检货异常_情况描述", "编辑框_检货异常_处理结果",
                             "编辑框_检货异常_从日期", "编辑框_检货异常_到日期"})
        QCOMPARE(text(window, QString::fromUtf8(name)), QString());
    // Who records and when are the program's: the logged-in operator and,
    // until the save, the time of opening; neither can be typed into.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_操作员")), QStringLiteral("张三"));
    TS_FIND(QLineEdit, recorder, window, "编辑框_检货异常_操作员");
    TS_FIND(QLineEdit, recorded, window, "编辑框_检货异常_记录时间");
    QVERIFY(recorder->isReadOnly());
    QVERIFY(recorded->isReadOnly());
    const QDateTime shown = platform::textToDateTime(text(window, QStringLiteral("编辑框_检货异常_记录时间")));
    QVERIFY(shown.isValid());
    // A 60-second tolerance covers the time between opening the page and this comparison.
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 60);
    TS_FIND(QComboBox, kinds, window, "组合框_检货异常_异常情况类型");
    QCOMPARE(kinds->currentIndex(), -1);
    QCOMPARE(kinds->currentText(), QString());
    QStringList items;
    for (int i = 0; i < kinds->count(); ++i)
        items << kinds->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("件数不符"), QStringLiteral("重量不符"), QStringLiteral("体积不符"),
                                 QStringLiteral("已经破损")}));
    QCOMPARE(text(window, QStringLiteral("按钮_检货异常_保存")), QStringLiteral("保  存"));
    QCOMPARE(text(window, QStringLiteral("按钮_检货异常_导出")), QStringLiteral("导  出"));
}

// With every box empty, clicking save shows exactly one message, about the inspection number, and
// no row is written.
void TestInspectionAnomalies::saveNeedsTheInspectionNumber()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("检货号必须填写!")});
    QVERIFY(storedAnomalies().isEmpty());
}

void TestInspectionAnomalies::saveStoresTheAnomalyAndClearsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    // Any number is accepted; it is not looked up among the inspections.
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_检货号"), QStringLiteral("JH9999999")));
    // This kind is not one of the combo's four items. The stored row shows that the page saves the
    // combo's edit text as typed.
    QVERIFY(type(window, QStringLiteral("组合框_检货异常_异常情况类型"), QStringLiteral("包装渗漏")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_情况描述"), QStringLiteral("少两件\n一件外箱破")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_处理结果"), QStringLiteral("已拍照,通知客户")));
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});

    const QList<StoredAnomaly> rows = storedAnomalies();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().检货号, QStringLiteral("JH9999999"));
    QCOMPARE(rows.first().操作员, QStringLiteral("张三"));
    const QDateTime at = platform::textToDateTime(rows.first().记录时间);
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(rows.first().异常情况类型, QStringLiteral("包装渗漏"));
    QCOMPARE(rows.first().异常情况描述, QStringLiteral("少两件\n一件外箱破"));
    QCOMPARE(rows.first().处理结果, QStringLiteral("已拍照,通知客户"));

    // After a successful save the number, description and result are emptied. The kind goes to the
    // first item rather than back to no choice as at opening, and the time box shows a new current
    // time.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_检货号")), QString());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_操作员")), QStringLiteral("张三"));
    const QDateTime shown = platform::textToDateTime(text(window, QStringLiteral("编辑框_检货异常_记录时间")));
    QVERIFY(shown.isValid());
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(text(window, QStringLiteral("组合框_检货异常_异常情况类型")), QStringLiteral("件数不符"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_情况描述")), QString());
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_处理结果")), QString());
    // The page's connection is not left open after the save.
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

void TestInspectionAnomalies::failedSaveKeepsTheForm()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The trigger aborts every insert into the table, so the page's insert fails with a database
    // error. The page shows only its own generic failure message, not the trigger's reason.
    QVERIFY(execute(kRecords, QStringLiteral("create trigger 拒收 before insert on 检货异常情况 "
                                             "begin select raise(abort, '磁盘已满'); end")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    const QString opened = text(window, QStringLiteral("编辑框_检货异常_记录时间"));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_检货号"), QStringLiteral("JH0000001")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_情况描述"), QStringLiteral("重量差3公斤")));
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存失败!")});
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_检货号")), QStringLiteral("JH0000001"));
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_情况描述")), QStringLiteral("重量差3公斤"));
    // A failed save does not refresh the time box, unlike a successful one, and keeps everything
    // typed.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_记录时间")), opened);
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

void TestInspectionAnomalies::firstAnomalyIsDatedAndExported()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    // Saved without touching the time: it is the time the page shows.
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_检货号"), QStringLiteral("JH0000007")));
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<StoredAnomaly> rows = storedAnomalies();
    QCOMPARE(rows.size(), 1);
    const QDateTime stored = platform::textToDateTime(rows.first().记录时间);
    QVERIFY(stored.isValid());
    QVERIFY(qAbs(stored.secsTo(QDateTime::currentDateTime())) < 60);

    // An export of the days around it finds it.
    fx.dialogs().clear();
    // Yesterday to tomorrow spans two days, so the period check passes and the row saved moments
    // ago lies strictly inside it.
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), platform::dateToText(platform::today().addDays(-1))));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), platform::dateToText(platform::today().addDays(1))));
    // The export folder is created first because the scripted file answer points into it.
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("导出电子表格/检货异常情况"))));
    const QString path = fx.path(QStringLiteral("导出电子表格/检货异常情况/今天.xls"));
    // fileNext scripts the next file dialog's answer as this path, as if the user had chosen it.
    fx.dialogs().fileNext(path);
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));
    const QList<QStringList> sheet = sheetRows(readWorkbook(path).at(0).toObject());
    // Two rows: the header and the single saved anomaly.
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.at(1).value(0), QStringLiteral("JH0000007"));
    // The exported time equals the stored time read through dateTimeToText, so the export writes
    // the same date-time text form that storedAnomalies produces.
    QCOMPARE(sheet.at(1).value(2), rows.first().记录时间);
}

void TestInspectionAnomalies::recordTime_data()
{
    // Texts put into the read-only boxes behind the page's back (another
    // program writing into the window, say): none of them is stored.
    QTest::addColumn<QString>("operatorText");
    QTest::addColumn<QString>("timeText");
    // The texts are old, future, unparsable or empty. In every case the stored operator must still
    // be the session's and the stored time the moment of saving.
    QTest::newRow("old time, no operator") << "" << "2020-01-01 00:00:00";
    QTest::newRow("other operator, future time") << "赵六" << "2030年1月1日0时0分0秒";
    QTest::newRow("unreadable time") << "李四" << "昨天下午";
    QTest::newRow("both emptied") << "" << "";
}

void TestInspectionAnomalies::recordTime()
{
    QFETCH(QString, operatorText);
    QFETCH(QString, timeText);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_检货号"), QStringLiteral("JH0000008")));
    // type() returns false because both boxes are read-only, so the texts are forced in with
    // setText below instead.
    QVERIFY(!type(window, QStringLiteral("编辑框_检货异常_记录时间"), timeText));
    QVERIFY(!type(window, QStringLiteral("编辑框_检货异常_操作员"), operatorText));
    TS_FIND(QLineEdit, recorder, window, "编辑框_检货异常_操作员");
    TS_FIND(QLineEdit, recorded, window, "编辑框_检货异常_记录时间");
    recorder->setText(operatorText);
    recorded->setText(timeText);
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_保存")));
    QCOMPARE(fx.dialogs().messages(), QStringList{QStringLiteral("保存成功!")});
    const QList<StoredAnomaly> rows = storedAnomalies();
    QCOMPARE(rows.size(), 1);
    // The stored operator comes from the session, not from the box, and the time is the save
    // moment within a minute, whatever the box held.
    QCOMPARE(rows.first().操作员, QStringLiteral("张三"));
    const QDateTime at = platform::textToDateTime(rows.first().记录时间);
    QVERIFY(at.isValid());
    QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 60);
    // The page shows again who records the next anomaly.
    QCOMPARE(text(window, QStringLiteral("编辑框_检货异常_操作员")), QStringLiteral("张三"));
}

void TestInspectionAnomalies::exportAddsTheExtension()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addAnomaly(QStringLiteral("JH0000001"), QStringLiteral("2026-03-10 10:00:00")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), QStringLiteral("2026年3月1日")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), QStringLiteral("2026年4月1日")));
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("导出电子表格/检货异常情况"))));
    // The name typed in the dialog has no extension.
    fx.dialogs().fileNext(fx.path(QStringLiteral("导出电子表格/检货异常情况/三月异常")));
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));
    // The dialog is asked for xls as its default suffix. The file found below has the extension
    // even though the scripted answer has none.
    QCOMPARE(fx.dialogs().shown().first().file.defaultSuffix, QStringLiteral("xls"));
    const QString path = fx.path(QStringLiteral("导出电子表格/检货异常情况/三月异常.xls"));
    // The success message names the folder and the file name separately, both taken from the path
    // with the extension.
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("导出文件成功!\n该文件保存在") + QFileInfo(path).absolutePath()
                                          + QStringLiteral("下文件名为") + QFileInfo(path).fileName());
    QVERIFY(QFileInfo::exists(path));
    // Nothing is written under the bare name without extension.
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("导出电子表格/检货异常情况/三月异常"))));
    const QList<QStringList> sheet = sheetRows(readWorkbook(path).at(0).toObject());
    QCOMPARE(sheet.size(), 2);
    QCOMPARE(sheet.at(1).value(0), QStringLiteral("JH0000001"));
}

void TestInspectionAnomalies::exportChecksThePeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");   // empty: the period passes (the dialog follows)
    const QString missing = QStringLiteral("必须先输入两个日期!");
    const QString tooShort = QStringLiteral("两个日期间至少要有一天的间隔.");
    // A missing date on either side, or on both, gives the same message.
    QTest::newRow("no dates") << "" << "" << missing;
    QTest::newRow("only from") << "2026年3月1日" << "" << missing;
    QTest::newRow("only to") << "" << "2026年3月2日" << missing;
    // The same date, a reversed pair and a span of 23 h 59 min 59 s are all refused: the span must
    // be at least one full day.
    QTest::newRow("same date") << "2026年3月1日" << "2026年3月1日" << tooShort;
    QTest::newRow("to before from") << "2026年3月5日" << "2026年3月1日" << tooShort;
    // 9:00 on the 1st to 8:59:59 on the 2nd is 86399 seconds, one second short of a day, so it is
    // refused.
    QTest::newRow("less than a day") << "2026年3月1日9时0分0秒" << "2026年3月2日8时59分59秒" << tooShort;
    QTest::newRow("unreadable from") << "三月一日" << "2026年3月2日" << "从日期无法识别: 三月一日";
    // February has no 30th, so the text does not parse; the message quotes the typed text after
    // naming the box.
    QTest::newRow("unreadable to") << "2026年3月1日" << "2026-02-30" << "到日期无法识别: 2026-02-30";
    QTest::newRow("one day") << "2026年3月1日" << "2026年3月2日" << "";
    // 2026-03-01 to 2026-03-02 00:00:00 is exactly 86400 seconds and passes, so one full day is
    // enough. ISO texts are read as well as the 年月日 forms.
    QTest::newRow("ISO forms") << "2026-03-01" << "2026-03-02 00:00:00" << "";
}

void TestInspectionAnomalies::exportChecksThePeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // The row lies inside every period the data accepts, so a passing period reaches the save
    // dialog instead of the nothing-to-export message.
    QVERIFY(addAnomaly(QStringLiteral("JH0000001"), QStringLiteral("2026-03-01 12:00:00")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), from));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), to));
    if (message.isEmpty())
        fx.dialogs().fileNext(QString());   // cancelled: the dialog was reached
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));
    if (message.isEmpty()) {
        // An empty scripted path counts as a cancel: the dialog's title is recorded, then the
        // cancel message.
        QCOMPARE(fx.dialogs().texts(),
                 (QStringList{QStringLiteral("保存Excel文件"), QStringLiteral("由于用户取消,本次导出没有成功!")}));
    } else {
        QCOMPARE(fx.dialogs().texts(), QStringList{message});
    }
    // Whether the period was refused or the dialog cancelled, the connection is left closed.
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

void TestInspectionAnomalies::exportWritesThePeriodOnly_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The bounds are excluded and a date text means midnight. For the date texts, A equals 3月1日
    // 0:00 and D equals 3月3日 0:00, and C falls later on the 3rd, so only B and E remain. E follows
    // B because rows come in table order, not time order.
    QTest::addColumn<QStringList>("exported");   // 检货号 in table order
    // Rows: A at the from-date exactly, B inside, C on the to-date's day
    // after midnight, D at the to-date exactly, E inside (added last).
    QTest::newRow("date texts") << "2026年3月1日" << "2026年3月3日" << QStringList{"JH000000B", "JH000000E"};
    // With 8:00 on the 3rd as the end, C at 7:00 and D at 0:00 fall inside. A still equals the
    // start and stays out.
    QTest::newRow("date-time texts") << "2026年3月1日0时0分0秒" << "2026年3月3日8时0分0秒"
                                     << QStringList{"JH000000B", "JH000000C", "JH000000D", "JH000000E"};
    // From 2月28日 to 3月4日 every row lies strictly inside the period.
    QTest::newRow("wider") << "2026年2月28日" << "2026年3月4日"
                           << QStringList{"JH000000A", "JH000000B", "JH000000C", "JH000000D", "JH000000E"};
}

void TestInspectionAnomalies::exportWritesThePeriodOnly()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, exported);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // Rows are inserted out of time order: E is added last but has the earliest time inside. The
    // expected order therefore shows that rows follow the table, not the time.
    QVERIFY(addAnomaly(QStringLiteral("JH000000A"), QStringLiteral("2026-03-01 00:00:00")));
    QVERIFY(addAnomaly(QStringLiteral("JH000000B"), QStringLiteral("2026-03-02 15:20:05"), QStringLiteral("件数不符")));
    QVERIFY(addAnomaly(QStringLiteral("JH000000C"), QStringLiteral("2026-03-03 07:00:00")));
    QVERIFY(addAnomaly(QStringLiteral("JH000000D"), QStringLiteral("2026-03-03 00:00:00")));
    QVERIFY(addAnomaly(QStringLiteral("JH000000E"), QStringLiteral("2026-03-01 00:00:01")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), from));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), to));
    QVERIFY(QDir().mkpath(fx.path(QStringLiteral("导出电子表格/检货异常情况"))));
    const QString path = fx.path(QStringLiteral("导出电子表格/检货异常情况/三月异常.xls"));
    fx.dialogs().fileNext(path);
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));

    // The save dialog of this export.
    QCOMPARE(fx.dialogs().shown().size(), 2);
    const ShownDialog &dialog = fx.dialogs().shown().first();
    QCOMPARE(dialog.kind, DialogKind::SaveFile);
    QCOMPARE(dialog.file.title, QStringLiteral("保存Excel文件"));
    // The proposed name is 检货异常信息, then a date-time text, then .xls.
    QVERIFY(dialog.file.proposedName.startsWith(QStringLiteral("检货异常信息")));
    QVERIFY(dialog.file.proposedName.endsWith(QStringLiteral(".xls")));
    // mid(6) drops the six characters of 检货异常信息 and chopped(4) drops .xls; what is left must parse
    // as a date-time.
    QVERIFY(platform::textToDateTime(dialog.file.proposedName.mid(6).chopped(4)).isValid());
    // The dialog opens inside the fixture's program folder.
    QVERIFY(dialog.file.initialFolder.startsWith(fx.folder()));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("导出文件成功!\n该文件保存在") + QFileInfo(path).absolutePath()
                                          + QStringLiteral("下文件名为") + QFileInfo(path).fileName());
    QVERIFY(!window->数据库连接_检货菜单.isConnected());

    const QJsonArray book = readWorkbook(path);
    QCOMPARE(book.size(), 1);
    // One sheet, named like the proposed file name's prefix.
    QCOMPARE(book.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("检货异常信息"));
    const QList<QStringList> rows = sheetRows(book.at(0).toObject());
    QCOMPARE(rows.size(), exported.size() + 1);
    // Row 0 is a header of the six column names in the table's column order.
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("检货号"), QStringLiteral("操作员"), QStringLiteral("记录时间"),
                                      QStringLiteral("异常情况类型"), QStringLiteral("异常情况描述"),
                                      QStringLiteral("处理结果")}));
    for (int i = 0; i < exported.size(); ++i)
        QCOMPARE(rows.at(i + 1).value(0), exported.at(i));
    // Every field is written, the time as the system's date-time text.
    const int b = int(exported.indexOf(QStringLiteral("JH000000B")));
    // B's time is written as 2026年3月2日15时20分5秒, with the seconds not zero-padded, and the two-line
    // description keeps its newline inside one cell.
    QCOMPARE(rows.at(b + 1), (QStringList{QStringLiteral("JH000000B"), QStringLiteral("赵六"),
                                          QStringLiteral("2026年3月2日15时20分5秒"), QStringLiteral("件数不符"),
                                          QStringLiteral("外箱压扁\n两件受潮"), QStringLiteral("已通知客户")}));
}

void TestInspectionAnomalies::nothingInThePeriodShowsNoDialog()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    // One row before the period and one after it, so nothing falls inside.
    QVERIFY(addAnomaly(QStringLiteral("JH0000001"), QStringLiteral("2026-01-10 10:00:00")));
    QVERIFY(addAnomaly(QStringLiteral("JH0000002"), QStringLiteral("2026-05-10 10:00:00")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), QStringLiteral("2026年3月1日")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), QStringLiteral("2026年4月1日")));
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));
    // Only this message appears. No save dialog opens, which is why no file answer is scripted.
    QCOMPARE(fx.dialogs().texts(),
             QStringList{QStringLiteral("所选的时间范围内没有任何检货异常信息记录,导出取消.")});
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

void TestInspectionAnomalies::cancelledDialogWritesNothing()
{
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(addAnomaly(QStringLiteral("JH0000001"), QStringLiteral("2026-03-10 10:00:00")));
    startSession(QStringLiteral("管理员"));
    InspectionWindow *window = openAnomalyPage();
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_从日期"), QStringLiteral("2026年3月1日")));
    QVERIFY(type(window, QStringLiteral("编辑框_检货异常_到日期"), QStringLiteral("2026年4月1日")));
    // The empty answer cancels the save dialog.
    fx.dialogs().fileNext(QString());
    QVERIFY(click(window, QStringLiteral("按钮_检货异常_导出")));
    QCOMPARE(fx.dialogs().lastText(), QStringLiteral("由于用户取消,本次导出没有成功!"));
    const QDir folder(fx.path(QStringLiteral("导出电子表格/检货异常情况")));
    QVERIFY(folder.entryList({QStringLiteral("*.xls")}, QDir::Files).isEmpty());
    QVERIFY(!window->数据库连接_检货菜单.isConnected());
}

// QTEST_MAIN builds the main() that runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInspectionAnomalies)
#include "tst_inspectionanomalies.moc"
