#include "backoffice/pay/salarypage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/pay/fixedpaypanel.h"
#include "backoffice/pay/fixedpaystore.h"
#include "backoffice/pay/salarystore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/programfolder.h"
#include "platform/tablecontrol.h"
#include "ui_salarypage.h"

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringDecoder>

namespace backoffice {

namespace {

const QString kSheetSource = QStringLiteral("数据源_工资签发表");
const QString kSalaryStatus = QStringLiteral("正在进行工资表操作");

const QString kBoxPrefix = QStringLiteral("编辑框_工资表_");

QString boxName(const QString &column)
{
    return kBoxPrefix + column;
}

// The explanation of the four funds; a missing file shows nothing. The
// file is GBK text; a file written as UTF-8 is read as such.
QString readFundsText()
{
    QFile file(platform::dataPath(QStringLiteral("四金.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::fromGbk(bytes) : text;
}

} // namespace

SalaryPage::SalaryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalaryPage>())
{
    ui->setupUi(this);

    // The twenty amount boxes take numbers, a fraction included (the stored
    // amount is its whole part); the two totals may be negative when the
    // deductions pass the gross pay.
    auto *wholeNumbers = new QRegularExpressionValidator(amountPattern(), this);
    auto *signedNumbers = new QRegularExpressionValidator(signedAmountPattern(), this);
    const QStringList &columns = salaryColumns();
    for (int i = 3; i < columns.size(); ++i) {
        if (columns.at(i) == QStringLiteral("发放日期"))
            continue;
        if (auto *box = findChild<QLineEdit *>(boxName(columns.at(i)))) {
            const bool total = columns.at(i) == QStringLiteral("应发工资")
                || columns.at(i) == QStringLiteral("实发工资");
            box->setValidator(total ? signedNumbers : wholeNumbers);
        }
    }
    ui->编辑框_工资表_应发工资->installEventFilter(this);
    ui->编辑框_工资表_实发工资->installEventFilter(this);

    // The sheet shows nothing until a query has filled it.
    sheetTable()->dataSource()->setName(kSheetSource);
    sheetTable()->unbind();

    // The fixed-pay frame lies hidden on the base frame, over the page.
    m_fixedPay = new FixedPayPanel(ui->外形框_工资表_底框);
    m_fixedPay->hide();

    connect(ui->按钮_工资表_保存, &QPushButton::clicked, this, &SalaryPage::SaveSalary);
    connect(ui->按钮_工资表_取消, &QPushButton::clicked, this, &SalaryPage::CancelSalaryEntry);
    connect(ui->按钮_工资表_姓名, &QPushButton::clicked, this, &SalaryPage::FillSalaryFormByName);
    connect(ui->按钮_工资表_开始查询, &QPushButton::clicked, this, &SalaryPage::QuerySalarySheet);
    connect(ui->按钮_工资表_打印工资签发表, &QPushButton::clicked, this, &SalaryPage::PrintSalarySheet);
    connect(ui->按钮_工资表_固定工资信息设置, &QPushButton::clicked, this,
            &SalaryPage::OpenFixedSalaryPanel);
    connect(m_fixedPay, &FixedPayPanel::closeRequested, this, &SalaryPage::CloseFixedSalaryPanel);
    // 按钮_工资表_退出 is wired by the main window.
}

SalaryPage::~SalaryPage() = default;

platform::TableControl *SalaryPage::sheetTable() const
{
    return ui->表格_工资表_工资签发表;
}

bool SalaryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->编辑框_工资表_应发工资)
            ComputeGrossSalary();
        else if (watched == ui->编辑框_工资表_实发工资)
            ComputeNetSalary();
    }
    return QWidget::eventFilter(watched, event);
}

void SalaryPage::OpenSalary(appshell::MainWindow &main)
{
    openDepartmentPage(main, appshell::MainWindow::Page工资表, QStringLiteral("外形框_工资表_底框"), 492,
                       kSalaryStatus);
    ui->编辑框_工资表_四金说明->setPlainText(readFundsText());
    ui->编辑框_工资表_发放日期->setText(platform::dateToText(platform::today()));
    ResetSalaryForm();
    // Coming back to the page, the fixed pay found on an earlier visit can
    // no longer be changed.
    m_fixedPay->endChangeMode();
}

