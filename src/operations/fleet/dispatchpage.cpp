#include "operations/fleet/dispatchpage.h"

#include "appshell/departmentwindows/fleetwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/serialcounters.h"
#include "operations/fleet/fleetstore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_dispatchpage.h"

#include <QEvent>

namespace operations {

namespace {

const QString kTable = QStringLiteral("调度记录");
// The save button's caption tells whether it appends a new dispatch or
// writes the changes back into the one looked up.
const QString kSaveCaption = QStringLiteral("保  存");
const QString kChangeCaption = QStringLiteral("保存修改");

QString nowText()
{
    return platform::dateTimeToText(platform::now());
}

} // namespace

QString dispatchRoute(const QString &pickupAddresses)
{
    QString route;
    if (!pickupAddresses.isEmpty()) {
        const QStringList items = pickupAddresses.split(QLatin1Char('&'));
        for (const QString &item : items)
            route += item + QStringLiteral("===>");
    }
    return route + QStringLiteral("回公司");
}

DispatchPage::DispatchPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DispatchPage>()),
      m_window(qobject_cast<appshell::FleetWindow *>(parent))
{
    ui->setupUi(this);
    m_number.attach(ui->编辑框_车辆调度_调度单号);
    platform::setGbkLimit(ui->编辑框_车辆调度_调度单号, 9);
    platform::setGbkLimit(ui->编辑框_车辆调度_车牌号, 12);
    platform::setGbkLimit(ui->编辑框_车辆调度_司机姓名, 8);
    platform::setGbkLimit(ui->编辑框_车辆调度_司机电话, 11);

    connect(ui->按钮_车辆调度_保存, &QPushButton::clicked, this, &DispatchPage::SaveDispatch);
    connect(ui->按钮_车辆调度_调度单号, &QPushButton::clicked, this, &DispatchPage::FindDispatchByNumber);
    connect(ui->编辑框_车辆调度_调度单号, &QLineEdit::textEdited, this, &DispatchPage::numberEdited);
    // The route is composed each time its box gets the focus.
    ui->编辑框_车辆调度_行车路线->installEventFilter(this);
}

DispatchPage::~DispatchPage() = default;

appshell::FleetWindow *DispatchPage::fleetWindow() const
{
    return m_window ? m_window : qobject_cast<appshell::FleetWindow *>(window());
}

bool DispatchPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->编辑框_车辆调度_行车路线 && event->type() == QEvent::FocusIn)
        ComposeDispatchRoute();
    return QWidget::eventFilter(watched, event);
}

void DispatchPage::showNextDispatchNumber()
{
    m_number.propose();
}

void DispatchPage::prepareDispatchEntry()
{
    showNextDispatchNumber();
    ui->编辑框_车辆调度_提货时间->setText(nowText());
    ui->编辑框_车辆调度_预计返回时间->setText(nowText());
    ui->编辑框_车辆调度_实际返回时间->setText(nowText());
}

