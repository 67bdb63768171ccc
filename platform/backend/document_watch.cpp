/*
 * Keeps a snapshot of one document and emits it when it changes. Once started, it holds a listener
 * on the change feed and reads again when the feed or the store reports its collection, or when
 * the feed reports a general change or a reconnection. Reads run one at a time, and requests made
 * meanwhile are folded together.
 */
#include "platform/backend/document_watch.h"

#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"

namespace oravel {

namespace {

bool sameState(const std::optional<core::Document>& a, const std::optional<core::Document>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->updateTime == b->updateTime && a->fields == b->fields);
}

}  // namespace

DocumentWatch::DocumentWatch(DocumentStoreService& store, ChangeFeed& feed, core::ResourcePath document, QObject* parent)
    : QObject(parent)
    , store_(store)
    , feed_(&feed)
    , path_(std::move(document))
{
    path_.requireDocument();
    collection_ = path_.parent().toString();
    const auto concernsThis = [this](const QStringList& collections) {
        if (collections.contains(collection_))
            refresh();
    };
    connect(&store_, &DocumentStoreService::wroteTo, this, concernsThis);
    connect(&feed, &ChangeFeed::changed, this, &DocumentWatch::refresh);
    connect(&feed, &ChangeFeed::changedIn, this, concernsThis);
    connect(&feed, &ChangeFeed::reconnected, this, &DocumentWatch::refresh);
}

DocumentWatch::~DocumentWatch()
{
    if (started_ && feed_)
        feed_->release(collection_);
}

void DocumentWatch::start()
{
    if (started_)
        return;
    started_ = true;
    feed_->acquire(collection_);
    refresh();
}

void DocumentWatch::refresh()
{
    if (!started_)
        return;
    // Five refreshes during one read cause a single further read, which starts after them and so
    // sees their changes.
    if (reading_) {
        reread_ = true;
        return;
    }
    read();
}

QCoro::Task<> DocumentWatch::read()
{
    QPointer<DocumentWatch> self(this);
    reading_ = true;
    do {
        reread_ = false;
        try {
            auto document = co_await store_.get(path_);
            if (!self)
                co_return;
            // The first answer is emitted even when the document is absent, which would otherwise
            // equal the empty snapshot.
            const bool first = !loaded_;
            loaded_ = true;
            if (first || !sameState(snapshot_, document)) {
                snapshot_ = std::move(document);
                emit changed(snapshot_);
            }
        } catch (const ClientError& error) {
            if (!self)
                co_return;
            // The last snapshot stays in place. A handler may delete the watch, so self is tested
            // again before reread_.
            emit failed(error);
        }
    } while (self && reread_);
    if (self)
        reading_ = false;
}

}  // namespace oravel
