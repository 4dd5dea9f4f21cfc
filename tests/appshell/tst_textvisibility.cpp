// Every page of every window, opened as the user opens it and measured at
// the size its window opens with, shows realistic values whole. Each box
// gets the widest realistic value of what it holds: the kind of the
// database column it is bound to (a full date-time for a column that holds
// a moment, a phone with its extension, a company or an address as long as
// the column takes them) cut by the box's own typing limit, or what the
// program fills in. Disabled and read-only boxes too, typed as a user types
// (the box's limit applies) and put there by the program (shown whole, from
// its beginning). Every list column's title fits. Measured with the
// program's 9 pt font against the box's or column's contents rectangle.
// Two lines pasted into any box are kept as one line.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/loginwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programmain.h"
#include "operations/orders/capitalamount.h"
#include "platform/gbk.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <optional>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

// ------------------------------------------------------------ what a box holds

enum class Kind {
    Moment,        // a date with its time of day
    Day,           // a calendar day, shown as its date
    DayInFull,     // a calendar day its page shows as the text of its midnight
    Count,         // pieces, weight, volume, times, months
    Money,         // an amount of money in yuan
    Real,          // a quantity or price with a fraction
    Number,        // a document number (order, inspection, list, dispatch)
    Name,          // a person's name
    OperatorName,  // the name of the operator logged in
    Company,       // Chinese text as long as its column takes it:
    Address,       //   a company, an address, a place, goods,
    Place,         //   other text
    Goods,
    Text,
    Phone,         // a landline with its extension
    Mobile,        // a mobile number
    IdNumber,      // an identity card number
    Plate,         // a vehicle's plate
    Code,          // an engine or chassis number
    Model,         // the model of a vehicle or an appliance
    Path,          // a folder of the computer
    Shown,         // what the page shows as it opens (a setting)
    Given,         // a value named with the box (what the program fills in)
};

// What a column or box holds: its kind and, for Chinese text, the longest
// text the column takes (GBK bytes, as the entry boxes limit it).
struct Holding {
    Kind kind = Kind::Text;
    int bytes = 0;      // 0: the kind's value whole
    QString given;      // Kind::Given
};

// The widest realistic value of each kind. Chinese text kinds are long and
// are cut to the column's length; Chinese characters are all as wide, digits
// too.
QString sampleOf(Kind kind)
{
    switch (kind) {
    case Kind::Moment:
        return QStringLiteral("2026年12月28日17时13分58秒");
    case Kind::Day:
        return QStringLiteral("2026年12月28日");
    case Kind::DayInFull:
        // The platform's text of a stored day's date-time.
        return QStringLiteral("2026年12月28日0时0分0秒");
    case Kind::Count:
        return QStringLiteral("12345");
    case Kind::Money:
        return QStringLiteral("123456789");
    case Kind::Real:
        return QStringLiteral("12345.67");
    case Kind::Number:
        return QStringLiteral("YW2600000");
    case Kind::Name:
        return QStringLiteral("欧阳志远");
    case Kind::OperatorName:
        return QStringLiteral("系统管理员");
    case Kind::Company:
        return QStringLiteral("苏州工业园区金达国际物流有限公司华东分公司");
    case Kind::Address:
        return QStringLiteral("江苏省苏州市吴中区金枫南路1288号金达物流园三幢二楼");
    case Kind::Place:
        return QStringLiteral("黑龙江省哈尔滨市道里区新阳路街道办事处");
    case Kind::Goods:
        return QStringLiteral("精密数控机床配件及五金工具电子元器件");
    case Kind::Text:
        return QStringLiteral("请于周末前送达并提前电话预约收货时间以免无人签收");
    case Kind::Phone:
        // An eight-digit number of the area with a four-digit extension.
        return QStringLiteral("0512-68123456-8001");
    case Kind::Mobile:
        return QStringLiteral("13912345678");
    case Kind::IdNumber:
        return QStringLiteral("32050219850312123X");
    case Kind::Plate:
        return QStringLiteral("苏ED12345");
    case Kind::Code:
        return QStringLiteral("LSGPC52U6AF123456");
    case Kind::Model:
        return QStringLiteral("东风天锦DFH1180B");
    case Kind::Path:
        // Not the test's temporary folder: a folder of the program where
        // people keep it.
        return QStringLiteral("/home/zhangsan/logistics-office/grd_fhqd/");
    case Kind::Shown:
    case Kind::Given:
        break;
    }
    return QString();
}

// The value a column or box of that holding is given by the program.
QString valueOf(const Holding &h)
{
    if (h.kind == Kind::Given)
        return h.given;
    const QString sample = sampleOf(h.kind);
    return h.bytes > 0 ? platform::truncateToGbk(sample, h.bytes) : sample;
}

Holding holds(Kind kind, int bytes = 0)
{
    return Holding{kind, bytes, QString()};
}

Holding given(const QString &text)
{
    return Holding{Kind::Given, 0, text};
}

