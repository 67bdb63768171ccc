#pragma once

#include "content/comments/models/reply.h"
#include "content/comments/models/response.h"
#include "core/document.h"

#include <variant>

namespace oravel {

// One entry of a comment list, read from its document once: a response, a
// reply, or a document that cannot be read (it keeps its place, empty).
struct CommentListItem {
    QString id;
    core::Timestamp updateTime;  // a change of it means the comment changed
    std::variant<std::monostate, Response, Reply> comment;

    static CommentListItem readResponse(const core::Document& document);
    static CommentListItem readReply(const core::Document& document);

    bool isReadable() const { return !std::holds_alternative<std::monostate>(comment); }
    // The Content part of a readable comment; null for an unreadable one.
    const Content* content() const;
};

}  // namespace oravel
