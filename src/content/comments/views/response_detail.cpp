/*
 * Adds to the shared comment body what a response has beyond it: a reply link with a keyboard
 * shortcut, and the stream of replies. addExtras builds both from response_, postAuthor_ and the
 * current translate setting. Until it has run, replyLink_ and replies_ are null, so the setters
 * and retextLink test them first.
 */
#include "content/comments/views/response_detail.h"

#include "app/keyboard_shortcuts.h"
#include "content/comments/forms/reply_form.h"
#include "content/comments/views/reply_stream.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace oravel {

ResponseDetail::ResponseDetail(const Response& response, bool published, bool postAuthor, bool translate,
                               QWidget* parent)
    : CommentDetail(response, published, translate, CommentTexts::response(), parent)
    , response_(response)
    , postAuthor_(postAuthor)
{
    setObjectName(QStringLiteral("ResponseDetail"));
    // Called after the member initializers, since addExtras reads response_ and postAuthor_. A
    // virtual call made while the base class is still under construction would not reach this
    // class's overrides.
    start();
}

void ResponseDetail::addExtras(QVBoxLayout* column)
{
    replyLink_ = new QPushButton;
    replyLink_->setObjectName(QStringLiteral("replyLink"));
    setButtonRole(replyLink_, ButtonRole::Text);
    replyLink_->setFlat(true);
    replyLink_->setCursor(Qt::PointingHandCursor);
    connect(replyLink_, &QPushButton::clicked, this, &ResponseDetail::openReplyForm);
    // R replies while the focus is anywhere in this response or its replies.
    auto* reply = new QShortcut(this);
    reply->setKeys(KeyboardShortcuts::reply());
    reply->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut clicks the button instead of opening the form itself, so both ways share one
    // path and a disabled button blocks both.
    connect(reply, &QShortcut::activated, replyLink_, &QPushButton::click);
    column->addWidget(replyLink_, 0, Qt::AlignLeading);
    replies_ = new ReplyStream(response_, postAuthor_, translate());
    column->addWidget(replies_);
    retextLink();
}

void ResponseDetail::setResponse(const Response& response)
{
    // Kept even without a reply stream: addExtras builds the stream from this copy, and
    // openReplyForm reads it at the time of the click.
    response_ = response;
    if (replies_)
        replies_->setResponse(response);
}

void ResponseDetail::openReplyForm()
{
    ReplyForm::openSheet(this, response_.postId, response_.responseId.value_or(QString()), response_.author);
}

void ResponseDetail::setTranslate(bool translate)
{
    CommentDetail::setTranslate(translate);
    if (replies_)
        replies_->setTranslate(translate);
}

void ResponseDetail::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retextLink();
    CommentDetail::changeEvent(event);
}

void ResponseDetail::retextLink()
{
    // A language change can arrive before addExtras has created the link; addExtras then sets the
    // text itself.
    if (!replyLink_)
        return;
    replyLink_->setText(i18n("replies.reply"));
    replyLink_->setAccessibleName(replyLink_->text());
}

}  // namespace oravel
