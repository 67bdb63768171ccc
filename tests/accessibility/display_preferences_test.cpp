/*
 * Checks the text size and reduced motion settings from the preference store through to the
 * widgets. DisplayPreferences and Theme are shared instances that outlive a test, so the fixture
 * applies the light theme before a test and puts size and motion back after it. The store is a
 * file in a temporary directory made for the one test.
 */
#include "platform/preferences/preference_store.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/expandable_panel.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravel {
namespace {

class DisplayPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Theme::instance().apply(lightThemeData()); }
    void TearDown() override
    {
        DisplayPreferences::instance().setTextSize(100, &store);
        DisplayPreferences::instance().setReduceMotion(false, &store);
    }

    // Declared before the store, whose path comes from it: members are built in this order and
    // destroyed in reverse, so the directory outlives the store.
    QTemporaryDir dir;
    PreferenceStore store{dir.filePath(QStringLiteral("prefs.ini"))};
};

TEST_F(DisplayPreferencesTest, StoredTextSizeIsReadWithinTheOfferedRange)
{
    // Numbers outside the range go to its nearer end, 300 to 150 and 10 to 90. A missing, empty or
    // non-numeric value falls back to 100.
    const struct {
        std::optional<QString> stored;
        int expected;
    } cases[] = {{std::nullopt, 100}, {QStringLiteral("125"), 125}, {QStringLiteral("300"), 150},
                 {QStringLiteral("10"), 90}, {QStringLiteral("large"), 100}, {QStringLiteral(""), 100}};
    for (const auto& c : cases) {
        if (c.stored)
            store.setString(DisplayPreferences::textSizeKey, *c.stored);
        else
            store.remove(DisplayPreferences::textSizeKey);
        DisplayPreferences::instance().load(&store);
        EXPECT_EQ(DisplayPreferences::instance().textSize(), c.expected) << c.stored.value_or("none").toStdString();
    }
}

TEST_F(DisplayPreferencesTest, TextSizeResizesTheAppsTextAtOnceAndIsKept)
{
    QLabel body(QStringLiteral("Lights over the coast"));
    setTextRole(&body, TextRole::BodyLarge);
    body.show();
    const int designSize = lightThemeData().role(TextRole::BodyLarge).size;
    ASSERT_EQ(body.font().pixelSize(), designSize);

    DisplayPreferences::instance().setTextSize(150, &store);
    EXPECT_EQ(store.getString(DisplayPreferences::textSizeKey), QStringLiteral("150"));
    EXPECT_EQ(QApplication::font().pixelSize(), qRound(TypeSize::control * 1.5));
    body.ensurePolished();
    EXPECT_EQ(body.font().pixelSize(), qRound(designSize * 1.5));

    DisplayPreferences::instance().setTextSize(100, &store);
    EXPECT_EQ(body.font().pixelSize(), designSize);
}

TEST_F(DisplayPreferencesTest, ReducedMotionOpensPanelsInstantly)
{
    for (bool reduced : {false, true}) {
        DisplayPreferences::instance().setReduceMotion(reduced, &store);
        EXPECT_EQ(store.getBool(DisplayPreferences::reduceMotionKey), reduced);
        auto* body = new QLabel(QStringLiteral("Reasons"));
        ExpandablePanel panel(QStringLiteral("Details"), body);
        panel.show();
        panel.setExpanded(true);
        // Read straight after setExpanded, before any events run. An animated panel still caps its
        // body's height at this point, while a reduced one has already lifted the cap to
        // QWIDGETSIZE_MAX.
        EXPECT_EQ(body->maximumHeight() == QWIDGETSIZE_MAX, reduced) << "reduced " << reduced;
        EXPECT_EQ(DisplayPreferences::animationMs(ExpandablePanel::animationMs), reduced ? 0 : ExpandablePanel::animationMs);
    }
}

}  // namespace
}  // namespace oravel
