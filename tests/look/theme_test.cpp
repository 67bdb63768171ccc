/*
 * Tests the theme from its fonts and style sheet up to the live switch of an open window. Colours
 * are expected to reach widgets through palettes, while the style sheet carries the font of a role
 * only where both themes agree on it. A mode chosen in the drop-down goes to the notifier, and
 * ThemeScope turns the notifier's mode into the applied theme under a fading snapshot of the old
 * look. Theme::instance() is shared by the whole process, so the tests here that apply the dark
 * theme finish with the light one.
 */
#include "app/theme_transition.h"
#include "constants/palettes.h"
#include "theme/fonts.h"
#include "theme/style_sheet.h"
#include "theme/theme.h"
#include "platform/l10n/localization.h"
#include "theme/system_color_scheme.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_drop_down.h"
#include "theme/theme_scope.h"
#include "platform/preferences/preference_store.h"
#include "test_support.h"
#include "theme/style_roles.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

TEST(Fonts, BundledFamiliesRegisterUnderTheirNames)
{
    const QStringList families = Fonts::registerBundled();
    EXPECT_TRUE(families.contains(QStringLiteral("Poppins"))) << families.join(',').toStdString();
    EXPECT_TRUE(families.contains(QStringLiteral("Montserrat"))) << families.join(',').toStdString();
    const QFont font = Fonts::font({14, 400, 0, {}}, Fonts::montserrat);
    // QFontInfo reports the font that was actually resolved, not the one asked for, so a family
    // that failed to register would show up here as a substitute.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Montserrat"));
    EXPECT_EQ(Fonts::families(Fonts::poppins).first(), QStringLiteral("Poppins"));
    // The list is a fallback chain: Poppins comes first, and letters it lacks can be taken from a
    // later family such as the Arabic one.
    EXPECT_TRUE(Fonts::families(Fonts::poppins).contains(QStringLiteral("Noto Sans Arabic")));
}

TEST(Theme, AppliesPaletteAndRolesFromTokens)
{
    Fonts::registerBundled();
    QWidget page;
    auto* headline = new QLabel(QStringLiteral("Headline"), &page);
    setTextRole(headline, TextRole::HeadlineSmall);
    auto* button = new QPushButton(QStringLiteral("Go"), &page);
    setButtonRole(button, ButtonRole::Outlined);
    // The same two widgets go through both themes, so the second pass also proves that the dark
    // values are replaced. Ending on light leaves that theme in force for later tests.
    for (const ThemeTokens* tokens : {&darkThemeData(), &lightThemeData()}) {
        Theme::instance().apply(*tokens);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), tokens->background);
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), tokens->primary);
        // The page is never shown, and polishing normally comes with the first show, so it is
        // asked for here before fonts and palettes are read.
        headline->ensurePolished();
        button->ensurePolished();
        // The style sheet re-polishes on change: the role's size, weight and colour apply.
        EXPECT_EQ(headline->font().pixelSize(), 22);
        EXPECT_EQ(headline->font().weight(), QFont::ExtraBold);
        // rgba() compares the 8-bit channels; comparing QColor objects would also compare how each
        // colour is stored.
        EXPECT_EQ(headline->palette().color(QPalette::WindowText).rgba(), tokens->role(TextRole::HeadlineSmall).color.rgba());
        // The extra bold face is resolved under a family name of its own, so this fails if the
        // weight were merely synthesised from the regular Poppins.
        EXPECT_EQ(QFontInfo(headline->font()).family(), QStringLiteral("Poppins ExtraBold")) << headline->font().families().join(',').toStdString();
        EXPECT_EQ(button->palette().color(QPalette::ButtonText).rgba(), tokens->outlinedButton.text.rgba());
    }
}

