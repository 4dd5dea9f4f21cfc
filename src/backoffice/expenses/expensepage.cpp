/*
 * Page of five expense forms, plus an export of the expense tables into one workbook. Each save
 * checks its required box, then its date, then its number boxes. appendExpenseRecord then appends
 * one record through MainWindow's pair, or the page's spare pair, and reportStored shows the
 * outcome. The export checks the date range when any table's check box is ticked, connects, and
 * asks for a file. It shows a progress frame with a timer running while prepareExpenseWorkbook
 * builds the workbook. It then exports each ticked table from expenseExportTables with progress
 * callbacks, and saves the workbook only when every table succeeded.
 */
#include "backoffice/expenses/expensepage.h"

#include "appshell/dbaccess.h"
#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/expenses/expensestore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/spreadsheetexport.h"
#include "platform/xlsworkbook.h"
#include "ui_expensepage.h"

#include <QCheckBox>
#include <QTimer>

namespace backoffice {

namespace {

// Every number of the five forms (prices, quantities, amounts paid, a
// period in days) is stored in an integer column and is never below zero:
// a negative one would lower the totals of the general manager's summary.
constexpr platform::NumberRange kNotNegative = platform::NumberRange::Count;

// Every box passed here has already been accepted by checkNumberBoxes in the same save, so the
// text is a valid count.
qint64 number(const QLineEdit *box)
{
    return platform::textToInteger(box->text());
}

// The date-time typed into the box (no value when it is empty). False,
// after a message naming the box, when the text names no date-time: the
// save then stores nothing.
bool readDate(QLineEdit *box, const QString &boxName, QVariant &value)
{
    QDateTime dateTime;
    // A failed read has already shown a message naming the box, and value is left untouched.
    if (!appshell::readDateBox(box, boxName, dateTime))
        return false;
    // After a successful read, an invalid date-time means the box was empty. It becomes a null
    // QVariant rather than an invalid QDateTime.
    value = dateTime.isValid() ? QVariant(dateTime) : QVariant();
    return true;
}

} // namespace

ExpensePage::ExpensePage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ExpensePage>())
{
    ui->setupUi(this);

    // Input limits in GBK bytes.
    platform::setGbkLimit(ui->编辑框_办公用品采购_物品名称, 12);
    platform::setGbkLimit(ui->编辑框_办公用品采购_型号, 20);
    platform::setGbkLimit(ui->编辑框_办公用品采购_采购地, 30);
    platform::setGbkLimit(ui->编辑框_办公用品采购_经办人, 8);
    platform::setGbkLimit(ui->编辑框_办公用品领取_物品名称, 12);
    platform::setGbkLimit(ui->编辑框_办公用品领取_型号, 20);
    platform::setGbkLimit(ui->编辑框_办公用品领取_使用部门, 10);
    platform::setGbkLimit(ui->编辑框_办公用品领取_领取人, 8);
    // Both combo boxes are limited through their line edits, where the typing happens.
    platform::setGbkLimit(ui->组合框_餐饮开支_物品名称->lineEdit(), 10);
    platform::setGbkLimit(ui->编辑框_餐饮开支_经办人, 8);
    platform::setGbkLimit(ui->编辑框_餐饮开支_审批人, 8);
    platform::setGbkLimit(ui->编辑框_应酬费用_招待对象, 8);
    platform::setGbkLimit(ui->编辑框_应酬费用_所属单位, 30);
    platform::setGbkLimit(ui->编辑框_应酬费用_原因, 20);
    platform::setGbkLimit(ui->编辑框_应酬费用_招待项目, 20);
    platform::setGbkLimit(ui->编辑框_应酬费用_达到效果, 20);
    platform::setGbkLimit(ui->编辑框_应酬费用_审批人, 8);
    platform::setGbkLimit(ui->组合框_房租水电通讯费_费用名称->lineEdit(), 6);
    platform::setGbkLimit(ui->编辑框_房租水电通讯费_办理单位, 30);
    platform::setGbkLimit(ui->编辑框_房租水电通讯费_费用产生人, 8);
    platform::setGbkLimit(ui->编辑框_房租水电通讯费_费用承担方, 8);
    platform::setGbkLimit(ui->编辑框_房租水电通讯费_审批人, 8);

    // The two lists start with no item chosen; a typed name is kept.
    ui->组合框_餐饮开支_物品名称->setCurrentIndex(-1);
    ui->组合框_房租水电通讯费_费用名称->setCurrentIndex(-1);

    // The progress frame stays hidden until an export has a file to write.
    ui->外形框_后勤导出进度->hide();
    m_exportTimer = new QTimer(this);
    m_exportTimer->setObjectName(QStringLiteral("时钟_后勤导出"));
    // An interval of 0 marks the stopped state. setExportTimerRunning starts the timer at 1000 ms
    // and puts the interval back to 0 when it stops.
    m_exportTimer->setInterval(0);
    connect(m_exportTimer, &QTimer::timeout, this, &ExpensePage::AdvanceExportProgress);

    // All five save buttons share one pattern: check the boxes, append the record, report the
    // result.
    connect(ui->按钮_办公用品采购_保存, &QPushButton::clicked, this, &ExpensePage::SaveSuppliesPurchase);
    connect(ui->按钮_办公用品领取_保存, &QPushButton::clicked, this, &ExpensePage::SaveSuppliesIssue);
    connect(ui->按钮_餐饮开支_保存, &QPushButton::clicked, this, &ExpensePage::SaveCateringExpense);
    connect(ui->按钮_应酬费用_保存, &QPushButton::clicked, this, &ExpensePage::SaveEntertainmentExpense);
    connect(ui->按钮_房租水电通讯费_保存, &QPushButton::clicked, this, &ExpensePage::SaveRentAndUtilities);
    connect(ui->按钮_餐饮导出, &QPushButton::clicked, this, &ExpensePage::ExportExpenses);
    // 按钮_后勤支出_退出 is wired by the main window.
}

