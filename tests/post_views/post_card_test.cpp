/*
 * Checks how a post card is built, re-texted, tapped and deleted. The fixtures stack up: PostCards
 * holds the look, Navigation adds a router that records what is pushed and a captured log,
 * PostCardsWithBackend adds the app services, and DeletingAPost runs a whole App on top of those.
 * Taps travel from a widget through NavigatorKey::root() to whichever router is attached, so a
 * test has to attach one before it clicks. Results of pushes, lookups and store calls arrive later
 * through the event loop, which is why checks on them sit behind waitUntil. Language, text size,
 * log printer and navigator key are shared by the whole process.
 */
#include "app_services.h"
#include "post_views_fixture.h"

#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/posts/models/post_store.h"
#include "content/posts/views/author.h"
#include "content/posts/views/body.h"
#include "content/posts/views/date_modified.h"
#include "content/posts/views/date_published.h"
#include "content/posts/views/delete_button.h"
#include "content/posts/views/post_card.h"
#include "content/posts/views/response_count.h"
#include "content/posts/views/title.h"
#include "content/posts/views/view_count.h"
#include "content/posts/views/when.h"
#include "content/posts/views/where.h"
#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "theme/display_preferences.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "test_support.h"
#include "views/chip.h"
#include "views/clickable.h"
#include "views/linear_progress.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravel;
using namespace oravel::testing;
using core::Value;

namespace {

class PostCards : public ::testing::Test {
protected:
    BundledLook look;
};

TEST_F(PostCards, ShowTheirPartsByKindAndOptions)
{
    // The news case below carries this experience too, so its hidden place and time lines come
    // from the kind of post and not from missing data.
    const Value experience = fields({{"placeaddress", fields({{"description", text("Near the pier")}})},
                                     {"datetime", fields({{"description", text("Just after dusk")}})}});
    // storyLines stands for both Where and When. The modified column is true just for the row
    // whose document holds dateModified, while the last row loses body and author through its
    // options although the document has them.
    const struct {
        const char* name;
        core::ValueMap document;
        PostCardOptions options;
        QString category;
        bool storyLines, body, author, modified;
    } cases[] = {
        {"story", postDocument("story", {{"experience", experience}, {"dateModified", Value::timestamp(core::Timestamp::now())}}), {},
         "Story", true, true, true, true},
        {"news", postDocument("news", {{"experience", experience}}), {}, "News", false, true, true, false},
        {"no body, no author", postDocument("story", {{"experience", experience}}), {.showBody = false, .showAuthor = false}, "Story",
         true, false, false, false},
    };
    for (const auto& c : cases) {
        PostCard card(readPost(c.document), c.options);
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("category"))->text(), c.category) << c.name;
        EXPECT_EQ(card.title()->text(), QStringLiteral("Lights over the bay")) << c.name;
        // Where and When exist on every card here and are merely hidden, so the pointers can be
        // used unchecked. isHidden() is asked because the card itself is never shown, and
        // isVisible() would be false for all its children.
        EXPECT_EQ(!card.findChild<Where*>()->isHidden(), c.storyLines) << c.name;
        EXPECT_EQ(!card.findChild<When*>()->isHidden(), c.storyLines) << c.name;
        // Body, author and modification date are left out altogether when they don't apply, so
        // these checks look for a null pointer instead of a hidden widget.
        EXPECT_EQ(card.body() != nullptr, c.body) << c.name;
        auto* author = card.findChild<Author*>();
        EXPECT_EQ(author != nullptr, c.author) << c.name;
        if (author) {
            EXPECT_EQ(author->displayName()->text(), QStringLiteral("Ada L.")) << c.name;
            EXPECT_EQ(author->username()->text(), QStringLiteral("@ada")) << c.name;
        }
        EXPECT_EQ(card.findChild<DateModified*>() != nullptr, c.modified) << c.name;
        EXPECT_NE(card.findChild<ViewCount*>(), nullptr) << c.name;
        EXPECT_NE(card.findChild<ResponseCount*>(), nullptr) << c.name;
        EXPECT_EQ(card.progressBar(), nullptr) << c.name;  // nobody is signed in
    }
}

