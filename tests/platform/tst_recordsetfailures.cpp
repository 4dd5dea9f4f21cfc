// Record sets meeting failures: a damaged page in the middle of a walk, a
// lock held for a moment by another program, another desk in the middle of
// its own save (a writer's lock) while this one writes, a store that fails
// on a move, and failures that pass (a full temporary disk, a read error, a
// lock held too long) after which the same query runs again.
#include "appshell/dbaccess.h"
#include "databaselock.h"
#include "faultyfiles.h"
#include "platform/lockwait.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace platform;
using namespace testsupport;

namespace {

bool exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Overwrites one table leaf page in the middle of those holding the marker
// text; false when none is found.
bool damageMiddleLeafPage(const QString &path, const QByteArray &marker)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
    QList<int> leaves;
    for (int page = 1; (page + 1) * pageSize <= bytes.size(); ++page) {
        const QByteArray content = bytes.mid(page * pageSize, pageSize);
        if (content.at(0) == 0x0d && content.contains(marker))
            leaves << page;
    }
    if (leaves.size() < 3)
        return false;
    const int page = leaves.at(leaves.size() / 2);
    file.seek(qint64(page) * pageSize);
    file.write(QByteArray(pageSize, char(0xff)));
    return true;
}

// Orders with texts longer than a sort holds in memory (a sort goes to
// temporary files), more than a connection keeps of the file (a walk reads
// it), issued within 2026: in table order, or against it so that the index
// of 开票时间 gives them out of table order.
constexpr int kOrders = 4000;
const QString kRange = QStringLiteral("开票时间 > ? and 开票时间 < ?");
const QVariantList kRangeBounds = {QStringLiteral("2025-12-31 00:00:00"), QStringLiteral("2027-01-01 00:00:00")};

bool seedLongOrders(const QString &path, bool againstTableOrder)
{
    return exec(path, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                     "insert into 业务单 (业务单号, 开票时间, 收货地址) select printf('YW%07d', i), "
                                     "datetime('2026-01-01', '+' || (%2 % 300) || ' hours'), "
                                     "printf('%c%.1000c', char(65 + i % 26), char(65 + i % 7)) from n")
                          .arg(kOrders)
                          .arg(againstTableOrder ? QStringLiteral("(%1 - i)").arg(kOrders) : QStringLiteral("i")));
}

} // namespace

class TestRecordSetFailures : public QObject {
    Q_OBJECT

private slots:
    void damagedPageIsReported_data();
    void damagedPageIsReported();
    void briefLockIsWaitedFor_data();
    void briefLockIsWaitedFor();
    void writesWaitForAnotherDesk_data();
    void writesWaitForAnotherDesk();
    void actionWaitsOnceInAll();
    void failedStoreStopsTheMove_data();
    void failedStoreStopsTheMove();
    void failureThatPassedLetsTheNextTryRun_data();
    void failureThatPassedLetsTheNextTryRun();
    void tableQueriesNeedNoTemporaryDisk_data();
    void tableQueriesNeedNoTemporaryDisk();
};

void TestRecordSetFailures::damagedPageIsReported_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("table walk") << QStringLiteral("业务单") << int(OpenTable) << QVariant();
    QTest::newRow("filtered walk") << QStringLiteral("select * from 业务单 where 实际件数 >= ?") << int(OpenSql)
                                   << QVariant(0);
    // The range is found through the index, the rows are read by their ids.
    QTest::newRow("date range read by ids") << QStringLiteral("select * from 业务单 where 开票时间 > ?") << int(OpenSql)
                                            << QVariant(QStringLiteral("2025-12-31 00:00:00"));
    QTest::newRow("read-only SQL") << QStringLiteral("select 业务单号, 实际件数 from 业务单 where 实际件数 >= ?")
                                   << int(OpenSql) << QVariant(0);
}