ExpensePage::~ExpensePage() = default;

platform::DbConnection &ExpensePage::connection()
{
    // The pair is looked up on every call rather than stored, so it follows whether a MainWindow
    // instance exists at that moment.
    return mainConnection(m_spareConnection);
}

platform::RecordSet &ExpensePage::recordSet()
{
    return mainRecordSet(m_spareRecordSet);
}

void ExpensePage::SaveSuppliesPurchase()
{
    // The name is checked first, so an empty name is reported before a bad date.
    if (!appshell::requireText(ui->编辑框_办公用品采购_物品名称, QStringLiteral("请输入物品名称!")))
        return;
    QVariant date;
    if (!readDate(ui->编辑框_办公用品采购_购入日期, QStringLiteral("购入日期"), date))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_办公用品采购_单价, QStringLiteral("单价"), kNotNegative},
                                     {ui->编辑框_办公用品采购_数量, QStringLiteral("数量"), kNotNegative},
                                     {ui->编辑框_办公用品采购_金额, QStringLiteral("金额"), kNotNegative}}))
        return;
    // The columns are written in this order. 购入日期 may be a null QVariant when its box was empty.
    reportStored(appendExpenseRecord(connection(), recordSet(), QStringLiteral("办公用品采购"), {
        {QStringLiteral("物品名称"), ui->编辑框_办公用品采购_物品名称->text()},
        {QStringLiteral("型号"), ui->编辑框_办公用品采购_型号->text()},
        {QStringLiteral("单价"), number(ui->编辑框_办公用品采购_单价)},
        {QStringLiteral("数量"), number(ui->编辑框_办公用品采购_数量)},
        {QStringLiteral("金额"), number(ui->编辑框_办公用品采购_金额)},
        {QStringLiteral("采购地"), ui->编辑框_办公用品采购_采购地->text()},
        {QStringLiteral("购入日期"), date},
        {QStringLiteral("经办人"), ui->编辑框_办公用品采购_经办人->text()},
    }));
}

