/*
 * Drives link handling from opening a URL and looking up a member to tapping an element, against
 * an embedded backend and a captured desktop opener. The fixture routes https URLs into a list, so
 * a test judges an open by what arrives there and a failure by a false result or by the message
 * bar. Map tests steer the outcome through a stored preference, which TearDown puts back. A tap on
 * a tag starts work before its task is awaited, which lets tests look at the progress overlay or
 * delete the view in between.
 */
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/helpers/handle_linkable_element.h"
#include "content/helpers/url_handler.h"
#include "linkifiers/text_linkifier.h"
#include "helpers/message_bars.h"
#include "oravel/build_config.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "screen_test.h"
#include "test_support.h"
#include "user_profiles/models/map_preferences.h"
#include "views/overlay_stack.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace oravel {
// Sits in the snippet's own namespace so that GoogleTest also finds it when the snippet is wrapped
// in the std::optional that findUser gives.
inline void PrintTo(const UserProfileSnippet& snippet, std::ostream* out) { *out << snippet.toString().toStdString(); }
}  // namespace oravel

// Receives what the URL opener hands to the desktop for "https".
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // In order of arrival; tests that loop over cases clear it at the start of each pass.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by name through the meta-object system, so it must stay a slot
    // and keep the name that SetUp passes as "open".
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

// Builds a backend document from UTF-8 literals, storing each value as a string.
core::ValueMap fields(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    core::ValueMap map;
    for (const auto& [key, value] : entries)
        map.insert(QString::fromUtf8(key), core::Value::string(QString::fromUtf8(value)));
    return map;
}

class LinkHandling : public oravel::testing::ScreenTest {
protected:
    void SetUp() override
    {
        // The handler is process-wide and refers to this fixture's member, so TearDown has to
        // unset it before the fixture is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
        view = place(new QLabel(QStringLiteral("A body with links")));
        ScreenTest::SetUp();
        // Members the lookup can find: one with a display name, one without.
        services.seed(QStringLiteral("usernames/ann.lee"), fields({{"userid", "uid-ann"}}));
        // The name index uses the lower-case "ann.lee" while the profile spells it "Ann.Lee", so a
        // found snippet shows the profile's spelling and not the one that was searched for.
        services.seed(QStringLiteral("userProfiles/uid-ann"),
                      fields({{"username", "Ann.Lee"}, {"displayName", "Ann Lee"}, {"status", "active"}}));
        services.seed(QStringLiteral("usernames/bob"), fields({{"userid", "uid-bob"}}));
        services.seed(QStringLiteral("userProfiles/uid-bob"), fields({{"username", "bob"}, {"status", "active"}}));
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // Several tests store another map choice; putting this one back keeps it from carrying
        // over to whatever runs next.
        MapPreferences::saveToPreferences(MapPreferences::appleMaps);
        ScreenTest::TearDown();
    }

    // Null while no bar is showing, which the tests read as "no failure was reported".
    MessageBar* notice() { return MessageBars::of(window.get()).current(); }
    OverlayStack& overlays() { return OverlayStack::of(window.get()); }

    // Hides the base member of the same name with a plain reference. It is bound while the fixture
    // is constructed, so the base must already hold its services by then, before SetUp runs.
    oravel::testing::AppServices& services = *ScreenTest::services;
    OpenedUrls opened;
    // Turns null by itself when the closed-view test deletes the label, so no dangling pointer
    // stays behind.
    QPointer<QWidget> view;
};

TEST_F(LinkHandling, OpenHandsTheUrlToTheOpener)
{
    EXPECT_TRUE(await(UrlHandler::open(QStringLiteral("https://example.com/a?b=1"))));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a?b=1"))});
}

TEST_F(LinkHandling, OpenerTakingNoApplicationStillCountsAsOpened)
{
    // No scheme: the opener declines it without an error.
    EXPECT_TRUE(await(UrlHandler::open(QStringLiteral("example.com/page"))));
    EXPECT_TRUE(opened.urls.isEmpty());
}

