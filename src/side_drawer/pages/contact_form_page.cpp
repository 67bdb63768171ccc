/*
 * Lays out a form from a list of fields and carries its message from the button press to the
 * closing of the page. Typing goes from a field to its draft saver and so to the preference store.
 * submit() passes a row of gates, then hands over to the derived class's send() and waits. Because
 * the page can be destroyed during that wait, the code after it works from local copies and checks
 * its pointers. Success removes the drafts and closes the form; failure leaves them and frees the
 * button.
 */
#include "side_drawer/pages/contact_form_page.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/forms/draft_saver.h"
#include "content/forms/submit_button.h"
#include "content/models/failure_message.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "side_drawer/pages/contact_form_selector_page.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/keyed_label.h"
#include "views/top_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace oravel {

namespace {

constexpr int margin = 20;
constexpr int gap = 20;
// The form stays a moment on its progress after sending, so the member sees it went.
constexpr std::chrono::seconds settle{2};

}  // namespace

// Fields and savers are appended in the same pass, so the two lists match by index. The saver
// needs its draft key from the first moment, as the stored text is read back before the field is
// shown.
ContactFormPage::ContactFormPage(const QString& name, TextKey title, const QList<Field>& fields,
                                 const Outcome& outcome, QWidget* parent)
    : PageScaffold(name, parent)
    , outcome_(outcome)
    , store_(&preferenceStore())
    , column_(new QVBoxLayout)
    , submit_(new SubmitButton)
    , signedIn_(accountService().currentUser().has_value())
{
    auto* heading = new KeyedLabel(title);
    setTextRole(heading, TextRole::TitleLarge);
    setTopBar(new TopBar(heading, TopBar::DefaultLeading::Back));

    auto* content = new QWidget;
    content->setObjectName(name + QStringLiteral("Content"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(gap);
    column_->setSpacing(gap);
    outer->addLayout(column_);
    outer->addWidget(submit_);
    outer->addStretch(1);

    for (const Field& entry : fields) {
        auto* field = new FormTextField(entry.setup);
        field->setObjectName(entry.name);
        auto* draft = new DraftSaver(store_, entry.draftKey, this);
        // Filled before listening, so restoring a draft does not store it again.
        field->setText(draft->stored());
        connect(field, &FormTextField::edited, draft, &DraftSaver::schedule);
        column_->addWidget(field);
        // The button joined the layout before the fields, so it is moved behind each new field in
        // turn and ends up after the last one.
        QWidget::setTabOrder(field->editor(), submit_);
        fields_ << field;
        drafts_ << draft;
    }

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    setBody(scroll);
    if (!fields_.isEmpty())
        setFirstField(fields_.first()->editor());

    connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(this, submit()); });
}

QString ContactFormPage::Sender::signature() const
{
    return displayName.isEmpty() ? email : displayName + QStringLiteral(" | ") + email;
}

void ContactFormPage::hideEvent(QHideEvent* event)
{
    // A closing form keeps the typing of its last half second.
    for (DraftSaver* draft : std::as_const(drafts_))
        draft->flush();
    PageScaffold::hideEvent(event);
}

PreferenceStore* ContactFormPage::preferences() const
{
    return store_;
}

void ContactFormPage::addRow(QWidget* row)
{
    column_->addWidget(row);
    // The button was laid out first; Tab still reaches it after the new row.
    QWidget* last = nullptr;
    // The search covers all descendants of the row but not the row itself. When none of them takes
    // Tab focus, the order stays as it was.
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus)
            last = child;
    }
    if (last)
        QWidget::setTabOrder(last, submit_);
}

