#include "app/route_table.h"

#include "app/not_found_page.h"
#include "app/routes.h"
#include "side_drawer/side_drawer.h"
#include "views/page_scaffold.h"
#include "views/tabs.h"

namespace oravel {

namespace {

Route named(RouteName name, PageBuilder build)
{
    return {Routes::pattern(name), std::move(build)};
}

PageBuilder tabsOn(Tabs::Tab tab)
{
    return [tab](const RouteState&) -> QWidget* { return new Tabs(tab); };
}

QWidget* sideDrawerPage(const RouteState&)
{
    // The drawer's own header (close control, name line) heads the page.
    auto* page = new PageScaffold(QStringLiteral("sideDrawerPage"));
    page->setBody(new SideDrawer);
    return page;
}

}  // namespace

QList<Route> RouteTable::routes()
{
    return {
        named(RouteName::Home, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::Posts, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::MyPosts, tabsOn(Tabs::Tab::MyPosts)),
        named(RouteName::SideDrawer, sideDrawerPage),
    };
}

PageBuilder RouteTable::notFound()
{
    return [](const RouteState&) -> QWidget* { return new NotFoundPage; };
}

}  // namespace oravel