// Characters that are not allowed are percent-encoded instead of rejected: "|" becomes "%7C". In
// "%zz" the percent sign starts no valid escape, so it is encoded itself, giving "%25zz". A quote
// directly after the host cannot belong to the host, so it moves into the path as "/%22". A host
// outside ASCII is sent in its "xn--" form.
TEST_F(LinkHandling, OpenReadsTheTextTolerantly)
{
    // What members write next to links, and what the browser is given.
    const QList<std::pair<const char*, const char*>> cases{
        {"https://example.com/a|b?c=d|e", "https://example.com/a%7Cb?c=d%7Ce"},
        {"https://example.com/page\"", "https://example.com/page%22"},
        {"https://example.com\"", "https://example.com/%22"},
        {"https://example.com?q=\"x\"", "https://example.com?q=%22x%22"},
        {"https://example.com/%zz", "https://example.com/%25zz"},
        {"https://example.com/{a}^`b`", "https://example.com/%7Ba%7D%5E%60b%60"},
        {"https://例え.jp/パス", "https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9"},
    };
    for (const auto& [text, sent] : cases) {
        opened.urls.clear();
        EXPECT_TRUE(await(UrlHandler::open(QString::fromUtf8(text)))) << text;
        ASSERT_EQ(opened.urls.size(), 1) << text;
        // The default formatting of QUrl shows some parts decoded, which would hide the very
        // differences this table is about.
        EXPECT_EQ(opened.urls.front().toString(QUrl::FullyEncoded), QString::fromUtf8(sent)) << text;
    }
}

TEST_F(LinkHandling, UnparsableUrlIsLoggedAndFails)
{
    QStringList logged;
    // Keeps only Info records of one logger, so that messages from elsewhere cannot upset the
    // count below.
    NamedLogger::setPrinter([&](const LogRecord& record) {
        if (record.loggerName == QStringLiteral("UrlHandler") && record.level == LogLevel::Info)
            logged << record.message;
    });
    // A port out of range, an open address bracket, a mark inside a host name.
    const QStringList texts{QStringLiteral("https://example.com:99999/"), QStringLiteral("https://[::1/"),
                            QStringLiteral("https://exa|mple.com/")};
    for (const QString& text : texts)
        EXPECT_FALSE(await(UrlHandler::open(text))) << text.toStdString();
    // The printer writes to a local list and must be gone before that list is. The loop uses
    // EXPECT, so a failing case still gets as far as this reset.
    NamedLogger::resetPrinter();
    EXPECT_TRUE(opened.urls.isEmpty());
    // As many records as texts; stopping here on a mismatch also keeps front() off an empty list.
    ASSERT_EQ(logged.size(), texts.size());
    EXPECT_TRUE(logged.front().contains(QStringLiteral("port"))) << logged.front().toStdString();
}

// Pins the number form for positions: no exponent even for 1e-7 or 1e21, at least one fractional
// digit, so 48 gives "48.0", and no more digits than needed, so 0.1 stays "0.1". It needs no
// window or backend and therefore runs without the fixture.
TEST(UrlHandlerNumbers, ShortestDecimalWithAFractionalDigit)
{
    const QList<std::pair<double, const char*>> cases{
        {48, "48.0"},          {-33.8688, "-33.8688"}, {0.1, "0.1"},     {10, "10.0"},
        {-0.5, "-0.5"},        {1e-7, "0.0000001"},    {151.2093, "151.2093"},
        {1e21, "1000000000000000000000.0"},
    };
    for (const auto& [value, written] : cases)
        EXPECT_EQ(UrlHandler::decimal(value), QString::fromUtf8(written)) << written;
}

TEST_F(LinkHandling, GoogleMapsSearchesThePosition)
{
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);
    EXPECT_TRUE(await(UrlHandler::openMap(10, 20)));
    ASSERT_EQ(opened.urls.size(), 1);
    // The whole numbers 10 and 20 arrive with a fractional digit, in the form the decimal() test
    // above fixes.
    EXPECT_EQ(opened.urls.front().toString(),
              QStringLiteral("https://") + QString::fromUtf8(build_config::googleMapsHost) +
                  QStringLiteral("/maps/search/10.0,20.0"));
}

TEST_F(LinkHandling, AppleMapsPreferenceSearchesTheWebMap)
{
    MapPreferences::saveToPreferences(MapPreferences::appleMaps);
    EXPECT_TRUE(await(UrlHandler::openMap(-33.8688, 151.2093)));
    ASSERT_EQ(opened.urls.size(), 1);
    const QUrl url = opened.urls.front();
    EXPECT_EQ(url.host(), QString::fromUtf8(build_config::duckDuckGoHost));
    EXPECT_EQ(url.path(), QStringLiteral("/"));
    // The Apple Maps choice leads to a web search with the position as its search text. The comma
    // stays as it is even in the fully encoded query.
    EXPECT_EQ(url.query(QUrl::FullyEncoded), QStringLiteral("q=-33.8688,151.2093&iaxm=maps"));
}

