/*
 * Turns a role and an '&'-separated permission list into on/off flags for the main window's top
 * menus, the four 后勤 items and the toolbar. Every path starts from everything enabled. A named
 * supervisor role then switches off whole menus, some 后勤 items and the working buttons. 岗位操作员 and
 * any unknown role instead start with every working menu, item and button off and switch them on
 * word by word. Separators and toolbar index 18 stay enabled in every case.
 */
#include "appshell/permissions.h"

#include "platform/passwordhash.h"

#include <QStringList>

namespace appshell {

namespace {

Permissions allEnabled()
{
    Permissions p;
    p.topMenus.fill(true);
    p.logisticsItems.fill(true);
    p.buttons.fill(true);
    return p;
}

void disableTopMenus(Permissions &p, std::initializer_list<TopMenu> menus)
{
    for (TopMenu m : menus)
        p.topMenus[m] = false;
}

void setWorkingButtons(Permissions &p, bool enabled)
{
    for (int index : kWorkingButtons)
        p.buttons[index] = enabled;
}

// Every working menu, item and button off; only the word list gives back.
Permissions stationOperator(const QString &rights)
{
    Permissions p = allEnabled();
    p.topMenus.fill(false);
    p.logisticsItems.fill(false);
    setWorkingButtons(p, false);
    // Example: "受理&检货" turns on Menu受理 and Menu检货 and buttons 2, 3, 9 and 10, while Menu系统 and
    // button 0 stay off whatever the list holds. An empty list splits into one empty word, which
    // matches nothing, and unknown or repeated words change nothing further.
    const QStringList words = rights.split(QLatin1Char('&'));
    for (const QString &word : words) {
        if (word == QStringLiteral("受理")) {
            p.topMenus[Menu受理] = true;
            p.buttons[2] = p.buttons[3] = true;
        } else if (word == QStringLiteral("查询")) {
            p.topMenus[Menu查询] = true;
            p.buttons[5] = p.buttons[6] = p.buttons[7] = true;
        } else if (word == QStringLiteral("检货")) {
            p.topMenus[Menu检货] = true;
            p.buttons[9] = p.buttons[10] = true;
        } else if (word == QStringLiteral("仓库")) {
            p.topMenus[Menu仓库] = true;
            p.buttons[12] = p.buttons[13] = true;
        } else if (word == QStringLiteral("调度")) {
            p.topMenus[Menu调度] = true;
            p.buttons[15] = p.buttons[16] = true;
        } else if (word == QStringLiteral("人资")) {
            p.topMenus[Menu后勤] = true;
            p.logisticsItems[Item职员信息] = p.logisticsItems[Item工资表] = true;
        } else if (word == QStringLiteral("后勤")) {
            p.topMenus[Menu后勤] = true;
            p.logisticsItems[Item后勤支出] = p.logisticsItems[Item电器设备登记] = true;
        } else if (word == QStringLiteral("市场")) {
            p.topMenus[Menu市场] = true;
        }
    }
    return p;
}

} // namespace

bool isKnownRole(const QString &role)
{
    static const QStringList roles = {QStringLiteral("管理员"), QStringLiteral("业务主管"),
                                      QStringLiteral("市场主管"), QStringLiteral("人事主管"),
                                      QStringLiteral("内务主管"), QStringLiteral("岗位操作员")};
    return roles.contains(role);
}

bool isLoginableAdministrator(const QString &role, bool accountIsText, const QString &storedPassword)
{
    // All three must hold: a 管理员 row whose account is not stored as text, or whose password fails
    // isPasswordHash, is not counted.
    return role == QStringLiteral("管理员") && accountIsText && platform::isPasswordHash(storedPassword);
}

bool isAccountText(const QVariant &storedAccount)
{
    // An invalid (NULL) QVariant or a QByteArray gives false.
    return storedAccount.typeId() == QMetaType::QString;
}

Permissions permissionsFor(const QString &role, const QString &rights)
{
    Permissions p = allEnabled();
    if (role == QStringLiteral("管理员"))
        return p;
    if (role == QStringLiteral("业务主管")) {
        // 业务主管 keeps the menus 受理 through 调度 and every working button except button 0.
        disableTopMenus(p, {Menu系统, Menu后勤, Menu市场});
        p.buttons[0] = false;
        return p;
    }
    if (role == QStringLiteral("市场主管")) {
        disableTopMenus(p, {Menu系统, Menu受理, Menu查询, Menu检货, Menu仓库, Menu调度, Menu后勤});
        setWorkingButtons(p, false);
        return p;
    }
    // 人事主管 and 内务主管 both keep only the 后勤 menu and split its four items: the first keeps 职员信息 and
    // 工资表, the second 后勤支出 and 电器设备登记.
    if (role == QStringLiteral("人事主管")) {
        disableTopMenus(p, {Menu系统, Menu受理, Menu查询, Menu检货, Menu仓库, Menu调度, Menu市场});
        p.logisticsItems[Item后勤支出] = p.logisticsItems[Item电器设备登记] = false;
        setWorkingButtons(p, false);
        return p;
    }
    if (role == QStringLiteral("内务主管")) {
        disableTopMenus(p, {Menu系统, Menu受理, Menu查询, Menu检货, Menu仓库, Menu调度, Menu市场});
        p.logisticsItems[Item职员信息] = p.logisticsItems[Item工资表] = false;
        setWorkingButtons(p, false);
        return p;
    }
    if (role == QStringLiteral("岗位操作员"))
        return stationOperator(rights);
    // An unknown or empty role must never act as an administrator.
    return stationOperator(QString());
}

} // namespace appshell
