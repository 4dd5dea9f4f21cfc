#include "appshell/administration/operatorpage.h"

#include "appshell/dbaccess.h"
#include "appshell/formcontrols.h"
#include "appshell/administration/operatormail.h"
#include "appshell/permissions.h"
#include "appshell/programstate.h"
#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/passwordhash.h"
#include "ui_operatorpage.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTreeWidgetItem>

namespace appshell {

namespace {

const QString kQuery = QStringLiteral("select * from 操作员");
const QString kDatabase = QStringLiteral("system.mdb");
const QString kAddIdle = QStringLiteral("添  加");
const QString kEditIdle = QStringLiteral("修  改");
const QString kSave = QStringLiteral("保  存");
const QString kAdministrator = QStringLiteral("管理员");

// Positions of the columns of 操作员.
enum Column { 登陆帐号 = 0, 姓名 = 1, 密码 = 2, 级别 = 3, 权限 = 4, 部门 = 5, ColumnCount = 8 };

// The columns this page writes: an account counts as changed elsewhere when
// one of them was. 最后登陆时间 and 登陆次数 are the login's: a login on
// another desk changes no account shown here.
QStringList writtenColumns()
{
    return {QStringLiteral("登陆帐号"), QStringLiteral("姓名"), QStringLiteral("密码"),
            QStringLiteral("级别"),     QStringLiteral("权限"), QStringLiteral("部门")};
}

} // namespace

OperatorPage::OperatorPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::OperatorPage>())
{
    ui->setupUi(this);

    platform::setGbkLimit(ui->编辑框_操作员_登陆帐号, 15);
    platform::setGbkLimit(ui->编辑框_操作员_姓名, 8);
    platform::setGbkLimit(ui->编辑框_操作员_密码, 15);
    platform::setGbkLimit(ui->编辑框_操作员_所属部门, 8);

    connect(ui->按钮_操作员_列出用户, &QPushButton::clicked, this, &OperatorPage::ListOperators);
    connect(ui->超级列表框_操作员_帐号列表, &QTreeWidget::itemSelectionChanged, this,
            &OperatorPage::ShowOperatorRecord);
    connect(ui->按钮_操作员_添加, &QPushButton::clicked, this, &OperatorPage::AddOperator);
    connect(ui->按钮_操作员_修改, &QPushButton::clicked, this, &OperatorPage::EditOperator);
    connect(ui->按钮_操作员_删除, &QPushButton::clicked, this, &OperatorPage::DeleteOperator);
    connect(ui->按钮_操作员_退出, &QPushButton::clicked, this, &OperatorPage::exitRequested);

    connect(ui->单选框_操作员_管理员, &QRadioButton::clicked, this, &OperatorPage::TickAdministratorPermissions);
    connect(ui->单选框_操作员_业务主管, &QRadioButton::clicked, this, &OperatorPage::TickBusinessManagerPermissions);
    connect(ui->单选框_操作员_市场主管, &QRadioButton::clicked, this, &OperatorPage::TickMarketingManagerPermissions);
    connect(ui->单选框_操作员_人事主管, &QRadioButton::clicked, this, &OperatorPage::TickPersonnelManagerPermissions);
    connect(ui->单选框_操作员_内务主管, &QRadioButton::clicked, this, &OperatorPage::TickAffairsManagerPermissions);
    connect(ui->单选框_操作员_岗位操作员, &QRadioButton::clicked, this,
            &OperatorPage::UnlockStationOperatorPermissions);

    // The page opens locked, both two-step buttons idle.
    setFieldsLocked(true);
}

OperatorPage::~OperatorPage() = default;

QStringList OperatorPage::roleNames()
{
    return {QStringLiteral("管理员"), QStringLiteral("业务主管"), QStringLiteral("市场主管"),
            QStringLiteral("人事主管"), QStringLiteral("内务主管"), QStringLiteral("岗位操作员")};
}

QStringList OperatorPage::permissionWords()
{
    return {QStringLiteral("受理"), QStringLiteral("查询"), QStringLiteral("检货"), QStringLiteral("仓库"),
            QStringLiteral("调度"), QStringLiteral("人资"), QStringLiteral("后勤"), QStringLiteral("市场")};
}

QString OperatorPage::passwordMask(const QString &stored)
{
    // The stored hash is never shown; a mask says that a password is set.
    return stored.isEmpty() ? QString() : QStringLiteral("******");
}

