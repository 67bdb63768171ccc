/*
 * Builds the app's services and puts each one in the registry under a name. The connection comes
 * first because most of the others are constructed from it, and the session store comes before the
 * account service for the same reason. The request credentials are installed once the connection,
 * accounts and app check exist, before anything is registered.
 */
#include "generated_plugin_registrant.h"

#include "platform/backend/account_service.h"
#include "platform/backend/app_check_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/functions_service.h"
#include "platform/backend/internet_reachability.h"
#include "platform/backend/request_credentials.h"
#include "platform/backend/session_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/connectivity_monitor.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"

#include <memory>

namespace oravel {

// The registry must not hold these names yet: add() throws on a repeat, so a second call on the
// same registry fails at the first name.
void registerGeneratedPlugins(PluginRegistry& registry)
{
    // The constructors below get the object and not the shared pointer, so it is the registry's
    // entry that keeps the connection alive after this function returns.
    auto connection = std::make_shared<BackendConnection>();
    auto documents = std::make_shared<DocumentStoreService>(*connection);
    auto changes = std::make_shared<ChangeFeed>(*connection);
    auto functions = std::make_shared<FunctionsService>(*connection);
    auto connectivity = std::make_shared<ConnectivityMonitor>();
    auto reachability = std::make_shared<InternetReachability>(*connection);
    auto appCheck = std::make_shared<AppCheckService>(*connection, qEnvironmentVariable("ORAVEL_APP_CHECK_DEBUG_TOKEN"));
    // The last argument is true while ORAVEL_NO_KEYCHAIN is unset or empty, and false once it
    // holds any text, even "0".
    auto session = std::make_shared<SessionStore>(QStringLiteral("Oravel"), SessionStore::defaultFallbackFile(),
                                                  qEnvironmentVariableIsEmpty("ORAVEL_NO_KEYCHAIN"));
    auto accounts = std::make_shared<AccountService>(*connection, *session);
    RequestCredentials::install(*connection, *accounts, *appCheck);

    // The fixed order; the desktop web-view sign-in, which the app never
    // calls, is not registered.
    registry.add(QStringLiteral("document_store"), documents);
    registry.add(QStringLiteral("document_store_changes"), changes);
    registry.add(QStringLiteral("server_functions"), functions);
    registry.add(QStringLiteral("connectivity"), connectivity);
    registry.add(QStringLiteral("internet_reachability"), reachability);
    registry.add(QStringLiteral("app_check"), appCheck);
    registry.add(QStringLiteral("account_service"), accounts);
    registry.add(QStringLiteral("account_session"), session);
    registry.add(QStringLiteral("backend_core"), connection);
    registry.add(QStringLiteral("package_info"), std::make_shared<PackageInfo>());
    // Takes the default path, so ORAVEL_CONFIG_DIR has to be set before this point to count.
    registry.add(QStringLiteral("preference_store"), std::make_shared<PreferenceStore>());
    registry.add(QStringLiteral("url_opener"), std::make_shared<UrlOpener>());
}

}  // namespace oravel