TEST_F(PostCards, TheTranslateChipAsksForTheOppositeFlagAndSetTranslateRetextsInPlace)
{
    // Declared before the card because the callback holds a reference to it. It keeps the
    // requested flags in order: true from the first click, false from the second.
    QList<bool> asked;
    const AnyPost post = readPost(postDocument("news", {{"titleTranslated", fields({{"en", text("Lights (en)")}})},
                                                        {"bodyTranslated", fields({{"en", text("Three lights (en).")}})}}));
    PostCard card(post, {.translate = false, .onTranslateChanged = [&](bool flag) { asked << flag; }});
    Title* title = card.title();
    Body* body = card.body();
    EXPECT_EQ(card.translateChip()->text(), QStringLiteral("Translate"));
    // The card starts untranslated, so the chip asks for true. The card doesn't switch itself: its
    // title keeps the original text until setTranslate() is called from outside.
    card.translateChip()->click();
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_EQ(title->text(), QStringLiteral("Lights over the bay"));  // the page decides, not the chip

    card.setTranslate(true);
    // The same widgets must survive the switch, with new text in them, so that pointers taken
    // earlier stay valid.
    EXPECT_EQ(card.title(), title);
    EXPECT_EQ(card.body(), body);
    EXPECT_EQ(title->text(), QStringLiteral("Lights (en)"));
    EXPECT_EQ(body->plainText(), QStringLiteral("Three lights (en)."));
    EXPECT_EQ(card.translateChip()->text(), QStringLiteral("Show original"));
    card.translateChip()->click();
    EXPECT_EQ(asked, (QList<bool>{true, false}));
}

TEST_F(PostCards, ChangingTheLanguageRetextsTheCardInPlace)
{
    PostCard card(readPost(postDocument("story", {{"views", Value::integer(3)}})), {});
    const QString english = card.translateChip()->text();
    Localization::instance().setLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();  // the change reaches widgets as an event
    // Guards the comparisons below: had the language not changed, the chip and i18n() would both
    // still give the English text and match each other.
    EXPECT_NE(card.translateChip()->text(), english);
    EXPECT_EQ(card.translateChip()->text(), i18n("buttons.translate"));
    EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("category"))->text(), i18n("categories.story"));
    // The count has to be passed to i18n() here as well, since the wording depends on it; 3 is the
    // number of views in the document above.
    EXPECT_EQ(card.findChild<ViewCount*>()->label()->text(), i18n("posts.views", 3));
    EXPECT_EQ(card.findChild<DatePublished*>()->label()->text(), i18n("general.published"));
}

// A router whose pages remember what they were given, attached as the app's.
struct RecordingRouter {
    RecordingRouter()
        : router(&host)
    {
        // One builder serves all the routes and is also the last argument of setRoutes(). It
        // appends each state it is called with, so pushed.last() describes the page built most
        // recently. It captures this, so the struct must stay where it was constructed.
        const auto page = [this](const RouteState& state) -> QWidget* {
            pushed << state;
            return new QWidget;
        };
        router.setRoutes({{QStringLiteral("/"), page}, {QStringLiteral("/post"), page}, {QStringLiteral("/profile"), page}}, page);
        router.go(QStringLiteral("/"));
        NavigatorKey::root().attach(&router);
    }
    // Runs before the members are destroyed, so the root key lets go of the router while it still
    // exists.
    ~RecordingRouter() { NavigatorKey::root().attach(nullptr); }

    // Has to stay declared before the router, which receives its address on construction and must
    // be destroyed first.
    QStackedWidget host;
    Router router;
    QList<RouteState> pushed;
};

