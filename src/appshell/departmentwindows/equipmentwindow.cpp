/*
 * Builds the equipment window from its form and adds to its layout the page registered as page 0
 * for it. When none is registered, a placeholder titled with the window title is added instead.
 * The window's registered initialiser runs only after the content is in place.
 */
#include "appshell/departmentwindows/equipmentwindow.h"

#include "appshell/pageregistry.h"
#include "ui_equipmentwindow.h"

#include <QLayout>

namespace appshell {

EquipmentWindow::EquipmentWindow(QWidget *parent) : ChildWindow(parent), ui(std::make_unique<Ui::EquipmentWindow>())
{
    ui->setupUi(this);
    m_content = PageRegistry::createPage(QStringLiteral("EquipmentWindow"), 0, this);
    if (!m_content)
        m_content = createPlaceholderPage(windowTitle(), this);
    layout()->addWidget(m_content);
    PageRegistry::runWindowInit(QStringLiteral("EquipmentWindow"), this);
}

EquipmentWindow::~EquipmentWindow() = default;

QTabWidget *EquipmentWindow::pageTabs() const
{
    return nullptr;
}

} // namespace appshell
