/*
 * Keeps a paged store query in step with the entries and the single state a stream shows. A query
 * update enters onUpdated, which rebuilds the entries, reusing unchanged ones, and then calls
 * decide; a query failure or a connectivity change goes to decide alone. The state rules come from
 * PostList, so a change there also changes the comment streams.
 */
#include "content/comments/models/comment_list.h"

#include "app/platform_services.h"
#include "content/comments/models/comment_writes.h"
#include "content/helpers/connectivity_watch.h"
#include "content/posts/models/post_list.h"
#include "core/schema.h"
#include "platform/backend/paged_query.h"

#include <QSet>

namespace oravel {

namespace {

// The query wants the collection path in two parts: for the responses of post p1, the parent is
// the document of p1 and the collection id is the last segment.
core::Query newestFirstIn(const core::ResourcePath& collection)
{
    core::Query query;
    query.parent = collection.parent();
    query.collectionId = collection.lastSegment();
    query.orderBy = {{core::FieldPath::parse(schema::content::kDatePublished), core::Query::Direction::Descending}};
    return query;
}

// There is no default label, so a compiler that checks enum switches can point out a state newly
// added to PostList.
CommentList::State commentStateOf(PostList::State state)
{
    switch (state) {
    case PostList::State::Loading:
        return CommentList::State::Loading;
    case PostList::State::Failed:
        return CommentList::State::Failed;
    case PostList::State::Offline:
        return CommentList::State::Offline;
    case PostList::State::Empty:
        return CommentList::State::Empty;
    case PostList::State::List:
        break;
    }
    return CommentList::State::List;
}

}  // namespace

core::Query CommentList::responsesOf(const QString& postId)
{
    return newestFirstIn(CommentWrites::responsesOf(postId));
}

core::Query CommentList::repliesOf(const QString& postId, const QString& responseId)
{
    return newestFirstIn(CommentWrites::repliesOf(postId, responseId));
}

CommentList::CommentList(Kind kind, core::Query query, QObject* parent)
    : QObject(parent)
    , kind_(kind)
    , query_(new PagedQuery(documentStore(), documentChanges(), std::move(query), PagedQuery::defaultPageSize, this))
    , network_(new ConnectivityWatch(this))
{
    // Connected before start(), so that no signal raised while starting is missed.
    connect(query_, &PagedQuery::updated, this, &CommentList::onUpdated);
    connect(query_, &PagedQuery::failed, this, &CommentList::decide);
    connect(network_, &ConnectivityWatch::changed, this, &CommentList::decide);
    query_->start();
}

// query_ and network_ are children of this object, so QObject deletes them.
CommentList::~CommentList() = default;

QString CommentList::errorText() const
{
    const auto& error = query_->error();
    return error ? error->message() : QString();
}

bool CommentList::isConnected() const
{
    return network_->isConnected();
}

ConnectivityMonitor::Kind CommentList::connectivity() const
{
    return network_->connectivity();
}

bool CommentList::hasMore() const
{
    return query_->hasMore();
}

int CommentList::pages() const
{
    return query_->pages();
}

void CommentList::fetchNextPage()
{
    query_->fetchNextPage();
}

// Only new or changed documents are read again; a run that brings back what
// is shown changes nothing.
void CommentList::onUpdated()
{
    // Maps each shown id to its position in items_, which must stay untouched until the loop ends
    // because these positions index into it.
    QHash<QString, qsizetype> previous;
    for (qsizetype i = 0; i < items_.size(); ++i)
        previous.insert(items_[i].id, i);
    QList<CommentListItem> items;
    QSet<QString> listed;
    bool changed = false;
    for (const core::Document& document : query_->documents()) {
        const QString id = document.id();
        // An id that comes back twice keeps only its first place.
        if (listed.contains(id))
            continue;
        listed.insert(id);
        const qsizetype at = previous.value(id, -1);
        if (at >= 0 && items_[at].updateTime == document.updateTime) {
            items.append(items_[at]);
        } else {
            items.append(kind_ == Kind::Responses ? CommentListItem::readResponse(document)
                                                  : CommentListItem::readReply(document));
            changed = true;
        }
        // The entry now stands at items.size() - 1. With [a, b] shown and [b, a] arriving, b moves
        // from 1 to 0, so the order counts as changed though neither document is read again.
        changed = changed || at != items.size() - 1;
    }
    // Catches entries gone from the end: from [a, b, c] to [a, b], both remaining entries are
    // unchanged and in place, and only the sizes 2 and 3 differ.
    changed = changed || items.size() != items_.size();
    if (changed)
        items_ = std::move(items);
    // Needs the new items_, whose size it uses, and runs even when no entry changed, since an
    // empty first result may still end the loading state.
    decide();
    if (changed)
        emit itemsChanged();
}

// The same rules as the post lists: an unreachable backend is no failure;
// the list keeps what it has, or says to check the internet.
void CommentList::decide()
{
    PostList::Inputs inputs;
    const auto& error = query_->error();
    // An error before the first page ends the loading state too; otherwise the stream would go on
    // loading after a failure.
    inputs.firstPageLoading = !query_->hasLoaded() && !error;
    inputs.failed = error && !error->isOffline();
    inputs.loadedCount = int(items_.size());
    inputs.connected = network_->isConnected();
    inputs.connectivity = network_->connectivity();
    const State state = commentStateOf(PostList::stateFor(inputs));
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state);
}

}  // namespace oravel
