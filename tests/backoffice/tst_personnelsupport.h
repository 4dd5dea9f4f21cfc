#pragma once
// Helpers of the personnel and salary page tests: the main window with a
// logged-in operator, rows written and read straight in rzhq.mdb, and a
// table made to refuse new rows.
#include "backoffice/personnel/personnelpage.h"
#include "backoffice/pay/salarypage.h"
#include "backofficetestsupport.h"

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
    return backofficetest::openMainWindow(QStringLiteral("管理员"), operatorName);
}

using backofficetest::cleanUp;

// The pages the 后勤 menu opens on the main window.
inline backoffice::PersonnelPage *openPersonnelPage(appshell::MainWindow *main)
{
    return backofficetest::openMenuPage<backoffice::PersonnelPage>(
        main, QStringLiteral("菜单_后勤_职员信息"), appshell::MainWindow::Page职员信息);
}

inline backoffice::SalaryPage *openSalaryPage(appshell::MainWindow *main)
{
    return backofficetest::openMenuPage<backoffice::SalaryPage>(
        main, QStringLiteral("菜单_后勤_工资表"), appshell::MainWindow::Page工资表);
}

// Stored values of an SQL text over rzhq.mdb, as SQLite holds them.
inline QList<QVariantList> rows(const QString &sql, const QVariantList &values = {})
{
    return backofficetest::rawRows(QStringLiteral("rzhq.mdb"), sql, values);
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
    return backofficetest::refuseInserts(QStringLiteral("rzhq.mdb"), table);
}

// From now on the table refuses every change of a row.
inline bool refuseUpdates(const QString &table)
{
    return backofficetest::refuse(QStringLiteral("rzhq.mdb"), table, QStringLiteral("update"),
                                  QStringLiteral("拒绝修改"), QStringLiteral("拒绝修改"));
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
