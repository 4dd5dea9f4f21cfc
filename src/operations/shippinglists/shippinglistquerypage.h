#pragma once
// Page 4 "发货清单查询" of the main window: finds saved shipping lists by
// list number, by a range of 制单日期 or by an order number they carry, and
// shows a chosen list's header data and sheet. While its results are shown
// the main window's record set stays open on the lists found.
#include <QWidget>
#include <memory>

namespace Ui {
class ShippingListQueryPage;
}

namespace platform {
class TableControl;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class ShippingListQueryPage : public QWidget {
    Q_OBJECT
public:
    explicit ShippingListQueryPage(QWidget *parent = nullptr);
    ~ShippingListQueryPage() override;

    platform::TableControl *table() const;

    // Menu 查询 > "发货清单", toolbar button 6.
    void OpenShippingListQuery(appshell::MainWindow &main);

    void QueryShippingLists();
    // row: the chosen item's index in the result list (from 0).
    void ShowSelectedShippingList(int row);
    void CloseShippingListResults();

private:
    std::unique_ptr<Ui::ShippingListQueryPage> ui;
};

} // namespace operations
