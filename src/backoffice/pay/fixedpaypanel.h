#pragma once
// The fixed-pay frame of the salary page (外形框_工资表_工资固定设置界面):
// each employee's recurring pay items and deposits in 工资固定信息, entered,
// looked up by name and changed. It lies hidden on the page's base frame
// until the page calls it up.
#include <QFrame>
#include <QStringList>
#include <memory>

namespace Ui {
class FixedPayPanel;
}

namespace backoffice {

class FixedPayPanel : public QFrame {
    Q_OBJECT
public:
    explicit FixedPayPanel(QWidget *parent = nullptr);
    ~FixedPayPanel() override;

    void SaveFixedSalary();
    void FindFixedSalaryByName();
    void UpdateFixedSalary();
    // The salary page was left: the row found before is forgotten and the
    // twelve boxes are emptied, so that nothing of it is stored again.
    void endChangeMode();

signals:
    // 按钮_工资表_固定信息退出 was clicked.
    void closeRequested();

private:
    // The twelve boxes' texts in column order.
    QStringList boxTexts() const;
    // The typed amounts within their columns; otherwise a message names the
    // first box that is not.
    bool amountsFit() const;
    void setBoxTexts(const QStringList &texts);
    // No found row any more: the modify button hidden, the row forgotten.
    void forgetFoundRow();
    // Looks the name up and shows its row for a change; with none, the
    // boxes the lookup fills are emptied (the name stays).
    void showFixedPayOf(const QString &name);
    // Empties the name box and the nine amount boxes.
    void clearNameAndAmounts();

    std::unique_ptr<Ui::FixedPayPanel> ui;
};

} // namespace backoffice
