#pragma once
// Page 1 "检货基本信息" of the inspection window: an inspection is entered
// under the next inspection number and saved into 检货及仓库 and the queue
// 检货临时库.
#include "appshell/serialcounters.h"
#include "operations/orders/inspectionpages.h"

#include <memory>

namespace Ui {
class InspectionEntryPage;
}

namespace operations {

class InspectionEntryPage : public InspectionPage {
    Q_OBJECT
public:
    explicit InspectionEntryPage(QWidget *window = nullptr);
    ~InspectionEntryPage() override;

    // Before the window is shown for entry: the inspector and the current
    // date and time.
    void prepareEntry(const QString &inspector);

    // Handlers.
    void InitInspectionWindow();
    void SaveInspection();
    void ResetInspectionForm();
    void ToggleInspectionVolumetricWeight();

private:
    InspectionForm form() const;

    std::unique_ptr<Ui::InspectionEntryPage> ui;
    // 编辑框_检货信息_检货号 and the number proposed in it.
    appshell::ProposedNumberBox m_number{appshell::SerialKind::Inspection};
};

} // namespace operations
