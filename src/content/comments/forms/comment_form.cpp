/*
 * Carries a comment from typing to a stored record. The constructor fills the field from the kept
 * draft, then edits feed the draft saver, and submit() validates, checks the profile, hands the
 * text to the subclass's store() and finally removes the draft. Subclass hooks decide what happens
 * after a send or a discard. Both the send and the discard dialog finish later, when the form may
 * already be gone, so their continuations watch it through a QPointer.
 */
#include "content/comments/forms/comment_form.h"

#include "app/keyboard_shortcuts.h"
#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/comments/forms/comment_form_actions.h"
#include "content/forms/body_form_field.h"
#include "content/forms/discard_button.h"
#include "content/forms/draft_saver.h"
#include "content/forms/show_discard_dialog.h"
#include "content/models/store_operation_error.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "theme/style_roles.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_stack.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace oravel {

namespace {

// The validator answers with the key of the message to show, or with nothing when the text is
// accepted.
BodyFormField::Setup bodySetup(std::function<QString()> hint)
{
    BodyFormField::Setup setup;
    setup.hint = std::move(hint);
    setup.maxLines = CommentForm::maxLines;
    setup.maxLength = CommentForm::maxLength;
    // Blanks alone pass: only an empty text is refused.
    setup.validator = [](const QString& text) -> std::optional<TextKey> {
        if (text.isEmpty())
            return i18nKey("general.writeSomething");
        return std::nullopt;
    };
    return setup;
}

// The author snippet of the kept profile; a profile without a username or a
// display name cannot sign a comment.
UserProfileSnippet signature()
{
    const auto& profile = UserProfilePreferences::profile();
    if (!profile)
        throw std::runtime_error("No profile is kept for the signed-in member");
    if (profile->username.value_or(QString()).isEmpty())
        throw std::runtime_error("The kept profile has no username");
    if (profile->displayName.value_or(QString()).isEmpty())
        throw std::runtime_error("The kept profile has no display name");
    return {*profile->username, *profile->displayName, profile->id};
}

// A signed-in member whose kept profile lacks a username or a display name
// is told to complete it, not that their comment failed.
bool profileIncomplete()
{
    // A display name of blanks alone counts as missing here, although signature() would let it
    // through. With no kept profile the answer is false; signature() then throws and submit()
    // reports that as a failed send.
    const auto& profile = UserProfilePreferences::profile();
    return profile && (profile->username.value_or(QString()).isEmpty() ||
                       profile->displayName.value_or(QString()).trimmed().isEmpty());
}

}  // namespace

