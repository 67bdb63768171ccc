// The member's own posts tab on a real embedded backend, and writing a post
// from it: the form opens in a sheet, the post lands at the top of both lists.
#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/forms/body_form_field.h"
#include "content/forms/form_actions.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "content/forms/title_form_field.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/pages/floating_action_button_widget.h"
#include "content/posts/pages/my_posts_page.h"
#include "content/posts/views/first_story_invitation.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "content/posts/views/author.h"
#include "content/posts/views/edit_button.h"
#include "content/posts/views/post_card.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/internet_reachability.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_stack.h"
#include "views/tabs.h"

#include "screen_test.h"
#include "test_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::waitUntil;

// Shows a whole App for each test, over the services that ScreenTest provides. Nobody is signed in
// until a test calls signIn(), so the signed-out cases need no preparation, while seedPost() for
// the member's own posts needs uid_ and must come after it.
class MyPostsPageTest : public testing::ScreenTest {
protected:
    // The base goes first, so what it prepares is in place before the App is built and shown.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The root key: forms close themselves through the router.
        app_ = std::make_unique<App>(NavigatorKey::root());
        // The height matters to the story form test, which expects the sheet to be 80 less than
        // the window: 720 here.
        app_->resize(480, 800);
        app_->show();
    }

    // The reverse of SetUp: the App goes before the base tears down. Left to the destructor of the
    // fixture, app_ would outlive ScreenTest::TearDown().
    void TearDown() override
    {
        app_.reset();
        ScreenTest::TearDown();
    }

    // Creates the account, stores its profile document and saves the same profile to the
    // preferences. It may run with the App already on screen, as the Ctrl+N test does.
    void signIn()
    {
        uid_ = services->signUp(QStringLiteral("watcher@example.com"));
        services->seed(QStringLiteral("userProfiles/") + uid_,
                       {{"username", Value::string(QStringLiteral("watcher"))},
                        {"displayName", Value::string(QStringLiteral("Night Watcher"))},
                        {"status", Value::string(QStringLiteral("active"))}});
        // This copy carries the same username, display name and status as the document seeded
        // above; change the two together, or the app is given two different profiles for one
        // member.
        UserProfile profile;
        profile.id = uid_;
        profile.username = QStringLiteral("watcher");
        profile.displayName = QStringLiteral("Night Watcher");
        profile.status = QStringLiteral("active");
        UserProfilePreferences::saveToPreferences(profile);
    }

    // Only the author's id varies here, the names do not, so a post of "member-2" also bears the
    // name Night Watcher. Seeding an id a second time writes the same document again, which is how
    // a test turns a published post into a hidden one.
    void seedPost(const QString& id, const QString& authorId, const QString& status, int minute)
    {
        const ValueMap author{{"id", Value::string(authorId)},
                              {"username", Value::string(QStringLiteral("watcher"))},
                              {"displayName", Value::string(QStringLiteral("Night Watcher"))}};
        // The minute decides the order: 9 gives 10:09 and sorts above 5, which gives 10:05. QTime
        // wraps at midnight while the date is fixed, so minutes from 840 on would land at the
        // start of the same day and sort below the rest.
        const QDateTime published(QDate(2026, 11, 1), QTime(10, 0).addSecs(minute * 60), QTimeZone::utc());
        services->seed(QStringLiteral("posts/") + id,
                       {{"author", Value::map(author)},
                        {"title", Value::string(QStringLiteral("Title of ") + id)},
                        {"body", Value::string(QStringLiteral("What was seen in ") + id)},
                        {"category", Value::string(QStringLiteral("story"))},
                        {"status", Value::string(status)},
                        {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}});
    }

    // Goes to the member's tab through the router and returns its page, or null if the current
    // page is not a Tabs or that tab holds something else. A fatal assertion cannot be used in a
    // function that returns a value, so callers assert on the result.
    MyPostsPage* openMyPosts()
    {
        app_->router().go(QStringLiteral("/posts/me"));
        auto* tabs = qobject_cast<Tabs*>(app_->router().currentPage());
        EXPECT_NE(tabs, nullptr);
        return tabs ? qobject_cast<MyPostsPage*>(tabs->page(Tabs::Tab::MyPosts)) : nullptr;
    }

    // A template because it serves both MyPostsPage and PostStreamPage, from which it needs just
    // bodyKind() and stream().
    template <class Page>
    static QStringList cardIds(Page* page)
    {
        QStringList ids;
        // The stream is not touched unless the list is the view being shown, so a wait can poll
        // this from the start and gets an empty list until then.
        if (page->bodyKind() != PostList::State::List)
            return ids;
        // One entry per card, in the order shown; a post without an id adds an empty string, so
        // the size still equals the number of cards.
        for (PostCard* card : page->stream()->cards())
            ids.append(asPost(card->post()).postId.value_or(QString()));
        return ids;
    }

    // Gives the text of a bar only while it is visible. A hidden bar and no bar both read as
    // empty, so a match with a notice also proves that the notice can be seen.
    QString messageBarText() const
    {
        const MessageBar* bar = MessageBars::of(app_.get()).current();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    std::unique_ptr<App> app_;
    QString uid_;
};

