/*
 * Keeps the four document serial counters in memory (state().SerialCounters) and in the first rows
 * of two tables of system.mdb, and issues numbers from them. LoadSerialCounters reads both tables
 * at login, sets one flag per table that could not be read, and records in g_lastStored what
 * memory was synchronised with; StoreSerialCounters writes back at exit only the kinds that differ
 * from it. A save goes through SerialNumberIssue: prepare takes system.mdb in its own transaction,
 * reads the stored counter, moves it past numbers already held by stored documents and writes it,
 * and commit or rollback follows the document's own commit. proposedSerialNumber and
 * ProposedNumberBox show the next free number on a form, and AdvanceSerialNumber moves a counter
 * by one in its own transaction. Each successful stored change ends in rememberStored, so memory
 * and g_lastStored follow the tables.
 */
#include "appshell/serialcounters.h"

#include "appshell/dbaccess.h"
#include "appshell/programstate.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"

#include <QLineEdit>

namespace appshell {

namespace {

// Length of every serial number: advancedSerialNumber pads or cuts to it and
// isWellFormedSerialNumber demands it exactly.
constexpr int kSerialLength = 9;

// Set when the load could not read a table: its values in memory are not
// the stored ones and must not replace them.
bool g_numbersLoadFailed = false;
// Kept apart from the numbers flag because the two tables load separately; StoreSerialCounters
// skips only the table whose own flag is set.
bool g_countsLoadFailed = false;

// Maps a kind to its field in a counter set, so one piece of code serves both the state's counters
// and g_lastStored; the return after the switch is reached only by a value outside the four
// enumerators.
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

// Same mapping as numberOf, for the count fields.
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

// The order matters: writeSerialStartNumbers and applySerialStartNumbers pair the i-th kind with
// numbers[i] and changed[i].
constexpr SerialKind kAllKinds[] = {SerialKind::Order, SerialKind::Inspection,
                                    SerialKind::ShippingList, SerialKind::Dispatch};

} // namespace

// The name is used as the column key in every counter read and write below, so both tables must
// have a column of this name for each kind.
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
    // Reads memory only, which holds what was last loaded, remembered or proposed, not necessarily
    // what system.mdb holds now.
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
    // A count of 9 or more digits replaces the whole number, letters included: count 123456789
    // gives "123456789".
    if (digits.size() >= kSerialLength)
        return digits;
    // A longer number is cut to 9 characters and a shorter one padded: "AB12" becomes "AB1200000".
    QString base = number.left(kSerialLength);
    if (base.size() < kSerialLength)
        base += QString(kSerialLength - base.size(), QLatin1Char('0'));
    // "DD2500117" with count 118 keeps "DD2500" and appends "118", giving "DD2500118".
    return base.left(kSerialLength - digits.size()) + digits;
}

bool serialCounterReady(SerialKind kind)
{
    // A failed load of either table makes every kind unready, not only the kinds of the failed
    // table.
    if (!hasProgramState() || g_numbersLoadFailed || g_countsLoadFailed)
        return false;
    // A number made only of blanks counts as empty.
    return !nextSerialNumber(kind).trimmed().isEmpty();
}

bool serialCountersUnreadable()
{
    return hasProgramState() && (g_numbersLoadFailed || g_countsLoadFailed);
}

bool serialCounterBlocksSaves(SerialKind kind)
{
    // Unreadable counters never block, since the user then types the number; only a readable but
    // empty counter does.
    return hasProgramState() && !serialCountersUnreadable() && nextSerialNumber(kind).trimmed().isEmpty();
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
    // Only ASCII digits and letters pass; any other character, including non-Latin letters, fails.
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!digit && !letter)
            return false;
    }
    return true;
}

