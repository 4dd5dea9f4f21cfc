#pragma once
// Page 1 "入库" of WarehouseWindow: lists the inspected goods not yet in the
// warehouse, the storekeeper ticks those that have come in and saves.
#include <QWidget>

#include <memory>

namespace Ui {
class WarehouseEntryPage;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class WarehouseEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseEntryPage(QWidget *parent = nullptr);
    ~WarehouseEntryPage() override;

    // Menu 仓库 > "入库管理" and toolbar button 12: opens WarehouseWindow on
    // this page.
    static void OpenWarehouseEntry(appshell::MainWindow &main);

    // Fills the grid and EntryGridPositions with the goods awaiting entry.
    void ListGoodsAwaitingEntry();
    // Stores the ticks in 检货及仓库 and 已入库 of the listed orders.
    void SaveWarehouseEntry();

private:
    std::unique_ptr<Ui::WarehouseEntryPage> ui;
};

} // namespace operations
