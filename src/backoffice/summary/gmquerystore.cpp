/*
 * Each summary routine opens one Session on the caller's connection and record set for its own
 * database file. It then reads that file's tables one at a time: openInPeriod or openTable, then
 * walk with a reader that adds into the result, then finishTable. A table must be finished before
 * the next one is opened, because every table is read through the same record set. The Session's
 * destructor closes the pair when the routine returns, whether or not anything could be opened.
 * periodShorterThanOneDay reads the same two period texts as date-times and measures the gap
 * between them.
 */
#include "backoffice/summary/gmquerystore.h"

#include "appshell/dbaccess.h"
#include "platform/convert.h"

#include <QStringList>
#include <cmath>

namespace backoffice {

namespace {

using platform::DbConnection;
using platform::RecordSet;

// One summary's use of the pair: bound and connected on construction,
// record set and connection closed (in that order) on destruction.
class Session {
public:
    // connectPair binds the record set to the connection and opens the file with quiet messages.
    // Its result is kept, and when it is false every later open returns false, so the summary
    // keeps all its zeros.
    Session(DbConnection &connection, RecordSet &records, const QString &fileName)
        : m_connection(connection), m_records(records)
    {
        m_connected = appshell::DbAccess::connectPair(m_connection, m_records, fileName,
                                                      appshell::OpenMessages::quiet());
    }
    ~Session()
    {
        m_records.close();
        m_connection.close();
    }
    // Copying is forbidden because each copy's destructor would close the same pair a second time.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool connected() const { return m_connected; }

    // Opens a table whole. False when it cannot be opened.
    bool openTable(const QString &table)
    {
        // m_connected is tested first, so an unconnected Session never asks the record set to open
        // anything.
        return m_connected && m_records.open(table, platform::OpenTable);
    }

    // Opens a table and keeps the rows whose date column lies strictly
    // between the two period texts.
    bool openInPeriod(const QString &table, const QString &dateColumn, const QString &from,
                      const QString &to, const QString &orderText = QString())
    {
        if (!m_connected)
            return false;
        // With an order text such as "运费金额 desc" the rows come sorted by it; without one the table
        // is opened in its own order.
        const bool opened = orderText.isEmpty() ? m_records.open(table, platform::OpenTable)
                                                : m_records.openSorted(table, orderText);
        if (!opened)
            return false;
        // For 开票时间 the condition reads "开票时间 > ? and 开票时间 < ?", with from and to bound to the two
        // marks. A row dated exactly at either end is left out.
        if (!m_records.filter(dateColumn + QStringLiteral(" > ? and ") + dateColumn
                                  + QStringLiteral(" < ?"),
                              {from, to})) {
            // When the filter fails, the record set is closed so that the caller, which sees false
            // and adds nothing, does not leave the whole table open.
            m_records.close();
            return false;
        }
        return true;
    }

    // Runs the reader once for every record of the set, from the first.
    template <class Reader>
    void walk(Reader read)
    {
        // The loop ends at the first false from first() or next(), or at end of file. An empty set
        // therefore runs the reader zero times.
        for (bool ok = m_records.first(); ok && !m_records.isEof(); ok = m_records.next())
            read(m_records);
    }

    // Clears the filter and closes the record set; the connection stays.
    void finishTable()
    {
        // The filter is cleared only on an open set. The connection stays open so that the next
        // table of the same file can be opened.
        if (m_records.isOpen())
            m_records.filter(QString());
        m_records.close();
    }

