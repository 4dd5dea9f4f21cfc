#include "backoffice/pay/fixedpaypanel.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/pay/fixedpaystore.h"
#include "platform/dialogs.h"
#include "ui_fixedpaypanel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace backoffice {

namespace {

const QString kBoxPrefix = QStringLiteral("编辑框_工资表_固定信息");

QString boxName(const QString &column)
{
    return kBoxPrefix + column;
}

} // namespace

FixedPayPanel::FixedPayPanel(QWidget *parent)
    : QFrame(parent), ui(std::make_unique<Ui::FixedPayPanel>())
{
    ui->setupUi(this);
    // The nine amount boxes take numbers, a fraction included (the stored
    // amount is its whole part).
    auto *wholeNumbers = new QRegularExpressionValidator(amountPattern(), this);
    const QStringList &columns = fixedPayColumns();
    for (int i = 3; i < columns.size(); ++i) {
        if (auto *box = findChild<QLineEdit *>(boxName(columns.at(i))))
            box->setValidator(wholeNumbers);
    }
    ui->按钮_工资表_固定信息修改->hide();

    connect(ui->按钮_工资表_固定信息保存, &QPushButton::clicked, this, &FixedPayPanel::SaveFixedSalary);
    connect(ui->按钮_工资表_固定信息姓名, &QPushButton::clicked, this,
            &FixedPayPanel::FindFixedSalaryByName);
    connect(ui->按钮_工资表_固定信息修改, &QPushButton::clicked, this, &FixedPayPanel::UpdateFixedSalary);
    connect(ui->按钮_工资表_固定信息退出, &QPushButton::clicked, this, &FixedPayPanel::closeRequested);
}

FixedPayPanel::~FixedPayPanel() = default;

void FixedPayPanel::SaveFixedSalary()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    // "上官燕 " is 上官燕: one row per employee whatever blanks were typed.
    appshell::keyText(ui->编辑框_工资表_固定信息姓名);
    if (!appshell::requireText(ui->编辑框_工资表_固定信息姓名, QStringLiteral("姓名不能为空!")))
        return;
    if (!main || !amountsFit())
        return;
    const FixedPayResult result =
        appendFixedPay(main->数据库连接_主界面, main->记录集_主界面, fixedPayValues(boxTexts()));
    if (!reportTableOpening(result, QStringLiteral("连接数据库失败!")))
        return;
    if (result == FixedPayResult::Duplicate) {
        // One row per employee: the row stored for the name is changed
        // through its lookup. The frame keeps what was typed.
        platform::showMessage(fixedPayNameTakenMessage(ui->编辑框_工资表_固定信息姓名->text()));
        ui->编辑框_工资表_固定信息姓名->setFocus();
        return;
    }
    reportStored(result == FixedPayResult::Ok);
    if (result == FixedPayResult::Ok) {
        clearNameAndAmounts();
        // The emptied boxes belong to no stored row: the row found before
        // the save can no longer be changed from them.
        forgetFoundRow();
    }
}

void FixedPayPanel::forgetFoundRow()
{
    appshell::state().FixedPayRecordPosition.forget();
    ui->按钮_工资表_固定信息修改->hide();
}

void FixedPayPanel::FindFixedSalaryByName()
{
    const QString name = appshell::keyText(ui->编辑框_工资表_固定信息姓名);
    if (!appshell::requireText(name, QStringLiteral("请先输入要查找的职员姓名!")))
        return;
    showFixedPayOf(name);
}

void FixedPayPanel::showFixedPayOf(const QString &name)
{
    QStringList texts;
    appshell::ShownRecord row;
    QString error;
    const std::optional<FixedPayResult> found = findFixedPayOnMainPair(name, &texts, &row, &error);
    if (!found)
        return;
    const FixedPayResult result = *found;
    if (result != FixedPayResult::Ok) {
        // Nothing found, or nothing could be read (a lock held beyond the
        // wait, an error): no row can be changed, and the boxes the lookup
        // fills are emptied (the name stays as typed), so that a change
        // cannot write the row shown before under this name.
        forgetFoundRow();
        setBoxTexts(QStringList{name});
        // A failed opening says why; a failed read has been told.
        reportTableOpening(result, QStringLiteral("打开数据库失败!"), error);
        return;
    }
    appshell::state().FixedPayRecordPosition = row;
    setBoxTexts(texts);
    ui->按钮_工资表_固定信息修改->show();
}

void FixedPayPanel::UpdateFixedSalary()
{
    appshell::MainWindow *main = appshell::MainWindow::instance();
    const appshell::ShownRecord found = appshell::state().FixedPayRecordPosition;
    // Only the boxes of a found employee are written back into that row.
    if (!found.isKnown()) {
        platform::showMessage(QStringLiteral("请先按姓名查找要修改的职员!"));
        forgetFoundRow();
        return;
    }
    appshell::keyText(ui->编辑框_工资表_固定信息姓名);
    if (!appshell::requireText(ui->编辑框_工资表_固定信息姓名, QStringLiteral("姓名不能为空!")) || !amountsFit())
        return;
    const FixedPayResult result = main ? updateFixedPay(main->数据库连接_主界面, main->记录集_主界面, found,
                                                        fixedPayValues(boxTexts()))
                                       : FixedPayResult::NoConnection;
    switch (result) {
    case FixedPayResult::Ok:
        platform::showMessage(QStringLiteral("修改成功!"));
        clearNameAndAmounts();
        break;
    case FixedPayResult::Changed:
        // Changed or deleted by another desk since the lookup: nothing was
        // written, and the employee's row is shown as it is now.
        platform::showMessage(appshell::shownRecordChangedMessage());
        forgetFoundRow();
        showFixedPayOf(found.text(QStringLiteral("姓名")));
        return;
    case FixedPayResult::Duplicate:
        platform::showMessage(fixedPayNameTakenMessage(ui->编辑框_工资表_固定信息姓名->text()));
        break;
    default:
        platform::showMessage(QStringLiteral("修改失败!"));
        break;
    }
    forgetFoundRow();
}

void FixedPayPanel::endChangeMode()
{
    forgetFoundRow();
    setBoxTexts(QStringList());
}

bool FixedPayPanel::amountsFit() const
{
    // The amounts follow the name, department and post: pay items and
    // deposits, none of them below zero.
    return appshell::checkNumberColumns(this, kBoxPrefix, fixedPayColumns().mid(3), platform::NumberRange::Count);
}

QStringList FixedPayPanel::boxTexts() const
{
    return appshell::boxTexts(this, kBoxPrefix, fixedPayColumns());
}

void FixedPayPanel::setBoxTexts(const QStringList &texts)
{
    appshell::setBoxTexts(this, kBoxPrefix, fixedPayColumns(), texts);
}

void FixedPayPanel::clearNameAndAmounts()
{
    const QStringList &columns = fixedPayColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // 部门 and 职务 keep their text for the next entry.
        if (i == 1 || i == 2)
            continue;
        if (auto *box = findChild<QLineEdit *>(boxName(columns.at(i))))
            box->clear();
    }
}

} // namespace backoffice
