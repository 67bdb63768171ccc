/*
 * Fills in what the shared comment form leaves open for replies: draft key, hint, record and
 * closing. Whether editing_ holds a reply decides between an edit and a new reply, both for the
 * draft and start text and for updating or adding in store(). The sheet yields sentValue after a
 * successful send and closeValue after a refusal or failure, so the two endings can be told apart.
 */
#include "content/comments/forms/reply_form.h"

#include "content/comments/models/comment_draft_keys.h"
#include "content/comments/models/reply_store.h"
#include "content/forms/body_form_field.h"
#include "content/forms/stripped_date_time_now.h"
#include "core/schema.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <utility>

namespace oravel {

namespace {

// An edit is keyed by the reply's own id, a new reply by the response it answers; a reply without
// an id falls back to an empty one.
QString keyFor(const QString& responseId, const std::optional<Reply>& editing)
{
    return editing ? CommentDraftKeys::editedReply(editing->replyId.value_or(QString()))
                   : CommentDraftKeys::newReply(responseId);
}

}  // namespace

// The base class is initialised before the members, so responseId and editing are still intact
// when the key and start text are read, and only then moved. The hint keeps just the name and is
// translated at each call.
ReplyForm::ReplyForm(QString postId, QString responseId, UserProfileSnippet responseAuthor,
                     std::optional<Reply> editing, QWidget* parent)
    : CommentForm({QStringLiteral("ReplyForm"), keyFor(responseId, editing), editing ? editing->body : QString(),
                   [name = responseAuthor.displayName] { return i18n("replies.replyToHintText", name); },
                   &CommentTexts::reply(), closeValue},
                  parent)
    , postId_(std::move(postId))
    , responseId_(std::move(responseId))
    , editing_(std::move(editing))
{
}

OverlayLayer* ReplyForm::openSheet(QWidget* context, const QString& postId, const QString& responseId,
                                   const UserProfileSnippet& responseAuthor, std::optional<Reply> editing)
{
    OverlayStack& overlays = OverlayStack::of(context);
    auto* form = new ReplyForm(postId, responseId, responseAuthor, std::move(editing));
    // The sheet gets the form's preferred height plus 40: a form asking for 160 is shown at 200.
    OverlayLayer* sheet = overlays.showBottomSheet(form, form->sizeHint().height() + 40);
    form->field()->setFocus();
    return sheet;
}

QCoro::Task<> ReplyForm::store(QString text, UserProfileSnippet author)
{
    if (editing_) {
        // Working on a copy keeps the fields not set here, such as datePublished, status and
        // attribution, and leaves editing_ unchanged if the update fails.
        Reply edited = *editing_;
        edited.author = std::move(author);
        edited.body = std::move(text);
        edited.postId = postId_;
        edited.responseId = responseId_;
        edited.dateModified = strippedDateTimeNow();
        co_await ReplyStore::update(std::move(edited));
        co_return;
    }
    Reply reply;
    reply.author = std::move(author);
    reply.body = std::move(text);
    reply.datePublished = strippedDateTimeNow();
    reply.postId = postId_;
    reply.responseId = responseId_;
    reply.status = schema::status::kPublished;
    reply.statusContext = QString();
    // Reads the username from the record, because the author parameter was moved into it above.
    reply.attribution = Content::commentAttribution(reply.author.username);
    co_await ReplyStore::add(std::move(reply));
}

// The discard dialog closes itself, then the top-most screen: this sheet.
void ReplyForm::afterDiscard()
{
    OverlayStack::of(this).closeTop();
}

void ReplyForm::afterSent()
{
    closeTopMost(sentValue);
}

}  // namespace oravel
