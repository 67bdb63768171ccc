/*
 * Lays out a prompt and a link side by side and runs the given callback on each click of the link.
 */
#include "auth/alt_auth_action.h"

#include "auth/link_button.h"
#include "theme/theme_tokens.h"
#include "theme/style_roles.h"
#include "views/keyed_label.h"

#include <QHBoxLayout>

namespace oravel {

AltAuthAction::AltAuthAction(TextKey prompt, TextKey action, std::function<void()> onAction, QWidget* parent)
    : QWidget(parent)
    , action_(new LinkButton(action, this))
{
    action_->setObjectName(QStringLiteral("altAuthAction"));
    auto* promptLabel = new KeyedLabel(prompt, this);
    setTextRole(promptLabel, TextRole::BodyMedium);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::xs);
    row->addWidget(promptLabel);
    row->addWidget(action_);
    // Takes up the spare width, keeping the pair together at the leading edge.
    row->addStretch(1);
    // The callback must not be empty: calling an empty std::function throws.
    connect(action_, &LinkButton::clicked, this, [onAction = std::move(onAction)] { onAction(); });
}

}  // namespace oravel
