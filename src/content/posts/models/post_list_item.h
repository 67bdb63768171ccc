#pragma once

#include "content/posts/models/any_post.h"
#include "core/document.h"

#include <optional>

namespace oravel {

// One entry of a post list, read from its document once: a story or news
// post, a post of a category the app does not know, or a document that cannot
// be read at all. Each keeps its place in the list.
struct PostListItem {
    enum class Kind { Post, UnknownCategory, Unreadable };

    QString id;
    core::Timestamp updateTime;  // a change of it means the post changed
    Kind kind = Kind::Unreadable;
    std::optional<AnyPost> post;  // a Story or News for Kind::Post only

    // Reads a post document; an unknown category is logged on "Post".
    static PostListItem read(const core::Document& document);

    // Same document, same version: nothing to redraw.
    bool sameVersion(const PostListItem& other) const { return id == other.id && updateTime == other.updateTime; }
};

}  // namespace oravel
