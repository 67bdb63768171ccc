#pragma once

#include "content/comments/models/comment_list_item.h"
#include "core/query.h"
#include "platform/system/connectivity_monitor.h"

#include <QObject>

namespace oravel {

class ConnectivityWatch;
class PagedQuery;

// A live, paged list of the responses of a post or the replies of a
// response, newest first, as the streams show it: the comments read from
// their documents and one state that says what the stream shows, decided as
// for the post lists: without the backend an empty list is offline, not
// empty. Pages of 8 load as the reader asks for them and stay loaded across
// re-runs.
class CommentList : public QObject {
    Q_OBJECT
public:
    enum class Kind { Responses, Replies };
    enum class State { Loading, Failed, Offline, Empty, List };

    static core::Query responsesOf(const QString& postId);
    static core::Query repliesOf(const QString& postId, const QString& responseId);

    // Starts the query at once.
    CommentList(Kind kind, core::Query query, QObject* parent = nullptr);
    ~CommentList() override;

    Kind kind() const { return kind_; }
    State state() const { return state_; }
    const QList<CommentListItem>& items() const { return items_; }
    QString errorText() const;
    bool isConnected() const;
    ConnectivityMonitor::Kind connectivity() const;
    bool hasMore() const;
    int pages() const;
    void fetchNextPage();

signals:
    void stateChanged(oravel::CommentList::State state);
    // The comments, their order or one of them changed.
    void itemsChanged();

private:
    void onUpdated();
    void decide();

    Kind kind_;
    PagedQuery* query_;
    ConnectivityWatch* network_;
    QList<CommentListItem> items_;
    State state_ = State::Loading;
};

}  // namespace oravel
