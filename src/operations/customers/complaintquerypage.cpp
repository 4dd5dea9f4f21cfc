#include "operations/customers/complaintquerypage.h"

#include "appshell/mainwindow.h"
#include "appshell/departmentwindows/marketingwindow.h"
#include "appshell/pageregistry.h"
#include "operations/customers/customerrecordsstore.h"
#include "operations/recordforms.h"
#include "platform/advancedgrid.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/textrows.h"
#include "platform/workprogress.h"
#include "ui_complaintquerypage.h"

namespace operations {

namespace {

constexpr int kPage = 4;

} // namespace

ComplaintQueryPage::ComplaintQueryPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ComplaintQueryPage>())
{
    ui->setupUi(this);
    connect(ui->按钮_客户投诉查询_查询, &QPushButton::clicked, this, &ComplaintQueryPage::QueryComplaints);
    connect(ui->按钮_客户投诉查询_打印, &QPushButton::clicked, this,
            &ComplaintQueryPage::PrintComplaintResults);
}

ComplaintQueryPage::~ComplaintQueryPage() = default;

platform::AdvancedGrid *ComplaintQueryPage::resultGrid() const
{
    return ui->高级表格_客户投诉查询_查询结果;
}

bool ComplaintQueryPage::loadResultTemplate()
{
    platform::AdvancedGrid *grid = resultGrid();
    const bool loaded = grid->loadTemplate(platform::programPath(QStringLiteral("grd/sc_khts_adv.efs")));
    grid->layoutAfterLoad(0, 0, 0, 6, 2);
    return loaded;
}

void ComplaintQueryPage::QueryComplaints()
{
    // The name as complaints keep it, without the blanks typed around it.
    const QString name = ui->编辑框_客户投诉查询_客户名称->text().trimmed();
    if (!appshell::requireText(name, QStringLiteral("请输入客户名称!")))
        return;
    auto rows = std::make_shared<platform::TextRows>();
    platform::WorkProgress progress(QStringLiteral("正在查询..."), 0, this);
    const auto step = progress.reporter();
    const bool queried = queryComplaints(marketingPair(this), name, rows.get(), step);
    progress.finish();
    platform::AdvancedGrid *grid = resultGrid();
    if (!queried) {
        // The query failed (DbAccess has said why): the rows of an earlier
        // query go, so that they are not printed as the result of this one.
        grid->setRowCount(1);
        return;
    }
    if (progress.wasCancelled()) {
        // A query stopped by the user shows nothing, not part of a result.
        grid->setRowCount(1);
        return;
    }
    if (rows->isEmpty()) {
        // The rows of an earlier query go, so that they are not printed as
        // the result of this one.
        grid->setRowCount(1);
        platform::showMessage(QStringLiteral("没有查到任何信息!请检查输入的客户名称是否有效."));
        return;
    }
    // The header row and one data row per complaint, shown through a model
    // over the rows read; rows of an earlier query go.
    grid->showRows(std::move(rows));
}

void ComplaintQueryPage::PrintComplaintResults()
{
    // A list of thousands of rows takes a while: its pages are counted off
    // and the print can be stopped, as a query can. The progress starts
    // with the first page, once the printer has been chosen.
    std::unique_ptr<platform::WorkProgress> progress;
    resultGrid()->print(QStringLiteral("客户投诉查询"), [&](int done, int total) {
        if (!progress)
            progress = std::make_unique<platform::WorkProgress>(QStringLiteral("正在打印..."), total, this);
        return progress->step(done);
    });
    if (progress)
        progress->finish();
}

void OpenComplaintQuery(appshell::MainWindow &main)
{
    auto *window = new appshell::MarketingWindow;
    auto *page = window->page<ComplaintQueryPage>(kPage);
    if (page)
        page->loadResultTemplate();
    main.ShowChildWindow(window, kPage, QStringLiteral("客户投诉查询"), 438, 270,
                         QStringLiteral("客户投诉查询..."));
    if (page)
        page->resultGrid()->redraw();
}

APPSHELL_REGISTER_PAGE("MarketingWindow", 4, ComplaintQueryPage);
APPSHELL_REGISTER_HANDLER("OpenComplaintQuery",
                          [](appshell::MainWindow &main, const QString &) { OpenComplaintQuery(main); });

} // namespace operations