// Collects the log lines of the PostCard logger beside the recorded pages. The router and pushed
// members are references into recording, so recording must be declared ahead of them.
class Navigation : public PostCards {
protected:
    Navigation()
    {
        NamedLogger::setBuildMode(BuildMode::Debug);
        NamedLogger::setPrinter([this](const LogRecord& r) {
            // Other loggers are filtered out so that lines.last() is the card's own latest
            // message, stored as level, blank, message, such as "DEBUG State returned by push
            // Title: false".
            if (r.loggerName == QLatin1String("PostCard"))
                lines << logLevelName(r.level) + QLatin1Char(' ') + r.message;
        });
    }
    // The printer writes into lines through a captured this, so it is taken out before lines is
    // destroyed.
    ~Navigation() override { NamedLogger::resetPrinter(); }

    RecordingRouter recording;
    Router& router = recording.router;
    QList<RouteState>& pushed = recording.pushed;
    QStringList lines;
};

// Opens the post three times and closes it in three ways. Popping false calls the callback with
// false, popping without a result leaves it uncalled, and popping true still calls it although the
// card has been destroyed meanwhile.
TEST_F(Navigation, TappingTheTitleOpensThePostAndHandsBackTheReadersFlag)
{
    QList<bool> asked;
    const AnyPost post = readPost(postDocument("story"), QStringLiteral("s9"));
    // Held by a pointer so that the test can destroy the card halfway through, while the page it
    // opened is still on the router.
    auto card = std::make_unique<PostCard>(post, PostCardOptions{.translate = true, .onTranslateChanged = [&](bool f) { asked << f; }});
    // The card is never shown, so it gets its size by hand before the clicks, which QTest sends to
    // the middle of the target widget.
    card->resize(400, 600);

    QTest::mouseClick(card->title(), Qt::LeftButton);
    ASSERT_EQ(router.location(), QStringLiteral("/post"));
    const QVariantMap extra = pushed.last().extra.toMap();
    EXPECT_EQ(extra.value(QStringLiteral("post")).value<AnyPost>(), post);
    EXPECT_EQ(extra.value(QStringLiteral("translate")), QVariant(true));
    router.pop(false);
    // The popped value reaches the callback by way of the event loop, so it can't be checked
    // straight after pop().
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_EQ(lines.last(), QStringLiteral("DEBUG State returned by push Title: false"));

    // Closed without a result: the flag stays as it is.
    QTest::mouseClick(card->title(), Qt::LeftButton);
    router.pop();
    // With no callback to wait for, the log line is the sign that the result was handled. Only
    // after it does a count of 1 show that the callback was skipped.
    ASSERT_TRUE(waitUntil([&] { return lines.last() == QStringLiteral("DEBUG State returned by push Title: null"); }));
    EXPECT_EQ(asked.size(), 1);

    // A list may rebuild its cards while the post is open; the choice still counts.
    QTest::keyClick(card->title(), Qt::Key_Return);
    // The callback must therefore work without the card: whatever waits for the page's result
    // can't reach into the card's members once it is gone.
    card.reset();
    router.pop(true);
    ASSERT_TRUE(waitUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked.last(), true);
}

TEST_F(Navigation, TappingTheAuthorOpensTheirProfile)
{
    const AnyPost post = readPost(postDocument("news"));
    PostCard card(post, {});
    card.resize(400, 600);
    auto* author = card.findChild<Author*>();
    ASSERT_NE(author, nullptr);
    // Clicks a label inside the Author widget, and the profile page is then handed the post's
    // whole author snippet, not just an id.
    QTest::mouseClick(author->username(), Qt::LeftButton);
    ASSERT_EQ(router.location(), QStringLiteral("/profile"));
    EXPECT_EQ(pushed.last().extra.toMap().value(QStringLiteral("user")).value<UserProfileSnippet>(), asPost(post).author);
}

// The card against the real embedded backend.
class PostCardsWithBackend : public PostCards {
protected:
    AppServices services;
};

