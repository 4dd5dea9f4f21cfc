#include "operations/fleet/refuelpage.h"

#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "operations/fleet/fleetstore.h"
#include "operations/choicebox.h"
#include "operations/recordforms.h"
#include "platform/columnwidths.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/workprogress.h"
#include "ui_refuelpage.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

namespace operations {

namespace {

const QString kTable = QStringLiteral("加油记录");
const QString kQueryCaption = QStringLiteral("查  询");
const QString kCloseQueryCaption = QStringLiteral("关闭查询");

platform::PositionList &refuelPositions()
{
    return *appshell::state().RefuelPositions;
}

// The listed fields; 合计费用 is titled "费用".
const QStringList kListedFields = {QStringLiteral("车牌号"), QStringLiteral("司机"),   QStringLiteral("加油类型"),
                                   QStringLiteral("加油量"), QStringLiteral("单价"),   QStringLiteral("合计费用"),
                                   QStringLiteral("结款方式"), QStringLiteral("核批人")};
const QStringList kListTitles = {QStringLiteral("车牌号"), QStringLiteral("司机"),   QStringLiteral("加油类型"),
                                 QStringLiteral("加油量"), QStringLiteral("单价"),   QStringLiteral("费用"),
                                 QStringLiteral("结款方式"), QStringLiteral("核批人")};

} // namespace

RefuelPage::RefuelPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::RefuelPage>()),
      m_window(qobject_cast<appshell::FleetWindow *>(parent))
{
    ui->setupUi(this);
    ui->组合框_加油_加油类型->setCurrentIndex(-1);
    ui->组合框_加油_结款方式->setCurrentIndex(-1);
    makeChoiceBox(ui->组合框_加油_加油类型);
    makeChoiceBox(ui->组合框_加油_结款方式);
    QTreeView *view = ui->超级列表框_加油_查询结果;
    m_rows.setRows(kListTitles, nullptr);
    view->setModel(&m_rows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each column is at least as wide as its title.
    for (int column = 0; column < m_rows.columnCount(); ++column)
        view->setColumnWidth(column, qMax(54, view->header()->sectionSizeHint(column)));

    connect(ui->按钮_加油_保存, &QPushButton::clicked, this, &RefuelPage::SaveRefuelling);
    connect(ui->按钮_加油_查询, &QPushButton::clicked, this, &RefuelPage::QueryRefuellings);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RefuelPage::ShowRefuellingRecord);
    // The total is worked out each time its box gets the focus.
    ui->编辑框_加油_合计费用->installEventFilter(this);
}

RefuelPage::~RefuelPage() = default;

QTreeView *RefuelPage::resultList() const
{
    return ui->超级列表框_加油_查询结果;
}

appshell::FleetWindow *RefuelPage::fleetWindow() const
{
    return m_window ? m_window : qobject_cast<appshell::FleetWindow *>(window());
}

bool RefuelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->编辑框_加油_合计费用 && event->type() == QEvent::FocusIn)
        ComputeRefuellingTotal();
    return QWidget::eventFilter(watched, event);
}

void RefuelPage::prepareRefuellingEntry()
{
    const QString now = platform::dateTimeToText(platform::now());
    ui->编辑框_加油_日期->setText(now);
    ui->编辑框_加油_从日期->setText(now);
    ui->编辑框_加油_到日期->setText(now);
}

