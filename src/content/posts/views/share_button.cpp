/*
 * Turns the inherited pressed signal into a copy of the post's address. Only the post's id is
 * kept; the address is built anew at each press.
 */
#include "content/posts/views/share_button.h"

#include "constants/community_site.h"
#include "helpers/message_bars.h"
#include "platform/l10n/localization.h"

#include <QClipboard>
#include <QGuiApplication>

namespace oravel {

ShareButton::ShareButton(QString postId, QWidget* parent)
    : ActionButton(QStringLiteral("share"), i18nKey("buttons.share"), 0, parent)
    , postId_(std::move(postId))
{
    setObjectName(QStringLiteral("ShareButton"));
    connect(this, &ActionButton::pressed, this, &ShareButton::share);
}

void ShareButton::share()
{
    // Copied first, so the message reports something already done.
    QGuiApplication::clipboard()->setText(CommunitySite::post(postId_).toString());
    MessageBars::of(this).showSuccess(i18n("posts.linkCopied"));
}

}  // namespace oravel
