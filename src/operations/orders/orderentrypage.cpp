#include "operations/orders/orderentrypage.h"

#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/orders/capitalamount.h"
#include "operations/orders/orderstore.h"
#include "operations/recordforms.h"
#include "platform/columnwidths.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/pendingevents.h"
#include "platform/programfolder.h"
#include "platform/tablecontrol.h"
#include "platform/tableprinter.h"
#include "ui_orderentrypage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPrinter>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>

namespace operations {

namespace {

constexpr int kPendingRefreshInterval = 60000;
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Columns of the pending list.
enum PendingColumn { Col检货号, Col检货时间, Col货物名称, Col件数, Col重量, Col体积, Col计泡否, Col计泡重量 };

// A customer table that could not be read, with the platform's error text
// (which tells the cause) when there is one.
void reportCustomerTable(OpenOutcome outcome, const QString &error = QString())
{
    if (outcome == OpenOutcome::NotConnected)
        platform::showMessage(QStringLiteral("数据库连接失败!") + error);
    else if (outcome == OpenOutcome::NotOpened)
        platform::showMessage(QStringLiteral("打开客户信息表失败!") + error);
}

} // namespace

OrderEntryPage::OrderEntryPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::OrderEntryPage>())
{
    ui->setupUi(this);
    m_number.attach(ui->编辑框_受理_业务单号);

    // Edit limits in GBK bytes.
    const std::pair<QLineEdit *, int> limits[] = {
        {ui->编辑框_受理_业务单号, 9},      {ui->编辑框_受理_实际发货单位, 16}, {ui->编辑框_受理_到达地, 14},
        {ui->编辑框_受理_委托人姓名, 8},    {ui->编辑框_受理_委托地址, 30},     {ui->编辑框_受理_委托电话, 11},
        {ui->编辑框_受理_委托手机, 11},     {ui->编辑框_受理_收货人姓名, 8},    {ui->编辑框_受理_收货单位, 20},
        {ui->编辑框_受理_收货地址, 30},     {ui->编辑框_受理_收货电话, 11},     {ui->编辑框_受理_收货手机, 11},
        {ui->编辑框_受理_货物名称, 20},     {ui->编辑框_受理_原包装, 10},       {ui->编辑框_受理_代收货款金额, 7},
        {ui->编辑框_受理_货物声明价值, 9},
    };
    for (const auto &[edit, bytes] : limits)
        platform::setGbkLimit(edit, bytes);

    // The consignor combo keeps what is typed; matching is done by
    // MatchConsignorCompany alone.
    QComboBox *consignor = ui->组合框_受理_委托单位;
    consignor->setCompleter(nullptr);
    consignor->setInsertPolicy(QComboBox::NoInsert);
    // The companies that contain the typed text show in a list under the
    // box; the typed text stays as it is until one of them is picked.
    m_consignorMatches = new QCompleter(consignor->model(), this);
    m_consignorMatches->setCompletionMode(QCompleter::PopupCompletion);
    m_consignorMatches->setFilterMode(Qt::MatchContains);
    m_consignorMatches->setCaseSensitivity(Qt::CaseSensitive);
    m_consignorMatches->setWidget(consignor->lineEdit());
    connect(m_consignorMatches, qOverload<const QString &>(&QCompleter::activated), this,
            [this](const QString &company) { setComboText(ui->组合框_受理_委托单位, company); });
    for (QComboBox *combo : {ui->组合框_受理_发货方式, ui->组合框_受理_发货类型, ui->组合框_受理_结算方式, consignor})
        combo->setCurrentIndex(-1);

    // The print table stays hidden; it only feeds the print preview.
    ui->表格_受理_打印->setDataSourceName(QStringLiteral("数据源_受理_打印"));
    ui->表格_受理_打印->hide();

    connect(ui->按钮_受理_保存, &QPushButton::clicked, this, &OrderEntryPage::SaveOrder);
    connect(ui->按钮_受理_清空重写, &QPushButton::clicked, this, &OrderEntryPage::ClearOrderEntry);
    connect(ui->按钮_受理_打印, &QPushButton::clicked, this, &OrderEntryPage::PrintOrder);
    connect(ui->按钮_受理_委托单位, &QPushButton::clicked, this, &OrderEntryPage::FindConsignorByCompany);
    connect(ui->按钮_受理_委托人, &QPushButton::clicked, this, &OrderEntryPage::FindConsignorByContact);
    connect(consignor->lineEdit(), &QLineEdit::textEdited, this, &OrderEntryPage::MatchConsignorCompany);
    connect(ui->编辑框_受理_实收费用, &QLineEdit::textChanged, this, &OrderEntryPage::ShowFeeInCapitals);

    connect(ui->选择框_受理_代收货款否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderCodAmount);
    connect(ui->选择框_受理_保险否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderInsurance);
    connect(ui->选择框_受理_派送否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderDelivery);
    connect(ui->选择框_受理_计泡否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderVolumetricWeight);
    connect(ui->选择框_受理_中转否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderTransshipment);
    connect(ui->选择框_受理_回单否, &QCheckBox::clicked, this, &OrderEntryPage::ToggleOrderReturnReceipts);

    // Losing the focus, and double-clicks anywhere on the pending list.
    ui->编辑框_受理_业务单号->installEventFilter(this);
    ui->编辑框_受理_收货地址->installEventFilter(this);
    ui->超级列表框_受理_待处理的检货信息->viewport()->installEventFilter(this);

    // The page lives as long as the main window: the pending list follows
    // the inspection desk from the window's creation on, whatever page shows.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("时钟_待处理检货信息刷新"));
    m_refreshTimer->setInterval(kPendingRefreshInterval);
    // A tick in the middle of another handler's work (a wait for a lock,
    // a walk, a question) refreshes once that work is over.
    platform::connectDatabaseWork(m_refreshTimer, this, [this]() { RefreshPendingInspections(); });
    m_refreshTimer->start();
}

