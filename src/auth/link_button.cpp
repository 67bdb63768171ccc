/*
 * Makes a flat push button look like a link and keeps it in step with language and theme. The key
 * stays in label_ so that changeEvent() can translate it again, while restyle() rebuilds the style
 * sheet from the current colours.
 */
#include "auth/link_button.h"

#include "platform/l10n/localization.h"
#include "theme/theme.h"

#include <QEvent>

namespace oravel {

LinkButton::LinkButton(TextKey label, QWidget* parent)
    : QPushButton(i18n(label), parent)
    , label_(label)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text());
    // Maximum makes the width of the text the upper limit, so a layout cannot stretch the
    // clickable area across the row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, &LinkButton::restyle);
    // The signal reports only later theme changes, so the first styling is done here.
    restyle();
}

void LinkButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setText(i18n(label_));
        setAccessibleName(text());
    }
    QPushButton::changeEvent(event);
}

void LinkButton::restyle()
{
    const ThemeTokens& tokens = Theme::tokens();
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 2px 4px; "
                                 "text-decoration: underline; }"
                                 "QPushButton:focus { border: 2px solid %2; border-radius: 4px; }")
                      .arg(tokens.primaryText.name(), tokens.focusRing.name()));
}

}  // namespace oravel