void TestRecordSetFailures::damagedPageIsReported()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    const QString path = fx.dataPath(QStringLiteral("main.mdb"));
    QVERIFY(exec(path, QStringLiteral(
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                           "insert into 业务单 (业务单号, 实际件数, 收货地址, 开票时间) select 'MARK' || i, i, "
                           "printf('%.200c', 'x'), datetime('2026-01-01', '+' || i || ' minutes') from n")));
    QVERIFY(damageMiddleLeafPage(path, "MARK"));

    DbConnection connection;
    RecordSet recordSet;
    appshell::DbAccess access;
    const QVariantList values = value.isValid() ? QVariantList{value} : QVariantList{};
    int walked = 0;
    if (access.open(connection, recordSet, QStringLiteral("main.mdb"), QString(), 0, text, kind, values)) {
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
            ++walked;
    }
    access.close(connection, recordSet);
    QVERIFY(walked < 3000);
    // Told once, with the query-failed message, not shown as a short list.
    QCOMPARE(fx.dialogs().count(), 1);
    QVERIFY2(fx.dialogs().lastText().startsWith(QStringLiteral("查询失败!")), qPrintable(fx.dialogs().lastText()));
    QVERIFY(fx.dialogs().lastText().size() > QStringLiteral("查询失败!").size());
}

void TestRecordSetFailures::briefLockIsWaitedFor_data()
{
    QTest::addColumn<bool>("lockBeforeConnect");
    QTest::newRow("lock held while connecting") << true;
    QTest::newRow("lock held while saving") << false;
}

// Another program holds the file for 300 ms: connecting and saving wait
// for it and succeed.
void TestRecordSetFailures::briefLockIsWaitedFor()
{
    QFETCH(bool, lockBeforeConnect);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    QVERIFY(exec(path, QStringLiteral("create table 客户 (单位名称 TEXT); insert into 客户 values ('甲');")));

    DbConnection connection;
    RecordSet recordSet;
    std::unique_ptr<BriefLock> lock;
    if (lockBeforeConnect) {
        lock = std::make_unique<BriefLock>(path, 300);
        QVERIFY(lock->isHeld());
    }
    QVERIFY2(connection.connect(path), qPrintable(connection.lastError()));
    recordSet.bind(&connection);
    QVERIFY(recordSet.open(QStringLiteral("客户"), OpenTable));
    if (!lockBeforeConnect) {
        // The set has been read to its end: it holds no lock of its own
        // while the other program takes the file.
        while (recordSet.next()) {
        }
        QVERIFY(recordSet.first());
        lock = std::make_unique<BriefLock>(path, 300);
        QVERIFY(lock->isHeld());
    }
    recordSet.write(0, QStringLiteral("乙"));
    QVERIFY2(recordSet.update(), qPrintable(recordSet.lastError()));
    recordSet.close();
    connection.close();
    lock.reset();

    QVERIFY(connection.connect(path));
    recordSet.bind(&connection);
    QVERIFY(recordSet.open(QStringLiteral("客户"), OpenTable));
    QCOMPARE(recordSet.readText(0), QStringLiteral("乙"));
}

void TestRecordSetFailures::writesWaitForAnotherDesk_data()
{
    QTest::addColumn<QString>("write");
    const char *writes[] = {"append while walking", "update while walking", "remove while walking",
                            "remove all", "transaction that reads first", "statement while another set walks",
                            "append into a set a second set walks"};
    for (const char *write : writes)
        QTest::newRow(write) << QString::fromUtf8(write);
}

