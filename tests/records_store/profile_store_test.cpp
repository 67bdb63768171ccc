/*
 * Checks the stored user profile, the profile and map choice kept on the device, and the view
 * counter that is split over shards. Store calls are read back through UserProfileStore or from
 * the raw documents and preferences. UserProfilePreferences and MapPreferences are used through
 * static calls and hold a value in memory beside the saved copy, so the tests reset or clear one
 * side and load again to see which one answers.
 */
#include "app_services.h"

#include "content/helpers/distributed_counter.h"
#include "content/models/store_operation_error.h"
#include "platform/backend/document_store_service.h"
#include "platform/preferences/preference_store.h"
#include "platform/l10n/localization.h"
#include "test_support.h"
#include "user_profiles/models/map_preferences.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"

#include <gtest/gtest.h>

using namespace oravel;
using namespace oravel::core;
using oravel::testing::await;

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    // The profile in memory is not part of the fixture, so one saved by a test would still be
    // there for the next.
    void TearDown() override { UserProfilePreferences::reset(); }
    oravel::testing::AppServices services;
};

TEST_F(ProfileStoreTest, GetReadsTheDocumentLenientlyOrNothing)
{
    const QString uid = services.signUp(QStringLiteral("ann@example.org"));
    // Signing up creates the account but no profile document, and get() reports that as an empty
    // optional.
    EXPECT_FALSE(await(UserProfileStore::get(uid)).has_value());
    // The types are wrong on purpose, and the fields are read differently: the integer 42 becomes
    // the username "42", the integer status becomes an empty string, and the text "TRUE" counts as
    // true.
    services.seed("userProfiles/" + uid, {{"username", Value::integer(42)}, {"status", Value::integer(3)},
                                          {"receiveProductUpdates", Value::string("TRUE")}});
    const auto profile = await(UserProfileStore::get(uid));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->id, uid);
    EXPECT_EQ(profile->username, QStringLiteral("42"));
    EXPECT_EQ(profile->status, QString());
    EXPECT_TRUE(profile->receiveProductUpdates);
}

TEST_F(ProfileStoreTest, SignedInMemberAddsUpdatesAndReadsProgress)
{
    const QString uid = services.signUp(QStringLiteral("bo@example.org"));
    UserProfile fresh;
    fresh.status = QStringLiteral("active");
    // The new profile has no id set, yet get(uid) finds it below, so add() files it under the
    // signed-in member.
    await(UserProfileStore::add(fresh));
    await(UserProfileStore::updateDisplayName(uid, QStringLiteral("Bo")));
    await(UserProfileStore::updateReceiveProductUpdates(uid, true));
    const auto profile = await(UserProfileStore::get(uid));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->displayName, QStringLiteral("Bo"));
    EXPECT_EQ(profile->status, QStringLiteral("active"));
    EXPECT_TRUE(profile->receiveProductUpdates);
    // The profile exists but holds no progress yet, which also reads as an empty optional.
    EXPECT_FALSE(await(UserProfileStore::getProgress()).has_value());

    // The dotted path addresses an entry inside the progress map, so the document then holds
    // progress = {p1: 0.6}, and the entry is looked up as "p1".
    await(services.documents().update(ResourcePath::parse("userProfiles/" + uid),
                                      {{FieldPath::parse("progress.p1"), Value::real(0.6)}}));
    const auto progress = await(UserProfileStore::getProgress());
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->value("p1"), Value::real(0.6));

    // The stored copy is read for the signed-in member at start-up.
    UserProfilePreferences::saveToPreferences(profile->copyWith(QStringLiteral("Bo B.")));
    // Empties the copy in memory, so whatever is found after loading must come from the
    // preferences.
    UserProfilePreferences::reset();
    await(UserProfilePreferences::loadFromPreferences());
    ASSERT_TRUE(UserProfilePreferences::profile().has_value());
    // The saved JSON text has no id in it, so loading has to fill it in from the signed-in member.
    EXPECT_EQ(UserProfilePreferences::profile()->id, uid);
    EXPECT_EQ(UserProfilePreferences::profile()->displayName, QStringLiteral("Bo B."));
}

TEST_F(ProfileStoreTest, UpdatingAProfileThatDoesNotExistFailsWithTheTranslatedMessage)
{
    // Only the account exists, since no profile was added. The update has to fail instead of
    // creating the document.
    const QString uid = services.signUp(QStringLiteral("cy@example.org"));
    try {
        await(UserProfileStore::updateDisplayName(uid, QStringLiteral("Cy")));
        FAIL() << "the profile document does not exist";
    } catch (const StoreOperationError& error) {
        EXPECT_EQ(error.message(), i18n("content.couldNotUpdate", QStringLiteral("userprofile")));
    }
}

