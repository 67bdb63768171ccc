#pragma once

#include "app/router.h"

#include <QPointer>

namespace oravel {


// The process-wide handle to the router, created once at start-up and given
// to App. Screens reach navigation through it.
class NavigatorKey {
public:
    static NavigatorKey& root();

    Router* router() const { return router_; }
    void attach(Router* router) { router_ = router; }

private:
    QPointer<Router> router_;
};

// The root router; a programming error when App is not shown yet.
Router& navigator();

}  // namespace oravel