OrderEntryPage::~OrderEntryPage()
{
    // The list goes before the box it serves.
    delete m_consignorMatches;
}

platform::DbConnection &OrderEntryPage::mainConnection()
{
    if (appshell::MainWindow *main = appshell::MainWindow::instance())
        return main->数据库连接_主界面;
    return m_ownConnection;
}

platform::RecordSet &OrderEntryPage::mainRecordSet()
{
    if (appshell::MainWindow *main = appshell::MainWindow::instance())
        return main->记录集_主界面;
    return m_ownRecordSet;
}

bool OrderEntryPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_validating) {
        // Switching to another window or opening a popup is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Going to the save button is not either: the save checks the box
        // itself and says so once.
        const bool toSave = QApplication::focusWidget() == ui->按钮_受理_保存;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toSave) {
            if (watched == ui->编辑框_受理_业务单号)
                ValidateOrderNumber();
            else if (watched == ui->编辑框_受理_收货地址)
                ValidateConsigneeAddress();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick
               && watched == ui->超级列表框_受理_待处理的检货信息->viewport()) {
        // The press before has chosen the row; the double-click itself only
        // takes it (the list is refilled meanwhile, so the view must not go on).
        TakePendingInspection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ entering

void OrderEntryPage::OpenOrderEntry(appshell::MainWindow &main)
{
    showDepartmentPage(main, appshell::MainWindow::Page业务单录入, QStringLiteral("外形框_受理_底框"));
    ui->编辑框_受理_希望到达时间->setText(platform::dateToText(platform::today()));
    m_number.propose();
    fillConsignorList();
    enterDepartmentPage(main, QStringLiteral("正在进行业务单录入..."));
    RefreshPendingInspections();
}

void OrderEntryPage::fillConsignorList()
{
    QStringList names;
    const OpenOutcome outcome = readCustomerCompanies(mainConnection(), mainRecordSet(), &names);
    if (outcome != OpenOutcome::Opened) {
        reportCustomerTable(outcome);
        return;
    }
    // The list is replaced; what stands in the box stays.
    appshell::setComboItems(ui->组合框_受理_委托单位, names);
}

// ------------------------------------------------- pending inspections

void OrderEntryPage::RefreshPendingInspections()
{
    const QList<PendingInspection> rows =
        readPendingInspections(数据库连接_待处理检货信息刷新, 记录集_待处理检货信息刷新);
    QTreeWidget *list = ui->超级列表框_受理_待处理的检货信息;
    list->clear();
    m_pendingPositions.clear();
    for (const PendingInspection &row : rows) {
        if (isTaken(row.position))
            continue;
        auto *item = new QTreeWidgetItem(list);
        item->setText(Col检货号, row.检货号);
        item->setText(Col检货时间, platform::dateTimeToText(row.检货时间));
        item->setText(Col货物名称, row.货物名称);
        item->setText(Col件数, platform::integerToText(row.实际件数));
        item->setText(Col重量, platform::integerToText(row.实际重量));
        item->setText(Col体积, platform::integerToText(row.实际体积));
        item->setText(Col计泡否, row.计抛否);
        item->setText(Col计泡重量, platform::integerToText(row.计抛重量));
        m_pendingPositions.append(row.position);
    }
    // Each column as wide as its widest value (a whole date-time, a goods
    // name as long as it was typed), whatever row holds it, and never
    // narrower than the list lays its columns out.
    for (int column = 0; column < list->columnCount(); ++column) {
        platform::fitColumnToAllRows(list, column);
        list->setColumnWidth(column, qMax(list->columnWidth(column), list->header()->defaultSectionSize()));
    }
}

void OrderEntryPage::TakePendingInspection()
{
    QTreeWidget *list = ui->超级列表框_受理_待处理的检货信息;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty()) {
        platform::showMessage(QStringLiteral("该表项为空!请选择有内容的表项!"));
        return;
    }
    // The first selected row in list order; its values are taken now, as a
    // refresh while the databases are open replaces the rows.
    QTreeWidgetItem *item = selected.first();
    for (QTreeWidgetItem *other : selected) {
        if (list->indexOfTopLevelItem(other) < list->indexOfTopLevelItem(item))
            item = other;
    }
    const qint64 position = m_pendingPositions.forRow(list->indexOfTopLevelItem(item));
    const QString inspectionNumber = item->text(Col检货号);
    const QString volumetric = item->text(Col计泡否);

    ui->编辑框_受理_货物名称->setText(item->text(Col货物名称));
    ui->编辑框_受理_实际件数->setText(item->text(Col件数));
    ui->编辑框_受理_实际重量->setText(item->text(Col重量));
    ui->编辑框_受理_实际体积->setText(item->text(Col体积));
    if (volumetric == kYes) {
        ui->选择框_受理_计泡否->setChecked(true);
        ui->编辑框_受理_计泡重量->setEnabled(true);
        ui->编辑框_受理_计泡重量->setText(item->text(Col计泡重量));
    } else if (volumetric == kNo) {
        ui->选择框_受理_计泡否->setChecked(false);
        ui->编辑框_受理_计泡重量->setEnabled(false);
    }

    // Only the form changes now: the inspection is linked to the order and
    // leaves the queue when the order is saved, in the same transaction.
    if (!isTaken(position))
        m_taken.append({inspectionNumber, position});
    RefreshPendingInspections();
}