void ExpensePage::SaveSuppliesIssue()
{
    if (!appshell::requireText(ui->编辑框_办公用品领取_物品名称, QStringLiteral("请输入物品名称!")))
        return;
    QVariant date;
    if (!readDate(ui->编辑框_办公用品领取_领取日期, QStringLiteral("领取日期"), date))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_办公用品领取_数量, QStringLiteral("数量"), kNotNegative}}))
        return;
    // The issue form writes to table 办公用品分发.
    reportStored(appendExpenseRecord(connection(), recordSet(), QStringLiteral("办公用品分发"), {
        {QStringLiteral("物品名称"), ui->编辑框_办公用品领取_物品名称->text()},
        {QStringLiteral("型号"), ui->编辑框_办公用品领取_型号->text()},
        {QStringLiteral("数量"), number(ui->编辑框_办公用品领取_数量)},
        {QStringLiteral("使用部门"), ui->编辑框_办公用品领取_使用部门->text()},
        {QStringLiteral("领取日期"), date},
        {QStringLiteral("领取人"), ui->编辑框_办公用品领取_领取人->text()},
    }));
}

void ExpensePage::SaveCateringExpense()
{
    // requireText takes the combo box itself. The stored name is currentText, so a name typed but
    // not in the list is saved as typed.
    if (!appshell::requireText(ui->组合框_餐饮开支_物品名称, QStringLiteral("请输入物品名称!")))
        return;
    QVariant date;
    if (!readDate(ui->编辑框_餐饮开支_购入日期, QStringLiteral("购入日期"), date))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_餐饮开支_单价, QStringLiteral("单价"), kNotNegative},
                                     {ui->编辑框_餐饮开支_数量, QStringLiteral("数量"), kNotNegative},
                                     {ui->编辑框_餐饮开支_金额, QStringLiteral("金额"), kNotNegative},
                                     {ui->编辑框_餐饮开支_消耗周期, QStringLiteral("消耗周期"), kNotNegative}}))
        return;
    // 消耗周期 is stored as a whole number of days, through the same integer conversion as the
    // amounts.
    reportStored(appendExpenseRecord(connection(), recordSet(), QStringLiteral("餐饮"), {
        {QStringLiteral("物品名称"), ui->组合框_餐饮开支_物品名称->currentText()},
        {QStringLiteral("购入日期"), date},
        {QStringLiteral("单价"), number(ui->编辑框_餐饮开支_单价)},
        {QStringLiteral("数量"), number(ui->编辑框_餐饮开支_数量)},
        {QStringLiteral("金额"), number(ui->编辑框_餐饮开支_金额)},
        {QStringLiteral("消耗周期"), number(ui->编辑框_餐饮开支_消耗周期)},
        {QStringLiteral("经办人"), ui->编辑框_餐饮开支_经办人->text()},
        {QStringLiteral("审批人"), ui->编辑框_餐饮开支_审批人->text()},
    }));
}

void ExpensePage::SaveEntertainmentExpense()
{
    // This form requires the unit, 所属单位. The guest, 招待对象, may be left empty.
    if (!appshell::requireText(ui->编辑框_应酬费用_所属单位, QStringLiteral("请输入招待对象所属单位名称!")))
        return;
    QVariant date;
    if (!readDate(ui->编辑框_应酬费用_招待日期, QStringLiteral("招待日期"), date))
        return;
    // 招待费用 is the only number box on this form.
    if (!appshell::checkNumberBoxes({{ui->编辑框_应酬费用_招待费用, QStringLiteral("招待费用"), kNotNegative}}))
        return;
    reportStored(appendExpenseRecord(connection(), recordSet(), QStringLiteral("招待费"), {
        {QStringLiteral("招待对象"), ui->编辑框_应酬费用_招待对象->text()},
        {QStringLiteral("招待日期"), date},
        {QStringLiteral("所属单位"), ui->编辑框_应酬费用_所属单位->text()},
        {QStringLiteral("原因"), ui->编辑框_应酬费用_原因->text()},
        {QStringLiteral("招待项目"), ui->编辑框_应酬费用_招待项目->text()},
        {QStringLiteral("招待费用"), number(ui->编辑框_应酬费用_招待费用)},
        {QStringLiteral("陪同人"), ui->编辑框_应酬费用_陪同人->text()},
        {QStringLiteral("达到效果"), ui->编辑框_应酬费用_达到效果->text()},
        {QStringLiteral("审批人"), ui->编辑框_应酬费用_审批人->text()},
        {QStringLiteral("备注"), ui->编辑框_应酬费用_备注->toPlainText()},
    }));
}

