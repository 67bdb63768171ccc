/*
 * Reads a post's view count once, at construction, and passes it to CountLine with its plural key.
 */
#include "content/posts/views/view_count.h"

#include "platform/l10n/localization.h"

namespace oravel {

ViewCount::ViewCount(const Post& post, QWidget* parent)
    : CountLine(post.views.value_or(0), i18nKey("posts.views"), parent)
{
    setObjectName(QStringLiteral("ViewCount"));
}

}  // namespace oravel
