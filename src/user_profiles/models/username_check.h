#pragma once

#include "platform/l10n/text_key.h"

#include <QString>

#include <optional>

namespace oravel {

// What the username field says about a text as typed: the key of the first
// rule it breaks, or none when the name may be looked up and claimed. The
// rule itself is shared with the access rules that guard the claim.
class UsernameCheck {
public:
    static std::optional<TextKey> problem(const QString& text);
};

}  // namespace oravel
