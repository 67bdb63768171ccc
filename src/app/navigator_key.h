#pragma once

#include "app/router.h"

#include <QPointer>

namespace oravel {

// The process-wide handle to the router, created once at start-up and given
// to App, which attaches its router. Screens navigate through Navigator,
// which reads it.
class NavigatorKey {
public:
    static NavigatorKey& root();

    Router* router() const { return router_; }
    void attach(Router* router) { router_ = router; }

private:
    QPointer<Router> router_;
};

}  // namespace oravel