TEST_F(MyPostsPageTest, SignedOutThePageAsksToSignInAndTheButtonsSayWhy)
{
    MyPostsPage* page = openMyPosts();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->signInPrompt(), nullptr);
    EXPECT_EQ(page->signInPrompt()->text(), i18n("posts.signInToSeeStories"));
    // Signed out, there is no list at all, not an empty one: the prompt takes its place.
    EXPECT_EQ(page->list(), nullptr);

    // Each button has its own notice. The second click comes while the first notice may still be
    // up, so its row also checks that the newer text is the one shown.
    const struct {
        FloatingActionButtonWidget* button;
        QString notice;
    } cases[] = {
        {page->storyButton(), i18n("posts.pleaseSignInToWriteStory")},
        {page->newsButton(), i18n("posts.pleaseSignInToDiscussNews")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.button->isVisible());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(messageBarText(), c.notice);
        // The notice comes instead of the form, so no sheet may have been opened.
        EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);
    }
}

// Starts on the stream of all posts, not on the member's tab, to show that the key does not depend
// on the page.
TEST_F(MyPostsPageTest, CtrlNWritesAStoryFromAnywhereOrSaysToSignIn)
{
    app_->router().go(QStringLiteral("/posts"));
    app_->activateWindow();
    // Qt matches window shortcuts only in the active window, so the key is sent once the
    // activation has come through.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    QTest::keyClick(app_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(messageBarText(), i18n("posts.pleaseSignInToWriteStory"));
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);

    // The sign-in happens under the running App. The same key in the same window must now open the
    // form, without the page being opened anew.
    signIn();
    QTest::keyClick(app_.get(), Qt::Key_N, Qt::ControlModifier);
    OverlayStack& overlays = OverlayStack::of(app_.get());
    ASSERT_EQ(overlays.count(), 1);
    auto* form = qobject_cast<PostFormForStories*>(overlays.top()->content());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isNew());
    QTest::keyClick(app_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(overlays.count(), 1) << "a sheet on top keeps the keys";
}

