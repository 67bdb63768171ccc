/*
 * Drives the home post list end to end: each test seeds documents into an embedded backend, opens
 * /posts in a real App window and polls until the page shows what the store holds. The fixture
 * owns the app and the seeding helpers; two derived fixtures add a scrolled starting position and
 * navigation through the root navigator key. The list loads in pages of eight, newest first, so
 * expected ids and indexes follow from the number seeded. Store updates and layouts arrive through
 * the event loop, so a test waits for a state before it checks one, and adds a fixed wait where it
 * must show that nothing more happens.
 */
#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/pages/post_stream_page.h"
#include "content/posts/views/body.h"
#include "content/posts/views/post_card.h"
#include "content/posts/views/title.h"
#include "core/write.h"
#include "backend/document_store.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/internet_reachability.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "platform/log/log_printer.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "views/chip.h"
#include "views/top_bar.h"

#include "screen_test.h"
#include "test_support.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::waitUntil;

// The minute decides the post's place in the list, since a higher minute is a later publication.
// Nothing here adds a translation, so a bare result stands for an untranslated post.
ValueMap postFields(const QString& title, const QString& category, int minute,
                    const QString& status = QStringLiteral("published"))
{
    const ValueMap author{{"id", Value::string("member-1")},
                          {"username", Value::string("watcher")},
                          {"displayName", Value::string("Night Watcher")}};
    // QTime wraps at midnight without changing the date, so minutes must stay below 840 (14 hours
    // after 10:00) or a post meant to be newest would sort as oldest. Minute 99 gives 11:39.
    const QDateTime published(QDate(2026, 11, 1), QTime(10, 0).addSecs(minute * 60), QTimeZone::utc());
    return {{"author", Value::map(author)},
            {"title", Value::string(title)},
            {"body", Value::string(QStringLiteral("Lights over the ridge, seen at ") + title)},
            {"category", Value::string(category)},
            {"status", Value::string(status)},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

// The stored translations of a post into the reader's language (English).
ValueMap withEnglishTranslation(ValueMap fields, const QString& body)
{
    // The translated title is derived from the stored one, so "Sighting 4" becomes "Sighting 4
    // (en)" and a test can tell from the text alone which version a card shows. The fields must
    // already hold a title.
    const QString title = fields.value(QStringLiteral("title")).toString();
    fields.insert(QStringLiteral("titleTranslated"), Value::map({{"en", Value::string(title + QStringLiteral(" (en)"))}}));
    fields.insert(QStringLiteral("bodyTranslated"), Value::map({{"en", Value::string(body)}}));
    return fields;
}

// The app is a window of its own here, so a test can give it any height.
class PostStreamPageTest : public testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The key is handed to the app before there is a router to attach; the router exists only
        // once the app is built, hence the attach afterwards.
        app_ = std::make_unique<App>(key_);
        key_.attach(&app_->router());
        // The starting size for the tests. At this height eight cards overflow the window, which
        // the scrolling tests depend on.
        app_->resize(480, 720);
        app_->show();
    }

    void TearDown() override
    {
        // The app goes first, while the services set up by the base fixture are still there for
        // its pages to let go of.
        app_.reset();
        ScreenTest::TearDown();
    }

    // n published posts, the newest last: post-<i> published at minute i,
    // each with an English translation.
    void seedPosts(int n, int from = 0)
    {
        // The id is padded to three digits, so 7 gives post-007, and odd numbers are news while
        // even ones are stories. Pass from to add newer posts later: seedPosts(1, 3) adds just
        // post-003.
        for (int i = from; i < from + n; ++i)
            services_.seed(QStringLiteral("posts/post-%1").arg(i, 3, 10, QChar('0')),
                           withEnglishTranslation(postFields(QStringLiteral("Sighting %1").arg(i), i % 2 ? "news" : "story", i),
                                                  QStringLiteral("Lights (en)")));
    }

    // Posts whose bodies take one line, a few lines, or more than a card shows.
    void seedVariedPosts(int n, int from = 0)
    {
        const QString sentence = QStringLiteral("The lights hovered over the ridge for a while, then drifted north. ");
        for (int i = from; i < from + n; ++i) {
            ValueMap fields = postFields(QStringLiteral("Sighting %1").arg(i), i % 2 ? "news" : "story", i);
            // The length follows i % 3: 0 gives twenty sentences, 1 gives one and 2 gives four.
            // The translations run the other way, one sentence for the longest kind and three for
            // the rest, so switching language makes some cards shrink and others grow.
            fields.insert(QStringLiteral("body"), Value::string(sentence.repeated(i % 3 == 0 ? 20 : i % 3 == 1 ? 1 : 4)));
            services_.seed(QStringLiteral("posts/post-%1").arg(i, 3, 10, QChar('0')),
                           withEnglishTranslation(fields, sentence.repeated(i % 3 == 0 ? 1 : 3)));
        }
    }

    // Goes through the router as the app does and finds the page inside the current route. It
    // returns a value, so it can't use ASSERT; a missing page is reported here and comes back as
    // null.
    PostStreamPage* openHome()
    {
        app_->router().go(QStringLiteral("/posts"));
        auto* page = app_->router().currentPage()->findChild<PostStreamPage*>();
        EXPECT_NE(page, nullptr);
        return page;
    }

    static bool showsCards(PostStreamPage* page, int count)
    {
        // The count covers the items in the column, which include placeholders for posts that
        // can't be shown as cards, so it may exceed the number of cards.
        return page->bodyKind() == PostList::State::List && page->stream()->count() == count;
    }

    // Ids in the order shown. Placeholders are not cards and so are left out; a post without an id
    // gives an empty string rather than shortening the list.
    static QStringList cardIds(PostStreamPage* page)
    {
        QStringList ids;
        for (PostCard* card : page->stream()->cards())
            ids.append(asPost(card->post()).postId.value_or(QString()));
        return ids;
    }

    // Bound while the fixture is being constructed, before SetUp runs, so the services have to
    // exist by the time the base class is constructed.
    testing::AppServices& services_ = *services;
    NavigatorKey key_;
    std::unique_ptr<App> app_;
};

