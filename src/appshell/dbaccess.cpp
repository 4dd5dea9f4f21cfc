#include "appshell/dbaccess.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"
#include "platform/programfolder.h"

namespace appshell {

namespace {

void report(const QString &message, const QString &error, const OpenMessages &messages)
{
    if (!message.isEmpty())
        platform::showMessage(messages.withError ? message + error : message);
}

} // namespace

OpenMessages OpenMessages::standard()
{
    return {QStringLiteral("数据库连接失败!"), QStringLiteral("查询失败!"), true};
}

bool DbAccess::connectPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                           const QString &fileName, const OpenMessages &messages)
{
    recordSet.bind(&connection);
    if (connection.connect(platform::dataPath(fileName), QString()))
        return true;
    report(messages.notConnected, connection.lastError(), messages);
    return false;
}

OpenResult DbAccess::openPair(platform::DbConnection &connection, platform::RecordSet &recordSet,
                              const QString &fileName, const QString &text, int kind,
                              const OpenMessages &messages, const QVariantList &values)
{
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
    recordSet.close();
    connection.close();
}

} // namespace appshell
