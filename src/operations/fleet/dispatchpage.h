#pragma once
// Page 3 "车辆调度记录" of the fleet window: each trip of a company vehicle
// in 调度记录 of ddxx.mdb, under the next dispatch number (调度单号) of the
// serial counters.
#include "appshell/dbaccess.h"
#include "appshell/serialcounters.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class DispatchPage;
}

namespace appshell {
class FleetWindow;
}

namespace operations {

class DispatchPage : public QWidget {
    Q_OBJECT
public:
    // parent: the fleet window that holds the page.
    explicit DispatchPage(QWidget *parent = nullptr);
    ~DispatchPage() override;

    // Handlers.
    void SaveDispatch();
    void ResetDispatchForm();
    void FindDispatchByNumber();
    void ComposeDispatchRoute();

    // The next dispatch number into the number edit (the window's set-up).
    void showNextDispatchNumber();
    // The next number and the current time in the three time edits (the
    // opening through the menu or the toolbar).
    void prepareDispatchEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    appshell::FleetWindow *fleetWindow() const;
    // Fills the form (all but the number) from a record; an empty record
    // empties it.
    void showDispatch(const QHash<QString, QString> &record);
    // The form no longer stands for a stored dispatch: a save appends.
    void forgetShownDispatch();
    // The save button's caption and tip after the mode: "保存修改" while a
    // save writes back into the dispatch looked up, "保  存" otherwise.
    void showChangeMode();
    void numberEdited(const QString &text);
    // Looks the dispatch of the number up and shows it for a change; finding
    // none empties the form and, unless quietly, says so. The number is
    // taken by value: the shown dispatch's own number is forgotten on the
    // way.
    void lookUpDispatch(QString number, bool quietly);

    // The dispatch that the last lookup showed (none: not known) and its
    // number; a save writes the form back into that record while it is
    // still the one shown.
    appshell::ShownRecord m_shownDispatch;
    QString m_shownNumber;

    std::unique_ptr<Ui::DispatchPage> ui;
    // 编辑框_车辆调度_调度单号 and the number proposed in it.
    appshell::ProposedNumberBox m_number{appshell::SerialKind::Dispatch};
    appshell::FleetWindow *m_window = nullptr;
};

// The window's created handler: the next dispatch number into the dispatch
// page, whichever page the window opens on.
void InitFleetWindow(QWidget *window);

// The route of the pickup addresses (items separated by "&"): each address
// followed by "===>", then "回公司".
QString dispatchRoute(const QString &pickupAddresses);

} // namespace operations
