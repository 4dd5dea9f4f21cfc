// Every page of every window, opened as the user opens it at its opening
// size, shows realistic values whole: each box gets a long value of its kind
// typed as a user types it (so the box's typing limit applies), disabled and
// read-only boxes too, and every list column's title fits; measured with the
// program's 9 pt font against the box's or column's contents rectangle.
#include "appshelltest.h"
#include "appshell/childwindow.h"
#include "appshell/departmentwindows/equipmentwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/programmain.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace testsupport;
using namespace appshelltest;
using appshell::ChildWindow;
using appshell::MainWindow;

namespace {

const QString kNumber = QStringLiteral("YW2600000");                    // 9 characters
const QString kDateTime = QStringLiteral("2026年12月28日17时13分58秒");   // a long date-time
const QString kDate = QStringLiteral("2026年12月28日");
const QString kAmount = QStringLiteral("123456789");                    // 9 digits
const QString kCount = QStringLiteral("12345");                         // pieces, weight, volume
const QString kIdNumber = QStringLiteral("32050219850312123X");         // 18 characters
const QString kMobile = QStringLiteral("13912345678");                  // 11 digits
const QString kLandline = QStringLiteral("051268123456");               // 12 digits
const QString kPlate = QStringLiteral("苏E12345");
const QString kName = QStringLiteral("欧阳志远");                        // four characters
// A company name and an address as people write them; typed, a box with a
// shorter limit holds them up to its limit.
const QString kCompany = QStringLiteral("苏州金达物流有限公司");
const QString kAddress = QStringLiteral("苏州市吴中区金枫南路1288号");

bool endsWithAny(const QString &name, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (name.endsWith(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

bool containsAny(const QString &name, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (name.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

// The realistic long value a box or column of that name holds, or an empty
// text when its name names none of the kinds checked. List columns are
// checked for document numbers; their other values scroll with the list.
QString valueFor(const QString &name, bool box = true)
{
    const QString last = name.section(QLatin1Char('_'), -1);
    if (last.contains(QStringLiteral("单号")) || last.contains(QStringLiteral("检货号"))
        || last.contains(QStringLiteral("清单号")))
        return kNumber;
    if (!box)
        return QString();
    // A query's bounds (从…, 到…) are typed as dates.
    const bool bound = last.startsWith(QStringLiteral("从")) || last.startsWith(QStringLiteral("到"));
    if (bound && containsAny(last, {"时间", "日期"}))
        return kDate;
    if (last.contains(QStringLiteral("时间")))
        return kDateTime;
    if (last.contains(QStringLiteral("日期")))
        return kDate;
    if (containsAny(last, {"大写", "比例", "率"}))
        return QString();   // the amount in words, a rate: shown by the page itself
    if (last.contains(QStringLiteral("姓名")) || last == QStringLiteral("司机") || last.endsWith(u'人')
        || endsWithAny(last, {"检货员", "操作员", "业务员", "承担方"}))
        return kName;
    if (containsAny(last, {"金额", "费", "工资", "单价", "合计", "款额", "总额", "价值", "货款", "提成", "奖金",
                           "补贴", "扣除", "实发", "应发"}))
        return kAmount;
    if (last.contains(QStringLiteral("身份证")))
        return kIdNumber;
    if (last.contains(QStringLiteral("小灵通")))
        return kLandline;
    if (last.contains(QStringLiteral("手机")))
        return kMobile;
    if (containsAny(last, {"电话", "传真"}))
        return kLandline;
    if (last.contains(QStringLiteral("车牌")))
        return kPlate;
    if (containsAny(last, {"件数", "重量", "体积"}))
        return kCount;
    if (last.contains(QStringLiteral("地址")))
        return kAddress;
    if (last.contains(QStringLiteral("单位")) || endsWithAny(last, {"公司", "公司名称"}))
        return kCompany;
    return QString();
}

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

// Pages laid out wider than their window, scrolled sideways: the general
// manager's summary holds dozens of totals, each box wide enough for its
// whole figure, in five columns that already fill the page's height in the
// 800-pixel main window.
const QStringList kScrollsSideways = {QStringLiteral("滚动区_总经理")};

// Problems found on the page, one line each.
QStringList unreadable(QWidget *page, QWidget *window)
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
        auto measure = [&](const QString &text, const char *how) {
            const int need = edit->fontMetrics().horizontalAdvance(text);
            if (need > textRoom(edit))
                problems << QStringLiteral("%1 %2 \"%3\": %4 px needed, %5 px shown")
                                .arg(name, QLatin1String(how), text).arg(need).arg(textRoom(edit));
        };
        const QString own = edit->text();
        if (!own.isEmpty())
            measure(own, "shows");   // what the page itself shows
        const QString value = valueFor(name);
        if (value.isEmpty())
            continue;
        // What the program puts into the box is shown from its beginning.
        if (!edit->hasFocus()) {
            edit->setText(value);
            if (edit->text() != value)
                problems << QStringLiteral("%1: \"%2\" shown as \"%3\"").arg(name, value, edit->text());
            else if (edit->cursorPosition() != 0)
                problems << QStringLiteral("%1: \"%2\" not shown from its beginning").arg(name, value);
        }
        // Typed as a user types it, in a box the user may only reach later
        // (disabled or read-only now): the box's limit cuts what is too long.
        const bool enabled = edit->isEnabled();
        const bool readOnly = edit->isReadOnly();
        {
            const QSignalBlocker blocker(edit);
            edit->setEnabled(true);
            edit->setReadOnly(false);
            edit->selectAll();
            if (edit->hasSelectedText())
                QTest::keyClick(edit, Qt::Key_Delete);
            for (const QChar c : value)
                QTest::sendKeyEvent(QTest::KeyAction::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        const QString typed = edit->text();
        if (typed.isEmpty() || !value.startsWith(typed))
            problems << QStringLiteral("%1: typing \"%2\" gave \"%3\"").arg(name, value, typed);
        measure(typed, "typed");
        edit->setText(own);
        edit->setReadOnly(readOnly);
        edit->setEnabled(enabled);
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
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString title =
                view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            if (title.isEmpty())
                continue;
            const int width = header->sectionSize(column);
            const int needTitle = header->fontMetrics().horizontalAdvance(title) + margin;
            if (needTitle > width)
                problems << QStringLiteral("%1 column \"%2\": %3 px needed, %4 px wide")
                                .arg(view->objectName(), title).arg(needTitle).arg(width);
            // The long value of its kind, and the items of the page's choice
            // box of the same name (加油类型 shows 组合框_..._加油类型's items).
            QStringList values;
            if (const QString value = valueFor(title, false); !value.isEmpty())
                values << value;
            for (QComboBox *combo : page->findChildren<QComboBox *>()) {
                if (combo->objectName().section(QLatin1Char('_'), -1) != title)
                    continue;
                for (int i = 0; i < combo->count(); ++i)
                    values << combo->itemText(i);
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

} // namespace

class TestTextVisibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void programFont();
    void untitledWindowsShowTheSystemName();
    void everyPage_data();
    void everyPage();
};

void TestTextVisibility::initTestCase()
{
    QVERIFY(appshell::SetUpProgramTexts(*qApp));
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

void TestTextVisibility::everyPage_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("action");   // menu item; "EquipmentWindow": that window alone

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
          "菜单_后勤_职员信息", "菜单_后勤_工资表", "菜单_后勤_后勤支出", "菜单_信箱_总经理信箱", "EquipmentWindow"})
        row(admin, action);
    row("岗位操作员", "菜单_信箱_业务主管信箱");
    // A page reached from another page of its window: "<menu item>#<page>".
    row(admin, "菜单_查询_业务单#OrderQueryDetailPage");
}

void TestTextVisibility::everyPage()
{
    QFETCH(QString, role);
    QFETCH(QString, action);
    ProgramFolderFixture fx;
    QVERIFY(fx.isValid());
    startSession(role, QString(), QStringLiteral("系统管理员"));
    auto *main = new MainWindow;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    QWidget *window = nullptr;
    QWidget *page = nullptr;
    if (action == QLatin1String("EquipmentWindow")) {
        // Opened modal by the frame; its size is its design size.
        auto *equipment = new appshell::EquipmentWindow;
        equipment->show();
        window = page = equipment;
    } else {
        const QString menuItem = action.section(QLatin1Char('#'), 0, 0);
        const QString pageName = action.section(QLatin1Char('#'), 1);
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
    }
    QVERIFY(window && page);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    const QStringList problems = unreadable(page, window);
    if (!problems.isEmpty())
        qWarning().noquote() << window->size() << "\n  " + problems.join(QStringLiteral("\n  "));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestTextVisibility)
#include "tst_textvisibility.moc"