void SalaryPage::ResetSalaryForm()
{
    appshell::clearBoxes({ui->编辑框_工资表_姓名, ui->编辑框_工资表_部门, ui->编辑框_工资表_职务,
                          ui->编辑框_工资表_请假扣款, ui->编辑框_工资表_迟到罚款, ui->编辑框_工资表_早退罚款,
                          ui->编辑框_工资表_违规操作罚款, ui->编辑框_工资表_个人所得税,
                          ui->编辑框_工资表_养老保险金, ui->编辑框_工资表_住房公积金,
                          ui->编辑框_工资表_失业保险金, ui->编辑框_工资表_医疗保险金,
                          ui->编辑框_工资表_应发工资, ui->编辑框_工资表_实发工资});
    // No salary sheet is shown until the next query.
    sheetTable()->setDataSourceName(QString());
}

void SalaryPage::CancelSalaryEntry()
{
    ResetSalaryForm();
}

void SalaryPage::FillSalaryFormByName()
{
    const QString name = appshell::keyText(ui->编辑框_工资表_姓名);
    if (!appshell::requireText(name, QStringLiteral("请先输入姓名!"), ui->编辑框_工资表_姓名))
        return;
    if (!appshell::MainWindow::instance())
        return;
    QStringList texts;
    appshell::ShownRecord found;
    QString error;
    const FixedPayResult result =
        findFixedPayOnMainPair(name, &texts, &found, &error).value_or(FixedPayResult::NoConnection);
    // When no row has the name, or the rows cannot be read, the boxes the
    // lookup fills are emptied (the name stays), so that no pay of the
    // employee shown before is saved under this name. Finding none says
    // nothing; a failed opening says why (a failed read has been told).
    if (result != FixedPayResult::Ok)
        texts = QStringList{name};
    appshell::setBoxTexts(this, kBoxPrefix, fixedPayColumns(), texts);
    reportTableOpening(result, QStringLiteral("打开数据库失败!"), error);
}

void SalaryPage::ComputeGrossSalary()
{
    ui->编辑框_工资表_应发工资->setText(platform::integerToText(grossSalary(boxTexts())));
}

void SalaryPage::ComputeNetSalary()
{
    // From the gross-pay box as it stands, not from a new sum.
    const qint64 gross = platform::textToInteger(ui->编辑框_工资表_应发工资->text());
    ui->编辑框_工资表_实发工资->setText(platform::integerToText(netSalary(gross, boxTexts())));
}

void SalaryPage::SaveSalary()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    // The name is stored as the fixed pay knows it, without blanks.
    appshell::keyText(ui->编辑框_工资表_姓名);
    if (!appshell::requireText(ui->编辑框_工资表_姓名, QStringLiteral("请输入该员工姓名!")))
        return;
    // A pay date that cannot be read is refused; the form keeps it.
    QDateTime payDate;
    if (!appshell::readDateBox(ui->编辑框_工资表_发放日期, QStringLiteral("发放日期"), payDate))
        return;
    // Each amount typed, and the two totals the save works out from them,
    // within their columns.
    QStringList amounts = salaryColumns().mid(3);
    for (const QString &column : {QStringLiteral("应发工资"), QStringLiteral("实发工资"), QStringLiteral("发放日期")})
        amounts.removeAll(column);
    const QVariantList values = salaryValues(boxTexts());
    const int gross = int(salaryColumns().indexOf(QStringLiteral("应发工资")));
    const int net = int(salaryColumns().indexOf(QStringLiteral("实发工资")));
    // The items, deductions, funds and deposits are each stored in a column
    // of their own and are never below zero; the net pay may be, when the
    // deductions pass the gross pay.
    if (!appshell::checkNumberColumns(this, kBoxPrefix, amounts, platform::NumberRange::Count)
        || !appshell::checkNumberText(values.value(gross).toString(), QStringLiteral("应发工资"),
                                      platform::NumberRange::Integer, ui->编辑框_工资表_应发工资)
        || !appshell::checkNumberText(values.value(net).toString(), QStringLiteral("实发工资"),
                                      platform::NumberRange::Integer, ui->编辑框_工资表_实发工资))
        return;
    // The two boxes show the totals worked out again from the items, so
    // that what the page shows is what it stores.
    ui->编辑框_工资表_应发工资->setText(values.value(gross).toString());
    ui->编辑框_工资表_实发工资->setText(values.value(net).toString());
    if (main && appendSalary(main->数据库连接_主界面, main->记录集_主界面, values)) {
        platform::showMessage(QStringLiteral("保存成功!"));
        ResetSalaryForm();
        // The form is ready for the next employee; the totals boxes go on
        // showing the totals just stored until they are worked out anew.
        ui->编辑框_工资表_应发工资->setText(values.value(gross).toString());
        ui->编辑框_工资表_实发工资->setText(values.value(net).toString());
    } else {
        // The form keeps what was typed, so the save can be tried again.
        platform::showMessage(QStringLiteral("保存失败!"));
    }
}

