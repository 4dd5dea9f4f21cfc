#pragma once
// Page 3 "发货清单录入" of the main window: the shipping list of one vehicle,
// built from today's warehouse exits and from hand-typed order numbers,
// totalled, printed and saved.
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
    // The texts of column 1 of the list rows, in row order.
    QStringList listedOrderNumbers() const;
    // Removes the list rows, leaving the three header rows.
    void removeListRows();

    std::unique_ptr<Ui::ShippingListEntryPage> ui;
};

} // namespace operations