TEST(Theme, StyleSheetNamesEveryRoleAndNoColour)
{
    const QString sheet = StyleSheet::build();
    for (int i = 0; i < textRoleCount; ++i) {
        const auto role = TextRole(i);
        // A role whose font differs between the themes gets it from its palette's owner, not the sheet.
        const bool sameFont = lightThemeData().role(role).size == darkThemeData().role(role).size &&
                              lightThemeData().role(role).weight == darkThemeData().role(role).weight;
        const bool montserrat = role == TextRole::Subtitle || role == TextRole::MetadataValue;
        // Exactly one rule is expected for a role with equal size and weight in both themes, and
        // none otherwise. A role of weight 400 in one theme and 700 in the other must therefore
        // count 0, as must the two Montserrat roles whatever their sizes.
        EXPECT_EQ(sheet.count(QStringLiteral("[textRole=\"%1\"]").arg(roleName(role))), sameFont && !montserrat ? 1 : 0) << i;
    }
    // The surface and the top bar are square and filled by their palette alone.
    for (int i = 0; i < surfaceRoleCount; ++i) {
        const auto role = SurfaceRole(i);
        const bool filledByPalette = role == SurfaceRole::Surface || role == SurfaceRole::TopBar;
        // Comparing two booleans checks both directions at once: a Card must have at least one
        // rule, while a TopBar must have none.
        EXPECT_EQ(sheet.count(QStringLiteral("[surfaceRole=\"%1\"]").arg(roleName(role))) >= 1, !filledByPalette) << i;
    }
    for (int i = 0; i < buttonRoleCount; ++i)
        EXPECT_GE(sheet.count(QStringLiteral("[buttonRole=\"%1\"]").arg(roleName(ButtonRole(i)))), 1) << i;
    // No colour of either theme is written into the sheet.
    for (const ThemeTokens* tokens : {&lightThemeData(), &darkThemeData()})
        for (const QColor& color : {tokens->background, tokens->card, tokens->onSurface, tokens->highlight, tokens->outline, tokens->primary,
                                    tokens->role(TextRole::BodyMedium).color, tokens->messageBarBackground})
            EXPECT_FALSE(sheet.contains(color.name(), Qt::CaseInsensitive)) << color.name().toStdString();
    // QColor::name() gives #rrggbb without alpha, so the search above would miss a translucent
    // colour written in this form.
    EXPECT_FALSE(sheet.contains(QStringLiteral("rgba(")));
    // The tab bar's own sheet carries the indicator, whose width differs.
    EXPECT_TRUE(StyleSheet::tabBar(lightThemeData()).contains(QStringLiteral("border-bottom: 3px solid ") + blueColors[2].name()));
    EXPECT_TRUE(StyleSheet::tabBar(darkThemeData()).contains(QStringLiteral("border-bottom: 2px solid ") + redColors[2].name()));
}

TEST(SystemColorScheme, ReadsThePlatformsSchemeNotTheAppliedTheme)
{
    // The offscreen platform's own palette is light; an applied dark theme
    // must neither fool the reading nor be undone by it.
    Theme::instance().apply(darkThemeData());
    SystemColorScheme scheme;
    EXPECT_FALSE(scheme.isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkThemeData().background);
    Theme::instance().apply(lightThemeData());
}

TEST(ThemeDropDown, OffersTheThreeModesAndUpdatesTheNotifier)
{
    PreferenceStore store(QDir(testing::configDir()).filePath("dropdown.ini"));
    store.clear();
    ThemeChangeNotifier notifier(&store);
    ASSERT_TRUE(waitUntil([&] { return notifier.isLoaded(); }));
    ThemeDropDown dropDown(notifier);
    ASSERT_EQ(dropDown.count(), 3);
    EXPECT_EQ(dropDown.itemText(0), i18n("themes.systemTheme"));
    EXPECT_EQ(dropDown.itemText(1), i18n("themes.lightTheme"));
    EXPECT_EQ(dropDown.itemText(2), i18n("themes.darkTheme"));
    // If a lookup handed back the key itself, the comparisons above would still hold, since both
    // sides would be the key. This one would fail.
    EXPECT_NE(dropDown.itemText(2), QStringLiteral("themes.darkTheme"));
    EXPECT_EQ(dropDown.currentIndex(), 0);

    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test sets the index and then emits the signal itself.
    dropDown.setCurrentIndex(2);
    emit dropDown.activated(2);
    EXPECT_TRUE(waitUntil([&] { return notifier.mode() == ThemeMode::Dark; }));
    EXPECT_EQ(store.getString(ThemeChangeNotifier::themeModeKey), QStringLiteral("dark"));
    testing::await(notifier.updateThemeMode(ThemeMode::Light));
    // The opposite direction: a mode set on the notifier moves the selection, here to index 1, the
    // light entry.
    EXPECT_EQ(dropDown.currentIndex(), 1);
}

