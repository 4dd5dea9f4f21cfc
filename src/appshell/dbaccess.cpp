/*
 * Opens a connection and record-set pair on a file under the data folder, shows failed steps in
 * message boxes, and runs writes inside a transaction that rechecks what a page showed before
 * anything is stored. openPair builds on connectPair, and open wraps openPair with the standard
 * messages. writeInTransaction also starts from connectPair, then attaches the joined files,
 * begins the transaction, opens the text and hands the record set to a write callback whose
 * WriteStep decides between commit and rollback. writeShownRecord and appendUniqueRecord are
 * callbacks layered on writeInTransaction: the first refuses when ShownRecord::find fails, the
 * second when anotherRecordHolds finds the value.
 */
#include "appshell/dbaccess.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"
#include "platform/programfolder.h"

namespace appshell {

namespace {

// An empty message shows nothing, which is how quiet() and a given() without a second text silence
// a step. With withError the error text is appended with no separator: message "A" and error "B"
// show "AB".
void report(const QString &message, const QString &error, const OpenMessages &messages)
{
    if (!message.isEmpty())
        platform::showMessage(messages.withError ? message + error : message);
}

} // namespace

OpenMessages OpenMessages::standard()
{
    // This is the only preset with withError true, so open() shows a non-empty text plus the error
    // text on either failure.
    return {QStringLiteral("数据库连接失败!"), QStringLiteral("查询失败!"), true};
}

bool DbAccess::connectPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const QString &fileName, const OpenMessages &messages)
{
    // The set is bound before connecting and stays bound when the connection fails, so a later
    // close() still releases both.
    recordSet.bind(&connection);
    // The file name is resolved through platform::dataPath, and the empty second argument is the
    // password.
    if (connection.connect(platform::dataPath(fileName), QString()))
        return true;
    report(messages.notConnected, connection.lastError(), messages);
    return false;
}

OpenResult DbAccess::openPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &fileName, const QString &text, int kind,
                              const OpenMessages &messages, const QVariantList &values)
{
    // connectPair has already shown notConnected, so this function reports only the open step
    // itself. Neither failure closes anything.
    if (!connectPair(connection, recordSet, fileName, messages))
        return OpenResult::NotConnected;
    if (!recordSet.open(text, kind, values)) {
        report(messages.notOpened, recordSet.lastError(), messages);
        return OpenResult::NotOpened;
    }
    return OpenResult::Opened;
}

bool DbAccess::open(platform::DbConnection &connection, platform::RecordSet &recordSet,
                    const QString &fileName, const QString &unusedText, int unusedNumber,
                    const QString &text, int kind, const QVariantList &values)
{
    Q_UNUSED(unusedText);
    Q_UNUSED(unusedNumber);
    // The unused text and number are dropped, and the messages are always the standard ones. Any
    // result other than Opened gives false.
    if (openPair(connection, recordSet, fileName, text, kind, OpenMessages::standard(), values)
        != OpenResult::Opened)
        return false;
    // Pending window events are handled once, but no user input: a click
    // queued meanwhile must not start a second handler inside this one.
    platform::handlePendingEventsWithoutInput();
    return true;
}

void DbAccess::close(platform::DbConnection &connection, platform::RecordSet &recordSet)
{
    // The record set is closed before the connection it is bound to.
    recordSet.close();
    connection.close();
}

// ---------------------------------------------------------------------------
// Writing into a record found earlier

ShownRecord::ShownRecord(qint64 position, const QList<QPair<QString, QString>> &texts)
    : m_position(position), m_texts(texts)
{
}

// The position is taken from the set's current record. With no columns given, every field is read
// in the set's field order under its own fieldName. Otherwise the given names are read in the
// given order.
ShownRecord ShownRecord::read(platform::RecordSet &recordSet, const QStringList &columns)
{
    ShownRecord record;
    record.m_position = recordSet.position();
    if (columns.isEmpty()) {
        const int count = recordSet.fieldCount();
        for (int column = 0; column < count; ++column)
            record.m_texts.append({recordSet.fieldName(column), recordSet.readText(column)});
    } else {
        for (const QString &column : columns)
            record.m_texts.append({column, recordSet.readText(column)});
    }
    return record;
}

