/*
 * Tests the page where a new member picks a username, from typing through the availability lookup
 * to the stored claim and profile. Claims are stored under the lower-case name while the profile
 * keeps the typed case, so names that differ only in case compete for one document. Most of the
 * tests open the page with openAsNewMember, type, and let settlesOn wait for the lookup before
 * they judge the status line or the select button.
 */
#include "profiles_fixture.h"

#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/username_claim.h"
#include "user_profiles/pages/choose_username_page.h"
#include "user_profiles/views/validated_field.h"

#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

class ChooseUsername : public oravel::testing::ProfilesTest {
protected:
    // A member who has just verified their address and has no username yet.
    ChooseUsernamePage* openAsNewMember(const QString& email)
    {
        uid = signedInMember(email, std::nullopt);
        page = openAt<ChooseUsernamePage>(Routes::chooseUsername());
        EXPECT_NE(page, nullptr);
        return page;
    }

    // Waits up to 10 seconds for the lookup's final answer. Not checking is not enough by itself,
    // as that may also hold before a lookup has begun; the field must hold the expected text and
    // the status line must say something as well.
    bool settlesOn(const QString& text)
    {
        return waitUntil([&] { return page->field()->text() == text && !page->isChecking()
                                       && !page->statusLine()->accessibleName().isEmpty(); },
                         10000);
    }

    QString uid;
    // Set by openAsNewMember, or directly by the test that supplies its own lookup. settlesOn uses
    // it unchecked, so it must be set first.
    ChooseUsernamePage* page = nullptr;
};

