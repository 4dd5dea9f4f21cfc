#pragma once
// Page 1 "签收录入" of the customer-records window: the consignee's
// signature and the payment of a recent order, written into the order's
// own row of 业务单.
#include "appshell/dbaccess.h"
#include "appshell/formcontrols.h"

#include <QDateTime>
#include <QList>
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
    // The boxes of the sign-off itself, those a save writes from.
    QList<QLineEdit *> entryBoxes() const;
    // True when the user typed into one of them since the page last filled
    // them (opening, the reset after a save, a lookup, another number
    // typed); an undo back to what the page put there counts as untouched.
    bool entryTyped() const;
    // Reads a sign-off date box for a save; the year and month the reset put
    // there for the user to complete, left untouched, are no date yet. A
    // typed text is read as typed: a year and month alone are no date.
    bool readSignOffDate(QLineEdit *box, const QString &boxName, QDateTime &value) const;
    // Once another number is typed, the boxes that still show what the
    // lookup found are emptied, so that nothing of the order found is saved
    // into another; what was typed since stays.
    void forgetShownOrder();

    std::unique_ptr<Ui::SignOffPage> ui;
    // The year and month the last reset put into the date boxes; empty once
    // a lookup has filled them.
    QString m_unfinishedMonth;
    // The texts the last lookup put into the boxes, by box.
    appshell::ShownTexts m_shownTexts;
    // The order the last lookup showed; a save writes into it only while it
    // still holds what the lookup read.
    appshell::ShownRecord m_shownOrder;
};

} // namespace operations
