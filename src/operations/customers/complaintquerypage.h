#pragma once
// Page 4 "客户投诉查询" of the marketing window: every complaint of a
// customer listed in an advanced grid, which can be printed.
#include <QWidget>

#include <memory>

namespace Ui {
class ComplaintQueryPage;
}

namespace platform {
class AdvancedGrid;
}

namespace appshell {
class MainWindow;
}

namespace operations {

class ComplaintQueryPage : public QWidget {
    Q_OBJECT
public:
    explicit ComplaintQueryPage(QWidget *parent = nullptr);
    ~ComplaintQueryPage() override;

    platform::AdvancedGrid *resultGrid() const;

    // Loads the grid's template grd/sc_khts_adv.efs afresh (header row, no
    // data rows). False when the template could not be read.
    bool loadResultTemplate();

    // Handlers.
    void QueryComplaints();
    void PrintComplaintResults();

private:
    std::unique_ptr<Ui::ComplaintQueryPage> ui;
};

// Menu 市场 > 客户投诉查询: the marketing window on this page with the
// empty result grid.
void OpenComplaintQuery(appshell::MainWindow &main);

} // namespace operations
