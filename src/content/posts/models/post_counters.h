#pragma once

#include <QString>

namespace oravel {

// The counts readers leave on a post: a view and a report, each one
// increment on a new counter shard. Nobody waits for them; a failed write is
// neither retried nor reported.
class PostCounters {
public:
    static void countView(const QString& postId);
    static void countReport(const QString& postId);
};

}  // namespace oravel