void RefuelPage::SaveRefuelling()
{
    if (!appshell::requireText(ui->编辑框_加油_车牌号, QStringLiteral("请输入车牌号,这是必须的信息.")))
        return;
    QDateTime date;
    if (!appshell::readDateBox(ui->编辑框_加油_日期, QStringLiteral("日期"), date))
        return;
    // Fuel, its price and the sum paid are never below zero.
    if (!appshell::checkNumberBoxes({{ui->编辑框_加油_加油量, QStringLiteral("加油量"), platform::NumberRange::Amount},
                                     {ui->编辑框_加油_单价, QStringLiteral("单价"), platform::NumberRange::Amount},
                                     {ui->编辑框_加油_合计费用, QStringLiteral("合计费用"), platform::NumberRange::Amount}}))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    const fleet::Values values = {
        {QStringLiteral("车牌号"), ui->编辑框_加油_车牌号->text()},
        {QStringLiteral("司机"), ui->编辑框_加油_司机->text()},
        {QStringLiteral("日期"), date},
        {QStringLiteral("加油站"), ui->编辑框_加油_加油站->text()},
        {QStringLiteral("加油类型"), ui->组合框_加油_加油类型->currentText()},
        {QStringLiteral("加油量"), platform::textToNumber(ui->编辑框_加油_加油量->text())},
        {QStringLiteral("单价"), platform::textToNumber(ui->编辑框_加油_单价->text())},
        {QStringLiteral("合计费用"), platform::textToNumber(ui->编辑框_加油_合计费用->text())},
        {QStringLiteral("结款方式"), ui->组合框_加油_结款方式->currentText()},
        {QStringLiteral("核批人"), ui->编辑框_加油_核批人->text()},
    };
    // A stored refuelling leaves the form for the next one, so that a second
    // click cannot store it again; when nothing was stored the form keeps
    // what was typed.
    if (fleet::report(fleet::appendRecord(*window, kTable, values),
                      {.done = QStringLiteral("保存成功!"),
                       .notConnected = QStringLiteral("连接数据库失败!"),
                       .notOpened = QStringLiteral("打开数据表失败!"),
                       .notAppended = QStringLiteral("添加新记录失败!"),
                       .failed = QStringLiteral("保存失败!")}))
        resetRefuellingForm();
}

void RefuelPage::resetRefuellingForm()
{
    appshell::clearBoxes({ui->编辑框_加油_车牌号, ui->编辑框_加油_司机});
    ui->编辑框_加油_日期->setText(platform::dateTimeToText(platform::now()));
    ui->编辑框_加油_加油站->clear();
    ui->组合框_加油_加油类型->setCurrentIndex(-1);
    appshell::clearBoxes({ui->编辑框_加油_加油量, ui->编辑框_加油_单价, ui->编辑框_加油_合计费用});
    ui->组合框_加油_结款方式->setCurrentIndex(-1);
    ui->编辑框_加油_核批人->clear();
    m_showsRecord = false;
}

void RefuelPage::ComputeRefuellingTotal()
{
    const double price = platform::textToNumber(ui->编辑框_加油_单价->text());
    const double quantity = platform::textToNumber(ui->编辑框_加油_加油量->text());
    // A product no column holds is shown as it is, so that the save refuses
    // it rather than storing 0.
    ui->编辑框_加油_合计费用->setText(platform::computedNumberText(static_cast<long double>(price) * quantity));
}

void RefuelPage::QueryRefuellings()
{
    if (ui->按钮_加油_查询->text() == kCloseQueryCaption)
        closeQuery();
    else
        listRefuellings();
}

void RefuelPage::listRefuellings()
{
    const QString from = ui->编辑框_加油_从日期->text();
    const QString to = ui->编辑框_加油_到日期->text();
    if (from.isEmpty() || to.isEmpty()) {
        platform::showMessage(QStringLiteral("请先输入需要查询的日期范围,从某某日期到某某日期!"));
        ui->编辑框_加油_从日期->setFocus();
        return;
    }
    // A bound that cannot be read is named rather than matching nothing.
    QDateTime fromDate;
    QDateTime toDate;
    if (!appshell::readFilterDate(from, QStringLiteral("从日期"), fromDate, ui->编辑框_加油_从日期)
        || !appshell::readFilterDate(to, QStringLiteral("到日期"), toDate, ui->编辑框_加油_到日期))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    // Both bounds are excluded; the date texts are compared as date-times.
    auto shown = std::make_shared<platform::TextRows>();
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 0, this);
    const auto step = progress.reporter();
    const fleet::Result result = fleet::listRows(*window, kTable, QStringLiteral("日期 > ? and 日期 < ?"),
                                                 {fromDate, toDate}, kListedFields, shown.get(), step);
    progress.finish();
    // Without records, or stopped by the user, the list shows nothing new:
    // the list, its positions and the caption stay as they were.
    if (!fleet::report(result, {.notConnected = QStringLiteral("数据库连接失败!"),
                                .notOpened = QStringLiteral("打开数据表失败!"),
                                .failed = QStringLiteral("没有找到您要查询的信息!"),
                                .withError = true}))
        return;

    platform::PositionList &list = refuelPositions();
    list.clear();
    for (int row = 0; row < shown->rowCount(); ++row)
        list.append(shown->position(row));
    QTreeView *view = ui->超级列表框_加油_查询结果;
    m_filling = true;
    m_rows.setRows(kListTitles, std::move(shown));
    // Every column as wide as its longest text, wherever it stands in
    // the list.
    platform::fitColumnsToAllRows(view);
    m_filling = false;

    ui->按钮_加油_查询->setText(kCloseQueryCaption);
    ui->按钮_加油_保存->setEnabled(false);
}

