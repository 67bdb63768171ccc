/*
 * Checks the forms a user profile is read from and written to, and its copyWith. The lenient
 * fromJson turns odd values into defaults, while the strict fromMap throws a RecordFormatError
 * naming the bad field. The JSON text form serves the local copy and is read back with the id
 * given separately. A deletion date survives only the lenient read of a stored timestamp; the
 * strict read, the JSON text and copyWith drop it.
 */
#include "content/models/record_format_error.h"
#include "record_values.h"
#include "user_profiles/models/user_profile.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// One stored form of the flag and the bool it must read as. An empty optional and a stored null
// are separate cases, since a field can be absent or present without a value.
struct FlagCase {
    const char* name;
    std::optional<core::Value> stored;  // none: field missing
    bool expected;
};

class ReceiveProductUpdatesTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ReceiveProductUpdatesTest, ReadsLeniently)
{
    core::ValueMap document{{"status", text("active")}};
    // The insert is skipped for the missing case, so the document then holds only its status.
    if (GetParam().stored)
        document.insert("receiveProductUpdates", *GetParam().stored);
    EXPECT_EQ(UserProfile::fromJson("u1", document).receiveProductUpdates, GetParam().expected);
}

// Text is true when it spells "true" in any of the tested cases or is "1"; "yes" is not. Numbers
// count by kind as well as value: integer 1 is true, but the double 1.0 is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveProductUpdatesTest,
    ::testing::Values(FlagCase{"Missing", std::nullopt, false},
                      FlagCase{"Null", core::Value::null(), false},
                      FlagCase{"BoolTrue", flag(true), true},
                      FlagCase{"BoolFalse", flag(false), false},
                      FlagCase{"TextTRUE", text("TRUE"), true},
                      FlagCase{"TextTrue", text("True"), true},
                      FlagCase{"TextYes", text("yes"), false},
                      FlagCase{"TextOne", text("1"), true},
                      FlagCase{"IntegerOne", integer(1), true},
                      FlagCase{"IntegerZero", integer(0), false},
                      FlagCase{"DoubleOne", real(1.0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserProfileCodec, LenientReadTurnsOddValuesIntoDefaults)
{
    // The fields differ in how they treat a wrong kind. An integer username becomes its digits, 42
    // to "42", while an integer status becomes empty text instead of "3". Text where a map or
    // timestamp belongs leaves the field unset, even when it looks like a date.
    const UserProfile profile = UserProfile::fromJson(
        "u1", {{"username", integer(42)},
               {"displayName", core::Value::null()},
               {"status", integer(3)},
               {"progress", text("p1")},
               {"dateDeleted", text("2024-05-01T10:00:00Z")}});
    // The id comes from the first argument; the map holds none.
    EXPECT_EQ(profile.id, "u1");
    EXPECT_EQ(profile.username, "42");
    EXPECT_FALSE(profile.displayName.has_value());
    EXPECT_EQ(profile.status, "");
    EXPECT_FALSE(profile.progress.has_value());
    EXPECT_FALSE(profile.dateDeleted.has_value());
}

TEST(UserProfileCodec, ReadsStoredValues)
{
    // Whole milliseconds, so the date comes back from its timestamp equal to this one.
    const QDateTime deleted = local(2024, 5, 1, 10, 0);
    const UserProfile profile = UserProfile::fromJson(
        "u1", {{"username", text("Ann")},
               {"displayName", text("Ann Lee")},
               {"status", text("deleted")},
               {"receiveProductUpdates", flag(true)},
               {"progress", map({{"p1", real(0.4)}})},
               {"dateDeleted", stamp(deleted)}});
    EXPECT_EQ(profile.username, "Ann");
    EXPECT_EQ(profile.displayName, "Ann Lee");
    EXPECT_EQ(profile.status, "deleted");
    EXPECT_TRUE(profile.receiveProductUpdates);
    EXPECT_EQ(profile.progress, core::ValueMap({{"p1", real(0.4)}}));
    EXPECT_EQ(profile.dateDeleted, deleted);
}

TEST(UserProfileCodec, FreshSignUpProfileJsonText)
{
    UserProfile profile;
    profile.id = "u1";
    profile.status = "active";
    // Unset optional fields are written as null, not skipped, and the keys keep a fixed order. The
    // id is set but does not appear, which leaves five fields.
    EXPECT_EQ(profile.toJsonText(),
              R"({"username":null,"displayName":null,"status":"active","receiveProductUpdates":false,"progress":null})");
    EXPECT_EQ(profile.toString(),
              "{username: null, displayName: null, status: active, receiveProductUpdates: false, progress: null}");
    EXPECT_EQ(profile.toFields().size(), 5);
}

TEST(UserProfileCodec, LocalCopyRoundTripsThroughJsonText)
{
    UserProfile profile;
    profile.id = "u1";
    profile.username = "Ann";
    // Quotes must be escaped in the text, while the check mark is written as it is.
    profile.displayName = "Ann \"Lee\" ✓";
    profile.status = "active";
    profile.receiveProductUpdates = true;
    // Mixes a fraction, a whole real and an integer, since JSON text has a single number type and
    // the map must still compare equal after the round trip.
    profile.progress = core::ValueMap{{"p1", real(0.2)}, {"p2", real(1.0)}, {"p3", integer(1)}};
    profile.dateDeleted = local(2024, 5, 1);

    const QString json = profile.toJsonText();
    EXPECT_TRUE(json.startsWith(R"({"username":"Ann","displayName":"Ann \"Lee\" ✓","status":"active",)"));
    UserProfile expected = profile;
    expected.dateDeleted.reset();  // never part of the JSON form
    // The id has to be passed in again because the JSON text does not carry it.
    const UserProfile read = UserProfile::fromJsonText("u1", json);
    EXPECT_EQ(read, expected);
}

TEST(UserProfileCodec, EmptyOrBrokenLocalCopy)
{
    // An empty object is a valid local copy: every field takes its default and nothing is thrown.
    const UserProfile empty = UserProfile::fromJsonText("u1", "{}");
    EXPECT_EQ(empty.id, "u1");
    EXPECT_FALSE(empty.username.has_value());
    EXPECT_FALSE(empty.displayName.has_value());
    EXPECT_EQ(empty.status, "");
    EXPECT_FALSE(empty.receiveProductUpdates);

    // Text cut off in the middle and well-formed JSON whose top level is an array both end in the
    // same error type.
    EXPECT_THROW(UserProfile::fromJsonText("u1", "{\"username\":"), RecordFormatError);
    EXPECT_THROW(UserProfile::fromJsonText("u1", "[1,2]"), RecordFormatError);
}

// The starting point of the strict tests: fromMap accepts it as it stands, and each test changes
// only its own copy.
core::ValueMap validProfileMap()
{
    return {{"id", text("u1")},
            {"username", text("Ann")},
            {"displayName", core::Value::null()},
            {"status", text("active")},
            {"receiveProductUpdates", flag(false)},
            {"progress", map({{"p1", real(0.6)}})},
            {"dateDeleted", stamp(local(2024, 5, 1))}};
}

TEST(UserProfileCodec, StrictReadTakesWellTypedMaps)
{
    const UserProfile profile = UserProfile::fromMap(validProfileMap());
    EXPECT_EQ(profile.id, "u1");
    EXPECT_EQ(profile.username, "Ann");
    EXPECT_FALSE(profile.displayName.has_value());
    EXPECT_EQ(profile.status, "active");
    EXPECT_FALSE(profile.receiveProductUpdates);
    EXPECT_EQ(profile.progress, core::ValueMap({{"p1", real(0.6)}}));
    // The map does hold a deletion date; the strict read neither keeps it nor rejects it.
    EXPECT_FALSE(profile.dateDeleted.has_value());

    // Optional fields may be absent altogether, not just null, without making the strict read
    // throw.
    core::ValueMap minimal = validProfileMap();
    minimal.remove("username");
    minimal.remove("progress");
    EXPECT_FALSE(UserProfile::fromMap(minimal).username.has_value());
}

TEST(UserProfileCodec, StrictReadRejectsWrongKinds)
{
    // An empty optional means that the field is removed. Values the lenient read would convert are
    // refused here: username 42 is not turned into "42", and the text "true" is no flag. The id
    // and the flag must also be present.
    const QList<QPair<QString, std::optional<core::Value>>> faults{
        {"id", std::nullopt},
        {"id", integer(1)},
        {"status", integer(3)},
        {"username", integer(42)},
        {"displayName", flag(true)},
        {"receiveProductUpdates", text("true")},
        {"receiveProductUpdates", std::nullopt},
        {"progress", text("p1")},
    };
    for (const auto& [field, value] : faults) {
        // A fresh copy for each row keeps it to one fault, so the field named by the error can
        // only be the one changed.
        core::ValueMap map = validProfileMap();
        if (value)
            map.insert(field, *value);
        else
            map.remove(field);
        try {
            UserProfile::fromMap(map);
            // Reached only when fromMap returns normally. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "accepted a bad " << field.toStdString();
        } catch (const RecordFormatError& error) {
            EXPECT_EQ(error.field(), field);
        }
    }
}

TEST(UserProfileCodec, CopyWithReplacesGivenValuesAndDropsDateDeleted)
{
    UserProfile profile = UserProfile::fromJson("u1", {{"username", text("Ann")},
                                                       {"displayName", text("Ann")},
                                                       {"status", text("active")},
                                                       {"receiveProductUpdates", flag(true)},
                                                       {"progress", map({{"p1", real(1.0)}})},
                                                       {"dateDeleted", stamp(local(2024, 5, 1))}});
    // The first argument is the display name and the second the username. Both are optional text,
    // so swapping them would still compile.
    const UserProfile renamed = profile.copyWith(QString("Ann Lee"));
    EXPECT_EQ(renamed.displayName, "Ann Lee");
    EXPECT_EQ(renamed.username, "Ann");
    EXPECT_EQ(renamed.id, "u1");
    EXPECT_EQ(renamed.status, "active");
    EXPECT_TRUE(renamed.receiveProductUpdates);
    EXPECT_EQ(renamed.progress, profile.progress);
    // The source profile does have a deletion date, so this shows that the copy drops it.
    EXPECT_FALSE(renamed.dateDeleted.has_value());

    const UserProfile both = profile.copyWith(QString("A"), QString("ann2"));
    EXPECT_EQ(both.username, "ann2");
    EXPECT_EQ(both.displayName, "A");
    // nullopt means keep the current value, so the display name stays "Ann"; this form cannot be
    // used to clear a name.
    const UserProfile renamedUser = profile.copyWith(std::nullopt, QString("ann3"));
    EXPECT_EQ(renamedUser.username, "ann3");
    EXPECT_EQ(renamedUser.displayName, "Ann");
}

}  // namespace
}  // namespace oravel