// Two published, two hidden, one deleted and one foreign post, seeded out of order so that neither
// the order of writing nor the time alone gives the expected list.
TEST_F(MyPostsPageTest, ListsTheMembersPostsButTheDeletedOnesPublishedFirstAndCountsThePublished)
{
    signIn();
    seedPost(QStringLiteral("published-old"), uid_, QStringLiteral("published"), 1);
    seedPost(QStringLiteral("hidden-new"), uid_, QStringLiteral("hidden"), 9);
    seedPost(QStringLiteral("published-new"), uid_, QStringLiteral("published"), 5);
    seedPost(QStringLiteral("hidden-old"), uid_, QStringLiteral("hidden"), 2);
    seedPost(QStringLiteral("deleted"), uid_, QStringLiteral("deleted"), 12);
    seedPost(QStringLiteral("someone-elses"), QStringLiteral("member-2"), QStringLiteral("published"), 13);

    MyPostsPage* page = openMyPosts();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cardIds(page).size() == 4; }));
    // Status goes before time: "hidden-new" at minute 9 is the newest of the four, yet stands
    // third, after the published posts of minutes 5 and 1. The deleted post and that of "member-2"
    // are newer than all of these and must be missing.
    EXPECT_EQ(cardIds(page), (QStringList{"published-new", "published-old", "hidden-new", "hidden-old"}));
    ASSERT_TRUE(waitUntil([&] { return page->postCount().has_value(); }));
    // Four cards, but a count of 2: the hidden posts are left out of it.
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 2));

    // No progress, no body, no author on these cards; the author may edit.
    for (PostCard* card : page->stream()->cards()) {
        EXPECT_EQ(card->progressBar(), nullptr);
        EXPECT_EQ(card->body(), nullptr);
        EXPECT_EQ(card->findChild<Author*>(), nullptr);
        EXPECT_NE(card->findChild<EditButton*>(), nullptr);
    }
}

// The header counts what the list beside it shows: posts added, hidden or
// published while the page is shown change it too.
TEST_F(MyPostsPageTest, ThePostCountFollowsTheListLive)
{
    signIn();
    MyPostsPage* page = openMyPosts();
    ASSERT_NE(page, nullptr);
    // Waits for a known start, an empty list with its count already answered, so that the first
    // step below is seen as a change from 0 to 1.
    ASSERT_TRUE(waitUntil([&] { return page->bodyKind() == PostList::State::Empty && page->postCount().has_value(); }));
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 0));

    // Each row writes one post and gives the count afterwards: 1, then 2, then back to 1 when
    // "first" is written again as hidden, and still 1 after the hidden "third".
    const struct {
        const char* id;
        const char* status;
        int published;
    } steps[] = {
        {"first", "published", 1},
        {"second", "published", 2},
        {"first", "hidden", 1},
        {"third", "hidden", 1},
    };
    // Rises with each write, so the rewritten "first" moves from minute 1 to minute 3.
    int minute = 0;
    for (const auto& step : steps) {
        seedPost(QString::fromLatin1(step.id), uid_, QString::fromLatin1(step.status), ++minute);
        EXPECT_TRUE(waitUntil([&] { return page->countLabel()->text() == i18n("userProfile.posts", step.published); }))
            << step.id << " " << step.status << ": " << page->countLabel()->text().toStdString();
    }
    // The last step leaves the label at 1, so the label alone cannot show that "third" has
    // arrived; the three cards do.
    EXPECT_TRUE(waitUntil([&] { return cardIds(page).size() == 3; })) << "hidden posts are listed, not counted";
}

TEST_F(MyPostsPageTest, WithNoPostsItInvitesAFirstStoryOrAsksToCheckTheInternet)
{
    signIn();
    MyPostsPage* page = openMyPosts();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->bodyKind() == PostList::State::Empty; }));
    // The invitation names the button by its label, wherever the window puts it.
    auto* shown = qobject_cast<FirstStoryInvitation*>(page->shownView());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->writeButton(), nullptr) << "the floating button is there already";
    const QString invitation = shown->label()->text();
    EXPECT_EQ(invitation, i18n("posts.yourFirstStory", i18n("posts.fabForStory")));
    // The label in the text is checked against the button itself as well, so the two cannot drift
    // apart when one of them is renamed.
    EXPECT_TRUE(invitation.contains(page->storyButton()->accessibleName())) << invitation.toStdString();
    EXPECT_FALSE(invitation.contains(QStringLiteral("below")));
    // The count is looked up apart from the list and may answer after it.
    ASSERT_TRUE(waitUntil([&] { return page->postCount().has_value(); }));
    EXPECT_EQ(page->countLabel()->text(), i18n("userProfile.posts", 0));

    services->embedded().stop();
    // Leaves the tab so that it can be opened again with the backend gone. The page is then
    // fetched anew, and the earlier pointer is not used after this navigation.
    app_->router().go(QStringLiteral("/posts"));
    // Probing after the stop makes the reachability be judged against the stopped backend.
    PluginRegistry::global().require<InternetReachability>().probe();
    MyPostsPage* offline = openMyPosts();
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(waitUntil([&] { return offline->bodyKind() == PostList::State::Offline; }, 15000));
    // Offline the label shows the bare number, not the phrase for zero posts that it showed above.
    EXPECT_EQ(offline->countLabel()->text(), QStringLiteral("0"));
}

