/*
 * Gives the shared post form its story variant, which adds a "where" and a "when" field to the
 * title and body. createExtraFields() builds those two fields with their validators, and store()
 * picks their texts up again by position. Whether story_ holds a story decides between adding a
 * new record and updating the existing one.
 */
#include "content/posts/forms/post_form_for_stories.h"

#include "content/forms/labelled_text_field.h"
#include "content/forms/stripped_date_time_now.h"
#include "content/posts/models/post_store.h"
#include "core/schema.h"
#include "platform/l10n/localization.h"

#include <stdexcept>

namespace oravel {

namespace {

// Builds a validator that returns a message for a bad text and nullopt for a good one. With a
// minimum of 8, "" gives emptyMessage, "Berlin" (6) asks for more detail and "Budapest" (8)
// passes. Spaces count towards the length, as the text is not trimmed here.
LabelledTextField::Validator specific(TextKey emptyMessage, int minimum)
{
    // Captured by value because the validator is called long after specific() has returned.
    return [emptyMessage, minimum](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return i18n(emptyMessage);
        if (text.size() < minimum)
            return i18n("posts.warnings.aBitMoreSpecific");
        return std::nullopt;
    };
}

}  // namespace

PostFormForStories::PostFormForStories(std::optional<Story> story, QWidget* parent)
    : PostForm({QStringLiteral("Story"), QStringLiteral("StoryPostForm"), i18nKey("posts.shareStory"),
                i18nKey("posts.editStory"), i18nKey("posts.storyPostFormErrorHeader"),
                i18nKey("posts.hints.titleOfYourStory"), i18nKey("posts.hints.whatHappened?"), 10000},
               story ? story->postId.value_or(QString()) : std::optional<QString>(),
               story ? story->title : QString(), story ? story->body : QString(), parent)
    , story_(std::move(story))
{
    // Called here rather than from the base constructor, where virtual calls would not reach this
    // class's createExtraFields() and story_ would not be set yet.
    build();
}

QList<PostForm::ExtraField> PostFormForStories::createExtraFields()
{
    where_ = new LabelledTextField({QStringLiteral("whereField"), i18nKey("posts.hints.whereDidThisHappen?"),
                                    i18nKey("posts.hints.exampleOfWhere"), 1, 2, whereMaxLength,
                                    specific(i18nKey("posts.hints.exampleOfWhere"), whereMinLength)});
    when_ = new LabelledTextField({QStringLiteral("whenField"), i18nKey("posts.hints.whenDidThisHappen?"),
                                   i18nKey("posts.hints.exampleOfWhen"), 1, 2, whenMaxLength,
                                   specific(i18nKey("posts.hints.exampleOfWhen"), whenMinLength)});
    // The order is a contract with store(), which reads "where" at index 0 and "when" at index 1.
    // A new story starts both with an empty text.
    return {
        {where_, QStringLiteral("draftWhereOfStory_"),
         story_ ? story_->experience.placeaddress.description : QString()},
        {when_, QStringLiteral("draftWhenOfStory_"), story_ ? story_->experience.datetime.description : QString()},
    };
}

QCoro::Task<> PostFormForStories::store(Values values)
{
    Story story;
    story.author = values.author;
    story.body = values.body;
    story.title = values.title;
    story.attribution = values.attribution;
    // Indexes follow the list returned by createExtraFields(); swapping one without the other
    // would store the place as the time.
    story.experience.placeaddress.description = values.extra.value(0);
    story.experience.datetime.description = values.extra.value(1);
    if (!story_) {
        story.datePublished = strippedDateTimeNow();
        story.status = schema::status::kPublished;
        story.statusContext = QString();
        co_await PostStore::add(story);
        co_return;
    }
    // Without an id there is no document to update, so the edit ends in an exception before the
    // store is called.
    if (!story_->postId || story_->postId->isEmpty())
        throw std::runtime_error("The story being edited has no id");
    // Category, publication date and status come from the story being edited, so an edit neither
    // republishes it nor changes its status.
    story.postId = story_->postId;
    story.category = story_->category;
    story.datePublished = story_->datePublished;
    story.status = story_->status;
    story.statusContext = story_->statusContext;
    story.dateModified = strippedDateTimeNow();
    co_await PostStore::update(std::move(story));
}

}  // namespace oravel
