/*
 * Builds the gallery window and opens its sample overlays on request. The constructor stacks a
 * router's host widget, an overlay stack and message bars in one window, then routes to a page
 * made by a factory. A language change discards that page and routes again, so its texts are
 * looked up afresh. Overlay contents are built anew on each request, so they take the language
 * current at that moment.
 */
#include "gallery_window.h"

#include "app/navigator_key.h"
#include "app/router.h"
#include "gallery_page.h"
#include "helpers/locale_drop_down.h"
#include "helpers/message_bars.h"
#include "helpers/message_dialog.h"
#include "platform/l10n/localization.h"
#include "theme/theme_change_notifier.h"
#include "theme/theme_drop_down.h"
#include "theme/theme_scope.h"
#include "views/icon_view.h"
#include "views/logo_type.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravel::gallery {

namespace {

// Returned without a parent, since the widget is made before the overlay stack receives it in
// open().
QWidget* drawerContent()
{
    auto* drawer = new QWidget;
    auto* layout = new QVBoxLayout(drawer);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* header = new QHBoxLayout;
    header->addWidget(new LogoType(drawer));
    header->addStretch();
    layout->addLayout(header);
    // Pairs of icon name and translation key; the array order is the row order.
    const std::pair<const char*, const char*> entries[] = {
        {"info", "pages.about"}, {"question_answer", "pages.faq"}, {"receipt", "pages.tos"},
        {"security", "pages.pp"}, {"mail", "pages.contact"}};
    for (const auto& [icon, key] : entries) {
        auto* row = new QWidget(drawer);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(24);
        line->addWidget(new IconView(QString::fromLatin1(icon), &ThemeTokens::listText, 24, row));
        auto* title = new QLabel(i18n(key), row);
        setTextRole(title, TextRole::BodyLarge);
        // The stretch of 1 gives the title all width left over by the 24-pixel icon, keeping
        // titles aligned across rows.
        line->addWidget(title, 1);
        layout->addWidget(row);
    }
    layout->addStretch();
    return drawer;
}

QWidget* sheetContent()
{
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* title = new QLabel(i18n("posts.shareStory"), sheet);
    setTextRole(title, TextRole::HeadlineSmall);
    layout->addWidget(title);
    auto* hint = new QLabel(i18n("posts.hints.exampleOfWhere"), sheet);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // Takes up the spare height, which pushes the button to the bottom edge of the sheet.
    layout->addStretch();
    auto* send = new QPushButton(i18n("buttons.publish"), sheet);
    setButtonRole(send, ButtonRole::Outlined);
    layout->addWidget(send);
    return sheet;
}

}  // namespace

// host_ is declared before router_, so it already exists when the router is given it. The theme
// scope is held by reference and must outlive the window.
GalleryWindow::GalleryWindow(ThemeScope& theme, QWidget* parent)
    : QWidget(parent)
    , theme_(theme)
    , host_(new QStackedWidget(this))
    , router_(new Router(host_, this))
{
    setObjectName(QStringLiteral("GalleryWindow"));
    setWindowTitle(QStringLiteral("Oravel widget gallery"));
    setSurfaceRole(this, SurfaceRole::Page);
    // A QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host_);
    // No pointer is kept; open() finds the stack again through host_.
    new OverlayStack(this, router_);
    new MessageBars(this);

    // The factory runs again after this constructor returns, so it captures this pointer by value,
    // not a reference to the local.
    ThemeChangeNotifier* notifier = &theme_.notifier();
    const auto page = [notifier](const RouteState&) -> QWidget* { return new GalleryPage(*notifier); };
    router_->setRoutes({{QStringLiteral("/"), page}}, page);
    NavigatorKey::root().attach(router_);
    router_->go(QStringLiteral("/"));
    // Texts the gallery itself picked are rebuilt with the page.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        // Must precede go(), which names the same path as before.
        router_->invalidatePages();
        router_->go(QStringLiteral("/"));
    });
}

// Names match exactly, including case; an unknown or empty name opens nothing.
void GalleryWindow::open(const QString& overlay)
{
    OverlayStack& stack = OverlayStack::of(host_);
    if (overlay == QLatin1String("drawer")) {
        stack.showDrawer(drawerContent());
    } else if (overlay == QLatin1String("sheet")) {
        stack.showBottomSheet(sheetContent(), stack.formSheetHeight());
    } else if (overlay == QLatin1String("dialog")) {
        openMessageDialog(host_, i18n("general.writeSomething"));
    } else if (overlay == QLatin1String("menu")) {
        auto* menu = new PopupMenu;
        menu->addItem(i18n("auth.signInOrUp"));
        menu->addDivider();
        menu->addWidget(new ThemeDropDown(theme_.notifier()));
        menu->addWidget(new LocaleDropDown);
        menu->addItem(i18n("auth.signout"), {}, QStringLiteral("logout"));
        // Searched by object name on each call, because a language change replaces the page and
        // its button. Without a match, the menu is anchored to the host.
        QWidget* anchor = host_->currentWidget()->findChild<QWidget*>(QStringLiteral("galleryMenuButton"));
        menu->popup(anchor ? anchor : host_);
    }
}

}  // namespace oravel::gallery
