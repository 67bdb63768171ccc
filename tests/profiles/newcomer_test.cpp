// A new member's way in: the display name asked for right after the
// username, and the messages that stop a member without one saying what to
// do and taking them there.
#include "profiles_fixture.h"

#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "platform/l10n/localization.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/pages/choose_username_page.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/views/editable_display_name.h"
#include "user_profiles/views/validated_field.h"

#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace oravel;
using oravel::testing::waitUntil;

namespace {

class Newcomer : public oravel::testing::ProfilesTest {};

// Sign-up never asked for a display name, and without one a member can
// neither respond nor post.
TEST_F(Newcomer, JoiningAsksForTheDisplayNameRightAfterTheUsernamePrefilledFromIt)
{
    const QString uid = signedInMember(QStringLiteral("ann@example.org"), std::nullopt, QString());
    auto* page = openAt<ChooseUsernamePage>(Routes::chooseUsername());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->displayNameField(), nullptr);
    retype(page->field()->edit(), QStringLiteral("Ann.Lee"));
    EXPECT_EQ(page->displayNameField()->text(), QStringLiteral("Ann.Lee")) << "prefilled from the username";
    ASSERT_TRUE(waitUntil([&] { return page->selectButton()->isEnabled(); }, 10000));

    // Emptied, it is asked for; the member's own name then stays as typed.
    retype(page->displayNameField()->edit(), QString());
    EXPECT_EQ(page->displayNameField()->messageText(), i18n("userProfile.warnings.displayNameRequired"));
    EXPECT_FALSE(page->selectButton()->isEnabled());
    retype(page->displayNameField()->edit(), QStringLiteral("Ann Lee"));
    retype(page->field()->edit(), QStringLiteral("Ann.Lee2"));
    EXPECT_EQ(page->displayNameField()->text(), QStringLiteral("Ann Lee"));
    ASSERT_TRUE(waitUntil([&] { return page->selectButton()->isEnabled(); }, 10000));

    QTest::mouseClick(page->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(arrivesAt(QStringLiteral("/private-profile")));
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("username")), QStringLiteral("Ann.Lee2"));
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("displayName")), QStringLiteral("Ann Lee"));
    ASSERT_TRUE(UserProfilePreferences::profile());
    EXPECT_EQ(UserProfilePreferences::profile()->displayName, QStringLiteral("Ann Lee"));
}

// The example name "Sky Watcher" as the hint read as a name already set.
TEST_F(Newcomer, AnUnsetDisplayNameSaysItIsNotSetYet)
{
    signedInMember(QStringLiteral("bo@example.org"), QStringLiteral("bo"), QString());
    auto* page = openAt<PrivateUserProfilePage>(Routes::privateProfile());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->displayName() != nullptr; }));
    QLineEdit* edit = page->displayName()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->placeholderText(), i18n("userProfile.displayNameNotSet"));
}

// "Can't share a story" left the member with no way on.
TEST_F(Newcomer, TheStoryFormWithoutADisplayNameOffersTheProfile)
{
    signedInMember(QStringLiteral("cy@example.org"), QStringLiteral("cy"), QString());
    auto* form = openAt<PostFormForStories>(Routes::postFormForStories());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->showsForm());
    ASSERT_NE(form->profileAction(), nullptr);
    EXPECT_EQ(form->profileAction()->text(), i18n("buttons.openProfile"));
    EXPECT_FALSE(form->profileAction()->accessibleName().isEmpty());
    form->profileAction()->click();
    EXPECT_TRUE(arrivesAt(QStringLiteral("/private-profile")));
}

}  // namespace
