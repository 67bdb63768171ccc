#include "app_services.h"

#include "platform/backend/account_service.h"
#include "platform/backend/session_store.h"
#include "platform/preferences/preference_store.h"
#include "test_support.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/member_session.h"
#include "user_profiles/models/user_profile_preferences.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace oravel;
using oravel::testing::await;

namespace {

TEST(MemberSession, SignOutForgetsTheMemberEverywhereAtOnce)
{
    oravel::testing::AppServices services;
    const QString keptSession = SessionStore::defaultFallbackFile();
    const QString uid = services.signUp(QStringLiteral("ann@example.org"));
    ASSERT_TRUE(QFile::exists(keptSession));
    UserProfile profile;
    profile.id = uid;
    profile.username = QStringLiteral("ann");
    UserProfilePreferences::saveToPreferences(profile);
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);
    services.preferences().setString(QStringLiteral("draftBodyOfReply_r1"), QStringLiteral("half a thought"));

    QCoro::Task<> signingOut = MemberSession::signOut();
    // Nothing of the member is left for a screen to read, even before the wait.
    EXPECT_FALSE(services.accounts().currentUser().has_value());
    EXPECT_FALSE(UserProfilePreferences::profile().has_value());
    // The map choice is the device's: it stays for this run, while its stored copy goes.
    EXPECT_EQ(MapPreferences::value(), MapPreferences::googleMaps);
    EXPECT_TRUE(services.preferences().keys().isEmpty());

    await(std::move(signingOut));
    EXPECT_FALSE(QFile::exists(keptSession));
    EXPECT_EQ(await(services.accounts().idToken()), QString());
}

}  // namespace
