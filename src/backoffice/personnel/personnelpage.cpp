#include "backoffice/personnel/personnelpage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/personnel/employeesheet.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/programfolder.h"
#include "ui_personnelpage.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace backoffice {

namespace {

const QString kQueryCaption = QStringLiteral("开始查询");
const QString kChangeCaption = QStringLiteral("修  改");
const QString kPrefix = QStringLiteral("_职员信息_");

// 开始查询 turns into 修改 while the list shows the found employees.
appshell::ChangeModeButtons changeMode(const Ui::PersonnelPage &ui)
{
    return {ui.按钮_职员信息_开始查询, kQueryCaption, kChangeCaption, ui.按钮_职员信息_保存};
}

QByteArray readWholeFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The cells of the employee sheet after the photo, in filling order, and
// the form column each one takes.
struct SheetCell {
    const char *cell;
    const char *column;
};
constexpr SheetCell kSheetCellsAfterPhoto[] = {
    {"婚姻状况", "婚姻状况"}, {"籍贯", "籍贯"},         {"身份证号", "身份证号"},
    {"电话", "电话"},         {"兴趣爱好", "兴趣爱好"}, {"家庭成员", "家庭成员"},
    {"毕业院校", "毕业院校"}, {"学历", "学历"},         {"专业", "专业"},
    {"工作经历", "工作经历"}, {"物流行业经验", "物流行业经验"}, {"离职原因", "离职原因"},
    {"职务", "当前职务"},     {"部门", "所属部门"},     {"入司日期", "入司日期"},
    {"在职状态", "在职状态"}, {"企业忠诚度", "企业忠诚度"}, {"同事关系", "同事关系"},
    {"升迁记录", "升迁记录"}, {"调岗记录", "调岗记录"}, {"特殊贡献", "特殊贡献"},
    {"奖励记录", "奖励记录"}, {"处罚记录", "处罚记录"}, {"上级评语", "上级评语"},
};

} // namespace

PersonnelPage::PersonnelPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PersonnelPage>())
{
    ui->setupUi(this);

    // Edit-box limits, counted in GBK bytes.
    const std::pair<QLineEdit *, int> limits[] = {
        {ui->编辑框_职员信息_姓名, 8},      {ui->编辑框_职员信息_性别, 8},
        {ui->编辑框_职员信息_出生日期, 17}, {ui->编辑框_职员信息_专业, 10},
        {ui->编辑框_职员信息_身份证号, 18}, {ui->编辑框_职员信息_籍贯, 30},
        {ui->编辑框_职员信息_毕业院校, 20}, {ui->编辑框_职员信息_电话, 11},
        {ui->编辑框_职员信息_家庭成员, 20}, {ui->编辑框_职员信息_离职原因, 30},
        {ui->编辑框_职员信息_所属部门, 12}, {ui->编辑框_职员信息_当前职务, 10},
        {ui->编辑框_职员信息_按姓名, 8},    {ui->编辑框_职员信息_按部门, 12},
        {ui->编辑框_职员信息_按职务, 10},
    };
    for (const auto &[edit, bytes] : limits)
        platform::setGbkLimit(edit, bytes);
    // Combo boxes start with no item chosen.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setCurrentIndex(-1);

    ui->图形按钮_职员信息_返回主界面->setIcon(QIcon(platform::programPath(QStringLiteral("pic/return.png"))));
    ui->图片框_职员信息_照片->installEventFilter(this);
    ui->超级列表框_职员信息_职员查询列表->header()->setStretchLastSection(true);

    connect(ui->按钮_职员信息_开始查询, &QPushButton::clicked, this,
            &PersonnelPage::QueryOrUpdateEmployees);
    connect(ui->按钮_职员信息_保存, &QPushButton::clicked, this, &PersonnelPage::SaveEmployee);
    connect(ui->按钮_职员信息_打印员工信息, &QPushButton::clicked, this,
            &PersonnelPage::PrintEmployeeSheet);
    connect(ui->按钮_职员信息_打印空白应聘表, &QPushButton::clicked, this,
            &PersonnelPage::PrintBlankApplicationForms);
    connect(ui->超级列表框_职员信息_职员查询列表, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { ShowEmployeeRecord(current); });
    // Typing into the sex box; routines that set it call setSexText.
    connect(ui->编辑框_职员信息_性别, &QLineEdit::textEdited, this,
            &PersonnelPage::ShowDefaultEmployeePhoto);
    // 图形按钮_职员信息_返回主界面 is wired by the main window.
}

