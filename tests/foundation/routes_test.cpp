/*
 * Checks the table of routes and the builders that produce locations for them, without a router or
 * any page. A builder gives a path plus an optional extra; the helper matches that path against a
 * route's pattern and forms the state a page would receive. From that state the tests read back
 * the arguments with the matching Routes function, so each value makes the full round trip.
 */
#include "app/route.h"
#include "app/routes.h"

#include <QSet>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace oravel;

namespace {

// What a route hands its page: the location matched against the pattern.
std::optional<RouteState> stateOf(RouteName name, const Location& location)
{
    // The route gets an empty page builder, since only its matching is used.
    const Route route{Routes::pattern(name), {}};
    const auto params = route.match(location.path);
    // No match is an ordinary result here: the test that tries each location against each route
    // counts on it.
    if (!params)
        return std::nullopt;
    return RouteState{location.path, route.pattern, *params, location.extra};
}

AnyPost samplePost()
{
    Story story;
    story.postId = QStringLiteral("s1");
    story.title = QStringLiteral("Lights over the lake");
    return story;
}

TEST(Routes, NameTheNineteenPathsOnce)
{
    QStringList patterns;
    for (RouteName name : Routes::all())
        patterns << Routes::pattern(name);
    // The whole list is compared, so the order of Routes::all() is fixed along with the paths.
    EXPECT_EQ(patterns,
              (QStringList{"/", "/posts", "/posts/me", "/post-form-for-stories", "/post-form-for-news", "/post", "/post/:post",
                           "/sign-in-or-up", "/verify-email", "/choose-username", "/private-profile", "/profile",
                           "/forgot-password", "/side-drawer", "/contact-form-selector", "/bug-report", "/feedback",
                           "/question", "/general"}));
}

TEST(Routes, EachBuilderLeadsToItsOwnRouteOnly)
{
    const struct {
        RouteName name;
        Location location;
    } cases[] = {
        {RouteName::Home, Routes::home()},
        {RouteName::Posts, Routes::posts()},
        {RouteName::MyPosts, Routes::myPosts()},
        {RouteName::PostFormForStories, Routes::postFormForStories()},
        {RouteName::PostFormForNews, Routes::postFormForNews()},
        {RouteName::Post, Routes::post(samplePost(), true)},
        {RouteName::PostById, Routes::postById(QStringLiteral("abc"))},
        {RouteName::SignInOrUp, Routes::signInOrUp()},
        {RouteName::VerifyEmail, Routes::verifyEmail()},
        {RouteName::ChooseUsername, Routes::chooseUsername()},
        {RouteName::PrivateProfile, Routes::privateProfile()},
        {RouteName::Profile, Routes::profile()},
        {RouteName::ForgotPassword, Routes::forgotPassword()},
        {RouteName::SideDrawer, Routes::sideDrawer()},
        {RouteName::ContactFormSelector, Routes::contactFormSelector()},
        {RouteName::BugReport, Routes::bugReport()},
        {RouteName::Feedback, Routes::feedback()},
        {RouteName::Question, Routes::question()},
        {RouteName::General, Routes::general()},
    };
    // Ties the table to the full list of routes, so a newly added route fails here until it gets a
    // row.
    ASSERT_EQ(std::size(cases), size_t(Routes::all().size()));
    for (const auto& c : cases) {
        // Each location is tried against each of the 19 patterns, 361 pairs in all, and only its
        // own may match. The close ones matter most: "/post" must not match "/post/:post", nor
        // "/posts" match "/posts/me".
        for (RouteName other : Routes::all()) {
            const bool matches = stateOf(other, c.location).has_value();
            EXPECT_EQ(matches, other == c.name) << c.location.path.toStdString() << " against "
                                                << Routes::pattern(other).toStdString();
        }
    }
}

TEST(Routes, ThePostRouteCarriesThePostAndTheTranslateFlag)
{
    for (bool translate : {true, false}) {
        const auto args = Routes::postArgs(*stateOf(RouteName::Post, Routes::post(samplePost(), translate)));
        ASSERT_TRUE(args.has_value());
        // The post travels in the extra and is compared by value with a freshly made sample.
        EXPECT_EQ(args->post, samplePost());
        EXPECT_EQ(args->translate, translate);
    }
    // Reached from outside without a proper extra: nothing to build the page from.
    const QVariant wrong[] = {QVariant(), QVariant(QStringLiteral("post")),
                              QVariantMap{{QStringLiteral("post"), QVariant::fromValue(samplePost())}},
                              QVariantMap{{QStringLiteral("post"), QStringLiteral("s1")}, {QStringLiteral("translate"), true}}};
    // The four extras are nothing at all, a plain string, a map without the translate flag, and a
    // map whose post is a string instead of a post object. Each must yield no arguments rather
    // than half-filled ones.
    for (const QVariant& extra : wrong)
        EXPECT_FALSE(Routes::postArgs(RouteState{QStringLiteral("/post"), QStringLiteral("/post"), {}, extra}))
            << extra.typeName();
}

TEST(Routes, TheProfileRouteTakesAnAuthorOrNone)
{
    const UserProfileSnippet ann{QStringLiteral("ann.lee"), QStringLiteral("Ann Lee"), QStringLiteral("uid-ann")};
    const auto withAuthor = Routes::profileArgs(*stateOf(RouteName::Profile, Routes::profile(ann)));
    ASSERT_TRUE(withAuthor.has_value());
    EXPECT_EQ(withAuthor->user, ann);
    const auto withoutAuthor = Routes::profileArgs(*stateOf(RouteName::Profile, Routes::profile()));
    ASSERT_TRUE(withoutAuthor.has_value());
    // Three cases are kept apart: with an author the user is set, without one the arguments exist
    // but the user is empty, and with no extra at all there are no arguments.
    EXPECT_FALSE(withoutAuthor->user.has_value());
    EXPECT_FALSE(Routes::profileArgs(RouteState{QStringLiteral("/profile"), QStringLiteral("/profile"), {}, {}}));
}

TEST(Routes, APostIdStaysOneSegmentWhateverItHolds)
{
    // The slash in "a/b c" would split the path into one segment too many if it were not escaped,
    // and the last id holds characters with a meaning of their own in a URL. Matching shows the
    // escaping works, and postId() must undo it exactly.
    for (const QString id : {QStringLiteral("abc"), QStringLiteral("a/b c"), QStringLiteral("ü?#%")}) {
        const auto state = stateOf(RouteName::PostById, Routes::postById(id));
        ASSERT_TRUE(state.has_value()) << id.toStdString();
        EXPECT_EQ(Routes::postId(*state), id);
    }
}

}  // namespace
