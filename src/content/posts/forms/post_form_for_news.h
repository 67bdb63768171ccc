#pragma once

#include "content/posts/forms/post_form.h"
#include "content/posts/models/news.h"

namespace oravel {

// Sharing a news post (a title and a text), or editing one of the member's
// news posts. Drafts and mode are kept under "draftTitleOfNews_",
// "draftBodyOfNews_" and "formModeOfNews_", each followed by the post's id
// or "null".
class PostFormForNews : public PostForm {
    Q_OBJECT
public:
    static constexpr int bodyMaxLength = 2000;

    // With no post the form writes a new one.
    explicit PostFormForNews(std::optional<News> news = std::nullopt, QWidget* parent = nullptr);

protected:
    QCoro::Task<> store(Values values) override;

private:
    std::optional<News> news_;
};

}  // namespace oravel
