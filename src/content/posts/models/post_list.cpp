/*
 * Keeps a list of posts in step with a live paged query and reduces query, content and network to
 * one display state. Each query update goes through onUpdated(), which rebuilds the items and then
 * calls decide(); query failures and network changes go to decide() directly. The content and the
 * state are announced separately, and only when they differ from what was last shown. The static
 * functions build the queries a list can be started with.
 */
#include "content/posts/models/post_list.h"

#include "app/platform_services.h"
#include "content/helpers/connectivity_watch.h"
#include "content/posts/models/post_store.h"
#include "core/schema.h"
#include "platform/backend/paged_query.h"

#include <QHash>
#include <QSet>

namespace oravel {

namespace {

core::Query::Filter whereEqual(const QString& field, const QString& value)
{
    return {core::FieldPath::parse(field), core::Query::Operator::Equal, core::Value::string(value)};
}

core::Query::Order newestFirst()
{
    return {core::FieldPath::parse(schema::content::kDatePublished), core::Query::Direction::Descending};
}
}  // namespace

PostList::State PostList::stateFor(const Inputs& in)
{
    if (in.firstPageLoading)
        return State::Loading;
    if (in.failed)
        return State::Failed;
    // Loaded posts win over a lost network: with loadedCount 8 and no connection the result is
    // List, with loadedCount 0 it is Offline.
    if (in.loadedCount > 0)
        return State::List;
    if (!in.connected || in.connectivity == ConnectivityMonitor::Kind::None)
        return State::Offline;
    return State::Empty;
}

core::Query PostList::published()
{
    core::Query query = PostStore::postsQuery();
    query.filters = {whereEqual(schema::content::kStatus, schema::status::kPublished)};
    query.orderBy = {newestFirst()};
    return query;
}

core::Query PostList::publishedBy(const QString& authorId)
{
    core::Query query = published();
    // Narrows the published list rather than replacing its filters, so the status condition and
    // the order still apply.
    query.filters.prepend(whereEqual(schema::content::kAuthorIdPath, authorId));
    return query;
}

core::Query PostList::ownedBy(const QString& authorId)
{
    core::Query query = PostStore::postsQuery();
    query.filters = {whereEqual(schema::content::kAuthorIdPath, authorId),
                     {core::FieldPath::parse(schema::content::kStatus), core::Query::Operator::NotEqual,
                      core::Value::string(schema::status::kDeleted)}};
    query.orderBy = {{core::FieldPath::parse(schema::content::kStatus), core::Query::Direction::Descending},
                     newestFirst()};
    return query;
}

PostList::PostList(core::Query query, QObject* parent)
    : QObject(parent)
    , query_(new PagedQuery(documentStore(), documentChanges(), std::move(query), PagedQuery::defaultPageSize, this))
    , network_(new ConnectivityWatch(this))
{
    // The signals are connected before start() so that no early result is missed. All three
    // senders get this list as parent or are owned by it, so no disconnecting is needed.
    connect(query_, &PagedQuery::updated, this, &PostList::onUpdated);
    connect(query_, &PagedQuery::failed, this, &PostList::decide);
    connect(network_, &ConnectivityWatch::changed, this, &PostList::decide);
    query_->start();
}

PostList::~PostList() = default;

QString PostList::errorText() const
{
    const std::optional<ClientError>& error = query_->error();
    return error ? error->message() : QString();
}

bool PostList::isConnected() const
{
    return network_->isConnected();
}

ConnectivityMonitor::Kind PostList::connectivity() const
{
    return network_->connectivity();
}

bool PostList::hasMore() const
{
    return query_->hasMore();
}

bool PostList::isFetching() const
{
    return query_->isFetching();
}

int PostList::pages() const
{
    return query_->pages();
}

void PostList::fetchNextPage()
{
    query_->fetchNextPage();
}

void PostList::rereadProgress()
{
    // Replaces the lookup instead of refreshing it, so anyone holding the old shared pointer keeps
    // a valid object and must fetch the new one on progressChanged.
    progress_ = ProgressLookup::start();
    emit progressChanged();
}

// A run that brings back what is shown (a hosted store's poll, a write
// elsewhere) changes nothing and reads nothing more. Only new or changed
// documents are read again.
void PostList::onUpdated()
{
    const QList<core::Document> documents = query_->documents();
    // Maps each shown id to its index in items_, so items_ must stay untouched until the loop
    // below is done.
    QHash<QString, qsizetype> previous;
    for (qsizetype i = 0; i < items_.size(); ++i)
        previous.insert(items_[i].id, i);
    QList<PostListItem> items;
    items.reserve(documents.size());
    QSet<QString> listed;
    for (const core::Document& document : documents) {
        const QString id = document.id();
        if (listed.contains(id))
            continue;  // a document is listed once
        listed.insert(id);
        // -1 marks a post that was not shown before. If posts A and B are shown and the query
        // returns C, A and a newer B, then A is reused while C and B are read from their
        // documents.
        const qsizetype at = previous.value(id, -1);
        if (at >= 0 && items_[at].updateTime == document.updateTime)
            items.append(items_[at]);
        else
            items.append(PostListItem::read(document));
    }
    // Compares position by position and, since both ends are given, lengths as well, so an added
    // or removed post counts as a change.
    const bool changed = !std::equal(items.cbegin(), items.cend(), items_.cbegin(), items_.cend(),
                                     [](const PostListItem& a, const PostListItem& b) { return a.sameVersion(b); });
    if (changed) {
        items_ = std::move(items);
        // An empty list needs no lookup and drops the old one. The new lookup starts after items_
        // is replaced, so both are in place before any signal goes out.
        progress_ = items_.isEmpty() ? nullptr : ProgressLookup::start();
    }
    // Runs even when the content is the same, because the first update may bring no posts and
    // still has to end the Loading state. It comes before itemsChanged, so listeners to that
    // signal see a state that fits the new items.
    decide();
    if (!changed)
        return;
    emit itemsChanged();
    emit progressChanged();
}

// Gathers the current facts, lets stateFor() choose, and emits only on a difference, so it can be
// called on any event without causing needless redraws.
void PostList::decide()
{
    Inputs inputs;
    const std::optional<ClientError>& error = query_->error();
    // An error ends the loading phase too; otherwise a first run that failed would show as loading
    // until a later one succeeded.
    inputs.firstPageLoading = !query_->hasLoaded() && !error;
    // An unreachable backend is being offline, not a failed query: the list keeps
    // what it has, or says to check the internet, as a store with an offline
    // cache would.
    inputs.failed = error && !error->isOffline();
    inputs.loadedCount = int(items_.size());
    inputs.connected = network_->isConnected();
    inputs.connectivity = network_->connectivity();
    const State state = stateFor(inputs);
    // A failure with other words is news too.
    const QString errorText = state == State::Failed ? this->errorText() : QString();
    // Two failures in a row with the same words emit once; if the second has another message, the
    // state is still Failed but the signal is sent again.
    if (state == state_ && errorText == shownError_)
        return;
    // Both members are stored before the signal, so a slot that calls state() or causes another
    // decide() already sees the new values.
    state_ = state;
    shownError_ = errorText;
    emit stateChanged(state);
}

}  // namespace oravel
