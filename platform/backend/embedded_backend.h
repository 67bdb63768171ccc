#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace oravel {

namespace backend {
class BackendServices;
class DocumentStore;
class LocalBackend;
}  // namespace backend

// The local backend run inside the app: its data in a folder, served on
// 127.0.0.1 only. The port the system picked the first time is kept in the
// data folder and taken again on every start, so the links in mail sent by
// an earlier run still lead here; another is picked (and kept) only when
// that one is taken.
class EmbeddedBackend {
public:
    // Opens the store and starts serving; throws core::Error when it cannot.
    // `administered` honours the emulators' administrative bearer ("owner"),
    // for protocol tests and tools only; the app never sets it.
    explicit EmbeddedBackend(const QString& dataDir, bool administered = false);
    ~EmbeddedBackend();

    int port() const { return port_; }
    QString hostAndPort() const;
    // The file in the data folder that keeps the port.
    static inline const QString portFileName = QStringLiteral("embedded-port");
    QString dataDir() const { return dataDir_; }
    backend::DocumentStore& store() const;
    // Accounts, functions and mail behind the store (tests move its clock).
    backend::BackendServices& services() const;
    // The page listing the mail the backend sent, with the operator key the
    // page asks for (this process owns the data folder, so it may open it).
    QUrl mailboxUrl() const;

    // Stops serving, and starts again on the same port (used to show that
    // clients recover).
    void stop();
    void restart();

private:
    int startOnKeptPort();

    QString dataDir_;
    std::unique_ptr<backend::LocalBackend> local_;
    int port_ = 0;
};

}  // namespace oravel
