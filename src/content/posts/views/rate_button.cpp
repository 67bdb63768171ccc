/*
 * Gives ActionButton the icon name, the label key and 90 degrees for the quarter turn.
 */
#include "content/posts/views/rate_button.h"

#include "platform/l10n/localization.h"

namespace oravel {

RateButton::RateButton(QWidget* parent)
    : ActionButton(QStringLiteral("tune"), i18nKey("buttons.rate"), 90, parent)
{
    setObjectName(QStringLiteral("RateButton"));
}

}  // namespace oravel