PersonnelPage::~PersonnelPage() = default;

bool PersonnelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->图片框_职员信息_照片 && event->type() == QEvent::MouseButtonDblClick) {
        PickEmployeePhoto();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PersonnelPage::OpenPersonnel(appshell::MainWindow &main)
{
    openDepartmentPage(main, appshell::MainWindow::Page职员信息, QStringLiteral("外形框_职员信息_底框"), 492,
                       QStringLiteral("正在录入职员信息"));
    // Coming back to the page starts in query mode with an empty list: the
    // employee shown on an earlier visit can no longer be changed.
    endChangeMode();
    clearEmployeeList();
    ResetEmployeeForm();
    forgetShownEmployeePhoto();
}

void PersonnelPage::endChangeMode()
{
    // The shown row is forgotten, so that no later change can write the
    // form over another employee.
    appshell::state().ShownEmployeeRow = -1;
    changeMode(*ui).set(false);
}

void PersonnelPage::ResetEmployeeForm()
{
    appshell::clearBoxes({ui->编辑框_职员信息_身份证号, ui->编辑框_职员信息_籍贯,
                          ui->编辑框_职员信息_毕业院校, ui->编辑框_职员信息_兴趣爱好,
                          ui->编辑框_职员信息_电话});
    ui->组合框_职员信息_婚姻状况->setCurrentIndex(0);
    ui->组合框_职员信息_学历->setCurrentIndex(0);
    appshell::clearBoxes({ui->编辑框_职员信息_家庭成员, ui->编辑框_职员信息_工作经历,
                          ui->编辑框_职员信息_物流行业经验, ui->编辑框_职员信息_离职原因,
                          ui->编辑框_职员信息_所属部门, ui->编辑框_职员信息_当前职务,
                          ui->编辑框_职员信息_升迁记录, ui->编辑框_职员信息_调岗记录,
                          ui->编辑框_职员信息_特殊贡献, ui->编辑框_职员信息_奖励记录,
                          ui->编辑框_职员信息_处罚记录});
    ui->组合框_职员信息_同事关系->setCurrentIndex(0);
    ui->组合框_职员信息_企业忠诚度->setCurrentIndex(0);
    ui->编辑框_职员信息_入司日期->setText(platform::dateToText(platform::today()));
    ui->组合框_职员信息_在职状态->setCurrentIndex(0);
    ui->编辑框_职员信息_上级评语->clear();
}

void PersonnelPage::QueryOrUpdateEmployees()
{
    changeMode(*ui).onQueryClicked([this] { updateShownEmployee(); }, [this] { queryEmployeeList(); });
}

void PersonnelPage::clearEmployeeList()
{
    QTreeWidget *list = ui->超级列表框_职员信息_职员查询列表;
    {
        const QSignalBlocker blocker(list);
        list->clear();
    }
    appshell::state().EmployeePositions->clear();
    // The employee shown before is forgotten with the list.
    appshell::state().ShownEmployeeRow = -1;
}

void PersonnelPage::queryEmployeeList()
{
    clearEmployeeList();

    // The first ticked choice gives the column and the text it must equal.
    const struct {
        QAbstractButton *choice;
        QLineEdit *box;
        QString column;
        QString missing;
    } choices[] = {
        {ui->单选框_职员信息_姓名, ui->编辑框_职员信息_按姓名, QStringLiteral("姓名"),
         QStringLiteral("请输入要查找的职员姓名!")},
        {ui->单选框_职员信息_部门, ui->编辑框_职员信息_按部门, QStringLiteral("所属部门"),
         QStringLiteral("请输入要查找的部门名称!")},
        {ui->单选框_职员信息_职务, ui->编辑框_职员信息_按职务, QStringLiteral("当前职务"),
         QStringLiteral("请输入要查找的职务!")},
    };
    QString column;
    QString value;
    for (const auto &c : choices) {
        if (!c.choice->isChecked())
            continue;
        // "张三 " looks for 张三.
        value = appshell::keyText(c.box);
        if (!appshell::requireText(c.box, c.missing))
            return;
        column = c.column;
        break;
    }
    listEmployees(column, value, false);
}

void PersonnelPage::listEmployees(const QString &column, const QString &value, bool quietly)
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    appshell::ShownRecordList &positions = *appshell::state().EmployeePositions;
    QTreeWidget *list = ui->超级列表框_职员信息_职员查询列表;
    clearEmployeeList();
    if (!main)
        return;

    QList<EmployeeListRow> rows;
    QString error;
    const EmployeeResult result =
        queryEmployees(main->数据库连接_主界面, main->记录集_主界面, column, value, &rows, &error);
    if (!reportTableOpening(result, QStringLiteral("连接数据库失败!"), error))
        return;
    // A set that could not be read has been told: no "not found" after it.
    if (result == EmployeeResult::ReadFailed)
        return;
    if (result != EmployeeResult::Ok) {
        if (!quietly)
            platform::showMessage(QStringLiteral("没有找到您要的信息!"));
        return;
    }
    {
        const QSignalBlocker blocker(list);
        for (const EmployeeListRow &row : rows) {
            list->addTopLevelItem(new QTreeWidgetItem(row.columns));
            positions.append(row.record);
        }
    }
    m_listedColumn = column;
    m_listedValue = value;
    changeMode(*ui).set(true);
}

