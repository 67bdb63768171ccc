/*
 * Takes a post through writing, reviewing and storing, with a title proposed on the way for a long
 * text. A subclass calls build(), which shows the form or, without a usable author, an
 * explanation; header_ then stays null, which showsForm() reports. Each field starts from its
 * draft saver and sends its edits back there. switchMode() validates before reviewing, and
 * submit() works only from that mode, hands values() to the subclass's store() and then forgets
 * the drafts. The coroutines hold a QPointer because the form can close while they wait.
 */
#include "content/posts/forms/post_form.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "content/forms/body_form_field.h"
#include "content/forms/draft_saver.h"
#include "content/forms/form_actions.h"
#include "content/forms/form_header.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "content/forms/show_discard_dialog.h"
#include "content/forms/title_form_field.h"
#include "content/models/content.h"
#include "content/models/store_operation_error.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "platform/system/plugin_registry.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/keyed_button.h"
#include "views/keyed_label.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "views/top_bar.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int couldNotGenerateMs = 5000;
constexpr int actionsGap = 10;

// The signed-in member's snippet from the locally kept profile; none when
// the profile lacks what a post must carry.
std::optional<UserProfileSnippet> authorFromProfile()
{
    const auto& profile = UserProfilePreferences::profile();
    // value_or folds absent and empty into one test, so the dereferences below have a value.
    if (!profile || profile->username.value_or(QString()).isEmpty() || profile->displayName.value_or(QString()).isEmpty())
        return std::nullopt;
    UserProfileSnippet author;
    author.id = profile->id;
    author.username = *profile->username;
    author.displayName = *profile->displayName;
    return author;
}

// Gives the warning to show, or none when the body passes. Spaces count and nothing is trimmed:
// nine characters are too few, ten pass.
std::optional<TextKey> checkBody(const QString& text)
{
    if (text.isEmpty())
        return i18nKey("posts.warnings.writeWhatHappened");
    if (text.size() < PostForm::bodyMinLength)
        return i18nKey("posts.warnings.min10Characters");
    return std::nullopt;
}

}  // namespace

// Only prepares the members; the screen waits for build(), since the virtual createExtraFields()
// would not reach the subclass from here. storedMode_ must stay declared after setup_, postId_ and
// store_, because its initializer reads all three.
PostForm::PostForm(Setup setup, std::optional<QString> postId, QString storedTitle, QString storedBody,
                   QWidget* parent)
    : QWidget(parent)
    , setup_(std::move(setup))
    , postId_(std::move(postId))
    , storedTitle_(std::move(storedTitle))
    , storedBody_(std::move(storedBody))
    , author_(authorFromProfile())
    , store_(PluginRegistry::global().find<PreferenceStore>())
    , storedMode_(store_, keyFor(QStringLiteral("formModeOf") + setup_.kind + QLatin1Char('_')))
    , generator_(TitleGenerator::configured())
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PostFormFor") + setup_.kind);
    setSurfaceRole(this, SurfaceRole::Page);
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

PostForm::~PostForm() = default;

NamedLogger& PostForm::logger() const
{
    return NamedLogger::get(setup_.loggerName);
}

// New posts have no id, so those of one kind share the "null" keys, such as
// "draftBodyOfStory_null", and an unfinished one comes back in the next new form.
QString PostForm::keyFor(const QString& prefix) const
{
    return prefix + postId_.value_or(QStringLiteral("null"));
}

QStringList PostForm::keys() const
{
    QStringList keys;
    for (const DraftSaver* draft : drafts_)
        keys.append(draft->key());
    keys.append(storedMode_.key());
    return keys;
}

void PostForm::build()
{
    // The sheet that holds the form is read by the form's title.
    if (!author_) {
        setAccessibleName(i18n(setup_.errorHeader));
        buildProfileProblem();
        return;
    }
    setAccessibleName(i18n(isNew() ? setup_.newHeader : setup_.editHeader));
    buildForm();
}

void PostForm::buildProfileProblem()
{
    logger().error(QStringLiteral(
        "Something went wrong. Either the user somehow arrived in this form without signing in or their profile has a "
        "problem. This should never happen."));
    auto* heading = new KeyedLabel(setup_.errorHeader);
    setTextRole(heading, TextRole::TitleLarge);
    column_->addWidget(new TopBar(heading, TopBar::DefaultLeading::Back));
    profileProblem_ = new KeyedLabel(i18nKey("posts.postFormNotSignedInOrProfileProblem"));
    profileProblem_->setObjectName(QStringLiteral("postFormProfileProblem"));
    profileProblem_->setAlignment(Qt::AlignCenter);
    profileProblem_->setWordWrap(true);
    profileProblem_->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    column_->addWidget(profileProblem_);
    // The way on: signing in, or the profile where the missing name is added.
    const bool signedIn = UserProfilePreferences::profile().has_value();
    profileAction_ = new KeyedButton(signedIn ? i18nKey("buttons.openProfile") : i18nKey("auth.signin"),
                                     ButtonRole::Raised, [signedIn] {
                                         Navigator::push(signedIn ? Routes::privateProfile() : Routes::signInOrUp());
                                     });
    profileAction_->setObjectName(QStringLiteral("postFormProfileAction"));
    column_->addWidget(profileAction_, 0, Qt::AlignHCenter);
    column_->addStretch(1);
    profileAction_->setFocus();
}