void OrderEntryPage::forgetTakenInspection(qint64 position)
{
    m_taken.erase(std::remove_if(m_taken.begin(), m_taken.end(),
                                 [position](const TakenInspection &t) { return t.position == position; }),
                  m_taken.end());
}

bool OrderEntryPage::isTaken(qint64 position) const
{
    for (const TakenInspection &taken : m_taken) {
        if (taken.position == position)
            return true;
    }
    return false;
}

// --------------------------------------------------------- option boxes

void OrderEntryPage::ToggleOrderCodAmount()
{
    ui->编辑框_受理_代收货款金额->setEnabled(ui->选择框_受理_代收货款否->isChecked());
}

void OrderEntryPage::ToggleOrderInsurance()
{
    const bool on = ui->选择框_受理_保险否->isChecked();
    ui->编辑框_受理_保险率->setEnabled(on);
    ui->编辑框_受理_保险费->setEnabled(on);
}

void OrderEntryPage::ToggleOrderDelivery()
{
    const bool on = ui->选择框_受理_派送否->isChecked();
    ui->编辑框_受理_派送单位->setEnabled(on);
    ui->编辑框_受理_派送费->setEnabled(on);
}

void OrderEntryPage::ToggleOrderVolumetricWeight()
{
    ui->编辑框_受理_计泡重量->setEnabled(ui->选择框_受理_计泡否->isChecked());
}

