#include "operations/customers/signoffpage.h"

#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "appshell/serialcounters.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/recordforms.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "ui_signoffpage.h"

#include <QLineEdit>

#include <algorithm>

namespace operations {

namespace {

// Said when the typed number names no order issued within the last 15 days.
QString notRecentOrderMessage()
{
    return QStringLiteral("最近15天内开出的业务单中没有这个业务单号!");
}

// Said when a save finds nothing typed since the page was filled: an empty
// sign-off is never stored over the one just saved or looked up.
QString nothingTypedMessage()
{
    return QStringLiteral("签收信息没有输入或修改,未保存!");
}

// Reads a typed amount as an integer cut toward zero. An empty box is 0; a
// text that is no number is refused with a message naming the box, and the
// focus goes there.
bool readAmount(QLineEdit *box, const QString &boxName, qint64 &amount)
{
    const QString typed = box->text().trimmed();
    // An amount paid is never below zero.
    if (!appshell::checkNumberText(typed, boxName, platform::NumberRange::Count, box))
        return false;
    amount = platform::textToInteger(typed);
    if (typed.isEmpty() || amount != 0 || platform::textToNumber(typed) != 0)
        return true;
    // A text that reads as 0 is a number only when it shows a zero: with
    // its zeros turned into ones it reads as something else.
    QString ones = typed;
    ones.replace(QLatin1Char('0'), QLatin1Char('1')).replace(QChar(0xFF10), QChar(0xFF11));
    if (platform::textToNumber(ones) != 0)
        return true;
    platform::showMessage(appshell::unreadableDateMessage(boxName, typed));
    box->setFocus();
    return false;
}

} // namespace

SignOffPage::SignOffPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::SignOffPage>())
{
    ui->setupUi(this);
    platform::setGbkLimit(ui->编辑框_签收录入_业务单号, 9);
    platform::setGbkLimit(ui->编辑框_签收录入_录入人, 8);
    platform::setGbkLimit(ui->编辑框_签收录入_签收人, 8);
    platform::setGbkLimit(ui->编辑框_签收录入_结款否, 2);

    // Who entered the sign-off and when are the program's to fill.
    ui->编辑框_签收录入_录入人->setReadOnly(true);
    ui->编辑框_签收录入_录入时间->setReadOnly(true);

    connect(ui->按钮_签收信息录入_业务单号, &QPushButton::clicked, this, &SignOffPage::FindOrderForSignOff);
    connect(ui->按钮_签收录入_保存, &QPushButton::clicked, this, &SignOffPage::SaveSignOff);
    connect(ui->编辑框_签收录入_业务单号, &QLineEdit::textEdited, this, &SignOffPage::forgetShownOrder);
}

SignOffPage::~SignOffPage() = default;

void SignOffPage::FindOrderForSignOff()
{
    const QString orderNumber = appshell::typedSerialNumber(ui->编辑框_签收录入_业务单号->text());
    if (!appshell::requireText(orderNumber, QStringLiteral("请先输入业务单号!")))
        return;
    bool readFailed = false;
    const std::optional<SignOffData> found =
        findRecentOrderSignOff(customerRecordsPair(this), orderNumber, &m_shownOrder, &readFailed);
    // The date boxes now show what was found (or nothing), not the month
    // of the reset.
    m_unfinishedMonth.clear();
    // The entry person stays as it is: whoever enters now. Nothing of an
    // order shown before stays beside a number that finds none.
    const SignOffData shown = found.value_or(SignOffData{});
    m_shownTexts.clear();
    auto show = [this](QLineEdit *box, const QString &text) { m_shownTexts.show(box, text); };
    show(ui->编辑框_签收录入_录入时间, shown.签收录入时间);
    show(ui->编辑框_签收录入_签收人, shown.签收人);
    show(ui->编辑框_签收录入_签收时间, shown.签收时间);
    show(ui->编辑框_签收录入_结款否, shown.结款否);
    show(ui->编辑框_签收录入_结款金额, shown.结款金额);
    show(ui->编辑框_签收录入_结款时间, shown.结款时间);
    // Orders that could not be read have been said so, with the cause: that
    // is no order missing.
    if (!found && !readFailed)
        platform::showMessage(notRecentOrderMessage());
}