TEST_F(PostStreamPageTest, ShowsPublishedPostsNewestFirstAndLoadsMoreNearTheEnd)
{
    seedPosts(20);
    // Minute 99 makes the draft newer than the twenty published posts. If the status were ignored
    // it would be the first card, so the check on the first id catches it at once.
    services_.seed(QStringLiteral("posts/draft"), postFields("Unfinished", "story", 99, "draft"));
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    // Posts 019 down to 012 make the first eight. 19 is odd and so news, 18 is even and so a
    // story, which the two type checks below rely on.
    EXPECT_EQ(cardIds(page).first(), QStringLiteral("post-019"));
    EXPECT_EQ(cardIds(page).last(), QStringLiteral("post-012"));
    EXPECT_TRUE(std::holds_alternative<News>(page->stream()->cards().first()->post()));
    EXPECT_TRUE(std::holds_alternative<Story>(page->stream()->cards().at(1)->post()));
    const QList<PostCard*> firstPage = page->stream()->cards();

    QScrollBar* bar = page->stream()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));  // once laid out
    // Reaching the end is what asks for the next page. A scroll bar clamps its value to its range,
    // so before layout, with a maximum of 0, this would not move at all.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 16); }));
    // The request that brought these cards is used up: the list must not stay armed, or it would
    // go on loading with no further scrolling.
    EXPECT_FALSE(page->fetchMoreArmed());
    EXPECT_EQ(page->list().pages(), 2);
    // The cards already shown are the same widgets: a page load adds, it does not rebuild.
    EXPECT_EQ(page->stream()->cards().mid(0, 8), firstPage);

    // The maximum has grown with the second page, so the old end is no longer the end and the list
    // has to be scrolled again. The last page is short: 8 + 8 + 4 = 20.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 20); }));
    EXPECT_FALSE(page->list().hasMore());
    EXPECT_FALSE(cardIds(page).contains(QStringLiteral("draft")));
}

TEST_F(PostStreamPageTest, AFirstPageThatDoesNotFillTheWindowAsksForNoMore)
{
    // One post more than a page holds, so there is something left to load and the list staying at
    // eight can't be explained by running out.
    seedPosts(9);
    app_->resize(480, 4000);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    EXPECT_TRUE(page->list().hasMore());
    // Nothing signals that a load did not happen, so the test gives an unwanted one time to arrive
    // before it counts the pages.
    QTest::qWait(300);
    EXPECT_EQ(page->list().pages(), 1);
    EXPECT_EQ(page->stream()->count(), 8);
}