// Covers two separate reasons for a refusal: a stored map name that matches no known map, and a
// latitude that is not a number.
TEST_F(LinkHandling, UnknownMapPreferenceOpensNothing)
{
    MapPreferences::saveToPreferences(QStringLiteral("Atlas"));
    EXPECT_FALSE(await(UrlHandler::openMap(1, 2)));
    // With a valid choice stored again, only the NaN can be the reason for the second refusal.
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);
    EXPECT_FALSE(await(UrlHandler::openMap(std::nan(""), 2)));
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(LinkHandling, FindUserSendsTheNameWithoutOneLeadingAtSign)
{
    const UserProfileSnippet ann{QStringLiteral("Ann.Lee"), QStringLiteral("Ann Lee"), QStringLiteral("uid-ann")};
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("@ann.lee"))), ann);
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("ann.lee"))), ann);
    // The server drops one more "@" itself: only a client that drops exactly
    // one finds "@@ann.lee" and misses "@@@ann.lee".
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("@@ann.lee"))), ann);
    // The client sends "@@ann.lee", the server looks up "@ann.lee", and no such name is seeded.
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("@@@ann.lee"))), std::nullopt);
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("@nobody"))), std::nullopt);
    // Missing fields read as "---".
    EXPECT_EQ(await(UrlHandler::findUser(QStringLiteral("@bob"))),
              (UserProfileSnippet{QStringLiteral("bob"), QStringLiteral("---"), QStringLiteral("uid-bob")}));
}

TEST_F(LinkHandling, FindUserPassesCallErrorsOn)
{
    // With the backend stopped the call itself fails. That has to stay apart from std::nullopt,
    // which means the server answered and knows no such member.
    services.embedded().stop();
    EXPECT_ANY_THROW(await(UrlHandler::findUser(QStringLiteral("@ann.lee"))));
}

TEST_F(LinkHandling, TappedUrlOpensWithoutNotice)
{
    await(handleLinkableElement(view, UrlElement(QStringLiteral("https://example.com/"))));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/"))});
    EXPECT_EQ(notice(), nullptr);

    await(handleLinkableElement(view, UrlElement(QStringLiteral("example.com"))));  // declined, no error
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(LinkHandling, LinksMembersWriteOpenWithoutNotice)
{
    // Found by the recogniser exactly as written, quote and bar included.
    const QStringList bodies{QStringLiteral("He wrote \"https://example.com\" twice"),
                             QStringLiteral("Results: https://example.com/s?q=a|b done"),
                             QStringLiteral("Voir «\u00A0www.example.fr/page\u00A0»"),
                             QStringLiteral("詳細はhttps://example.jp/a\u3000まで")};
    for (const QString& body : bodies) {
        const QList<Element> elements = TextLinkifier::linkify(body);
        const auto link = std::find_if(elements.begin(), elements.end(),
                                       [](const Element& e) { return std::holds_alternative<UrlElement>(e); });
        // Has to be an ASSERT, because the iterator is dereferenced below.
        ASSERT_NE(link, elements.end()) << body.toStdString();
        opened.urls.clear();
        await(handleLinkableElement(view, std::get<UrlElement>(*link)));
        EXPECT_EQ(opened.urls.size(), 1) << body.toStdString();
        EXPECT_EQ(notice(), nullptr) << body.toStdString();
    }
    // The list is cleared at the start of each pass, so it still holds the last body's link. The
    // ideographic space and the text after it must not be part of it.
    EXPECT_EQ(opened.urls.front().toString(QUrl::FullyEncoded), QStringLiteral("https://example.jp/a"));
}

TEST_F(LinkHandling, FailedOpenShowsTheNotice)
{
    // The port lies above 65535, so the URL does not parse and the opener is not reached.
    await(handleLinkableElement(view, UrlElement(QStringLiteral("https://example.com:99999/"))));
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), i18n("content.errorOpeningUrl"));
    // The line above still passes if the translation changes or goes missing; this one pins the
    // English wording itself.
    EXPECT_EQ(notice()->text(), QStringLiteral("Sorry, we couldn't open this link."));
    EXPECT_FALSE(notice()->hasAction());
}

TEST_F(LinkHandling, TappedCoordinateOpensTheMapOrNothing)
{
    MapPreferences::saveToPreferences(MapPreferences::googleMaps);
    await(handleLinkableElement(view, CoordinateElement(QStringLiteral("(10, 20)"))));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(opened.urls.front().path().endsWith(QStringLiteral("/10.0,20.0")));

    // Hemisphere-letter notations have no map form: nothing at all happens.
    await(handleLinkableElement(view, CoordinateElement(QStringLiteral("(N 40.7 W 74.0)"))));
    await(handleLinkableElement(view, CoordinateElement(QString::fromUtf8("(40°26'46\"N 79°58'56\"W)"))));
    EXPECT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(notice(), nullptr);

    // Here the position can be read but the map choice is unknown, so the open fails and shows a
    // notice, unlike the notations above, which are ignored without one. The count stays at the 1
    // from the first tap.
    MapPreferences::saveToPreferences(QStringLiteral("Atlas"));
    await(handleLinkableElement(view, CoordinateElement(QStringLiteral("(10, 20)"))));
    EXPECT_EQ(opened.urls.size(), 1);
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), i18n("content.errorOpeningUrl"));
}

