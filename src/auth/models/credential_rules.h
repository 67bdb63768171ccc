#pragma once

#include "platform/l10n/text_key.h"

#include <QString>

#include <optional>

namespace oravel {

// The checks of the e-mail and password fields: none when the text is
// valid, otherwise the key of the message the field shows. Texts are judged
// as they are sent, without surrounding whitespace; lengths count UTF-16
// code units.
class CredentialRules {
public:
    static constexpr int minPasswordLength = 8;
    static constexpr int maxPasswordLength = 64;

    static std::optional<TextKey> checkEmail(const QString& text);
    // The first rule that fails wins: required, too short, too long, characters.
    static std::optional<TextKey> checkPassword(const QString& text);
};

}  // namespace oravel
