// Record sets against direct SQLite on a 业务单 table of 200,000 rows:
//   open + filter by 业务单号; a 开票时间 range of about 1,000 rows walked;
//   a full walk reading three fields.
// Each record-set figure should stay within 1.5 times the direct figure.
#include "platform/recordset.h"
#include "setup/setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace platform;

namespace {

constexpr int kRows = 200000;

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("main.mdb"));
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray schema = setup::schemaSql(QStringLiteral("main.mdb")).toUtf8();
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into 业务单 (业务单号, 货物名称, 实际件数, 运费, 开票时间, 收货人姓名) "
                           "values (?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        // 200 orders a day over 1,000 days.
        const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i) {
            const QByteArray no = QStringLiteral("YW%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
            const QByteArray goods = QStringLiteral("货物%1").arg(i % 97).toUtf8();
            const QByteArray when =
                start.addSecs(qint64(i / 200) * 86400 + (i % 200) * 240).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            const QByteArray person = QStringLiteral("收货人%1").arg(i % 500).toUtf8();
            sqlite3_bind_text(st, 1, no.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, goods.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i % 50);
            sqlite3_bind_int(st, 4, 100 + i % 900);
            sqlite3_bind_text(st, 5, when.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, person.constData(), -1, SQLITE_TRANSIENT);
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

void Direct_FullWalk(benchmark::State &state)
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
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 6))));
            sum += sqlite3_column_int64(st, 42);
        }
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(RecordSet_FilterByOrderNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct_FilterByOrderNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordSet_DateRangeWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(Direct_DateRangeWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordSet_FullWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_FullWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
