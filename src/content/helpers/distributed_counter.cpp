/*
 * Adds to a counter by merging increments into a shard document below the counted one. Each
 * counter object draws a random shard id once and keeps it, so its increments go to the same shard
 * while other objects write to their own.
 */
#include "content/helpers/distributed_counter.h"

#include "app/platform_services.h"
#include "core/value.h"
#include "platform/backend/document_store_service.h"

#include <QUuid>

namespace oravel {

DistributedCounter::DistributedCounter(core::ResourcePath countedDocument, QString field)
    : counted_(std::move(countedDocument))
    , field_(std::move(field))
    , shardId_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

core::ResourcePath DistributedCounter::shardPath() const
{
    return counted_.child(shardsCollection).child(shardId_);
}

core::ValueMap DistributedCounter::incrementFields(const QString& field, qint64 n)
{
    const QStringList parts = field.split(QLatin1Char('.'));
    core::Value value = core::Value::increment(core::Value::integer(n));
    // Wraps from the last part outwards: "stats.views" with 2 becomes a map stats holding a map
    // views with an increment of 2. A name without dots gives a single entry.
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        value = core::Value::map({{*part, value}});
    return value.toMap();
}

QCoro::Task<> DistributedCounter::incrementBy(qint64 n) const
{
    const core::ResourcePath shard = shardPath();
    const core::ValueMap fields = incrementFields(field_, n);
    try {
        co_await documentStore().merge(shard, fields);
    } catch (const std::exception&) {
        // A lost increment is accepted; nobody waits for it.
    }
}

}  // namespace oravel
