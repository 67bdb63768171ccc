/*
 * Checks typed credentials and returns the key of the first rule they break, or nothing when they
 * pass. Both checks keep no state and have the signature that CredentialField takes as its check.
 */
#include "auth/models/credential_rules.h"

#include "auth/models/email_address_check.h"
#include "constants/regular_expressions.h"

namespace oravel {

std::optional<TextKey> CredentialRules::checkEmail(const QString& typed)
{
    // Judged as it will be sent: without surrounding whitespace.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return i18nKey("auth.warnings.emailAddressRequired");
    if (!EmailAddressCheck::isValid(text))
        return i18nKey("auth.warnings.emailAddressInvalid");
    return std::nullopt;
}

std::optional<TextKey> CredentialRules::checkPassword(const QString& typed)
{
    const QString text = typed.trimmed();
    // Tested before the length, or an empty text would be reported as too short.
    if (text.isEmpty())
        return i18nKey("auth.warnings.passwordRequired");
    // Both limits are inclusive: 8 and 64 pass, 7 and 65 do not.
    if (text.size() < minPasswordLength)
        return i18nKey("auth.warnings.passwordTooShort");
    if (text.size() > maxPasswordLength)
        return i18nKey("auth.warnings.passwordTooLong");
    if (!RegularExpressions::matchesWhole(RegularExpressions::validPasswordCharacters(), text))
        return i18nKey("auth.warnings.characterNotAllowed");
    return std::nullopt;
}

}  // namespace oravel