void SignOffPage::SaveSignOff()
{
    // Nothing typed since the page was filled is nothing to store: the
    // boxes hold what the reset, the opening or a lookup put there.
    if (!entryTyped()) {
        platform::showMessage(nothingTypedMessage());
        ui->编辑框_签收录入_签收人->setFocus();
        return;
    }
    SignOffEntry entry;
    // Who entered it and when are the logged-in operator and the moment of
    // the save, whatever the page shows.
    entry.签收录入人 = appshell::state().OperatorSession.姓名;
    entry.签收人 = ui->编辑框_签收录入_签收人->text();
    entry.结款否 = ui->编辑框_签收录入_结款否->text();
    if (!readSignOffDate(ui->编辑框_签收录入_签收时间, QStringLiteral("签收时间"), entry.签收时间)
        || !readAmount(ui->编辑框_签收录入_结款金额, QStringLiteral("结款金额"), entry.结款金额)
        || !readSignOffDate(ui->编辑框_签收录入_结款时间, QStringLiteral("结款时间"), entry.结款时间))
        return;
    entry.签收录入时间 = platform::now();
    switch (saveSignOff(customerRecordsPair(this), appshell::typedSerialNumber(ui->编辑框_签收录入_业务单号->text()),
                        entry, m_shownOrder)) {
    case SignOffOutcome::Saved:
        platform::showMessage(QStringLiteral("保存成功!"));
        ResetSignOffForm();
        break;
    case SignOffOutcome::Failed:
        platform::showMessage(QStringLiteral("保存失败!"));
        break;
    case SignOffOutcome::NotFound:
        // Nothing is written; the page keeps what was typed.
        platform::showMessage(notRecentOrderMessage());
        break;
    case SignOffOutcome::NotRead:
        // The failure has been told; the page keeps what was typed.
        break;
    case SignOffOutcome::Changed:
        // Another desk changed the order since the lookup: its sign-off is
        // shown as it is now.
        platform::showMessage(appshell::shownRecordChangedMessage());
        FindOrderForSignOff();
        break;
    }
}

void SignOffPage::forgetShownOrder()
{
    m_shownOrder.forget();
    // The entry time shows the moment of the next save, as on opening.
    m_shownTexts.forget({{ui->编辑框_签收录入_录入时间, platform::dateTimeToText(platform::now())}});
}

void SignOffPage::ResetSignOffForm()
{
    m_shownTexts.clear();
    m_shownOrder.forget();
    const QDateTime current = platform::now();
    // Year and month only: the user completes the day.
    const QString month = QStringLiteral("%1年%2月").arg(current.date().year()).arg(current.date().month());
    ui->编辑框_签收录入_录入人->setText(appshell::state().OperatorSession.姓名);
    ui->编辑框_签收录入_录入时间->setText(platform::dateTimeToText(current));
    ui->编辑框_签收录入_签收时间->setText(month);
    ui->编辑框_签收录入_结款时间->setText(month);
    m_unfinishedMonth = month;
    // Emptied as the program fills a box, so that an undo cannot go back
    // past the reset to the sign-off just saved; from here on only what the
    // user types counts as entered.
    for (QLineEdit *box : {ui->编辑框_签收录入_签收人, ui->编辑框_签收录入_结款否, ui->编辑框_签收录入_结款金额})
        box->setText(QString());
}

QList<QLineEdit *> SignOffPage::entryBoxes() const
{
    return {ui->编辑框_签收录入_签收人, ui->编辑框_签收录入_签收时间, ui->编辑框_签收录入_结款否,
            ui->编辑框_签收录入_结款金额, ui->编辑框_签收录入_结款时间};
}

bool SignOffPage::entryTyped() const
{
    // A line edit is modified from the user's first edit after the program
    // set its text, and no longer once that edit is undone.
    const QList<QLineEdit *> boxes = entryBoxes();
    return std::any_of(boxes.cbegin(), boxes.cend(), [](const QLineEdit *box) { return box->isModified(); });
}

bool SignOffPage::readSignOffDate(QLineEdit *box, const QString &boxName, QDateTime &value) const
{
    // A box left as the reset filled it was not filled in: the sign-off
    // stores no date there, as for an empty box. Once typed into, the box
    // is read as any typed date, whatever month it names.
    if (!m_unfinishedMonth.isEmpty() && !box->isModified() && box->text() == m_unfinishedMonth) {
        value = QDateTime();
        return true;
    }
    return appshell::readDateBox(box, boxName, value);
}

APPSHELL_REGISTER_PAGE("CustomerRecordsWindow", 1, SignOffPage);

} // namespace operations
