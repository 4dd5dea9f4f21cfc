#pragma once
// Shared helpers of the shipping-list tests: rows put straight into the
// databases, rows read back, and the main window with an operator logged in.
#include "../../appshell/appshelltest.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "platform/programfolder.h"
#include "dbrows.h"
#include "operationstest.h"
#include "operations/shippinglists/shippinglistentrypage.h"
#include "operations/shippinglists/shippinglistquerypage.h"
#include "platform/tablecontrol.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace shippinglisttest {

inline bool execute(const QString &dataFile, const QString &sql, const QVariantList &values = {})
{
    return testsupport::executeSql(dataFile, sql, values);
}

// Rows of a table (or of "select ..." SQL) as maps of column name to the
// value read as text.
inline QList<QVariantMap> rows(const QString &dataFile, const QString &tableOrSql)
{
    return testsupport::readRows(dataFile, tableOrSql, testsupport::RowValues::Text);
}

inline bool addOutgoing(const QString &order, const QString &goods, int pieces, int heldBack,
                        int weight, int volume)
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 出库临时表 (业务单号, 货物名称, 件数, 截留件数, 重量, 体积) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {order, goods, pieces, heldBack, weight, volume});
}

struct Order {
    QString number;
    QString goods = QStringLiteral("电视机");
    int pieces = 0, weight = 0, volume = 0;
    QString consignee = QStringLiteral("李四"), company = QStringLiteral("北方商贸"),
            address = QStringLiteral("长春市人民大街1号"), phone = QStringLiteral("0431123456"),
            mobile = QStringLiteral("13900000000");
    QString cashOnDelivery = QStringLiteral("否"), cashAmount;
    QString settlement = QStringLiteral("月结");
    QDateTime issued = QDateTime::currentDateTime();
};

inline bool addOrder(const Order &o)
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 业务单 (业务单号, 货物名称, 实际件数, 实际重量, 实际体积, "
                                  "收货人姓名, 收货单位, 收货地址, 收货电话, 收货手机, 代收货款否, "
                                  "代收货款金额, 结算方式, 开票时间) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {o.number, o.goods, o.pieces, o.weight, o.volume, o.consignee, o.company, o.address,
                    o.phone, o.mobile, o.cashOnDelivery, o.cashAmount, o.settlement,
                    o.issued.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

inline bool addStatus(const QString &order)
{
    return execute(QStringLiteral("main.mdb"),
                   QStringLiteral("insert into 业务状态 (业务单号, 已受理) values (?, '是')"), {order});
}

// The 已物流 stage of every 业务状态 row, in table order ("number:stage").
inline QStringList shippedStages()
{
    QStringList stages;
    for (const QVariantMap &row : rows(QStringLiteral("main.mdb"), QStringLiteral("业务状态")))
        stages << row.value(QStringLiteral("业务单号")).toString() + QLatin1Char(':')
                + row.value(QStringLiteral("已物流")).toString();
    return stages;
}

// A fresh program state with an administrator logged in and the serial
// counters loaded, and the main window shown.
inline appshell::MainWindow *openMainWindow()
{
    return operationstest::showMainWindowWithCounters(QStringLiteral("管理员"));
}

inline void closeAllWindows()
{
    appshelltest::closeAllWindows();
}

// What every test leaves behind: its windows and the program state.
inline void cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

// The department pages opened through their menu items. The page, or
// nullptr when the menu item could not be triggered.
inline operations::ShippingListEntryPage *openEntryPage(appshell::MainWindow *main)
{
    if (!testsupport::triggerMenu(main, QStringLiteral("菜单_受理_发货清单录入")))
        return nullptr;
    return main->page<operations::ShippingListEntryPage>(appshell::MainWindow::Page发货清单录入);
}

// A row typed by hand: Enter on the last row adds it, the order number is
// typed into it and, with fill, 为手动输入单号添加数据 is pressed. The row
// added, or 0 when the button could not be pressed.
inline int typeHandRow(operations::ShippingListEntryPage *page, const QString &number, bool fill = true)
{
    platform::TableControl *t = page->table();
    t->setCurrentCell(appshell::state().ShippingListRowCount, 1);
    QTest::keyClick(t->view(), Qt::Key_Return);
    const int row = appshell::state().ShippingListRowCount;
    t->setCellText(row, 1, number);
    if (fill && !testsupport::click(page, QStringLiteral("按钮_发货清单_手动添加行")))
        return 0;
    return row;
}

inline operations::ShippingListQueryPage *openQueryPage(appshell::MainWindow *main)
{
    if (!testsupport::triggerMenu(main, QStringLiteral("菜单_查询_发货清单")))
        return nullptr;
    return main->page<operations::ShippingListQueryPage>(appshell::MainWindow::Page发货清单查询);
}

} // namespace shippinglisttest