TEST_F(LinkHandling, TappedTagOpensTheMembersProfile)
{
    QStackedWidget pages;
    Router router(&pages);
    QVariant routeValue;
    // One builder serves both routes and the fallback, and records the extra value handed to the
    // page it builds, so that the test can look at it after navigation.
    const auto page = [&](const RouteState& state) {
        routeValue = state.extra;
        return new QWidget;
    };
    router.setRoutes({{QStringLiteral("/"), page}, {QStringLiteral("/profile"), page}}, page);
    // The handler is given only the view and the element, so this key is its way to the router;
    // attach before tapping.
    NavigatorKey::root().attach(&router);
    router.go(QStringLiteral("/"));

    // The task runs up to its first wait at once, which is why the indicator can be checked before
    // anything is awaited.
    auto task = handleLinkableElement(view, UserTagElement(QStringLiteral("@ann.lee")));
    ASSERT_EQ(overlays().count(), 1);  // the progress indicator while the lookup runs
    EXPECT_EQ(overlays().top()->content()->objectName(), QStringLiteral("progressDialog"));
    await(std::move(task));

    // The layer may leave the stack a little after the task has ended, so this waits instead of
    // checking once.
    EXPECT_TRUE(waitUntil([&] { return overlays().count() == 0; }));
    EXPECT_EQ(router.location(), QStringLiteral("/profile"));
    const UserProfileSnippet ann{QStringLiteral("Ann.Lee"), QStringLiteral("Ann Lee"), QStringLiteral("uid-ann")};
    EXPECT_EQ(routeValue.toMap().value(QStringLiteral("user")).value<UserProfileSnippet>(), ann);
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(LinkHandling, UnknownMemberClosesTheIndicatorThenNotifies)
{
    auto task = handleLinkableElement(view, UserTagElement(QStringLiteral("@nobody")));
    ASSERT_EQ(overlays().count(), 1);
    bool noticeBeforeClose = true;
    // Samples, at the moment the indicator finishes, whether a notice already exists. The flag
    // starts as true, so the test also fails if the signal is not emitted at all.
    QObject::connect(overlays().top(), &OverlayLayer::finished, [&] { noticeBeforeClose = notice() != nullptr; });
    await(std::move(task));

    EXPECT_FALSE(noticeBeforeClose);
    EXPECT_TRUE(waitUntil([&] { return overlays().count() == 0; }));
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), i18n("content.errorOpeningUrl"));
}

// findUser throws in this situation; the tap handler catches that and ends in the same notice as
// for an unknown name, with the indicator gone.
TEST_F(LinkHandling, FailedLookupCountsAsNobodyFound)
{
    services.embedded().stop();
    await(handleLinkableElement(view, UserTagElement(QStringLiteral("@ann.lee"))));
    EXPECT_TRUE(waitUntil([&] { return overlays().count() == 0; }));
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(notice()->text(), i18n("content.errorOpeningUrl"));
}

TEST_F(LinkHandling, ClosedViewGetsNoNoticeAndNoNavigation)
{
    QStackedWidget pages;
    Router router(&pages);
    const auto page = [](const RouteState&) { return new QWidget; };
    router.setRoutes({{QStringLiteral("/"), page}, {QStringLiteral("/profile"), page}}, page);
    NavigatorKey::root().attach(&router);
    router.go(QStringLiteral("/"));

    // Starts one lookup that would end in a notice and one that would navigate, both while the
    // view still exists. The view is then deleted before either is awaited, so both have to notice
    // on resuming that it is gone.
    auto missing = handleLinkableElement(view, UserTagElement(QStringLiteral("@nobody")));
    auto found = handleLinkableElement(view, UserTagElement(QStringLiteral("@ann.lee")));
    delete view.data();
    await(std::move(missing));
    await(std::move(found));

    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(router.location(), QStringLiteral("/"));
    EXPECT_TRUE(waitUntil([&] { return overlays().count() == 0; }));  // no indicator left blocking the window
}

}  // namespace

#include "link_handling_test.moc"