void OrderEntryPage::ToggleOrderTransshipment()
{
    const bool on = ui->选择框_受理_中转否->isChecked();
    ui->编辑框_受理_中转单位->setEnabled(on);
    ui->编辑框_受理_中转费->setEnabled(on);
}

void OrderEntryPage::ToggleOrderReturnReceipts()
{
    ui->编辑框_受理_回单数->setEnabled(ui->选择框_受理_回单否->isChecked());
}

// ----------------------------------------------------- small handlers

void OrderEntryPage::requireOnLeave(QLineEdit *edit, const QString &message)
{
    if (!edit->text().isEmpty())
        return;
    m_validating = true;
    appshell::requireText(edit, message);
    m_validating = false;
}

void OrderEntryPage::ValidateOrderNumber()
{
    requireOnLeave(ui->编辑框_受理_业务单号, QStringLiteral("业务单号不能为空!请务必填写!"));
}

void OrderEntryPage::ValidateConsigneeAddress()
{
    requireOnLeave(ui->编辑框_受理_收货地址, QStringLiteral("收货地址不能为空!请务必填写!"));
}

void OrderEntryPage::ShowFeeInCapitals()
{
    ui->编辑框_受理_实收费用大写->setText(capitalAmountText(ui->编辑框_受理_实收费用->text()));
}

void OrderEntryPage::showConsignor(const QString &company, const QString &contact, const QString &address,
                                   const QString &phone, const QString &mobile, bool setCompany,
                                   bool setContact)
{
    if (setCompany)
        setComboText(ui->组合框_受理_委托单位, company);
    if (setContact)
        ui->编辑框_受理_委托人姓名->setText(contact);
    ui->编辑框_受理_委托地址->setText(address);
    ui->编辑框_受理_委托电话->setText(phone);
    ui->编辑框_受理_委托手机->setText(mobile);
}

void OrderEntryPage::FindConsignorByCompany()
{
    // The company as customers are stored, without the blanks typed around it.
    const QString company = ui->组合框_受理_委托单位->currentText().trimmed();
    if (!appshell::requireText(company, QStringLiteral("请先输入委托单位的名称."), ui->组合框_受理_委托单位))
        return;
    std::optional<CustomerContact> found;
    QString error;
    reportCustomerTable(
        findCustomer(mainConnection(), mainRecordSet(), QStringLiteral("单位名称"), company, &found, &error), error);
    // Nothing found, or nothing read, empties what a find fills: no mix of
    // two customers.
    const CustomerContact shown = found.value_or(CustomerContact{});
    showConsignor(shown.单位名称, shown.联系人, shown.地址, shown.座机号, shown.手机号, false, true);
}

void OrderEntryPage::FindConsignorByContact()
{
    const QString contact = ui->编辑框_受理_委托人姓名->text().trimmed();
    if (!appshell::requireText(contact, QStringLiteral("请先输入委托人的姓名."), ui->编辑框_受理_委托人姓名))
        return;
    std::optional<CustomerContact> found;
    QString error;
    reportCustomerTable(
        findCustomer(mainConnection(), mainRecordSet(), QStringLiteral("联系人"), contact, &found, &error), error);
    const CustomerContact shown = found.value_or(CustomerContact{});
    showConsignor(shown.单位名称, shown.联系人, shown.地址, shown.座机号, shown.手机号, true, false);
}

