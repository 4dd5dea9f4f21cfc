#include "operations/shippinglists/shippinglistentrypage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/shippinglists/shippingliststore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/tablecontrol.h"
#include "platform/workprogress.h"
#include "ui_shippinglistentrypage.h"

#include <QAbstractItemDelegate>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>

namespace operations {

namespace {

const QString kDataSourceName = QStringLiteral("数据源_发货清单录入");

int &rowCounter()
{
    return appshell::state().ShippingListRowCount;
}

int &handAddedRows()
{
    return appshell::state().HandAddedRowCount;
}

// The refusal of a list whose goods wait no longer.
QString goneGoodsMessage(const QList<OutgoingGoodsSource> &gone)
{
    return QStringLiteral("保存失败!下列货物已不再等待发货(已保存在另一张发货清单上, 或已被改动), "
                          "本发货清单没有保存:\n")
        + goneGoodsText(gone)
        + QStringLiteral("\n请删去这些行, 或重新获取今日仓库出库清单后再保存.");
}

} // namespace

ShippingListEntryPage::ShippingListEntryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ShippingListEntryPage>())
{
    ui->setupUi(this);
    m_number.attach(ui->编辑框_发货清单_发货清单号);
    table()->setDataSourceName(kDataSourceName);
    // The page starts with the empty sheet; opening the page loads it again.
    if (!table()->loadFile(shippingListTemplatePath())) {
        table()->setRowCount(kShippingListHeaderRows);
        table()->setColumnCount(kShippingListColumns);
    }

    connect(ui->按钮_发货清单_获取当日出货清单, &QPushButton::clicked, this,
            &ShippingListEntryPage::LoadTodaysOutgoingGoods);
    connect(ui->按钮_发货清单_手动添加行, &QPushButton::clicked, this,
            &ShippingListEntryPage::FillShippingListRows);
    connect(ui->按钮_发货清单_统计, &QPushButton::clicked, this,
            &ShippingListEntryPage::TotalShippingListColumns);
    connect(ui->按钮_发货清单_添加行, &QPushButton::clicked, this,
            &ShippingListEntryPage::AddShippingListRowOnClick);
    connect(ui->按钮_发货清单_删除行, &QPushButton::clicked, this,
            &ShippingListEntryPage::DeleteShippingListRow);
    connect(ui->按钮_发货清单_打印, &QPushButton::clicked, this,
            &ShippingListEntryPage::PrintShippingList);
    connect(ui->按钮_发货清单_打印预览, &QPushButton::clicked, this,
            &ShippingListEntryPage::PreviewShippingList);
    connect(ui->按钮_发货清单_保存, &QPushButton::clicked, this,
            &ShippingListEntryPage::SaveShippingList);
    connect(ui->表格_发货清单录入, &platform::TableControl::keyPressed, this,
            &ShippingListEntryPage::AddShippingListRowOnEnter);
    // The Enter that ends a cell edit is reported right after the editor
    // closes; it only ends the edit.
    connect(table()->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this]() {
        m_editEnded = true;
        QTimer::singleShot(0, this, [this]() { m_editEnded = false; });
    });
    // 按钮_发货清单_返回主界面 is wired by the main window.
}

ShippingListEntryPage::~ShippingListEntryPage() = default;

platform::TableControl *ShippingListEntryPage::table() const
{
    return ui->表格_发货清单录入;
}

void ShippingListEntryPage::OpenShippingListEntry(appshell::MainWindow &main)
{
    showDepartmentPage(main, appshell::MainWindow::Page发货清单录入,
                       QStringLiteral("外形框_发货清单录入_底框"));
    platform::TableControl *t = table();
    if (!t->loadFile(shippingListTemplatePath())) {
        t->dataSource()->clear();
        t->setRowCount(kShippingListHeaderRows);
        t->setColumnCount(kShippingListColumns);
    }
    // The fresh sheet has its header rows only: the counter names its last
    // row, whatever a return from the page left in it. The rows typed by hand
    // count from here.
    rowCounter() = t->rowCount();
    handAddedRows() = 0;
    m_rowGoods.clear();
    m_number.propose();
    ui->编辑框_发货清单_制单日期->setText(shippingListDateText(platform::now()));
    enterDepartmentPage(main, QStringLiteral("发货清单录入..."));
}

