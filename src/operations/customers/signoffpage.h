#pragma once
// Page 1 "签收录入" of the customer-records window: the consignee's
// signature and the payment of a recent order, written into the order's
// own row of 业务单.
#include "appshell/dbaccess.h"
#include "appshell/formcontrols.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class QLineEdit;

namespace Ui {
class SignOffPage;
}

namespace operations {

class SignOffPage : public QWidget {
    Q_OBJECT
public:
    explicit SignOffPage(QWidget *parent = nullptr);
    ~SignOffPage() override;

    // Handlers.
    void FindOrderForSignOff();
    void SaveSignOff();
    void ResetSignOffForm();

private:
    // Reads a sign-off date box for a save; the year and month the page put
    // there for the user to complete, left as they are, are no date yet.
    bool readSignOffDate(QLineEdit *box, const QString &boxName, QDateTime &value) const;
    // Once another number is typed, the boxes that still show what the
    // lookup found are emptied, so that nothing of the order found is saved
    // into another; what was typed since stays.
    void forgetShownOrder();

    std::unique_ptr<Ui::SignOffPage> ui;
    // The year and month the last reset put into the date boxes.
    QString m_unfinishedMonth;
    // The texts the last lookup put into the boxes, by box.
    appshell::ShownTexts m_shownTexts;
    // The order the last lookup showed; a save writes into it only while it
    // still holds what the lookup read.
    appshell::ShownRecord m_shownOrder;
};

} // namespace operations