TEST_F(MyPostsPageTest, AStoryWrittenFromTheTabLandsAtTheTopOfBothListsAndCanBeEdited)
{
    signIn();
    seedPost(QStringLiteral("earlier"), uid_, QStringLiteral("published"), 1);
    MyPostsPage* page = openMyPosts();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cardIds(page).size() == 1; }));

    QTest::mouseClick(page->storyButton(), Qt::LeftButton);
    OverlayStack& overlays = OverlayStack::of(app_.get());
    ASSERT_EQ(overlays.count(), 1);
    auto* form = qobject_cast<PostFormForStories*>(overlays.top()->content());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isNew());
    // The sheet leaves 80 of the window's height uncovered, here 800 - 80 = 720.
    EXPECT_EQ(form->height(), app_->height() - 80);

    // Works for any field that has an editor() with insertPlainText(). The text goes in at the
    // cursor and replaces nothing but a selection.
    const auto type = [](auto* field, const QString& text) {
        field->editor()->setFocus();
        field->editor()->insertPlainText(text);
    };
    type(form->whereField(), QStringLiteral("The ridge above Taos"));
    type(form->whenField(), QStringLiteral("Last night around ten"));
    type(form->bodyField(), QStringLiteral("Three lights hovered without a sound."));
    // The title is typed after the mode button has been pressed, while the other three fields are
    // filled before it.
    QTest::mouseClick(form->actions()->modeButton(), Qt::LeftButton);
    type(form->titleField()->field(), QStringLiteral("Silent lights over Taos"));
    QTest::mouseClick(form->actions()->publishButton(), Qt::LeftButton);

    // The sheet closes first, then the open list grows on its own from one card to two; the test
    // does not reload the page.
    ASSERT_TRUE(waitUntil([&] { return overlays.count() == 0; }));
    ASSERT_TRUE(waitUntil([&] { return cardIds(page).size() == 2; }));
    PostCard* top = page->stream()->cards().first();
    EXPECT_EQ(asPost(top->post()).title, QStringLiteral("Silent lights over Taos"));
    // The id was not chosen by the test, so it is read from the member's list and used to find the
    // same post in the stream of all posts.
    const QString newId = cardIds(page).first();

    app_->router().go(QStringLiteral("/posts"));
    auto* home = app_->router().currentPage()->findChild<PostStreamPage*>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cardIds(home).size() == 2; }));
    EXPECT_EQ(cardIds(home).first(), newId);

    // The card's edit button opens the same story in the form.
    auto* edit = home->stream()->cards().first()->findChild<EditButton*>();
    ASSERT_NE(edit, nullptr);
    edit->openForm();
    ASSERT_EQ(overlays.count(), 1);
    auto* editing = qobject_cast<PostFormForStories*>(overlays.top()->content());
    ASSERT_NE(editing, nullptr);
    // The form must hold the stored story: it is not new, and both the title and the place come
    // back as they were typed.
    EXPECT_FALSE(editing->isNew());
    EXPECT_EQ(editing->titleField()->text(), QStringLiteral("Silent lights over Taos"));
    EXPECT_EQ(editing->whereField()->text(), QStringLiteral("The ridge above Taos"));
}

}  // namespace
}  // namespace oravel
