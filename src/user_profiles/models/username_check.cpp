#include "user_profiles/models/username_check.h"

#include "core/username_rule.h"

namespace oravel {

std::optional<TextKey> UsernameCheck::problem(const QString& text)
{
    using Verdict = core::UsernameRule::Verdict;
    switch (core::UsernameRule::check(text)) {
    case Verdict::Valid: return std::nullopt;
    case Verdict::Required: return i18nKey("userProfile.warnings.usernameRequired");
    case Verdict::TooShort: return i18nKey("userProfile.warnings.minCharacters");
    case Verdict::TooLong: return i18nKey("userProfile.warnings.maxCharacters");
    case Verdict::HasSpace: return i18nKey("userProfile.warnings.noSpaces");
    case Verdict::ThreePeriods: return i18nKey("userProfile.warnings.atMost2Periods");
    case Verdict::ThreeDashes: return i18nKey("userProfile.warnings.atMost2Dashes");
    case Verdict::ThreeUnderscores: return i18nKey("userProfile.warnings.atMost2Underscores");
    case Verdict::InvalidCharacters: return i18nKey("userProfile.warnings.validUsernameCharacters");
    }
    return std::nullopt;
}

}  // namespace oravel
