#include "appshell/dbaccess.h"

#include "platform/dialogs.h"
#include "platform/pendingevents.h"
#include "platform/programfolder.h"

namespace appshell {

bool DbAccess::open(platform::DbConnection &connection, platform::RecordSet &recordSet,
                    const QString &fileName, const QString &unusedText, int unusedNumber,
                    const QString &text, int kind, const QVariantList &values)
{
    Q_UNUSED(unusedText);
    Q_UNUSED(unusedNumber);
    recordSet.bind(&connection);
    if (!connection.connect(platform::dataPath(fileName), QString())) {
        platform::showMessage(QStringLiteral("数据库连接失败!") + connection.lastError());
        return false;
    }
    if (!recordSet.open(text, kind, values)) {
        platform::showMessage(QStringLiteral("查询失败!") + recordSet.lastError());
        return false;
    }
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
