#include "user_profiles/pages/choose_username_page.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "content/models/failure_message.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/display_name_check.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/username_check.h"
#include "user_profiles/models/username_claim.h"
#include "user_profiles/views/validated_field.h"
#include "views/keyed_label.h"
#include "views/logo_mark.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int sideMargin = 20;
constexpr int topMargin = 10;
constexpr int gap = 20;
constexpr int logoSize = 50;
constexpr int buttonGap = 60;
// The free name in green: the 800 shade on light pages, the 300 shade on
// dark ones, where the darker shade would not reach text contrast.
const QColor availableOnLight(0x2E, 0x7D, 0x32);
const QColor availableOnDark(0x81, 0xC7, 0x84);

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("ChooseUsernamePage"));
}

// Joining asks for a display name: without one a member can neither respond
// nor post.
std::optional<TextKey> displayNameProblem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return i18nKey("userProfile.warnings.displayNameRequired");
    return DisplayNameCheck::problem(text);
}

}  // namespace

ChooseUsernamePage::ChooseUsernamePage(QWidget* parent)
    : ChooseUsernamePage(UsernameClaim::isFree, parent)
{
}

ChooseUsernamePage::ChooseUsernamePage(Lookup lookup, QWidget* parent)
    : PageScaffold(QStringLiteral("ChooseUsernamePage"), parent)
    , lookup_(std::move(lookup))
{
    auto* title = new KeyedLabel(i18nKey("auth.chooseUsername"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));
    setBody(buildBody());
    connect(&Theme::instance(), &Theme::changed, this, &ChooseUsernamePage::redraw);
    redraw();
}

QWidget* ChooseUsernamePage::buildBody()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("chooseUsernameBody"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    scroll->setWidget(column);

    auto* heading = new KeyedLabel(i18nKey("auth.chooseUsername"), column);
    setTextRole(heading, TextRole::TitleMedium);
    auto* helper = new KeyedLabel(i18nKey("auth.chooseUsernameHelperText"), column);
    helper->setObjectName(QStringLiteral("chooseUsernameHelperText"));
    helper->setWordWrap(true);
    setTextRole(helper, TextRole::BodySmall);

    field_ = new ValidatedField(i18nKey("auth.username"), UsernameCheck::problem, QStringLiteral("alternate_email"), column);
    field_->setObjectName(QStringLiteral("usernameField"));
    field_->setValidateOnEdit(true);
    connect(field_, &ValidatedField::edited, this, [this] { availabilityChecker(); });
    connect(field_, &ValidatedField::submitted, this, [this] { fireAndForget(this, select()); });
    setFirstField(field_->edit());

    displayName_ = new ValidatedField(i18nKey("auth.displayName"), displayNameProblem, QStringLiteral("person"), column);
    displayName_->setObjectName(QStringLiteral("displayNameField"));
    displayName_->setValidateOnEdit(true);
    connect(displayName_, &ValidatedField::edited, this, &ChooseUsernamePage::onDisplayNameEdited);
    connect(displayName_, &ValidatedField::submitted, this, [this] { fireAndForget(this, select()); });

    status_ = new QLabel(column);
    status_->setObjectName(QStringLiteral("usernameStatus"));
    status_->setTextFormat(Qt::RichText);
    status_->setWordWrap(true);
    setTextRole(status_, TextRole::BodyLarge);

    select_ = new AuthActionButton(i18nKey("buttons.select"), [this] { fireAndForget(this, select()); },
                                   QStringLiteral("check"), column);
    select_->setObjectName(QStringLiteral("selectUsername"));

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(sideMargin, topMargin, sideMargin, topMargin);
    layout->setSpacing(0);
    layout->addSpacing(gap);
    layout->addWidget(new LogoMark(logoSize, logoSize, column), 0, Qt::AlignHCenter);
    layout->addSpacing(gap);
    layout->addWidget(heading);
    layout->addSpacing(gap);
    layout->addWidget(helper);
    layout->addSpacing(gap);
    layout->addWidget(field_);
    layout->addSpacing(gap);
    layout->addWidget(status_);
    layout->addSpacing(gap);
    layout->addWidget(displayName_);
    layout->addSpacing(buttonGap);
    layout->addWidget(select_);
    layout->addStretch(1);
    return scroll;
}

void ChooseUsernamePage::availabilityChecker()
{
    const QString text = field_->text();
    // The display name starts as the username, until the member writes their own.
    if (!displayNameEdited_) {
        displayName_->setText(text.trimmed());
        displayName_->clearMessage();
    }
    if (!field_->validate()) {
        log().info(QStringLiteral("Form validation returned false"));
        pendingFor_.clear();
        redraw();
        return;
    }
    log().info(QStringLiteral("Form validation returned true"));
    pendingFor_ = text;
    redraw();
    fireAndForget(this, checkAvailability(text));
}

