/*
 * Lists the records not yet marked 已入库 in a grid built from template ruku_adv.grd and saves the
 * rows the storekeeper ticks. listWarehouseGoods and saveWarehouseTicks do the database work; this
 * page supplies the fields, the messages and the per-row grid fill. EntryGridPositions in the
 * program state ties grid rows to records between listing and saving. Only a successful listing
 * enables the save button, and saving lists again afterwards.
 */
#include "operations/warehouse/warehouseentrypage.h"

#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/warehousewindow.h"
#include "operations/warehouse/warehousepages.h"
#include "operations/warehouse/warehousestore.h"
#include "platform/dialogs.h"
#include "ui_warehouseentrypage.h"

namespace operations {

namespace {

const QString kTemplate = QStringLiteral("ruku_adv.grd");

// Grid columns.
enum EntryColumn { Col检货号, Col检货员, Col检货时间, Col实际件数, Col实际重量, Col实际体积, Col业务单号, Col已入库 };

} // namespace

WarehouseEntryPage::WarehouseEntryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WarehouseEntryPage>())
{
    ui->setupUi(this);
    connect(ui->按钮_入库_查询未入库业务单, &QPushButton::clicked, this,
            &WarehouseEntryPage::ListGoodsAwaitingEntry);
    connect(ui->按钮_入库_保存入库信息, &QPushButton::clicked, this,
            &WarehouseEntryPage::SaveWarehouseEntry);
}

WarehouseEntryPage::~WarehouseEntryPage() = default;

void WarehouseEntryPage::OpenWarehouseEntry(appshell::MainWindow &main)
{
    auto *window = new appshell::WarehouseWindow;
    auto *page = window->page<WarehouseEntryPage>(1);
    // page is null when the window holds no WarehouseEntryPage at index 1, and then no grid is
    // passed.
    showWarehouseGridWindow(main, window, 1, page ? page->ui->高级表格_入库 : nullptr, kTemplate,
                            QStringLiteral("入库信息"), 482, 340, QStringLiteral("正在进行入库管理"));
}

void WarehouseEntryPage::ListGoodsAwaitingEntry()
{
    platform::AdvancedGrid *grid = ui->高级表格_入库;
    // The callback writes one record into grid row row, using the column indexes above. The counts
    // are shown as the decimal text of readInt.
    const bool listed = listWarehouseGoods(
        this, grid, *appshell::state().EntryGridPositions,
        {QStringLiteral("检货员"), QStringLiteral("检货时间"), QStringLiteral("实际件数"), QStringLiteral("实际重量"),
         QStringLiteral("实际体积"), QStringLiteral("业务单号")},
        kTemplate, QStringLiteral("已入库"),
        QStringLiteral("当前没有要入库的货物!"), [&](platform::RecordSet &rs, int row) {
            grid->setCell(row, Col检货号, 1, rs.readText(QStringLiteral("检货号")));
            grid->setCell(row, Col检货员, 1, rs.readText(QStringLiteral("检货员")));
            grid->setCell(row, Col检货时间, 1, rs.readText(QStringLiteral("检货时间")));
            grid->setCell(row, Col实际件数, 1, QString::number(rs.readInt(QStringLiteral("实际件数"))));
            grid->setCell(row, Col实际重量, 1, QString::number(rs.readInt(QStringLiteral("实际重量"))));
            grid->setCell(row, Col实际体积, 1, QString::number(rs.readInt(QStringLiteral("实际体积"))));
            grid->setCell(row, Col业务单号, 1, rs.readText(QStringLiteral("业务单号")));
        });
    // An empty or failed listing leaves the save button as it was.
    if (listed)
        ui->按钮_入库_保存入库信息->setEnabled(true);
}

void WarehouseEntryPage::SaveWarehouseEntry()
{
    // Col业务单号 names each ticked row's order. The last argument lists the goods again after saving.
    saveWarehouseTicks(this, ui->高级表格_入库, *appshell::state().EntryGridPositions, Col已入库, Col业务单号,
                       QStringLiteral("已入库"), QStringLiteral("没有勾选已入库的货物!未保存任何入库信息."),
                       QStringLiteral("成功写入入库信息!"),
                       QStringLiteral("写入入库信息失败!"), ui->按钮_入库_保存入库信息,
                       [this] { ListGoodsAwaitingEntry(); });
}

} // namespace operations
