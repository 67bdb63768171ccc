#pragma once

#include <QObject>

class QLocalServer;

namespace oravel {

// One running app per user: a second start hands its location (or nothing,
// to be brought forward) to the running one over a local socket and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int handOffTimeoutMs = 2000;

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket name for the user running this process with its folders.
    static QString nameForUser();

    // Gives the location to a running instance; true when one took it.
    bool handOff(const QString& location) const;
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();

signals:
    // A later start asked for this location (empty: only to be brought forward).
    void locationReceived(const QString& location);

private:
    void onConnection();

    QString name_;
    QLocalServer* server_ = nullptr;
};

}  // namespace oravel
