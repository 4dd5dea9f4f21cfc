#include "operations/warehouse/othercitygoodspage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/warehousewindow.h"
#include "operations/warehouse/othercitygoodsstore.h"
#include "operations/warehouse/warehousepages.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/workprogress.h"
#include "ui_othercitygoodspage.h"

#include <QTimer>
#include <QTreeView>

namespace operations {

namespace {

const QString kQueryCaption = QStringLiteral("查 询");
const QString kChangeCaption = QStringLiteral("修 改");
const QStringList kListTitles = {QStringLiteral("品名"),   QStringLiteral("始发地"),   QStringLiteral("原包装"),
                                 QStringLiteral("件数"),   QStringLiteral("提货人"),   QStringLiteral("提货电话"),
                                 QStringLiteral("提货单位")};

// 查询 turns into 修改 while the list shows the found consignments.
appshell::ChangeModeButtons changeMode(const Ui::OtherCityGoodsPage &ui)
{
    return {ui.按钮_外地入埠_查询, kQueryCaption, kChangeCaption, ui.按钮_外地入埠_保存};
}

} // namespace

OtherCityGoodsPage::OtherCityGoodsPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::OtherCityGoodsPage>())
{
    ui->setupUi(this);
    ui->组合框_外地入埠_提货方式->setCurrentIndex(-1);
    // The page shares its window with the narrower warehouse pages: let the
    // boxes give way rather than widen the window those pages open in.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setMinimumWidth(24);
    ui->组合框_外地入埠_提货方式->setMinimumWidth(40);
    platform::setGbkLimit(ui->编辑框_外地入埠_品名, 12);
    platform::setGbkLimit(ui->编辑框_外地入埠_始发地, 20);
    platform::setGbkLimit(ui->编辑框_外地入埠_入库人, 8);
    platform::setGbkLimit(ui->编辑框_外地入埠_原包装, 12);
    platform::setGbkLimit(ui->编辑框_外地入埠_提货人姓名, 8);
    platform::setGbkLimit(ui->编辑框_外地入埠_提货人电话, 23);
    platform::setGbkLimit(ui->编辑框_外地入埠_提货人单位, 16);
    platform::setGbkLimit(ui->编辑框_外地入埠_提货人地址, 30);
    platform::setGbkLimit(ui->编辑框_外地入埠_出库人, 8);

    connect(ui->按钮_外地入埠_保存, &QPushButton::clicked, this, &OtherCityGoodsPage::SaveOtherCityGoods);
    connect(ui->按钮_外地入埠_查询, &QPushButton::clicked, this,
            &OtherCityGoodsPage::QueryOrUpdateOtherCityGoods);
    QTreeView *list = ui->超级列表框_外地入埠_查询列表;
    m_rows.setRows(kListTitles, nullptr);
    list->setModel(&m_rows);
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OtherCityGoodsPage::ShowOtherCityGoodsRecord);
    connect(ui->编辑框_外地入埠_从时间, &QLineEdit::textEdited, this, &OtherCityGoodsPage::endChangeMode);
    connect(ui->编辑框_外地入埠_到时间, &QLineEdit::textEdited, this, &OtherCityGoodsPage::endChangeMode);
    connect(ui->选择框_外地入埠_未提货, &QCheckBox::clicked, this, &OtherCityGoodsPage::endChangeMode);
}

OtherCityGoodsPage::~OtherCityGoodsPage() = default;

QTreeView *OtherCityGoodsPage::resultList() const
{
    return ui->超级列表框_外地入埠_查询列表;
}

void OtherCityGoodsPage::OpenOtherCityGoods(appshell::MainWindow &main)
{
    auto *window = new appshell::WarehouseWindow;
    auto *page = window->page<OtherCityGoodsPage>(3);
    main.ShowChildWindow(window, 3, QStringLiteral("外地入埠货物管理"), 572, 344,
                         QStringLiteral("外地入埠货物管理..."), [page]() {
                             if (page)
                                 page->prepareOpening();
                         });
}

void OtherCityGoodsPage::prepareOpening()
{
    const QString now = platform::dateTimeToText(platform::now());
    ui->编辑框_外地入埠_到达日期->setText(now);
    ui->编辑框_外地入埠_入库人->setText(appshell::state().OperatorSession.姓名);
    ui->编辑框_外地入埠_提货日期->setText(now);
}

