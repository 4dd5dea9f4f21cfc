#pragma once
// Page 1 of the main window, 总经理专用查询: the general manager types a
// period and gets, in one press, the totals of every department (orders,
// shipping lists, marketing, back-office spending, staff, salaries, fleet).
// Reads only; all database work goes through the main window's own pair
// 数据库连接_主界面 / 记录集_主界面.
#include "platform/recordset.h"

#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class GeneralManagerQueryPage;
}

namespace appshell {
class MainWindow;
}

namespace backoffice {

class GeneralManagerQueryPage : public QWidget {
    Q_OBJECT
public:
    explicit GeneralManagerQueryPage(QWidget *parent = nullptr);
    ~GeneralManagerQueryPage() override;

    // Handlers.
    // Shows the page with the default period: from one month ago to now.
    void OpenGeneralManagerQuery(appshell::MainWindow &main);
    void RunGeneralManagerQuery();
    void SummarizeOrders();
    void SummarizeMarketing();
    void SummarizeBackOffice();
    void SummarizeShippingLists();
    void SummarizeFleet();

private:
    platform::DbConnection &connection();
    platform::RecordSet &recordSet();
    QString periodFrom() const;
    QString periodTo() const;

    std::unique_ptr<Ui::GeneralManagerQueryPage> ui;
    // Used only when the page stands outside the main window.
    platform::DbConnection m_spareConnection;
    platform::RecordSet m_spareRecordSet;
    QString m_spareFrom, m_spareTo;
};

} // namespace backoffice