// The text columns of the tables that boxes show, by column name (or
// "table.column" where a table's column differs), with what they hold. The
// lengths are the limits of the boxes the columns are typed into (a company,
// an address, goods, a place of delivery fill them), or for texts that do
// not fill their boxes (a native place, a reason) the length they have.
// Date-time columns hold moments unless listed here as days; integer
// columns hold counts unless listed as money.
const QHash<QString, Holding> &columnHoldings()
{
    static const QHash<QString, Holding> columns = {
        // Orders and their stages (main.mdb 业务单, 业务状态)
        {QStringLiteral("业务单号"), holds(Kind::Number)},
        {QStringLiteral("发货方式"), holds(Kind::Text, 8)},
        {QStringLiteral("实际发货单位"), holds(Kind::Company, 16)},
        {QStringLiteral("发货类型"), holds(Kind::Text, 8)},
        {QStringLiteral("结算方式"), holds(Kind::Text, 8)},
        {QStringLiteral("货物名称"), holds(Kind::Goods, 20)},
        {QStringLiteral("原包装"), holds(Kind::Goods, 12)},
        {QStringLiteral("业务单.原包装"), holds(Kind::Goods, 10)},
        {QStringLiteral("到达地"), holds(Kind::Place, 14)},
        {QStringLiteral("委托人姓名"), holds(Kind::Name, 8)},
        {QStringLiteral("委托单位"), holds(Kind::Company, 20)},
        {QStringLiteral("委托地址"), holds(Kind::Address, 30)},
        {QStringLiteral("委托电话"), holds(Kind::Phone, 11)},
        {QStringLiteral("委托手机"), holds(Kind::Mobile)},
        {QStringLiteral("收货人姓名"), holds(Kind::Name, 8)},
        {QStringLiteral("收货单位"), holds(Kind::Company, 20)},
        {QStringLiteral("收货地址"), holds(Kind::Address, 30)},
        {QStringLiteral("收货电话"), holds(Kind::Phone, 11)},
        {QStringLiteral("收货手机"), holds(Kind::Mobile)},
        {QStringLiteral("货物声明价值"), holds(Kind::Money)},
        {QStringLiteral("中转单位"), holds(Kind::Company, 20)},
        {QStringLiteral("派送单位"), holds(Kind::Company, 20)},
        {QStringLiteral("开票人"), holds(Kind::OperatorName)},
        {QStringLiteral("回单数"), holds(Kind::Count)},
        {QStringLiteral("签收人"), holds(Kind::Name, 8)},
        {QStringLiteral("签收录入人"), holds(Kind::OperatorName)},
        {QStringLiteral("结款否"), holds(Kind::Text, 2)},
        {QStringLiteral("代收货款金额"), holds(Kind::Money)},
        {QStringLiteral("保险费"), holds(Kind::Money)},
        {QStringLiteral("合作公司费用"), holds(Kind::Money)},
        {QStringLiteral("中转费"), holds(Kind::Money)},
        {QStringLiteral("派送费"), holds(Kind::Money)},
        {QStringLiteral("运费"), holds(Kind::Money)},
        {QStringLiteral("实收费用"), holds(Kind::Money)},
        {QStringLiteral("结款金额"), holds(Kind::Money)},
        // Inspections and the warehouse
        {QStringLiteral("检货号"), holds(Kind::Number)},
        {QStringLiteral("检货员"), holds(Kind::OperatorName)},
        {QStringLiteral("操作员"), holds(Kind::OperatorName)},
        {QStringLiteral("异常情况类型"), holds(Kind::Text, 8)},
        // Customers, partners, agents, complaints (ywzhxx.mdb)
        {QStringLiteral("单位名称"), holds(Kind::Company, 20)},
        {QStringLiteral("联系人"), holds(Kind::Name, 8)},
        {QStringLiteral("地址"), holds(Kind::Address, 30)},
        {QStringLiteral("座机号"), holds(Kind::Phone, 11)},
        {QStringLiteral("手机号"), holds(Kind::Mobile)},
        {QStringLiteral("小灵通号"), holds(Kind::Phone, 11)},
        {QStringLiteral("主要货物种类"), holds(Kind::Goods, 20)},
        {QStringLiteral("发货目的地"), holds(Kind::Place, 20)},
        {QStringLiteral("货物特点"), holds(Kind::Text, 20)},
        {QStringLiteral("公司名称"), holds(Kind::Company, 20)},
        {QStringLiteral("公司地址"), holds(Kind::Address, 30)},
        {QStringLiteral("优势线路"), holds(Kind::Place, 20)},
        {QStringLiteral("优势价格"), holds(Kind::Text, 20)},
        {QStringLiteral("受理联系人"), holds(Kind::Name, 8)},
        {QStringLiteral("受理电话"), holds(Kind::Phone)},
        {QStringLiteral("业务主管"), holds(Kind::Name, 8)},
        {QStringLiteral("业务主管手机"), holds(Kind::Mobile)},
        {QStringLiteral("总经理"), holds(Kind::Name, 8)},
        {QStringLiteral("总经理电话"), holds(Kind::Phone)},
        {QStringLiteral("总经理手机"), holds(Kind::Mobile)},
        {QStringLiteral("结款方式"), holds(Kind::Text, 8)},
        {QStringLiteral("机构名称"), holds(Kind::Company, 24)},
        {QStringLiteral("联系电话"), holds(Kind::Phone)},
        {QStringLiteral("客户名称"), holds(Kind::Company, 20)},
        {QStringLiteral("投诉人"), holds(Kind::Name, 8)},
        {QStringLiteral("接待人"), holds(Kind::Name, 8)},
        {QStringLiteral("处理结果"), holds(Kind::Text, 40)},
        {QStringLiteral("最后发货日期"), holds(Kind::Moment)},
        // Goods from other cities
        {QStringLiteral("品名"), holds(Kind::Goods, 12)},
        {QStringLiteral("始发地"), holds(Kind::Place, 20)},
        {QStringLiteral("入库人"), holds(Kind::OperatorName)},
        {QStringLiteral("提货人姓名"), holds(Kind::Name, 8)},
        {QStringLiteral("提货人电话"), holds(Kind::Phone)},
        {QStringLiteral("提货人单位"), holds(Kind::Company, 16)},
        {QStringLiteral("提货人地址"), holds(Kind::Address, 30)},
        {QStringLiteral("出库人"), holds(Kind::Name, 8)},
        // Shipping lists
        {QStringLiteral("发货清单号"), holds(Kind::Number)},
        {QStringLiteral("司机姓名"), holds(Kind::Name, 8)},
        {QStringLiteral("司机运费"), holds(Kind::Money)},
        {QStringLiteral("表格文件路径"), holds(Kind::Path)},
        // The fleet (ddxx.mdb)
        {QStringLiteral("车型"), holds(Kind::Model)},
        {QStringLiteral("车牌号"), holds(Kind::Plate)},
        {QStringLiteral("发动机号"), holds(Kind::Code)},
        {QStringLiteral("底盘号"), holds(Kind::Code)},
        {QStringLiteral("座位数"), holds(Kind::Count, 2)},
        {QStringLiteral("车重"), holds(Kind::Count, 3)},
        {QStringLiteral("载重量"), holds(Kind::Count, 3)},
        {QStringLiteral("购入日期"), holds(Kind::Day)},
        {QStringLiteral("车辆信息.购入日期"), holds(Kind::DayInFull)},
        {QStringLiteral("外部车辆联系人"), holds(Kind::Name, 8)},
        {QStringLiteral("编号"), holds(Kind::Count)},
        {QStringLiteral("姓名"), holds(Kind::Name, 8)},
        {QStringLiteral("出生日期"), holds(Kind::Day)},
        {QStringLiteral("司机信息.出生日期"), holds(Kind::DayInFull)},
        {QStringLiteral("市场人员.出生日期"), holds(Kind::DayInFull)},
        {QStringLiteral("籍贯"), holds(Kind::Place, 16)},
        {QStringLiteral("身份证号"), holds(Kind::IdNumber)},
        {QStringLiteral("驾龄"), holds(Kind::Count, 2)},
        {QStringLiteral("上次年审日期"), holds(Kind::DayInFull)},
        {QStringLiteral("调度单号"), holds(Kind::Number)},
        {QStringLiteral("司机电话"), holds(Kind::Mobile)},
        {QStringLiteral("费用"), holds(Kind::Money)},
        {QStringLiteral("原因"), holds(Kind::Text, 20)},
        {QStringLiteral("经手人"), holds(Kind::Name, 8)},
        {QStringLiteral("审核人"), holds(Kind::Name, 8)},
        {QStringLiteral("维修厂名称"), holds(Kind::Company, 20)},
        {QStringLiteral("维修厂电话"), holds(Kind::Phone)},
        {QStringLiteral("应急修理电话"), holds(Kind::Phone)},
        {QStringLiteral("维修厂地址"), holds(Kind::Address, 40)},
        {QStringLiteral("司机"), holds(Kind::Name, 8)},
        {QStringLiteral("加油站"), holds(Kind::Company, 20)},
        {QStringLiteral("合计费用"), holds(Kind::Money)},
        {QStringLiteral("核批人"), holds(Kind::Name, 8)},
        // Marketing (sc.mdb)
        {QStringLiteral("客户地址"), holds(Kind::Address, 30)},
        {QStringLiteral("客户拜访记录.货物名称"), holds(Kind::Goods, 12)},
        {QStringLiteral("拜访人员"), holds(Kind::Name, 8)},
        {QStringLiteral("车费开支"), holds(Kind::Money)},
        {QStringLiteral("礼品开支"), holds(Kind::Money)},
        {QStringLiteral("宴请开支"), holds(Kind::Money)},
        {QStringLiteral("发货日期"), holds(Kind::Day)},
        {QStringLiteral("运费金额"), holds(Kind::Money)},
        {QStringLiteral("提成金额"), holds(Kind::Money)},
        {QStringLiteral("提成截止日期"), holds(Kind::Day)},
        // Personnel, pay, expenses, equipment (rzhq.mdb)
        {QStringLiteral("性别"), given(QStringLiteral("女"))},
        {QStringLiteral("专业"), holds(Kind::Text, 10)},
        {QStringLiteral("毕业院校"), holds(Kind::Company, 20)},
        {QStringLiteral("兴趣爱好"), holds(Kind::Text, 20)},
        {QStringLiteral("电话"), holds(Kind::Phone)},
        {QStringLiteral("家庭成员"), holds(Kind::Text, 20)},
        {QStringLiteral("所属部门"), holds(Kind::Text, 12)},
        {QStringLiteral("当前职务"), holds(Kind::Text, 10)},
        {QStringLiteral("入司日期"), holds(Kind::Day)},
        {QStringLiteral("离职原因"), holds(Kind::Text, 20)},
        {QStringLiteral("部门"), holds(Kind::Text, 12)},
        {QStringLiteral("职务"), holds(Kind::Text, 10)},
        {QStringLiteral("标准工资"), holds(Kind::Money)},
        {QStringLiteral("浮动工资"), holds(Kind::Money)},
        {QStringLiteral("奖金"), holds(Kind::Money)},
        {QStringLiteral("职务补贴"), holds(Kind::Money)},
        {QStringLiteral("交通补贴"), holds(Kind::Money)},
        {QStringLiteral("住房补贴"), holds(Kind::Money)},
        {QStringLiteral("误餐补贴"), holds(Kind::Money)},
        {QStringLiteral("请假扣款"), holds(Kind::Money)},
        {QStringLiteral("迟到罚款"), holds(Kind::Money)},
        {QStringLiteral("早退罚款"), holds(Kind::Money)},
        {QStringLiteral("违规操作罚款"), holds(Kind::Money)},
        {QStringLiteral("个人所得税"), holds(Kind::Money)},
        {QStringLiteral("养老保险金"), holds(Kind::Money)},
        {QStringLiteral("住房公积金"), holds(Kind::Money)},
        {QStringLiteral("失业保险金"), holds(Kind::Money)},
        {QStringLiteral("医疗保险金"), holds(Kind::Money)},
        {QStringLiteral("应发工资"), holds(Kind::Money)},
        {QStringLiteral("实发工资"), holds(Kind::Money)},
        {QStringLiteral("发放日期"), holds(Kind::Day)},
        {QStringLiteral("岗位压金"), holds(Kind::Money)},
        {QStringLiteral("工作服压金"), holds(Kind::Money)},
        {QStringLiteral("物品名称"), holds(Kind::Goods, 12)},
        {QStringLiteral("型号"), holds(Kind::Model, 14)},
        {QStringLiteral("电器设备.型号"), holds(Kind::Model)},
        {QStringLiteral("单价"), holds(Kind::Money)},
        {QStringLiteral("金额"), holds(Kind::Money)},
        {QStringLiteral("采购地"), holds(Kind::Place, 14)},
        {QStringLiteral("经办人"), holds(Kind::Name, 8)},
        {QStringLiteral("使用部门"), holds(Kind::Text, 10)},
        {QStringLiteral("领取日期"), holds(Kind::Day)},
        {QStringLiteral("领取人"), holds(Kind::Name, 8)},
        {QStringLiteral("审批人"), holds(Kind::Name, 8)},
        {QStringLiteral("办理单位"), holds(Kind::Company, 30)},
        {QStringLiteral("费用产生人"), holds(Kind::Name, 8)},
        {QStringLiteral("费用承担方"), holds(Kind::Name, 8)},
        {QStringLiteral("缴费金额"), holds(Kind::Money)},
        {QStringLiteral("招待对象"), holds(Kind::Name, 8)},
        {QStringLiteral("招待日期"), holds(Kind::Day)},
        {QStringLiteral("所属单位"), holds(Kind::Company, 30)},
        {QStringLiteral("招待项目"), holds(Kind::Text, 20)},
        {QStringLiteral("招待费用"), holds(Kind::Money)},
        {QStringLiteral("陪同人"), holds(Kind::Name, 8)},
        {QStringLiteral("达到效果"), holds(Kind::Text, 20)},
        {QStringLiteral("设备名称"), holds(Kind::Goods, 12)},
        {QStringLiteral("电器设备.物品编号"), holds(Kind::Code, 7)},
        // The form proposes the moment of the next purchase.
        {QStringLiteral("购置日期"), holds(Kind::Moment)},
        {QStringLiteral("购置费用"), holds(Kind::Money)},
        {QStringLiteral("责任人"), holds(Kind::Name, 8)},
        // Letters (jlxx.mdb)
        {QStringLiteral("发信人"), holds(Kind::OperatorName)},
        {QStringLiteral("收信人"), holds(Kind::Name, 8)},
        {QStringLiteral("回信人"), holds(Kind::OperatorName)},
        {QStringLiteral("信件标题"), holds(Kind::Text, 50)},
        // Operators (system.mdb)
        {QStringLiteral("登陆帐号"), holds(Kind::Text, 15)},
        {QStringLiteral("密码"), holds(Kind::Text, 15)},
        {QStringLiteral("操作员.姓名"), holds(Kind::OperatorName)},
    };
    return columns;
}