void OrderEntryPage::MatchConsignorCompany()
{
    QComboBox *combo = ui->组合框_受理_委托单位;
    const QString typed = combo->currentText();
    // The list is for the one typing into the box.
    bool matched = false;
    for (int i = 0; i < combo->count() && !typed.isEmpty() && combo->lineEdit()->hasFocus(); ++i)
        matched = matched || combo->itemText(i).contains(typed, Qt::CaseSensitive);
    if (!matched) {
        m_consignorMatches->popup()->hide();
        return;
    }
    // The list shows every company that contains the text, the last of them
    // marked: Enter or a click takes it. The text typed so far is neither
    // replaced nor selected, so the next key goes on with it.
    m_consignorMatches->setCompletionPrefix(typed);
    m_consignorMatches->complete();
    QAbstractItemView *popup = m_consignorMatches->popup();
    popup->setCurrentIndex(popup->model()->index(popup->model()->rowCount() - 1, 0));
}

void OrderEntryPage::ClearOrderEntry()
{
    ResetOrderForm();
}

// ---------------------------------------------------------------- save

OrderForm OrderEntryPage::orderForm() const
{
    OrderForm form;
    const std::pair<const char *, QLineEdit *> edits[] = {
        {"业务单号", ui->编辑框_受理_业务单号},         {"实际发货单位", ui->编辑框_受理_实际发货单位},
        {"希望到达时间", ui->编辑框_受理_希望到达时间}, {"到达地", ui->编辑框_受理_到达地},
        {"回单数", ui->编辑框_受理_回单数},             {"委托人姓名", ui->编辑框_受理_委托人姓名},
        {"委托地址", ui->编辑框_受理_委托地址},         {"委托电话", ui->编辑框_受理_委托电话},
        {"委托手机", ui->编辑框_受理_委托手机},         {"收货人姓名", ui->编辑框_受理_收货人姓名},
        {"收货单位", ui->编辑框_受理_收货单位},         {"收货地址", ui->编辑框_受理_收货地址},
        {"收货电话", ui->编辑框_受理_收货电话},         {"收货手机", ui->编辑框_受理_收货手机},
        {"货物名称", ui->编辑框_受理_货物名称},         {"原包装", ui->编辑框_受理_原包装},
        {"预计件数", ui->编辑框_受理_预计件数},         {"实际件数", ui->编辑框_受理_实际件数},
        {"预计重量", ui->编辑框_受理_预计重量},         {"实际重量", ui->编辑框_受理_实际重量},
        {"预计体积", ui->编辑框_受理_预计体积},         {"实际体积", ui->编辑框_受理_实际体积},
        {"计泡重量", ui->编辑框_受理_计泡重量},         {"代收货款金额", ui->编辑框_受理_代收货款金额},
        {"中转单位", ui->编辑框_受理_中转单位},         {"中转费", ui->编辑框_受理_中转费},
        {"派送单位", ui->编辑框_受理_派送单位},         {"派送费", ui->编辑框_受理_派送费},
        {"保险率", ui->编辑框_受理_保险率},             {"保险费", ui->编辑框_受理_保险费},
        {"货物声明价值", ui->编辑框_受理_货物声明价值}, {"合作公司费用", ui->编辑框_受理_合作公司费用},
        {"实收费用", ui->编辑框_受理_实收费用},         {"运费", ui->编辑框_受理_运费},
    };
    for (const auto &[column, edit] : edits)
        form.texts.insert(QString::fromUtf8(column), edit->text());
    // The number as the documents hold it, whatever case it was typed in.
    form.texts.insert(QStringLiteral("业务单号"), m_number.number());
    form.texts.insert(QStringLiteral("发货方式"), ui->组合框_受理_发货方式->currentText());
    form.texts.insert(QStringLiteral("发货类型"), ui->组合框_受理_发货类型->currentText());
    form.texts.insert(QStringLiteral("结算方式"), ui->组合框_受理_结算方式->currentText());
    // The consignor and its contact are names customers are looked up and
    // counted by: without the blanks typed around them.
    form.texts.insert(QStringLiteral("委托单位"), ui->组合框_受理_委托单位->currentText().trimmed());
    form.texts.insert(QStringLiteral("委托人姓名"), ui->编辑框_受理_委托人姓名->text().trimmed());
    form.texts.insert(QStringLiteral("重要提示"), ui->超级编辑框_受理_重要提示->toPlainText());
    const std::pair<const char *, QCheckBox *> boxes[] = {
        {"回单否", ui->选择框_受理_回单否},         {"计泡否", ui->选择框_受理_计泡否},
        {"代收货款否", ui->选择框_受理_代收货款否}, {"中转否", ui->选择框_受理_中转否},
        {"派送否", ui->选择框_受理_派送否},         {"保险否", ui->选择框_受理_保险否},
    };
    for (const auto &[column, box] : boxes)
        form.ticked.insert(QString::fromUtf8(column), box->isChecked());
    form.开票人 = appshell::hasProgramState() ? appshell::state().OperatorSession.姓名 : QString();
    form.开票时间 = platform::now();
    return form;

}