TEST_F(PostStreamPageTest, FollowsAdditionsEditsAndDeletionsKeepingTheOtherCards)
{
    seedPosts(3);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 3); }));
    // Kept as pointers, in the order 002, 001, 000. Comparing them later shows that the same
    // widgets are still in use, not just cards with equal content.
    const QList<PostCard*> before = page->stream()->cards();

    seedPosts(1, 3);
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 4); }));
    EXPECT_EQ(cardIds(page).first(), QStringLiteral("post-003"));
    // The new card takes index 0 and the three old ones move down by one, untouched.
    EXPECT_EQ(page->stream()->cards().mid(1), before);

    // Seeding an id that exists replaces its document. The minute stays 1, so the post keeps its
    // place and only its content changes.
    services_.seed(QStringLiteral("posts/post-001"), postFields("Sighting 1, corrected", "news", 1));
    ASSERT_TRUE(waitUntil([&] {
        const QList<PostCard*> cards = page->stream()->cards();
        // The size is checked before the index, because the condition is polled while the list may
        // still be updating. Index 2 is post-001 in 003, 002, 001, 000.
        return cards.size() == 4 && asPost(cards[2]->post()).title == QStringLiteral("Sighting 1, corrected");
    }));
    // Only the neighbours are compared, post-002 and post-000; whether the edited card is updated
    // in place or replaced is left open.
    EXPECT_EQ(page->stream()->cards().at(1), before.at(0));
    EXPECT_EQ(page->stream()->cards().at(3), before.at(2));

    // Removes the document through the store itself, so the page learns of it only by following
    // its query.
    services_.embedded().store().commit(
        {core::Write::remove(core::ResourcePath::parse(QStringLiteral("posts/post-002")))});
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 3); }));
    EXPECT_EQ(cardIds(page), (QStringList{"post-003", "post-001", "post-000"}));
}

TEST_F(PostStreamPageTest, UnknownCategoriesAndUnreadablePostsKeepTheirPlace)
{
    QStringList errors;
    NamedLogger::setPrinter([&](const LogRecord& record) {
        // Other loggers and lower levels are ignored, so the exact comparison of the list further
        // down isn't upset by unrelated messages.
        if (record.loggerName == QStringLiteral("Post") && record.level == LogLevel::Error)
            errors.append(record.message);
    });
    seedPosts(2);
    services_.seed(QStringLiteral("posts/poem"), postFields("A poem", "poem", 10));
    ValueMap unreadable = postFields("Broken", "story", 11);
    // A number where the body's text belongs makes the post unreadable while its publication date,
    // and with it its place in the order, stays intact.
    unreadable.insert(QStringLiteral("body"), Value::integer(7));
    services_.seed(QStringLiteral("posts/broken"), unreadable);

    PostStreamPage* page = openHome();
    // By minute the order is broken (11), poem (10), post-001, post-000, so the two placeholders
    // come at indexes 0 and 1 and the first real card at 2.
    ASSERT_TRUE(waitUntil([&] { return page->bodyKind() == PostList::State::List && page->stream()->count() == 4; }));
    EXPECT_EQ(page->stream()->itemAt(0)->objectName(), QStringLiteral("unreadablePost"));
    auto* unknown = qobject_cast<QLabel*>(page->stream()->itemAt(1));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->text(), QStringLiteral("Unknown post type"));
    EXPECT_NE(qobject_cast<PostCard*>(page->stream()->itemAt(2)), nullptr);
    // Compares the whole list, so a second report of the same post would fail too, as would an
    // error from this logger about the unreadable one.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Unknown post category 'poem' in post poem. [Clean DB].")});
    // Nothing was changed in the store.
    EXPECT_TRUE(services_.embedded().store().get(core::ResourcePath::parse(QStringLiteral("posts/poem"))).has_value());
}

