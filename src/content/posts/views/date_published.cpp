/*
 * Hands the publication date to PostDate with its label, with no fallback value and no hiding.
 */
#include "content/posts/views/date_published.h"

#include "platform/l10n/localization.h"

namespace oravel {

DatePublished::DatePublished(const Content& content, bool showTime, QWidget* parent)
    : PostDate(i18nKey("general.published"), content.datePublished, showTime, parent)
{
    setObjectName(QStringLiteral("DatePublished"));
}

}  // namespace oravel