void ShippingListEntryPage::AddShippingListRow()
{
    platform::TableControl *t = table();
    t->addRows(1);
    const int row = ++rowCounter();
    m_rowGoods.append(QList<OutgoingGoodsSource>());
    t->setRowHeight(row, kShippingListRowHeight);
    t->formatBlock(row, 1, 1, kShippingListColumns, kShippingListRowFormat);
    for (const ColumnSpan &span : kShippingListSpans)
        t->merge(row, span.column, 1, span.width);
}

void ShippingListEntryPage::AddShippingListRowOnClick()
{
    AddShippingListRow();
}

void ShippingListEntryPage::AddShippingListRowOnEnter(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_editEnded) {
            m_editEnded = false;
            return;
        }
        AddShippingListRow();
        ++handAddedRows();
        // The new row waits for its order number.
        table()->setCurrentCell(rowCounter(), 1);
    } else if (key == Qt::Key_Delete) {
        // The second hint of the page promises this.
        DeleteShippingListRow();
    }
}

void ShippingListEntryPage::removeListRows()
{
    int &count = rowCounter();
    if (count > kShippingListHeaderRows)
        table()->deleteRows(kShippingListHeaderRows + 1, count - kShippingListHeaderRows);
    count = kShippingListHeaderRows;
    handAddedRows() = 0;
    m_rowGoods.clear();
}

void ShippingListEntryPage::LoadTodaysOutgoingGoods()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return;
    removeListRows();
    // Many goods take a while: the progress shows over the main window,
    // which is not closed under the fill. A fill stopped halfway would leave
    // a list that only looks whole, so it cannot be cancelled.
    platform::WorkProgress progress(QStringLiteral("正在获取当日出货清单..."), 0, this,
                                    platform::WorkProgress::CannotCancel);
    QList<OutgoingGoodsSource> sources;
    QString error;
    const QList<ShippingListCells> rows = loadOutgoingGoods(
        main->数据库连接_主界面, main->记录集_主界面, &sources,
        [&progress](int done, int total) {
            // Reading and looking up the goods, then putting them on the list.
            progress.setTotal(total + total / 2);
            progress.step(done);
        },
        &error);
    // Goods that could not be read are said so; the list shows none of them.
    if (!error.isEmpty()) {
        progress.finish();
        platform::showMessage(QStringLiteral("查询失败!") + error);
    }

    platform::TableControl *t = table();
    t->unbind();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        progress.step(int(2 * rows.size() + i));
        const ShippingListCells &cells = rows.at(i);
        AddShippingListRow();
        const int row = rowCounter();
        m_rowGoods.last() = {sources.value(i)};
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            t->setCellText(row, it.key(), it.value());
    }
    writeHeaderRow();
    t->setDataSourceName(kDataSourceName);
    progress.finish();
}

void ShippingListEntryPage::writeHeaderRow()
{
    platform::TableControl *t = table();
    t->setCellText(kHeaderRow, kHeaderNumberColumn, m_number.number());
    t->setCellText(kHeaderRow, kHeaderDriverColumn, ui->编辑框_发货清单_司机姓名->text());
    t->setCellText(kHeaderRow, kHeaderFeeColumn, ui->编辑框_发货清单_司机运费->text());
    t->setCellText(kHeaderRow, kHeaderPlateColumn, ui->编辑框_发货清单_车牌号->text());
    t->setCellText(kHeaderRow, kHeaderDateColumn, ui->编辑框_发货清单_制单日期->text());
}

void ShippingListEntryPage::FillShippingListRows()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return;
    const int count = rowCounter();
    // The rows typed by hand are the last ones; never more than the list has
    // (none when a table file brought fewer rows than the header's).
    const int typed = qBound(0, handAddedRows(), qMax(0, count - kShippingListHeaderRows));
    const int firstRow = count - typed + 1;
    platform::TableControl *t = table();
    QStringList numbers;
    for (int row = firstRow; row <= count; ++row) {
        // A number is kept without the blanks typed around it.
        const QString number = normaliseOrderNumber(t->cellText(row, 1));
        if (number != t->cellText(row, 1))
            t->setCellText(row, 1, number);
        numbers << number;
    }
    // Each of these rows is given what waits of its order and is on no other
    // row of the list, its own earlier goods included.
    QString error;
    const QList<HandRowFill> fills = lookUpRecentOrders(main->数据库连接_主界面, main->记录集_主界面, numbers,
                                                        platform::today(), goodsOnList(firstRow, count), &error);
    if (!error.isEmpty()) {
        platform::showMessage(QStringLiteral("查询失败!") + error);
        return;
    }
    if (m_rowGoods.size() < count - kShippingListHeaderRows)
        m_rowGoods.resize(count - kShippingListHeaderRows);
    QStringList nothingWaiting;
    for (int i = 0; i < fills.size(); ++i) {
        const int row = firstRow + i;
        const HandRowFill &fill = fills.at(i);
        if (fill.result == HandRowFill::Result::NoOrder)
            continue;   // no order of the period: the row stays as it is
        // Goods the row showed before are no longer its own.
        QList<OutgoingGoodsSource> &rowGoods = m_rowGoods[row - kShippingListHeaderRows - 1];
        if (!rowGoods.isEmpty())
            clearFilledCells(row);
        rowGoods.clear();
        if (fill.result == HandRowFill::Result::NothingWaiting) {
            nothingWaiting << numbers.at(i);
            continue;
        }
        for (auto it = fill.cells.cbegin(); it != fill.cells.cend(); ++it)
            t->setCellText(row, it.key(), it.value());
        rowGoods = fill.goods;
    }
    if (!nothingWaiting.isEmpty())
        platform::showMessage(QStringLiteral("业务单号 %1 没有等待发货的货物(货物还没有出库, 或已在发货清单上), "
                                             "没有为其添加数据.")
                                  .arg(nothingWaiting.join(QStringLiteral("、"))));
}

