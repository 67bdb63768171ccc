#include "app/app.h"

#include "app/keyboard_shortcuts.h"
#include "app/navigator.h"
#include "app/navigator_key.h"
#include "app/outside_location.h"
#include "app/route_table.h"
#include "app/router.h"
#include "app/routes.h"
#include "content/posts/pages/my_posts_page.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/system/plugin_registry.h"
#include "views/overlay_stack.h"
#include "views/scroll_keys.h"
#include "theme/style_roles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel {

App::App(NavigatorKey& key, QWidget* parent)
    : QWidget(parent)
    , pageHost_(new QStackedWidget(this))
    , router_(new Router(pageHost_, this))
    , overlays_(new OverlayStack(this, router_))
    , messageBars_(new MessageBars(this))
{
    setObjectName(QStringLiteral("App"));
    setSurfaceRole(this, SurfaceRole::Page);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageHost_);

    // Pages read the signed-in member when they are built: after a sign-in
    // or sign-out none of them is returned to as it was.
    router_->setPageStamp([] {
        const auto* accounts = PluginRegistry::global().find<AccountService>();
        const auto& user = accounts ? accounts->currentUser() : std::nullopt;
        return user ? user->uid + (user->emailVerified ? QStringLiteral(":verified") : QString()) : QString();
    });

    connect(router_, &Router::locationChanged, this, [this] { messageBars_->followPages(router_->pages()); });
    router_->setRoutes(RouteTable::routes(), RouteTable::notFound());
    key.attach(router_);
    router_->go(Routes::home());
    // A location named on the command line or in a link opens over home.
    OutsideLocation::openPending(*router_);
    watchWindowKeys();
    // Alt+Left is a shortcut: a focused button would take it as an arrow key.
    auto* back = new QShortcut(this);
    back->setKeys(Navigator::backShortcuts());
    back->setContext(Qt::WindowShortcut);
    connect(back, &QShortcut::activated, router_, &Router::back);
    auto* newStory = new QShortcut(this);
    newStory->setKeys(KeyboardShortcuts::newStory());
    newStory->setContext(Qt::WindowShortcut);
    connect(newStory, &QShortcut::activated, this, &App::writeStory);
}

void App::writeStory()
{
    // As the story button does; a dialog or menu on top keeps the keys.
    if (OverlayStack::of(this).count() > 0)
        return;
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    if (accounts && accounts->currentUser())
        MyPostsPage::openStoryForm(this);
    else
        MessageBars::of(this).showPlain(i18n("posts.pleaseSignInToWriteStory"));
}

App::~App()
{
    if (keyWindow_ && keyWindow_ != this)
        keyWindow_->removeEventFilter(this);
}

bool App::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindowKeys();
    return QWidget::event(event);
}

void App::watchWindowKeys()
{
    QWidget* top = window();
    if (top == keyWindow_)
        return;
    if (keyWindow_)
        keyWindow_->removeEventFilter(this);
    keyWindow_ = top;
    keyWindow_->installEventFilter(this);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keyWindow_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (Navigator::isBackKey(key)) {
            router_->back();
            return true;
        }
        // Keys no control took move what is being read: the top overlay, else the page.
        OverlayLayer* overlay = overlays_->top();
        if (ScrollKeys::handle(key, overlay ? overlay->content() : router_->currentPage()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace oravel
