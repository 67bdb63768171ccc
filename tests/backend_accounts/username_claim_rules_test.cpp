/*
 * Commits batches of writes as a chosen member, or as nobody, and checks by status and by snapshot
 * that the access rules refuse them whole. Each batch goes through commitAs, which turns the
 * outcome into a status code instead of an exception. Most batches pair a claim on a name with the
 * profile edit that uses it, since the rules judge the two together.
 */
#include "core/schema.h"
#include "services_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::StatusCode;
using core::Value;
using core::Write;
namespace profileField = schema::profile;

// Claims as the username page writes them: the name's document created
// only if it does not exist, and the name put into a profile, in one commit.
class UsernameClaimRules : public ServicesFixture {
 protected:
  // The base set-up has to run first, as it makes documents_ and bob_. Bob needs a stored profile
  // because nameInProfile is an update, which fails on a missing document.
  void SetUp() override {
    ServicesFixture::SetUp();
    documents_->commit({Write::set(profilePath(bob_), profile())});  // Bob has no name yet
  }

  static Write claim(const QString& name, const QString& holder) {
    return Write::create(doc({schema::collection::kUsernames, name}), {{schema::usernameClaim::kUserId, text(holder)}});
  }
  Write nameInProfile(const Member& owner, const QString& name) const {
    return Write::update(profilePath(owner), {{core::FieldPath::parse(profileField::kUsername), text(name)}});
  }
  StatusCode commitAs(const Caller& caller, const QList<Write>& writes) {
    return statusOf([&] { documents_->commit(writes, caller); });
  }
};

TEST_F(UsernameClaimRules, ClaimsForOthersOrOverOthersAreRefusedAndChangeNothing) {
  struct Row {
    const char* what;
    Caller caller;
    QList<Write> writes;
  };
  // A set, unlike the create in claim(), does not fail because the document exists, so this row
  // depends on the rules to protect Ann's name.
  Write overwrite = Write::set(doc({schema::collection::kUsernames, "ann.lee"}),
                               {{schema::usernameClaim::kUserId, text(bob_.uid)}});
  const Row rows[] = {
      {"claim a name for someone else, into their profile", as(bob_),
       {claim("bobby", ann_.uid), nameInProfile(ann_, "bobby")}},
      {"claim a name in someone else's id, into one's own profile", as(bob_),
       {claim("bobby", ann_.uid), nameInProfile(bob_, "bobby")}},
      {"claim another's name again in another case", as(bob_),
       {claim("ann.lee", bob_.uid), nameInProfile(bob_, "ANN.LEE")}},
      {"overwrite another's claim", as(bob_), {overwrite, nameInProfile(bob_, "ann.lee")}},
      {"claim under an upper-case id", as(bob_), {claim("ANN.LEE", bob_.uid), nameInProfile(bob_, "ANN.LEE")}},
      {"edit another's display name", as(bob_),
       {Write::update(profilePath(ann_), {{core::FieldPath::parse(profileField::kDisplayName), text("Not Ann")}})}},
      {"rename another member", as(bob_), {claim("ann.new", ann_.uid), nameInProfile(ann_, "Ann.New")}},
      {"claim signed out", signedOut(), {claim("bobby", bob_.uid), nameInProfile(bob_, "bobby")}},
  };
  const QString before = snapshot();
  // Any refusal will do here, since a create over a taken name may fail for more than one reason.
  for (const Row& row : rows)
    EXPECT_NE(commitAs(row.caller, row.writes), StatusCode::Ok) << row.what;
  EXPECT_EQ(snapshot(), before);

  // The same commit for a free name and one's own profile goes through.
  EXPECT_EQ(commitAs(as(bob_), {claim("bobby", bob_.uid), nameInProfile(bob_, "Bobby")}), StatusCode::Ok);
}

}  // namespace
}  // namespace oravel::backend::testing
