#pragma once
// Page 5 "代理机构管理" of the customer-records window: agents (air, rail,
// ...) appended to 代理机构记录 and looked up by name or contact person.
#include <QHash>
#include <QWidget>

#include <memory>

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
    void showAgent(const QHash<QString, QString> &texts);

    std::unique_ptr<Ui::AgentPage> ui;
};

} // namespace operations
