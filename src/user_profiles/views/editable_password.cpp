/*
 * Lets the member set a new password in place, without ever showing the current one. Outside edit
 * mode the field holds a fixed row of asterisks; starting an edit clears it, and finishing sends
 * the trimmed text to the account service and puts the asterisks back. An empty text means that
 * the password stays as it is.
 */
#include "user_profiles/views/editable_password.h"

#include "app/platform_services.h"
#include "auth/models/credential_rules.h"
#include "constants/regular_expressions.h"
#include "content/models/failure_message.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

#include <QLineEdit>
#include <QPointer>

namespace oravel {

namespace {

constexpr int failureDisplayMs = 10000;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("EditablePassword"));
}

}  // namespace

EditablePassword::EditablePassword(QWidget* parent)
    : EditableField(QStringLiteral("editablePassword"), i18nKey("auth.password"), &EditablePassword::problem, parent)
{
    field()->edit()->setEchoMode(QLineEdit::Password);
    field()->edit()->setPlaceholderText(placeholder);
    field()->setText(placeholder);
}

// The text is checked as it will be saved: without surrounding spaces.
std::optional<TextKey> EditablePassword::problem(const QString& typed)
{
    // Length is counted after trimming, so "  abc  " has 3 characters. Both limits are inclusive:
    // a text exactly at the minimum or maximum length passes.
    const QString text = typed.trimmed();
    // Empty text passes so that finishEditing() can treat it as leaving without a change instead
    // of being stopped by validation.
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() < CredentialRules::minPasswordLength)
        return i18nKey("auth.passwordTooShort");
    if (text.size() > CredentialRules::maxPasswordLength)
        return i18nKey("auth.passwordTooLong");
    if (!RegularExpressions::matchesWhole(RegularExpressions::validPasswordCharacters(), text))
        return i18nKey("userProfile.warnings.characterNotAllowed");
    return std::nullopt;
}

// Clears the asterisks before editing starts; left in place, they would be read as a typed
// password.
void EditablePassword::onEdit()
{
    field()->setText(QString());
    EditableField::onEdit();
}

QCoro::Task<> EditablePassword::finishEditing()
{
    if (!field()->validate())
        co_return;
    const QString password = field()->text().trimmed();
    if (password.isEmpty()) {
        field()->setText(placeholder);
        setEditing(false);
        co_return;
    }
    // The widget may be destroyed while the service is working. The update is still logged then,
    // but no message is shown and no member touched.
    QPointer<EditablePassword> self(this);
    log().info(QStringLiteral("Updating user with new password."));
    setUpdating(true);
    try {
        co_await accountService().updatePassword(password);
        co_await accountService().reload();
        log().info(QStringLiteral("Password updated."));
        if (self)
            MessageBars::of(this).showSuccess(i18n("userProfile.passwordUpdated"));
    } catch (const std::exception& failure) {
        log().error(QStringLiteral("Failed to update password: ") + FailureMessage::forLog(failure));
        if (self) {
            // A fixed sentence: the member reads it in every language alike.
            const QString text = FailureMessage::needsRecentSignIn(failure)
                ? QStringLiteral("This operation is sensitive and requires recent authentication. Log in again then "
                                 "retry this request.")
                : FailureMessage::of(failure);
            MessageBars::of(this).showFailure(text, failureDisplayMs);
        }
    }
    if (!self)
        co_return;
    // Reached after success and failure alike: the typed password is replaced in both cases, and
    // another try starts from an empty field.
    setEditing(false);
    setUpdating(false);
    field()->setText(placeholder);
}

}  // namespace oravel