// Declared column types of every table of the seven data files, read from
// the fixture's files through the record set.
QHash<QString, QHash<QString, int>> g_columnTypes;

bool readColumnTypes()
{
    const QStringList files = {"system.mdb", "main.mdb", "ywzhxx.mdb", "ddxx.mdb",
                               "rzhq.mdb",   "sc.mdb",   "jlxx.mdb"};
    for (const QString &file : files) {
        platform::DbConnection connection;
        if (!connection.connect(platform::dataPath(file)))
            return false;
        QStringList tables;
        {
            platform::RecordSet rs;
            rs.bind(&connection);
            if (!rs.open(QStringLiteral("select name from sqlite_master where type = 'table'"),
                         platform::OpenSql))
                return false;
            for (bool ok = rs.first(); ok && !rs.isEof(); ok = rs.next())
                tables << rs.readText(0);
            rs.close();
        }
        for (const QString &table : std::as_const(tables)) {
            platform::RecordSet rs;
            rs.bind(&connection);
            if (!rs.open(table, platform::OpenTable))
                return false;
            for (int c = 0; c < rs.fieldCount(); ++c)
                g_columnTypes[table].insert(rs.fieldName(c), rs.fieldType(c));
            rs.close();
        }
        connection.close();
    }
    return true;
}