void OrderEntryPage::SaveOrder()
{
    // The checks hold whatever the focus did before.
    if (!appshell::requireText(ui->编辑框_受理_业务单号, QStringLiteral("业务单号不能为空!请务必填写!"))
        || !appshell::requireText(ui->编辑框_受理_收货地址, QStringLiteral("收货地址不能为空!请务必填写!")))
        return;
    QDateTime expected;
    if (!appshell::readDateBox(ui->编辑框_受理_希望到达时间, QStringLiteral("希望到达时间"), expected))
        return;
    // The whole numbers of the order are refused beyond their columns' range
    // and below zero.
    const std::pair<const char *, QLineEdit *> numbers[] = {
        {"预计件数", ui->编辑框_受理_预计件数}, {"实际件数", ui->编辑框_受理_实际件数},
        {"预计重量", ui->编辑框_受理_预计重量}, {"实际重量", ui->编辑框_受理_实际重量},
        {"预计体积", ui->编辑框_受理_预计体积}, {"实际体积", ui->编辑框_受理_实际体积},
        {"计泡重量", ui->编辑框_受理_计泡重量}, {"中转费", ui->编辑框_受理_中转费},
        {"派送费", ui->编辑框_受理_派送费},     {"保险率", ui->编辑框_受理_保险率},
        {"保险费", ui->编辑框_受理_保险费},     {"合作公司费用", ui->编辑框_受理_合作公司费用},
        {"实收费用", ui->编辑框_受理_实收费用}, {"运费", ui->编辑框_受理_运费},
    };
    for (const auto &[name, edit] : numbers) {
        // Counts, weights, volumes, the insurance rate and the fees are
        // never below zero.
        if (!appshell::checkNumberText(edit->text(), QString::fromUtf8(name), platform::NumberRange::Count, edit))
            return;
    }
    const OrderForm form = orderForm();
    const QString number = form.texts.value(QStringLiteral("业务单号"));

    // The counter is moved on inside the order's transaction and kept only
    // when the order is stored.
    const bool counted = appshell::hasProgramState();
    appshell::SerialNumberIssue issue(appshell::SerialKind::Order);
    auto issueNumber = [&](QString *reason) { return !counted || issue.prepare(mainConnection(), reason); };
    auto withdrawNumber = [&issue] { issue.rollback(); };

    const SaveOrderResult result =
        storeOrder(mainConnection(), mainRecordSet(), form, m_taken, issueNumber, withdrawNumber);
    switch (result.outcome) {
    case SaveOrderOutcome::NoDatabase:
        platform::showMessage(result.reason.isEmpty() ? QStringLiteral("打开数据库失败!")
                                                      : QStringLiteral("打开数据库失败!\n") + result.reason);
        return;
    case SaveOrderOutcome::NoTable:
        platform::showMessage(QStringLiteral("打开业务单表失败!"));
        return;
    case SaveOrderOutcome::Duplicate:
        // The number proposed was taken meanwhile: the next free one is
        // proposed; a number typed by hand stays for the user to change.
        m_number.reportTaken(number);
        return;
    case SaveOrderOutcome::Refused:
        platform::showMessage(result.reason.isEmpty() ? QStringLiteral("保存失败!")
                                                      : QStringLiteral("保存失败!\n") + result.reason);
        return;
    case SaveOrderOutcome::InspectionGone:
        // Nothing is stored. The order stays as typed, no longer linked to
        // that inspection, so that the next save can store it.
        forgetTakenInspection(result.goneInspection.position);
        platform::showMessage(
            QStringLiteral("检货号为%1的检货信息已不在待处理的检货信息中(可能已被其他业务单取用),"
                           "本业务单不再与它关联.\n请核对货物信息后再次保存.")
                .arg(result.goneInspection.检货号));
        RefreshPendingInspections();
        return;
    case SaveOrderOutcome::Saved:
        break;
    }
    if (counted)
        issue.commit();
    const bool tookInspections = !m_taken.isEmpty();
    m_taken.clear();

    // The shipment was counted for the consignor chosen or typed (none,
    // none) with the order, before it is reported saved.
    platform::showMessage(QStringLiteral("业务单保存成功!"));
    ResetOrderForm();
    if (tookInspections)
        RefreshPendingInspections();
}