// Another desk is in the middle of its own save (it holds the file for
// writing, begin immediate) for 700 ms. Every kind of write waits for it and
// is stored, also where a walk of the same connection still reads the
// table: a write asked for while a read holds the file would be refused at
// once, never waited for. (Another program's exclusive lock cannot be taken
// while the walk reads; briefLockIsWaitedFor covers it.)
void TestRecordSetFailures::writesWaitForAnotherDesk()
{
    QFETCH(QString, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    QVERIFY(exec(path, QStringLiteral("create table 客户 (单位名称 TEXT, 次数 INTEGER);"
                                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50) "
                                      "insert into 客户 select '单位' || i, 0 from n;")));
    platform::beginUserAction();
    DbConnection connection;
    RecordSet recordSet;
    RecordSet second;
    QVERIFY2(connection.connect(path), qPrintable(connection.lastError()));
    recordSet.bind(&connection);
    second.bind(&connection);
    QVERIFY(recordSet.open(QStringLiteral("客户"), OpenTable));
    // The walk stands on its third record: its statement reads the file.
    QVERIFY(recordSet.next() && recordSet.next());
    QCOMPARE(recordSet.readText(0), QStringLiteral("单位3"));

    constexpr int kHeldMs = 700;
    BriefLock lock(path, kHeldMs, LockKind::Writer);
    QVERIFY(lock.isHeld());
    QElapsedTimer clock;
    clock.start();
    QString expected;   // the 客户 rows afterwards, as "单位名称:次数" joined
    bool ok = false;
    if (write == QLatin1String("append while walking")) {
        ok = recordSet.append();
        recordSet.write(0, QStringLiteral("新单位"));
        ok = ok && recordSet.update();
        expected = QStringLiteral("51 新单位");
    } else if (write == QLatin1String("update while walking")) {
        recordSet.write(1, 7);
        ok = recordSet.update();
        expected = QStringLiteral("50 单位3:7");
    } else if (write == QLatin1String("remove while walking")) {
        ok = recordSet.remove(DeleteCurrent);
        expected = QStringLiteral("49 -单位3");
    } else if (write == QLatin1String("remove all")) {
        ok = recordSet.remove(DeleteAll);
        expected = QStringLiteral("0");
    } else if (write == QLatin1String("transaction that reads first")) {
        ok = connection.begin();
        recordSet.write(1, recordSet.readInt(1) + 1);
        ok = ok && recordSet.update() && connection.commit();
        expected = QStringLiteral("50 单位3:1");
    } else if (write == QLatin1String("statement while another set walks")) {
        ok = connection.execute(QStringLiteral("update 客户 set 次数 = 2 where 单位名称 = ?"), {QStringLiteral("单位9")});
        expected = QStringLiteral("50 单位9:2");
    } else {
        QVERIFY(second.open(QStringLiteral("客户"), OpenTable));
        ok = second.append();
        second.write(0, QStringLiteral("新单位"));
        ok = ok && second.update();
        expected = QStringLiteral("51 新单位");
    }
    const qint64 waited = clock.elapsed();
    QVERIFY2(ok, qPrintable(recordSet.lastError() + second.lastError() + connection.lastError()));
    QVERIFY2(waited >= kHeldMs - 150, qPrintable(QString::number(waited)));
    // The walk goes on over the set as it was opened.
    if (write == QLatin1String("update while walking") || write == QLatin1String("transaction that reads first")) {
        QVERIFY(recordSet.next());
        QCOMPARE(recordSet.readText(0), QStringLiteral("单位4"));
    }
    recordSet.close();
    second.close();
    connection.close();

    const QStringList parts = expected.split(u' ');
    QVERIFY(connection.connect(path));
    QVERIFY(recordSet.open(QStringLiteral("select count(*) from 客户"), OpenSql));
    QCOMPARE(recordSet.readText(0), parts.first());
    recordSet.close();
    if (parts.size() > 1) {
        QString name = parts.at(1);
        const bool gone = name.startsWith(u'-');
        if (gone)
            name = name.mid(1);
        const QStringList nameAndCount = name.split(u':');
        QVERIFY(recordSet.open(QStringLiteral("select 次数 from 客户 where 单位名称 = ?"), OpenSql,
                               {nameAndCount.first()}));
        QCOMPARE(recordSet.recordCount(), gone ? 0 : 1);
        if (nameAndCount.size() > 1)
            QCOMPARE(recordSet.readText(0), nameAndCount.at(1));
    }
}

