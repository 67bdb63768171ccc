/*
 * Lays out the row of form buttons and turns their presses into signals, leaving the work to
 * whoever listens. A press on the mode button changes nothing here by itself: the row switches
 * when setMode() is called, which updates the publish button and the texts together. The discard
 * entry is built anew for each opened menu and reports through the same object's signal.
 */
#include "content/forms/form_actions.h"

#include "content/forms/discard_button.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/icons.h"
#include "views/popup_menu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace oravel {

FormActions::FormActions(FormMode mode, bool isNew, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
    , isNew_(isNew)
    , modeButton_(new QPushButton(this))
    , publishButton_(new QPushButton(this))
    , menuButton_(new QToolButton(this))
{
    setObjectName(QStringLiteral("FormActions"));
    modeButton_->setObjectName(QStringLiteral("formModeButton"));
    setButtonRole(modeButton_, ButtonRole::Outlined);
    publishButton_->setObjectName(QStringLiteral("formPublishButton"));
    setButtonRole(publishButton_, ButtonRole::Raised);
    menuButton_->setObjectName(QStringLiteral("formMenuButton"));
    setButtonRole(menuButton_, ButtonRole::Icon);
    menuButton_->setIconSize({24, 24});
    for (QWidget* control : {static_cast<QWidget*>(modeButton_), static_cast<QWidget*>(publishButton_),
                             static_cast<QWidget*>(menuButton_)}) {
        control->setFocusPolicy(Qt::StrongFocus);
        control->setCursor(Qt::PointingHandCursor);
    }

    connect(modeButton_, &QPushButton::clicked, this, &FormActions::modeRequested);
    // A disabled button emits no clicked(), so submitRequested() cannot come from a press while
    // the form is in Focusing mode.
    connect(publishButton_, &QPushButton::clicked, this, &FormActions::submitRequested);
    connect(menuButton_, &QToolButton::clicked, this, &FormActions::openMenu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::lg, Spacing::sm, Spacing::sm, Spacing::sm);
    row->setSpacing(Spacing::md);
    row->addWidget(modeButton_);
    row->addWidget(publishButton_);
    // The stretch takes the spare width and pushes the menu button to the far end.
    row->addStretch(1);
    row->addWidget(menuButton_);

    connect(&Theme::instance(), &Theme::changed, this, &FormActions::recolor);
    recolor();
    // Sets the button texts and the publish button's enabled state for the first time, so it has
    // to follow the creation of the buttons.
    setMode(mode);
}

void FormActions::setMode(FormMode mode)
{
    mode_ = mode;
    // Reviewing lets the member publish; the fields are checked on publish.
    publishButton_->setEnabled(mode == FormMode::Reviewing);
    retranslate();
}

PopupMenu* FormActions::openMenu()
{
    auto* menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("formMenu"));
    // Choosing discard leaves the menu open under the confirmation dialog;
    // the form closes both once the member has decided.
    auto* discard = new DiscardButton([this] { emit discardRequested(); }, &ThemeTokens::listText);
    discard->setObjectName(QStringLiteral("discardDraftEntry"));
    discard->setProperty("menuValue", discardValue);
    discard->setFocusPolicy(Qt::StrongFocus);
    menu->addWidget(discard);
    // menu_ is a QPointer, so menu() returns nullptr by itself once the menu has been destroyed.
    menu_ = menu;
    menu->popup(menuButton_);
    // Focus goes to the entry after the menu is up, so the keyboard can act on it straight away.
    discard->setFocus();
    return menu;
}

void FormActions::retranslate()
{
    // The button names the mode a press leads to, not the current one: while Focusing it offers
    // review mode.
    modeButton_->setText(mode_ == FormMode::Focusing ? i18n("posts.enterReviewMode") : i18n("posts.enterFocusMode"));
    publishButton_->setText(isNew_ ? i18n("buttons.publish") : i18n("buttons.update"));
    menuButton_->setAccessibleName(i18n("buttons.discard"));
    menuButton_->setToolTip(i18n("buttons.discard"));
}

void FormActions::recolor()
{
    // The colour is passed in when the icon is made, so a theme change needs a new icon.
    menuButton_->setIcon(Icons::icon(QStringLiteral("more_vert"), Theme::tokens().primary, 24));
}

void FormActions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace oravel
