// Record sets and the order query against direct SQLite on a 业务单 table of
// 200,000 orders with all 55 columns filled.
//
// Google Benchmark figures (run with the usual --benchmark_* flags), each
// the best of five repetitions run interleaved with the others:
//   open + filter by 业务单号; a 开票时间 range of about 1,000 rows walked;
//   a full walk reading three fields; a full walk reading all 55 fields.
// Then, timed by hand (best of three) with the memory they add:
//   the order query of 60,000 orders shown in its list, the full list of
//   200,000, and the .xls export of the 60,000 rows.
// The output ends with one line a comparison:
//   ratio <figure>: <record-set or list time / direct SQLite time>
//   peak-mb <figure>: <peak memory added, in MB>
#include "operations/queries/orderquerystore.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/schematext.h"
#include "platform/spreadsheetexport.h"
#include "platform/textrows.h"
#include "platform/xlsworkbook.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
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

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        setProgramFolder(dir.path());
        path = dataPath(QStringLiteral("main.mdb"));
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray schema = platform::schemaSql(QStringLiteral("main.mdb")).toUtf8();
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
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

// The rows of the query read straight from SQLite, every column as text.
int directRead(const QDateTime *from, const QDateTime *to)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *st = nullptr;
    const char *sql = from ? "select rowid, * from \"业务单\" where (开票时间 > ? and 开票时间 < ?) order by rowid"
                           : "select rowid, * from \"业务单\" order by rowid";
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QByteArray f, t;
    if (from) {
        f = from->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        t = to->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, 1, f.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, t.constData(), -1, SQLITE_STATIC);
    }
    TextRows rows(kColumns);
    while (sqlite3_step(st) == SQLITE_ROW) {
        rows.beginRow(sqlite3_column_int64(st, 0));
        for (int c = 1; c <= kColumns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            rows.addCell(QString::fromUtf8(text, sqlite3_column_bytes(st, c)));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows.rowCount();
}

// The order query as the page runs it: the filter, the walk into the list's
// rows and the list shown with its first screen painted.
int queryShown(QTableView &view, TextRowsModel &model, const QDateTime *from, const QDateTime *to)
{
    operations::OrderQueryForm form;
    if (from) {
        form[operations::Cond开票时间].ticked = true;
        form[operations::Cond开票时间].value = from->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        form[operations::Cond开票时间].value2 = to->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    operations::OrderFilter filter = operations::buildOrderFilter(form);
    DbConnection conn;
    RecordSet rs;
    auto rows = std::make_shared<TextRows>();
    operations::findOrders(conn, rs, filter, rows.get());
    model.setRows(operations::orderColumnNames(), rows);
    view.repaint();
    return model.rowCount();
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
    // The repetitions of the figures take turns unless told otherwise.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool interleaveGiven = false;
    for (char *arg : args)
        interleaveGiven = interleaveGiven || std::strstr(arg, "random_interleaving") != nullptr;
    if (!interleaveGiven)
        args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    fixture();
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The lists and the export.
    TextRowsModel model;
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);
    view.resize(734, 300);
    view.show();
    int shown = 0, direct = 0;
    const Measure direct60 = measure([&] { direct = directRead(&kQueryFrom, &kQueryTo); });
    const Measure list60 = measure([&] {
        model.clear();
        shown = queryShown(view, model, &kQueryFrom, &kQueryTo);
    });
    std::printf("order query: %d rows shown, %d read directly\n", shown, direct);
    const Measure directAll = measure([&] { direct = directRead(nullptr, nullptr); });
    const Measure listAll = measure([&] {
        model.clear();
        shown = queryShown(view, model, nullptr, nullptr);
    });
    std::printf("full list: %d rows shown, %d read directly\n", shown, direct);

    // The export of the 60,000 rows shown.
    model.clear();
    queryShown(view, model, &kQueryFrom, &kQueryTo);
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
    std::printf("export: %s, %lld bytes\n", exported ? "written" : "FAILED",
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
    std::printf("ratio order-query-60000-shown: %.2f\n", list60.seconds / direct60.seconds);
    std::printf("ratio order-query-200000-shown: %.2f\n", listAll.seconds / directAll.seconds);
    std::printf("seconds export-60000x55: %.2f\n", exportMeasure.seconds);
    std::printf("peak-mb order-query-60000-shown: %.0f\n", list60.peakMb);
    std::printf("peak-mb order-query-200000-shown: %.0f\n", listAll.peakMb);
    std::printf("peak-mb export-60000x55: %.0f\n", exportMeasure.peakMb);
    benchmark::Shutdown();
    return 0;
}
