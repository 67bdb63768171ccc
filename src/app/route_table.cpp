#include "app/route_table.h"

#include "app/not_found_page.h"
#include "side_drawer/side_drawer.h"
#include "views/tabs.h"

namespace oravel {

QList<Route> RouteTable::routes()
{
    auto tabsOn = [](Tabs::Tab tab) { return [tab](const RouteState&) -> QWidget* { return new Tabs(tab); }; };
    return {
        {QStringLiteral("/"), tabsOn(Tabs::Tab::Posts)},
        {QStringLiteral("/posts"), tabsOn(Tabs::Tab::Posts)},
        {QStringLiteral("/posts/me"), tabsOn(Tabs::Tab::MyPosts)},
        {QStringLiteral("/side-drawer"), [](const RouteState&) -> QWidget* { return new SideDrawer; }},
    };
}

PageBuilder RouteTable::notFound()
{
    return [](const RouteState&) -> QWidget* { return new NotFoundPage; };
}

}  // namespace oravel
