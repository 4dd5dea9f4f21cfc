// WarehouseWindow's pages and the frame's handlers that open it.
#include "operations/warehousepages.h"

#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/warehousewindow.h"
#include "operations/othercitygoodspage.h"
#include "operations/warehouseentrypage.h"
#include "operations/warehouseexitpage.h"
#include "platform/advancedgrid.h"
#include "platform/programfolder.h"

namespace operations {

// Inside a WarehouseWindow the window's own pair is returned. Otherwise one static pair is
// returned, shared by all pages shown elsewhere.
WarehousePair warehousePair(QWidget *page)
{
    if (auto *window = qobject_cast<appshell::WarehouseWindow *>(page ? page->window() : nullptr))
        return {window->数据库连接_仓库, window->记录集_仓库};
    static platform::DbConnection connection;
    static platform::RecordSet recordSet;
    return {connection, recordSet};
}

bool loadWarehouseGrid(platform::AdvancedGrid *grid, const QString &templateName)
{
    // Example: ruku_adv.grd is read from grd/ruku_adv.grd under the program folder. A failed read
    // skips the layout.
    if (!grid->loadTemplate(platform::programPath(QStringLiteral("grd/") + templateName)))
        return false;
    grid->layoutAfterLoad(0, 0, 0, 8, 2);
    return true;
}

namespace {

// The window's created event: nothing to prepare.
void IgnoreWarehouseWindowCreated(QWidget *window)
{
    // This is registered below as the window's init; the window passed in is not used.
    Q_UNUSED(window);
}

} // namespace

} // namespace operations

// The indices are the page numbers that the openers pass to page<>() and ShowChildWindow.
APPSHELL_REGISTER_PAGE("WarehouseWindow", 1, operations::WarehouseEntryPage);
APPSHELL_REGISTER_PAGE("WarehouseWindow", 2, operations::WarehouseExitPage);
APPSHELL_REGISTER_PAGE("WarehouseWindow", 3, operations::OtherCityGoodsPage);
APPSHELL_REGISTER_WINDOW_INIT("WarehouseWindow", &operations::IgnoreWarehouseWindowCreated);

// Each handler ignores its string argument and calls the page's static opener with the main
// window.
APPSHELL_REGISTER_HANDLER("OpenWarehouseEntry", [](appshell::MainWindow &main, const QString &) {
    operations::WarehouseEntryPage::OpenWarehouseEntry(main);
});
APPSHELL_REGISTER_HANDLER("OpenWarehouseExit", [](appshell::MainWindow &main, const QString &) {
    operations::WarehouseExitPage::OpenWarehouseExit(main);
});
APPSHELL_REGISTER_HANDLER("OpenOtherCityGoods", [](appshell::MainWindow &main, const QString &) {
    operations::OtherCityGoodsPage::OpenOtherCityGoods(main);
});
