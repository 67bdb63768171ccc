// The main paths done with the keyboard alone: reading a post, signing in,
// responding, writing a story. Keys go where real key presses go; every step
// checks what the reader sees and where the focus is.
#include "keyboard_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "auth/credential_form.h"
#include "auth/email_field.h"
#include "auth/password_field.h"
#include "auth/sign_in_or_up_page.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/views/comment_item.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/response_stream.h"
#include "content/forms/body_form_field.h"
#include "content/forms/form_actions.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "content/forms/title_form_field.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "content/posts/views/post_card.h"
#include "content/posts/views/title.h"
#include "platform/backend/account_service.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "views/top_bar.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

namespace oravel::testing {
namespace {

// A post without an id gives an empty string, so two such posts would compare as equal.
QString postIdOf(const AnyPost& post)
{
    return asPost(post).postId.value_or(QString());
}

// Null while the current page is of another type, so the tests use it both to wait for a post to
// open and to check that it has closed.
PostDetailPage* detailPage(Router& router)
{
    return qobject_cast<PostDetailPage*>(router.currentPage());
}

// The ancestor itself counts as inside. A null on either side gives false, so a lost focus fails
// the check and does not crash it.
bool inside(const QWidget* ancestor, const QWidget* widget)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// Class and object name for failure messages; accepts null, because the focus may be nowhere.
std::string nameOf(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    return std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString();
}

TEST_F(KeyboardTest, ReadingJAndKPickAPostItOpensAndClosesAndTheFocusComesBackToItsCard)
{
    seedPosts(3);
    PostStreamPage* home = homeShowing(3);
    ASSERT_NE(home, nullptr);
    // Taken once and used in all three cases, so the home page and its cards must survive while a
    // post is open above them. Were the cards rebuilt on return, these pointers would no longer
    // name the focused title.
    const QList<PostCard*> cards = home->stream()->cards();

    const struct {
        const char* name;
        int card;
        Qt::Key open;
        Qt::Key back;
        Qt::KeyboardModifiers backModifiers;
    } cases[] = {
        {"Enter, then Escape", 1, Qt::Key_Return, Qt::Key_Escape, Qt::NoModifier},
        {"O, then Alt+Left", 2, Qt::Key_O, Qt::Key_Left, Qt::AltModifier},
        {"Space, then Escape", 0, Qt::Key_Space, Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // K stops at the first card; J steps down from there.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_K);
        // Three presses of K are enough for three cards: from the last card two reach the first,
        // and the third changes nothing. J is then pressed as often as the card's index says,
        // twice for the O case and not at all for the Space case.
        for (int i = 0; i < c.card; ++i)
            press(Qt::Key_J);
        PostCard* card = cards[c.card];
        ASSERT_EQ(focused(), card->title()) << nameOf(focused());
        EXPECT_TRUE(ringAround(card->title()));

        press(c.open);
        ASSERT_TRUE(waitUntil([&] { return detailPage(router()) != nullptr; }));
        PostDetailPage* page = detailPage(router());
        // Compared by id, since the page and the card may hold separate copies of the post.
        EXPECT_EQ(postIdOf(page->post()), postIdOf(card->post()));
        // Tab goes on from inside the page that opened, not from the list under it.
        ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
        press(Qt::Key_Tab);
        EXPECT_TRUE(inside(page, focused())) << nameOf(focused());
        EXPECT_TRUE(ringAround(focused())) << nameOf(focused());

        press(c.back, c.backModifiers);
        ASSERT_TRUE(waitUntil([&] { return home->isVisible(); }));
        EXPECT_EQ(detailPage(router()), nullptr);
        // The focus must be back on the very title widget it left, with no Tab or J pressed in
        // between.
        EXPECT_EQ(focused(), card->title()) << nameOf(focused());
        EXPECT_TRUE(ringAround(card->title()));
    }
}

TEST_F(KeyboardTest, TabGoesRoundAnOpenMenuOrDrawerAndEscapeGivesTheFocusBackToItsButton)
{
    seedPosts(1);
    PostStreamPage* home = homeShowing(1);
    ASSERT_NE(home, nullptr);
    TopBar* bar = home->topBar();
    ASSERT_NE(bar, nullptr);
    OverlayStack& overlays = OverlayStack::of(app);

    // homeShowing has waited for a visible page, so the bar has had its first show and a default
    // leading control is already in place when leading() is read here. Home is reached as the
    // first page, where that control opens the drawer.
    const struct {
        const char* name;
        QWidget* button;
        Qt::Key open;
    } cases[] = {
        {"menu", bar->menuButton(), Qt::Key_Return},
        {"drawer", bar->leading(), Qt::Key_Space},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tabTo(c.button)) << nameOf(focused());
        press(c.open);
        ASSERT_EQ(overlays.count(), 1);
        OverlayLayer* layer = overlays.top();
        // Twice round the overlay's controls: every stop is inside it, with its ring.
        QSet<QWidget*> stops;
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            ASSERT_TRUE(inside(layer->content(), focused())) << "press " << i << ": " << nameOf(focused());
            EXPECT_TRUE(ringAround(focused())) << nameOf(focused());
            stops.insert(focused());
        }
        // The check inside the loop would also pass if the focus sat on one control for all 40
        // presses. Two different stops prove that Tab moves it.
        EXPECT_GE(stops.size(), 2);
        // The same walk backwards: leaving the first control with Shift+Tab must lead to the
        // overlay's other end and not out to the page.
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_TRUE(inside(layer->content(), focused())) << "Shift+Tab " << i << ": " << nameOf(focused());
        }
        press(Qt::Key_Escape);
        ASSERT_EQ(overlays.count(), 0);
        EXPECT_EQ(focused(), c.button) << nameOf(focused());
        EXPECT_TRUE(ringAround(c.button));
    }