QString typedSerialNumber(const QString &text)
{
    QString number = text.trimmed();
    for (QChar &ch : number) {
        // Only ASCII a to z is raised, by its offset from 'a'; every other character stays as
        // typed.
        if (ch.unicode() >= u'a' && ch.unicode() <= u'z')
            ch = QChar(char16_t(ch.unicode() - u'a' + u'A'));
    }
    return number;
}

namespace {

const QString kNumberTable = QStringLiteral("累加单号值");
const QString kCountTable = QStringLiteral("开单次数");

// What memory held when the counters were last read from or written to
// system.mdb: the exit writes only what differs from it.
SerialCountersData g_lastStored;

// Writes the values into the first row of a table, adding the row when the
// table has none.
template <class Write>
bool writeFirstRow(platform::RecordSet &recordSet, const QString &table, Write write)
{
    // The record set is closed on every path, so the caller can reuse the same record set for the
    // next table.
    bool ok = recordSet.open(table, platform::OpenTable);
    if (ok) {
        // An empty table gets a new row; otherwise the first row is overwritten and later rows are
        // untouched.
        ok = recordSet.recordCount() > 0 ? recordSet.first() : recordSet.append();
        if (ok) {
            write();
            ok = recordSet.update();
        }
    }
    recordSet.close();
    return ok;
}

bool changedAt(const QList<bool> &changed, int i)
{
    // An empty list means every kind; an index past the end of a non-empty list reads false
    // through value(), so the kinds it does not cover are left alone.
    return changed.isEmpty() || changed.value(i);
}

bool connectSystem(platform::DbConnection &system)
{
    return system.connect(platform::dataPath(QStringLiteral("system.mdb")));
}

// The kind's counter as stored in the first rows of both tables. False when
// either table or its first row cannot be read.
bool readStoredCounter(platform::DbConnection &system, SerialKind kind, SerialCounterValue *value)
{
    platform::RecordSet recordSet;
    recordSet.bind(&system);
    // value->number is set only when the first row of the number table exists.
    bool ok = recordSet.open(kNumberTable, platform::OpenTable) && recordSet.first() && !recordSet.isEof();
    if (ok)
        value->number = recordSet.readText(serialKindName(kind));
    recordSet.close();
    // The count table is opened only after the number table was read; with false, value may
    // already hold the new number beside its old count, and no caller here uses a value read with
    // false.
    ok = ok && recordSet.open(kCountTable, platform::OpenTable) && recordSet.first() && !recordSet.isEof();
    if (ok)
        value->count = recordSet.readInt(serialKindName(kind));
    recordSet.close();
    return ok;
}

// Writes one kind's column in each table; unlike writeFirstRow it adds no row, so an empty table
// fails, and the caller's rollback then undoes the number written before.
bool writeStoredCounter(platform::DbConnection &system, SerialKind kind, const SerialCounterValue &value)
{
    platform::RecordSet recordSet;
    recordSet.bind(&system);
    const QString column = serialKindName(kind);
    bool ok = recordSet.open(kNumberTable, platform::OpenTable) && recordSet.first();
    if (ok) {
        recordSet.write(column, value.number);
        ok = recordSet.update();
    }
    recordSet.close();
    ok = ok && recordSet.open(kCountTable, platform::OpenTable) && recordSet.first();
    if (ok) {
        recordSet.write(column, value.count);
        ok = recordSet.update();
    }
    recordSet.close();
    return ok;
}

// Memory (and what it was last synchronised with) takes the stored value.
void rememberStored(SerialKind kind, const SerialCounterValue &value)
{
    if (!hasProgramState())
        return;
    // Both memory and g_lastStored take the value, so StoreSerialCounters finds no difference for
    // this kind and never writes it again at exit.
    numberOf(state().SerialCounters, kind) = value.number;
    countOf(state().SerialCounters, kind) = value.count;
    numberOf(g_lastStored, kind) = value.number;
    countOf(g_lastStored, kind) = value.count;
}

// Bounds the skip loop to a million steps, so a lookup that keeps answering true cannot hold it
// forever.
constexpr int kSkipLimit = 1000000;

} // namespace

