#include "auth/auth_action_button.h"

#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace oravel {

namespace {

constexpr int buttonHeight = 50;
constexpr int iconPx = 24;
constexpr int labelPx = 20;

}  // namespace

AuthActionButton::AuthActionButton(TextKey label, std::function<void()> onPress, const QString& iconName,
                                   QWidget* parent)
    : QPushButton(parent)
    , label_(label)
    , iconName_(iconName)
    , icon_(new QLabel(this))
    , text_(new QLabel(this))
{
    setObjectName(QStringLiteral("authActionButton"));
    setButtonRole(this, ButtonRole::Fab);
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The style draws an icon beside a label at the leading edge when the
    // layout runs right to left; laid out here, the two stay centred together.
    for (QLabel* part : {icon_, text_})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::lg, 0, Spacing::lg, 0);
    row->setSpacing(Spacing::sm);
    row->addStretch(1);
    row->addWidget(icon_);
    row->addWidget(text_);
    row->addStretch(1);
    connect(this, &QPushButton::clicked, this, [onPress = std::move(onPress)] { onPress(); });
    connect(&Theme::instance(), &Theme::changed, this, &AuthActionButton::restyle);
    setLabel(label);
}

void AuthActionButton::setLabel(TextKey label)
{
    label_ = label;
    text_->setText(i18n(label_));
    setAccessibleName(text_->text());
    restyle();
}

QString AuthActionButton::label() const
{
    return text_->text();
}

void AuthActionButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setLabel(label_);
    else if (event->type() == QEvent::EnabledChange)
        restyle();
    QPushButton::changeEvent(event);
}

// Disabled, the button is no button to look at: no fill, the pointer an
// arrow, and its words in the disabled colour, fainter than the page's text
// yet at 3:1 or more, which large words need.
void AuthActionButton::restyle()
{
    const ThemeTokens& tokens = Theme::tokens();
    const bool enabled = isEnabled();
    const QColor ink = enabled ? tokens.onPrimary : tokens.outline;
    const QString sheet = enabled ? QString() : QStringLiteral("QPushButton { background: transparent; border: none; }");
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    icon_->setPixmap(Icons::pixmap(iconName_, ink, iconPx, devicePixelRatioF()));
    text_->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px; background: transparent;").arg(ink.name(QColor::HexArgb)).arg(DisplayPreferences::px(labelPx)));
}

}  // namespace oravel
