#pragma once
// Shared helpers of the application-shell tests: operator rows and serial
// counters read and written straight in system.mdb, and windows cleaned up
// between tests.
#include "appshell/childwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "platform/passwordhash.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "programfolderfixture.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace appshelltest {

struct OperatorRow {
    QString account, name, passwordHash, role, rights, department;
    QDateTime lastLogin;
    qint64 logins = 0;
};

inline bool execute(const QString &dataFile, const QString &sql, const QVariantList &values = {})
{
    platform::DbConnection connection;
    if (!connection.connect(platform::dataPath(dataFile)))
        return false;
    const bool ok = connection.execute(sql, values);
    connection.close();
    return ok;
}

inline bool addOperator(const QString &account, const QString &password, const QString &name,
                        const QString &role, const QString &rights = QString(),
                        const QString &department = QString(), qint64 logins = 0)
{
    return execute(QStringLiteral("system.mdb"),
                   QStringLiteral("insert into 操作员 (登陆帐号, 姓名, 密码, 级别, 权限, 部门, 登陆次数) "
                                  "values (?, ?, ?, ?, ?, ?, ?)"),
                   {account, name, platform::hashPassword(password), role, rights, department, logins});
}

inline QList<OperatorRow> operators()
{
    QList<OperatorRow> rows;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(QStringLiteral("system.mdb"))))
        return rows;
    rs.bind(&connection);
    if (rs.open(QStringLiteral("操作员"), platform::OpenTable)) {
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            OperatorRow row{rs.readText(0), rs.readText(1), rs.readText(2), rs.readText(3),
                            rs.readText(4), rs.readText(5), rs.readDateTime(6), rs.readInt(7)};
            rows.append(row);
        }
        rs.close();
    }
    connection.close();
    return rows;
}

inline OperatorRow operatorByAccount(const QString &account)
{
    const QList<OperatorRow> rows = operators();
    for (const OperatorRow &row : rows) {
        if (row.account == account)
            return row;
    }
    return {};
}

struct StoredCounters {
    QStringList numbers;      // 业务单号, 检货号, 发货清单号, 调度单号
    QList<qint64> counts;
};

inline StoredCounters storedCounters()
{
    StoredCounters c;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(QStringLiteral("system.mdb"))))
        return c;
    rs.bind(&connection);
    const QStringList names = {QStringLiteral("业务单号"), QStringLiteral("检货号"),
                               QStringLiteral("发货清单号"), QStringLiteral("调度单号")};
    if (rs.open(QStringLiteral("累加单号值"), platform::OpenTable) && rs.first()) {
        for (const QString &n : names)
            c.numbers << rs.readText(n);
    }
    rs.close();
    if (rs.open(QStringLiteral("开单次数"), platform::OpenTable) && rs.first()) {
        for (const QString &n : names)
            c.counts << rs.readInt(n);
    }
    rs.close();
    connection.close();
    return c;
}

inline bool setStoredCounters(const QStringList &numbers, const QList<qint64> &counts)
{
    return execute(QStringLiteral("system.mdb"),
                   QStringLiteral("update 累加单号值 set 业务单号 = ?, 检货号 = ?, 发货清单号 = ?, 调度单号 = ?"),
                   {numbers.value(0), numbers.value(1), numbers.value(2), numbers.value(3)})
        && execute(QStringLiteral("system.mdb"),
                   QStringLiteral("update 开单次数 set 业务单号 = ?, 检货号 = ?, 发货清单号 = ?, 调度单号 = ?"),
                   {counts.value(0), counts.value(1), counts.value(2), counts.value(3)});
}

// A fresh program state with the given operator logged in (as the login
// leaves it).
inline void startSession(const QString &role, const QString &rights = QString(),
                         const QString &name = QStringLiteral("张三"),
                         const QString &department = QStringLiteral("业务部"))
{
    appshell::InitProgramState();
    appshell::OperatorSessionData &s = appshell::state().OperatorSession;
    s.姓名 = name;
    s.级别 = role;
    s.权限 = rights;
    s.部门 = department;
}

// Destroys every top-level window left by a test (main window, child
// windows, the login window).
inline void closeAllWindows()
{
    // Popups (a completer's list, say) belong to the widget that shows them
    // and go with it: the windows go first, then what popups are left.
    QList<QPointer<QWidget>> tops;
    QList<QPointer<QWidget>> popups;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget())
            (w->windowType() == Qt::Popup ? popups : tops).append(w);
    }
    for (const QPointer<QWidget> &w : tops + popups)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starts an administrator's session and shows the main window; nullptr
// when it was not exposed.
inline appshell::MainWindow *showMainAsAdministrator()
{
    startSession(QStringLiteral("管理员"), QString(), QStringLiteral("系统管理员"));
    auto *main = new appshell::MainWindow;
    main->show();
    return QTest::qWaitForWindowExposed(main) ? main : nullptr;
}

} // namespace appshelltest