TEST_F(PostCardsWithBackend, TheProgressBarShowsForSignedInReadersWithTheEntryUnderThePostId)
{
    // The second argument becomes the post's id, and the progress map seeded below is keyed by
    // these ids.
    const AnyPost read = readPost(postDocument("story"), QStringLiteral("read"));
    const AnyPost counted = readPost(postDocument("story"), QStringLiteral("counted"));
    const AnyPost unread = readPost(postDocument("news"), QStringLiteral("unread"));
    // A lookup alone doesn't bring up a bar. Without a signed-in reader the card has none,
    // whatever lookup it is given.
    EXPECT_EQ(PostCard(read, {.progressLookup = ProgressLookup::start()}).progressBar(), nullptr);  // nobody signed in

    const QString uid = services.signUp(QStringLiteral("reader@example.org"));
    services.seed(QStringLiteral("userProfiles/") + uid,
                  document({{"status", text("active")},
                            {"progress", fields({{"read", Value::real(0.6)}, {"counted", Value::integer(1)}})}}));
    // One lookup is shared by three cards, and each picks its own entry once it is done: "read"
    // gives 0.6, "counted" holds an integer and gives 0, and "unread" has no entry and gives 0.
    const auto lookup = ProgressLookup::start();
    ASSERT_FALSE(lookup->isDone());  // the cards are built without waiting
    PostCard readCard(read, {.progressLookup = lookup});
    PostCard countedCard(counted, {.progressLookup = lookup});
    PostCard unreadCard(unread, {.progressLookup = lookup});
    ASSERT_NE(readCard.progressBar(), nullptr);
    // The bar is there at 0 from the start and is filled in place when the lookup finishes, so the
    // card needn't be rebuilt.
    EXPECT_EQ(readCard.progressBar()->value(), 0);
    ASSERT_TRUE(waitUntil([&] { return lookup->isDone(); }));
    EXPECT_DOUBLE_EQ(readCard.progressBar()->value(), 0.6);
    EXPECT_EQ(countedCard.progressBar()->value(), 0);  // not a floating-point entry
    EXPECT_EQ(unreadCard.progressBar()->value(), 0);
    // showProgress = false wins even though this lookup is finished and holds 0.6 for the post.
    EXPECT_EQ(PostCard(read, {.progressLookup = lookup, .showProgress = false}).progressBar(), nullptr);
    EXPECT_EQ(PostCard(read, {}).progressBar()->value(), 0);  // no lookup at all

    // A list rebuild brings a fresh lookup.
    services.seed(QStringLiteral("userProfiles/") + uid, document({{"progress", fields({{"read", Value::real(0.9)}})}}));
    const auto fresh = ProgressLookup::start();
    // The same card goes from 0.6 to 0.9 by being given a second lookup, started after the new
    // value was stored.
    readCard.setProgressLookup(fresh);
    ASSERT_TRUE(waitUntil([&] { return fresh->isDone(); }));
    EXPECT_DOUBLE_EQ(readCard.progressBar()->value(), 0.9);

    // A profile without a map shows an empty bar.
    services.seed(QStringLiteral("userProfiles/") + uid, document({{"status", text("active")}}));
    const auto empty = ProgressLookup::start();
    readCard.setProgressLookup(empty);
    ASSERT_TRUE(waitUntil([&] { return empty->isDone(); }));
    // A missing map leaves the lookup finished but without a value, and the bar must drop from 0.9
    // back to 0 instead of keeping the old figure.
    EXPECT_FALSE(empty->value().has_value());
    EXPECT_EQ(readCard.progressBar()->value(), 0);
}