QRadioButton *OperatorPage::roleRadio(int index) const
{
    QRadioButton *const radios[] = {ui->单选框_操作员_管理员, ui->单选框_操作员_业务主管,
                                    ui->单选框_操作员_市场主管, ui->单选框_操作员_人事主管,
                                    ui->单选框_操作员_内务主管, ui->单选框_操作员_岗位操作员};
    return (index >= 0 && index < 6) ? radios[index] : nullptr;
}

QCheckBox *OperatorPage::permissionBox(int index) const
{
    QCheckBox *const boxes[] = {ui->选择框_操作员_受理, ui->选择框_操作员_查询, ui->选择框_操作员_检货,
                                ui->选择框_操作员_仓库, ui->选择框_操作员_调度, ui->选择框_操作员_人资,
                                ui->选择框_操作员_后勤, ui->选择框_操作员_市场};
    return (index >= 0 && index < 8) ? boxes[index] : nullptr;
}

void OperatorPage::setFieldsLocked(bool locked)
{
    const bool enabled = !locked;
    ui->编辑框_操作员_登陆帐号->setEnabled(enabled);
    ui->编辑框_操作员_姓名->setEnabled(enabled);
    ui->编辑框_操作员_密码->setEnabled(enabled);
    ui->编辑框_操作员_所属部门->setEnabled(enabled);
    ui->分组框_操作员_级别->setEnabled(enabled);
    ui->分组框_操作员_岗位权限->setEnabled(enabled);
}

QString OperatorPage::errorText() const
{
    const QString recordSetError = 记录集_操作员.lastError();
    return recordSetError.isEmpty() ? 数据库连接_操作员.lastError() : recordSetError;
}

int OperatorPage::selectedOrdinal() const
{
    const QList<QTreeWidgetItem *> selected = ui->超级列表框_操作员_帐号列表->selectedItems();
    if (selected.isEmpty())
        return 0;
    // Row n of the list is record n of the query that filled it.
    return ui->超级列表框_操作员_帐号列表->indexOfTopLevelItem(selected.first()) + 1;
}

void OperatorPage::showSelectFirstHint(const QString &action)
{
    platform::showMessage(QStringLiteral("请先点击列出用户按钮\n然后在列表框里选择要%1的项目\n再点击%1按钮").arg(action));
}

bool OperatorPage::nameKeepsOthersMail(const QString &oldName, int *accepted)
{
    *accepted = 0;
    const QString name = ui->编辑框_操作员_姓名->text();
    if (name.isEmpty() || name == oldName)
        return false;
    const int count = mailCountForName(name);
    if (count <= 0)
        return false;
    // The letters and replies of a former holder of the name would show in
    // this account's mailbox.
    const bool keep = !platform::askYesNo(
        QStringLiteral("姓名\"%1\"下还有以前使用这个姓名的操作员的%2封信件和回信,\n"
                       "使用这个姓名的帐号将能看到它们.仍要使用这个姓名吗?")
            .arg(name)
            .arg(count));
    if (keep)
        ui->编辑框_操作员_姓名->setFocus();
    else
        *accepted = count;
    return keep;
}

OperatorPage::Refusal OperatorPage::mailChangedSinceQuestion(const QString &oldName, int accepted) const
{
    const QString name = ui->编辑框_操作员_姓名->text();
    if (name.isEmpty() || name == oldName || mailCountForName(name) <= accepted)
        return {};
    return {QStringLiteral("姓名\"%1\"下的信件和回信在你确认之后有了变化,这次没有保存!\n请再保存一次.").arg(name),
            ui->编辑框_操作员_姓名};
}

void OperatorPage::showRefusal(const Refusal &refusal)
{
    platform::showMessage(refusal.message);
    if (refusal.box)
        refusal.box->setFocus();
}

void OperatorPage::trimKeyBoxes()
{
    // An account logs in by 登陆帐号, and letters and replies go by 姓名:
    // "李四 " is 李四. A password keeps every character typed.
    keyText(ui->编辑框_操作员_登陆帐号);
    keyText(ui->编辑框_操作员_姓名);
}

void OperatorPage::endEditing()
{
    setFieldsLocked(true);
    ui->按钮_操作员_添加->setText(kAddIdle);
    ui->按钮_操作员_修改->setText(kEditIdle);
}

// ---------------------------------------------------------------------------
// Roles and permission boxes