// Only a post with a translation into the reader's language offers the chip;
// one chip switches every such card, the others keep their own text, and
// the card whose chip was used stays where it was in the view.
TEST_F(PostStreamPageTest, TheTranslateChipOfOneCardSwitchesEveryTranslatedCardAndTheListStays)
{
    // Six varied posts and the two extra ones make exactly one page of eight, so no later load can
    // disturb the heights or the position being measured.
    seedVariedPosts(6);
    services_.seed(QStringLiteral("posts/post-untranslated"), postFields(QStringLiteral("Sighting alone"), "story", 3));
    services_.seed(QStringLiteral("posts/post-french"),
                   [] {
                       ValueMap fields = postFields(QStringLiteral("Sighting in French"), "news", 2);
                       fields.insert(QStringLiteral("titleTranslated"), Value::map({{"fr", Value::string("Lumières")}}));
                       return fields;
                   }());
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    // Looks cards up by id, not by index: the two extra posts share their minutes with post-003
    // and post-002, and this test doesn't depend on how such ties are ordered.
    const auto card = [&](const QString& id) -> PostCard* {
        for (PostCard* c : page->stream()->cards())
            if (asPost(c->post()).postId == id)
                return c;
        return nullptr;
    };
    PostCard* alone = card(QStringLiteral("post-untranslated"));
    PostCard* french = card(QStringLiteral("post-french"));
    PostCard* used = card(QStringLiteral("post-004"));
    ASSERT_TRUE(alone && french && used);
    EXPECT_FALSE(alone->translateChip()->isVisible());
    EXPECT_FALSE(french->translateChip()->isVisible());
    EXPECT_TRUE(used->translateChip()->isVisible());

    // Read on so that cards above the one used change height too.
    QScrollBar* bar = page->stream()->verticalScrollBar();
    // Aims to put the top of the used card 40 pixels below the top of the view. Post-005 above it
    // goes from four sentences to three, so without a correction the used card would move.
    bar->setValue(used->parentWidget()->y() + used->y() - 40);
    QTest::qWait(50);
    // Measured in the viewport, not in the column: the card's place in the column may change, but
    // where the reader sees it must not.
    const int before = used->mapTo(page->stream()->viewport(), QPoint(0, 0)).y();
    const QList<int> heights = [&] {
        QList<int> result;
        for (PostCard* c : page->stream()->cards())
            result << c->height();
        return result;
    }();
    QTest::mouseClick(used->translateChip(), Qt::LeftButton);
    ASSERT_TRUE(page->translate());
    // The text switches with the click, so it is checked at once; the heights follow with the
    // layout and are waited for below. Untranslated cards must keep their title and not show a
    // notice in its place.
    for (PostCard* c : page->stream()->cards()) {
        const QString title = asPost(c->post()).title;
        EXPECT_EQ(c->title()->text(), c == alone || c == french ? title : title + QStringLiteral(" (en)"));
        EXPECT_NE(c->title()->text(), i18n("content.noTranslationAvailable"));
    }
    EXPECT_EQ(alone->body()->plainText(), QStringLiteral("Lights over the ridge, seen at Sighting alone"));
    QList<int> after;
    EXPECT_TRUE(waitUntil([&] {
        after.clear();
        for (PostCard* c : page->stream()->cards())
            after << c->height();
        return after != heights;
    })) << "the translations really change the cards";
    // A function rather than a value, so each poll and the failure message measure the position
    // afresh.
    const auto usedAt = [&] { return used->mapTo(page->stream()->viewport(), QPoint(0, 0)).y(); };
    EXPECT_TRUE(waitUntil([&] { return usedAt() == before; })) << usedAt() << " instead of " << before;
    QTest::qWait(50);  // and it stays so once the posted layouts are through
    EXPECT_EQ(usedAt(), before);

    QTest::mouseClick(used->translateChip(), Qt::LeftButton);
    EXPECT_FALSE(page->translate());
    // Switching back changes the heights the other way, so the position has to be held a second
    // time.
    EXPECT_TRUE(waitUntil([&] { return used->title()->text() == QStringLiteral("Sighting 4") && usedAt() == before; }))
        << usedAt() << " instead of " << before;
    QTest::qWait(50);
    EXPECT_EQ(usedAt(), before);
}

TEST_F(PostStreamPageTest, EmptyWhileOnlineSaysPostsAreLoading)
{
    PostStreamPage* page = openHome();
    // No posts are seeded, and the backend is running, so the empty result must not be taken for a
    // lost connection.
    ASSERT_TRUE(waitUntil([&] { return page->bodyKind() == PostList::State::Empty; }));
    EXPECT_EQ(qobject_cast<QLabel*>(page->shownView())->text(), i18n("posts.postsLoad"));
}

TEST_F(PostStreamPageTest, WithoutTheBackendAnEmptyListAsksToCheckTheInternetAndRecovers)
{
    seedPosts(2);
    // Stopped before the page opens, so the page has never received a list and has nothing to fall
    // back on.
    services_.embedded().stop();
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return page->bodyKind() == PostList::State::Offline; }, 15000));

    services_.embedded().restart();
    // Asks for a check now that the backend is back. The page is not reopened: it must recover by
    // itself and show the two posts.
    PluginRegistry::global().require<InternetReachability>().probe();
    EXPECT_TRUE(waitUntil([&] { return showsCards(page, 2); }, 20000));
}

