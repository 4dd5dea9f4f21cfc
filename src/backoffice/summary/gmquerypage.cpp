/*
 * Takes a from and to period and checks that both texts name date-times. It then stores the period
 * in program state when there is one, and otherwise in the page's own spare fields. Five summaries
 * then run in a fixed order, and each fills its result boxes from a summary structure. The summary
 * methods read the period back through periodFrom and periodTo, so it must be stored before they
 * run. Opening the page resets the period to the month up to now but leaves earlier results in the
 * boxes.
 */
#include "backoffice/summary/gmquerypage.h"

#include "appshell/formcontrols.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "backoffice/backofficeforms.h"
#include "backoffice/summary/gmquerystore.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/workprogress.h"
#include "ui_gmquerypage.h"

#include <QIcon>
#include <QLineEdit>
#include <QStyle>

namespace backoffice {

namespace {

// Writes the figure as plain decimal digits with no grouping separators; a negative value shows
// with a leading minus sign.
void showNumber(QLineEdit *box, qint64 value)
{
    box->setText(QString::number(value));
}

} // namespace

GeneralManagerQueryPage::GeneralManagerQueryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::GeneralManagerQueryPage>())
{
    ui->setupUi(this);
    ui->图形按钮_总经理_返回->setIcon(QIcon(platform::programPath(QStringLiteral("pic/return.png"))));
    // Every result box is wide enough for the whole of its figure: nine
    // digits, four for the staff counts that stand beside their labels.
    const QStringList staffCounts = {QStringLiteral("男"),   QStringLiteral("女"),   QStringLiteral("大学"),
                                     QStringLiteral("高中"), QStringLiteral("初中"), QStringLiteral("在岗"),
                                     QStringLiteral("辞职"), QStringLiteral("辞退")};
    const QString prefix = QStringLiteral("编辑框_总经理_");
    // Only line edits inside 外形框_总经理_底框 are widened, and the two date boxes keep the width the
    // form gives them.
    for (QLineEdit *box : ui->外形框_总经理_底框->findChildren<QLineEdit *>()) {
        // The name after the prefix: 编辑框_总经理_男 gives 男, which is in staffCounts and so gets the
        // four-digit width.
        const QString name = box->objectName().mid(prefix.size());
        if (name == QStringLiteral("从日期") || name == QStringLiteral("到日期"))
            continue;
        const QString widest = staffCounts.contains(name) ? QStringLiteral("8888") : QStringLiteral("888888888");
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        // The minimum width is the advance of the widest text plus the frame on both sides plus 6
        // spare pixels. For example, if "8888" advances 28 pixels and the frame is 1, the box gets
        // at least 28 + 2 + 6 = 36 pixels.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + 2 * frame + 6);
    }
    // The return button is wired by the main window.
    connect(ui->按钮_总经理_开始查询, &QPushButton::clicked, this,
            &GeneralManagerQueryPage::RunGeneralManagerQuery);
}

GeneralManagerQueryPage::~GeneralManagerQueryPage() = default;

platform::DbConnection &GeneralManagerQueryPage::connection()
{
    // The connection and record set come from mainConnection and mainRecordSet, which are given
    // the page's own spare objects.
    return mainConnection(m_spareConnection);
}

platform::RecordSet &GeneralManagerQueryPage::recordSet()
{
    return mainRecordSet(m_spareRecordSet);
}

QString GeneralManagerQueryPage::periodFrom() const
{
    // Reads the period from wherever RunGeneralManagerQuery stored it: program state when it
    // exists, otherwise the page's copy. This way the summaries see the period that was just
    // checked.
    return appshell::hasProgramState() ? appshell::state().GeneralManagerQueryFrom : m_spareFrom;
}

QString GeneralManagerQueryPage::periodTo() const
{
    return appshell::hasProgramState() ? appshell::state().GeneralManagerQueryTo : m_spareTo;
}

void GeneralManagerQueryPage::OpenGeneralManagerQuery(appshell::MainWindow &main)
{
    openDepartmentPage(main, appshell::MainWindow::Page总经理专用查询, QStringLiteral("外形框_总经理_底框"),
                       492, QStringLiteral("总经理查询"));
    // The from box gets the focus first, so the user can change the start of the period straight
    // away.
    ui->编辑框_总经理_从日期->setFocus();
    const QDateTime now = platform::now();
    // The period defaults to one month before the current moment up to now, both written with
    // their time of day.
    ui->编辑框_总经理_从日期->setText(platform::dateTimeToText(platform::addMonths(now, -1)));
    ui->编辑框_总经理_到日期->setText(platform::dateTimeToText(now));
    // The result boxes keep what they showed before.
}

