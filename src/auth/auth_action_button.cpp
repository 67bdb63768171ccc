#include "auth/auth_action_button.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "theme/style_roles.h"
#include "views/icons.h"

#include <QEvent>

namespace oravel {

namespace {

constexpr int buttonHeight = 50;
constexpr int iconPx = 24;
constexpr int labelPx = 20;

}  // namespace

AuthActionButton::AuthActionButton(TextKey label, std::function<void()> onPress, const QString& iconName,
                                   QWidget* parent)
    : QPushButton(i18n(label), parent)
    , label_(label)
    , iconName_(iconName)
{
    setObjectName(QStringLiteral("authActionButton"));
    setButtonRole(this, ButtonRole::Fab);
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(iconPx, iconPx));
    setAccessibleName(text());
    connect(this, &QPushButton::clicked, this, [onPress = std::move(onPress)] { onPress(); });
    connect(&Theme::instance(), &Theme::changed, this, &AuthActionButton::restyle);
    restyle();
}

void AuthActionButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setText(i18n(label_));
        setAccessibleName(text());
    }
    QPushButton::changeEvent(event);
}

void AuthActionButton::restyle()
{
    const ThemeTokens& tokens = Theme::tokens();
    setIcon(Icons::icon(iconName_, tokens.onPrimary, iconPx));
    QFont large = font();
    large.setPixelSize(labelPx);
    setFont(large);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: %3px; font-size: %4px; }"
                                 "QPushButton:focus { border: 2px solid %5; }")
                      .arg(tokens.primary.name(), tokens.onPrimary.name())
                      .arg(buttonHeight / 2)
                      .arg(labelPx)
                      .arg(tokens.focusRing.name()));
}

}  // namespace oravel
