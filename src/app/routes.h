#pragma once

#include "app/location.h"
#include "app/route.h"
#include "content/models/user_profile_snippet.h"
#include "content/posts/models/any_post.h"

#include <QList>

#include <optional>

namespace oravel {

// Every route of the app, by name.
enum class RouteName {
    Home,
    Posts,
    MyPosts,
    PostFormForStories,
    PostFormForNews,
    Post,
    PostById,
    SignInOrUp,
    VerifyEmail,
    ChooseUsername,
    PrivateProfile,
    Profile,
    ForgotPassword,
    SideDrawer,
    ContactFormSelector,
    BugReport,
    Feedback,
    Question,
    General,
};

// The one place that names the app's paths: the pattern of each route, a
// builder of a location for each, and readers of the typed arguments a
// route's page is built with. Screens navigate with these, never with a
// path or an extra map written by hand.
class Routes {
public:
    // The post page's arguments: the post and whether it opens translated.
    struct PostArgs {
        AnyPost post;
        bool translate = false;
    };
    // The public profile's argument: the author snippet, which may be absent.
    struct ProfileArgs {
        std::optional<UserProfileSnippet> user;
    };

    static QString pattern(RouteName name);
    static QList<RouteName> all();

    static Location home();
    static Location posts();
    static Location myPosts();
    static Location postFormForStories();
    static Location postFormForNews();
    static Location post(const AnyPost& post, bool translate);
    static Location postById(const QString& postId);
    static Location signInOrUp();
    static Location verifyEmail();
    static Location chooseUsername();
    static Location privateProfile();
    static Location profile(const std::optional<UserProfileSnippet>& user = std::nullopt);
    // With the address typed so far, so the visitor need not type it again.
    static Location forgotPassword(const QString& email = {});
    static Location sideDrawer();
    static Location contactFormSelector();
    static Location bugReport();
    static Location feedback();
    static Location question();
    static Location general();

    // The arguments of a "/post" location; none when its extra is not a map
    // holding a post and a flag.
    static std::optional<PostArgs> postArgs(const RouteState& state);
    // The arguments of a "/profile" location; none when its extra is not a map.
    static std::optional<ProfileArgs> profileArgs(const RouteState& state);
    // The post id of a "/post/:post" location.
    static QString postId(const RouteState& state);
    // The address a "/forgot-password" location carries; empty when none.
    static QString forgotPasswordEmail(const RouteState& state);

private:
    static Location plain(RouteName name) { return {pattern(name), {}}; }
};

}  // namespace oravel
