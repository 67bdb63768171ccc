/*
 * Checks the languages' own names and the picker that lists them. The picker test follows a choice
 * from the combo box through Localization into the preference store and on to the next start, then
 * sends a change the other way, from Localization to the picker.
 */
#include "helpers/lang_title.h"
#include "helpers/locale_drop_down.h"
#include "look_fixture.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "test_support.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oravel {
namespace {

TEST(LangTitle, NativeNamesByCode)
{
    // Regional codes such as "pt-BR" share the name of their language. Unknown, empty and
    // upper-case codes all give English, so the lookup is case-sensitive.
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"ar", "العربية"}, {"de", "Deutsch"},      {"en", "English"},   {"es", "Español"},   {"es-419", "Español"},
        {"fr", "Français"}, {"ha", "Hausa"},        {"hi", "हिन्दी"},      {"ja", "日本語"},      {"nl", "Nederlands"},
        {"pt", "Português"}, {"pt-BR", "Português"}, {"ru", "Русский"},   {"sw", "Kiswahili"}, {"zh", "中文"},
        {"it", "English"},  {"", "English"},        {"PT", "English"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getLangTitle(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
}

TEST(LocaleDropDown, ListsTheTwelveLanguagesAndSavesTheChoice)
{
    testing::FixtureTranslations fixture;
    PreferenceStore store(QDir(testing::configDir()).filePath("locale.ini"));
    // A choice left by an earlier run would win over the en_US device language.
    store.clear();
    Localization::instance().initialize(&store, QLocale(QStringLiteral("en_US")));

    LocaleDropDown dropDown;
    ASSERT_EQ(dropDown.count(), 12);
    EXPECT_EQ(dropDown.itemText(0), QStringLiteral("العربية"));
    EXPECT_EQ(dropDown.itemText(11), QStringLiteral("中文"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dropDown.itemText(i), getLangTitle(Localization::locales()[i]));
    EXPECT_EQ(dropDown.currentData().toString(), QStringLiteral("en"));

    const int russian = dropDown.findData(QStringLiteral("ru"));
    dropDown.setCurrentIndex(russian);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
    // sends it itself.
    emit dropDown.activated(russian);
    EXPECT_EQ(Localization::instance().currentLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(store.getString(Localization::savedLanguageKey), QStringLiteral("ru"));
    // The next run starts in the chosen language whatever the device says.
    EXPECT_EQ(Localization::startLanguage(store.getString(Localization::savedLanguageKey), QLocale(QStringLiteral("it_IT"))),
              QStringLiteral("ru"));

    // A change made elsewhere shows in the picker.
    Localization::instance().setLanguage(QStringLiteral("ja"));
    // No event loop runs in between, so the picker has to follow during setLanguage() itself.
    EXPECT_EQ(dropDown.currentData().toString(), QStringLiteral("ja"));
    // The store is a local, so Localization is set up again without it before it is destroyed.
    Localization::instance().initialize(nullptr, QLocale(QStringLiteral("en_US")));
}

}  // namespace
}  // namespace oravel
