#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace QKeychain {
class Job;
}

namespace oravel {

// Keeps the signed-in session's refresh token between runs: in the desktop
// keychain where a keychain service answers, otherwise in a file that only
// the user can read. Nothing else about the session is kept. The last call
// decides what is kept: a clear asked for while a save is still waiting on
// the keychain is never undone by that save.
class SessionStore : public QObject {
    Q_OBJECT
public:
    // `fallbackFile` is used when no keychain answers; `useKeychain` false
    // skips the keychain (tests, and machines known to have none).
    SessionStore(QString service, QString fallbackFile, bool useKeychain = true, QObject* parent = nullptr);

    static QString defaultFallbackFile();

    QCoro::Task<std::optional<QString>> load();
    QCoro::Task<> save(QString refreshToken);
    QCoro::Task<> clear();

    bool usedKeychain() const { return usedKeychain_; }

private:
    // Runs a keychain job (a child of this store) to its end: false when it
    // failed, or when the store, and so the job, went away first.
    static QCoro::Task<bool> run(QKeychain::Job* job);
    std::optional<QString> readFile() const;
    void writeFile(const QString& secret) const;
    void removeFile() const;

    QString service_;
    QString fallbackFile_;
    bool useKeychain_;
    bool usedKeychain_ = false;
    quint64 revision_ = 0;  // counts saves and clears
};

}  // namespace oravel
