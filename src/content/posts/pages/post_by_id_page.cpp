/*
 * Shows a post of which only the id is known. The constructor puts up a spinner and starts load(),
 * which fetches the post and then adds either its detail page or a message label to the stack and
 * makes it current. The spinner's page stays in the stack, so isLoading() only has to compare it
 * with the current widget.
 */
#include "content/posts/pages/post_by_id_page.h"

#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "helpers/fire_and_forget.h"
#include "views/circular_progress.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravel {

PostByIdPage::PostByIdPage(QString postId, QWidget* parent)
    : QStackedWidget(parent)
    , postId_(std::move(postId))
    , loading_(new QWidget)
{
    setObjectName(QStringLiteral("PostByIdPage"));
    auto* centre = new QVBoxLayout(loading_);
    auto* spinner = new CircularProgress;
    spinner->setValue(-1);
    centre->addWidget(spinner, 0, Qt::AlignCenter);
    addWidget(loading_);
    fireAndForget(this, load());
}

QCoro::Task<> PostByIdPage::load()
{
    // The page may be destroyed while the fetch is suspended, so after the wait both paths check
    // this pointer before they touch a member.
    QPointer<PostByIdPage> self(this);
    std::optional<AnyPost> post;
    try {
        post = co_await PostStore::get(postId_);
    } catch (const std::exception&) {
        if (!self)
            co_return;
        showMessage(failedText);
        co_return;
    }
    if (!self)
        co_return;
    if (!post) {
        showMessage(notFoundText);
        co_return;
    }
    detail_ = new PostDetailPage(std::move(*post), false);
    addWidget(detail_);
    setCurrentWidget(detail_);
}

void PostByIdPage::showMessage(const QString& text)
{
    message_ = text;
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("postByIdMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    addWidget(label);
    setCurrentWidget(label);
}

QString PostByIdPage::message() const
{
    return message_;
}

bool PostByIdPage::isLoading() const
{
    return currentWidget() == loading_;
}

QVariant PostByIdPage::backResult() const
{
    // An invalid variant until the post has loaded, and also when loading ended in a message.
    return detail_ ? detail_->backResult() : QVariant();
}

}  // namespace oravel
