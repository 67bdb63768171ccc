/*
 * Ties a push button's text and accessible name to a translation key. The constructor, setKey()
 * and a language change all go through retext(), so the two stay equal.
 */
#include "views/keyed_button.h"

#include "platform/l10n/localization.h"

#include <QEvent>

namespace oravel {

KeyedButton::KeyedButton(TextKey key, ButtonRole role, std::function<void()> action, QWidget* parent)
    : QPushButton(parent)
    , key_(key)
{
    setButtonRole(this, role);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The lambda owns the action and drops the checked flag that clicked() sends. The action must
    // not be empty, as calling an empty std::function throws.
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    retext();
}

void KeyedButton::setKey(TextKey key)
{
    key_ = key;
    retext();
}

void KeyedButton::retext()
{
    setText(i18n(key_));
    setAccessibleName(text());
}

void KeyedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QPushButton::changeEvent(event);
}

}  // namespace oravel
