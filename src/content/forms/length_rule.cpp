/*
 * Supplies the preset length ranges of the forms and turns a text's size into the key of the first
 * warning that applies.
 */
#include "content/forms/length_rule.h"

namespace oravel {

namespace {

constexpr qsizetype longest = 65536;

}  // namespace

LengthRule LengthRule::title()
{
    return {8, 256};
}

LengthRule LengthRule::longText()
{
    return {16, longest};
}

LengthRule LengthRule::deviceText()
{
    return {6, longest};
}

LengthRule::LengthRule(qsizetype minimum, qsizetype maximum)
    : minimum_(minimum)
    , maximum_(maximum)
{
}

std::optional<TextKey> LengthRule::check(const QString& text) const
{
    if (text.isEmpty())
        return i18nKey("sideDrawer.warnings.textRequired");
    // Both bounds are inclusive: with 8 and 256, a size of 7 is too short, 8 and 256 pass, and 257
    // is too long.
    if (text.size() < minimum_)
        return i18nKey("sideDrawer.warnings.textTooShort");
    if (text.size() > maximum_)
        return i18nKey("sideDrawer.warnings.textTooLong");
    return std::nullopt;
}

}  // namespace oravel
