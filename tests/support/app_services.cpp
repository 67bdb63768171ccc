/*
 * Sets up the real platform services for one test and lets it write and read documents past the
 * signed-in member. The constructor points the data and preference folders at temporary ones,
 * registers the plug-ins and connects; after that the accessors look each service up in the global
 * registry on demand. Helpers that reach the backend take one of two routes: straight to the
 * embedded backend when the connection has one, otherwise to the external server. The registry and
 * the environment are process-wide, so two instances must not be alive at once.
 */
#include "app_services.h"

#include "backend/document_store.h"
#include "core/write.h"
#include "generated_plugin_registrant.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/rest_transport.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "test_support.h"

#include <stdexcept>

namespace oravel::testing {

// The initializers save the current folder variables before the body overwrites them, so that the
// destructor can put them back.
AppServices::AppServices(Backend backend)
    : previousDataDir_(qgetenv("ORAVEL_DATA_DIR"))
    , previousConfigDir_(qgetenv("ORAVEL_CONFIG_DIR"))
{
    // These come before registration and connecting, so that both steps already see the temporary
    // folders.
    qputenv("ORAVEL_DATA_DIR", dataDir_.path().toUtf8());
    qputenv("ORAVEL_CONFIG_DIR", configDir_.path().toUtf8());
    qputenv("ORAVEL_NO_KEYCHAIN", "1");
    PluginRegistry::global().clear();
    registerGeneratedPlugins(PluginRegistry::global());
    // A failed connect is rethrown here and a hanging one throws after the time-out, so a
    // constructed object is connected.
    await(connection().connect());
    if (backend == Backend::Embedded && !connection().embedded())
        throw std::logic_error("AppServices expects the embedded backend; unset the emulator variables");
}

AppServices::~AppServices()
{
    // The registry is emptied while the temporary folders still exist: the QTemporaryDir members
    // remove them only after this body has run.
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
    // Call this only when isEmbedded() is true; otherwise the pointer is null.
    return *connection().embedded();
}

}  // namespace oravel::testing

namespace oravel::testing {

void AppServices::seed(const QString& path, const core::ValueMap& fields) const
{
    const core::Write write = core::Write::set(core::ResourcePath::parse(path), fields);
    if (isEmbedded()) {
        embedded().store().commit({write});
        return;
    }
    const auto admin = administrator();
    // The temporary service lives until the end of the full expression, and admin until the end of
    // the function, so both outlast the awaited commit.
    await(DocumentStoreService(*admin).commit({write}));
}

std::optional<core::Document> AppServices::peek(const QString& path) const
{
    if (isEmbedded())
        return embedded().store().get(core::ResourcePath::parse(path));
    const auto admin = administrator();
    return await(DocumentStoreService(*admin).get(core::ResourcePath::parse(path)));
}

std::unique_ptr<BackendConnection> AppServices::administrator() const
{
    // The bearer an emulator-mode server honours, as the official server
    // libraries use it against an emulator.
    auto admin = std::make_unique<BackendConnection>();
    // Uses the endpoints of the app's own connection, so that both clients talk to the same
    // server.
    admin->connectTo(connection().endpoints());
    admin->transport().setDecorator([](RestTransport::Credentials wanted) -> QCoro::Task<QList<RestTransport::Header>> {
        QList<RestTransport::Header> headers;
        // Requests that ask for other credentials go out without the header.
        if (wanted == RestTransport::Credentials::Member)
            headers.append(RestTransport::Header(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer owner")));
        co_return headers;
    });
    return admin;
}

QString AppServices::backendDataDir() const
{
    if (isEmbedded())
        return embedded().dataDir();
    // An unset variable and an empty one both give an empty string here, and both throw.
    const QString external = qEnvironmentVariable("ORAVEL_TEST_SERVER_DATA");
    if (external.isEmpty())
        throw std::runtime_error("the external server's data folder is unknown: set ORAVEL_TEST_SERVER_DATA");
    return external;
}

}  // namespace oravel::testing

namespace oravel::testing {

QString AppServices::signUp(const QString& email, const QString& password) const
{
    return await(accounts().createAccount(email, password)).uid;
}

}  // namespace oravel::testing