TEST_F(ChooseUsername, FreeNameIsClaimedInLowerCaseAndKeptAsTyped)
{
    openAsNewMember(QStringLiteral("ann@example.org"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->selectButton()->isEnabled());
    retype(page->field()->edit(), QStringLiteral("Ann.Lee"));
    ASSERT_TRUE(settlesOn(QStringLiteral("Ann.Lee")));
    EXPECT_TRUE(page->isAvailable());
    EXPECT_EQ(page->statusLine()->accessibleName(), QStringLiteral("Ann.Lee ") + i18n("auth.isAvailable"));
    ASSERT_TRUE(page->selectButton()->isEnabled());

    QTest::mouseClick(page->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(arrivesAt(QStringLiteral("/private-profile")));
    // The typed "Ann.Lee" gives the claim usernames/ann.lee, which holds the owner's uid, while
    // the profile and the cached copy keep "Ann.Lee".
    EXPECT_EQ(storedText(QStringLiteral("usernames/ann.lee"), QStringLiteral("userid")), uid);
    EXPECT_EQ(storedText(QStringLiteral("userProfiles/") + uid, QStringLiteral("username")), QStringLiteral("Ann.Lee"));
    ASSERT_TRUE(UserProfilePreferences::profile());
    EXPECT_EQ(UserProfilePreferences::profile()->username, QStringLiteral("Ann.Lee"));

    // The name is chosen: going back from the profile leaves for home, never
    // for the choice that no longer applies.
    EXPECT_EQ(router().pageCount(), 2);
    EXPECT_TRUE(router().back());
    EXPECT_TRUE(arrivesAt(QStringLiteral("/")));
    EXPECT_EQ(router().pageCount(), 1);
}

TEST_F(ChooseUsername, NameHeldInAnotherCaseShowsTakenAndCannotBeSelected)
{
    // The claim has to exist before the name is typed, so that the lookup for "ANN.LEE" finds
    // ann.lee already held.
    seedClaim(QStringLiteral("someone-else"), QStringLiteral("ann.lee"));
    openAsNewMember(QStringLiteral("bob@example.org"));
    ASSERT_TRUE(page);
    retype(page->field()->edit(), QStringLiteral("ANN.LEE"));
    ASSERT_TRUE(settlesOn(QStringLiteral("ANN.LEE")));
    EXPECT_FALSE(page->isAvailable());
    EXPECT_EQ(page->statusLine()->accessibleName(), QStringLiteral("ANN.LEE ") + i18n("auth.isTaken"));
    EXPECT_FALSE(page->selectButton()->isEnabled());
    // Enter does not claim it either.
    QTest::keyClick(page->field()->edit(), Qt::Key_Return);
    // Gives a claim wrongly started by Enter time to reach the backend before the checks that
    // nothing changed.
    QTest::qWait(200);
    EXPECT_EQ(router().location(), QStringLiteral("/choose-username"));
    EXPECT_EQ(storedText(QStringLiteral("usernames/ann.lee"), QStringLiteral("userid")), QStringLiteral("someone-else"));
}

TEST_F(ChooseUsername, InvalidTextShowsItsMessageAndNoStatus)
{
    openAsNewMember(QStringLiteral("cy@example.org"));
    ASSERT_TRUE(page);
    // Three periods break the limit of two named in the message. The text is refused by the
    // field's own validation, so the result is checked without waiting for a lookup.
    retype(page->field()->edit(), QStringLiteral("ann...lee"));
    EXPECT_EQ(page->field()->messageText(), i18n("userProfile.warnings.atMost2Periods"));
    EXPECT_TRUE(page->statusLine()->text().isEmpty());
    EXPECT_FALSE(page->selectButton()->isEnabled());
}

// Two members want names that differ only in letter case; the second to
// commit loses, sees the name taken and a message, and nothing of theirs
// was written.
TEST_F(ChooseUsername, RaceForOneNameInTwoCasesLeavesOneWinnerAndNothingHalfWritten)
{
    openAsNewMember(QStringLiteral("dee@example.org"));
    ASSERT_TRUE(page);
    retype(page->field()->edit(), QStringLiteral("Sky.Lee"));
    ASSERT_TRUE(settlesOn(QStringLiteral("Sky.Lee")));
    ASSERT_TRUE(page->isAvailable());

    // Meanwhile another member claims SKY.LEE the way the app does: the
    // claim and their profile in one commit.
    const QString rival = QStringLiteral("rival-uid");
    seedProfile(rival, profileFields(QStringLiteral("SKY.LEE"), QStringLiteral("Rival")));
    // Seeded after the page has already shown the name as free. The page still offers the button,
    // so the conflict is met when the claim is committed and not during the lookup.
    seedClaim(rival, QStringLiteral("SKY.LEE"));

    QTest::mouseClick(page->selectButton(), Qt::LeftButton);
    // The bar is empty until the refusal arrives, so both signs together show that the page has
    // dealt with the lost race.
    ASSERT_TRUE(waitUntil([&] { return !page->isAvailable() && !currentBar().isEmpty(); }, 10000));
    EXPECT_EQ(currentBar(), i18n("userProfile.usernameJustTaken", QStringLiteral("Sky.Lee")));
    EXPECT_EQ(page->statusLine()->accessibleName(), QStringLiteral("Sky.Lee ") + i18n("auth.isTaken"));
    EXPECT_FALSE(page->selectButton()->isEnabled());
    EXPECT_EQ(router().location(), QStringLiteral("/choose-username"));
    EXPECT_EQ(storedText(QStringLiteral("usernames/sky.lee"), QStringLiteral("userid")), rival);
    const auto mine = stored(QStringLiteral("userProfiles/") + uid);
    ASSERT_TRUE(mine);
    // The profile exists, but its username is still null: the failed commit wrote neither the
    // claim nor the profile's part.
    EXPECT_EQ(mine->fields.value(QStringLiteral("username")).kind(), core::Value::Kind::Null);
}

// The answer for an earlier text comes back last; it must not speak for the
// text now in the field.
TEST_F(ChooseUsername, StaleAvailabilityAnswerIsIgnored)
{
    uid = signedInMember(QStringLiteral("eve@example.org"), std::nullopt);
    seedClaim(QStringLiteral("someone-else"), QStringLiteral("held.name"));
    bool slowAnswered = false;
    // Passed to the page in place of its usual lookup. It holds back the answer for "free.name" by
    // 600 ms and then asks the real backend, so the late answer is a true "free" that would
    // wrongly enable the button if the page applied it.
    auto lookup = [&slowAnswered](QString text) -> QCoro::Task<bool> {
        // The backend is slow for this one lookup only.
        if (text == QStringLiteral("free.name")) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(600);
            // Suspends this lookup alone; the event loop keeps running, so the one for "held.name"
            // can start and finish meanwhile.
            co_await timer;
        }
        const bool free = co_await UsernameClaim::isFree(text);
        if (text == QStringLiteral("free.name"))
            slowAnswered = true;
        co_return free;
    };
    router().go(QStringLiteral("/"));
    auto* own = new ChooseUsernamePage(lookup);
    page = place(own);

    // Sets each text whole and emits the signal by hand, so the page sees exactly two edits, one
    // right after the other, with none of the partial texts that typing would give.
    page->field()->setText(QStringLiteral("free.name"));
    emit page->field()->edited(QStringLiteral("free.name"));
    page->field()->setText(QStringLiteral("held.name"));
    emit page->field()->edited(QStringLiteral("held.name"));
    ASSERT_TRUE(waitUntil([&] { return slowAnswered; }, 10000));
    // The flag is set just before the lookup returns, so the page needs a moment more to receive
    // the late answer before the checks mean anything.
    QTest::qWait(50);
    EXPECT_FALSE(page->isAvailable());
    EXPECT_EQ(page->statusLine()->accessibleName(), QStringLiteral("held.name ") + i18n("auth.isTaken"));
    EXPECT_FALSE(page->selectButton()->isEnabled());
}

}  // namespace
