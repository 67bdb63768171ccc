/*
 * Draws a flat push button through two child widgets, an icon and a label, instead of
 * QPushButton's own icon and text. The row layout holding them therefore supplies the size hint.
 * Wording and styling are refreshed separately: a language change leads to retext(), the theme's
 * changed signal to restyle(), and the constructor runs both once the parts exist.
 */
#include "content/forms/discard_button.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/icon_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace oravel {

DiscardButton::DiscardButton(std::function<void()> discard, std::optional<ColorToken> ink, QWidget* parent)
    : QPushButton(parent)
    , ink_(ink.value_or(&ThemeTokens::onSurface))
    , icon_(new IconView(QStringLiteral("delete"), ink_, iconPx, this))
    , text_(new QLabel(this))
{
    setObjectName(QStringLiteral("DiscardButton"));
    setButtonRole(this, ButtonRole::Text);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The parts only draw; the press belongs to the button as a whole.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::sm, Spacing::xs, Spacing::sm, Spacing::xs);
    row->setSpacing(Spacing::xs);
    row->addWidget(icon_);
    row->addWidget(text_);
    // An empty function is left unconnected, because calling it would throw; clicked() is still
    // emitted.
    if (discard)
        connect(this, &QPushButton::clicked, this, [discard = std::move(discard)] { discard(); });
    connect(&Theme::instance(), &Theme::changed, this, &DiscardButton::restyle);
    retext();
    restyle();
}

QString DiscardButton::label() const
{
    return text_->text();
}

QColor DiscardButton::ink() const
{
    // ink_ points to a member of the tokens, so each call reads the colour of the current theme.
    return Theme::tokens().*ink_;
}

QSize DiscardButton::sizeHint() const
{
    // The base hint would measure the button's own text, which is not set here.
    return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
}

void DiscardButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QPushButton::changeEvent(event);
}

void DiscardButton::retext()
{
    text_->setText(i18n("buttons.discard"));
    // With no text of its own, the button needs this name for screen readers.
    setAccessibleName(text_->text());
    updateGeometry();
}

void DiscardButton::restyle()
{
    text_->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                             .arg(ink().name(QColor::HexArgb))
                             .arg(DisplayPreferences::px(TypeSize::control)));
}

}  // namespace oravel