bool OtherCityGoodsPage::readForm(OtherCityGoods &g)
{
    if (!appshell::readDateBox(ui->编辑框_外地入埠_到达日期, QStringLiteral("到达日期"), g.到达日期)
        || !appshell::readDateBox(ui->编辑框_外地入埠_提货日期, QStringLiteral("提货日期"), g.提货日期))
        return false;
    // Pieces, weight and volume are whole numbers never below zero.
    const platform::NumberRange count = platform::NumberRange::Count;
    if (!appshell::checkNumberBoxes({{ui->编辑框_外地入埠_件数, QStringLiteral("件数"), count},
                                     {ui->编辑框_外地入埠_重量, QStringLiteral("重量"), count},
                                     {ui->编辑框_外地入埠_体积, QStringLiteral("体积"), count}}))
        return false;
    g.品名 = ui->编辑框_外地入埠_品名->text();
    g.始发地 = ui->编辑框_外地入埠_始发地->text();
    g.入库人 = ui->编辑框_外地入埠_入库人->text();
    g.提货方式 = ui->组合框_外地入埠_提货方式->currentText();
    g.原包装 = ui->编辑框_外地入埠_原包装->text();
    g.件数 = platform::textToInteger(ui->编辑框_外地入埠_件数->text());
    g.重量 = platform::textToInteger(ui->编辑框_外地入埠_重量->text());
    g.体积 = platform::textToInteger(ui->编辑框_外地入埠_体积->text());
    g.提货人姓名 = ui->编辑框_外地入埠_提货人姓名->text();
    g.提货人电话 = ui->编辑框_外地入埠_提货人电话->text();
    g.提货人单位 = ui->编辑框_外地入埠_提货人单位->text();
    g.提货人地址 = ui->编辑框_外地入埠_提货人地址->text();
    g.出库人 = ui->编辑框_外地入埠_出库人->text();
    g.已提货 = ui->选择框_外地入埠_已提货->isChecked();
    return true;
}

void OtherCityGoodsPage::fillForm(const OtherCityGoods &g)
{
    ui->编辑框_外地入埠_品名->setText(g.品名);
    ui->编辑框_外地入埠_始发地->setText(g.始发地);
    ui->编辑框_外地入埠_到达日期->setText(platform::dateTimeToText(g.到达日期));
    ui->编辑框_外地入埠_入库人->setText(g.入库人);
    ui->组合框_外地入埠_提货方式->setCurrentText(g.提货方式);
    ui->编辑框_外地入埠_原包装->setText(g.原包装);
    ui->编辑框_外地入埠_件数->setText(QString::number(g.件数));
    ui->编辑框_外地入埠_重量->setText(QString::number(g.重量));
    ui->编辑框_外地入埠_体积->setText(QString::number(g.体积));
    ui->编辑框_外地入埠_提货人姓名->setText(g.提货人姓名);
    ui->编辑框_外地入埠_提货人电话->setText(g.提货人电话);
    ui->编辑框_外地入埠_提货人单位->setText(g.提货人单位);
    ui->编辑框_外地入埠_提货人地址->setText(g.提货人地址);
    ui->编辑框_外地入埠_提货日期->setText(platform::dateTimeToText(g.提货日期));
    ui->编辑框_外地入埠_出库人->setText(g.出库人);
    ui->选择框_外地入埠_已提货->setChecked(g.已提货);
}

void OtherCityGoodsPage::clearForm()
{
    appshell::clearBoxes({ui->编辑框_外地入埠_品名, ui->编辑框_外地入埠_始发地, ui->编辑框_外地入埠_原包装,
                          ui->编辑框_外地入埠_件数, ui->编辑框_外地入埠_重量, ui->编辑框_外地入埠_体积,
                          ui->编辑框_外地入埠_提货人姓名, ui->编辑框_外地入埠_提货人电话,
                          ui->编辑框_外地入埠_提货人单位, ui->编辑框_外地入埠_提货人地址,
                          ui->编辑框_外地入埠_出库人});
    ui->组合框_外地入埠_提货方式->setCurrentIndex(-1);
    ui->组合框_外地入埠_提货方式->setEditText(QString());
    ui->选择框_外地入埠_已提货->setChecked(false);
    prepareOpening();
    m_showsStoredGoods = false;
    m_formRow = -1;
}

void OtherCityGoodsPage::SaveOtherCityGoods()
{
    if (m_showsStoredGoods) {
        // Only a new consignment is saved; a stored one is changed through
        // the list's change mode.
        platform::showMessage(QStringLiteral("表单中是已保存的外地入埠货物, 不能再作为新货物保存!"));
        return;
    }
    OtherCityGoods goods;
    if (!readForm(goods))
        return;
    const WarehousePair pair = warehousePair(this);
    if (appendOtherCityGoods(pair.connection, pair.recordSet, goods)) {
        platform::showMessage(QStringLiteral("保存成功!"));
        // The consignment is stored: a second click must not store it again.
        clearForm();
    } else {
        platform::showMessage(QStringLiteral("保存失败!"));
    }
}

void OtherCityGoodsPage::endChangeMode()
{
    if (!changeMode(*ui).isOn())
        return;
    {
        const QSignalBlocker blocker(resultList()->selectionModel());
        m_rows.clear();
    }
    m_listed.clear();
    m_formRow = -1;
    setLastOtherCityGoodsFilter({});
    changeMode(*ui).set(false);
    // Saving is possible again: the consignment shown must not be stored a
    // second time as a new one.
    if (m_showsStoredGoods)
        clearForm();
}

void OtherCityGoodsPage::QueryOrUpdateOtherCityGoods()
{
    changeMode(*ui).onQueryClicked([this] { changeCollectedFlag(); }, [this] { runQuery(); });
}

