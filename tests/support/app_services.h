#pragma once

#include "core/document.h"
#include "core/value.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace oravel {
class AccountService;
class BackendConnection;
class DocumentStoreService;
class EmbeddedBackend;
class PreferenceStore;
}  // namespace oravel

namespace oravel::testing {

// The app's real platform services for one test, registered in the global
// plug-in registry the way the runner does it, and connected to a fresh
// embedded backend in a temporary folder with a private preference file.
// Destroying it clears the registry again.
class AppServices {
public:
    // Embedded: always a fresh embedded backend. AsConfigured: the servers the
    // emulator variables name when they are set (contract suites run
    // unchanged against an external oravel-server), else the embedded one.
    enum class Backend { Embedded, AsConfigured };

    explicit AppServices(Backend backend = Backend::Embedded);
    ~AppServices();

    BackendConnection& connection() const;
    DocumentStoreService& documents() const;
    AccountService& accounts() const;
    PreferenceStore& preferences() const;
    EmbeddedBackend& embedded() const;

    bool isEmbedded() const;

    // Writes a document past the access rules: data that other members made.
    // Embedded: as the server itself; external: as the administrator an
    // emulator-mode server honours.
    void seed(const QString& path, const core::ValueMap& fields) const;
    // Reads a document past the access rules, the same two ways.
    std::optional<core::Document> peek(const QString& path) const;

    // The backend's data folder (where its mail outbox lies): the embedded
    // backend's, or the external server's as ORAVEL_TEST_SERVER_DATA names it
    // (tests/run_against_server.sh sets it). Throws when neither is known.
    QString backendDataDir() const;

    // Creates an account with this e-mail address and signs it in; returns its id.
    QString signUp(const QString& email, const QString& password = QStringLiteral("Str0ng-enough!")) const;

private:
    // A client of its own acting as the administrator of the external server,
    // so the app's signed-in member stays as it is.
    std::unique_ptr<BackendConnection> administrator() const;

    QTemporaryDir dataDir_;
    QTemporaryDir configDir_;
    QByteArray previousDataDir_;
    QByteArray previousConfigDir_;
};

}  // namespace oravel::testing
