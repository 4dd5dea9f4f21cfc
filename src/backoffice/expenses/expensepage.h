#pragma once
// Page 7 of the main window, 后勤支出: five forms that each append one
// record to an office-expense table of rzhq.mdb (supplies bought, supplies
// handed out, canteen food and water, entertainment, rent, utilities and
// telephone), and the export of these tables for a date range into one
// spreadsheet workbook with five sheets.
#include "platform/recordset.h"

#include <QWidget>
#include <memory>

class QTimer;

namespace Ui {
class ExpensePage;
}

namespace backoffice {

class ExpensePage : public QWidget {
    Q_OBJECT
public:
    explicit ExpensePage(QWidget *parent = nullptr);
    ~ExpensePage() override;

    // Handlers.
    void SaveSuppliesPurchase();
    void SaveSuppliesIssue();
    void SaveCateringExpense();
    void SaveEntertainmentExpense();
    void SaveRentAndUtilities();
    void ExportExpenses();
    // Each tick of 时钟_后勤导出 while the workbook is prepared.
    void AdvanceExportProgress();

private:
    platform::DbConnection &connection();
    platform::RecordSet &recordSet();
    void setExportTimerRunning(bool running);
    void finishExport();

    std::unique_ptr<Ui::ExpensePage> ui;
    QTimer *m_exportTimer = nullptr;   // 时钟_后勤导出
    // Used only when the page stands outside the main window.
    platform::DbConnection m_spareConnection;
    platform::RecordSet m_spareRecordSet;
};

} // namespace backoffice
