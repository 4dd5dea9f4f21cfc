#pragma once
// Page 2 "出库" of WarehouseWindow: lists the goods that have not left the
// warehouse; the storekeeper corrects the pieces shipped, enters the pieces
// held back, ticks the goods that leave and saves. The save also books the
// listed goods into 出库临时表, from which the day's shipping list is built.
#include <QList>
#include <QWidget>

#include <memory>

namespace Ui {
class WarehouseExitPage;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class WarehouseExitPage : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseExitPage(QWidget *parent = nullptr);
    ~WarehouseExitPage() override;

    // Menu 仓库 > "出库管理" and toolbar button 13: opens WarehouseWindow on
    // this page.
    static void OpenWarehouseExit(appshell::MainWindow &main);

    // Fills the grid and ExitGridPositions with the goods awaiting exit.
    void ListGoodsAwaitingExit();
    // Stores the exit: ticks and counts in 检货及仓库, 已出库 of the listed
    // orders, the listed rows in 出库临时表.
    void SaveWarehouseExit();

private:
    std::unique_ptr<Ui::WarehouseExitPage> ui;
    // The actual pieces of each listed row (entry i - 1 for grid row i): the
    // most that may be shipped and held back together.
    QList<qint64> m_actualPieces;
};

} // namespace operations
