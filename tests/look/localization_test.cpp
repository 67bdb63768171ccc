/*
 * Checks how the start language is chosen and how messages are looked up, filled in and
 * pluralised. The start language tests call static functions with plain values. The message tests
 * load the small fixture files and switch the shared Localization between languages, and the
 * fixture returns it to English afterwards.
 */
#include "look_fixture.h"
#include "platform/l10n/localization.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

namespace oravel {
namespace {

TEST(StartLanguage, ChoosesBySavedChoiceThenDeviceThenEnglish)
{
    // A saved choice beats the device, and the region is dropped, so pt_BR gives pt. In the last
    // row the unknown "xx" leads straight to English: the device's French is not consulted.
    const struct {
        std::optional<QString> saved;
        const char* device;
        const char* expected;
    } cases[] = {
        {std::nullopt, "pt_BR", "pt"}, {std::nullopt, "it_IT", "en"}, {std::nullopt, "de_AT", "de"},
        {std::nullopt, "zh_TW", "zh"}, {std::nullopt, "es_MX", "es"}, {std::nullopt, "ar_EG", "ar"},
        {QStringLiteral("ja"), "pt_BR", "ja"}, {QStringLiteral("sw"), "it_IT", "sw"},
        {QStringLiteral("xx"), "fr_FR", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Localization::startLanguage(c.saved, QLocale(QString::fromLatin1(c.device))), QString::fromLatin1(c.expected))
            << c.device;
}

TEST(StartLanguage, DeprecatedCodesAreCanonicalised)
{
    EXPECT_EQ(Localization::canonicalLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
    // Two steps apply at once: the region goes and the old code is replaced.
    EXPECT_EQ(Localization::canonicalLanguageCode(QStringLiteral("iw-IL")), QStringLiteral("he"));
    EXPECT_EQ(Localization::canonicalLanguageCode(QStringLiteral("in")), QStringLiteral("id"));
    EXPECT_EQ(Localization::canonicalLanguageCode(QStringLiteral("pt-BR")), QStringLiteral("pt"));
}

TEST(Messages, PluralFormsFollowEachLanguagesRules)
{
    testing::FixtureTranslations fixture;
    auto& l10n = Localization::instance();
    // Russian looks at the last digits: 21 is "one" and 24 "few", but 11 and 12 are "many". Arabic
    // uses the last two: 3 to 10 are "few", 11 to 99 "many", and 100 falls to "other".
    const struct {
        const char* language;
        int count;
        const char* expected;
    } cases[] = {
        {"en", 1, "one file"}, {"en", 0, "many files"}, {"en", 2, "many files"},
        {"ar", 0, "zero"},     {"ar", 1, "one"},         {"ar", 2, "two"},      {"ar", 3, "few"},
        {"ar", 10, "few"},     {"ar", 11, "many"},       {"ar", 99, "many"},    {"ar", 100, "other"},
        {"ru", 1, "one"},      {"ru", 21, "one"},        {"ru", 2, "few"},      {"ru", 24, "few"},
        {"ru", 5, "many"},     {"ru", 11, "many"},       {"ru", 12, "many"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(l10n.setLanguage(QString::fromLatin1(c.language)));
        EXPECT_EQ(l10n.text(QStringLiteral("files"), {c.count}), QString::fromUtf8(c.expected)) << c.language << " " << c.count;
    }
    ASSERT_TRUE(l10n.setLanguage(QStringLiteral("en")));
    // The dot reaches into the nested "general" object, and the # in the chosen form is replaced
    // by the count.
    EXPECT_EQ(i18n("general.count", 3), QStringLiteral("3 posts"));
}

TEST(Messages, PositionalArgumentsAndFallbacks)
{
    testing::FixtureTranslations fixture;
    auto& l10n = Localization::instance();
    ASSERT_TRUE(l10n.setLanguage(QStringLiteral("de")));
    EXPECT_EQ(i18n("greeting", QStringLiteral("Ana"), QStringLiteral("Ben")), QStringLiteral("Ana trifft Ben"));
    // Missing in German: English, then the key itself.
    EXPECT_EQ(i18n("onlyInEnglish"), QStringLiteral("English fallback"));
    EXPECT_EQ(i18n("no.such.key"), QStringLiteral("no.such.key"));
    ASSERT_TRUE(l10n.setLanguage(QStringLiteral("ar")));
    // Arguments are placed where the translation puts them, not in call order.
    EXPECT_EQ(i18n("greeting", QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("B يلتقي A"));
    // The layout direction belongs to the whole application, so switching to English below must
    // turn it back.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    ASSERT_TRUE(l10n.setLanguage(QStringLiteral("en")));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // A refused language returns false and leaves the current one in force.
    EXPECT_FALSE(l10n.setLanguage(QStringLiteral("it")));
    EXPECT_EQ(l10n.currentLanguage(), QStringLiteral("en"));
}

}  // namespace
}  // namespace oravel
