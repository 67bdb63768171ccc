#include "main/app_startup_steps.h"

#include "app/app.h"
#include "app/navigator_key.h"
#include "platform/backend/client_error.h"
#include "platform/backend/account_service.h"
#include "platform/backend/app_check_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/config/asset_locator.h"
#include "platform/config/dot_env.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "theme/fonts.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "theme/theme_scope.h"

#include <QMainWindow>

static void initAppResources()
{
    Q_INIT_RESOURCE(app_assets);
}

namespace oravel {

AppStartupSteps::AppStartupSteps(QMainWindow& window, PluginRegistry& registry)
    : window_(window)
    , registry_(registry)
{
}

QCoro::Task<> AppStartupSteps::readEnvironmentFile()
{
    DotEnv::instance().load(AssetLocator::path(QStringLiteral(".env")));
    co_return;
}

void AppStartupSteps::prepareUi()
{
    initAppResources();
    Fonts::registerBundled();
    // The window is already on screen: its first frame shows the stored theme.
    ThemeScope::applyStoredTheme(&registry_.require<PreferenceStore>());
}

QCoro::Task<> AppStartupSteps::initializeLocalization()
{
    Localization::instance().initialize(&registry_.require<PreferenceStore>());
    co_return;
}

void AppStartupSteps::restrictLocalizationLog()
{
    Localization::instance().restrictLogToWarnings(true);
}

QCoro::Task<> AppStartupSteps::connectBackend()
{
    co_await registry_.require<BackendConnection>().connect();
    try {
        co_await registry_.require<AccountService>().restoreSession();
    } catch (const ClientError& error) {
        // Unreachable for now: the kept session stays for the next start,
        // and the app opens signed out.
        NamedLogger::get(QStringLiteral("Main")).warning(QStringLiteral("Could not restore the session: ") + error.codeName());
    }
}

QCoro::Task<> AppStartupSteps::activateAppCheck()
{
    co_await registry_.require<AppCheckService>().activate();
}

void AppStartupSteps::registerEmailSignIn()
{
    // The account service signs in with e-mail and password only; it has no
    // other method that could be switched on, so nothing else is set up.
    registry_.require<AccountService>();
}

QCoro::Task<> AppStartupSteps::loadUserProfilePreferences()
{
    co_await UserProfilePreferences::loadFromPreferences();
}

QCoro::Task<> AppStartupSteps::loadMapPreferences()
{
    co_await MapPreferences::loadFromPreferences();
}

void AppStartupSteps::showRootView()
{
    auto* app = new App(NavigatorKey::root());
    // The theme scope lives with the root tree; it applies the theme before
    // the first paint and animates later changes.
    new ThemeScope(&registry_.require<PreferenceStore>(), app, app);
    window_.setCentralWidget(app);
}

}  // namespace oravel