void PersonnelPage::listAnew()
{
    // Another desk changed or deleted the employee since the list was
    // filled, or its place went to another record: nothing of it is shown
    // or written, and the list shows the employees as they are now.
    platform::showMessage(appshell::shownRecordChangedMessage());
    endChangeMode();
    emptyEmployeeForm();
    forgetShownEmployeePhoto();
    listEmployees(m_listedColumn, m_listedValue, true);
    // No row is current: the list getting the focus back shows nobody.
    QTreeWidget *list = ui->超级列表框_职员信息_职员查询列表;
    const QSignalBlocker blocker(list);
    list->setCurrentItem(nullptr);
}

void PersonnelPage::updateShownEmployee()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    appshell::ProgramState &state = appshell::state();
    const int shownRow = state.ShownEmployeeRow;
    if (shownRow < 0 || shownRow >= state.EmployeePositions->size()) {
        // No employee of the list is shown: there is nothing to change, and
        // the page goes back to query mode.
        platform::showMessage(QStringLiteral("请先在查询列表中选择要修改的职员!"));
        endChangeMode();
        return;
    }
    // Dates that cannot be read are refused; the page stays in change mode
    // so that they can be corrected.
    trimKeyBoxes();
    if (!datesReadable())
        return;
    if (main) {
        appshell::ShownRecord stored;
        const EmployeeResult result = writeEmployee(main->数据库连接_主界面, main->记录集_主界面,
                                                    state.EmployeePositions->forRow(shownRow), formFields(),
                                                    &stored);
        if (result == EmployeeResult::Changed) {
            listAnew();
            return;
        }
        const bool changed = result == EmployeeResult::Ok;
        if (changed)
            // The row names the employee as now stored.
            state.EmployeePositions->replaceRow(shownRow, stored);
        if (!changed) {
            // The form keeps what was typed and stays with the employee
            // shown, so that the change can be tried again; a save cannot
            // store that employee a second time as a new one.
            platform::showMessage(QStringLiteral("修改失败!"));
            return;
        }
        platform::showMessage(QStringLiteral("修改成功!"));
    }
    endChangeMode();
}

