/*
 * Checks the rules for usernames, display names, passwords and email addresses as plain functions,
 * without starting the app. Each table lists a text with the message key it should produce; a loop
 * runs the check on every row and prints the row's name on failure. The checks return an optional
 * key, and keyOf turns it into a string so that valid and invalid results are compared the same
 * way.
 */
#include "auth/models/email_address_check.h"
#include "constants/regular_expressions.h"
#include "user_profiles/models/display_name_check.h"
#include "user_profiles/models/username_check.h"
#include "user_profiles/views/editable_password.h"

#include <gtest/gtest.h>

using namespace oravel;

namespace {

struct Case {
    const char* name;
    QString text;
    const char* expected;  // nullptr: valid
};

// Gives "valid" when there is no problem, so a failed comparison prints two readable words instead
// of an empty optional.
std::string keyOf(const std::optional<TextKey>& key)
{
    return key ? std::string(key->c_str()) : std::string("valid");
}

TEST(UsernameCheck, FirstBrokenRuleNamesTheMessage)
{
    // The length rows sit on both sides of each limit: 2 fails and 3 passes, 30 passes and 31
    // fails. The same goes for repeated marks, where two periods pass and three do not. The order
    // of the rules matters as well, since a text can break several and only one message is shown.
    const Case cases[] = {
        {"empty", QString(), "userProfile.warnings.usernameRequired"},
        {"two characters", QStringLiteral("ab"), "userProfile.warnings.minCharacters"},
        {"three characters", QStringLiteral("abc"), nullptr},
        {"thirty characters", QString(30, u'a'), nullptr},
        {"thirty-one characters", QString(31, u'a'), "userProfile.warnings.maxCharacters"},
        {"a space", QStringLiteral("ann lee"), "userProfile.warnings.noSpaces"},
        {"two periods", QStringLiteral("ann..lee"), nullptr},
        {"three periods", QStringLiteral("ann...lee"), "userProfile.warnings.atMost2Periods"},
        {"three hyphens", QStringLiteral("ann---lee"), "userProfile.warnings.atMost2Dashes"},
        {"three underscores", QStringLiteral("ann___lee"), "userProfile.warnings.atMost2Underscores"},
        {"hyphen and underscore", QStringLiteral("ann-lee_x"), nullptr},
        {"letter outside ASCII", QStringLiteral("peñalosa"), "userProfile.warnings.validUsernameCharacters"},
        {"mixed case", QStringLiteral("Ann.Lee"), nullptr},
        // Too short wins over a bad character: the first rule broken speaks.
        {"short with a bad character", QStringLiteral("ñ"), "userProfile.warnings.minCharacters"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(UsernameCheck::problem(c.text)), c.expected ? c.expected : "valid") << c.name;
}

TEST(DisplayNameCheck, FirstBrokenRuleNamesTheMessage)
{
    const Case cases[] = {
        {"empty (nothing changes)", QString(), nullptr},
        {"two characters", QStringLiteral("Al"), "userProfile.warnings.minCharacters"},
        {"fifty Latin letters", QString(50, u'a'), nullptr},
        {"fifty-one", QString(51, u'a'), "userProfile.warnings.maxDisplayNameCharacters"},
        {"an at sign", QStringLiteral("Sky @ Watcher"), "userProfile.warnings.noAt"},
        {"only digits", QStringLiteral("12345"), "userProfile.warnings.notSupportedScript"},
        {"euro sign", QStringLiteral("Sky €"), "userProfile.warnings.noCurrencies"},
        {"thumbs up", QStringLiteral("Sky ") + QString::fromUcs4(U"\U0001F44D"), "userProfile.warnings.noEmoji"},
        {"copyright sign alone", QStringLiteral("Sky \u00A9"), nullptr},
        {"copyright sign as emoji", QStringLiteral("Sky \u00A9\uFE0F"), "userProfile.warnings.noEmoji"},
        {"Arabic name", QStringLiteral("سماء صافية"), nullptr},
        {"Japanese name", QStringLiteral("空を見る人"), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(DisplayNameCheck::problem(c.text)), c.expected ? c.expected : "valid") << c.name;
}

// The editors save the trimmed text, so that is what they check: "ab "
// passed as a display name and "abcdefg " as a password the service refused.
// Unicode spaces count as spaces wherever addresses are filtered and checked.
TEST(SavedTextChecks, TheTextIsCheckedAsItWillBeSaved)
{
    // Lengths are counted after trimming: "ab " has three characters but counts as two, and "  Sky
    // " has six but counts as three. Spaces alone trim to nothing and are treated like an empty
    // name.
    const Case cases[] = {
        {"two letters and a space", QStringLiteral("ab "), "userProfile.warnings.minCharacters"},
        {"two letters between no-break spaces", QStringLiteral("\u00A0ab\u00A0"), "userProfile.warnings.minCharacters"},
        {"three letters with spaces around", QStringLiteral("  Sky "), nullptr},
        {"spaces only (nothing changes)", QStringLiteral("   "), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyOf(DisplayNameCheck::problem(c.text)), c.expected ? c.expected : "valid") << c.name;

    // Eight characters typed but seven after trimming, so it is refused; the next one trims from
    // ten to eight and passes.
    EXPECT_EQ(keyOf(EditablePassword::problem(QStringLiteral("abcdefg "))), "auth.passwordTooShort");
    EXPECT_EQ(keyOf(EditablePassword::problem(QStringLiteral(" abcdefgh "))), "valid");

    // Each row gives the text as typed, the text expected after filtering and whether that
    // filtered text is a valid address.
    const struct {
        const char* name;
        QString typed;
        QString filtered;
        bool valid;
    } addresses[] = {
        {"no-break space in the name", QStringLiteral("ann\u00A0lee@example.org"), QStringLiteral("annlee@example.org"), true},
        {"ideographic space at the end", QStringLiteral("ann@example.org\u3000"), QStringLiteral("ann@example.org"), true},
        {"no-break space between a period and the at sign", QStringLiteral("ann.\u00A0@example.org"),
         QStringLiteral("ann.\u00A0@example.org"), false},
        {"letters of another script", QStringLiteral("jörg@example.org"), QStringLiteral("jörg@example.org"), true},
    };
    for (const auto& a : addresses) {
        // The address check runs on the filtered text, in the same order as typing and then
        // validating. The unfiltered address below has to fail, which shows that the check does
        // not remove spaces itself.
        const QString filtered = RegularExpressions::withoutWhitespace(a.typed);
        EXPECT_EQ(filtered, a.filtered) << a.name;
        EXPECT_EQ(EmailAddressCheck::isValid(filtered), a.valid) << a.name;
        EXPECT_FALSE(EmailAddressCheck::isValid(QStringLiteral("ann\u00A0lee@example.org"))) << "unfiltered";
    }
}

TEST(DisplayNameCheck, EmojiFormsAreFoundAnywhereInTheText)
{
    struct Emoji {
        const char* name;
        QString text;
        bool found;
    };
    // The rows come in contrasting pairs. A heart counts only with the selector U+FE0F after it,
    // and the digit 1 only as part of a keycap sequence, so digits and signs in ordinary names are
    // not rejected. The pointing and victory hands count even without a selector. Characters
    // beyond U+FFFF are written as UTF-32 and converted, because a QString holds them as two
    // units.
    const Emoji cases[] = {
        {"default emoji presentation", QString::fromUcs4(U"a\U0001F600b"), true},
        {"modifier base alone", QStringLiteral("a\u261Db"), true},
        {"victory hand alone", QStringLiteral("a\u270C"), true},
        {"keycap", QStringLiteral("a1\uFE0F\u20E3"), true},
        {"flag", QString::fromUcs4(U"a\U0001F1EF\U0001F1F5"), true},
        {"skin tone", QString::fromUcs4(U"\U0001F44B\U0001F3FD"), true},
        {"joined family", QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"), true},
        {"heart without selector", QStringLiteral("a\u2764b"), false},
        {"heart with selector", QStringLiteral("a\u2764\uFE0Fb"), true},
        {"digit alone", QStringLiteral("a1"), false},
        {"trademark alone", QStringLiteral("Sky\u2122"), false},
    };
    for (const Emoji& c : cases)
        EXPECT_EQ(DisplayNameCheck::containsEmoji(c.text), c.found) << c.name;
}

}  // namespace
