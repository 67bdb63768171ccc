#include "user_profiles/models/member_session.h"

#include "app/platform_services.h"
#include "platform/backend/account_service.h"
#include "platform/preferences/preference_store.h"
#include "user_profiles/models/user_profile_preferences.h"

namespace oravel {

QCoro::Task<> MemberSession::signOut()
{
    QCoro::Task<> sessionCleared = accountService().signOut();
    preferenceStore().clear();
    UserProfilePreferences::reset();
    co_await std::move(sessionCleared);
}

QCoro::Task<> MemberSession::leave()
{
    QCoro::Task<> sessionCleared = accountService().signOut();
    preferenceStore().remove(UserProfilePreferences::key);
    UserProfilePreferences::reset();
    co_await std::move(sessionCleared);
}

}  // namespace oravel