void OtherCityGoodsPage::runQuery()
{
    QLineEdit *fromBox = ui->编辑框_外地入埠_从时间;
    QLineEdit *toBox = ui->编辑框_外地入埠_到时间;
    if (fromBox->text().isEmpty() && toBox->text().isEmpty()) {
        platform::showMessage(QStringLiteral("请先输入要查询的时间范围!"));
        fromBox->setFocus();
        return;
    }
    // Both bounds are needed; one left empty or unreadable is named and
    // nothing is looked for.
    QDateTime from, to;
    if (!appshell::readFilterDate(fromBox->text(), QStringLiteral("从时间"), from, fromBox)
        || !appshell::readFilterDate(toBox->text(), QStringLiteral("到时间"), to, toBox))
        return;
    const OtherCityGoodsFilter filter =
        otherCityGoodsFilterFor(from, to, ui->选择框_外地入埠_未提货->isChecked());
    setLastOtherCityGoodsFilter(filter);

    m_rows.clear();
    m_listed.clear();
    // The rows listed now are new: none of them is shown in the form yet.
    m_formRow = -1;
    const WarehousePair pair = warehousePair(this);
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 0, this);
    const auto step = progress.reporter();
    auto shown = std::make_shared<platform::TextRows>();
    const bool read = listOtherCityGoods(pair.connection, pair.recordSet, filter, shown.get(), &m_listed, step);
    progress.finish();
    if (!read) {
        // The list could not be read, and the page has said why: that is
        // no "没有记录!", and the page stays where a query starts.
        ui->按钮_外地入埠_保存->setEnabled(true);
        return;
    }
    if (progress.wasCancelled()) {
        // Stopped by the user: the list shows nothing and the page is back
        // where a query starts, without a message.
        ui->按钮_外地入埠_保存->setEnabled(true);
        return;
    }
    if (shown->isEmpty()) {
        platform::showMessage(QStringLiteral("没有记录!"));
        ui->按钮_外地入埠_保存->setEnabled(true);
        return;
    }
    m_rows.setRows(kListTitles, std::move(shown));
    changeMode(*ui).set(true);
}

void OtherCityGoodsPage::changeCollectedFlag()
{
    QTreeView *list = resultList();
    const QModelIndex current = list->currentIndex();
    // The change writes the form into the row whose consignment the form
    // shows, and into no other.
    if (!current.isValid() || !list->selectionModel()->isRowSelected(current.row())
        || current.row() != m_formRow) {
        // No row chosen: nothing to change.
        platform::showMessage(QStringLiteral("请先在列表中选择要修改的记录!"));
        return;
    }
    // The change stores the form as it stands, as the save would, and the
    // 已提货 flag.
    OtherCityGoods goods;
    if (!readForm(goods))
        return;
    const WarehousePair pair = warehousePair(this);
    switch (updateOtherCityGoods(pair.connection, pair.recordSet, m_listed.forRow(current.row()), goods)) {
    case ListedGoods::Done:
        platform::showMessage(QStringLiteral("修改'已提货'标志成功!"));
        break;
    case ListedGoods::Changed:
        listAnew();
        return;
    case ListedGoods::Failed:
        platform::showMessage(QStringLiteral("修改'已提货'标志失败!"));
        break;
    }
    changeMode(*ui).set(false);
    runQuery();
    // When the query that follows lists nothing (or cannot run, or is
    // stopped), the consignment just changed is stored and shown by no row:
    // the form is emptied, so that the save (enabled again) cannot store it
    // a second time.
    if (!changeMode(*ui).isOn())
        clearForm();
}

void OtherCityGoodsPage::ShowOtherCityGoodsRecord()
{
    const QModelIndex current = resultList()->currentIndex();
    if (!current.isValid())
        return;
    OtherCityGoods goods;
    const WarehousePair pair = warehousePair(this);
    switch (readOtherCityGoods(pair.connection, pair.recordSet, m_listed.forRow(current.row()), goods)) {
    case ListedGoods::Done:
        fillForm(goods);
        m_showsStoredGoods = true;
        m_formRow = current.row();
        break;
    case ListedGoods::Changed:
        // The list is filled anew once the click that chose the row is done
        // with it, so that the click marks no row of the new list.
        QTimer::singleShot(0, this, [this] { listAnew(); });
        break;
    case ListedGoods::Failed:
        // The consignment could not be read (the message said why): the
        // form shows no consignment, rather than the one shown before
        // beside this row, and the change mode ends with the list, so that
        // no change can write one consignment's values into another's row.
        clearForm();
        QTimer::singleShot(0, this, [this] { endChangeMode(); });
        break;
    }
}

void OtherCityGoodsPage::listAnew()
{
    // The row no longer names the consignment it listed (another desk
    // changed or deleted it, or its place went to another record): nothing
    // of it is shown or stored, and the list shows the consignments as they
    // are now.
    platform::showMessage(appshell::shownRecordChangedMessage());
    changeMode(*ui).set(false);
    runQuery();
    clearForm();
    // No row is current: the list getting the focus back shows nothing.
    const QSignalBlocker blocker(resultList()->selectionModel());
    resultList()->setCurrentIndex(QModelIndex());
}

} // namespace operations
