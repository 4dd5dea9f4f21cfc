/*
 * Runs the 出库 page of WarehouseWindow: a grid lists the inspections still "否" in 已出库, with 实发件数
 * prefilled from 实际件数 and 截留件数 left for the storekeeper to type. Listing keeps the shared
 * ExitGridPositions in step with the grid rows. Saving reads each row back, writes 已出库, 实发件数 and
 * 截留件数 into its record, then sets the order stage and appends the goods rows to 出库临时表. The grid
 * must be listed before a save, since the save walks the positions the last listing left.
 */
#include "operations/warehouseexitpage.h"

#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/warehousewindow.h"
#include "operations/warehousepages.h"
#include "operations/warehousestore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_warehouseexitpage.h"

namespace operations {

namespace {

// Read from grd/ under the program folder by loadWarehouseGrid.
const QString kTemplate = QStringLiteral("chuku_adv.grd");

// Grid columns.
enum ExitColumn { Col业务单号, Col货物名称, Col实发件数, Col截留件数, Col实际重量, Col实际体积, Col已出库 };

// Text form of a cell. It is used for order numbers and goods names, and as the input of
// cellInteger.
QString cellText(const platform::AdvancedGrid *grid, int row, int col)
{
    return grid->cellValue(row, col).toString();
}

// A count typed into the grid: an empty or non-numeric cell gives 0, a
// fraction is cut toward zero.
qint64 cellInteger(const platform::AdvancedGrid *grid, int row, int col)
{
    // A 截留件数 cell the storekeeper left empty is saved as 0 pieces.
    return platform::textToInteger(cellText(grid, row, col));
}

} // namespace

// The 自动出库 button lists the goods, and the save button writes the grid back.
WarehouseExitPage::WarehouseExitPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::WarehouseExitPage>())
{
    ui->setupUi(this);
    connect(ui->按钮_出库_自动出库, &QPushButton::clicked, this, &WarehouseExitPage::ListGoodsAwaitingExit);
    connect(ui->按钮_出库_保存出库信息, &QPushButton::clicked, this, &WarehouseExitPage::SaveWarehouseExit);
}

WarehouseExitPage::~WarehouseExitPage() = default;

void WarehouseExitPage::OpenWarehouseExit(appshell::MainWindow &main)
{
    // Page 2 of a new WarehouseWindow. A null page skips both the template load and the redraw.
    auto *window = new appshell::WarehouseWindow;
    auto *page = window->page<WarehouseExitPage>(2);
    if (page)
        loadWarehouseGrid(page->ui->高级表格_出库, kTemplate);
    main.ShowChildWindow(window, 2, QStringLiteral("出库信息"), 385, 288, QStringLiteral("正在进行出库管理"),
                         [page]() {
                             if (page)
                                 page->ui->高级表格_出库->redraw();
                         });
}

void WarehouseExitPage::ListGoodsAwaitingExit()
{
    platform::PositionList &positions = *appshell::state().ExitGridPositions;
    platform::AdvancedGrid *grid = ui->高级表格_出库;
    // Cleared together with the grid, so positions and rows are rebuilt in step.
    positions.clear();
    grid->setRowCount(0);
    if (!loadWarehouseGrid(grid, kTemplate)) {
        // Without its columns the grid could not hold what is listed.
        platform::showMessage(QStringLiteral("表格模板载入失败!") + grid->lastError());
        return;
    }

    // Goods not yet booked in are listed too: only 已出库 counts.
    const WarehousePair pair = warehousePair(this);
    const WarehouseListing listing = listInspectionsAwaiting(
        *appshell::state().WarehouseDb, pair.connection, pair.recordSet, QStringLiteral("已出库"),
        [&](platform::RecordSet &rs) {
            const int row = grid->appendRow();
            positions.append(rs.position());
            grid->setCell(row, Col业务单号, 1, rs.readText(QStringLiteral("业务单号")));
            grid->setCell(row, Col货物名称, 1, rs.readText(QStringLiteral("货物名称")));
            // 实发件数 starts at the inspection's actual pieces. 截留件数 is not filled here and waits for
            // input.
            grid->setCell(row, Col实发件数, 1, QString::number(rs.readInt(QStringLiteral("实际件数"))));
            grid->setCell(row, Col实际重量, 1, QString::number(rs.readInt(QStringLiteral("实际重量"))));
            grid->setCell(row, Col实际体积, 1, QString::number(rs.readInt(QStringLiteral("实际体积"))));
        });
    if (listing == WarehouseListing::NoInspections)
        platform::showMessage(QStringLiteral("数据库中还没有任何检货信息!请先录入检货信息后再进行进库操作!"));
    else if (listing == WarehouseListing::NothingAwaiting)
        platform::showMessage(QStringLiteral("当前没有要出库的货物!"));
    // Enabled after any listing whose template loaded, including an empty one.
    ui->按钮_出库_保存出库信息->setEnabled(true);
}

void WarehouseExitPage::SaveWarehouseExit()
{
    const platform::PositionList &positions = *appshell::state().ExitGridPositions;
    const platform::AdvancedGrid *grid = ui->高级表格_出库;

    QList<RowChange> changes;
    QStringList orderNumbers;
    for (int i = 1; i <= positions.size(); ++i) {
        const bool ticked = grid->cellValue(i, Col已出库).toBool();
        // Each listed row is written, ticked or not: "是" or "否" in 已出库, plus both counts as they
        // stand in the grid. Example: a row showing 实发件数 10 and 截留件数 2 stores 10 and 2.
        changes.append({positions.at(i),
                        {{QStringLiteral("已出库"), ticked ? QStringLiteral("是") : QStringLiteral("否")},
                         {QStringLiteral("实发件数"), cellInteger(grid, i, Col实发件数)},
                         {QStringLiteral("截留件数"), cellInteger(grid, i, Col截留件数)}}});
        orderNumbers.append(cellText(grid, i, Col业务单号));
    }
    // Every goods row after the title row, ticked or not.
    QList<OutgoingGoods> outgoing;
    // These rows are read from the grid itself, not from the positions, for rows 1 to rowCount() -
    // 1.
    for (int row = 1; row <= grid->rowCount() - 1; ++row) {
        outgoing.append({cellText(grid, row, Col业务单号), cellText(grid, row, Col货物名称),
                         cellInteger(grid, row, Col实发件数), cellInteger(grid, row, Col截留件数),
                         cellInteger(grid, row, Col实际重量), cellInteger(grid, row, Col实际体积)});
    }

    const WarehousePair pair = warehousePair(this);
    // The store result only picks the message, and the button goes off either way.
    if (storeInspectionChanges(pair.connection, pair.recordSet, changes))
        platform::showMessage(QStringLiteral("成功写入出库信息!"));
    else
        platform::showMessage(QStringLiteral("写入出库信息失败!"));
    ui->按钮_出库_保存出库信息->setEnabled(false);

    // The stage and the outgoing rows are stored by two further calls after the message, whatever
    // the store above returned.
    setOrderStage(pair.connection, pair.recordSet, QStringLiteral("已出库"), orderNumbers);
    appendOutgoingGoods(pair.connection, pair.recordSet, outgoing);
}

} // namespace operations