void RefuelPage::closeQuery()
{
    ui->按钮_加油_查询->setText(kQueryCaption);
    ui->按钮_加油_保存->setEnabled(true);
    m_filling = true;
    m_rows.clear();
    m_filling = false;
    // The form keeps what it shows.
}

void RefuelPage::ShowRefuellingRecord()
{
    if (m_filling)
        return;
    const QModelIndexList selected = resultList()->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    if (row < 0 || row >= m_rows.rows().rowCount()) {
        platform::showMessage(QStringLiteral("您选中的是空表项,请选择有信息的表项!"));
        return;
    }
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    fleet::Record r;
    const fleet::Result result =
        fleet::recordAt(*window, kTable, refuelPositions().forRow(row), &r);
    // A record that could not be read says why, one that is gone says so.
    // Either way the form shows no record rather than the one shown before
    // beside the row chosen; what was typed into a form that showed none
    // stays.
    if (!fleet::report(result, {.notConnected = QStringLiteral("数据库连接失败!"),
                                .notOpened = QStringLiteral("打开数据表失败!"),
                                .failed = QStringLiteral("没有找到您要查询的信息!"),
                                .withError = true})) {
        if (m_showsRecord)
            showRecord(fleet::Record());
        m_showsRecord = false;
        return;
    }
    showRecord(r);
    m_showsRecord = true;
}

void RefuelPage::showRecord(const QHash<QString, QString> &r)
{
    // Every field is shown, so that the form never holds a mix of two
    // records.
    ui->编辑框_加油_车牌号->setText(r.value(QStringLiteral("车牌号")));
    ui->编辑框_加油_司机->setText(r.value(QStringLiteral("司机")));
    ui->编辑框_加油_日期->setText(r.value(QStringLiteral("日期")));
    ui->编辑框_加油_加油站->setText(r.value(QStringLiteral("加油站")));
    setComboText(ui->组合框_加油_加油类型, r.value(QStringLiteral("加油类型")));
    ui->编辑框_加油_加油量->setText(r.value(QStringLiteral("加油量")));
    ui->编辑框_加油_单价->setText(r.value(QStringLiteral("单价")));
    ui->编辑框_加油_合计费用->setText(r.value(QStringLiteral("合计费用")));
    setComboText(ui->组合框_加油_结款方式, r.value(QStringLiteral("结款方式")));
    ui->编辑框_加油_核批人->setText(r.value(QStringLiteral("核批人")));
}

APPSHELL_REGISTER_PAGE("FleetWindow", 5, RefuelPage);

// Menu 调度 > 加油管理.
APPSHELL_REGISTER_HANDLER("OpenRefuelling", [](appshell::MainWindow &main, const QString &) {
    auto *window = new appshell::FleetWindow;
    main.ShowChildWindow(window, 5, QStringLiteral("车辆加油管理"), 464, 324,
                         QStringLiteral("车辆加油管理..."), [window]() {
                             if (auto *page = window->page<RefuelPage>(5))
                                 page->prepareRefuellingEntry();
                         });
});

} // namespace operations
