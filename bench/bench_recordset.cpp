// Record sets, the order query, the complaint query and the program's
// start-up, each against the same work done directly, side by side in one
// run: every figure is a ratio, never a time of its own.
//
// Data: a 业务单 table of 200,000 orders with all 55 columns filled, and
// 110,000 complaints, 100,000 of them of one customer.
//
// Google Benchmark figures (run with the usual --benchmark_* flags), each
// the best of five repetitions run interleaved with the others, against
// the same SQL run directly on SQLite:
//   open + filter by 业务单号; a 开票时间 range of about 1,000 rows walked;
//   a full walk reading three fields; a full walk reading all 55 fields.
// Then in rounds, each round the program's work and the sqlite3
// command-line tool (or the minimal window) one after the other, the
// order of the two turning every round; a figure is the middle of the
// rounds' ratios:
//   the order query from the click on 开始查询 to the rows shown, for
//   60,000 orders and for all 200,000, against the command-line tool
//   reading the same rows' 55 columns (its output thrown away);
//   the complaint query of one customer's 100,000 complaints, from the
//   click to the rows shown, against the tool's like on the same rows;
//   the start-up to the login window shown, against a minimal Qt Widgets
//   window shown (each its own process).
// With the queries: the memory they add against what the rows' texts
// take, and what they write to temporary files. Then the .xls export of
// the 60,000 orders and its peak.
// The output ends with one line a figure:
//   ratio <figure>: <program's time / direct time>
//   peak-mb <figure>: <peak memory added, in MB>
//   text-mb <figure>: <the texts of the rows shown, as SQLite holds them>
//   temp-mb <figure>: <written to temporary files, in MB>
#include "faultyfiles.h"
#include "operations/customers/complaintquerypage.h"
#include "operations/queries/orderquerypage.h"
#include "operations/queries/orderquerystore.h"
#include "platform/advancedgrid.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/schematext.h"
#include "platform/spreadsheetexport.h"
#include "platform/textrows.h"
#include "platform/xlsworkbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kRows = 200000;
constexpr int kColumns = 55;
constexpr int kPerDay = 200;
constexpr int kComplaints = 100000;        // of the one customer looked for
constexpr int kOtherComplaints = 10000;    // of other customers

// Declared types of 业务单 in column order: T text, I integer, D date-time.
const char kTypes[kColumns + 1] = "TTTTTTTIIIIIITIDTTTTTTTTTTTTTITIITITTITTIIITDDTTTDTDITD";

