#include "content/comments/views/comment_item.h"

#include "content/posts/views/author.h"
#include "content/posts/views/body.h"
#include "content/posts/views/date_published.h"
#include "theme/style_roles.h"

#include <QVBoxLayout>

namespace oravel {

CommentItem::CommentItem(const Content& comment, bool translate, QWidget* parent)
    : QWidget(parent)
    , author_(new Author(comment.author, this))
    , date_(new DatePublished(comment, true, this))
    , body_(new Body(comment, translate, std::nullopt, this))
{
    setObjectName(QStringLiteral("CommentItem"));
    // One above the other: side by side, a long name squeezes the date in
    // narrow panels and right-to-left layouts.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(6);
    column->addWidget(author_);
    column->addWidget(date_);
    column->addWidget(body_);
}

void CommentItem::setTranslate(bool translate)
{
    body_->setTranslate(translate);
}

}  // namespace oravel