    // Opened from the keyboard the menu starts on its first entry; the arrows walk the entries.
    ASSERT_TRUE(tabTo(bar->menuButton())) << nameOf(focused());
    press(Qt::Key_Space);
    ASSERT_NE(bar->menu(), nullptr);
    // No member is signed in during this test, so the menu is the signed-out one, which holds this
    // entry.
    QWidget* first = bar->menu()->findChild<QPushButton*>(QStringLiteral("topBarSignInOrUp"));
    EXPECT_EQ(focused(), first) << nameOf(focused());
    // Down must leave the first entry but stay in the menu. It lands on a picker, which is why the
    // way back is by Shift+Tab and not by Up.
    press(Qt::Key_Down);
    EXPECT_NE(focused(), first);
    EXPECT_TRUE(inside(bar->menu(), focused())) << nameOf(focused());
    // A picker keeps its own arrows; Shift+Tab leaves it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), first) << nameOf(focused());
    // Up from the first entry goes round to the last one.
    press(Qt::Key_Up);
    EXPECT_NE(focused(), first);
    EXPECT_TRUE(inside(bar->menu(), focused())) << nameOf(focused());
    // Pressed while the focus is on the entry reached by going round, so closing and handing the
    // focus back must not depend on standing at the first entry.
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), bar->menuButton()) << nameOf(focused());
}