// Another desk holds the file for writing longer than a connection waits.
// The first write of an action waits its whole time and fails with the
// cause; what the same action writes after that fails at once, whatever
// file or connection it goes to. The next action waits afresh.
void TestRecordSetFailures::actionWaitsOnceInAll()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.mdb"));
    const QString other = dir.filePath(QStringLiteral("b.mdb"));
    for (const QString &path : {first, other})
        QVERIFY(exec(path, QStringLiteral("create table 客户 (单位名称 TEXT); insert into 客户 values ('甲');")));
    platform::beginUserAction();
    DbConnection a;
    DbConnection b;
    QVERIFY(a.connect(first) && b.connect(other));
    const int wait = DbConnection::kBusyTimeoutMilliseconds;
    BriefLock lockA(first, wait * 2 + 2000, LockKind::Writer);
    BriefLock lockB(other, wait * 2 + 2000, LockKind::Writer);
    QVERIFY(lockA.isHeld() && lockB.isHeld());

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!a.execute(QStringLiteral("insert into 客户 values ('乙')")));
    const qint64 firstWait = clock.elapsed();
    QVERIFY2(firstWait >= wait - 100 && firstWait < wait + 3500, qPrintable(QString::number(firstWait)));
    QVERIFY2(a.lastError().contains(platform::lockCauseText()), qPrintable(a.lastError()));
    QVERIFY(platform::lockWaitRanOut());

    clock.restart();
    QVERIFY(!b.begin());
    QVERIFY(!a.begin());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(b.lastError().contains(platform::lockCauseText()), qPrintable(b.lastError()));

    // A new action: its first lock is waited for again.
    platform::beginUserAction();
    QVERIFY(!platform::lockWaitRanOut());
    clock.restart();
    QVERIFY(!b.execute(QStringLiteral("insert into 客户 values ('丙')")));
    QVERIFY2(clock.elapsed() >= wait - 100, qPrintable(QString::number(clock.elapsed())));
}

void TestRecordSetFailures::failedStoreStopsTheMove_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("next") << QStringLiteral("next");
    QTest::newRow("first") << QStringLiteral("first");
    QTest::newRow("go to position") << QStringLiteral("goto");
    QTest::newRow("filter") << QStringLiteral("filter");
}

// A trigger refuses one value: the move that would store it fails, the
// record stays current with the value pending, and no other record gets it.
void TestRecordSetFailures::failedStoreStopsTheMove()
{
    QFETCH(QString, move);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    QVERIFY(exec(path, QStringLiteral(
                           "create table 客户 (单位名称 TEXT, 备注 TEXT);"
                           "insert into 客户 values ('甲', ''), ('乙', ''), ('丙', '');"
                           "create trigger refuse before update on 客户 when new.备注 = '坏' "
                           "begin select raise(abort, 'refused'); end;")));
    DbConnection connection;
    QVERIFY(connection.connect(path));
    RecordSet recordSet;
    recordSet.bind(&connection);
    QVERIFY(recordSet.open(QStringLiteral("客户"), OpenTable));
    QVERIFY(recordSet.next());
    const qint64 second = recordSet.position();
    const qint64 third = [&]() {
        RecordSet other;
        other.bind(&connection);
        other.open(QStringLiteral("select * from 客户 where 单位名称 = ?"), OpenSql, {QStringLiteral("丙")});
        return other.position();
    }();

    recordSet.write(1, QStringLiteral("坏"));
    bool moved = true;
    if (move == QLatin1String("next"))
        moved = recordSet.next();
    else if (move == QLatin1String("first"))
        moved = recordSet.first();
    else if (move == QLatin1String("goto"))
        moved = recordSet.gotoPosition(third);
    else
        moved = recordSet.filter(QStringLiteral("单位名称 = ?"), {QStringLiteral("丙")});
    QVERIFY(!moved);
    QCOMPARE(recordSet.position(), second);
    QCOMPARE(recordSet.readText(0), QStringLiteral("乙"));
    QCOMPARE(recordSet.readText(1), QStringLiteral("坏"));

    // Once the value can be stored, it lands in its own record only.
    recordSet.write(1, QStringLiteral("好"));
    QVERIFY(recordSet.update());
    recordSet.close();
    QVERIFY(recordSet.open(QStringLiteral("select * from 客户 order by rowid"), OpenSql));
    QStringList notes;
    for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
        notes << recordSet.readText(1);
    QCOMPARE(notes, (QStringList{QString(), QStringLiteral("好"), QString()}));
}

