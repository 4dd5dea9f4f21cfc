// WarehouseWindow's pages and the frame's handlers that open it.
#include "operations/warehouse/warehousepages.h"

#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/departmentwindows/warehousewindow.h"
#include "operations/warehouse/othercitygoodspage.h"
#include "operations/warehouse/warehouseentrypage.h"
#include "operations/warehouse/warehouseexitpage.h"
#include "appshell/programstate.h"
#include "platform/advancedgrid.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"

#include <QPushButton>

namespace operations {

// The page's top-level widget decides which pair is used. Inside a WarehouseWindow the window's
// own pair is returned, so every page of one window shares its connection and record set. Any
// other page, or a null page, gets one pair of function-local statics, shared by all such pages
// for the life of the program.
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
    // The path is taken under the program folder, so ruku_adv.grd is read from grd/ruku_adv.grd
    // there. On failure the layout step below is skipped.
    if (!grid->loadTemplate(platform::programPath(QStringLiteral("grd/") + templateName)))
        return false;
    grid->layoutAfterLoad(0, 0, 0, 8, 2);
    return true;
}

void showWarehouseGridWindow(appshell::MainWindow &main, appshell::WarehouseWindow *window, int page,
                             platform::AdvancedGrid *grid, const QString &templateName,
                             const QString &caption, int width, int height, const QString &statusText)
{
    if (grid)
        loadWarehouseGrid(grid, templateName);
    // The lambda keeps only the grid pointer and runs once the window is placed. The window is
    // shown whatever the load above returned.
    main.ShowChildWindow(window, page, caption, width, height, statusText, [grid]() {
        if (grid)
            grid->redraw();
    });
}

bool listWarehouseGoods(QWidget *page, platform::AdvancedGrid *grid, appshell::ShownRecordList &listed,
                        const QStringList &shownColumns, const QString &templateName, const QString &stageColumn,
                        const QString &nothingAwaitingText,
                        const std::function<void(platform::RecordSet &, int row)> &fill)
{
    // Both are emptied before the template loads, so a failed load leaves an empty grid and no
    // listed records to save from.
    listed.clear();
    grid->setRowCount(0);
    if (!loadWarehouseGrid(grid, templateName)) {
        // Without its columns the grid could not hold what is listed.
        platform::showMessage(QStringLiteral("表格模板载入失败!") + grid->lastError());
        return false;
    }

    const WarehousePair pair = warehousePair(page);
    const WarehouseListing listing = listInspectionsAwaiting(
        *appshell::state().WarehouseDb, pair.connection, pair.recordSet, stageColumn,
        [&](platform::RecordSet &rs) {
            // Rows and listed records are appended together, in table order. Each record read
            // keeps 检货号 and the stage column ahead of the shown columns, which is what the save
            // later compares against the table.
            const int row = grid->appendRow();
            listed.append(appshell::ShownRecord::read(
                rs, QStringList{QStringLiteral("检货号"), stageColumn} + shownColumns));
            fill(rs, row);
        });
    if (listing == WarehouseListing::NoInspections)
        platform::showMessage(QStringLiteral("数据库中还没有任何检货信息!请先录入检货信息后再进行进库操作!"));
    else if (listing == WarehouseListing::NothingAwaiting)
        platform::showMessage(nothingAwaitingText);
    if (listing == WarehouseListing::NotRead) {
        // What could not be read has been said; a part of the goods is no
        // list to save from: only the title row stays.
        grid->setRowCount(1);
        listed.clear();
        return false;
    }
    return true;
}

void saveWarehouseTicks(QWidget *page, const platform::AdvancedGrid *grid, const appshell::ShownRecordList &listed,
                        int tickColumn, int orderColumn, const QString &stageColumn,
                        const QString &nothingTickedText, const QString &doneText, const QString &failedText,
                        QPushButton *saveButton, const std::function<void()> &listAgain,
                        const WarehouseRowTake &takeRow)
{
    QList<RowChange> changes;
    QStringList orderNumbers;
    QList<OutgoingGoods> outgoing;
    // When takeRow refuses a row, the save returns at once: nothing reaches the database and the
    // save button keeps its state. Example: with rows 1 and 3 of three ticked, changes and
    // orderNumbers each get two entries, in row order.
    for (int i = 1; i <= listed.size(); ++i) {
        // Only the goods ticked have moved; the others wait for a later save.
        if (!grid->cellValue(i, tickColumn).toBool())
            continue;
        // Each ticked row starts with "是" in the stage column. takeRow may add more columns to the
        // same values list and push rows onto outgoing.
        RowChange change{listed.at(i), {{stageColumn, QStringLiteral("是")}}};
        if (takeRow && !takeRow(i, change.values, outgoing))
            return;
        changes.append(change);
        // Order numbers are collected per row, so two rows of one order give the number twice; the
        // store writes each number only once.
        orderNumbers.append(grid->cellValue(i, orderColumn).toString());
    }
    if (changes.isEmpty()) {
        platform::showMessage(nothingTickedText);
        return;
    }

    const WarehousePair pair = warehousePair(page);
    // One call stores all of it in one transaction, and its outcome picks the message.
    switch (storeWarehouseSave(pair.connection, pair.recordSet, changes, stageColumn, orderNumbers, outgoing)) {
    case WarehouseSave::Stored:
        platform::showMessage(doneText);
        break;
    case WarehouseSave::Changed:
        // What the grid shows is no longer what is stored: it is listed
        // anew, so that no goods are booked twice.
        platform::showMessage(appshell::shownRecordChangedMessage());
        // Returning here skips the line that turns the save button off, so the new listing can be
        // saved.
        listAgain();
        return;
    case WarehouseSave::Failed:
        platform::showMessage(failedText);
        break;
    }
    // Reached after Stored and after Failed, so a second click cannot repeat the same save. Only
    // Changed and the early returns leave the button as it was.
    saveButton->setEnabled(false);
}

namespace {

// The window's created event: nothing to prepare.
void IgnoreWarehouseWindowCreated(QWidget *window)
{
    Q_UNUSED(window);
}

} // namespace

} // namespace operations

// The numbers are the page indices inside WarehouseWindow. The openers ask for pages 1 and 2 by
// these same numbers.
APPSHELL_REGISTER_PAGE("WarehouseWindow", 1, operations::WarehouseEntryPage);
APPSHELL_REGISTER_PAGE("WarehouseWindow", 2, operations::WarehouseExitPage);
APPSHELL_REGISTER_PAGE("WarehouseWindow", 3, operations::OtherCityGoodsPage);
APPSHELL_REGISTER_WINDOW_INIT("WarehouseWindow", &operations::IgnoreWarehouseWindowCreated);

// Each handler ignores its string argument and hands the main window to the page's static opener.
APPSHELL_REGISTER_HANDLER("OpenWarehouseEntry", [](appshell::MainWindow &main, const QString &) {
    operations::WarehouseEntryPage::OpenWarehouseEntry(main);
});
APPSHELL_REGISTER_HANDLER("OpenWarehouseExit", [](appshell::MainWindow &main, const QString &) {
    operations::WarehouseExitPage::OpenWarehouseExit(main);
});
APPSHELL_REGISTER_HANDLER("OpenOtherCityGoods", [](appshell::MainWindow &main, const QString &) {
    operations::OtherCityGoodsPage::OpenOtherCityGoods(main);
});
