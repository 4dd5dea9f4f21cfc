#pragma once
// Page 5 "加油记录" of the fleet window: each refuelling of a vehicle in
// 加油记录 of ddxx.mdb, appended from the form and listed for a date range.
// Each listed row keeps its record's position in RefuelPositions, so that
// choosing a row shows its record.
#include "platform/textrows.h"

#include <QWidget>

#include <memory>

class QTreeView;

namespace Ui {
class RefuelPage;
}

namespace appshell {
class FleetWindow;
}

namespace operations {

class RefuelPage : public QWidget {
    Q_OBJECT
public:
    // parent: the fleet window that holds the page.
    explicit RefuelPage(QWidget *parent = nullptr);
    ~RefuelPage() override;

    // Handlers.
    void SaveRefuelling();
    void ComputeRefuellingTotal();
    void QueryRefuellings();
    void ShowRefuellingRecord();

    // The current time in the three date edits (the opening through the menu).
    void prepareRefuellingEntry();

    // The result list and the rows it shows.
    QTreeView *resultList() const;
    const platform::TextRows &shownRows() const { return m_rows.rows(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listRefuellings();
    void closeQuery();
    // Empties the form after a stored refuelling; 日期 gets the current time.
    void resetRefuellingForm();
    // Fills every box of the form from a record; an empty record empties it.
    void showRecord(const QHash<QString, QString> &record);
    appshell::FleetWindow *fleetWindow() const;

    std::unique_ptr<Ui::RefuelPage> ui;
    appshell::FleetWindow *m_window = nullptr;
    platform::TextRowsModel m_rows;
    bool m_filling = false;
    // True while the form shows a stored refuelling chosen in the list.
    bool m_showsRecord = false;
};

} // namespace operations
