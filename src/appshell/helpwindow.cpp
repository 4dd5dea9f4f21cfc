#include "appshell/helpwindow.h"

#include "platform/programfolder.h"
#include "ui_helpwindow.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QShortcut>
#include <QTreeWidgetItem>
#include <QUrl>

namespace appshell {

namespace {

// The tree of functions; group headings have no page.
const HelpWindow::TreeEntry kTree[] = {
    {"系统菜单", nullptr, 0},
    {"操作员", "操作员设置.htm", 1},
    {"程序设置", "系统设置.htm", 1},
    {"数据库备份", "数据库备份.htm", 1},
    {"总经理专用查询", "总经理查询.htm", 1},
    {"受理", nullptr, 0},
    {"业务单录入", "业务单录入.htm", 1},
    {"发货清单录入", "发货清单录入.htm", 1},
    {"签收信息录入", "签收录入.htm", 1},
    {"客户信息预设", "客户信息预设.htm", 1},
    {"外部合作公司录入", "外部合作公司.htm", 1},
    {"客户投诉记录", "客户投诉.htm", 1},
    {"查询", nullptr, 0},
    {"业务单", "业务单查询.htm", 1},
    {"发货清单", "发货清单查询.htm", 1},
    {"客户信息", "客户信息查询.htm", 1},
    {"检货处", nullptr, 0},
    {"检货查询", "检货查询.htm", 1},
    {"检货异常情况处理", "检货异常信息录入.htm", 1},
    {"仓库", nullptr, 0},
    {"入库管理", "入库信息.htm", 1},
    {"出库管理", "出库信息.htm", 1},
    {"外地入埠货物管理", "外地入埠货物管理.htm", 1},
    {"调度", nullptr, 0},
    {"车辆管理", "车辆管理.htm", 1},
    {"司机管理", "司机管理.htm", 1},
    {"车辆维修保养管理", "车辆维修保养管理.htm", 1},
    {"加油管理", "车辆加油管理.htm", 1},
    {"车辆调度记录", "车辆调度管理.htm", 1},
    {"人资后勤", nullptr, 0},
    {"职员信息", "职员信息.htm", 1},
    {"工资表", "工资表.htm", 1},
    {"后勤支出", "后勤支出.htm", 1},
    {"电器设备登记", "电器设备.htm", 1},
    {"市场部", nullptr, 0},
    {"市场人员管理", "市场人员.htm", 1},
    {"客户拜访记录", "客户拜访.htm", 1},
    {"市场人员业绩提成", "市场人员提成.htm", 1},
    {"客户投诉查询", "客户投诉查询.htm", 1},
    {"经理信箱", nullptr, 0},
    {"给总经理写信", "给总经理写信.htm", 1},
    {"登陆说明", "登陆说明.htm", 0},
};

constexpr int kTreeCount = int(sizeof(kTree) / sizeof(kTree[0]));

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::HelpWindow>())
{
    ui->setupUi(this);
    buildTree();

    connect(ui->树型框_关于_菜单项, &QTreeWidget::currentItemChanged, this, &HelpWindow::ShowHelpPage);
    connect(ui->树型框_关于_菜单项, &QTreeWidget::itemDoubleClicked, this, &HelpWindow::IgnoreHelpTreeEvent);

    // The window has no close button of its own: Escape closes it, as it
    // closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("快捷键_关于_关闭"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    IgnoreHelpWindowCreated();
    // The first page comes with the first size-changed event; lay out now
    // as well so that the window is complete before it is shown.
    LayoutHelpWindow();
}

HelpWindow::~HelpWindow() = default;

QTabWidget *HelpWindow::pageTabs() const
{
    return ui->选择夹1;
}

const HelpWindow::TreeEntry *HelpWindow::treeEntries()
{
    return kTree;
}

int HelpWindow::treeEntryCount()
{
    return kTreeCount;
}

QString HelpWindow::pageForIndex(int index)
{
    if (index < 0 || index >= kTreeCount || kTree[index].page == nullptr)
        return QString();
    return QString::fromUtf8(kTree[index].page);
}

QString HelpWindow::helpPagePath(const QString &page)
{
    return platform::programPath(QStringLiteral("help/") + page);
}

QString HelpWindow::firstPage()
{
    return QStringLiteral("登陆说明.htm");
}

QString HelpWindow::shownPage() const
{
    const QUrl source = ui->超文本浏览框_关于_显示区->source();
    return source.isEmpty() ? QString() : source.toLocalFile();
}

void HelpWindow::buildTree()
{
    QTreeWidget *tree = ui->树型框_关于_菜单项;
    tree->clear();
    QTreeWidgetItem *group = nullptr;
    for (int i = 0; i < kTreeCount; ++i) {
        QTreeWidgetItem *item = nullptr;
        if (kTree[i].level == 0 || group == nullptr) {
            item = new QTreeWidgetItem(tree);
            group = item;
        } else {
            item = new QTreeWidgetItem(group);
        }
        item->setText(0, QString::fromUtf8(kTree[i].item));
    }
    tree->expandAll();
}

int HelpWindow::indexOfItem(QTreeWidgetItem *item) const
{
    if (item == nullptr)
        return -1;
    // Index over all items in tree order: the item's place counted from the
    // top, each group followed by its items.
    QTreeWidget *tree = ui->树型框_关于_菜单项;
    int index = 0;
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        QTreeWidgetItem *group = tree->topLevelItem(top);
        if (group == item)
            return index;
        ++index;
        for (int child = 0; child < group->childCount(); ++child) {
            if (group->child(child) == item)
                return index;
            ++index;
        }
    }
    return -1;
}

void HelpWindow::showPageFile(const QString &page)
{
    ui->超文本浏览框_关于_显示区->setSource(QUrl::fromLocalFile(helpPagePath(page)));
}

void HelpWindow::LayoutHelpWindow()
{
    const int w = width();
    const int h = height();
    // The tab control fills the window; on its page 帮助 the tree keeps its
    // width with the frame beside it taking the rest, and the viewer fills
    // the frame less a narrow border (the page's layouts do this).
    ui->选择夹1->setGeometry(0, 0, w, h);
    showPageFile(firstPage());
}

void HelpWindow::ShowHelpPage()
{
    const QString page = pageForIndex(indexOfItem(ui->树型框_关于_菜单项->currentItem()));
    if (page.isEmpty())
        return;
    showPageFile(page);
}

void HelpWindow::IgnoreHelpTreeEvent()
{
}

void HelpWindow::IgnoreHelpWindowCreated()
{
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    ChildWindow::resizeEvent(event);
    LayoutHelpWindow();
}

} // namespace appshell
