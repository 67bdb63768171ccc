#include "content/posts/views/delete_button.h"

#include "app/navigator_key.h"
#include "content/posts/models/post_store.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("deletePostDialog"));
    auto* title = new QLabel(i18n("posts.deleteYourStory?"), panel);
    title->setObjectName(QStringLiteral("deletePostDialogTitle"));
    title->setProperty("textRole", QStringLiteral("headlineSmall"));
    title->setWordWrap(true);
    auto* text = new QLabel(i18n("general.actionCannotBeUndone"), panel);
    text->setObjectName(QStringLiteral("deletePostDialogText"));
    text->setWordWrap(true);
    auto* cancel = new QPushButton(i18n("buttons.cancel"), panel);
    cancel->setObjectName(QStringLiteral("deletePostDialogCancel"));
    cancel->setProperty("buttonRole", QStringLiteral("text"));
    auto* remove = new QPushButton(i18n("buttons.delete"), panel);
    remove->setObjectName(QStringLiteral("deletePostDialogDelete"));
    remove->setProperty("buttonRole", QStringLiteral("text"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);

    OverlayLayer* layer = OverlayStack::of(this).showDialog(panel, false);
    connect(cancel, &QPushButton::clicked, layer, [layer] { layer->finish(cancelled); });
    connect(remove, &QPushButton::clicked, layer, [postId = postId_] {
        // Nobody waits for the delete: its failures are only logged, and the
        // member's own list shows the outcome.
        PostStore::remove(postId);
        navigator().go(afterDelete);
    });
    cancel->setFocus();
    return layer;
}

}  // namespace oravel
