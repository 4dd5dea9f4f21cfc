#pragma once
// Page 业务单查询详细信息 of QueryWindow: one order of 业务单 with all of its
// columns, opened from the order query's result list; "返  回" goes back
// to the query page.
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class OrderQueryDetailPage;
}

namespace operations {

class OrderQueryDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderQueryDetailPage(QWidget *parent = nullptr);
    ~OrderQueryDetailPage() override;

    // Fills the page from an order's 55 column texts in table order: edits
    // get their texts, the yes/no boxes are ticked for "是", and the fee in
    // capitals follows 实收费用. Columns without a text are emptied (an
    // empty list shows no order).
    void showOrder(const QStringList &texts);

    // Handler of 按钮_受理查询_返回.
    void ReturnToOrderQuery();

    // Hides the window, shows the page of its tab control, gives it the
    // size, centres it on the screen, sets the caption and shows or removes
    // the control box (close, minimise, maximise), then shows it again.
    static void presentWindowPage(QWidget *window, int page, int width, int height,
                                  const QString &caption, bool controlBox);

private:
    std::unique_ptr<Ui::OrderQueryDetailPage> ui;
    QHash<QString, QLineEdit *> m_edits;      // by column name
    QHash<QString, QCheckBox *> m_boxes;      // the yes/no columns
};

} // namespace operations
