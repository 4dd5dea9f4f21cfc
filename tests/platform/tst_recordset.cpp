// Record sets over SQLite: opening, moving, filters, finds, reads, pending
// writes, appends, deletes and the harmless behaviour of closed sets.
//
// Every test runs twice: over a table without indexes (sets walk the table
// in its order) and over the same table with an index on each column the
// tests filter by (a range or an order then has the set read the ids first
// and the rows by id); the sets must not differ.
#include "platform/recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include <limits>

using namespace platform;

namespace {

// Creates a database file with one table of every declared type.
bool makeDatabase(const QString &path)
{
    // Opened with create so the setup can make the file; DbConnection::connect itself refuses a
    // missing file, as connectMissingFileFailsWithoutCreatingIt shows.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return false;
    // The declared types are what fieldInfo and the read and write conversion tests rely on; 状态
    // has a default so an appended row gets it without a write, and 订单 stays empty so the join in
    // openKinds yields no rows.
    const char *sql =
        "create table 客户 (单位名称 TEXT, 备注 MEMO, 级别 SMALLINT, 次数 INTEGER, 运费金额 DOUBLE,"
        " 开票时间 DATETIME, 预约否 BOOLEAN, 状态 TEXT DEFAULT '否');"
        "create table 订单 (业务单号 TEXT, 单位名称 TEXT, 件数 INTEGER);";
    // sqlite3_exec runs both statements in turn; a failure in either fails the whole setup, and
    // the handle is closed either way.
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// One seeded row; fill writes only these four columns, so 备注, 级别 and 预约否 stay NULL and 状态 takes
// its default.
struct Row {
    const char *name;
    int count;
    double freight;
    const char *time;
};

// The five seeded rows in table order. Their counts put three rows above 4, four above 2 and four
// below 10; two rows share the freight 300, which the equality filter, find and delete tests count
// on; the first and last times are exact midnights that the range tests use as bounds.
const Row kRows[] = {
    {"甲公司", 3, 120.5, "2026-12-01 00:00:00"},
    {"O'Brien & Co", 7, 80, "2026-12-01 09:05:00"},
    {"乙公司", 1, 300, "2026-12-02 00:00:00"},
    {"丙公司", 12, 15.25, "2026-12-02 18:30:00"},
    {"丁公司", 5, 300, "2026-12-03 00:00:00"},
};

} // namespace

class TestRecordSet : public QObject {
    Q_OBJECT

public:
    // indexed decides whether init adds an index on each filtered column; main runs the whole
    // class once each way.
    explicit TestRecordSet(bool indexed) : m_indexed(indexed) {}

private:
    bool m_indexed;
    QTemporaryDir m_dir;
    QString m_path;
    // The connection and the set live across every test of one run; init reconnects and rebinds
    // them to a fresh file, and cleanup closes both.
    DbConnection m_conn;
    RecordSet m_rs;

    // Empties 客户 and inserts kRows in order through bound values, so table order follows kRows and
    // the quote in one name needs no escaping.
    void fill()
    {
        QVERIFY(m_conn.execute(QStringLiteral("delete from 客户")));
        for (const Row &r : kRows)
            QVERIFY(m_conn.execute(QStringLiteral("insert into 客户 (单位名称, 次数, 运费金额, 开票时间) "
                                                  "values (?, ?, ?, ?)"),
                                   {QString::fromUtf8(r.name), r.count, r.freight, QString::fromUtf8(r.time)}));
    }
    // Takes the count before walking so exactly recordCount() records are read from the first,
    // even if next() would go on; the set is left moved by that many next() calls.
    QStringList names(RecordSet &rs)
    {
        QStringList out;
        const int n = rs.recordCount();
        rs.first();
        for (int i = 0; i < n; ++i) {
            out << rs.readText(QStringLiteral("单位名称"));
            rs.next();
        }
        return out;
    }

private slots:
    // The temporary directory belongs to the object and is shared by every test, so the old file
    // is removed before a new database is made.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("t.mdb"));
        QFile::remove(m_path);
        QVERIFY(makeDatabase(m_path));
        QVERIFY(m_conn.connect(m_path));
        m_rs.bind(&m_conn);
        // Indexes are made before fill, so the indexed run holds the same rows as the plain one.
        if (m_indexed) {
            for (const char *column : {"单位名称", "次数", "运费金额", "开票时间", "状态"})
                QVERIFY(m_conn.execute(QStringLiteral("create index \"ix_客户_%1\" on 客户 (\"%1\")")
                                           .arg(QString::fromUtf8(column))));
        }
        fill();
    }
    // The set is closed before the connection it is bound to.
    void cleanup()
    {
        m_rs.close();
        m_conn.close();
    }

