/*
 * Lists the records not yet marked 已出库 in a grid built from template chuku_adv.grd and saves the
 * ticked rows as exits. While listing, the page keeps each row's 实际件数 in m_actualPieces, in row
 * order, so that saving can check the typed counts against it. ExitGridPositions ties grid rows to
 * records. When saving, a per-row callback checks the four typed numbers, adds 实发件数 and 截留件数 to
 * the values written to the record, and adds an OutgoingGoods entry. A refused row returns false.
 */
#include "operations/warehouse/warehouseexitpage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/warehousewindow.h"
#include "operations/warehouse/warehousepages.h"
#include "operations/warehouse/warehousestore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "ui_warehouseexitpage.h"

#include <tuple>

namespace operations {

namespace {

const QString kTemplate = QStringLiteral("chuku_adv.grd");

// Grid columns.
enum ExitColumn { Col业务单号, Col货物名称, Col实发件数, Col截留件数, Col实际重量, Col实际体积, Col已出库 };

QString cellText(const platform::AdvancedGrid *grid, int row, int col)
{
    // An empty cell holds no value and gives an empty string.
    return grid->cellValue(row, col).toString();
}

// A count typed into the grid: an empty or non-numeric cell gives 0, a
// fraction is cut toward zero.
qint64 cellInteger(const platform::AdvancedGrid *grid, int row, int col)
{
    return platform::textToInteger(cellText(grid, row, col));
}

} // namespace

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
    auto *window = new appshell::WarehouseWindow;
    auto *page = window->page<WarehouseExitPage>(2);
    showWarehouseGridWindow(main, window, 2, page ? page->ui->高级表格_出库 : nullptr, kTemplate,
                            QStringLiteral("出库信息"), 385, 288, QStringLiteral("正在进行出库管理"));
}

void WarehouseExitPage::ListGoodsAwaitingExit()
{
    // Goods not yet booked in are listed too: only 已出库 counts.
    platform::AdvancedGrid *grid = ui->高级表格_出库;
    // Cleared before every listing so its entries line up with the rows filled this time; a
    // listing that finds nothing leaves it empty.
    m_actualPieces.clear();
    const bool listed = listWarehouseGoods(
        this, grid, *appshell::state().ExitGridPositions,
        {QStringLiteral("业务单号"), QStringLiteral("货物名称"), QStringLiteral("实际件数"), QStringLiteral("实际重量"),
         QStringLiteral("实际体积")},
        kTemplate, QStringLiteral("已出库"),
        QStringLiteral("当前没有要出库的货物!"), [&](platform::RecordSet &rs, int row) {
            grid->setCell(row, Col业务单号, 1, rs.readText(QStringLiteral("业务单号")));
            grid->setCell(row, Col货物名称, 1, rs.readText(QStringLiteral("货物名称")));
            const qint64 pieces = rs.readInt(QStringLiteral("实际件数"));
            // One entry per filled row, in fill order. Saving reads grid row r from entry r - 1.
            m_actualPieces.append(pieces);
            grid->setCell(row, Col实发件数, 1, QString::number(pieces));
            grid->setCell(row, Col实际重量, 1, QString::number(rs.readInt(QStringLiteral("实际重量"))));
            grid->setCell(row, Col实际体积, 1, QString::number(rs.readInt(QStringLiteral("实际体积"))));
        });
    if (listed)
        ui->按钮_出库_保存出库信息->setEnabled(true);
}

void WarehouseExitPage::SaveWarehouseExit()
{
    const platform::AdvancedGrid *grid = ui->高级表格_出库;
    // Each ticked row leaves once: its counts go into 检货及仓库 and the row
    // into 出库临时表.
    saveWarehouseTicks(
        this, grid, *appshell::state().ExitGridPositions, Col已出库, Col业务单号, QStringLiteral("已出库"),
        QStringLiteral("没有勾选要出库的货物!未保存任何出库信息."), QStringLiteral("成功写入出库信息!"),
        QStringLiteral("写入出库信息失败!"), ui->按钮_出库_保存出库信息, [this] { ListGoodsAwaitingExit(); },
        [this, grid](int row, QList<std::pair<QString, QVariant>> &values, QList<OutgoingGoods> &outgoing) {
            // The order number is used only to name the row in the message below.
            const QString order = cellText(grid, row, Col业务单号);
            // The pieces below zero are told below, with their sum; a weight
            // or volume below zero is refused as beyond its column.
            using platform::NumberRange;
            for (const auto &[col, name, range] :
                 {std::tuple{Col实发件数, QStringLiteral("实发件数"), NumberRange::Integer},
                  std::tuple{Col截留件数, QStringLiteral("截留件数"), NumberRange::Integer},
                  std::tuple{Col实际重量, QStringLiteral("实际重量"), NumberRange::Count},
                  std::tuple{Col实际体积, QStringLiteral("实际体积"), NumberRange::Count}}) {
                // Every cell must pass its range check before anything is converted; the first
                // failing cell refuses the row.
                if (!appshell::checkNumberText(cellText(grid, row, col), name, range))
                    return false;
            }
            // A count typed below zero is refused before it is cut to a whole
            // number ("-0.5" as "-1"); a fraction is cut toward zero.
            const double typedShipped = platform::textToNumber(cellText(grid, row, Col实发件数));
            const double typedHeld = platform::textToNumber(cellText(grid, row, Col截留件数));
            // Cut toward zero: "2.9" gives 2 and "1.5" gives 1.
            const qint64 shipped = cellInteger(grid, row, Col实发件数);
            const qint64 held = cellInteger(grid, row, Col截留件数);
            // value gives 0 for a row past the list, so any positive count then fails the sum
            // test.
            const qint64 actual = m_actualPieces.value(row - 1);
            // Example: 实际件数 5, typed 实发 "3" and 截留 "2.7" give 3 + 2 = 5, which is accepted. 截留 "3"
            // would give 6 > 5, which is refused.
            if (typedShipped < 0 || typedHeld < 0 || shipped + held > actual) {
                platform::showMessage(
                    QStringLiteral("业务单号 %1 的件数不对: 实发件数 %2 与截留件数 %3 都不能为负数, "
                                   "两者之和不能超过实际件数 %4!未保存任何出库信息.")
                        .arg(order)
                        .arg(QString::number(typedShipped))
                        .arg(QString::number(typedHeld))
                        .arg(actual));
                // The message tells the user that nothing was saved.
                return false;
            }
            // The whole numbers after cutting are written, not the typed text.
            values.append({QStringLiteral("实发件数"), shipped});
            values.append({QStringLiteral("截留件数"), held});
            // Weight and volume are also cut toward zero through cellInteger.
            outgoing.append({order, cellText(grid, row, Col货物名称), shipped, held,
                             cellInteger(grid, row, Col实际重量), cellInteger(grid, row, Col实际体积)});
            return true;
        });
}

} // namespace operations
