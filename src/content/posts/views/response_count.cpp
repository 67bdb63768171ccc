/*
 * Reads a post's response count once, at construction, and passes it to CountLine with its plural
 * key.
 */
#include "content/posts/views/response_count.h"

#include "platform/l10n/localization.h"

namespace oravel {

ResponseCount::ResponseCount(const Post& post, QWidget* parent)
    : CountLine(post.responses.value_or(0), i18nKey("responses"), parent)
{
    setObjectName(QStringLiteral("ResponseCount"));
}

}  // namespace oravel
