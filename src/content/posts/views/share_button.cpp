#include "content/posts/views/share_button.h"

#include "platform/l10n/localization.h"

namespace oravel {

ShareButton::ShareButton(QWidget* parent)
    : ActionButton(QStringLiteral("share"), i18nKey("buttons.share"), 0, parent)
{
    setObjectName(QStringLiteral("ShareButton"));
}

}  // namespace oravel
