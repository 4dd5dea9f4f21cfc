#include "appshell/childwindow.h"

#include "appshell/pageregistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace appshell {

ChildWindow::ChildWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildWindow::~ChildWindow()
{
    if (!m_announced) {
        m_announced = true;
        emit aboutToBeDestroyed();
    }
}

void ChildWindow::prepareOpening(int page)
{
    Q_UNUSED(page);
}

void ChildWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_announced) {
        m_announced = true;
        emit aboutToBeDestroyed();
    }
}

void ChildWindow::buildPages(const QString &registryName, QTabWidget *tabs,
                             const QStringList &captions)
{
    while (tabs->count() > 0) {
        QWidget *old = tabs->widget(0);
        tabs->removeTab(0);
        delete old;
    }
    QWidget *first = PageRegistry::createPage(registryName, 0, this);
    tabs->addTab(first ? first : new QWidget, QString());
    for (int i = 0; i < captions.size(); ++i) {
        QWidget *page = PageRegistry::createPage(registryName, i + 1, this);
        if (!page)
            page = createPlaceholderPage(captions.at(i));
        tabs->addTab(page, captions.at(i));
    }
    tabs->tabBar()->hide();
    PageRegistry::runWindowInit(registryName, this);
}

QWidget *createPlaceholderPage(const QString &caption, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("占位页"));
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(caption, page);
    label->setObjectName(QStringLiteral("标签_占位页_标题"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace appshell
