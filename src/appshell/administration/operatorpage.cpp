#include "appshell/administration/operatorpage.h"

#include "appshell/dbaccess.h"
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

bool OperatorPage::gotoListedRow(platform::RecordSet &recordSet, int ordinal) const
{
    const QTreeWidgetItem *row = ui->超级列表框_操作员_帐号列表->topLevelItem(ordinal - 1);
    return row && recordSet.gotoOrdinal(ordinal) && recordSet.readText(int(登陆帐号)) == row->text(登陆帐号)
        && recordSet.readText(int(姓名)) == row->text(姓名);
}

void OperatorPage::showSelectFirstHint(const QString &action)
{
    platform::showMessage(QStringLiteral("请先点击列出用户按钮\n然后在列表框里选择要%1的项目\n再点击%1按钮").arg(action));
}

bool OperatorPage::passwordMissing(const QString &storedPassword)
{
    // An account without a password hash can never log in: a typed password
    // is required unless the account already has one.
    if (!ui->编辑框_操作员_密码->text().isEmpty() || platform::isPasswordHash(storedPassword))
        return false;
    platform::showMessage(QStringLiteral("密码不能为空!"));
    ui->编辑框_操作员_密码->setFocus();
    return true;
}

bool OperatorPage::nameKeepsOthersMail(const QString &oldName)
{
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
    return keep;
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

    DbAccess db;
    if (db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        const int count = 记录集_操作员.recordCount();
        记录集_操作员.first();
        for (int i = 0; i < count; ++i) {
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

bool OperatorPage::nameTakenByAnother(platform::RecordSet &recordSet, int ownOrdinal)
{
    // Letters and replies are addressed by 姓名: no two accounts share one.
    const QString name = ui->编辑框_操作员_姓名->text().trimmed();
    const int count = recordSet.recordCount();
    recordSet.first();
    for (int ordinal = 1; ordinal <= count; ++ordinal) {
        if (ordinal != ownOrdinal && recordSet.readText(int(姓名)).trimmed() == name) {
            platform::showMessage(QStringLiteral("姓名\"") + name
                                  + QStringLiteral("\"已被另一个操作员帐号使用!请换一个姓名."));
            ui->编辑框_操作员_姓名->setFocus();
            return true;
        }
        recordSet.next();
    }
    return false;
}

bool OperatorPage::isLoginableAdministrator(platform::RecordSet &recordSet)
{
    return appshell::isLoginableAdministrator(recordSet.readText(int(级别)), !recordSet.isNull(int(登陆帐号)),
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

    DbAccess db;
    if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        platform::showMessage(QStringLiteral("打开数据库失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return;
    }
    if (passwordMissing(QString()) || nameTakenByAnother(记录集_操作员, 0)) {
        // Nothing is stored; the typed values stay for another try.
        db.close(数据库连接_操作员, 记录集_操作员);
        return;
    }
    // Nothing is held open while the question waits.
    db.close(数据库连接_操作员, 记录集_操作员);
    if (nameKeepsOthersMail(QString()))
        return;
    if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        platform::showMessage(QStringLiteral("打开数据库失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return;
    }
    if (!记录集_操作员.append()) {
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return;
    }
    writeFields(记录集_操作员, true);
    if (记录集_操作员.update()) {
        setFieldsLocked(true);
        platform::showMessage(QStringLiteral("添加操作员成功!"));
    } else {
        platform::showMessage(QStringLiteral("添加操作员失败!") + errorText());
        setFieldsLocked(true);
    }
    ui->按钮_操作员_添加->setText(kAddIdle);
    db.close(数据库连接_操作员, 记录集_操作员);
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

    DbAccess db;
    if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        platform::showMessage(QStringLiteral("打开数据库失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        ListOperators();
        return;
    }
    if (!gotoListedRow(记录集_操作员, ordinal)) {
        platform::showMessage(QStringLiteral("数据修改失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        // The list no longer shows the accounts as stored.
        ListOperators();
        return;
    }
    if (nameTakenByAnother(记录集_操作员, ordinal)) {
        db.close(数据库连接_操作员, 记录集_操作员);
        return;
    }
    const int administrators = loginableAdministratorCount(记录集_操作员);
    if (!记录集_操作员.gotoOrdinal(ordinal)) {
        platform::showMessage(QStringLiteral("数据修改失败!") + errorText());
        db.close(数据库连接_操作员, 记录集_操作员);
        return;
    }
    const QString oldName = 记录集_操作员.readText(int(姓名));
    if (passwordMissing(记录集_操作员.readText(int(密码)))) {
        db.close(数据库连接_操作员, 记录集_操作员);
        return;
    }
    if (administrators <= 1 && isLoginableAdministrator(记录集_操作员) && tickedRole() >= 0
        && roleRadio(tickedRole())->text() != kAdministrator) {
        // The last administrator who can log in keeps the role, or nobody
        // could manage the accounts any more.
        platform::showMessage(QStringLiteral("不能把最后一个管理员帐号改为其他级别!"));
        db.close(数据库连接_操作员, 记录集_操作员);
        return;
    }
    // Nothing is held open while the question waits.
    db.close(数据库连接_操作员, 记录集_操作员);
    if (nameKeepsOthersMail(oldName))
        return;
    bool saved = false;
    bool ownAccount = false;
    if (db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)
        && gotoListedRow(记录集_操作员, ordinal)) {
        ownAccount = isOwnAccount(记录集_操作员);
        writeFields(记录集_操作员, false);
        saved = 记录集_操作员.update();
    }
    if (saved && ownAccount) {
        // The session follows its own account's new name and account, so that
        // its mail (moved below) and the delete guard still find it.
        OperatorSessionData &session = state().OperatorSession;
        session.姓名 = ui->编辑框_操作员_姓名->text();
        session.登陆帐号 = ui->编辑框_操作员_登陆帐号->text();
    }
    // The letters and replies of the account go with its new name.
    const QString newName = ui->编辑框_操作员_姓名->text();
    QString mailError;
    if (saved && !oldName.isEmpty() && newName != oldName && !moveMailToName(oldName, newName, &mailError))
        platform::showMessage(QStringLiteral("信件和回信没能改到新姓名\"%1\"下,仍在\"%2\"下!").arg(newName, oldName)
                              + mailError);
    if (saved) {
        setFieldsLocked(true);
        platform::showMessage(QStringLiteral("数据修改成功!"));
    } else {
        platform::showMessage(QStringLiteral("数据修改失败!") + errorText());
        setFieldsLocked(true);
    }
    ui->按钮_操作员_修改->setText(kEditIdle);
    db.close(数据库连接_操作员, 记录集_操作员);
    ListOperators();
}

void OperatorPage::DeleteOperator()
{
    const int ordinal = selectedOrdinal();
    if (ordinal == 0) {
        showSelectFirstHint(QStringLiteral("删除"));
        return;
    }
    DbAccess db;
    if (db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
        const int administrators = loginableAdministratorCount(记录集_操作员);
        if (!gotoListedRow(记录集_操作员, ordinal)) {
            platform::showMessage(QStringLiteral("删除失败!") + errorText());
            db.close(数据库连接_操作员, 记录集_操作员);
            ListOperators();
            return;
        }
        const QString account = 记录集_操作员.readText(int(登陆帐号));
        const bool administrator = isLoginableAdministrator(记录集_操作员);
        QString refusal;
        if (administrator && administrators <= 1)
            refusal = QStringLiteral("不能删除最后一个管理员帐号!");
        else if (isOwnAccount(记录集_操作员))
            refusal = QStringLiteral("不能删除自己正在使用的帐号!");
        if (!refusal.isEmpty()) {
            db.close(数据库连接_操作员, 记录集_操作员);
            platform::showMessage(refusal);
            return;
        }
        // Nothing is held open while the question waits.
        db.close(数据库连接_操作员, 记录集_操作员);
        if (!platform::askYesNo(QStringLiteral("确定要删除操作员帐号\"") + account + QStringLiteral("\"吗?"))) {
            return;
        }
        if (!db.open(数据库连接_操作员, 记录集_操作员, kDatabase, QString(), 0, kQuery, platform::OpenSql)) {
            db.close(数据库连接_操作员, 记录集_操作员);
            ListOperators();
            return;
        }
        const bool deleted = gotoListedRow(记录集_操作员, ordinal) && 记录集_操作员.remove(platform::DeleteCurrent);
        if (deleted)
            platform::showMessage(QStringLiteral("删除成功!"));
        else
            platform::showMessage(QStringLiteral("删除失败!") + errorText());
    }
    db.close(数据库连接_操作员, 记录集_操作员);
    ListOperators();
}

} // namespace appshell