void PersonnelPage::ShowEmployeeRecord(QTreeWidgetItem *current)
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    QTreeWidget *list = ui->超级列表框_职员信息_职员查询列表;
    if (!current || !main)
        return;
    const int row = list->indexOfTopLevelItem(current);
    if (row < 0)
        return;
    appshell::ProgramState &state = appshell::state();
    EmployeeFields fields;
    QString error;
    const EmployeeResult result = readEmployee(main->数据库连接_主界面, main->记录集_主界面,
                                               state.EmployeePositions->forRow(row), &fields, &error);
    if (result == EmployeeResult::Changed) {
        // Nothing of the row is shown or changed. The list is filled anew
        // once the click that chose the row is done with it, so that the
        // click marks no row of the new list.
        state.ShownEmployeeRow = -1;
        QTimer::singleShot(0, this, [this] { listAnew(); });
        return;
    }
    if (result != EmployeeResult::Ok) {
        // The table cannot be read (a lock held beyond the wait, an error):
        // nothing of the row is shown or changed, nothing of an employee
        // shown before stays in the form, the page leaves change mode and
        // says why (a failed read of the records has been told).
        endChangeMode();
        emptyEmployeeForm();
        forgetShownEmployeePhoto();
        reportTableOpening(result, QStringLiteral("连接数据库失败!"), error);
        return;
    }

    setColumnText(QStringLiteral("姓名"), fields.value(QStringLiteral("姓名")));
    setSexText(fields.value(QStringLiteral("性别")));
    for (const QString &column : employeeColumns()) {
        if (column == QStringLiteral("姓名") || column == QStringLiteral("性别")
            || column == QStringLiteral("照片"))
            continue;
        setColumnText(column, fields.value(column));
    }
    // The employee's own photo, none when none is stored: a change keeps it
    // (unless another one is picked) and the sheet prints it.
    const QString photo = fields.value(QStringLiteral("照片"));
    state.ShownEmployeePhoto = photo;
    state.ChosenEmployeePhoto = photo;
    showPicture(readWholeFile(photo));
    photoOfShownEmployee = true;
    state.ShownEmployeeRow = row;
}

void PersonnelPage::trimKeyBoxes()
{
    // The name is checked for a second record of it, and the query looks
    // employees up by name, department and post: "张三 " is 张三.
    for (QLineEdit *box : {ui->编辑框_职员信息_姓名, ui->编辑框_职员信息_所属部门, ui->编辑框_职员信息_当前职务})
        appshell::keyText(box);
}

void PersonnelPage::SaveEmployee()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    trimKeyBoxes();
    if (!appshell::requireText(ui->编辑框_职员信息_姓名, QStringLiteral("请输入该职员的姓名!")))
        return;
    if (!datesReadable())
        return;
    if (!main)
        return;
    // A new employee never takes the photo of the one shown before.
    forgetShownEmployeePhoto();
    const EmployeeResult result =
        appendEmployee(main->数据库连接_主界面, main->记录集_主界面, formFields());
    if (!reportTableOpening(result, QStringLiteral("打开数据库失败!")))
        return;
    switch (result) {
    case EmployeeResult::Duplicate:
        platform::showMessage(QStringLiteral("该职员信息已经存在!不能重复录入."));
        ui->编辑框_职员信息_姓名->setFocus();
        return;
    case EmployeeResult::Ok:
        platform::showMessage(QStringLiteral("保存成功!"));
        break;
    default:
        // The form keeps what was typed, so the save can be tried again.
        platform::showMessage(QStringLiteral("保存失败!"));
        return;
    }
    emptyEmployeeForm();
}

void PersonnelPage::emptyEmployeeForm()
{
    ui->编辑框_职员信息_姓名->clear();
    setSexText(QStringLiteral("男"));
    ui->编辑框_职员信息_出生日期->setText(
        platform::dateToText(platform::addYears(QDateTime(platform::today(), QTime(0, 0)), -25).date()));
    ui->编辑框_职员信息_专业->clear();
    ResetEmployeeForm();
}

void PersonnelPage::PickEmployeePhoto()
{
    const QString path = platform::dialogs().openFile(platform::FileDialogRequest{});
    if (path.isEmpty())
        return;
    showPicture(readWholeFile(path));
    appshell::state().ChosenEmployeePhoto = QFileInfo(path).absoluteFilePath();
    photoOfShownEmployee = false;
}

namespace {

// The default picture for the sex text, empty for a text other than 男 or 女.
QString defaultPhotoPath(const QString &sex)
{
    if (sex == QStringLiteral("男"))
        return platform::programPath(QStringLiteral("pic/空头像/男.jpg"));
    if (sex == QStringLiteral("女"))
        return platform::programPath(QStringLiteral("pic/空头像/女.jpg"));
    return QString();
}

} // namespace

void PersonnelPage::ShowDefaultEmployeePhoto()
{
    const QString path = defaultPhotoPath(ui->编辑框_职员信息_性别->text());
    if (path.isEmpty())
        return;
    showPicture(readWholeFile(path));
    appshell::state().ChosenEmployeePhoto = path;
    photoOfShownEmployee = false;
}