void ShippingListEntryPage::clearFilledCells(int row)
{
    for (const int column : {2, 3, 4, 7, 9, 10, 12, 15, 20, 25, 27})
        table()->setCellText(row, column, QString());
}

void ShippingListEntryPage::DeleteShippingListRow()
{
    int &count = rowCounter();
    const int row = table()->currentRow();
    // Only list rows go: the header rows carry the sheet's titles.
    if (row <= kShippingListHeaderRows || row > count)
        return;
    table()->deleteRows(row, 1);
    if (row - kShippingListHeaderRows - 1 < m_rowGoods.size())
        m_rowGoods.removeAt(row - kShippingListHeaderRows - 1);
    --count;
    handAddedRows() = qMin(handAddedRows(), count - kShippingListHeaderRows);
}

void ShippingListEntryPage::TotalShippingListColumns()
{
    QLineEdit *const totals[] = {ui->编辑框_发货清单_总计件数, ui->编辑框_发货清单_总计截留件数,
                                 ui->编辑框_发货清单_总计重量, ui->编辑框_发货清单_总计体积};
    const int count = rowCounter();
    for (int i = 0; i < 4; ++i) {
        long double sum = 0;
        for (int row = kShippingListHeaderRows + 1; row <= count; ++row)
            sum = std::trunc(sum + platform::textToNumber(table()->cellText(row, kTotalColumns[i])));
        // A sum no column holds is shown as it is; the save refuses it.
        totals[i]->setText(platform::computedNumberText(sum));
    }
}

void ShippingListEntryPage::PrintShippingList()
{
    // The sheet carries this list's header, also when it was built by hand.
    writeHeaderRow();
    table()->print(true, QStringLiteral("发货清单打印"));
}

void ShippingListEntryPage::PreviewShippingList()
{
    writeHeaderRow();
    table()->printPreview(QStringLiteral("发货清单打印"));
}

QStringList ShippingListEntryPage::listedOrderNumbers()
{
    QStringList numbers;
    for (int row = kShippingListHeaderRows + 1; row <= rowCounter(); ++row) {
        const QString typed = table()->cellText(row, 1);
        const QString number = normaliseOrderNumber(typed);
        if (number != typed)
            table()->setCellText(row, 1, number);
        if (!number.isEmpty())
            numbers << number;
    }
    return numbers;
}

QList<OutgoingGoodsSource> ShippingListEntryPage::goodsOnList(int firstRow, int lastRow) const
{
    QList<OutgoingGoodsSource> goods;
    for (qsizetype i = 0; i < m_rowGoods.size(); ++i) {
        const int row = int(i) + kShippingListHeaderRows + 1;
        if (row < firstRow || row > lastRow)
            goods << m_rowGoods.at(i);
    }
    return goods;
}

