/*
 * Builds the app's services as a whole and checks how they are joined: the embedded backend starts
 * in its data folder, its mailbox asks for a key, and its access rules hold. Each test makes its
 * own AppServices and reaches the backend through the same connection the app uses, or by plain
 * HTTP for the mailbox. No member is signed in anywhere.
 */
#include "app_services.h"

#include "core/document.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/rest_transport.h"
#include "platform/backend/client_error.h"
#include "test_support.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace oravel;
using namespace oravel::core;

namespace {

TEST(AppComposition, ConnectStartsTheEmbeddedBackendInItsDataFolder)
{
    oravel::testing::AppServices services;
    EXPECT_EQ(services.connection().endpoints().mode, BackendEndpoints::Mode::Embedded);
    EXPECT_EQ(services.connection().endpoints().documents.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(services.embedded().dataDir(), qEnvironmentVariable("ORAVEL_DATA_DIR"));
    // A folder with something in it shows that the backend really works there, beyond reporting
    // the path.
    EXPECT_FALSE(QDir(services.embedded().dataDir()).isEmpty());
    EXPECT_FALSE(services.accounts().currentUser().has_value());

    services.seed("posts/a", {{"title", Value::string("x")}});
    EXPECT_TRUE(oravel::testing::await(services.documents().get(ResourcePath::parse("posts/a"))).has_value());
}

TEST(AppComposition, TheLocalMailboxOpensWithItsKeyOnly)
{
    oravel::testing::AppServices services;
    const QUrl withKey = services.embedded().mailboxUrl();
    EXPECT_EQ(withKey.host(), QStringLiteral("127.0.0.1"));
    QUrl withoutKey = withKey;
    // A null query removes the key and leaves host, port and path alone, so the key is the one
    // difference between the two requests.
    withoutKey.setQuery(QString());
    QNetworkAccessManager network;
    const auto statusOf = [&](const QUrl& url) {
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        // The reply finishes asynchronously, so its status can be read only after this wait.
        oravel::testing::waitUntil([&] { return reply->isFinished(); });
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_EQ(statusOf(withKey), 200);
    EXPECT_NE(statusOf(withoutKey), 200);
}

TEST(AppComposition, TheAppsEmbeddedBackendKeepsItsAccessRules)
{
    oravel::testing::AppServices services;
    // Signed out, and no administrative bearer is honoured in the app.
    for (const char* bearer : {"", "owner"}) {
        // Replaces the headers the app would send, so that the test decides what the server sees.
        // The captured pointer refers to a string literal and stays valid for as long as the
        // transport keeps the function.
        services.connection().transport().setDecorator([bearer](RestTransport::Credentials) -> QCoro::Task<QList<RestTransport::Header>> {
            QList<RestTransport::Header> headers;
            // The empty bearer sends no Authorization header at all, which is the plain signed-out
            // case.
            if (*bearer)
                headers.append(RestTransport::Header(QByteArrayLiteral("Authorization"), QByteArray("Bearer ") + bearer));
            co_return headers;
        });
        try {
            oravel::testing::await(services.documents().set(ResourcePath::parse("posts/a"), {{"title", Value::string("x")}}));
            // Records the failure without leaving the test, so the other bearer is still tried.
            ADD_FAILURE() << "a signed-out write was accepted with bearer '" << bearer << "'";
        } catch (const ClientError& error) {
            EXPECT_TRUE(error.code() == ClientError::Code::PermissionDenied || error.code() == ClientError::Code::Unauthenticated)
                << error.describe().toStdString();
        }
    }
    services.connection().transport().setDecorator({});
    // The refused writes left no document behind.
    EXPECT_FALSE(oravel::testing::await(services.documents().get(ResourcePath::parse("posts/a"))).has_value());
}

}  // namespace