TEST_F(KeyboardTest, SigningInFromTheTopBarMenuTabsThroughTheFormAndEnterSubmits)
{
    const QString email = address(QStringLiteral("keys"));
    const QString uid = createMember(email);
    verifySignedInMember();
    seedProfile(uid, {{"username", core::Value::string(QStringLiteral("keys"))},
                      {"displayName", core::Value::string(QStringLiteral("Key Watcher"))},
                      {"status", core::Value::string(QStringLiteral("active"))}});
    signOut();
    // Builds home again after signing out. A top bar fixes at construction whether its menu is the
    // signed-in one, so the bar made while the member was signed in would not offer the sign-in
    // entry.
    router().go(Routes::home());
    PostStreamPage* home = homeShowing(0);
    ASSERT_NE(home, nullptr);

    // The menu button is in the top bar; Space opens the menu with the focus on its first item.
    TopBar* bar = home->topBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tabTo(bar->menuButton())) << nameOf(focused());
    EXPECT_TRUE(ringAround(bar->menuButton()));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return bar->menu() && bar->menu()->isVisible(); }));
    auto* signInItem = bar->menu()->findChild<QPushButton*>(QStringLiteral("topBarSignInOrUp"));
    ASSERT_NE(signInItem, nullptr);
    EXPECT_EQ(focused(), signInItem) << nameOf(focused());
    press(Qt::Key_Return);
    ASSERT_TRUE(arrivesAt(Routes::pattern(RouteName::SignInOrUp)));
    auto* page = qobject_cast<SignInOrUpPage*>(router().currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    CredentialForm* form = page->form();
    // The page was opened from a menu entry, so the menu's overlay has to be gone; left open, it
    // would keep Tab inside itself and the form could not be reached.
    EXPECT_EQ(OverlayStack::of(app).count(), 0) << "the menu closed";

    // The fields in reading order: address, password, its visibility toggle, the button.
    ASSERT_TRUE(tabTo(form->emailField()->edit())) << nameOf(focused());
    type(email);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->passwordField()->edit()) << nameOf(focused());
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->passwordField()->visibilityToggle()) << nameOf(focused());
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), static_cast<QWidget*>(form->actionButton())) << nameOf(focused());
    // Two steps back from the button: first to the visibility toggle, then to the password field.
    // This also shows that the order is the same in both directions.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), form->passwordField()->edit()) << nameOf(focused());
    type(password);
    // Shows that the password went into its own field and left the address as it was typed.
    EXPECT_EQ(form->emailField()->edit()->text(), email);

    // Pressed in the password field, so the form must submit from there without the button being
    // focused.
    press(Qt::Key_Return);
    EXPECT_TRUE(arrivesAt(QStringLiteral("/"))) << router().location().toStdString();
    ASSERT_TRUE(services->accounts().currentUser().has_value());
    // Being signed in is not enough: the id must be that of the member created at the start.
    EXPECT_EQ(services->accounts().currentUser()->uid, uid);
    // The keyboard carries on in the page it arrived at.
    ASSERT_TRUE(waitUntil([&] { return router().currentPage()->isVisible(); }));
    press(Qt::Key_Tab);
    EXPECT_TRUE(inside(router().currentPage(), focused())) << nameOf(focused());
}

TEST_F(KeyboardTest, RespondingTabReachesTheFieldAndCtrlEnterSends)
{
    signedInMember(QStringLiteral("bo"));
    // Seeded after the sign-in has gone to home, so homeShowing below waits for the list to show
    // the card before J is pressed.
    seedPosts(1);
    PostStreamPage* home = homeShowing(1);
    ASSERT_NE(home, nullptr);
    press(Qt::Key_J);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return detailPage(router()) && detailPage(router())->isVisible(); }));
    PostDetailPage* page = detailPage(router());
    ASSERT_NE(page->responseForm(), nullptr);
    QPlainTextEdit* field = page->responseForm()->field()->editor();

    ASSERT_TRUE(tabTo(field)) << nameOf(focused());
    EXPECT_TRUE(field->isVisible());
    type(QStringLiteral("Seen from the pier too."));
    // Return by itself belongs to the text in a multi-line field, so sending takes Ctrl with it.
    press(Qt::Key_Return, Qt::ControlModifier);

    QList<core::Document> stored;
    // The assignment inside the condition is deliberate: each poll reads the collection again, and
    // the read that ends the wait is the one whose document is checked next.
    ASSERT_TRUE(waitUntil([&] { return (stored = documentsIn(QStringLiteral("posts/post-0/responses"))).size() == 1; }));
    EXPECT_EQ(stored.first().fields.value(QStringLiteral("body")).toString(), QStringLiteral("Seen from the pier too."));
    // It shows in the panel above the form, and the field is empty again.
    ASSERT_TRUE(waitUntil([&] { return page->responses()->stream() && page->responses()->stream()->commentItems().size() == 1; }));
    EXPECT_EQ(page->responses()->stream()->commentItems().first()->comment().body, QStringLiteral("Seen from the pier too."));
    EXPECT_TRUE(field->toPlainText().isEmpty());

    // Escape still leaves the page. The new response rebuilt the post's card
    // meanwhile, so the keyboard resumes on the home screen and J finds the card.
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return home->isVisible(); }));
    EXPECT_EQ(detailPage(router()), nullptr);
    // The router's current page is the tabs around the post list, not the list page itself. Focus
    // on any part of that screen counts, such as a control outside the list.
    QWidget* homeScreen = router().currentPage();
    EXPECT_TRUE(inside(homeScreen, focused())) << nameOf(focused());
    press(Qt::Key_J);
    // The cards are fetched again here, as the one opened at the start has been replaced and a
    // pointer kept from then would be stale.
    EXPECT_EQ(focused(), home->stream()->cards().first()->title()) << nameOf(focused());
}