// What the column holds; nullopt (and why) when the test does not know it.
std::optional<Holding> columnHolding(const QString &table, const QString &column, QString *why)
{
    const auto types = g_columnTypes.constFind(table);
    if (types == g_columnTypes.cend() || !types->contains(column)) {
        *why = QStringLiteral("no column %1.%2").arg(table, column);
        return std::nullopt;
    }
    const QHash<QString, Holding> &listed = columnHoldings();
    auto entry = listed.constFind(table + QLatin1Char('.') + column);
    if (entry == listed.cend())
        entry = listed.constFind(column);
    const bool known = entry != listed.cend();
    switch (types->value(column)) {
    case platform::FieldDateTime:
        return known ? *entry : holds(Kind::Moment);
    case platform::FieldSmallInt:
    case platform::FieldInteger:
        return known ? *entry : holds(Kind::Count);
    case platform::FieldDouble:
        return known ? *entry : holds(Kind::Real);
    default:
        break;
    }
    if (!known) {
        *why = QStringLiteral("text column %1.%2 not in the test's list").arg(table, column);
        return std::nullopt;
    }
    return *entry;
}

// --------------------------------------------------------- boxes and columns

// A box bound to a column ("table.column") or holding what is given.
struct Binding {
    QString column;
    Holding holding;
};

Binding column(const char *tableColumn)
{
    return Binding{QString::fromUtf8(tableColumn), {}};
}

Binding holding(const Holding &h)
{
    return Binding{QString(), h};
}

// The tables whose columns a page's boxes show, by the page's row of the
// test; a box named after one of their columns (its name's last part) is
// bound to it.
const QHash<QString, QStringList> &pageTables()
{
    static const QHash<QString, QStringList> tables = {
        {QStringLiteral("菜单_受理_签收信息录入"), {QStringLiteral("业务单")}},
        {QStringLiteral("菜单_受理_客户信息预设"), {QStringLiteral("客户信息")}},
        {QStringLiteral("菜单_受理_外部合作公司录入"), {QStringLiteral("外部合作公司")}},
        {QStringLiteral("菜单_受理_客户投诉记录"), {QStringLiteral("客户投诉")}},
        {QStringLiteral("菜单_受理_代理机构"), {QStringLiteral("代理机构记录")}},
        {QStringLiteral("菜单_查询_业务单"), {QStringLiteral("业务单")}},
        {QStringLiteral("菜单_查询_业务单#OrderQueryDetailPage"), {QStringLiteral("业务单")}},
        {QStringLiteral("菜单_查询_客户信息"), {QStringLiteral("客户信息")}},
        {QStringLiteral("菜单_查询_业务状态"), {QStringLiteral("业务状态")}},
        {QStringLiteral("菜单_检货_货物基本信息录入"), {QStringLiteral("检货临时库")}},
        {QStringLiteral("菜单_检货_检货查询"), {QStringLiteral("检货及仓库")}},
        {QStringLiteral("菜单_检货_检货异常情况处理"), {QStringLiteral("检货异常情况")}},
        {QStringLiteral("菜单_仓库_入库管理"), {QStringLiteral("检货及仓库")}},
        {QStringLiteral("菜单_仓库_出库管理"), {QStringLiteral("出库临时表"), QStringLiteral("检货及仓库")}},
        {QStringLiteral("菜单_仓库_外地入埠货物管理"), {QStringLiteral("外地入埠货物")}},
        {QStringLiteral("菜单_调度_车辆管理"), {QStringLiteral("车辆信息")}},
        {QStringLiteral("菜单_调度_司机管理"), {QStringLiteral("司机信息")}},
        {QStringLiteral("菜单_调度_车辆维修保养管理"), {QStringLiteral("维修保养记录")}},
        {QStringLiteral("菜单_调度_加油管理"), {QStringLiteral("加油记录")}},
        {QStringLiteral("菜单_调度_车辆调度记录"), {QStringLiteral("调度记录")}},
        {QStringLiteral("菜单_市场_市场人员管理"), {QStringLiteral("市场人员")}},
        {QStringLiteral("菜单_市场_客户拜访记录"), {QStringLiteral("客户拜访记录")}},
        {QStringLiteral("菜单_市场_市场人员业绩提成"), {QStringLiteral("业绩提成")}},
        {QStringLiteral("菜单_市场_客户投诉查询"), {QStringLiteral("客户投诉")}},
        {QStringLiteral("菜单_系统_管理设置"), {QStringLiteral("操作员")}},
        {QStringLiteral("菜单_受理_业务单录入"), {QStringLiteral("业务单"), QStringLiteral("检货临时库")}},
        {QStringLiteral("菜单_受理_发货清单录入"), {QStringLiteral("发货清单")}},
        {QStringLiteral("菜单_查询_发货清单"), {QStringLiteral("发货清单")}},
        {QStringLiteral("菜单_后勤_职员信息"), {QStringLiteral("职员表")}},
        {QStringLiteral("菜单_后勤_工资表"), {QStringLiteral("工资表")}},
        {QStringLiteral("菜单_后勤_工资表!按钮_工资表_固定工资信息设置"),
         {QStringLiteral("工资表"), QStringLiteral("工资固定信息")}},
        {QStringLiteral("菜单_后勤_后勤支出"),
         {QStringLiteral("办公用品采购"), QStringLiteral("办公用品分发"), QStringLiteral("餐饮"),
          QStringLiteral("招待费"), QStringLiteral("房租水电通讯费")}},
        {QStringLiteral("菜单_信箱_总经理信箱"), {QStringLiteral("回信记录")}},
        {QStringLiteral("菜单_信箱_业务主管信箱"), {QStringLiteral("发信记录")}},
        {QStringLiteral("EquipmentWindow"), {QStringLiteral("电器设备")}},
        {QStringLiteral("LoginWindow"), {QStringLiteral("操作员")}},
    };
    return tables;
}

