#pragma once

#include "content/posts/models/post.h"
#include "content/posts/views/count_line.h"

namespace oravel {

// A post's relevance: its views plus its responses (each 0 when unknown),
// labelled `posts.relevance`.
class RelevanceScore : public CountLine {
    Q_OBJECT
public:
    explicit RelevanceScore(const Post& post, QWidget* parent = nullptr);

    static qint64 scoreOf(const Post& post) { return post.views.value_or(0) + post.responses.value_or(0); }
};

}  // namespace oravel