void TestRecordSetFailures::failureThatPassedLetsTheNextTryRun_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cause");
    const QString full = QStringLiteral("磁盘空间不足");
    const QString read = QStringLiteral("读写数据库文件时出错");
    const QString locked = QStringLiteral("另一个程序正在使用该数据库");
    for (const char *how : {"filter of an open set", "pair opened anew", "read-only SQL"})
        QTest::addRow("read error, %s", how) << QStringLiteral("read") << QString::fromLatin1(how) << read;
    // Only SQL of its own sorts whole rows: a table set never does (see
    // tableQueriesNeedNoTemporaryDisk).
    QTest::newRow("temporary disk full, read-only SQL")
        << QStringLiteral("full") << QStringLiteral("read-only SQL") << full;
    // A walk that a failure broke off knows only the records before it.
    QTest::newRow("read error, walk broken off")
        << QStringLiteral("read") << QStringLiteral("walk broken off") << read;
    QTest::newRow("lock held too long, filter of an open set")
        << QStringLiteral("lock") << QStringLiteral("filter of an open set") << locked;
    QTest::newRow("lock held too long, pair opened anew")
        << QStringLiteral("lock") << QStringLiteral("pair opened anew") << locked;
}

void TestRecordSetFailures::tableQueriesNeedNoTemporaryDisk_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("order");
    QTest::newRow("filter by an index range") << QStringLiteral("filter") << QString();
    QTest::newRow("SQL text with an index range") << QStringLiteral("sql") << QString();
    QTest::newRow("sorted set by a long text") << QStringLiteral("filter") << QStringLiteral("收货地址 desc");
    QTest::newRow("sorted set by an expression") << QStringLiteral("filter") << QStringLiteral("substr(收货地址, 2) desc");
    QTest::newRow("find from the first record") << QStringLiteral("find") << QString();
    QTest::newRow("find from a later record") << QStringLiteral("find later") << QString();
}

// Record sets over a table never sort whole rows: a range found through an
// index, an order of the set's own and a find run whole while the temporary
// disk is full, nothing is written to temporary files, and the rows come in
// table order (or the set's order).
void TestRecordSetFailures::tableQueriesNeedNoTemporaryDisk()
{
    QFETCH(QString, how);
    QFETCH(QString, order);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    FaultyFiles faults;
    const QString path = fx.dataPath(QStringLiteral("main.mdb"));
    QVERIFY(seedLongOrders(path, true));
    const QString &range = kRange;
    const QVariantList &bounds = kRangeBounds;
    DbConnection connection;
    QVERIFY(connection.connect(path));
    RecordSet recordSet;
    recordSet.bind(&connection);
    // The order SQLite itself gives, read while temporary files can be written.
    QStringList expected;
    {
        RecordSet sql;
        sql.bind(&connection);
        QVERIFY(sql.open(QStringLiteral("select 业务单号 from 业务单 where ") + range + QStringLiteral(" order by ")
                             + (order.isEmpty() ? QString() : order + QStringLiteral(", ")) + QStringLiteral("rowid"),
                         OpenSql, bounds));
        for (bool more = sql.first(); more && !sql.isEof(); more = sql.next())
            expected << sql.readText(0);
    }
    QCOMPARE(expected.size(), kOrders);

    faults.setTempFull(true);
    FaultyFiles::resetTempBytesWritten();
    if (how == QLatin1String("find") || how == QLatin1String("find later")) {
        QVERIFY(recordSet.open(QStringLiteral("业务单"), OpenTable));
        const bool later = how == QLatin1String("find later");
        if (later)
            QVERIFY(recordSet.next());
        QVERIFY2(recordSet.find(range, bounds), qPrintable(recordSet.lastError()));
        QCOMPARE(recordSet.readText(QStringLiteral("业务单号")), expected.at(later ? 1 : 0));
    } else {
        if (how == QLatin1String("sql"))
            QVERIFY2(recordSet.open(QStringLiteral("select * from 业务单 where ") + range, OpenSql, bounds),
                     qPrintable(recordSet.lastError()));
        else if (order.isEmpty())
            QVERIFY(recordSet.open(QStringLiteral("业务单"), OpenTable));
        else
            QVERIFY(recordSet.openSorted(QStringLiteral("业务单"), order));
        if (how == QLatin1String("filter"))
            QVERIFY2(recordSet.filter(range, bounds), qPrintable(recordSet.lastError()));
        QCOMPARE(recordSet.recordCount(), kOrders);
        QStringList walked;
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
            walked << recordSet.readText(QStringLiteral("业务单号"));
        QCOMPARE(walked, expected);
    }
    QCOMPARE(FaultyFiles::tempBytesWritten(), 0LL);
    QCOMPARE(fx.dialogs().count(), 0);
}