// Boxes not named after a column of their page's tables: search boxes and
// query bounds bound to the column they search, and what the program fills
// in itself.
const QHash<QString, Binding> &boxBindings()
{
    // The amount in capitals of the widest fee.
    static const QString feeInCapitals = operations::capitalAmountText(sampleOf(Kind::Money));
    static const QHash<QString, Binding> boxes = {
        // Sign-off
        {QStringLiteral("编辑框_签收录入_录入人"), column("业务单.签收录入人")},
        {QStringLiteral("编辑框_签收录入_录入时间"), column("业务单.签收录入时间")},
        // Customers, complaints
        {QStringLiteral("编辑框_客户信息_货物种类"), column("客户信息.主要货物种类")},
        {QStringLiteral("编辑框_客户信息_单位地址"), column("客户信息.地址")},
        {QStringLiteral("编辑框_客户信息查询_货物种类"), column("客户信息.主要货物种类")},
        {QStringLiteral("编辑框_客户投诉查询_客户名称"), column("客户投诉.客户名称")},
        // Order query: search boxes and bounds
        {QStringLiteral("编辑框_业务单查询_委托人"), column("业务单.委托人姓名")},
        {QStringLiteral("编辑框_业务单查询_件数"), column("业务单.实际件数")},
        {QStringLiteral("编辑框_业务单查询_重量"), column("业务单.实际重量")},
        {QStringLiteral("编辑框_业务单查询_体积"), column("业务单.实际体积")},
        {QStringLiteral("编辑框_业务单查询_从签收时间"), column("业务单.签收时间")},
        {QStringLiteral("编辑框_业务单查询_到签收时间"), column("业务单.签收时间")},
        {QStringLiteral("编辑框_业务单查询_从开票时间"), column("业务单.开票时间")},
        {QStringLiteral("编辑框_业务单查询_到从开票时间"), column("业务单.开票时间")},
        {QStringLiteral("编辑框_受理查询_实收费用大写"), holding(given(feeInCapitals))},
        {QStringLiteral("编辑框_受理查询_保险率"), holding(holds(Kind::Count))},
        {QStringLiteral("编辑框_受理_实收费用大写"), holding(given(feeInCapitals))},
        // Inspections
        {QStringLiteral("编辑框_检货信息_计泡重量"), column("检货临时库.计抛重量")},
        {QStringLiteral("编辑框_检货查询_计泡重量"), column("检货及仓库.计抛重量")},
        {QStringLiteral("编辑框_检货异常_从日期"), column("检货异常情况.记录时间")},
        {QStringLiteral("编辑框_检货异常_到日期"), column("检货异常情况.记录时间")},
        // Goods from other cities
        {QStringLiteral("编辑框_外地入埠_从时间"), column("外地入埠货物.到达日期")},
        {QStringLiteral("编辑框_外地入埠_到时间"), column("外地入埠货物.到达日期")},
        // Shipping lists: totals of the list, bounds of 制单日期
        {QStringLiteral("编辑框_发货清单_总计件数"), column("发货清单.实发件数")},
        {QStringLiteral("编辑框_发货清单_总计截留件数"), column("发货清单.截留件数")},
        {QStringLiteral("编辑框_发货清单_总计重量"), column("发货清单.重量")},
        {QStringLiteral("编辑框_发货清单_总计体积"), column("发货清单.体积")},
        {QStringLiteral("编辑框_发货清单查询_总计件数"), column("发货清单.实发件数")},
        {QStringLiteral("编辑框_发货清单查询_总计截留件数"), column("发货清单.截留件数")},
        {QStringLiteral("编辑框_发货清单查询_总计重量"), column("发货清单.重量")},
        {QStringLiteral("编辑框_发货清单查询_总计体积"), column("发货清单.体积")},
        {QStringLiteral("编辑框_发货清单查询_条件_从日期"), column("发货清单.制单日期")},
        {QStringLiteral("编辑框_发货清单查询_条件_到日期"), column("发货清单.制单日期")},
        // Fleet
        {QStringLiteral("编辑框_车辆管理_按车牌号"), column("车辆信息.车牌号")},
        {QStringLiteral("编辑框_车辆管理_按外部车辆联系人"), column("车辆信息.外部车辆联系人")},
        {QStringLiteral("编辑框_加油_从日期"), column("加油记录.日期")},
        {QStringLiteral("编辑框_加油_到日期"), column("加油记录.日期")},
        // Marketing
        {QStringLiteral("编辑框_业绩提成_按姓名"), column("业绩提成.姓名")},
        {QStringLiteral("编辑框_业绩提成_按客户名称"), column("业绩提成.客户名称")},
        {QStringLiteral("编辑框_业绩提成_从日期"), column("业绩提成.发货日期")},
        {QStringLiteral("编辑框_业绩提成_到日期"), column("业绩提成.发货日期")},
        {QStringLiteral("编辑框_业绩提成_总计几票"), holding(holds(Kind::Count, 4))},
        {QStringLiteral("编辑框_业绩提成_总计运费金额"), holding(holds(Kind::Money))},
        {QStringLiteral("编辑框_业绩提成_提成金额计算"), holding(holds(Kind::Money))},
        {QStringLiteral("编辑框_业绩提成_提成比例计算"), holding(holds(Kind::Count))},
        // Settings, backup
        {QStringLiteral("编辑框_标题路径_数据库备份路径"), holding(holds(Kind::Path))},
        {QStringLiteral("编辑框_数据备份_备份路径"), holding(holds(Kind::Path))},
        {QStringLiteral("编辑框_业务_表格路径"), holding(holds(Kind::Path))},
        {QStringLiteral("编辑框_标题路径_主窗口标题"), holding(given(QStringLiteral("【Telmoran】物流公司信息系统")))},
        {QStringLiteral("编辑框_业务_提示"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_发货方式"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_发货类型"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_结算方式"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_重要提示"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_司机姓名"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_投诉类别"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_机构类型"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_业务_异常情况类型"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_车型"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_产权"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_事件"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_更换配件名称"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_维修厂名称"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_加油类型"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_调度_结款方式"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_后勤_物品名称"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_后勤_费用名称"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_后勤_招待项目"), holding(holds(Kind::Shown))},
        {QStringLiteral("编辑框_单号起始值_业务单号"), holding(holds(Kind::Number))},
        {QStringLiteral("编辑框_单号起始值_检货单号"), holding(holds(Kind::Number))},
        {QStringLiteral("编辑框_单号起始值_发货清单号"), holding(holds(Kind::Number))},
        {QStringLiteral("编辑框_单号起始值_调度单号"), holding(holds(Kind::Number))},
        // Personnel, pay, expenses
        {QStringLiteral("编辑框_职员信息_按姓名"), column("职员表.姓名")},
        {QStringLiteral("编辑框_职员信息_按部门"), column("职员表.所属部门")},
        {QStringLiteral("编辑框_职员信息_按职务"), column("职员表.当前职务")},
        {QStringLiteral("编辑框_工资表_查询发放日期"), column("工资表.发放日期")},
        // The fixed pay over the salary page
        {QStringLiteral("编辑框_工资表_固定信息姓名"), column("工资固定信息.姓名")},
        {QStringLiteral("编辑框_工资表_固定信息部门"), column("工资固定信息.部门")},
        {QStringLiteral("编辑框_工资表_固定信息职务"), column("工资固定信息.职务")},
        {QStringLiteral("编辑框_工资表_固定信息标准工资"), column("工资固定信息.标准工资")},
        {QStringLiteral("编辑框_工资表_固定信息浮动工资"), column("工资固定信息.浮动工资")},
        {QStringLiteral("编辑框_工资表_固定信息奖金"), column("工资固定信息.奖金")},
        {QStringLiteral("编辑框_工资表_固定信息职务补贴"), column("工资固定信息.职务补贴")},
        {QStringLiteral("编辑框_工资表_固定信息交通补贴"), column("工资固定信息.交通补贴")},
        {QStringLiteral("编辑框_工资表_固定信息住房补贴"), column("工资固定信息.住房补贴")},
        {QStringLiteral("编辑框_工资表_固定信息误餐补贴"), column("工资固定信息.误餐补贴")},
        {QStringLiteral("编辑框_工资表_固定信息岗位压金"), column("工资固定信息.岗位压金")},
        {QStringLiteral("编辑框_工资表_固定信息工作服压金"), column("工资固定信息.工作服压金")},
        {QStringLiteral("编辑框_后勤支出_从日期"), column("办公用品采购.购入日期")},
        {QStringLiteral("编辑框_后勤支出_到日期"), column("办公用品采购.购入日期")},
        {QStringLiteral("编辑框_电器设备_编号"), column("电器设备.物品编号")},
        {QStringLiteral("编辑框_电器设备_设备型号"), column("电器设备.型号")},
        {QStringLiteral("编辑框_操作员_所属部门"), column("操作员.部门")},
        // Login
        {QStringLiteral("编辑框_登陆_用户名"), column("操作员.登陆帐号")},
        {QStringLiteral("编辑框_登陆_密码"), column("操作员.密码")},
    };
    return boxes;
}