void OrderEntryPage::ResetOrderForm()
{
    m_number.propose();
    for (QComboBox *combo : {ui->组合框_受理_发货方式, ui->组合框_受理_发货类型, ui->组合框_受理_结算方式})
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    // No consignor is chosen for the user: a shipment counts only for the
    // customer chosen or typed.
    QComboBox *consignor = ui->组合框_受理_委托单位;
    consignor->setCurrentIndex(-1);
    consignor->setEditText(QString());
    ui->编辑框_受理_希望到达时间->setText(platform::dateTimeToText(platform::now()));

    appshell::clearBoxes({ui->编辑框_受理_实际发货单位, ui->编辑框_受理_到达地, ui->编辑框_受理_委托人姓名,
                          ui->编辑框_受理_委托地址, ui->编辑框_受理_委托电话, ui->编辑框_受理_委托手机,
                          ui->编辑框_受理_收货人姓名, ui->编辑框_受理_收货单位, ui->编辑框_受理_收货地址,
                          ui->编辑框_受理_收货电话, ui->编辑框_受理_收货手机, ui->编辑框_受理_货物名称,
                          ui->编辑框_受理_原包装, ui->编辑框_受理_预计件数, ui->编辑框_受理_预计重量,
                          ui->编辑框_受理_预计体积, ui->编辑框_受理_实际件数, ui->编辑框_受理_实际重量,
                          ui->编辑框_受理_实际体积, ui->编辑框_受理_货物声明价值,
                          ui->编辑框_受理_合作公司费用, ui->编辑框_受理_运费, ui->编辑框_受理_实收费用});

    for (QCheckBox *box : {ui->选择框_受理_回单否, ui->选择框_受理_计泡否, ui->选择框_受理_代收货款否,
                           ui->选择框_受理_中转否, ui->选择框_受理_派送否, ui->选择框_受理_保险否})
        box->setChecked(false);
    for (QLineEdit *edit : {ui->编辑框_受理_回单数, ui->编辑框_受理_计泡重量, ui->编辑框_受理_代收货款金额,
                            ui->编辑框_受理_中转单位, ui->编辑框_受理_中转费, ui->编辑框_受理_派送单位,
                            ui->编辑框_受理_派送费, ui->编辑框_受理_保险率, ui->编辑框_受理_保险费}) {
        edit->clear();
        edit->setEnabled(false);
    }

    // Inspections taken into the cleared form go back to the list; they
    // never left the queue.
    if (!m_taken.isEmpty()) {
        m_taken.clear();
        RefreshPendingInspections();
    }
}