bool writeSerialStartNumbers(platform::RecordSet &recordSet, const QStringList &numbers,
                             QString *failedTable, const QList<bool> &changed)
{
    if (!writeFirstRow(recordSet, kNumberTable, [&]() {
            for (int i = 0; i < 4; ++i) {
                if (changedAt(changed, i))
                    recordSet.write(i, numbers.value(i));
            }
        })) {
        // The count table is not attempted once the number table failed.
        if (failedTable)
            *failedTable = kNumberTable;
        return false;
    }
    if (!writeFirstRow(recordSet, kCountTable, [&]() {
            int i = 0;
            for (SerialKind kind : kAllKinds) {
                if (changedAt(changed, i))
                    recordSet.write(serialKindName(kind), serialStartCount(numbers.value(i)));
                ++i;
            }
        })) {
        if (failedTable)
            *failedTable = kCountTable;
        return false;
    }
    return true;
}

void applySerialStartNumbers(const QStringList &numbers, const QList<bool> &changed)
{
    if (!hasProgramState())
        return;
    int i = 0;
    for (SerialKind kind : kAllKinds) {
        if (changedAt(changed, i))
            rememberStored(kind, {numbers.value(i), serialStartCount(numbers.value(i))});
        ++i;
    }
    // Memory now holds what the tables hold.
    g_numbersLoadFailed = false;
    g_countsLoadFailed = false;
}

qint64 serialStartCount(const QString &number)
{
    int first = number.size();
    // Walks back over the trailing ASCII digits: in "YW2799005" first stops at 2, so mid(2) is
    // "2799005"; "AB12C" leaves first at 5, an empty string, and toLongLong gives 0.
    while (first > 0 && number.at(first - 1).unicode() >= u'0' && number.at(first - 1).unicode() <= u'9')
        --first;
    // A 9-character number has at most 9 digits: the value fits.
    return number.mid(first).right(kSerialLength).toLongLong();
}

void resetSerialCounterLoadState()
{
    g_numbersLoadFailed = false;
    g_countsLoadFailed = false;
    g_lastStored = SerialCountersData();
}

void LoadSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    SerialCountersData &c = state().SerialCounters;
    // Only a NotOpened result closes the connection here; any result other than Opened sets both
    // flags.
    const OpenResult opened = DbAccess::openPair(
        connection, recordSet, QStringLiteral("system.mdb"), kNumberTable, platform::OpenTable,
        OpenMessages::given(
            QStringLiteral("系统数据库连接失败!在录入各类单据的时候你得手动输入单号值了."),
            QStringLiteral("打开累加单号值表失败!在录入各类单据的时候你得手动输入单号值了.")));
    if (opened != OpenResult::Opened) {
        // With both flags set, serialCountersUnreadable turns true, the forms propose nothing and
        // the exit stores nothing.
        g_numbersLoadFailed = true;
        g_countsLoadFailed = true;
        if (opened == OpenResult::NotOpened)
            connection.close();
        return;
    }
    // A missing first row in the number table fails only the numbers; the counts are still read.
    if (recordSet.first()) {
        for (SerialKind kind : kAllKinds)
            numberOf(c, kind) = recordSet.readText(serialKindName(kind));
        g_numbersLoadFailed = false;
    } else {
        g_numbersLoadFailed = true;
    }
    recordSet.close();

    if (recordSet.open(kCountTable, platform::OpenTable) && recordSet.first()) {
        for (SerialKind kind : kAllKinds)
            countOf(c, kind) = recordSet.readInt(serialKindName(kind));
        g_countsLoadFailed = false;
    } else {
        g_countsLoadFailed = true;
    }
    recordSet.close();
    connection.close();
    // Memory and g_lastStored now agree, so an exit after no issue writes nothing.
    g_lastStored = c;
}

