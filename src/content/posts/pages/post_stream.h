#pragma once

#include "content/posts/views/post_card.h"
#include "core/document.h"

#include <QHash>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace oravel {

class PagedQuery;

// The list of post cards of a paged query, shared by the home list, the
// member's own posts and a public profile. Cards already shown are kept when a
// page loads; only new or changed documents get a new card. The next page is
// asked for when the reader has scrolled near the end (the owning page arms
// it) and the last loaded card is built.
class PostStream : public QScrollArea {
    Q_OBJECT
public:
    // cardOptions go to every card unchanged.
    PostStream(QString listId, PagedQuery& query, PostCardOptions cardOptions, QWidget* parent = nullptr);

    // Brings the cards in line with the query's loaded documents.
    void refresh();

    void setTranslate(bool translate);
    void setProgressLookup(QSharedPointer<ProgressLookup> lookup);
    void setFetchMoreArmed(bool armed);
    // Called after the next page was asked for.
    void setOnFetchMore(std::function<void()> onFetchMore) { onFetchMore_ = std::move(onFetchMore); }

    const QString& listId() const { return listId_; }
    int count() const { return int(order_.size()); }
    QWidget* itemAt(int index) const;
    QList<PostCard*> cards() const;

    static inline const QString unknownPostType = QStringLiteral("Unknown post type");

private:
    struct Item {
        QWidget* widget = nullptr;
        core::Timestamp updateTime;
    };

    QWidget* buildItem(const core::Document& document) const;
    void place(const QStringList& order);
    void fetchMoreIfDue();

    QString listId_;
    PagedQuery& query_;
    PostCardOptions cardOptions_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QHash<QString, Item> items_;
    QStringList order_;
    bool fetchMoreArmed_ = false;
    std::function<void()> onFetchMore_;
};

}  // namespace oravel
