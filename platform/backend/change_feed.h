#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// Tells live lists that the store changed. Against the local backend it long
// polls the store's commit sequence (an idle app sends one request per wait
// period and does no other work); against a hosted store, which has no such
// signal here, it ticks at a fixed interval while anyone listens.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int longPollWaitSeconds = 25;
    static constexpr int hostedIntervalMs = 2000;
    static constexpr int retryDelayMs = 1000;

    explicit ChangeFeed(BackendConnection& connection, QObject* parent = nullptr);
    ~ChangeFeed() override;

    // Listeners count; the feed runs only while there is at least one.
    void acquire();
    void release();
    bool isRunning() const { return listeners_ > 0; }
    qint64 lastSequence() const { return sequence_; }

signals:
    void changed();
    // The backend answered again after a failure.
    void reconnected();

private:
    QCoro::Task<> poll();

    BackendConnection& connection_;
    int listeners_ = 0;
    bool polling_ = false;
    bool failing_ = false;
    qint64 sequence_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace oravel