    RecordSet &records() { return m_records; }

private:
    DbConnection &m_connection;
    RecordSet &m_records;
    bool m_connected = false;
};

// Number of order numbers in an "&"-joined list; an empty list carries none.
qint64 orderNumberCount(const QString &joined)
{
    // Splitting an empty text would give one empty part and count 1. "A1&A2&A3" gives 3.
    if (joined.isEmpty())
        return 0;
    return joined.split(QLatin1Char('&')).size();
}

} // namespace

OrdersSummary summarizeOrders(DbConnection &connection, RecordSet &records, const QString &from,
                              const QString &to)
{
    OrdersSummary s;
    Session db(connection, records, QStringLiteral("main.mdb"));
    if (db.openInPeriod(QStringLiteral("业务单"), QStringLiteral("开票时间"), from, to)) {
        // 业务单 is read by position: 8 实际件数, 10 实际重量, 12 实际体积,
        // 34 合作公司费用, 37 中转费, 40 派送费, 42 实收费用.
        db.walk([&s](RecordSet &rs) {
            // Every row in the period counts as one order, whatever its amounts.
            ++s.总单数;
            s.总件数 += rs.readInt(8);
            s.总重量 += rs.readInt(10);
            s.总体积 += rs.readInt(12);
            s.总计合作公司费用 += rs.readInt(34);
            s.总计中转费 += rs.readInt(37);
            s.总计派送费 += rs.readInt(40);
            s.总计业务单收入 += rs.readInt(42);
        });
        db.finishTable();
    }
    return s;
}

MarketingSummary summarizeMarketing(DbConnection &connection, RecordSet &records,
                                    const QString &from, const QString &to)
{
    MarketingSummary s;
    Session db(connection, records, QStringLiteral("sc.mdb"));
    // This table is opened through SQL rather than openTable, so the connection is checked here by
    // hand.
    if (db.connected() && records.open(QStringLiteral("select * from 市场人员"), platform::OpenSql)) {
        // The record count is clamped at 0, so the head count never goes below zero.
        s.市场人员人数 = std::max(0, records.recordCount());
        db.walk([&s](RecordSet &rs) {
            // Any non-empty text in 物流行业经验 counts as experience, whatever it says.
            if (!rs.readText(QStringLiteral("物流行业经验")).isEmpty())
                ++s.具备本行业经验;
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("客户拜访记录"), QStringLiteral("到访时间"), from, to)) {
        // By position: 11 车费开支, 12 礼品开支, 13 宴请开支. Position 14
        // holds the visit's outcome as a text; the box shows how many
        // visits the period holds.
        db.walk([&s](RecordSet &rs) {
            ++s.客户拜访次数;
            // For example, 车费 20, 礼品 100 and 宴请 300 add 420 to the total.
            s.客户拜访开支总计 += rs.readInt(11) + rs.readInt(12) + rs.readInt(13);
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("业绩提成"), QStringLiteral("发货日期"), from, to,
                        QStringLiteral("运费金额 desc"))) {
        // The first three rows of the sorted set, by position: 1 姓名,
        // 5 运费金额. One row per commission, so a person may take more
        // than one place.
        bool ok = records.first();
        // ok carries the result of first() and then next(). With only two rows in the period, the
        // loop stops and the third place keeps its empty name and 0.
        for (RankedCommission &place : s.排名) {
            if (!ok || records.isEof())
                break;
            place.姓名 = records.readText(1);
            place.运费金额 = records.readInt(5);
            ok = records.next();
        }
        db.finishTable();
    }
    return s;
}

BackOfficeSummary summarizeBackOffice(DbConnection &connection, RecordSet &records,
                                      const QString &from, const QString &to)
{
    BackOfficeSummary s;
    Session db(connection, records, QStringLiteral("rzhq.mdb"));

    if (db.openInPeriod(QStringLiteral("办公用品采购"), QStringLiteral("购入日期"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            s.购置数量 += rs.readInt(QStringLiteral("数量"));
            s.购置金额 += rs.readInt(QStringLiteral("金额"));
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("房租水电通讯费"), QStringLiteral("缴费时间"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            const QString name = rs.readText(QStringLiteral("费用名称"));
            qint64 *sum = nullptr;
            // The expense form offers rent as "房租"; "房租费" counts as well.
            if (name == QStringLiteral("房租费") || name == QStringLiteral("房租"))
                sum = &s.房租费;
            else if (name == QStringLiteral("水费"))
                sum = &s.水费;
            else if (name == QStringLiteral("电费"))
                sum = &s.电费;
            else if (name == QStringLiteral("物业费"))
                sum = &s.物业费;
            else if (name == QStringLiteral("座机费"))
                sum = &s.座机费;
            else if (name == QStringLiteral("手机费"))
                sum = &s.手机费;
            // A 费用名称 outside the six listed leaves sum null, so its 缴费金额 is not read or added
            // anywhere.
            if (sum)
                *sum += rs.readInt(QStringLiteral("缴费金额"));
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("餐饮"), QStringLiteral("购入日期"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            const QString name = rs.readText(QStringLiteral("物品名称"));
            // 米 and 菜 add their money into the shared 伙食消耗品费用, while 饮用水 keeps its own; any other
            // item is ignored.
            if (name == QStringLiteral("米")) {
                s.米量 += rs.readInt(QStringLiteral("数量"));
                s.伙食消耗品费用 += rs.readInt(QStringLiteral("金额"));
            } else if (name == QStringLiteral("菜")) {
                s.菜量 += rs.readInt(QStringLiteral("数量"));
                s.伙食消耗品费用 += rs.readInt(QStringLiteral("金额"));
            } else if (name == QStringLiteral("饮用水")) {
                s.饮用水数量 += rs.readInt(QStringLiteral("数量"));
                s.饮用水费用 += rs.readInt(QStringLiteral("金额"));
            }
        });
        db.finishTable();
    }

    if (db.openTable(QStringLiteral("职员表"))) {
        // The total is taken from the record count before the walk and clamped at 0.
        const qint64 all = std::max(0, records.recordCount());
        db.walk([&s](RecordSet &rs) {
            const QString sex = rs.readText(QStringLiteral("性别"));
            if (sex == QStringLiteral("男"))
                ++s.男;
            else if (sex == QStringLiteral("女"))
                ++s.女;
            const QString education = rs.readText(QStringLiteral("学历"));
            if (education == QStringLiteral("大学"))
                ++s.大学;
            else if (education == QStringLiteral("高中"))
                ++s.高中;
            else if (education == QStringLiteral("初中"))
                ++s.初中;
            const QString status = rs.readText(QStringLiteral("在职状态"));
            if (status == QStringLiteral("在岗"))
                ++s.在岗;
            else if (status == QStringLiteral("辞职"))
                ++s.辞职;
            else if (status == QStringLiteral("辞退"))
                ++s.辞退;
        });
        // For example, 10 rows with 2 辞职 and 1 辞退 give 7. Rows with any other or empty status stay
        // in the total.
        s.总计人数 = all - s.辞职 - s.辞退;
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("工资表"), QStringLiteral("发放日期"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            // v reads one column by name, turning the UTF-16 literal into a QString, so each sum
            // below lists its columns directly.
            auto v = [&rs](const char16_t *name) { return rs.readInt(QString::fromUtf16(name)); };
            // For example, 标准工资 3000 and 浮动工资 500 add 3500 to 工资.
            s.工资 += v(u"标准工资") + v(u"浮动工资");
            s.奖金 += v(u"奖金");
            s.补贴 += v(u"职务补贴") + v(u"交通补贴") + v(u"住房补贴") + v(u"误餐补贴");
            s.罚扣款 += v(u"请假扣款") + v(u"迟到罚款") + v(u"早退罚款") + v(u"违规操作罚款");
            s.个人所得税 += v(u"个人所得税");
            s.四金 += v(u"养老保险金") + v(u"住房公积金") + v(u"失业保险金") + v(u"医疗保险金");
            s.发出工资总额 += v(u"实发工资");
        });
        db.finishTable();
    }

    // This table is summed whole, with no period filter.
    if (db.openTable(QStringLiteral("工资固定信息"))) {
        db.walk([&s](RecordSet &rs) {
            s.岗位压金 += rs.readInt(QStringLiteral("岗位压金"));
            s.工作服压金 += rs.readInt(QStringLiteral("工作服压金"));
        });
        db.finishTable();
    }
    return s;
}

ShippingListsSummary summarizeShippingLists(DbConnection &connection, RecordSet &records,
                                            const QString &from, const QString &to)
{
    ShippingListsSummary s;
    Session db(connection, records, QStringLiteral("ywzhxx.mdb"));
    if (db.openInPeriod(QStringLiteral("发货清单"), QStringLiteral("制单日期"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            // Each list in the period counts one, and its quantities are added by column name.
            ++s.发货单数;
            s.发货件数 += rs.readInt(QStringLiteral("实发件数"));
            s.截留件数 += rs.readInt(QStringLiteral("截留件数"));
            s.发货体积 += rs.readInt(QStringLiteral("体积"));
            s.发货重量 += rs.readInt(QStringLiteral("重量"));
            s.司机运费 += rs.readInt(QStringLiteral("司机运费"));
        });
        db.finishTable();
    }
    return s;
}

FleetSummary summarizeFleet(DbConnection &connection, RecordSet &records, const QString &from,
                            const QString &to)
{
    FleetSummary s;
    Session db(connection, records, QStringLiteral("ddxx.mdb"));

    if (db.openTable(QStringLiteral("车辆信息"))) {
        db.walk([&s](RecordSet &rs) {
            const QString use = rs.readText(QStringLiteral("用途"));
            // A 用途 outside the three listed is counted in none of the use totals.
            if (use == QStringLiteral("发货"))
                ++s.发货车;
            else if (use == QStringLiteral("提货"))
                ++s.提货车;
            else if (use == QStringLiteral("公事"))
                ++s.公事车;
            // Every 产权 other than "外部车辆", including an empty one, counts as a company vehicle. So
            // 公司车辆 plus 外部车辆 equals the rows walked.
            if (rs.readText(QStringLiteral("产权")) == QStringLiteral("外部车辆"))
                ++s.外部车辆;
            else
                ++s.公司车辆;
        });
        db.finishTable();
    }

    if (db.openTable(QStringLiteral("司机信息"))) {
        // The driver count is the whole table's record count, clamped at 0, while the licence
        // counts cover only A, B and C.
        s.司机 = std::max(0, records.recordCount());
        db.walk([&s](RecordSet &rs) {
            const QString licence = rs.readText(QStringLiteral("驾照类型"));
            if (licence == QStringLiteral("A照"))
                ++s.A照;
            else if (licence == QStringLiteral("B照"))
                ++s.B照;
            else if (licence == QStringLiteral("C照"))
                ++s.C照;
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("调度记录"), QStringLiteral("提货时间"), from, to)) {
        // Each dispatch row in the period counts once, while 提货票数 counts the order numbers inside
        // the rows.
        s.调度次数 = std::max(0, records.recordCount());
        db.walk([&s](RecordSet &rs) {
            // For example, rows holding "Y1&Y2" and "Y3" add 3.
            s.提货票数 += orderNumberCount(rs.readText(QStringLiteral("业务单号")));
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("维修保养记录"), QStringLiteral("日期"), from, to)) {
        db.walk([&s](RecordSet &rs) {
            const QString event = rs.readText(QStringLiteral("事件"));
            if (event == QStringLiteral("维修"))
                ++s.维修次数;
            else if (event == QStringLiteral("大修"))
                ++s.大修次数;
            else if (event == QStringLiteral("保养"))
                ++s.保养次数;
            // The fee is added for every row in the period, whatever its 事件.
            s.总计费用 += rs.readInt(QStringLiteral("费用"));
        });
        db.finishTable();
    }

    if (db.openInPeriod(QStringLiteral("加油记录"), QStringLiteral("日期"), from, to)) {
        s.加油次数 = std::max(0, records.recordCount());
        // Stored as real numbers, summed as whole numbers (each cut toward zero).
        db.walk([&s](RecordSet &rs) {
            s.加油量 += rs.readInt(QStringLiteral("加油量"));
            s.加油费 += rs.readInt(QStringLiteral("合计费用"));
        });
        db.finishTable();
    }
    return s;
}

bool periodShorterThanOneDay(const QString &from, const QString &to)
{
    // daysBetween gives a signed number of days between the two parsed texts.
    const double days = platform::daysBetween(platform::textToDateTime(from),
                                              platform::textToDateTime(to));
    // fabs makes the order of the two texts irrelevant. 0.5 days gives true, and exactly 1 day
    // gives false. 0.99999995 days also gives false, since -0.00000005 is not below the -0.0000001
    // margin.
    return std::fabs(days) - 1.0 < -0.0000001;
}

} // namespace backoffice