void GeneralManagerQueryPage::RunGeneralManagerQuery()
{
    const QString from = ui->编辑框_总经理_从日期->text();
    const QString to = ui->编辑框_总经理_到日期->text();
    // Empty boxes are caught before parsing, so a single message covers both boxes instead of one
    // parse error per box.
    if (from.isEmpty() || to.isEmpty()) {
        platform::showMessage(QStringLiteral("从日期和到日期输入框都不能为空!"));
        return;
    }
    // A text that names no date-time is reported with its box; nothing is
    // summarised then.
    QDateTime fromValue, toValue;
    if (!appshell::readFilterDate(from, QStringLiteral("从日期"), fromValue, ui->编辑框_总经理_从日期)
        || !appshell::readFilterDate(to, QStringLiteral("到日期"), toValue, ui->编辑框_总经理_到日期))
        return;
    // The period is stored only after both texts read as date-times. A refused entry therefore
    // never reaches periodFrom or periodTo.
    if (appshell::hasProgramState()) {
        appshell::state().GeneralManagerQueryFrom = from;
        appshell::state().GeneralManagerQueryTo = to;
    } else {
        m_spareFrom = from;
        m_spareTo = to;
    }
    // The length check works on the stored texts, not on the parsed values. If it warns, the focus
    // moves to the from box, but the summaries still run after the message.
    if (periodShorterThanOneDay(from, to)) {
        // A warning only: the summaries still run.
        platform::showMessage(QStringLiteral("两个日期是一样的,没有间隔天数,请修改从日期到提早一些的日期,"
                                             "以便能汇总统计一段时间的数据!"));
        ui->编辑框_总经理_从日期->setFocus();
    }
    // Five summaries over the period, each a walk of its own: the progress
    // shows over the main window, which is not closed under them. They
    // cannot be cancelled, so the boxes never mix this period with another.
    platform::WorkProgress progress(QStringLiteral("正在汇总..."), 5, this,
                                    platform::WorkProgress::CannotCancel);
    // Each summary is followed by a step that counts one of five, so the progress reaches 5 only
    // after SummarizeFleet.
    SummarizeOrders();
    progress.step(1);
    SummarizeMarketing();
    progress.step(2);
    SummarizeBackOffice();
    progress.step(3);
    SummarizeShippingLists();
    progress.step(4);
    SummarizeFleet();
    progress.step(5);
    // Finishing closes the progress once all five summaries have filled their boxes.
    progress.finish();
}

void GeneralManagerQueryPage::SummarizeOrders()
{
    // Each summary receives the same connection, record set and stored period, and only sets boxes
    // from the structure it gets back.
    const OrdersSummary s = summarizeOrders(connection(), recordSet(), periodFrom(), periodTo());
    showNumber(ui->编辑框_总经理_总单数, s.总单数);
    showNumber(ui->编辑框_总经理_总件数, s.总件数);
    showNumber(ui->编辑框_总经理_总重量, s.总重量);
    showNumber(ui->编辑框_总经理_总体积, s.总体积);
    showNumber(ui->编辑框_总经理_总计合作公司费用, s.总计合作公司费用);
    showNumber(ui->编辑框_总经理_总计中转费, s.总计中转费);
    showNumber(ui->编辑框_总经理_总计派送费, s.总计派送费);
    showNumber(ui->编辑框_总经理_总计业务单收入, s.总计业务单收入);
}

void GeneralManagerQueryPage::SummarizeMarketing()
{
    const MarketingSummary s = summarizeMarketing(connection(), recordSet(), periodFrom(), periodTo());
    showNumber(ui->编辑框_总经理_市场人员人数, s.市场人员人数);
    showNumber(ui->编辑框_总经理_具备本行业经验, s.具备本行业经验);
    showNumber(ui->编辑框_总经理_客户拜访次数, s.客户拜访次数);
    showNumber(ui->编辑框_总经理_客户拜访开支总计, s.客户拜访开支总计);
    // The three ranking places are read by position 0 to 2, so the summary's 排名 must hold at least
    // three entries. Each place shows a name with its freight amount beside it.
    ui->编辑框_总经理_第一名->setText(s.排名[0].姓名);
    showNumber(ui->编辑框_总经理_销售业绩1, s.排名[0].运费金额);
    ui->编辑框_总经理_第二名->setText(s.排名[1].姓名);
    showNumber(ui->编辑框_总经理_销售业绩2, s.排名[1].运费金额);
    ui->编辑框_总经理_第三名->setText(s.排名[2].姓名);
    showNumber(ui->编辑框_总经理_销售业绩3, s.排名[2].运费金额);
}

