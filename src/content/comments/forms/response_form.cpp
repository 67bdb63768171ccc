/*
 * Adapts the shared comment form to responses, both new ones to a post and edits of an existing
 * one. An edit is recognised by editing_, which selects the draft key, the start text and the
 * store call. The two part again after a send: an edit closes its screen with sentValue, while a
 * new response leaves the form in place, emptied by the base class and ready for another.
 */
#include "content/comments/forms/response_form.h"

#include "content/comments/models/comment_draft_keys.h"
#include "content/comments/models/response_store.h"
#include "content/forms/body_form_field.h"
#include "content/forms/stripped_date_time_now.h"
#include "core/schema.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QApplication>

#include <utility>

namespace oravel {

namespace {

// Edits are keyed by the response's id and new responses by the post's, so the draft of a new
// response belongs to its post.
QString keyFor(const QString& postId, const std::optional<Response>& editing)
{
    return editing ? CommentDraftKeys::editedResponse(editing->responseId.value_or(QString()))
                   : CommentDraftKeys::newResponse(postId);
}

}  // namespace

// postId and editing are read for the base class first and moved into the members afterwards; the
// base is initialised before them whatever the order written here.
ResponseForm::ResponseForm(QString postId, std::optional<Response> editing, QWidget* parent)
    : CommentForm({QStringLiteral("ResponseForm"), keyFor(postId, editing), editing ? editing->body : QString(),
                   [] { return i18n("responses.respondHintText"); }, &CommentTexts::response(), closeValue},
                  parent)
    , postId_(std::move(postId))
    , editing_(std::move(editing))
{
}

OverlayLayer* ResponseForm::openEditSheet(QWidget* context, const Response& response)
{
    OverlayStack& overlays = OverlayStack::of(context);
    // The post id comes from the response itself, so the caller has only one thing to pass.
    auto* form = new ResponseForm(response.postId, response);
    OverlayLayer* sheet = overlays.showBottomSheet(form, form->sizeHint().height() + 40);
    // Focus is set once the sheet holds the form, so the member can type straight away.
    form->field()->setFocus();
    return sheet;
}

QCoro::Task<> ResponseForm::store(QString text, UserProfileSnippet author)
{
    if (editing_) {
        // The copy carries over what an edit must not change, such as the id, the publication date
        // and the post.
        Response edited = *editing_;
        edited.author = std::move(author);
        edited.body = std::move(text);
        edited.dateModified = strippedDateTimeNow();
        co_await ResponseStore::update(std::move(edited));
        co_return;
    }
    Response response;
    response.author = std::move(author);
    response.body = std::move(text);
    response.datePublished = strippedDateTimeNow();
    response.postId = postId_;
    response.status = schema::status::kPublished;
    response.statusContext = QString();
    response.attribution = Content::commentAttribution(response.author.username);
    // Only the local record is moved; postId_ stays valid, so the same form can send another
    // response to this post.
    co_await ResponseStore::add(postId_, std::move(response));
}

// An edit sheet closes once its edit is stored, as the reply sheets do:
// left open and empty, whatever was typed next would replace the response.
void ResponseForm::afterSent()
{
    if (editing_) {
        closeTopMost(sentValue);
        return;
    }
    // Focus is dropped only when it lies inside this form, so a send that ends after the member
    // has moved elsewhere does not disturb them.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

}  // namespace oravel