void SalaryPage::QuerySalarySheet()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    const QString dateText = ui->编辑框_工资表_查询发放日期->text();
    if (!appshell::requireText(dateText, QStringLiteral("请先输入要查询的工资发放日期!"),
                               ui->编辑框_工资表_查询发放日期))
        return;
    QDateTime payDay;
    if (!appshell::readFilterDate(dateText, QStringLiteral("发放日期"), payDay, ui->编辑框_工资表_查询发放日期)) {
        // No sheet of an earlier date stays beside the new text.
        sheetTable()->setDataSourceName(QString());
        return;
    }
    if (!main)
        return;
    QList<QStringList> rows;
    QString error;
    const SalarySheetResult result =
        querySalarySheet(main->数据库连接_主界面, main->记录集_主界面, dateText, &rows, &error);
    if (!reportTableOpening(result, QStringLiteral("数据库连接失败!"), error)
        || result == SalarySheetResult::ReadFailed) {
        // The failure has been told; no sheet of an earlier date stays.
        sheetTable()->setDataSourceName(QString());
        return;
    }

    // A fresh sheet from the template each time; the table stays unbound
    // while it is filled.
    platform::TableControl *table = sheetTable();
    table->loadFile(platform::programPath(QStringLiteral("grd/gzffb_moban.grd")));
    table->setDataSourceName(QString());
    if (result == SalarySheetResult::NotFound) {
        platform::showMessage(QStringLiteral("没有查询到信息!请确认输入的日期无误后再次查询."));
        return;
    }
    const int n = int(rows.size());
    constexpr int kHeaderRows = 3;
    table->addRows(n);
    table->formatBlock(kHeaderRows + 1, 1, n, 14, 5);
    table->formatBlock(kHeaderRows + 1, 1, n, 14, 47);
    table->setCellText(2, 12, dateText);
    table->setCellText(2, 3, appshell::state().OperatorSession.姓名);
    for (int k = 1; k <= n; ++k) {
        const QStringList &row = rows.at(k - 1);
        for (int c = 1; c <= kSalarySheetColumns; ++c)
            table->setCellText(k + kHeaderRows, c, row.value(c - 1));
    }
    table->setDataSourceName(kSheetSource);
}

void SalaryPage::PrintSalarySheet()
{
    sheetTable()->printPreview();
}

void SalaryPage::OpenFixedSalaryPanel()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    QWidget *client = main ? static_cast<QWidget *>(main) : window();
    // In the middle of the main window's client area, raised by 75.
    const int left = int(client->width() / 2.0 - m_fixedPay->width() / 2.0);
    const int top = int(client->height() / 2.0 - m_fixedPay->height() / 2.0 - 75);
    m_fixedPay->move(qMax(0, left), qMax(0, top));
    m_fixedPay->raise();
    m_fixedPay->show();
    if (main)
        main->SetOperationStatus(QStringLiteral("工资固定信息设置"));
    setPageButtonsEnabled(false);
}

void SalaryPage::CloseFixedSalaryPanel()
{
    m_fixedPay->hide();
    if (appshell::MainWindow *main = appshell::MainWindow::instance())
        main->SetOperationStatus(kSalaryStatus);
    setPageButtonsEnabled(true);
}

void SalaryPage::setPageButtonsEnabled(bool enabled)
{
    for (QPushButton *button : {ui->按钮_工资表_保存, ui->按钮_工资表_取消, ui->按钮_工资表_打印工资签发表,
                                ui->按钮_工资表_固定工资信息设置, ui->按钮_工资表_姓名,
                                ui->按钮_工资表_开始查询, ui->按钮_工资表_退出})
        button->setEnabled(enabled);
}

QStringList SalaryPage::boxTexts() const
{
    return appshell::boxTexts(this, kBoxPrefix, salaryColumns());
}

} // namespace backoffice

APPSHELL_REGISTER_PAGE("MainWindow", 6, backoffice::SalaryPage);

APPSHELL_REGISTER_HANDLER("OpenSalary", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<backoffice::SalaryPage>(appshell::MainWindow::Page工资表))
        page->OpenSalary(main);
});
