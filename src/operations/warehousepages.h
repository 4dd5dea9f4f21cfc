#pragma once
// What the three pages of WarehouseWindow share: the window's database pair
// (数据库连接_仓库 / 记录集_仓库) and the layout of the two goods grids.
#include "platform/recordset.h"

#include <QString>

class QWidget;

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

} // namespace operations
