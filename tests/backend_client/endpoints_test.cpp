#include "platform/backend/backend_endpoints.h"

#include <gtest/gtest.h>

using oravel::BackendEndpoints;

namespace {

QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char*, const char*>> values)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : values)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(BackendEndpoints, NoEmulatorVariablesMeansNoEmulator)
{
    EXPECT_FALSE(BackendEndpoints::fromEmulatorVariables(QProcessEnvironment(), QStringLiteral("p")).has_value());
}

TEST(BackendEndpoints, EachEmulatorVariableNamesItsService)
{
    const auto endpoints = BackendEndpoints::fromEmulatorVariables(
        environmentWith({{"FIRESTORE_EMULATOR_HOST", "127.0.0.1:8080"},
                         {"FIREBASE_AUTH_EMULATOR_HOST", "127.0.0.1:9099"},
                         {"FUNCTIONS_EMULATOR_HOST", "127.0.0.1:5001"}}),
        QStringLiteral("demo"));
    ASSERT_TRUE(endpoints.has_value());
    EXPECT_EQ(endpoints->mode, BackendEndpoints::Mode::Emulator);
    EXPECT_EQ(endpoints->documents.toString(), QStringLiteral("http://127.0.0.1:8080/v1/projects/demo/databases/(default)/documents"));
    EXPECT_EQ(endpoints->accounts.toString(), QStringLiteral("http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts"));
    EXPECT_EQ(endpoints->secureToken.toString(), QStringLiteral("http://127.0.0.1:9099/securetoken.googleapis.com/v1/token"));
    EXPECT_EQ(endpoints->functions.toString(), QStringLiteral("http://127.0.0.1:5001/demo/us-central1/"));
}

TEST(BackendEndpoints, OneEmulatorVariableServesEveryProtocol)
{
    const auto endpoints = BackendEndpoints::fromEmulatorVariables(
        environmentWith({{"FIREBASE_AUTH_EMULATOR_HOST", "localhost:7000"}}), QStringLiteral("p"));
    ASSERT_TRUE(endpoints.has_value());
    EXPECT_EQ(endpoints->documents.host(), QStringLiteral("localhost"));
    EXPECT_EQ(endpoints->functions.port(), 7000);
}

TEST(BackendEndpoints, HostedProjectUsesTheHostedServicesAndNoLocalExtras)
{
    const auto endpoints = BackendEndpoints::forHostedProject(QStringLiteral("proj"), QStringLiteral("key"),
                                                              QStringLiteral("1:123:ios:abc"));
    EXPECT_EQ(endpoints.mode, BackendEndpoints::Mode::Hosted);
    EXPECT_EQ(endpoints.documents.toString(),
              QStringLiteral("https://firestore.googleapis.com/v1/projects/proj/databases/(default)/documents"));
    EXPECT_EQ(endpoints.functions.toString(), QStringLiteral("https://us-central1-proj.cloudfunctions.net/"));
    EXPECT_TRUE(endpoints.appCheck.toString().endsWith(QStringLiteral("/apps/1:123:ios:abc:exchangeDebugToken")));
    EXPECT_TRUE(endpoints.changes.isEmpty());
    EXPECT_TRUE(endpoints.mailbox.isEmpty());
}

}  // namespace
