#include "app_services.h"

#include "backend/document_store.h"
#include "core/write.h"
#include "generated_plugin_registrant.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "test_support.h"

#include <stdexcept>

namespace oravel::testing {

AppServices::AppServices(Backend backend)
    : previousDataDir_(qgetenv("ORAVEL_DATA_DIR"))
    , previousConfigDir_(qgetenv("ORAVEL_CONFIG_DIR"))
{
    qputenv("ORAVEL_DATA_DIR", dataDir_.path().toUtf8());
    qputenv("ORAVEL_CONFIG_DIR", configDir_.path().toUtf8());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");
    PluginRegistry::global().clear();
    registerGeneratedPlugins(PluginRegistry::global());
    await(connection().connect());
    if (backend == Backend::Embedded && !connection().embedded())
        throw std::logic_error("AppServices expects the embedded backend; unset the emulator variables");
}

AppServices::~AppServices()
{
    PluginRegistry::global().clear();
    qputenv("ORAVEL_DATA_DIR", previousDataDir_);
    qputenv("ORAVEL_CONFIG_DIR", previousConfigDir_);
}

BackendConnection& AppServices::connection() const
{
    return PluginRegistry::global().require<BackendConnection>();
}

DocumentStoreService& AppServices::documents() const
{
    return PluginRegistry::global().require<DocumentStoreService>();
}

AccountService& AppServices::accounts() const
{
    return PluginRegistry::global().require<AccountService>();
}

PreferenceStore& AppServices::preferences() const
{
    return PluginRegistry::global().require<PreferenceStore>();
}

bool AppServices::isEmbedded() const
{
    return connection().embedded() != nullptr;
}

EmbeddedBackend& AppServices::embedded() const
{
    return *connection().embedded();
}

}  // namespace oravel::testing

namespace oravel::testing {

void AppServices::seed(const QString& path, const core::ValueMap& fields) const
{
    embedded().store().commit({core::Write::set(core::ResourcePath::parse(path), fields)});
}

}  // namespace oravel::testing

namespace oravel::testing {

QString AppServices::signUp(const QString& email, const QString& password) const
{
    return await(accounts().createAccount(email, password)).uid;
}

}  // namespace oravel::testing
