#pragma once

#include "platform/backend/live_query.h"

namespace oravel {

// A live query shown a page at a time. With p pages loaded it asks for
// p × pageSize + 1 documents and shows p × pageSize; more remain exactly when
// all of them arrived. Asking for the next page while one is being fetched
// does nothing. Loaded pages survive re-runs.
class PagedQuery : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultPageSize = 8;

    PagedQuery(DocumentStoreService& store, ChangeFeed& feed, core::Query query, int pageSize = defaultPageSize,
               QObject* parent = nullptr);

    void start();
    void fetchNextPage();

    int pages() const { return pages_; }
    QList<core::Document> documents() const;
    bool hasMore() const;
    bool isFetching() const { return live_->isFetching(); }
    bool hasLoaded() const { return live_->hasLoaded(); }
    const std::optional<ClientError>& error() const { return live_->error(); }
    LiveQuery& live() const { return *live_; }

signals:
    void updated();
    void fetchingChanged(bool fetching);
    void failed(const ClientError& error);

private:
    qint64 wanted() const { return qint64(pages_) * pageSize_ + 1; }

    LiveQuery* live_;
    int pageSize_;
    int pages_ = 1;
};

}  // namespace oravel