    // A number beyond its column's range is refused by the store, whatever
    // form it comes in; nothing of the record is stored.
    void numbersBeyondTheirColumnAreRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("stored");
        QTest::newRow("integer: text of twenty nines") << "次数" << QVariant(QStringLiteral("99999999999999999999"))
                                                       << false;
        // One past the top value that the next row stores, so 次数 holds exactly the 32-bit range,
        // given as text or as an integer; a real of the same size is refused too.
        QTest::newRow("integer: beyond 32 bits") << "次数" << QVariant(qint64(2147483648LL)) << false;
        QTest::newRow("integer: top") << "次数" << QVariant(QStringLiteral("2147483647")) << true;
        QTest::newRow("integer: real beyond") << "次数" << QVariant(1e12) << false;
        // 级别 takes -32768 but not 32768, the range of a 16-bit integer.
        QTest::newRow("small integer: beyond") << "级别" << QVariant(QStringLiteral("32768")) << false;
        QTest::newRow("small integer: bottom") << "级别" << QVariant(qint64(-32768)) << true;
        QTest::newRow("double: text beyond a double") << "运费金额" << QVariant(QStringLiteral("1e400")) << false;
        QTest::newRow("double: infinite") << "运费金额" << QVariant(std::numeric_limits<double>::infinity())
                                          << false;
        // Twenty nines fit in a double, losing digits, so they are stored; only a text beyond a
        // double's range or an infinity is refused.
        QTest::newRow("double: large") << "运费金额" << QVariant(QStringLiteral("99999999999999999999")) << true;
    }
    // Each row appends 戊公司 with one number; update reports whether the store took it, and the SQL
    // count afterwards shows no partial record was left. The second append then proves a refusal
    // leaves nothing pending that would block the next update.
    void numbersBeyondTheirColumnAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, stored);
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("戊公司"));
        m_rs.write(column, value);
        QCOMPARE(m_rs.update(), stored);
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where 单位名称 = ?"), OpenSql,
                          {QStringLiteral("戊公司")}));
        QCOMPARE(m_rs.recordCount(), stored ? 1 : 0);
        // A refused record leaves the set usable.
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("己公司"));
        QVERIFY(m_rs.update());
    }

    // connect must not create the file it is given, and lastError must say why it failed.
    void connectMissingFileFailsWithoutCreatingIt()
    {
        DbConnection c;
        const QString missing = m_dir.filePath(QStringLiteral("nothere.mdb"));
        QVERIFY(!c.connect(missing));
        QVERIFY(!c.lastError().isEmpty());
        QVERIFY(!QFile::exists(missing));
    }

    // A file of 4096 'x' bytes is not a database, and connect already fails on it rather than
    // succeeding.
    void connectNonDatabaseFails()
    {
        const QString junk = m_dir.filePath(QStringLiteral("junk.mdb"));
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        DbConnection c;
        QVERIFY(!c.connect(junk));
        QVERIFY(!c.lastError().isEmpty());
    }

    void openKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("updatable");
        // updatable is true only for a table or a select of one table's rows; the filtered select
        // gives the three rows with 次数 above 4, while an aggregate or a join can be read but not
        // written.
        QTest::newRow("table") << "客户" << int(OpenTable) << true << 5 << true;
        QTest::newRow("select star") << "select * from 客户" << int(OpenSql) << true << 5 << true;
        QTest::newRow("select star where") << "select * from 客户 where 次数 > 4" << int(OpenSql) << true << 3
                                           << true;
        QTest::newRow("aggregate") << "select count(*) as n from 客户" << int(OpenSql) << true << 1 << false;
        QTest::newRow("join") << "select 客户.单位名称, 订单.业务单号 from 客户 join 订单 on 客户.单位名称 = 订单.单位名称"
                              << int(OpenSql) << true << 0 << false;
        QTest::newRow("missing table") << "无此表" << int(OpenTable) << false << 0 << false;
        QTest::newRow("bad sql") << "select from where" << int(OpenSql) << false << 0 << false;
    }
    void openKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(bool, updatable);
        // The kind is carried as an int in the data table and passed to open as it is.
        QCOMPARE(m_rs.open(text, kind), ok);
        if (!ok)
            QVERIFY(!m_rs.lastError().isEmpty());
        QCOMPARE(m_rs.recordCount(), count);
        QCOMPARE(m_rs.isUpdatable(), updatable);
    }

    // A computed column makes the whole set read-only: the write is taken without error, but
    // neither update nor append succeeds, and the later read still gives the stored 甲公司. 双倍 of the
    // first row is 3 * 2 = 6.
    void readOnlySqlRefusesWrites()
    {
        QVERIFY(m_rs.open(QStringLiteral("select 单位名称, 次数 * 2 as 双倍 from 客户"), OpenSql));
        QCOMPARE(m_rs.readText(0), QStringLiteral("甲公司"));
        QCOMPARE(m_rs.readInt(1), 6);
        m_rs.write(0, QStringLiteral("改"));
        QVERIFY(!m_rs.update());
        QVERIFY(!m_rs.append());
        QCOMPARE(m_rs.readText(0), QStringLiteral("甲公司"));
    }

    // The quote in the value would break a literal written into the SQL; as a bound value it
    // matches exactly one row, whose 次数 is 7.
    void sqlValuesAreBound()
    {
        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where 单位名称 = ?"), OpenSql,
                          {QStringLiteral("O'Brien & Co")}));
        QCOMPARE(m_rs.recordCount(), 1);
        QCOMPARE(m_rs.readInt(QStringLiteral("次数")), 7);
    }

    void quotedNameFoundByEqualityFilter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("count");
        // The text with quotes and "or" must be compared as one whole value and match nothing; the
        // empty string matches nothing because no seeded name is empty.
        QTest::newRow("single quote") << "O'Brien & Co" << 1;
        QTest::newRow("injection text") << "x' or '1'='1" << 0;
        QTest::newRow("chinese") << "乙公司" << 1;
        QTest::newRow("empty") << "" << 0;
    }
    void quotedNameFoundByEqualityFilter()
    {
        QFETCH(QString, value);
        QFETCH(int, count);
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("单位名称 = ?"), {value}));
        QCOMPARE(m_rs.recordCount(), count);
        if (count)
            QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), value);
    }

    // An empty criteria text removes the filter and puts the set back on its first record in table
    // order: from 3 records to all 5.
    void emptyCriteriaRemovesFilter()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {4}));
        QCOMPARE(m_rs.recordCount(), 3);
        QVERIFY(m_rs.filter(QString()));
        QCOMPARE(m_rs.recordCount(), 5);
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("甲公司"));
    }

    // A filter naming an unknown column fails and leaves an empty set, not the earlier unfiltered
    // one; reads then give empty text, first() fails and the position is 0.
    void failedFilterShowsNothing()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(!m_rs.filter(QStringLiteral("无此列 = ?"), {1}));
        QVERIFY(!m_rs.lastError().isEmpty());
        QCOMPARE(m_rs.recordCount(), 0);
        QVERIFY(!m_rs.first());
        QCOMPARE(m_rs.readText(0), QString());
        QCOMPARE(m_rs.position(), 0);
    }

    void dateRangeFilters_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QStringList>("expected");
        const QStringList middle{QStringLiteral("O'Brien & Co"), QStringLiteral("乙公司"),
                                 QStringLiteral("丙公司")};
        // Both bounds fall on exact midnights held by rows: both are excluded.
        QTest::newRow("date values") << QVariant(QDate(2026, 12, 1)) << QVariant(QDate(2026, 12, 3)) << middle;
        QTest::newRow("system date texts") << QVariant(QStringLiteral("2026年12月1日"))
                                           << QVariant(QStringLiteral("2026年12月3日")) << middle;
        QTest::newRow("date-time values") << QVariant(QDateTime(QDate(2026, 12, 1), QTime(0, 0)))
                                          << QVariant(QDateTime(QDate(2026, 12, 3), QTime(0, 0))) << middle;
        // The lower text means that day's midnight, which one row holds exactly, and the upper
        // equals another row's time; both comparisons are strict, so neither row is kept.
        QTest::newRow("within one day") << QVariant(QStringLiteral("2026年12月2日"))
                                        << QVariant(QStringLiteral("2026年12月2日18时30分0秒"))
                                        << QStringList();
        // A text with month 13 or an invalid QDate still lets filter succeed, but no row matches.
        QTest::newRow("invalid lower bound") << QVariant(QStringLiteral("2026年13月1日"))
                                             << QVariant(QDate(2026, 12, 31)) << QStringList();
        QTest::newRow("invalid date value") << QVariant(QDate()) << QVariant(QDate(2026, 12, 31)) << QStringList();
    }
    void dateRangeFilters()
    {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QStringList, expected);
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("开票时间 > ? and 开票时间 < ?"), {from, to}));
        // names walks the filtered set from its first record, so the list is compared in table
        // order.
        QCOMPARE(names(m_rs), expected);
    }

    void textsThatBeginWithAYearStayTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("year and words") << "2025年合格";
        QTest::newRow("a valid date text") << "2026年12月1日";
        QTest::newRow("an invalid date text") << "2026年13月1日换胎";
    }
    // The text goes into a text and a memo column and is then matched by equality, by like with a
    // leading wildcard, by bound SQL and by find on a table-qualified column; each must compare it
    // as plain text, not turn it into a date-time value.
    void textsThatBeginWithAYearStayTexts()
    {
        // Only comparisons with a date-time column read a text as a date.
        QFETCH(QString, text);
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), text);
        m_rs.write(QStringLiteral("备注"), text);
        QVERIFY(m_rs.update());
        QVERIFY(m_rs.filter(QStringLiteral("单位名称 = ? and 备注 like ?"), {text, QStringLiteral("%") + text}));
        QCOMPARE(m_rs.recordCount(), 1);
        QCOMPARE(m_rs.readText(QStringLiteral("备注")), text);
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where \"单位名称\" = ?"), OpenSql, {text}));
        QCOMPARE(m_rs.recordCount(), 1);
        QVERIFY(m_rs.find(QStringLiteral("客户.备注 = ?"), {text}));
    }

    // The order given at open is kept when a filter is added: the two 300 rows lead in table
    // order, and only 丙公司, with 次数 12, drops out while the others keep their places.
    void sortedOrderSurvivesFilter()
    {
        QVERIFY(m_rs.openSorted(QStringLiteral("客户"), QStringLiteral("运费金额 desc")));
        QCOMPARE(names(m_rs), (QStringList{QStringLiteral("乙公司"), QStringLiteral("丁公司"),
                                            QStringLiteral("甲公司"), QStringLiteral("O'Brien & Co"),
                                            QStringLiteral("丙公司")}));
        QVERIFY(m_rs.filter(QStringLiteral("次数 < ?"), {10}));
        QCOMPARE(names(m_rs), (QStringList{QStringLiteral("乙公司"), QStringLiteral("丁公司"),
                                            QStringLiteral("甲公司"), QStringLiteral("O'Brien & Co")}));
    }

    // An order of the set's own gives the records as SQLite orders them
    // (ties in table order), by columns of any kind, several columns, or an
    // expression.
    void sortedByOrderText_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("text column") << QStringLiteral("单位名称");
        QTest::newRow("integer column, descending") << QStringLiteral("次数 desc");
        QTest::newRow("empty column, then text descending") << QStringLiteral("备注, 单位名称 DESC");
        QTest::newRow("ties of equal amounts") << QStringLiteral("运费金额");
        QTest::newRow("quoted name") << QStringLiteral("\"开票时间\" desc");
        QTest::newRow("expression") << QStringLiteral("length(单位名称) desc");
    }
    void sortedByOrderText()
    {
        QFETCH(QString, order);
        RecordSet sql;
        sql.bind(&m_conn);
        // The expected list comes from plain SQL with rowid as the last key, which puts ties in
        // table order; openSorted must give the same list, before and after the filter.
        QVERIFY(sql.open(QStringLiteral("select 单位名称 from 客户 order by ") + order + QStringLiteral(", rowid"), OpenSql));
        QStringList expected;
        // The loop stops when next() fails or the set is past its end, so each of the five records
        // is read once.
        for (bool more = sql.first(); more && !sql.isEof(); more = sql.next())
            expected << sql.readText(0);
        QCOMPARE(expected.size(), 5);
        QVERIFY(m_rs.openSorted(QStringLiteral("客户"), order));
        QCOMPARE(names(m_rs), expected);
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {2}));
        // 乙公司 is the only row with 次数 of 2 or less, so it is the only name the filter removes.
        expected.removeAll(QStringLiteral("乙公司"));
        QCOMPARE(names(m_rs), expected);
    }

    // A loop that takes each record out of a range filter it walks: every
    // record of the range is visited once, and what it wrote is read back.
    void rangeLoopWritesEveryRecordOnce()
    {
        // Writing 0 takes each record out of 次数 > 2 while it is visited; the four records must
        // still come in table order, and a fresh filter on > 0 leaves only 乙公司, whose 次数 1 kept it
        // out of the first range so it was never written.
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {2}));
        QCOMPARE(m_rs.recordCount(), 4);
        QStringList visited;
        for (bool more = m_rs.first(); more && !m_rs.isEof(); more = m_rs.next()) {
            visited << m_rs.readText(QStringLiteral("单位名称"));
            m_rs.write(QStringLiteral("次数"), 0);
            QVERIFY(m_rs.update());
            QCOMPARE(m_rs.readInt(QStringLiteral("次数")), 0);
        }
        QCOMPARE(visited, (QStringList{QStringLiteral("甲公司"), QStringLiteral("O'Brien & Co"),
                                        QStringLiteral("丙公司"), QStringLiteral("丁公司")}));
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {0}));
        QCOMPARE(names(m_rs), QStringList{QStringLiteral("乙公司")});
    }

    // Ordinals count from 1 in the set's order. Two next() calls from the first reach ordinal 3,
    // 乙公司; gotoOrdinal moves forward and back, and 6, one past the five records, fails without
    // moving, so the ordinal stays 2. next() from the last record fails, sets EOF and makes reads
    // empty, and first() comes back from there.
    void movingAndOrdinals()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.ordinal(), 1);
        QVERIFY(m_rs.next());
        QVERIFY(m_rs.next());
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("乙公司"));
        QVERIFY(m_rs.gotoOrdinal(5));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("丁公司"));
        QVERIFY(m_rs.gotoOrdinal(2));   // back by ordinal
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("O'Brien & Co"));
        QVERIFY(!m_rs.gotoOrdinal(6));
        QCOMPARE(m_rs.ordinal(), 2);
        QVERIFY(m_rs.gotoOrdinal(5));
        QVERIFY(!m_rs.next());
        QVERIFY(m_rs.isEof());
        QCOMPARE(m_rs.readText(0), QString());
        QVERIFY(m_rs.first());
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("甲公司"));
    }

    // A position outlives its set: taken under 次数 > 4 on 丙公司, the second match but the fourth
    // table row, it finds that same row in an unfiltered reopen, so it is not an index into the
    // filtered list. The write of 99 through that position lands on that row alone.
    void filteredPositionReusedUnfiltered()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {4}));
        QVERIFY(m_rs.next());   // 丙公司, the second match
        const QString shown = m_rs.readText(QStringLiteral("单位名称"));
        const qint64 pos = m_rs.position();
        QVERIFY(pos > 0);
        m_rs.close();

        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.gotoPosition(pos));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), shown);
        m_rs.write(QStringLiteral("次数"), 99);
        QVERIFY(m_rs.update());
        m_rs.close();

        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where 次数 = ?"), OpenSql, {99}));
        QCOMPARE(m_rs.recordCount(), 1);
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), shown);
        // 9999 is a position that no row of this table has, so the move fails.
        QVERIFY(!m_rs.gotoPosition(9999));
    }

    // Positions gathered under the 300 filter, 乙公司 then 丁公司, stay usable after the filter is
    // cleared: forRow(1) gives the second one, 丁公司. at() gives 0 for index 0 and for index 3, past
    // the two entries.
    void positionListFollowsRows()
    {
        PositionList list;
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("运费金额 = ?"), {300}));
        const int n = m_rs.recordCount();
        for (int i = 0; i < n; ++i) {
            list.append(m_rs.position());
            m_rs.next();
        }
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0), 0);
        QCOMPARE(list.at(3), 0);
        QVERIFY(m_rs.filter(QString()));
        QVERIFY(m_rs.gotoPosition(list.forRow(1)));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("丁公司"));
    }

    // Each row stores one value raw and lists the text, integer and double the set must read from
    // it. Text numbers are trimmed and cut toward zero: " 42.9 " gives 42 and -3.7 gives -3, while
    // readText keeps the text with its spaces. A text not wholly numeric, such as 12abc, reads as
    // 0; a date-time reads as text in the system form and as 0 for numbers; NULL reads as empty
    // text and 0.
    void readConversions_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("real");
        QTest::newRow("date-time") << "开票时间" << QVariant(QStringLiteral("2026-12-01 09:05:00"))
                                   << "2026年12月1日9时5分0秒" << qint64(0) << 0.0;
        QTest::newRow("text number") << "单位名称" << QVariant(QStringLiteral(" 42.9 ")) << " 42.9 "
                                     << qint64(42) << 42.9;
        QTest::newRow("text negative") << "单位名称" << QVariant(QStringLiteral("-3.7")) << "-3.7" << qint64(-3)
                                       << -3.7;
        QTest::newRow("text non-numeric") << "单位名称" << QVariant(QStringLiteral("12abc")) << "12abc"
                                          << qint64(0) << 0.0;
        QTest::newRow("integer") << "次数" << QVariant(17) << "17" << qint64(17) << 17.0;
        QTest::newRow("double") << "运费金额" << QVariant(2.5) << "2.5" << qint64(2) << 2.5;
        QTest::newRow("null") << "次数" << QVariant() << "" << qint64(0) << 0.0;
        QTest::newRow("text null") << "单位名称" << QVariant() << "" << qint64(0) << 0.0;
        // A text column keeps numbers written into it as text.
        QTest::newRow("text written as integer") << "单位名称" << QVariant(42) << "42" << qint64(42) << 42.0;
        QTest::newRow("text written as real") << "单位名称" << QVariant(2.5) << "2.5" << qint64(2) << 2.5;
        QTest::newRow("integer negative") << "次数" << QVariant(qint64(-1234567890123)) << "-1234567890123"
                                          << qint64(-1234567890123) << -1234567890123.0;
        // The least 64-bit integer must survive as text and as integer; as a double it converts
        // exactly, being a power of two.
        QTest::newRow("integer least") << "次数" << QVariant(std::numeric_limits<qint64>::min())
                                       << "-9223372036854775808" << std::numeric_limits<qint64>::min()
                                       << double(std::numeric_limits<qint64>::min());
        // A real stored in the integer column keeps its fraction for readDouble and is cut to 2 by
        // readInt; text there reads as 0 for both numbers.
        QTest::newRow("integer holding a real") << "次数" << QVariant(2.5) << "2.5" << qint64(2) << 2.5;
        QTest::newRow("integer holding text") << "次数" << QVariant(QStringLiteral("十")) << "十" << qint64(0)
                                              << 0.0;
        QTest::newRow("memo number") << "备注" << QVariant(QStringLiteral("42")) << "42" << qint64(42) << 42.0;
    }

    // A record's texts are the same whether they are read while the walk
    // stands on it or after going back to it.
    void readTextAlikeOnEveryPath()
    {
        QVERIFY(m_conn.execute(QStringLiteral("delete from 客户")));
        // The rows mix NULLs, numbers in text columns, text and a real in number columns, an
        // impossible date, a text that is no date, a two-line text and the largest 64-bit integer,
        // so any difference between the two ways of reading would show.
        const QVariantList values[] = {
            {QStringLiteral("甲公司"), QStringLiteral("备注"), 1, 3, 120.5, QStringLiteral("2026-12-01 09:05:00"), 1},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {42, 42, 2, -7, 300, QStringLiteral("不是日期"), 0},
            {QStringLiteral(""), 2.5, 0, 2.5, 15.25, QStringLiteral("2026-02-30 00:00:00"), 1},
            {QStringLiteral("O'Brien & Co"), QStringLiteral("长文本\n两行"), 3, std::numeric_limits<qint64>::max(),
             -0.5, QStringLiteral("2026-12-31 23:59:59"), 0},
        };
        for (const QVariantList &row : values)
            QVERIFY(m_conn.execute(QStringLiteral("insert into 客户 (单位名称, 备注, 级别, 次数, 运费金额, 开票时间, 预约否) "
                                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                                   row));
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        const int n = m_rs.recordCount();
        QCOMPARE(n, 5);
        const int columns = m_rs.fieldCount();
        QList<QStringList> walked;
        m_rs.first();
        for (int k = 0; k < n; ++k) {
            QStringList texts;
            for (int c = 0; c < columns; ++c)
                texts << m_rs.readText(c);
            walked << texts;
            m_rs.next();
        }
        // Checks the walk read correctly before comparing: a date-time in the system form, an
        // integer in a text column as plain digits, and the largest qint64 without loss.
        QCOMPARE(walked.at(0).at(5), QStringLiteral("2026年12月1日9时5分0秒"));
        QCOMPARE(walked.at(2).at(0), QStringLiteral("42"));
        QCOMPARE(walked.at(4).at(3), QStringLiteral("9223372036854775807"));
        // Going from the last ordinal back to the first visits the records in the opposite order
        // to the walk.
        for (int k = n; k >= 1; --k) {
            QVERIFY(m_rs.gotoOrdinal(k));
            QStringList texts;
            for (int c = 0; c < columns; ++c)
                texts << m_rs.readText(c);
            QCOMPARE(texts, walked.at(k - 1));
        }
    }
    void readConversions()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, real);
        QVERIFY(m_conn.execute(QStringLiteral("delete from 客户")));
        // The value goes in through a raw bound insert, not the set, so only the set's reading is
        // tested; the column name is quoted because it is placed into the SQL text.
        QVERIFY(m_conn.execute(QStringLiteral("insert into 客户 (\"%1\") values (?)").arg(column), {stored}));
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.readText(column), text);
        QCOMPARE(m_rs.readInt(column), integer);
        QCOMPARE(m_rs.readDouble(column), real);
        // Reading by index must give the same text as reading by name.
        const int index = m_rs.fieldIndex(column);
        QCOMPARE(m_rs.readText(index), text);
    }

    // Writes pass through the set's conversions: " 8.9 " to 次数 is stored as the integer 8, 3.99 to
    // 级别 reads back as 3, a non-numeric text to the double reads as 0, a date text with an hour is
    // stored in the same text form as the seeded times and reads back as a QDateTime, and true
    // reads back true.
    void writeConversions()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("新"));
        m_rs.write(QStringLiteral("次数"), QStringLiteral(" 8.9 "));
        m_rs.write(QStringLiteral("级别"), 3.99);
        m_rs.write(QStringLiteral("运费金额"), QStringLiteral("abc"));
        m_rs.write(QStringLiteral("开票时间"), QStringLiteral("2026年12月1日13点"));
        m_rs.write(QStringLiteral("预约否"), true);
        QVERIFY(m_rs.update());
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where 单位名称 = ?"), OpenSql, {QStringLiteral("新")}));
        QCOMPARE(m_rs.readValue(m_rs.fieldIndex(QStringLiteral("次数"))), QVariant(qint64(8)));
        QCOMPARE(m_rs.readInt(QStringLiteral("级别")), 3);
        QCOMPARE(m_rs.readDouble(QStringLiteral("运费金额")), 0.0);
        QCOMPARE(m_rs.readValue(m_rs.fieldIndex(QStringLiteral("开票时间"))),
                 QVariant(QStringLiteral("2026-12-01 13:00:00")));
        QCOMPARE(m_rs.readDateTime(QStringLiteral("开票时间")), QDateTime(QDate(2026, 12, 1), QTime(13, 0)));
        QVERIFY(m_rs.readBool(QStringLiteral("预约否")));
        // 状态 was never written, so its column default is what the record holds.
        QCOMPARE(m_rs.readText(QStringLiteral("状态")), QStringLiteral("否"));   // default kept
        // An unreadable date is stored as NULL.
        m_rs.write(QStringLiteral("开票时间"), QStringLiteral("明天"));
        // After update the set stays on the appended record, so this write and update change that
        // record in place.
        QVERIFY(m_rs.update());
        QVERIFY(m_rs.isNull(m_rs.fieldIndex(QStringLiteral("开票时间"))));
    }

    // fieldType gives one code per column in declared order; 单位名称 and 状态, both TEXT, share a code.
    // An index past the eight columns gives an empty name and an unknown name gives -1.
    void fieldInfo()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.fieldCount(), 8);
        const QList<int> codes{202, 203, 2, 3, 5, 7, 11, 202};
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(m_rs.fieldType(i), codes.at(i));
        QCOMPARE(m_rs.fieldName(5), QStringLiteral("开票时间"));
        QCOMPARE(m_rs.fieldName(8), QString());
        QCOMPARE(m_rs.fieldIndex(QStringLiteral("无此列")), -1);
    }

    void pendingValuesStoredByMoves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("next") << "next";
        QTest::newRow("first") << "first";
        QTest::newRow("position") << "position";
        QTest::newRow("ordinal") << "ordinal";
        QTest::newRow("append") << "append";
    }
    // Each kind of move must store the pending 555 of the second record before leaving it:
    // gotoPosition goes back to that same record, ordinal 4 moves past it, and append moves to a
    // new one. Reopening reads the table afresh, so the value there proves it was stored.
    void pendingValuesStoredByMoves()
    {
        QFETCH(QString, move);
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.next());
        const qint64 pos = m_rs.position();
        m_rs.write(QStringLiteral("次数"), 555);
        QCOMPARE(m_rs.readInt(QStringLiteral("次数")), 555);   // pending value reads back
        if (move == QLatin1String("next"))
            QVERIFY(m_rs.next());
        else if (move == QLatin1String("first"))
            QVERIFY(m_rs.first());
        else if (move == QLatin1String("position"))
            QVERIFY(m_rs.gotoPosition(pos));
        else if (move == QLatin1String("ordinal"))
            QVERIFY(m_rs.gotoOrdinal(4));
        else
            QVERIFY(m_rs.append());
        m_rs.close();   // no update: the move stored it
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.gotoPosition(pos));
        QCOMPARE(m_rs.readInt(QStringLiteral("次数")), 555);
    }

    void loopWritesEveryRecordOnce()
    {
        // The loop writes the very column its filter tests; the set stays as
        // it was filtered, so every record is visited exactly once.
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("状态 = ?"), {QStringLiteral("否")}));
        const int n = m_rs.recordCount();
        QCOMPARE(n, 5);
        m_rs.first();
        for (int i = 0; i < n; ++i) {
            m_rs.write(QStringLiteral("状态"), QStringLiteral("是"));
            m_rs.write(QStringLiteral("次数"), i + 1);
            m_rs.next();
        }
        // The last next() leaves the fifth record for the end, so the set may already be past its
        // end when update is called; either outcome is accepted, and the check below requires all
        // five records stored.
        QVERIFY(m_rs.update() || m_rs.isEof());
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("select * from 客户 where 状态 = ?"), OpenSql, {QStringLiteral("是")}));
        QCOMPARE(m_rs.recordCount(), 5);
        // 次数 must read 1 to 5 in the reopened order, showing each record was written once in walk
        // order.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(m_rs.readInt(QStringLiteral("次数")), i + 1);
            m_rs.next();
        }
    }

    // append makes a new current record that is not past the end and reads back what is written,
    // yet close without update drops it, so the table keeps its five rows.
    void unfinishedAppendDiscardedByClose()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        QVERIFY(!m_rs.isEof());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("未保存"));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("未保存"));
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.recordCount(), 5);
    }

    // A record appended under 次数 > 4 joins the set even though its 次数 1 fails the filter: the
    // count goes from 3 to 4, the set stays on it with a position, and a walk meets it once, last.
    void appendUpdateAndCount()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("次数 > ?"), {4}));
        QCOMPARE(m_rs.recordCount(), 3);
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("戊公司"));
        m_rs.write(QStringLiteral("次数"), 1);   // does not meet the filter
        QVERIFY(m_rs.update());
        QVERIFY(m_rs.position() > 0);
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("戊公司"));
        QCOMPARE(m_rs.recordCount(), 4);
        QCOMPARE(names(m_rs).last(), QStringLiteral("戊公司"));   // once, at the end
        QCOMPARE(names(m_rs).count(QStringLiteral("戊公司")), 1);
    }

    // Without a filter the appended row must likewise be counted and met exactly once among the
    // six.
    void appendIntoUnfilteredWalk()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.append());
        m_rs.write(QStringLiteral("单位名称"), QStringLiteral("戊公司"));
        QVERIFY(m_rs.update());
        QCOMPARE(m_rs.recordCount(), 6);
        const QStringList all = names(m_rs);
        QCOMPARE(all.size(), 6);
        QCOMPARE(all.count(QStringLiteral("戊公司")), 1);
    }

    // Removes the current record inside a counted loop: after remove, next() must still reach the
    // record that followed, so both 300 rows, 乙公司 and 丁公司, go and the other three keep their
    // order. The reopen shows the deletes reached the table.
    void deleteCurrentInLoop()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        const int n = m_rs.recordCount();
        m_rs.first();
        for (int i = 0; i < n; ++i) {
            if (m_rs.readDouble(QStringLiteral("运费金额")) == 300)
                QVERIFY(m_rs.remove(DeleteCurrent));
            m_rs.next();
        }
        QCOMPARE(m_rs.recordCount(), 3);
        QCOMPARE(names(m_rs), (QStringList{QStringLiteral("甲公司"), QStringLiteral("O'Brien & Co"),
                                            QStringLiteral("丙公司")}));
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.recordCount(), 3);
    }

    // DeleteAll removes only the records of the filtered set, the two 300 rows, leaving three;
    // without a filter it empties the table, and the empty set then opens at EOF.
    void deleteAllOfFilteredSet()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.filter(QStringLiteral("运费金额 = ?"), {300}));
        QVERIFY(m_rs.remove(DeleteAll));
        QCOMPARE(m_rs.recordCount(), 0);
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.recordCount(), 3);
        QVERIFY(m_rs.remove(DeleteAll));
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QCOMPARE(m_rs.recordCount(), 0);
        QVERIFY(m_rs.isEof());
    }

    // find searches forward from the current record, which is itself a candidate: from the first
    // it lands on 乙公司, after next() on 丁公司, and again on 丁公司 at ordinal 5 because it already
    // matches. A failed find leaves the set where it was, at ordinal 1.
    void findFromCurrentOn()
    {
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        QVERIFY(m_rs.find(QStringLiteral("运费金额 = ?"), {300}, 1));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("乙公司"));
        QVERIFY(m_rs.next());
        QVERIFY(m_rs.find(QStringLiteral("运费金额 = ?"), {300}, 1));
        QCOMPARE(m_rs.readText(QStringLiteral("单位名称")), QStringLiteral("丁公司"));
        QVERIFY(m_rs.find(QStringLiteral("运费金额 = ?"), {300}, 1));   // the current one counts
        QCOMPARE(m_rs.ordinal(), 5);
        QVERIFY(m_rs.first());
        QVERIFY(!m_rs.find(QStringLiteral("单位名称 = ?"), {QStringLiteral("无")}, 1));
        QCOMPARE(m_rs.ordinal(), 1);
        QVERIFY(m_rs.find(QStringLiteral("单位名称 = ?"), {QStringLiteral("O'Brien & Co")}, 1));
        QCOMPARE(m_rs.ordinal(), 2);
    }

    // Every call on a set that was never bound returns zero, an empty value or false, and open
    // fails for lack of a connection.
    void closedSetIsHarmless()
    {
        RecordSet rs;   // never bound
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(rs.position(), 0);
        QVERIFY(!rs.first());
        QVERIFY(!rs.next());
        QVERIFY(!rs.gotoPosition(1));
        QVERIFY(!rs.gotoOrdinal(1));
        QCOMPARE(rs.readText(0), QString());
        QCOMPARE(rs.readText(QStringLiteral("x")), QString());
        QCOMPARE(rs.readInt(0), 0);
        QCOMPARE(rs.readDouble(0), 0.0);
        QVERIFY(!rs.readBool(0));
        QVERIFY(!rs.readDateTime(0).isValid());
        rs.write(0, 1);
        QVERIFY(!rs.update());
        QVERIFY(!rs.append());
        QVERIFY(!rs.remove(DeleteAll));
        QVERIFY(!rs.filter(QStringLiteral("a = ?"), {1}));
        QVERIFY(!rs.find(QStringLiteral("a = ?"), {1}));
        QCOMPARE(rs.fieldCount(), 0);
        QCOMPARE(rs.fieldName(0), QString());
        QVERIFY(!rs.open(QStringLiteral("客户"), OpenTable));

        // A set whose open failed, and one whose connection went away.
        QVERIFY(!m_rs.open(QStringLiteral("无此表"), OpenTable));
        QCOMPARE(m_rs.recordCount(), 0);
        QVERIFY(!m_rs.update());
        QVERIFY(m_rs.open(QStringLiteral("客户"), OpenTable));
        // Closing the connection under an open set makes it act as closed: no records, empty
        // reads, no update.
        m_conn.close();
        QCOMPARE(m_rs.recordCount(), 0);
        QCOMPARE(m_rs.readText(0), QString());
        QVERIFY(!m_rs.update());
    }

    // The connection is destroyed first while the set is still open on it; the set must then act
    // as closed.
    void connectionFreedBeforeRecordSet()
    {
        RecordSet rs;
        {
            DbConnection c;
            QVERIFY(c.connect(m_path));
            rs.bind(&c);
            QVERIFY(rs.open(QStringLiteral("客户"), OpenTable));
        }
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(rs.readText(0), QString());
    }
};

// Runs the class twice with one QCoreApplication, plain and then indexed; the exit code is the sum
// of both runs' failure counts, so it is zero only when both pass.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestRecordSet plain(false);
    TestRecordSet indexed(true);
    const int failedPlain = QTest::qExec(&plain, argc, argv);
    const int failedIndexed = QTest::qExec(&indexed, argc, argv);
    return failedPlain + failedIndexed;
}
#include "tst_recordset.moc"
