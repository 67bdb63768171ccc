#pragma once

#include "content/posts/models/post_list_item.h"
#include "content/posts/views/post_card.h"
#include "content/views/paged_stream.h"

namespace oravel {

class PostList;

// The cards of a post list, shared by the home list, the member's own posts
// and a public profile: a paged stream of post cards (unknown categories
// and unreadable documents keep their places) that follows the list's
// reading progress and one translate flag.
class PostStream : public PagedStream {
    Q_OBJECT
public:
    // cardOptions go to every card unchanged (the list's progress lookup
    // replaces theirs).
    PostStream(QString listId, PostList& list, PostCardOptions cardOptions, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    QList<PostCard*> cards() const;

    static inline const QString unknownPostType = QStringLiteral("Unknown post type");

protected:
    QList<Entry> entries() const override;
    QWidget* buildItem(int index, QWidget* parent) const override;
    bool hasMore() const override;
    void fetchNextPage() override;

private:
    void applyProgress();
    // Moves the focus to the next (1) or previous (-1) card's title, or to
    // the first card when the focus is outside the list.
    void focusNeighbour(int step);

    PostList& list_;
    PostCardOptions cardOptions_;
};

}  // namespace oravel