void ExpensePage::SaveRentAndUtilities()
{
    // The fee name may come from the list or be typed, as with the catering item name.
    if (!appshell::requireText(ui->组合框_房租水电通讯费_费用名称, QStringLiteral("请输入费用名称!")))
        return;
    QVariant date;
    if (!readDate(ui->编辑框_房租水电通讯费_缴费时间, QStringLiteral("缴费时间"), date))
        return;
    if (!appshell::checkNumberBoxes({{ui->编辑框_房租水电通讯费_缴费金额, QStringLiteral("缴费金额"), kNotNegative}}))
        return;
    reportStored(appendExpenseRecord(connection(), recordSet(), QStringLiteral("房租水电通讯费"), {
        {QStringLiteral("费用名称"), ui->组合框_房租水电通讯费_费用名称->currentText()},
        {QStringLiteral("缴费时间"), date},
        {QStringLiteral("办理单位"), ui->编辑框_房租水电通讯费_办理单位->text()},
        {QStringLiteral("费用产生人"), ui->编辑框_房租水电通讯费_费用产生人->text()},
        {QStringLiteral("费用承担方"), ui->编辑框_房租水电通讯费_费用承担方->text()},
        {QStringLiteral("缴费金额"), number(ui->编辑框_房租水电通讯费_缴费金额)},
        {QStringLiteral("审批人"), ui->编辑框_房租水电通讯费_审批人->text()},
        {QStringLiteral("备注"), ui->编辑框_房租水电通讯费_备注->toPlainText()},
    }));
}

void ExpensePage::setExportTimerRunning(bool running)
{
    if (running) {
        // start(1000) sets a one-second interval and starts the timer.
        m_exportTimer->start(1000);
    } else {
        // The interval goes back to 0 so that the stopped state looks the same as after
        // construction.
        m_exportTimer->stop();
        m_exportTimer->setInterval(0);
    }
}

void ExpensePage::AdvanceExportProgress()
{
    // Each tick sets the range 0 to 20 and adds 2, capped at 20. From 0, ten ticks reach 20 and
    // the bar stays there. The table export's own callbacks reset the range later.
    ui->进度条_后勤导出->setRange(0, 20);
    ui->进度条_后勤导出->setValue(std::min(ui->进度条_后勤导出->value() + 2, 20));
    ui->标签_后勤导出状态->setText(QStringLiteral("正在进行导出前的准备..."));
}

void ExpensePage::finishExport()
{
    // Only the frame is hidden. The bar and the label keep their last values until the next export
    // sets them.
    ui->外形框_后勤导出进度->hide();
}

