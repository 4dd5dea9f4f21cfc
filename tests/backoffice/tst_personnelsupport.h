#pragma once
// Helpers of the personnel and salary page tests: the main window with a
// logged-in operator, rows written and read straight in rzhq.mdb, and a
// table made to refuse new rows.
#include "../appshell/appshelltest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QProcess>
#include <QStringList>
#include <QVariantList>

namespace personneltest {

// A fresh program state with the operator logged in, and the main window
// shown.
inline appshell::MainWindow *openMainWindow(const QString &operatorName = QStringLiteral("张三"))
{
    appshelltest::startSession(QStringLiteral("管理员"), QString(), operatorName);
    auto *main = new appshell::MainWindow;
    main->show();
    return main;
}

inline void cleanUp()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

// Stored values of an SQL text over rzhq.mdb, as SQLite holds them.
inline QList<QVariantList> rows(const QString &sql, const QVariantList &values = {})
{
    QList<QVariantList> result;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(QStringLiteral("rzhq.mdb"))))
        return result;
    rs.bind(&connection);
    if (rs.open(sql, platform::OpenSql, values)) {
        const int columns = rs.fieldCount();
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row << rs.readValue(c);
            result << row;
        }
        rs.close();
    }
    connection.close();
    return result;
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    return appshelltest::execute(QStringLiteral("rzhq.mdb"), sql, values);
}

inline int count(const QString &table)
{
    const QList<QVariantList> r = rows(QStringLiteral("select count(*) from ") + table);
    return r.isEmpty() ? -1 : r.first().value(0).toInt();
}

// From now on the table refuses every new row.
inline bool refuseInserts(const QString &table)
{
    return execute(QStringLiteral("create trigger 拒绝_%1 before insert on %1 "
                                  "begin select raise(abort, '拒绝写入'); end")
                       .arg(table));
}

// From now on the table refuses every change of a row.
inline bool refuseUpdates(const QString &table)
{
    return execute(QStringLiteral("create trigger 拒绝修改_%1 before update on %1 "
                                  "begin select raise(abort, '拒绝修改'); end")
                       .arg(table));
}

// The box receives the keyboard focus.
inline void giveFocus(QWidget *box)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &event);
}

// Output of a poppler tool (pdftotext -layout file -, pdfinfo, pdfimages -list).
inline QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline int pdfPages(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace personneltest
