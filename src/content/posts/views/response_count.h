#pragma once

#include "content/posts/models/post.h"
#include "content/posts/views/count_line.h"

namespace oravel {

// How many responses a post has (0 when unknown), with the plural of "responses".
class ResponseCount : public CountLine {
    Q_OBJECT
public:
    explicit ResponseCount(const Post& post, QWidget* parent = nullptr);
};

}  // namespace oravel
