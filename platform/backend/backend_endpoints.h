#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace oravel {

// Where each backend service is reached and as which project: the embedded
// local backend, a server named by the emulator variables, or a hosted
// project named by the build's connection options.
struct BackendEndpoints {
    enum class Mode { Embedded, Emulator, Hosted };

    Mode mode = Mode::Embedded;
    QString projectId = QStringLiteral("oravel");
    QString apiKey;           // hosted only; never logged
    QString appId;            // hosted only
    QUrl documents;           // .../v1/projects/{p}/databases/(default)/documents
    QUrl accounts;            // .../v1/accounts  (methods are appended as ":signUp" etc.)
    QUrl secureToken;         // .../v1/token
    QUrl functions;           // base; the function name is appended
    QUrl appCheck;            // hosted only
    QUrl changes;             // the local backend's change signal; empty for hosted
    QUrl mailbox;             // the local backend's page of sent mail; empty for hosted

    // What the build says about the backend: the USE_EMULATORS flag and the
    // hosted project's connection options (never logged).
    struct Options {
        bool useEmulators = false;
        QString projectId;
        QString apiKey;
        QString appId;

        bool namesHostedProject() const { return !projectId.isEmpty() && !apiKey.isEmpty(); }
        static Options fromBuild();
    };

    // The backend a build talks to: the servers the emulator variables name
    // (honoured only when the build uses emulators or names no hosted
    // project, so a leftover variable never diverts a hosted member's
    // credentials), the default emulator address, or the hosted project;
    // nullopt means the embedded local backend.
    static std::optional<BackendEndpoints> choose(const Options& options, const QProcessEnvironment& environment);
    // Whether choose() set emulator variables aside.
    static bool ignoresEmulatorVariables(const Options& options, const QProcessEnvironment& environment);

    static BackendEndpoints forLocalServer(const QString& hostAndPort, Mode mode, const QString& projectId);
    // The emulator variables (FIRESTORE_EMULATOR_HOST, FIREBASE_AUTH_EMULATOR_HOST,
    // FUNCTIONS_EMULATOR_HOST); nullopt when none is set.
    static std::optional<BackendEndpoints> fromEmulatorVariables(const QProcessEnvironment& environment,
                                                                 const QString& projectId);
    static BackendEndpoints forHostedProject(const QString& projectId, const QString& apiKey, const QString& appId);

    static QString modeName(Mode mode);
};

}  // namespace oravel