TEST_F(PostStreamPageTest, LosingTheConnectionKeepsTheLoadedList)
{
    seedPosts(2);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 2); }));
    auto& reachability = PluginRegistry::global().require<InternetReachability>();
    services_.embedded().stop();
    reachability.probe();
    // The state is an optional, and an unknown one must not count as offline; comparing with an
    // optional holding false waits for a definite answer.
    ASSERT_TRUE(waitUntil([&] { return reachability.isConnected() == std::optional<bool>(false); }, 15000));
    EXPECT_EQ(page->bodyKind(), PostList::State::List);
    EXPECT_EQ(page->stream()->count(), 2);
}

// Records every post card's height when it is first shown, and any later
// change of it.
class HeightWatch : public QObject {
public:
    // A filter on the application sees the events of all its widgets, so cards that don't exist
    // yet are covered without being registered one by one.
    HeightWatch() { qApp->installEventFilter(this); }
    ~HeightWatch() override { qApp->removeEventFilter(this); }

    std::vector<std::string> changes;
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* card = qobject_cast<PostCard*>(watched);
        if (!card)
            return false;
        // Only the first show counts. Sizes a card takes before it are part of building it and are
        // not recorded, and hiding and showing it again adds nothing to the count.
        if (event->type() == QEvent::Show && !heights_.contains(card)) {
            heights_.insert(card, card->height());
            ++shown;
        } else if (event->type() == QEvent::Resize && heights_.contains(card) && heights_.value(card) != card->height()) {
            changes.push_back(QStringLiteral("%1: %2 -> %3")
                                  .arg(card->title()->text())
                                  .arg(heights_.value(card))
                                  .arg(card->height())
                                  .toStdString());
            // The next change is measured from here, so 100 to 120 to 140 gives two entries and
            // not two changes from 100.
            heights_.insert(card, card->height());
        }
        // Events are only observed; returning true would keep them from reaching the cards.
        return false;
    }

private:
    // The pointers serve only as keys for looking up the last height seen and are not followed.
    QHash<QObject*, int> heights_;
};

TEST_F(PostStreamPageTest, CardsHaveTheirFinalHeightWhenFirstShown)
{
    seedVariedPosts(30);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    QTest::qWait(200);
    // Created once the first eight cards are up and settled, so only the cards of the next two
    // pages are counted: 8 + 8 = 16.
    HeightWatch watch;
    QScrollBar* bar = page->stream()->verticalScrollBar();
    for (int cards : {16, 24}) {
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitUntil([&] { return showsCards(page, cards); }));
    }
    QTest::qWait(800);  // long enough for a late second layout pass to show
    EXPECT_EQ(watch.shown, 16);
    // Comparing with an empty list, rather than checking for emptiness, makes a failure print
    // which cards changed and by how much.
    EXPECT_EQ(watch.changes, std::vector<std::string>());
    // The cut bodies really are cut: a card holds at most eight lines.
    EXPECT_TRUE(page->stream()->cards().at(5)->body()->isCut());  // post-024, the longest kind
    // Index 7 counted down from post-029 is post-022, and 22 % 3 is 1: a single sentence, which
    // fits.
    EXPECT_FALSE(page->stream()->cards().at(7)->body()->isCut());
}

