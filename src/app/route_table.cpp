#include "app/route_table.h"

#include "app/not_found_page.h"
#include "app/routes.h"
#include "auth/forgot_password_page.h"
#include "auth/sign_in_or_up_page.h"
#include "auth/verify_email_page.h"
#include "side_drawer/pages/contact_form_selector_page.h"
#include "side_drawer/side_drawer.h"
#include "views/page_scaffold.h"
#include "views/tabs.h"

namespace oravel {

namespace {

Route named(RouteName name, PageBuilder build)
{
    return {Routes::pattern(name), std::move(build)};
}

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

template <class Page>
QWidget* plainPage(const RouteState&)
{
    return new Page;
}

}  // namespace

QList<Route> RouteTable::routes()
{
    return {
        named(RouteName::Home, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::Posts, tabsOn(Tabs::Tab::Posts)),
        named(RouteName::MyPosts, tabsOn(Tabs::Tab::MyPosts)),
        named(RouteName::SideDrawer, sideDrawerPage),
        named(RouteName::SignInOrUp, plainPage<SignInOrUpPage>),
        named(RouteName::VerifyEmail, plainPage<VerifyEmailPage>),
        named(RouteName::ForgotPassword, plainPage<ForgotPasswordPage>),
        named(RouteName::ContactFormSelector, plainPage<ContactFormSelectorPage>),
    };
}

PageBuilder RouteTable::notFound()
{
    return [](const RouteState&) -> QWidget* { return new NotFoundPage; };
}

}  // namespace oravel
