/*
 * Asks for confirmation before a post is removed. A press opens a dialog with two buttons:
 * cancelling finishes the dialog's layer, while confirming starts the removal and goes straight to
 * the member's own posts.
 */
#include "content/posts/views/delete_button.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "content/posts/models/post_store.h"
#include "helpers/alert_panel.h"
#include "helpers/fire_and_forget.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QPushButton>

namespace oravel {

DeleteButton::DeleteButton(QString postId, QWidget* parent)
    : ActionButton(QStringLiteral("delete"), i18nKey("buttons.delete"), 0, parent)
    , postId_(std::move(postId))
{
    setObjectName(QStringLiteral("DeleteButton"));
    connect(this, &ActionButton::pressed, this, &DeleteButton::confirm);
}

OverlayLayer* DeleteButton::confirm()
{
    auto* panel = new AlertPanel(QStringLiteral("deletePostDialog"), i18n("posts.deleteYourStory?"),
                                 i18n("general.actionCannotBeUndone"));
    QPushButton* cancel = panel->addButton(i18n("buttons.cancel"), QStringLiteral("deletePostDialogCancel"));
    QPushButton* remove = panel->addButton(i18n("buttons.delete"), QStringLiteral("deletePostDialogDelete"));

    OverlayLayer* layer = OverlayStack::of(this).showDialog(panel, false);
    // The layer is the context object of both connections, so they end with it and the captured
    // pointer is not used after its destruction.
    connect(cancel, &QPushButton::clicked, layer, [layer] { layer->finish(cancelled); });
    // The id is copied into the lambda, so the removal does not depend on this button still
    // existing when the user confirms.
    connect(remove, &QPushButton::clicked, layer, [layer, postId = postId_] {
        // Nobody waits for the delete: its failures are only logged, and the
        // member's own list shows the outcome.
        fireAndForget(layer, PostStore::remove(postId));
        Navigator::go(Routes::myPosts());
    });
    layer->setSafeButton(cancel);
    return layer;
}

}  // namespace oravel