void OperatorPage::ClearRoleRadios()
{
    // Radios of one group untick only when they are not exclusive.
    for (int i = 0; i < 6; ++i)
        roleRadio(i)->setAutoExclusive(false);
    for (int i = 0; i < 6; ++i)
        roleRadio(i)->setChecked(false);
    for (int i = 0; i < 6; ++i)
        roleRadio(i)->setAutoExclusive(true);
}

void OperatorPage::ClearPermissionBoxes()
{
    for (int i = 0; i < 8; ++i)
        permissionBox(i)->setChecked(false);
}

void OperatorPage::tickBoxes(const QStringList &words)
{
    for (int i = 0; i < 8; ++i)
        permissionBox(i)->setChecked(words.contains(permissionBox(i)->text()));
}

void OperatorPage::TickAdministratorPermissions()
{
    tickBoxes(permissionWords());
}

void OperatorPage::TickBusinessManagerPermissions()
{
    tickBoxes({QStringLiteral("受理"), QStringLiteral("查询"), QStringLiteral("检货"), QStringLiteral("仓库"),
               QStringLiteral("调度")});
}

void OperatorPage::TickMarketingManagerPermissions()
{
    tickBoxes({QStringLiteral("市场")});
}

void OperatorPage::TickPersonnelManagerPermissions()
{
    tickBoxes({QStringLiteral("人资")});
}

void OperatorPage::TickAffairsManagerPermissions()
{
    tickBoxes({QStringLiteral("后勤")});
}

void OperatorPage::UnlockStationOperatorPermissions()
{
    ClearPermissionBoxes();
    ui->分组框_操作员_岗位权限->setEnabled(true);
}

// ---------------------------------------------------------------------------
// List and show

void OperatorPage::ListOperators()
{
    QTreeWidget *list = ui->超级列表框_操作员_帐号列表;
    m_listing = true;
    list->clear();
    m_listed.clear();

    DbAccess db;
    if (db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        const int count = 记录集_操作员.recordCount();
        记录集_操作员.first();
        for (int i = 0; i < count; ++i) {
            m_listed.append(ShownRecord::read(记录集_操作员, writtenColumns()));
            auto *row = new QTreeWidgetItem(list);
            for (int column = 0; column < ColumnCount; ++column) {
                const QString value = 记录集_操作员.readText(column);
                row->setText(column, column == 密码 ? passwordMask(value) : value);
            }
            记录集_操作员.next();
        }
    }
    db.close(数据库连接_操作员, 记录集_操作员);
    m_listing = false;
}

