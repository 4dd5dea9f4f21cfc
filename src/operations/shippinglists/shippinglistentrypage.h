#pragma once
// Page 3 "发货清单录入" of the main window: the shipping list of one vehicle,
// built from today's warehouse exits and from hand-typed order numbers,
// totalled, printed and saved.
#include "appshell/serialcounters.h"
#include "operations/shippinglists/shippingliststore.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class ShippingListEntryPage;
}

namespace platform {
class TableControl;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class ShippingListEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit ShippingListEntryPage(QWidget *parent = nullptr);
    ~ShippingListEntryPage() override;

    platform::TableControl *table() const;

    // Menu 受理 > "发货清单录入", toolbar button 3.
    void OpenShippingListEntry(appshell::MainWindow &main);

    // Handlers of the page.
    void LoadTodaysOutgoingGoods();
    void FillShippingListRows();
    void AddShippingListRowOnClick();
    void AddShippingListRowOnEnter(int key);
    void AddShippingListRow();
    void DeleteShippingListRow();
    void TotalShippingListColumns();
    void PrintShippingList();
    void PreviewShippingList();
    void SaveShippingList();
    void ResetShippingListForm();

private:
    // The order numbers of the list rows, in row order: column 1 with the
    // blanks around it removed (the cell is set to that text); rows without
    // a number are passed over.
    QStringList listedOrderNumbers();
    // Header row 2 from the edits as they stand.
    void writeHeaderRow();
    // Removes the list rows, leaving the three header rows.
    void removeListRows();
    // The waiting goods the list rows carry, rows firstRow to lastRow left
    // out.
    QList<OutgoingGoodsSource> goodsOnList(int firstRow = 0, int lastRow = -1) const;
    // Empties the cells a fill writes into the row.
    void clearFilledCells(int row);

    std::unique_ptr<Ui::ShippingListEntryPage> ui;
    // 编辑框_发货清单_发货清单号 and the number proposed in it.
    appshell::ProposedNumberBox m_number{appshell::SerialKind::ShippingList};
    // Per list row (row 4 first): the 出库临时表 records it carries -- the
    // one it was loaded from, or those a fill gave a row typed by hand; none
    // for a row whose data was typed. Follows every added and deleted row.
    QList<QList<OutgoingGoodsSource>> m_rowGoods;
    // Set while the Enter that ended a cell edit is being reported.
    bool m_editEnded = false;
};

} // namespace operations
