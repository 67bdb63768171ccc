/*
 * Reduces a paged query to a few plain facts and picks from them, first match first, the view a
 * post list should show.
 */
#include "content/posts/pages/post_list_body.h"

#include "platform/backend/paged_query.h"

namespace oravel {

PostListBody PostListBody::of(const PagedQuery& query)
{
    const std::optional<ClientError>& error = query.error();
    const bool offline = error && error->isOffline();
    // The two network fields keep their offline defaults here. The caller must set them before
    // choose(), or an empty list gives CheckInternet and never NothingYet.
    PostListBody state;
    state.firstPageLoading = !query.hasLoaded() && !error;
    state.failed = error && !offline;
    state.loadedCount = int(query.documents().size());
    return state;
}

PostListBody::Kind PostListBody::choose() const
{
    if (firstPageLoading)
        return Kind::Fetching;
    if (failed)
        return Kind::QueryError;
    if (loadedCount == 0 && (!connected || connectivity == ConnectivityMonitor::Kind::None))
        return Kind::CheckInternet;
    if (loadedCount > 0)
        return Kind::Stream;
    return Kind::NothingYet;
}

}  // namespace oravel
