/*
 * Tests how ThemeChangeNotifier takes its mode from a PreferenceStore and writes choices back to
 * it. Loading finishes after construction, so the tests wait on isLoaded() where they need the
 * stored value in force, and one chooses a mode before that on purpose. updateThemeMode() is
 * awaited before the mode, the store and the signal counts are read.
 */
#include "platform/preferences/preference_store.h"
#include "test_support.h"
#include "theme/theme_change_notifier.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace oravel {
namespace {

using oravel::testing::await;
using oravel::testing::waitUntil;

class ThemeModeTest : public ::testing::Test {
protected:
    // The tests share one file path, so a value saved by an earlier test would otherwise be loaded
    // by the next.
    void SetUp() override { store.clear(); }

    PreferenceStore store{QDir(testing::configDir()).filePath("theme.ini")};
};

TEST_F(ThemeModeTest, StoredValueGivesTheModeOnceLoaded)
{
    // Matching is exact: another case, as in "DARK", or a trailing space gives System, as do
    // unknown and missing values.
    const struct {
        std::optional<QString> stored;
        ThemeMode expected;
    } cases[] = {
        {QStringLiteral("dark"), ThemeMode::Dark},     {QStringLiteral("light"), ThemeMode::Light},
        {QStringLiteral("system"), ThemeMode::System}, {QStringLiteral("DARK"), ThemeMode::System},
        {QStringLiteral("Light"), ThemeMode::System},  {QStringLiteral("dark "), ThemeMode::System},
        {QStringLiteral("blue"), ThemeMode::System},   {std::nullopt, ThemeMode::System},
    };
    for (const auto& c : cases) {
        // Clearing makes the nullopt case really empty; "blue" from the case before it would still
        // be there.
        store.clear();
        if (c.stored)
            store.setString(ThemeChangeNotifier::themeModeKey, *c.stored);
        ThemeChangeNotifier notifier(&store);
        // Creation does not wait for the store: the mode is system until the load ran.
        EXPECT_EQ(notifier.mode(), ThemeMode::System);
        EXPECT_FALSE(notifier.isLoaded());
        ASSERT_TRUE(waitUntil([&] { return notifier.isLoaded(); }));
        EXPECT_EQ(notifier.mode(), c.expected) << c.stored.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(ThemeModeTest, ChoosingAModeSavesItAndNotifies)
{
    ThemeChangeNotifier notifier(&store);
    ASSERT_TRUE(waitUntil([&] { return notifier.isLoaded(); }));
    // Attached after the load, so the counts below cover only the calls to updateThemeMode().
    QSignalSpy spy(&notifier, &ThemeChangeNotifier::themeModeChanged);

    await(notifier.updateThemeMode(ThemeMode::Dark));
    EXPECT_EQ(notifier.mode(), ThemeMode::Dark);
    EXPECT_EQ(store.getString(ThemeChangeNotifier::themeModeKey), QStringLiteral("dark"));
    EXPECT_EQ(spy.count(), 1);

    // The next start shows dark once the preference has been read.
    ThemeChangeNotifier nextRun(&store);
    ASSERT_TRUE(waitUntil([&] { return nextRun.isLoaded(); }));
    EXPECT_EQ(nextRun.mode(), ThemeMode::Dark);

    await(notifier.updateThemeMode(ThemeMode::System));
    EXPECT_EQ(store.getString(ThemeChangeNotifier::themeModeKey), QStringLiteral("system"));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ThemeModeTest, ChoosingTheModeInForceWritesAndNotifiesNothing)
{
    store.setString(ThemeChangeNotifier::themeModeKey, QStringLiteral("light"));
    ThemeChangeNotifier notifier(&store);
    ASSERT_TRUE(waitUntil([&] { return notifier.isLoaded(); }));
    // With the key gone, a write by updateThemeMode() would bring it back and fail the last check.
    // The removal comes before the spies so that it is not itself counted as a store change.
    store.remove(ThemeChangeNotifier::themeModeKey);
    QSignalSpy notified(&notifier, &ThemeChangeNotifier::themeModeChanged);
    QSignalSpy written(&store, &PreferenceStore::changed);

    await(notifier.updateThemeMode(ThemeMode::Light));
    await(notifier.updateThemeMode(std::nullopt));
    EXPECT_EQ(notified.count(), 0);
    EXPECT_EQ(written.count(), 0);
    EXPECT_FALSE(store.contains(ThemeChangeNotifier::themeModeKey));
}

TEST_F(ThemeModeTest, AChoiceMadeWhileLoadingIsNotOverwrittenByTheStoredOne)
{
    store.setString(ThemeChangeNotifier::themeModeKey, QStringLiteral("light"));
    ThemeChangeNotifier notifier(&store);
    // The load is not waited for first, so "light" can still arrive after this choice; Dark has to
    // survive it in both the notifier and the store.
    await(notifier.updateThemeMode(ThemeMode::Dark));
    ASSERT_TRUE(waitUntil([&] { return notifier.isLoaded(); }));
    EXPECT_EQ(notifier.mode(), ThemeMode::Dark);
    EXPECT_EQ(store.getString(ThemeChangeNotifier::themeModeKey), QStringLiteral("dark"));
}

}  // namespace
}  // namespace oravel
