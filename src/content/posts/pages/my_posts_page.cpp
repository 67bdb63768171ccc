#include "content/posts/pages/my_posts_page.h"

#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "views/logo_type.h"
#include "views/top_bar.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

namespace {

bool someoneSignedIn()
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    return accounts && accounts->currentUser().has_value();
}

}  // namespace

MyPostsPage::MyPostsPage(QWidget* parent)
    : PageScaffold(QStringLiteral("MyPostsPage"), parent)
    , signedIn_(someoneSignedIn())
{
    setTopBar(new TopBar(new LogoType));
    if (!signedIn_) {
        setBody(buildSignInPrompt());
        return;
    }
    // The list of the member's own posts fills the body.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("myPostsBody"));
    setBody(body);
}

QWidget* MyPostsPage::buildSignInPrompt()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("myPostsBody"));
    signInPrompt_ = new QLabel(i18n("posts.signInToSeeStories"), body);
    signInPrompt_->setObjectName(QStringLiteral("signInToSeeStories"));
    signInPrompt_->setAlignment(Qt::AlignCenter);
    signInPrompt_->setWordWrap(true);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(signInPrompt_, 0, Qt::AlignCenter);
    return body;
}

void MyPostsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && signInPrompt_)
        signInPrompt_->setText(i18n("posts.signInToSeeStories"));
    PageScaffold::changeEvent(event);
}

}  // namespace oravel