void GeneralManagerQueryPage::SummarizeBackOffice()
{
    // Fills the back-office boxes. These include the staff counts that got the narrower four-digit
    // width in the constructor.
    const BackOfficeSummary s = summarizeBackOffice(connection(), recordSet(), periodFrom(), periodTo());
    showNumber(ui->编辑框_总经理_购置数量, s.购置数量);
    showNumber(ui->编辑框_总经理_购置金额, s.购置金额);
    showNumber(ui->编辑框_总经理_房租费, s.房租费);
    showNumber(ui->编辑框_总经理_水费, s.水费);
    showNumber(ui->编辑框_总经理_电费, s.电费);
    showNumber(ui->编辑框_总经理_物业费, s.物业费);
    showNumber(ui->编辑框_总经理_座机费, s.座机费);
    showNumber(ui->编辑框_总经理_手机费, s.手机费);
    showNumber(ui->编辑框_总经理_米量, s.米量);
    showNumber(ui->编辑框_总经理_菜量, s.菜量);
    showNumber(ui->编辑框_总经理_伙食消耗品费用, s.伙食消耗品费用);
    showNumber(ui->编辑框_总经理_饮用水数量, s.饮用水数量);
    showNumber(ui->编辑框_总经理_饮用水费用, s.饮用水费用);
    showNumber(ui->编辑框_总经理_总计人数, s.总计人数);
    showNumber(ui->编辑框_总经理_男, s.男);
    showNumber(ui->编辑框_总经理_女, s.女);
    showNumber(ui->编辑框_总经理_大学, s.大学);
    showNumber(ui->编辑框_总经理_高中, s.高中);
    showNumber(ui->编辑框_总经理_初中, s.初中);
    showNumber(ui->编辑框_总经理_在岗, s.在岗);
    showNumber(ui->编辑框_总经理_辞职, s.辞职);
    showNumber(ui->编辑框_总经理_辞退, s.辞退);
    showNumber(ui->编辑框_总经理_工资, s.工资);
    showNumber(ui->编辑框_总经理_奖金, s.奖金);
    showNumber(ui->编辑框_总经理_补贴, s.补贴);
    showNumber(ui->编辑框_总经理_罚扣款, s.罚扣款);
    showNumber(ui->编辑框_总经理_个人所得税, s.个人所得税);
    showNumber(ui->编辑框_总经理_四金, s.四金);
    showNumber(ui->编辑框_总经理_发出工资总额, s.发出工资总额);
    showNumber(ui->编辑框_总经理_岗位压金, s.岗位压金);
    showNumber(ui->编辑框_总经理_工作服压金, s.工作服压金);
}

void GeneralManagerQueryPage::SummarizeShippingLists()
{
    const ShippingListsSummary s =
        summarizeShippingLists(connection(), recordSet(), periodFrom(), periodTo());
    showNumber(ui->编辑框_总经理_发货单数, s.发货单数);
    showNumber(ui->编辑框_总经理_发货件数, s.发货件数);
    showNumber(ui->编辑框_总经理_截留件数, s.截留件数);
    showNumber(ui->编辑框_总经理_发货体积, s.发货体积);
    showNumber(ui->编辑框_总经理_发货重量, s.发货重量);
    showNumber(ui->编辑框_总经理_司机运费, s.司机运费);
}

void GeneralManagerQueryPage::SummarizeFleet()
{
    const FleetSummary s = summarizeFleet(connection(), recordSet(), periodFrom(), periodTo());
    showNumber(ui->编辑框_总经理_发货车, s.发货车);
    showNumber(ui->编辑框_总经理_提货车, s.提货车);
    showNumber(ui->编辑框_总经理_公事车, s.公事车);
    showNumber(ui->编辑框_总经理_公司车辆, s.公司车辆);
    showNumber(ui->编辑框_总经理_外部车辆, s.外部车辆);
    showNumber(ui->编辑框_总经理_司机, s.司机);
    showNumber(ui->编辑框_总经理_A照, s.A照);
    showNumber(ui->编辑框_总经理_B照, s.B照);
    showNumber(ui->编辑框_总经理_C照, s.C照);
    showNumber(ui->编辑框_总经理_调度次数, s.调度次数);
    showNumber(ui->编辑框_总经理_提货票数, s.提货票数);
    showNumber(ui->编辑框_总经理_维修次数, s.维修次数);
    showNumber(ui->编辑框_总经理_大修次数, s.大修次数);
    showNumber(ui->编辑框_总经理_保养次数, s.保养次数);
    showNumber(ui->编辑框_总经理_总计费用, s.总计费用);
    showNumber(ui->编辑框_总经理_加油次数, s.加油次数);
    showNumber(ui->编辑框_总经理_加油量, s.加油量);
    showNumber(ui->编辑框_总经理_加油费, s.加油费);
}

} // namespace backoffice

// Registers this page as page 1 of MainWindow. The handler below opens it only when the main
// window holds a GeneralManagerQueryPage at Page总经理专用查询; otherwise it does nothing.
APPSHELL_REGISTER_PAGE("MainWindow", 1, backoffice::GeneralManagerQueryPage);

APPSHELL_REGISTER_HANDLER("OpenGeneralManagerQuery", [](appshell::MainWindow &main, const QString &) {
    if (auto *page = main.page<backoffice::GeneralManagerQueryPage>(
            appshell::MainWindow::Page总经理专用查询))
        page->OpenGeneralManagerQuery(main);
});
