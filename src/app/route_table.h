#pragma once

#include "app/route.h"

#include <QList>

namespace oravel {

// The app's flat table of paths and the screen each one shows.
class RouteTable {
public:
    static QList<Route> routes();
    static PageBuilder notFound();
};

}  // namespace oravel
