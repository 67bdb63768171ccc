/*
 * Turns a click into a confirmed account deletion and shows a busy indicator in the button's place
 * while it runs. The click starts a coroutine that asks yes or no, has the account marked as
 * deleted, requests the mail, signs the member out and goes to the home route. The order matters:
 * signing out happens after the marking has succeeded, and a failed mail does not stop it. The
 * widget may be destroyed during a wait, so a guarded pointer is tested before the widget is
 * touched again.
 */
#include "user_profiles/views/delete_account_button.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/models/failure_message.h"
#include "helpers/alert_panel.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "user_profiles/models/account_removal.h"
#include "user_profiles/models/member_session.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/circular_progress.h"
#include "views/icons.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>

namespace oravel {

namespace {

constexpr int failureDisplayMs = 10000;
constexpr int busyDiameter = 24;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("DeleteAccountButton"));
}

// Makes log text from a JSON answer. Objects and arrays are serialized here because a QVariant
// holding a map or a list has no string form and would log as empty. A string comes back without
// JSON quotes, true becomes "true", and null gives an empty text.
QString describe(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

}  // namespace

DeleteAccountButton::DeleteAccountButton(QWidget* parent)
    : QWidget(parent)
    , button_(new QPushButton(i18n("buttons.deleteAccount")))
    , busy_(new CircularProgress(busyDiameter))
{
    setObjectName(QStringLiteral("deleteAccount"));
    button_->setObjectName(QStringLiteral("deleteAccountButton"));
    button_->setAccessibleName(button_->text());
    button_->setMinimumHeight(buttonHeight);
    setButtonRole(button_, ButtonRole::Outlined);
    restyle();
    // The style sheet holds fixed colour values, so it has to be built again whenever the theme
    // changes.
    connect(&Theme::instance(), &Theme::changed, this, &DeleteAccountButton::restyle);
    busy_->setValue(-1);
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(button_);
    stack->addWidget(busy_);
    setMinimumHeight(buttonHeight);
    connect(button_, &QPushButton::clicked, this, [this] { fireAndForget(this, deleteAccount()); });
}

// Waits until the dialog's layer finishes: no ends it with false, yes with true. The layer is the
// context of both connections, so they end with it.
QCoro::Task<bool> DeleteAccountButton::confirm()
{
    auto* panel = new AlertPanel(QStringLiteral("deleteAccountDialog"), i18n("general.confirmDelete"),
                                 i18n("userProfile.warnings.deleteAccountCertain?"));
    QPushButton* no = panel->addButton(i18n("buttons.no"), QStringLiteral("deleteAccountNo"));
    QPushButton* yes = panel->addButton(i18n("buttons.yes"), QStringLiteral("deleteAccountYes"));
    QPointer<OverlayLayer> layer = OverlayStack::of(this).showDialog(panel, true);
    connect(no, &QPushButton::clicked, layer, [layer] { layer->finish(false); });
    connect(yes, &QPushButton::clicked, layer, [layer] { layer->finish(true); });
    layer->setSafeButton(no);
    const QVariant answer = co_await layer->result();
    // Only a real bool true counts as consent. A result of another type, such as an invalid
    // QVariant, is taken as no.
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

QCoro::Task<> DeleteAccountButton::deleteAccount()
{
    // The coroutine can outlive the widget. The pointer turns null when the widget is destroyed,
    // and each use of the widget after a wait depends on it.
    QPointer<DeleteAccountButton> self(this);
    if (!co_await confirm() || !self)
        co_return;
    setDeleting(true);
    bool marked = false;
    bool mailSent = false;
    try {
        const auto& kept = UserProfilePreferences::profile();
        const auto& user = accountService().currentUser();
        // The locally kept profile's id comes first, then the signed-in user's uid. With a kept id
        // of "" and a user uid of "u1", "u1" is used; with neither, the text is empty and the
        // throw below ends in the outer catch with nothing marked.
        const QString uid = kept && !kept->id.isEmpty() ? kept->id : user ? user->uid : QString();
        if (uid.isEmpty())
            throw std::runtime_error("No member to delete.");
        const QJsonValue answer = co_await AccountRemoval::markDeleted(uid);
        // Set after the wait, so a failed request leaves it false and the member stays signed in.
        marked = true;
        log().info(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted: ") + describe(answer));
        if (self) {
            log().info(QStringLiteral("res.data: ") + describe(answer));
            // The server's own words are English and for the log; the member reads theirs.
            MessageBars::of(this).showSuccess(i18n("userProfile.accountDeletedBar"));
        }
        // A try of its own keeps a mail failure away from the outer catch, which would report the
        // whole deletion as failed.
        try {
            co_await AccountRemoval::sendDeletedMail();
            mailSent = true;
        } catch (const std::exception& failure) {
            // The account is marked already: the member is signed out all the same.
            log().error(QStringLiteral("Failed to send the deletion mail: ") + FailureMessage::forLog(failure));
        }
    } catch (const std::exception& failure) {
        log().error(QStringLiteral("Failed to delete account: ") + FailureMessage::forLog(failure));
        if (self)
            MessageBars::of(this).showFailure(FailureMessage::of(failure), failureDisplayMs);
    }
    // Runs even when the widget is gone, as the account is marked by then; only the message and
    // the navigation need the widget. If marking succeeds and the mail fails, marked is true and
    // mailSent false: the member has seen the success bar, is signed out, gets the mail failure
    // message and lands on the home route.
    if (marked) {
        co_await MemberSession::signOut();
        log().info(QStringLiteral("cleared shared prefs; profile is ") + TopBar::describe(preferenceStore()));
        if (self) {
            if (!mailSent)
                MessageBars::of(this).showFailure(i18n("userProfile.deletionMailFailed"), failureDisplayMs);
            Navigator::go(Routes::home());
        }
    }
    if (self)
        setDeleting(false);
    log().info(QStringLiteral("Done with deleting account"));
}

// Counts runs instead of keeping a flag, so true and false calls must come in pairs. With two
// overlapping runs the count goes 1, 2, 1, 0, and the button comes back only at 0. The cast relies
// on the constructor having installed a QStackedLayout.
void DeleteAccountButton::setDeleting(bool deleting)
{
    deleting_ += deleting ? 1 : -1;
    auto* stack = static_cast<QStackedLayout*>(layout());
    stack->setCurrentWidget(deleting_ > 0 ? static_cast<QWidget*>(busy_) : button_);
}

// The same danger red in both themes, which the outlined role would give
// the primary colour instead (blue in the light theme).
void DeleteAccountButton::restyle()
{
    const ThemeTokens& t = Theme::tokens();
    button_->setIcon(Icons::icon(QStringLiteral("delete"), t.onDanger));
    button_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; }")
                               .arg(t.danger.name(), t.onDanger.name(), t.dangerEdge.name()));
}

// The text was fetched once at construction, so a language change must fetch it again, and the
// accessible name is copied from it afterwards.
void DeleteAccountButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        button_->setText(i18n("buttons.deleteAccount"));
        button_->setAccessibleName(button_->text());
    }
    QWidget::changeEvent(event);
}

}  // namespace oravel
