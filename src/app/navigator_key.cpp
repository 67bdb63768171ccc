/*
 * Creates the shared key on first use; later calls return it.
 */
#include "app/navigator_key.h"

#include "app/router.h"

namespace oravel {

NavigatorKey& NavigatorKey::root()
{
    static NavigatorKey key;
    return key;
}

}  // namespace oravel
