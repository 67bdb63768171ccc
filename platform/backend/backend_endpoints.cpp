/*
 * Works out the URLs for each backend service from the build's options and the environment.
 * choose() settles which kind of backend applies, and one of two builders fills in the addresses:
 * forLocalServer() for embedded and emulator servers, forHostedProject() for the hosted one.
 * Nothing is contacted and no state is kept, so the same input gives the same result.
 */
#include "platform/backend/backend_endpoints.h"

#include "oravel/build_config.h"

namespace oravel {

namespace {

QUrl httpUrl(const QString& hostAndPort, const QString& path)
{
    return QUrl(QStringLiteral("http://") + hostAndPort + path);
}

QString documentsPath(const QString& projectId)
{
    return QStringLiteral("/v1/projects/%1/databases/(default)/documents").arg(projectId);
}

// The project the local servers answer as when the build names none.
QString localProjectId(const BackendEndpoints::Options& options)
{
    return options.projectId.isEmpty() ? QStringLiteral("oravel") : options.projectId;
}

// A build that names a hosted project and does not use emulators is the one case refused. A
// project id without an API key does not name a hosted project, so variables still count there.
bool emulatorsAllowed(const BackendEndpoints::Options& options)
{
    return options.useEmulators || !options.namesHostedProject();
}

}  // namespace

BackendEndpoints::Options BackendEndpoints::Options::fromBuild()
{
    Options options;
    options.useEmulators = build_config::useEmulators;
    options.projectId = QString::fromUtf8(build_config::projectId);
    options.apiKey = QString::fromUtf8(build_config::apiKey);
    options.appId = QString::fromUtf8(build_config::appId);
    return options;
}

// The order decides: emulator variables if allowed, then the default emulator address, then the
// hosted project. A build with useEmulators set therefore never reaches its hosted project, even
// when it names one.
std::optional<BackendEndpoints> BackendEndpoints::choose(const Options& options, const QProcessEnvironment& environment)
{
    if (emulatorsAllowed(options)) {
        if (auto emulator = fromEmulatorVariables(environment, localProjectId(options)))
            return emulator;
    }
    if (options.useEmulators)
        return forLocalServer(QStringLiteral("127.0.0.1:8080"), Mode::Emulator, localProjectId(options));
    if (options.namesHostedProject())
        return forHostedProject(options.projectId, options.apiKey, options.appId);
    // Reached when emulators are off, no variable is set and the project id or key is missing.
    return std::nullopt;
}

// Shares emulatorsAllowed() with choose(), so the two cannot disagree. It is true only if a
// variable is actually set.
bool BackendEndpoints::ignoresEmulatorVariables(const Options& options, const QProcessEnvironment& environment)
{
    return !emulatorsAllowed(options) && fromEmulatorVariables(environment, localProjectId(options)).has_value();
}

// Puts every local protocol on one server, told apart by path. The API key, app id and appCheck
// URL stay empty.
BackendEndpoints BackendEndpoints::forLocalServer(const QString& hostAndPort, Mode mode, const QString& projectId)
{
    BackendEndpoints endpoints;
    endpoints.mode = mode;
    endpoints.projectId = projectId;
    endpoints.documents = httpUrl(hostAndPort, documentsPath(projectId));
    endpoints.accounts = httpUrl(hostAndPort, QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts"));
    endpoints.secureToken = httpUrl(hostAndPort, QStringLiteral("/securetoken.googleapis.com/v1/token"));
    // The closing slash matters, because the function name is appended: project "oravel" gives
    // /oravel/us-central1/.
    endpoints.functions = httpUrl(hostAndPort, QStringLiteral("/%1/us-central1/").arg(projectId));
    endpoints.changes = httpUrl(hostAndPort, documentsPath(projectId) + QStringLiteral(":sequence"));
    endpoints.mailbox = httpUrl(hostAndPort, QStringLiteral("/mailbox"));
    return endpoints;
}

std::optional<BackendEndpoints> BackendEndpoints::fromEmulatorVariables(const QProcessEnvironment& environment,
                                                                        const QString& projectId)
{
    const QString documentsHost = environment.value(QStringLiteral("FIRESTORE_EMULATOR_HOST"));
    const QString accountsHost = environment.value(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"));
    const QString functionsHost = environment.value(QStringLiteral("FUNCTIONS_EMULATOR_HOST"));
    if (documentsHost.isEmpty() && accountsHost.isEmpty() && functionsHost.isEmpty())
        return std::nullopt;
    // One variable is enough when a single server answers every protocol.
    const QString fallback = !documentsHost.isEmpty() ? documentsHost : !accountsHost.isEmpty() ? accountsHost : functionsHost;
    // An unset host takes the first one set, in the order documents, accounts, functions. With
    // only documents at d:8080 and accounts at a:9099, functions go to d:8080. The changes and
    // mailbox URLs come with the documents server.
    BackendEndpoints endpoints = forLocalServer(documentsHost.isEmpty() ? fallback : documentsHost, Mode::Emulator, projectId);
    const BackendEndpoints accounts = forLocalServer(accountsHost.isEmpty() ? fallback : accountsHost, Mode::Emulator, projectId);
    const BackendEndpoints functions = forLocalServer(functionsHost.isEmpty() ? fallback : functionsHost, Mode::Emulator, projectId);
    // Token refreshes must go to the server that issued the tokens, so secureToken moves together
    // with accounts.
    endpoints.accounts = accounts.accounts;
    endpoints.secureToken = accounts.secureToken;
    endpoints.functions = functions.functions;
    return endpoints;
}

// The changes and mailbox URLs stay empty, as only local servers have them.
BackendEndpoints BackendEndpoints::forHostedProject(const QString& projectId, const QString& apiKey, const QString& appId)
{
    BackendEndpoints endpoints;
    endpoints.mode = Mode::Hosted;
    endpoints.projectId = projectId;
    endpoints.apiKey = apiKey;
    endpoints.appId = appId;
    endpoints.documents = QUrl(QStringLiteral("https://firestore.googleapis.com") + documentsPath(projectId));
    endpoints.accounts = QUrl(QStringLiteral("https://identitytoolkit.googleapis.com/v1/accounts"));
    endpoints.secureToken = QUrl(QStringLiteral("https://securetoken.googleapis.com/v1/token"));
    endpoints.functions = QUrl(QStringLiteral("https://us-central1-%1.cloudfunctions.net/").arg(projectId));
    // Passing both values to one arg() call fills the places in a single pass, so a percent sign
    // and digit inside the project id would not be replaced again.
    endpoints.appCheck = QUrl(QStringLiteral("https://firebaseappcheck.googleapis.com/v1/projects/%1/apps/%2:exchangeDebugToken")
                                  .arg(projectId, appId));
    return endpoints;
}

QString BackendEndpoints::modeName(Mode mode)
{
    switch (mode) {
    case Mode::Embedded: return QStringLiteral("embedded");
    case Mode::Emulator: return QStringLiteral("emulator");
    case Mode::Hosted: return QStringLiteral("hosted");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new mode is left out of the switch.
    return QString();
}

}  // namespace oravel