// Every item sits right under the one before it at the height its own
// layout asks for at its width: after a page loads, when the cards' texts
// change (translation, language), when the window narrows and when the theme
// changes. A height kept from before a change would leave a gap, an overlap
// or a cut card.
TEST_F(PostStreamPageTest, TheColumnStacksEveryItemAtItsHeightThroughChanges)
{
    seedVariedPosts(12);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    PostStream* stream = page->stream();
    const QString language = Localization::instance().currentLanguage();

    // Returns whether the column is right at this moment and leaves the first mismatch in why. The
    // text is also set on the way to success, so it means something only after a false result.
    const auto stacked = [&](std::string* why) {
        int bottom = -1;
        for (int index = 0; index < stream->count(); ++index) {
            QWidget* item = stream->itemAt(index);
            // The wanted height is asked of the item anew at its present width. Items with
            // wrapping text answer through heightForWidth; the others have only their size hint.
            const int wanted = item->hasHeightForWidth() ? item->heightForWidth(item->width()) : item->sizeHint().height();
            // A negative bottom means there is no item above yet, so the first one is taken where
            // it lies; the following ones must start 12 pixels below the one before.
            const int wantedY = bottom < 0 ? item->y() : bottom + 12;
            if (!item->isVisible() || item->height() != wanted || item->y() != wantedY) {
                *why = QStringLiteral("item %1: visible %2, at %3 (%4 wanted), %5 high (%6 wanted)")
                           .arg(index)
                           .arg(item->isVisible())
                           .arg(item->y())
                           .arg(wantedY)
                           .arg(item->height())
                           .arg(wanted)
                           .toStdString();
                return false;
            }
            // QRect::bottom() is the last row inside the rectangle, one less than y plus height.
            // An item at 0 that is 100 high has bottom() 99, so the edge is 100 and the next item
            // belongs at 112.
            bottom = item->geometry().bottom() + 1;
        }
        QWidget* column = stream->itemAt(0)->parentWidget();
        *why = "the column ends before its last item";
        return column->height() >= bottom;
    };
    // The order matters, since each change starts from what the one before left: translation goes
    // on through the fourth card and off through the first, which works only if one chip switches
    // them all, and the language is put back before the last resize.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a page loads", [&] { stream->setFetchMoreArmed(true); }},
        {"translation on", [&] { stream->cards().at(3)->translateChip()->click(); }},
        {"translation off", [&] { stream->cards().at(0)->translateChip()->click(); }},
        {"a narrower window", [&] { app_->resize(360, 720); }},
        {"the dark theme", [&] { Theme::instance().apply(darkThemeData()); }},
        {"another language", [&] { Localization::instance().setLanguage(QStringLiteral("de")); }},
        {"the first language", [&] { Localization::instance().setLanguage(language); }},
        {"a wider window", [&] { app_->resize(900, 720); }},
    };
    for (const auto& [change, make] : changes) {
        const QList<int> heights = [&] {
            QList<int> result;
            for (int index = 0; index < stream->count(); ++index)
                result.append(stream->itemAt(index)->height());
            return result;
        }();
        make();
        std::string why;
        // EXPECT and not ASSERT, so a failing change doesn't end the test and the steps that
        // restore the language and theme still run.
        EXPECT_TRUE(waitUntil([&] { return stacked(&why); }, 3000)) << change << ": " << why;
        // And so it ends once the layouts the change posted are through (a
        // busy machine may show the first check the old heights).
        QTest::qWait(50);
        EXPECT_TRUE(waitUntil([&] { return stacked(&why); }, 3000)) << change << ", settled: " << why;
        // Wrapped in a QByteArray so that the text is compared; two plain character pointers would
        // compare addresses.
        if (QByteArray(change) == "translation on") {
            // The check is not vacuous: the cards really changed height.
            QList<int> now;
            // Goes by the number of heights taken before the change, so the two lists are equally
            // long and can differ only through a height.
            for (int index = 0; index < heights.size(); ++index)
                now.append(stream->itemAt(index)->height());
            EXPECT_NE(now, heights) << change;
        }
    }
    // The theme is a shared instance that outlives this test's app, so it is set back for the
    // tests that follow.
    Theme::instance().apply(lightThemeData());
    EXPECT_EQ(stream->count(), 12);
}

class ReadingPositionTest : public PostStreamPageTest {
protected:
    // Opens the home list with two pages and scrolls into the middle of a card.
    PostStream* readInTheMiddle()
    {
        seedVariedPosts(30);
        PostStreamPage* page = openHome();
        EXPECT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
        // Arms the next load directly instead of scrolling to the end, so the second page arrives
        // without the view having moved.
        page->stream()->setFetchMoreArmed(true);
        EXPECT_TRUE(waitUntil([&] { return showsCards(page, 16); }));
        QTest::qWait(100);
        PostStream* stream = page->stream();
        // With thirty posts, index 6 is post-023 (29 - 6). The 37 pixels put the top of the view
        // inside the card, so its identity and the offset into it can both be checked.
        QWidget* card = stream->itemAt(6);
        stream->verticalScrollBar()->setValue(card->parentWidget()->y() + card->y() + 37);
        return stream;
    }

    static bool settledAt(PostStream* stream, const PostStream::ReadingPosition& position)
    {
        // A fixed wait, not polling: right after a change the position is still the old one, and a
        // poll would succeed before any layout had the chance to move it.
        QTest::qWait(100);
        return stream->readingPosition() == position;
    }
};

