#include "content/comments/views/comment_item.h"

#include "content/posts/views/author.h"
#include "content/posts/views/body.h"
#include "content/posts/views/date_published.h"
#include "theme/style_roles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravel {

CommentItem::CommentItem(const Content& comment, bool translate, QWidget* parent)
    : QWidget(parent)
    , author_(new Author(comment.author, this))
    , date_(new DatePublished(comment, true, this))
    , body_(new Body(comment, translate, std::nullopt, this))
{
    setObjectName(QStringLiteral("CommentItem"));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(author_, 1, Qt::AlignTop);
    header->addWidget(date_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(6);
    column->addLayout(header);
    column->addWidget(body_);
}

void CommentItem::setTranslate(bool translate)
{
    body_->setTranslate(translate);
}

}  // namespace oravel
