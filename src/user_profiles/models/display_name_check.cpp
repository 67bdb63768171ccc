#include "user_profiles/models/display_name_check.h"

#include "constants/regular_expressions.h"

#include <unicode/uchar.h>

namespace oravel {

namespace {

constexpr char32_t variationSelector16 = 0xFE0F;

}  // namespace

bool DisplayNameCheck::containsEmoji(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const UChar32 c = UChar32(points[i]);
        if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER_BASE))
            return true;
        const bool styled = i + 1 < points.size() && points[i + 1] == variationSelector16;
        if (styled && u_hasBinaryProperty(c, UCHAR_EMOJI))
            return true;
    }
    return false;
}

// The text is checked as it will be saved: without surrounding spaces.
std::optional<TextKey> DisplayNameCheck::problem(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() < minLength)
        return i18nKey("userProfile.warnings.minCharacters");
    if (text.size() > maxLength)
        return i18nKey("userProfile.warnings.maxDisplayNameCharacters");
    if (text.contains(u'@'))
        return i18nKey("userProfile.warnings.noAt");
    if (!RegularExpressions::supportedLanguageScripts().match(text).hasMatch())
        return i18nKey("userProfile.warnings.notSupportedScript");
    if (!RegularExpressions::matchesWhole(RegularExpressions::currencylessValues(), text))
        return i18nKey("userProfile.warnings.noCurrencies");
    if (containsEmoji(text))
        return i18nKey("userProfile.warnings.noEmoji");
    return std::nullopt;
}

}  // namespace oravel