TEST_F(PostCardsWithBackend, TappingAMemberTagInTheBodyOpensTheirProfile)
{
    // Opening a tag needs both documents: the name leads to the id u7, and the profile stored
    // under that id supplies the display name checked at the end.
    services.seed(QStringLiteral("usernames/ada"), document({{"userid", text("u7")}}));
    services.seed(QStringLiteral("userProfiles/u7"),
                  document({{"username", text("Ada")}, {"displayName", text("Ada L.")}, {"status", text("active")}}));
    RecordingRouter recording;
    Post post = asPost(readPost(postDocument("news")));
    post.body = QStringLiteral("See https://example.org/bay and ask @ada about it.");
    Body body(post, false, 8);
    body.resize(400, 200);
    body.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&body));
    ASSERT_EQ(body.spans().size(), 2);
    // The web link comes first in the text and is span 0, so the tag is span 1. The link target
    // "span:1" below refers to that index.
    ASSERT_EQ(body.spans()[1].kind, QStringLiteral("userTag"));

    emit body.linkActivated(QStringLiteral("span:1"));  // what a click on the tag sends
    ASSERT_TRUE(waitUntil([&] { return recording.router.location() == QStringLiteral("/profile"); }));
    const auto user = recording.pushed.last().extra.toMap().value(QStringLiteral("user")).value<UserProfileSnippet>();
    EXPECT_EQ(user.id, QStringLiteral("u7"));
    EXPECT_EQ(user.displayName, QStringLiteral("Ada L."));
}

// Sets up a signed-in author on the /posts page with a delete button for a stored post. Sign-up
// comes first because the post's author id is the new uid, and the page must be current before the
// button can be placed on it.
class DeletingAPost : public PostCardsWithBackend {
protected:
    DeletingAPost()
        : app(NavigatorKey::root())
    {
        uid = services.signUp(QStringLiteral("author@example.org"));
        services.seed(QStringLiteral("posts/mine"),
                      postDocument("story", {{"author", fields({{"id", Value::string(uid)}, {"username", text("ada")}, {"displayName", text("Ada")}})}}));
        app.resize(800, 600);
        app.show();
        app.router().go(QStringLiteral("/posts"));
        // The page owns the button, so the pointer is good only as long as that page lives. The id
        // matches the document posts/mine seeded above.
        button = new DeleteButton(QStringLiteral("mine"), app.router().currentPage());
        button->resize(button->sizeHint());
    }

    // Returns the dialog's layer, which is open as soon as the click has been handled, or null if
    // none opened; callers check that before using it.
    OverlayLayer* pressDelete()
    {
        QTest::mouseClick(button->button(), Qt::LeftButton);
        return app.overlays().top();
    }
    // Asks the store itself and waits for the answer, so it tells whether the post is really gone
    // and not just what the pages show.
    bool postExists() { return await(PostStore::get(QStringLiteral("mine"))).has_value(); }

    App app;
    QString uid;
    DeleteButton* button = nullptr;
};

TEST_F(DeletingAPost, CancelClosesTheDialogAndKeepsThePost)
{
    OverlayLayer* layer = pressDelete();
    ASSERT_NE(layer, nullptr);
    auto* panel = layer->content();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("deletePostDialogTitle"))->text(), QStringLiteral("Delete your post?"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("deletePostDialogText"))->text(), QStringLiteral("This can't be undone."));

    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));  // outside the panel
    EXPECT_FALSE(layer->isFinished());

    QVariant result;
    bool closed = false;
    // The coroutine reaches result, closed and layer through this closure, so the closure is kept
    // in a named variable that outlives it. It runs up to co_await when called, which puts the
    // wait in place before Cancel is clicked.
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await layer->result();
        closed = true;
    };
    auto task = waiting();
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("deletePostDialogCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(result, QVariant(DeleteButton::cancelled));
    EXPECT_EQ(app.router().location(), QStringLiteral("/posts"));
    EXPECT_TRUE(postExists());
}

