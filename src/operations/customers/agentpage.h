#pragma once
// Page 5 "代理机构管理" of the customer-records window: agents (air, rail,
// ...) appended to 代理机构记录 and looked up by name or contact person.
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class AgentPage;
}

namespace operations {

class AgentPage : public QWidget {
    Q_OBJECT
public:
    explicit AgentPage(QWidget *parent = nullptr);
    ~AgentPage() override;

    // Handlers.
    void SaveAgent();
    void ResetAgentForm();
    void FindAgentByName();
    void FindAgentByContact();

private:
    // Fills the form from a found agent; without one, empties every field
    // but the search box of searchColumn (机构名称 or 联系人).
    void showAgent(const std::optional<QHash<QString, QString>> &found, const QString &searchColumn);

    std::unique_ptr<Ui::AgentPage> ui;
};

} // namespace operations
