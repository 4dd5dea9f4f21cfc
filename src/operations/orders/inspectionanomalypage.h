#pragma once
// Page 3 "检货异常情况处理" of the inspection window: anomalies found at
// inspection are recorded against the inspection number, and the anomalies
// of a period are exported to a spreadsheet.
#include "operations/orders/inspectionpages.h"

#include <memory>

namespace Ui {
class InspectionAnomalyPage;
}

namespace operations {

class InspectionAnomalyPage : public InspectionPage {
    Q_OBJECT
public:
    explicit InspectionAnomalyPage(QWidget *window = nullptr);
    ~InspectionAnomalyPage() override;

    // Handlers.
    void SaveInspectionAnomaly();
    void ExportInspectionAnomalies();

private:
    std::unique_ptr<Ui::InspectionAnomalyPage> ui;
};

} // namespace operations
