/*
 * Shows a growing front part of one live query, raising its limit by a page at a time and using
 * one extra document to tell whether more remain.
 */
#include "platform/backend/paged_query.h"

namespace oravel {

PagedQuery::PagedQuery(DocumentStoreService& store, ChangeFeed& feed, core::Query query, int pageSize, QObject* parent)
    : QObject(parent)
    , pageSize_(pageSize)
{
    query.limit = wanted();
    live_ = new LiveQuery(store, feed, std::move(query), this);
    connect(live_, &LiveQuery::updated, this, &PagedQuery::updated);
    connect(live_, &LiveQuery::fetchingChanged, this, &PagedQuery::fetchingChanged);
    connect(live_, &LiveQuery::failed, this, &PagedQuery::failed);
}

void PagedQuery::start()
{
    live_->start();
}

void PagedQuery::fetchNextPage()
{
    if (live_->isFetching() || !hasMore())
        return;
    ++pages_;
    live_->setLimit(wanted());
}

QList<core::Document> PagedQuery::documents() const
{
    // With two pages of 8 the limit is 17 and 16 are shown; the seventeenth only makes hasMore
    // true.
    return live_->documents().mid(0, pages_ * pageSize_);
}

bool PagedQuery::hasMore() const
{
    return live_->documents().size() >= wanted();
}

}  // namespace oravel
