/*
 * Puts the replies of one response under a header that opens and closes them. A change in the
 * CommentList's state runs render, which picks a view and passes it to showView: a fresh one for
 * loading, failure and offline, or a kept one for the empty and list states. The panel and its
 * CommentStream are built when the list state is first reached, so the other methods check them
 * for null. The header depends on count_ and on whether the panel is open, and retranslate
 * rewrites it when either changes.
 */
#include "content/comments/views/reply_stream.h"

#include "content/comments/views/comment_stream.h"
#include "content/comments/views/count_header.h"
#include "content/comments/views/stream_views.h"
#include "content/views/check_internet.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "platform/l10n/localization.h"
#include "views/expandable_panel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace oravel {

namespace {

// Replies sit indented under the response they answer.
constexpr int replyIndent = 24;

}  // namespace

ReplyStream::ReplyStream(const Response& response, bool postAuthor, bool translate, QWidget* parent)
    : QWidget(parent)
    , response_(response)
    , count_(response.replies)
    , postAuthor_(postAuthor)
    , translate_(translate)
    , list_(new CommentList(CommentList::Kind::Replies,
                            CommentList::repliesOf(response.postId, response.responseId.value_or(QString())), this))
    , views_(new StreamViews(this))
    , nothing_(new QWidget)
{
    setObjectName(QStringLiteral("ReplyStream"));
    nothing_->setObjectName(QStringLiteral("noReplies"));
    nothing_->setFixedHeight(0);
    // The stack takes ownership of nothing_ here, which was created without a parent, so it is
    // freed with this widget even if the empty state never comes.
    views_->showKept(nothing_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(views_);
    connect(list_, &CommentList::stateChanged, this, &ReplyStream::render);
    // The signal reports later changes; this call shows the state the list is in already.
    render();
}

QString ReplyStream::headerText(std::optional<qint64> count, bool open)
{
    if (open)
        return i18n("replies.hideReplies");
    return CountHeader::text(count, i18nKey("replies.viewOneReply"), i18nKey("replies.viewReplies"),
                             CountHeader::Shape::CountInParentheses);
}

QWidget* ReplyStream::shownView() const
{
    return views_->currentWidget();
}

void ReplyStream::render()
{
    switch (list_->state()) {
    case CommentList::State::Loading:
        showView(new IsFetching, false);
        return;
    case CommentList::State::Failed:
        showView(new QueryError(i18nKey("replies.replies"), list_->errorText()), false);
        return;
    case CommentList::State::Offline:
        showView(new CheckInternet(list_->isConnected(), list_->connectivity()), false);
        return;
    case CommentList::State::Empty:
        showView(nothing_, true);
        return;
    case CommentList::State::List:
        break;
    }
    // Built once and reused by later renders, so the replies stay open or closed as the reader
    // left them. A loading or failure view in between replaces the panel on screen but does not
    // destroy it.
    if (!panel_) {
        auto* indented = new QWidget;
        auto* column = new QVBoxLayout(indented);
        column->setContentsMargins(replyIndent, 0, 0, 0);
        stream_ = new CommentStream(listId, *list_, translate_, postAuthor_, response_);
        // As high as its replies, up to the list height: a short list
        // leaves no blank space above the next response.
        stream_->setHeightFollowsContent(listHeight);
        column->addWidget(stream_);
        panel_ = new ExpandablePanel(QString(), indented);
        panel_->setObjectName(QStringLiteral("repliesPanel"));
        connect(panel_, &ExpandablePanel::expandedChanged, this, &ReplyStream::retranslate);
        // The panel was created with an empty title, and retranslate needs panel_ to be set before
        // it can fill it in.
        retranslate();
    }
    showView(panel_, true);
}

void ReplyStream::showView(QWidget* view, bool kept)
{
    // Lifting the limit for other views matters as much as setting it: after an empty state the
    // height is capped at 0, and a first reply would stay invisible without the reset to
    // QWIDGETSIZE_MAX.
    if (kept)
        views_->showKept(view);
    else
        views_->showTransient(view);
    // An empty stream takes no room at all.
    setMaximumHeight(view == nothing_ ? 0 : QWIDGETSIZE_MAX);
}

void ReplyStream::setResponse(const Response& response)
{
    response_ = response;
    count_ = response.replies;
    retranslate();
}

void ReplyStream::setTranslate(bool translate)
{
    // Stored as well as passed on, because a stream built later in render starts from this value.
    translate_ = translate;
    if (stream_)
        stream_->setTranslate(translate);
}

void ReplyStream::retranslate()
{
    if (panel_)
        panel_->setTitle(headerText(count_, panel_->isExpanded()));
}

void ReplyStream::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

}  // namespace oravel
