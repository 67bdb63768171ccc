/*
 * Shows either a key's translation or the result of a composing function, which takes precedence
 * while set. retext() makes that choice at each change.
 */
#include "views/keyed_label.h"

#include "platform/l10n/localization.h"

#include <QEvent>

namespace oravel {

KeyedLabel::KeyedLabel(TextKey key, QWidget* parent)
    : QLabel(i18n(key), parent)
    , key_(key)
{
}

void KeyedLabel::setKey(TextKey key)
{
    key_ = key;
    // Without this the old composed text would go on hiding the new key.
    compose_ = nullptr;
    retext();
}

void KeyedLabel::setComposed(std::function<QString()> compose)
{
    // The function is kept and run again at each language change, so whatever it captures must
    // remain valid that long. An empty one brings back the key's text.
    compose_ = std::move(compose);
    retext();
}

void KeyedLabel::retext()
{
    setText(compose_ ? compose_() : i18n(key_));
}

void KeyedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QLabel::changeEvent(event);
}

}  // namespace oravel
