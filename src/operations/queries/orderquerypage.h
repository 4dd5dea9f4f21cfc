#pragma once
// Page 业务单查询 of QueryWindow: orders of 业务单 found by any combination
// of seventeen ticked conditions, listed one order a row with all 55
// columns; a double-click opens the order on the detail page, and the list
// can be exported to a workbook.
#include "operations/queries/orderquerystore.h"
#include "platform/recordset.h"
#include "platform/textrows.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QTableView;

namespace Ui {
class OrderQueryPage;
}

namespace appshell {
class QueryWindow;
}

namespace operations {

class OrderQueryPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderQueryPage(QWidget *parent = nullptr);
    ~OrderQueryPage() override;

    // Handlers.
    void QueryOrders();
    void ShowOrderDetail();
    void ExportOrderQueryResults();

    QTableView *resultList() const;
    // What the list shows: its rows with their record positions.
    const platform::TextRows &shownRows() const { return m_model.rows(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ConditionControls {
        QCheckBox *box = nullptr;
        QWidget *value = nullptr;       // the tested control: edit or combo
        QLineEdit *value2 = nullptr;    // the to bound or the number, when there is one
    };

    OrderQueryForm readForm() const;
    // Each bound of a ticked date range that is in use must be a date:
    // false after a message naming the box that is empty or unreadable.
    bool checkDateRanges();

    appshell::QueryWindow *queryWindow() const;
    platform::DbConnection &connection();
    platform::RecordSet &records();

    std::unique_ptr<Ui::OrderQueryPage> ui;
    std::array<ConditionControls, OrderConditionCount> m_conditions;
    // The rows listed, each with its order's record position.
    platform::TextRowsModel m_model;
    // Used when the page stands outside QueryWindow.
    platform::DbConnection m_connection;
    platform::RecordSet m_records;
};

// The created event of QueryWindow: every condition starts empty and
// unticked as laid out, so there is nothing to do.
void IgnoreQueryWindowCreated(QWidget *window);

} // namespace operations
