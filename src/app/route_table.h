#pragma once

#include "app/route.h"

#include <QList>

namespace oravel {

// The routes whose screens exist, each under its name from Routes; any other
// location shows the not-found page.
class RouteTable {
public:
    static QList<Route> routes();
    static PageBuilder notFound();
};

}  // namespace oravel
