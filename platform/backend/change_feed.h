#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;
class UserPresence;

// Tells live lists that the store changed. Against the local backend it long
// polls the store's commit sequence (an idle app sends one request per wait
// period and does no other work). A hosted store has no such signal here and
// bills every read, so lists re-run on a clock instead: often while the
// member is there, rarely once they are away, not at all while no window is
// shown, and at once when they come back.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int longPollWaitSeconds = 25;
    static constexpr int retryDelayMs = 1000;

    struct HostedPolling {
        int presentMs = 2000;
        int awayMs = 30000;
        qint64 awayAfterMs = 5 * 60 * 1000;  // without input
    };

    explicit ChangeFeed(BackendConnection& connection, QObject* parent = nullptr);
    ~ChangeFeed() override;

    // Listeners count; the feed runs only while there is at least one. A
    // listener names the collection it shows ("posts", "posts/ID/responses"),
    // or none to hear of every change. Against the local backend the wait
    // then wakes only for commits to the named collections.
    void acquire(const QString& collection = {});
    void release(const QString& collection = {});
    bool isRunning() const { return listeners_ > 0; }
    qint64 lastSequence() const { return sequence_; }

    // The hosted schedule, and whose presence it follows (by default a
    // UserPresence of the feed's own).
    void setHostedPolling(HostedPolling polling, UserPresence* presence = nullptr);
    // The wait before the next hosted re-run; empty while paused.
    std::optional<int> hostedInterval();

    static constexpr int maxWatchedCollections = 100;  // more: the wait asks for every change

signals:
    // Anything may have changed.
    void changed();
    // Documents in these collections changed, and in no other collection a
    // listener named.
    void changedIn(const QStringList& collections);
    // The backend answered again after a failure.
    void reconnected();

private:
    bool isHosted() const;
    // The collections the next wait is about; none: every change.
    std::optional<QSet<QString>> watched() const;
    QCoro::Task<> poll();
    UserPresence& presence();
    void scheduleHostedRun();
    void hostedRun();
    void presenceChanged();

    BackendConnection& connection_;
    int listeners_ = 0;
    QHash<QString, int> collections_;  // listeners by collection ("" hears everything)
    // The collections the wait on its way is about (none: every change), and
    // an object whose deletion abandons that wait when a listener needs more.
    std::optional<QSet<QString>> asked_;
    QPointer<QObject> waitGuard_;
    bool polling_ = false;
    bool failing_ = false;
    qint64 sequence_ = -1;
    HostedPolling hosted_;
    QPointer<UserPresence> presence_;
    QTimer hostedTimer_;
    // Starts the next poll a while after a failed one. A timer of the feed's
    // own rather than a wait inside the poll, so that a feed going away
    // leaves no poll suspended.
    QTimer retryTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace oravel
