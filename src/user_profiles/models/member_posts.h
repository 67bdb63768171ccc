#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace oravel {

// A member's published posts as their public profile counts them.
class MemberPosts {
public:
    // Counted by the store without reading the posts; failures propagate.
    static QCoro::Task<qint64> publishedCount(QString authorId);
};

}  // namespace oravel
