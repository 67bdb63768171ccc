/*
 * Lets the member change their sign-in address in place and shows whether the current one is
 * verified. The address is read from the account service, not passed in. Finishing an edit sends a
 * new address to the service, reloads the user, and leads on to the verification route; a failure
 * puts the old address back and opens a dialog.
 */
#include "user_profiles/views/editable_email_address.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/models/email_address_check.h"
#include "constants/regular_expressions.h"
#include "content/models/failure_message.h"
#include "helpers/message_dialog.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "views/keyed_label.h"

#include <QLineEdit>
#include <QPointer>

namespace oravel {

namespace {

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("EditableEmailAddress"));
}

}  // namespace

EditableEmailAddress::EditableEmailAddress(QWidget* parent)
    : EditableField(QStringLiteral("editableEmailAddress"), i18nKey("auth.emailAddress"), &EditableEmailAddress::problem,
                    parent)
{
    const auto& user = accountService().currentUser();
    if (user && !user->email.isEmpty())
        email_ = user->email;
    field()->setText(email_.value_or(QString()));
    field()->edit()->setPlaceholderText(QStringLiteral("sky.watcher@example.com"));
    connect(field()->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString filtered = RegularExpressions::withoutWhitespace(text);
        if (filtered != text)
            field()->setText(filtered);
    });
    // Without a known address the field starts out in edit mode. This comes before retranslate(),
    // which picks the label by that mode.
    setEditing(!email_.has_value());
    retranslate();
}

// Gives a missing address and a malformed one different messages; the trimmed text is judged, as
// that is what gets sent.
std::optional<TextKey> EditableEmailAddress::problem(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return i18nKey("userProfile.warnings.emailAddressRequired");
    if (!EmailAddressCheck::isValid(address))
        return i18nKey("userProfile.warnings.emailAddressInvalid");
    return std::nullopt;
}

// The label is plain in edit mode and otherwise carries the verification state. That state is
// captured by value, so a change in it shows only after another call.
void EditableEmailAddress::retranslate()
{
    if (isEditing()) {
        field()->setLabel(i18nKey("auth.emailAddress"));
        return;
    }
    const auto& user = accountService().currentUser();
    const bool verified = user && user->emailVerified;
    field()->labelWidget()->setComposed([verified] {
        return i18n("auth.emailAddress") + QStringLiteral(" >> ")
            + (verified ? i18n("userProfile.verified") : i18n("userProfile.notVerified"));
    });
    // Copied from the label, so it has to follow setComposed() to include the verification state.
    field()->edit()->setAccessibleName(field()->labelWidget()->text());
}

QCoro::Task<> EditableEmailAddress::finishEditing()
{
    if (!field()->validate())
        co_return;
    const QString address = field()->text().trimmed();
    if (email_ && address == *email_) {
        setEditing(false);
        retranslate();
        co_return;
    }
    QPointer<EditableEmailAddress> self(this);
    log().info(QStringLiteral("Updating user with new email address ") + address + QStringLiteral("."));
    setUpdating(true);
    try {
        if (accountService().currentUser()) {
            co_await accountService().updateEmail(address);
            co_await accountService().reload();
            // Fetched again after the reload, so the address kept below is the one the service now
            // reports, not the typed text.
            const auto& user = accountService().currentUser();
            log().info(QStringLiteral("Email address updated to ") + (user ? user->email : QString()) + QStringLiteral("."));
            // With the widget gone, the new address stands but the navigation is skipped.
            if (!self)
                co_return;
            email_ = user ? std::optional<QString>(user->email) : std::nullopt;
            setEditing(false);
            setUpdating(false);
            retranslate();
            Navigator::go(Routes::verifyEmail());
        }
        co_return;
    } catch (const std::exception& failure) {
        log().error(FailureMessage::forLog(failure));
        if (!self)
            co_return;
        // Edit mode ends before retranslate() so that the label shows the verification state
        // again, next to the restored address.
        setEditing(false);
        setUpdating(false);
        field()->setText(email_.value_or(QString()));
        retranslate();
        openMessageDialog(this, FailureMessage::needsRecentSignIn(failure) ? i18n("auth.requiresRecentSignin")
                                                                           : FailureMessage::of(failure));
    }
}

}  // namespace oravel