void DispatchPage::SaveDispatch()
{
    if (!appshell::requireText(ui->编辑框_车辆调度_调度单号, QStringLiteral("请输入调度单号!")))
        return;
    const QString number = m_number.number();
    QDateTime pickupTime;
    QDateTime expectedReturn;
    QDateTime actualReturn;
    if (!appshell::readDateBox(ui->编辑框_车辆调度_提货时间, QStringLiteral("提货时间"), pickupTime)
        || !appshell::readDateBox(ui->编辑框_车辆调度_预计返回时间, QStringLiteral("预计返回时间"), expectedReturn)
        || !appshell::readDateBox(ui->编辑框_车辆调度_实际返回时间, QStringLiteral("实际返回时间"), actualReturn))
        return;
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    const fleet::Values values = {
        {QStringLiteral("调度单号"), number},
        {QStringLiteral("车牌号"), ui->编辑框_车辆调度_车牌号->text()},
        {QStringLiteral("提货时间"), pickupTime},
        {QStringLiteral("提货地址"), ui->编辑框_车辆调度_提货地址->toPlainText()},
        {QStringLiteral("司机姓名"), ui->编辑框_车辆调度_司机姓名->text()},
        {QStringLiteral("司机电话"), ui->编辑框_车辆调度_司机电话->text()},
        {QStringLiteral("业务单号"), ui->编辑框_车辆调度_业务单号->toPlainText()},
        {QStringLiteral("行车路线"), ui->编辑框_车辆调度_行车路线->toPlainText()},
        {QStringLiteral("预计返回时间"), expectedReturn},
        {QStringLiteral("实际返回时间"), actualReturn},
    };
    const fleet::Messages messages = {.done = QStringLiteral("保存成功!"),
                                      .notConnected = QStringLiteral("连接数据库失败!"),
                                      .notOpened = QStringLiteral("打开数据表失败!"),
                                      .failed = QStringLiteral("保存失败!")};
    fleet::Result result;
    if (m_shownDispatch.isKnown() && number == m_shownNumber) {
        // A looked-up dispatch is written back into its own row while the box
        // holds its number (also typed again after an edit); it has its
        // number already.
        result = fleet::updateRecord(*window, kTable, m_shownDispatch, values);
        if (result.outcome == fleet::Outcome::Changed) {
            // Changed or deleted by another desk since the lookup: nothing
            // was written; the dispatch is shown as it is now.
            platform::showMessage(appshell::shownRecordChangedMessage());
            lookUpDispatch(m_shownNumber, true);
            return;
        }
    } else {
        // Without a counter the next dispatch would be proposed the same
        // number.
        if (appshell::serialCounterBlocksSaves(appshell::SerialKind::Dispatch)) {
            platform::showMessage(appshell::serialCounterUnavailableMessage(appshell::SerialKind::Dispatch));
            return;
        }
        // A new dispatch under a number no dispatch holds, in whatever
        // letter case. The counter moves on only past numbers that are
        // stored, in the same transaction: a hand-typed number leaves the
        // counter's own number free.
        appshell::SerialNumberIssue issue(appshell::SerialKind::Dispatch);
        QString reason;
        result = fleet::appendRecord(
            *window, kTable, values, QString(), [&] { return issue.prepare(window->数据库连接_调度, &reason); },
            [&](platform::DbConnection &connection, bool *failed) {
                return appshell::serialNumberStored(connection, appshell::SerialKind::Dispatch, number, failed);
            });
        if (!result.ok()) {
            issue.rollback();
            if (result.outcome == fleet::Outcome::Duplicate) {
                // A proposed number taken meanwhile gives way to the next
                // free one; a number typed by hand stays.
                m_number.reportTaken(number);
                showChangeMode();
                return;
            }
            if (!reason.isEmpty()) {
                platform::showMessage(QStringLiteral("保存失败!\n") + reason);
                return;
            }
        } else {
            issue.commit();
        }
    }
    // When nothing was stored the form keeps what was typed, and the
    // number it shows is still free.
    if (fleet::report(result, messages))
        ResetDispatchForm();
}

void DispatchPage::ResetDispatchForm()
{
    forgetShownDispatch();
    showNextDispatchNumber();
    ui->编辑框_车辆调度_车牌号->clear();
    ui->编辑框_车辆调度_提货时间->setText(nowText());
    appshell::clearBoxes({ui->编辑框_车辆调度_提货地址, ui->编辑框_车辆调度_司机姓名,
                          ui->编辑框_车辆调度_司机电话, ui->编辑框_车辆调度_业务单号,
                          ui->编辑框_车辆调度_行车路线});
    ui->编辑框_车辆调度_预计返回时间->setText(nowText());
    ui->编辑框_车辆调度_实际返回时间->setText(nowText());
}

void DispatchPage::FindDispatchByNumber()
{
    const QString number = m_number.number();
    if (!appshell::requireText(number, QStringLiteral("请先输入要查询的调度单号!")))
        return;
    lookUpDispatch(number, false);
}

