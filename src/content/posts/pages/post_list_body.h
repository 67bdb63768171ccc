#pragma once

#include "platform/system/connectivity_monitor.h"

namespace oravel {

class PagedQuery;

// Which view the body of a post list page shows for the state of its paged
// query and of the network. The order matters: a failed query wins over an
// empty list, and an empty list says "check your internet" only when the
// network is down.
struct PostListBody {
    enum class Kind { Fetching, QueryError, CheckInternet, Stream, NothingYet };

    bool firstPageLoading = true;
    bool failed = false;
    int loadedCount = 0;
    bool connected = false;
    ConnectivityMonitor::Kind connectivity = ConnectivityMonitor::Kind::None;

    // The query's part of the state. A backend that cannot be reached is
    // being offline, not a failed query: the list shows what it has (or the
    // "check your internet" notice), as a store with an offline cache would.
    static PostListBody of(const PagedQuery& query);

    Kind choose() const;
};

}  // namespace oravel
