#pragma once

#include "platform/l10n/text_key.h"

#include <QString>

#include <optional>

namespace oravel {

// The display-name editor's rules: the key of the first one a text breaks,
// or none. An empty text is valid (finishing then changes nothing).
class DisplayNameCheck {
public:
    static constexpr int minLength = 3;
    static constexpr int maxLength = 50;

    static std::optional<TextKey> problem(const QString& text);
    // Whether the text holds an emoji: a character shown as emoji by
    // default, any emoji character followed by U+FE0F, or a modifier base
    // alone (keycaps, flags, skin tones and joined sequences are made of
    // these). Text-style characters such as U+00A9 count only with U+FE0F.
    static bool containsEmoji(const QString& text);
};

}  // namespace oravel
