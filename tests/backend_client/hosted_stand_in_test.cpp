// The hosted services' side of the protocol, played by a loopback server that
// records what each request carried.
#include "platform/backend/account_service.h"
#include "platform/backend/app_check_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/functions_service.h"
#include "platform/backend/request_credentials.h"
#include "platform/backend/session_store.h"
#include "serve_in_background.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

using namespace oravel;
using oravel::testing::await;

namespace {

// What one request carried. An absent header is recorded as an empty string, so "" in an
// expectation means no token was sent.
struct Seen {
    std::string path;
    std::string appCheck;
    std::string authorization;
};

// Answers each route with a fixed body and records the request first. Handlers run on server
// threads while the test reads from its own, so seen_ is touched only under mutex_.
class HostedStandIn {
public:
    HostedStandIn()
    {
        // Routes are regular expressions matched against the whole path; [^/]+ takes in an app id
        // such as 1:123:ios:ab.
        answer(R"(/v1/projects/proj/apps/[^/]+:exchangeDebugToken)", R"({"token":"attested","ttl":"3600s"})");
        answer("/v1/accounts:signInWithPassword",
               R"({"localId":"u1","email":"ann@example.org","idToken":"id-1","refreshToken":"r-1","expiresIn":"3600"})");
        answer("/v1/accounts:lookup", R"({"users":[{"localId":"u1","email":"ann@example.org","emailVerified":true}]})");
        // Differs from the id-1 given at sign-in, so a bearer header shows whether a request went
        // out before or after the refresh.
        answer("/v1/token", R"({"id_token":"id-2","refresh_token":"r-2","expires_in":"3600"})");
        answer(R"(/functions/\w+)", R"({"result":null})");
        // Binding comes before the thread starts, so port_ holds the port the system picked by the
        // time endpoints() builds URLs from it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = oravel::testing::serveInBackground(server_);
    }
    ~HostedStandIn()
    {
        // Stopping ends the listening loop, without which join would wait forever. Joining here
        // also keeps handlers from outliving the mutex and list they write to.
        server_.stop();
        thread_.join();
    }

    // A hosted project's endpoints, every one of them on this server.
    BackendEndpoints endpoints() const
    {
        // Starts from real hosted endpoints so the mode stays Hosted, then replaces just the URLs.
        BackendEndpoints endpoints = BackendEndpoints::forHostedProject(QStringLiteral("proj"), QStringLiteral("key"),
                                                                        QStringLiteral("1:123:ios:ab"));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port_);
        endpoints.documents = QUrl(base + QStringLiteral("/v1/projects/proj/databases/(default)/documents"));
        endpoints.accounts = QUrl(base + QStringLiteral("/v1/accounts"));
        endpoints.secureToken = QUrl(base + QStringLiteral("/v1/token"));
        endpoints.functions = QUrl(base + QStringLiteral("/functions/"));
        endpoints.appCheck = QUrl(base + QStringLiteral("/v1/projects/proj/apps/1:123:ios:ab:exchangeDebugToken"));
        return endpoints;
    }

    // Returns a copy, so the caller can walk it while the server goes on recording.
    std::vector<Seen> seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int count(const std::string& path) const
    {
        std::lock_guard lock(mutex_);
        return int(std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.path == path; }));
    }

private:
    void answer(const std::string& pattern, std::string body)
    {
        server_.Post(pattern, [this, body](const httplib::Request& request, httplib::Response& response) {
            {
                // The inner scope frees the lock before the reply is filled in. Recording comes
                // first, so a client that has its answer can count on its request being listed.
                std::lock_guard lock(mutex_);
                seen_.push_back({request.path, request.get_header_value("X-Firebase-AppCheck"),
                                 request.get_header_value("Authorization")});
            }
            response.set_content(body, "application/json");
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// Member order matters: the services are built on connection_ and destroyed before it, and
// standIn_, declared first, stops last.
class HostedProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection_.connectTo(standIn_.endpoints());
        // Token age is measured against now_, which moves only when a test adds to it.
        accounts_.setClock([this] { return now_; });
        RequestCredentials::install(connection_, accounts_, appCheck_);
        // Sends the exchange, so it is the first request recorded in every test here.
        await(appCheck_.activate());
    }

    HostedStandIn standIn_;
    QTemporaryDir dir_;
    BackendConnection connection_;
    AppCheckService appCheck_{connection_, QStringLiteral("registered-debug-secret")};
    SessionStore session_{QStringLiteral("OravelTest"), dir_.filePath(QStringLiteral("session")), false};
    AccountService accounts_{connection_, session_};
    FunctionsService functions_{connection_};
    QDateTime now_ = QDateTime::currentDateTimeUtc();
};

TEST_F(HostedProject, EveryCallButTheExchangeCarriesTheAppCheckToken)
{
    await(accounts_.signIn(QStringLiteral("ann@example.org"), QStringLiteral("Str0ng-enough!")));
    await(functions_.call(QStringLiteral("sendEmail"), {}));
    // Sign-in gave id-1 a life of 3600 seconds. Moving the clock by exactly that much makes it
    // expired, and the next idToken() has to fetch id-2.
    now_ = now_.addSecs(3600);
    EXPECT_EQ(await(accounts_.idToken()), QStringLiteral("id-2"));

    // Listed in sending order, which is fixed because each call is awaited before the next.
    // Signing in accounts for two rows, the password check and the lookup; only the function call
    // carries a bearer token.
    const struct {
        std::string path;
        std::string appCheck;
        std::string authorization;
    } expected[] = {
        {"/v1/projects/proj/apps/1:123:ios:ab:exchangeDebugToken", "", ""},
        {"/v1/accounts:signInWithPassword", "attested", ""},
        {"/v1/accounts:lookup", "attested", ""},
        {"/functions/sendEmail", "attested", "Bearer id-1"},
        {"/v1/token", "attested", ""},
    };
    const std::vector<Seen> seen = standIn_.seen();
    // Sizes must agree first, as the loop uses the length of seen to index expected.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].path, expected[i].path);
        EXPECT_EQ(seen[i].appCheck, expected[i].appCheck) << seen[i].path;
        EXPECT_EQ(seen[i].authorization, expected[i].authorization) << seen[i].path;
    }
}

// QCoro tasks start running when called, so all four callers meet the expired id-1 before any
// result is awaited. They must join one refresh instead of each sending its own.
TEST_F(HostedProject, ConcurrentRequestsShareOneTokenRefresh)
{
    await(accounts_.signIn(QStringLiteral("ann@example.org"), QStringLiteral("Str0ng-enough!")));
    now_ = now_.addSecs(3600);
    QCoro::Task<QString> first = accounts_.idToken();
    QCoro::Task<QString> second = accounts_.idToken();
    QCoro::Task<QJsonValue> call = functions_.call(QStringLiteral("sendEmail"), {});
    QCoro::Task<QString> third = accounts_.idToken();
    EXPECT_EQ(await(std::move(first)), QStringLiteral("id-2"));
    EXPECT_EQ(await(std::move(second)), QStringLiteral("id-2"));
    EXPECT_EQ(await(std::move(third)), QStringLiteral("id-2"));
    await(std::move(call));
    EXPECT_EQ(standIn_.count("/v1/token"), 1);
    // The function call has to wait for the refresh, which makes it the last request recorded, and
    // it must carry the new token rather than id-1.
    EXPECT_EQ(standIn_.seen().back().authorization, "Bearer id-2");
}

}  // namespace