QCoro::Task<> ChooseUsernamePage::checkAvailability(QString text)
{
    QPointer<ChooseUsernamePage> self(this);
    log().info(QStringLiteral("Running checkAvailibility on username: ") + text);
    bool free = false;
    try {
        free = co_await lookup_(text);
    } catch (const std::exception& failure) {
        // The flag stays as it was; the next edit looks again.
        log().error(FailureMessage::forLog(failure));
        if (self && pendingFor_ == text)
            pendingFor_.clear();
        if (self)
            redraw();
        co_return;
    }
    log().info(QStringLiteral("checkAvailibility on username: ") + text + (free ? QStringLiteral(" returned true")
                                                                                : QStringLiteral(" returned false")));
    // An answer for a text no longer in the field says nothing about this one.
    if (!self || field_->text() != text)
        co_return;
    available_ = free;
    answeredFor_ = text;
    pendingFor_.clear();
    redraw();
}

void ChooseUsernamePage::onDisplayNameEdited()
{
    displayNameEdited_ = true;
    redraw();
}

void ChooseUsernamePage::redraw()
{
    const QString text = field_->text();
    const bool valid = !UsernameCheck::problem(text);
    const bool answered = valid && answeredFor_ == text && pendingFor_.isEmpty();
    const bool named = !displayNameProblem(displayName_->text());
    select_->setEnabled(answered && available_ && named && !selecting_);
    if (!answered) {
        status_->clear();
        status_->setAccessibleName(QString());
        return;
    }
    const ThemeTokens& tokens = Theme::tokens();
    const QColor nameColour = available_ ? (tokens.dark ? availableOnDark : availableOnLight) : tokens.primaryText;
    const QString word = i18n(available_ ? "auth.isAvailable" : "auth.isTaken");
    const QString name = text.trimmed();
    status_->setText(QStringLiteral("<b style=\"color:%1\">%2</b> <span style=\"color:%3\">%4</span>")
                         .arg(nameColour.name(), name.toHtmlEscaped(), tokens.onSurface.name(), word.toHtmlEscaped()));
    status_->setAccessibleName(name + u' ' + word);
}

QCoro::Task<> ChooseUsernamePage::select()
{
    const QString text = field_->text();
    log().info(QStringLiteral("Running select() on username: ") + text);
    if (selecting_ || !field_->validate() || !displayName_->validate() || !available_ || answeredFor_ != text)
        co_return;
    const QString displayName = displayName_->text().trimmed();
    QPointer<ChooseUsernamePage> self(this);
    selecting_ = true;
    redraw();
    QString name;
    bool claimed = false;
    try {
        name = co_await UsernameClaim::claim(text, displayName);
        claimed = true;
    } catch (const std::exception& failure) {
        log().error(QStringLiteral("Failed to select username: ") + FailureMessage::forLog(failure) + QStringLiteral(", ")
                    + text.trimmed() + QStringLiteral("."));
    }
    if (!claimed) {
        if (!self)
            co_return;
        selecting_ = false;
        co_await recheckAfterFailedClaim(text);
        co_return;
    }
    if (!self) {
        // The claim is made; keep the local copy in line even so.
        UserProfile kept = UserProfilePreferences::profile().value_or(UserProfile{});
        UserProfilePreferences::saveToPreferences(kept.copyWith(displayName, name));
        co_return;
    }
    selecting_ = false;
    UserProfile kept = UserProfilePreferences::profile().value_or(UserProfile{});
    if (kept.id.isEmpty() && accountService().currentUser())
        kept.id = accountService().currentUser()->uid;
    UserProfilePreferences::saveToPreferences(kept.copyWith(displayName, name));
    redraw();
    // With the name taken this page no longer applies: the profile goes on
    // top of home, so going back from it leaves for home, not for here.
    Navigator::go(Routes::home());
    Navigator::push(Routes::privateProfile());
}

// The commit failed: most often someone claimed the name since the lookup.
// Looking again tells the member which it was.
QCoro::Task<> ChooseUsernamePage::recheckAfterFailedClaim(QString text)
{
    QPointer<ChooseUsernamePage> self(this);
    bool free = true;
    QString failureText;
    try {
        free = co_await UsernameClaim::isFree(text);
    } catch (const std::exception& failure) {
        failureText = FailureMessage::of(failure);
    }
    if (!self)
        co_return;
    if (!free && field_->text() == text) {
        available_ = false;
        answeredFor_ = text;
    }
    redraw();
    MessageBars::of(this).showFailure(free ? (failureText.isEmpty() ? i18n("general.somethingWentWrong") : failureText)
                                         : i18n("userProfile.usernameJustTaken", text.trimmed()));
}

void ChooseUsernamePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && status_)
        redraw();
    PageScaffold::changeEvent(event);
}

}  // namespace oravel