TEST_F(ProfileStoreTest, WritesNeedASignedInMember)
{
    // Turns the outcome of a write into text, so that a write which wrongly goes through is
    // reported as "<no error>" beside the expected message.
    const auto message = [](QCoro::Task<> task) {
        try {
            await(std::move(task));
        } catch (const StoreOperationError& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    };
    UserProfile profile;
    profile.status = QStringLiteral("active");
    // These messages end in a full stop, unlike the ones PostStore gives, and the comparison is
    // exact.
    EXPECT_EQ(message(UserProfileStore::add(profile)), QStringLiteral("Must be logged in."));
    EXPECT_EQ(message(UserProfileStore::updateDisplayName(QStringLiteral("u1"), QStringLiteral("Ann"))),
              QStringLiteral("Must be logged in."));
    EXPECT_EQ(message(UserProfileStore::updateReceiveProductUpdates(QStringLiteral("u1"), true)),
              QStringLiteral("Must be logged in."));
    // Reading progress while signed out gives nothing, whereas the writes above throw.
    EXPECT_FALSE(await(UserProfileStore::getProgress()).has_value());
}

TEST_F(ProfileStoreTest, MapPreferenceDefaultsToAppleMapsAndKeepsTheChoice)
{
    // Nothing has been saved in this test yet, so loading yields the default.
    await(MapPreferences::loadFromPreferences());
    EXPECT_EQ(MapPreferences::value(), QStringLiteral("Apple Maps"));
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);
    EXPECT_EQ(services.preferences().getString(QStringLiteral("mapPreference")), QStringLiteral("Google Maps"));
    await(MapPreferences::loadFromPreferences());
    EXPECT_EQ(MapPreferences::value(), QStringLiteral("Google Maps"));
    // Clearing the preferences leaves the value in memory as Google Maps. The load that follows
    // has to put the default back, not keep the old choice.
    services.preferences().clear();
    await(MapPreferences::loadFromPreferences());
    EXPECT_EQ(MapPreferences::value(), QStringLiteral("Apple Maps"));
}

TEST_F(ProfileStoreTest, LocalProfileIsSavedAsItsJsonTextAndNotLoadedWithoutAMember)
{
    UserProfile profile;
    profile.id = QStringLiteral("u1");
    profile.status = QStringLiteral("active");
    UserProfilePreferences::saveToPreferences(profile);
    // Pins the exact text: the order of the keys, null for unset fields, and no id although the
    // profile has one.
    EXPECT_EQ(services.preferences().getString(QStringLiteral("profile")),
              QStringLiteral("{\"username\":null,\"displayName\":null,\"status\":\"active\","
                             "\"receiveProductUpdates\":false,\"progress\":null}"));
    ASSERT_TRUE(UserProfilePreferences::profile().has_value());

    UserProfilePreferences::reset();
    await(UserProfilePreferences::loadFromPreferences());  // nobody signed in: nothing changes
    EXPECT_FALSE(UserProfilePreferences::profile().has_value());
}

// Needs no services, because it only looks at the paths and fields a counter would write.
TEST(DistributedCounter, EachIncrementGoesToANewShardWithANestedIncrement)
{
    const DistributedCounter first(ResourcePath::parse("posts/p1"), QStringLiteral("views"));
    const DistributedCounter second(ResourcePath::parse("posts/p1"), QStringLiteral("views"));
    // Both counters are for the same post and field, yet each picks its own shard, so increments
    // do not all land on one document.
    EXPECT_NE(first.shardId(), second.shardId());
    EXPECT_EQ(first.shardId().size(), 36);
    EXPECT_EQ(first.shardPath().toString(), QStringLiteral("posts/p1/_counter_shards_/") + first.shardId());

    EXPECT_EQ(DistributedCounter::incrementFields(QStringLiteral("views"), 1),
              (ValueMap{{"views", Value::increment(Value::integer(1))}}));
    // A dot in the field name becomes nesting: "a.b" with -1 gives {a: {b: increment(-1)}}, not a
    // field called "a.b".
    EXPECT_EQ(DistributedCounter::incrementFields(QStringLiteral("a.b"), -1),
              (ValueMap{{"a", Value::map({{"b", Value::increment(Value::integer(-1))}})}}));
}

TEST_F(ProfileStoreTest, ViewIncrementsReachTheCountedTotal)
{
    services.seed("posts/p1", {{"body", Value::string("b")}, {"views", Value::integer(0)}});
    // The temporary counter lives until the end of the statement, so it outlasts the coroutine
    // awaited there.
    await(DistributedCounter(ResourcePath::parse("posts/p1"), QStringLiteral("views")).incrementBy(1));
    await(DistributedCounter(ResourcePath::parse("posts/p1"), QStringLiteral("views")).incrementBy(1));
    const auto post = await(services.documents().get(ResourcePath::parse("posts/p1")));
    // The two increments went to the counter, not to the post itself, yet the post's own field has
    // to show the sum, 0 + 1 + 1 = 2.
    EXPECT_EQ(post->fields.value("views"), Value::integer(2));
}

}  // namespace
