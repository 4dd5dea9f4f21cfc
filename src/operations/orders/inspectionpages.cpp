// The inspection window's pages and the frame handler that opens it for
// entering an inspection.
#include "operations/orders/inspectionpages.h"

#include "appshell/departmentwindows/inspectionwindow.h"
#include "appshell/mainwindow.h"
#include "appshell/pageregistry.h"
#include "appshell/programstate.h"
#include "operations/orders/inspectionanomalypage.h"
#include "operations/orders/inspectionentrypage.h"
#include "operations/orders/inspectionquerypage.h"

namespace operations {

InspectionPage::InspectionPage(QWidget *window)
    : QWidget(window), m_window(qobject_cast<appshell::InspectionWindow *>(window))
{
}

InspectionPage::~InspectionPage() = default;

InspectionDbPair InspectionPage::db()
{
    appshell::DbAccess &access = *appshell::state().InspectionDb;
    if (m_window)
        return {access, m_window->数据库连接_检货菜单, m_window->记录集_检货菜单};
    return {access, m_connection, m_recordSet};
}

} // namespace operations

namespace {

using appshell::InspectionWindow;
using operations::InspectionEntryPage;

APPSHELL_REGISTER_PAGE("InspectionWindow", 1, operations::InspectionEntryPage);
APPSHELL_REGISTER_PAGE("InspectionWindow", 2, operations::InspectionQueryPage);
APPSHELL_REGISTER_PAGE("InspectionWindow", 3, operations::InspectionAnomalyPage);

// InitInspectionWindow: the window has been created with its pages.
APPSHELL_REGISTER_WINDOW_INIT("InspectionWindow", [](QWidget *window) {
    if (auto *w = qobject_cast<InspectionWindow *>(window)) {
        if (auto *entry = w->page<InspectionEntryPage>(1))
            entry->InitInspectionWindow();
    }
});

// OpenInspectionEntry: the window on page 1, the inspector and the time
// filled in before it is shown.
APPSHELL_REGISTER_HANDLER("OpenInspectionEntry", [](appshell::MainWindow &main, const QString &) {
    auto *window = new InspectionWindow;
    InspectionEntryPage *entry = window->page<InspectionEntryPage>(1);
    main.ShowChildWindow(window, 1, QStringLiteral("检货信息录入"), 320, 221,
                         QStringLiteral("正在录入检货基本信息"), [entry]() {
                             if (entry)
                                 entry->prepareEntry(appshell::state().OperatorSession.姓名);
                         });
});

} // namespace
