#pragma once
// Page 6 "工资表" of the main window: one employee's pay for one pay date
// entered and appended to 工资表, the employee's fixed pay copied in by
// name, the salary sheet of a pay date listed and printed, and the frame
// of the fixed pay (FixedPayPanel) called up over the page.
#include <QWidget>
#include <memory>

namespace Ui {
class SalaryPage;
}

namespace appshell {
class MainWindow;
}

namespace platform {
class TableControl;
}

namespace backoffice {

class FixedPayPanel;

class SalaryPage : public QWidget {
    Q_OBJECT
public:
    explicit SalaryPage(QWidget *parent = nullptr);
    ~SalaryPage() override;

    FixedPayPanel *fixedPayPanel() const { return m_fixedPay; }
    platform::TableControl *sheetTable() const;

    // Menu 后勤 > 工资表.
    void OpenSalary(appshell::MainWindow &main);
    void ResetSalaryForm();
    void CancelSalaryEntry();
    void FillSalaryFormByName();
    void ComputeGrossSalary();
    void ComputeNetSalary();
    void SaveSalary();
    void QuerySalarySheet();
    void PrintSalarySheet();
    void OpenFixedSalaryPanel();
    void CloseFixedSalaryPanel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The seven buttons the fixed-pay frame locks while it is shown.
    void setPageButtonsEnabled(bool enabled);
    // The 24 salary boxes' texts in column order.
    QStringList boxTexts() const;

    std::unique_ptr<Ui::SalaryPage> ui;
    FixedPayPanel *m_fixedPay = nullptr;
};

} // namespace backoffice
