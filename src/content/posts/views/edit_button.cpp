/*
 * Gives a post's author a button that opens the post in a form. Callers ask forAuthor for it and
 * get nullptr unless the signed-in user's uid equals the author's id. The button holds its own
 * copy of the post, and a press leads to openForm, which picks the form by the kind of post in
 * that copy.
 */
#include "content/posts/views/edit_button.h"

#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "views/overlay_stack.h"

namespace oravel {

EditButton::EditButton(AnyPost post, QWidget* parent)
    : ActionButton(QStringLiteral("edit"), i18nKey("buttons.edit"), 0, parent)
    , post_(std::move(post))
{
    setObjectName(QStringLiteral("EditButton"));
    connect(this, &ActionButton::pressed, this, &EditButton::openForm);
}

EditButton* EditButton::forAuthor(const AnyPost& post, QWidget* parent)
{
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    // Evaluated left to right: without an account service or a signed-in user it is false before
    // anything is dereferenced.
    const bool isAuthor = accounts && accounts->currentUser() && accounts->currentUser()->uid == asPost(post).author.id;
    return isAuthor ? new EditButton(post, parent) : nullptr;
}

OverlayLayer* EditButton::openForm()
{
    QWidget* form = nullptr;
    if (const auto* story = std::get_if<Story>(&post_))
        form = new PostFormForStories(*story);
    else if (const auto* newsPost = std::get_if<News>(&post_))
        form = new PostFormForNews(*newsPost);
    else {
        // A post of another kind is edited as a news post; it keeps its category.
        News news;
        // Assigns the Post part alone, so the fields News adds keep their defaults.
        static_cast<Post&>(news) = asPost(post_);
        form = new PostFormForNews(news);
    }
    OverlayStack& overlays = OverlayStack::of(this);
    return overlays.showBottomSheet(form, overlays.formSheetHeight());
}

}  // namespace oravel