bool StoreSerialCounters(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    SerialCountersData &c = state().SerialCounters;
    if (!DbAccess::connectPair(connection, recordSet, QStringLiteral("system.mdb"), OpenMessages::quiet()))
        return false;
    QList<SerialKind> kinds;
    for (SerialKind kind : kAllKinds) {
        // Only kinds whose number or count moved since the last synchronisation are collected.
        if (numberOf(c, kind) != numberOf(g_lastStored, kind) || countOf(c, kind) != countOf(g_lastStored, kind))
            kinds << kind;
    }
    // With nothing changed the call succeeds without opening a transaction.
    bool stored = true;
    if (!kinds.isEmpty()) {
        // Both tables change together or not at all.
        stored = connection.begin();
        auto writeTable = [&](const QString &table, auto value) {
            bool ok = recordSet.open(table, platform::OpenTable) && recordSet.first();
            if (ok) {
                for (SerialKind kind : kinds)
                    recordSet.write(serialKindName(kind), value(kind));
                ok = recordSet.update();
            }
            recordSet.close();
            return ok;
        };
        // A table that failed at load is skipped even when its kinds differ, so values never read
        // from it never overwrite it.
        if (stored && !g_numbersLoadFailed)
            stored = writeTable(kNumberTable, [&](SerialKind kind) { return QVariant(numberOf(c, kind)); });
        if (stored && !g_countsLoadFailed)
            stored = writeTable(kCountTable, [&](SerialKind kind) { return QVariant(countOf(c, kind)); });
        stored = stored && connection.commit();
        // On failure g_lastStored keeps its old values, so a later call finds the same differences
        // and tries again.
        if (!stored)
            connection.rollback();
        else
            g_lastStored = c;
    }
    connection.close();
    return stored;
}

bool AdvanceSerialNumber(SerialKind kind)
{
    // An empty or unread counter issues nothing: the document is refused.
    if (!serialCounterReady(kind))
        return false;
    platform::DbConnection system;
    // The transaction begins before the read, so the read and both writes happen in one
    // transaction on the stored counter, not the one in memory.
    if (!connectSystem(system) || !system.begin())
        return false;
    SerialCounterValue value;
    bool ok = readStoredCounter(system, kind, &value) && !value.number.trimmed().isEmpty();
    if (ok) {
        // Stored count 117 with number "DD2500117" becomes count 118 with number "DD2500118".
        ++value.count;
        value.number = advancedSerialNumber(value.number, value.count);
        ok = writeStoredCounter(system, kind, value) && system.commit();
    }
    if (!ok) {
        system.rollback();
        return false;
    }
    // Memory follows only after the commit succeeded.
    rememberStored(kind, value);
    return true;
}

SerialDocumentTable serialDocumentTable(SerialKind kind)
{
    switch (kind) {
    case SerialKind::Order:
        return {QStringLiteral("main.mdb"), QStringLiteral("业务单"), QStringLiteral("业务单号")};
    case SerialKind::Inspection:
        return {QStringLiteral("main.mdb"), QStringLiteral("检货及仓库"), QStringLiteral("检货号")};
    case SerialKind::ShippingList:
        return {QStringLiteral("ywzhxx.mdb"), QStringLiteral("发货清单"), QStringLiteral("发货清单号")};
    case SerialKind::Dispatch:
        return {QStringLiteral("ddxx.mdb"), QStringLiteral("调度记录"), QStringLiteral("调度单号")};
    }
    return {};
}

namespace {

// Every spelling of an upper-case number that differs from it only in the
// case of its Latin letters; none when there would be too many to list.
QVariantList caseSpellings(const QString &number)
{
    QList<int> letters;
    for (int i = 0; i < number.size(); ++i) {
        if (number.at(i).unicode() >= u'A' && number.at(i).unicode() <= u'Z')
            letters.append(i);
    }
    constexpr int kMostLetters = 6;
    if (letters.size() > kMostLetters)
        return {};
    QVariantList spellings;
    // Bit b of mask lowers the letter at letters[b].
    for (int mask = 0; mask < (1 << letters.size()); ++mask) {
        QString spelling = number;
        for (int bit = 0; bit < letters.size(); ++bit) {
            if (mask & (1 << bit))
                spelling[letters[bit]] = spelling.at(letters[bit]).toLower();
        }
        spellings.append(spelling);
    }
    return spellings;
}

} // namespace

