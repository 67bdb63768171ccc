/*
 * Lets the member change their display name in place, on top of the edit cycle of the base class.
 * Profile states come in through setProfile(), which also keeps the last known name for
 * comparison. Finishing an edit validates the text, stores it locally, then waits for the remote
 * write and reports the outcome.
 */
#include "user_profiles/views/editable_display_name.h"

#include "app/platform_services.h"
#include "content/models/failure_message.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "user_profiles/models/display_name_check.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace oravel {

namespace {

constexpr int failureDisplayMs = 10000;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("EditableDisplayName"));
}

}  // namespace

EditableDisplayName::EditableDisplayName(const UserProfile& profile, QWidget* parent)
    : EditableField(QStringLiteral("editableDisplayName"), i18nKey("auth.displayName"), DisplayNameCheck::problem, parent)
{
    retext();
    field()->setValidateOnEdit(true);
    const auto& user = accountService().currentUser();
    // The write goes to the signed-in user's uid, not to an id taken from the profile passed in;
    // it is empty when no one is signed in.
    profileId_ = user ? user->uid : QString();
    setProfile(profile);
}

// The hint says that no name is set: an example name read as a name already set.
void EditableDisplayName::retext()
{
    field()->edit()->setPlaceholderText(i18n("userProfile.displayNameNotSet"));
}

void EditableDisplayName::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    EditableField::changeEvent(event);
}

// The known name is updated even during an edit, while the typed text stays. If "Ann C" arrives
// while the member types, clearing the field and finishing brings back "Ann C".
void EditableDisplayName::setProfile(const UserProfile& profile)
{
    displayName_ = profile.displayName.value_or(QString());
    if (!isEditing())
        field()->setText(displayName_);
}

QCoro::Task<> EditableDisplayName::finishEditing()
{
    if (!field()->validate())
        co_return;
    const QString name = field()->text().trimmed();
    // An empty or unchanged name ends the edit without a write. The comparison uses trimmed text,
    // so " Ann " counts as "Ann".
    if (name.isEmpty() || name == displayName_) {
        field()->setText(displayName_);
        setEditing(false);
        co_return;
    }
    QPointer<EditableDisplayName> self(this);
    log().info(QStringLiteral("Updating userprofile with new display name."));
    setUpdating(true);
    try {
        const auto& kept = UserProfilePreferences::profile();
        // Throwing here skips both writes and leads to the same failure message as a failed remote
        // write.
        if (!kept)
            throw std::runtime_error("No profile is kept locally.");
        UserProfilePreferences::saveToPreferences(kept->copyWith(name));
        co_await UserProfileStore::updateDisplayName(profileId_, name);
        log().info(QStringLiteral("Display name updated."));
        if (self) {
            // Taken over only after the remote write succeeded, so after a failure a retry with
            // the same name is not mistaken for unchanged.
            displayName_ = name;
            MessageBars::of(this).showSuccess(i18n("userProfile.displayNameUpdated"));
        }
    } catch (const std::exception& failure) {
        log().error(QStringLiteral("Failed to update display name: ") + FailureMessage::forLog(failure));
        if (self)
            MessageBars::of(this).showFailure(FailureMessage::of(failure), failureDisplayMs);
    }
    if (!self)
        co_return;
    setEditing(false);
    setUpdating(false);
}

}  // namespace oravel
