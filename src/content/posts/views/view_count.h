#pragma once

#include "content/posts/models/post.h"
#include "content/posts/views/count_line.h"

namespace oravel {

// How often a post has been viewed (0 when unknown), with the plural of "views".
class ViewCount : public CountLine {
    Q_OBJECT
public:
    explicit ViewCount(const Post& post, QWidget* parent = nullptr);
};

}  // namespace oravel