TEST_F(ReadingPositionTest, StaysOnTheCardWhenPagesLoadBelowAndPostsArriveAbove)
{
    PostStream* stream = readInTheMiddle();
    const PostStream::ReadingPosition reading = stream->readingPosition();
    ASSERT_EQ(reading.id, QStringLiteral("post-023"));
    ASSERT_EQ(reading.into, 37);

    stream->setFetchMoreArmed(true);
    ASSERT_TRUE(waitUntil([&] { return stream->count() == 24; }));
    EXPECT_TRUE(settledAt(stream, reading));

    seedVariedPosts(2, 30);  // two newer posts: cards above the one being read
    // Posts 030 and 031 push the card being read from index 6 to 8. The position names the post by
    // id, so it must come out equal although the index and the scroll value have changed.
    ASSERT_TRUE(waitUntil([&] { return stream->cards().first()->title()->text() == QStringLiteral("Sighting 31"); }));
    EXPECT_TRUE(settledAt(stream, reading));
}

TEST_F(ReadingPositionTest, StaysOnTheCardWhenTheWindowIsResized)
{
    PostStream* stream = readInTheMiddle();
    const PostStream::ReadingPosition reading = stream->readingPosition();
    const int height = stream->itemAt(6)->height();
    // Narrow, wide and then the starting size again, so the text wraps to more lines and to fewer.
    // The offset must stay 37 pixels each time, not scale with the card.
    for (const QSize size : {QSize(360, 720), QSize(900, 600), QSize(480, 720)}) {
        app_->resize(size);
        EXPECT_TRUE(settledAt(stream, reading)) << size.width() << "x" << size.height();
    }
    app_->resize(360, 720);
    // Guards the test itself: if the card kept its height at this width, holding the position
    // would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return stream->itemAt(6)->height() != height; }));  // the card really changed
    EXPECT_TRUE(settledAt(stream, reading));
}

TEST_F(ReadingPositionTest, StaysOnTheCardWhenTheThemeOrLanguageChanges)
{
    PostStream* stream = readInTheMiddle();
    const PostStream::ReadingPosition reading = stream->readingPosition();
    Theme::instance().apply(darkThemeData());
    EXPECT_TRUE(settledAt(stream, reading));
    Theme::instance().apply(lightThemeData());
    EXPECT_TRUE(settledAt(stream, reading));

    const QString language = Localization::instance().currentLanguage();
    // Arabic also turns the layout right to left. The second entry is the language found at the
    // start, which puts the shared setting back.
    for (const QString& code : {QStringLiteral("ar"), language}) {
        Localization::instance().setLanguage(code);
        EXPECT_TRUE(settledAt(stream, reading)) << code.toStdString();
    }
}

// Page Up, Page Down, Home and End move the list from a card's title, and
// from outside the list (the top bar) too.
TEST_F(PostStreamPageTest, PageKeysHomeAndEndScrollTheList)
{
    seedVariedPosts(8);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below need this.
    app_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    QScrollBar* bar = page->stream()->verticalScrollBar();
    // Two pages down must fit inside the range; in a shorter list the second Page Down would stop
    // at the end and the expected value would be wrong.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 2 * bar->pageStep(); }));
    QWidget* title = page->stream()->cards().first()->title();
    QWidget* outside = app_->router().currentPage()->findChild<TopBar*>();
    ASSERT_NE(outside, nullptr);
    outside->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* from : {title, outside}) {
        bar->setValue(0);
        from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), from);
        const struct {
            Qt::Key key;
            // Expected values are functions, read after the key is handled, so they use the scroll
            // bar's range and page step as they are then. The values run 0, one step, two steps,
            // one step, the maximum and 0 again.
            std::function<int()> expected;
        } steps[] = {
            {Qt::Key_PageDown, [&] { return bar->pageStep(); }},
            {Qt::Key_PageDown, [&] { return 2 * bar->pageStep(); }},
            {Qt::Key_PageUp, [&] { return bar->pageStep(); }},
            {Qt::Key_End, [&] { return bar->maximum(); }},
            {Qt::Key_Home, [&] { return 0; }},
        };
        for (const auto& step : steps) {
            // Sent to whatever has the focus at that moment, as a real key press would be, so a
            // step that moves the focus affects the next one.
            QTest::keyClick(QApplication::focusWidget(), step.key);
            EXPECT_EQ(bar->value(), step.expected()) << QKeySequence(step.key).toString().toStdString() << " from "
                                                     << from->metaObject()->className();
        }
    }
}

