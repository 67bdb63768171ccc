#include "app/navigator_key.h"

#include "app/router.h"

#include <stdexcept>

namespace oravel {

NavigatorKey& NavigatorKey::root()
{
    static NavigatorKey key;
    return key;
}

Router& navigator()
{
    Router* router = NavigatorKey::root().router();
    if (!router)
        throw std::logic_error("No router is attached to the navigator key");
    return *router;
}

}  // namespace oravel
