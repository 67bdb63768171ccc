#include "platform/backend/change_feed.h"

#include "core/error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"

#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

#include <qcoro/qcorotimer.h>

namespace oravel {

ChangeFeed::ChangeFeed(BackendConnection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
}

ChangeFeed::~ChangeFeed()
{
    *alive_ = false;
}

void ChangeFeed::acquire()
{
    ++listeners_;
    if (!polling_)
        poll();
}

void ChangeFeed::release()
{
    listeners_ = std::max(0, listeners_ - 1);
}

QCoro::Task<> ChangeFeed::poll()
{
    const auto alive = alive_;
    polling_ = true;
    while (*alive && listeners_ > 0) {
        const QUrl changesUrl = connection_.endpoints().changes;
        if (changesUrl.isEmpty()) {
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(hostedIntervalMs);
            co_await tick;
            if (*alive && listeners_ > 0)
                emit changed();
            continue;
        }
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
        } catch (const core::Error&) {
            failed = true;
        }
        if (failed && *alive) {
            failing_ = true;
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(retryDelayMs);
            co_await wait;
        }
    }
    if (*alive)
        polling_ = false;
}

}  // namespace oravel
