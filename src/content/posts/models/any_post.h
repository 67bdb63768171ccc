#pragma once

#include "content/posts/models/news.h"
#include "content/posts/models/post.h"
#include "content/posts/models/story.h"

#include <variant>

namespace oravel {

// A post of whichever kind its document holds: a Story for "story", News for
// "news", a plain Post for any other category.
using AnyPost = std::variant<Post, News, Story>;

// Reads a post document by its category; throws RecordFormatError when its
// body is not text.
AnyPost readAnyPost(const QString& id, const core::ValueMap& map);

// The Post part of any kind of post.
const Post& asPost(const AnyPost& post);

}  // namespace oravel