void ExpensePage::ExportExpenses()
{
    using platform::SpreadsheetExport;
    // The dialog request is built first, but the dialog is shown only after the connection
    // succeeds.
    const platform::FileDialogRequest request = platform::exportSaveDialog(SpreadsheetExport::Expenses);

    // The dates bound the tables to export: each must name a date, or the
    // box that does not is reported and nothing is exported.
    bool anyTicked = false;
    for (const ExpenseExportTable &table : expenseExportTables()) {
        // Check boxes are found by the object name each table entry carries. A box that is not
        // found counts as unticked.
        auto *box = findChild<QCheckBox *>(QString::fromUtf16(table.checkBox));
        anyTicked = anyTicked || (box && box->isChecked());
    }
    // With nothing ticked the dates are not checked. The export still goes on to write a workbook
    // without any table data.
    if (anyTicked) {
        QDateTime first, last;
        // The first date that fails shows its message and stops the export before any connection
        // is made.
        if (!appshell::readFilterDate(ui->编辑框_后勤支出_从日期->text(), QStringLiteral("从日期"), first,
                                      ui->编辑框_后勤支出_从日期)
            || !appshell::readFilterDate(ui->编辑框_后勤支出_到日期->text(), QStringLiteral("到日期"), last,
                                         ui->编辑框_后勤支出_到日期))
            return;
    }

    platform::DbConnection &db = connection();
    platform::RecordSet &rs = recordSet();
    // A failed connection returns here, and the message is the one given to connectPair.
    if (!appshell::DbAccess::connectPair(db, rs, QStringLiteral("rzhq.mdb"),
                                         appshell::OpenMessages::given(QStringLiteral("数据库连接失败!"))))
        return;
    const QString path = platform::dialogs().saveFile(request);
    // A cancelled dialog closes the connection. The progress frame was never shown.
    if (path.isEmpty()) {
        platform::showMessage(platform::exportCancelledMessage(SpreadsheetExport::Expenses));
        db.close();
        return;
    }

    ui->外形框_后勤导出进度->show();
    // The timer runs only while the workbook is prepared. It stops before the per-table callbacks
    // take over the bar.
    setExportTimerRunning(true);
    platform::XlsWorkbook book(path);   // the built-in spreadsheet application starts at once
    prepareExpenseWorkbook(book);
    setExportTimerRunning(false);

    // The three callbacks set the bar's range, its position and the status text. The repaint is
    // needed because the export runs inside this handler, so the frame would not otherwise be
    // redrawn until it ends.
    const ExportProgress progress{
        [this](int minimum, int maximum) { ui->进度条_后勤导出->setRange(minimum, maximum); },
        [this](int position) { ui->进度条_后勤导出->setValue(position); },
        [this](const QString &status) {
            ui->标签_后勤导出状态->setText(status);
            ui->外形框_后勤导出进度->repaint();
        },
    };
    // The raw box texts are handed to every table export as its date range.
    const QString from = ui->编辑框_后勤支出_从日期->text();
    const QString to = ui->编辑框_后勤支出_到日期->text();
    for (const ExpenseExportTable &table : expenseExportTables()) {
        // Unticked or missing boxes are skipped, as in the check above.
        auto *box = findChild<QCheckBox *>(QString::fromUtf16(table.checkBox));
        if (!box || !box->isChecked())
            continue;
        if (!exportExpenseTable(rs, book, table, from, to, progress)) {
            // Nothing is written, not even the tables already exported.
            platform::showMessage(QString::fromUtf16(table.openFailed));
            // A failed table closes the record set and the connection and hides the frame. The
            // workbook is never saved.
            rs.close();
            db.close();
            finishExport();
            return;
        }
    }
    // The connection is closed before the save, since the workbook no longer needs the database.
    db.close();

    QString error;
    if (!book.save(path, &error)) {
        // The file could not be written: say so instead of reporting success.
        finishExport();
        platform::showMessage(platform::exportFailedMessage(error));
        return;
    }
    // The status is set before the message box, so it shows while the message is up; finishExport
    // hides the frame afterwards.
    ui->标签_后勤导出状态->setText(QStringLiteral("导出完毕!"));
    platform::showMessage(platform::exportSucceededMessage(SpreadsheetExport::Expenses, path));
    finishExport();
}

} // namespace backoffice

APPSHELL_REGISTER_PAGE("MainWindow", 7, backoffice::ExpensePage);
