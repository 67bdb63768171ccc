/*
 * Gives the shared post form its news variant: texts, body limit and starting values go to the
 * base constructor, and store() turns submitted values into a News record. Whether news_ holds a
 * post decides between adding and updating.
 */
#include "content/posts/forms/post_form_for_news.h"

#include "content/forms/stripped_date_time_now.h"
#include "content/posts/models/post_store.h"
#include "core/schema.h"

#include <stdexcept>

namespace oravel {

// The base is initialized before news_, so it still reads news before the move empties it. A post
// without an id passes an empty string, which stays distinct from the nullopt of a new post.
PostFormForNews::PostFormForNews(std::optional<News> news, QWidget* parent)
    : PostForm({QStringLiteral("News"), QStringLiteral("PostFormForNews"), i18nKey("posts.shareNews"),
                i18nKey("posts.editNews"), i18nKey("posts.newsPostFormErrorHeader"),
                i18nKey("posts.hints.titleOfYourNews"), i18nKey("posts.hints.whatIsTheNews?"), bodyMaxLength},
               news ? news->postId.value_or(QString()) : std::optional<QString>(),
               news ? news->title : QString(), news ? news->body : QString(), parent)
    , news_(std::move(news))
{
    build();
}

QCoro::Task<> PostFormForNews::store(Values values)
{
    News news;
    news.author = values.author;
    news.body = values.body;
    news.title = values.title;
    news.attribution = values.attribution;
    if (!news_) {
        news.datePublished = strippedDateTimeNow();
        news.status = schema::status::kPublished;
        news.statusContext = QString();
        co_await PostStore::add(news);
        co_return;
    }
    // Checked before anything is written; the exception reaches whoever awaits the task.
    if (!news_->postId || news_->postId->isEmpty())
        throw std::runtime_error("The news post being edited has no id");
    // The record started blank, so what the form does not edit is carried over from the post being
    // edited, and only dateModified is new.
    news.postId = news_->postId;
    news.category = news_->category;
    news.datePublished = news_->datePublished;
    news.status = news_->status;
    news.statusContext = news_->statusContext;
    news.dateModified = strippedDateTimeNow();
    co_await PostStore::update(std::move(news));
}

}  // namespace oravel
