#include "content/comments/views/reply_stream.h"

#include "content/comments/views/comment_stream.h"
#include "content/views/is_fetching.h"
#include "content/views/query_error.h"
#include "helpers/number_formatter.h"
#include "platform/l10n/localization.h"
#include "views/expandable_panel.h"

#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

namespace {

// Replies sit indented under the response they answer.
constexpr int replyIndent = 24;

}  // namespace

ReplyStream::ReplyStream(const Response& response, bool postAuthor, bool translate, QWidget* parent)
    : QWidget(parent)
    , count_(response.replies)
    , postAuthor_(postAuthor)
    , translate_(translate)
    , list_(new CommentList(CommentList::Kind::Replies,
                            CommentList::repliesOf(response.postId, response.responseId.value_or(QString())), this))
    , views_(new QStackedWidget(this))
    , nothing_(new QWidget)
{
    setObjectName(QStringLiteral("ReplyStream"));
    nothing_->setObjectName(QStringLiteral("noReplies"));
    nothing_->setFixedHeight(0);
    views_->addWidget(nothing_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(views_);
    connect(list_, &CommentList::stateChanged, this, &ReplyStream::render);
    render();
}

QString ReplyStream::headerText(std::optional<qint64> count, bool open)
{
    if (open)
        return i18n("replies.hideReplies");
    if (count == 1)
        return i18n("replies.viewOneReply");
    return i18n("replies.viewReplies") + QStringLiteral(" (") + formatCount(count.value_or(0)) + QLatin1Char(')');
}

QWidget* ReplyStream::shownView() const
{
    return views_->currentWidget();
}

void ReplyStream::render()
{
    switch (list_->state()) {
    case CommentList::State::Loading:
        showView(new IsFetching);
        return;
    case CommentList::State::Failed:
        showView(new QueryError(i18nKey("replies.replies"), list_->errorText()));
        return;
    case CommentList::State::Empty:
        showView(nothing_);
        return;
    case CommentList::State::List:
        break;
    }
    if (!panel_) {
        auto* indented = new QWidget;
        auto* column = new QVBoxLayout(indented);
        column->setContentsMargins(replyIndent, 0, 0, 0);
        stream_ = new CommentStream(listId, *list_, translate_);
        stream_->setFixedHeight(listHeight);
        column->addWidget(stream_);
        panel_ = new ExpandablePanel(QString(), indented);
        panel_->setObjectName(QStringLiteral("repliesPanel"));
        connect(panel_, &ExpandablePanel::expandedChanged, this, &ReplyStream::retranslate);
        views_->addWidget(panel_);
        retranslate();
    }
    showView(panel_);
}

void ReplyStream::showView(QWidget* view)
{
    if (transient_ && transient_ != view) {
        views_->removeWidget(transient_);
        transient_->deleteLater();
        transient_ = nullptr;
    }
    if (view != nothing_ && view != panel_) {
        transient_ = view;
        views_->addWidget(view);
    }
    views_->setCurrentWidget(view);
    // An empty stream takes no room at all.
    setMaximumHeight(view == nothing_ ? 0 : QWIDGETSIZE_MAX);
}

void ReplyStream::setTranslate(bool translate)
{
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
