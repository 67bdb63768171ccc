/*
 * Stacks a post's licence, counts and dates in one card, with a divider above each group.
 * Everything is built in the constructor from the given post, and only the licence is kept for
 * later access.
 */
#include "content/posts/views/post_meta_card.h"

#include "content/posts/views/date_modified.h"
#include "content/posts/views/date_published.h"
#include "content/posts/views/relevance_score.h"
#include "content/posts/views/view_count.h"
#include "content/views/license.h"
#include "theme/style_roles.h"
#include "views/divider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravel {

namespace {

QHBoxLayout* row()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

}  // namespace

PostMetaCard::PostMetaCard(const Post& post, QWidget* parent)
    : Card(parent)
    , license_(new License(post.datePublished, this))
{
    setObjectName(QStringLiteral("PostMetaCard"));
    addWidget(new Divider);
    addWidget(license_);
    addWidget(new Divider);
    auto* counts = row();
    // Equal stretches of 1 share the row's width between the two counts.
    counts->addWidget(new ViewCount(post, this), 1);
    counts->addWidget(new RelevanceScore(post, this), 1);
    column()->addLayout(counts);
    addWidget(new Divider);
    auto* dates = row();
    // Here true asks for the time of day as well, which PostCard leaves out with false.
    dates->addWidget(new DatePublished(post, true, this), 1);
    // Without a modified date the publication date fills the row.
    if (DateModified::appliesTo(post))
        dates->addWidget(new DateModified(post, true, this), 1);
    column()->addLayout(dates);
}

}  // namespace oravel