void DispatchPage::lookUpDispatch(QString number, bool quietly)
{
    appshell::FleetWindow *window = fleetWindow();
    if (!window)
        return;
    fleet::Record r;
    appshell::ShownRecord found;
    const fleet::Result result = fleet::findFirst(*window, fleet::Opening::Direct, kTable,
                                                  QStringLiteral("调度单号"), number, &r, &found);
    forgetShownDispatch();
    if (!result.ok()) {
        // Also when the dispatches could not be read: there is nothing to
        // show, and an earlier dispatch is no longer shown under this
        // number. A failure says why, with the cause the platform gives.
        showDispatch(fleet::Record());
        if (result.outcome != fleet::Outcome::NotFound)
            fleet::report(result, {.notConnected = QStringLiteral("连接数据库失败!"),
                                   .notOpened = QStringLiteral("打开数据表失败!"),
                                   .failed = QStringLiteral("查询失败!"),
                                   .withError = true});
        else if (!quietly)
            platform::showMessage(QStringLiteral("该调度信息不存在!"));
        return;
    }
    showDispatch(r);
    // A save now writes the changes back into this row, and the save
    // button says so.
    m_shownDispatch = found;
    m_shownNumber = number;
    showChangeMode();
}

void DispatchPage::showDispatch(const QHash<QString, QString> &r)
{
    // The number edit keeps the typed number.
    ui->编辑框_车辆调度_车牌号->setText(r.value(QStringLiteral("车牌号")));
    ui->编辑框_车辆调度_提货时间->setText(r.value(QStringLiteral("提货时间")));
    ui->编辑框_车辆调度_提货地址->setPlainText(r.value(QStringLiteral("提货地址")));
    ui->编辑框_车辆调度_司机姓名->setText(r.value(QStringLiteral("司机姓名")));
    ui->编辑框_车辆调度_司机电话->setText(r.value(QStringLiteral("司机电话")));
    ui->编辑框_车辆调度_业务单号->setPlainText(r.value(QStringLiteral("业务单号")));
    ui->编辑框_车辆调度_行车路线->setPlainText(r.value(QStringLiteral("行车路线")));
    ui->编辑框_车辆调度_预计返回时间->setText(r.value(QStringLiteral("预计返回时间")));
    ui->编辑框_车辆调度_实际返回时间->setText(r.value(QStringLiteral("实际返回时间")));
}

void DispatchPage::forgetShownDispatch()
{
    m_shownDispatch.forget();
    m_shownNumber.clear();
    showChangeMode();
}

void DispatchPage::showChangeMode()
{
    QPushButton *save = ui->按钮_车辆调度_保存;
    // The save changes the shown dispatch only while the box holds its number.
    const bool changing = m_shownDispatch.isKnown() && m_number.number() == m_shownNumber;
    save->setText(changing ? kChangeCaption : kSaveCaption);
    save->setToolTip(changing ? QStringLiteral("保存对调度单%1的修改").arg(m_shownNumber) : QString());
}

void DispatchPage::numberEdited(const QString &text)
{
    // The shown dispatch stays known while its number is edited: the save
    // decides by the number the box holds then (another number is a new
    // dispatch, the same number again is the shown one); the save button
    // tells which it will be.
    Q_UNUSED(text);
    showChangeMode();
}

void DispatchPage::ComposeDispatchRoute()
{
    // Whatever the box held is replaced.
    ui->编辑框_车辆调度_行车路线->setPlainText(
        dispatchRoute(ui->编辑框_车辆调度_提货地址->toPlainText()));
    ui->编辑框_车辆调度_行车路线->moveCursor(QTextCursor::End);
}

void InitFleetWindow(QWidget *window)
{
    if (auto *fleetWindow = qobject_cast<appshell::FleetWindow *>(window)) {
        if (auto *page = fleetWindow->page<DispatchPage>(3))
            page->showNextDispatchNumber();
    }
}

APPSHELL_REGISTER_PAGE("FleetWindow", 3, DispatchPage);
APPSHELL_REGISTER_WINDOW_INIT("FleetWindow", &InitFleetWindow);

// Menu 调度 > 车辆调度记录 and toolbar button 16.
APPSHELL_REGISTER_HANDLER("OpenDispatchEntry", [](appshell::MainWindow &main, const QString &) {
    auto *window = new appshell::FleetWindow;
    main.ShowChildWindow(window, 3, QStringLiteral("车辆调度管理"), 502, 344,
                         QStringLiteral("车辆调度信息录入"), [window]() {
                             if (auto *page = window->page<DispatchPage>(3))
                                 page->prepareDispatchEntry();
                         });
});

} // namespace operations
