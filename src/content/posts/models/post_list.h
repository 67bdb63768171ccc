#pragma once

#include "content/posts/models/post_list_item.h"
#include "content/posts/models/progress_lookup.h"
#include "core/query.h"
#include "platform/system/connectivity_monitor.h"

#include <QObject>
#include <QSharedPointer>

namespace oravel {

class ConnectivityWatch;
class PagedQuery;

// A live, paged list of posts as the list pages show it: the posts read from
// their documents, and one state that says what the page body shows. Pages
// of 8 load as the reader asks for them and stay loaded across re-runs. The
// reader's progress is read once for each change of the list's content.
class PostList : public QObject {
    Q_OBJECT
public:
    // In the order the body decides: loading wins over a failure, a failure
    // over an empty list, and an empty list is "offline" only when the
    // network is down.
    enum class State { Loading, Failed, Offline, Empty, List };

    // What the state is decided from.
    struct Inputs {
        bool firstPageLoading = true;
        bool failed = false;
        int loadedCount = 0;
        bool connected = false;
        ConnectivityMonitor::Kind connectivity = ConnectivityMonitor::Kind::None;
    };
    static State stateFor(const Inputs& inputs);

    // Every published post, newest first (the home list).
    static core::Query published();
    // One member's published posts, newest first (their public profile).
    static core::Query publishedBy(const QString& authorId);
    // A member's own posts but the deleted ones: grouped by status in
    // descending order ("published" before "hidden"), each group newest first.
    static core::Query ownedBy(const QString& authorId);

    // Starts the query and the network watch at once.
    explicit PostList(core::Query query, QObject* parent = nullptr);
    ~PostList() override;

    State state() const { return state_; }
    const QList<PostListItem>& items() const { return items_; }
    // The query's error in words, for a failed list.
    QString errorText() const;
    bool isConnected() const;
    ConnectivityMonitor::Kind connectivity() const;

    bool hasMore() const;
    bool isFetching() const;
    int pages() const;
    // Asks for one more page; does nothing while a run is under way or when
    // nothing more remains.
    void fetchNextPage();
    // The underlying live query (its run count, for measuring).
    const PagedQuery& query() const { return *query_; }

    // The reading progress of the current content; null before any content.
    QSharedPointer<ProgressLookup> progress() const { return progress_; }
    // Reads the progress again although the content is the same: the reader
    // may have read on in a post meanwhile.
    void rereadProgress();

signals:
    void stateChanged(oravel::PostList::State state);
    // The posts, their order or one of them changed.
    void itemsChanged();
    // A fresh progress lookup replaced the previous one.
    void progressChanged();

private:
    void onUpdated();
    void decide();

    PagedQuery* query_;
    ConnectivityWatch* network_;
    QList<PostListItem> items_;
    State state_ = State::Loading;
    QString shownError_;
    QSharedPointer<ProgressLookup> progress_;
};

}  // namespace oravel