QString ShownRecord::text(const QString &column) const
{
    // This is a linear search, and the first entry wins if a column was read twice. An unread
    // column gives the same empty text as a column read empty.
    for (const auto &[name, text] : m_texts) {
        if (name == column)
            return text;
    }
    return QString();
}

QStringList ShownRecord::columns() const
{
    QStringList names;
    for (const auto &entry : m_texts)
        names << entry.first;
    return names;
}

bool ShownRecord::isCurrentIn(platform::RecordSet &recordSet) const
{
    // A position of 0 or less marks an unknown record, which is never current. A column that no
    // longer exists in the set (fieldIndex < 0) counts as a change. For example, a record read at
    // position 7 with text "X" fails here if position 7 now holds "Y".
    if (m_position <= 0 || recordSet.position() != m_position)
        return false;
    for (const auto &[column, text] : m_texts) {
        if (recordSet.fieldIndex(column) < 0 || recordSet.readText(column) != text)
            return false;
    }
    return true;
}

bool ShownRecord::find(platform::RecordSet &recordSet) const
{
    // The && short-circuits, so gotoPosition is never called for an unknown record. isCurrentIn
    // then compares the record at the position with the texts that were read.
    return m_position > 0 && recordSet.gotoPosition(m_position) && isCurrentIn(recordSet);
}

QString shownRecordChangedMessage()
{
    return QStringLiteral("这条记录在显示之后已被修改或删除,本次什么也没有保存!\n请看重新显示的内容后再操作.");
}

bool beginWriting(platform::DbConnection &connection)
{
    return connection.begin();
}

TransactionWrite writeInTransaction(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                    const QString &fileName, const QString &text, int kind,
                                    const std::function<WriteStep(platform::RecordSet &)> &write,
                                    const OpenMessages &messages, const QStringList &joinedFiles)
{
    TransactionWrite result;
    // Every return goes through finish. An error text is kept only for NotConnected, NotOpened and
    // Failed; it prefers the record set's error and falls back to the connection's. The set is
    // closed, a begun transaction is rolled back unless the outcome is Written, and then the
    // connection is closed.
    auto finish = [&](TransactionWrite::Outcome outcome, bool inTransaction) {
        result.outcome = outcome;
        if (outcome == TransactionWrite::NotConnected || outcome == TransactionWrite::NotOpened
            || outcome == TransactionWrite::Failed) {
            const QString error = recordSet.lastError();
            result.error = error.isEmpty() ? connection.lastError() : error;
        }
        recordSet.close();
        // Written is passed with inTransaction false because commit has already ended the
        // transaction. A failed commit passes true, so rollback runs.
        if (inTransaction && outcome != TransactionWrite::Written)
            connection.rollback();
        connection.close();
        return result;
    };
    if (!DbAccess::connectPair(connection, recordSet, fileName, messages))
        return finish(TransactionWrite::NotConnected, false);
    for (int i = 0; i < joinedFiles.size(); ++i) {
        // Joined files are attached as joined1, joined2 and so on, in list order. A failed attach
        // shows the notConnected message and ends as NotConnected.
        if (!connection.attachFile(platform::dataPath(joinedFiles.at(i)), QStringLiteral("joined%1").arg(i + 1))) {
            report(messages.notConnected, connection.lastError(), messages);
            return finish(TransactionWrite::NotConnected, false);
        }
    }
    // Nothing is read before the transaction holds the write lock.
    if (!beginWriting(connection))
        return finish(TransactionWrite::Failed, false);
    // No values are passed here, unlike openPair. A failure after begin passes true, so the empty
    // transaction is rolled back.
    if (!recordSet.open(text, kind)) {
        report(messages.notOpened, recordSet.lastError(), messages);
        return finish(TransactionWrite::NotOpened, true);
    }
    // Refused, Changed and Failed each end in rollback. Only Stored goes on to commit.
    switch (write(recordSet)) {
    case WriteStep::Refused:
        return finish(TransactionWrite::Refused, true);
    case WriteStep::Changed:
        return finish(TransactionWrite::Changed, true);
    case WriteStep::Failed:
        return finish(TransactionWrite::Failed, true);
    case WriteStep::Stored:
        break;
    }
    recordSet.close();
    if (!connection.commit())
        return finish(TransactionWrite::Failed, true);
    return finish(TransactionWrite::Written, false);
}

