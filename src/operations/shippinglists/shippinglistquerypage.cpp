#include "operations/shippinglists/shippinglistquerypage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/shippinglists/shippingliststore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/tablecontrol.h"
#include "ui_shippinglistquerypage.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace operations {

namespace {

const QString kDataSourceName = QStringLiteral("数据源_发货清单查询");
const QString kNotFound = QStringLiteral("您要查询的记录不存在!请重新定义查询条件后再次查询.");

void loadEmptySheet(platform::TableControl *table)
{
    if (!table->loadFile(shippingListTemplatePath())) {
        table->dataSource()->clear();
        table->setRowCount(kShippingListHeaderRows);
        table->setColumnCount(kShippingListColumns);
    }
}

} // namespace

ShippingListQueryPage::ShippingListQueryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ShippingListQueryPage>())
{
    ui->setupUi(this);
    ui->外形框_发货清单查询_结果->hide();
    table()->setDataSourceName(kDataSourceName);
    loadEmptySheet(table());

    connect(ui->按钮_发货清单查询_查询, &QPushButton::clicked, this,
            &ShippingListQueryPage::QueryShippingLists);
    connect(ui->按钮_查询清单结果关闭, &QPushButton::clicked, this,
            &ShippingListQueryPage::CloseShippingListResults);
    // A list is shown once the user chose it (clicked or selected it with
    // the keys); the list box taking the focus, which makes its first item
    // current without choosing it, shows nothing.
    connect(ui->列表框_发货清单查询_结果, &QListWidget::itemSelectionChanged, this, [this]() {
        const QModelIndexList chosen = ui->列表框_发货清单查询_结果->selectionModel()->selectedRows();
        if (!chosen.isEmpty())
            ShowSelectedShippingList(chosen.first().row());
    });
    // 按钮_发货清单查询_返回 is wired by the main window.
}

ShippingListQueryPage::~ShippingListQueryPage() = default;

platform::TableControl *ShippingListQueryPage::table() const
{
    return ui->表格_发货清单查询;
}

void ShippingListQueryPage::OpenShippingListQuery(appshell::MainWindow &main)
{
    showDepartmentPage(main, appshell::MainWindow::Page发货清单查询,
                       QStringLiteral("外形框_发货清单查询_底框"));
    loadEmptySheet(table());
    // Proposed range: the last day up to the end of the current hour, so
    // that a list saved this hour (dated at its start) is found.
    const QDateTime now = platform::now();
    const QString hour = shippingListQueryDateText(now);
    ui->编辑框_发货清单查询_条件_到日期->setText(shippingListQueryDateText(now.addSecs(3600)));
    ui->编辑框_发货清单查询_条件_从日期->setText(
        platform::dateTimeToText(platform::addDays(platform::textToDateTime(hour), -1)));
    enterDepartmentPage(main, QStringLiteral("发货清单查询中..."));
}

void ShippingListQueryPage::QueryShippingLists()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return;
    platform::DbConnection &connection = main->数据库连接_主界面;
    platform::RecordSet &recordSet = main->记录集_主界面;
    appshell::DbAccess &db = *appshell::state().MainDb;

    {
        // Clearing the list must not show a list of the previous results.
        const QSignalBlocker blocker(ui->列表框_发货清单查询_结果);
        ui->列表框_发货清单查询_结果->clear();
    }
    // A file that could not be opened has been told; it is no empty result.
    if (!db.open(connection, recordSet, QStringLiteral("ywzhxx.mdb"), QString(), 0,
                 QStringLiteral("发货清单"), platform::OpenTable)) {
        db.close(connection, recordSet);
        return;
    }

    QueryFilter filter;
    if (ui->单选框_发货清单查询_业务单号->isChecked()) {
        const QString number = appshell::typedSerialNumber(ui->编辑框_发货清单查询_条件_业务单号->text());
        if (number.isEmpty()) {
            platform::showMessage(QStringLiteral("请输入要查找的业务单号."));
            db.close(connection, recordSet);
            return;
        }
        // The lists that carry the order number; the list-number and date
        // queries keep their filter for a query without a ticked radio.
        filter = orderNumberFilter(number);
    } else if (ui->单选框_发货清单查询_发货清单号->isChecked()) {
        const QString number = appshell::typedSerialNumber(ui->编辑框_发货清单查询_条件_发货清单号->text());
        if (number.isEmpty()) {
            platform::showMessage(QStringLiteral("请输入要查找的发货清单号."));
            db.close(connection, recordSet);
            return;
        }
        filter = listNumberFilter(number);
        setLastShippingListQueryFilter(filter);
    } else if (ui->单选框_发货清单查询_制单日期->isChecked()) {
        QLineEdit *fromBox = ui->编辑框_发货清单查询_条件_从日期;
        QLineEdit *toBox = ui->编辑框_发货清单查询_条件_到日期;
        if (fromBox->text().isEmpty() && toBox->text().isEmpty()) {
            platform::showMessage(QStringLiteral("请输入要查找的制单日期范围."));
            db.close(connection, recordSet);
            return;
        }
        // Both bounds are needed; one left empty or unreadable is named and
        // nothing is looked for.
        QDateTime from, to;
        if (!appshell::readFilterDate(fromBox->text(), QStringLiteral("从日期"), from, fromBox)
            || !appshell::readFilterDate(toBox->text(), QStringLiteral("到日期"), to, toBox)) {
            db.close(connection, recordSet);
            return;
        }
        filter = dateRangeFilter(from, to);
        setLastShippingListQueryFilter(filter);
    } else {
        filter = lastShippingListQueryFilter();
    }

    const std::optional<QStringList> found = filterShippingLists(recordSet, filter);
    if (!found) {
        // The failure has been told: no "not found" after it.
        db.close(connection, recordSet);
        return;
    }
    const QStringList &numbers = *found;
    if (numbers.isEmpty()) {
        platform::showMessage(kNotFound);
        db.close(connection, recordSet);
        return;
    }
    {
        const QSignalBlocker blocker(ui->列表框_发货清单查询_结果);
        ui->列表框_发货清单查询_结果->addItems(numbers);
    }
    ui->外形框_发货清单查询_结果->show();
    ui->按钮_发货清单查询_查询->setEnabled(false);
    ui->按钮_发货清单查询_返回->setEnabled(false);
    // The record set stays open for the choice of a list.
}

