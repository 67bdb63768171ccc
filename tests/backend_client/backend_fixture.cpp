/*
 * Sets up and takes down the backend and the clients that the tests of this folder share. SetUp
 * settles the endpoints first, from the environment or from a server it starts itself, and then
 * builds the connection and the services that refer to it. Each client comes from connect(), so
 * they all act with the same rights.
 */
#include "backend_fixture.h"

#include "platform/backend/rest_transport.h"

#include <QProcessEnvironment>
#include <QUuid>

namespace oravel::testing {

void BackendFixture::SetUp()
{
    const auto external = BackendEndpoints::fromEmulatorVariables(QProcessEnvironment::systemEnvironment(),
                                                                  QStringLiteral("oravel"));
    if (external) {
        endpoints_ = *external;
        // An external server outlives the test, so its collections get a random prefix of "t",
        // twelve hex digits and "_". The embedded backend starts empty and needs none.
        prefix_ = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(12) + QLatin1Char('_');
    } else {
        // The backend must be administered to honour the owner token that connect() sends.
        embedded_ = std::make_unique<EmbeddedBackend>(dataDir_.path(), /*administered=*/true);
        endpoints_ = BackendEndpoints::forLocalServer(embedded_->hostAndPort(), BackendEndpoints::Mode::Embedded,
                                                      QStringLiteral("oravel"));
    }
    connection_ = connect();
    store_ = std::make_unique<DocumentStoreService>(*connection_);
    feed_ = std::make_unique<ChangeFeed>(*connection_);
}

void BackendFixture::TearDown()
{
    // Taken down in reverse order: the feed and the store refer to the connection, and the
    // connection talks to the embedded server.
    feed_.reset();
    store_.reset();
    connection_.reset();
    embedded_.reset();
}

std::unique_ptr<BackendConnection> BackendFixture::otherClient() const
{
    return connect();
}

std::unique_ptr<BackendConnection> BackendFixture::connect() const
{
    // The protocol cases act as the administrator, as the official server
    // libraries do against an emulator; the access rules have suites of their own.
    auto connection = std::make_unique<BackendConnection>();
    connection->connectTo(endpoints_);
    connection->transport().setDecorator([](RestTransport::Credentials wanted) -> QCoro::Task<QList<RestTransport::Header>> {
        QList<RestTransport::Header> headers;
        // Only requests that ask for a member's credentials get the token; others go out without
        // the header.
        if (wanted == RestTransport::Credentials::Member)
            headers.append(RestTransport::Header(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer owner")));
        co_return headers;
    });
    return connection;
}

core::ResourcePath BackendFixture::path(const QString& text) const
{
    // The prefix lands on the first segment, so "posts/a" changes its collection and keeps its
    // document id.
    return core::ResourcePath::parse(prefix_ + text);
}

}  // namespace oravel::testing