void PersonnelPage::forgetShownEmployeePhoto()
{
    if (!photoOfShownEmployee)
        return;
    // The default picture for the sex the form holds, or none.
    const QString path = defaultPhotoPath(ui->编辑框_职员信息_性别->text());
    showPicture(readWholeFile(path));
    appshell::state().ChosenEmployeePhoto = path;
    photoOfShownEmployee = false;
}

void PersonnelPage::PrintEmployeeSheet()
{
    CellDocument sheet;
    sheet.openFile(employeeSheetTemplatePath());
    sheet.setCellText(QStringLiteral("姓名"), columnText(QStringLiteral("姓名")));
    sheet.setCellText(QStringLiteral("性别"), columnText(QStringLiteral("性别")));
    sheet.setCellText(QStringLiteral("出生日期"), columnText(QStringLiteral("出生日期")));
    // The photo of the employee the form holds: the shown one's, or the one
    // picked or defaulted for a new entry.
    sheet.setCellPicture(QStringLiteral("照片"), appshell::state().ChosenEmployeePhoto);
    for (const SheetCell &cell : kSheetCellsAfterPhoto)
        sheet.setCellText(QString::fromUtf8(cell.cell), columnText(QString::fromUtf8(cell.column)));
    sheet.print(QStringLiteral("职员信息表"));
}

void PersonnelPage::PrintBlankApplicationForms()
{
    // A cancelled box, or no copy asked for, prints nothing.
    const std::optional<QString> answer = platform::dialogs().input(
        QStringLiteral("请输入要打印的份数:"), QStringLiteral("打印空白应聘表"), QStringLiteral("1"));
    if (!answer)
        return;
    const int copies = int(platform::textToInteger(*answer));
    if (copies < 1)
        return;
    CellDocument form;
    form.openFile(applicationFormPath());
    form.print(QStringLiteral("应聘表"), copies);
}

bool PersonnelPage::datesReadable()
{
    QDateTime birth, joined;
    return appshell::readDateBox(ui->编辑框_职员信息_出生日期, QStringLiteral("出生日期"), birth)
        && appshell::readDateBox(ui->编辑框_职员信息_入司日期, QStringLiteral("入司日期"), joined);
}

EmployeeFields PersonnelPage::formFields() const
{
    EmployeeFields fields;
    for (const QString &column : employeeColumns()) {
        if (column == QStringLiteral("照片"))
            fields.insert(column, appshell::state().ChosenEmployeePhoto);
        else
            fields.insert(column, columnText(column));
    }
    return fields;
}

void PersonnelPage::setSexText(const QString &text)
{
    ui->编辑框_职员信息_性别->setText(text);
    ShowDefaultEmployeePhoto();
}

void PersonnelPage::showPicture(const QByteArray &bytes)
{
    QLabel *box = ui->图片框_职员信息_照片;
    QPixmap pixmap;
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes)) {
        box->clear();
        return;
    }
    box->setPixmap(pixmap.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PersonnelPage::setColumnText(const QString &column, const QString &text)
{
    if (auto *edit = findChild<QLineEdit *>(QStringLiteral("编辑框") + kPrefix + column)) {
        edit->setText(text);
    } else if (auto *plain = findChild<QPlainTextEdit *>(QStringLiteral("编辑框") + kPrefix + column)) {
        plain->setPlainText(text);
    } else if (auto *combo = findChild<QComboBox *>(QStringLiteral("组合框") + kPrefix + column)) {
        appshell::setComboText(combo, text);
    }
}

QString PersonnelPage::columnText(const QString &column) const
{
    if (auto *edit = findChild<QLineEdit *>(QStringLiteral("编辑框") + kPrefix + column))
        return edit->text();
    if (auto *plain = findChild<QPlainTextEdit *>(QStringLiteral("编辑框") + kPrefix + column))
        return plain->toPlainText();
    if (auto *combo = findChild<QComboBox *>(QStringLiteral("组合框") + kPrefix + column))
        return combo->currentText();
    return QString();
}

} // namespace backoffice

APPSHELL_REGISTER_PAGE("MainWindow", 5, backoffice::PersonnelPage);

APPSHELL_REGISTER_HANDLER("OpenPersonnel", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<backoffice::PersonnelPage>(appshell::MainWindow::Page职员信息))
        page->OpenPersonnel(main);
});