void PostForm::buildForm()
{
    header_ = new FormHeader(isNew() ? setup_.newHeader : setup_.editHeader, FormMode::Focusing);
    column_->addWidget(header_);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("postFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("postFormContent"));
    auto* fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, Spacing::xl);
    fields->setSpacing(Spacing::lg);

    actions_ = new FormActions(FormMode::Focusing, isNew());
    fields->addWidget(actions_);
    fields->addSpacing(actionsGap - Spacing::lg);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(Spacing::lg, 0, Spacing::lg, 0);
    inner->setSpacing(Spacing::lg);
    title_ = new TitleFormField(FormMode::Focusing, setup_.titleLabel);
    inner->addWidget(title_);
    const QList<ExtraField> extras = createExtraFields();
    for (const ExtraField& extra : extras) {
        extraFields_.append(extra.field);
        inner->addWidget(extra.field);
    }
    body_ = createBodyField();
    inner->addWidget(body_);
    fields->addLayout(inner);
    fields->addStretch(1);
    scroll->setWidget(content);
    column_->addWidget(scroll, 1);

    // Fields fill from their drafts, else from the post being edited.
    QString start;
    for (const ExtraField& extra : extras) {
        DraftSaver* draft = addDraft(extra.draftPrefix, extra.storedValue, &start);
        // Text is set before the edit signal is connected, so filling a field cannot schedule a
        // save of what was just read.
        extra.field->setText(start);
        connect(extra.field, &LabelledTextField::edited, draft, &DraftSaver::schedule);
    }
    DraftSaver* bodyDraft = addDraft(QStringLiteral("draftBodyOf") + setup_.kind + QLatin1Char('_'), storedBody_, &start);
    body_->setText(start);
    connect(body_, &BodyFormField::edited, bodyDraft, &DraftSaver::schedule);
    titleDraft_ = addDraft(QStringLiteral("draftTitleOf") + setup_.kind + QLatin1Char('_'), storedTitle_, &start);
    title_->setText(start);
    connect(title_, &TitleFormField::edited, titleDraft_, &DraftSaver::schedule);

    // setMode() touches the header, actions and title, so all must exist by now. A restored
    // reviewing mode skips switchMode(), so it neither validates nor asks for a title.
    setMode(storedMode_.read());

    connect(actions_, &FormActions::modeRequested, this, &PostForm::switchMode);
    connect(actions_, &FormActions::submitRequested, this, [this] { fireAndForget(this, submit()); });
    connect(actions_, &FormActions::discardRequested, this, &PostForm::askToDiscard);
}

BodyFormField* PostForm::createBodyField()
{
    BodyFormField::Setup body;
    body.label = setup_.bodyLabel;
    body.validator = checkBody;
    body.maxLines = 30;
    body.maxLength = setup_.bodyMaxLength;
    auto* field = new BodyFormField(body);
    field->setObjectName(QStringLiteral("bodyField"));
    return field;
}

DraftSaver* PostForm::addDraft(const QString& prefix, const QString& storedValue, QString* startText)
{
    auto* draft = new DraftSaver(store_, keyFor(prefix), this);
    // keys() and forgetDrafts() go through this list; a saver left out of it would keep its draft
    // after publishing.
    drafts_.append(draft);
    // An empty draft counts as none: with a stored body "abc" and an emptied draft, the field
    // starts as "abc".
    const QString stored = draft->stored();
    *startText = stored.isEmpty() ? storedValue : stored;
    return draft;
}

// Changes only what is on screen; callers that want the mode remembered write storedMode_
// themselves.
void PostForm::setMode(FormMode mode)
{
    mode_ = mode;
    header_->setMode(mode);
    actions_->setMode(mode);
    title_->setMode(mode);
}

// Going back to focusing needs no valid fields. Going forward leaves the title unchecked, as it
// may still be empty and is only proposed afterwards.
void PostForm::switchMode()
{
    if (mode_ == FormMode::Reviewing) {
        storedMode_.write(FormMode::Focusing);
        setMode(FormMode::Focusing);
        return;
    }
    if (!validateVisible())
        return;
    storedMode_.write(FormMode::Reviewing);
    setMode(FormMode::Reviewing);
    // At 499 characters no title is asked for, at 500 one is. The request runs on its own, after
    // the form has entered reviewing mode.
    if (title_->text().isEmpty() && body_->text().size() >= titleGenerationMinLength)
        fireAndForget(this, generateTitle());
}

bool PostForm::validateVisible()
{
    bool valid = true;
    // validate() stands before && so that every field is checked: in the reverse order one false
    // would skip the rest. The body below follows the same pattern.
    for (LabelledTextField* field : std::as_const(extraFields_))
        valid = field->validate() && valid;
    return body_->validate() && valid;
}

bool PostForm::validateAll()
{
    const bool titleValid = title_->validate();
    return validateVisible() && titleValid;
}

