/*
 * Hands the modification date to PostDate with its label; without a date it passes an invalid
 * QDateTime and hides itself.
 */
#include "content/posts/views/date_modified.h"

#include "platform/l10n/localization.h"

namespace oravel {

DateModified::DateModified(const Content& content, bool showTime, QWidget* parent)
    : PostDate(i18nKey("general.lastUpdated"), content.dateModified.value_or(QDateTime()), showTime, parent)
{
    setObjectName(QStringLiteral("DateModified"));
    if (!appliesTo(content))
        hide();
}

}  // namespace oravel
