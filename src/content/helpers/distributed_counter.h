#pragma once

#include "core/resource_path.h"
#include "core/schema.h"
#include "core/value.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// A count many members change at once (views, reports, responses, replies),
// written as increments to shard documents under the counted document so
// writers never contend; the store keeps the total in the counted field.
// Make a new counter for every increment: each goes to its own new shard.
class DistributedCounter {
public:
    static inline const QString shardsCollection = schema::collection::kCounterShards;

    // `field` is a dotted path ("views", "a.b"). Creating writes nothing.
    DistributedCounter(core::ResourcePath countedDocument, QString field);

    const QString& shardId() const { return shardId_; }
    core::ResourcePath shardPath() const;

    // Sets the shard with merge to {field: increment by n}. Failures are
    // neither retried nor reported.
    QCoro::Task<> incrementBy(qint64 n) const;

    // The map a shard is merged with: {a: {b: increment by n}} for "a.b".
    static core::ValueMap incrementFields(const QString& field, qint64 n);

private:
    core::ResourcePath counted_;
    QString field_;
    QString shardId_;
};

}  // namespace oravel