// What the box holds; nullopt (and why) when the test does not know it.
std::optional<Holding> boxHolding(const QString &name, const QStringList &tables, QString *why)
{
    const QHash<QString, Binding> &bindings = boxBindings();
    if (const auto b = bindings.constFind(name); b != bindings.cend()) {
        if (b->column.isEmpty())
            return b->holding;
        return columnHolding(b->column.section(QLatin1Char('.'), 0, 0),
                             b->column.section(QLatin1Char('.'), 1), why);
    }
    // 编辑框_<panel>_<column>; a panel named after one of the tables
    // (编辑框_办公用品采购_物品名称) is looked in first.
    const QString field = name.section(QLatin1Char('_'), -1);
    const QString panel = name.section(QLatin1Char('_'), 1, 1);
    QStringList order = tables;
    if (order.removeOne(panel))
        order.prepend(panel);
    for (const QString &table : std::as_const(order)) {
        if (g_columnTypes.value(table).contains(field))
            return columnHolding(table, field, why);
    }
    *why = QStringLiteral("box %1 not bound to a column of %2").arg(name, tables.join(u','));
    return std::nullopt;
}

// --------------------------------------------------------------- measuring

// Width a line edit has for its text: its contents rectangle less its text
// margins and the 2-pixel margin on each side that QLineEdit keeps, less the
// cursor.
int textRoom(QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    r = r.marginsRemoved(edit->textMargins());
    const int cursor = edit->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, edit);
    return r.width() - 2 * 2 - 1 - cursor;
}

bool shown(QWidget *w, QWidget *window)
{
    return w->isVisibleTo(window) && w->width() > 0;
}

// Empties the box and gives it the user's input, whatever its state (a
// disabled or read-only box the user reaches later); the box's limit cuts
// what is too long. What the box then holds; its state and signals are left
// alone.
QString userInputInto(QLineEdit *edit, const std::function<void()> &input)
{
    const QSignalBlocker blocker(edit);
    const bool enabled = edit->isEnabled();
    const bool readOnly = edit->isReadOnly();
    edit->setEnabled(true);
    edit->setReadOnly(false);
    edit->selectAll();
    if (edit->hasSelectedText())
        QTest::keyClick(edit, Qt::Key_Delete);
    input();
    const QString result = edit->text();
    edit->setReadOnly(readOnly);
    edit->setEnabled(enabled);
    return result;
}

// Types the text into the box key by key, as a user does.
QString typeInto(QLineEdit *edit, const QString &text)
{
    return userInputInto(edit, [&] {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    });
}

// A company's name spelled partly in Latin letters, as wide as names go for
// their GBK bytes (a Latin capital is wider than half a Chinese character).
const QString kCompanyInLatinAndChinese = QStringLiteral("金达(SUZHOU)国际物流有限公司");

// List columns ("<list or grid>/<column title>") that show whole what the
// page's box of the same name takes: the complaint query's result is
// printed as it is shown, its customer as typed to search for.
const QStringList kColumnsShowingTheirBox = {QStringLiteral("高级表格_客户投诉查询_查询结果/客户名称")};

// Pages laid out wider than their window, scrolled sideways: the general
// manager's summary holds dozens of totals, each box wide enough for its
// whole figure, in five columns that already fill the page's height in the
// 800-pixel main window.
const QStringList kScrollsSideways = {QStringLiteral("滚动区_总经理")};

// The general manager's summary fills its boxes with totals of the period:
// counts, or amounts where the figure is money.
Holding summaryHolding(const QString &name)
{
    static const QStringList money = {
        QStringLiteral("总计合作公司费用"), QStringLiteral("总计中转费"), QStringLiteral("总计派送费"),
        QStringLiteral("总计业务单收入"), QStringLiteral("司机运费"), QStringLiteral("客户拜访开支总计"),
        QStringLiteral("销售业绩1"), QStringLiteral("销售业绩2"), QStringLiteral("销售业绩3"),
        QStringLiteral("购置金额"), QStringLiteral("房租费"), QStringLiteral("水费"), QStringLiteral("电费"),
        QStringLiteral("物业费"), QStringLiteral("座机费"), QStringLiteral("手机费"),
        QStringLiteral("伙食消耗品费用"), QStringLiteral("饮用水费用"), QStringLiteral("工资"),
        QStringLiteral("奖金"), QStringLiteral("补贴"), QStringLiteral("罚扣款"), QStringLiteral("个人所得税"),
        QStringLiteral("四金"), QStringLiteral("发出工资总额"), QStringLiteral("岗位压金"),
        QStringLiteral("工作服压金"), QStringLiteral("总计费用"), QStringLiteral("加油费")};
    static const QStringList names = {QStringLiteral("第一名"), QStringLiteral("第二名"),
                                      QStringLiteral("第三名")};
    // People and vehicles of the company.
    static const QStringList heads = {
        QStringLiteral("市场人员人数"), QStringLiteral("具备本行业经验"), QStringLiteral("总计人数"),
        QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("大学"), QStringLiteral("高中"),
        QStringLiteral("初中"), QStringLiteral("在岗"), QStringLiteral("辞职"), QStringLiteral("辞退"),
        QStringLiteral("具备物流行业经验人数"), QStringLiteral("发货车"), QStringLiteral("提货车"),
        QStringLiteral("公事车"), QStringLiteral("公司车辆"), QStringLiteral("外部车辆"), QStringLiteral("司机"),
        QStringLiteral("A照"), QStringLiteral("B照"), QStringLiteral("C照")};
    const QString field = name.section(QLatin1Char('_'), -1);
    if (heads.contains(field))
        return holds(Kind::Count, 3);
    if (names.contains(field))
        return holds(Kind::Name, 8);
    if (field == QStringLiteral("从日期") || field == QStringLiteral("到日期"))
        return holds(Kind::Moment);
    return holds(money.contains(field) ? Kind::Money : Kind::Count);
}