// Needs author_, so call it only where showsForm() is true; submit() checks that first. The extra
// texts keep the order of createExtraFields().
PostForm::Values PostForm::values() const
{
    Values values;
    values.author = *author_;
    values.title = title_->text();
    values.body = body_->text();
    values.attribution = Content::postAttribution(values.title, author_->username);
    for (const LabelledTextField* field : extraFields_)
        values.extra.append(field->text());
    return values;
}

QCoro::Task<> PostForm::submit()
{
    // Checked in this order because validateAll() uses fields that exist only when the form is
    // shown. Asking to publish while focusing does nothing.
    if (!showsForm() || mode_ != FormMode::Reviewing || !validateAll())
        co_return;
    QPointer<PostForm> self(this);
    // Fetched before the wait, since logger() reads setup_, which is gone if the form is.
    NamedLogger& log = logger();
    try {
        // The values are copied out here, so typing during the wait does not reach the post being
        // stored.
        co_await store(values());
    } catch (const std::exception& error) {
        // A StoreOperationError shows its message behind "Exception: ", and any other exception
        // shows its plain what(). The log takes what() in both cases, even with the form gone.
        const auto* storeError = dynamic_cast<const StoreOperationError*>(&error);
        const QString text = storeError ? QStringLiteral("Exception: ") + storeError->message()
                                        : QString::fromUtf8(error.what());
        log.error(QStringLiteral("Failed to publish: ") + QString::fromUtf8(error.what()));
        if (!self)
            co_return;
        // The drafts stay for the member's next try.
        MessageBars& bars = MessageBars::of(self);
        Navigator::pop(failedResult);
        bars.showFailure(text);
        co_return;
    }
    // The drafts of a published post are done with, shown or not.
    const QStringList done = keys();
    if (!self) {
        if (auto* store = PluginRegistry::global().find<PreferenceStore>()) {
            for (const QString& key : done)
                store->remove(key);
        }
        co_return;
    }
    forgetDrafts();
    emit published();
    Navigator::pop();
    // The pop or a listener of published() may have deleted the form, so it is checked again.
    if (self) {
        clearFields();
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    }
}

void PostForm::askToDiscard()
{
    // The menu stays open under the dialog. Yes discards, then closes the
    // dialog and the menu here; the dialog's own step then closes the form.
    showDiscardDialog(this, [self = QPointer<PostForm>(this)] {
        if (!self)
            return;
        self->discard();
        OverlayStack& overlays = OverlayStack::of(self);
        // The dialog lies on top, so it goes first; only then can closeMenu() find the menu there.
        overlays.closeTop();
        self->closeMenu();
    });
}

void PostForm::discard()
{
    clearFields();
    forgetDrafts();
    // Must follow forgetDrafts(), which removes this key; the other way round the written mode
    // would be lost.
    storedMode_.write(FormMode::Focusing);
    setMode(FormMode::Focusing);
}

void PostForm::closeMenu()
{
    OverlayStack& overlays = OverlayStack::of(this);
    // Closes the top overlay only if it is this form's own menu, so a discard started elsewhere
    // closes nothing else.
    if (actions_->menu() && overlays.top() && overlays.top()->content() == actions_->menu())
        overlays.closeTop();
}

void PostForm::clearFields()
{
    for (LabelledTextField* field : std::as_const(extraFields_))
        field->setText(QString());
    body_->clear();
    title_->setText(QString());
}

void PostForm::forgetDrafts()
{
    for (DraftSaver* draft : std::as_const(drafts_))
        draft->forget();
    storedMode_.remove();
}

QCoro::Task<> PostForm::generateTitle()
{
    NamedLogger& log = logger();
    log.info(QStringLiteral("Calling _generateTitle"));
    QPointer<PostForm> self(this);
    // Copies: the request outlives a form closed meanwhile.
    const TitleGenerator generator = generator_;
    const QString text = body_->text();
    generating_ = true;
    title_->setGenerating(true);
    std::optional<QString> title;
    try {
        title = co_await generator.generate(text);
        log.info(QStringLiteral("Generated title: ") + *title);
    } catch (const std::exception& error) {
        // A failure leaves title without a value, which is how the lines below tell it from
        // success.
        log.info(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    generating_ = false;
    title_->setGenerating(false);
    if (!title) {
        // It may be tried again; the bar keeps clear of the text it is about.
        MessageBars::Message failed{i18n("couldNotGenerateTitle"), MessageBar::Kind::Failure, couldNotGenerateMs,
                                    i18n("buttons.tryAgain"), [self] {
                                        // The bar may outlive the form, and a title or another
                                        // request may have come since, so the conditions are
                                        // tested when the button is pressed.
                                        if (self && !self->generating_ && self->title_->text().isEmpty())
                                            fireAndForget(self, self->generateTitle());
                                    }};
        failed.raisedBy = body_;
        MessageBars::of(this).show(failed);
        co_return;
    }
    // A title the member typed while waiting is theirs to keep.
    if (!title_->text().isEmpty())
        co_return;
    title_->setText(*title);
    // A proposed title is saved as a draft too, like a typed one.
    titleDraft_->schedule(*title);
}

}  // namespace oravel
