#pragma once

#include "content/posts/forms/post_form.h"
#include "content/posts/models/story.h"

namespace oravel {

// Sharing a first-hand story (what happened, where, when and a title), or
// editing one of the member's stories. Drafts and mode are kept under
// "draftTitleOfStory_", "draftBodyOfStory_", "draftWhenOfStory_",
// "draftWhereOfStory_" and "formModeOfStory_", each followed by the story's
// id or "null".
class PostFormForStories : public PostForm {
    Q_OBJECT
public:
    static constexpr int whereMinLength = 8;
    static constexpr int whereMaxLength = 200;
    static constexpr int whenMinLength = 10;
    static constexpr int whenMaxLength = 50;

    // With no story the form writes a new one.
    explicit PostFormForStories(std::optional<Story> story = std::nullopt, QWidget* parent = nullptr);

    LabelledTextField* whereField() const { return where_; }
    LabelledTextField* whenField() const { return when_; }

protected:
    QList<ExtraField> createExtraFields() override;
    QCoro::Task<> store(Values values) override;

private:
    std::optional<Story> story_;
    LabelledTextField* where_ = nullptr;
    LabelledTextField* when_ = nullptr;
};

}  // namespace oravel
