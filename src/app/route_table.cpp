/*
 * Binds route names to the functions that build their pages. routes() pairs patterns from Routes
 * with builders, and a builder receives the RouteState and returns a newly created widget.
 * Builders differ in what they need: a captured tab, nothing at all, or arguments that Routes
 * reads back from the state. notFound() gives the fallback builder, which the post builder also
 * calls when its arguments cannot be read.
 */
#include "app/route_table.h"

#include "app/not_found_page.h"
#include "app/routes.h"
#include "auth/forgot_password_page.h"
#include "auth/sign_in_or_up_page.h"
#include "auth/verify_email_page.h"
#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/pages/post_by_id_page.h"
#include "content/posts/pages/post_detail_page.h"
#include "platform/log/named_logger.h"
#include "side_drawer/pages/bug_report_page.h"
#include "side_drawer/pages/contact_form_selector_page.h"
#include "side_drawer/pages/feedback_page.h"
#include "side_drawer/pages/general_page.h"
#include "side_drawer/pages/question_page.h"
#include "side_drawer/side_drawer.h"
#include "user_profiles/pages/choose_username_page.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/pages/public_user_profile_page.h"
#include "views/page_scaffold.h"
#include "views/tabs.h"

namespace oravel {

namespace {

// The pattern comes from Routes, so this table spells out no path of its own.
Route named(RouteName name, PageBuilder build)
{
    return {Routes::pattern(name), std::move(build)};
}

// The tab is captured by value because the builder outlives this call.
PageBuilder tabsOn(Tabs::Tab tab)
{
    return [tab](const RouteState&) -> QWidget* { return new Tabs(tab); };
}

QWidget* sideDrawerPage(const RouteState&)
{
    // The drawer's own header (close control, name line) heads the page.
    auto* page = new PageScaffold(QStringLiteral("sideDrawerPage"));
    page->setBody(new SideDrawer);
    return page;
}

// Each instantiation has the PageBuilder signature, so it goes into the table as it is. The state
// is ignored, and Page must be constructible without arguments.
template <class Page>
QWidget* plainPage(const RouteState&)
{
    return new Page;
}

// The extra map in text form for the log: "{post: {…}, translate: true}".
QString extraText(const QVariant& extra)
{
    // An extra that is no map is logged as "null" when invalid, else as its toString() text, which
    // is empty for types without a string conversion.
    if (extra.typeId() != QMetaType::QVariantMap)
        return extra.isValid() ? extra.toString() : QStringLiteral("null");
    // QVariantMap is ordered by key, so the log order does not depend on insertion: "translate"
    // put in before "post" still prints after it.
    const QVariantMap map = extra.toMap();
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString value;
        if (it.value().metaType() == QMetaType::fromType<AnyPost>())
            value = asPost(it.value().value<AnyPost>()).toString();
        else if (it.value().typeId() == QMetaType::Bool)
            value = it.value().toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            value = it.value().toString();
        entries.append(it.key() + QStringLiteral(": ") + value);
    }
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// A "/post" location without its post cannot be built: it reads as a page
// that is not there.
QWidget* postPage(const RouteState& state)
{
    // Logged before the arguments are checked, so an extra that leads to the not-found page is in
    // the log too.
    NamedLogger::get(QStringLiteral("App")).log(QStringLiteral("Extra: ") + extraText(state.extra));
    const auto args = Routes::postArgs(state);
    if (!args)
        return RouteTable::notFound()(state);
    return new PostDetailPage(args->post, args->translate);
}

// A "/profile" location without a readable member shows that nobody was found.
QWidget* publicProfilePage(const RouteState& state)
{
    const auto args = Routes::profileArgs(state);
    // Unreadable arguments and readable ones with an empty user both reach the page as no user.
    return new PublicUserProfilePage(args ? args->user : std::nullopt);
}

QWidget* forgotPasswordPage(const RouteState& state)
{
    return new ForgotPasswordPage(Routes::forgotPasswordEmail(state));
}

QWidget* postByIdPage(const RouteState& state)
{
    return new PostByIdPage(Routes::postId(state));
}

}  // namespace

QList<Route> RouteTable::routes()
{
    // Home and Posts open the same tab. Post and PostById do not compete for a location, whatever
    // their order: Route::match compares segment counts first, and "/post" has one segment where
    // "/post/abc" has two.
    return {
        named(RouteName::Home, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::Posts, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::MyPosts, tabsOn(Tabs::Tab::MyPosts)),
        named(RouteName::PostFormForStories, plainPage<PostFormForStories>),
        named(RouteName::PostFormForNews, plainPage<PostFormForNews>),
        named(RouteName::Post, postPage),
        named(RouteName::PostById, postByIdPage),
        named(RouteName::SideDrawer, sideDrawerPage),
        named(RouteName::SignInOrUp, plainPage<SignInOrUpPage>),
        named(RouteName::VerifyEmail, plainPage<VerifyEmailPage>),
        named(RouteName::ForgotPassword, forgotPasswordPage),
        named(RouteName::ChooseUsername, plainPage<ChooseUsernamePage>),
        named(RouteName::PrivateProfile, plainPage<PrivateUserProfilePage>),
        named(RouteName::Profile, publicProfilePage),
        named(RouteName::ContactFormSelector, plainPage<ContactFormSelectorPage>),
        named(RouteName::BugReport, plainPage<BugReportPage>),
        named(RouteName::Feedback, plainPage<FeedbackPage>),
        named(RouteName::Question, plainPage<QuestionPage>),
        named(RouteName::General, plainPage<GeneralPage>),
    };
}

PageBuilder RouteTable::notFound()
{
    return [](const RouteState&) -> QWidget* { return new NotFoundPage; };
}

}  // namespace oravel
