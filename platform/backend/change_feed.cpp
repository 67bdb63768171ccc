#include "platform/backend/change_feed.h"

#include "platform/backend/client_error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"
#include "platform/system/user_presence.h"

#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>


namespace oravel {

ChangeFeed::ChangeFeed(BackendConnection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
    hostedTimer_.setSingleShot(true);
    connect(&hostedTimer_, &QTimer::timeout, this, &ChangeFeed::hostedRun);
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        if (listeners_ > 0 && !polling_)
            poll();
    });
}

ChangeFeed::~ChangeFeed()
{
    *alive_ = false;
}

void ChangeFeed::acquire()
{
    ++listeners_;
    if (isHosted()) {
        if (!hostedTimer_.isActive())
            scheduleHostedRun();
    } else if (!polling_) {
        poll();
    }
}

void ChangeFeed::release()
{
    listeners_ = std::max(0, listeners_ - 1);
    if (listeners_ == 0)
        hostedTimer_.stop();
}

bool ChangeFeed::isHosted() const
{
    return connection_.endpoints().changes.isEmpty();
}

void ChangeFeed::setHostedPolling(HostedPolling polling, UserPresence* presence)
{
    hosted_ = polling;
    if (presence_ && presence_->parent() == this)
        delete presence_;
    presence_ = presence;
    if (presence_)
        connect(presence_, &UserPresence::changed, this, &ChangeFeed::presenceChanged);
}

UserPresence& ChangeFeed::presence()
{
    if (!presence_) {
        presence_ = new UserPresence(hosted_.awayAfterMs, {}, this);
        connect(presence_, &UserPresence::changed, this, &ChangeFeed::presenceChanged);
    }
    return *presence_;
}

std::optional<int> ChangeFeed::hostedInterval()
{
    const UserPresence& member = presence();
    if (!member.isWindowVisible())
        return std::nullopt;
    return member.isAway() ? hosted_.awayMs : hosted_.presentMs;
}

void ChangeFeed::scheduleHostedRun()
{
    const std::optional<int> interval = hostedInterval();
    if (listeners_ == 0 || !interval) {
        hostedTimer_.stop();
        return;
    }
    hostedTimer_.start(*interval);
}

void ChangeFeed::hostedRun()
{
    if (listeners_ == 0)
        return;
    emit changed();
    scheduleHostedRun();
}

void ChangeFeed::presenceChanged()
{
    if (listeners_ == 0 || !isHosted())
        return;
    const std::optional<int> interval = hostedInterval();
    if (!interval) {
        hostedTimer_.stop();
        return;
    }
    // Back in view, or back at the keys: fresh results now, not at the end
    // of a long wait.
    if (!hostedTimer_.isActive() || *interval < hostedTimer_.interval())
        hostedRun();
}

QCoro::Task<> ChangeFeed::poll()
{
    const auto alive = alive_;
    polling_ = true;
    while (*alive && listeners_ > 0) {
        const QUrl changesUrl = connection_.endpoints().changes;
        if (changesUrl.isEmpty())
            break;  // a hosted store: polled on the clock instead
        bool failed = false;
        try {
            // The first request, and the first after a failure, answer at
            // once; later ones wait until the store's sequence passes ours.
            QUrl url = changesUrl;
            if (sequence_ >= 0 && !failing_) {
                QUrlQuery query;
                query.addQueryItem(QStringLiteral("after"), QString::number(sequence_));
                query.addQueryItem(QStringLiteral("timeout"), QString::number(longPollWaitSeconds));
                url.setQuery(query);
            }
            const QJsonValue answer = co_await connection_.transport().send(RestTransport::Request::get(url));
            if (!*alive)
                co_return;
            const qint64 sequence = answer.toObject().value(QStringLiteral("sequence")).toString().toLongLong();
            const bool wasFailing = std::exchange(failing_, false);
            // Any different number is news: a restarted backend may count anew.
            const bool news = sequence_ >= 0 && sequence != sequence_;
            sequence_ = sequence;
            if (wasFailing)
                emit reconnected();
            if (news)
                emit changed();
        } catch (const ClientError&) {
            failed = true;
        }
        if (failed && *alive) {
            failing_ = true;
            polling_ = false;
            retryTimer_.start(retryDelayMs);
            co_return;
        }
    }
    if (*alive)
        polling_ = false;
}

}  // namespace oravel
