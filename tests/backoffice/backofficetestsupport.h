#pragma once
// Helpers shared by the back-office tests: rows written and read straight in
// the databases, a table made to refuse new rows, the windows opened with a
// logged-in operator and cleaned up, and exported workbooks read back with
// python3-xlrd.
#include "../appshell/appshelltest.h"
#include "appshell/mainwindow.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/programstate.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QVariantList>
#include <QtDebug>

namespace backofficetest {

// Every row of a record set opened on a data file (an SQL text, kind
// OpenSql, or a table, kind OpenTable), each cell as cell(rs, column) gives it.
template <typename Row, typename Cell>
QList<Row> readRows(const QString &dataFile, const QString &text, int kind,
                    const QVariantList &values, Cell cell)
{
    QList<Row> rows;
    platform::DbConnection connection;
    platform::RecordSet rs;
    if (!connection.connect(platform::dataPath(dataFile)))
        return rows;
    rs.bind(&connection);
    if (rs.open(text, kind, values)) {
        const int columns = rs.fieldCount();
        for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next()) {
            Row row;
            for (int c = 0; c < columns; ++c)
                row << cell(rs, c);
            rows << row;
        }
    }
    rs.close();
    connection.close();
    return rows;
}

// Every row of an SQL text as the record set reads it: texts by
// readText (dates as the system's date-time text, logicals as 真/假).
inline QList<QStringList> rowTexts(const QString &dataFile, const QString &sql,
                                   const QVariantList &values = {})
{
    return readRows<QStringList>(dataFile, sql, platform::OpenSql, values,
                                 [](platform::RecordSet &rs, int c) { return rs.readText(c); });
}

// The stored values of an SQL text, as SQLite holds them.
inline QList<QVariantList> rawRows(const QString &dataFile, const QString &sql,
                                   const QVariantList &values = {})
{
    return readRows<QVariantList>(dataFile, sql, platform::OpenSql, values,
                                  [](platform::RecordSet &rs, int c) { return rs.readValue(c); });
}

// Every row of a table opened as a table, with its stored values.
inline QList<QVariantList> tableRows(const QString &dataFile, const QString &table)
{
    return readRows<QVariantList>(dataFile, table, platform::OpenTable, {},
                                  [](platform::RecordSet &rs, int c) { return rs.readValue(c); });
}

inline int rowCount(const QString &dataFile, const QString &table)
{
    return int(rawRows(dataFile, QStringLiteral("select * from ") + table).size());
}

// Runs a statement on a data file, with a warning naming it when it fails.
inline bool execLogged(const QString &dataFile, const QString &sql, const QVariantList &values = {})
{
    const bool ok = appshelltest::execute(dataFile, sql, values);
    if (!ok)
        qWarning() << "statement failed:" << sql;
    return ok;
}

// A trigger that from now on aborts every statement of the event (insert,
// update) on the table with the given reason.
inline bool refuse(const QString &dataFile, const QString &table, const QString &event,
                   const QString &triggerName, const QString &reason)
{
    return appshelltest::execute(
        dataFile, QStringLiteral("create trigger %1_%2 before %3 on %2 "
                                 "begin select raise(abort, '%4'); end")
                      .arg(triggerName, table, event, reason));
}

// From now on the table refuses every new row (the write of a save fails).
inline bool refuseInserts(const QString &dataFile, const QString &table)
{
    return refuse(dataFile, table, QStringLiteral("insert"), QStringLiteral("拒绝"),
                  QStringLiteral("拒绝写入"));
}

// A logged-in operator with a fresh program state.
inline void login(const QString &role, const QString &name = QStringLiteral("张三"))
{
    appshelltest::startSession(role, QString(), name);
}

inline void cleanUp()
{
    appshelltest::closeAllWindows();
    appshell::FreeProgramState();
}

// A fresh program state with the operator logged in, and the main window
// shown.
inline appshell::MainWindow *openMainWindow(const QString &role = QStringLiteral("管理员"),
                                            const QString &operatorName = QStringLiteral("张三"))
{
    login(role, operatorName);
    auto *main = new appshell::MainWindow;
    main->show();
    return main;
}

// The main window's page that a menu command opens, or null when the
// command is missing.
template <typename Page>
Page *openMenuPage(appshell::MainWindow *main, const QString &menuAction, int pageIndex)
{
    if (!testsupport::triggerMenu(main, menuAction))
        return nullptr;
    return main->page<Page>(pageIndex);
}

// MarketingWindow shown on one of its pages.
inline appshell::MarketingWindow *openMarketingPage(int page)
{
    auto *window = new appshell::MarketingWindow;
    window->pageTabs()->setCurrentIndex(page);
    window->show();
    return window;
}

// What a user does on a form, step by step: "box=text" types the text into
// the box, a control's name alone clicks it (a button, a check box).
inline QStringList steps(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *step : list)
        result << QString::fromUtf8(step);
    return result;
}

// Takes the steps in turn; false (with a warning naming it) at the first
// one that could not be taken.
inline bool takeSteps(QWidget *root, const QStringList &list)
{
    for (const QString &step : list) {
        const qsizetype at = step.indexOf(QLatin1Char('='));
        const bool taken = at < 0 ? testsupport::click(root, step)
                                  : testsupport::type(root, step.left(at), step.mid(at + 1));
        if (!taken) {
            qWarning() << "step not taken:" << step;
            return false;
        }
    }
    return true;
}

// The window a desk of the back office lies on, with an operator logged in:
// a page of the main window through its menu item ("main:<menu item>"),
// MarketingWindow on one of its pages ("marketing:<page>"), EquipmentWindow
// ("equipment", shown as a plain window: the program shows it modal).
inline QWidget *openDesk(const QString &desk)
{
    if (desk == QStringLiteral("equipment")) {
        login(QStringLiteral("管理员"));
        auto *window = new appshell::EquipmentWindow;
        window->show();
        return window;
    }
    if (desk.startsWith(QStringLiteral("marketing:"))) {
        login(QStringLiteral("市场主管"));
        return openMarketingPage(desk.section(QLatin1Char(':'), 1).toInt());
    }
    appshell::MainWindow *main = openMainWindow();
    return testsupport::triggerMenu(main, desk.section(QLatin1Char(':'), 1)) ? main : nullptr;
}

// A workbook read with python3-xlrd: per sheet its name, the cell values
// and the cell types of every row.
inline QJsonArray readBook(const QString &path)
{
    static const char *const reader = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = []
for sh in book.sheets():
    out.append({"name": sh.name, "rows": [[c.value for c in sh.row(r)] for r in range(sh.nrows)],
                "types": [[c.ctype for c in sh.row(r)] for r in range(sh.nrows)]})
sys.stdout.write(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(reader), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace backofficetest
