/*
 * Builds the window and services a screen test runs on and takes them down again. The constructor
 * creates the services before the theme scope, which needs their preference store, and SetUp shows
 * the window. TearDown removes the window and the scope before it resets the process-wide state,
 * while the services live on until the fixture itself is destroyed.
 */
#include "screen_test.h"

#include "app/navigator_key.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "theme/theme.h"
#include "theme/theme_scope.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/user_profile_preferences.h"

#include <QLayout>
#include <QTest>
#include <QVBoxLayout>

namespace oravel::testing {

ScreenTest::ScreenTest(AppServices::Backend backend)
    : services(std::make_unique<AppServices>(backend))
    , window(std::make_unique<QWidget>())
{
    UserProfilePreferences::reset();
    themeScope = std::make_unique<ThemeScope>(&services->preferences(), window.get());
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    window->resize(420, 760);
}

ScreenTest::~ScreenTest() = default;

void ScreenTest::SetUp()
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void ScreenTest::TearDown()
{
    // Deleting the window deletes the screens in it too, while the services are still registered.
    window.reset();
    themeScope.reset();
    UserProfilePreferences::reset();
    MapPreferences::reset();
    NavigatorKey::root().attach(nullptr);
    NamedLogger::resetPrinter();
    // The language and theme are process-wide; the next test starts from English and light.
    Localization::instance().setLanguage(QStringLiteral("en"));
    Theme::instance().apply(lightThemeData());
}

void ScreenTest::addToWindow(QWidget* screen)
{
    // The layout makes the window the screen's parent, so the window owns it from here on.
    window->layout()->addWidget(screen);
}

}  // namespace oravel::testing
