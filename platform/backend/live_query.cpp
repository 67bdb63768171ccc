/*
 * Keeps a query's results current by running it again when its collection may have changed. Store
 * writes, feed changes and new limits all lead to refresh, which allows one run at a time. The run
 * loops until no further change has arrived, and fetchingChanged brackets the whole loop, not each
 * pass.
 */
#include "platform/backend/live_query.h"

#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"

namespace oravel {

LiveQuery::LiveQuery(DocumentStoreService& store, ChangeFeed& feed, core::Query query, QObject* parent)
    : QObject(parent)
    , store_(store)
    , feed_(&feed)
    , query_(std::move(query))
    , collection_(query_.collectionPath().toString())
{
    const auto concernsThis = [this](const QStringList& collections) {
        if (collections.contains(collection_))
            refresh();
    };
    connect(&store_, &DocumentStoreService::wroteTo, this, concernsThis);
    connect(&feed, &ChangeFeed::changed, this, &LiveQuery::refresh);
    connect(&feed, &ChangeFeed::changedIn, this, concernsThis);
    // Reconnecting alone repeats only a query whose last run failed.
    connect(&feed, &ChangeFeed::reconnected, this, [this] {
        if (error_)
            refresh();
    });
}

LiveQuery::~LiveQuery()
{
    // The feed may be destroyed first, hence the guarded pointer; the release matches the acquire
    // in start.
    if (started_ && feed_)
        feed_->release(collection_);
}

void LiveQuery::start()
{
    if (started_)
        return;
    started_ = true;
    feed_->acquire(collection_);
    refresh();
}

void LiveQuery::setLimit(qint64 limit)
{
    query_.limit = limit;
    if (started_)
        refresh();
}

void LiveQuery::refresh()
{
    if (!started_)
        return;
    // One run at a time; a change during a run asks for one more afterwards.
    if (running_) {
        // Three changes during one run set the same flag and cause one more run, not three.
        rerun_ = true;
        return;
    }
    run();
}

QCoro::Task<> LiveQuery::run()
{
    QPointer<LiveQuery> self(this);
    running_ = true;
    emit fetchingChanged(true);
    do {
        rerun_ = false;
        // Copied because setLimit may change query_ during the wait; the next pass then takes the
        // new limit.
        const core::Query query = query_;
        try {
            auto documents = co_await store_.query(query, documents_);
            if (!self)
                co_return;
            ++runs_;
            documents_ = std::move(documents);
            error_.reset();
            loaded_ = true;
            emit updated();
        } catch (const ClientError& error) {
            if (!self)
                co_return;
            ++runs_;
            error_ = error;
            // A slot may delete this object, so the loop tests self before rerun_.
            emit failed(error);
        }
    } while (self && rerun_);
    if (!self)
        co_return;
    running_ = false;
    emit fetchingChanged(false);
}

}  // namespace oravel