TEST_F(KeyboardTest, WritingCtrlNOpensTheFormFieldsFillByTabAndTypingAndTheStoryIsPublished)
{
    const QString uid = signedInMember(QStringLiteral("cy"));
    // Waiting for the empty list also establishes that no post exists yet, so the single document
    // found at the end must be the story written here.
    PostStreamPage* home = homeShowing(0);
    ASSERT_NE(home, nullptr);

    press(Qt::Key_N, Qt::ControlModifier);
    OverlayStack& overlays = OverlayStack::of(app);
    ASSERT_EQ(overlays.count(), 1);
    // The cast gives null if the shortcut opened an overlay with other content, and the assertion
    // then stops the test before the form is used.
    auto* form = qobject_cast<PostFormForStories*>(overlays.top()->content());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    // The keyboard works in the sheet, not in the page under it.
    EXPECT_TRUE(inside(overlays.top(), focused())) << nameOf(focused());

    // In the form's Tab order, as is the body field after them: tabTo moves forward from wherever
    // the last field left the focus.
    const struct {
        LabelledTextField* field;
        QString text;
    } fields[] = {
        {form->whereField(), QStringLiteral("Roswell, New Mexico")},
        {form->whenField(), QStringLiteral("Last night at ten")},
    };
    for (const auto& f : fields) {
        ASSERT_TRUE(tabTo(f.field->editor())) << nameOf(focused());
        type(f.text);
    }
    ASSERT_TRUE(tabTo(form->bodyField()->editor())) << nameOf(focused());
    type(QStringLiteral("Three lights hovered over the ridge."));

    // Review: the mode button is before the fields, so back there with Shift+Tab.
    ASSERT_TRUE(tabTo(form->actions()->modeButton(), true)) << nameOf(focused());
    EXPECT_TRUE(ringAround(form->actions()->modeButton()));
    press(Qt::Key_Space);
    ASSERT_EQ(form->mode(), FormMode::Reviewing);
    GrowingTextEdit* title = form->titleField()->field()->editor();
    // The title is filled in while reviewing, so the test waits for its editor to be shown; Tab
    // passes over hidden widgets.
    ASSERT_TRUE(waitUntil([&] { return title->isVisible(); }));
    ASSERT_TRUE(tabTo(title)) << nameOf(focused());
    type(QStringLiteral("Lights over Roswell"));
    // The publish button is likewise reached backwards from the title. Return presses it here,
    // where Space pressed the mode button, so both keys are covered.
    ASSERT_TRUE(tabTo(form->actions()->publishButton(), true)) << nameOf(focused());
    press(Qt::Key_Return);

    QList<core::Document> posts;
    // Waits up to 15 seconds for the write to arrive. The assignment keeps the documents from the
    // last poll, so the fields below come from the read that found the post.
    ASSERT_TRUE(waitUntil([&] { return (posts = documentsIn(QStringLiteral("posts"))).size() == 1; }, 15000));
    const core::ValueMap& stored = posts.first().fields;
    EXPECT_EQ(stored.value(QStringLiteral("title")).toString(), QStringLiteral("Lights over Roswell"));
    EXPECT_EQ(stored.value(QStringLiteral("body")).toString(), QStringLiteral("Three lights hovered over the ridge."));
    EXPECT_EQ(stored.value(QStringLiteral("author")).toMap().value(QStringLiteral("id")).toString(), uid);
    // Where and when are stored as maps, with the typed words under description. The test compares
    // those words exactly as typed.
    const core::ValueMap experience = stored.value(QStringLiteral("experience")).toMap();
    EXPECT_EQ(experience.value(QStringLiteral("placeaddress")).toMap().value(QStringLiteral("description")).toString(),
              QStringLiteral("Roswell, New Mexico"));
    EXPECT_EQ(experience.value(QStringLiteral("datetime")).toMap().value(QStringLiteral("description")).toString(),
              QStringLiteral("Last night at ten"));

    // The sheet closed; the keyboard is back in the page.
    ASSERT_TRUE(waitUntil([&] { return overlays.count() == 0; }));
    press(Qt::Key_Tab);
    EXPECT_TRUE(inside(router().currentPage(), focused())) << nameOf(focused());
    EXPECT_TRUE(ringAround(focused())) << nameOf(focused());
}

}  // namespace
}  // namespace oravel::testing
