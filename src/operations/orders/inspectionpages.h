#pragma once
// The pages of the inspection window share the window's database pair
// (数据库连接_检货菜单 / 记录集_检货菜单) opened through InspectionDb.
#include "operations/orders/inspectionstore.h"
#include "platform/recordset.h"

#include <QPointer>
#include <QWidget>

namespace appshell {
class InspectionWindow;
}

namespace operations {

class InspectionPage : public QWidget {
    Q_OBJECT
public:
    // window: the inspection window the page is built for.
    explicit InspectionPage(QWidget *window);
    ~InspectionPage() override;

protected:
    // The window's pair with InspectionDb (a pair of the page's own when it
    // was built outside an inspection window).
    InspectionDbPair db();

private:
    QPointer<appshell::InspectionWindow> m_window;
    platform::DbConnection m_connection;
    platform::RecordSet m_recordSet;
};

} // namespace operations
