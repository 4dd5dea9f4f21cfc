#include "appshell/serialcounters.h"

#include "appshell/programstate.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"

namespace appshell {

namespace {

constexpr int kSerialLength = 9;

// Set when the load could not read a table: its values in memory are not
// the stored ones and must not replace them.
bool g_numbersLoadFailed = false;
bool g_countsLoadFailed = false;

QString &numberOf(SerialCountersData &c, SerialKind kind)
{
    switch (kind) {
    case SerialKind::Order: return c.业务单号;
    case SerialKind::Inspection: return c.检货号;
    case SerialKind::ShippingList: return c.发货清单号;
    case SerialKind::Dispatch: return c.调度单号;
    }
    return c.业务单号;
}

qint64 &countOf(SerialCountersData &c, SerialKind kind)
{
    switch (kind) {
    case SerialKind::Order: return c.业务单号次数;
    case SerialKind::Inspection: return c.检货号次数;
    case SerialKind::ShippingList: return c.发货清单号次数;
    case SerialKind::Dispatch: return c.调度单号次数;
    }
    return c.业务单号次数;
}

constexpr SerialKind kAllKinds[] = {SerialKind::Order, SerialKind::Inspection,
                                    SerialKind::ShippingList, SerialKind::Dispatch};

} // namespace

QString serialKindName(SerialKind kind)
{
    switch (kind) {
    case SerialKind::Order: return QStringLiteral("业务单号");
    case SerialKind::Inspection: return QStringLiteral("检货号");
    case SerialKind::ShippingList: return QStringLiteral("发货清单号");
    case SerialKind::Dispatch: return QStringLiteral("调度单号");
    }
    return QString();
}

QString nextSerialNumber(SerialKind kind)
{
    return numberOf(state().SerialCounters, kind);
}

qint64 serialCount(SerialKind kind)
{
    return countOf(state().SerialCounters, kind);
}

QString advancedSerialNumber(const QString &number, qint64 count)
{
    // Without a loaded number the operator types the numbers by hand.
    if (number.isEmpty())
        return number;
    const QString digits = QString::number(count);
    if (digits.size() >= kSerialLength)
        return digits;
    QString base = number.left(kSerialLength);
    if (base.size() < kSerialLength)
        base += QString(kSerialLength - base.size(), QLatin1Char('0'));
    return base.left(kSerialLength - digits.size()) + digits;
}

void resetSerialCounterLoadState()
{
    g_numbersLoadFailed = false;
    g_countsLoadFailed = false;
}

void LoadSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    SerialCountersData &c = state().SerialCounters;
    if (!connection.connect(platform::dataPath(QStringLiteral("system.mdb")))) {
        g_numbersLoadFailed = true;
        g_countsLoadFailed = true;
        platform::showMessage(QStringLiteral(
            "系统数据库连接失败!在录入各类单据的时候你得手动输入单号值了."));
        return;
    }
    recordSet.bind(&connection);
    if (!recordSet.open(QStringLiteral("累加单号值"), platform::OpenTable)) {
        g_numbersLoadFailed = true;
        g_countsLoadFailed = true;
        platform::showMessage(QStringLiteral(
            "打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了."));
        connection.close();
        return;
    }
    if (recordSet.first()) {
        for (SerialKind kind : kAllKinds)
            numberOf(c, kind) = recordSet.readText(serialKindName(kind));
        g_numbersLoadFailed = false;
    } else {
        g_numbersLoadFailed = true;
    }
    recordSet.close();

    if (recordSet.open(QStringLiteral("开单次数"), platform::OpenTable) && recordSet.first()) {
        for (SerialKind kind : kAllKinds)
            countOf(c, kind) = recordSet.readInt(serialKindName(kind));
        g_countsLoadFailed = false;
    } else {
        g_countsLoadFailed = true;
    }
    recordSet.close();
    connection.close();
}

bool StoreSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    SerialCountersData &c = state().SerialCounters;
    if (!connection.connect(platform::dataPath(QStringLiteral("system.mdb"))))
        return false;
    recordSet.bind(&connection);
    bool stored = true;
    if (!g_numbersLoadFailed) {
        bool ok = recordSet.open(QStringLiteral("累加单号值"), platform::OpenTable) && recordSet.first();
        if (ok) {
            for (SerialKind kind : kAllKinds)
                recordSet.write(serialKindName(kind), numberOf(c, kind));
            ok = recordSet.update();
        }
        recordSet.close();
        stored = stored && ok;
    }
    if (!g_countsLoadFailed) {
        bool ok = recordSet.open(QStringLiteral("开单次数"), platform::OpenTable) && recordSet.first();
        if (ok) {
            for (SerialKind kind : kAllKinds)
                recordSet.write(serialKindName(kind), countOf(c, kind));
            ok = recordSet.update();
        }
        recordSet.close();
        stored = stored && ok;
    }
    connection.close();
    return stored;
}

bool AdvanceSerialNumber(SerialKind kind)
{
    SerialCountersData &c = state().SerialCounters;
    qint64 &count = countOf(c, kind);
    QString &number = numberOf(c, kind);
    const qint64 oldCount = count;
    const QString oldNumber = number;
    ++count;
    number = advancedSerialNumber(number, count);

    platform::DbConnection connection;
    platform::RecordSet recordSet;
    if (StoreSerialCounters(connection, recordSet))
        return true;
    count = oldCount;
    number = oldNumber;
    return false;
}

} // namespace appshell
