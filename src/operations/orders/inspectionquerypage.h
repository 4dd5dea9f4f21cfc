#pragma once
// Page 2 "检货查询" of the inspection window: the inspection of an order or
// inspection number, and the report of the inspections still waiting for an
// order.
#include "operations/orders/inspectionpages.h"

#include <memory>
#include <optional>

namespace Ui {
class InspectionQueryPage;
}

namespace operations {

class InspectionQueryPage : public InspectionPage {
    Q_OBJECT
public:
    explicit InspectionQueryPage(QWidget *window = nullptr);
    ~InspectionQueryPage() override;

    // Handlers.
    void FindInspectionByOrder();
    void FindInspectionByNumber();
    void ReportPendingInspections();

private:
    // Shows the row's fields; the number edit that served as input keeps
    // what was typed.
    // Shows a found inspection; none empties the display.
    void showInspection(const std::optional<InspectionRecord> &found, bool byOrder);

    std::unique_ptr<Ui::InspectionQueryPage> ui;
};

} // namespace operations
