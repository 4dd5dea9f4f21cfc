/*
 * Keeps three process-wide tables in one static Registry built on first use: page factories keyed
 * by window name and page index, a list of set-up routines per window name, and navigation
 * handlers by name. The register functions only store their argument and always return true, so
 * the header's macros can use them to initialise static bools.
 */
#include "appshell/pageregistry.h"

#include <QHash>
#include <QPair>
#include <QWidget>
#include <vector>

namespace appshell {

namespace {

struct Registry {
    QHash<QPair<QString, int>, PageFactory> pages;
    QHash<QString, std::vector<WindowInit>> inits;
    QHash<QString, NavigationHandler> handlers;
};

// Built on first use, so that registrations from static initialisers of
// other files find it ready.
Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

bool PageRegistry::registerPage(const QString &windowName, int pageIndex, PageFactory factory)
{
    // insert replaces an existing entry, so registering the same window and index twice keeps the
    // later factory.
    registry().pages.insert(qMakePair(windowName, pageIndex), std::move(factory));
    return true;
}

bool PageRegistry::registerWindowInit(const QString &windowName, WindowInit init)
{
    registry().inits[windowName].push_back(std::move(init));
    return true;
}

bool PageRegistry::registerHandler(const QString &handlerName, NavigationHandler handler)
{
    registry().handlers.insert(handlerName, std::move(handler));
    return true;
}

QWidget *PageRegistry::createPage(const QString &windowName, int pageIndex, QWidget *window)
{
    const auto it = registry().pages.constFind(qMakePair(windowName, pageIndex));
    // A key registered with an empty function still counts for hasPage, but it yields nullptr
    // here.
    if (it == registry().pages.constEnd() || !*it)
        return nullptr;
    return (*it)(window);
}

bool PageRegistry::hasPage(const QString &windowName, int pageIndex)
{
    return registry().pages.contains(qMakePair(windowName, pageIndex));
}

void PageRegistry::runWindowInit(const QString &windowName, QWidget *window)
{
    const auto it = registry().inits.constFind(windowName);
    if (it == registry().inits.constEnd())
        return;
    // The list is copied first, so a routine that registers another routine for this window cannot
    // disturb the loop; the new routine runs only on the next call.
    const std::vector<WindowInit> inits = *it;
    for (const WindowInit &init : inits) {
        if (init)
            init(window);
    }
}

bool PageRegistry::runHandler(const QString &handlerName, MainWindow &main, const QString &argument)
{
    const auto it = registry().handlers.constFind(handlerName);
    if (it == registry().handlers.constEnd() || !*it)
        return false;
    // Copied before the call, so a handler that unregisters itself keeps a live function object
    // while it runs.
    const NavigationHandler handler = *it;
    handler(main, argument);
    return true;
}

void PageRegistry::unregisterPage(const QString &windowName, int pageIndex)
{
    registry().pages.remove(qMakePair(windowName, pageIndex));
}

void PageRegistry::unregisterHandler(const QString &handlerName)
{
    registry().handlers.remove(handlerName);
}

} // namespace appshell