// A query fails while the temporary disk is full, a read fails or another
// program holds the file too long: the user is told, with the cause. Once
// the fault has passed, the same query runs whole again on the same record
// set or a new one; when the fault comes back, it is told again.
void TestRecordSetFailures::failureThatPassedLetsTheNextTryRun()
{
    QFETCH(QString, fault);
    QFETCH(QString, how);
    QFETCH(QString, cause);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    FaultyFiles faults;
    const QString path = fx.dataPath(QStringLiteral("main.mdb"));
    QVERIFY(seedLongOrders(path, false));
    const QString &range = kRange;
    const QVariantList &from = kRangeBounds;
    const QString sortedSql = QStringLiteral("select 业务单号, 收货地址 from 业务单 where 开票时间 > ? and 开票时间 < ? "
                                             "order by 收货地址, 业务单号");

    DbConnection connection;
    RecordSet recordSet;
    appshell::DbAccess access;
    auto walked = [&] {
        int n = 0;
        for (bool more = recordSet.first(); more && !recordSet.isEof(); more = recordSet.next())
            ++n;
        return n;
    };
    auto openTable = [&] {
        return access.open(connection, recordSet, QStringLiteral("main.mdb"), QString(), 0, QStringLiteral("业务单"),
                           OpenTable);
    };
    // One try of the query; the number of records it walked.
    auto query = [&]() -> int {
        if (how == QLatin1String("filter of an open set"))
            return recordSet.filter(range, from) ? walked() : -1;
        if (how == QLatin1String("walk broken off"))
            return walked();
        access.close(connection, recordSet);
        const bool sorted = how == QLatin1String("read-only SQL");
        if (!access.open(connection, recordSet, QStringLiteral("main.mdb"), QString(), 0,
                         sorted ? sortedSql : QStringLiteral("select * from 业务单 where ") + range, OpenSql, from))
            return -1;
        const int n = walked();
        access.close(connection, recordSet);
        return n;
    };
    auto setFault = [&](bool on) {
        faults.setTempFull(on && fault == QLatin1String("full"));
        faults.setReadsFail(on && fault == QLatin1String("read"));
    };
    if (how == QLatin1String("filter of an open set")) {
        QVERIFY(openTable());
        QCOMPARE(walked(), kOrders);   // read to its end: the set holds no lock
    }

    for (int round = 0; round < 2; ++round) {
        if (how == QLatin1String("walk broken off"))
            QVERIFY(openTable());   // standing on its first record
        fx.dialogs().clear();
        std::unique_ptr<BriefLock> lock;
        if (fault == QLatin1String("lock")) {
            lock = std::make_unique<BriefLock>(path, DbConnection::kBusyTimeoutMilliseconds + 500);
            QVERIFY(lock->isHeld());
        }
        setFault(true);
        const int failed = query();
        QVERIFY2(failed < kOrders, qPrintable(QString::number(failed)));
        QCOMPARE(fx.dialogs().count(), 1);
        const QString told = fx.dialogs().lastText();
        QVERIFY2(told.startsWith(QStringLiteral("查询失败!")) || told.startsWith(QStringLiteral("数据库连接失败!")),
                 qPrintable(told));
        QVERIFY2(told.contains(cause), qPrintable(told));

        // The fault passes: the same query runs whole, and nothing is told.
        setFault(false);
        lock.reset();
        fx.dialogs().clear();
        QCOMPARE(query(), kOrders);
        QCOMPARE(fx.dialogs().count(), 0);
    }
    access.close(connection, recordSet);
}

QTEST_MAIN(TestRecordSetFailures)
#include "tst_recordsetfailures.moc"