// --------------------------------------------------------------- print

void OrderEntryPage::PrintOrder()
{
    platform::TableControl *table = ui->表格_受理_打印;
    // The template is loaded afresh each time: nothing of an earlier print stays.
    if (!table->loadFile(platform::programPath(QStringLiteral("grd/ywd_dy.grd"))))
        table->dataSource()->clear();

    const QString operatorName = appshell::hasProgramState() ? appshell::state().OperatorSession.姓名 : QString();
    const struct {
        int row, col;
        QString text;
    } cells[] = {
        {3, 3, ui->编辑框_受理_业务单号->text()},
        {3, 5, ui->组合框_受理_发货类型->currentText()},
        {3, 7, ui->组合框_受理_结算方式->currentText()},
        {3, 9, ui->编辑框_受理_到达地->text()},
        {3, 11, ui->编辑框_受理_希望到达时间->text()},
        {4, 3, ui->编辑框_受理_货物名称->text()},
        {4, 5, ui->编辑框_受理_原包装->text()},
        {4, 7, ui->编辑框_受理_实际件数->text()},
        {4, 9, ui->编辑框_受理_实际重量->text()},
        {4, 11, ui->编辑框_受理_实际体积->text()},
        {6, 3, ui->编辑框_受理_委托人姓名->text()},
        {7, 3, ui->组合框_受理_委托单位->currentText()},
        {8, 3, ui->编辑框_受理_委托地址->text()},
        {9, 3, ui->编辑框_受理_委托电话->text()},
        {10, 3, ui->编辑框_受理_委托手机->text()},
        {6, 8, ui->编辑框_受理_收货人姓名->text()},
        {7, 8, ui->编辑框_受理_收货单位->text()},
        {8, 8, ui->编辑框_受理_收货地址->text()},
        {9, 8, ui->编辑框_受理_收货电话->text()},
        {10, 8, ui->编辑框_受理_收货手机->text()},
        {12, 3, ui->编辑框_受理_代收货款金额->text()},
        {12, 6, ui->编辑框_受理_保险费->text()},
        {12, 9, ui->编辑框_受理_中转费->text()},
        {12, 11, ui->编辑框_受理_派送费->text()},
        {13, 3, ui->编辑框_受理_货物声明价值->text()},
        {13, 7, ui->编辑框_受理_实收费用->text()},
        {13, 10, ui->编辑框_受理_实收费用大写->text()},
        {15, 3, ui->超级编辑框_受理_重要提示->toPlainText()},
        {17, 4, operatorName},
        {17, 10, platform::dateTimeToText(platform::now())},
    };
    for (const auto &cell : cells)
        table->setCellText(cell.row, cell.col, cell.text);
    // The whole note and the whole fee print in their cells' type: their
    // rows grow where needed, and a note longer than a page goes on below.
    const QString title = QStringLiteral("业务单");
    platform::TableSheet sheet = table->dataSource()->sheet();
    QPrinter printer(QPrinter::HighResolution);
    platform::prepareSheetPrinter(printer, sheet, title);
    bool grown = false;
    for (const auto &[row, col] : {std::pair{15, 3}, std::pair{13, 7}, std::pair{13, 10}})
        grown = platform::makeRoomForCellText(printer, sheet, row, col) || grown;
    if (grown)
        table->dataSource()->setSheet(sheet);
    table->printPreview(title);
}

} // namespace operations

APPSHELL_REGISTER_PAGE("MainWindow", 2, operations::OrderEntryPage);

APPSHELL_REGISTER_HANDLER("OpenOrderEntry", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<operations::OrderEntryPage>(appshell::MainWindow::Page业务单录入))
        page->OpenOrderEntry(main);
});
