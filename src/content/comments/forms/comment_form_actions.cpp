/*
 * Lays out the discard and send buttons and forwards their presses to two callbacks given at
 * construction. The send button's wording and its icon are set by two separate steps, which run
 * once at the end of the constructor and again when the language, the text direction or the theme
 * changes.
 */
#include "content/comments/forms/comment_form_actions.h"

#include "content/forms/discard_button.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

namespace oravel {

namespace {

// Serves both as the size of the drawn pixmap and as the button's icon size, so the two stay
// equal.
constexpr int sendIconPx = 24;

}  // namespace

CommentFormActions::CommentFormActions(std::function<void()> submit, std::function<void()> discard, QWidget* parent)
    : QWidget(parent)
    , discard_(new DiscardButton(std::move(discard)))
    , send_(new QToolButton)
{
    send_->setObjectName(QStringLiteral("sendButton"));
    setButtonRole(send_, ButtonRole::Icon);
    send_->setIconSize({sendIconPx, sendIconPx});
    send_->setCursor(Qt::PointingHandCursor);
    send_->setFocusPolicy(Qt::StrongFocus);
    send_->setAutoRaise(true);
    // An empty std::function throws when called, hence the test before the call.
    connect(send_, &QToolButton::clicked, this, [submit = std::move(submit)] {
        if (submit)
            submit();
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(discard_);
    // The stretch takes up the spare width and pushes the send button to the far side.
    row->addStretch(1);
    row->addWidget(send_);
    setTabOrder(discard_, send_);
    connect(&Theme::instance(), &Theme::changed, this, &CommentFormActions::restyle);
    retext();
    restyle();
}

void CommentFormActions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    else if (event->type() == QEvent::LayoutDirectionChange)
        restyle();  // the send arrow points the way the text runs
    QWidget::changeEvent(event);
}

void CommentFormActions::retext()
{
    send_->setAccessibleName(i18n("buttons.submit"));
    // Reuses the accessible name, so screen readers and the tooltip give the same words.
    send_->setToolTip(send_->accessibleName());
}

void CommentFormActions::restyle()
{
    // The theme's primary colour is drawn into the pixmap, so a theme change needs a new icon and
    // not just a repaint.
    send_->setIcon(QIcon(Icons::directed(Icons::pixmap(QStringLiteral("send"), Theme::tokens().primary, sendIconPx),
                                         layoutDirection())));
}

}  // namespace oravel
