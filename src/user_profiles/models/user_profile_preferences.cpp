#include "user_profiles/models/user_profile_preferences.h"

#include "app/platform_services.h"
#include "content/models/record_format_error.h"
#include "platform/backend/account_service.h"
#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"

namespace oravel {

namespace {

std::optional<UserProfile>& slot()
{
    static std::optional<UserProfile> profile;
    return profile;
}

}  // namespace

const std::optional<UserProfile>& UserProfilePreferences::profile()
{
    return slot();
}

void UserProfilePreferences::saveToPreferences(const UserProfile& profile)
{
    preferenceStore().setString(key, profile.toJsonText());
    slot() = profile;
}

QCoro::Task<> UserProfilePreferences::loadFromPreferences()
{
    const auto user = accountService().currentUser();
    if (!user)
        co_return;
    const QString text = preferenceStore().getString(key).value_or(QStringLiteral("{}"));
    try {
        slot() = UserProfile::fromJsonText(user->uid, text);
    } catch (const RecordFormatError&) {
        // A damaged copy must not stop start-up: start from an empty profile;
        // the profile page writes a fresh copy from the store.
        NamedLogger::get(QStringLiteral("UserProfile")).warning(QStringLiteral("The stored profile is not readable"));
        slot() = UserProfile::fromJsonText(user->uid, QStringLiteral("{}"));
    }
}

void UserProfilePreferences::reset()
{
    slot().reset();
}

void UserProfilePreferences::setInMemory(const UserProfile& profile)
{
    slot() = profile;
}

}  // namespace oravel
