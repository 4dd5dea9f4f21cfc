#include "appshell/serialcounters.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"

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

bool serialCounterReady(SerialKind kind)
{
    if (!hasProgramState() || g_numbersLoadFailed || g_countsLoadFailed)
        return false;
    return !nextSerialNumber(kind).trimmed().isEmpty();
}

QString serialCounterUnavailableMessage(SerialKind kind)
{
    return serialKindName(kind)
        + QStringLiteral("的计数器为空或无法读取,单据不能保存!请系统管理员检查系统数据库并设定单号起始值.");
}

bool isWellFormedSerialNumber(const QString &text)
{
    if (text.size() != kSerialLength)
        return false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!digit && !letter)
            return false;
    }
    return true;
}

namespace {

// Writes the values into the first row of a table, adding the row when the
// table has none.
template <class Write>
bool writeFirstRow(platform::RecordSet &recordSet, const QString &table, Write write)
{
    bool ok = recordSet.open(table, platform::OpenTable);
    if (ok) {
        ok = recordSet.recordCount() > 0 ? recordSet.first() : recordSet.append();
        if (ok) {
            write();
            ok = recordSet.update();
        }
    }
    recordSet.close();
    return ok;
}

} // namespace

bool writeSerialStartNumbers(platform::RecordSet &recordSet, const QStringList &numbers,
                             QString *failedTable)
{
    const QString numberTable = QStringLiteral("累加单号值");
    const QString countTable = QStringLiteral("开单次数");
    if (!writeFirstRow(recordSet, numberTable, [&]() {
            for (int i = 0; i < 4; ++i)
                recordSet.write(i, numbers.value(i));
        })) {
        if (failedTable)
            *failedTable = numberTable;
        return false;
    }
    if (!writeFirstRow(recordSet, countTable, [&]() {
            for (SerialKind kind : kAllKinds)
                recordSet.write(serialKindName(kind), qint64(0));
        })) {
        if (failedTable)
            *failedTable = countTable;
        return false;
    }
    return true;
}

void applySerialStartNumbers(const QStringList &numbers)
{
    if (!hasProgramState())
        return;
    SerialCountersData &c = state().SerialCounters;
    int i = 0;
    for (SerialKind kind : kAllKinds) {
        numberOf(c, kind) = numbers.value(i++);
        countOf(c, kind) = 0;
    }
    // Memory now holds what the tables hold.
    g_numbersLoadFailed = false;
    g_countsLoadFailed = false;
}

void resetSerialCounterLoadState()
{
    g_numbersLoadFailed = false;
    g_countsLoadFailed = false;
}

void LoadSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    SerialCountersData &c = state().SerialCounters;
    const OpenResult opened = DbAccess::openPair(
        connection, recordSet, QStringLiteral("system.mdb"), QStringLiteral("累加单号值"), platform::OpenTable,
        OpenMessages::given(
            QStringLiteral("系统数据库连接失败!在录入各类单据的时候你得手动输入单号值了."),
            QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")));
    if (opened != OpenResult::Opened) {
        g_numbersLoadFailed = true;
        g_countsLoadFailed = true;
        if (opened == OpenResult::NotOpened)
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
    if (!DbAccess::connectPair(connection, recordSet, QStringLiteral("system.mdb"), OpenMessages::quiet()))
        return false;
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
    // An empty or unread counter issues nothing: the document is refused.
    if (!serialCounterReady(kind))
        return false;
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
