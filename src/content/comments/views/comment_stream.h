#pragma once

#include "content/comments/models/response.h"
#include "content/views/paged_stream.h"

#include <optional>

namespace oravel {

class CommentList;
class CommentItem;

// The comments of a comment list as a paged stream: a ResponseListItem or a
// ReplyListItem per readable comment (replies know their parent response),
// an empty placeholder for a comment that cannot be read.
class CommentStream : public PagedStream {
    Q_OBJECT
public:
    CommentStream(QString listId, CommentList& list, bool translate, bool postAuthor,
                  std::optional<Response> parentResponse = std::nullopt, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    QList<CommentItem*> commentItems() const;

    static inline const QString placeholderName = QStringLiteral("unreadableComment");

protected:
    QList<Entry> entries() const override;
    QWidget* buildItem(int index, QWidget* parent) const override;
    bool updateItem(int index, QWidget* item) const override;
    bool hasMore() const override;
    void fetchNextPage() override;

private:
    CommentList& list_;
    bool translate_;
    bool postAuthor_;
    std::optional<Response> parentResponse_;
};

}  // namespace oravel
