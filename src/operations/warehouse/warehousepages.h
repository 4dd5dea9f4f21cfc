#pragma once
// What the three pages of WarehouseWindow share: the window's database pair
// (数据库连接_仓库 / 记录集_仓库) and the layout of the two goods grids.
#include "operations/warehouse/warehousestore.h"
#include "platform/recordset.h"

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace appshell {
class MainWindow;
class WarehouseWindow;
} // namespace appshell

namespace platform {
class AdvancedGrid;
}

namespace operations {

struct WarehousePair {
    platform::DbConnection &connection;
    platform::RecordSet &recordSet;
};

// The pair of the WarehouseWindow that holds the page (a pair of its own for
// a page shown outside that window).
WarehousePair warehousePair(QWidget *page);

// Loads a grid template of grd/ (ruku_adv.grd, chuku_adv.grd) into the grid
// and gives it the layout the warehouse grids use. False when the template
// cannot be read (the grid is left as it was).
bool loadWarehouseGrid(platform::AdvancedGrid *grid, const QString &templateName);

// Opens the window on the page that holds the goods grid: the grid gets its
// template before the window is shown and is redrawn once the window is
// placed (a missing grid is passed over).
void showWarehouseGridWindow(appshell::MainWindow &main, appshell::WarehouseWindow *window, int page,
                             platform::AdvancedGrid *grid, const QString &templateName,
                             const QString &caption, int width, int height, const QString &statusText);

// Lists in the grid the inspections still "否" in the stage column ("已入库"
// or "已出库"): the grid and the listed records are emptied, the template is
// loaded afresh, and each listed record gets a row, what was read of it
// (the columns shown, 检货号 and the stage column) appended to listed, its
// cells filled by fill. An empty table or an empty listing is reported
// (nothingAwaitingText for the latter). False, with the template's error
// reported, when the template cannot be read; false with nothing listed
// when the records cannot be read (DbAccess or the record set has said
// why).
bool listWarehouseGoods(QWidget *page, platform::AdvancedGrid *grid, appshell::ShownRecordList &listed,
                        const QStringList &shownColumns, const QString &templateName, const QString &stageColumn,
                        const QString &nothingAwaitingText,
                        const std::function<void(platform::RecordSet &, int row)> &fill);

// What a listed row adds to a save: more values for its 检货及仓库 row and
// the rows it books out. False refuses the save (the row has said why).
using WarehouseRowTake =
    std::function<bool(int row, QList<std::pair<QString, QVariant>> &values, QList<OutgoingGoods> &outgoing)>;

// Saves the ticked rows of a listing (1 .. listed): "是" in the stage
// column of each ticked row's record plus what takeRow adds, and "是" in the
// same stage column of 业务状态 for the orders of the ticked rows, all in one
// transaction. Unticked rows change nothing. With no row ticked, or a row
// refused by takeRow, nothing is stored and the save button stays on;
// otherwise the outcome is reported (doneText or failedText) and the save
// button turned off. When a ticked row no longer holds what was listed
// (another desk booked the goods or changed the inspection), nothing is
// stored, the page says so and listAgain lists the goods anew.
void saveWarehouseTicks(QWidget *page, const platform::AdvancedGrid *grid, const appshell::ShownRecordList &listed,
                        int tickColumn, int orderColumn, const QString &stageColumn,
                        const QString &nothingTickedText, const QString &doneText, const QString &failedText,
                        QPushButton *saveButton, const std::function<void()> &listAgain,
                        const WarehouseRowTake &takeRow = {});

} // namespace operations
