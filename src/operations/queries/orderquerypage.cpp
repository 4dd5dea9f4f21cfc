/*
 * Runs the multi-condition order query and manages its result list. QueryOrders checks the two
 * date ranges and reads every condition control into an OrderQueryForm. It then builds a filter,
 * stores the filter's criteria text in program state and lets findOrders fill a row set under a
 * progress dialog. The model's rows are replaced only when findOrders succeeds. A double-click on
 * the list's viewport, caught by the event filter, calls ShowOrderDetail. That reads the selected
 * row's record by position and hands the texts to the detail page on tab 4.
 */
#include "operations/queries/orderquerypage.h"

#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/departmentwindows/querywindow.h"
#include "appshell/serialcounters.h"
#include "operations/queries/orderquerydetailpage.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/workprogress.h"
#include "ui_orderquerypage.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace operations {

APPSHELL_REGISTER_PAGE("QueryWindow", 1, OrderQueryPage);
APPSHELL_REGISTER_WINDOW_INIT("QueryWindow", IgnoreQueryWindowCreated);

void IgnoreQueryWindowCreated(QWidget *window)
{
    Q_UNUSED(window);
}

OrderQueryPage::OrderQueryPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::OrderQueryPage>())
{
    ui->setupUi(this);

    // readForm walks this array by index and calls box on every entry, so each OrderCondition slot
    // must be filled here; an empty slot's null box would be dereferenced.
    m_conditions[Cond业务单号] = {ui->选择框_业务单查询_业务单号, ui->编辑框_业务单查询_业务单号, nullptr};
    m_conditions[Cond发货方式] = {ui->选择框_业务单查询_发货方式, ui->组合框_业务单查询_发货方式, nullptr};
    m_conditions[Cond发货类型] = {ui->选择框_业务单查询_发货类型, ui->组合框_业务单查询_发货类型, nullptr};
    m_conditions[Cond实际发货单位] = {ui->选择框_业务单查询_实际发货单位, ui->编辑框_业务单查询_实际发货单位, nullptr};
    m_conditions[Cond结算方式] = {ui->选择框_业务单查询_结算方式, ui->组合框_业务单查询_结算方式, nullptr};
    m_conditions[Cond货物名称] = {ui->选择框_业务单查询_货物名称, ui->编辑框_业务单查询_货物名称, nullptr};
    m_conditions[Cond到达地] = {ui->选择框_业务单查询_到达地, ui->编辑框_业务单查询_到达地, nullptr};
    // For a date range, value is the from edit and value2 the to edit; checkDateRanges casts value
    // to QLineEdit and relies on this.
    m_conditions[Cond签收时间] = {ui->选择框_业务单查询_签收时间, ui->编辑框_业务单查询_从签收时间,
                                  ui->编辑框_业务单查询_到签收时间};
    m_conditions[Cond委托人] = {ui->选择框_业务单查询_委托人, ui->编辑框_业务单查询_委托人, nullptr};
    m_conditions[Cond委托单位] = {ui->选择框_业务单查询_委托单位, ui->编辑框_业务单查询_委托单位, nullptr};
    m_conditions[Cond委托电话] = {ui->选择框_业务单查询_委托电话, ui->编辑框_业务单查询_委托电话, nullptr};
    m_conditions[Cond委托手机] = {ui->选择框_业务单查询_委托手机, ui->编辑框_业务单查询_委托手机, nullptr};
    // For count, weight and volume, value is the comparison combo and value2 the edit holding the
    // number.
    m_conditions[Cond件数] = {ui->选择框_业务单查询_件数, ui->组合框_业务单查询_件数, ui->编辑框_业务单查询_件数};
    m_conditions[Cond重量] = {ui->选择框_业务单查询_重量, ui->组合框_业务单查询_重量, ui->编辑框_业务单查询_重量};
    m_conditions[Cond体积] = {ui->选择框_业务单查询_体积, ui->组合框_业务单查询_体积, ui->编辑框_业务单查询_体积};
    m_conditions[Cond开票人] = {ui->选择框_业务单查询_开票人, ui->编辑框_业务单查询_开票人, nullptr};
    m_conditions[Cond开票时间] = {ui->选择框_业务单查询_开票时间, ui->编辑框_业务单查询_从开票时间,
                                  ui->编辑框_业务单查询_到从开票时间};

    platform::setGbkLimit(ui->编辑框_业务单查询_业务单号, 9);

    // Combos start with no item chosen.
    for (QComboBox *combo : {ui->组合框_业务单查询_发货方式, ui->组合框_业务单查询_发货类型,
                             ui->组合框_业务单查询_结算方式, ui->组合框_业务单查询_件数,
                             ui->组合框_业务单查询_重量, ui->组合框_业务单查询_体积}) {
        // Index -1 leaves a combo with no current item; an editable combo keeps its own edit text,
        // so that text is cleared as well.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    }

    QTableView *list = ui->超级列表框_业务单查询_查询结果;
    // A null row set, so the list starts with the order column headings and no rows.
    m_model.setRows(orderColumnNames(), nullptr);
    list->setModel(&m_model);
    list->verticalHeader()->hide();
    // Every row one line high, so a long list is laid out without measuring
    // each row.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Mouse events reach the view's viewport rather than the view, so the filter sits on the
    // viewport to see the double-click.
    list->viewport()->installEventFilter(this);

    connect(ui->超级按钮_业务单查询_开始查询, &QPushButton::clicked, this, &OrderQueryPage::QueryOrders);
    connect(ui->超级按钮_业务单查询_导出, &QPushButton::clicked, this, &OrderQueryPage::ExportOrderQueryResults);
}

OrderQueryPage::~OrderQueryPage() = default;

QTableView *OrderQueryPage::resultList() const
{
    return ui->超级列表框_业务单查询_查询结果;
}

bool OrderQueryPage::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click anywhere in the list, on a row or beside the rows.
    if (watched == resultList()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ShowOrderDetail();
        // Returning true consumes the double-click, so the view does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

appshell::QueryWindow *OrderQueryPage::queryWindow() const
{
    return qobject_cast<appshell::QueryWindow *>(window());
}

platform::DbConnection &OrderQueryPage::connection()
{
    appshell::QueryWindow *w = queryWindow();
    return w ? w->数据库连接_查询窗口 : m_connection;
}

platform::RecordSet &OrderQueryPage::records()
{
    appshell::QueryWindow *w = queryWindow();
    return w ? w->记录集_查询窗口 : m_records;
}

OrderQueryForm OrderQueryPage::readForm() const
{
    OrderQueryForm form;
    // form is indexed like m_conditions, with one OrderConditionInput for each condition.
    for (size_t i = 0; i < m_conditions.size(); ++i) {
        const ConditionControls &c = m_conditions[i];
        OrderConditionInput &input = form[i];
        input.ticked = c.box->isChecked();
        // Names and numbers are looked for without the blanks typed around
        // them, as the orders hold them.
        if (auto *edit = qobject_cast<QLineEdit *>(c.value))
            input.value = edit->text().trimmed();
        else if (auto *combo = qobject_cast<QComboBox *>(c.value))
            input.value = combo->currentText().trimmed();
        // Only ranges and numeric conditions have a second edit; the others leave value2 as the
        // form's default.
        if (c.value2)
            input.value2 = c.value2->text().trimmed();
    }
    // The order number is looked for as the orders hold it.
    form[Cond业务单号].value = appshell::typedSerialNumber(form[Cond业务单号].value);
    return form;
}

bool OrderQueryPage::checkDateRanges()
{
    // The bound names are UTF-8 literals, converted when used, and name the box in
    // readFilterDate's message.
    static const struct {
        OrderCondition condition;
        const char *fromName;
        const char *toName;
    } ranges[] = {{Cond签收时间, "从签收时间", "到签收时间"}, {Cond开票时间, "从开票时间", "到开票时间"}};
    for (const auto &range : ranges) {
        const ConditionControls &c = m_conditions[range.condition];
        auto *from = qobject_cast<QLineEdit *>(c.value);
        // An unticked range, or a ticked one with both bounds empty, is skipped. With only one
        // bound empty, that empty text still goes to readFilterDate, which reports it.
        if (!c.box->isChecked() || (from->text().isEmpty() && c.value2->text().isEmpty()))
            continue;
        // bound only receives each parsed date and is then discarded, because this is only a
        // check.
        QDateTime bound;
        if (!appshell::readFilterDate(from->text(), QString::fromUtf8(range.fromName), bound, from)
            || !appshell::readFilterDate(c.value2->text(), QString::fromUtf8(range.toName), bound, c.value2))
            return false;
    }
    return true;
}

void OrderQueryPage::QueryOrders()
{
    QString &condition = appshell::state().OrderQueryCondition;
    // The stored criteria and the list are cleared first, so a failed check or an empty filter
    // leaves no earlier result behind.
    condition.clear();
    resultList()->clearSelection();
    m_model.clear();
    if (!checkDateRanges())
        return;

    const OrderFilter filter = buildOrderFilter(readForm());
    // The criteria text is stored before the emptiness test, so it is kept even when the query is
    // cancelled below.
    condition = filter.criteria;
    if (filter.isEmpty()) {
        platform::showMessage(QStringLiteral("您并没有选择任何查询条件并输入其它内容!查询取消."));
        return;
    }
    // A failed walk lets the row set go out of scope unused, so the list stays as empty as the
    // clear above left it.
    auto rows = std::make_shared<platform::TextRows>();
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 0, this);
    const auto step = progress.reporter();
    const bool found = findOrders(connection(), records(), filter, rows.get(), step);
    // The progress dialog is finished before the list is filled.
    progress.finish();
    if (found)
        m_model.setRows(orderColumnNames(), std::move(rows));
}

void OrderQueryPage::ShowOrderDetail()
{
    const QModelIndexList selected = resultList()->selectionModel()->selectedRows();
    // Only the first selected row is shown; with nothing selected, row is -1 and the message below
    // appears.
    const int row = selected.isEmpty() ? -1 : selected.first().row();
    // The count check also catches a selection left over from rows the model no longer holds.
    if (row < 0 || row >= m_model.rows().rowCount()) {
        platform::showMessage(QStringLiteral("所选表行为空!"));
        return;
    }
    // The row's own record: orders may share a number.
    const qint64 position = m_model.rows().position(row);

    auto *win = qobject_cast<appshell::ChildWindow *>(window());
    OrderQueryDetailPage *detail = win ? win->page<OrderQueryDetailPage>(4) : nullptr;
    // Outside a ChildWindow, or without a detail page at index 4, nothing happens and no message
    // is shown.
    if (!win || !detail)
        return;
    // The order is read before the detail page is shown: an order another
    // desk deleted after the query is told, not shown as an empty page, and
    // the list stays. The detail never keeps an order shown before.
    QStringList texts;
    switch (readOrder(connection(), records(), position, &texts)) {
    case OrderRead::Found:
        break;
    case OrderRead::Gone:
        detail->showOrder(QStringList());
        // The listed row's first cell is put into the message as the order's number.
        platform::showMessage(QStringLiteral("业务单%1已不存在(查询之后已被删除)!").arg(m_model.rows().cell(row, 0)));
        return;
    case OrderRead::Failed:
        // A failed read shows no message from this page, and the list stays as it is.
        detail->showOrder(QStringList());
        return;
    }
    detail->showOrder(texts);
    // Page 4 at 798 by 496, with an empty caption and without close, minimise or maximise.
    OrderQueryDetailPage::presentWindowPage(win, 4, 798, 496, QString(), false);
}

void OrderQueryPage::ExportOrderQueryResults()
{
    // Exports the rows just as they are listed, under the model's headings, passing this page
    // along.
    exportOrderQueryResults(m_model.headings(), m_model.rows(), this);
}

} // namespace operations
