#pragma once

#include "content/posts/models/post.h"
#include "views/card.h"

namespace oravel {

class License;

// What is known about a post beyond its text: its licence, its views and
// relevance, and when it was published and last changed, with the time.
class PostMetaCard : public Card {
    Q_OBJECT
public:
    explicit PostMetaCard(const Post& post, QWidget* parent = nullptr);

    License* license() const { return license_; }

private:
    License* license_;
};

}  // namespace oravel