QCoro::Task<> ContactFormPage::submit()
{
    // A second press during sending does nothing. The flag is set before the first wait in this
    // method, so no other press can slip in between.
    if (submitting_)
        co_return;
    // validate() stands on the left of the "and", so the remaining fields are still checked after
    // one has failed. With the operands swapped, the first failure would skip the rest.
    bool valid = true;
    for (FormTextField* field : std::as_const(fields_))
        valid = field->validate() && valid;
    // readyToSend() runs only when the fields are valid, so a form's own refusal does not appear
    // on top of field errors.
    if (!valid || !readyToSend())
        co_return;
    if (!signedIn_) {
        askToSignIn();
        co_return;
    }
    // An unverified address would be refused as the reply-to address: the
    // member is told so and taken to verify it, and the text stays.
    if (const auto& user = accountService().currentUser(); repliesToMember() && user && !user->emailVerified) {
        askToVerify();
        co_return;
    }

    setSubmitting(true);
    Sender sender;
    if (const auto& user = accountService().currentUser())
        sender.email = user->email;
    // Without a profile or a name in it, the display name stays empty and the signature falls back
    // to the address alone.
    if (const auto& profile = UserProfilePreferences::profile())
        sender.displayName = profile->displayName.value_or(QString());

    // What is needed once the message went out, kept here because the member
    // may close the form meanwhile.
    QPointer<ContactFormPage> self(this);
    // The store is tracked apart from the page, since either may be gone when the wait ends.
    QPointer<PreferenceStore> store = store_;
    // The keys are gathered as plain strings because the savers belong to the page and are
    // destroyed with it. A bug report, for instance, contributes its five draft keys.
    QStringList keys = extraKeys();
    for (const DraftSaver* draft : std::as_const(drafts_))
        keys << draft->key();
    NamedLogger& log = NamedLogger::get(outcome_.logger);
    const Outcome outcome = outcome_;

    QString failure;
    bool rateLimited = false;
    try {
        co_await send(sender);
    } catch (const std::exception& error) {
        failure = FailureMessage::forLog(error);
        rateLimited = FailureMessage::isRateLimited(error);
    }
    // Null means that nothing was caught. An empty text that is not null would still count as a
    // failure.
    if (!failure.isNull()) {
        // Logged before the page is checked, so a failure leaves a trace even when the form has
        // been closed.
        log.error(outcome.failedLog + failure);
        if (!self)
            co_return;
        // The drafts are left alone on this path, and the button becomes usable for another try.
        self->setSubmitting(false);
        if (self->isVisible()) {
            // Being refused for sending too often is said as such: trying again at once would not help.
            const QString text = rateLimited ? i18n("errors.tooManyAttempts") : i18n(outcome.failedMessage);
            MessageBars::of(self).showPersistent(text, i18n("buttons.okGotIt"), [] {}, MessageBar::Kind::Failure);
        }
        co_return;
    }

    // The submitting flag stays set during this pause, so the same message cannot be sent twice.
    co_await QCoro::sleepFor(settle);
    log.info(outcome.sentLog);
    // Two stages, as the page may be gone while the store remains. The savers are told first,
    // because closing the page flushes them; the keys are then removed either way, so that sent
    // text does not come back in the next form.
    if (self) {
        for (DraftSaver* draft : std::as_const(self->drafts_))
            draft->forget();
    }
    if (store) {
        for (const QString& key : std::as_const(keys))
            store->remove(key);
    }
    // The pop names no page. Without the visibility check it could close a different one after the
    // member has left this form.
    if (self && self->isVisible())
        Navigator::pop(ContactFormSelectorPage::successValue);
}

// Flag and button change together here, so what the member sees matches what submit() tests.
void ContactFormPage::setSubmitting(bool submitting)
{
    submitting_ = submitting;
    submit_->setBusy(submitting);
}

void ContactFormPage::askToVerify()
{
    // The page opens when the bar's action is pressed. By then submit() has ended, so the member
    // has to press the button again after verifying.
    MessageBars::of(this).showPersistent(i18n("sideDrawer.verifyAddressFirst"), i18n("auth.verifyEmail"),
                                         [] { Navigator::push(Routes::verifyEmail()); });
}

void ContactFormPage::askToSignIn()
{
    MessageBars::of(this).showPersistent(i18n("sideDrawer.pleaseSignInFirst"), i18n("buttons.okGotIt"),
                                         [] { Navigator::push(Routes::signInOrUp()); });
}

}  // namespace oravel