TEST(ThemeScope, ChangesTheThemeOverTheOpenPageWithoutRebuildingIt)
{
    PreferenceStore store(QDir(testing::configDir()).filePath("scope.ini"));
    // Written before the scope exists so that its notifier loads it. It also replaces a "dark"
    // that an earlier run may have left in this file.
    store.setString(ThemeChangeNotifier::themeModeKey, QStringLiteral("light"));
    QWidget root;
    root.resize(300, 200);
    auto* page = new QLabel(QStringLiteral("page"), &root);
    root.show();
    ThemeScope scope(&store, &root);
    ASSERT_TRUE(waitUntil([&] { return scope.notifier().isLoaded(); }));
    EXPECT_FALSE(Theme::tokens().dark);

    testing::await(scope.notifier().updateThemeMode(ThemeMode::Dark));
    EXPECT_TRUE(Theme::tokens().dark);
    // The old look fades out on top for 200 ms, then goes away.
    EXPECT_NE(root.findChild<QLabel*>(QStringLiteral("themeTransitionSnapshot")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return root.findChild<QLabel*>(QStringLiteral("themeTransitionSnapshot")) == nullptr; }, 2000));
    // Once the snapshot is gone the only label left must be the very object made above; a rebuilt
    // page would give another pointer.
    EXPECT_EQ(root.findChild<QLabel*>(), page);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkThemeData().background);
    Theme::instance().apply(lightThemeData());
}

// Notes whether the transition's snapshot had been painted by the time the
// new theme was in force.
class SnapshotPaintWatch : public QObject {
public:
    bool paintedBeforeRestyle = false;
    // Set from Theme::changed; from then on a paint of the snapshot no longer counts as early
    // enough.
    bool restyled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed on the application and so sees the events of every widget; the
        // object name picks out the snapshot.
        if (event->type() == QEvent::Paint && !restyled && watched->objectName() == QStringLiteral("themeTransitionSnapshot"))
            paintedBeforeRestyle = true;
        // Returning false lets the event go on to its receiver, so watching does not stop the
        // snapshot from being painted.
        return false;
    }
};

TEST(ThemeScope, PutsTheOldFrameOnScreenBeforeRestylingUnderIt)
{
    PreferenceStore store(QDir(testing::configDir()).filePath("scope-at-once.ini"));
    store.setString(ThemeChangeNotifier::themeModeKey, QStringLiteral("light"));
    QWidget root;
    root.resize(300, 200);
    new QLabel(QStringLiteral("page"), &root);
    root.show();
    ThemeScope scope(&store, &root);
    ASSERT_TRUE(waitUntil([&] { return scope.notifier().isLoaded(); }));
    ASSERT_FALSE(Theme::tokens().dark);

    SnapshotPaintWatch watch;
    qApp->installEventFilter(&watch);
    // This connection has no receiver object whose end would drop it, and its lambda refers to a
    // local, so it is disconnected explicitly further down.
    const auto connection = QObject::connect(&Theme::instance(), &Theme::changed, [&] { watch.restyled = true; });
    // Choosing a theme returns without a turn of the event loop: by then the
    // old frame is painted on top and the new theme lies underneath.
    auto choice = scope.notifier().updateThemeMode(ThemeMode::Dark);
    // These checks come before the await on purpose. Awaiting may run the event loop, and a
    // snapshot painted only then would hide the late paint this test looks for.
    EXPECT_TRUE(watch.restyled);
    EXPECT_TRUE(watch.paintedBeforeRestyle);
    const auto* snapshot = root.findChild<QLabel*>(QStringLiteral("themeTransitionSnapshot"));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_TRUE(snapshot->isVisible());
    // The snapshot is a child of the root, so covering it fully means starting at 0,0 with the
    // root's own size, 300 by 200.
    EXPECT_EQ(snapshot->geometry(), root.rect());
    QObject::disconnect(connection);
    qApp->removeEventFilter(&watch);
    testing::await(std::move(choice));
    EXPECT_TRUE(waitUntil([&] { return root.findChild<QLabel*>(QStringLiteral("themeTransitionSnapshot")) == nullptr; }, 2000));
    Theme::instance().apply(lightThemeData());
}

}  // namespace
}  // namespace oravel