TEST_F(DeletingAPost, DeleteRemovesThePostAndGoesToTheMembersOwnPosts)
{
    OverlayLayer* layer = pressDelete();
    ASSERT_NE(layer, nullptr);
    // Becomes null when the layer is deleted, so the last wait can watch for that without touching
    // a dead pointer.
    QPointer<OverlayLayer> guard(layer);
    QTest::mouseClick(layer->content()->findChild<QPushButton*>(QStringLiteral("deletePostDialogDelete")), Qt::LeftButton);
    EXPECT_EQ(app.router().location(), QStringLiteral("/posts/me"));  // at once, without waiting for the store
    EXPECT_EQ(app.router().overlayCount(), 0);
    // Navigation doesn't wait for the store, so the post may still exist for a while and has to be
    // polled.
    ASSERT_TRUE(waitUntil([&] { return !postExists(); }));
    ASSERT_TRUE(waitUntil([&] { return !guard; }));
}

}  // namespace

// Dates and counts are drawn at the text size in force, also after it
// changed while they were shown, both ways.
TEST_F(PostCards, DatesAndCountsFollowTheTextSizeBothWays)
{
    PostCard card(readPost(postDocument("story", {{"views", Value::integer(3)}})), {});
    // Gathers the distinct pixel sizes of all values on the card; a set with a single member means
    // that they all agree.
    const auto sizes = [&] {
        QSet<int> seen;
        for (const MetadataValue* value : card.findChildren<MetadataValue*>())
            seen << value->font().pixelSize();
        return seen;
    };
    ASSERT_FALSE(card.findChildren<MetadataValue*>().isEmpty());
    EXPECT_EQ(sizes(), QSet<int>{14});
    // Each extreme is followed by a return to 100, which would expose a size computed from the
    // current font instead of the base of 14. The fonts are read with no event processing in
    // between, so they must be updated by the time setTextSize() returns.
    for (const int percent : {DisplayPreferences::largestTextSize, 100, DisplayPreferences::smallestTextSize, 100}) {
        DisplayPreferences::instance().setTextSize(percent);
        EXPECT_EQ(sizes(), QSet<int>{DisplayPreferences::px(14)}) << percent;
    }
    EXPECT_EQ(DisplayPreferences::px(14), 14);
}


// In a right-to-left language the time under a date lines up with it at the
// start of the line (the right), though it holds no letter of its own.
TEST_F(PostCards, InArabicTheTimeLinesUpUnderItsDate)
{
    Localization::instance().setLanguage(QStringLiteral("ar"));
    QWidget holder;
    // Children take over the direction of their parent, so this reaches the date and its values.
    holder.setLayoutDirection(Qt::RightToLeft);
    Content content;
    content.datePublished = QDateTime(QDate(2026, 12, 18), QTime(14, 5));
    auto* date = new DatePublished(content, true, &holder);
    holder.resize(300, 120);
    date->resize(300, 120);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    const QList<MetadataValue*> values = date->findChildren<MetadataValue*>();
    ASSERT_EQ(values.size(), 2);
    // The rightmost inked column of each value, in the holder's coordinates.
    const auto inkRight = [&](MetadataValue* value) {
        const QImage shot = value->grab().toImage();
        // The corner pixel is taken as the background; any pixel that differs from it counts as
        // ink.
        const QRgb ground = shot.pixel(0, 0);
        // Walks the columns from the right edge and stops at the first one with ink. A blank
        // picture gives -1, which the ASSERT_GT below catches.
        for (int x = shot.width() - 1; x >= 0; --x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixel(x, y) != ground)
                    return value->mapTo(&holder, QPoint(x, 0)).x();
        return -1;
    };
    const int dateRight = inkRight(values.at(0));
    const int timeRight = inkRight(values.at(1));
    ASSERT_GT(dateRight, 0);
    EXPECT_GT(dateRight, holder.width() / 2) << "the date starts at the right";
    // A few pixels of slack, because the outermost glyphs of the two texts differ in how close
    // their ink comes to the edge.
    EXPECT_NEAR(timeRight, dateRight, 3) << "the time lines up with the date";
    Localization::instance().setLanguage(QStringLiteral("en"));
}
