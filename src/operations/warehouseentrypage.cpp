/*
 * Runs the 入库 page of WarehouseWindow: a grid lists the inspections still "否" in 已入库, and the
 * storekeeper ticks the goods that came in. Listing fills the grid and the shared
 * EntryGridPositions in step, one record position per appended row. Saving walks those positions,
 * writes "是" or "否" into 已入库 of each record and then sets the order stage. The list must be made
 * before a save, since the save takes its rows from the positions the last listing left.
 */
#include "operations/warehouseentrypage.h"

#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/warehousewindow.h"
#include "operations/warehousepages.h"
#include "operations/warehousestore.h"
#include "platform/dialogs.h"
#include "ui_warehouseentrypage.h"

namespace operations {

namespace {

const QString kTemplate = QStringLiteral("ruku_adv.grd");

// Grid columns.
enum EntryColumn { Col检货号, Col检货员, Col检货时间, Col实际件数, Col实际重量, Col实际体积, Col业务单号, Col已入库 };

} // namespace

// The two buttons drive the page: the query fills the grid and the positions, and the save writes
// them back.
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
    // The window is created here and handed to ShowChildWindow. The page may be null, so both the
    // template load and the redraw lambda check it.
    auto *window = new appshell::WarehouseWindow;
    auto *page = window->page<WarehouseEntryPage>(1);
    if (page)
        loadWarehouseGrid(page->ui->高级表格_入库, kTemplate);
    main.ShowChildWindow(window, 1, QStringLiteral("入库信息"), 482, 340, QStringLiteral("正在进行入库管理"),
                         [page]() {
                             if (page)
                                 page->ui->高级表格_入库->redraw();
                         });
}

void WarehouseEntryPage::ListGoodsAwaitingEntry()
{
    platform::PositionList &positions = *appshell::state().EntryGridPositions;
    platform::AdvancedGrid *grid = ui->高级表格_入库;
    // The positions live in program state, not on the page. They are cleared together with the
    // grid, so stale entries never pair with new rows.
    positions.clear();
    grid->setRowCount(0);
    if (!loadWarehouseGrid(grid, kTemplate)) {
        // Without its columns the grid could not hold what is listed.
        platform::showMessage(QStringLiteral("表格模板载入失败!") + grid->lastError());
        return;
    }

    const WarehousePair pair = warehousePair(this);
    const WarehouseListing listing = listInspectionsAwaiting(
        *appshell::state().WarehouseDb, pair.connection, pair.recordSet, QStringLiteral("已入库"),
        [&](platform::RecordSet &rs) {
            const int row = grid->appendRow();
            // One position for each appended row, in the same order, is what ties a grid row to
            // its record at save time.
            positions.append(rs.position());
            grid->setCell(row, Col检货号, 1, rs.readText(QStringLiteral("检货号")));
            grid->setCell(row, Col检货员, 1, rs.readText(QStringLiteral("检货员")));
            grid->setCell(row, Col检货时间, 1, rs.readText(QStringLiteral("检货时间")));
            // Counts are read as integers and shown as text; the grid holds no number types of its
            // own.
            grid->setCell(row, Col实际件数, 1, QString::number(rs.readInt(QStringLiteral("实际件数"))));
            grid->setCell(row, Col实际重量, 1, QString::number(rs.readInt(QStringLiteral("实际重量"))));
            grid->setCell(row, Col实际体积, 1, QString::number(rs.readInt(QStringLiteral("实际体积"))));
            grid->setCell(row, Col业务单号, 1, rs.readText(QStringLiteral("业务单号")));
        });
    if (listing == WarehouseListing::NoInspections)
        platform::showMessage(QStringLiteral("数据库中还没有任何检货信息!请先录入检货信息后再进行进库操作!"));
    else if (listing == WarehouseListing::NothingAwaiting)
        platform::showMessage(QStringLiteral("当前没有要入库的货物!"));
    // Turned on after any listing whose template loaded, also when nothing was listed or the
    // records could not be read.
    ui->按钮_入库_保存入库信息->setEnabled(true);
}

void WarehouseEntryPage::SaveWarehouseEntry()
{
    const platform::PositionList &positions = *appshell::state().EntryGridPositions;
    platform::AdvancedGrid *grid = ui->高级表格_入库;
    QList<RowChange> changes;
    QStringList orderNumbers;
    for (int i = 1; i <= positions.size(); ++i) {
        const bool ticked = grid->cellValue(i, Col已入库).toBool();
        // Every listed row is written, ticked or not: an unticked row gets "否" written back into
        // 已入库.
        changes.append({positions.at(i), {{QStringLiteral("已入库"), ticked ? QStringLiteral("是") : QStringLiteral("否")}}});
        orderNumbers.append(grid->cellValue(i, Col业务单号).toString());
    }

    const WarehousePair pair = warehousePair(this);
    // Two separate calls store the save: the inspection changes here, and the order stage further
    // down, both on the page's pair.
    if (storeInspectionChanges(pair.connection, pair.recordSet, changes))
        platform::showMessage(QStringLiteral("成功写入入库信息!"));
    else
        platform::showMessage(QStringLiteral("写入入库信息失败!"));
    // The button goes off whatever storeInspectionChanges returned.
    ui->按钮_入库_保存入库信息->setEnabled(false);

    // Every listed order has come to the warehouse, ticked or not.
    setOrderStage(pair.connection, pair.recordSet, QStringLiteral("已入库"), orderNumbers);
}

} // namespace operations
