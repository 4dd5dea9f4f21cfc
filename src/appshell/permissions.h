#pragma once
// What an operator may reach in the main window, worked out from the role
// (级别) and the permission list (权限) of the session.
#include <QString>
#include <QVariant>
#include <array>

namespace appshell {

// The eight working top menus, in menu order. 信箱 and 关于 are never
// disabled and have no entry here.
enum TopMenu { Menu系统, Menu受理, Menu查询, Menu检货, Menu仓库, Menu调度, Menu后勤, Menu市场, TopMenuCount };
// The four items of the menu 后勤.
enum LogisticsItem { Item职员信息, Item工资表, Item后勤支出, Item电器设备登记, LogisticsItemCount };

constexpr int kToolbarPositions = 19;
// Toolbar indexes of the twelve working buttons; 18 is never disabled, the
// others are separators.
constexpr std::array<int, 12> kWorkingButtons = {0, 2, 3, 5, 6, 7, 9, 10, 12, 13, 15, 16};
constexpr std::array<int, 6> kToolbarSeparators = {1, 4, 8, 11, 14, 17};

struct Permissions {
    std::array<bool, TopMenuCount> topMenus{};
    std::array<bool, LogisticsItemCount> logisticsItems{};
    std::array<bool, kToolbarPositions> buttons{};   // by toolbar index
};

// The six role names.
bool isKnownRole(const QString &role);

// True when a row of 操作员 is an administrator who can log in: 级别 管理员,
// an account name stored as text (the login looks accounts up by the text
// typed; NULL or bytes never match it) and a stored password hash the login
// checks (platform::isPasswordHash: well formed, its costs within bounds).
// Only such rows keep the program administrable.
bool isLoginableAdministrator(const QString &role, bool accountIsText, const QString &storedPassword);
// True when a stored 登陆帐号 value is text, as the login can find it.
bool isAccountText(const QVariant &storedAccount);

// The permitted state for a role and a permission list. A role that is none
// of the six (an empty text included) gets what 岗位操作员 with an empty
// list gets.
Permissions permissionsFor(const QString &role, const QString &rights);

} // namespace appshell
