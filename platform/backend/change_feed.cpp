#include "platform/backend/change_feed.h"

#include "platform/backend/client_error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"
#include "platform/system/user_presence.h"

#include <QJsonArray>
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

void ChangeFeed::acquire(const QString& collection)
{
    ++listeners_;
    ++collections_[collection];
    // A wait already on its way would not wake for a collection it was not
    // told about: it is abandoned, and the next one asks for this one too.
    if (polling_ && waitGuard_ && asked_ && !asked_->contains(collection))
        delete waitGuard_.data();
    if (isHosted()) {
        if (!hostedTimer_.isActive())
            scheduleHostedRun();
    } else if (!polling_) {
        poll();
    }
}

void ChangeFeed::release(const QString& collection)
{
    listeners_ = std::max(0, listeners_ - 1);
    const auto it = collections_.find(collection);
    if (it != collections_.end() && --it.value() <= 0)
        collections_.erase(it);
    if (listeners_ == 0)
        hostedTimer_.stop();
}

bool ChangeFeed::isHosted() const
{
    return connection_.endpoints().changes.isEmpty();
}

std::optional<QSet<QString>> ChangeFeed::watched() const
{
    if (collections_.contains(QString()) || collections_.size() > maxWatchedCollections)
        return std::nullopt;
    const QList<QString> names = collections_.keys();
    return QSet<QString>(names.cbegin(), names.cend());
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
        QPointer<QObject> guard = new QObject(this);
        waitGuard_ = guard;
        try {
            // The first request, and the first after a failure, answer at
            // once; later ones wait until a commit to the collections the
            // listeners show (or any, for a listener of everything) passes
            // our sequence.
            QUrl url = changesUrl;
            asked_.reset();
            if (sequence_ >= 0 && !failing_) {
                QUrlQuery query;
                query.addQueryItem(QStringLiteral("after"), QString::number(sequence_));
                query.addQueryItem(QStringLiteral("timeout"), QString::number(longPollWaitSeconds));
                asked_ = watched();
                if (asked_) {
                    QStringList names(asked_->cbegin(), asked_->cend());
                    names.sort();
                    for (const QString& name : std::as_const(names))
                        query.addQueryItem(QStringLiteral("collection"), name);
                }
                url.setQuery(query);
            }
            RestTransport::Request request = RestTransport::Request::get(url);
            request.abandonWith = guard;
            const QJsonValue answer = co_await connection_.transport().send(request);
            if (!*alive)
                co_return;
            delete guard.data();
            const QJsonObject body = answer.toObject();
            const qint64 sequence = body.value(QStringLiteral("sequence")).toString().toLongLong();
            const bool wasFailing = std::exchange(failing_, false);
            // Any different number is news: a restarted backend may count
            // anew. The answer to a wait about some collections names those
            // of them that changed; without that, anything may have.
            const bool news = sequence_ >= 0 && sequence != sequence_;
            const QJsonValue named = body.value(QStringLiteral("collections"));
            const bool forward = sequence > sequence_;
            sequence_ = sequence;
            if (wasFailing)
                emit reconnected();
            if (news && asked_ && forward && named.isArray()) {
                QStringList collections;
                for (const QJsonValue& c : named.toArray())
                    collections.append(c.toString());
                if (!collections.isEmpty())
                    emit changedIn(collections);
            } else if (news) {
                emit changed();
            }
        } catch (const ClientError&) {
            if (!*alive)
                co_return;
            // Abandoned for a wait that asks for more: not a failure.
            failed = !guard.isNull();
            delete guard.data();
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
