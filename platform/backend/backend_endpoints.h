#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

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

    static BackendEndpoints forLocalServer(const QString& hostAndPort, Mode mode, const QString& projectId);
    // The emulator variables (FIRESTORE_EMULATOR_HOST, FIREBASE_AUTH_EMULATOR_HOST,
    // FUNCTIONS_EMULATOR_HOST); nullopt when none is set.
    static std::optional<BackendEndpoints> fromEmulatorVariables(const QProcessEnvironment& environment,
                                                                 const QString& projectId);
    static BackendEndpoints forHostedProject(const QString& projectId, const QString& apiKey, const QString& appId);

    static QString modeName(Mode mode);
};

}  // namespace oravel