void OperatorPage::ShowOperatorRecord()
{
    if (m_listing)
        return;
    const QList<QTreeWidgetItem *> selected = ui->超级列表框_操作员_帐号列表->selectedItems();
    if (selected.isEmpty()) {
        platform::showMessage(QStringLiteral("该表项为空!请选择有内容的表项!"));
        return;
    }
    const QTreeWidgetItem *row = selected.first();
    ui->编辑框_操作员_登陆帐号->setText(row->text(登陆帐号));
    ui->编辑框_操作员_姓名->setText(row->text(姓名));
    // The stored password is a hash: the box starts empty, and a change
    // with an empty box keeps it.
    ui->编辑框_操作员_密码->clear();
    ui->编辑框_操作员_所属部门->setText(row->text(部门));
    const QStringList words = row->text(权限).split(QLatin1Char('&'));

    const int role = roleNames().indexOf(row->text(级别));
    ClearRoleRadios();
    if (role < 0) {
        // A 级别 that is no role ticks nothing, so that nothing of the row
        // shown before is saved with this one.
        ClearPermissionBoxes();
        return;
    }
    roleRadio(role)->setChecked(true);
    switch (role) {
    case 0: TickAdministratorPermissions(); break;
    case 1: TickBusinessManagerPermissions(); break;
    case 2: TickMarketingManagerPermissions(); break;
    case 3: TickPersonnelManagerPermissions(); break;
    case 4: TickAffairsManagerPermissions(); break;
    default:
        ClearPermissionBoxes();
        for (const QString &word : words) {
            for (int i = 0; i < 8; ++i) {
                if (permissionBox(i)->text() == word)
                    permissionBox(i)->setChecked(true);
            }
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Add, change, delete

bool OperatorPage::isOwnAccount(platform::RecordSet &recordSet)
{
    // The account logged in with is known by its record and by its account
    // name, whatever its 姓名 has become since.
    if (!hasProgramState())
        return false;
    const OperatorSessionData &session = state().OperatorSession;
    return (session.帐号位置 != 0 && recordSet.position() == session.帐号位置)
        || (!session.登陆帐号.isEmpty() && recordSet.readText(int(登陆帐号)) == session.登陆帐号);
}

void OperatorPage::writeFields(platform::RecordSet &recordSet, bool passwordRequired)
{
    recordSet.write(int(登陆帐号), ui->编辑框_操作员_登陆帐号->text());
    recordSet.write(int(姓名), ui->编辑框_操作员_姓名->text());
    // Only the hash of a password is stored. A new account without a typed
    // password gets an empty 密码, which no password verifies; a change with
    // an empty box keeps the stored hash.
    const QString password = ui->编辑框_操作员_密码->text();
    if (!password.isEmpty())
        recordSet.write(int(密码), platform::hashPassword(password));
    else if (passwordRequired)
        recordSet.write(int(密码), QString());
    recordSet.write(int(部门), ui->编辑框_操作员_所属部门->text());

    // With no role ticked (an account whose 级别 is no role, shown and
    // saved), 级别 and 权限 stay as stored.
    const int role = tickedRole();
    if (role < 0)
        return;
    recordSet.write(int(级别), roleRadio(role)->text());
    QString joined;
    if (role == 5) {
        for (int i = 0; i < 8; ++i) {
            if (permissionBox(i)->isChecked())
                joined += permissionBox(i)->text() + QLatin1Char('&');
        }
    }
    joined.chop(1);
    recordSet.write(int(权限), joined);
}

int OperatorPage::tickedRole() const
{
    for (int i = 0; i < 6; ++i) {
        if (roleRadio(i)->isChecked())
            return i;
    }
    return -1;
}

bool OperatorPage::isLoginableAdministrator(platform::RecordSet &recordSet)
{
    return appshell::isLoginableAdministrator(recordSet.readText(int(级别)),
                                              isAccountText(recordSet.readValue(int(登陆帐号))),
                                              recordSet.readText(int(密码)));
}

int OperatorPage::loginableAdministratorCount(platform::RecordSet &recordSet)
{
    int administrators = 0;
    const int count = recordSet.recordCount();
    recordSet.first();
    for (int i = 0; i < count; ++i) {
        if (isLoginableAdministrator(recordSet))
            ++administrators;
        recordSet.next();
    }
    return administrators;
}

OperatorPage::Refusal OperatorPage::ruleForSave(platform::RecordSet &recordSet, const ShownRecord &own)
{
    const QString name = ui->编辑框_操作员_姓名->text().trimmed();
    bool ownAdministrator = false;
    QString storedPassword;
    QString storedRole;
    int administrators = 0;
    const int count = recordSet.recordCount();
    recordSet.first();
    for (int i = 0; i < count; ++i) {
        const bool administrator = isLoginableAdministrator(recordSet);
        if (administrator)
            ++administrators;
        if (own.isKnown() && recordSet.position() == own.position()) {
            ownAdministrator = administrator;
            storedPassword = recordSet.readText(int(密码));
            storedRole = recordSet.readText(int(级别));
        } else if (recordSet.readText(int(姓名)).trimmed() == name) {
            // Letters and replies are addressed by 姓名: no two accounts
            // share one.
            return {QStringLiteral("姓名\"") + name + QStringLiteral("\"已被另一个操作员帐号使用!请换一个姓名."),
                    ui->编辑框_操作员_姓名};
        }
        recordSet.next();
    }
    // An account without a password hash can never log in: a typed password
    // is required unless the account already has one.
    if (ui->编辑框_操作员_密码->text().isEmpty() && !platform::isPasswordHash(storedPassword))
        return {QStringLiteral("密码不能为空!"), ui->编辑框_操作员_密码};
    // The last administrator who can log in keeps the role, or nobody could
    // manage the accounts any more. With no role ticked the stored one
    // stays.
    const QString roleAfter = tickedRole() >= 0 ? roleRadio(tickedRole())->text() : storedRole;
    if (ownAdministrator && administrators <= 1 && roleAfter != kAdministrator)
        return {QStringLiteral("不能把最后一个管理员帐号改为其他级别!"), nullptr};
    return {};
}

OperatorPage::Refusal OperatorPage::ruleForDelete(platform::RecordSet &recordSet, const ShownRecord &own)
{
    const int administrators = loginableAdministratorCount(recordSet);
    if (!recordSet.gotoPosition(own.position()))
        return {};
    if (isLoginableAdministrator(recordSet) && administrators <= 1)
        return {QStringLiteral("不能删除最后一个管理员帐号!"), nullptr};
    if (isOwnAccount(recordSet))
        return {QStringLiteral("不能删除自己正在使用的帐号!"), nullptr};
    return {};
}

bool OperatorPage::checkListedAccount(const ShownRecord &listed, const QString &openFailure,
                                      const std::function<Refusal(platform::RecordSet &)> &rule)
{
    DbAccess db;
    if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        if (!openFailure.isEmpty())
            platform::showMessage(openFailure + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return false;
    }
    const bool stillListed = listed.find(记录集_操作员);
    const Refusal refusal = stillListed ? rule(记录集_操作员) : Refusal();
    // Nothing is held open while a message or the question waits.
    db.close(数据库连接_操作员, 记录集_操作员);
    if (!stillListed) {
        // The list no longer shows the account as stored.
        platform::showMessage(shownRecordChangedMessage());
        endEditing();
        ListOperators();
        return false;
    }
    if (!refusal.message.isEmpty()) {
        showRefusal(refusal);
        return false;
    }
    return true;
}

void OperatorPage::AddOperator()
{
    if (ui->按钮_操作员_添加->text() == kAddIdle) {
        setFieldsLocked(false);
        ui->按钮_操作员_添加->setText(kSave);
        ui->编辑框_操作员_登陆帐号->clear();
        ui->编辑框_操作员_姓名->clear();
        ui->编辑框_操作员_密码->clear();
        ui->编辑框_操作员_所属部门->clear();
        ClearRoleRadios();
        ui->单选框_操作员_岗位操作员->setChecked(true);
        ClearPermissionBoxes();
        ListOperators();
        return;
    }

    trimKeyBoxes();
    DbAccess db;
    if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        platform::showMessage(QStringLiteral("打开数据库失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return;
    }
    const Refusal before = ruleForSave(记录集_操作员, ShownRecord());
    // Nothing is held open while a message or the question waits.
    db.close(数据库连接_操作员, 记录集_操作员);
    if (!before.message.isEmpty()) {
        // Nothing is stored; the typed values stay for another try.
        showRefusal(before);
        return;
    }
    int acceptedMail = 0;
    if (nameKeepsOthersMail(QString(), &acceptedMail))
        return;
    // The rules are checked again where the account is stored: another desk
    // may have changed the accounts while the question waited.
    Refusal refusal;
    const TransactionWrite written = writeInTransaction(
        数据库连接_操作员, 记录集_操作员, kDatabase, kQuery, platform::OpenSql, [&](platform::RecordSet &rs) {
            refusal = ruleForSave(rs, ShownRecord());
            if (refusal.message.isEmpty())
                refusal = mailChangedSinceQuestion(QString(), acceptedMail);
            if (!refusal.message.isEmpty())
                return WriteStep::Refused;
            if (!rs.append())
                return WriteStep::Failed;
            writeFields(rs, true);
            return rs.update() ? WriteStep::Stored : WriteStep::Failed;
        });
    if (written.outcome == TransactionWrite::Refused) {
        showRefusal(refusal);
        return;
    }
    setFieldsLocked(true);
    if (written.ok())
        platform::showMessage(QStringLiteral("添加操作员成功!"));
    else
        platform::showMessage(QStringLiteral("添加操作员失败!") + written.error);
    ui->按钮_操作员_添加->setText(kAddIdle);
    ListOperators();
}

void OperatorPage::EditOperator()
{
    if (ui->按钮_操作员_修改->text() == kEditIdle) {
        if (selectedOrdinal() == 0) {
            showSelectFirstHint(QStringLiteral("修改"));
            return;
        }
        setFieldsLocked(false);
        ui->按钮_操作员_修改->setText(kSave);
        return;
    }

    // Saving needs the row whose record is changed; without one nothing is
    // changed and the same hint as in the first step is given.
    const int ordinal = selectedOrdinal();
    if (ordinal == 0) {
        showSelectFirstHint(QStringLiteral("修改"));
        return;
    }
    const ShownRecord listed = m_listed.at(ordinal);
    trimKeyBoxes();
    if (!checkListedAccount(listed, QStringLiteral("打开数据库失败!"),
                            [&](platform::RecordSet &rs) { return ruleForSave(rs, listed); }))
        return;
    const QString oldName = listed.text(QStringLiteral("姓名"));
    int acceptedMail = 0;
    if (nameKeepsOthersMail(oldName, &acceptedMail))
        return;
    // The account is changed only while it is still the one listed, and the
    // rules are checked again where it is written: another desk may have
    // changed the accounts while the question waited.
    Refusal refusal;
    bool ownAccount = false;
    // The letters and replies of the account go with its new name, in the
    // same transaction: jlxx.mdb joins the write.
    const QString newName = ui->编辑框_操作员_姓名->text();
    const bool movesMail = !oldName.isEmpty() && newName != oldName;
    QString mailError;
    const TransactionWrite written = writeShownRecord(
        数据库连接_操作员, 记录集_操作员, kDatabase, kQuery, platform::OpenSql, listed,
        [&](platform::RecordSet &rs) {
            refusal = ruleForSave(rs, listed);
            if (refusal.message.isEmpty())
                refusal = mailChangedSinceQuestion(oldName, acceptedMail);
            if (!refusal.message.isEmpty())
                return WriteStep::Refused;
            if (!listed.find(rs))
                return WriteStep::Changed;
            ownAccount = isOwnAccount(rs);
            writeFields(rs, false);
            if (!rs.update())
                return WriteStep::Failed;
            if (movesMail && !moveMailToName(数据库连接_操作员, oldName, newName, &mailError))
                return WriteStep::Failed;
            return WriteStep::Stored;
        },
        OpenMessages::quiet(), movesMail ? QStringList{mailDatabaseFile()} : QStringList());
    if (written.outcome == TransactionWrite::Refused) {
        showRefusal(refusal);
        return;
    }
    const bool saved = written.ok();
    if (saved && ownAccount) {
        // The session follows its own account's new name and account, so that
        // its mail (moved with it) and the delete guard still find it.
        OperatorSessionData &session = state().OperatorSession;
        session.姓名 = ui->编辑框_操作员_姓名->text();
        session.登陆帐号 = ui->编辑框_操作员_登陆帐号->text();
    }
    if (saved)
        platform::showMessage(QStringLiteral("数据修改成功!"));
    else if (written.outcome == TransactionWrite::Changed)
        platform::showMessage(shownRecordChangedMessage());
    else if (!mailError.isEmpty())
        platform::showMessage(QStringLiteral("数据修改失败!") + QStringLiteral("姓名\"%1\"下的信件和回信没能改到新姓名\"%2\"下.")
                                                                   .arg(oldName, newName)
                              + mailError);
    else
        platform::showMessage(QStringLiteral("数据修改失败!") + written.error);
    endEditing();
    ListOperators();
}

void OperatorPage::DeleteOperator()
{
    const int ordinal = selectedOrdinal();
    if (ordinal == 0) {
        showSelectFirstHint(QStringLiteral("删除"));
        return;
    }
    const ShownRecord listed = m_listed.at(ordinal);
    if (!checkListedAccount(listed, QString(), [&](platform::RecordSet &rs) { return ruleForDelete(rs, listed); }))
        return;
    const QString account = listed.text(QStringLiteral("登陆帐号"));
    if (!platform::askYesNo(QStringLiteral("确定要删除操作员帐号\"") + account + QStringLiteral("\"吗?")))
        return;
    // Another desk may have deleted or changed accounts while the question
    // waited: the account is deleted only while it is still the one listed
    // and the rules still hold.
    Refusal refusal;
    const TransactionWrite written = writeShownRecord(
        数据库连接_操作员, 记录集_操作员, kDatabase, kQuery, platform::OpenSql, listed, [&](platform::RecordSet &rs) {
            refusal = ruleForDelete(rs, listed);
            if (!refusal.message.isEmpty())
                return WriteStep::Refused;
            if (!listed.find(rs))
                return WriteStep::Changed;
            return rs.remove(platform::DeleteCurrent) ? WriteStep::Stored : WriteStep::Failed;
        });
    switch (written.outcome) {
    case TransactionWrite::Written:
        platform::showMessage(QStringLiteral("删除成功!"));
        break;
    case TransactionWrite::Refused:
        showRefusal(refusal);
        break;
    case TransactionWrite::Changed:
        platform::showMessage(shownRecordChangedMessage());
        break;
    default:
        platform::showMessage(QStringLiteral("删除失败!") + written.error);
        break;
    }
    ListOperators();
}

} // namespace appshell
