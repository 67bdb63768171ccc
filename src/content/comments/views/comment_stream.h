#pragma once

#include "content/views/paged_stream.h"

namespace oravel {

class CommentList;
class CommentItem;

// The comments of a comment list as a paged stream: one CommentItem per
// readable comment, an empty placeholder for a comment that cannot be read.
class CommentStream : public PagedStream {
    Q_OBJECT
public:
    CommentStream(QString listId, CommentList& list, bool translate, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    QList<CommentItem*> commentItems() const;

    static inline const QString placeholderName = QStringLiteral("unreadableComment");

protected:
    QList<Entry> entries() const override;
    QWidget* buildItem(int index) const override;
    bool hasMore() const override;
    void fetchNextPage() override;

private:
    CommentList& list_;
    bool translate_;
};

}  // namespace oravel