TEST_F(PostStreamPageTest, TabGoesThroughTheCardsInTheOrderTheyAreShown)
{
    seedPosts(9);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 8); }));
    page->stream()->setFetchMoreArmed(true);
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 9); }));
    seedPosts(1, 9);  // a newer post: a card built last, shown first
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 10); }));
    app_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));

    const QList<PostCard*> cards = page->stream()->cards();
    // Starts on the chip of the first card, ahead of its title, so the first title is itself
    // reached by Tab and collected.
    cards.first()->translateChip()->setFocus(Qt::TabFocusReason);
    QStringList titles;
    // The limit of 40 presses ends the walk if the focus circles without reaching all the titles;
    // the comparison below then shows which are missing.
    for (int press = 0; press < 40 && titles.size() < cards.size(); ++press) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(page->stream()->isAncestorOf(focused))
            << "left the list after " << titles.size() << " titles, for " << focused->metaObject()->className() << " "
            << focused->objectName().toStdString();
        EXPECT_TRUE(focused->isVisible());
        // Other stops on the way, such as chips, are passed over; only the titles tell the order
        // of the cards.
        if (auto* title = qobject_cast<Title*>(focused))
            titles.append(title->text());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QStringList shown;
    for (PostCard* card : cards)
        shown.append(card->title()->text());
    EXPECT_EQ(titles, shown);
    // Otherwise the scroll area would be a Tab stop of its own, with nothing on it to act on.
    EXPECT_EQ(page->stream()->focusPolicy(), Qt::NoFocus);
}

// Cards open their post through the app's navigator.
class OpeningPostsTest : public PostStreamPageTest {
protected:
    void SetUp() override
    {
        PostStreamPageTest::SetUp();
        // Has to come after the base SetUp, which creates the app whose router is attached here.
        NavigatorKey::root().attach(&app_->router());
    }
    void TearDown() override
    {
        // Detached before the base destroys the app: the root key is shared and outlives the test,
        // and would go on pointing to a router that is gone.
        NavigatorKey::root().attach(nullptr);
        PostStreamPageTest::TearDown();
    }
};

TEST_F(OpeningPostsTest, JAndKWalkTheCardsAndEnterOrOOpensTheFocusedPost)
{
    seedPosts(3);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 3); }));
    app_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    const QList<PostCard*> cards = page->stream()->cards();
    // Gives an empty string when the focus is on anything but a title, which then fails against
    // the expected card's title instead of crashing.
    const auto focusedTitle = [] {
        auto* title = qobject_cast<Title*>(QApplication::focusWidget());
        return title ? title->text() : QString();
    };

    // From outside the list J goes to the first card; K stops at the first.
    const struct {
        Qt::Key key;
        int card;
    } walk[] = {{Qt::Key_J, 0}, {Qt::Key_J, 1}, {Qt::Key_J, 2}, {Qt::Key_J, 2}, {Qt::Key_K, 1}, {Qt::Key_K, 0}, {Qt::Key_K, 0}};
    for (const auto& step : walk) {
        // Sent to the window rather than the focused widget, so the keys are shown to work
        // wherever the focus is, including before a card has it.
        QTest::keyClick(app_.get(), step.key);
        EXPECT_EQ(focusedTitle(), cards[step.card]->title()->text()) << QKeySequence(step.key).toString().toStdString();
    }

    for (Qt::Key open : {Qt::Key_O, Qt::Key_Return}) {
        QTest::keyClick(QApplication::focusWidget(), open);
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostDetailPage*>(app_->router().currentPage()) != nullptr; }))
            << QKeySequence(open).toString().toStdString();
        app_->router().back();
        // The list page must be the same object after going back, not a new one: page and cards
        // are used again in the next round.
        ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
        // The second key needs a focused card too, and this puts the focus there whatever going
        // back did with it.
        cards[0]->title()->setFocus();
    }
}

TEST_F(OpeningPostsTest, EachCardIsAGroupNamedByItsTitleThatOpensThePost)
{
    seedPosts(2);
    PostStreamPage* page = openHome();
    ASSERT_TRUE(waitUntil([&] { return showsCards(page, 2); }));
    PostCard* card = page->stream()->cards().first();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), card->title()->text());
    // The title becomes "Sighting 1 (en)". The same interface is asked again, so a name stored
    // when it was created would no longer match.
    card->setTranslate(true);
    EXPECT_EQ(iface->text(QAccessible::Name), card->title()->text());
    // Opens the post through the accessibility action alone, with no mouse or keyboard, as a
    // screen reader would.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<PostDetailPage*>(app_->router().currentPage()) != nullptr; }));
}

}  // namespace
}  // namespace oravel