bool serialNumberStored(platform::DbConnection &documents, SerialKind kind, const QString &number,
                        bool *readFailed)
{
    const SerialDocumentTable where = serialDocumentTable(kind);
    platform::RecordSet recordSet;
    recordSet.bind(&documents);
    // A number held in another spelling (stored before numbers were read in
    // upper case) is the same number. Each spelling is looked up through the
    // number's index: a document number has few letters, so few spellings.
    const QVariantList spellings = caseSpellings(typedSerialNumber(number));
    // With no spellings the column is compared through upper(), with the typed number as the
    // single parameter.
    const QString sql = spellings.isEmpty()
        ? QStringLiteral("select count(*) from %1 where upper(%2) = ?").arg(where.table, where.column)
        : QStringLiteral("select count(*) from %1 where %2 in (%3)")
              .arg(where.table, where.column,
                   QStringList(spellings.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    const bool read = recordSet.open(sql, platform::OpenSql,
                                     spellings.isEmpty() ? QVariantList{typedSerialNumber(number)} : spellings)
        && recordSet.first();
    // readInt(0) reads the count; a failed open or first gives false here and sets *readFailed.
    const bool stored = read && recordSet.readInt(0) > 0;
    recordSet.close();
    if (readFailed)
        *readFailed = !read;
    return stored;
}

QString serialNumberTakenMessage(SerialKind kind, const QString &number)
{
    return serialKindName(kind) + number + QStringLiteral("已经存在!请换一个") + serialKindName(kind)
        + QLatin1Char('.');
}

QString serialNumberReplacedMessage(SerialKind kind, const QString &taken, const QString &next)
{
    return QStringLiteral("%1%2已经存在(已被另一处保存)!\n已换成下一个未用的%1%3,其余内容未变,请核对后再次保存.")
        .arg(serialKindName(kind), taken, next);
}

SerialCounterValue skipStoredSerialNumbers(SerialCounterValue value,
                                           const std::function<bool(const QString &)> &stored)
{
    // The loop also stops on an empty number, since advancedSerialNumber keeps an empty number
    // empty.
    for (int i = 0; i < kSkipLimit && !value.number.isEmpty() && stored(value.number); ++i) {
        ++value.count;
        value.number = advancedSerialNumber(value.number, value.count);
    }
    return value;
}

QString proposedSerialNumber(SerialKind kind)
{
    // Without the counters every number is typed by hand.
    if (serialCountersUnreadable())
        return QString();
    const QString inMemory = nextSerialNumber(kind);
    // A kind that is not ready shows what memory holds, which may be empty.
    if (!serialCounterReady(kind))
        return inMemory;
    SerialCounterValue value;
    {
        platform::DbConnection system;
        if (!connectSystem(system) || !readStoredCounter(system, kind, &value))
            return inMemory;
    }
    // Memory takes the stored counter even though no number is issued.
    rememberStored(kind, value);
    platform::DbConnection documents;
    // When the document database cannot be connected, the stored next number is proposed
    // unchecked.
    if (!documents.connect(platform::dataPath(serialDocumentTable(kind).database)))
        return value.number;
    return skipStoredSerialNumbers(value, [&](const QString &number) {
               bool failed = false;
               // A failed lookup counts as free, so skipping stops at that number.
               return serialNumberStored(documents, kind, number, &failed) && !failed;
           }).number;
}

SerialNumberIssue::SerialNumberIssue(SerialKind kind) : m_kind(kind) {}

SerialNumberIssue::~SerialNumberIssue()
{
    // Dropping the object never leaves the system.mdb transaction open.
    rollback();
}

bool SerialNumberIssue::prepare(platform::DbConnection &documents, QString *reason)
{
    // Any earlier prepare is undone first, so one object never holds two transactions.
    rollback();
    // The number was typed by hand, as the login said; the counters that
    // could not be read are left alone.
    if (serialCountersUnreadable())
        return true;
    const QString unavailable = serialCounterUnavailableMessage(m_kind);
    if (!serialCounterReady(m_kind)) {
        *reason = unavailable;
        return false;
    }
    m_system = std::make_unique<platform::DbConnection>();
    // The counters are held from here to the document's commit: another
    // copy of the program waits for them.
    const QString unwritable = serialKindName(m_kind) + QStringLiteral("无法写回系统数据库.");
    if (!connectSystem(*m_system) || !m_system->begin()) {
        *reason = unwritable;
        m_system.reset();
        return false;
    }
    // Set right after begin, so that rollback undoes the transaction on the failures below.
    m_prepared = true;
    if (!readStoredCounter(*m_system, m_kind, &m_value) || m_value.number.trimmed().isEmpty()) {
        *reason = unavailable;
        rollback();
        return false;
    }
    bool readFailed = false;
    // The lookup runs through the saver's connection, so the document's own uncommitted row
    // counts: a counter at "DD2500117" with the document saved as "DD2500117" moves to
    // "DD2500118".
    m_value = skipStoredSerialNumbers(m_value, [&](const QString &number) {
        const bool stored = serialNumberStored(documents, m_kind, number, &readFailed);
        // A failed read stops the loop and rejects the save below.
        return stored && !readFailed;
    });
    if (readFailed || !writeStoredCounter(*m_system, m_kind, m_value)) {
        *reason = readFailed ? documents.lastError() : unwritable;
        rollback();
        return false;
    }
    return true;
}

bool SerialNumberIssue::commit()
{
    // Without a prepared transaction, commit succeeds only while the counters are unreadable.
    if (!m_prepared)
        return serialCountersUnreadable();
    const bool committed = m_system->commit();
    // Memory takes the issued counter only once system.mdb committed it.
    if (committed)
        rememberStored(m_kind, m_value);
    else
        m_system->rollback();
    m_prepared = false;
    m_system.reset();
    return committed;
}

void SerialNumberIssue::rollback()
{
    // Only a begun transaction is rolled back; the connection is released either way.
    if (m_prepared)
        m_system->rollback();
    m_prepared = false;
    m_system.reset();
}

void ProposedNumberBox::propose()
{
    m_proposed = proposedSerialNumber(m_kind);
    // QLineEdit::setText clears the box's modified flag, so holdsProposal is true right after this
    // unless nothing was proposed.
    m_box->setText(m_proposed);
}

QString ProposedNumberBox::number() const
{
    return typedSerialNumber(m_box->text());
}

bool ProposedNumberBox::holdsProposal() const
{
    // Text equal to the proposal but with the modified flag still set counts as typed.
    return !m_proposed.isEmpty() && m_box->text() == m_proposed && !m_box->isModified();
}

void ProposedNumberBox::reportTaken(const QString &number)
{
    if (holdsProposal()) {
        const QString taken = m_proposed;
        // The box is refilled with the next free number before the message is chosen.
        propose();
        // The new proposal is compared to the taken one through typedSerialNumber; an empty or
        // equal proposal falls through to the plain taken message.
        if (!m_proposed.isEmpty() && typedSerialNumber(m_proposed) != typedSerialNumber(taken)) {
            platform::showMessage(serialNumberReplacedMessage(m_kind, number, m_proposed));
            m_box->setFocus();
            return;
        }
    }
    platform::showMessage(serialNumberTakenMessage(m_kind, number));
    m_box->setFocus();
}

} // namespace appshell
