/*
 * Checks how the client decides which addresses it talks to. The first group hands
 * BackendEndpoints an environment or a project identity and compares the URLs that come out. The
 * second group puts build options and environment together through choose, then follows the same
 * decision into a BackendConnection. Environments are built in memory rather than read from the
 * running process, and the tests share no state.
 */
#include "platform/backend/backend_connection.h"
#include "platform/backend/backend_endpoints.h"

#include <gtest/gtest.h>

using oravel::BackendEndpoints;

namespace {

// An empty list gives an environment without variables, and a name listed twice keeps its last
// value because insert replaces.
QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(BackendEndpoints, NoEmulatorVariablesMeansNoEmulator)
{
    // A project id alone must not produce emulator endpoints; the empty optional is how callers
    // learn that no emulator was named.
    EXPECT_FALSE(BackendEndpoints::fromEmulatorVariables(QProcessEnvironment(), QStringLiteral("p")).has_value());
}

TEST(BackendEndpoints, EachEmulatorVariableNamesItsService)
{
    const auto endpoints = BackendEndpoints::fromEmulatorVariables(
        environmentWith({{"FIRESTORE_EMULATOR_HOST", "127.0.0.1:8080"},
                         {"FIREBASE_AUTH_EMULATOR_HOST", "127.0.0.1:9099"},
                         {"FUNCTIONS_EMULATOR_HOST", "127.0.0.1:5001"}}),
        QStringLiteral("demo"));
    // Stops the test here when empty, since the lines below dereference the optional.
    ASSERT_TRUE(endpoints.has_value());
    EXPECT_EQ(endpoints->mode, BackendEndpoints::Mode::Emulator);
    EXPECT_EQ(endpoints->documents.toString(), QStringLiteral("http://127.0.0.1:8080/v1/projects/demo/databases/(default)/documents"));
    EXPECT_EQ(endpoints->accounts.toString(), QStringLiteral("http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts"));
    EXPECT_EQ(endpoints->secureToken.toString(), QStringLiteral("http://127.0.0.1:9099/securetoken.googleapis.com/v1/token"));
    EXPECT_EQ(endpoints->functions.toString(), QStringLiteral("http://127.0.0.1:5001/demo/us-central1/"));
}

// Only the auth variable is set, yet documents and functions also resolve to localhost:7000:
// services without a variable of their own fall back on the one given.
TEST(BackendEndpoints, OneEmulatorVariableServesEveryProtocol)
{
    const auto endpoints = BackendEndpoints::fromEmulatorVariables(
        environmentWith({{"FIREBASE_AUTH_EMULATOR_HOST", "localhost:7000"}}), QStringLiteral("p"));
    ASSERT_TRUE(endpoints.has_value());
    EXPECT_EQ(endpoints->documents.host(), QStringLiteral("localhost"));
    EXPECT_EQ(endpoints->functions.port(), 7000);
}

// The project id lands in the path for documents but in the host name for functions. The changes
// and mailbox URLs stay empty for a hosted project.
TEST(BackendEndpoints, HostedProjectUsesTheHostedServicesAndNoLocalExtras)
{
    const auto endpoints = BackendEndpoints::forHostedProject(QStringLiteral("proj"), QStringLiteral("key"),
                                                              QStringLiteral("1:123:ios:abc"));
    EXPECT_EQ(endpoints.mode, BackendEndpoints::Mode::Hosted);
    EXPECT_EQ(endpoints.documents.toString(),
              QStringLiteral("https://firestore.googleapis.com/v1/projects/proj/databases/(default)/documents"));
    EXPECT_EQ(endpoints.functions.toString(), QStringLiteral("https://us-central1-proj.cloudfunctions.net/"));
    // The colons of the app id must reach the path unescaped.
    EXPECT_TRUE(endpoints.appCheck.toString().endsWith(QStringLiteral("/apps/1:123:ios:abc:exchangeDebugToken")));
    EXPECT_TRUE(endpoints.changes.isEmpty());
    EXPECT_TRUE(endpoints.mailbox.isEmpty());
}

}  // namespace