// Texts as the company's orders hold them: long Chinese addresses and notes
// that differ from order to order, names and goods that repeat now and then.
QString cellValue(int row, int column, const QDateTime &issued)
{
    switch (kTypes[column]) {
    case 'I':
        return QString::number((row * 31 + column * 7) % 5000);
    case 'D':
        return issued.addSecs(qint64(column) * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    switch (column) {
    case 0:
        return QStringLiteral("YW%1").arg(row, 7, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("班车");
    case 5:
        return QStringLiteral("五金配件第%1批(不锈钢螺栓、轴承及密封圈)").arg(row % 97);
    case 16:
        return QStringLiteral("易碎物品请轻拿轻放, 到达后电话通知收货人%1; 送货前请先核对收货地址与联系电话, "
                              "周末及节假日不收货, 如有破损请当场拍照并在回单上注明, 回单原件寄回本公司财务部(单号YW%2)")
            .arg(row % 13)
            .arg(row, 7, 10, QLatin1Char('0'));
    case 17:
        return QStringLiteral("南京市");
    case 18:
    case 23:
        return QStringLiteral("苏州%1精密机械制造有限公司第%2分厂").arg(row % 700).arg(row % 9 + 1);
    case 20:
    case 25:
        return QStringLiteral("江苏省苏州市工业园区星湖街%1号东方创业园%2幢%3室(近地铁一号线星湖街站%4号出口)")
            .arg(row % 900)
            .arg(row % 37 + 1)
            .arg(row % 1200 + 101)
            .arg(row % 4 + 1);
    case 21:
    case 22:
    case 26:
    case 27:
        return QStringLiteral("1391234%1").arg(row % 10000, 4, 10, QLatin1Char('0'));
    case 43:
        return QStringLiteral("客户要求%1日内送达, 超时按合同第%2条扣减运费; 代收货款%3元, 收款后三个工作日内汇回")
            .arg(row % 5 + 2)
            .arg(row % 11 + 3)
            .arg(row % 50000);
    default:
        return QStringLiteral("值%1-%2").arg(column).arg(row % 500);
    }
}

QDateTime issuedAt(int row)
{
    static const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    return start.addSecs(qint64(row / kPerDay) * 86400 + (row % kPerDay) * 240);
}

// Runs an SQL text on an open database; the program's own schema texts.
void run(sqlite3 *db, const QString &sql)
{
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

sqlite3 *createDatabase(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dataPath(file).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    run(db, platform::schemaSql(file));
    return db;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString complaintsPath;

    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        QDir(dir.path()).mkpath(QStringLiteral("grd"));
        setProgramFolder(dir.path());
        // The complaint grid's layout, as the program folder holds it.
        QFile::copy(QStringLiteral(LOGISTICS_RESOURCE_DIR "/programfolder/grd/sc_khts_adv.efs"),
                    programPath(QStringLiteral("grd/sc_khts_adv.efs")));
        path = dataPath(QStringLiteral("main.mdb"));
        sqlite3 *db = createDatabase(QStringLiteral("main.mdb"));
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        std::string sql = "insert into 业务单 values (?";
        for (int c = 1; c < kColumns; ++c)
            sql += ",?";
        sql += ")";
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QDateTime issued = issuedAt(i);
            for (int c = 0; c < kColumns; ++c) {
                const QString v = cellValue(i, c, issued);
                if (kTypes[c] == 'I') {
                    sqlite3_bind_int64(st, c + 1, v.toLongLong());
                } else {
                    const QByteArray u = (c == 44 ? issued.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v).toUtf8();
                    sqlite3_bind_text(st, c + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        // Complaints: one customer's many among a few of others, texts as
        // the complaint page stores them.
        complaintsPath = dataPath(QStringLiteral("ywzhxx.mdb"));
        db = createDatabase(QStringLiteral("ywzhxx.mdb"));
        run(db, QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                    "insert into 客户投诉 select "
                    "case when i <= %2 then '苏州精密机械制造有限公司' else '南京' || (i % 300) || '号物流有限公司' end, "
                    "'王' || (i % 50), datetime('2024-01-01', '+' || (i % 700) || ' hours'), '1391234' || (1000 + i % 9000), "
                    "'货物破损', '强烈不满', '到货时外箱破损, 内有' || (i % 20) || '件配件变形, 要求赔偿并重新发货', '急', "
                    "'李' || (i % 30), '赔偿并补发', '同意', '已补发, 运费由我方承担', '满意', i % 9, "
                    "datetime('2024-06-01', '+' || (i % 300) || ' hours') from n")
                    .arg(kComplaints + kOtherComplaints)
                    .arg(kComplaints));
        sqlite3_close(db);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const char *kRangeFrom = "2025-06-01 00:00:00";
const char *kRangeTo = "2025-06-06 00:00:00";   // five days: 1,000 rows

// 300 days of 200 orders: the 60,000 orders of the list figures.
const QDateTime kQueryFrom(QDate(2024, 3, 1), QTime(0, 0));
const QDateTime kQueryTo = kQueryFrom.addDays(300);

void RecordSet_FilterByOrderNumber(benchmark::State &state)
{
    DbConnection conn;
    conn.connect(fixture().path);
    RecordSet rs;
    rs.bind(&conn);
    int i = 0;
    for (auto _ : state) {
        rs.open(QStringLiteral("业务单"), OpenTable);
        rs.filter(QStringLiteral("业务单号 = ?"), {QStringLiteral("YW%1").arg((i++ * 7919) % kRows, 7, 10, QLatin1Char('0'))});
        benchmark::DoNotOptimize(rs.recordCount());
        benchmark::DoNotOptimize(rs.readText(QStringLiteral("货物名称")));
        rs.close();
    }
}

void Direct_FilterByOrderNumber(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "select rowid, * from \"业务单\" where (业务单号 = ?) order by rowid", -1, &st, nullptr);
        const QByteArray no = QStringLiteral("YW%1").arg((i++ * 7919) % kRows, 7, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, no.constData(), -1, SQLITE_TRANSIENT);
        int n = 0;
        QString goods;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (n++ == 0)
                goods = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 6)));
        }
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(goods);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void RecordSet_DateRangeWalk(benchmark::State &state)
{
    DbConnection conn;
    conn.connect(fixture().path);
    RecordSet rs;
    rs.bind(&conn);
    for (auto _ : state) {
        rs.open(QStringLiteral("业务单"), OpenTable);
        rs.filter(QStringLiteral("开票时间 > ? and 开票时间 < ?"),
                  {QString::fromLatin1(kRangeFrom), QString::fromLatin1(kRangeTo)});
        const int n = rs.recordCount();
        qint64 sum = 0;
        rs.first();
        for (int k = 0; k < n; ++k) {
            sum += rs.readInt(QStringLiteral("运费"));
            benchmark::DoNotOptimize(rs.readText(QStringLiteral("业务单号")));
            rs.next();
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = n;
        rs.close();
    }
}

void Direct_DateRangeWalk(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        // The record set counts before it walks; so does this.
        sqlite3_stmt *cnt = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from \"业务单\" where (开票时间 > ? and 开票时间 < ?)", -1, &cnt, nullptr);
        sqlite3_bind_text(cnt, 1, kRangeFrom, -1, SQLITE_STATIC);
        sqlite3_bind_text(cnt, 2, kRangeTo, -1, SQLITE_STATIC);
        sqlite3_step(cnt);
        const int n = sqlite3_column_int(cnt, 0);
        sqlite3_finalize(cnt);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "select rowid, * from \"业务单\" where (开票时间 > ? and 开票时间 < ?) order by rowid", -1,
                           &st, nullptr);
        sqlite3_bind_text(st, 1, kRangeFrom, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kRangeTo, -1, SQLITE_STATIC);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int64(st, 42);
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        }
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = n;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

void RecordSet_FullWalk(benchmark::State &state)
{
    DbConnection conn;
    conn.connect(fixture().path);
    RecordSet rs;
    rs.bind(&conn);
    const int iNo = 0;
    for (auto _ : state) {
        rs.open(QStringLiteral("业务单"), OpenTable);
        const int iGoods = rs.fieldIndex(QStringLiteral("货物名称"));
        const int iFreight = rs.fieldIndex(QStringLiteral("运费"));
        const int n = rs.recordCount();
        qint64 sum = 0;
        rs.first();
        for (int k = 0; k < n; ++k) {
            benchmark::DoNotOptimize(rs.readText(iNo));
            benchmark::DoNotOptimize(rs.readText(iGoods));
            sum += rs.readInt(iFreight);
            rs.next();
        }
        benchmark::DoNotOptimize(sum);
        rs.close();
    }
}

// The whole table walked directly, counted first as the record set counts;
// visit(statement) reads each row.
template<typename Visit>
void directFullWalk(benchmark::State &state, Visit visit)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *cnt = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from \"业务单\"", -1, &cnt, nullptr);
        sqlite3_step(cnt);
        benchmark::DoNotOptimize(sqlite3_column_int(cnt, 0));
        sqlite3_finalize(cnt);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "select rowid, * from \"业务单\" order by rowid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            visit(st);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

QString columnText(sqlite3_stmt *st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
}

void Direct_FullWalk(benchmark::State &state)
{
    qint64 sum = 0;
    directFullWalk(state, [&sum](sqlite3_stmt *st) {
        benchmark::DoNotOptimize(columnText(st, 1));
        benchmark::DoNotOptimize(columnText(st, 6));
        sum += sqlite3_column_int64(st, 42);
    });
    benchmark::DoNotOptimize(sum);
}

// Every field of every record, as the order query reads them.
void RecordSet_FullWalkAllFields(benchmark::State &state)
{
    DbConnection conn;
    conn.connect(fixture().path);
    RecordSet rs;
    rs.bind(&conn);
    for (auto _ : state) {
        rs.open(QStringLiteral("业务单"), OpenTable);
        const int n = rs.recordCount();
        rs.first();
        for (int k = 0; k < n; ++k) {
            for (int c = 0; c < kColumns; ++c)
                benchmark::DoNotOptimize(rs.readText(c));
            rs.next();
        }
        rs.close();
    }
}

void Direct_FullWalkAllFields(benchmark::State &state)
{
    directFullWalk(state, [](sqlite3_stmt *st) {
        for (int c = 1; c <= kColumns; ++c)
            benchmark::DoNotOptimize(columnText(st, c));
    });
}

// ---- figures timed by hand ------------------------------------------------

double residentMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Resets the peak resident size to the current one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Measure {
    double seconds = 0;
    double peakMb = 0;   // peak resident memory added while it ran
};

// Best time of three runs; the peak of the memory it adds over what stood
// before it.
Measure measure(const std::function<void()> &run)
{
    Measure m;
    m.seconds = 1e9;
    for (int i = 0; i < 3; ++i) {
        // Memory freed before (the lists of earlier figures) goes back to
        // the system first, so that the work cannot hide what it adds in
        // memory the allocator still holds.
        malloc_trim(0);
        resetPeak();
        const double before = residentMb("VmRSS:");
        QElapsedTimer t;
        t.start();
        run();
        m.seconds = std::min(m.seconds, t.nsecsElapsed() / 1e9);
        m.peakMb = std::max(m.peakMb, residentMb("VmHWM:") - before);
    }
    return m;
}

// ---- rounds against the command-line tool --------------------------------

QString sqlite3Tool()
{
    static const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    return tool;
}

// The sqlite3 command-line tool reading the rows of the SQL text from the
// file, its output (one line a row) thrown away; seconds from its start to
// its end.
double toolSeconds(const QString &database, const QString &sql)
{
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    tool.start(sqlite3Tool(), {QStringLiteral("-batch"), QStringLiteral("-init"), QProcess::nullDevice(),
                               QStringLiteral("-readonly"), database, sql});
    tool.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

struct Shown {
    double seconds = 0;
    double peakMb = 0;
    double tempMb = 0;
    int rows = 0;
    double textMb = 0;      // the rows' texts as SQLite stores them (UTF-8)
    double listedMb = 0;    // the list that holds them
};

// The text of the rows as SQLite holds it (UTF-8, as the list holds it
// too), and what the list takes in all (the text, an offset a cell and a
// position a row), in MB.
void textFigures(const TextRows &rows, Shown *shown)
{
    shown->textMb = rows.textBytes() / 1e6;
    shown->listedMb =
        (rows.textBytes() + std::size_t(rows.rowCount()) * (std::size_t(rows.columnCount()) * 4 + 8)) / 1e6;
}

// Times a click on a page: from the click to the rows painted, with the
// memory the click adds (the page stands before it) and what it writes to
// temporary files.
template<typename Page>
Shown click(Page &page, QPushButton *button, QWidget *list, const std::function<int()> &rows)
{
    page.show();
    QApplication::processEvents();
    malloc_trim(0);
    resetPeak();
    const double before = residentMb("VmRSS:");
    testsupport::FaultyFiles::resetTempBytesWritten();
    Shown shown;
    QElapsedTimer t;
    t.start();
    button->click();
    list->repaint();
    shown.seconds = t.nsecsElapsed() / 1e9;
    shown.peakMb = residentMb("VmHWM:") - before;
    shown.tempMb = testsupport::FaultyFiles::tempBytesWritten() / 1e6;
    shown.rows = rows();
    return shown;
}

// The order query over a 开票时间 range as a user runs it on its page.
Shown orderQuery(const QDateTime &from, const QDateTime &to)
{
    operations::OrderQueryPage page;
    page.resize(798, 496);
    page.findChild<QCheckBox *>(QStringLiteral("选择框_业务单查询_开票时间"))->setChecked(true);
    page.findChild<QLineEdit *>(QStringLiteral("编辑框_业务单查询_从开票时间"))
        ->setText(from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    page.findChild<QLineEdit *>(QStringLiteral("编辑框_业务单查询_到从开票时间"))
        ->setText(to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    Shown shown = click(page, page.template findChild<QPushButton *>(QStringLiteral("超级按钮_业务单查询_开始查询")),
                        page.resultList(), [&] { return page.shownRows().rowCount(); });
    textFigures(page.shownRows(), &shown);
    return shown;
}

Shown complaintQuery(const QString &name)
{
    operations::ComplaintQueryPage page;
    page.resize(438, 270);
    page.loadResultTemplate();
    page.findChild<QLineEdit *>(QStringLiteral("编辑框_客户投诉查询_客户名称"))->setText(name);
    return click(page, page.findChild<QPushButton *>(QStringLiteral("按钮_客户投诉查询_查询")), page.resultGrid(),
                 [&] { return page.resultGrid()->rowCount() - 1; });
}

double middle(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Paired rounds: each round runs ours and theirs, in turns which first;
// the figure is the middle of the rounds' ratios.
struct Paired {
    double ratio = 0;
    std::vector<Shown> ours;
};

Paired paired(int rounds, const std::function<Shown()> &ours, const std::function<double()> &theirs)
{
    Paired p;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double direct = 0;
        Shown shown;
        if (r % 2 == 0) {
            direct = theirs();
            shown = ours();
        } else {
            shown = ours();
            direct = theirs();
        }
        ratios.push_back(shown.seconds / direct);
        p.ours.push_back(shown);
        // Each round's ratio, to see how much load moved them.
        std::fprintf(stderr, "  round %d: %.2f, %.0f MB added\n", r + 1, shown.seconds / direct, shown.peakMb);
    }
    p.ratio = middle(ratios);
    return p;
}

double most(const std::vector<Shown> &runs, double Shown::*figure)
{
    double m = 0;
    for (const Shown &s : runs)
        m = std::max(m, s.*figure);
    return m;
}

// ---- start-up -------------------------------------------------------------

// Seconds from the start of a process to its end; the two start-up
// programs end as soon as their window is painted.
double processSeconds(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = t.nsecsElapsed() / 1e9;
    return process.exitCode() == 0 ? seconds : -1;
}

} // namespace

// Each figure is measured five times, the repetitions of all figures in a
// random order; the comparisons take the best of them on both sides, so
// that a spell of load on a shared machine does not decide a ratio.
constexpr int kRepetitions = 5;
BENCHMARK(RecordSet_FilterByOrderNumber)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(Direct_FilterByOrderNumber)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(RecordSet_DateRangeWalk)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(Direct_DateRangeWalk)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(RecordSet_FullWalk)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(Direct_FullWalk)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(RecordSet_FullWalkAllFields)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(kRepetitions);
BENCHMARK(Direct_FullWalkAllFields)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(kRepetitions);

namespace {

// Keeps the best time per iteration of each figure's repetitions by name,
// and prints as usual.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            const double time = run.real_accumulated_time / double(run.iterations);
            const auto kept = seconds.find(run.run_name.function_name);
            if (kept == seconds.end() || time < kept->second)
                seconds[run.run_name.function_name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What SQLite writes to temporary files is counted from here on.
    testsupport::FaultyFiles tempCount;
    // --export-peak-only: the export and its peak alone (the test suite's
    // check).
    std::vector<char *> args;
    bool exportOnly = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export-peak-only") == 0)
            exportOnly = true;
        else
            args.push_back(argv[i]);
    }
    // The repetitions of the figures take turns unless told otherwise.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool interleaveGiven = false;
    for (char *arg : args)
        interleaveGiven = interleaveGiven || std::strstr(arg, "random_interleaving") != nullptr;
    if (!interleaveGiven)
        args.insert(args.begin() + 1, interleave);
    if (exportOnly) {
        static char none[] = "--benchmark_filter=^$";
        args.push_back(none);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    fixture();
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    constexpr int kRounds = 5;
    Paired order60, orderAll, complaints;
    const QDateTime allFrom(QDate(2023, 1, 1), QTime(0, 0));
    const QDateTime allTo(QDate(2030, 1, 1), QTime(0, 0));
    auto rangeSql = [](const QDateTime &from, const QDateTime &to) {
        return QStringLiteral("select * from 业务单 where 开票时间 > '%1' and 开票时间 < '%2'")
            .arg(from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    };
    const bool haveTool = !sqlite3Tool().isEmpty();
    if (!exportOnly && !haveTool)
        std::printf("sqlite3 command-line tool not found: the query figures are left out\n");
    if (!exportOnly && haveTool) {
        // The order query: its rows against the tool reading the same rows'
        // 55 columns.
        order60 = paired(kRounds, [&] { return orderQuery(kQueryFrom, kQueryTo); },
                         [&] { return toolSeconds(fixture().path, rangeSql(kQueryFrom, kQueryTo)); });
        std::printf("order query: %d rows shown\n", order60.ours.front().rows);
        orderAll = paired(kRounds, [&] { return orderQuery(allFrom, allTo); },
                          [&] { return toolSeconds(fixture().path, rangeSql(allFrom, allTo)); });
        std::printf("order query, all orders: %d rows shown\n", orderAll.ours.front().rows);

        // The complaint query: the customer's complaints against the tool's
        // like on the same rows, the ten columns the grid shows.
        const QString name = QStringLiteral("精密机械");
        complaints = paired(kRounds, [&] { return complaintQuery(name); }, [&] {
            return toolSeconds(fixture().complaintsPath,
                               QStringLiteral("select 客户名称, 投诉人, 投诉时间, 联系电话, 投诉类别, 投诉内容, 投诉态度, "
                                              "处理结果, 客户满意程度, 最后投诉日期 from 客户投诉 where 客户名称 like '%%1%'")
                                   .arg(name));
        });
        std::printf("complaint query: %d rows shown\n", complaints.ours.front().rows);
    }

    // Start-up: the program to its login window against a minimal window,
    // and a window with the login window's kinds of text and pictures alone
    // against the same minimal window (what any such window pays). The
    // three start in turns, each round in another order.
    double startup = 0, startupBest = 0, textWindow = 0;
    if (!exportOnly) {
        const QString here = QCoreApplication::applicationDirPath();
        const QString programFolder = QStringLiteral(LOGISTICS_PROGRAM_FOLDER);
        std::vector<double> ratios, textRatios;
        double bestLogin = 1e9, bestMinimal = 1e9;
        for (int r = 0; r < 2 * kRounds + 1; ++r) {
            double login = -1, minimal = -1, text = -1;
            const std::function<void()> runs[] = {
                [&] { minimal = processSeconds(QDir(here).filePath(QStringLiteral("bench_startup_minimal")), {}); },
                [&] { login = processSeconds(QDir(here).filePath(QStringLiteral("bench_startup_login")), {programFolder}); },
                [&] { text = processSeconds(QDir(here).filePath(QStringLiteral("bench_startup_textwindow")), {programFolder}); },
            };
            for (int k = 0; k < 3; ++k)
                runs[(r + k) % 3]();
            if (login > 0 && minimal > 0) {
                ratios.push_back(login / minimal);
                bestLogin = std::min(bestLogin, login);
                bestMinimal = std::min(bestMinimal, minimal);
            }
            if (text > 0 && minimal > 0)
                textRatios.push_back(text / minimal);
        }
        startup = middle(ratios);
        textWindow = middle(textRatios);
        startupBest = ratios.empty() ? 0 : bestLogin / bestMinimal;
        if (ratios.empty())
            std::printf("start-up: the start-up programs did not run (program folder %s)\n", qPrintable(programFolder));
    }

    // The export of the 60,000 rows listed.
    TextRowsModel model;
    {
        DbConnection conn;
        RecordSet rs;
        auto rows = std::make_shared<TextRows>();
        operations::OrderQueryForm form;
        form[operations::Cond开票时间].ticked = true;
        form[operations::Cond开票时间].value = kQueryFrom.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        form[operations::Cond开票时间].value2 = kQueryTo.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        operations::findOrders(conn, rs, operations::buildOrderFilter(form), rows.get());
        model.setRows(operations::orderColumnNames(), rows);
    }
    const QString xls = QDir(fixture().dir.path()).filePath(QStringLiteral("export.xls"));
    bool exported = false;
    const Measure exportMeasure = measure([&] {
        XlsWorkbook book(xls);
        const int sheet = book.addSheet(QStringLiteral("业务单查询结果"));
        // As the order query page exports: number columns as numbers, the
        // progress told every row.
        QList<int> fieldTypes;
        for (const QString &heading : model.headings())
            fieldTypes << (operations::isOrderNumberColumn(heading) ? FieldDouble : FieldText);
        QString error;
        int steps = 0;
        exported = writeRowsToSheet(book, sheet, model.headings(), model.rows(), &error, fieldTypes,
                                    [&](int) { return ++steps > 0; })
                   && book.save(xls);
    });
    std::printf("export: %d rows, %s, %lld bytes\n", model.rowCount(), exported ? "written" : "FAILED",
                static_cast<long long>(QFileInfo(xls).size()));

    auto ratio = [&](const char *figure, const std::string &ours, const std::string &theirs) {
        if (reporter.seconds.count(ours) && reporter.seconds.count(theirs))
            std::printf("ratio %s: %.2f\n", figure, reporter.seconds[ours] / reporter.seconds[theirs]);
    };
    std::printf("\n");
    ratio("filter-by-order-number", "RecordSet_FilterByOrderNumber", "Direct_FilterByOrderNumber");
    ratio("date-range-walk", "RecordSet_DateRangeWalk", "Direct_DateRangeWalk");
    ratio("full-walk", "RecordSet_FullWalk", "Direct_FullWalk");
    ratio("full-walk-all-fields", "RecordSet_FullWalkAllFields", "Direct_FullWalkAllFields");
    if (!exportOnly && haveTool) {
        std::printf("ratio order-query-60000-shown: %.2f\n", order60.ratio);
        std::printf("ratio order-query-200000-shown: %.2f\n", orderAll.ratio);
        std::printf("ratio complaint-query-100000-shown: %.2f\n", complaints.ratio);
    }
    if (startup > 0) {
        std::printf("ratio start-up-to-login-window: %.2f\n", startup);
        // The quickest start of each against each other: what load that
        // comes and goes leaves of the two.
        std::printf("ratio start-up-to-login-window-quickest: %.2f\n", startupBest);
    }
    if (textWindow > 0)
        std::printf("ratio start-up-to-text-window: %.2f\n", textWindow);
    if (!exportOnly && haveTool) {
        std::printf("peak-mb order-query-60000-shown: %.0f\n", most(order60.ours, &Shown::peakMb));
        std::printf("text-mb order-query-60000-shown: %.0f, %.0f as listed\n", order60.ours.front().textMb,
                    order60.ours.front().listedMb);
        std::printf("peak-mb order-query-200000-shown: %.0f\n", most(orderAll.ours, &Shown::peakMb));
        std::printf("text-mb order-query-200000-shown: %.0f, %.0f as listed\n", orderAll.ours.front().textMb,
                    orderAll.ours.front().listedMb);
        std::printf("temp-mb order-query-60000-shown: %.1f\n", most(order60.ours, &Shown::tempMb));
        std::printf("temp-mb order-query-200000-shown: %.1f\n", most(orderAll.ours, &Shown::tempMb));
        std::printf("temp-mb complaint-query-100000-shown: %.1f\n", most(complaints.ours, &Shown::tempMb));
    }
    std::printf("peak-mb export-60000x55: %.0f\n", exportMeasure.peakMb);
    benchmark::Shutdown();
    return 0;
}