// Problems found with the boxes and lists shown now, one line each.
QStringList unreadable(QWidget *page, QWidget *window, const QStringList &tables, bool summary)
{
    QStringList problems;
    // The page's controls have room at the window's size (none is squeezed
    // below its minimum, nothing runs past the window's edge).
    if (window->minimumSizeHint().width() > window->width())
        problems << QStringLiteral("window needs %1 px, is %2 px wide")
                        .arg(window->minimumSizeHint().width()).arg(window->width());
    for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
        if (kScrollsSideways.contains(area->objectName()))
            continue;
        if (shown(area, window) && area->widget()
            && area->widget()->minimumSizeHint().width() > area->viewport()->width())
            problems << QStringLiteral("%1 needs %2 px, shows %3 px")
                            .arg(area->objectName())
                            .arg(area->widget()->minimumSizeHint().width())
                            .arg(area->viewport()->width());
    }
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (shown(child, window) && child->width() < child->minimumWidth())
            problems << QStringLiteral("%1 squeezed to %2 px, needs %3 px")
                            .arg(child->objectName()).arg(child->width()).arg(child->minimumWidth());
    }
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (!shown(edit, window) || qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
            || qobject_cast<QComboBox *>(edit->parentWidget()))
            continue;
        const QString name = edit->objectName();
        QString why;
        const std::optional<Holding> h =
            summary ? std::optional<Holding>(summaryHolding(name)) : boxHolding(name, tables, &why);
        if (!h) {
            problems << why;
            continue;
        }
        auto measure = [&](const QString &text, const char *how) {
            const int need = edit->fontMetrics().horizontalAdvance(text);
            if (need > textRoom(edit))
                problems << QStringLiteral("%1 %2 \"%3\": %4 px needed, %5 px shown")
                                .arg(name, QLatin1String(how), text).arg(need).arg(textRoom(edit));
        };
        const QString own = edit->text();
        // What the page itself shows; a folder shows where the test's
        // program folder lies, measured instead as a folder people have.
        if (!own.isEmpty() && h->kind != Kind::Path)
            measure(own, "shows");
        const QString value = h->kind == Kind::Shown ? own : valueOf(*h);
        if (value.isEmpty())
            continue;
        // What the program puts into the box is shown whole, from its
        // beginning.
        if (!edit->hasFocus()) {
            edit->clear();
            edit->setText(value);
            if (edit->text() != value)
                problems << QStringLiteral("%1: \"%2\" shown as \"%3\"").arg(name, value, edit->text());
            else if (edit->cursorPosition() != 0)
                problems << QStringLiteral("%1: \"%2\" not shown from its beginning").arg(name, value);
            measure(value, "holds");
            const QSignalBlocker blocker(edit);
            edit->setText(own);
        }
        // Typed as a user types it: the box's limit cuts what is longer.
        const QString typed = typeInto(edit, value);
        if (typed.isEmpty() || !value.startsWith(typed))
            problems << QStringLiteral("%1: typing \"%2\" gave \"%3\"").arg(name, value, typed);
        measure(typed, "typed");
        // Two lines pasted into the one-line box are kept as one line.
        const QString pasted = userInputInto(edit, [&] { paste(edit, QStringLiteral("甲\r\n乙")); });
        if (pasted.contains(QLatin1Char('\n')) || pasted.contains(QLatin1Char('\r')))
            problems << QStringLiteral("%1: two pasted lines kept as \"%2\"")
                            .arg(name, QString(pasted).replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                                           .replace(QLatin1Char('\n'), QStringLiteral("\\n")));
        const QSignalBlocker blocker(edit);
        edit->setText(own);
    }
    // A choice box shows each of its items whole.
    for (QComboBox *combo : page->findChildren<QComboBox *>()) {
        if (!shown(combo, window))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room = combo->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                             .width()
            - 2 * 2;
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            const int need = combo->fontMetrics().horizontalAdvance(item);
            if (need > room)
                problems << QStringLiteral("%1 item \"%2\": %3 px needed, %4 px shown")
                                .arg(combo->objectName(), item).arg(need).arg(room);
        }
    }
    for (QAbstractItemView *view : page->findChildren<QAbstractItemView *>()) {
        if (!shown(view, window) || !view->model())
            continue;
        auto *table = qobject_cast<QTableView *>(view);
        auto *tree = qobject_cast<QTreeView *>(view);
        QHeaderView *header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
        if (!header || header->isHidden())
            continue;
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int col = 0; col < header->count(); ++col) {
            if (header->isSectionHidden(col))
                continue;
            const QString title =
                view->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            if (title.isEmpty())
                continue;
            const int width = header->sectionSize(col);
            const int needTitle = header->fontMetrics().horizontalAdvance(title) + margin;
            if (needTitle > width)
                problems << QStringLiteral("%1 column \"%2\": %3 px needed, %4 px wide")
                                .arg(view->objectName(), title).arg(needTitle).arg(width);
            // A column of document numbers shows the whole number; the
            // items of the page's choice box of the same name show whole
            // (加油类型 shows 组合框_..._加油类型's items). Other values
            // scroll with the list.
            QStringList values;
            for (const QString &t : tables) {
                QString ignored;
                if (const auto h = columnHolding(t, title, &ignored); h && h->kind == Kind::Number) {
                    values << valueOf(*h);
                    break;
                }
            }
            for (QComboBox *combo : page->findChildren<QComboBox *>()) {
                if (combo->objectName().section(QLatin1Char('_'), -1) != title)
                    continue;
                for (int i = 0; i < combo->count(); ++i)
                    values << combo->itemText(i);
            }
            // A column that shows whole what the page's box of its title
            // takes, a name spelled partly in Latin letters too.
            const QString where = view->parentWidget()->objectName() + QLatin1Char('/') + title;
            for (QLineEdit *box : page->findChildren<QLineEdit *>()) {
                if (!kColumnsShowingTheirBox.contains(where)
                    || box->objectName().section(QLatin1Char('_'), -1) != title)
                    continue;
                QString ignored;
                if (const auto h = boxHolding(box->objectName(), tables, &ignored)) {
                    values << valueOf(*h);
                    if (h->kind == Kind::Company)
                        values << platform::truncateToGbk(kCompanyInLatinAndChinese, h->bytes);
                }
            }
            for (const QString &value : std::as_const(values)) {
                const int needValue = view->fontMetrics().horizontalAdvance(value) + margin;
                if (needValue > width)
                    problems << QStringLiteral("%1 column \"%2\" value \"%3\": %4 px needed, %5 px wide")
                                    .arg(view->objectName(), title, value).arg(needValue).arg(width);
            }
        }
    }
    return problems;
}

// unreadable() for each page of the tab controls on the page in turn (the
// settings' sections), or the page alone when it has none.
QStringList unreadableOnEveryTab(QWidget *page, QWidget *window, const QStringList &tables, bool summary)
{
    QStringList problems = unreadable(page, window, tables, summary);
    for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
        if (!shown(tabs, window))
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current)
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            problems << unreadable(tabs->widget(i), window, tables, summary);
        }
        tabs->setCurrentIndex(current);
    }
    problems.removeDuplicates();
    return problems;
}

} // namespace

class TestTextVisibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void programFont();
    void untitledWindowsShowTheSystemName();
    void valuesOfTheirKind_data();
    void valuesOfTheirKind();
    void everyPage_data();
    void everyPage();
};

void TestTextVisibility::initTestCase()
{
    QVERIFY(appshell::SetUpProgramTexts(*qApp));
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    QVERIFY(readColumnTypes());
}

void TestTextVisibility::cleanup()
{
    closeAllWindows();
    appshell::FreeProgramState();
}

