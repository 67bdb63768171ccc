#include "content/comments/models/comment_list.h"

#include "app/platform_services.h"
#include "content/comments/models/comment_writes.h"
#include "core/schema.h"
#include "platform/backend/paged_query.h"

#include <QSet>

namespace oravel {

namespace {

core::Query newestFirstIn(const core::ResourcePath& collection)
{
    core::Query query;
    query.parent = collection.parent();
    query.collectionId = collection.lastSegment();
    query.orderBy = {{core::FieldPath::parse(schema::content::kDatePublished), core::Query::Direction::Descending}};
    return query;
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
{
    connect(query_, &PagedQuery::updated, this, &CommentList::onUpdated);
    connect(query_, &PagedQuery::failed, this, &CommentList::decide);
    query_->start();
}

CommentList::~CommentList() = default;

QString CommentList::errorText() const
{
    const auto& error = query_->error();
    return error ? error->message() : QString();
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
    QHash<QString, qsizetype> previous;
    for (qsizetype i = 0; i < items_.size(); ++i)
        previous.insert(items_[i].id, i);
    QList<CommentListItem> items;
    QSet<QString> listed;
    bool changed = false;
    for (const core::Document& document : query_->documents()) {
        const QString id = document.id();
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
        changed = changed || at != items.size() - 1;
    }
    changed = changed || items.size() != items_.size();
    if (changed)
        items_ = std::move(items);
    decide();
    if (changed)
        emit itemsChanged();
}

void CommentList::decide()
{
    State state = State::List;
    if (!query_->hasLoaded() && !query_->error())
        state = State::Loading;
    // An unreachable backend is no failure: the list keeps what it has.
    else if (query_->error() && !query_->error()->isOffline())
        state = State::Failed;
    else if (items_.isEmpty())
        state = State::Empty;
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state);
}

}  // namespace oravel