void ShippingListQueryPage::ShowSelectedShippingList(int row)
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main || row < 0)
        return;
    QString error;
    const std::optional<ShippingListHeader> list = shippingListAt(main->记录集_主界面, row + 1, &error);
    if (!list) {
        // The list chosen could not be read (or is gone): the page shows no
        // list rather than the one shown before beside this choice.
        appshell::clearBoxes({ui->编辑框_发货清单查询_发货清单号, ui->编辑框_发货清单查询_司机姓名,
                              ui->编辑框_发货清单查询_司机运费, ui->编辑框_发货清单查询_车牌号,
                              ui->编辑框_发货清单查询_制单日期, ui->编辑框_发货清单查询_总计件数,
                              ui->编辑框_发货清单查询_总计截留件数, ui->编辑框_发货清单查询_总计重量,
                              ui->编辑框_发货清单查询_总计体积});
        loadEmptySheet(table());
        platform::showMessage(error.isEmpty() ? kNotFound : QStringLiteral("查询失败!") + error);
        return;
    }
    ui->编辑框_发货清单查询_发货清单号->setText(list->number);
    ui->编辑框_发货清单查询_司机姓名->setText(list->driver);
    ui->编辑框_发货清单查询_司机运费->setText(list->driverFee);
    ui->编辑框_发货清单查询_车牌号->setText(list->plate);
    ui->编辑框_发货清单查询_制单日期->setText(list->dateText);
    ui->编辑框_发货清单查询_总计件数->setText(list->totalPieces);
    ui->编辑框_发货清单查询_总计截留件数->setText(list->totalHeldBack);
    ui->编辑框_发货清单查询_总计重量->setText(list->totalWeight);
    ui->编辑框_发货清单查询_总计体积->setText(list->totalVolume);
    // A sheet whose file is gone shows as an empty sheet, not as the one
    // shown before, and the user is told.
    if (!table()->loadFile(list->tablePath)) {
        loadEmptySheet(table());
        if (list->tablePath.isEmpty() || !QFileInfo::exists(list->tablePath))
            platform::showMessage(QStringLiteral("发货清单 %1 的表格文件不存在: %2")
                                      .arg(list->number, list->tablePath));
        else
            platform::showMessage(QStringLiteral("发货清单 %1 的表格文件无法读取: %2")
                                      .arg(list->number, list->tablePath));
    }
}

void ShippingListQueryPage::CloseShippingListResults()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    ui->按钮_发货清单查询_查询->setEnabled(true);
    ui->按钮_发货清单查询_返回->setEnabled(true);
    ui->外形框_发货清单查询_结果->hide();
    if (main)
        appshell::state().MainDb->close(main->数据库连接_主界面, main->记录集_主界面);
}

} // namespace operations

APPSHELL_REGISTER_PAGE("MainWindow", 4, operations::ShippingListQueryPage);

APPSHELL_REGISTER_HANDLER("OpenShippingListQuery", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<operations::ShippingListQueryPage>(appshell::MainWindow::Page发货清单查询))
        page->OpenShippingListQuery(main);
});