void TestTextVisibility::programFont()
{
    QCOMPARE(QApplication::font().pointSize(), 9);
    QLineEdit edit;
    QCOMPARE(edit.font().pointSize(), 9);
}

// Message boxes have no title; the window system then shows the
// application's name, which is the system's Chinese name.
void TestTextVisibility::untitledWindowsShowTheSystemName()
{
    const QString systemName = QStringLiteral("【Telmoran】物流公司信息系统");
    QCOMPARE(QApplication::applicationName(), systemName);
    QCOMPARE(QApplication::applicationDisplayName(), systemName);
}

// A box's value comes from the column it is bound to and its limit, not
// from the words of its name.
void TestTextVisibility::valuesOfTheirKind_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("value");

    auto row = [](const char *tag, const char *box, const char *table, const char *value) {
        QTest::newRow(tag) << QString::fromUtf8(box) << QStringList{QString::fromUtf8(table)}
                           << QString::fromUtf8(value);
    };
    // A column named a date that holds a moment.
    row("last complaint", "编辑框_客户投诉_最后投诉日期", "客户投诉", "2026年12月28日17时13分58秒");
    // A stored day shows as its midnight.
    row("purchase day", "编辑框_车辆管理_购入日期", "车辆信息", "2026年12月28日0时0分0秒");
    // A query bound typed as the moment its column holds.
    row("order bound", "编辑框_业务单查询_从开票时间", "业务单", "2026年12月28日17时13分58秒");
    // A phone with its extension, whatever the box is called.
    row("repair phone", "编辑框_维修保养_应急修理电话", "维修保养记录", "0512-68123456-8001");
    row("landline", "编辑框_客户信息_座机号", "客户信息", "0512-681234");
    // Chinese text as long as its column takes it.
    row("place", "编辑框_受理查询_到达地", "业务单", "黑龙江省哈尔滨");
    row("company", "编辑框_应酬费用_所属单位", "招待费", "苏州工业园区金达国际物流有限公");
    row("goods", "编辑框_受理查询_货物名称", "业务单", "精密数控机床配件及五");
}

void TestTextVisibility::valuesOfTheirKind()
{
    QFETCH(QString, box);
    QFETCH(QStringList, tables);
    QFETCH(QString, value);
    QString why;
    const std::optional<Holding> h = boxHolding(box, tables, &why);
    QVERIFY2(h, qPrintable(why));
    QCOMPARE(valueOf(*h), value);
}

void TestTextVisibility::everyPage_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("action");   // menu item; "EquipmentWindow", "LoginWindow": that window alone

    auto row = [](const char *role, const char *action) {
        QTest::newRow(action) << QString::fromUtf8(role) << QString::fromUtf8(action);
    };
    const char *admin = "管理员";
    for (const char *action :
         {"菜单_受理_签收信息录入", "菜单_受理_客户信息预设", "菜单_受理_外部合作公司录入", "菜单_受理_客户投诉记录",
          "菜单_受理_代理机构", "菜单_查询_业务单", "菜单_查询_客户信息", "菜单_查询_业务状态",
          "菜单_检货_货物基本信息录入", "菜单_检货_检货查询", "菜单_检货_检货异常情况处理", "菜单_仓库_入库管理",
          "菜单_仓库_出库管理", "菜单_仓库_外地入埠货物管理", "菜单_调度_车辆管理", "菜单_调度_司机管理",
          "菜单_调度_车辆维修保养管理", "菜单_调度_加油管理", "菜单_调度_车辆调度记录", "菜单_市场_市场人员管理",
          "菜单_市场_客户拜访记录", "菜单_市场_市场人员业绩提成", "菜单_市场_客户投诉查询",
          "菜单_系统_管理设置", "菜单_系统_系统设置", "菜单_系统_数据备份",
          "菜单_系统_总经理专用查询", "菜单_受理_业务单录入", "菜单_受理_发货清单录入", "菜单_查询_发货清单",
          "菜单_后勤_职员信息", "菜单_后勤_工资表", "菜单_后勤_后勤支出", "菜单_信箱_总经理信箱", "EquipmentWindow",
          "LoginWindow"})
        row(admin, action);
    row("岗位操作员", "菜单_信箱_业务主管信箱");
    // A page reached from another page of its window: "<menu item>#<page>";
    // a panel a button of the page shows: "<menu item>!<button>".
    row(admin, "菜单_查询_业务单#OrderQueryDetailPage");
    row(admin, "菜单_后勤_工资表!按钮_工资表_固定工资信息设置");
}

void TestTextVisibility::everyPage()
{
    QFETCH(QString, role);
    QFETCH(QString, action);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());

    QWidget *window = nullptr;
    QWidget *page = nullptr;
    QSize opening;
    if (action == QLatin1String("LoginWindow")) {
        appshell::InitProgramState();
        auto *login = new appshell::LoginWindow;
        login->show();
        window = page = login;
    } else {
        startSession(role, QString(), QStringLiteral("系统管理员"));
        auto *main = new MainWindow;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCoreApplication::processEvents();
        // The main window as it opens, before a page may have widened it.
        opening = main->size();
        if (action == QLatin1String("EquipmentWindow")) {
            // Opened modal by the frame; its size is its design size.
            auto *equipment = new appshell::EquipmentWindow;
            equipment->show();
            window = page = equipment;
        } else {
            const QString menuItem = action.section(QLatin1Char('!'), 0, 0).section(QLatin1Char('#'), 0, 0);
            const QString pageName = action.section(QLatin1Char('!'), 0, 0).section(QLatin1Char('#'), 1);
            const QString button = action.section(QLatin1Char('!'), 1);
            QVERIFY(triggerMenu(main, menuItem));
            if (ChildWindow *child = main->openChildWindow()) {
                window = child;
                if (QTabWidget *tabs = child->pageTabs(); tabs && !pageName.isEmpty()) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (tabs->widget(i)->objectName() == pageName)
                            tabs->setCurrentIndex(i);
                    }
                    QCOMPARE(tabs->currentWidget()->objectName(), pageName);
                }
                page = child->pageTabs() ? child->pageTabs()->currentWidget() : child;
            } else {
                window = main;
                page = main->functionTabs()->currentWidget();
            }
            if (!button.isEmpty())
                QVERIFY(click(page, button));
        }
    }
    QVERIFY(window && page);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    if (auto *main = qobject_cast<MainWindow *>(window); main && main->size() != opening) {
        // A page that made the main window larger is measured at the size
        // the window opened with: what it then squeezes is a problem.
        main->setMinimumSize(0, 0);
        if (QLayout *layout = main->layout())
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        main->resize(opening);
        QCoreApplication::processEvents();
        if (main->size() != opening)
            qWarning() << "main window kept" << main->size() << "after its opening size" << opening;
    }
    const QStringList problems = unreadableOnEveryTab(page, window, pageTables().value(action),
                                                      action == QStringLiteral("菜单_系统_总经理专用查询"));
    if (!problems.isEmpty())
        qWarning().noquote() << window->size() << "\n  " + problems.join(QStringLiteral("\n  "));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestTextVisibility)
#include "tst_textvisibility.moc"