TransactionWrite writeShownRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                  const QString &fileName, const QString &text, int kind,
                                  const ShownRecord &shown,
                                  const std::function<WriteStep(platform::RecordSet &)> &write,
                                  const OpenMessages &messages, const QStringList &joinedFiles)
{
    // stored is filled only after a Stored step while the shown position still leads to a record.
    // Otherwise it stays unknown, for example after write removed the record.
    ShownRecord stored;
    TransactionWrite result = writeInTransaction(
        connection, recordSet, fileName, text, kind,
        [&](platform::RecordSet &rs) {
            // The write callback runs only when the shown record is current and unchanged.
            // Otherwise the result is Changed and nothing is written.
            if (!shown.find(rs))
                return WriteStep::Changed;
            const WriteStep step = write(rs);
            // A record that is still there is read as it is stored now.
            if (step == WriteStep::Stored && rs.gotoPosition(shown.position()))
                stored = ShownRecord::read(rs, shown.columns());
            return step;
        },
        messages, joinedFiles);
    // The reread record is returned only when the commit succeeded, so a rolled-back write never
    // hands back a record that was not kept.
    if (result.ok())
        result.stored = stored;
    return result;
}

bool anotherRecordHolds(platform::RecordSet &recordSet, const QString &column, const QString &text,
                        qint64 ownPosition, bool *readFailed)
{
    // The column name is joined into the filter text, while the text and the position are bound as
    // placeholders. With ownPosition 0, appendUniqueRecord counts every record that holds the
    // text.
    if (!recordSet.filter(column + QStringLiteral(" = ? and rowid <> ?"), {text, ownPosition})) {
        // A failed filter returns false, the same as "nobody holds it", so callers must check
        // readFailed to tell the two apart.
        if (readFailed)
            *readFailed = true;
        return false;
    }
    const bool held = recordSet.recordCount() > 0;
    // The filter is cleared so the steps that follow see the whole set again.
    recordSet.filter(QString());
    return held;
}

TransactionWrite appendUniqueRecord(platform::DbConnection &connection, platform::RecordSet &recordSet,
                                    const QString &fileName, const QString &table, const QString &column,
                                    const QString &value, const std::function<void(platform::RecordSet &)> &write,
                                    const OpenMessages &messages)
{
    // The table is opened as a table with no joined files. The caller's write only fills in
    // values, and this callback decides the WriteStep.
    return writeInTransaction(
        connection, recordSet, fileName, table, platform::OpenTable,
        [&](platform::RecordSet &rs) {
            bool readFailed = false;
            // The duplicate check comes before the readFailed test. For example, value "A" already
            // present gives Refused, and nothing is appended.
            if (anotherRecordHolds(rs, column, value, 0, &readFailed))
                return WriteStep::Refused;
            if (readFailed)
                return WriteStep::Failed;
            if (!rs.append())
                return WriteStep::Failed;
            write(rs);
            // A failed update gives Failed, and writeInTransaction rolls back the appended record.
            return rs.update() ? WriteStep::Stored : WriteStep::Failed;
        },
        messages);
}

} // namespace appshell
