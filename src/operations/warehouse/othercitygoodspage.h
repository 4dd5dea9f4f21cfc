#pragma once
// Page 3 "外地入埠" of WarehouseWindow: consignments that partner companies
// send in from other cities. Books one in, lists them by arrival date and
// pickup state, shows one in the form and marks it picked up.
//
// The query button has two modes told by its caption: "查 询" runs a query;
// once a query has found rows it reads "修 改" and writes the form and the
// 已提货 flag into the selected row, then queries again. Changing a query
// condition returns it to "查 询".
#include "appshell/dbaccess.h"
#include "platform/textrows.h"

#include <QWidget>

#include <memory>

class QTreeView;

namespace Ui {
class OtherCityGoodsPage;
}

namespace appshell {
class MainWindow;
}

namespace operations {

struct OtherCityGoods;

class OtherCityGoodsPage : public QWidget {
    Q_OBJECT
public:
    explicit OtherCityGoodsPage(QWidget *parent = nullptr);
    ~OtherCityGoodsPage() override;

    // Menu 仓库 > "外地入埠货物管理": opens WarehouseWindow on this page.
    static void OpenOtherCityGoods(appshell::MainWindow &main);

    void SaveOtherCityGoods();
    void QueryOrUpdateOtherCityGoods();
    void ShowOtherCityGoodsRecord();

    // The result list and the rows it shows (a row's position is its
    // record's).
    QTreeView *resultList() const;
    const platform::TextRows &shownRows() const { return m_rows.rows(); }

private:
    // Arrival and pickup date of now, the operator as 入库人.
    void prepareOpening();
    void runQuery();
    void changeCollectedFlag();
    // The form's values; false (after a message) when a date cannot be read.
    bool readForm(OtherCityGoods &goods);
    void fillForm(const OtherCityGoods &goods);
    // Empties the form for the next consignment (dates and 入库人 proposed
    // as at opening).
    void clearForm();
    // A changed query condition ends the change mode: the list is emptied,
    // the button reads "查 询" again and saving is possible. A consignment
    // shown from the list leaves the form with it.
    void endChangeMode();

    // The record a list row names no longer being the one listed: says so,
    // lists anew and empties the form.
    void listAnew();

    std::unique_ptr<Ui::OtherCityGoodsPage> ui;
    platform::TextRowsModel m_rows;
    // What the list read of each row's record.
    appshell::ShownRecordList m_listed;
    // True while the form shows a stored consignment (chosen in the list):
    // saving it would store it a second time.
    bool m_showsStoredGoods = false;
    // The list row whose consignment the form shows (-1: none of them).
    int m_formRow = -1;
};

} // namespace operations
