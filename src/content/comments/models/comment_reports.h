#pragma once

#include "content/comments/models/reply.h"
#include "content/comments/models/response.h"

namespace oravel {

// A confirmed report of a comment: one more in the distributed counter
// `reports` of the comment's document, as a post report counts on the post.
// Nobody waits for it and a lost increment is not reported.
class CommentReports {
public:
    static void count(const Response& response);
    static void count(const Reply& reply);
};

}  // namespace oravel