// Members are initialised in the order the class declares them. setup_ has to stay first, because
// the draft key and the hint are read from it, and store_ and draftKey_ must precede the draft
// saver that receives them.
CommentForm::CommentForm(Setup setup, QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , draftKey_(setup_.draftKey)
    , store_(&preferenceStore())
    , field_(new BodyFormField(bodySetup(setup_.hint)))
    , actions_(new CommentFormActions([this] { fireAndForget(this, submit()); }, [this] { discard(); }))
    , draft_(new DraftSaver(store_, draftKey_, this))
    , signedIn_(accountService().currentUser().has_value())
{
    setObjectName(setup_.name);
    setSurfaceRole(this, SurfaceRole::Surface);
    setAttribute(Qt::WA_StyledBackground, true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::md, Spacing::sm, Spacing::md, Spacing::sm);
    column->setSpacing(Spacing::xs);
    // Both widgets were created without a parent; adding them to this layout makes the form their
    // parent and so their owner.
    column->addWidget(field_);
    column->addWidget(actions_);
    setTabOrder(field_->editor(), actions_->discardButton());
    // Filled before listening, so showing a draft does not store it again.
    const auto kept = store_ ? store_->getString(draftKey_) : std::nullopt;
    // The start text is used only when no draft is stored; for an edit, a kept draft therefore
    // wins over the comment's current text.
    field_->setText(kept.value_or(setup_.startText));
    connect(field_, &BodyFormField::edited, this, &CommentForm::onEdited);
    // Ctrl+Enter sends from anywhere in the form, as the send button would.
    auto* send = new QShortcut(this);
    send->setKeys(KeyboardShortcuts::send());
    send->setContext(Qt::WidgetWithChildrenShortcut);
    connect(send, &QShortcut::activated, this, [this] {
        // Going through click() sends the shortcut down the same path as a press of the button.
        if (sendButton()->isEnabled())
            sendButton()->click();
    });
}

CommentForm::~CommentForm() = default;

DiscardButton* CommentForm::discardButton() const
{
    return actions_->discardButton();
}

QToolButton* CommentForm::sendButton() const
{
    return actions_->sendButton();
}

void CommentForm::hideEvent(QHideEvent* event)
{
    // A closing form keeps the typing of its last half second.
    draft_->flush();
    QWidget::hideEvent(event);
}

void CommentForm::onEdited(const QString& text)
{
    // signedIn_ was read once in the constructor, so signing in while the form is open does not
    // unlock it.
    if (signedIn_) {
        draft_->schedule(text);
        return;
    }
    // Closing the screen from inside the editor's own key handling is left
    // until that handling is done.
    QMetaObject::invokeMethod(this, &CommentForm::refuseSignedOut, Qt::QueuedConnection);
}

void CommentForm::refuseSignedOut()
{
    // Every edit queues its own call. Once the first has cleared the field, those still waiting
    // find it empty and stop here, so the message appears once and only one screen closes.
    if (field_->text().isEmpty())
        return;
    // The bars and the message are fetched before closing, because closing may take this form with
    // it.
    MessageBars& bars = MessageBars::of(this);
    const QString message = i18n(setup_.texts->pleaseSignIn);
    field_->clear();
    closeTopMost(setup_.closeResult);
    bars.showPlain(message);
}

void CommentForm::closeTopMost(const QVariant& value)
{
    // An overlay goes first; the router's page is popped only when closeTop() reports that it
    // closed nothing.
    if (OverlayStack::of(this).closeTop(value))
        return;
    Navigator::pop(value);
}

OverlayLayer* CommentForm::discard()
{
    if (field_->text().isEmpty())
        return nullptr;
    QPointer<CommentForm> self(this);
    return showDiscardDialog(this, [self] {
        if (!self)
            return;
        // The hook runs last because a subclass may close the sheet that holds this form.
        self->draft_->forget();
        self->field_->clear();
        self->afterDiscard();
    });
}

void CommentForm::askToCompleteProfile()
{
    // The button's action captures nothing, so it still works if the bar outlasts the form.
    MessageBars::of(this).showPersistent(i18n("userProfile.addDisplayName"), i18n("buttons.openProfile"),
                                         [] { Navigator::push(Routes::privateProfile()); });
}

QCoro::Task<> CommentForm::submit()
{
    // sending_ turns away a second send while the first still waits for the store, which would
    // otherwise store the comment twice.
    if (sending_ || !field_->validate())
        co_return;
    // The text stays, as a draft, for when the profile is complete.
    if (profileIncomplete()) {
        draft_->flush();
        askToCompleteProfile();
        co_return;
    }
    // Set only after the checks above, so a refused send leaves the form ready for another try.
    sending_ = true;
    QPointer<CommentForm> self(this);
    // The values needed after the wait are copied into the coroutine, since the form may be
    // deleted meanwhile. Past the co_await no member may be touched until self has been checked.
    QPointer<PreferenceStore> preferences = store_;
    const QString key = draftKey_;
    const QString name = setup_.name;
    const QString closeResult = setup_.closeResult;
    // Null means success. The test below uses isNull() so that an exception with an empty message
    // still counts as a failure.
    QString failure;
    try {
        // signature() is called inside the try, so a profile it rejects ends up in failure like an
        // error of the store.
        co_await store(field_->text(), signature());
    } catch (const StoreOperationError& error) {
        failure = QStringLiteral("Exception: ") + error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isNull()) {
        NamedLogger::get(name).error(failure);
        if (!self)
            co_return;
        self->sending_ = false;
        // closeTopMost() closes whatever is on top, so a form hidden during the send must not call
        // it: it would close someone else's screen. The success path checks visibility before
        // afterSent() for the same reason.
        if (self->isVisible()) {
            MessageBars& bars = MessageBars::of(self);
            self->closeTopMost(closeResult);
            bars.showFailure(failure);
        }
        co_return;
    }
    // Done through the store, before looking at self: the comment is stored even if the form is
    // gone, and a draft left behind would offer the sent text again.
    if (preferences)
        preferences->remove(key);
    if (!self)
        co_return;
    self->sending_ = false;
    self->draft_->forget();
    emit self->sent();
    if (self->isVisible()) {
        self->field_->clear();
        self->afterSent();
    }
}

}  // namespace oravel
