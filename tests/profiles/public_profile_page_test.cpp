/*
 * Opens the public profile page for a given member and checks its header, its post count and its
 * list, which load separately and so are waited for separately. Posts are seeded straight into the
 * server's store, both before the page opens and while it is showing, to test paging and live
 * updates. The remaining tests cover what replaces the list: a plain line for visitors, an
 * invitation for the member's own empty page and a notice when no member is given.
 */
#include "profiles_fixture.h"

#include "app/routes.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/views/first_story_invitation.h"
#include "content/posts/views/post_card.h"
#include "platform/l10n/localization.h"
#include "user_profiles/pages/public_user_profile_page.h"

#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimeZone>

using namespace oravel;
using oravel::testing::waitUntil;
using core::Value;

namespace {

class PublicProfile : public oravel::testing::ProfilesTest {
protected:
    // This member exists only as the snippet handed to the route; no account or profile document
    // is made for it. Posts belong to it through the id "owl-uid".
    static UserProfileSnippet member()
    {
        return {QStringLiteral("night.owl"), QStringLiteral("Night Owl"), QStringLiteral("owl-uid")};
    }

    // The minute sets the posts apart in time, all within the same hour, so it has to stay between
    // 0 and 59.
    void seedPost(const QString& id, const QString& authorId, const QString& status, int minute)
    {
        const core::ValueMap author{{"id", Value::string(authorId)},
                                    {"username", Value::string("night.owl")},
                                    {"displayName", Value::string("Night Owl")}};
        const QDateTime published(QDate(2026, 11, 1), QTime(10, minute), QTimeZone::utc());
        services->seed(QStringLiteral("posts/") + id,
                       {{"author", Value::map(author)},
                        {"title", Value::string(QStringLiteral("Lights ") + id)},
                        {"body", Value::string("Seen over the ridge.")},
                        {"category", Value::string("news")},
                        {"status", Value::string(status)},
                        {"statusContext", Value::string("")},
                        {"views", Value::integer(0)},
                        {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}});
    }

    PublicUserProfilePage* open(const std::optional<UserProfileSnippet>& user = member())
    {
        return openAt<PublicUserProfilePage>(Routes::profile(user));
    }

    // Counts no cards while the page has no stream yet, so it can be polled from the moment the
    // page opens.
    int cards(PublicUserProfilePage* page) const { return page->stream() ? page->stream()->count() : 0; }
};

TEST_F(PublicProfile, ListsOnlyTheMembersPublishedPostsLiveWithTheirCount)
{
    for (int i = 0; i < 9; ++i)
        seedPost(QStringLiteral("p%1").arg(i), QStringLiteral("owl-uid"), QStringLiteral("published"), i);
    // These three must stay out of both the list and the count: two have the wrong status, one has
    // another author. They are dated after the nine, so they are not merely out of sight for being
    // older.
    seedPost(QStringLiteral("draft"), QStringLiteral("owl-uid"), QStringLiteral("draft"), 30);
    seedPost(QStringLiteral("hidden"), QStringLiteral("owl-uid"), QStringLiteral("hidden"), 31);
    seedPost(QStringLiteral("other"), QStringLiteral("someone-else"), QStringLiteral("published"), 32);

    PublicUserProfilePage* page = open();
    ASSERT_TRUE(page);
    // Nine posts match but the first page shows eight, while the count already says nine. The
    // total therefore does not come from the cards loaded so far.
    ASSERT_TRUE(waitUntil([&] { return page->countLoaded() && cards(page) == 8; }, 10000));
    EXPECT_EQ(page->postsCount(), 9);
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 9));
    EXPECT_EQ(page->nameLabel()->text(), QStringLiteral("Night Owl"));
    EXPECT_EQ(page->usernameLabel()->text(), QStringLiteral("@night.owl"));
    for (PostCard* card : page->stream()->cards())
        EXPECT_EQ(asPost(card->post()).author.id, QStringLiteral("owl-uid"));

    // Scrolling to the end loads the ninth (asked again while a run of the
    // first page is still under way, as further scrolling would).
    QScrollBar* bar = page->stream()->verticalScrollBar();
    // Scrolls and asks for the next page on each try, because a request made while an earlier one
    // is still running may have no effect. On failure the number of items held by the list is
    // printed.
    ASSERT_TRUE(waitUntil([&] {
        bar->setValue(bar->maximum());
        page->list()->fetchNextPage();
        return cards(page) == 9;
    }, 10000)) << page->list()->items().size() << " items";

    // A post published elsewhere shows up, and the count follows.
    seedPost(QStringLiteral("p9"), QStringLiteral("owl-uid"), QStringLiteral("published"), 50);
    // The count and the list are updated independently, so both are awaited in one condition.
    EXPECT_TRUE(waitUntil([&] { return page->postsCount() == 10 && cards(page) == 10; }, 15000));
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 10));
}

TEST_F(PublicProfile, MemberWithoutPostsShowsTheHeaderAndTheNoPostsLine)
{
    PublicUserProfilePage* page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->countLoaded() && page->list()->state() == PostList::State::Empty; }, 10000));
    EXPECT_TRUE(page->headerShown());
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 0));
    // The view shown in place of the list is a plain label here, since a visitor looking at
    // someone else's page gets no invitation to write.
    auto* none = qobject_cast<QLabel*>(page->shownView());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text(), i18n("userProfile.noPosts", QStringLiteral("Night Owl")));
}

// A new member on their own page was told only that they had published
// nothing; they are shown how to start.
TEST_F(PublicProfile, AMemberWithoutPostsOnTheirOwnPageIsInvitedToWriteAStory)
{
    const QString uid = signedInMember(QStringLiteral("new@example.org"), QStringLiteral("New.Member"), QStringLiteral("New Member"));
    // The id is that of the signed-in member, which makes this their own page. The username
    // differs in case from the one they signed up with.
    PublicUserProfilePage* page = open(UserProfileSnippet{QStringLiteral("new.member"), QStringLiteral("New Member"), uid});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->list()->state() == PostList::State::Empty; }, 10000));
    auto* invitation = qobject_cast<FirstStoryInvitation*>(page->shownView());
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->label()->text(), i18n("posts.yourFirstStory", i18n("posts.fabForStory")));
    // Asserted because the button is used directly in the following lines.
    ASSERT_TRUE(invitation->writeButton());
    EXPECT_EQ(invitation->writeButton()->accessibleName(), i18n("posts.fabForStory"));
    // Masks out the single Tab bit, so any focus policy that includes Tab passes; the button must
    // be reachable from the keyboard.
    EXPECT_EQ(invitation->writeButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    invitation->writeButton()->click();
    EXPECT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/post-form-for-stories"); }))
        << router().location().toStdString();
}

TEST_F(PublicProfile, WithoutAMemberSaysSo)
{
    // Opens the route without a member. Nothing has to be loaded, so the notice is expected
    // immediately, and no list is created that could query for posts.
    PublicUserProfilePage* page = open(std::nullopt);
    ASSERT_TRUE(page);
    auto* shown = qobject_cast<QLabel*>(page->shownView());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), i18n("userProfile.noUser"));
    EXPECT_FALSE(page->headerShown());
    EXPECT_EQ(page->list(), nullptr);
}

}  // namespace
