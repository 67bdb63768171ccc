/*
 * Hands CountLine the sum once, at construction; 12 views and unknown responses give 12.
 */
#include "content/posts/views/relevance_score.h"

#include "platform/l10n/localization.h"

namespace oravel {

RelevanceScore::RelevanceScore(const Post& post, QWidget* parent)
    : CountLine(scoreOf(post), i18nKey("posts.relevance"), parent)
{
    setObjectName(QStringLiteral("RelevanceScore"));
}

}  // namespace oravel