void ShippingListEntryPage::SaveShippingList()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    if (!main)
        return;
    // The list's table file holds so many goods rows and no more.
    const int goodsRows = table()->rowCount() - kShippingListHeaderRows;
    if (goodsRows > kShippingListMostGoodsRows) {
        platform::showMessage(QStringLiteral("这张发货清单太长, 无法保存!一张发货清单最多只能有%1行货物, "
                                             "这张清单有%2行.\n请删去多出的%3行, 把这些货物放到下一张发货清单上.")
                                  .arg(kShippingListMostGoodsRows)
                                  .arg(goodsRows)
                                  .arg(goodsRows - kShippingListMostGoodsRows));
        return;
    }
    // The date text names the table file: it must be a date and fit a file
    // name.
    if (!shippingListFileNameFits(ui->编辑框_发货清单_制单日期->text())) {
        platform::showMessage(QStringLiteral("制单日期太长, 不能用作发货清单表格文件的文件名!请缩短制单日期后再保存."));
        ui->编辑框_发货清单_制单日期->setFocus();
        return;
    }
    QDateTime date;
    if (!appshell::readDateBox(ui->编辑框_发货清单_制单日期, QStringLiteral("制单日期"), date))
        return;
    // Without a counter the next list would be proposed the same number.
    if (appshell::serialCounterBlocksSaves(appshell::SerialKind::ShippingList)) {
        platform::showMessage(appshell::serialCounterUnavailableMessage(appshell::SerialKind::ShippingList));
        return;
    }
    // The stored totals and the sheet's header are those of the list as it
    // stands.
    TotalShippingListColumns();
    // The driver's fee and the totals are never below zero.
    const platform::NumberRange count = platform::NumberRange::Count;
    if (!appshell::checkNumberBoxes({{ui->编辑框_发货清单_司机运费, QStringLiteral("司机运费"), count},
                                     {ui->编辑框_发货清单_总计件数, QStringLiteral("总计件数"), count},
                                     {ui->编辑框_发货清单_总计截留件数, QStringLiteral("总计截留件数"), count},
                                     {ui->编辑框_发货清单_总计重量, QStringLiteral("总计重量"), count},
                                     {ui->编辑框_发货清单_总计体积, QStringLiteral("总计体积"), count}}))
        return;
    writeHeaderRow();

    const QString folder = shippingListTableFolder();
    ShippingListForm form;
    form.number = m_number.number();
    form.driver = ui->编辑框_发货清单_司机姓名->text();
    form.driverFee = ui->编辑框_发货清单_司机运费->text();
    form.plate = ui->编辑框_发货清单_车牌号->text();
    form.dateText = ui->编辑框_发货清单_制单日期->text();
    form.totalPieces = ui->编辑框_发货清单_总计件数->text();
    form.totalHeldBack = ui->编辑框_发货清单_总计截留件数->text();
    form.totalWeight = ui->编辑框_发货清单_总计重量->text();
    form.totalVolume = ui->编辑框_发货清单_总计体积->text();
    form.orderNumbers = listedOrderNumbers();
    form.goods = goodsOnList();

    // The number is used up only together with the stored list.
    appshell::SerialNumberIssue issue(appshell::SerialKind::ShippingList);
    platform::DbConnection &connection = main->数据库连接_主界面;
    const SaveOutcome outcome = saveShippingListRecord(
        connection, main->记录集_主界面, form, *table()->dataSource(), folder,
        [&](QString *reason) { return issue.prepare(connection, reason); });
    if (!outcome.saved) {
        issue.rollback();
        if (outcome.duplicate) {
            m_number.reportTaken(form.number);
        } else if (!outcome.goneGoods.isEmpty()) {
            platform::showMessage(goneGoodsMessage(outcome.goneGoods));
        } else {
            platform::showMessage(outcome.reason.isEmpty() ? QStringLiteral("保存失败!")
                                                           : QStringLiteral("保存失败!\n") + outcome.reason);
        }
        return;
    }
    issue.commit();
    // The list's orders were marked shipped and its goods left 出库临时表
    // with it (goods booked out but not on it wait for the next list).
    platform::showMessage(QStringLiteral("保存成功!"));
    ResetShippingListForm();
}

void ShippingListEntryPage::ResetShippingListForm()
{
    m_number.propose();
    appshell::clearBoxes({ui->编辑框_发货清单_司机姓名, ui->编辑框_发货清单_司机运费,
                          ui->编辑框_发货清单_车牌号, ui->编辑框_发货清单_总计件数,
                          ui->编辑框_发货清单_总计截留件数, ui->编辑框_发货清单_总计重量,
                          ui->编辑框_发货清单_总计体积});
    ui->编辑框_发货清单_制单日期->setText(shippingListDateText(platform::now()));
    removeListRows();
}

} // namespace operations

APPSHELL_REGISTER_PAGE("MainWindow", 3, operations::ShippingListEntryPage);

APPSHELL_REGISTER_HANDLER("OpenShippingListEntry", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<operations::ShippingListEntryPage>(appshell::MainWindow::Page发货清单录入))
        page->OpenShippingListEntry(main);
});
