/*
 * Writes a comment's published date, and its modified date as well when there is one, both with
 * the same pattern so they read alike.
 */
#include "content/comments/views/comment_date.h"

#include "constants/date_patterns.h"
#include "helpers/date_formatter.h"

namespace oravel {

QString formatCommentDate(const Content& comment)
{
    const QString published = formatDate(comment.datePublished, datePatterns::f);
    if (!comment.dateModified)
        return published;
    return QStringLiteral("pub ") + published + QStringLiteral(" / mod ") +
           formatDate(*comment.dateModified, datePatterns::f);
}

}  // namespace oravel