namespace {

using Mode = BackendEndpoints::Mode;

// Builds differ only in useEmulators, so a different outcome in the same environment comes from
// that flag.
BackendEndpoints::Options hostedBuild(bool useEmulators)
{
    BackendEndpoints::Options options;
    options.useEmulators = useEmulators;
    options.projectId = QStringLiteral("proj");
    options.apiKey = QStringLiteral("AIza-public-client-key");
    options.appId = QStringLiteral("1:123:ios:ab");
    return options;
}

// With a project named and useEmulators off, the variable loses. With no project, the variable
// alone selects the emulator, and with neither, nothing is chosen. With useEmulators on but no
// variables, the host falls back to 127.0.0.1.
TEST(BackendChoice, EmulatorVariablesCountOnlyWhereTheBuildAllowsThem)
{
    const QProcessEnvironment leftover = environmentWith({{"FIRESTORE_EMULATOR_HOST", "10.0.0.9:8080"}});
    const struct {
        const char* name;
        BackendEndpoints::Options options;
        QProcessEnvironment environment;
        std::optional<Mode> mode;  // empty: the embedded backend
        const char* documentsHost;
    } cases[] = {
        {"hosted build, leftover variable", hostedBuild(false), leftover, Mode::Hosted, "firestore.googleapis.com"},
        {"hosted build using emulators", hostedBuild(true), leftover, Mode::Emulator, "10.0.0.9"},
        {"build naming no project", {}, leftover, Mode::Emulator, "10.0.0.9"},
        {"nothing named", {}, QProcessEnvironment(), std::nullopt, ""},
        {"emulators without variables", BackendEndpoints::Options{true, {}, {}, {}}, QProcessEnvironment(), Mode::Emulator,
         "127.0.0.1"},
        {"hosted build, clean environment", hostedBuild(false), QProcessEnvironment(), Mode::Hosted,
         "firestore.googleapis.com"},
    };
    for (const auto& c : cases) {
        const auto chosen = BackendEndpoints::choose(c.options, c.environment);
        // Compares presence before content: past this check either both optionals are empty and
        // the row is done, or both can be dereferenced.
        ASSERT_EQ(chosen.has_value(), c.mode.has_value()) << c.name;
        if (!chosen)
            continue;
        EXPECT_EQ(chosen->mode, *c.mode) << c.name;
        EXPECT_EQ(chosen->documents.host(), QString::fromLatin1(c.documentsHost)) << c.name;
    }
    // The same variable counts as ignored or not depending on the build flag alone.
    EXPECT_TRUE(BackendEndpoints::ignoresEmulatorVariables(hostedBuild(false), leftover));
    EXPECT_FALSE(BackendEndpoints::ignoresEmulatorVariables(hostedBuild(true), leftover));
}

TEST(BackendChoice, ALeftoverVariableSendsNoCredentialsInTheClear)
{
    const QProcessEnvironment leftover = environmentWith({{"FIRESTORE_EMULATOR_HOST", "10.0.0.9:8080"},
                                                          {"FIREBASE_AUTH_EMULATOR_HOST", "10.0.0.9:9099"},
                                                          {"FUNCTIONS_EMULATOR_HOST", "10.0.0.9:5001"}});
    oravel::BackendConnection connection;
    connection.connectFor(hostedBuild(false), leftover);
    const BackendEndpoints& used = connection.endpoints();
    EXPECT_EQ(used.mode, Mode::Hosted);
    // Covers the five URLs a hosted project fills in; changes and mailbox are empty there and have
    // no scheme to check.
    for (const QUrl& url : {used.documents, used.accounts, used.secureToken, used.functions, used.appCheck}) {
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << url.toString().toStdString();
        EXPECT_NE(url.host(), QStringLiteral("10.0.0.9"));
    }
    EXPECT_EQ(connection.embedded(), nullptr);
}

}  // namespace
