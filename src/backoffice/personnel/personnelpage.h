#pragma once
// Page 5 "职员信息" of the main window: staff records of 职员表 entered,
// looked up by name, department or post, changed and shown with a photo;
// the employee information sheet and the blank application form printed.
#include "backoffice/personnel/employeestore.h"

#include <QWidget>
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class PersonnelPage;
}

namespace appshell {
class MainWindow;
}

namespace backoffice {

class PersonnelPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonnelPage(QWidget *parent = nullptr);
    ~PersonnelPage() override;

    // Menu 后勤 > 职员信息.
    void OpenPersonnel(appshell::MainWindow &main);
    void ResetEmployeeForm();
    // By the caption of 按钮_职员信息_开始查询: list the matching employees
    // ("开始查询") or write the form back to the shown one ("修  改").
    void QueryOrUpdateEmployees();
    void ShowEmployeeRecord(QTreeWidgetItem *current);
    void SaveEmployee();
    void PickEmployeePhoto();
    void ShowDefaultEmployeePhoto();
    void PrintEmployeeSheet();
    void PrintBlankApplicationForms();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queryEmployeeList();
    // Empties the list and its records; no row is shown.
    void clearEmployeeList();
    // Lists the employees whose column equals the value (all when the
    // column is empty); finding none says so unless quietly.
    void listEmployees(const QString &column, const QString &value, bool quietly);
    // The record of a list row is no longer the one listed: says so, lists
    // the last query anew and empties the form.
    void listAnew();
    void updateShownEmployee();
    // Query mode again: caption "开始查询", save enabled, no row shown.
    void endChangeMode();
    // When the photo kept for the form is still that of the employee shown
    // from the list: the default picture for the form's sex (none for a text
    // other than 男 or 女) takes its place.
    void forgetShownEmployeePhoto();
    // The form as for a new entry: name, sex, birth date, major and the
    // boxes ResetEmployeeForm empties.
    void emptyEmployeeForm();
    // The boxes the page looks employees up or checks duplicates by (姓名,
    // 所属部门, 当前职务) lose the blanks around their text.
    void trimKeyBoxes();
    // False, after a message naming the box, when 出生日期 or 入司日期 holds
    // a text that names no date.
    bool datesReadable();
    // The form as column texts (照片 from ChosenEmployeePhoto).
    EmployeeFields formFields() const;
    // Sets the sex box as a routine does: the default photo follows.
    void setSexText(const QString &text);
    // Shows the picture held in the bytes; an empty box when they are none.
    void showPicture(const QByteArray &bytes);
    void setColumnText(const QString &column, const QString &text);
    QString columnText(const QString &column) const;

    std::unique_ptr<Ui::PersonnelPage> ui;
    // ChosenEmployeePhoto came from the employee shown, not from a pick or
    // the default of the typed sex.
    bool photoOfShownEmployee = false;
    // The column and value of the query the list shows.
    QString m_listedColumn;
    QString m_listedValue;
};

} // namespace backoffice
